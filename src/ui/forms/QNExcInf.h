#pragma once
// The identification of the open informant, shown before it is deleted; OK
// asks twice and closes with mrOk only after two Yes answers.

#include "QNForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TCamposInformante;

class TFormExcluirInformante : public TFormBase {
    Q_OBJECT
public:
    explicit TFormExcluirInformante(QWidget* parent = nullptr);
    ~TFormExcluirInformante() override;

    QLineEdit* EditRazSocial;
    QLineEdit* EditCNPJ;
    QLineEdit* EditIE;
    QLineEdit* EditEndereco;
    QLineEdit* EditBairro;
    QLineEdit* EditMunicipio;
    QLineEdit* EditUF;
    QLineEdit* EditCep;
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

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;

private:
    TCamposInformante* FCampos;
};
