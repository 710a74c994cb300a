#pragma once
// "Exportar Base de Dados" and "Importar Base de Dados": one small dialog with
// the name of the ZIP file, run for either direction.

#include "QNForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

class TFormBancoZip : public TFormBase {
    Q_OBJECT
public:
    ~TFormBancoZip() override;

    QLabel* Label1;
    QLineEdit* FilenameEdit;
    QToolButton* FilenameEditBotao;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    void ButtonOKClick();

protected:
    TFormBancoZip(const QString& caption, bool exportar, QWidget* parent);
    void FormActivate() override;

private:
    void FilenameEditEscolhe();
    // The checks of the name; false leaves the dialog open on the box.
    bool NomeAceito(const QString& arquivo);
    void Executa(const QString& arquivo);

    bool FExportar;
};

class TFormExportaBanco : public TFormBancoZip {
    Q_OBJECT
public:
    explicit TFormExportaBanco(QWidget* parent = nullptr);
};

class TFormImportaBanco : public TFormBancoZip {
    Q_OBJECT
public:
    explicit TFormImportaBanco(QWidget* parent = nullptr);
};
