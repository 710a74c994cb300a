#pragma once
// The counterparts of an annex X-M instance (TBA10MQ1H) in memory, keyed by
// CNPJ, IE and UF compared without regard to letter case: the view asks it
// for the name and address of each counterpart whose page it heads.

#include "TParametro.h"

#include <QString>

#include <map>
#include <memory>

// One counterpart; every text trimmed.
class TClaH {
public:
    TClaH() { Clear(); }
    void Clear();

    QString CNPJ, IE, UF, IEST, Produto, RazSocial, Endereco, Bairro, Municipio, CEP;
};

class TListaH {
public:
    // Adds the counterparts of the rows of the query (values bound) on the
    // informant database's cursor, in the cursor's order: the first row of a
    // key wins, keys already held stay. The cursor is closed at the end;
    // database errors go on to the caller.
    void Inicializar(const QString& sql, const TListaParams& params = {});
    // The counterpart of the trimmed key into Get(); false (Get() null) when
    // there is none.
    bool Find(const QString& aCNPJ, const QString& aIE, const QString& aUF);
    // Frees every counterpart; Get() keeps its value.
    void Clear() { FLista.clear(); }

    // The counterpart of the last Find; valid until the list is cleared or freed.
    const TClaH* Get() const { return FField; }
    int Count() const { return int(FLista.size()); }

private:
    struct TChave {
        QString CNPJ, IE, UF;
    };
    struct TOrdem {
        bool operator()(const TChave& a, const TChave& b) const;
    };
    std::map<TChave, std::unique_ptr<TClaH>, TOrdem> FLista;
    const TClaH* FField = nullptr;
};
