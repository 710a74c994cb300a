/*
 * Collects counterparty keys as "CNPJ|IE|UF" strings, each part trimmed. Add keeps FLista sorted
 * case-insensitively by binary search, and FPresentes (hashed with HashSemCaixa) turns away
 * repeats. Get splits one entry back into FCNPJ, FIE and FUF. Gravar writes one row per entry with
 * the informant's keys and, when the context's supplier/customer list has a match, the name and
 * address.
 */
#include "QNListaCNPJIEUF.h"

#include "QNClaGauge.h"
#include "QNContextoGeracao.h"
#include "QNGeradorAnexo.h"
#include "QNListaForCli.h"
#include "QNSysUtils.h"

#include <algorithm>

namespace {

bool Menor(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

} // namespace

void TListaCNPJIEUF::Add(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // The test runs before trimming, so parts made only of blanks still add an entry.
    if (aCNPJ.isEmpty() && aIE.isEmpty() && aUF.isEmpty())
        return;
    const QString item = Trim(aCNPJ) + u'|' + Trim(aIE) + u'|' + Trim(aUF);
    if (FPresentes.count(item))
        return;
    // lower_bound keeps FLista ordered, and the set spares a linear scan for repeats.
    const auto pos = std::lower_bound(FLista.begin(), FLista.end(), item, Menor);
    FLista.insert(pos, item);
    FPresentes.insert(item);
}

size_t TListaCNPJIEUF::THash::operator()(const QString& s) const { return HashSemCaixa(s); }

bool TListaCNPJIEUF::Get(int i)
{
    FCNPJ.clear();
    FIE.clear();
    FUF.clear();
    // An index out of range leaves all three fields empty and returns false.
    if (i < 0 || i >= FLista.size())
        return false;
    // value() yields an empty string for any missing part.
    const QStringList partes = FLista[i].split(u'|');
    FCNPJ = partes.value(0);
    FIE = partes.value(1);
    FUF = partes.value(2);
    return true;
}

void TListaCNPJIEUF::Gravar(TGravadorQuadro& FTab, const QString& aProduto)
{
    TContextoGeracao& ctx = FTab.Contexto();
    const bool comProduto = FTab.TemCampo(QStringLiteral("PRODUTO"));
    TClaGauge gauge(FLista.size(), QStringLiteral("Gravando ") + FTab.Tabela(), QString());
    for (int i = 0; i < FLista.size(); ++i) {
        gauge.Atualiza(1);
        Get(i);
        FTab.Novo();
        FTab[QStringLiteral("CNPJH")].SetAsString(Trim(ctx.Informante.CNPJ));
        FTab[QStringLiteral("IEH")].SetAsString(Trim(ctx.Informante.IE));
        FTab[QStringLiteral("UFH")].SetAsString(Trim(ctx.Informante.UF));
        // PRODUTO is set only when the table has that column.
        if (comProduto)
            FTab[QStringLiteral("PRODUTO")].SetAsString(aProduto);
        FTab[QStringLiteral("CNPJ")].SetAsString(FCNPJ);
        FTab[QStringLiteral("IE")].SetAsString(FIE);
        FTab[QStringLiteral("UF")].SetAsString(FUF);
        TListaForCli* lista = ctx.GerarVar.ListaForCli.get();
        // With no list or no match, the name and address columns are left unset for that row.
        if (lista && lista->Find(FCNPJ, FIE, FUF)) {
            const QNListaForCli::TClaForCli& r = *lista->Get();
            FTab[QStringLiteral("RAZSOCIAL")].SetAsString(r.RazSocial);
            FTab[QStringLiteral("ENDERECO")].SetAsString(r.Endereco);
            FTab[QStringLiteral("BAIRRO")].SetAsString(r.Bairro);
            FTab[QStringLiteral("MUNICIPIO")].SetAsString(r.Municipio);
            FTab[QStringLiteral("CEP")].SetAsString(r.CEP);
        }
        FTab.Grava();
    }
}
