// The open informant and the annex header loaded from a real informant
// database, the rows of one annex instance selected by bound key values, and
// the ad-rem rate range of a product.

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaCriTab.h"
#include "TClaStru.h"
#include "TInteracaoRoteiro.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An informant database made by the program's own creation procedure, once
// per run; each test works on a copy.
QString ModeloCTB()
{
    // Static: the folder and the model file live for the whole run, so CriaBancoCTB runs once. If
    // it fails, arquivo stays empty, the next call tries again, and SetUp's check stops that test.
    static QTemporaryDir dir;
    static QString arquivo;
    if (arquivo.isEmpty()) {
        const QString a = dir.path() + QStringLiteral("/modelo.fdb");
        if (CriaBancoCTB(a))
            arquivo = a;
    }
    return arquivo;
}

class TInformanteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        const QString modelo = ModeloCTB();
        ASSERT_FALSE(modelo.isEmpty());
        // The copy is named CNPJ_IE_UF_QUARNCTB.FDB inside the data folder.
        Arquivo = TClaPath::GetDados() + QStringLiteral("11222333000181_0620001234_AM_QUARNCTB.FDB");
        // QFile::copy fails when the target exists, so a file left by an earlier test would stop
        // this one here.
        ASSERT_TRUE(QFile::copy(modelo, Arquivo));
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(Arquivo));
        ZeraVarGlobal();
    }
    void TearDown() override
    {
        ClaCon->FPri->Close();
        // FGST is closed as well, so a reference-table connection opened by a test does not
        // outlast it.
        ClaCon->FGST->Close();
        ZeraVarGlobal();
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    QString Arquivo;
};

TEST_F(TInformanteTeste, CarregaContribuinteLeOTBIDAparandoSoIdentidadeENome)
{
    // no row: the informant is emptied
    VarGlobal.Informante.CNPJ = QStringLiteral("99999999999999");
    VarGlobal.Informante.Email = QStringLiteral("velho@x");
    CarregaContribuinte();
    EXPECT_TRUE(VarGlobal.Informante.CNPJ.isEmpty());
    EXPECT_TRUE(VarGlobal.Informante.Email.isEmpty());

    ASSERT_TRUE(ClaCon->FPri->RunSql(
        QStringLiteral("INSERT INTO TBID (CNPJ, IE, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, FONE, EMAIL, "
                       "CATEGORIA, CONTATO, CARGOCT, CPFCT, RGCT, UFRGCT) VALUES (' 1122233300018 ', ' 0620001234', "
                       "' POSTO SÃO JOÃO ', ' RUA A ', 'CENTRO ', 'MANAUS ', 'AM', '69000000', '9233334444', "
                       "'A@B.COM', 'DIS', 'JOSE ', 'GERENTE', '52998224725', 'RG1 ', 'AM')")));
    // An ID set beforehand comes back empty after the load.
    VarGlobal.Informante.ID = QStringLiteral("X");
    CarregaContribuinte();
    const TRecInformante& i = VarGlobal.Informante;
    // Only CNPJ, IE and RazSocial are trimmed: ' 1122233300018 ' becomes 13 characters, and no
    // length check runs on load.
    EXPECT_EQ(i.CNPJ, "1122233300018");
    EXPECT_EQ(i.IE, "0620001234");
    EXPECT_EQ(i.RazSocial, QStringLiteral("POSTO SÃO JOÃO"));
    // the other columns as stored
    EXPECT_EQ(i.Endereco, " RUA A ");
    EXPECT_EQ(i.Bairro, "CENTRO ");
    EXPECT_EQ(i.Municipio, "MANAUS ");
    EXPECT_EQ(i.UF, "AM");
    EXPECT_EQ(i.CEP, "69000000");
    EXPECT_EQ(i.Fone, "9233334444");
    EXPECT_EQ(i.Email, "A@B.COM");
    EXPECT_EQ(i.Categoria, "DIS");
    EXPECT_EQ(i.Contato, "JOSE ");
    EXPECT_EQ(i.CargoCT, "GERENTE");
    EXPECT_EQ(i.CPFCT, "52998224725");
    EXPECT_EQ(i.RGCT, "RG1 ");
    EXPECT_EQ(i.UFRGCT, "AM");
    EXPECT_TRUE(i.ID.isEmpty());
    // The query used for loading is closed afterwards, and no message is raised.
    EXPECT_FALSE(ClaCon->FPri->Query().Active());
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(TInformanteTeste, CabecalhoDoAnexoESuasLinhasPelaChaveLigada)
{
    ASSERT_TRUE(ClaCon->FPri->RunSql(QStringLiteral(
        "INSERT INTO TBHEADER (MESANO, ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, UFOUTRAS, CNPJ, IE, IEST, RAZSOCIAL, "
        "ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, EMAIL, CATEGORIA, FONE, CONTATO, CARGOCT, CPFCT, RGCT, UFRGCT, "
        "LOCALIDADE, DATA, HORA) VALUES ('032024', '0007', ' 5 ', 'GSL', 'SP', 'MG', 'RJ', '11222333000181', "
        "'O''BRIEN', 'IEST1', 'POSTO', 'RUA', 'BAIRRO', 'CIDADE', 'AM', '69000000', 'E@X', 'DIS', '92', 'ANA', "
        "'DIRETORA', '52998224725', 'RG', 'SP', 'MANAUS', '2024-03-05', '10:20:30')")));
    TFBQuery& q = ClaCon->FPri->Query();
    q.Open(QStringLiteral("SELECT * FROM TBHEADER"));
    // CarregaHeader reads the current record of a query the caller opened, and the caller closes
    // it.
    CarregaHeader(q);
    q.Close();
    const TRecHeader& h = VarGlobal.Header;
    EXPECT_EQ(h.MesAno, "032024");
    EXPECT_EQ(h.ID, "0007");
    // Anexo ' 5 ' loads trimmed to '5', and the doubled quote in IE loads as a single one.
    EXPECT_EQ(h.Anexo, "5");
    EXPECT_EQ(h.Produto, "GSL");
    EXPECT_EQ(h.UFOrigem, "SP");
    EXPECT_EQ(h.UFDestino, "MG");
    EXPECT_EQ(h.UFOutras, "RJ");
    EXPECT_EQ(h.CNPJ, "11222333000181");
    EXPECT_EQ(h.IE, "O'BRIEN");
    EXPECT_EQ(h.IEST, "IEST1");
    EXPECT_EQ(h.RazSocial, "POSTO");
    EXPECT_EQ(h.Municipio, "CIDADE");
    EXPECT_EQ(h.UF, "AM");
    EXPECT_EQ(h.Email, "E@X");
    EXPECT_EQ(h.Categoria, "DIS");
    EXPECT_EQ(h.Fone, "92");
    EXPECT_EQ(h.Contato, "ANA");
    EXPECT_EQ(h.CargoCT, "DIRETORA");
    EXPECT_EQ(h.CPFCT, "52998224725");
    EXPECT_EQ(h.RGCT, "RG");
    EXPECT_EQ(h.UFRGCT, "SP");
    EXPECT_EQ(h.Local, "MANAUS");
    // DATA loads as a date value, and HORA stays text.
    EXPECT_EQ(h.Data, EncodeDate(2024, 3, 5));
    EXPECT_EQ(h.Hora, "10:20:30");

    // quadros 2 and 3 of annexes III and V live in one table; the key goes
    // in bound, so a quote in it selects like any other character
    EXPECT_EQ(GetSQLTabelaAnexo("TBA5Q3").section(' ', 3, 3), "TBA5Q23");
    // section(' ', 3, 3) takes the fourth space-separated word of the SQL, where the table name
    // sits. Q2 and Q3 of annexes III and V map to the shared Q23 table, and other tables keep
    // their own name.
    EXPECT_EQ(GetSQLTabelaAnexo("TBA5Q2").section(' ', 3, 3), "TBA5Q23");
    EXPECT_EQ(GetSQLTabelaAnexo("TBA3Q2").section(' ', 3, 3), "TBA3Q23");
    EXPECT_EQ(GetSQLTabelaAnexo("TBA3Q3").section(' ', 3, 3), "TBA3Q23");
    EXPECT_EQ(GetSQLTabelaAnexo("TBA1Q1").section(' ', 3, 3), "TBA1Q1");
    // The two rows differ only in ID, so the header's ID 0007 must select just one of them.
    for (const char* id : {"0007", "0008"})
        ASSERT_TRUE(ClaCon->FPri->RunSql(
            QStringLiteral("INSERT INTO TBA5Q23 (CNPJH, IEH, UFH, MESANO, ID, RZDEST) VALUES "
                           "('11222333000181', 'O''BRIEN', 'AM', '032024', :ID, :RZ)"),
            {{"ID", QString(id)}, {"RZ", QStringLiteral("DEST ") + id}}));
    // The parameters come from VarGlobal.Header as loaded above, and with ID 0007 they match only
    // the first row.
    q.Open(GetSQLTabelaAnexo("TBA5Q3"), GetParamsTabelaAnexo());
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("RZDEST").AsString(), "DEST 0007");
    q.Close();
    // This IE, built to widen a WHERE clause assembled from text, selects nothing because it is
    // bound and compared as a plain value.
    VarGlobal.Header.IE = QStringLiteral("' OR '1'='1");
    q.Open(GetSQLTabelaAnexo("TBA5Q3"), GetParamsTabelaAnexo());
    EXPECT_EQ(q.RecordCount(), 0);
    q.Close();
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

// A plain TEST, so it builds its own tree and responder and closes FGST itself.
TEST(AliquotaAdRem, FaixaPelaData)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    // a reference-table database holding only the rate table
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(arvore.Raiz() + QStringLiteral("gst.fdb")));
    TClaStru stru;
    ASSERT_TRUE(ClaCon->FGST->RunSql(stru.SQLCreate(QStringLiteral("TBALIQADREM"))));
    struct TLinha {
        const char* Produto;
        TDateTime Inicio, Fim;
        double Aliquota;
    };
    const TLinha linhas[] = {
        {"GSL", EncodeDate(2023, 6, 1), EncodeDate(2023, 12, 31), 1.2200},
        {" GSL ", EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30), 1.3721},
        {"GSL", EncodeDate(2024, 7, 1), EncodeDate(2024, 12, 31), 1.3000},  // lower than before
        {"DSL", EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 1.0635},
        {"O'X", EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 2.0},
    };
    for (const TLinha& l : linhas)
        ASSERT_TRUE(ClaCon->FGST->RunSql(
            QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES (:P, :I, :F, :A)"),
            {{"P", QString(l.Produto)}, {"I", QDateFromDateTime(l.Inicio)}, {"F", QDateFromDateTime(l.Fim)},
             {"A", l.Aliquota}}));

    struct TCaso {
        const char* Produto;
        TDateTime Data;
        double Menor, Maior;
    } casos[] = {
        {"GSL", EncodeDate(2023, 6, 1), 1.22, 1.22},                              // first period: twice
        {"GSL", EncodeDate(2024, 3, 10), 1.22, 1.3721},                           // with the period before
        {" GSL", EncodeDate(2024, 6, 30) + EncodeTime(18, 0, 0, 0), 1.22, 1.3721},  // last day, any hour
        {"GSL", EncodeDate(2024, 8, 1), 1.3, 1.3721},                             // lower rate: still ordered
        {"GSL", EncodeDate(2023, 5, 31), 0, 0},                                   // before every period
        {"GSL", EncodeDate(2025, 1, 1), 0, 0},                                    // after them
        {"DSL", EncodeDate(2024, 5, 5), 1.0635, 1.0635},
        {"O'X", EncodeDate(2024, 5, 5), 2.0, 2.0},
        {"XYZ", EncodeDate(2024, 5, 5), 0, 0},
    };
    // Each case starts at -1, so a call that leaves an output untouched fails. On 2024-03-10, GSL
    // gives the previous period's 1.22 with the current 1.3721. On 2024-08-01 the current 1.30 is
    // the lower, so menor is 1.3 and maior 1.3721. ' GSL' finds the ' GSL ' row, and 18:00 on the
    // last day still counts. Dates outside every period, or an unknown product, give 0 and 0.
    for (const TCaso& c : casos) {
        double menor = -1, maior = -1;
        GetAliqAdRem(c.Produto, menor, maior, c.Data);
        EXPECT_DOUBLE_EQ(menor, c.Menor) << c.Produto << " " << DateToStr(c.Data).toStdString();
        EXPECT_DOUBLE_EQ(maior, c.Maior) << c.Produto << " " << DateToStr(c.Data).toStdString();
    }
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    ClaCon->FGST->Close();
}

}  // namespace
