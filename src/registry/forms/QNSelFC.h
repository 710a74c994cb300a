#pragma once
// Search grid of the informant's clients and suppliers, by the beginning of
// the razão social, the IE or the CNPJ; the row picked comes back in
// VarGlobal.SelRegForCli. The rows are read as the grid shows them, and a
// title click orders them through the database (a paged query).

#include "QNForm.h"
#include "TFBQueryPaginada.h"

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

    TFBQueryPaginada& Query() { return FQry; }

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

    TFBQueryPaginada FQry;
    bool FHabilitaNovo = false;
};
