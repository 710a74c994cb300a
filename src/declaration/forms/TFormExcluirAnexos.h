#pragma once
// "Excluir Anexos": deletes the generated annexes of one reference month, or
// of every month ("Todos"), from the informant's database.

#include "QNForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

class TFormExcluirAnexos : public TFormBase {
    Q_OBJECT
public:
    explicit TFormExcluirAnexos(QWidget* parent = nullptr);
    ~TFormExcluirAnexos() override;

    QLabel* Label1;
    QComboBox* ComboBox;
    QPushButton* ButtonOK;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar;

    // "Todos" and then the months with annexes, oldest first ("mm / yyyy");
    // nothing when there are none.
    void CarregaMesesAnexos();
    void ButtonOKClick();
};
