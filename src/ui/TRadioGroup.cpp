/*
 * Builds one radio button per item in a vertical layout and registers each in an exclusive button
 * group under its list index, so the group's checked id is the chosen index, or -1 with none
 * checked. The group's idClicked is forwarded as Click, which setChecked in SetItemIndex does not
 * emit.
 */
#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& itens, QWidget* parent)
    : QGroupBox(caption, parent), FGrupo(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* botao = new QRadioButton(itens.at(i), this);
        FGrupo->addButton(botao, i);
        layout->addWidget(botao);
    }
    connect(FGrupo, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

int TRadioGroup::ItemIndex() const { return FGrupo->checkedId(); }

void TRadioGroup::SetItemIndex(int indice)
{
    if (indice == ItemIndex())
        return;
    // An index with no button, such as -1 or Count(), falls through to unchecking them all.
    if (QAbstractButton* botao = FGrupo->button(indice)) {
        botao->setChecked(true);
        return;
    }
    // none: an exclusive group keeps one button checked
    FGrupo->setExclusive(false);
    for (QAbstractButton* b : FGrupo->buttons())
        b->setChecked(false);
    FGrupo->setExclusive(true);
}

QRadioButton* TRadioGroup::Botao(int indice) const { return qobject_cast<QRadioButton*>(FGrupo->button(indice)); }

int TRadioGroup::Count() const { return int(FGrupo->buttons().size()); }
