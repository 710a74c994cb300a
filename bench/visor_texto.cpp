// Opening, paging and searching a large text file in the text viewer's file
// model; the opening (the index of the lines) against `wc -l` of the same
// file, the two alternated over some rounds: the median ratio and its range.
// Usage: bench_visor_texto [megabytes, default 200] [rounds, default 7]

#include "QNArquivoTexto.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns the process's peak resident size as read from /proc/self/status, or "?" when no VmHWM
// line is found.
QByteArray PicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM"))
            return l.simplified();
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("grande.txt"));
    qint64 linhas = 0;
    {
        QFile f(nome);
        f.open(QIODevice::WriteOnly);
        QByteArray bloco;
        // Lines are added until the written bytes plus the buffer reach the requested megabytes.
        // The buffer is flushed whenever it passes 4 MiB, which bounds its memory.
        while (f.size() + bloco.size() < mb * 1024 * 1024) {
            ++linhas;
            bloco += "Registro " + QByteArray::number(linhas).rightJustified(9, '0') +
                     " 12345678000199 MG 1.234,567 " + QByteArray(int(linhas % 40), '.') + "\r\n";
            if (bloco.size() > 4 << 20) {
                f.write(bloco);
                bloco.clear();
            }
        }
        f.write(bloco);
        // The needle line is written last, so a forward search has to cross the whole file to
        // reach it.
        f.write("ULTIMA linha com agulha\r\n");
        ++linhas;
    }
    std::printf("arquivo: %lld MB, %lld linhas\n", mb, linhas);

    // The index against wc -l, the file in the page cache for both.
    const int rodadas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 7;
    // Each call builds a fresh model, so every round indexes the file from scratch. It also checks
    // the line count against the number written.
    auto abre = [&] {
        QElapsedTimer t;
        t.start();
        TClaArquivoTexto a;
        if (!a.Abre(nome, {}) || a.Linhas() != linhas)
            std::printf("abertura falhou\n");
        return double(t.nsecsElapsed()) / 1e6;
    };
    auto wc = [&] {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("wc"), {QStringLiteral("-l"), nome});
        p.waitForFinished(-1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // wc prints the count followed by the path, and the first space-separated token is
        // compared with the expected count.
        if (p.exitCode() != 0 || p.readAllStandardOutput().split(' ').value(0).toLongLong() != linhas)
            std::printf("wc -l falhou\n");
        return ms;
    };
    // An untimed run of each first brings the file into the page cache for both.
    abre();
    wc();
    std::vector<double> razoes;
    for (int r = 0; r < rodadas; ++r) {
        double tAbre = 0, tWc = 0;
        // Alternating which of the two runs first keeps any ordering advantage from falling on one
        // side.
        if (r % 2 == 0) {
            tAbre = abre();
            tWc = wc();
        } else {
            tWc = wc();
            tAbre = abre();
        }
        razoes.push_back(tAbre / tWc);
        std::printf("rodada %d: índice %.0f ms, wc -l %.0f ms, razão %.2f\n", r + 1, tAbre, tWc, tAbre / tWc);
    }
    std::sort(razoes.begin(), razoes.end());
    // After sorting, size/2 picks the middle ratio, index 3 of 7. With an even count it picks the
    // upper of the two middle values.
    std::printf("índice / wc -l: mediana %.2f (de %.2f a %.2f)\n\n", razoes[razoes.size() / 2], razoes.front(),
                razoes.back());

    QElapsedTimer t;
    t.start();
    TClaArquivoTexto arq;
    int chamadas = 0;
    // The progress callback always returns true, so opening never stops. It only counts how many
    // notices arrive.
    if (!arq.Abre(nome, [&](qint64, qint64) { return ++chamadas > 0; })) {
        std::printf("falhou: %s\n", qPrintable(arq.Erro()));
        return 1;
    }
    std::printf("abertura (indice): %lld ms, %d avisos de progresso, %lld linhas\n", t.elapsed(), chamadas,
                arq.Linhas());

    t.restart();
    auto* rng = QRandomGenerator::global();
    qint64 soma = 0;
    for (int i = 0; i < 2000; ++i) {
        // Start lines fall in [0, Linhas - 60), so each 60-line screen stays inside the file. This
        // needs more than 60 lines.
        const qint64 inicio = rng->bounded(arq.Linhas() - 60);
        for (qint64 l = inicio; l < inicio + 60; ++l)  // one screen
            soma += arq.Linha(l, 0, 120).size();
    }
    std::printf("2000 telas de 60 linhas em pontos ao acaso: %lld ms (%.3f ms por tela)\n", t.elapsed(),
                t.elapsed() / 2000.0);

    t.restart();
    const qint64 achado = arq.Procura(QStringLiteral("AGULHA"), 0, false);
    std::printf("busca do inicio ao fim: %lld ms (achado na linha %lld)\n", t.elapsed(),
                arq.PosicaoDe(achado).Linha + 1);
    t.restart();
    const qint64 atras = arq.Procura(QStringLiteral("Registro 000000001"), arq.Tamanho(), true);
    std::printf("busca para tras do fim ao inicio: %lld ms (achado na linha %lld)\n", t.elapsed(),
                arq.PosicaoDe(atras).Linha + 1);
    // The summed lengths are printed, so the paging loop's results are used.
    std::printf("memoria: %s (soma %lld)\n", PicoMemoria().constData(), soma);
    return 0;
}
