#pragma once
// Download of a file of the download area (the installer archive) with its
// own progress window, TFormGaugeSendFile, shown from the transfer's start to
// its end. The download area's address is the setting [Download] Endereco.

#include "QNClaHTTP.h"
#include "QNJanelaTransferencia.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The progress window of a download: bar, remaining time, rate, Cancelar.
class TFormGaugeSendFile {
public:
    // Shows the window over the active window (see IJanelaTransferencia).
    void Init(qint64 nMax, const QString& sCaption, const QString& sTaxa, const QString& sTempoEst);
    void Atualiza(qint64 nProgress, const QString& sTempoEst, const QString& sTaxa);
    // Fills the bar unless cancelled and hides the window.
    void Finalize();

    bool FIsCancelado = false;
    // Run after the user confirmed Cancelar: stops the transfer.
    std::function<void()> AoCancelar;

private:
    void Cancelar();

    std::unique_ptr<IJanelaTransferencia> FJanela;
    qint64 FMaximo = 0;
};

class TMyDownLoad : public QObject {
public:
    explicit TMyDownLoad(QObject* owner = nullptr);
    ~TMyDownLoad() override;

    // Downloads download area + FileOrig into FileDest (overwritten); true when
    // the transfer completed. A cancelled download leaves no file; the cancel
    // flag tells the caller that it was cancelled.
    bool DownLoadExe(const QString& FileOrig, const QString& FileDest);

    TClaHTTP* HTTP;
    TMedidorTransferencia Medidor;
    QString FileToDown;
    bool bShowGauge = true;

private:
    std::unique_ptr<TFormGaugeSendFile> FGauge;
};
