#pragma once
// Helpers of the window tests: the test plays the user in real windows.

#include "QNForm.h"

class QDialog;
class QWidget;

// Lets the queued events (a field's leave check, a first activation) run.
void Processa();
// Shows the window and makes it the active one.
void Ativa(QWidget& janela);
// Moves the focus (as Tab does) and lets the check of the field left run.
void Foca(QWidget* w);
// The ways the focus comes to a control of an active window, from the
// control before it: a click, Tab, Enter (as the program's Enter-as-Tab makes
// it), set by the program, the window's activation after the program set it
// while another window was active, and a popup closing after the program set
// it while the popup was open.
enum class TModoFoco { Mouse, Tab, Enter, Programa, Ativacao, Popup };
const char* NomeModoFoco(TModoFoco modo);
inline constexpr TModoFoco ModosFoco[] = {TModoFoco::Mouse,    TModoFoco::Tab,      TModoFoco::Enter,
                                          TModoFoco::Programa, TModoFoco::Ativacao, TModoFoco::Popup};
// The control before campo in the window's Tab order: the nearest one that
// takes the focus by Tab.
QWidget* ControleAnterior(QWidget* campo);
// Puts the focus on the control before campo, then brings it to campo the
// given way; false when it did not arrive.
bool TrazFoco(QWidget* campo, TModoFoco modo);
// Shows the window and lets it run until it closes (or a minute passes);
// answers its result.
int RodaAteFechar(QDialog& janela);

// Plays every modal window with the given function while it lives.
class TModalRoteiro {
public:
    explicit TModalRoteiro(TExecucaoModal f) : FAnterior(DefineExecucaoModal(std::move(f))) {}
    ~TModalRoteiro() { DefineExecucaoModal(FAnterior); }
    TModalRoteiro(const TModalRoteiro&) = delete;
    TModalRoteiro& operator=(const TModalRoteiro&) = delete;

private:
    TExecucaoModal FAnterior;
};
