#pragma once
// In-memory index of every client and supplier of the informant (TBFORCLI),
// looked up by CNPJ, IE and UF, so that generators find names and
// categories without a query per row. One per run, in GerarVar.ListaForCli:
// built before the runners, so changes to TBFORCLI during the run are not
// seen.

#include "QNVar.h"

#include <QString>

#include <unordered_map>
#include <memory>

class TClaApiFDB;

// A hash of a text without regard to letter case: texts that compare equal
// with Qt::CaseInsensitive hash alike. h carries on the hash of earlier texts.
size_t HashSemCaixa(QStringView texto, size_t h = 0);

namespace QNListaForCli {

// One client or supplier (not the registry's one-row lookup of the same name).
struct TClaForCli {
    QString CNPJ, IE, IEST, RazSocial, Endereco, Bairro, Municipio, UF, CEP, Email, Categoria;
};

} // namespace QNListaForCli

class TListaForCli {
public:
    // An empty index.
    TListaForCli();
    // Every row of TBFORCLI of the database, with the progress window "Lista
    // de Fornecedor/Clientes": CNPJ, IE and UF trimmed, the other columns as
    // read; of two rows with the same key (letter case ignored) the first read
    // wins. Database errors reach the caller.
    explicit TListaForCli(TClaApiFDB& banco);
    ~TListaForCli();
    TListaForCli(const TListaForCli&) = delete;
    TListaForCli& operator=(const TListaForCli&) = delete;

    // Looks the trimmed key up (letter case ignored); Get is the record found,
    // nullptr when there is none.
    bool Find(const QString& aCNPJ, const QString& aIE, const QString& aUF);
    const QNListaForCli::TClaForCli* Get() const { return FField; }
    // Categoria of the record found by Find; empty when there is none.
    QString GetCategoria(const QString& aCNPJ, const QString& aIE, const QString& aUF);
    // Adds a record under its trimmed key unless the key is already there.
    void Add(const QNListaForCli::TClaForCli& registro);
    void Clear();
    int Count() const { return int(FLista.size()); }

private:
    struct TChave {
        QString CNPJ, IE, UF;
    };
    // A key to look up, trimmed, without copies of its texts.
    struct TChaveVista {
        QStringView CNPJ, IE, UF;
    };
    // Hash and equality without regard to letter case, for stored keys and
    // keys to look up alike.
    struct TIguais {
        using is_transparent = void;
        static TChaveVista Vista(const TChave& c) { return {c.CNPJ, c.IE, c.UF}; }
        static TChaveVista Vista(const TChaveVista& c) { return c; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return Iguais(Vista(a), Vista(b));
        }
        static bool Iguais(const TChaveVista& a, const TChaveVista& b);
    };
    struct THash {
        using is_transparent = void;
        template <class A>
        size_t operator()(const A& a) const
        {
            return Hash(TIguais::Vista(a));
        }
        static size_t Hash(const TChaveVista& c);
    };
    std::unordered_map<TChave, std::unique_ptr<QNListaForCli::TClaForCli>, THash, TIguais> FLista;
    const QNListaForCli::TClaForCli* FField = nullptr;
};

// Fills a party of an annex from the client or supplier of the key: every
// field cleared, then CNPJ, IE, UF, RazSocial, Endereco, Municipio, Cep and
// Categoria (not Bairro). False, with the party left empty, when the list is
// missing or does not hold the key.
bool PreencheParte(TSelRegForCli& parte, TListaForCli* lista, const QString& cnpj, const QString& ie,
                   const QString& uf);
