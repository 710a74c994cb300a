#pragma once
// Maintenance of the informant's clients and suppliers (TBFORCLI): the key
// is typed or picked from the selection grid, then the row is added, changed
// or deleted.

#include "QNBaseFC.h"

class QPushButton;

class TFormManuForCli : public TFormBaseForCli {
    Q_OBJECT
public:
    explicit TFormManuForCli(QWidget* parent = nullptr);
    ~TFormManuForCli() override;

    QPushButton* ButtonOK;
    QPushButton* ButtonLocalizar;
    QPushButton* ButtonCancelar;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonFechar;

    // Rows of TBFORCLI when the stage last changed.
    int QtdRec = 0;

    void ButtonOKClick();
    void ButtonLocalizarClick();
    void ButtonCancelarClick();
    void ButtonExcluirClick();

protected:
    void AoMudarEtapa() override;

private:
    // The rows of the key typed so far; exactly one fills every field.
    void PreencheSeUnico(const QString& sql, const TListaParams& valores);
    QString SaidaCNPJ();
    QString SaidaUF();
    QString SaidaIE();
};
