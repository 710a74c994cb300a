// The month reports of annex IX-M quadro 3: the months of the combo, the
// rows of a month whatever the annex ID, and the printed quadro under the
// informant's page header.

#include "QNClaCon.h"
#include "QNVar.h"
#include "RelTextoTeste.h"
#include "TClaApiFDB.h"
#include "TFormRelA9MQ3.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace {

// Each test of this fixture starts with both quadro 3 tables empty, so the months in the combo and
// the rows counted come only from the rows the test inserts.
class TRelA9MTeste : public TRelTextoTeste {
protected:
    void SetUp() override
    {
        TRelTextoTeste::SetUp();
        // The tables are emptied after the base SetUp has run, and ASSERT_TRUE ends the test at
        // once if either DELETE fails.
        for (const char* t : {"TBA9MQ31", "TBA9MQ32"})
            ASSERT_TRUE(ClaCon->FPri->RunSql(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
    }
    // Every row goes under the informant's header (CNPJInf, IEInf, SP) with the same quantities:
    // 10 initial, 90 entered, 100 available and 5 final. Two rows of one month therefore total 20,
    // 180, 200 and 10, and the proportions simply add up.
    static void Q31(const char* mesAno, const char* id, const char* uf, const char* origem, double prop)
    {
        Insere("TBA9MQ31", {{"CNPJH", CNPJInf}, {"IEH", IEInf}, {"UFH", "SP"}, {"MESANO", mesAno}, {"ID", id},
                            {"PRODUTO", "GPN"}, {"UF", uf}, {"ORIGEMPR", origem}, {"QTDEI", 10}, {"QTDENT", 90},
                            {"QTDDISP", 100}, {"PROPORCAO", prop}, {"QTDEF", 5}});
    }
    // Shows the form and waits until it is exposed and active; either wait failing stops the test.
    static void Abre(QWidget& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

} // namespace

TEST_F(TRelA9MTeste, Quadro31DoMesSemOID)
{
    Q31("122023", "0001", "PR", "0", 40);
    // The month's rows are taken whatever their ID, so this ID 0007 row is counted with the 0001
    // rows below.
    Q31("122023", "0007", "SP", "0", 60);  // another annex ID of the month
    Q31("122023", "0001", "BA", "1", 100);
    Q31("012024", "0001", "RJ", "0", 100);
    // 022023 lies in the same year as 122023, but its month is earlier, so it is listed after
    // 12/2023 and not next to it.
    Q31("022023", "0001", "MG", "0", 100);
    TFormRelA9MQ31 f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Relatório - Anexo 9 M Quadro 3.1"));
    // newest first, by year and then month
    QStringList meses;
    for (int i = 0; i < f.ComboBoxMesAno->count(); ++i)
        meses << f.ComboBoxMesAno->itemText(i);
    EXPECT_EQ(meses, QStringList({"01/2024", "12/2023", "02/2023"}));
    // Index 1 is 12/2023 in the order checked above.
    f.ComboBoxMesAno->setCurrentIndex(1);
    Abre(f);
    // Three rows of 12/2023: PR and SP with origin "0", and BA with origin "1".
    EXPECT_EQ(f.VT()->RecordCount(), 3);

    f.SpeedButtonImprimir->click();
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    const TRelatorioCapturado& r = Captura.Ultimo();
    EXPECT_EQ(r.Titulo(), QString::fromUtf8("ANEXO IX-M - RELATÓRIO DA MOVIMENTAÇÃO DE GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS NATURAL REALIZADA POR DISTRIBUIDORA"));
    ASSERT_EQ(r.Cabecalho().size(), 5);
    // The fourth heading line shows the chosen month as MM/YYYY, and a line of 138 dashes follows
    // it.
    EXPECT_EQ(r.Cabecalho()[3], QString::fromUtf8("Mês/Ano.....: 12/2023"));
    EXPECT_EQ(r.Cabecalho()[4], Traco(138));
    // Printing leaves the chosen month and the informant's CNPJ in the global header.
    EXPECT_EQ(VarGlobal.Header.MesAno, "122023");
    EXPECT_EQ(VarGlobal.Header.CNPJ, CNPJInf);
    // a new page, the blank line, then the national part on a page of its own
    const int novaPagina = int(r.Comandos.indexOf("/NEWPAGE"));
    ASSERT_GE(novaPagina, 0);
    const QStringList l = r.Linhas();
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[4], QString::fromUtf8("QUADRO 3.1 - APURAÇÃO DA PROPORCIONALIDADE DO MÊS POR UF DE ORIGEM"));
    EXPECT_TRUE(l.contains("PR   |          10,000 |          90,000 |          100,000 |   40,00   |           5,000"));
    EXPECT_TRUE(l.contains("SP   |          10,000 |          90,000 |          100,000 |   60,00   |           5,000"));
    // The total adds only the two origin-"0" rows: 10+10=20, 90+90=180, 100+100=200, 40+60=100,00
    // and 5+5=10. The BA row of origin "1" is not part of it.
    EXPECT_TRUE(l.contains("Total|          20,000 |         180,000 |          200,000 |  100,00   |          10,000"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("QUADRO 3.1.2 - OPERAÇÕES COM GLGNi (Importado)")));
    // Rows of 01/2024 and 02/2023 must not appear in the printed 12/2023 report.
    EXPECT_FALSE(l.filter("RJ   |").size() + l.filter("MG   |").size());
    EXPECT_TRUE(l.filter("Declaro").isEmpty());
}

// With no rows at all the combo is empty, yet printing still gives two sections, each with a total
// of zeros between lines of 83 dashes.
TEST_F(TRelA9MTeste, Quadro32SemLinhasImprimeTotaisDeZeros)
{
    TFormRelA9MQ32 f;
    EXPECT_EQ(f.ComboBoxMesAno->count(), 0);
    Abre(f);
    EXPECT_EQ(f.VT()->RecordCount(), 0);
    f.SpeedButtonImprimir->click();
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    const QStringList l = Captura.Ultimo().Linhas();
    EXPECT_EQ(l, QStringList({"", Traco(83), "Total             |                             0,00   |                     0,00",
                              Traco(83), "", Traco(83),
                              "Total             |                             0,00   |                     0,00",
                              Traco(83)}));
}
