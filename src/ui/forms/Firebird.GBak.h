#pragma once
// Log window of a backup and restore (compaction, or conversion of a file an
// older engine wrote). It runs the work once, when first shown.

#include "QNForm.h"
#include "TClaGBak.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class TFormGBak : public TFormBase {
    Q_OBJECT
public:
    explicit TFormGBak(QWidget* parent = nullptr);

    QString FileNameBco() const { return FFileNameBco; }
    void SetFileNameBco(const QString& valor) { FFileNameBco = valor; }
    TTipoBackup TipoBackup() const { return FTipoBackup; }
    void SetTipoBackup(TTipoBackup valor) { FTipoBackup = valor; }
    // Closes by itself when the work is done.
    bool bAutomatic() const { return FbAutomatic; }
    void SetbAutomatic(bool valor) { FbAutomatic = valor; }
    bool bResultado() const { return FbResultado; }
    // The file's ODS when the caller knows it already.
    QString ODS() const { return FODS; }
    void SetODS(const QString& valor) { FODS = valor; }

    QPushButton* BtnFechar;
    QLineEdit* EditLocalizacao;
    QLineEdit* EditArquivo;
    QPlainTextEdit* Memo;
    QStatusBar* StatusBar;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The run, once, when the window is first on the screen. Not named
    // FormActivate: that hook runs again on every activation.
    void Inicia();
    bool Compactacao();

    bool bFirst = true;
    bool FbAutomatic = false;
    TTipoBackup FTipoBackup = pCompactar;
    QString FFileNameBco;
    bool FbResultado = false;
    QString FODS;
    bool FExecutando = false;
};

// Makes the conversion of an older database file run in this window
// (called once by the program at start-up).
void InstalaFormGBak();
