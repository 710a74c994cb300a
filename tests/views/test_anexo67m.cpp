// The views of annexes VI-M and VII-M on instances written from compact
// tables (the tables made by the fixture: only databases that hold these
// annexes have them).

#include "AnexoMTeste.h"

#include <QRegularExpression>

namespace {

// Accented literals are UTF-8 in the source and are converted explicitly before comparison.
QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

class AnexosM67 : public TAnexoMTeste {
protected:
    // Writes one counterparty row for the 6M view. The name is derived from the CNPJ, for example
    // "EMPRESA 12345678000195". The reference month is fixed to 082023, printed as 08/2023. The
    // communication is empty unless given.
    void Contraparte(const QString& id, const char* tag, const char* quadro, const char* uf, const char* cnpj,
                     double vlr, const char* comunic = "")
    {
        Insere("TBA6MQ4", "082023", id,
               {{"TAG", tag}, {"QUADRO", quadro}, {"UF", uf}, {"CNPJ", cnpj}, {"IE", "ISENTO"},
                {"RAZSOCIAL", QStringLiteral("EMPRESA %1").arg(cnpj)}, {"MESANOREF", "082023"}, {"VLRICMS", vlr},
                {"COMUNICREF", comunic}});
    }
    // ICMSRET is always 1 and TOTALICMS is cob + 1. For example, GLP 1000 / 150 prints 150,00,
    // 1,00 and 151,00. A null uf leaves the UF column out of the row.
    void Produto(const QString& id, const char* tabela, const char* uf, const char* produto, double qtd, double cob)
    {
        TListaParams v{{"PRODUTO", produto}, {"QTD", qtd}, {"ICMSCOB", cob}, {"ICMSRET", 1}, {"TOTALICMS", cob + 1}};
        if (uf)
            v << qMakePair(QStringLiteral("UF"), TValor(QString::fromLatin1(uf)));
        Insere(tabela, "082023", id, v);
    }
};

} // namespace

TEST_F(AnexosM67, A7MLinhasSoComTotalPositivo)
{
    InsereHeader({"082023", "0001", "7M", "", "RJ"});
    TListaParams q1;
    // VLR11 to VLR110 get 100 to 1000. Item 1.10 is expected to show VLR110's value, 1.000,00.
    for (int i = 1; i <= 10; ++i)
        q1 << qMakePair(QStringLiteral("VLR1%1").arg(i), TValor(100.0 * i));
    Insere("TBA7MQ1", "082023", "0001", q1);
    auto linha = [&](const char* tag, const char* cnpj, double vlr) {
        Insere("TBA7MQ2", "082023", "0001",
               {{"TAG", tag}, {"CNPJ", cnpj}, {"RAZSOCIAL", "POSTO"}, {"UF", "RJ"}, {"VLRICMS", vlr}});
    };
    linha("A7MQ2", "33000167000101", 4.5);
    linha("A7MQ2", "12345678000195", 5.5);
    linha("A7MQ3", "12345678000195", 3);
    linha("A7MQ3", "33000167000101", -3);  // the quadro sums to 0: no rows
    const TCapturaRel r = Mostra("7M", "082023", "0001");
    ComparaEsperado(r, "anexo7m.txt");
    // 7M has font 0 and no margins in the view table, so the report carries no font or margin
    // commands.
    EXPECT_TRUE(r.Comandos.filter("/SETFONT Name").isEmpty());
    EXPECT_TRUE(r.Comandos.filter("MARGIN").isEmpty());
    const QStringList t = r.Texto();
    EXPECT_EQ(Linha(t, "1.10 "), "1.10 ICMS A RECOLHER (1.5 + 1.9)                                                              |           1.000,00");
    // quadro 2: the rows in CNPJ order, the total ending at column 108
    const int q2 = r.IndiceInicio(DeUtf8("QUADRO 2 - REPASSE GLOSADO"));
    // Rows come out in CNPJ order, not insertion order, and the total 4.5 + 5.5 = 10 follows them.
    EXPECT_EQ(t.mid(q2 + 3, 6),
              QStringList({Regra(108),
                           "12.345.678/0001-95  | POSTO                                                        | RJ |               5,50",
                           "33.000.167/0001-01  | POSTO                                                        | RJ |               4,50",
                           Regra(108), "Total (a ser transportado para o item 1.2)                                              |              10,00",
                           Regra(108)}));
    const int q3 = r.IndiceInicio(DeUtf8("QUADRO 3 - REPASSE GLOSADO"));
    // With a zero sum, quadro 3 shows two adjacent rules and a 0,00 total, with no rows.
    EXPECT_EQ(t.mid(q3 + 3, 3), QStringList({Regra(108), Regra(108),
                                             "Total (a ser transportado para o item 1.3)                                              |               0,00"}));
    // Six "Total (a ser transportado" lines are printed, zero-sum quadro 3 included.
    EXPECT_EQ(t.filter(QRegularExpression("^Total \\(a ser transportado")).size(), 6);
}

TEST_F(AnexosM67, A6MFormasDosQuadros)
{
    InsereHeader({"082023", "0002", "6M", "", "RJ"});
    Insere("TBA6MQ2", "082023", "0002", {{"VLR21", 1}, {"VLR22", 2}, {"VLR23", 3}});
    Produto("0002", "TBA6MQ3", nullptr, "GLP", 1000, 150);
    // RJ holds 200+300 / 20+30 / 2 rets / 52, the first Soma line. With SP, the 3.1 total becomes
    // 600 / 60 / 3 / 63.
    Produto("0002", "TBA6MQ31", "SP", "GLGN", 100, 10);
    Produto("0002", "TBA6MQ31", "RJ", "GLGN", 200, 20);
    Produto("0002", "TBA6MQ31", "RJ", "GLP", 300, 30);
    // quadro 4.2 in two states and an empty one, which comes first
    Contraparte("0002", "A6MQ42", "", "SP", "12345678000195", 7);
    Contraparte("0002", "A6MQ42", "", "RJ", "33000167000101", 5);
    // The empty UF sorts before RJ and SP. Its block's heading is four lines above the row, and
    // the 2.1 total is 7 + 5 + 1 = 13.
    Contraparte("0002", "A6MQ42", "", "", "44444444000144", 1);
    // 4.1.2.1 without rows, 4.1.2.2 with one; 7.1.2.2 with one
    Contraparte("0002", "A6MQ41", "22", "BA", "12345678000195", 12.5);
    Contraparte("0002", "A6MQ71", "22", "BA", "12345678000195", 2.25);
    Contraparte("0002", "A6MQ43", "", "SP", "12345678000195", 8, "OF 123/2023");
    const TCapturaRel r = Mostra("6M", "082023", "0002");
    ComparaEsperado(r, "anexo6m.txt");
    const QStringList t = r.Texto();
    // no quadro 1 row: the report starts with quadro 2
    EXPECT_EQ(t.mid(0, 3), QStringList({"", Regra(142), DeUtf8("QUADRO 2 - APURAÇÃO DO ICMS PROVISIONADO                                                                                  |         VALOR (R$)")}));
    EXPECT_EQ(Linha(t, "TotalL"), "TotalL (a transportar para o sub item 1.1.1)     |           1.000,000 |             150,00 |               1,00 |             151,00");
    // quadro 3.1: RJ before SP, each with its "Soma"; the title once
    EXPECT_EQ(t.filter(DeUtf8("QUADRO 3.1 - ")).size(), 1);
    EXPECT_LT(r.IndiceInicio("UNIDADE FEDERADA (A DEDUZIR): RJ"), r.IndiceInicio("UNIDADE FEDERADA (A DEDUZIR): SP"));
    EXPECT_EQ(t.filter(QRegularExpression("^Soma ")).first(),
              "Soma                                             |             500,000 |              50,00 |               2,00 |              52,00");
    EXPECT_EQ(Linha(t, "Total (a transportar para o sub-item  1.1.1.2)"),
              "Total (a transportar para o sub-item  1.1.1.2)   |             600,000 |              60,00 |               3,00 |              63,00");
    // quadro 3.2 without rows
    EXPECT_EQ(Linha(t, "Total (a transportar para o sub-item 1.2.0.1)"),
              "Total (a transportar para o sub-item 1.2.0.1)    |               0,000 |               0,00 |               0,00 |               0,00");
    // quadro 4.2: the empty state first, then RJ and SP, each with its total; the closing line sums all
    const int e = r.IndiceInicio("44.444.444/0001-44");
    ASSERT_GE(e, 0);
    EXPECT_EQ(t[e - 4], DeUtf8("Unidade Federada (a Deduzir): "));
    EXPECT_EQ(t[e], "44.444.444/0001-44  | EMPRESA 44444444000144                                       | 08/2023 |               1,00");
    EXPECT_LT(e, r.IndiceInicio(DeUtf8("Unidade Federada (a Deduzir): RJ")));
    EXPECT_LT(r.IndiceInicio(DeUtf8("Unidade Federada (a Deduzir): RJ")), r.IndiceInicio(DeUtf8("Unidade Federada (a Deduzir): SP")));
    EXPECT_EQ(Linha(t, "Total (a transportar para o sub item 2.1)"), "Total (a transportar para o sub item 2.1)                                                    |              13,00");
    // the pairs: an empty 4.1.2.1 block, the sum line with 4.1.2.2's total; the en dash of 7.1.2 survives
    EXPECT_GE(r.IndiceInicio(DeUtf8("4.1.2.1 - REPASSES EM FAVOR DA UF DE ORIGEM DO GLGN")), 0);
    EXPECT_EQ(Linha(t, "Total 4.1.2.1 + 4.1.2.2"), "Total 4.1.2.1 + 4.1.2.2 (a transportar para o sub item 1.1.3)                                |              12,50");
    EXPECT_GE(r.IndiceInicio(DeUtf8("7.1.2.2 \u2013 DEDUÇÕES DE ICMS A REPASSAR EM FAVOR DA UF DE DESTINO DO GLP/GLGN")), 0);
    EXPECT_TRUE(r.Bytes.contains("7.1.2.2 \x96 DEDU"));
    EXPECT_EQ(Linha(t, "Total 7.1.2.1 + 7.1.2.2"), "Total 7.1.2.1 + 7.1.2.2 (a transportar para o sub item 1.2.2)                                |               2,25");
    // the extemporaneous line of 4.3 with its communication
    EXPECT_EQ(Linha(t, "12.345.678/0001-95  | EMPRESA 12345678000195                                       | 08/2023 |               8,00"),
              "12.345.678/0001-95  | EMPRESA 12345678000195                                       | 08/2023 |               8,00 | OF 123/2023");
    // quadros 14 and 15 without rows: their closing lines only; the footer follows
    const int q15 = r.IndiceInicio("Total (a transportar para o sub item 1.3.2)");
    // Both closing totals, of quadros 14 and 15, are zero. The 1.3.2 total sits right under a rule
    // of width 113, and the footer starts four lines after it.
    EXPECT_EQ(t[q15 - 1], Regra(113));
    EXPECT_EQ(t[q15 - 3], "Total (a transportar para o sub item 1.3.1)                                                  |               0,00");
    EXPECT_TRUE(t[q15 + 4].startsWith("Declaro"));
}
