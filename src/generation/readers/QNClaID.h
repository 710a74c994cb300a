#pragma once
// Identifiers of the annex instances of one generation run: "0001", "0002"...
// Every generator takes the next one (Add) right before it writes an
// instance and stamps every row of the instance with GetStrID. Annex 0, the
// ad-valorem and the monophasic annexes share one sequence per run; the run
// context holds it and clears it at the start of each run.

#include "QNSysUtils.h"

#include <QString>

// Raised by TClaID::Add past the last four-digit identifier; the run stops
// with an error box and copies nothing.
QUARN_DECLARA_EXCECAO(ELimiteIdentificador, Exception)

class TClaID {
public:
    static constexpr int Limite = 9999;

    void Clear() { FContador = 0; }
    // The next identifier. ELimiteIdentificador, the counter unchanged, when
    // the run already holds Limite instances: identifiers never wrap.
    void Add();
    // The current identifier as four digits.
    QString GetStrID() const;
    int Contador() const { return FContador; }

private:
    int FContador = 0;
};

// The error box of a run stopped by the limit.
QString MsgLimiteIdentificador();
