// Opening, paging and searching a large text file in the text viewer's file
// model. Usage: bench_visor_texto [megabytes, default 200]

#include "QNArquivoTexto.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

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
        f.write("ULTIMA linha com agulha\r\n");
        ++linhas;
    }
    std::printf("arquivo: %lld MB, %lld linhas\n", mb, linhas);

    QElapsedTimer t;
    t.start();
    TClaArquivoTexto arq;
    int chamadas = 0;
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
    std::printf("memoria: %s (soma %lld)\n", PicoMemoria().constData(), soma);
    return 0;
}
