#include "QNPercEnt.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNGravaPercEnt.h"
#include "QNMsg.h"
#include "QNPercEntMan.h"
#include "QNProcArquivos.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TFormPercEnt::TFormPercEnt(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPercEnt"));
    setWindowTitle(QStringLiteral("GLN - Percentual de Entradas"));
    CriaVirtualTable(FVT, CamposPercEnt());
    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(FVT.get());
    for (const TRegStructDBFTitle& c : CamposPercEnt()) {
        if (c.Width == 0)
            continue;  // the sort key
        TColumn& coluna = DBGrid->AddColumn(c.Nome);
        coluna.SetTitleCaption(c.Title);
        coluna.SetWidth(c.Width);
        if (c.Nome == QLatin1String("MESANO"))
            coluna.SetEditMask(QStringLiteral("99/9999;0;_"));
        else
            coluna.SetDisplayFormat(c.Decimal == 3 ? QStringLiteral("##,##0.000") : QStringLiteral("##,##0.0000"));
    }
    DBGrid->SetOptions(dgRowSelect | dgTitleClick);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) {
        DesenhaSetaTituloGrid(*g, c);
        PintaLinhaGrid(*g, c);
    };
    DBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    v->addWidget(DBGrid, 1);
    auto* barra = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    DBNavigator->SetDataSet(FVT.get());
    barra->addWidget(DBNavigator);
    barra->addStretch();
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    ButtonIncluir = botao("ButtonIncluir", QStringLiteral("&Incluir"));
    ButtonAlterar = botao("ButtonAlterar", QStringLiteral("&Alterar"));
    ButtonExcluir = botao("ButtonExcluir", QStringLiteral("&Excluir"));
    ButtonFechar = botao("ButtonFechar", QStringLiteral("&Fechar"));
    v->addLayout(barra);
    connect(ButtonIncluir, &QPushButton::clicked, this, &TFormPercEnt::ButtonIncluirClick);
    connect(ButtonAlterar, &QPushButton::clicked, this, &TFormPercEnt::ButtonAlterarClick);
    connect(ButtonExcluir, &QPushButton::clicked, this, &TFormPercEnt::ButtonExcluirClick);
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    resize(820, 420);
}

TFormPercEnt::~TFormPercEnt()
{
    DBGrid->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

void TFormPercEnt::FormShow()
{
    if (bFirst)
        Carrega();
    bFirst = false;
}

void TFormPercEnt::Carrega() { CarregaPercEnt(*ClaCon->FPri, *FVT); }

void TFormPercEnt::ButtonIncluirClick()
{
    TFormPercEntMan dialogo(this);
    if (ExecutaModal(dialogo) == mrOk)
        Carrega();
}

void TFormPercEnt::ButtonAlterarClick()
{
    if (FVT->IsEmpty())
        return;
    TFormPercEntMan dialogo(this);
    dialogo.Define({FVT->FieldByName(QStringLiteral("MESANO")).AsString(),
                    FVT->FieldByName(QStringLiteral("QTDENT")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCGLP")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCNAC")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCIMP")).AsFloat()});
    if (ExecutaModal(dialogo) == mrOk)
        Carrega();
}

void TFormPercEnt::ButtonExcluirClick()
{
    if (!MsgConfirma(QStringLiteral("Excluir este registro?")) || FVT->IsEmpty())
        return;
    if (ExcluiPercEnt(*ClaCon->FPri, FVT->FieldByName(QStringLiteral("MESANO")).AsString()))
        FVT->Delete();
}
