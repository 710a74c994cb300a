/*
 * Lets the user pick one TBFORCLI row, or add one through TFormNewForCli, and returns it in
 * VarGlobal.SelRegForCli. The search column is chosen with the radio buttons and the typed text is
 * matched as a prefix. Consulta reopens the list on show, on leaving the text and on each change
 * of search column. OK, a double click or Enter copies the current row into the pick and closes
 * with mrOk. Closing any other way clears the pick, and FormClose always closes the query.
 */
#include "QNUtilQN.h"
#include "QNSelFC.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNCampoMaiusculo.h"
#include "QNEnterAsTab.h"
#include "QNNewFC.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TDBGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TColunaSel {
    const char* Campo;
    const char* Titulo;
};

// These are the grid's columns, in display order; titles are UTF-8.
const TColunaSel Colunas[] = {
    {"CNPJ", "CNPJ"},
    {"IE", "IE"},
    {"UF", "UF"},
    {"CATEGORIA", "Categoria"},
    {"RAZSOCIAL", "Razão Social"},
    {"ENDERECO", "Endereço"},
    {"BAIRRO", "Bairro"},
    {"MUNICIPIO", "Municipio"},
    {"CEP", "CEP"},
    {"EMAIL", "Email"},
};

// The typed text as the beginning of a LIKE pattern: its own "%", "_" and
// "\" stand for themselves.
QString PrefixoLike(const QString& texto)
{
    // Each wildcard gets a backslash, and "%" is appended. For example, "50%_A" becomes
    // "50\%\_A%", which matches only values that start with that literal text.
    QString r;
    r.reserve(texto.size() + 1);
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r + u'%';
}

}  // namespace

// FQry is a member on the FPri connection, built before the body so the grid can bind to it.
TFormSelForCli::TFormSelForCli(QWidget* parent) : TFormBase(parent), FQry(ClaCon->FPri->GetConnection())
{
    setObjectName(QStringLiteral("FormSelForCli"));
    setWindowTitle(QStringLiteral("Selecionar Fornecedor / Cliente"));
    auto* principal = new QVBoxLayout(this);

    auto* busca = new QHBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral("Localizar por"), this);
    auto* radios = new QHBoxLayout(grupo);
    RadioRazSocial = new QRadioButton(QStringLiteral("Razão Social"), grupo);
    RadioIE = new QRadioButton(QStringLiteral("Inscrição Estadual"), grupo);
    RadioCNPJ = new QRadioButton(QStringLiteral("CNPJ"), grupo);
    for (QRadioButton* r : {RadioRazSocial, RadioIE, RadioCNPJ}) {
        radios->addWidget(r);
        // A change of radio button emits toggled twice, once off and once on; MudouLocalizarPor
        // acts only on the one turned on.
        connect(r, &QRadioButton::toggled, this, &TFormSelForCli::MudouLocalizarPor);
    }
    busca->addWidget(grupo);
    auto* rotulo = new QLabel(QStringLiteral("Texto "), this);
    EditTexto = new QLineEdit(this);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    CampoMaiusculo(EditTexto, 60);
    rotulo->setBuddy(EditTexto);
    busca->addWidget(rotulo);
    busca->addWidget(EditTexto, 1);
    principal->addLayout(busca);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(&FQry);
    for (const TColunaSel& c : Colunas)
        DBGrid->AddColumn(QString::fromLatin1(c.Campo)).SetTitleCaption(QString::fromUtf8(c.Titulo));
    // Whole rows are selected, and clicking a title sorts by that column through OrdenaColunaGrid.
    DBGrid->SetOptions(dgRowSelect | dgTitleClick);
    DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    // The grid pointer is captured by value, so the drawing callback does not depend on this.
    DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) {
        DesenhaSetaTituloGrid(*g, c);
        PintaLinhaGrid(*g, c);
    };
    DBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    connect(DBGrid, &TDBGrid::doubleClicked, this, [this] { ButtonOKClick(); });
    // from the keyboard: the arrows go to the row, Enter picks it
    EnterEscolhe(DBGrid, [this] { ButtonOKClick(); });
    principal->addWidget(DBGrid, 1);

    auto* barra = new QHBoxLayout;
    auto navegador = [&](const char* nome, QStyle::StandardPixmap icone, const QString& dica,
                         void (TDataSetMem::*acao)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        // The navigation buttons do nothing while the query is closed.
        connect(b, &QToolButton::clicked, this, [this, acao] {
            if (FQry.Active())
                (FQry.*acao)();
        });
        barra->addWidget(b);
        return b;
    };
    ButtonPrimeiro = navegador("ButtonPrimeiro", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"),
                               &TDataSetMem::First);
    ButtonAnterior = navegador("ButtonAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"),
                               &TDataSetMem::Prior);
    ButtonProximo = navegador("ButtonProximo", QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"),
                              &TDataSetMem::Next);
    ButtonUltimo = navegador("ButtonUltimo", QStyle::SP_MediaSkipForward, QStringLiteral("Último"),
                             &TDataSetMem::Last);
    barra->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonNovo = new QPushButton(QStringLiteral("Novo"), this);
    ButtonNovo->setObjectName(QStringLiteral("ButtonNovo"));
    ButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {ButtonOK, ButtonNovo, ButtonCancelar}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    principal->addLayout(barra);
    // Novo stays hidden unless SetHabilitaNovo(true) is called.
    ButtonNovo->setVisible(false);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelForCli::ButtonOKClick);
    connect(ButtonNovo, &QPushButton::clicked, this, &TFormSelForCli::ButtonNovoClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelForCli::ButtonCancelarClick);

    // Leaving the search text reads the list again.
    DefineBotaoCancelar(ButtonCancelar);
    // The check always returns empty, so leaving the text never holds focus; it only refreshes the
    // list.
    VerificaAoSair(EditTexto, [this] {
        Consulta();
        return QString();
    });

    // This is set while the form is hidden, so MudouLocalizarPor skips the query until FormShow.
    RadioRazSocial->setChecked(true);
    resize(800, 450);
}

TFormSelForCli::~TFormSelForCli() = default;

void TFormSelForCli::SetHabilitaNovo(bool valor)
{
    FHabilitaNovo = valor;
    ButtonNovo->setVisible(valor);
}

TFormSelForCli::TLocalizarPor TFormSelForCli::LocalizarPor() const
{
    if (RadioIE->isChecked())
        return lpIE;
    if (RadioCNPJ->isChecked())
        return lpCNPJ;
    return lpRazSocial;
}

void TFormSelForCli::SetLocalizarPor(TLocalizarPor valor)
{
    (valor == lpIE ? RadioIE : valor == lpCNPJ ? RadioCNPJ : RadioRazSocial)->setChecked(true);
}

void TFormSelForCli::MudouLocalizarPor(bool marcado)
{
    // Only the button turned on answers; the form reads its list when shown.
    if (!marcado || !isVisible())
        return;
    // Changing the search column clears the text, so the new query lists every row.
    EditTexto->clear();
    Consulta();
}

void TFormSelForCli::Consulta()
{
    const QString texto = EditTexto->text();
    const QString ordem = QStringLiteral("RAZSOCIAL");
    if (Trim(texto).isEmpty()) {
        FQry.Open(QStringLiteral("SELECT * FROM TBFORCLI"), {}, ordem);
    } else {
        // ColunaBusca is indexed by the value of LocalizarPor.
        static const char* const ColunaBusca[] = {"RAZSOCIAL", "IE", "CNPJ"};
        // The pattern is longer than the column when the whole value is typed.
        FQry.Open(QStringLiteral("SELECT * FROM TBFORCLI WHERE %1 LIKE CAST(:TEXTO AS VARCHAR(200)) ESCAPE '\\'")
                      .arg(QString::fromLatin1(ColunaBusca[LocalizarPor()])),
                  {{QStringLiteral("TEXTO"), PrefixoLike(texto)}}, ordem);
    }
    // The first row becomes current and the grid gets focus, so the arrow keys and Enter act on
    // it.
    FQry.First();
    DBGrid->setFocus(Qt::OtherFocusReason);
}

void TFormSelForCli::FormShow() { Consulta(); }

void TFormSelForCli::FormClose(TCloseAction& Action)
{
    // Closed without a pick (Cancelar, Esc, the close box): none.
    if (ModalResult() != mrOk)
        LimpaSelRegForCli();
    // The query is closed on every close, whatever the result.
    FQry.Close();
}

void TFormSelForCli::ButtonOKClick()
{
    TSelRegForCli& pick = VarGlobal.SelRegForCli;
    pick = TSelRegForCli {};
    // With no rows, OK still closes with mrOk and leaves the pick empty.
    if (FQry.Active() && !FQry.IsEmpty()) {
        pick.CNPJ = FQry.FieldByName(QStringLiteral("CNPJ")).AsString();
        pick.IE = FQry.FieldByName(QStringLiteral("IE")).AsString();
        pick.UF = FQry.FieldByName(QStringLiteral("UF")).AsString();
        pick.RazSocial = FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString();
        pick.Categoria = FQry.FieldByName(QStringLiteral("CATEGORIA")).AsString();
    }
    SetModalResult(mrOk);
}

void TFormSelForCli::ButtonNovoClick()
{
    int resultado;
    {
        TFormNewForCli novo(this);
        resultado = ExecutaModal(novo);
    }
    // On mrOk the quick add has already filled the pick, so this dialog closes with it.
    if (resultado == mrOk) {
        // The pick is the row the quick add saved.
        SetModalResult(mrOk);
        return;
    }
    // Otherwise the list is read again, since the quick add may have changed rows.
    Consulta();
}

void TFormSelForCli::ButtonCancelarClick()
{
    LimpaSelRegForCli();
    SetModalResult(mrCancel);
}
