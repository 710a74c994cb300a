#pragma once
// One-time rewrite of an informant database whose small lists are still in
// text blobs: the question to the user, the backup copy, the conversion of the
// tables (TClaConverteDetalhe) and the compaction afterwards.

#include "QNForm.h"

class QLabel;
class QPushButton;
class QStatusBar;
class TClaApiFDB;

class TFormBlobToDet : public TFormBase {
    Q_OBJECT
public:
    TFormBlobToDet(TClaApiFDB* db, const QString& arquivo, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* LabelAviso;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void ButtonOKClick();
    void Libera(bool livre);

    TClaApiFDB* FDb;
    QString FArquivo;
    bool FExecutando = false;
};

// Run by the main window after it opens an informant: asks for and runs the
// conversion when one of the tables still lacks DETALHE.
class TClaBlotToDet {
public:
    // The open informant (ClaCon->FPri, NomeBancoCTB).
    TClaBlotToDet();
    TClaBlotToDet(TClaApiFDB* db, const QString& arquivo);

    // True when nothing was to be done or the conversion ran; false when the
    // user declined or the conversion stopped on an error (already told).
    bool Execute();

private:
    TClaApiFDB* FDb;
    QString FArquivo;
};
