/*
 * Creates one informant database from the model for the whole suite. Before each test it
 * reconnects to that database as ClaCon->FPri, empties four tables and resets the globals to a
 * fixed SP informant that has a previous counterpart choice. After each test it closes the
 * connection and resets the globals again. The helpers run statements and queries on that same
 * connection, so they work only between SetUp and TearDown.
 */
#include "InformanteTeste.h"
#include "ModelosBanco.h"

#include "TClaCriTab.h"
#include "TesteSQL.h"

TArvoreTeste* TInformanteTeste::FArvore = nullptr;
QString TInformanteTeste::FArquivo;

void TInformanteTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    TInteracaoRoteiro r;
    FArquivo = FArvore->Raiz() + QStringLiteral("11222333000181_ISENTO_SP_QUARNCTB.FDB");
    // The roteiro records the messages shown while the database is created, so a failure prints
    // the last one.
    ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
}

void TInformanteTeste::TearDownTestSuite()
{
    // The connection is closed only when ClaCon exists.
    if (ClaCon)
        ClaCon->FPri->Close();
    delete FArvore;
    FArvore = nullptr;
}

void TInformanteTeste::SetUp()
{
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
    for (const char* t : {"TBFORCLI", "TBIE", "TBNF", "TB45"})
        Executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
    VarGlobal.Informante.IE = QStringLiteral("110042490114");
    VarGlobal.Informante.UF = QStringLiteral("SP");
    VarGlobal.SelRegForCli.RazSocial = QStringLiteral("ESCOLHA ANTERIOR");
}

void TInformanteTeste::TearDown()
{
    ClaCon->FPri->Close();
    ZeraVarGlobal();
}

void TInformanteTeste::Executa(const QString& sql, const TListaParams& valores)
{
    ExecutaSQL(*ClaCon->FPri, sql, valores);
}

QStringList TInformanteTeste::Linhas(const QString& select, const TListaParams& valores)
{
    return LinhasSQL(*ClaCon->FPri, select, valores);
}

void TInformanteTeste::InsereForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao,
                                    const QString& categoria, const QString& bairro)
{
    Executa(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, IEST, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP, "
                           "EMAIL, CATEGORIA) VALUES (:C, :I, 'ST1', :U, :R, 'RUA A, 1', :B, 'CAMPINAS', "
                           "'13010000', 'A@B.COM', :K)"),
            {{"C", cnpj}, {"I", ie}, {"U", uf}, {"R", razao}, {"B", bairro}, {"K", categoria}});
}

// Returns the texts from index marca on; a mark at or past the end gives an empty list.
QStringList TextosDesde(const TInteracaoRoteiro& r, int marca) { return r.Textos().mid(marca); }
