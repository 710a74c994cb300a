#pragma once
// Base of the program's windows and the form runner.

#include <QDialog>
#include <QMenu>
#include <functional>

// A window of the program. Like every window it may carry a popup menu; the
// form runner gives it the owner's when it has none.
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;
};

// Popup menu of a window (any QWidget: the main window has one too).
QMenu* PopupMenu(const QWidget* janela);
void SetPopupMenu(QWidget* janela, QMenu* menu);

// Runs a window modally and answers its result. Tests replace the runner with
// one that plays the user and closes the window.
using TExecucaoModal = std::function<int(QDialog&)>;
TExecucaoModal DefineExecucaoModal(TExecucaoModal execucao);
int ExecutaModal(QDialog& janela);

// Creates a window of the class, gives it the owner's popup menu when it has
// none, shows it modally and frees it (also when showing it raised an error).
// The modal result is not used.
template <typename TForm>
void ExecutaForm(QWidget* owner)
{
    TForm form;
    if (!PopupMenu(&form) && owner)
        SetPopupMenu(&form, PopupMenu(owner));
    ExecutaModal(form);
}

// Gives the window a sizeable border with minimise and maximise, maximised.
void MaximizaForm(QWidget* janela);
