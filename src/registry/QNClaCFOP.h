#pragma once
// The table of valid CFOP codes and their descriptions, read from
// "TABCFOP.TXT" in the Tabelas folder once per instance.

#include <QList>
#include <QString>

struct TCFOPCollectionItem {
    QString Codigo;
    QString Descricao;
};

class TClaCFOP {
public:
    // Reads Tabelas/TABCFOP.TXT; a missing file gives an empty table.
    TClaCFOP();
    // Reads the given file (tests).
    explicit TClaCFOP(const QString& arquivo);

    QString GetDescricao(const QString& Codigo) const;
    bool ExisteCFOP(const QString& Codigo) const;
    const QList<TCFOPCollectionItem>& Items() const { return FData; }

private:
    void Carrega(const QString& arquivo);
    QList<TCFOPCollectionItem> FData;
};
