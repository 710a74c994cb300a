// The register-40 search grid ("Localizar Nota Fiscal") over a large month:
// TBNF with the program's schema and indexes holding N lines of one month
// (3,000 counterparts, 7 products), then, in a fresh process on the offscreen
// platform, the window opened as the entry window's Localizar opens it.
//
// Prints the time from the window's creation to its first painted rows and
// to the count of the lines in its status bar, the peak memory above the
// idle program (the process with its connection, a grid window already
// shown and closed), the time of three title clicks on "Nro NF" (ascending,
// descending, unsorted: each until the grid has painted again) and of a
// scroll to the 10,000th line.
//
// With BENCH_FRIO=1 the database file leaves the page cache before the
// window opens (written out, then dropped: no root needed), as after other
// work pushed it out; the share of its pages still cached is printed.
//
// Usage: bench_localizar_nf [lines, default 400000] [database file, kept and
//        used again when it exists]

#include "MovimentoBench.h"
#include "QNClaCon.h"
#include "QNSelNF.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TFBMotor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

qint64 KBDe(const char* chave)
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
double EmCache(int fd, off_t tamanho)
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
void TiraDoCache(const QString& arquivo)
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

// The month's lines, inserted with the table's indexes off, then on.
void CriaMes(const QString& arquivo, int linhas)
{
    TClaApiFDB db;
    if (!db.ConectaBanco(arquivo))
        throw Exception(QStringLiteral("não foi possível criar ") + arquivo);
    CriaTabelas(db, true);
    db.SetIndiceTable(QStringLiteral("TBNF"), false);
    const QStringList colunas = {"MESANOAPU", "CNPJ", "IE", "UF", "DTEMISSAO", "MODELO", "SERIE", "NUMNF",
                                 "CFOP", "TIPOFRETE", "PRODUTO", "QTD", "VLRPROD", "QTDGASA", "TIPOINF"};
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << u':' + c;
    TFBTransacao tra(db.GetConnection());
    TFBSQL cmd(db.GetConnection());
    cmd.SetTransaction(&tra);
    cmd.SetSQL(QStringLiteral("INSERT INTO TBNF (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marcas.join(QStringLiteral(", ")) + u')');
    cmd.Prepare();
    std::vector<TParametro*> p;
    for (const QString& c : colunas)
        p.push_back(&cmd.ParamByName(c));
    tra.StartTransaction();
    const QDate inicio(2023, 5, 1);
    for (int i = 0; i < linhas; ++i) {
        const bool entrada = i % 3 == 0;
        const int parte = i % 3000;
        const QString uf = QLatin1String(ArrayOfUF[size_t(parte % (QtdUF - 1))]);
        const double qtd = (entrada ? 2 : 1) * (1000 + (i % 97) * 10.5);
        p[0]->SetAsString(QStringLiteral("052023"));
        p[1]->SetAsString(CNPJ(200000000LL + parte));
        p[2]->SetAsString(uf == QLatin1String("SP") ? QString::fromLatin1(IESP) : QStringLiteral("ISENTO"));
        p[3]->SetAsString(uf);
        p[4]->SetAsDate(inicio.addDays(i % 31));
        p[5]->SetAsString(QStringLiteral("55"));
        p[6]->SetAsString(QString::number(1 + i % 3));
        p[7]->SetAsString(QString::number(i + 1).rightJustified(9, u'0'));
        p[8]->SetAsString(CFOPBench(entrada, uf));
        p[9]->SetAsString(QStringLiteral("1"));
        p[10]->SetAsString(QLatin1String(Produtos40[size_t(i % 7)]));
        p[11]->SetAsFloat(qtd);
        p[12]->SetAsFloat(qtd * 4.5);
        p[13]->SetAsFloat(0);
        p[14]->SetAsInteger(i % 2);
        cmd.Execute();
        if ((i + 1) % 50000 == 0) {
            tra.Commit();
            tra.StartTransaction();
        }
    }
    tra.Commit();
    db.SetIndiceTable(QStringLiteral("TBNF"), true);
    db.Close();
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
                FPintura = Segundos(*FRelogio);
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

int Mede(const QString& arquivo)
{
    if (!ClaCon->FPri->ConectaBanco(arquivo))
        throw Exception(QStringLiteral("não foi possível abrir ") + arquivo);
    // the idle program: a grid window already shown once (fonts, styles)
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
    const qint64 ocioso = KBDe("VmRSS:");

    QElapsedTimer t;
    t.start();
    TFormSelNF sel;
    const double criacao = Segundos(t);
    TPinturas pinturas(sel.DBGrid);
    sel.show();
    const double abertura = pinturas.Espera(t);
    std::printf("janela criada             %12.3f s\n", criacao);
    const qint64 picoAbertura = KBDe("VmHWM:") - ocioso;
    std::printf("primeiras linhas pintadas %12.3f s\n", abertura);
    std::printf("pico acima do ocioso      %12.1f MB\n", double(picoAbertura) / 1024);
    std::printf("linhas na grade           %12d\n", sel.DBGrid->model()->rowCount());
    // the count of the lines, asked once the first are painted
    while (sel.StatusBar->currentMessage().isEmpty()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() > 600000)
            throw Exception(QStringLiteral("a contagem não chegou"));
    }
    std::printf("contagem na barra         %12.3f s  %s\n", Segundos(t), qPrintable(sel.StatusBar->currentMessage()));

    const int coluna = sel.DBGrid->ColumnByFieldName(QStringLiteral("NUMNF"))->Index();
    for (const char* nome : {"ascendente", "descendente", "sem ordem"}) {
        t.restart();
        sel.DBGrid->horizontalHeader()->sectionClicked(coluna);
        const double s = pinturas.Espera(t);
        std::printf("clique no título (%-11s) %6.3f s  primeira: %s\n", nome, s,
                    qPrintable(sel.DBGrid->Model()->TextoCelula(0, coluna)));
    }
    t.restart();
    QScrollBar* barra = sel.DBGrid->verticalScrollBar();
    QAbstractItemModel* modelo = sel.DBGrid->model();
    while (modelo->rowCount() < 10000 && modelo->canFetchMore({})) {
        barra->setValue(barra->maximum());
        QApplication::processEvents();
    }
    sel.DBGrid->scrollTo(modelo->index(std::min(9999, modelo->rowCount() - 1), 0));
    QApplication::processEvents();
    std::printf("rolagem até a linha 10000 %12.3f s\n", Segundos(t));
    std::printf("pico acima do ocioso, fim %12.1f MB\n", double(KBDe("VmHWM:") - ocioso) / 1024);
    sel.close();
    ClaCon->FPri->Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AplicaFormatosRegionais();
    const QStringList args = app.arguments();
    int resultado = 0;
    try {
        if (args.value(1) == QLatin1String("--medir")) {
            TFBMotor::DefinePasta(args.value(3));
            InicializaQNClaCon();
            resultado = Mede(args.value(2));
            FinalizaQNClaCon();
        } else {
            const int linhas = args.size() > 1 ? args.value(1).toInt() : 400000;
            QTemporaryDir pasta;
            const QString arquivo = args.size() > 2 ? args.value(2) : pasta.filePath(QStringLiteral("INFORMANTE.FDB"));
            const QString motor = pasta.filePath(QStringLiteral("firebird"));
            TFBMotor::DefinePasta(motor);
            if (!QFile::exists(arquivo)) {
                QElapsedTimer t;
                t.start();
                CriaMes(arquivo, linhas);
                std::printf("%d linhas do registro 40 gravadas em %.1f s\n", linhas, Segundos(t));
                std::fflush(stdout);
            }
            TFBMotor::Finaliza();
            if (qEnvironmentVariableIntValue("BENCH_FRIO") == 1)
                TiraDoCache(arquivo);
            QProcess medida;
            medida.setProcessChannelMode(QProcess::ForwardedChannels);
            medida.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--medir"), arquivo, motor});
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
