/*
 * Editor of percentages by state for two origins. For "A" (national) and "B" (imported), the
 * constructor builds a header with a total and a grid holding one edit per state of TClaPercUF.
 * Each edit is named "CE" + state + origin letter, and Edit finds an edit by that name, mapping
 * origin "0" to A and "1" to B. Finishing any edit recomputes the total of its section.
 * ExecutaPercUF copies a table into the edits, shows the dialog, and copies the edits back only
 * after OK.
 */
#include "QNPercUF.h"

#include "QNFormEntrada.h"
#include "TCurrencyEdit.h"
#include "TValor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString TextoTotal(double total) { return QStringLiteral("Total: ") + RealParaTexto(total, u',') + QStringLiteral(" %"); }

}  // namespace

TFormPercUF::TFormPercUF(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPercUF"));
    setWindowTitle(QStringLiteral("Percentual do Produto por UF de Origem"));
    auto* v = new QVBoxLayout(this);
    PanelProd = new QLabel(this);
    PanelProd->setObjectName(QStringLiteral("PanelProd"));
    PanelProd->setAlignment(Qt::AlignCenter);
    PanelProd->setFrameShape(QFrame::Panel);
    v->addWidget(PanelProd);
    // A default TClaPercUF is used only for its list of states and their order.
    const TClaPercUF estados;
    for (const char* origem : {"A", "B"}) {
        const bool nacional = origem[0] == 'A';
        auto* cabecalho = new QFrame(this);
        cabecalho->setObjectName(nacional ? QStringLiteral("PanelCabA") : QStringLiteral("PanelCabB"));
        cabecalho->setFrameShape(QFrame::Panel);
        auto* linha = new QHBoxLayout(cabecalho);
        linha->addWidget(new QLabel(nacional ? QStringLiteral("Nacional") : QStringLiteral("Importado"), cabecalho));
        linha->addStretch();
        auto* total = new QLabel(cabecalho);
        total->setObjectName(nacional ? QStringLiteral("LabelTotA") : QStringLiteral("LabelTotB"));
        linha->addWidget(total);
        auto* painel = new QWidget(this);
        painel->setObjectName(nacional ? QStringLiteral("PanelPercNac") : QStringLiteral("PanelPercImp"));
        auto* grade = new QGridLayout(painel);
        for (int i = 0; i < estados.X.size(); ++i) {
            const QString uf = estados.X.at(i).UF;
            // The name built here is what Edit later looks up with findChild.
            auto* edit = CriaNumero(painel, ("CE" + uf + QLatin1String(origem)).toLatin1().constData(), 70);
            edit->SetDecimalPlaces(4);
            // Four decimals are kept but only two are shown.
            edit->SetDisplayFormat(QStringLiteral("##,#0.00"));
            auto* rotulo = new QLabel(uf, painel);
            rotulo->setBuddy(edit);
            // three rows, filled down each column
            grade->addWidget(rotulo, i % 3, (i / 3) * 2);
            grade->addWidget(edit, i % 3, (i / 3) * 2 + 1);
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, nacional] { nacional ? AtualizaTotalA() : AtualizaTotalB(); });
        }
        v->addWidget(cabecalho);
        v->addWidget(painel);
        if (nacional) {
            PanelCabA = cabecalho;
            LabelTotA = total;
            PanelPercNac = painel;
        } else {
            PanelCabB = cabecalho;
            LabelTotB = total;
            PanelPercImp = painel;
        }
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {ok, cancelar}) {
        // With auto-default off, Enter in an edit does not press OK or Cancelar.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Called only after every edit and both total labels exist.
    Clear();
}

TCurrencyEdit* TFormPercUF::Edit(const QString& origem, const QString& uf) const
{
    // Any origin other than "0" or "1" gives null, and so does a state with no edit; SetPerc then
    // does nothing and Perc returns 0.
    if (origem != QLatin1String("0") && origem != QLatin1String("1"))
        return nullptr;
    return findChild<TCurrencyEdit*>(QStringLiteral("CE") + uf + (origem == QLatin1String("0") ? u'A' : u'B'));
}

void TFormPercUF::SetPerc(const QString& aOrigemPR, const QString& aUFOrig, double aPerc)
{
    if (TCurrencyEdit* e = Edit(aOrigemPR, aUFOrig))
        e->SetValue(aPerc);
}

double TFormPercUF::Perc(const QString& aOrigemPR, const QString& aUFOrig) const
{
    const TCurrencyEdit* e = Edit(aOrigemPR, aUFOrig);
    return e ? e->Value() : 0;
}

void TFormPercUF::Clear()
{
    // Clears every TCurrencyEdit child, in both sections.
    for (TCurrencyEdit* e : findChildren<TCurrencyEdit*>())
        e->SetValue(0);
    FTotA = FTotB = 0;
    LabelTotA->setText(TextoTotal(0));
    LabelTotB->setText(TextoTotal(0));
}

void TFormPercUF::AtualizaTotalA()
{
    FTotA = 0;
    // Sums over the states of a default table, so a hidden section is still totalled.
    for (const auto& r : TClaPercUF().X)
        FTotA += Perc(QStringLiteral("0"), r.UF);
    LabelTotA->setText(TextoTotal(FTotA));
}

void TFormPercUF::AtualizaTotalB()
{
    FTotB = 0;
    for (const auto& r : TClaPercUF().X)
        FTotB += Perc(QStringLiteral("1"), r.UF);
    LabelTotB->setText(TextoTotal(FTotB));
}

void TFormPercUF::FormShow()
{
    // Totals are computed on the first show, after ExecutaPercUF has set the values, because
    // SetPerc does not update them.
    if (!bFirst)
        return;
    bFirst = false;
    AtualizaTotalA();
    AtualizaTotalB();
}

bool ExecutaPercUF(TClaPercUF& tabela, const QString& aCaption, bool abNac, bool abImp, QWidget* parent)
{
    TFormPercUF editor(parent);
    editor.PanelProd->setText(aCaption);
    // Hiding a section leaves its edits filled, so after OK their values are read back unchanged.
    for (QWidget* w : {editor.PanelCabA, editor.PanelPercNac})
        w->setVisible(abNac);
    for (QWidget* w : {editor.PanelCabB, editor.PanelPercImp})
        w->setVisible(abImp);
    for (const QNClaPercUF::TRecPerc& r : tabela.X) {
        editor.SetPerc(QStringLiteral("0"), r.UF, r.PercNac);
        editor.SetPerc(QStringLiteral("1"), r.UF, r.PercImp);
    }
    if (ExecutaModal(editor) != mrOk)
        return false;
    // Only states already in the table are written back, each one matched to its edit by state.
    for (QNClaPercUF::TRecPerc& r : tabela.X) {
        r.PercNac = editor.Perc(QStringLiteral("0"), r.UF);
        r.PercImp = editor.Perc(QStringLiteral("1"), r.UF);
    }
    return true;
}
