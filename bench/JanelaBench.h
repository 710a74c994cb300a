#pragma once
// What the benchmarks of a window over a large table share: the memory of
// the process in kB, the database file dropped from the page cache, the
// paints of a grid with rows, and the frame that makes the database file
// once and measures the window in a fresh process on the offscreen platform.

#include "QNSysUtils.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TFBMotor.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unread.
inline qint64 KBDe(const char* chave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(qsizetype(qstrlen(chave))).simplified().split(' ').value(0).toLongLong();
    return 0;
}

// Share of the file's pages in the page cache, in percent.
inline double EmCache(int fd, off_t tamanho)
{
    if (tamanho <= 0)
        return 0;
    void* mapa = mmap(nullptr, size_t(tamanho), PROT_READ, MAP_SHARED, fd, 0);
    if (mapa == MAP_FAILED)
        return -1;
    const long pagina = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> residentes(size_t((tamanho + pagina - 1) / pagina));
    double pct = -1;
    if (mincore(mapa, size_t(tamanho), residentes.data()) == 0)
        pct = 100.0 * double(std::count_if(residentes.begin(), residentes.end(), [](unsigned char r) { return r & 1; }))
              / double(residentes.size());
    munmap(mapa, size_t(tamanho));
    return pct;
}

// The file written out and its pages dropped from the page cache.
inline void TiraDoCache(const QString& arquivo)
{
    const int fd = open(QFile::encodeName(arquivo).constData(), O_RDONLY);
    if (fd < 0)
        throw Exception(QStringLiteral("não foi possível abrir ") + arquivo);
    const off_t tamanho = lseek(fd, 0, SEEK_END);
    const double antes = EmCache(fd, tamanho);
    const bool ok = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    const double depois = EmCache(fd, tamanho);
    close(fd);
    if (!ok)
        throw Exception(QStringLiteral("não foi possível tirar do cache ") + arquivo);
    std::printf("arquivo em cache: %.0f%% antes, %.0f%% depois\n", antes, depois);
    std::fflush(stdout);
}

// The idle program: a grid window already shown once (fonts, styles); the
// peak of the memory starts again from here. Answers the memory held, kB.
inline qint64 ProgramaOcioso()
{
    {
        QDialog d;
        auto* g = new TDBGrid(&d);
        g->resize(600, 300);
        d.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (!limpa.open(QIODevice::WriteOnly) || limpa.write("5") != 1)
        throw Exception(QStringLiteral("não foi possível zerar o pico de memória"));
    limpa.close();
    return KBDe("VmRSS:");
}

// Paint events of a grid's rows.
class TPinturas : public QObject {
public:
    explicit TPinturas(TDBGrid* grid) : FGrid(grid) { grid->viewport()->installEventFilter(this); }
    int Com = 0;  // paints with rows
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && FGrid->model()->rowCount() > 0) {
            ++Com;
            if (FRelogio)
                FPintura = double(FRelogio->nsecsElapsed()) / 1e9;
        }
        return false;
    }
    // Runs the events until the grid paints rows again, then those the
    // paint left; seconds from t to that paint.
    double Espera(const QElapsedTimer& t)
    {
        const int antes = Com;
        FRelogio = &t;
        while (Com == antes) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (t.elapsed() > 600000)
                throw Exception(QStringLiteral("a grade não foi pintada"));
        }
        const double pintura = FPintura;
        QApplication::processEvents();
        FRelogio = nullptr;
        return pintura;
    }

private:
    TDBGrid* FGrid;
    const QElapsedTimer* FRelogio = nullptr;
    double FPintura = 0;
};

// Creates the window and shows it active, its grid's paints counted in
// pinturas; prints the time from t's start to its creation and to the first
// painted rows of its grid (DBGrid).
template <class TJanela>
std::unique_ptr<TJanela> AbreJanelaMedida(QElapsedTimer& t, std::unique_ptr<TPinturas>& pinturas)
{
    t.start();
    auto janela = std::make_unique<TJanela>();
    const double criacao = double(t.nsecsElapsed()) / 1e9;
    pinturas = std::make_unique<TPinturas>(janela->DBGrid);
    janela->show();
    janela->activateWindow();
    const double abertura = pinturas->Espera(t);
    std::printf("janela criada             %12.3f s\n", criacao);
    std::printf("primeiras linhas pintadas %12.3f s\n", abertura);
    return janela;
}

// Runs the events until pronto() holds; raises after ten minutes.
inline void EsperaAte(const QElapsedTimer& t, const std::function<bool()>& pronto, const char* oQue)
{
    while (!pronto()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() > 600000)
            throw Exception(QStringLiteral("não chegou: ") + QLatin1String(oQue));
    }
}

// The frame of such a benchmark: "[lines] [file] ..." makes the database
// file with cria(file, lines, work folder) unless the file exists (a
// temporary one when none is given), runs prepara(file, work folder) when
// given (a file kept from an earlier version brought up to date), then,
// with BENCH_FRIO=1 after dropping the file from the page cache, runs
// mede(file, work folder) in a process of its own with the engine set up.
// A failure is printed and ends the process.
inline int ExecutaBenchJanela(int argc, char** argv, int linhasPadrao,
                              const std::function<void(const QString& arquivo, int linhas, const QString& pasta)>& cria,
                              const std::function<int(const QString& arquivo, const QString& pasta)>& mede,
                              const std::function<void(const QString& arquivo, const QString& pasta)>& prepara = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AplicaFormatosRegionais();
    const QStringList args = app.arguments();
    int resultado = 0;
    try {
        if (args.value(1) == QLatin1String("--medir")) {
            TFBMotor::DefinePasta(args.value(3) + QStringLiteral("/firebird"));
            resultado = mede(args.value(2), args.value(3));
        } else {
            const int linhas = args.size() > 1 ? args.value(1).toInt() : linhasPadrao;
            QTemporaryDir pasta;
            const QString arquivo = args.size() > 2 ? args.value(2) : pasta.filePath(QStringLiteral("INFORMANTE.FDB"));
            TFBMotor::DefinePasta(pasta.filePath(QStringLiteral("firebird")));
            if (!QFile::exists(arquivo))
                cria(arquivo, linhas, pasta.path());
            if (prepara)
                prepara(arquivo, pasta.path());
            TFBMotor::Finaliza();
            if (qEnvironmentVariableIntValue("BENCH_FRIO") == 1)
                TiraDoCache(arquivo);
            QProcess medida;
            medida.setProcessChannelMode(QProcess::ForwardedChannels);
            medida.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--medir"), arquivo, pasta.path()});
            medida.waitForFinished(-1);
            resultado = medida.exitCode();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", qPrintable(e.Message()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    TFBMotor::Finaliza();
    return resultado;
}
