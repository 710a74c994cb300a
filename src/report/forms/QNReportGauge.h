#pragma once
// Progress of printing a page range, with Cancelar.

#include <memory>

class TClaGauge;

class TFormGaugeReport {
public:
    TFormGaugeReport();
    ~TFormGaugeReport();

    // Opens the progress window with nMax steps.
    void Init(int nMax);
    // One page printed.
    void Passo();
    // True from the moment the user confirms Cancelar.
    bool IsCancelado() const;
    // Closes the window.
    void Finalize();

private:
    std::unique_ptr<TClaGauge> FProgresso;
    bool FIsCancelado = false;
};
