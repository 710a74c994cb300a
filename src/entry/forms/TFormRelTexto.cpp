/*
 * The text-report windows share one frame: a fixed-size dialog whose subclasses add rows to
 * Filtros in their constructors and override Relatorio. OK asks Relatorio for a report definition,
 * runs it through ExecutaRelTexto and then closes or stays open according to the result and the
 * FicaAberto and FechaAoCancelar hooks. The period windows share TFormRelMesAno, driven by a
 * static TDefFormRelMesAno. The date windows share TFormRelDatas, whose Datas reads both dates or
 * stops with a message. On its first show the frame moves the focus to the first filter.
 */
#include "TFormRelTexto.h"

#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNRelCadastro.h"
#include "QNRelOC.h"
#include "QNSysUtils.h"
#include "TDateEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <utility>

// ---------------------------------------------------------------- the frame

TFormRelTexto::TFormRelTexto(const QString& caption, QWidget* parent) : TFormBase(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    Filtros = new QFormLayout;
    v->addLayout(Filtros);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);
    // The window takes the layout's size hint and cannot be resized, so the rows that subclasses
    // add later make it grow; this needs the layout already set on the window by the QVBoxLayout
    // above.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    DefineBotaoCancelar(ButtonCancelar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormRelTexto::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormRelTexto::ButtonCancelarClick);
}

void TFormRelTexto::showEvent(QShowEvent* evento)
{
    // the filters, made by each report after the frame, follow the buttons in
    // the focus chain: Tab goes from the last to OK, but the window opens in
    // the first
    if (!std::exchange(FFocoInicial, true)) {
        // std::exchange sets the flag and returns its old value, so only the first show searches.
        // The filters, created after the buttons, follow Cancelar in the chain. The walk ends back
        // at the window, so a window with no filter (TFormRelForCli) keeps its default focus.
        for (QWidget* w = ButtonCancelar->nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
                w->isVisibleTo(this)) {
                // The first widget that Tab itself would stop at: it takes tab focus, has no
                // proxy, and is enabled and visible.
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    // The base handler still runs on every show.
    TFormBase::showEvent(evento);
}

void TFormRelTexto::ButtonOKClick()
{
    TDefRelTexto def;
    // A refusal has already shown its own message; nothing runs and the window stays as it is.
    if (!Relatorio(def))
        return;
    const TResultadoRel r = ExecutaRelTexto(def, this);
    // Printed closes unless FicaAberto; cancelled closes only when FechaAoCancelar, which is
    // TFormRelQ3A11A alone among these forms. Any other result leaves the window open.
    if ((r == TResultadoRel::Impresso && !FicaAberto()) || (r == TResultadoRel::Cancelado && FechaAoCancelar()))
        close();
}

void TFormRelTexto::ButtonCancelarClick() { close(); }

// ---------------------------------------------------------------- one period

namespace {

// Each definition holds the caption, whether the period is checked on leaving it, and a function
// from the period text to the report definition. They live at namespace scope because the forms
// keep references to them.
const TDefFormRelMesAno DefOCA5 = {QStringLiteral("Relatório Operações Realizadas por Clientes -  Anexo V"), true,
                                   [](const QString& m) { return DefRelOC(TRelOC::A5, m); }};
const TDefFormRelMesAno DefOCA3 = {QStringLiteral("Relatório Operações Realizadas por Clientes - Anexo III"), true,
                                   [](const QString& m) { return DefRelOC(TRelOC::A3, m); }};
const TDefFormRelMesAno DefOCA3M = {QStringLiteral("Relatório Operações Realizadas por Clientes - Anexo III-M"), true,
                                    [](const QString& m) { return DefRelOC(TRelOC::A3M, m); }};
const TDefFormRelMesAno DefQ5A3 = {QStringLiteral("Relatório - Quadro 5 Anexo III"), true,
                                   [](const QString& m) { return DefRelQuadro(TRelQuadro::Q5A3, m); }};
const TDefFormRelMesAno DefQ4A11 = {QStringLiteral("Relatório - Quadro 4 Anexo XI"), true,
                                    [](const QString& m) { return DefRelQuadro(TRelQuadro::Q4A11, m); }};
const TDefFormRelMesAno DefQ3A11A = {QStringLiteral("Relatório - Quadro 3 Anexo 11A"), true,
                                     [](const QString& m) { return DefRelQuadro(TRelQuadro::Q3A11A, m); }};
// Unchecked, and it passes DefRelVarEstoque directly as the function.
const TDefFormRelMesAno DefVarEstoque = {QStringLiteral("Variação de Estoques"), false, DefRelVarEstoque};

} // namespace

TFormRelMesAno::TFormRelMesAno(const TDefFormRelMesAno& def, QWidget* parent)
    : TFormRelTexto(def.Caption, parent), FDef(def)
{
    MaskEditMesAno = CriaMaskEditMesAno(this);
    Filtros->addRow(QStringLiteral("Mês/Ano de Referência:"), MaskEditMesAno);
    if (FDef.Verifica)
        VerificaAoSair(MaskEditMesAno, [this] { return ErroMesAno(TextoMesAno(MaskEditMesAno)); });
}

bool TFormRelMesAno::Relatorio(TDefRelTexto& def)
{
    // The period is not re-checked here; any test is the on-leave one, and unchecked windows pass
    // the text as it is.
    def = FDef.Relatorio(TextoMesAno(MaskEditMesAno));
    return true;
}

TFormRelOCA5::TFormRelOCA5(QWidget* parent) : TFormRelMesAno(DefOCA5, parent) {}
TFormRelOCA3::TFormRelOCA3(QWidget* parent) : TFormRelMesAno(DefOCA3, parent) {}
TFormRelOCA3M::TFormRelOCA3M(QWidget* parent) : TFormRelMesAno(DefOCA3M, parent) {}
TFormRelQ5A3::TFormRelQ5A3(QWidget* parent) : TFormRelMesAno(DefQ5A3, parent) {}
TFormRelQ4A11::TFormRelQ4A11(QWidget* parent) : TFormRelMesAno(DefQ4A11, parent) {}
TFormRelQ3A11A::TFormRelQ3A11A(QWidget* parent) : TFormRelMesAno(DefQ3A11A, parent) {}
TFormRelVarEstoque::TFormRelVarEstoque(QWidget* parent) : TFormRelMesAno(DefVarEstoque, parent) {}

// ---------------------------------------------------------------- the register

TFormRelForCli::TFormRelForCli(QWidget* parent)
    : TFormRelTexto(QStringLiteral("Relatório Cliente / Fornecedor"), parent)
{
}

bool TFormRelForCli::Relatorio(TDefRelTexto& def)
{
    // No filters, so OK always reaches the report.
    def = DefRelForCli();
    return true;
}

// ---------------------------------------------------------------- a date range

TFormRelDatas::TFormRelDatas(const QString& caption, QWidget* parent) : TFormRelTexto(caption, parent)
{
    DateEditInic = new TDateEdit(this);
    DateEditInic->setObjectName(QStringLiteral("DateEditInic"));
    DateEditFim = new TDateEdit(this);
    DateEditFim->setObjectName(QStringLiteral("DateEditFim"));
    auto* datas = new QHBoxLayout;
    datas->addWidget(DateEditInic);
    datas->addWidget(new QLabel(QStringLiteral("a"), this));
    datas->addWidget(DateEditFim);
    Filtros->addRow(QStringLiteral("Período:"), datas);
}

bool TFormRelDatas::Datas(QDate& inicio, QDate& fim)
{
    const auto le = [](TDateEdit* e, const QString& mensagem, QDate& data) {
        TDateTime d = 0;
        // An empty field fails at once; otherwise every '_' is removed before parsing, and text
        // that still isn't a date fails too.
        if (!e->Vazio() && TryStrToDate(e->text().remove(u'_'), d)) {
            data = QDateFromDateTime(d);
            return true;
        }
        MsgInformacao(mensagem);
        e->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // && stops at the first failure: the final date isn't read and its message isn't shown while
    // the initial one is wrong, so the focus lands on the first bad field.
    return le(DateEditInic, QStringLiteral("Data inicial requerida!"), inicio) &&
           le(DateEditFim, QStringLiteral("Data final requerida!"), fim);
}

TFormRelEstoque::TFormRelEstoque(QWidget* parent) : TFormRelDatas(QStringLiteral("Estoques"), parent)
{
    CheckBoxByFornec = new QCheckBox(QStringLiteral("Listar por Fornecedor"), this);
    CheckBoxByFornec->setObjectName(QStringLiteral("CheckBoxByFornec"));
    // An empty label puts the box in the field column, under the dates.
    Filtros->addRow(QString(), CheckBoxByFornec);
}

bool TFormRelEstoque::Relatorio(TDefRelTexto& def)
{
    QDate inicio, fim;
    if (!Datas(inicio, fim))
        return false;
    // Both dates and the state of the box go into the definition.
    def = DefRelEstoque(inicio, fim, CheckBoxByFornec->isChecked());
    return true;
}

TFormRelGNRE::TFormRelGNRE(QWidget* parent) : TFormRelDatas(QStringLiteral("G N R E"), parent) {}

bool TFormRelGNRE::Relatorio(TDefRelTexto& def)
{
    QDate inicio, fim;
    if (!Datas(inicio, fim))
        return false;
    def = DefRelGNRE(inicio, fim);
    return true;
}
