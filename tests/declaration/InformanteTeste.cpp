#include "InformanteTeste.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"

TArvoreTeste* TInformanteTeste::FArvore = nullptr;
QString TInformanteTeste::FArquivo;

void TInformanteTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    TInteracaoRoteiro r;
    FArquivo = GetNomeBancoCTB("11222333000181", "110042490114", "SP");
    ASSERT_TRUE(CriaBancoCTB(FArquivo)) << r.Ultimo().toStdString();
}

void TInformanteTeste::TearDownTestSuite()
{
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
    NomeBancoCTB = FArquivo;
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
}

void TInformanteTeste::TearDown()
{
    ClaCon->FPri->Close();
    NomeBancoCTB.clear();
    ZeraVarGlobal();
}

void TInformanteTeste::Insere(const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, params;
    for (const auto& v : valores) {
        colunas << v.first;
        params << ":" + v.first;
    }
    TFBSQL cmd(ClaCon->FPri->GetConnection());
    cmd.Execute("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + params.join(", ") + ")", valores);
}

QStringList TInformanteTeste::Linhas(const QString& sql)
{
    QStringList r;
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(sql);
    for (q.First(); !q.Eof(); q.Next())
        r << q.Fields(0).AsString().trimmed();
    q.Close();
    return r;
}
