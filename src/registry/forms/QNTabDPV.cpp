/*
 * Lays out a grid over a footer holding the close button. The first show opens the product query
 * and adds the grid's columns. The destructor detaches the grid from the query before closing the
 * query.
 */
#include "QNTabDPV.h"

#include "QNClaCon.h"
#include "TDBGrid.h"
#include "TFBQuery.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormConsultaTabDpv::TFormConsultaTabDpv(QWidget* parent) : TFormBase(parent)
{
    setWindowTitle(QStringLiteral("Tabela de Produtos"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    layout->addWidget(DBGrid, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    ButtonFechar = CriaBotaoFechar(this);
    rodape->addWidget(ButtonFechar);
    layout->addLayout(rodape);
    // The query is parented to the form, so Qt deletes it together with the form after the
    // destructor body has run.
    FQuery = new TFBQuery(ClaCon->FGST->GetConnection(), this);
}

TFormConsultaTabDpv::~TFormConsultaTabDpv()
{
    // Detaching first keeps the grid from reading a dataset while it is being closed.
    DBGrid->SetDataSet(nullptr);
    FQuery->Close();
}

void TFormConsultaTabDpv::FormShow()
{
    // A second show would add a second set of three columns to the grid; bFirst keeps the open
    // query and the existing columns instead.
    if (!bFirst)
        return;
    bFirst = false;
    FQuery->Open(QStringLiteral("Select * from TBPRDPV order by DESCRICAO"));
    DBGrid->SetDataSet(FQuery);
    const struct {
        const char* Campo;
        const char* Titulo;
        int Largura;
    } colunas[] = {{"PRODUTO", "Produto", 70}, {"DESCRICAO", "Descrição", 420}, {"UNIDADE", "Unidade", 60}};
    for (const auto& c : colunas) {
        TColumn& coluna = DBGrid->AddColumn(QLatin1String(c.Campo));
        coluna.SetTitleCaption(QString::fromUtf8(c.Titulo));
        coluna.SetWidth(c.Largura);
    }
    DBGrid->setFocus();
}
