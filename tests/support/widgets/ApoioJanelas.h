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
