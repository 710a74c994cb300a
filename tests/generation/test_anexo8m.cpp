// Annex VIII-M on a small month of biodiesel and anhydrous ethanol: the
// balance of the biofuel part, the shares by state of origin with the
// fallbacks of the opening distribution and of the two months before, the
// entry invoices and exits by state, the closing stock, and the cancel.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaGauge.h"
#include "QNGerarA8M.h"
#include "QNGerarAnexoM.h"

namespace {

// S1 to S3 are registered in SetUp and later listed by company name in quadro 3H; C1 and C2 appear
// only as counterparts on register-45 lines.
const char* S1 = "11111111000111";  // B100 producer in SP
const char* S2 = "22222222000122";  // blender in MG
const char* S3 = "33333333000133";  // ethanol mill in MG
const char* C1 = "44444444000144";  // client in MG
const char* C2 = "55555555000155";  // client in SP

// %1 is the month-year that was searched and %2 the product code, so one template covers May or
// April and either B00 or AEA; the \r breaks are part of the text the tests compare.
const QString MsgSemPercentuais = QString::fromUtf8("ERRO: Não encontrei percentuais por UF.\rMêsAno: %1  Produto: %2\r"
                                                    "Favor digitar.");

} // namespace

// Each test builds its input in the primary database (Pri) and reads the generated quadros from
// the temporary one (Temp); the messages, progress captions and answers of the run are read and
// set through Roteiro.
class TAnexo8MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        // biodiesel share of diesel B: 12 %
        Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 12}});
        // The three ForCli calls give each supplier its state and name; quadro 3H then shows S1
        // and S2 under header 0001 (B00) and S3 under 0002 (AEA).
        ForCli(S1, "1", "SP", "USINA DE BIODIESEL", "USI");
        ForCli(S2, "1", "MG", "MISTURADORA MG", "DIS");
        ForCli(S3, "1", "MG", "USINA DE ETANOL", "USI");
    }
    // Inserts one register-45 line in month 062023, issued on 5 June; qtdA and qtdB split qtd, and
    // QTDB is the part the biofuel balance counts, e.g. 1200 of the 10000 blended entry; numnf
    // defaults to "1", so tests that need distinct invoices in quadro 3D pass their own.
    void Linha45(const char* produto, const char* cnpj, const char* uf, const char* cfop, double qtd, double qtdA,
                 double qtdB, const char* detalhe = "", const char* numnf = "1")
    {
        Insere(Pri(), "TB45", {{"MESANOAPU", "062023"}, {"CNPJ", cnpj}, {"IE", "1"}, {"UF", uf},
                               {"DTEMISSAO", QDate(2023, 6, 5)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf},
                               {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"QTDA", qtdA}, {"QTDB", qtdB},
                               {"DETALHE", detalhe}});
    }
    // Abertura (31 May) is the opening the June run reads; Fechamento (30 June) is the date the
    // run writes its closing under.
    void Estoque(const char* produto, const QDate& dia, double qtd)
    {
        Insere(Pri(), "TBEST", {{"PRODUTO", produto}, {"DTESTOQUE", dia}, {"QTD", qtd}});
    }
    // DETALHE is a list of items joined by '@', each "origin|UF|percent"; origin 0 fills the Nac
    // fields of quadros 2.1 and 2.2 and origin 1 the Imp fields.
    void PercUF(const char* mes, const char* produto, const char* detalhe)
    {
        Insere(Pri(), "TBPRUF", {{"MESANO", mes}, {"PRODUTO", produto}, {"DETALHE", detalhe}});
    }
    // A stored quadro 2.1 row of an earlier month in the informant's database.
    void Q21Gravado(const char* mes, const QString& cnpjh, const char* uf, const char* origem, double proporcao)
    {
        // Only the company key changes between calls; ID, IEH, UFH and product are fixed, so tests
        // can plant rows for the informant (CNPJInf) beside rows of another key that must be
        // ignored.
        Insere(Pri(), "TBA8MQ21", {{"CNPJH", cnpjh}, {"IEH", IEInf}, {"UFH", "MG"}, {"MESANO", mes}, {"ID", "0009"},
                                   {"PRODUTO", "B00"}, {"UF", uf}, {"ORIGEMPR", origem}, {"PROPORCAO", proporcao}});
    }
    // Both products run in this order on one context, so B00 gets ID 0001 and AEA 0002; Execute
    // returns true even when the run is cancelled.
    void Gera(const QString& mes = QStringLiteral("062023"))
    {
        TContextoGeracao& ctx = ContextoM(mes);
        TClaGerarA8M g(ctx);
        EXPECT_TRUE(g.Execute("B00"));
        EXPECT_TRUE(g.Execute("AEA"));
    }
    const QDate Abertura {2023, 5, 31};
    const QDate Fechamento {2023, 6, 30};
};

TEST_F(TAnexo8MTeste, MesDeBiodieselCalculadoAMao)
{
    // opening biofuel: B00 1000 + the 12 % of BXD 5000 = 1600
    Estoque("B00", Abertura, 1000);
    Estoque("BXD", Abertura, 5000);
    // A "P" variation of 30 becomes QTDPERDA and is subtracted in the closing.
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "B00"}, {"MESANO", "062023"}, {"PERDAGANHO", "P"}, {"QTD", 30}});
    // May is the month before and gives PROPMESANT in quadro 2.2; April is the second month before
    // and gives only PROPMESSEG (MG 60, SP 40).
    PercUF("052023", "B00", "0|MG|50@0|SP|30@1|SP|20");
    PercUF("042023", "B00", "0|MG|60@0|SP|40");
    // This list splits the 2000 into SP origin 0 (1500) and SP origin 1 (500); quadro 3D files
    // this pure product under quadro 31 and the blended one below under 32.
    Linha45("820101001", S1, "SP", "2102", 2000, 0, 2000, "0|SP|75@1|SP|25", "10");  // pure entry
    Linha45("820101003", S2, "MG", "1102", 10000, 8800, 1200, "0|MG|100", "11");     // blended entry
    // CFOP 1202 goes to QTDENTDEV and is spread in no state; quadro 3D keeps only invoices 10 and
    // 11.
    Linha45("820101001", S1, "SP", "1202", 100, 0, 100, "0|SP|100");                 // entry return
    // The pure exit is the only row of quadro 4.1; the blended exit and the 6202 exit return go to
    // quadro 4.2 by state, the return counted in QTDSAIDEV rather than in QTDSAI.
    Linha45("820101001", C2, "SP", "6102", 500, 0, 500);                             // pure exit
    Linha45("820101011", C1, "MG", "5102", 5000, 4400, 600);                         // blended exit
    Linha45("820101011", C2, "SP", "6202", 1000, 880, 120);                          // exit return
    // Its 1080 appear in no quadro of either instance.
    Linha45("420105001", C1, "MG", "5102", 9000, 7920, 1080);                        // diesel: not VIII-M
    Linha45("810102001", S3, "MG", "1102", 300, 0, 300, "0|MG|100", "12");           // ethanol

    Gera();
    // Header IDs follow the order of the two Execute calls.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|8M|B00||MG", "0002|8M|AEA||MG"}));
    // entries 2000 + 1200; returns in 100; exits 500 + 600; returned out 120;
    // loss 30: closing 1600 + 3200 + 100 - 1220 - 30
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDEI, QTDENT, QTDTOTDIS, QTDENTDEV, QTDTOTENT, QTDSAI, QTDSAIDEV, QTDTOTSAI, "
                             "QTDPERDA, QTDGANHO, QTDEF FROM TBA8MQ1 WHERE PRODUTO = 'B00'"),
              QStringList {"1600|3200|4800|100|4900|1100|120|1220|30|0|3650"});
    // entries by their lists (SP 1500 + 500, MG 1200), the opening 1600 by
    // May's (MG 800, SP 480 + 320): of 4800, MG 2000, SP 1980 and 820
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, QTDEI, QTDENT, QTDDISP, PROPORCAO, QTDEF FROM TBA8MQ21 "
                             "WHERE PRODUTO = 'B00'"),
              (QStringList {"MG|0|800|1200|2000|41,6667|1520,833", "SP|0|480|1500|1980|41,25|1505,625",
                            "SP|1|320|500|820|17,0833|623,542"}));
    // In quadro 2.1 PROPORCAO is QTDDISP over the 4800 available and QTDEF that share of the 3650
    // closing, e.g. MG 2000 / 4800 = 41.6667 % and 1520.833; here SP origin 1, absent from April's
    // list, gets PROPMESSEG 0.
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA8MQ22 WHERE PRODUTO = 'B00'"),
              (QStringList {"MG|0|60|50", "SP|0|40|30", "SP|1|0|20"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, RAZSOCIAL FROM TBA8MQ3H ORDER BY ID, CNPJ"),
              (QStringList {"0001|11111111000111|USINA DE BIODIESEL", "0001|22222222000122|MISTURADORA MG",
                            "0002|33333333000133|USINA DE ETANOL"}));
    // DETALHE is kept as the line gave it and the date comes out as dd/MM/yyyy.
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJ, UF, NUMNF, DTEMISSAO, CFOP, QUADRO, QTD, QTDA, QTDB, DETALHE FROM TBA8MQ3D "
                             "WHERE PRODUTO = 'B00'"),
              (QStringList {"11111111000111|SP|10|05/06/2023|2102|31|2000|0|2000|0|SP|75@1|SP|25",
                            "22222222000122|MG|11|05/06/2023|1102|32|10000|8800|1200|0|MG|100"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTDB FROM TBA8MQ41 WHERE PRODUTO = 'B00'"), QStringList {"SP|500"});
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, QTDB FROM TBA8MQ42 WHERE PRODUTO = 'B00'"),
              (QStringList {"MG|5000|600", "SP|1000|120"}));

    // ethanol: one entry, no stock; no percentages for May anywhere
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDEI, QTDENT, QTDEF FROM TBA8MQ1 WHERE PRODUTO = 'AEA'"),
              QStringList {"0|300|300"});
    // With no list for AEA in May, the single entry is 100 % of MG origin 0, and only the May
    // warning appears because April is not searched after May fails.
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, PROPORCAO, QTDEF FROM TBA8MQ21 WHERE PRODUTO = 'AEA'"),
              QStringList {"MG|0|100|300"});
    // All three rows are B00's; AEA writes no quadro 2.2.
    EXPECT_EQ(Temp().GetQtdRecord("TBA8MQ22"), 3);
    EXPECT_EQ(Roteiro.Textos(), QStringList {MsgSemPercentuais.arg("052023", "AEA")});

    // The closing row takes QTDEF as QTD and zero in the other value columns.
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS FROM TBEST "
                            "WHERE DTESTOQUE = :D ORDER BY PRODUTO",
                     {{"D", Fechamento}}),
              (QStringList {"AEA|300|0|0|0|0", "B00|3650|0|0|0|0"}));

    // copied into the month, both instances are shown by their view
    QList<TRelatorioCapturado> relatorios;
    // The headers are copied into the month and rendered in ID order, so relatorios[0] is B00; its
    // closing 3650 prints as 3.650,000.
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "062023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '062023' AND ANEXO = '8M' ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 2);
    const QString b00 = relatorios[0].Linhas().join(u'\n');
    for (const char* t : {"QUADRO 2.1", "USINA DE BIODIESEL", "MISTURADORA MG", "3.650,000"})
        EXPECT_TRUE(b00.contains(QString::fromUtf8(t))) << t;
}

// The only line is moved to May, so June has no movement: no header, the earlier closing row of 77
// is left alone, and no warning is raised although no percentages exist.
TEST_F(TAnexo8MTeste, SemMovimentoNaoHaAnexoNemEstoqueFinal)
{
    // a closing stock of an earlier run stays as it was
    Estoque("B00", Fechamento, 77);
    Linha45("820101001", S1, "MG", "1102", 10, 0, 10);
    Executa(Pri(), "UPDATE TB45 SET MESANOAPU = '052023'");
    Gera();
    EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0);
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D", {{"D", Fechamento}}),
              QStringList {"B00|77"});
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(TAnexo8MTeste, SoEstoqueInicialGanhoEEstoqueNegativo)
{
    // Q1 holds the eleven quadro 1 columns in the order of the SELECT below; Estoque is the
    // expected closing row.
    const struct {
        const char* Caso;
        const char* PerdaGanho;
        double Variacao;
        double Saida;
        QString Q1;
        QString Estoque;
    } casos[] = {
        // "G" a gain; anything else a loss
        {"só o estoque e um ganho", "G", 25, 0, "1000|0|1000|0|1000|0|0|0|0|25|1025", "B00|1025"},
        {"perda marcada com outra letra", "X", 25, 0, "1000|0|1000|0|1000|0|0|0|25|0|975", "B00|975"},
        {"saídas além do estoque", "P", 0, 1200, "1000|0|1000|0|1000|1200|0|1200|0|0|-200", "B00|-200"},
    };
    for (const auto& c : casos) {
        // The input tables and Roteiro are cleared each round so one case's rows and messages
        // cannot reach the next.
        for (const char* t : {"TBEST", "TBVAREST", "TB45", "TBPRUF"})
            Executa(Pri(), QStringLiteral("DELETE FROM %1").arg(t));
        Roteiro.Limpa();
        Estoque("B00", Abertura, 1000);
        PercUF("052023", "B00", "0|SP|100");
        PercUF("042023", "B00", "0|SP|100");
        Insere(Pri(), "TBVAREST", {{"PRODUTO", "B00"}, {"MESANO", "062023"}, {"PERDAGANHO", c.PerdaGanho},
                                   {"QTD", c.Variacao}});
        // Only the third case has an exit; 1200 against an opening of 1000 gives a closing of
        // -200, written as it is.
        if (c.Saida > 0)
            Linha45("820101001", C1, "MG", "5102", c.Saida, 0, c.Saida);
        Gera();
        EXPECT_EQ(Linhas(Temp(), "SELECT QTDEI, QTDENT, QTDTOTDIS, QTDENTDEV, QTDTOTENT, QTDSAI, QTDSAIDEV, QTDTOTSAI, "
                                 "QTDPERDA, QTDGANHO, QTDEF FROM TBA8MQ1"),
                  QStringList {c.Q1})
            << c.Caso;
        // the opening stock alone, spread by May's list
        EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTDEI, QTDDISP, PROPORCAO FROM TBA8MQ21"), QStringList {"SP|1000|1000|100"})
            << c.Caso;
        EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D", {{"D", Fechamento}}),
                  QStringList {c.Estoque})
            << c.Caso;
        EXPECT_TRUE(Roteiro.Textos().isEmpty()) << c.Caso;
    }
}

// For the month before, TBPRUF is read first and the informant's stored quadro 2.1 second;
// PropNacA/PropImpA come from April and PropNacB/PropImpB from May.
TEST_F(TAnexo8MTeste, PercentuaisDosMesesAnterioresEmOrdemDeBusca)
{
    // opening stock 1000 of B00 and no line in the month
    Estoque("B00", Abertura, 1000);
    const QString outro = QStringLiteral("99999999000199");
    // Achou is GerarQ22's result, true only in the cases where both May and April yielded
    // something.
    const struct {
        const char* Caso;
        const char* PRUFMaio;  // nullptr: no TBPRUF row for May
        bool GravadoMaio;      // stored quadro 2.1 of May
        bool PRUFAbril;
        QStringList Q21;       // UF|origin|opening share
        bool Achou;
        QStringList Q22;       // UF|NacA|ImpA|NacB|ImpB of the states with any
        QStringList Textos;
    } casos[] = {
        {"TBPRUF antes do anexo gravado", "0|SP|100", true, true, {"SP|0|1000"}, true, {"MG|100|0|0|0", "SP|0|0|100|0"}, {}},
        {"anexo gravado do mês anterior", nullptr, true, true, {"MG|0|700", "RJ|1|300"}, true,
         {"MG|100|0|70|0", "RJ|0|0|0|30"}, {}},
        // a row that yields nothing spreads nothing, but quadro 2.2 goes on to the stored annex
        {"TBPRUF vazio", "", true, true, {}, true, {"MG|100|0|70|0", "RJ|0|0|0|30"}, {}},
        {"TBPRUF de estado desconhecido", "0|XX|100", true, true, {}, true, {"MG|100|0|70|0", "RJ|0|0|0|30"}, {}},
        {"nada do mês anterior: sem busca do segundo", nullptr, false, true, {}, false, {},
         {MsgSemPercentuais.arg("052023", "B00")}},
        {"nada do segundo mês", "0|SP|100", false, false, {"SP|0|1000"}, false, {"SP|0|0|100|0"},
         {MsgSemPercentuais.arg("042023", "B00")}},
    };
    for (const auto& c : casos) {
        // Stored quadro 2.1 rows live in Pri too, so they are cleared here along with TBPRUF.
        Executa(Pri(), "DELETE FROM TBPRUF");
        Executa(Pri(), "DELETE FROM TBA8MQ21");
        Roteiro.Limpa();
        // another informant's stored rows are never read
        Q21Gravado("052023", outro, "SP", "0", 100);
        Q21Gravado("042023", outro, "SP", "0", 100);
        if (c.PRUFMaio)
            PercUF("052023", "B00", c.PRUFMaio);
        if (c.GravadoMaio) {
            Q21Gravado("052023", CNPJInf, "MG", "0", 70);
            Q21Gravado("052023", CNPJInf, "RJ", "1", 30);
        }
        if (c.PRUFAbril)
            PercUF("042023", "B00", "0|MG|100");

        // Running the steps one by one lets the test read Quadro21(), Quadro22() and GerarQ22's
        // result directly.
        TContextoGeracao& ctx = ContextoM("062023");
        TClaGerarA8M g(ctx);
        g.SetProduto("B00");
        g.GerarQ1();
        g.GerarQ21();
        EXPECT_EQ(g.GerarQ22(), c.Achou) << c.Caso;
        QStringList q21, q22;
        for (const TRecQ21& e : g.Quadro21()) {
            // Only nonzero opening parts are listed, so states a list could not place, such as XX,
            // leave no trace.
            if (e.Nac.QtdEI != 0)
                q21 << QStringLiteral("%1|0|%2").arg(e.UF).arg(e.Nac.QtdEI);
            if (e.Imp.QtdEI != 0)
                q21 << QStringLiteral("%1|1|%2").arg(e.UF).arg(e.Imp.QtdEI);
        }
        for (const TRecQ22& e : g.Quadro22())
            if (e.PropNacA + e.PropImpA + e.PropNacB + e.PropImpB != 0)
                q22 << QStringLiteral("%1|%2|%3|%4|%5").arg(e.UF).arg(e.PropNacA).arg(e.PropImpA).arg(e.PropNacB).arg(
                    e.PropImpB);
        EXPECT_EQ(q21, c.Q21) << c.Caso;
        EXPECT_EQ(q22, c.Q22) << c.Caso;
        EXPECT_EQ(Roteiro.Textos(), c.Textos) << c.Caso;
    }
}

TEST_F(TAnexo8MTeste, SemPercentuaisOAnexoSaiComAsEntradasDoMes)
{
    // nothing for May: the opening stock is in quadro 1 but spreads nothing;
    // quadro 2.1 comes from the month's entry alone; no quadro 2.2 row
    Estoque("B00", Abertura, 1000);
    // Origin 1 only: quadro 2.1 has the single row SP|1, entries 500, share 100 % of the 1500
    // closing.
    Linha45("820101001", S1, "SP", "2102", 400, 0, 400, "1|SP|100");
    // QUADRO is still 31, and the empty CFOP sorts first in quadro 3D.
    Linha45("820101001", S1, "SP", "", 100, 0, 100, "1|SP|100");  // no CFOP: an entry
    Gera();
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDEI, QTDENT, QTDEF FROM TBA8MQ1"), QStringList {"1000|500|1500"});
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, QTDEI, QTDENT, PROPORCAO, QTDEF FROM TBA8MQ21"),
              QStringList {"SP|1|0|500|100|1500"});
    // May failed, so April is not searched and quadro 2.2 gets no row.
    EXPECT_EQ(Temp().GetQtdRecord("TBA8MQ22"), 0);
    EXPECT_EQ(Linhas(Temp(), "SELECT CFOP, QUADRO FROM TBA8MQ3D ORDER BY CFOP"), (QStringList {"|31", "2102|31"}));
    EXPECT_EQ(Roteiro.Textos(), QStringList {MsgSemPercentuais.arg("052023", "B00")});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'B00' AND DTESTOQUE = :D", {{"D", Fechamento}}),
              QStringList {"1500"});
}

TEST_F(TAnexo8MTeste, CancelamentoNaoGravaInstanciaNemEstoqueFinal)
{
    TRetemCancelamento retem;
    // This closing row of an earlier run must still read 77 after the cancel.
    Estoque("B00", Fechamento, 77);
    Estoque("B00", Abertura, 1000);
    PercUF("052023", "B00", "0|SP|100");
    PercUF("042023", "B00", "0|SP|100");
    Linha45("820101001", S1, "SP", "2102", 400, 0, 400, "0|SP|100");
    Linha45("810102001", S3, "MG", "1102", 300, 0, 300, "0|MG|100");

    // cancelled while the senders of the first instance are written
    TContextoGeracao& ctx = ContextoM("062023");
    // Roteiro is set to cancel at a progress update and to answer yes; the caption check below
    // places the cancel at the writing of TBA8MQ3H.
    Roteiro.CancelaProgressoNaAtualizacao(1);
    Roteiro.Responde(true);
    TClaGerarA8M g(ctx);
    EXPECT_TRUE(g.Execute("B00"));
    EXPECT_TRUE(g.Execute("AEA"));
    // Both calls still return true; the cancel shows only in VarGlobal.IsCancelado.
    EXPECT_TRUE(VarGlobal.IsCancelado);
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Gravando TBA8MQ3H")) << Roteiro.Progresso.join("|").toStdString();
    // No table holds a row of either product, not even quadros 1 and 2.1, which come before 3H.
    EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0);
    for (const char* t : {"TBA8MQ1", "TBA8MQ21", "TBA8MQ3H", "TBA8MQ3D"})
        EXPECT_EQ(Temp().GetQtdRecord(t), 0) << t;
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D", {{"D", Fechamento}}),
              QStringList {"B00|77"});

    // cancelled before: the walk reads nothing, so nothing is written
    TContextoGeracao& ctx2 = ContextoM("062023");
    TClaGerarA8M g2(ctx2);
    EXPECT_TRUE(g2.Execute("B00"));
    EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0);
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D", {{"D", Fechamento}}),
              QStringList {"B00|77"});
    // The flag is global and would stop the generators of later tests.
    VarGlobal.IsCancelado = false;
}

TEST_F(TAnexo8MTeste, ValoresHostisSaoDados)
{
    // an informant key that would widen the stored-annex query stays a value:
    // another informant's April rows are not taken
    Informante.CNPJ = QStringLiteral("1' OR '1'='1");
    Estoque("B00", Abertura, 1000);
    PercUF("052023", "B00", "0|SP|100");
    Q21Gravado("042023", QStringLiteral("99999999000199"), "SP", "0", 100);
    TContextoGeracao& ctx = ContextoM("062023");
    TClaGerarA8M g(ctx);
    g.SetProduto("B00");
    g.GerarQ1();
    g.GerarQ21();
    EXPECT_FALSE(g.GerarQ22());
    EXPECT_EQ(Roteiro.Ultimo(), MsgSemPercentuais.arg("042023", "B00"));
}

TEST_F(TAnexo8MTeste, DoExecutorMonofasico)
{
    // the runner's VIII-M step writes both products
    Estoque("B00", Abertura, 1000);
    // B00 has only its opening and AEA only this entry; both products have lists for May and
    // April, so no warning is expected.
    Linha45("810102001", S3, "MG", "1102", 300, 0, 300, "0|MG|100");
    PercUF("052023", "B00", "0|SP|100");
    PercUF("042023", "B00", "0|SP|100");
    PercUF("052023", "AEA", "0|MG|100");
    PercUF("042023", "AEA", "0|MG|100");
    // Of the runner's steps exactly one has this status, and it is run alone through
    // TClaGerarAnexoM.
    std::vector<TMembroAnexoM> membros = MembrosAnexoM();
    std::vector<TMembroAnexoM> so8m;
    for (const TMembroAnexoM& m : membros)
        if (m.Status == QLatin1String("Gerar Anexo VIII-M"))
            so8m.push_back(m);
    ASSERT_EQ(so8m.size(), 1u);
    TContextoGeracao& ctx = ContextoM("062023");
    EXPECT_TRUE(TClaGerarAnexoM(so8m).Execute(ctx));
    // One runner step writes a header for each product, B00 before AEA.
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, PRODUTO FROM TBHEADER ORDER BY ID"), (QStringList {"8M|B00", "8M|AEA"}));
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}
