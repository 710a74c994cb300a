// The views of annexes II-M, III-M, IV-M-AJ, IV-MB, V-M (both parts), XI-M
// and XI-M-AJ on instances written from compact tables.

#include "AnexoMTeste.h"
#include "QNClaViewA4MA.h"
#include "QNUtilQN.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Three party documents shared by the tests; in the II-M test the CNPJBa party has client
// operations but no invoice lines, so its formatted CNPJ must never appear in the report.
const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101"),
              CNPJBa = QStringLiteral("44444444000144");

// The expected report lines hold accented Portuguese text, so each such literal goes through
// QString::fromUtf8 before it is compared with the captured output.
QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

// The fixture adds helpers that write heading, invoice and client-operation rows, so each test
// states only the values it checks.
class AnexosM : public TAnexoMTeste {
protected:
    // Writes a party heading row into the given table. Address, municipality and CEP are fixed, so
    // only CNPJ, IE, UF and company name vary between parties.
    void Parte(const QString& tabela, const QString& mesAno, const QString& id, const QString& cnpj,
               const QString& ie, const QString& uf, const QString& razao)
    {
        Insere(tabela, mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", "RUA UM, 10"},
                {"MUNICIPIO", "NITEROI"}, {"CEP", "24020000"}});
    }
    // A line of II-M: quantity q, A 0.85 q, B 0.15 q, ICMS A 1.2 x A, ICMS B 1.3 x B, to pass on their sum.
    void NotaA2M(const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
                 const QString& numero, double q)
    {
        // Worked example for q = 1000: QTDA 850, QTDB 150, VLRICMSA 1020, VLRICMSB 195, VLRICMSREP
        // 1215. Date, CFOP, model and series are fixed, so only the number told apart the 78 lines
        // of the paging test.
        Insere("TBA2MQ1D", "082023", id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"NUMNF", numero}, {"MODELO", "55"}, {"SERIE", "1"},
                {"DTEMISSAO", TValor(QDate(2023, 8, 21))}, {"CFOP", "6652"}, {"PRODNF", "820101034"},
                {"PRODUTO", "DSL"}, {"QTD", q}, {"QTDA", q * 0.85}, {"ALIQADREM", 1.0635},
                {"VLRICMSA", q * 0.85 * 1.2}, {"QTDB", q * 0.15}, {"VLRICMSB", q * 0.15 * 1.3},
                {"VLRICMSREP", q * 0.85 * 1.2 + q * 0.15 * 1.3}});
    }
    // Writes a client operation with the same 85/15 split and ICMS factors as NotaA2M, but with no
    // invoice number or date. The test expects it to be deducted from the recipient with the same
    // CNPJ.
    void OC(const QString& id, const QString& cnpj, const QString& ie, const QString& uf, double q)
    {
        Insere("TBA2MQ1OC", "082023", id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"UFDEST", "RJ"}, {"PRODUTO", "DSL"}, {"QTD", q},
                {"QTDA", q * 0.85}, {"ALIQADREM", 1.0635}, {"VLRICMSA", q * 0.85 * 1.2}, {"QTDB", q * 0.15},
                {"VLRICMSB", q * 0.15 * 1.3}, {"VLRICMSREP", q * 0.85 * 1.2 + q * 0.15 * 1.3}});
    }
};

} // namespace

// ---------------------------------------------------------------- II-M

TEST_F(AnexosM, A2MDeduzAsOperacoesDeClientesPorDestinatario)
{
    // Header fields are period, instance id, annex code, product and UF; the UF comes back as the
    // "*RJ" cell checked below.
    InsereHeader({"082023", "0001", "2M", "DSL", "RJ"});
    Parte("TBA2MQ1H", "082023", "0001", CNPJRef, "110042490114", "SP", "POSTO PAULISTA LTDA");
    Parte("TBA2MQ1H", "082023", "0001", CNPJRio, "ISENTO", "RJ", "POSTO RIO LTDA");
    // The BA party gets an operation of 7000 but no lines, so it must produce no block and add
    // nothing to the period deduction.
    Parte("TBA2MQ1H", "082023", "0001", CNPJBa, "ISENTO", "BA", "SEM NOTAS LTDA");
    // The SP recipient's two lines sum to 4000, which gives the Sub-Total row checked below.
    NotaA2M("0001", CNPJRef, "110042490114", "SP", "100", 1000);
    NotaA2M("0001", CNPJRef, "110042490114", "SP", "101", 3000);
    NotaA2M("0001", CNPJRio, "ISENTO", "RJ", "7", 100);
    // two operations of the first recipient merge; the second's exceed its
    // lines; the third has no lines and is deducted nowhere
    OC("0001", CNPJRef, "110042490114", "SP", 200);
    OC("0001", CNPJRef, "110042490114", "SP", 300);
    // 250 against the Rio recipient's single line of 100 leaves a negative recipient total of
    // -150.
    OC("0001", CNPJRio, "ISENTO", "RJ", 250);
    // The period deduction below is 750 = 500 + 250, so these 7000 must not be counted anywhere.
    OC("0001", CNPJBa, "ISENTO", "BA", 7000);
    const TCapturaRel r = Mostra("2M", "082023", "0001");
    ComparaEsperado(r, "anexo2m_dsl.txt");
    const QStringList t = r.Texto();
    EXPECT_EQ(r.Celula(1, 68), "*RJ");
    EXPECT_EQ(r.Celula(3, 89), "*DISTRIBUIDOR");
    // IndiceInicio returns -1 when no line starts with the text, so this proves the BA party's
    // heading is never printed.
    EXPECT_EQ(r.IndiceInicio("CNPJ........: 44.444.444/0001-44"), -1);
    // 4000: A 3400, B 600, ICMS 4080 and 780, to pass on 4860; client operations 500
    EXPECT_EQ(t.filter("Sub-Total                                 |")[0],
              "Sub-Total                                 |       4.000,000 |       3.400,000 | //////////// |         4.080,00 |         600,000 |         780,00 |            4.860,00");
    EXPECT_EQ(t.filter(DeUtf8("(-) Operações Inter. Realizadas p/ Dest.  |"))[0],
              DeUtf8("(-) Operações Inter. Realizadas p/ Dest.  |         500,000 |         425,000 | //////////// |           510,00 |          75,000 |          97,50 |              607,50"));
    // 4000 - 500 = 3500, and 4860 - 607.50 = 4252.50; each column is the Sub-Total minus the
    // deduction.
    EXPECT_EQ(t.filter(DeUtf8("Total do Destinatário"))[0],
              DeUtf8("Total do Destinatário                     |       3.500,000 |       2.975,000 | //////////// |         3.570,00 |         525,000 |         682,50 |            4.252,50"));
    // 100 less 250: negative
    EXPECT_EQ(t.filter(DeUtf8("Total do Destinatário"))[1],
              DeUtf8("Total do Destinatário                     |        -150,000 |        -127,500 | //////////// |          -153,00 |         -22,500 |         -29,25 |             -182,25"));
    const int sub = r.IndiceInicio(DeUtf8("Sub-Total das Operações no período"));
    // The period totals block is preceded by three empty lines and a 168-wide rule.
    EXPECT_EQ(t.mid(sub - 4, 4), QStringList({"", "", "", Regra(168)}));
    EXPECT_EQ(t.mid(sub, 6),
              QStringList({DeUtf8("Sub-Total das Operações no período.......|        4.100,000 |       3.485,000 | /////////// |          4.182,00 |         615,000 |         799,50 |            4.981,50"),
                           Regra(168),
                           DeUtf8("(-) Operação Inter.realizadas p/ Dest....|          750,000 |         637,500 | /////////// |            765,00 |         112,500 |         146,25 |              911,25"),
                           Regra(168),
                           DeUtf8("Total das Operações no período...........|        3.350,000 |       2.847,500 | /////////// |          3.417,00 |         502,500 |         653,25 |            4.070,25"),
                           Regra(168)}));
}

TEST_F(AnexosM, A2MSemDestinatariosEQuebraDentroDoDestinatario)
{
    // With no parties at all, the view still prints the period totals with zero quantities on a
    // single page.
    InsereHeader({"082023", "0002", "2M", "GSL", "RJ"});
    {
        const TCapturaRel r = Mostra("2M", "082023", "0002");
        const QList<QStringList> p = r.PorPagina();
        ASSERT_EQ(p.size(), 1);
        // Without party blocks, the page opens with the same three empty lines and rule that
        // precede the period totals.
        EXPECT_EQ(p[0].mid(0, 4), QStringList({"", "", "", Regra(168)}));
        EXPECT_TRUE(p[0][4].startsWith(DeUtf8("Sub-Total das Operações no período.......|            0,000 |")));
    }
    // rule, title, block (5 lines) and heading (2) take 9 lines: 43 lines
    // fit, the 44th opens a new page headed by all of them; on the second
    // page 35 lines leave no room for the 9 lines of the totals, which go to
    // a third page under the heading again
    Parte("TBA2MQ1H", "082023", "0002", CNPJRef, "110042490114", "SP", "POSTO PAULISTA LTDA");
    // Invoice numbers are zero-padded to three digits (001 to 078), so each line's page position
    // can be checked by its leading number.
    for (int i = 1; i <= 78; ++i)
        NotaA2M("0002", CNPJRef, "110042490114", "SP", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')), 1);
    const TCapturaRel r = Mostra("2M", "082023", "0002");
    const QList<QStringList> p = r.PorPagina();
    ASSERT_EQ(p.size(), 3);
    const QStringList cabecalho = {Regra(168), DeUtf8("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO"), Regra(168),
                                   DeUtf8("CNPJ........: 12.345.678/0001-95       Inscrição Estadual: 110.042.490.114")};
    // 9 heading lines plus 43 invoice lines give 52.
    EXPECT_EQ(p[0].size(), 52);
    EXPECT_TRUE(p[0].last().startsWith("043 "));
    // Each continuation page repeats the rule, the title, the rule and the CNPJ/IE line of the
    // recipient being listed.
    EXPECT_EQ(p[1].mid(0, 4), cabecalho);
    EXPECT_TRUE(p[1][7].startsWith(DeUtf8("Nro.NF    | Mod |  SE |    Data    | CFOP | Qtd.Combustível |   Qtd. GSL A BC |")));
    EXPECT_TRUE(p[1][9].startsWith("044 "));
    // 9 repeated heading lines plus invoices 044 to 078 (35 lines) give 44.
    EXPECT_EQ(p[1].size(), 44);
    EXPECT_TRUE(p[1].last().startsWith("078 "));
    EXPECT_EQ(p[2].mid(0, 4), cabecalho);
    // The third page holds only the repeated heading, then the totals starting with a rule.
    EXPECT_EQ(p[2][9], Regra(168));
    EXPECT_TRUE(p[2][10].startsWith("Sub-Total                                 |          78,000 |"));
    // Beyond the 9 heading lines and the 9 totals lines, "Declaro" is expected at index 30.
    EXPECT_EQ(Inicio(p[2], "Declaro"), 9 + 9 + 10 + 2);
}

// ---------------------------------------------------------------- III-M

TEST_F(AnexosM, A3MQuadrosEOTotalDoPeriodo)
{
    InsereHeader({"082023", "0003", "3M", "DSL", "RJ"});
    // The recipient address carries leading and trailing spaces; the expected Endereço line below
    // shows them trimmed.
    Insere("TBA3MQ12", "082023", "0003",
           {{"CNPJDEST", "33000167000101"}, {"IEDEST", "12345678"}, {"RZDEST", "SECRETARIA RIO"},
            {"ENDDEST", " RUA DA ALFANDEGA, 5 "}, {"MUNDEST", "RIO DE JANEIRO"}, {"UFDEST", "RJ"},
            {"CEPDEST", "20070000"}, {"CNPJFOR", "12345678000195"}, {"IEFOR", "110042490114"},
            {"RZFOR", "REFINARIA PAULISTA SA"}, {"ENDFOR", "AV INDUSTRIAL, 500"}, {"MUNFOR", "PAULINIA"},
            {"UFFOR", "SP"}, {"CEPFOR", "13140000"}});
    // QTDPROP is q x prop / 100, split 85/15 into A and B. The ICMS values depend only on q: A is
    // half of q, B a quarter of q and the amount to pass on three quarters of q.
    auto q3 = [&](const char* quadro, const QString& cnpj, const char* produto, double prop, double q) {
        Insere("TBA3MQ3", "082023", "0003",
               {{"QUADRO", quadro}, {"CNPJ", cnpj}, {"PRODUTO", produto}, {"PROPORCAO", prop}, {"QTD", q},
                {"QTDPROP", q * prop / 100}, {"QTDA", q * prop / 100 * 0.85}, {"VLRICMSA", q * 0.5},
                {"QTDB", q * prop / 100 * 0.15}, {"VLRICMSB", q * 0.25}, {"VLRICMSREP", q * 0.75}});
    };
    // Quadro 1 rows have an empty client CNPJ; the quadro 3.1 subtotal sums only this row and the
    // next.
    q3("1", "", "DSL", 40, 1000);
    q3("1", "", "S10", 60, 2000);
    // 400 x 50 % = 200 gives A 170, ICMS A 200, B 30, ICMS B 100 and 300 to pass on, which added
    // to 3.1 gives the period totals 3400, 1800, 1530, 1700, 270, 850 and 2550.
    q3("2", CNPJRio, "DSL", 50, 400);
    // The quadro 4 values are internally consistent: 2500.5 + 49.5 = 2550, the period total to
    // pass on.
    Insere("TBA3MQ4", "082023", "0003", {{"VLR41", 2550}, {"VLR42", 2500.5}, {"VLR43", 49.5}});
    const TCapturaRel r = Mostra("3M", "082023", "0003");
    ComparaEsperado(r, "anexo3m_dsl.txt");
    const QList<QStringList> p = r.PorPagina();
    EXPECT_EQ(r.Celula(1, 66), "*RJ");
    EXPECT_EQ(r.Celula(2, 46), DeUtf8("Inscrição Estadual:"));
    // The expected IE is built with the same FormataIE the view is expected to use, so the test
    // does not fix RJ's mask itself.
    EXPECT_EQ(p[0][4], DeUtf8("CNPJ: 33.000.167/0001-01               Inscrição Estadual: ") + FormataIE("RJ", "12345678"));
    EXPECT_EQ(p[0][6], DeUtf8("Endereço....: RUA DA ALFANDEGA, 5 Municipio: RIO DE JANEIRO - RJ  CEP: 20070-000"));
    // quadro 3.2 on a page of its own
    ASSERT_GE(p.size(), 2);
    // Quadro 3.2 is expected to start a new page, with a rule that is 175 characters wide.
    EXPECT_EQ(p[1].mid(0, 3), QStringList({Regra(175), DeUtf8("QUADRO 3.2 - OPERAÇÕES DE CLIENTES"), Regra(175)}));
    // 3.1: 1000 x 40 % and 2000 x 60 %: 3000, 1600, 1360, 1500, 240, 750, 2250; 3.2: 400 x 50 %
    const QStringList t = r.Texto();
    EXPECT_EQ(t.filter(QRegularExpression("^Subtotal"))[0],
              "Subtotal              |       3.000,000 |       1.600,000 |       1.360,000 |          1.500,00 |         240,000|         750,00 |              2.250,00");
    EXPECT_EQ(t[r.IndiceInicio(DeUtf8("Total do Período"))],
              DeUtf8("Total do Período                           |        3.400,000 |       1.800,000 |       1.530,000 |          1.700,00 |         270,000|         850,00 |              2.550,00"));
}

// ---------------------------------------------------------------- IV-M-AJ

TEST_F(AnexosM, A4MAItensDeDozeETrezeCamposETotaisPorOrigem)
{
    InsereHeader({"082023", "0004", "4MA", "DSL", "RJ"});
    Parte("TBA4MAQ1H", "082023", "0004", CNPJRio, "ISENTO", "RJ", "POSTO RIO LTDA");
    // DETALHE holds items separated by '@', each with fields separated by '|'; ICMS A is fixed at
    // zero and QTDA is qtd minus qtdB.
    auto nota = [&](const char* numero, double qtd, double qtdB, double icmsB, const QString& detalhe) {
        Insere("TBA4MAQ1D", "082023", "0004",
               {{"CNPJ", CNPJRio}, {"IE", "ISENTO"}, {"UF", "RJ"}, {"NUMNF", numero}, {"MODELO", "55"},
                {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 2))}, {"CFOP", "6652"}, {"PRODUTO", "DSL"},
                {"QTD", qtd}, {"QTDA", qtd - qtdB}, {"QTDB", qtdB}, {"ALIQADREM", 1.5}, {"VLRICMSA", 0},
                {"VLRICMSB", icmsB}, {"DETALHE", detalhe}});
    };
    // 13 fields: PR national, then PR imported
    nota("1", 10000, 1200, 1800,
         "60.0000|0|PR|100.0000|1080.00|50.0000|540.00|RJ|50.0000|540.00|50.0000|540.00|0.00@"
         "40.0000|1|PR|100.0000|720.00|50.0000|360.00|RJ|50.0000|360.00|50.0000|360.00|0.00");
    // 12 fields: the ICMS due to the origin computed, 1.5 x 1000 x 40 % x 50 % = 300;
    // then an item of 3 fields: zeros, "1-Imp", no states
    nota("2", 8000, 1000, 1500, "40.0000|0|SP|100.0000|600.00|50.0000|RJ|50.0000|300.00|50.0000|300.00|0.00@1|2|3");
    // The recipient block and the totals are checked against a stored file as well as line by
    // line.
    const TCapturaRel r = Mostra("4MA", "082023", "0004");
    ComparaEsperado(r, "anexo4ma_dsl.txt");
    const QStringList t = r.Texto();
    EXPECT_EQ(Linha(t, " 40,0000  | 0-Nac   | SP"),
              " 40,0000  | 0-Nac   | SP    |   100,0000 |         600,00 |         50,0000 |          300,00 |           RJ |          50,0000 |         300,00 |    50,0000 |         300,00 |            0,00");
    // The three-field item "1|2|3" is rendered with zero values, origin "1-Imp" and empty state
    // columns.
    EXPECT_EQ(Linha(t, "  0,0000  | 1-Imp   |"),
              "  0,0000  | 1-Imp   |       |     0,0000 |           0,00 |          0,0000 |            0,00 |              |           0,0000 |           0,00 |     0,0000 |           0,00 |            0,00");
    // the recipient's totals: PR national, PR imported, SP national, the empty origin
    const int total = r.IndiceInicio(DeUtf8("Total do Destinatário"));
    ASSERT_GE(total, 0);
    // 10000 + 8000 = 18000 quantity, 1200 + 1000 = 2200 B quantity, 1800 + 1500 = 3300 ICMS B.
    EXPECT_EQ(t[total + 5],
              "          |         |       |            |                |      18.000,000 |       2.200,000 |              |         3.300,00");
    // One line per distinct origin state and origin code, in the order first met across the items;
    // the three-field item yields the blank-state line of zeros.
    EXPECT_EQ(t.mid(total + 6, 4),
              QStringList({" //////// | /////// | PR    | ////////// |       1.080,00 | /////////////// |          540,00 |           RJ | //////////////// |         540,00 | ////////// |         540,00 |            0,00",
                           " //////// | /////// | PR    | ////////// |         720,00 | /////////////// |          360,00 |           RJ | //////////////// |         360,00 | ////////// |         360,00 |            0,00",
                           " //////// | /////// | SP    | ////////// |         600,00 | /////////////// |          300,00 |           RJ | //////////////// |         300,00 | ////////// |         300,00 |            0,00",
                           " //////// | /////// |       | ////////// |           0,00 | /////////////// |            0,00 |              | //////////////// |           0,00 | ////////// |           0,00 |            0,00"}));
    // The period totals appear once even though there is a single recipient.
    EXPECT_EQ(t.filter(DeUtf8("Total das Operações realizadas no período")).size(), 1);
}

TEST_F(AnexosM, A4MAGasolinaEDestinatarioSemQuantidades)
{
    InsereHeader({"082023", "0005", "4M", "GSL", "RJ"});
    Parte("TBA4MAQ1H", "082023", "0005", CNPJRio, "ISENTO", "RJ", "POSTO RIO LTDA");
    // The row sets no quantities or ICMS values; only the detail string carries amounts.
    Insere("TBA4MAQ1D", "082023", "0005",
           {{"CNPJ", CNPJRio}, {"IE", "ISENTO"}, {"UF", "RJ"}, {"NUMNF", "9"}, {"PRODUTO", "GSL"},
            {"DETALHE", "100.0000|0|SP|100.0000|10.00|50.0000|5.00|RJ|50.0000|5.00|50.0000|5.00|0.00"}});
    const TCapturaRel r = Mostra("4M", "082023", "0005");
    const QStringList t = r.Texto();
    // code 4M is the same view; EAC in the invoice heading and the second item line
    EXPECT_TRUE(r.Comandos[0].startsWith("/TITLE ANEXO IV-M-AJ - "));
    // For a GSL header the invoice column heading names EAC rather than the product code.
    EXPECT_GE(r.IndiceInicio("Nro.NF    | Mod     | SE    |    Data    |           CFOP | Qtd.Combustível |     Qtd. EAC BC |"), 0);
    EXPECT_EQ(t.filter("|         EAC  |").size(), 1);
    EXPECT_TRUE(r.Negritos().contains(DeUtf8("QUADRO 1 - RELAÇÃO DAS SAÍDAS DE B100 MISTURADO NO ÓLEO DIESEL B (SOMENTE OPERAÇÕES DESTINADAS A POSTO REVENDEDOR OU CONSUMIDOR FINAL)")));
    // zero quantities and ICMS: no recipient totals, the item still in the period's
    EXPECT_EQ(r.IndiceInicio(DeUtf8("Total do Destinatário")), -1);
    // Even without a recipient total, the item's amounts reach the period totals.
    const int periodo = r.IndiceInicio(DeUtf8("Total das Operações realizadas no período"));
    ASSERT_GE(periodo, 0);
    EXPECT_EQ(t[periodo + 2], DeUtf8("    % UF  | Origem  | UF de | % ICMS Cob |   ICMS Cobrado |   % ICMS Devido |     ICMS Devido |UF de Destino | % ICMS Repassado | ICMS Repassado | % ICMS Dev |   ICMS Devido  |       Diferença"));
    EXPECT_TRUE(t[periodo + 3].contains("|         B100 |"));
    // The SP line holds the item's 10,00 of ICMS collected.
    EXPECT_TRUE(t[periodo + 6].startsWith(" //////// | /////// | SP    | ////////// |          10,00 |"));
}

TEST_F(AnexosM, A4MAPartesDoDetalhe)
{
    // The items are, in order: a 12-field item, a 13-field item with spaces and a comma decimal,
    // an empty item, and "x". Arguments 1.5 and 1000 feed the computed origin ICMS of the 12-field
    // item.
    const QList<TRec> p = PartesDetalheA4MA("40|0|PR|100|600|50|RJ|50|300|50|300|0@ 40,5 | 1 | SP |1|2|3|4|RJ|5|6|7|8|9@@x", 1.5, 1000);
    // the empty item between the two at signs is a part of zeros too
    ASSERT_EQ(p.size(), 4);
    // A 12-field item has no origin ICMS field, so it is computed as 1.5 x 1000 x 40 % x 50 % =
    // 300; the next fields shift, and "RJ" becomes the destination UF.
    EXPECT_DOUBLE_EQ(p[0].IDevUFOrig, 300);
    EXPECT_EQ(p[0].UFDest, "RJ");
    EXPECT_DOUBLE_EQ(p[0].IDevUFDest, 300);
    // " 40,5 " is read as 40.5, so surrounding spaces are ignored and a comma is accepted as the
    // decimal separator.
    EXPECT_DOUBLE_EQ(p[1].PercUFOri, 40.5);
    EXPECT_EQ(p[1].OrigemPR, "1");
    EXPECT_EQ(p[1].UFOrig, "SP");
    // In the 13-field item the seventh field (4) is taken as it stands, and the last field (9)
    // becomes the difference.
    EXPECT_DOUBLE_EQ(p[1].IDevUFOrig, 4);
    EXPECT_DOUBLE_EQ(p[1].Diferenca, 9);
    // The empty item gives an empty origin UF and zero percentages, and "x" also counts as an
    // item, which makes four.
    EXPECT_EQ(p[2].UFOrig, "");
    EXPECT_DOUBLE_EQ(p[2].PercUFOri, 0);
    // An empty detail yields no parts at all, unlike an empty item between separators.
    EXPECT_TRUE(PartesDetalheA4MA("", 1, 1).isEmpty());
}

// ---------------------------------------------------------------- IV-MB

TEST_F(AnexosM, A4MBFornecedorSemNotasTemTotalDeZeros)
{
    // A sixth header field, PR, is shown in the cell checked below.
    InsereHeader({"082023", "0006", "4MB", "B00", "RJ", "PR"});
    Parte("TBA4MBQ1H", "082023", "0006", CNPJRef, "110042490114", "SP", "USINA PAULISTA SA");
    // This second sender has no invoices, yet it must still get a sender total of zeros.
    Parte("TBA4MBQ1H", "082023", "0006", CNPJRio, "ISENTO", "RJ", "USINA RIO SA");
    // Invoice 11 is written before invoice 10; the test expects invoice 11 to be the line two
    // above the first sender total.
    for (const auto& [numero, qtd, rep] : {std::tuple{"11", 5000.0, 375.25}, {"10", 2500.5, 187.6}})
        Insere("TBA4MBQ1D", "082023", "0006",
               {{"CNPJ", CNPJRef}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", numero}, {"MODELO", "55"},
                {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 9))}, {"CFOP", "2652"}, {"PRODUTO", "B00"},
                {"QTD", qtd}, {"ALIQADREM", 1.0635}, {"PROPICMS", 12.5}, {"VLRICMSREP", rep}});
    const TCapturaRel r = Mostra("4MB", "082023", "0006");
    ComparaEsperado(r, "anexo4mb_b00.txt");
    EXPECT_EQ(r.Celula(1, 60), "*PR");
    const QStringList t = r.Texto();
    const int rem = r.IndiceInicio("Total do Remetente");
    EXPECT_EQ(t[rem - 2], "11        | 55  | 1  |09/08/2023  | 2652 |       5.000,000 |      1,0635 |                        12,5000 |                         375,25");
    // The first sender's total is 5000 + 2500.5 = 7500.5 and 375.25 + 187.6 = 562.85, followed by
    // two rules and then the zero total of the second sender.
    EXPECT_EQ(t.mid(rem, 5),
              QStringList({"Total do Remetente                       |       7.500,500 | /////////// |                       //////// |                         562,85",
                           Regra(138), Regra(138),
                           "Total do Remetente                       |           0,000 | /////////// |                       //////// |                           0,00",
                           Regra(138)}));
    // The period total repeats the first sender's figures, since the second adds zeros.
    EXPECT_EQ(t.mid(rem + 5, 3), QStringList({Regra(138), DeUtf8("Total do Período                         |       7.500,500 | /////////// |                       //////// |                         562,85"), Regra(138)}));
    EXPECT_EQ(t.filter(DeUtf8("QUADRO 1 RELAÇAO DOS RECEBIMENTOS NO PERÍODO")).size(), 1);
}

// ---------------------------------------------------------------- V-M

TEST_F(AnexosM, A5MAPorCodigoEProduto)
{
    const struct {
        const char *Codigo, *Produto, *Quadro2;
    } casos[] = {
        {"5M", "DSL", "QUADRO 2 - APURAÇÃO DO IMPOSTO A REPASSAR SOBRE O B100 CONTIDO NA MISTURA DE ÓLEO DIESEL B  |            ICMS"},
        {"5MA", "GSV", "QUADRO 2 - APURAÇÃO DO IMPOSTO A REPASSAR SOBRE O EAC CONTIDO NA MISTURA DE GASOLINA C      |            ICMS"},
    };
    // Each case gets its own instance id, 0011 then 0012, so the rows of one case cannot show up
    // in the other.
    int id = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Codigo);
        // QString::rightJustified pads the number to four characters with '0'.
        const QString i = QString::number(++id).rightJustified(4, '0');
        InsereHeader({"082023", i, c.Codigo, c.Produto, "RJ", "PR"});
        // VLRQ2 is expected at t[12] and VLRQ3, with a negative value, at t[18], in two-decimal
        // Brazilian format.
        Insere("TBA5MAQ123", "082023", i,
               {{"PRODUTO", c.Produto}, {"CNPJDEST", CNPJRio}, {"IEDEST", "ISENTO"}, {"RZDEST", "SEFAZ RJ"},
                {"ENDDEST", "RUA A"}, {"MUNDEST", "RIO"}, {"UFDEST", "RJ"}, {"CEPDEST", "20000000"},
                {"VLRQ2", 1234.56}, {"VLRQ3", -78.9}});
        const TCapturaRel r = Mostra(c.Codigo, "082023", i);
        // Both codes share the same title and the landscape page setup commands.
        EXPECT_EQ(r.Comandos.mid(0, 3),
                  QStringList({DeUtf8("/TITLE ANEXO V-M-AJ - RESUMO DE AJUSTE DA APURAÇÃO DO ICMS SOBRE BIOCOMBUSTÍVEIS DEVIDO ÀS UFs DE ORIGEM E DESTINO"),
                               "/ORIENTATION poLandScape", "/LEFTMARGIN 1000"}));
        // The product code is shown in cell column 105 and the sixth header field in column 50.
        EXPECT_EQ(r.Celula(1, 105), "*" + QString::fromLatin1(c.Produto));
        EXPECT_EQ(r.Celula(1, 50), "*PR");
        const QStringList t = r.Texto();
        EXPECT_EQ(t.mid(0, 10),
                  QStringList({"", Regra(134), DeUtf8("QUADRO 1 - DADOS DO DESTINATÁRIO DO RELATÓRIO"), Regra(134),
                               DeUtf8("CNPJ: 33.000.167/0001-01               Inscrição Estadual: ISENTO"),
                               DeUtf8("Razão Social: SEFAZ RJ"),
                               DeUtf8("Endereço....: RUA A Municipio: RIO - RJ  CEP: 20000-000"), Regra(134), "",
                               Regra(109)}));
        EXPECT_EQ(t[10], DeUtf8(c.Quadro2));
        EXPECT_EQ(t[12], DeUtf8("DIFERENÇA TOTAL A DEDUZIR DA UF DE ORIGEM E A REPASSAR PARA A UF DE DESTINO                 |        1.234,56"));
        EXPECT_EQ(t[16], DeUtf8("QUADRO 3 - RESULTADO DA APURAÇÃO                                                            |            ICMS"));
        EXPECT_EQ(t[18], DeUtf8("ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE DESTINO                        |          -78,90"));
        // The quadro 2 title is expected in the text but not among the bold lines.
        EXPECT_TRUE(r.Negritos().filter("QUADRO 2").isEmpty());
    }
    // without the row: the page header and the footer only
    InsereHeader({"082023", "0019", "5MA", "DSL", "RJ", "PR"});
    // This header has no TBA5MAQ123 row, so only a dashed rule and the "Declaro" footer follow the
    // first line.
    const TCapturaRel r = Mostra("5MA", "082023", "0019");
    EXPECT_TRUE(r.Texto()[1].startsWith("----"));
    EXPECT_TRUE(r.Texto()[2].startsWith("Declaro"));
}

TEST_F(AnexosM, A5MBQuadrosEmPaginasProprias)
{
    InsereHeader({"082023", "0020", "5MB", "AEA", "RJ", "SP"});
    Insere("TBA5MBQ12", "082023", "0020",
           {{"CNPJDEST", CNPJRio}, {"IEDEST", "ISENTO"}, {"RZDEST", "SEFAZ SP"}, {"UFDEST", "SP"},
            {"CNPJFOR", CNPJRef}, {"IEFOR", "110042490114"}, {"RZFOR", "REFINARIA PAULISTA SA"}, {"UFFOR", "SP"}});
    // QTDPROP is QTDTOTAL x PROPORCAO / 100; ICMS is passed in directly rather than derived.
    auto q3 = [&](const char* quadro, const QString& cli, double prop, double total, double icms) {
        Insere("TBA5MBQ3", "082023", "0020",
               {{"QUADRO", quadro}, {"CNPJREMET", CNPJRef}, {"CNPJCLI", cli}, {"PROPORCAO", prop},
                {"QTDTOTAL", total}, {"QTDPROP", total * prop / 100}, {"VLRICMS", icms}});
    };
    // 25 % and 75 % of 4000 give 1000 and 3000; ICMS 100.1 + 300.2 = 400.30, the page-one total.
    q3("1", "", 25, 4000, 100.1);
    q3("1", "", 75, 4000, 300.2);
    // The client quadro adds 50 % of 1000 = 500 and 55.55, so 400.30 + 55.55 = 455.85 for the
    // period.
    q3("2", CNPJBa, 50, 1000, 55.55);
    Insere("TBA5MBQ4", "082023", "0020", {{"VLR41", 455.85}, {"VLR42", 400.3}, {"VLR43", 55.55}});
    const TCapturaRel r = Mostra("5MB", "082023", "0020");
    ComparaEsperado(r, "anexo5mb.txt");
    // For AEA the product cell also carries the product's full name.
    EXPECT_EQ(r.Celula(1, 93), DeUtf8("*AEA ÁLCOOL ETÍLICO ANIDRO"));
    const QList<QStringList> p = r.PorPagina();
    // Quadro 1, quadro 3.2 and quadro 4 each start their own page, so three pages are expected.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[1].mid(0, 3), QStringList({"", Regra(121), DeUtf8("QUADRO 3.2 - OPERAÇÕES DE CLIENTES")}));
    EXPECT_EQ(p[1][7], "44.444.444/0001-44 | 12.345.678/0001-95 |  50,0000   |       1.000,000 |         500,000 |                          55,55");
    EXPECT_EQ(p[1][12], "Total do Período (3.1 + 3.2)                                                             |                         455,85");
    EXPECT_EQ(p[2].mid(0, 3), QStringList({"", Regra(123), DeUtf8("QUADRO 4 - RESULTADO DA APURAÇÃO")}));
    EXPECT_EQ(p[0][p[0].size() - 2], "Total                                                                                    |                         400,30");
}

// ---------------------------------------------------------------- XI-M

TEST_F(AnexosM, A11MSoComALinhaEComAsUFsDaLinha)
{
    // Each annex is given its own id; no data rows exist yet.
    InsereHeader({"082023", "0030", "11M", "GPN", "MG", "BA"});
    InsereHeader({"082023", "0031", "11MAJ", "GPN", "MG", "BA"});
    // no row: nothing at all
    for (const char* c : {"11M", "11MAJ"})
        EXPECT_TRUE(Mostra(c, "082023", c == QLatin1String("11M") ? "0030" : "0031").Comandos.isEmpty());
    // No report is captured for either view when neither has a data row.
    EXPECT_TRUE(Captura.Relatorios.isEmpty());

    // The shared destination fields include an 11-digit CNPJDEST and a street and municipality
    // padded with spaces.
    TListaParams dest{{"UFORIGEM", "PR"},       {"UFDESTINO", "SC"},    {"CNPJDEST", "52998224725"},
                      {"IEDEST", "ISENTO"},     {"RZDEST", "FULANO"},   {"ENDDEST", " RUA B "},
                      {"MUNDEST", " JOINVILLE "}, {"UFDEST", "SC"},     {"CEPDEST", "89200000"}};
    // VLRQ21 and VLRQ22 are expected on one line (origin and destination ICMS); VLRQ32 is expected
    // on the 3.2 line.
    Insere("TBA11MQ123", "082023", "0030",
           dest + TListaParams{{"VLRQ21", 100.5}, {"VLRQ22", 200.25}, {"VLRQ31", 300}, {"VLRQ32", 400.75}});
    Insere("TBA11MAJQ12", "082023", "0031", dest + TListaParams{{"VLRICMSAJU", 1234.5}});
    const TCapturaRel r = Mostra("11M", "082023", "0030");
    ComparaEsperado(r, "anexo11m.txt");
    EXPECT_EQ(r.Celula(1, 60), "*PR");
    EXPECT_EQ(r.Celula(1, 105), "*SC");
    const QList<QStringList> p = r.PorPagina();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].size(), 34);  // 24 body lines and the footer
    // an 11-digit document still takes the CNPJ mask
    EXPECT_EQ(p[0][4], DeUtf8("CNPJ: 52.998.224/725 -                 Inscrição Estadual: ISENTO"));
    EXPECT_EQ(p[0][13], DeUtf8("ICMS Devido à UF de Origem:         100,50     |   ICMS Devido à UF de Destino:         200,25"));
    EXPECT_EQ(p[0][21], DeUtf8("3.2 - ICMS a ser dedudizo da UF do Emitente e Repassado para a UF de Destino   |         400,75"));
    // The dashed rule and the "Declaro" footer follow directly after the body.
    EXPECT_TRUE(p[0][25].startsWith("---"));
    EXPECT_TRUE(p[0][26].startsWith("Declaro"));

    const TCapturaRel aj = Mostra("11MAJ", "082023", "0031");
    EXPECT_TRUE(aj.Comandos[0].startsWith(DeUtf8("/TITLE ANEXO XI-M-AJ - RESUMO DE AJUSTE")));
    const QStringList t = aj.PorPagina()[0];
    // The adjustment view has one body line fewer than XI-M on its page, 25 against 34.
    EXPECT_EQ(t.size(), 25);
    // VLRICMSAJU 1234.5 is printed as 1.234,50.
    EXPECT_EQ(t[13], DeUtf8("ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE DESTINO                           |       1.234,50"));
}
