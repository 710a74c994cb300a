#pragma once
// Search grid of the informant's clients and suppliers, by the beginning of
// the razão social, the IE or the CNPJ; the row picked comes back in
// VarGlobal.SelRegForCli.

#include "QNForm.h"
#include "TFBQuery.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDBGrid;

class TFormSelForCli : public TFormBase {
    Q_OBJECT
public:
    explicit TFormSelForCli(QWidget* parent = nullptr);
    ~TFormSelForCli() override;

    // Offers Novo, the quick add; off unless the caller turns it on.
    bool HabilitaNovo() const { return FHabilitaNovo; }
    void SetHabilitaNovo(bool valor);

    // Search kinds of "Localizar por".
    enum TLocalizarPor { lpRazSocial, lpIE, lpCNPJ };
    TLocalizarPor LocalizarPor() const;
    void SetLocalizarPor(TLocalizarPor valor);

    // Reads the list again for the search kind and text.
    void Consulta();

    TFBQuery& Query() { return FQry; }

    TDBGrid* DBGrid;
    QRadioButton* RadioRazSocial;
    QRadioButton* RadioIE;
    QRadioButton* RadioCNPJ;
    QLineEdit* EditTexto;
    QToolButton* ButtonPrimeiro;
    QToolButton* ButtonAnterior;
    QToolButton* ButtonProximo;
    QToolButton* ButtonUltimo;
    QPushButton* ButtonOK;
    QPushButton* ButtonNovo;
    QPushButton* ButtonCancelar;

    void ButtonOKClick();
    void ButtonNovoClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;

private:
    void MudouLocalizarPor(bool marcado);

    TFBQuery FQry;
    bool FHabilitaNovo = false;
};
