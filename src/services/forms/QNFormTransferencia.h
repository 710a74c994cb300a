#pragma once
// The transfer window on Qt widgets, for TFormHTTP and TFormGaugeSendFile:
// remaining time, rate, bar and Cancelar; fixed border, no border icons.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormTransferencia : public QDialog {
    Q_OBJECT
public:
    explicit TFormTransferencia(QWidget* parent = nullptr);

    QLabel* PanelTempoEst;
    QLabel* PanelTaxaTransf;
    QProgressBar* ProgressBar;
    QPushButton* ButtonCancelar;

    // Bar of any 64-bit size (the widget counts in int).
    void SetBarra(qint64 posicao, qint64 maximo);

public slots:
    // Esc does not close it: only Cancelar or the end of the transfer.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* evento) override;
};

// Makes every transfer show this window (called once by the program at start-up).
void InstalaFormTransferencia();
