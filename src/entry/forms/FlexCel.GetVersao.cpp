/*
 * A small dialog that picks the spreadsheet version used by the export. Two radio buttons carry
 * ids 0 and 1. OK turns the checked id into "11.0" or "12.0" in VersaoExcel, and Cancelar clears
 * it. InstalaFormGetVersaoExcel registers a callback that shows the dialog modally and passes the
 * chosen version back to the caller.
 */
#include "FlexCel.GetVersao.h"

#include "FlexCel.Util.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormGetVersaoExcel::TFormGetVersaoExcel(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormGetVersaoExcel"));
    setWindowTitle(QStringLiteral("Selecionar Versao do Excel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    RadioGroup = new QGroupBox(this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    Itens = new QButtonGroup(this);
    auto* itens = new QVBoxLayout(RadioGroup);
    const QString textos[] = {QStringLiteral("Versao 11.0 - Excel 2003 - XLS"),
                              QStringLiteral("Versao 12.0 - Excel 2007 - XLSX")};
    // Each button's id equals its index in textos, so ItemIndex, which reads checkedId, gives that
    // index directly.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(textos[i], RadioGroup);
        Itens->addButton(r, i);
        itens->addWidget(r);
    }
    // One item is checked from the start, so with the group's exclusive buttons OK always finds a
    // checked id.
    SetItemIndex(0);
    v->addWidget(RadioGroup);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);
    // as wide as its caption
    const QMargins margens = v->contentsMargins();
    // The spacer is the caption width minus the left and right margins. With the fixed size
    // constraint, the dialog is therefore never narrower than its title. For example, a 300-pixel
    // caption with 11-pixel margins gives a 278-pixel spacer.
    v->addSpacerItem(new QSpacerItem(LarguraDoTitulo(*this) - margens.left() - margens.right(), 0,
                                     QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormGetVersaoExcel::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormGetVersaoExcel::ButtonCancelarClick);
}

TFormGetVersaoExcel::~TFormGetVersaoExcel() = default;

int TFormGetVersaoExcel::ItemIndex() const { return Itens->checkedId(); }

// indice must be 0 or 1, the ids given in the constructor.
void TFormGetVersaoExcel::SetItemIndex(int indice) { Itens->button(indice)->setChecked(true); }

void TFormGetVersaoExcel::ButtonOKClick()
{
    // Any id other than 0 gives "12.0".
    VersaoExcel = ItemIndex() == 0 ? QStringLiteral("11.0") : QStringLiteral("12.0");
    SetModalResult(mrOk);
}

void TFormGetVersaoExcel::ButtonCancelarClick()
{
    VersaoExcel.clear();
    SetModalResult(mrCancel);
}

void InstalaFormGetVersaoExcel()
{
    DefinePerguntaVersaoExcel([](QString& versao) {
        TFormGetVersaoExcel form;
        // Any result other than OK, which includes Cancelar and the close box, returns false and
        // leaves versao untouched.
        if (ExecutaModal(form) != mrOk)
            return false;
        versao = form.VersaoExcel;
        return true;
    });
}
