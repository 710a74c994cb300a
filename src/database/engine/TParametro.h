#pragma once
// Named parameters of a statement (":NAME"). One name may appear several
// times; a colon inside a literal, a quoted name or a comment is left alone.

#include "TValor.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <vector>

class TParametro {
public:
    explicit TParametro(const QString& nome) : FNome(nome) {}

    const QString& Name() const { return FNome; }
    const TValor& Value() const { return FValor; }
    bool IsNull() const { return FValor.IsNull(); }
    QString AsString() const { return FValor.AsString(); }
    double AsFloat() const { return FValor.AsFloat(); }
    qint64 AsLargeInt() const { return FValor.AsLargeInt(); }
    QDate AsDate() const { return FValor.AsDate(); }

    // The value goes to the database with its own kind; the database converts
    // it to the column's type by its own rules (text into a DATE column is read
    // as SQL reads a date literal: give dates with SetAsDate). A double bound
    // to a NUMERIC column is rounded to the column's places (RealParaEscalado).
    // Text longer than its column is an error of the statement.
    void SetValue(const TValor& valor) { FValor = valor; }
    void SetAsString(const QString& valor) { FValor = TValor(valor); }
    // Copies the text into the parameter's own storage (kept between rows).
    void SetAsString(QStringView valor) { FValor.SetTexto(valor); }
    void SetAsFloat(double valor) { FValor = TValor(valor); }
    void SetAsInteger(qint64 valor) { FValor = TValor(valor); }
    void SetAsLargeInt(qint64 valor) { FValor = TValor(valor); }
    void SetAsEscalado(qint64 valor, int casas) { FValor = TValor::Escalado(valor, casas); }
    void SetAsDate(const QDate& valor) { FValor = TValor(valor); }
    void SetAsDateTime(TDateTime valor) { FValor = TValor::DataHora(valor); }
    void Clear() { FValor = TValor(); }  // NULL

private:
    QString FNome;
    TValor FValor;
};

// Values given by name in one call: {{"MESANO", mes}, {"CNPJ", cnpj}}.
using TListaParams = QList<QPair<QString, TValor>>;

class TParametros {
public:
    int Count() const { return int(FItens.size()); }
    TParametro& Items(int indice);
    const TParametro& Items(int indice) const;
    TParametro& operator[](int indice) { return Items(indice); }
    // Names are matched without regard to letter case.
    TParametro* FindParam(const QString& nome);
    TParametro& ParamByName(const QString& nome);  // EDatabaseError when missing
    void Clear() { FItens.clear(); }  // removes the parameters
    void Add(const QString& nome);
    void Define(const TListaParams& valores);  // each by name

private:
    std::vector<TParametro> FItens;
};

// A statement as the engine takes it: every ":NAME" replaced by "?", the
// names in the order they appear (with repeats).
struct TSQLAnalisado {
    QByteArray Texto;      // in the connection's character set
    QStringList Ocorrencias;
    QStringList Nomes;     // without repeats, in order of first appearance
};
TSQLAnalisado AnalisaSQL(const QString& sql);
