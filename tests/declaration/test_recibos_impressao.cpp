// The printout of a stored receipt (the report's command file compared with
// the expected file), the printed receiver names, and the receipts window.

#include "DeclaracaoTeste.h"
#include "QNClaCon.h"
#include "QNEnterAsTab.h"
#include "QNImprimirRecibo.h"
#include "QNReportCabAnexo.h"
#include "QNVar.h"
#include "TCapturaRelatorios.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TFBQuery.h"
#include "TFormRecibosCTB.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A DADOS line: file, size, CRC, total and the counts by position (0-26).
QString Dados(const char* arquivo, const char* tamanho, const char* crc, int total,
              const std::vector<std::pair<int, int>>& qtd)
{
    // Each of the 27 counts starts at zero and only the listed positions are set, so the line
    // always carries 27 counts; for example {{0, 1}, {1, 2}} gives "1,2," followed by 25 zeros.
    int c[27] = {};
    for (const auto& [i, n] : qtd)
        c[i] = n;
    // Every field, including the last count, is followed by a comma, so the line ends in one:
    // Dados("A", "9", "F", 1, {{3, 1}}) gives "A,9,F,1,0,0,0,1,0,…,0,".
    QString l = QString::fromLatin1(arquivo) + ',' + tamanho + ',' + crc + ',' + QString::number(total) + ',';
    for (int n : c)
        l += QString::number(n) + ',';
    return l;
}

// Reads a file as UTF-8 lines for comparison with a captured command list; a file that cannot be
// opened gives an empty list, so the comparison fails rather than passing.
QStringList LeLinhas(const QString& nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = QString::fromUtf8(f.readAll());
    // Normalising CRLF to LF lets the fixture compare equal whichever line ending it was saved
    // with.
    texto.replace("\r\n", "\n");
    // Dropping one final newline keeps split from adding an empty last entry that the captured
    // commands would not have.
    if (texto.endsWith('\n'))
        texto.chop(1);
    return texto.split('\n');
}

} // namespace

class ReciboImpresso : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        // Each test starts with no stored receipts, so only the rows it inserts are listed or
        // printed.
        Executa(ClaCon->FPri, "DELETE FROM TBRECIBO");
    }

    // A receipt of 032023 of SP: SP (annexes 0 and two I), OC, RH (a long
    // name) and R6 (IV-MA and V-MB), an empty line and one without identifiers.
    void InsereRecibo(const char* id)
    {
        // PROTOCOLO is "2023000" plus the id, so "0002" gives "20230000002", the text the window
        // tests look for in the printout; DADOS10 holds a file with a total of 0 and all counts
        // zero.
        Insere("TBRECIBO", {{"ID", id},
                            {"TOTALANEXO", 9},
                            {"MESANO", "032023"},
                            {"CNPJ", "11222333000181"},
                            {"IE", "110042490114"},
                            {"RAZSOCIAL", "POSTO BOA VIAGEM LTDA"},
                            {"ENDERECO", "RUA DAS FLORES, 12"},
                            {"BAIRRO", "CENTRO"},
                            {"MUNICIPIO", QString::fromUtf8("SÃO PAULO")},
                            {"UF", "SP"},
                            {"CEP", "01001000"},
                            {"FONE", "1133334444"},
                            {"CATEGORIA", "DIS"},
                            {"CONTATO", QString::fromUtf8("JOSÉ SILVA")},
                            {"PROTOCOLO", QString("2023000") + id},
                            {"DTTRANS", QDate(2023, 4, 12)},
                            {"HORATRANS", "14:05:06"},
                            {"VERSAO", "1.0.0"},
                            {"DADOS25", Dados("SP11222333000181_110042490114_SP_032023.pgp", "1234567", "0A1B2C3D", 3,
                                              {{0, 1}, {1, 2}})},
                            {"DADOS28", Dados("OC11222333000181_110042490114_SP_032023.pgp", "99", "FFFFFFFF", 1,
                                              {{3, 1}})},
                            {"DADOS47", Dados("RH11222333000181_110042490114_SP_032023.pgp", "12", "00000001", 1,
                                              {{10, 1}})},
                            {"DADOS35", Dados("R611222333000181_110042490114_SP_032023.pgp", "5000", "ABCDEF01", 4,
                                              {{17, 2}, {21, 1}, {26, 1}})},
                            {"DADOS10", Dados("MG11222333000181_110042490114_SP_032023.pgp", "1", "1", 0, {})}});
    }
};

TEST_F(ReciboImpresso, RelatorioDoReciboComoEsperado)
{
    InsereRecibo("0001");
    TCapturaRelatorios captura;
    // The header's state is set to the receipt's SP before printing; the window test shows that
    // printing leaves it at SP even when it was MG.
    VarGlobal.Header.UF = "SP";
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open("SELECT * FROM TBRECIBO");
    ImprimirRecibo(q);
    // One call to ImprimirRecibo must produce exactly one captured report, or Ultimo below would
    // read the wrong one.
    ASSERT_EQ(captura.Relatorios.size(), 1);
    const TRelatorioCapturado& r = captura.Ultimo();
    EXPECT_EQ(r.Comandos, LeLinhas(Fixture("declaration/recibo_impresso.txt")));

    // the page header cells
    QStringList celulas;
    // For each header line from 1 to 6, ids are looked up from 1 until Find fails, so cells come
    // in line order and then id order, each written as "line:column:text".
    for (int linha = 1; linha <= 6; ++linha)
        for (int id = 1; ClaCabAnexo.Find(linha, id); ++id)
            celulas << QString("%1:%2:%3").arg(linha).arg(ClaCabAnexo.Get().Coluna).arg(ClaCabAnexo.Get().Text);
    EXPECT_EQ(celulas, (QStringList {"1:1:Razao Social: POSTO BOA VIAGEM LTDA",
                                     QString::fromUtf8("2:1:Endereço....: RUA DAS FLORES, 12"),
                                     "3:1:Bairro......: CENTRO",
                                     "3:59:CEP01001000",
                                     QString::fromUtf8("4:1:Município...: SÃO PAULO"),
                                     "4:60:UF: SP",
                                     QString::fromUtf8("5:1:CNPJ........: 11.222.333/0001-81       Inscrição Estadual: "
                                                       "110.042.490.114"),
                                     QString::fromUtf8("6:1:Responsável.: JOSÉ SILVA"),
                                     "6:58:Fone: 1133334444"}));
}

// The page headers show the pages the preview made: the writer starts two,
// and a month with many receivers fills the first past its end.
TEST_F(ReciboImpresso, CabecalhoDasPaginasComOTotalVerdadeiro)
{
    // The 27 state abbreviations, later followed by four other codes, give 31 destinations for the
    // long case.
    const QStringList estados = QString("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO")
                                    .split(' ');
    const struct {
        QStringList Destinos;
        QStringList Paginas;
    } casos[] = {
        {{"SP"}, {"Página: 1/2", "Página: 2/2"}},
        {estados + QStringList {"EX", "R0", "RC", "RI"}, {"Página: 1/3", "Página: 2/3", "Página: 3/3"}},
    };
    // Each case deletes and reinserts the receipt, so the columns set by the previous case do not
    // carry over.
    for (const auto& c : casos) {
        Executa(ClaCon->FPri, "DELETE FROM TBRECIBO");
        InsereRecibo("0001");
        // Blanks the five columns InsereRecibo filled, so only the case's own destinations are
        // printed.
        Executa(ClaCon->FPri, "UPDATE TBRECIBO SET DADOS25 = '', DADOS28 = '', DADOS47 = '', DADOS35 = '', DADOS10 = ''");
        // Destination i goes into DADOS with i padded to two digits: i = 0 gives DADOS00 and i =
        // 30 gives DADOS30, so the 31 destinations fill DADOS00 to DADOS30.
        for (int i = 0; i < c.Destinos.size(); ++i)
            Executa(ClaCon->FPri, QString("UPDATE TBRECIBO SET DADOS%1 = :D").arg(i, 2, 10, QChar('0')),
                    {{"D", Dados(qPrintable(c.Destinos[i] + "11222333000181_110042490114_SP_032023.pgp"), "10", "1", 1,
                                 {{0, 1}})}});
        TCapturaRelatorios captura;
        TFBQuery q(ClaCon->FPri->GetConnection());
        q.Open("SELECT * FROM TBRECIBO");
        ImprimirRecibo(q);
        ASSERT_EQ(captura.Relatorios.size(), 1);
        // TotalPage stays 2 in both cases; only the page labels show the third page of the long
        // case.
        EXPECT_EQ(captura.Ultimo().TotalPage, 2);
        EXPECT_EQ(captura.Ultimo().NumerosDePagina(), c.Paginas) << c.Destinos.size();
    }
}

TEST_F(ReciboImpresso, NomesDosDestinos)
{
    // Each pair is a code and the name expected for it; RQ, EX and SP expect an empty name, and R6
    // expects just its code.
    const char* const casos[][2] = {
        {"OC", "OC - Operações de Clientes"},
        {"R0", "R0 - Refinaria Petrobrás"},
        {"R6", "R6"},
        {"RC", "RC – Refinaria de Mataripe S/A"},
        {"RP", "RP - REFINARIA DE MUCURIPE S.A."},
        {"RQ", ""},
        {"EX", ""},
        {"SP", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(GetNomeDestino(c[0]), QString::fromUtf8(c[1])) << c[0];
}

TEST_F(ReciboImpresso, JanelaDosRecibosListaEImprime)
{
    InsereRecibo("0002");
    InsereRecibo("0001");
    TCapturaRelatorios captura;
    // Starting from MG makes the check below show that printing switched the header to the
    // receipt's SP.
    VarGlobal.Header.UF = "MG";
    TFormRecibosCTB form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Recibos de Transmissão"));
    ASSERT_EQ(form.DBGrid->ColumnCount(), 6);
    QStringList titulos;
    for (int i = 0; i < form.DBGrid->ColumnCount(); ++i)
        titulos << form.DBGrid->Columns(i).Title().Caption;
    EXPECT_EQ(titulos, (QStringList {"ID", "MesAno", "Protocolo", "DT.Trans.", "Hora Trans.", QString::fromUtf8("Razão Social")}));
    // ordered by identifier; the second row printed
    EXPECT_EQ(form.UniQuery->FieldByName("ID").AsString(), "0001");
    // Moving to 0002 before pressing OK checks that the current row is printed, which the protocol
    // 20230000002 confirms.
    form.UniQuery->Next();
    form.ButtonOK->click();
    ASSERT_EQ(captura.Relatorios.size(), 1);
    EXPECT_TRUE(captura.Ultimo().Linhas().contains("Numero do Protocolo.......: 20230000002"));
    EXPECT_EQ(VarGlobal.Header.UF, "SP");
    // No message was shown while listing or printing.
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(ReciboImpresso, EnterNaGradeImprimeALinhaEscolhida)
{
    InsereRecibo("0001");
    InsereRecibo("0002");
    TCapturaRelatorios captura;
    // With Enter treated as Tab elsewhere, this checks that the grid still consumes Enter to
    // print.
    TEnterAsTab enter;  // as in the program: Enter elsewhere moves on
    TFormRecibosCTB form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The key clicks below go to the grid, so it must hold the focus once the window is active.
    ASSERT_EQ(QApplication::focusWidget(), form.DBGrid);
    form.UniQuery->Next();
    const QModelIndex atual = form.DBGrid->currentIndex();
    QTest::keyClick(form.DBGrid, Qt::Key_Return);
    ASSERT_EQ(captura.Relatorios.size(), 1);
    EXPECT_TRUE(captura.Ultimo().Linhas().contains("Numero do Protocolo.......: 20230000002"));
    // The current cell is unchanged, so Enter printed the row instead of moving on.
    EXPECT_EQ(form.DBGrid->currentIndex(), atual);
    // the keypad's Enter too
    form.UniQuery->First();
    // Qt reports the keypad's Enter as Key_Enter with KeypadModifier, a different key from Return.
    QTest::keyClick(form.DBGrid, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(captura.Relatorios.size(), 2);
    EXPECT_TRUE(captura.Ultimo().Linhas().contains("Numero do Protocolo.......: 20230000001"));
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(ReciboImpresso, JanelaSemReciboAvisaEFecha)
{
    TFormRecibosCTB form;
    // The warning is issued while the window is being built, before it is shown.
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Não existe recibo de transmissão.")});
    form.show();
    QApplication::processEvents();
    // With an empty table, showing the window leaves it hidden and its grid without columns.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.DBGrid->ColumnCount(), 0);
}
