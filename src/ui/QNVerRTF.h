#pragma once
// Rich-text viewer: a document positioned on a start text, with search, save
// and print. The document is read on the first activation only, so the place
// reached by a search stays when the window is activated again.

#include "QNForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;
class QToolButton;

// Find dialog of the editor: stays open while the user searches on.
class TFormLocalizarRTF : public QDialog {
    Q_OBJECT
public:
    explicit TFormLocalizarRTF(QWidget* parent = nullptr);

    QLineEdit* EditTexto;
    QCheckBox* CheckBoxPalavra;
    QCheckBox* CheckBoxMaiusculas;
    QRadioButton* RadioButtonAcima;
    QRadioButton* RadioButtonAbaixo;
    QPushButton* ButtonLocalizar;
    QPushButton* ButtonCancelar;

signals:
    void Localizar();
};

class TFormViewRTF : public TFormBase {
    Q_OBJECT
public:
    explicit TFormViewRTF(QWidget* parent = nullptr);

    // Set by the caller, with the caption, before showing the window.
    QString FileNameRTF;
    QString StartText;

    QTextEdit* Editor;
    QStatusBar* StatusBar;
    QToolButton* SpeedButtonLocalizar;
    QToolButton* SpeedButtonLocProximo;
    QToolButton* SpeedButtonSalvar;
    QToolButton* SpeedButtonImprimir;
    QPushButton* ButtonFechar;
    TFormLocalizarRTF* FindDialog;
    QString TextoStatus() const;

    void SpeedButtonLocalizarClick();
    void SpeedButtonLocProximoClick();
    void SpeedButtonSalvarClick();
    void SpeedButtonImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Carrega();
    bool LocalizaTexto();
    void FindDialogFind();
    void MostraStatus();

    QLabel* FPainel;
    QByteArray FConteudo;
    bool bFirst = true;
};
