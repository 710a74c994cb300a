// Annex II from the run to the view: a month with one exit to another state
// is generated, copied into the informant's database and shown.

#include "AnexoTeste.h"
#include "QNClaAtuBase.h"
#include "QNClaCon.h"
#include "QNContextoGeracao.h"
#include "QNGeracao.h"
#include "QNGerarAnexoA.h"
#include "QNMesAno.h"
#include "QNClaViewAnexo.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TFBConexao.h"
#include "TesteSQL.h"

#include <QFile>

namespace {

// Builds an INSERT whose column list and ":COLUMN" parameter list both come from the pair keys in
// the same order, then binds the values by those names.
void InsereLinha(TClaApiFDB& db, const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, parametros;
    for (const auto& v : valores) {
        colunas << v.first;
        parametros << u':' + v.first;
    }
    ExecutaSQL(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabela, colunas.join(u','), parametros.join(u',')),
               valores);
}

// Adds a validity period of 2015-01-01 to 2025-12-31, so the rows are in force for the March 2023
// run, and writes them to the FGST database.
void Referencia(const QString& tabela, TListaParams valores)
{
    valores += {{"DTINICIO", QDate(2015, 1, 1)}, {"DTFIM", QDate(2025, 12, 31)}};
    InsereLinha(*ClaCon->FGST, tabela, valores);
}

} // namespace

class Anexo2Gerado : public TAnexoTeste {
protected:
    // Empties the primary tables the generation reads, then deletes and recreates the temp annex
    // database and the GST database. Each run therefore starts from empty files, and both
    // connections are open before the test body.
    void SetUp() override
    {
        TAnexoTeste::SetUp();
        for (const char* t : {"TBNF", "TBEST", "TBESTFO", "TBOC", "TBFORCLI"})
            Executa(QStringLiteral("DELETE FROM ") + t);
        const QString temp = Raiz() + QStringLiteral("a2temp.fdb");
        const QString gst = Raiz() + QStringLiteral("a2gst.fdb");
        QFile::remove(temp);
        QFile::remove(gst);
        ASSERT_TRUE(CriaBancoAnexos(temp));
        ASSERT_TRUE(ClaCon->FTemp->ConectaBanco(temp));
        TFBConexao::CreateDatabase(gst);
        ASSERT_TRUE(CriaBancoGST(gst));
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(gst));
    }
    // Closes both extra connections before the base teardown, whose own teardown comes last.
    void TearDown() override
    {
        ClaCon->FTemp->Close();
        ClaCon->FGST->Close();
        TAnexoTeste::TearDown();
    }
};

TEST_F(Anexo2Gerado, GeradoEConsultado)
{
    const QString mes = QStringLiteral("032023");
    TClaApiFDB& pri = *ClaCon->FPri;
    InsereLinha(pri, "TBFORCLI", {{"CNPJ", "55666777000188"}, {"IE", "ISENTO"}, {"UF", "SP"}, {"RAZSOCIAL", "POSTO SP"},
                             {"CATEGORIA", "PRV"}});
    // A zero stock on the last day of the previous month gives the generation an opening stock for
    // March.
    InsereLinha(pri, "TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2023, 2, 28)}, {"QTD", 0}});
    // A single interstate sale (CFOP 6102) of 1000 units to the SP customer registered above is
    // the only movement of the month.
    InsereLinha(pri, "TBNF", {{"MESANOAPU", mes}, {"CNPJ", "55666777000188"}, {"IE", "ISENTO"}, {"UF", "SP"},
                         {"DTEMISSAO", QDate(2023, 3, 20)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", "10"},
                         {"CFOP", "6102"}, {"PRODUTO", "62154"}, {"QTD", 1000}, {"VLRBCST", 0}, {"TIPOINF", 0}});
    Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 18}});
    Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 25}});
    Referencia("TBPMPF", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"VALOR", 5.4321}});

    // Generation reads from the primary database and writes to the temp one. Server date and time
    // are fixed so the generated output does not depend on the clock.
    TContextoGeracao ctx(pri, *ClaCon->FTemp);
    ctx.Informante = VarGlobal.Informante;
    ctx.Informante.RazSocial = QStringLiteral("DISTRIBUIDORA TESTE LTDA");
    ctx.Informante.Categoria = QStringLiteral("DIS");
    ctx.DTServidor = EncodeDate(2023, 4, 10);
    ctx.HoraServidor = QStringLiteral("10:20:30");
    ctx.GerarVar.MesAno = mes;
    // These steps fill the month's product lists, its first and last day and the generation
    // variables before the supplier/customer list is built on the primary database.
    ProdutosDoMes(mes, ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
    PeriodoMesAno(mes, ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
    InicializarVariaveis(ctx.GerarVar, QStringLiteral("A"), mes);
    ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(pri);
    const std::vector<TMembroAnexoA> todos = MembrosAnexoA();
    // Only the first two annex-A members are run. On failure, the last log entry is shown.
    ASSERT_TRUE(TClaGerarAnexoA({todos[0], todos[1]}).Execute(ctx)) << Roteiro.Ultimo().toStdString();
    // Copies the generated results from the temp database into the primary one. The annex-2 header
    // is then checked there: exactly one row, id 0002, GSL, destination SP.
    ASSERT_TRUE(TClaAtuBase(pri, *ClaCon->FTemp).Execute(mes));
    ASSERT_EQ(LinhasSQL(pri, "SELECT ID, PRODUTO, UFDESTINO FROM TBHEADER WHERE ANEXO = '2'"),
              QStringList {"0002|GSL|SP"});

    CarregaHeader(mes, QStringLiteral("0002"));
    TClaViewAnexo::Execute(QStringLiteral("2"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    ASSERT_FALSE(Captura.Relatorios.isEmpty());
    // 750 pure litres at the PMPF 5.4321 of 1000 litres: base 5432.10, 18 %: 977.78
    QStringList linhas;
    // Only the invoice-date lines and the totals are kept. Spaces are removed so the checks ignore
    // column padding.
    for (QString l : Captura.Ultimo().Texto())
        if (l.contains(QStringLiteral("20/03/2023")) || l.startsWith(QStringLiteral("Total das Opera")))
            linhas << l.remove(u' ');
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.first().contains(QStringLiteral("|1.000,000|750,000|5,4321|5.432,10|18,00|977,78")))
        << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("TotaldasOperaçõesnoperíodo...........|1.000,000|750,000|///////////|"
                                               "5.432,10|///////|977,78")))
        << linhas.join(u'\n').toStdString();
    // quadro 2: the destination code of a sale
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("|6102|1-CIF|1-Remessaparacomercialização|")));
}
