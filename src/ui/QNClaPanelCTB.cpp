/*
 * Shows the informant's state, CNPJ or CPF, state registration and company name as one row of
 * labels in a fixed 40-pixel raised frame. Atualizar clears the row, fills the caption and value
 * labels, then lays them out with Posiciona, and resizeEvent repeats that layout so the row stays
 * vertically centred.
 */
#include "QNClaPanelCTB.h"

#include "QNMaskUtils.h"
#include "QNUtilQN.h"

#include <QLabel>

namespace {
// Every label of the strip uses 10-point Liberation Sans; value labels are bold and caption labels
// are not.
QLabel* NovoRotulo(QWidget* pai, bool negrito)
{
    auto* l = new QLabel(pai);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(10);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}
} // namespace

TClaPanelCTB::TClaPanelCTB(QWidget* owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("PanelCTB"));
    setFixedHeight(40);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    FLabelUF = NovoRotulo(this, false);
    FLabelCNPJ = NovoRotulo(this, false);
    FLabelIE = NovoRotulo(this, false);
    FUF = NovoRotulo(this, true);
    FCNPJ = NovoRotulo(this, true);
    FIE = NovoRotulo(this, true);
    FRazSocial = NovoRotulo(this, true);
}

void TClaPanelCTB::Clear()
{
    for (QLabel* l : {FLabelUF, FLabelCNPJ, FLabelIE, FUF, FCNPJ, FIE, FRazSocial})
        l->clear();
}

void TClaPanelCTB::Atualizar(const QString& aUF, const QString& aIE, const QString& aCNPJ,
                             const QString& aCPF, const QString& aRazSocial)
{
    // Clearing first leaves the document caption and value blank when neither a CNPJ nor a CPF is
    // given.
    Clear();
    FLabelUF->setText(QStringLiteral("UF:"));
    FUF->setText(aUF);
    if (!aCNPJ.isEmpty()) {
        FLabelCNPJ->setText(QStringLiteral("CNPJ:"));
        FCNPJ->setText(FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), aCNPJ));
    }
    // This test runs after the CNPJ one, so when both are given the CPF caption and mask win.
    if (!aCPF.isEmpty()) {
        FLabelCNPJ->setText(QStringLiteral("CPF:"));
        FCNPJ->setText(FormatMaskText(QStringLiteral("999.999.999-99;0"), aCPF));
    }
    FLabelIE->setText(QStringLiteral("Inscrição Estadual: "));
    if (!aIE.isEmpty())
        FIE->setText(FormataIE(aUF, aIE));
    FRazSocial->setText(aRazSocial);
    Posiciona();
}

void TClaPanelCTB::resizeEvent(QResizeEvent* evento)
{
    QFrame::resizeEvent(evento);
    Posiciona();
}

void TClaPanelCTB::Posiciona()
{
    // adjustSize widens each label to fit its new text; without it a longer text would be cut at
    // the label's old width.
    for (QLabel* l : {FLabelUF, FLabelCNPJ, FLabelIE, FUF, FCNPJ, FIE, FRazSocial})
        l->adjustSize();
    auto larg = [](QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()); };
    auto poe = [this](QLabel* l, int x) { l->move(x, (height() - l->fontMetrics().height()) / 2); };
    poe(FLabelUF, 10);
    poe(FUF, larg(FLabelUF) + 15);
    // Each label is placed after the text width of the one before it, not its widget width. With
    // "UF:" 20 pixels wide and "SP" 18, the state value goes at 35 and the document caption at 78.
    const int doc = larg(FLabelUF) + larg(FUF) + 40;
    poe(FLabelCNPJ, doc);
    poe(FCNPJ, doc + larg(FLabelCNPJ) + 5);
    const int ie = FCNPJ->x() + larg(FCNPJ) + 25;
    poe(FLabelIE, ie);
    poe(FIE, ie + larg(FLabelIE) + 5);
    poe(FRazSocial, FIE->x() + larg(FIE) + 25);
}
