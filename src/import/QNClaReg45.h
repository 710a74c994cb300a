#pragma once
// Record 45 of the movement file: one invoice line of a monophasic diesel,
// gasoline, biodiesel or anhydrous-ethanol product. The quantity is split
// into its fossil (A) and biofuel (B) parts, the ad-rem rate and the ICMS of
// each part are checked, and entries of blends and biofuels carry their
// percentages by state of origin. Saved into TB45.

#include "QNClaRegMonofasico.h"

class TClaReg45 : public TClaRegMonofasico {
public:
    explicit TClaReg45(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    bool TemChkCom20() const override { return true; }
    int ChkCom20(const TClaReg& reg20) override { return ChecaCom20(reg20, RepetidosNota().Ordem); }
    int Chk45Com20(const TClaReg& reg20) { return ChkCom20(reg20); }

    QString FsQtdA, FsQtdB, FsAliqAdRem, FsVlrIcmsA, FsVlrIcmsB, FsInfIcms;
    double FQtdA = 0, FQtdB = 0, FAliqAdRem = 0, FVlrIcmsA = 0, FVlrIcmsB = 0;
    int FInfIcms = 0;

protected:
    std::unique_ptr<TClaKey45> CriaChaves() const override;

private:
    // The origin triples and the check of their total.
    void ValidaOrigens();
};
