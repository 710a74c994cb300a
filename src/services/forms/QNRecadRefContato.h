#pragma once
// "Contato / Responsável": one contact person of the registration. Cadastrar
// checks the five fields and closes with OK; the caller takes the values.
// Also the telephone field's mask, shared with the registration form.

#include "QNForm.h"

class QPushButton;
class TMaskEdit;

// Telephone mask by the count of digits: 11 "(99) 9 9999-9999", 10
// "(99) 9999-9999". Entering the field removes the mask and selects the text.
void MascaraFoneEntra(TMaskEdit* fone);
// At activation: the mask of 10 or 11 digits, none for any other count.
void MascaraFoneAtiva(TMaskEdit* fone);
// On leaving: the mask of 10 or 11 digits; no digits leave the field as it
// is; another count shows "Número inválido" and keeps the focus (false).
bool MascaraFoneSai(TMaskEdit* fone);

class TFormRecadRefContato : public TFormBase {
    Q_OBJECT
public:
    explicit TFormRecadRefContato(QWidget* parent = nullptr);
    ~TFormRecadRefContato() override;

    TMaskEdit* MaskEditCPF;
    TMaskEdit* EditNome;
    TMaskEdit* EditEmail;
    TMaskEdit* EditCargo;
    TMaskEdit* MaskEditFone;
    QPushButton* SpeedButtonOK;
    QPushButton* SpeedButtonCancelar;

    void SpeedButtonOKClick();
    void SpeedButtonCancelarClick();

protected:
    void FormActivate() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool FAtivado = false;
};
