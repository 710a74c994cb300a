#pragma once
// Key index of a table of the informant's database: the keys of the stored
// rows, read once at the start of a save, answer whether a file row is
// already stored without a query per row. Texts are trimmed and compared
// without regard to ASCII letter case; the date by its value.
//
// Invoice tables carry their date of issue in the key, so only the rows
// whose date falls in the months of the file need to be read (Periodos).

#include "QNVar.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class TClaApiFDB;
class TTabelaImp;

using TPeriodos = QList<QPair<QDate, QDate>>;

class TClaKey {
public:
    // colunas: the text columns of the key, in comparison order;
    // colunaData: the date column of the key, empty when it has none.
    TClaKey(const QString& tabela, const QStringList& colunas, const QString& colunaData, const QString& tipo);
    virtual ~TClaKey();

    // Reads the keys of the table: all rows when no period is given, else
    // those whose date column lies in one of the periods; under a progress window "Importando Registro
    // Tipo " + tipo when there are rows. False when the user cancelled it:
    // the index then holds only the keys read so far.
    // comLinhas: each key also keeps the record keys (RDB$DB_KEY) of its
    // stored rows, for RetiraLinhas.
    bool LoadKeys(TClaApiFDB& banco, const TPeriodos& periodos = {}, bool comLinhas = false);

    // The texts in the order of the columns and the date.
    bool Existe(const QStringList& textos, TDateTime data = 0) const;
    // The record keys of the stored rows of a key, taken out of the index
    // (a second call for the same key answers none).
    QStringList RetiraLinhas(const QStringList& textos, TDateTime data);
    int Count() const { return int(FLista.size() + FLinhas.size()); }

    // The whole months touched by a date column of a memory table, joined
    // into periods of consecutive months.
    static TPeriodos PeriodosDe(const TTabelaImp& tabela, int campoData);

private:
    // The key as stored: UTF-8 text (one byte a character for the usual
    // codes), for the index of a large table to stay small.
    QByteArray Chave(const QStringList& textos, qint64 dia) const;

    QString FTabela;
    QStringList FColunas;
    QString FColunaData;
    QString FTipo;
    QSet<QByteArray> FLista;
    QHash<QByteArray, QByteArray> FLinhas;  // the 8-byte record keys of a key, one after the other
};
