#pragma once
// Annex 0: for one destination state, that the informant had nothing to
// declare to it. A bare TBHEADER row with the annex code "0" and no quadro.

#include "QNGeradorAnexo.h"

#include <QHash>

class TClaGerarA0 : public TGeradorAnexo {
public:
    explicit TClaGerarA0(TContextoGeracao& ctx);

    // Takes the next identifier and writes the annex 0 row for the state.
    void GerarAnexo0(const QString& UFDest);
    // ExisteMov false (a month without movement): annex 0 of every state of
    // AC .. TO but the informant's own whose substitute registration (TBIE,
    // trimmed) is filled. ExisteMov true (after the ad-valorem annexes I to
    // V): the same, leaving out also every state that received an annex I, II
    // or III (as destination) or IV or V (as origin) in the work database.
    void GerarAnexoSemMov(bool ExisteMov);

private:
    // The registration of every state with a TBIE column, from its first
    // row; false when TBIE has no row.
    bool LeInscricoes(QHash<QString, QString>& inscricoes);
};
