/*
 * Loads counterparts from a query on the informant database into a map of owned records. The map
 * is keyed on trimmed CNPJ, IE and UF without regard to letter case. Find looks a key up and
 * leaves the match for Get().
 */
#include "QNListaH.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

void TClaH::Clear()
{
    for (QString* s : {&CNPJ, &IE, &UF, &IEST, &Produto, &RazSocial, &Endereco, &Bairro, &Municipio, &CEP})
        s->clear();
}

bool TListaH::TOrdem::operator()(const TChave& a, const TChave& b) const
{
    // Compares CNPJ, then IE, then UF, ignoring letter case, so "ab" and "AB" are one key.
    for (const auto& [x, y] : {std::pair{&a.CNPJ, &b.CNPJ}, {&a.IE, &b.IE}, {&a.UF, &b.UF}}) {
        const int c = x->compare(*y, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return false;
}

bool TListaH::Find(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // Cleared first, so a miss leaves Get() null.
    FField = nullptr;
    const auto i = FLista.find({Trim(aCNPJ), Trim(aIE), Trim(aUF)});
    if (i == FLista.end())
        return false;
    FField = i->second.get();
    return true;
}

void TListaH::Inicializar(const QString& sql, const TListaParams& params)
{
    TFBCursor& c = ClaCon->FPri->Cursor();
    c.Close();
    c.Open(sql, params);
    auto campo = [&c](const char* nome) { return Trim(c.FieldByName(QLatin1String(nome)).AsString()); };
    for (c.First(); !c.Eof(); c.Next()) {
        const QString cnpj = campo("CNPJ"), ie = campo("IE"), uf = campo("UF");
        // This Find also moves Get(), which after loading points at the last duplicate seen, or is
        // null.
        if (Find(cnpj, ie, uf))
            continue;
        auto h = std::make_unique<TClaH>();
        h->CNPJ = cnpj;
        h->IE = ie;
        h->UF = uf;
        h->IEST = campo("IEST");
        h->Produto = campo("PRODUTO");
        h->RazSocial = campo("RAZSOCIAL");
        h->Endereco = campo("ENDERECO");
        h->Bairro = campo("BAIRRO");
        h->Municipio = campo("MUNICIPIO");
        h->CEP = campo("CEP");
        FLista.emplace(TChave{cnpj, ie, uf}, std::move(h));
    }
    c.Close();
}
