#pragma once
// "Selecionar Versao do Excel": asked at an export when the machine has no
// spreadsheet program. OK gives "11.0" or "12.0" by the item chosen;
// Cancelar (or the close box) gives an empty version.

#include "QNForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QStatusBar;

class TFormGetVersaoExcel : public TFormBase {
    Q_OBJECT
public:
    explicit TFormGetVersaoExcel(QWidget* parent = nullptr);
    ~TFormGetVersaoExcel() override;

    QGroupBox* RadioGroup;
    QButtonGroup* Itens;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    QString VersaoExcel;

    int ItemIndex() const;
    void SetItemIndex(int indice);
    void ButtonOKClick();
    void ButtonCancelarClick();
};

// Makes the export ask through this dialog (at program start).
void InstalaFormGetVersaoExcel();
