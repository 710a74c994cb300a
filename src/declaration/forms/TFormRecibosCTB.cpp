/*
 * Lists the receipts stored in TBRECIBO of ClaCon->FPri in a row-selecting grid with a navigator,
 * sorted by ID. OK, a double click or Enter on the grid prints the current receipt through
 * ImprimirRecibo. The query is opened in the constructor. When the table is empty, the user is
 * told, the query is closed and the dialog rejects itself once the event loop runs. The grid and
 * the navigator show the same query, and the destructor removes them before closing it.
 */
#include "TFormRecibosCTB.h"

#include "QNClaCon.h"
#include "QNEnterAsTab.h"
#include "QNImprimirRecibo.h"
#include "QNMsg.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TFBQuery.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormRecibosCTB::TFormRecibosCTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormRecibosCTB"));
    setWindowTitle(QStringLiteral("Recibos de Transmissão"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // The current record is shown as a whole selected row, not a single cell.
    DBGrid->SetOptions(DBGrid->Options() | dgRowSelect);
    v->addWidget(DBGrid, 1);
    auto* botoes = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    botoes->addWidget(DBNavigator);
    botoes->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ButtonFechar->setObjectName(QStringLiteral("ButtonFechar"));
    for (QPushButton* b : {ButtonOK, ButtonFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormRecibosCTB::ButtonOKClick);
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormRecibosCTB::ButtonFecharClick);
    // A double click and Enter both go through ButtonOKClick, so its guard applies to every way of
    // printing.
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { ButtonOKClick(); });
    EnterEscolhe(DBGrid, [this] { ButtonOKClick(); });
    DefineBotaoCancelar(ButtonFechar);
    resize(760, 360);
    setFixedSize(size());

    UniQuery = new TFBQuery(ClaCon->FPri->GetConnection(), this);
    // All columns are read: the grid shows six of them, and printing also needs UF.
    UniQuery->Open(QStringLiteral("SELECT * FROM TBRECIBO"));
    if (UniQuery->IsEmpty()) {
        UniQuery->Close();
        MsgInformacao(QStringLiteral("Não existe recibo de transmissão."));
        // closes as soon as it is shown
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The rows are sorted by the ID column, and First makes the lowest one current before the grid
    // is attached.
    UniQuery->SetIndexFieldNames(QStringLiteral("ID"));
    UniQuery->First();
    DBGrid->SetDataSet(UniQuery);
    DBGrid->ClearColumns();
    // Pairs of column name and title. The titles are read as UTF-8 because of "Razão".
    const char* const colunas[][2] = {{"ID", "ID"},
                                      {"MESANO", "MesAno"},
                                      {"PROTOCOLO", "Protocolo"},
                                      {"DTTRANS", "DT.Trans."},
                                      {"HORATRANS", "Hora Trans."},
                                      {"RAZSOCIAL", "Razão Social"}};
    for (const auto& c : colunas)
        DBGrid->AddColumn(QLatin1String(c[0])).SetTitleCaption(QString::fromUtf8(c[1]));
    DBNavigator->SetDataSet(UniQuery);
}

TFormRecibosCTB::~TFormRecibosCTB()
{
    // the grid and the navigator go before the query they show
    delete DBGrid;
    delete DBNavigator;
    UniQuery->Close();
}

void TFormRecibosCTB::ButtonOKClick()
{
    // Does nothing on a closed or empty query, such as the one the constructor closes when no
    // receipt exists.
    if (!UniQuery->Active() || UniQuery->IsEmpty())
        return;
    // the report shows the coat of arms of the receipt's state
    VarGlobal.Header.UF = UniQuery->FieldByName(QStringLiteral("UF")).AsString();
    ImprimirRecibo(*UniQuery);
}

void TFormRecibosCTB::ButtonFecharClick() { close(); }
