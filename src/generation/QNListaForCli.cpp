/*
 * Keeps the suppliers and clients of TBFORCLI keyed by trimmed CNPJ, IE and UF, compared
 * case-insensitively. Add keeps the first record for a key. Find stores the hit in FField, which
 * GetCategoria and PreencheParte read afterwards, so a later Find replaces what an earlier one
 * left.
 */
#include "QNListaForCli.h"

#include "QNClaGauge.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

bool TListaForCli::TMenor::operator()(const TChave& a, const TChave& b) const
{
    // Lexicographic: CNPJ first, then IE, then UF. The first field that differs decides.
    for (const auto& [x, y] : {std::pair {&a.CNPJ, &b.CNPJ}, std::pair {&a.IE, &b.IE}, std::pair {&a.UF, &b.UF}}) {
        const int c = x->compare(*y, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    // Keys that are equal apart from case are the same key.
    return false;
}

TListaForCli::TListaForCli() = default;

TListaForCli::TListaForCli(TClaApiFDB& banco)
{
    TClaGauge gauge(banco.GetQtdRecord(QStringLiteral("TBFORCLI")), QStringLiteral("Lista de Fornecedor/Clientes"),
                    QString());
    TFBCursor q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBFORCLI"));
    auto campo = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).AsString(); };
    for (; !q.Eof(); q.Next()) {
        gauge.Atualiza(1);
        QNListaForCli::TClaForCli r;
        r.CNPJ = campo("CNPJ");
        r.IE = campo("IE");
        r.UF = campo("UF");
        r.IEST = campo("IEST");
        r.RazSocial = campo("RAZSOCIAL");
        r.Endereco = campo("ENDERECO");
        r.Bairro = campo("BAIRRO");
        r.Municipio = campo("MUNICIPIO");
        r.CEP = campo("CEP");
        r.Email = campo("EMAIL");
        r.Categoria = campo("CATEGORIA");
        Add(r);
    }
    q.Close();
}

TListaForCli::~TListaForCli() = default;

void TListaForCli::Add(const QNListaForCli::TClaForCli& registro)
{
    TChave chave {Trim(registro.CNPJ), Trim(registro.IE), Trim(registro.UF)};
    // A duplicate key is ignored, so the first record read wins.
    if (FLista.count(chave))
        return;
    auto r = std::make_unique<QNListaForCli::TClaForCli>(registro);
    // The stored record carries the trimmed key fields in place of the raw ones.
    r->CNPJ = chave.CNPJ;
    r->IE = chave.IE;
    r->UF = chave.UF;
    FLista.emplace(std::move(chave), std::move(r));
}

bool TListaForCli::Find(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // Reset first, so a miss leaves no stale record.
    FField = nullptr;
    const auto it = FLista.find(TChave {Trim(aCNPJ), Trim(aIE), Trim(aUF)});
    if (it == FLista.end())
        return false;
    FField = it->second.get();
    return true;
}

QString TListaForCli::GetCategoria(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // Empty text when the party is not found.
    return Find(aCNPJ, aIE, aUF) ? FField->Categoria : QString();
}

void TListaForCli::Clear()
{
    FField = nullptr;
    FLista.clear();
}

bool PreencheParte(TSelRegForCli& parte, TListaForCli* lista, const QString& cnpj, const QString& ie,
                   const QString& uf)
{
    // parte is reset even when the lookup fails or lista is null.
    parte = {};
    if (!lista || !lista->Find(cnpj, ie, uf))
        return false;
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
