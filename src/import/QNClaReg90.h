#pragma once
// Record 90, the trailer of the movement file: the informant's CNPJ and, by
// record type, the number of lines of the file. Only collects the declared
// counts; the import compares them with the lines read.

#include "QNClaReg.h"

class TclaReg90 : public TClaReg {
public:
    explicit TclaReg90(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    // Adds one declared count (texts of a pair) to the totals.
    void SomaTotal(const QString& tipo, const QString& qtd);

    // The declared count of a record type ("10" ... "90"); FTotal for any
    // other text.
    qint64 Declarado(const QString& tipo) const;

    QString FCNPJ;
    qint64 FTot10 = 0, FTot20 = 0, FTot40 = 0, FTot41 = 0, FTot42 = 0, FTot45 = 0, FTot46 = 0, FTot47 = 0,
           FTot48 = 0, FTot60 = 0, FTot62 = 0, FTot70 = 0, FTot80 = 0, FTot90 = 0;
    qint64 FTotal = 0;

private:
    qint64* Total(const QString& tipo);
    // Position of the count being added, for its irregularity.
    int FPosQtd = 0;
};
