#pragma once
// Identification of the informant: creates a new informant with its own
// database (bIsNovoID) or keeps the identification of the open one.

#include "QNForm.h"
#include "QNVar.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TCamposInformante;

class TFormIDCont : public TFormBase {
    Q_OBJECT
public:
    explicit TFormIDCont(QWidget* parent = nullptr);
    ~TFormIDCont() override;

    // Set before showing: true creates a new informant, false edits the open one.
    bool bIsNovoID = false;

    QLineEdit* EditCNPJ;
    QLineEdit* EditUF;
    QLineEdit* EditIE;
    QLineEdit* EditRazSocial;
    QLineEdit* EditEndereco;
    QLineEdit* EditBairro;
    QLineEdit* EditCep;
    QLineEdit* EditMunicipio;
    QLineEdit* EditFone;
    QLineEdit* EditEmail;
    QComboBox* ComboBoxCategoria;
    QLineEdit* EditContato;
    QLineEdit* EditCargoCT;
    QLineEdit* EditCPFCT;
    QLineEdit* EditRGCT;
    QLineEdit* EditUFRGCT;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;

private:
    // The checks of the OK command, in order; false after the first failure.
    bool VerificaObrigatorios();
    bool CriaInformante(const TRecInformante& digitado);
    void CarregaInformante();

    TCamposInformante* FCampos;
};
