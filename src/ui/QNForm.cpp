#include "QNForm.h"

#include <QContextMenuEvent>
#include <QPointer>
#include <QVariant>

namespace {
const char* const PropPopup = "quarnPopupMenu";
TExecucaoModal execucaoModal;
} // namespace

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

void TFormBase::contextMenuEvent(QContextMenuEvent* evento)
{
    if (QMenu* menu = PopupMenu(this)) {
        menu->exec(evento->globalPos());
        evento->accept();
        return;
    }
    QDialog::contextMenuEvent(evento);
}

QMenu* PopupMenu(const QWidget* janela)
{
    if (!janela)
        return nullptr;
    return qobject_cast<QMenu*>(janela->property(PropPopup).value<QObject*>());
}

void SetPopupMenu(QWidget* janela, QMenu* menu)
{
    janela->setProperty(PropPopup, QVariant::fromValue<QObject*>(menu));
}

TExecucaoModal DefineExecucaoModal(TExecucaoModal execucao)
{
    TExecucaoModal anterior = std::move(execucaoModal);
    execucaoModal = std::move(execucao);
    return anterior;
}

int ExecutaModal(QDialog& janela)
{
    if (execucaoModal)
        return execucaoModal(janela);
    return janela.exec();
}

void MaximizaForm(QWidget* janela)
{
    janela->setWindowFlags(janela->windowFlags() | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint);
    if (auto* dialogo = qobject_cast<QDialog*>(janela))
        dialogo->setSizeGripEnabled(true);
    janela->showMaximized();
}
