/*
 * Lists tbrefbase from the FGST connection in a grid ordered by RAZSOCIAL. The constructor opens
 * the query, binds it to the grid, adds ten titled columns and shows the text from
 * TextoAtualizacaoTabelas in the status bar. The query stays open while the form is up and is
 * closed in FormClose.
 */
#include "QNReBaCo.h"

#include "QNClaCon.h"
#include "QNConsTabela.h"
#include "TDBGrid.h"
#include "TFBQuery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <utility>

TFormRefBaseCons::TFormRefBaseCons(QWidget* parent) : TFormBase(parent)
{
    setWindowTitle(QStringLiteral("Refinaria / Base"));
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // The header's palette is copied, its button text colour changed to blue, and the palette set
    // back.
    QPalette p = DBGrid->horizontalHeader()->palette();
    p.setColor(QPalette::ButtonText, Qt::blue);
    DBGrid->horizontalHeader()->setPalette(p);
    layout->addWidget(DBGrid, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    ButtonFechar = CriaBotaoFechar(this);
    rodape->addWidget(ButtonFechar);
    layout->addLayout(rodape);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    FStatus = new QLabel(StatusBar);
    StatusBar->addWidget(FStatus, 1);
    layout->addWidget(StatusBar);

    FQuery = new TFBQuery(ClaCon->FGST->GetConnection(), this);
    FQuery->Open(QStringLiteral("Select * from tbrefbase order by RAZSOCIAL"));
    DBGrid->SetDataSet(FQuery);
    const struct {
        const char* Campo;
        const char* Titulo;
    } colunas[] = {
        {"CNPJ", "CNPJ"},        {"IE", "IE"},         {"SIGLA", "Sigla"},         {"RAZSOCIAL", "Razão Social"},
        {"ENDERECO", "Endereço"}, {"BAIRRO", "Bairro"}, {"MUNICIPIO", "Município"}, {"UF", "UF"},
        {"CEP", "CEP"},          {"EMAIL", "E-Mail"},
    };
    // Columns are added in array order; titles are read as UTF-8 for the accents.
    for (const auto& c : colunas) {
        TColumn& coluna = DBGrid->AddColumn(QLatin1String(c.Campo));
        coluna.SetTitleCaption(QString::fromUtf8(c.Titulo));
    }
    DBGrid->resizeColumnsToContents();
    FStatus->setText(TextoAtualizacaoTabelas());
}

// The grid is detached from the query before the form's children are destroyed.
TFormRefBaseCons::~TFormRefBaseCons() { DBGrid->SetDataSet(nullptr); }

QString TFormRefBaseCons::TextoStatus() const { return FStatus->text(); }

void TFormRefBaseCons::FormShow()
{
    // std::exchange returns the old flag and clears it, so MostraTodasAsColunas runs only on the
    // first show.
    if (std::exchange(bFirst, false))
        MostraTodasAsColunas(this, DBGrid);
}

void TFormRefBaseCons::FormActivate() { DBGrid->setFocus(); }

void TFormRefBaseCons::FormClose(TCloseAction& Action) { FQuery->Close(); }
