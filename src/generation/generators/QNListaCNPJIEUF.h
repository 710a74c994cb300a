#pragma once
// The distinct counterparts (CNPJ, IE, UF) of one annex instance, gathered
// while its detail rows are written and then written as the instance's H
// table; the annex views use it to list counterparts too.

#include <QString>
#include <QStringList>

#include <unordered_set>

class TGravadorQuadro;

class TListaCNPJIEUF {
public:
    // Removes every item.
    void Clear()
    {
        FLista.clear();
        FPresentes.clear();
    }
    // Adds "CNPJ|IE|UF" of the trimmed parts, unless the list holds it
    // already (letter case ignored: the first spelling stays). Three empty
    // texts add nothing; blanks alone add "||".
    void Add(const QString& aCNPJ, const QString& aIE, const QString& aUF);
    // Splits item i (sorted order) into CNPJ, IE and UF; false, with the
    // three empty, when i is out of range.
    bool Get(int i);
    const QString& CNPJ() const { return FCNPJ; }
    const QString& IE() const { return FIE; }
    const QString& UF() const { return FUF; }
    const QStringList& Lista() const { return FLista; }
    int Count() const { return int(FLista.size()); }

    // One row per item, in sorted order, through the writer of an H table of
    // the work database, with the progress window "Gravando " + table:
    // CNPJH, IEH, UFH the informant's (trimmed), MESANO, ID, PRODUTO (when the
    // table has it), CNPJ, IE, UF the item's, and RAZSOCIAL, ENDERECO, BAIRRO,
    // MUNICIPIO, CEP of the counterpart found in GerarVar.ListaForCli (empty
    // when it is not there). The list is not emptied. Database errors reach
    // the caller.
    void Gravar(TGravadorQuadro& FTab, const QString& aProduto);

private:
    struct THash {
        size_t operator()(const QString& s) const;
    };
    struct TIguais {
        bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) == 0; }
    };
    QStringList FLista;  // sorted, letter case ignored
    std::unordered_set<QString, THash, TIguais> FPresentes;  // the items, found without a search
    QString FCNPJ, FIE, FUF;
};
