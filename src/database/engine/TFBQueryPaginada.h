#pragma once
// The paged query: a SELECT read as it is shown, for lists of a whole table.

#include "TDataSetMem.h"
#include "TFBQuery.h"

// Open reads the first FetchRows rows through a forward-only cursor that
// stays open, in a read-only transaction of its own, until its last row is
// read or Close; FetchMore reads the next FetchRows rows after them, and so
// do moves past the rows read so far (Next, SetRecNo, Last, Locate: see
// TDataSetMem). Rows may be edited in memory; nothing goes back to the
// database.
//
// The order is the database's. The statement comes without ORDER BY and
// with its own order apart (the program's SQL text); IndexFieldNames (field
// names of the statement with ASC or DESC, as for the in-memory datasets)
// reads the rows again ordered by those fields first, in the rules of the
// in-memory order (texts by character codes, letter case counting; nulls
// first), then by the statement's order, and makes the first row current.
// The fields must be columns of the tables read (SELECT *, or columns by
// name); each goes into the statement as a quoted name, and a name the
// statement lacks raises EDatabaseError.
class TFBQueryPaginada : public TDataSetMem {
    Q_OBJECT

public:
    explicit TFBQueryPaginada(TFBConexao* conexao = nullptr, QObject* parent = nullptr);
    ~TFBQueryPaginada() override;

    // Closes first. select: a SELECT without ORDER BY, its values bound by
    // name; ordem: its order ("CNPJ, IE, UF, NUMNF"), empty for none. An
    // IndexFieldNames set before applies when it names fields of the new
    // statement, and is dropped otherwise.
    void Open(const QString& select, const TListaParams& valores = {}, const QString& ordem = {});
    // Reads the rows again with the same statement, order and values; the
    // current row by its number.
    void Refresh();
    void Close() override;

    bool CanFetchMore() const override;
    void FetchMore() override;

    QString IndexFieldNames() const override { return FIndice; }
    void SetIndexFieldNames(const QString& campos) override;

    // Rows of the statement, counted by the database (once per Open).
    int Total() override;
    // Every row of the statement from its first, in its order: the rows in
    // memory when they are all read, else the statement run again (as last
    // run, with its order and values) through a cursor of its own; rows
    // edited in memory are then read as the database holds them.
    void PercorreTodas(const std::function<bool(const TLinha& linha)>& f) override;
    // The statement as last run, with its ORDER BY.
    const QString& SQL() const { return FSQL; }

    // Rows read at a time; at least 1.
    int FetchRows = 100;

private:
    QString ComOrdem(const QString& indice) const;
    void AbreCursor(const QString& sql);
    void LePagina();

    TFBCursor FCursor;
    QString FSelect;
    QString FOrdem;
    TListaParams FValores;
    QString FIndice;
    QString FSQL;
    // The fields of the last statement opened: the names and kinds an
    // IndexFieldNames is checked against while the query is closed.
    QList<TDefCampo> FDefs;
    int FTotal = -1;
};
