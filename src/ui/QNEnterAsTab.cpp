#include "QNEnterAsTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

TEnterAsTab::TEnterAsTab(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

TEnterAsTab::~TEnterAsTab()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TEnterAsTab::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    QWidget* foco = QApplication::focusWidget();
    if (!foco || alvo != foco)
        return false;
    if (qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco))
        return false;
    // A button is pressed, whatever its default settings; a check box or a
    // radio button is left like any other control.
    if (auto* botao = qobject_cast<QAbstractButton*>(foco);
        botao && !qobject_cast<QCheckBox*>(foco) && !qobject_cast<QRadioButton*>(foco)) {
        if (botao->isEnabled())
            botao->click();
        return true;
    }
    if (auto* grade = qobject_cast<QAbstractItemView*>(foco)) {
        QAbstractItemModel* modelo = grade->model();
        if (!modelo)
            return true;
        QModelIndex atual = grade->currentIndex();
        const int colunas = modelo->columnCount();
        int linha = atual.isValid() ? atual.row() : 0;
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
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(foco, &tab);
    return true;
}
