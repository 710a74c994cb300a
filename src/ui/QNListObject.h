#pragma once
// A list of object references used like a dataset: a cursor with a current
// item and a position, and selection, counting, filtering and joining of items
// by the name of a property and a wanted value. The list never owns its items.
//
// An item class makes its properties readable by name with a static table:
//
//     static const QList<TPropriedade<TItem>>& Propriedades();
//
// Each getter answers a number or a text; an enumerated property answers the
// name of its value ("pNoSort"), and an invalid QVariant counts as no value.

#include "QNSysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

enum TTypeCondition { pTrue, pFalse };
enum TTypeSort { pAscending, pDescending };
enum TTypeValues { pFull, pDistinct };

enum class TTipoPropriedade { Texto, Numero, Enumerado };

template <typename T>
struct TPropriedade {
    QString Nome;
    TTipoPropriedade Tipo;
    std::function<QVariant(const T&)> Le;
};

// The stored references in order.
template <typename T>
class TObjectLista : public QList<T*> {
public:
    QString FDelimiter;
    TTypeValues FTypeValues = pFull;
};

namespace QNListObjectDetalhe {

inline bool Numerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Two property values as variants: numbers by value, anything else as text.
inline bool Iguais(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (Numerico(a) && Numerico(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

}  // namespace QNListObjectDetalhe

template <typename T>
class TLista {
public:
    TLista() { Clear(); }
    TLista(const TLista&) = delete;
    TLista& operator=(const TLista&) = delete;

    // New empty lists; position 0, no current item, not filtered.
    void Clear()
    {
        FLista = std::make_unique<TObjectLista<T>>();
        FLista->FDelimiter = FDelimiter;
        FListaFilter = std::make_unique<TObjectLista<T>>();
        FListaCopia = std::make_unique<TObjectLista<T>>();
        indice = 0;
        indiceFim = -1;
        FField = nullptr;
        FFiltered = false;
    }

    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& delimitador)
    {
        FDelimiter = delimitador;
        FLista->FDelimiter = delimitador;
    }
    bool UseQuoted() const { return FQuoted; }

    const TObjectLista<T>& Lista() const { return *FLista; }
    int Count() const { return int(FLista->size()); }

    // Items whose property equals (pTrue) or differs from (pFalse) the value.
    int Count(const QString& PropName, const QVariant& PropValue, TTypeCondition Condition) const
    {
        int n = 0;
        for (T* item : *FLista) {
            const bool igual = QNListObjectDetalhe::Iguais(Le(*item, PropName), PropValue);
            if (igual == (Condition == pTrue))
                ++n;
        }
        return n;
    }

    // Appends the item (also to the full list kept while filtered); it becomes current.
    void Add(T* Value)
    {
        FLista->append(Value);
        if (!FListaCopia->isEmpty())
            FListaCopia->append(Value);
        indiceFim = Count() - 1;
        indice = indiceFim;
        FField = Value;
    }

    void First()
    {
        indice = 0;
        FField = FLista->isEmpty() ? nullptr : FLista->first();
    }

    void Next()
    {
        ++indice;
        if (indice > indiceFim) {
            indice = indiceFim;
            FField = nullptr;
        } else {
            FField = FLista->at(indice);
        }
    }

    // True when there is no current item. At the last position the last item
    // becomes current again, so First; while (!Eof()) {...; Next();} visits
    // every item once.
    bool Eof()
    {
        const bool fim = FField == nullptr;
        if (!FLista->isEmpty() && indice == indiceFim)
            FField = FLista->last();
        return fim;
    }

    int RecNo() const { return indice; }
    T* Get() const { return FField; }

    // The first item whose property holds the value becomes current.
    bool Find(const QString& PropName, const QVariant& PropValue)
    {
        FField = nullptr;
        if (!PropValue.isValid())
            return false;
        for (int i = 0; i < Count(); ++i) {
            const QVariant v = Le(*FLista->at(i), PropName);
            if (v.isValid() && QNListObjectDetalhe::Iguais(v, PropValue)) {
                indice = i;
                FField = FLista->at(i);
                return true;
            }
        }
        return false;
    }

    // The last item that matches every pair becomes current.
    bool FindLast(const QStringList& PropName, TTypeCondition Condition, const QVariantList& PropValue)
    {
        FField = nullptr;
        for (int i = Count() - 1; i >= 0; --i) {
            if (Casa(*FLista->at(i), PropName, Condition, PropValue)) {
                indice = i;
                FField = FLista->at(i);
                return true;
            }
        }
        return false;
    }

    // The filter result: every matching item of the list in use, in order.
    void Filter(const QStringList& PropName, TTypeCondition Condition, const QVariantList& PropValue)
    {
        FListaFilter->clear();
        for (T* item : *FLista)
            if (Casa(*item, PropName, Condition, PropValue))
                FListaFilter->append(item);
    }

    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool valor)
    {
        if (!valor) {
            FListaFilter->clear();
            if (FFiltered && !FListaCopia->isEmpty()) {
                FLista->clear();
                FLista->append(*FListaCopia);
                FListaCopia->clear();
            }
        } else if (!FFiltered && FListaCopia->isEmpty()) {
            FListaCopia->append(*FLista);
            FLista->clear();
            FLista->append(*FListaFilter);
        }
        FFiltered = valor;
        indice = 0;
        indiceFim = Count() - 1;
        FField = FLista->isEmpty() ? nullptr : FLista->first();
    }

    // Takes the item out of CurIndex and puts it at NewIndex; it becomes current.
    void Move(int CurIndex, int NewIndex)
    {
        if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
            throw Exception(QStringLiteral("Posição fora da lista: %1 para %2 (%3 itens)")
                                .arg(CurIndex).arg(NewIndex).arg(Count()));
        FLista->move(CurIndex, NewIndex);
        indice = NewIndex;
        FField = FLista->at(NewIndex);
    }

    // The values of a text property joined by the delimiter; empty for any
    // other kind of property.
    QString DelimitedText(const QString& PropName) const
    {
        const TPropriedade<T>& p = Propriedade(PropName);
        if (p.Tipo != TTipoPropriedade::Texto)
            return QString();
        QStringList valores;
        for (T* item : *FLista)
            valores << p.Le(*item).toString();
        return valores.join(FDelimiter);
    }

private:
    static const TPropriedade<T>& Propriedade(const QString& nome)
    {
        for (const TPropriedade<T>& p : T::Propriedades())
            if (p.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return p;
        throw Exception(QStringLiteral("Propriedade inexistente: ") + nome);
    }

    static QVariant Le(const T& item, const QString& nome) { return Propriedade(nome).Le(item); }

    static bool Casa(const T& item, const QStringList& nomes, TTypeCondition condicao, const QVariantList& valores)
    {
        if (nomes.size() != valores.size())
            return false;
        for (int i = 0; i < nomes.size(); ++i) {
            const QVariant v = Le(item, nomes[i]);
            if (!v.isValid() || !valores[i].isValid())
                return false;
            if (QNListObjectDetalhe::Iguais(v, valores[i]) != (condicao == pTrue))
                return false;
        }
        return true;
    }

    int indice = 0;
    int indiceFim = -1;
    T* FField = nullptr;
    std::unique_ptr<TObjectLista<T>> FLista;
    std::unique_ptr<TObjectLista<T>> FListaFilter;
    std::unique_ptr<TObjectLista<T>> FListaCopia;
    QString FDelimiter;
    bool FFiltered = false;
    bool FQuoted = false;
};
