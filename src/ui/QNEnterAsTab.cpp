/*
 * Turns Enter and Return into movement between controls for the whole application, using one
 * application-wide event filter. The focused control decides what happens: buttons are clicked,
 * multi-line editors and Qt's standard dialogs keep the key, grids move their current cell, and
 * any other control gets a synthetic Tab. A grid set up with EnterEscolhe is recognised by its
 * TEnterEscolhe child; application filters run before the grid's own filter, so TEnterAsTab lets
 * the key pass and that child chooses the row.
 */
#include "QNEnterAsTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

bool IsEnter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The grid's Enter handler, a child of the grid.
class TEnterEscolhe : public QObject {
public:
    TEnterEscolhe(QAbstractItemView* grade, std::function<void()> escolhe)
        : QObject(grade), FEscolhe(std::move(escolhe))
    {
        grade->installEventFilter(this);
    }

protected:
    // The key is swallowed after the callback runs, so the grid does not also act on Enter.
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (!IsEnter(evento))
            return false;
        FEscolhe();
        return true;
    }

private:
    std::function<void()> FEscolhe;
};

// Qt's standard dialogs (file, folder, text, font, colour, print, boxes) keep
// their own Enter: it accepts them.
bool DialogoPadrao(const QWidget* janela)
{
    for (const char* classe : {"QFileDialog", "QInputDialog", "QFontDialog", "QColorDialog", "QAbstractPrintDialog",
                               "QPageSetupDialog", "QMessageBox", "QProgressDialog", "QErrorMessage"})
        if (janela->inherits(classe))
            return true;
    return false;
}

bool EscolheComEnter(const QWidget* grade)
{
    for (const QObject* filho : grade->children())
        if (dynamic_cast<const TEnterEscolhe*>(filho))
            return true;
    return false;
}

} // namespace

void EnterEscolhe(QAbstractItemView* grade, std::function<void()> escolhe)
{
    // The handler is parented to the grid, so it is deleted together with the grid.
    new TEnterEscolhe(grade, std::move(escolhe));
}

TEnterAsTab::TEnterAsTab(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

TEnterAsTab::~TEnterAsTab()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TEnterAsTab::eventFilter(QObject* alvo, QEvent* evento)
{
    if (!IsEnter(evento))
        return false;
    QWidget* foco = QApplication::focusWidget();
    // An application filter sees the event for each receiver it passes through, so only its
    // delivery to the focused control is handled.
    if (!foco || alvo != foco || DialogoPadrao(foco->window()))
        return false;
    if (qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco))
        return false;
    // A button is pressed, whatever its default settings; a check box or a
    // radio button is left like any other control.
    if (auto* botao = qobject_cast<QAbstractButton*>(foco);
        botao && !qobject_cast<QCheckBox*>(foco) && !qobject_cast<QRadioButton*>(foco)) {
        // A disabled button still swallows Enter, so the focus does not move on.
        if (botao->isEnabled())
            botao->click();
        return true;
    }
    if (auto* grade = qobject_cast<QAbstractItemView*>(foco)) {
        if (EscolheComEnter(grade))
            return false;  // the grid's own handler chooses the row
        QAbstractItemModel* modelo = grade->model();
        if (!modelo)
            return true;
        QModelIndex atual = grade->currentIndex();
        const int colunas = modelo->columnCount();
        int linha = atual.isValid() ? atual.row() : 0;
        // Example with three columns and the cell at row 2, column 2: the column wraps to 0 and
        // the row becomes 3. If the model has three rows, a new row is appended; if insertRow
        // fails the row stays 2, so Enter wraps to the start of the last row.
        int coluna = atual.isValid() ? atual.column() + 1 : 0;
        if (coluna >= colunas) {
            coluna = 0;
            ++linha;
            if (linha >= modelo->rowCount() && !modelo->insertRow(modelo->rowCount()))
                linha = modelo->rowCount() - 1;
        }
        grade->setCurrentIndex(modelo->index(linha, coluna));
        return true;
    }
    // The synthetic Tab passes through the application's event filters like a typed one, so window
    // filters that watch Tab see it too.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(foco, &tab);
    return true;
}
