/*
 * Browser over TBPRUF built on two in-memory tables. FVT holds one row per period and product,
 * sorted by MESANO then PRODUTO. FVTPerc holds the nonzero percentages of the current FVT row, one
 * row per origin and state. Carrega reloads FVT from the database and then FVTPerc, and every move
 * in FVT refills FVTPerc through PosicaoMudou unless controls are disabled. Incluir and Alterar
 * open TFormPRUF and reload only after mrOk, and Excluir asks, deletes and reloads. The first
 * FormShow does the first load.
 */
#include "QNPRUFSel.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNClaPercUF.h"
#include "QNFormEntrada.h"
#include "QNGravaPRUF.h"
#include "QNMsg.h"
#include "QNPRUF.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TValor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// DESCRICAO is not read from TBPRUF; Carrega fills it through DescricaoPRUF from the trimmed
// product.
const TRegStructDBFTitle CamposVT[] = {
    {QStringLiteral("MESANO"), QStringLiteral("C"), 6, 0, 60, QStringLiteral("Mês/Ano")},
    {QStringLiteral("PRODUTO"), QStringLiteral("C"), 9, 0, 60, QStringLiteral("Produto")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 300, QStringLiteral("Descrição")},
    {QStringLiteral("QTD"), QStringLiteral("N"), 0, 3, 150, QStringLiteral("Quantidade")},
};

// ORIGEMPR holds "0-Nacional" or "1-Importado", so sorting on it lists national rows before
// imported ones, each ordered by state.
const TRegStructDBFTitle CamposVTPerc[] = {
    {QStringLiteral("MESANO"), QStringLiteral("C"), 6, 0, 60, QStringLiteral("Mês/Ano")},
    {QStringLiteral("PRODUTO"), QStringLiteral("C"), 9, 0, 60, QStringLiteral("Produto")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 300, QStringLiteral("Descrição")},
    {QStringLiteral("ORIGEMPR"), QStringLiteral("C"), 15, 0, 100, QStringLiteral("Origem")},
    {QStringLiteral("UFORIG"), QStringLiteral("C"), 2, 0, 50, QStringLiteral("UF Origem")},
    {QStringLiteral("PERC"), QStringLiteral("N"), 0, 2, 90, QStringLiteral("Perc (%)")},
};

// Builds a read-only grid that selects whole rows, with SetUseSort(false) on its helper, bound to
// the given table and titled from the field list.
TDBGrid* Grade(QWidget* dono, const char* nome, TVirtualTable* vt, std::span<const TRegStructDBFTitle> campos)
{
    auto* grade = new TDBGrid(dono);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->SetOptions(dgRowSelect);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TClaDBGrid* cla = TClaDBGrid::CreateWithDBGrid(dono, grade);
    cla->SetUseSort(false);
    grade->SetDataSet(vt);
    cla->AtualizarDisplayNames(campos);
    return grade;
}

}  // namespace

TFormPRUFSel::TFormPRUFSel(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPRUFSel"));
    setWindowTitle(QStringLiteral("Selecionar Percentual do Produto por UF de Origem"));
    CriaVirtualTable(FVT, CamposVT);
    CriaVirtualTable(FVTPerc, CamposVTPerc);
    auto* v = new QVBoxLayout(this);
    auto* ferramentas = new QHBoxLayout;
    const auto botao = [&](const char* nome, const QString& texto) {
        QPushButton* b = CriaBotao(this, nome, texto);
        ferramentas->addWidget(b);
        return b;
    };
    SpeedButtonFechar = botao("SpeedButtonFechar", QStringLiteral("&Fechar"));
    SpeedButtonInc = botao("SpeedButtonInc", QStringLiteral("&Incluir"));
    SpeedButtonAlt = botao("SpeedButtonAlt", QStringLiteral("&Alterar"));
    SpeedButtonExc = botao("SpeedButtonExc", QStringLiteral("&Excluir"));
    DBNavigator = new TDBNavigator(this);
    DBNavigator->SetDataSet(FVT.get());
    ferramentas->addWidget(DBNavigator);
    ferramentas->addStretch();
    v->addLayout(ferramentas);
    DBGrid = Grade(this, "DBGrid", FVT.get(), CamposVT);
    v->addWidget(DBGrid, 2);
    auto* banda = new QLabel(QStringLiteral("Percentuais por UF"), this);
    banda->setFrameShape(QFrame::Panel);
    v->addWidget(banda);
    DBGridPerc = Grade(this, "DBGridPerc", FVTPerc.get(), CamposVTPerc);
    v->addWidget(DBGridPerc, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    // Moves made while Carrega or MostraPercentuais has controls disabled are ignored; Carrega
    // calls MostraPercentuais itself once it is done.
    connect(FVT.get(), &TDataSetMem::PosicaoMudou, this, [this] {
        if (!FVT->ControlsDisabled())
            MostraPercentuais();
    });
    connect(SpeedButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    connect(SpeedButtonInc, &QPushButton::clicked, this, &TFormPRUFSel::SpeedButtonIncClick);
    connect(SpeedButtonAlt, &QPushButton::clicked, this, &TFormPRUFSel::SpeedButtonAltClick);
    connect(SpeedButtonExc, &QPushButton::clicked, this, &TFormPRUFSel::SpeedButtonExcClick);
    resize(760, 560);
}

// The grids and the navigator are child widgets deleted by the base destructor, which runs after
// the unique_ptr members have freed the tables, so they are detached here first.
TFormPRUFSel::~TFormPRUFSel()
{
    DBGrid->SetDataSet(nullptr);
    DBGridPerc->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

void TFormPRUFSel::FormShow()
{
    // Loads only on the first show; later shows keep the current position.
    if (!bFirst)
        return;
    bFirst = false;
    Carrega();
}

void TFormPRUFSel::Carrega()
{
    // With controls disabled, each appended row does not trigger a refill of the percentages.
    FVT->DisableControls();
    FVT->EmptyTable();
    // The shared query of the primary connection is closed before use and again afterwards.
    TFBQuery& q = ClaCon->FPri->Query();
    q.Close();
    q.Open(QStringLiteral("SELECT * FROM TBPRUF"));
    for (q.First(); !q.Eof(); q.Next()) {
        const QString produto = q.FieldByName(QStringLiteral("PRODUTO")).AsString();
        FVT->AppendRecord({q.FieldByName(QStringLiteral("MESANO")).AsString(), produto, DescricaoPRUF(Trim(produto)),
                           q.FieldByName(QStringLiteral("QTD")).AsFloat()});
    }
    q.Close();
    // The index is set after the fill, so First goes to the earliest period and its first product.
    FVT->SetIndexFieldNames(QStringLiteral("MESANO;PRODUTO"));
    FVT->First();
    FVT->EnableControls();
    DBGrid->setFocus();
    // Called directly because PosicaoMudou was ignored while controls were disabled.
    MostraPercentuais();
    // The count uses Brazilian Portuguese grouping; for example, 1234 shows as "1.234 registros."
    StatusBar->showMessage(Trim(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(FVT->RecordCount()))
                           + QStringLiteral(" registros."));
}

void TFormPRUFSel::MostraPercentuais()
{
    FVTPerc->DisableControls();
    FVTPerc->EmptyTable();
    if (!FVT->IsEmpty()) {
        const QString mesAno = FVT->FieldByName(QStringLiteral("MESANO")).AsString();
        const QString produto = FVT->FieldByName(QStringLiteral("PRODUTO")).AsString();
        const QString descricao = FVT->FieldByName(QStringLiteral("DESCRICAO")).AsString();
        // A fresh table is read for each row; the stored quantity goes into qtd and is not used.
        TClaPercUF perc;
        double qtd = 0;
        LePRUF(*ClaCon->FPri, mesAno, produto, qtd, perc);
        for (const QNClaPercUF::TRecPerc& r : perc.X) {
            // Zero or negative percentages are not listed, and a state with both origins gives two
            // rows.
            if (r.PercNac > 0)
                FVTPerc->AppendRecord({mesAno, produto, descricao, QStringLiteral("0-Nacional"), r.UF, r.PercNac});
            if (r.PercImp > 0)
                FVTPerc->AppendRecord({mesAno, produto, descricao, QStringLiteral("1-Importado"), r.UF, r.PercImp});
        }
    }
    FVTPerc->SetIndexFieldNames(QStringLiteral("ORIGEMPR;UFORIG"));
    FVTPerc->First();
    FVTPerc->EnableControls();
}

void TFormPRUFSel::SpeedButtonIncClick()
{
    TFormPRUF f(this);
    // Reloads only when the dialog saved and closed with mrOk.
    if (ExecutaModal(f) == mrOk)
        Carrega();
}

void TFormPRUFSel::SpeedButtonAltClick()
{
    if (FVT->IsEmpty())
        return;
    TFormPRUF f(this);
    // The change goes ahead only if the row's product is one of the items in TFormPRUF's list.
    if (!f.DefineAlteracao(FVT->FieldByName(QStringLiteral("MESANO")).AsString(),
                           FVT->FieldByName(QStringLiteral("PRODUTO")).AsString(),
                           FVT->FieldByName(QStringLiteral("QTD")).AsFloat()))
        return;
    if (ExecutaModal(f) == mrOk)
        Carrega();
}

void TFormPRUFSel::SpeedButtonExcClick()
{
    if (FVT->IsEmpty())
        return;
    // Trimmed values are used both for the question and for the delete key.
    const QString mesAno = Trim(FVT->FieldByName(QStringLiteral("MESANO")).AsString());
    const QString produto = Trim(FVT->FieldByName(QStringLiteral("PRODUTO")).AsString());
    // Lines in the question are separated with \r.
    if (!MsgConfirma(QStringLiteral("Mês/Ano: ") + mesAno + QStringLiteral("\rProduto: ") + produto
                     + QStringLiteral("\rDescrição: ") + FVT->FieldByName(QStringLiteral("DESCRICAO")).AsString()
                     + QStringLiteral("\rQuantidade: ") + RealParaTexto(FVT->FieldByName(QStringLiteral("QTD")).AsFloat())
                     + QStringLiteral("\r\rExclui este registro?")))
        return;
    ExcluiPRUF(*ClaCon->FPri, mesAno, produto);
    Carrega();
}
