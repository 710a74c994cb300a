#include "QNConsAnexoCTB.h"

#include "QNClaCon.h"
#include "QNClaViewAnexo.h"
#include "QNEnterAsTab.h"
#include "QNImprimeAnexos.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>

namespace {

QStringList Nomes(const QList<QPair<QString, QString>>& tipos)
{
    QStringList r;
    for (const auto& t : tipos)
        r << t.first;
    return r;
}

} // namespace

const QList<QPair<QString, QString>>& TFormConsAnexoCTB::TiposAnexo()
{
    static const QList<QPair<QString, QString>> tipos = {
        {QStringLiteral("Anexo 0"), QStringLiteral("0")},         {QStringLiteral("Anexo I"), QStringLiteral("1")},
        {QStringLiteral("Anexo II"), QStringLiteral("2")},        {QStringLiteral("Anexo III"), QStringLiteral("3")},
        {QStringLiteral("Anexo IV"), QStringLiteral("4")},        {QStringLiteral("Anexo V"), QStringLiteral("5")},
        {QStringLiteral("Anexo VI"), QStringLiteral("6")},        {QStringLiteral("Anexo VII"), QStringLiteral("7")},
        {QStringLiteral("Anexo VIII"), QStringLiteral("8")},      {QStringLiteral("Anexo IX"), QStringLiteral("9")},
        {QStringLiteral("Anexo X"), QStringLiteral("10")},        {QStringLiteral("Anexo XI"), QStringLiteral("11")},
        {QStringLiteral("Anexo XII"), QStringLiteral("12")},      {QStringLiteral("Anexo IXa"), QStringLiteral("9A")},
        {QStringLiteral("Anexo Xa"), QStringLiteral("10A")},      {QStringLiteral("Anexo XIa"), QStringLiteral("11A")},
        {QStringLiteral("Anexo I-M"), QStringLiteral("1M")},      {QStringLiteral("Anexo II-M"), QStringLiteral("2M")},
        {QStringLiteral("Anexo III-M"), QStringLiteral("3M")},    {QStringLiteral("Anexo IV-M"), QStringLiteral("4M")},
        {QStringLiteral("Anexo IV-MA"), QStringLiteral("4MA")},   {QStringLiteral("Anexo IV-MB"), QStringLiteral("4MB")},
        {QStringLiteral("Anexo V-M"), QStringLiteral("5M")},      {QStringLiteral("Anexo V-MA"), QStringLiteral("5MA")},
        {QStringLiteral("Anexo V-MB"), QStringLiteral("5MB")},    {QStringLiteral("Anexo VI-M"), QStringLiteral("6M")},
        {QStringLiteral("Anexo VII-M"), QStringLiteral("7M")},    {QStringLiteral("Anexo VIII-M"), QStringLiteral("8M")},
        {QStringLiteral("Anexo IX-M"), QStringLiteral("9M")},     {QStringLiteral("Anexo X-M"), QStringLiteral("10M")},
        {QStringLiteral("Anexo XI-M"), QStringLiteral("11M")},    {QStringLiteral("Anexo XI-M-AJ"), QStringLiteral("11MAJ")},
    };
    return tipos;
}

TFormConsAnexoCTB::TFormConsAnexoCTB(QWidget* parent)
    : TFormListaAnexos(QStringLiteral("Consultar Anexos"), {CamposAnexo().begin(), CamposAnexo().end()},
                       Nomes(TiposAnexo()), parent)
{
    setObjectName(QStringLiteral("FormConsAnexoCTB"));
    ComboBoxTipoAnexo->setEditable(false);
    SpeedButtonVerAnexo = Botao(QStringLiteral("SpeedButtonVerAnexo"), QStringLiteral("Visualizar"));
    SpeedButtonXML = Botao(QStringLiteral("SpeedButtonXML"), QStringLiteral("&XML"));
    SpeedButtonXML->setEnabled(false);
    SpeedButtonFechar = Botao(QStringLiteral("SpeedButtonFechar"), QStringLiteral("&Fechar"));
    connect(SpeedButtonVerAnexo, &QPushButton::clicked, this, &TFormConsAnexoCTB::SpeedButtonVerAnexoClick);
    connect(SpeedButtonFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormConsAnexoCTB::SpeedButtonVerAnexoClick);
    EnterEscolhe(DBGrid, [this] { SpeedButtonVerAnexoClick(); });
}

void TFormConsAnexoCTB::Pesquisa()
{
    QString sql = QStringLiteral("SELECT * FROM TBHEADER WHERE ");
    TListaParams params;
    const int tipo = ComboBoxTipoAnexo->currentIndex();
    if (tipo <= 0)
        sql += QStringLiteral(" TBHEADER.ANEXO <> '@' ");
    else {
        sql += QStringLiteral(" TBHEADER.ANEXO = :ANEXO ");
        params << qMakePair(QStringLiteral("ANEXO"), TValor(TiposAnexo()[tipo - 1].second));
    }
    if (const QString m = MesAnoEscolhido(); !m.isEmpty()) {
        sql += QStringLiteral(" AND TBHEADER.MESANO = :MESANO ");
        params << qMakePair(QStringLiteral("MESANO"), TValor(m));
    }
    if (const QString p = ProdutoEscolhido(); !p.isEmpty()) {
        sql += QStringLiteral(" AND TBHEADER.PRODUTO = :PRODUTO ");
        params << qMakePair(QStringLiteral("PRODUTO"), TValor(p));
    }
    sql += QStringLiteral(" ORDER BY MESANO, ANEXO");
    CarregaListaAnexos(*FVT, sql, params);
    MostraLista(QStringLiteral("MESANO;ANEXO"), true);
    // thousands grouped, and 0 written as such
    StatusBar->showMessage(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(FVT->RecordCount()) +
                           QStringLiteral(" Anexos."));
}

void TFormConsAnexoCTB::SpeedButtonVerAnexoClick()
{
    Ampulheta(true);
    const QString codigo = CopiaLinhaAtual();
    VarGlobal.FileNameToPDF = GetNomeArquivoPDFAnexo(codigo);
    TClaViewAnexo::Execute(codigo);
    VarGlobal.FileNameToPDF.clear();
    Ampulheta(false);
    DBGrid->setFocus();
}

void AbreConsultaAnexos(QWidget* owner)
{
    if (!ClaCon->FPri->RecordExists(QStringLiteral("TBHEADER"))) {
        MsgInformacao(QStringLiteral("Nenhum Anexo encontrado.\rFavor executar procedimento Gerar Anexo."));
        return;
    }
    ExecutaForm<TFormConsAnexoCTB>(owner);
}
