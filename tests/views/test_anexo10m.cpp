// The counterpart tree and the annex X-M views in their two layouts on
// instances written from compact tables.

#include "AnexoMTeste.h"
#include "QNCarregaContribuinte.h"
#include "QNListaH.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101");

QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

class AnexoA10M : public TAnexoMTeste {
protected:
    void Parte(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
               const QString& razao)
    {
        Insere("TBA10MQ1H", mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"PRODUTO", "GPN"}, {"RAZSOCIAL", razao},
                {"ENDERECO", " RUA DOIS, 20 "}, {"MUNICIPIO", "SALVADOR"}, {"CEP", "40000000"}});
    }
    void Nota(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
              const char* numero, double qtd, const QString& detalhe)
    {
        Insere("TBA10MQ1D", mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"NUMNF", numero}, {"MODELO", "55"}, {"SERIE", "1"},
                {"DTEMISSAO", TValor(QDate(2025, 2, 10))}, {"CFOP", "6102"}, {"CATEGORIA", "VGL"}, {"PRODUTO", "GPN"},
                {"QTD", qtd}, {"PROPP", 70}, {"PROPN", 20}, {"PROPI", 10}, {"DETALHE", detalhe}});
    }
};

} // namespace

TEST_F(AnexoA10M, ArvoreDeContrapartes)
{
    Parte("022025", "0001", CNPJRef, "110042490114", "SP", "PRIMEIRA");
    Parte("022025", "0001", CNPJRef, "110042490114", "sp", "SEGUNDA");  // same key in another case
    Parte("022025", "0001", CNPJRio, " ISENTO ", "RJ", "RIO");
    VarGlobal.Header.CNPJ = CNPJInf;
    VarGlobal.Header.IE = IEInf;
    VarGlobal.Header.UF = UFInf;
    VarGlobal.Header.MesAno = "022025";
    VarGlobal.Header.ID = "0001";
    TListaH t;
    EXPECT_FALSE(t.Find(CNPJRef, "110042490114", "SP"));
    t.Inicializar(GetSQLTabelaAnexo("TBA10MQ1H"), GetParamsTabelaAnexo());
    EXPECT_EQ(t.Count(), 2);
    ASSERT_TRUE(t.Find(CNPJRef, "110042490114", "Sp"));
    EXPECT_EQ(t.Get()->RazSocial, "PRIMEIRA");  // the first row wins
    EXPECT_EQ(t.Get()->Endereco, "RUA DOIS, 20");
    ASSERT_TRUE(t.Find("  " + CNPJRio, "ISENTO ", "RJ"));
    EXPECT_EQ(t.Get()->IE, "ISENTO");
    EXPECT_FALSE(t.Find(CNPJRio, "ISENTO", "SP"));
    EXPECT_EQ(t.Get(), nullptr);
    // a second load adds nothing already held; a query without rows changes nothing
    Parte("022025", "0001", CNPJRio, "isento", "RJ", "OUTRA");
    t.Inicializar(GetSQLTabelaAnexo("TBA10MQ1H"), GetParamsTabelaAnexo());
    EXPECT_EQ(t.Count(), 2);
    VarGlobal.Header.ID = "0002";
    t.Inicializar(GetSQLTabelaAnexo("TBA10MQ1H"), GetParamsTabelaAnexo());
    EXPECT_EQ(t.Count(), 2);
    ASSERT_TRUE(t.Find(CNPJRio, "ISENTO", "RJ"));
    EXPECT_EQ(t.Get()->RazSocial, "RIO");
}

TEST_F(AnexoA10M, LeiauteAnteriorPorContraparteEResumo)
{
    InsereHeader({"022025", "0002", "10M", "GPN", "BA"});
    Parte("022025", "0002", CNPJRef, "110042490114", "SP", "REVENDA PAULISTA");
    Parte("022025", "0002", CNPJRio, "ISENTO", "RJ", "REVENDA RIO");
    // P 700 kg; two N parts of PR that add up; an I part of a state outside
    // the table; a second P item that neither prints nor counts
    Nota("022025", "0002", CNPJRef, "110042490114", "SP", "1", 1000,
         "P|70.0000|MG|100.0000|700.000|1.5000|1050.00|BA|0.0000|100.0000|0.00|1050.00@"
         "N|10.0000|PR|50.0000|100.000|1.5000|150.00|BA|100.0000|0.0000|150.00|0.00@"
         "N|10.0000|PR|50.0000|100.000|1.5000|150.00|BA|100.0000|0.0000|150.00|0.00@"
         "I|10.0000|XX|100.0000|100.000|1.5000|150.00|BA|50.0000|50.0000|75.00|75.00@"
         "P|1|MG|1|1|1|1|BA|1|1|1|1");
    // the other counterpart: its key in another case groups apart
    Nota("022025", "0002", CNPJRio, "ISENTO", "RJ", "2", 500, "P|100|MG|100|500|1.5|750|BA|0|100|0|750");
    Nota("022025", "0002", CNPJRio, "isento", "RJ", "3", 10, "");
    const TCapturaRel r = Mostra("10M", "022025", "0002");
    ComparaEsperado(r, "anexo10m.txt");
    EXPECT_TRUE(r.Comandos.contains("/SETFONT Name Courier New; Style []; Size 7; Color clBlack"));
    const QStringList t = r.Texto();
    const QList<QStringList> p = r.PorPagina();
    EXPECT_EQ(r.Celula(1, 55), "*BA");
    // three counterpart pages, the summary page
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0][3], DeUtf8("CNPJ........: 12.345.678/0001-95       Inscrição Estadual: 110.042.490.114"));
    EXPECT_EQ(p[0][4], DeUtf8("Razão Social: REVENDA PAULISTA"));
    EXPECT_EQ(p[0][5], DeUtf8("Endereço....: RUA DOIS, 20 Municipio: SALVADOR - SP CEP: 40000-000"));
    EXPECT_EQ(p[2][4], DeUtf8("Razão Social: REVENDA RIO"));  // the lookup ignores letter case
    EXPECT_EQ(p[0][11], "1        | 55  | 1   |10/02/2025|6102| VGL |          1.000,000| (p) |  70,0000|  MG  | 100,0000 |            700,000|   1,5000 |       1.050,000|   BA   |   0,0000 |  100,0000 |           0,00 |       1.050,00");
    EXPECT_EQ(p[0][12], "                                                               | (n) |  10,0000|  PR  |  50,0000 |            100,000|   1,5000 |         150,000|   BA   | 100,0000 |    0,0000 |         150,00 |           0,00");
    EXPECT_TRUE(p[0][14].startsWith("                                                               | (i) |  10,0000|  XX  |"));
    EXPECT_EQ(p[0].filter("| (p) |").size(), 2);  // the invoice and its total
    // the counterpart's totals: P with the invoice quantity, N of PR summed, no I of XX
    const int total = Inicio(p[0], DeUtf8("Total do Destinatário"));
    EXPECT_EQ(p[0][total - 1], Regra(210));
    EXPECT_EQ(p[0][total], DeUtf8("Total do Destinatário                      |          1.000,000| (p) |  70,0000|  MG  | //////// |            700,000|   1,5000 |       1.050,000|   BA   |   0,0000 |  100,0000 |           0,00 |       1.050,00"));
    EXPECT_EQ(p[0][total + 1], "                                                               | (n) |  10,0000|  PR  | //////// |            200,000|   1,5000 |         300,000|   BA   | 100,0000 |    0,0000 |         300,00 |           0,00");
    EXPECT_EQ(p[0][total + 2], Regra(210));
    // the period: the invoices with a P part of both counterparts
    EXPECT_TRUE(Linha(t, DeUtf8("Total do Período")).startsWith(DeUtf8("Total do Período                           |          1.500,000| (p) |")));
    // the summary: MG->BA 1800 (the informant's state is MG), PR->BA 300
    const QStringList& resumo = p[3];
    EXPECT_EQ(resumo.mid(0, 3), QStringList({Regra(210), DeUtf8("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO"), Regra(210)}));
    EXPECT_EQ(resumo.mid(7, 4),
              QStringList({Regra(210),
                           DeUtf8("Totalização por UF                                                             |  MG  | //////////////////////////////////////////////////////// |   BA   | //////////////////// |           0,00 |       1.800,00"),
                           "                                                                               |  PR  | //////////////////////////////////////////////////////// |        | //////////////////// |         300,00 |           0,00",
                           Regra(210)}));
}

TEST_F(AnexoA10M, LeiauteComAjustesEResumoEmDuasSecoes)
{
    InsereHeader({"032025", "0003", "10M", "GPN", "BA"});
    Parte("032025", "0003", CNPJRef, "110042490114", "SP", "REVENDA PAULISTA");
    // 14 fields: the ICMS adjusted 40,00 of PR; a 12-field item prints 0 for the two missing fields;
    // the pair SP->BA sums to a negative amount, printed in the first section
    Nota("032025", "0003", CNPJRef, "110042490114", "SP", "7", 1000,
         "P|70|MG|100|700|1.5|1050|BA|0|100|0|1050|100|0@"
         "N|20|PR|100|200|1.5|300|BA|100|0|300|0|50|40@"
         "I|10|SP|100|100|1.5|150|BA|0|100|-200|50");
    const TCapturaRel r = Mostra("10M", "032025", "0003");
    ComparaEsperado(r, "anexo10mv2.txt");
    EXPECT_TRUE(r.Comandos.contains("/SETFONT Name Courier New; Style []; Size 5; Color clBlack"));
    const QList<QStringList> p = r.PorPagina();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0][3 + 4 + 6], Regra(238));  // 14-line heading
    const QStringList t = r.Texto();
    EXPECT_EQ(Linha(t, "                                                               | (n) |"),
              "                                                               | (n) |  20,0000|  PR  | 100,0000 |            200,000|   1,5000 |         300,000|   BA   |  50,0000 | 100,0000 |    0,0000 |         300,00 |          40,00 |           0,00");
    EXPECT_EQ(Linha(t, "                                                               | (i) |"),
              "                                                               | (i) |  10,0000|  SP  | 100,0000 |            100,000|   1,5000 |         150,000|   BA   |   0,0000 |   0,0000 |  100,0000 |        -200,00 |           0,00 |          50,00");
    // no rule before the P totals line
    const int total = Inicio(t, DeUtf8("Total do Destinatário"));
    EXPECT_EQ(t[total - 1], Regra(238));
    EXPECT_NE(t[total - 2], Regra(238));
    // summary: the first section lists MG 1050, PR 300 and SP -150; the second only PR 40
    const QStringList& resumo = p[1];
    EXPECT_EQ(resumo.size(), 10 + 4 + 2 + 10);
    EXPECT_EQ(resumo.mid(10, 6),
              QStringList({DeUtf8("Totalização por UF (Dedução da UF do Emitente)                                 |  MG  | //////////////////////////////////////////////////////// |   BA   | /////////////////////////////// |           0,00 | ////////////// |       1.050,00"),
                           "                                                                               |  PR  | //////////////////////////////////////////////////////// |        | /////////////////////////////// |         300,00 | ////////////// |           0,00",
                           "                                                                               |  SP  | //////////////////////////////////////////////////////// |        | /////////////////////////////// |        -200,00 | ////////////// |          50,00",
                           Regra(238),
                           DeUtf8("Totalização por UF (Dedução da UF de Origem e Repasse para UF de Destino)      |  PR  | //////////////////////////////////////////////////////// |   BA   | /////////////////////////////// | ////////////// |          40,00 | //////////////"),
                           Regra(238)}));
}

TEST_F(AnexoA10M, InstanciaSemNotas)
{
    InsereHeader({"022025", "0004", "10M", "GPN", "BA"});
    const TCapturaRel r = Mostra("10M", "022025", "0004");
    const QList<QStringList> p = r.PorPagina();
    ASSERT_EQ(p.size(), 2);
    // one page of an empty key with the bare labels and zero totals
    EXPECT_EQ(p[0][3], DeUtf8("CNPJ........:   .   .   /    -         Inscrição Estadual: "));
    EXPECT_EQ(p[0][4], DeUtf8("Razão Social: "));
    EXPECT_EQ(Inicio(p[0], DeUtf8("Total do Destinatário")), 12);
    EXPECT_GE(Inicio(p[0], DeUtf8("Total do Período")), 0);
    // the summary: the empty destination prints its rule only
    EXPECT_EQ(p[1][7], Regra(210));
    EXPECT_TRUE(p[1][10].startsWith("Declaro"));
}
