/*
 * Builds the bands shared by the invoice entry windows as group boxes whose widgets carry the
 * object names the entry engine binds to, then stacks them and wires the buttons to the engine. A
 * register's window calls the CriaPanel builders, then DispoeBandas, which stacks the bands and
 * makes the row of buttons, then Liga, which needs FBandas, FBotoes and the buttons from
 * DispoeBandas. The event filter opens the product picker set by SeletorNoCampo. The counterpart
 * buttons run the client/supplier windows and, on OK, hand the chosen record to the engine.
 */
#include "QNFormEntradaNF.h"

#include "QNEntradaNF.h"
#include "QNNewFC.h"
#include "QNSelFC.h"
#include "TAreaCampos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The name lets the engine's band control of the same name enable or disable the whole group; an
// empty titulo gives a group box with no caption.
QGroupBox* Banda(QWidget* dono, const char* nome, const QString& titulo = QString())
{
    auto* banda = new QGroupBox(titulo, dono);
    banda->setObjectName(QString::fromLatin1(nome));
    return banda;
}

// A largura of 0 (the default) leaves the width to the layout; any positive value fixes it in
// pixels.
QLineEdit* Edit(QWidget* dono, const char* nome, int largura = 0)
{
    auto* edit = new QLineEdit(dono);
    edit->setObjectName(QString::fromLatin1(nome));
    if (largura > 0)
        edit->setFixedWidth(largura);
    return edit;
}


// What opens the picker of a product field (TFormEntradaNF::SeletorNoCampo).
bool AbreSeletor(const QLineEdit* campo, QEvent* evento)
{
    // Only the release of the left button opens the picker; presses and the releases of other
    // buttons do not.
    if (evento->type() == QEvent::MouseButtonRelease)
        return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // The keypad flag is dropped so that, for example, the keypad's Down arrow held with Alt still
    // counts as Alt+Down.
    const Qt::KeyboardModifiers modificadores = tecla->modifiers() & ~Qt::KeypadModifier;
    return (tecla->key() == Qt::Key_F4 && modificadores == Qt::NoModifier) ||
           (tecla->key() == Qt::Key_Down && modificadores == Qt::AltModifier) ||
           (tecla->key() == Qt::Key_Space && modificadores == Qt::NoModifier && campo->isReadOnly());
}

}  // namespace

TFormEntradaNF::TFormEntradaNF(QWidget* parent) : TFormEntrada(parent) {}

QGroupBox* TFormEntradaNF::CriaPanelChave()
{
    QGroupBox* banda = Banda(this, "PanelChave");
    auto* linha = new QHBoxLayout(banda);
    MaskEditMesAno = Edit(banda, "MaskEditMesAno", 70);
    DateEditEmissao = Edit(banda, "DateEditEmissao", 90);
    EditModelo = Edit(banda, "EditModelo", 40);
    EditSerie = Edit(banda, "EditSerie", 50);
    EditNumNF = Edit(banda, "EditNumNF", 90);
    Rotulado(linha, QStringLiteral("Apuração"), MaskEditMesAno);
    Rotulado(linha, QStringLiteral("Entrada / Saída"), DateEditEmissao);
    Rotulado(linha, QStringLiteral("Modelo"), EditModelo);
    Rotulado(linha, QStringLiteral("Série"), EditSerie);
    Rotulado(linha, QStringLiteral("Número"), EditNumNF);
    linha->addStretch();
    return banda;
}

QGroupBox* TFormEntradaNF::CriaPanelCFOP()
{
    QGroupBox* banda = Banda(this, "PanelCFOP");
    auto* linha = new QHBoxLayout(banda);
    EditCFOP = Edit(banda, "EditCFOP", 50);
    LabelDescCFOP = new QLabel(banda);
    LabelDescCFOP->setObjectName(QStringLiteral("LabelDescCFOP"));
    LabelDescCFOP->setWordWrap(true);
    EditUFConsumo = Edit(banda, "EditUFConsumo", 40);
    Rotulado(linha, QStringLiteral("CFOP"), EditCFOP);
    linha->addWidget(LabelDescCFOP, 1);
    Rotulado(linha, QStringLiteral("UF de Consumo"), EditUFConsumo);
    return banda;
}

QGroupBox* TFormEntradaNF::CriaPanelForCli()
{
    QGroupBox* banda = Banda(this, "PanelForCli", QStringLiteral("Fornecedor / Cliente"));
    auto* linhas = new QVBoxLayout(banda);
    auto* linha1 = new QHBoxLayout;
    auto* linha2 = new QHBoxLayout;
    linhas->addLayout(linha1);
    linhas->addLayout(linha2);
    EditCNPJ = Edit(banda, "EditCNPJ", 130);
    EditUF = Edit(banda, "EditUF", 40);
    EditIE = Edit(banda, "EditIE", 130);
    EditCategoria = Edit(banda, "EditCategoria");
    EditRazSocial = Edit(banda, "EditRazSocial");
    // These fields take no typing: they are filled only by choosing a record through Localizar or
    // Novo.
    for (QLineEdit* e : {EditCNPJ, EditUF, EditIE, EditCategoria, EditRazSocial})
        e->setReadOnly(true);
    ButtonLocForCli = CriaBotao(banda, "ButtonLocForCli", QStringLiteral("Locali&zar"));
    ButtonNovoForCli = CriaBotao(banda, "ButtonNovoForCli", QStringLiteral("No&vo"));
    Rotulado(linha1, QStringLiteral("CNPJ / CPF"), EditCNPJ);
    Rotulado(linha1, QStringLiteral("UF"), EditUF);
    Rotulado(linha1, QStringLiteral("Inscrição Estadual"), EditIE);
    Rotulado(linha1, QStringLiteral("Categoria"), EditCategoria, 1);
    Rotulado(linha2, QStringLiteral("Razão Social"), EditRazSocial, 1);
    // Bottom alignment puts the buttons level with the Razão Social edit instead of its caption
    // above it.
    linha2->addWidget(ButtonLocForCli, 0, Qt::AlignBottom);
    linha2->addWidget(ButtonNovoForCli, 0, Qt::AlignBottom);
    connect(ButtonLocForCli, &QPushButton::clicked, this, &TFormEntradaNF::LocalizaForCli);
    connect(ButtonNovoForCli, &QPushButton::clicked, this, &TFormEntradaNF::NovoForCli);
    return banda;
}

QGroupBox* TFormEntradaNF::CriaPanelTransportador()
{
    QGroupBox* banda = Banda(this, "PanelTransportador", QStringLiteral("Transportador"));
    auto* linha = new QHBoxLayout(banda);
    ComboBoxTipoFrete = new QComboBox(banda);
    ComboBoxTipoFrete->setObjectName(QStringLiteral("ComboBoxTipoFrete"));
    EditCNPJTransp = Edit(banda, "EditCNPJTransp", 130);
    EditUFTransp = Edit(banda, "EditUFTransp", 40);
    EditPlaca1 = Edit(banda, "EditPlaca1", 80);
    EditPlaca2 = Edit(banda, "EditPlaca2", 80);
    EditPlaca3 = Edit(banda, "EditPlaca3", 80);
    // The stretch of 1 gives the combo the spare width of the row.
    Rotulado(linha, QStringLiteral("Frete por conta"), ComboBoxTipoFrete, 1);
    Rotulado(linha, QStringLiteral("CNPJ / CPF"), EditCNPJTransp);
    Rotulado(linha, QStringLiteral("UF"), EditUFTransp);
    // Placas 2 and 3 get no caption of their own; they sit to the right of Placa 1, aligned to the
    // bottom so they line up with its edit rather than with its caption.
    auto* placas = new QHBoxLayout;
    placas->addWidget(EditPlaca2);
    placas->addWidget(EditPlaca3);
    Rotulado(linha, QStringLiteral("Placa(s) do Veículo"), EditPlaca1);
    linha->addLayout(placas);
    linha->setAlignment(placas, Qt::AlignBottom);
    return banda;
}

void TFormEntradaNF::DispoeBandas(std::initializer_list<QWidget*> bandas)
{
    // The bands' widget is not placed in the window yet; Liga puts it in the scroll area.
    FBandas = new QWidget(this);
    auto* v = new QVBoxLayout(FBandas);
    v->setContentsMargins(0, 0, 0, 0);
    for (QWidget* banda : bandas)
        v->addWidget(banda);
    // Created without a parent; Liga adds it to the window's layout.
    FBotoes = new QHBoxLayout;
    ButtonOK = CriaBotao(this, "ButtonOK", QStringLiteral("&OK"), QStringLiteral("Salvar Nota Fiscal"));
    ButtonLocalizar = CriaBotao(this, "ButtonLocalizar", QStringLiteral("&Localizar"), QStringLiteral("Localizar Nota Fiscal"));
    ButtonExcluir = CriaBotao(this, "ButtonExcluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir Nota Fiscal"));
    ButtonNovaNF = CriaBotao(this, "ButtonNovaNF", QStringLiteral("&Nova NF"), QStringLiteral("Nova Nota Fiscal"));
    ButtonCancelar = CriaBotao(this, "ButtonCancelar", QStringLiteral("&Cancelar"));
    ButtonFechar = CriaBotao(this, "ButtonFechar", QStringLiteral("&Fechar"));
    // The tab order starts with the bands in the order given, then the buttons are appended in the
    // order they appear in the row.
    QList<QWidget*> ordem(bandas);
    for (QPushButton* b : {ButtonOK, ButtonLocalizar, ButtonExcluir, ButtonNovaNF, ButtonCancelar, ButtonFechar}) {
        FBotoes->addWidget(b);
        ordem << b;
    }
    // Tab and Enter go down the bands as they stand, whatever order a
    // register made them in, and reach the buttons last
    OrdemTab(ordem);
}

// Must run after DispoeBandas: it connects the buttons made there and lays out FBandas and
// FBotoes.
void TFormEntradaNF::Liga(TEntradaNF& motor)
{
    FMotor = &motor;
    // Each click runs its engine action through Evento, so the screen is read before the action
    // and shown again after it.
    const auto liga = [this](QPushButton* botao, std::function<void()> acao) {
        connect(botao, &QPushButton::clicked, this, [this, acao = std::move(acao)] { Evento(acao); });
    };
    liga(ButtonOK, [this] { FMotor->OK(); });
    liga(ButtonLocalizar, [this] { FMotor->Localizar(); });
    liga(ButtonExcluir, [this] { FMotor->Excluir(); });
    liga(ButtonNovaNF, [this] { FMotor->NovaNF(); });
    liga(ButtonCancelar, [this] { FMotor->Cancelar(); });
    // The engine's answer is kept in a local, and the window closes with mrClose only when the
    // answer is true and Evento has finished refreshing the screen.
    connect(ButtonFechar, &QPushButton::clicked, this, [this] {
        bool fecha = false;
        Evento([&] { fecha = FMotor->Fechar(); });
        if (fecha)
            SetModalResult(mrClose);
    });
    // FormShow runs this each time the window is shown.
    AoMostrar([this] { FMotor->Inicia(); });
    TFormEntrada::Liga(motor);
    // laid out once the lists hold their items: a list keeps the width it
    // had when first measured
    auto* janela = new QVBoxLayout(this);
    // The stretch of 1 gives the scroll area all the spare height; the row of buttons keeps its
    // own height.
    janela->addWidget(new TAreaCampos(FBandas, this), 1);
    janela->addLayout(FBotoes);
}

// Only one field is watched; a later call replaces both the field and the action. Until this is
// called FCampoSeletor is null, so the filter never opens a picker.
void TFormEntradaNF::SeletorNoCampo(QLineEdit* campo, std::function<void()> abre)
{
    FCampoSeletor = campo;
    FAbreSeletor = std::move(abre);
}

bool TFormEntradaNF::eventFilter(QObject* objeto, QEvent* evento)
{
    // Every event of the program passes here while the window is shown. The
    // click or key that opens the picker is used up: the picker, shown from
    // here, joins the program's event filters ahead of this window, which
    // would otherwise see the same event once more and open it again.
    if (objeto == FCampoSeletor && FCampoSeletor->isEnabled() && AbreSeletor(FCampoSeletor, evento)) {
        // The picker runs through Evento, so the screen is read before it opens and shown again
        // after it closes.
        Evento(FAbreSeletor);
        return true;
    }
    return TFormEntrada::eventFilter(objeto, evento);
}

void TFormEntradaNF::LocalizaForCli()
{
    // The selection window lives in an inner scope so it is destroyed before the engine is given
    // the record, which is read from VarGlobal.SelRegForCli.
    int resultado;
    {
        TFormSelForCli sel(this);
        sel.SetHabilitaNovo(true);
        resultado = ExecutaModal(sel);
    }
    // Any result other than mrOk leaves the engine's counterpart unchanged.
    if (resultado == mrOk)
        Evento([this] { FMotor->EscolheForCli(VarGlobal.SelRegForCli); });
}

// Same path as LocalizaForCli, with the window that adds a new client or supplier in place of the
// selection window.
void TFormEntradaNF::NovoForCli()
{
    int resultado;
    {
        TFormNewForCli novo(this);
        resultado = ExecutaModal(novo);
    }
    if (resultado == mrOk)
        Evento([this] { FMotor->EscolheForCli(VarGlobal.SelRegForCli); });
}
