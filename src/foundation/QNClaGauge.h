#pragma once
// Progress of a long operation: a window with caption, message, count, bar and
// Cancelar. The operation creates one object, calls Atualiza once per step,
// tests the cancel flag in its loop and destroys the object at the end.
// The window comes from the interaction seam, so this runs headless too.
// A worker thread may own one through its forwarder (QNInteracao.h): the
// Cancelar handler then runs on the interface thread. A cancel confirmed
// while Cancelar could be pressed counts: the window's Cancelar goes inert
// before the object lets go of it.

#include "QNInteracao.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// A new progress window clears VarGlobal.IsCancelado, unless a hold lives:
// then a cancel confirmed in one window stays in force for every window
// opened after it, until the last hold goes. A long job made of several
// windows (a generation run) clears the flag once at its start and keeps a
// hold for its whole length.
class TRetemCancelamento {
public:
    TRetemCancelamento();
    ~TRetemCancelamento();
    TRetemCancelamento(const TRetemCancelamento&) = delete;
    TRetemCancelamento& operator=(const TRetemCancelamento&) = delete;
    static bool Ativo();
    // A cancel confirmed under a living hold: the job stops at its next
    // check, and the windows its workers ask for meanwhile are not opened.
    static bool Cancelado();
};

class TClaGauge {
public:
    // A maximum not known yet: the window shows before the work learns how
    // much there is (rows still being read); the bar runs without a position
    // and the label shows the count alone until SetMaximo.
    static constexpr int64_t SemMaximo = -1;

    TClaGauge(int64_t nMax, const QString& sCaption, const QString& sMessage);
    ~TClaGauge();
    TClaGauge(const TClaGauge&) = delete;
    TClaGauge& operator=(const TClaGauge&) = delete;

    void Atualiza(int nSize = 1);
    // The maximum, once known: the count starts again from 0 and the bar
    // takes its position at the next refresh (nothing is redrawn here).
    void SetMaximo(int64_t nMax);
    // Called on the interface thread as the user confirms Cancelar (at once
    // when that was done already), never after the object is gone: for work
    // that waits on other threads, to stop it without waiting for its loop
    // to look at the flag.
    void AoCancelar(std::function<void()> acao);
    void SetVisibleButtonCancelar(bool bVisible);
    // The bar alone, without the count: for work measured in hundredths,
    // not in records.
    void SetSoPercentual(bool soPercentual) { FSoPercentual = soPercentual; }
    void SetMensagem(const QString& sMessage);

    int64_t MaxStep() const { return FMaxStep; }
    void SetMaxStep(int64_t passo) { FMaxStep = passo; }
    bool IsCancelado() const { return FIsCancelado; }
    bool IsAtivo() const { return FJanela != nullptr; }

    // Refresh step for a maximum: 1, 10, 100, 1000, 10000 or 100000.
    static int64_t PassoPara(int64_t nMax);
    // "1.500 de 20.000"; "1.500" for a maximum not known yet
    static QString TextoContagem(int64_t contagem, int64_t maximo);
    // Bar position 0..100; an empty bar when the maximum is 0 or less.
    static int Percentual(int64_t contagem, int64_t maximo);

private:
    // What the Cancelar handler shares with the object: the handler acts
    // only while Vivo holds, which the closing clears under Trava.
    struct TGuarda {
        std::mutex Trava;
        bool Vivo = true;
        std::function<void()> AoCancelar;
    };

    void Cancelar();
    void Finaliza();

    std::unique_ptr<IJanelaProgresso> FJanela;
    int64_t FAcumulador = 0;
    int64_t FMaxValue = 0;
    int64_t FMaxStep = 1;
    int64_t FnStep = 0;
    bool FIsCancelado = false;
    bool FSoPercentual = false;
    std::atomic<bool> FJanelaCancelada {false};  // the window's own state, set by Cancelar
    QString FUltimoTexto;                         // written under FGuarda->Trava
    std::shared_ptr<TGuarda> FGuarda = std::make_shared<TGuarda>();
};
