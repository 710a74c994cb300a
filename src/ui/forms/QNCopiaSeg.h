#pragma once
// "Cópia de Segurança": the whole program folder tree into one dated ZIP
// archive in a folder the user chooses outside the tree.

#include "QNForm.h"
#include "QNVar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// "copia_quarn_ctb_ddmmyyyy.zip" of the day.
QString GetNomeCopiaSeguranca(TDateTime hoje);
QString GetNomeCopiaSeguranca();

class TFormCopiaSeg : public TFormBase {
    Q_OBJECT
public:
    explicit TFormCopiaSeg(QWidget* parent = nullptr);
    ~TFormCopiaSeg() override;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* DirectoryEdit;
    QToolButton* ButtonPasta;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    bool bZipando = false;  // the archive is being written
    bool bCancel = false;   // the copy was cancelled
    QString sZipName;       // full name of the archive

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormActivate() override;

private:
    void EscolhePasta();
};
