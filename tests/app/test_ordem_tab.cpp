// The keyboard road through every window of the program. From the control
// that has the focus when the window first opens, Tab (and Enter, which the
// program turns into Tab) goes through the window in the order its controls
// stand: every field before the window's main button (unless the field lies
// below it, under a toolbar), the bands (group boxes) stacked one under the
// other from top to bottom, and from one field to the next no step back up
// to the left, as reading goes along a row or down a column. Buttons between
// the fields keep the place their window gives them.
//
// A window may put the focus first on a control below others (the grid of a
// search window, under its filters): Tab reaches the controls above that one
// after wrapping round to the top, past the buttons, and they are held to
// the order among themselves only.

#include "ApoioJanelas.h"
#include "JanelasPrograma.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A control Tab stops at when it is enabled: it takes the focus by Tab, is
// shown with its window, belongs to it and is not reached through another
// control (a focus proxy). Disabled controls count too: the window enables
// them as the user goes, in the place they hold.
bool ParadaTab(const QWidget* w, const QWidget* janela)
{
    return w->window() == janela && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           w->isVisibleTo(janela);
}

// The controls in the order Tab reaches them, from inicio round to it.
QList<QWidget*> Paradas(QWidget* janela, QWidget* inicio)
{
    QList<QWidget*> paradas;
    if (ParadaTab(inicio, janela))
        paradas << inicio;
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain())
        if (ParadaTab(w, janela))
            paradas << w;
    return paradas;
}

// A field, as opposed to a command button: a check box or a radio button is
// a field.
bool Campo(const QWidget* w)
{
    const auto* botao = qobject_cast<const QAbstractButton*>(w);
    return !botao || qobject_cast<const QCheckBox*>(botao) || qobject_cast<const QRadioButton*>(botao);
}

std::string Nome(const QWidget* w)
{
    QString nome = w->objectName();
    if (nome.isEmpty())
        if (const auto* botao = qobject_cast<const QAbstractButton*>(w))
            nome = botao->text();
    if (nome.isEmpty())
        if (const auto* grupo = qobject_cast<const QGroupBox*>(w))
            nome = grupo->title();
    if (nome.isEmpty() && w->parentWidget())
        return Nome(w->parentWidget()) + "/" + w->metaObject()->className();
    return nome.toStdString();
}

QRect NaJanela(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

bool Acima(const QWidget* a, const QWidget* b) { return NaJanela(a).bottom() < NaJanela(b).top(); }

// The bands of the window in the order Tab first enters them.
QList<QGroupBox*> BandasNaOrdem(const QList<QWidget*>& paradas, const QWidget* janela)
{
    QList<QGroupBox*> bandas;
    for (QWidget* w : paradas)
        for (QWidget* p = w; p && p != janela; p = p->parentWidget())
            if (auto* banda = qobject_cast<QGroupBox*>(p); banda && !bandas.contains(banda))
                bandas << banda;
    return bandas;
}

using TOrdemTab = TJanelasPrograma;

}  // namespace

TEST_F(TOrdemTab, CadaJanelaPercorreSeusCamposNaOrdemEmQueEstao)
{
    // a window the one under test opens is not part of it
    TModalRoteiro modal([](QDialog&) { return int(QDialog::Rejected); });
    for (const TJanela& j : JanelasDoPrograma()) {
        SCOPED_TRACE(j.Classe);
        std::unique_ptr<QWidget> janela = j.CriaJanela();
        Ativa(*janela);
        // at its whole height: no field scrolled away under the buttons
        janela->resize(janela->size().expandedTo(janela->sizeHint()));
        Processa();
        QWidget* inicio = QApplication::focusWidget();
        if (!inicio || inicio->window() != janela.get())
            inicio = janela.get();
        const QList<QWidget*> paradas = Paradas(janela.get(), inicio);
        // reached by wrapping round to the top
        const auto antesDoInicio = [&](const QWidget* w) { return inicio != janela.get() && Acima(w, inicio); };

        // the fields above the main button (a toolbar's lies above them)
        QWidget* botao = ComandoDe(*janela, QString::fromUtf8(j.Botao)).Dono;
        if (const qsizetype ok = paradas.indexOf(botao); ok >= 0) {
            for (qsizetype i = ok + 1; i < paradas.size(); ++i) {
                QWidget* w = paradas[i];
                EXPECT_FALSE(Campo(w) && !Acima(botao, w) && !antesDoInicio(w)) << Nome(w) << " after " << j.Botao;
            }
        }

        const QList<QGroupBox*> bandas = BandasNaOrdem(paradas, janela.get());
        for (qsizetype i = 0; i < bandas.size(); ++i) {
            for (qsizetype k = 0; k < i; ++k) {
                if (bandas[i]->isAncestorOf(bandas[k]) || bandas[k]->isAncestorOf(bandas[i]) ||
                    (antesDoInicio(bandas[i]) && !antesDoInicio(bandas[k])))
                    continue;
                EXPECT_FALSE(Acima(bandas[i], bandas[k]))
                    << "band " << Nome(bandas[i]) << " reached after " << Nome(bandas[k]) << ", below it";
            }
        }

        QWidget* de = nullptr;
        for (QWidget* para : paradas) {
            if (!Campo(para))
                continue;
            if (de && !(antesDoInicio(para) && !antesDoInicio(de))) {
                EXPECT_FALSE(Acima(para, de) && NaJanela(para).left() < NaJanela(de).left())
                    << "from " << Nome(de) << " back up to " << Nome(para);
            }
            de = para;
        }
    }
}
