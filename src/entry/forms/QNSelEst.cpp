/*
 * Shows the rows of TBEST in a read-only grid, filtered by the product picked in a combo and
 * ordered by product, then by stock date. TFormListaEstoque builds the window and owns the query.
 * Carrega reopens that query whenever the window is shown or the combo changes. Linha copies the
 * grid's current row into a TLinhaEstoque. Each subclass decides what OK means. TFormSelEstoque
 * answers mrOk only when there is a row to pick.
 */
#include "QNSelEst.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNFormEntrada.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormListaEstoque::TFormListaEstoque(const char* nome, const QString& titulo, bool decrescente, bool fechar,
                                     QWidget* parent)
    : TFormBase(parent), FQry(ClaCon->FPri->GetConnection()), FDecrescente(decrescente)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    auto* v = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    ComboBoxProduto = new QComboBox(this);
    ComboBoxProduto->setObjectName(QStringLiteral("ComboBoxProduto"));
    ComboBoxProduto->addItems(FiltroProdutosEstoque());
    Rotulado(filtro, QStringLiteral("Produto"), ComboBoxProduto);
    filtro->addStretch();
    v->addLayout(filtro);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // The grid reads straight from FQry, so the rows shown are the query's rows and its cursor is
    // the current row.
    DBGrid->SetDataSet(&FQry);
    const struct {
        const char* Campo;
        const char* Titulo;
        const char* Formato;
        bool Direita;
    } colunas[] = {{"PRODUTO", "Produto", "", false},
                   {"DTESTOQUE", "DT.Estoque", "dd/mm/yyyy", false},
                   {"QTD", "Quantidade", "##,##0.000", true},
                   {"VLRBCST", "Valor BC-ST", "##,##0.00", true}};
    for (const auto& c : colunas) {
        // Each entry gives a field, a title, a display format and whether the title aligns right;
        // all columns start 110 wide.
        TColumn& coluna = DBGrid->AddColumn(QString::fromLatin1(c.Campo));
        coluna.SetTitleCaption(QString::fromUtf8(c.Titulo));
        coluna.SetDisplayFormat(QString::fromLatin1(c.Formato));
        coluna.SetWidth(110);
        if (c.Direita)
            coluna.SetTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    DBGrid->SetOptions(dgRowSelect | dgTitleClick);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->horizontalHeader()->setStyleSheet(QStringLiteral("color: blue"));
    // The lambda captures the grid pointer by value, so it does not depend on this form's members.
    DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) { PintaLinhaGrid(*g, c); };
    // A double click goes through the virtual ButtonOKClick, so each subclass answers it in its
    // own way.
    connect(DBGrid, &TDBGrid::doubleClicked, this, [this] { ButtonOKClick(); });
    v->addWidget(DBGrid, 1);

    // The footer's navigator is bound to FQry too; the footer's status bar is not used here and is
    // hidden.
    const TRodapeSelecao rodape = CriaRodapeSelecao(this, v, &FQry);
    DBNavigator = rodape.Navegador;
    ButtonOK = rodape.OK;
    ButtonCancelar = rodape.Cancelar;
    rodape.Status->hide();
    if (fechar) {
        ButtonCancelar->setText(QStringLiteral("&Fechar"));
        ButtonCancelar->setObjectName(QStringLiteral("ButtonFechar"));
    }
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Changes made before the first showing, such as filling the combo, do not query; FormShow
    // does the first read.
    connect(ComboBoxProduto, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            Carrega();
    });
    resize(520, 420);
}

TFormListaEstoque::~TFormListaEstoque()
{
    // Both widgets are children deleted by the base class after the FQry member is gone, so they
    // drop the data set first.
    DBGrid->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

// Reads again on every showing, so a reopened window reflects edits made elsewhere since it
// closed.
void TFormListaEstoque::FormShow() { Carrega(); }

void TFormListaEstoque::Carrega()
{
    const QString ordem = FDecrescente ? QStringLiteral(" ORDER BY PRODUTO, DTESTOQUE DESC")
                                       : QStringLiteral(" ORDER BY PRODUTO, DTESTOQUE");
    // Index 0, or -1 when the combo is empty, reads every row. Any other entry filters on the
    // first three characters of its text, bound as a parameter.
    if (ComboBoxProduto->currentIndex() <= 0)
        FQry.Open(QStringLiteral("SELECT * FROM TBEST") + ordem);
    else
        FQry.Open(QStringLiteral("SELECT * FROM TBEST WHERE PRODUTO = :PRODUTO") + ordem,
                  {{QStringLiteral("PRODUTO"), ComboBoxProduto->currentText().left(3)}});
    // Open alone does not position the cursor; First puts the grid on the first row of the new
    // result.
    FQry.First();
    DBGrid->setFocus(Qt::OtherFocusReason);
}

bool TFormListaEstoque::Linha(TLinhaEstoque& linha) const
{
    // When the query is closed or empty, linha is left untouched.
    if (!FQry.Active() || FQry.IsEmpty())
        return false;
    // The product is trimmed; the other fields are copied as read.
    linha.Produto = Trim(FQry.FieldByName(QStringLiteral("PRODUTO")).AsString());
    linha.Data = FQry.FieldByName(QStringLiteral("DTESTOQUE")).AsDate();
    linha.Qtd = FQry.FieldByName(QStringLiteral("QTD")).AsFloat();
    linha.VlrBCST = FQry.FieldByName(QStringLiteral("VLRBCST")).AsFloat();
    linha.QtdTransf = FQry.FieldByName(QStringLiteral("QTDTRANSF")).AsFloat();
    linha.AliqMedia = FQry.FieldByName(QStringLiteral("ALIQMEDIA")).AsFloat();
    linha.VlrIcms = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
    return true;
}

TFormSelEstoque::TFormSelEstoque(QWidget* parent)
    : TFormListaEstoque("FormSelEstoque", QStringLiteral("Selecionar Estoque"), false, false, parent)
{
}

void TFormSelEstoque::ButtonOKClick()
{
    // an empty list answers nothing
    TLinhaEstoque linha;
    // The row read here is discarded; a caller that wants it calls Linha again after mrOk.
    SetModalResult(Linha(linha) ? mrOk : mrCancel);
}
