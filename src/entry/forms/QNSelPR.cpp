/*
 * Builds product pickers that load their rows into an in-memory table when first shown and report
 * the choice through VarGlobal. TFormSelProduto takes a TDefSelProduto for its caption, fields,
 * loader, order, sorting, Enter behaviour and status suffix. FormShow runs the loader once and
 * then binds the grid. OK and Cancelar write to or clear the VarGlobal fields, then close the
 * window modally. TFormSelecionarPR supplies a loader that reads TBPRDPV from the database.
 */
#include "QNSelPR.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNEnterAsTab.h"
#include "QNFormEntrada.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Each field entry is a name, type C, size, decimals, display width and title.
const TRegStructDBFTitle CamposPRDPV[] = {
    {QStringLiteral("PRODUTO"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Produto")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 400, QStringLiteral("Descrição")},
    {QStringLiteral("UNIDADE"), QStringLiteral("C"), 3, 0, 60, QStringLiteral("Unidade")},
};

// Uses the shared cursor of FGST, closing it first in case another reader left it open. The
// product 22450 is left out through a bound parameter. The rows keep the SQL order by description.
void CarregaPRDPV(TVirtualTable& vt)
{
    TFBCursor& c = ClaCon->FGST->Cursor();
    c.Close();
    c.Open(QStringLiteral("SELECT PRODUTO, DESCRICAO, UNIDADE FROM TBPRDPV WHERE PRODUTO <> :PRODUTO ORDER BY DESCRICAO"),
           {{QStringLiteral("PRODUTO"), QStringLiteral("22450")}});
    for (; !c.Eof(); c.Next())
        vt.AppendRecord({c.FieldByName(QStringLiteral("PRODUTO")).AsString(),
                         c.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                         c.FieldByName(QStringLiteral("UNIDADE")).AsString()});
    c.Close();
}

}  // namespace

TFormSelProduto::TFormSelProduto(TDefSelProduto def, QWidget* parent) : TFormBase(parent), FDef(std::move(def))
{
    setObjectName(QString::fromLatin1(FDef.Nome));
    setWindowTitle(FDef.Titulo);
    // The in-memory table gets its columns from FDef.Campos before any loader appends rows to it.
    CriaVirtualTable(FVT, FDef.Campos);
    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetOptions(dgRowSelect);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter selects only when EnterOK is set; otherwise the grid keeps its default Enter handling.
    if (FDef.EnterOK)
        EnterEscolhe(DBGrid, [this] { ButtonOKClick(); });
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    connect(DBGrid, &TDBGrid::doubleClicked, this, &TFormSelProduto::ButtonOKClick);
    v->addWidget(DBGrid, 1);
    const TRodapeSelecao rodape = CriaRodapeSelecao(this, v, FVT.get());
    DBNavigator = rodape.Navegador;
    ButtonOK = rodape.OK;
    ButtonCancelar = rodape.Cancelar;
    StatusBar = rodape.Status;
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelProduto::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelProduto::ButtonCancelarClick);
    resize(620, 450);
}

TFormSelProduto::~TFormSelProduto()
{
    // the grid goes before the table it shows
    delete DBGrid;
    DBNavigator->SetDataSet(nullptr);
    FVT->Close();
}

void TFormSelProduto::FormShow()
{
    // Only the first showing loads; later showings keep the rows and the current position.
    if (!bFirst)
        return;
    bFirst = false;
    FVT->EmptyTable();
    FDef.Carrega(*FVT);
    // The table is bound only after loading, so the grid never shows it half filled.
    DBGrid->SetDataSet(FVT.get());
    FClaDBGrid->SetUseSort(FDef.Ordenacao);
    FClaDBGrid->AtualizarDisplayNames(FDef.Campos);
    // An empty Ordem keeps the rows in the order the loader appended them.
    if (!FDef.Ordem.isEmpty())
        FVT->SetIndexFieldNames(FDef.Ordem);
    FVT->First();
    DBGrid->setFocus();
    // The count uses Brazilian grouping; e.g. 1234 rows with Sufixo " produtos." show "1.234
    // produtos.".
    StatusBar->showMessage(Trim(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(FVT->RecordCount()))
                           + FDef.Sufixo);
}

void TFormSelProduto::ButtonOKClick()
{
    // An empty or closed table still answers mrOk, with the three values empty and
    // SelecionouProduto true.
    const bool linha = FVT->Active() && !FVT->IsEmpty();
    // Field 0 is the first field of FDef.Campos, PRODUTO here or CODIGOANP in the monophasic
    // pickers.
    VarGlobal.produto = linha ? FVT->Fields(0).AsString() : QString();
    VarGlobal.descricao = linha ? FVT->FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString();
    VarGlobal.unidade = linha ? FVT->FieldByName(QStringLiteral("UNIDADE")).AsString() : QString();
    VarGlobal.SelecionouProduto = true;
    SetModalResult(mrOk);
}

void TFormSelProduto::ButtonCancelarClick()
{
    VarGlobal.produto.clear();
    VarGlobal.descricao.clear();
    VarGlobal.unidade.clear();
    VarGlobal.SelecionouProduto = false;
    SetModalResult(mrCancel);
}

// Ordem is empty, so the rows stay in the SQL's description order. Title-click sorting is on and
// Enter does not select.
TFormSelecionarPR::TFormSelecionarPR(QWidget* parent)
    : TFormSelProduto({"FormSelecionarPR", QStringLiteral("Selecionar Produto"), CamposPRDPV, CarregaPRDPV, QString(),
                       true, false, QStringLiteral(" produtos.")},
                      parent)
{
    // The subclass resizes after the base, so it opens at 600 wide rather than 620.
    resize(600, 450);
}
