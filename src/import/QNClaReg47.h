#pragma once
// Record 47 of the movement file: one invoice line of monophasic GLP or
// GLGN. The quantity comes with its proportions of GLP (part P), GLGN of
// national (part N) and of imported natural gas (part I), the ad-rem rate
// and the ICMS of each part; entries carry the origin of the natural-gas
// parts by state. Saved into TB47.

#include "QNClaRegMonofasico.h"

class TClaReg47 : public TClaRegMonofasico {
public:
    explicit TClaReg47(TImpVar& imp);

    void Clear() override;
    void Valida() override;

    QString FsPropP, FsPropN, FsPropI, FsAliqRem, FsIcmsP, FsIcmsN, FsIcmsI, FsInfIcms;
    double FPropP = 0, FPropN = 0, FPropI = 0, FAliqRem = 0, FIcmsP = 0, FIcmsN = 0, FIcmsI = 0;
    int FInfIcms = 0;

protected:
    std::unique_ptr<TClaKey45> CriaChaves() const override;
};
