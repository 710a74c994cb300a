#pragma once
// Rows of the entry forms found, saved and deleted by their key. A key is a
// list of column names and values; every value is bound, the column and
// table names come from the forms' own lists. Texts compare as the column's
// collation does (PT_BR: case, accents and trailing blanks ignored).

#include "TParametro.h"

#include <QString>

#include <functional>

class TClaApiFDB;
class TFBQuery;
class TFBSQL;

// Opens q on the rows of tabela whose key columns equal the key; true when
// there is one. q is bound to the database by the caller.
bool LeChave(TFBQuery& q, const QString& tabela, const TListaParams& chave);

// Saves one row in one transaction: the rows whose key columns equal the key
// are updated with valores; when there is none, a row with the key, valores
// and soNaInclusao is inserted. True when rows were updated, false when one
// was inserted; engine errors reach the caller.
bool GravaPorChave(TClaApiFDB& banco, const QString& tabela, const TListaParams& chave,
                   const TListaParams& valores, const TListaParams& soNaInclusao = {});

// Deletes the rows whose key columns equal the key; the number deleted.
qint64 ApagaPorChave(TClaApiFDB& banco, const QString& tabela, const TListaParams& chave);

// Runs the statements of passos in one transaction, each through cmd. An
// engine error rolls every one of them back, shows "Erro DSQL: " with the
// statement that failed and answers false; nothing is half written.
bool EmUmaTransacao(TClaApiFDB& banco, const std::function<void(TFBSQL& cmd)>& passos);
