/*
 * Builds an in-memory index of TBFORCLI rows keyed by trimmed CNPJ, IE and UF, compared without
 * regard to letter case, and fills annex parties from it. The constructor reads every row through
 * a cursor and passes each to Add, which keeps the first record for a key. Find stores its match
 * in FField, which Get, GetCategoria and PreencheParte read afterwards, so each Find replaces what
 * the one before left there. Hashing and equality take both owned keys and views, so lookups make
 * no copies of the key texts.
 */
#include "QNListaForCli.h"

#include "QNClaGauge.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

bool TListaForCli::TIguais::Iguais(const TChaveVista& a, const TChaveVista& b)
{
    // All three parts must match without regard to case; Hash has to stay consistent with this, so
    // a change here needs the same change there.
    return a.CNPJ.compare(b.CNPJ, Qt::CaseInsensitive) == 0 && a.IE.compare(b.IE, Qt::CaseInsensitive) == 0
           && a.UF.compare(b.UF, Qt::CaseInsensitive) == 0;
}

size_t HashSemCaixa(QStringView texto, size_t h)
{
    // Letters count by their folded case; a character that folds outside
    // ASCII counts for nothing, so that texts equal without regard to case
    // always hash alike.
    for (const QChar ch : texto) {
        // A surrogate unit gets 0xFFFF so it fails the ASCII test below; other units are folded
        // one at a time, e.g. 'A' (0x41) becomes 'a' (0x61).
        const char16_t f = ch.isSurrogate() ? 0xFFFF : char16_t(QChar::toCaseFolded(ch.unicode()));
        // Non-ASCII folded units are skipped, so keys differing only in such letters collide in
        // the hash but are still told apart by Iguais.
        if (f < 0x80)
            h = h * 131 + f;
    }
    return h;
}

size_t TListaForCli::THash::Hash(const TChaveVista& c)
{
    size_t h = 0;
    // The parts are chained in a fixed order with *131+1 after each, so boundaries count: CNPJ "1"
    // with IE "" ends the IE step at 6420*131+1, while CNPJ "" with IE "1" ends it at 180*131+1.
    for (const QStringView parte : {c.CNPJ, c.IE, c.UF})
        h = HashSemCaixa(parte, h) * 131 + 1;
    // Folds high bits into the low ones, so keys differing only near the start still differ in the
    // low bits.
    return h ^ (h >> 17);
}

TListaForCli::TListaForCli() = default;

TListaForCli::TListaForCli(TClaApiFDB& banco)
{
    // The gauge's total is the table's record count, and it advances one step per row read below.
    TClaGauge gauge(banco.GetQtdRecord(QStringLiteral("TBFORCLI")), QStringLiteral("Lista de Fornecedor/Clientes"),
                    QString());
    TFBCursor q(banco.GetConnection());
    q.FetchRows = 1000;
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, IEST, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP, EMAIL, CATEGORIA FROM TBFORCLI"));
    for (; !q.Eof(); q.Next()) {
        gauge.Atualiza(1);
        QNListaForCli::TClaForCli r;
        r.CNPJ = q.Fields(0).AsString();
        r.IE = q.Fields(1).AsString();
        r.UF = q.Fields(2).AsString();
        r.IEST = q.Fields(3).AsString();
        r.RazSocial = q.Fields(4).AsString();
        r.Endereco = q.Fields(5).AsString();
        r.Bairro = q.Fields(6).AsString();
        r.Municipio = q.Fields(7).AsString();
        r.CEP = q.Fields(8).AsString();
        r.Email = q.Fields(9).AsString();
        r.Categoria = q.Fields(10).AsString();
        // Add trims the key and drops a row whose key is already present, so of duplicate rows the
        // first read stays.
        Add(r);
    }
    q.Close();
}

TListaForCli::~TListaForCli() = default;

void TListaForCli::Add(const QNListaForCli::TClaForCli& registro)
{
    // Trimmed key, so " 123 " and "123" are one key; the stored record gets the trimmed texts as
    // well.
    TChave chave {Trim(registro.CNPJ), Trim(registro.IE), Trim(registro.UF)};
    if (FLista.find(chave) != FLista.end())
        return;
    auto r = std::make_unique<QNListaForCli::TClaForCli>(registro);
    r->CNPJ = chave.CNPJ;
    r->IE = chave.IE;
    r->UF = chave.UF;
    FLista.emplace(std::move(chave), std::move(r));
}

bool TListaForCli::Find(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // Cleared first, so a failed lookup never leaves Get pointing at the previous match.
    FField = nullptr;
    // The transparent hash and equality let the map search with views of the trimmed arguments,
    // making no QString.
    const auto it = FLista.find(TChaveVista {Trim(QStringView(aCNPJ)), Trim(QStringView(aIE)), Trim(QStringView(aUF))});
    if (it == FLista.end())
        return false;
    FField = it->second.get();
    return true;
}

QString TListaForCli::GetCategoria(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // A missing record and an empty Categoria both give an empty string.
    return Find(aCNPJ, aIE, aUF) ? FField->Categoria : QString();
}

void TListaForCli::Clear()
{
    FField = nullptr;
    // FField is cleared before the records it may point to are freed.
    FLista.clear();
}

bool PreencheParte(TSelRegForCli& parte, TListaForCli* lista, const QString& cnpj, const QString& ie,
                   const QString& uf)
{
    // Cleared first, so on false the party holds nothing from an earlier call.
    parte = {};
    if (!lista || !lista->Find(cnpj, ie, uf))
        return false;
    // Get is the record Find has just set; it stays valid until Clear or the list is destroyed.
    const QNListaForCli::TClaForCli& f = *lista->Get();
    parte.Categoria = f.Categoria;
    parte.CNPJ = f.CNPJ;
    parte.IE = f.IE;
    parte.RazSocial = f.RazSocial;
    parte.Endereco = f.Endereco;
    parte.Municipio = f.Municipio;
    parte.UF = f.UF;
    parte.Cep = f.CEP;
    return true;
}
