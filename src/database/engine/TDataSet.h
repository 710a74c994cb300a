#pragma once
// Datasets: a list of fields over a current record. TDataSetMem holds its rows
// in memory (queries and in-memory tables); TFBCursor reads forward only;
// TFBTabela appends rows to a table.
// No dataset is guarded: one thread at a time (it may pass between threads
// through a hand-over that orders memory). A dataset is a QObject only for
// its name and parent: it emits nothing, so the thread it was made on does
// not matter.

#include "TValor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// Definition of one field.
struct TDefCampo {
    QString Nome;
    TTipoCampo Tipo = TTipoCampo::Texto;
    int Tamanho = 0;     // text: characters kept (0 = no limit)
    int Decimais = 0;    // numbers: places (with Exato, the stored scale)
    bool Exato = false;  // a number held as a scaled 64-bit integer (NUMERIC columns)
};

class TCampo {
public:
    TCampo(TDataSet* dataSet, int indice, const TDefCampo& def) : FDataSet(dataSet), FIndice(indice), FDef(def) {}

    const QString& FieldName() const { return FDef.Nome; }
    TTipoCampo DataType() const { return FDef.Tipo; }
    int Size() const { return FDef.Tamanho; }
    int Decimals() const { return FDef.Decimais; }
    bool Exato() const { return FDef.Exato; }
    int Index() const { return FIndice; }
    const TDefCampo& Definicao() const { return FDef; }

    // Display properties, for grids and reports.
    QString DisplayFormat;
    QString DisplayLabel;
    int DisplayWidth = 0;
    bool Visible = true;

    // The value of the current record (of the edit buffer while editing).
    const TValor& Value() const;
    bool IsNull() const { return Value().IsNull(); }
    QString AsString() const { return Value().AsString(); }
    double AsFloat() const { return Value().AsFloat(); }
    int AsInteger() const { return int(Value().AsLargeInt()); }
    qint64 AsLargeInt() const { return Value().AsLargeInt(); }
    qint64 AsEscalado(int casas) const { return Value().AsEscalado(casas); }
    QDate AsDate() const { return Value().AsDate(); }
    TDateTime AsDateTime() const { return Value().AsDateTime(); }
    QVariant AsVariant() const { return Value().AsVariant(); }

    // Assignments, only while the dataset is being edited or inserted. The
    // value is converted to the field's kind: text cut to the field's size,
    // exact numbers rounded to the field's places, empty text as null for
    // numbers and dates.
    void SetValue(const TValor& valor);
    void SetAsString(const QString& valor) { SetValue(TValor(valor)); }
    void SetAsFloat(double valor) { SetValue(TValor(valor)); }
    void SetAsInteger(qint64 valor) { SetValue(TValor(valor)); }
    void SetAsLargeInt(qint64 valor) { SetValue(TValor(valor)); }
    void SetAsEscalado(qint64 valor, int casas) { SetValue(TValor::Escalado(valor, casas)); }
    void SetAsDate(const QDate& valor) { SetValue(TValor(valor)); }
    void SetAsDateTime(TDateTime valor) { SetValue(TValor::DataHora(valor)); }
    void Clear() { SetValue(TValor()); }

    // The value as this field stores it.
    static TValor Converte(const TDefCampo& def, const TValor& valor);

private:
    TDataSet* FDataSet;
    int FIndice;
    TDefCampo FDef;
};

enum class TEstadoDataSet { Inativo, Navegando, Editando, Inserindo };

class TDataSet : public QObject {
    Q_OBJECT

public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    bool Active() const { return FEstado != TEstadoDataSet::Inativo; }
    TEstadoDataSet State() const { return FEstado; }

    int FieldCount() const { return int(FCampos.size()); }
    TCampo& Fields(int indice) const;
    // Field names are matched without regard to letter case.
    TCampo* FindField(const QString& nome) const;
    TCampo& FieldByName(const QString& nome) const;  // EDatabaseError when missing
    QStringList FieldNames() const;

    virtual void First() = 0;
    virtual void Next() = 0;
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    virtual int RecNo() const = 0;       // 1-based; 0 without a current record
    virtual int RecordCount() const = 0;
    bool IsEmpty() const { return RecordCount() == 0; }

    virtual void Close() = 0;

    // Called after every Close (the shared queries use it to forget their order).
    std::function<void()> AfterClose;

protected:
    friend class TCampo;
    virtual const TValor& ValorAtual(int campo) const = 0;
    virtual void DefineValorAtual(int campo, TValor valor);

    void DefineCampos(const QList<TDefCampo>& defs);
    void LimpaCampos();
    void ChamaAfterClose();
    void VerificaAtivo() const;

    std::vector<std::unique_ptr<TCampo>> FCampos;
    QHash<QString, int> FNomes;  // upper-case name -> index
    TEstadoDataSet FEstado = TEstadoDataSet::Inativo;
    bool FEof = true;
    bool FBof = true;
    static const TValor Nulo;
};

// AppendRecord of the datasets that take new rows: Append, the values to the
// fields in order (values beyond the last field are ignored), Post. A value a
// field refuses cancels the new row and the error goes on.
template <typename TDataSetEditavel>
void AcrescentaRegistro(TDataSetEditavel& ds, const QList<TValor>& valores)
{
    ds.Append();
    try {
        for (int i = 0; i < std::min(int(valores.size()), ds.FieldCount()); ++i)
            ds.Fields(i).SetValue(valores[i]);
    } catch (...) {
        ds.Cancel();
        throw;
    }
    ds.Post();
}
