/*
 * Lists informants in an in-memory table with UF, CNPJ, IE and company-name columns. The table is
 * shown in a row-select grid with first, prior, next and last buttons. The constructor creates the
 * table empty, and InicializarVT reopens it, fills it from the TBCTB parameters, sorts it by name
 * and moves to the first row. Atualizar rebuilds that list first, showing its progress in the
 * status bar. OK or a double click copies the current row into the global informant and closes
 * with mrOk.
 */
#include "QNSelCTB.h"

#include "QNClaDBGrid.h"
#include "QNClaParam.h"
#include "QNProcArquivos.h"
#include "QNUtilQN.h"
#include "QNVar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These rows define the table's fields and, through AtualizarDisplayNames, the grid's column
// titles. The field names here are the ones ButtonOKClick reads and InicializarVT sorts on.
const TRegStructDBFTitle VetorSelCTB[] = {
    {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 50, QStringLiteral("UF")},
    {QStringLiteral("CNPJ"), QStringLiteral("C"), 14, 0, 100, QStringLiteral("CNPJ")},
    {QStringLiteral("IE"), QStringLiteral("C"), 14, 0, 100, QStringLiteral("IE")},
    {QStringLiteral("RAZSOCIAL"), QStringLiteral("C"), 40, 0, 550, QStringLiteral("Razão Social")},
};

}  // namespace

TFormSelCTB::TFormSelCTB(QWidget* parent)
    : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormSelCTB"));
    setWindowTitle(QStringLiteral("Abrir"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(894, 572);

    CriaVirtualTable(FVT, VetorSelCTB);

    auto* v = new QVBoxLayout(this);
    auto* nav = new QHBoxLayout;
    auto botaoNav = [&](QStyle::StandardPixmap figura, const QString& dica, void (TDataSetMem::*passo)()) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(figura));
        b->setToolTip(dica);
        // Without focus, clicking a navigation button leaves the keyboard on the grid.
        b->setFocusPolicy(Qt::NoFocus);
        // A click on a closed table does nothing; otherwise the given step member is called on
        // FVT.
        connect(b, &QToolButton::clicked, this, [this, passo] {
            if (FVT->Active())
                (FVT.get()->*passo)();
        });
        nav->addWidget(b);
        return b;
    };
    NavPrimeiro = botaoNav(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro registro"), &TDataSetMem::First);
    NavAnterior = botaoNav(QStyle::SP_MediaSeekBackward, QStringLiteral("Registro anterior"), &TDataSetMem::Prior);
    NavProximo = botaoNav(QStyle::SP_MediaSeekForward, QStringLiteral("Próximo registro"), &TDataSetMem::Next);
    NavUltimo = botaoNav(QStyle::SP_MediaSkipForward, QStringLiteral("Último registro"), &TDataSetMem::Last);
    nav->addStretch();
    v->addLayout(nav);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(FVT.get());
    DBGrid->SetOptions(DBGrid->Options() | dgRowSelect);
    ClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    v->addWidget(DBGrid, 1);
    // The clicked index is not used: the table's current row is opened, just as OK opens it.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormSelCTB::ButtonOKClick);

    auto* botoes = new QHBoxLayout;
    ButtonAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonAtualizar);
    botoes->addStretch();
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonAtualizar, &QPushButton::clicked, this, &TFormSelCTB::ButtonAtualizarClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelCTB::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelCTB::ButtonCancelarClick);
}

TFormSelCTB::~TFormSelCTB()
{
    // the grid goes before the table it shows
    delete DBGrid;
}

void TFormSelCTB::InicializarVT()
{
    // Closed and reopened on every call, both for the first fill and after Atualizar.
    FVT->Close();
    FVT->Open();
    TClaParam::GetVTFromTBCTB(*FVT);
    ClaDBGrid->AtualizarDisplayNames(VetorSelCTB);
    // The count is shown before the sort and the move to the first row; three rows show "3
    // registros.".
    StatusBar->showMessage(QString::number(FVT->RecordCount()) + QStringLiteral(" registros."));
    FVT->SetIndexFieldNames(QStringLiteral("RAZSOCIAL"));
    FVT->First();
}

void TFormSelCTB::FormActivate() { DBGrid->setFocus(); }

void TFormSelCTB::ButtonAtualizarClick()
{
    FVT->Close();
    StatusBar->clearMessage();
    // StatusBarParam is global. The scope guard below clears it even when AtualizarTBCTB throws,
    // so no later call reaches this form's status bar.
    StatusBarParam = [this](const QString& texto) { StatusBar->showMessage(texto); };
    {
        const auto limpa = qScopeGuard([] { StatusBarParam = nullptr; });
        TClaParam::AtualizarTBCTB();
    }
    // The refreshed parameter list is loaded again into the reopened table.
    InicializarVT();
    DBGrid->setFocus();
}

void TFormSelCTB::ButtonOKClick()
{
    // an empty list has no row to open
    if (!FVT->Active() || FVT->IsEmpty())
        return;
    // The global informant is cleared first, so only these four fields come from the chosen row.
    LimpaInformante();
    TRecInformante& inf = VarGlobal.Informante;
    inf.CNPJ = FVT->FieldByName(QStringLiteral("CNPJ")).AsString();
    inf.IE = FVT->FieldByName(QStringLiteral("IE")).AsString();
    inf.UF = FVT->FieldByName(QStringLiteral("UF")).AsString();
    inf.RazSocial = FVT->FieldByName(QStringLiteral("RAZSOCIAL")).AsString();
    // Closes with mrOk only after a row was copied; an inactive or empty table returns earlier
    // with no result.
    SetModalResult(mrOk);
}

void TFormSelCTB::ButtonCancelarClick() { SetModalResult(mrCancel); }
