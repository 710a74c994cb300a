#pragma once
// Record 10 of the movement file: the informant the file belongs to and its
// substitute state registrations (pairs of a state code and the IE in that
// state). The save replaces the row of TBIE when the file gives any.

#include "QNClaReg.h"
#include "QNTabelas.h"

#include <array>

class TClaReg10 : public TClaReg {
public:
    explicit TClaReg10(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    TFimGravacao GravarBco() override;

    QString FCNPJ, FIE, FUF, FRS;
    // One registration per entry of the state table (the 27 states, then "EX").
    std::array<QString, QtdUF> FIESubst;

    // Whether any state got a registration.
    bool TemIESubst() const;
};
