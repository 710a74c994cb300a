#include "QNGNRECTB.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNGNREMan.h"
#include "QNGravaGNRE.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TFormManuGNRECTB::TFormManuGNRECTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormManuGNRECTB"));
    setWindowTitle(QStringLiteral("GNRE"));
    CriaVirtualTable(FVT, CamposGNRE());

    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(FVT.get());
    for (const TRegStructDBFTitle& c : CamposGNRE()) {
        if (c.Width == 0)
            continue;  // the informant's identification
        TColumn& coluna = DBGrid->AddColumn(c.Nome);
        coluna.SetTitleCaption(c.Title);
        coluna.SetWidth(c.Width);
        if (c.Tipo == QLatin1String("D"))
            coluna.SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        else if (c.Nome == QLatin1String("VALOR")) {
            coluna.SetDisplayFormat(QStringLiteral("##,##0.00"));
            coluna.SetTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (c.Nome == QLatin1String("MESANOREF"))
            coluna.SetEditMask(QStringLiteral("99/9999;0;_"));
    }
    DBGrid->SetOptions(dgRowSelect | dgTitleClick);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) {
        DesenhaSetaTituloGrid(*g, c);
        PintaLinhaGrid(*g, c);
    };
    DBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    connect(DBGrid, &TDBGrid::doubleClicked, this, &TFormManuGNRECTB::ButtonAlterarClick);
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
    connect(ButtonIncluir, &QPushButton::clicked, this, &TFormManuGNRECTB::ButtonIncluirClick);
    connect(ButtonAlterar, &QPushButton::clicked, this, &TFormManuGNRECTB::ButtonAlterarClick);
    connect(ButtonExcluir, &QPushButton::clicked, this, &TFormManuGNRECTB::ButtonExcluirClick);
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    resize(900, 450);
}

TFormManuGNRECTB::~TFormManuGNRECTB()
{
    DBGrid->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

void TFormManuGNRECTB::Escreve(const TGuiaGNRE& g)
{
    const auto texto = [this](const char* campo, const QString& valor) {
        FVT->FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    };
    texto("MESANOREF", g.MesAno);
    FVT->FieldByName(QStringLiteral("DTEMISSAO")).SetValue(TValor(g.Emissao));
    FVT->FieldByName(QStringLiteral("DTVENCTO")).SetValue(TValor(g.Vencimento));
    texto("BANCO", g.Banco);
    texto("AGENCIA", g.Agencia);
    texto("NUMERO", g.Numero);
    FVT->FieldByName(QStringLiteral("VALOR")).SetValue(g.Valor);
    texto("UFSUBST", g.UFSubst);
    texto("UFFAVOR", g.UFFavor);
    texto("OBS", ObsGNRE(g.Produto));
    FVT->Post();
}

void TFormManuGNRECTB::ButtonIncluirClick()
{
    TFormGnreMan dialogo(this);
    if (ExecutaModal(dialogo) != mrOk)
        return;
    FVT->Append();
    Escreve(dialogo.Guia());
}

void TFormManuGNRECTB::ButtonAlterarClick()
{
    if (FVT->IsEmpty())
        return;
    TGuiaGNRE g;
    g.MesAno = Trim(FVT->FieldByName(QStringLiteral("MESANOREF")).AsString());
    g.Emissao = FVT->FieldByName(QStringLiteral("DTEMISSAO")).AsDate();
    g.Vencimento = FVT->FieldByName(QStringLiteral("DTVENCTO")).AsDate();
    g.Banco = Trim(FVT->FieldByName(QStringLiteral("BANCO")).AsString());
    g.Agencia = Trim(FVT->FieldByName(QStringLiteral("AGENCIA")).AsString());
    g.Numero = Trim(FVT->FieldByName(QStringLiteral("NUMERO")).AsString());
    g.Valor = FVT->FieldByName(QStringLiteral("VALOR")).AsFloat();
    g.UFSubst = Trim(FVT->FieldByName(QStringLiteral("UFSUBST")).AsString());
    g.UFFavor = Trim(FVT->FieldByName(QStringLiteral("UFFAVOR")).AsString());
    g.Produto = IndiceObsGNRE(FVT->FieldByName(QStringLiteral("OBS")).AsString());
    TFormGnreMan dialogo(this);
    dialogo.Define(g);
    if (ExecutaModal(dialogo) != mrOk)
        return;
    FVT->Edit();
    Escreve(dialogo.Guia());
}

void TFormManuGNRECTB::ButtonExcluirClick()
{
    if (MsgConfirma(QStringLiteral("Excluir este registro?")) && !FVT->IsEmpty())
        FVT->Delete();
}

void TFormManuGNRECTB::FormShow()
{
    if (FCarregada)
        return;
    CarregaGNRE(*ClaCon->FPri, *FVT);
    FCarregada = true;
}

void TFormManuGNRECTB::FormClose(TCloseAction& Action)
{
    // the table is written anew at every close, never from a copy not read
    if (FCarregada)
        RegravaGNRE(*ClaCon->FPri, *FVT, VarGlobal.Informante);
}
