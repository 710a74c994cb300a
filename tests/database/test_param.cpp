// The parameter database: its schema, its upgrade, the informant list rebuilt
// from the files in Dados, and the informant open last.

#include "CatalogoTeste.h"
#include "FBTeste.h"
#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "TDataSetMem.h"

#include <QDir>
#include <QFile>

namespace {

// File name of an informant database, as the program names it.
QString NomeInformante(const QString& cnpj, const QString& ie, const QString& uf)
{
    const QString nome = GetNomeBancoCTB(cnpj, ie, uf);
    EXPECT_FALSE(nome.isEmpty());
    return nome;
}

const char* const SQLTBID =
    "CREATE TABLE TBID (CNPJ VARCHAR(14) DEFAULT '', IE VARCHAR(14) DEFAULT '', RAZSOCIAL VARCHAR(60) DEFAULT '', "
    "ENDERECO VARCHAR(60) DEFAULT '', BAIRRO VARCHAR(30) DEFAULT '', MUNICIPIO VARCHAR(40) DEFAULT '', "
    "UF VARCHAR(2) DEFAULT '', CEP VARCHAR(8) DEFAULT '', FONE VARCHAR(12) DEFAULT '', EMAIL VARCHAR(60) DEFAULT '', "
    "CATEGORIA VARCHAR(3) DEFAULT '', CONTATO VARCHAR(40) DEFAULT '', CARGOCT VARCHAR(40) DEFAULT '', "
    "CPFCT VARCHAR(11) DEFAULT '', RGCT VARCHAR(14) DEFAULT '', UFRGCT VARCHAR(2) DEFAULT '');\n";

// An informant database holding TBID with the given rows (CNPJ, IE, UF, name).
void CriaInformante(const QString& arquivo, const QList<QStringList>& linhas)
{
    QString sql = QString::fromLatin1(SQLTBID) + "COMMIT;\n";
    for (const QStringList& l : linhas)
        sql += QString("INSERT INTO TBID (CNPJ, IE, UF, RAZSOCIAL) VALUES (%1, %2, %3, %4);\n")
                   .arg(Literal(l[0]), Literal(l[1]), Literal(l[2]), Literal(l[3]));
    ASSERT_TRUE(CriaBancoSQL(arquivo, sql));
}

QStringList Lista(const QString& arquivo, const QString& tabela)
{
    TClaApiFDB db;
    EXPECT_TRUE(db.ConectaBanco(arquivo));
    QStringList r = LinhasSQL(db, "SELECT CNPJ, IE, UF, RAZSOCIAL FROM " + tabela + " ORDER BY CNPJ, IE, UF, RAZSOCIAL");
    db.Close();
    return r;
}

void Informante(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao)
{
    VarGlobal.Informante.CNPJ = cnpj;
    VarGlobal.Informante.IE = ie;
    VarGlobal.Informante.UF = uf;
    VarGlobal.Informante.RazSocial = razao;
}

class TParamTeste : public TCriaBancoTeste {
protected:
    void TearDown() override
    {
        FinalizaQNClaParam();
        ZeraVarGlobal();
        TCriaBancoTeste::TearDown();
    }
    QString Param() const { return TClaParam::GetFileNameParam(); }
};

}  // namespace

TEST_F(TParamTeste, BancoNovoTemAsTresTabelasSemIndiceESegundaAberturaNaoMudaNada)
{
    EXPECT_EQ(Param(), Arvore.Raiz() + "Dados/paramctb.fdb");
    ASSERT_TRUE(CriaBancoParam(Param()));
    EXPECT_FALSE(ClaCon->FManBco->IsConnected());
    const TCatalogo c = LeCatalogo(Param());
    const QStringList informante = {"UF C2 PT_BR DEFAULT ''", "IE C14 PT_BR NOT NULL", "CNPJ C14 PT_BR DEFAULT ''",
                                    "RAZSOCIAL C120 PT_BR DEFAULT ''"};
    QMap<QString, QStringList> esperado;
    esperado["TBCTB"] = informante;
    esperado["TBLASTCTB"] = informante;
    esperado["TBUFANO"] = QStringList({"UF C2 PT_BR DEFAULT ''", "ANO C4 PT_BR DEFAULT ''"});
    EXPECT_EQ(c.Colunas, esperado);
    EXPECT_TRUE(c.Indices.isEmpty());

    ASSERT_TRUE(CriaBancoParam(Param()));
    const TCatalogo segundo = LeCatalogo(Param());
    EXPECT_EQ(segundo.Colunas, c.Colunas);
    EXPECT_EQ(segundo.Formatos, c.Formatos);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TParamTeste, TBUFMESANODeVersaoAnteriorSaiNaAbertura)
{
    ASSERT_TRUE(CriaBancoDoScript(Param(), "database/antigo/param_tbufmesano.sql"));
    ASSERT_TRUE(CriaBancoParam(Param()));
    const TCatalogo c = LeCatalogo(Param());
    EXPECT_EQ(c.Colunas.keys(), QStringList({"TBCTB", "TBLASTCTB", "TBUFANO"}));
    EXPECT_EQ(Lista(Param(), "TBCTB"), QStringList({"11222333000181|ISENTO|SP|POSTO TESTE"}));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TParamTeste, PrimeiraPartidaSemInformantesDeixaAsListasVazias)
{
    EXPECT_FALSE(QFile::exists(Param()));
    RegLast = TRegLast();
    TClaParam::GetRegLast();
    EXPECT_TRUE(QFile::exists(Param()));  // made on first use
    EXPECT_TRUE(RegLast.CNPJ.isEmpty());
    EXPECT_FALSE(TClaParam::ExisteRec());
    EXPECT_TRUE(Lista(Param(), "TBCTB").isEmpty());
    EXPECT_TRUE(Lista(Param(), "TBLASTCTB").isEmpty());
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TParamTeste, ReconstrucaoLeOTBIDDeCadaInformanteEPulaOQueNaoConsegueLer)
{
    const QString a = NomeInformante("11222333000181", "ISENTO", "SP");
    const QString b = NomeInformante("22333444000192", "123456789", "RJ");
    CriaInformante(a, {{"11222333000181", "ISENTO", "SP", "POSTO AÇAÍ"}});
    CriaInformante(b, {{"22333444000192", "123456789", "RJ", "MATRIZ"}, {"22333444000273", "987654321", "RJ", "FILIAL"}});
    // No TBID: nothing from it.
    ASSERT_TRUE(CriaBanco(NomeInformante("33444555000103", "ISENTO", "MG"), "CREATE TABLE TBNF (CNPJ VARCHAR(14));"));
    // Damaged (unreadable, empty) and of another program: reported and passed
    // over, the rebuild goes on.
    GravaArquivo(NomeInformante("00000000000000", "LIXO", "SP"), QByteArray(4096, 'x'));
    GravaArquivo(NomeInformante("00000000000000", "VAZIO", "SP"), QByteArray());
    ASSERT_TRUE(CriaBanco(NomeInformante("99999999000191", "OUTRO", "SP"), "CREATE TABLE TBID (X INTEGER);\nCOMMIT;\nINSERT INTO TBID VALUES (1);"));
    // A name too long for the list in its second row: none of its rows stays.
    ASSERT_TRUE(CriaBanco(NomeInformante("88888888000188", "LONGO", "SP"),
                          "CREATE TABLE TBID (CNPJ VARCHAR(14), IE VARCHAR(14), UF VARCHAR(2), RAZSOCIAL VARCHAR(200));\nCOMMIT;\n"
                          "INSERT INTO TBID VALUES ('88888888000188', 'LONGO', 'SP', 'CURTO');\n"
                          "INSERT INTO TBID VALUES ('88888888000269', 'LONGO', 'SP', '" + QString(150, 'L') + "');"));
    // Never connected: another database of the folder, a name in lower case
    // (unreadable, so a connection would show) and the backup copies.
    ASSERT_TRUE(CriaBanco(TClaPath::GetDados() + "QUARNGST.FDB", "CREATE TABLE TBID (CNPJ VARCHAR(14));"));
    GravaArquivo(TClaPath::GetDados() + "44555666000114_ISENTO_SP_quarnctb.fdb", QByteArray(4096, 'x'));
    QDir().mkpath(TClaPath::GetDados() + "Backup");
    CriaInformante(TClaPath::GetDados() + "Backup/55666777000125_ISENTO_SP_QUARNCTB.FDB", {{"55666777000125", "ISENTO", "SP", "COPIA"}});

    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(a));  // an informant open before
    QStringList status;
    StatusBarParam = [&status](const QString& t) { status << t; };
    TClaParam::AtualizarTBCTB();

    EXPECT_EQ(Lista(Param(), "TBCTB"), QStringList({"11222333000181|ISENTO|SP|POSTO AÇAÍ", "22333444000192|123456789|RJ|MATRIZ",
                                                    "22333444000273|987654321|RJ|FILIAL"}));
    EXPECT_FALSE(ClaCon->FPri->IsConnected());
    EXPECT_TRUE(TClaParam::ExisteRec());

    // The files that could not be read are each named in a box: the one that
    // does not connect by the connection's own, the others by the rebuild's.
    const QString textos = Roteiro.Textos().join("\n");
    EXPECT_TRUE(textos.contains("Não consegui conectar Banco de Dados: " + NomeInformante("00000000000000", "LIXO", "SP")))
        << textos.toStdString();
    QStringList ignorados;
    for (const QString& t : Roteiro.Textos()) {
        if (t.contains("ficou fora da lista de informantes"))
            ignorados << t.section(' ', 2, 2);
    }
    EXPECT_EQ(ignorados, QStringList({NomeInformante("00000000000000", "VAZIO", "SP"), NomeInformante("88888888000188", "LONGO", "SP"),
                                      NomeInformante("99999999000191", "OUTRO", "SP")}))
        << textos.toStdString();

    // One status line per *.fdb file of Dados itself, in name order.
    EXPECT_EQ(status.size(), 9) << status.join("\n").toStdString();
    EXPECT_EQ(status.first(), "1/9  " + NomeInformante("00000000000000", "LIXO", "SP"));

    // Again: the list is made anew, not added to.
    StatusBarParam = nullptr;
    Roteiro.Limpa();
    TClaParam::AtualizarTBCTB();
    EXPECT_EQ(Lista(Param(), "TBCTB").size(), 3);
}

TEST_F(TParamTeste, LinhaDeStatusDoTerceiroDeDozeArquivos)
{
    QStringList arquivos;
    for (int i = 1; i <= 12; ++i) {
        arquivos << TClaPath::GetDados() + QString("a%1.fdb").arg(i, 2, 10, QLatin1Char('0'));
        GravaArquivo(arquivos.last(), "nada");
    }
    QStringList status;
    StatusBarParam = [&status](const QString& t) { status << t; };
    TClaParam::AtualizarTBCTB();
    ASSERT_EQ(status.size(), 12);
    EXPECT_EQ(status[2], "3/12  " + arquivos[2]);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();  // none of them connected
}

TEST_F(TParamTeste, UltimoInformanteGravadoLidoEExcluido)
{
    const QString a = NomeInformante("11222333000181", "ISENTO", "SP");
    const QString b = NomeInformante("22333444000192", "123456789", "RJ");
    CriaInformante(a, {{"11222333000181", "ISENTO", "SP", "POSTO A"}});
    CriaInformante(b, {{"22333444000192", "123456789", "RJ", "POSTO B"}});
    TClaParam::AtualizarTBCTB();

    // Twice in a row: one row, the last one written.
    Informante("11222333000181", "ISENTO", "SP", "POSTO A");
    TClaParam::GravarLast();
    Informante("22333444000192", "123456789", "RJ", "POSTO B");
    TClaParam::GravarLast();
    EXPECT_EQ(Lista(Param(), "TBLASTCTB"), QStringList({"22333444000192|123456789|RJ|POSTO B"}));

    RegLast = TRegLast();
    TClaParam::GetRegLast();
    EXPECT_EQ(RegLast.CNPJ, "22333444000192");
    EXPECT_EQ(RegLast.IE, "123456789");
    EXPECT_EQ(RegLast.UF, "RJ");
    EXPECT_EQ(RegLast.RazSocial, "POSTO B");

    TVirtualTable vt;
    vt.AddField("CNPJ", TTipoCampo::Texto, 14);
    vt.AddField("IE", TTipoCampo::Texto, 14);
    vt.AddField("UF", TTipoCampo::Texto, 2);
    vt.AddField("RAZSOCIAL", TTipoCampo::Texto, 120);
    vt.Open();
    TClaParam::GetVTFromTBCTB(vt);
    vt.SetIndexFieldNames("CNPJ");
    ASSERT_EQ(vt.RecordCount(), 2);
    vt.First();
    EXPECT_EQ(vt.FieldByName("RAZSOCIAL").AsString(), "POSTO A");
    vt.Next();
    EXPECT_EQ(vt.FieldByName("IE").AsString(), "123456789");

    // Deleting an informant takes it off the list and, being the last one
    // open, off that record too: the next start opens nothing.
    TClaParam::Excluir("22333444000192", "123456789", "RJ");
    EXPECT_EQ(Lista(Param(), "TBCTB"), QStringList({"11222333000181|ISENTO|SP|POSTO A"}));
    EXPECT_TRUE(Lista(Param(), "TBLASTCTB").isEmpty());
    RegLast = TRegLast();
    TClaParam::GetRegLast();
    EXPECT_TRUE(RegLast.CNPJ.isEmpty());

    // Another informant's deletion leaves the last one alone.
    TClaParam::GravarLast();
    TClaParam::Excluir("11222333000181", "ISENTO", "SP");
    EXPECT_TRUE(Lista(Param(), "TBCTB").isEmpty());
    EXPECT_EQ(Lista(Param(), "TBLASTCTB").size(), 1);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TParamTeste, RegLastGuardaOQueTinhaQuandoNaoHaUltimo)
{
    CriaInformante(NomeInformante("11222333000181", "ISENTO", "SP"), {{"11222333000181", "ISENTO", "SP", "POSTO A"}});
    RegLast.CNPJ = "ANTERIOR";
    TClaParam::GetRegLast();  // rebuilds the empty list first, finds no last informant
    EXPECT_EQ(RegLast.CNPJ, "ANTERIOR");
    EXPECT_TRUE(TClaParam::ExisteRec());
}
