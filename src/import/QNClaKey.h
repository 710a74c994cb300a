#pragma once
// Key index of a table of the informant's database: the keys of the stored
// rows, read once at the start of a save, answer whether a file row is
// already stored without a query per row. Texts are trimmed and compared
// without regard to ASCII letter case; the date by its value.
//
// Invoice tables carry their date of issue in the key, so only the rows
// whose date falls in the months of the file need to be read (Periodos).

#include "QNVar.h"
#include "TParametro.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TClaApiFDB;
class TFBCursor;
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
    bool LoadKeys(TClaApiFDB& banco, const TPeriodos& periodos = {});

    // The texts in the order of the columns and the date.
    bool Existe(const QStringList& textos, TDateTime data = 0) const;
    int Count() const { return int(FLista.size()); }

    // The stored rows of the keys of a memory table's rows (its fields named
    // as the key's columns), by their record keys (RDB$DB_KEY, 8 bytes): the
    // first stored row of a key goes to the first row of the table, in its
    // current order, that has the key; the other stored rows of the key are
    // to be deleted. Only the stored rows of the table's months are read,
    // under the progress window of LoadKeys; the keys compare as Existe
    // does. The index itself stays empty. False when the user cancelled.
    struct TLinhasGuardadas {
        std::vector<quint64> Substitui;  // by position of the table
        std::vector<bool> TemSubstituta;
        std::vector<quint64> Apagar;
    };
    bool LinhasGuardadas(TClaApiFDB& banco, const TTabelaImp& tabela, TLinhasGuardadas& linhas) const;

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
    // The SELECT of the stored keys and its values: the rows of the periods.
    QString Filtro(const TPeriodos& periodos, TListaParams& valores) const;
    // Rows of the table under the filter.
    static qint64 Conta(TClaApiFDB& banco, const QString& sql, const TListaParams& valores);
    // Walks the stored rows of the periods (all without a date column) under
    // the progress window: the key's columns, its date and, when bruto (rows
    // as the engine sends them), the record key. False when cancelled.
    bool PercorreGuardadas(TClaApiFDB& banco, const TPeriodos& periodos, bool bruto,
                           const std::function<void(const TFBCursor&)>& linha) const;

    QSet<QByteArray> FLista;
};
