// Arquivos > Excluir Anexos: the month list of the stored annexes, and the
// deletion of one month or of all of them from TBHEADER and the ad-valorem
// section tables, in one transaction.

#include "InformanteTeste.h"
#include "QNClaCon.h"
#include "QNExcluiAnexos.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFormExcluirAnexos.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QSet>

namespace {

QStringList Itens(const QComboBox& c)
{
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

class ExcluiAnexosTeste : public TInformanteTeste {
protected:
    void SetUp() override
    {
        TInformanteTeste::SetUp();
        for (const QString& t : TabelasExclusaoAnexos() + QStringList{"TBA1MQ1"})
            ClaCon->FPri->RunSql("DELETE FROM " + t);
        // two months, newest stored first, with rows in the first, a middle
        // and the last table of the list and in a monophasic table
        for (const char* mes : {"012017", "082016"}) {
            Insere("TBHEADER", {{"MESANO", mes}, {"ID", "0001"}, {"ANEXO", "1"}});
            Insere("TBHEADER", {{"MESANO", mes}, {"ID", "0002"}, {"ANEXO", "1M"}});
            for (const char* t : {"TBA1Q1", "TBA8Q6", "TBA11AQ3", "TBA1MQ1"})
                Insere(t, {{"CNPJH", "11222333000181"}, {"MESANO", mes}, {"ID", "0001"}});
        }
    }

    static QStringList Meses(const QString& tabela)
    {
        return Linhas("SELECT MESANO FROM " + tabela + " ORDER BY MESANO");
    }
};

} // namespace

TEST(TabelasExclusaoAnexos, SaoOCabecalhoEAsTabelasAdValoremGeradas)
{
    const QStringList tabelas = TabelasExclusaoAnexos();
    ASSERT_EQ(tabelas.size(), 43);
    EXPECT_EQ(tabelas.first(), "TBHEADER");
    EXPECT_EQ(tabelas.last(), "TBA11AQ3");
    // every annex table of the schema but the old copy and annexes VI, VII
    // and XII, which are not generated; no monophasic table
    QSet<QString> esperadas;
    for (const QString& t : TClaStruA::Tabelas())
        if (t != "TBOLDA1Q1" && !t.startsWith("TBA6Q") && !t.startsWith("TBA7Q") && !t.startsWith("TBA12Q"))
            esperadas << t;
    EXPECT_EQ(QSet<QString>(tabelas.begin(), tabelas.end()), esperadas);
}

TEST_F(ExcluiAnexosTeste, ListaTodosEOsMesesEmOrdemDeCalendario)
{
    TFormExcluirAnexos form;
    EXPECT_EQ(Itens(*form.ComboBox), QStringList({"Todos", "08 / 2016", "01 / 2017"}));
    EXPECT_EQ(form.ComboBox->currentIndex(), 0);

    ClaCon->FPri->RunSql("DELETE FROM TBHEADER");
    form.CarregaMesesAnexos();
    EXPECT_TRUE(Itens(*form.ComboBox).isEmpty());
}

TEST_F(ExcluiAnexosTeste, UmMesDeixaOsOutrosEOsMonofasicos)
{
    TFormExcluirAnexos form;
    form.ComboBox->setCurrentIndex(1);
    Roteiro.Responde(true);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(),
              QStringList({"Exclui todos os Anexos do Mês/Ano: 08 / 2016", "Anexos excluídos com sucesso."}));
    for (const char* t : {"TBHEADER", "TBA1Q1", "TBA8Q6", "TBA11AQ3"})
        EXPECT_EQ(Meses(t), t == QStringLiteral("TBHEADER") ? QStringList({"012017", "012017"})
                                                          : QStringList({"012017"}))
            << t;
    EXPECT_EQ(Meses("TBA1MQ1"), QStringList({"012017", "082016"}));
    EXPECT_EQ(Itens(*form.ComboBox), QStringList({"Todos", "01 / 2017"}));
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST_F(ExcluiAnexosTeste, TodosEsvaziaAsTabelasEDepoisNadaHaParaExcluir)
{
    TFormExcluirAnexos form;
    Roteiro.Responde(true);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList({"Exclui todos os Anexos do Mês/Ano: Todos", "Anexos excluídos com sucesso."}));
    for (const QString& t : TabelasExclusaoAnexos())
        EXPECT_EQ(ClaCon->FPri->GetQtdRecord(t), 0) << t.toStdString();
    EXPECT_EQ(ClaCon->FPri->GetQtdRecord("TBA1MQ1"), 2);
    EXPECT_EQ(form.ComboBox->count(), 0);

    Roteiro.Limpa();
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nenhum Anexo encontrado."});
}

TEST_F(ExcluiAnexosTeste, NaoConfirmadoNadaExclui)
{
    TFormExcluirAnexos form;
    Roteiro.Responde(false);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Exclui todos os Anexos do Mês/Ano: Todos"});
    EXPECT_EQ(ClaCon->FPri->GetQtdRecord("TBHEADER"), 4);
    EXPECT_EQ(form.ModalResult(), mrNone);
}

// The last table refuses its DELETE: the tables emptied before it get their
// rows back, and no success is told.
TEST_F(ExcluiAnexosTeste, FalhaNaUltimaTabelaDesfazTudo)
{
    ASSERT_TRUE(ClaCon->FPri->RunSql("DROP TABLE TBA11AQ3"));
    const auto recria = qScopeGuard([] {
        TClaStru stru;
        ClaCon->FPri->RunSql(stru.SQLCreate("TBA11AQ3"));
    });
    for (const QString mes : {QString("082016"), QString()}) {
        SCOPED_TRACE(mes.toStdString());
        Roteiro.Limpa();
        EXPECT_FALSE(ExcluiAnexos(*ClaCon->FPri, mes));
        ASSERT_EQ(Roteiro.Textos().size(), 1);
        const QString texto = Roteiro.Ultimo();
        EXPECT_TRUE(texto.startsWith("Erro DSQL: \rDELETE FROM TBA11AQ3")) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith("\r\rNenhum anexo foi excluído.")) << texto.toStdString();
        EXPECT_EQ(Roteiro.Registros.first().Tipo, TTipoMensagem::Erro);
        EXPECT_EQ(ClaCon->FPri->GetQtdRecord("TBHEADER"), 4);
        EXPECT_EQ(ClaCon->FPri->GetQtdRecord("TBA8Q6"), 2);
    }
    // the dialog stays open with its list
    TFormExcluirAnexos form;
    Roteiro.Limpa();
    Roteiro.Responde(true);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos().size(), 2);
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_EQ(form.ComboBox->count(), 3);
}
