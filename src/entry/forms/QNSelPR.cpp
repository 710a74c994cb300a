#include "QNSelPR.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNFormEntrada.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const TRegStructDBFTitle Campos[] = {
    {QStringLiteral("PRODUTO"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Produto")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 400, QStringLiteral("Descrição")},
    {QStringLiteral("UNIDADE"), QStringLiteral("C"), 3, 0, 60, QStringLiteral("Unidade")},
};

}  // namespace

TFormSelecionarPR::TFormSelecionarPR(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormSelecionarPR"));
    setWindowTitle(QStringLiteral("Selecionar Produto"));
    CriaVirtualTable(FVT, Campos);
    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetOptions(dgRowSelect);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    connect(DBGrid, &TDBGrid::doubleClicked, this, &TFormSelecionarPR::ButtonOKClick);
    v->addWidget(DBGrid, 1);

    const TRodapeSelecao rodape = CriaRodapeSelecao(this, v, FVT.get());
    DBNavigator = rodape.Navegador;
    ButtonOK = rodape.OK;
    ButtonCancelar = rodape.Cancelar;
    StatusBar = rodape.Status;
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelecionarPR::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelecionarPR::ButtonCancelarClick);
    resize(600, 450);
}

TFormSelecionarPR::~TFormSelecionarPR()
{
    // the grid goes before the table it shows
    delete DBGrid;
    DBNavigator->SetDataSet(nullptr);
    FVT->Close();
}

void TFormSelecionarPR::FormShow()
{
    if (!bFirst)
        return;
    bFirst = false;
    FVT->Open();
    FVT->EmptyTable();
    TFBCursor& c = ClaCon->FGST->Cursor();
    c.Close();
    c.Open(QStringLiteral("SELECT PRODUTO, DESCRICAO, UNIDADE FROM TBPRDPV WHERE PRODUTO <> :PRODUTO ORDER BY DESCRICAO"),
           {{QStringLiteral("PRODUTO"), QStringLiteral("22450")}});
    for (; !c.Eof(); c.Next())
        FVT->AppendRecord({c.FieldByName(QStringLiteral("PRODUTO")).AsString(),
                           c.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                           c.FieldByName(QStringLiteral("UNIDADE")).AsString()});
    c.Close();
    DBGrid->SetDataSet(FVT.get());
    FClaDBGrid->AtualizarDisplayNames(Campos);
    FVT->First();
    StatusBar->showMessage(QString::number(FVT->RecordCount()) + QStringLiteral(" produtos."));
    DBGrid->setFocus();
}

void TFormSelecionarPR::ButtonOKClick()
{
    const bool linha = FVT->Active() && !FVT->IsEmpty();
    VarGlobal.produto = linha ? FVT->FieldByName(QStringLiteral("PRODUTO")).AsString() : QString();
    VarGlobal.descricao = linha ? FVT->FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString();
    VarGlobal.unidade = linha ? FVT->FieldByName(QStringLiteral("UNIDADE")).AsString() : QString();
    VarGlobal.SelecionouProduto = true;
    SetModalResult(mrOk);
}

void TFormSelecionarPR::ButtonCancelarClick()
{
    VarGlobal.produto.clear();
    VarGlobal.descricao.clear();
    VarGlobal.unidade.clear();
    VarGlobal.SelecionouProduto = false;
    SetModalResult(mrCancel);
}
