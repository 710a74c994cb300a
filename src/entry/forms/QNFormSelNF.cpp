/*
 * Implements the invoice search window that each register feeds with a TDefSelNF. The constructor
 * builds the filter row, the grid and the footer, and keeps the table name and the comma-joined
 * column list for the query. Filtra gathers the filters through Filtro, lets TFiltroNF::Select
 * build the statement and its parameters, and opens the paged query FQry, which the grid and the
 * navigator share as their data set. The record count waits for a paint: Filtra sets
 * FContaPendente, and eventFilter, watching the grid's viewport, posts a zero-delay timer that
 * writes the count.
 */
#include "QNFormSelNF.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNEnterAsTab.h"
#include "QNFormEntrada.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TMaskEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Adds one filter as a column of the filter row: the label above, the edit below, and the label
// made the edit's buddy so its mnemonic focuses the edit. tamanho caps the characters typed, e.g.
// 9 for the number and 14 for CNPJ and IE.
QLineEdit* CampoFiltro(QWidget* dono, QHBoxLayout* linha, const char* nome, const QString& rotulo, int tamanho)
{
    auto* edit = new QLineEdit(dono);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    auto* coluna = new QVBoxLayout;
    auto* texto = new QLabel(rotulo, dono);
    texto->setBuddy(edit);
    coluna->addWidget(texto);
    coluna->addWidget(edit);
    linha->addLayout(coluna);
    return edit;
}

}  // namespace

// FQry runs on the primary connection; every filter and every title-click ordering goes through
// this one query.
TFormSelNFBase::TFormSelNFBase(const TDefSelNF& def, QWidget* parent)
    : TFormBase(parent), FQry(ClaCon->FPri->GetConnection()), FTabela(QString::fromLatin1(def.Tabela))
{
    setObjectName(QString::fromLatin1(def.Nome));
    setWindowTitle(QString::fromUtf8(def.Titulo));
    auto* v = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    EditNumNF = CampoFiltro(this, filtros, "EditNumNF", QStringLiteral("Nro NF"), 9);
    EditCNPJ = CampoFiltro(this, filtros, "EditCNPJ", QStringLiteral("CNPJ"), 14);
    auto* colunaUF = new QVBoxLayout;
    ComboBoxUF = new QComboBox(this);
    ComboBoxUF->setObjectName(QStringLiteral("ComboBoxUF"));
    ComboBoxUF->addItem(QStringLiteral("Todas"));
    // Index 0 is "Todas", so item i+1 holds ArrayOfUF[i]. The loop stops at QtdUF - 1, so the
    // table's last entry is not offered. Filtro reads the state code back as the first two
    // characters of the item.
    for (int i = 0; i < QtdUF - 1; ++i) {
        const QString uf = QString::fromUtf8(ArrayOfUF[std::size_t(i)]);
        ComboBoxUF->addItem(uf + QStringLiteral(" - ") + GetNomeUF(uf));
    }
    colunaUF->addWidget(new QLabel(QStringLiteral("Unidade Federada"), this));
    colunaUF->addWidget(ComboBoxUF);
    filtros->addLayout(colunaUF);
    EditIE = CampoFiltro(this, filtros, "EditIE", QStringLiteral("Inscrição Estadual"), 14);
    if (def.FiltroProduto) {
        auto* colunaProduto = new QVBoxLayout;
        ComboBoxProduto = new QComboBox(this);
        ComboBoxProduto->setObjectName(QStringLiteral("ComboBoxProduto"));
        ComboBoxProduto->addItem(QStringLiteral("Todos"));
        // Each product item joins the three columns of its ArrayOfProduto entry with spaces.
        // Filtro takes the first five characters of the item as the product.
        for (const auto& p : ArrayOfProduto)
            ComboBoxProduto->addItem(QString::fromUtf8(p[0]) + u' ' + QString::fromUtf8(p[1]) + u' ' + QString::fromUtf8(p[2]));
        ComboBoxProduto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ComboBoxProduto->setMinimumContentsLength(20);
        colunaProduto->addWidget(new QLabel(QStringLiteral("Produto"), this));
        colunaProduto->addWidget(ComboBoxProduto);
        filtros->addLayout(colunaProduto, 1);
    }
    EditCFOP = CampoFiltro(this, filtros, "EditCFOP", QStringLiteral("CFOP"), 4);
    MaskEditMesAno = CampoFiltro(this, filtros, "MaskEditMesAno", QStringLiteral("Mês/Ano"), 7);
    AplicaMascaraQt(MaskEditMesAno, MascaraQt(QStringLiteral("99/9999;0;_")));
    v->addLayout(filtros);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(&FQry);
    QStringList colunas;
    // The grid's fields, joined as "A, B, C", are the column list of every SELECT that Filtra
    // builds. A definition must therefore list every field ButtonOKClick reads, or FieldByName
    // finds no such column.
    for (const TColunaSelNF& c : def.Colunas)
        colunas << QString::fromLatin1(c.Campo);
    FColunas = colunas.join(QStringLiteral(", "));
    for (const TColunaSelNF& c : def.Colunas) {
        TColumn& coluna = DBGrid->AddColumn(QString::fromLatin1(c.Campo));
        coluna.SetTitleCaption(QString::fromUtf8(c.Titulo));
        if (c.Largura > 0)
            coluna.SetWidth(c.Largura);
        coluna.SetDisplayFormat(QString::fromLatin1(c.Formato));
        coluna.SetEditMask(QString::fromLatin1(c.Mascara));
    }
    // Whole rows are selected and nothing is edited in place; a title click reorders the rows
    // through OrdenaColunaGrid.
    DBGrid->SetOptions(dgRowSelect | dgTitleClick);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    // The grid pointer is captured by value, so the drawing callback never touches the form.
    DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) {
        DesenhaSetaTituloGrid(*g, c);
        PintaLinhaGrid(*g, c);
    };
    DBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // A double click, Enter in the grid and the OK button all lead to ButtonOKClick.
    connect(DBGrid, &TDBGrid::doubleClicked, this, &TFormSelNFBase::ButtonOKClick);
    EnterEscolhe(DBGrid, [this] { ButtonOKClick(); });
    // Lets eventFilter see the viewport's paint events, which trigger the deferred count.
    DBGrid->viewport()->installEventFilter(this);
    v->addWidget(DBGrid, 1);

    const TRodapeSelecao rodape = CriaRodapeSelecao(this, v, &FQry);
    DBNavigator = rodape.Navegador;
    ButtonOK = rodape.OK;
    ButtonCancelar = rodape.Cancelar;
    StatusBar = rodape.Status;
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelNFBase::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelNFBase::ButtonCancelarClick);

    // Leaving a filter reads the list again (not on the way to Cancelar); the
    // number not on the way to OK or the grid either.
    DefineBotaoCancelar(ButtonCancelar);
    // An empty number does not read the list again. The check always returns true, so leaving the
    // field is never refused.
    VerificaSaida(EditNumNF, [this](QWidget*) {
        if (!Trim(EditNumNF->text()).isEmpty())
            Filtra();
        return true;
    }, {ButtonOK, ButtonCancelar, DBGrid});
    // These filters read the list again on every exit, even when empty, so clearing one widens the
    // list at once.
    for (QLineEdit* e : {MaskEditMesAno, EditCFOP, EditCNPJ, EditIE})
        VerificaSaida(e, [this](QWidget*) {
            Filtra();
            return true;
        });
    // ComboBoxProduto is nullptr without the product filter, hence the test.
    for (QComboBox* c : {ComboBoxUF, ComboBoxProduto})
        if (c)
            connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Index changes while the window is hidden start no query; FormShow does the first
            // Filtra.
            if (isVisible())
                Filtra();
        });
    resize(1000, 520);
}

TFormSelNFBase::~TFormSelNFBase()
{
    // The grid and navigator are children destroyed later by the base class, after the member FQry
    // is gone. Detaching them here keeps them from holding a destroyed query.
    DBGrid->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

TFiltroNF TFormSelNFBase::Filtro() const
{
    TFiltroNF f;
    f.NumNF = EditNumNF->text();
    f.MesAno = TextoMesAno(MaskEditMesAno);
    f.CFOP = EditCFOP->text();
    f.CNPJ = EditCNPJ->text();
    // With index 0 ("Todas") UF stays empty; likewise Produto stays empty at index 0 below.
    if (ComboBoxUF->currentIndex() > 0)
        f.UF = ComboBoxUF->currentText().left(2);
    f.IE = EditIE->text();
    if (ComboBoxProduto && ComboBoxProduto->currentIndex() > 0)
        f.Produto = ComboBoxProduto->currentText().left(5);
    return f;
}

void TFormSelNFBase::Filtra()
{
    TListaParams valores;
    // Select fills valores with the parameters matching its placeholders; Open receives both
    // together with the fixed order TFiltroNF::Ordem.
    const QString select = Filtro().Select(FTabela, FColunas, valores);
    FQry.Open(select, valores, TFiltroNF::Ordem);
    FQry.First();
    // the count once the first lines are on the screen
    StatusBar->clearMessage();
    FContaPendente = true;
    DBGrid->viewport()->update();
    DBGrid->setFocus(Qt::OtherFocusReason);
}

void TFormSelNFBase::FormShow() { Filtra(); }

void TFormSelNFBase::FormClose(TCloseAction& Action) { FQry.Close(); }

bool TFormSelNFBase::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the first paint after Filtra counts, since the flag is cleared here. The zero-delay
    // timer runs the Total query after the first lines are drawn. It checks Active because the
    // query may have been closed in between, e.g. by FormClose.
    if (objeto == DBGrid->viewport() && evento->type() == QEvent::Paint && FContaPendente) {
        FContaPendente = false;
        QTimer::singleShot(0, this, [this] {
            if (FQry.Active())
                StatusBar->showMessage(QString::number(FQry.Total()) + QStringLiteral(" registros."));
        });
    }
    return TFormBase::eventFilter(objeto, evento);
}

void TFormSelNFBase::ButtonOKClick()
{
    // No line to answer with: as Cancelar.
    if (!FQry.Active() || FQry.IsEmpty()) {
        ButtonCancelarClick();
        return;
    }
    // Copies the current line's key fields into the global key that callers read after mrOk. The
    // date is converted from QDate to the date-time type of the key.
    TKeyNF& k = VarGlobal.KeyNF;
    k.Modelo = FQry.FieldByName(QStringLiteral("MODELO")).AsString();
    k.Serie = FQry.FieldByName(QStringLiteral("SERIE")).AsString();
    k.NumNF = FQry.FieldByName(QStringLiteral("NUMNF")).AsString();
    k.CNPJ = FQry.FieldByName(QStringLiteral("CNPJ")).AsString();
    k.DTEmissao = DateTimeFromQDate(FQry.FieldByName(QStringLiteral("DTEMISSAO")).AsDate());
    k.Produto = FQry.FieldByName(QStringLiteral("PRODUTO")).AsString();
    VarGlobal.SelecionouNF = true;
    SetModalResult(mrOk);
}

void TFormSelNFBase::ButtonCancelarClick()
{
    VarGlobal.SelecionouNF = false;
    SetModalResult(mrCancel);
}
