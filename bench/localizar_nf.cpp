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

#include "JanelaBench.h"
#include "MovimentoBench.h"
#include "QNClaCon.h"
#include "QNSelNF.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStatusBar>

namespace {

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

int Mede(const QString& arquivo)
{
    if (!ClaCon->FPri->ConectaBanco(arquivo))
        throw Exception(QStringLiteral("não foi possível abrir ") + arquivo);
    const qint64 ocioso = ProgramaOcioso();

    QElapsedTimer t;
    std::unique_ptr<TPinturas> pinturas;
    const auto janela = AbreJanelaMedida<TFormSelNF>(t, pinturas);
    TFormSelNF& sel = *janela;
    std::printf("pico acima do ocioso      %12.1f MB\n", double(KBDe("VmHWM:") - ocioso) / 1024);
    std::printf("linhas na grade           %12d\n", sel.DBGrid->model()->rowCount());
    // the count of the lines, asked once the first are painted
    EsperaAte(t, [&sel] { return !sel.StatusBar->currentMessage().isEmpty(); }, "a contagem");
    std::printf("contagem na barra         %12.3f s  %s\n", Segundos(t), qPrintable(sel.StatusBar->currentMessage()));

    const int coluna = sel.DBGrid->ColumnByFieldName(QStringLiteral("NUMNF"))->Index();
    for (const char* nome : {"ascendente", "descendente", "sem ordem"}) {
        t.restart();
        sel.DBGrid->horizontalHeader()->sectionClicked(coluna);
        const double s = pinturas->Espera(t);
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
    return ExecutaBenchJanela(
        argc, argv, 400000,
        [](const QString& arquivo, int linhas, const QString&) {
            QElapsedTimer t;
            t.start();
            CriaMes(arquivo, linhas);
            std::printf("%d linhas do registro 40 gravadas em %.1f s\n", linhas, Segundos(t));
            std::fflush(stdout);
        },
        [](const QString& arquivo, const QString&) {
            InicializaQNClaCon();
            const int r = Mede(arquivo);
            FinalizaQNClaCon();
            return r;
        });
}
