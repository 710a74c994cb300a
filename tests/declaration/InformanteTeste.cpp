/*
 * Creates an informant database once per suite, at the path the program's own naming routine gives
 * for the informant's CNPJ, IE and UF. Each test sets that informant in VarGlobal, points
 * NomeBancoCTB at the file and connects FPri. TearDown undoes all three. Insere and Linhas work on
 * that shared connection, so they are valid only between SetUp and TearDown.
 */
#include "InformanteTeste.h"
#include "ModelosBanco.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TesteSQL.h"

TArvoreTeste* TInformanteTeste::FArvore = nullptr;
QString TInformanteTeste::FArquivo;

void TInformanteTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    TInteracaoRoteiro r;
    FArquivo = GetNomeBancoCTB("11222333000181", "110042490114", "SP");
    ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
}

void TInformanteTeste::TearDownTestSuite()
{
    // Only FPri is closed, since this fixture connects nothing else.
    if (ClaCon)
        ClaCon->FPri->Close();
    delete FArvore;
    FArvore = nullptr;
}

void TInformanteTeste::SetUp()
{
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "110042490114";
    VarGlobal.Informante.UF = "SP";
    // Set before connecting, so the code under test sees this file as the open informant's
    // database.
    NomeBancoCTB = FArquivo;
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
}

void TInformanteTeste::TearDown()
{
    ClaCon->FPri->Close();
    NomeBancoCTB.clear();
    ZeraVarGlobal();
}

// Same statement shape as DeclaracaoTeste::Insere, with values bound by column name, run through
// ExecutaSQL on FPri.
void TInformanteTeste::Insere(const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, params;
    for (const auto& v : valores) {
        colunas << v.first;
        params << ":" + v.first;
    }
    ExecutaSQL(*ClaCon->FPri,
               "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + params.join(", ") + ")", valores);
}

QStringList TInformanteTeste::Linhas(const QString& sql) { return LinhasSQL(*ClaCon->FPri, sql); }
