// The views of annexes VIII-M and IX-M on instances written from compact
// tables.

#include "AnexoMTeste.h"
#include "QNClaViewA9M.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101");

QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

class AnexosM89 : public TAnexoMTeste {
protected:
    void Parte(const QString& tabela, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
               const QString& razao, const TListaParams& extra = {})
    {
        Insere(tabela, "082023", id,
               TListaParams{{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", "RUA UM, 10"},
                            {"MUNICIPIO", "CURITIBA"}, {"CEP", "80000000"}} +
                   extra);
    }
    // A VIII-M instance of B00: quadros 1 and 2, one supplier with a pure
    // line (quadro 31) split 10 % AC imported, 50.5 % SP and 39.5 % BA
    // national, and a blended line (32) all from PR national; quadros 4.1
    // and 4.2.
    void InstanciaA8M(const QString& id)
    {
        InsereHeader({"082023", id, "8M", "B00", ""});
        TListaParams q1{{"PRODUTO", "B00"}};
        int n = 0;
        for (const char* c : {"QTDEI", "QTDENT", "QTDTOTDIS", "QTDENTDEV", "QTDTOTENT", "QTDSAI", "QTDSAIDEV",
                              "QTDTOTSAI", "QTDPERDA", "QTDGANHO", "QTDEF"})
            q1 << qMakePair(QString::fromLatin1(c), TValor(1000.0 * ++n + 0.125));
        Insere("TBA8MQ1", "082023", id, q1);
        for (const auto& [uf, origem, prop] : {std::tuple{"PR", "0", 60.125}, {"SP", "1", 39.875}})
            Insere("TBA8MQ21", "082023", id,
                   {{"PRODUTO", "B00"}, {"UF", uf}, {"ORIGEMPR", origem}, {"QTDEI", 100}, {"QTDENT", 200},
                    {"QTDDISP", 300}, {"PROPORCAO", prop}, {"QTDEF", 50}});
        for (const auto& [uf, origem, seg, ant] : {std::tuple{"PR", "0", 55.1235, 60.0}, {"SP", "", 44.8765, 40.0}})
            Insere("TBA8MQ22", "082023", id,
                   {{"PRODUTO", "B00"}, {"UF", uf}, {"ORIGEMPR", origem}, {"PROPMESSEG", seg}, {"PROPMESANT", ant}});
        Parte("TBA8MQ3H", id, CNPJRef, "110042490114", "SP", "USINA PAULISTA SA", {{"PRODUTO", "B00"}});
        auto nota = [&](const char* numero, const char* quadro, double qtd, double qtdB, const char* detalhe) {
            Insere("TBA8MQ3D", "082023", id,
                   {{"PRODUTO", "B00"}, {"CNPJ", CNPJRef}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", numero},
                    {"MODELO", "55"}, {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 4))}, {"CFOP", "2652"},
                    {"QUADRO", quadro}, {"QTD", qtd}, {"QTDA", qtd - qtdB}, {"QTDB", qtdB}, {"DETALHE", detalhe}});
        };
        nota("10", "31", 1000, 1000, "1|AC|10@0|SP|50,5@0|BA|39.5");
        nota("11", "32", 2000, 240, "0|PR|100");
        for (const auto& [uf, qtdB] : {std::pair{"RJ", 700.0}, {"MG", 300.5}})
            Insere("TBA8MQ41", "082023", id, {{"PRODUTO", "B00"}, {"UF", uf}, {"QTDB", qtdB}});
        Insere("TBA8MQ42", "082023", id, {{"PRODUTO", "B00"}, {"UF", "SP"}, {"QTD", 5000}, {"QTDB", 600}});
    }
};

} // namespace

TEST_F(AnexosM89, A8MQuadrosEmOrdem)
{
    InstanciaA8M("0001");
    const TCapturaRel r = Mostra("8M", "082023", "0001");
    ComparaEsperado(r, "anexo8m_b00.txt");
    const QStringList t = r.Texto();
    EXPECT_EQ(r.Celula(1, 53), "*B00 BIO DIESEL - 100%");
    EXPECT_EQ(r.Celula(3, 80), "");
    EXPECT_EQ(Linha(t, "(=) Estoque Final"), "(=) Estoque Final                                  |            11.000,125");
    // 2.1 with two decimals (a tie rounds away from zero), 2.2 with three; any origin but "0" is imported
    EXPECT_EQ(Linha(t, "PR | 0-Nac  |"), "PR | 0-Nac  |             100,000 |             200,000 |             300,000 |    60,13  |              50,000");
    EXPECT_EQ(Linha(t, "Total       |"), "Total       |             200,000 |             400,000 |             600,000 |   100,00  |             100,000");
    EXPECT_EQ(Linha(t, "SP | 1-Imp         |"), "SP | 1-Imp         |                            44,877 |                     40,000");
    // quadro 3.1: the item quantities from QTD; the totals by state, national before imported
    const int nota = Inicio(t, "10        | 55  | 1   | 04/08/2023 | 2652 |");
    ASSERT_GE(nota, 0);
    EXPECT_EQ(t.mid(nota, 3),
              QStringList({"10        | 55  | 1   | 04/08/2023 | 2652 |              1.000,000 | 1-Imp  |     AC    |      10,0000 |              100,000",
                           "                                                                   | 0-Nac  |     SP    |      50,5000 |              505,000",
                           "                                                                   | 0-Nac  |     BA    |      39,5000 |              395,000"}));
    const int rem = Inicio(t, "Total do Remetente");
    EXPECT_EQ(t.mid(rem, 4),
              QStringList({"Total do Remetente                        |              1.000,000 | 0-Nac  |     BA    | //////////// |              395,000",
                           "                                                                   | 0-Nac  |     SP    | //////////// |              505,000",
                           "                                                                   | 1-Imp  |     AC    | //////////// |              100,000",
                           Regra(125)}));
    // quadro 3.2: from QTDB; then the sum of both quadros by state
    EXPECT_EQ(Linha(t, "11        |"), "11        | 55  | 1   | 04/08/2023 | 2652 |        2.000,000 |         240,000 | 0-Nac  |     PR    |     100,0000 |              240,000");
    const int soma = Inicio(t, "Total do Período (3.1 + 3.2)");
    EXPECT_EQ(t.mid(soma, 5),
              QStringList({DeUtf8("Total do Período (3.1 + 3.2)              | //////////////// |       1.240,000 | 0-Nac  |     BA    | //////////// |              395,000"),
                           "                                                                               | 0-Nac  |     PR    | //////////// |              240,000",
                           "                                                                               | 0-Nac  |     SP    | //////////// |              505,000",
                           "                                                                               | 1-Imp  |     AC    | //////////// |              100,000",
                           Regra(137)}));
    // quadro 4: biofuel of both exits only
    EXPECT_EQ(Linha(t, DeUtf8("Total do Período (4.1 + 4.2)")),
              DeUtf8("Total do Período (4.1 + 4.2)       Qtd. Biocombustível Puro e Misturado |                               1.600,500"));
    // the footer at once after quadro 4
    EXPECT_EQ(t[Inicio(t, DeUtf8("Total do Período (4.1 + 4.2)")) + 3], Regra(121));
}

TEST_F(AnexosM89, A8MFormasVazias)
{
    InsereHeader({"082023", "0002", "8M", "AEA", ""});
    const TCapturaRel r = Mostra("8M", "082023", "0002");
    const QList<QStringList> p = r.PorPagina();
    // no quadro 1: the quadro 2.1 headings open the report
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].mid(0, 3), QStringList({"", Regra(111), DeUtf8("QUADRO 2 - PROPORÇÃO POR UF DE ORIGEM DO BIOCOMBUSTÍVEL")}));
    EXPECT_EQ(Linha(p[0], "Total       |"), "Total       |               0,000 |               0,000 |               0,000 |     0,00  |               0,000");
    EXPECT_EQ(Linha(p[0], "Total              |"), "Total              |                             0,000 |                      0,000");
    // quadros 3.1 and 3.2 in their zero form, without the 3.1 + 3.2 line
    for (int i : {1, 2}) {
        const QStringList& q = p[i];
        const int largura = i == 1 ? 125 : 137;
        const int rem = Inicio(q, "Total do Remetente");
        ASSERT_GE(rem, 0);
        EXPECT_EQ(q.mid(rem - 1, 7).first(), Regra(largura));
        EXPECT_TRUE(q[rem].contains("| 0-Nac  |           | //////////// |                0,000")) << q[rem].toStdString();
        EXPECT_TRUE(q[rem + 1].startsWith("Total do Remetente") && q[rem + 1].contains("1-Imp"));
        EXPECT_TRUE(q[rem + 3].startsWith(DeUtf8("Total do Período")) && q[rem + 3].contains("0-Nac"));
        EXPECT_EQ(q[rem + 5], Regra(largura));
    }
    EXPECT_TRUE(p[2][5].startsWith(DeUtf8("NRO. NF   | Mod |  Se |    Data    | CFOP | Qtd. Combustível |Qtd. Biocombust. |")));
    EXPECT_EQ(r.IndiceInicio(DeUtf8("Total do Período (3.1 + 3.2)")), -1);
    EXPECT_EQ(Linha(p[2], DeUtf8("Total do Período (4.1)")), DeUtf8("Total do Período (4.1)                   |                        0,000"));
}
