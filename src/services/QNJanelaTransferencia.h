#pragma once
// The progress window of a transfer (bar, remaining time, rate, Cancelar) as
// the core sees it, and the measure of a transfer that feeds it. The program
// installs the Qt window at start-up; without one a transfer runs unseen.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class IJanelaTransferencia {
public:
    virtual ~IJanelaTransferencia() = default;
    // Shows the window 25 pixels above the bottom edge of the active window,
    // centred on it, and disables that window until Esconde (centred on the
    // screen when no window is active).
    virtual void Mostra(const QString& caption) = 0;
    virtual void SetBarra(qint64 posicao, qint64 maximo) = 0;
    virtual void SetPaineis(const QString& tempoEst, const QString& taxa) = 0;
    // Called when the user presses Cancelar.
    virtual void SetAoCancelar(std::function<void()> handler) = 0;
    // Hides the window and gives the window below its input and focus back.
    virtual void Esconde() = 0;
};

using TFabricaJanelaTransferencia = std::function<std::unique_ptr<IJanelaTransferencia>()>;
// Installs what creates the windows and returns the previous one.
TFabricaJanelaTransferencia DefineJanelaTransferencia(TFabricaJanelaTransferencia fabrica);
// A new window; one that shows nothing when none is installed. Asked off
// the interface thread, the window lives on the interface thread and each
// call goes there (QNInteracao.h); its Cancelar handler runs there too.
std::unique_ptr<IJanelaTransferencia> CriaJanelaTransferencia();

// Elapsed seconds, average rate and the two texts of a transfer.
struct TMedidorTransferencia {
    QElapsedTimer STime;           // started when the transfer begins
    qint64 TotBytesToTransfer = 0; // expected size; 0 when unknown
    qint64 BytesToTransfer = 0;    // size used when none is announced; nothing sets it
    double AverageSpeed = 0;       // KB per second
    QString TempoEst;              // texts of the last progress
    QString Taxa;

    void Inicia(qint64 tamanho);
    void Progride(qint64 bytes);
    void Termina();
};

// "Tempo restante estimado  1 min  5 seg  (1,50 KB de 3,00 KB copiados)";
// empty when the rate is 0 or the total is unknown (0).
QString TextoTempoRestante(qint64 bytes, qint64 total, double averageSpeed);
// "Taxa de Transferência : 12,50 KB/Seg"
QString TextoTaxa(double averageSpeed);
