#include "QNEnterAsTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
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
    if (qobject_cast<QAbstractButton*>(foco) || qobject_cast<QTextEdit*>(foco) ||
        qobject_cast<QPlainTextEdit*>(foco))
        return false;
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
