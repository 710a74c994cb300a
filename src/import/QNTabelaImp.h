#pragma once
// The in-memory table of one record type of the movement import: the lines
// the critique keeps until the save. A file may carry hundreds of thousands of
// lines, so a row is one 8-byte cell per field (the number, or where its text
// lies in a shared character pool) and the texts sit one after the other.
//
// Texts are cut to their field's width. Rows are read by their position in
// the current order (0-based). The order compares texts by character codes
// (letter case counts) and numbers and dates by value; the same comparison
// tells two rows equal.

#include "QNVar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class TTabelaImp {
public:
    enum class TTipo : char { Texto, Inteiro, Numero, Data };

    struct TCampo {
        QString Nome;
        TTipo Tipo = TTipo::Texto;
        int Tamanho = 0;  // text: characters kept (0 = any length)
    };

    // Field definitions, while the table is closed.
    void AddField(const QString& nome, TTipo tipo, int tamanho = 0);
    void Open();   // opens empty
    void Close();  // drops the rows, keeps the definitions
    bool Active() const { return FAtiva; }

    int FieldCount() const { return int(FCampos.size()); }
    const TCampo& Field(int campo) const { return FCampos[size_t(campo)]; }
    // Index of a field (letter case ignored); -1 when absent.
    int FindField(const QString& nome) const;
    // Index of a field; Exception when absent.
    int FieldIndex(const QString& nome) const;

    // A new row: Append, the fields (by index), Post. Fields not set are
    // empty or 0.
    void Append();
    void SetTexto(int campo, QStringView valor);
    void SetInteiro(int campo, qint64 valor);
    void SetNumero(int campo, double valor);
    void SetData(int campo, TDateTime valor);
    void Post();

    int RecordCount() const { return int(FOrdem.size()); }
    bool IsEmpty() const { return FOrdem.empty(); }

    // Values of the row at a position of the current order. The view of a
    // text stays valid while the table is open.
    QStringView Texto(int pos, int campo) const;
    QString AsString(int pos, int campo) const { return Texto(pos, campo).toString(); }
    qint64 Inteiro(int pos, int campo) const;
    double Numero(int pos, int campo) const;
    TDateTime Data(int pos, int campo) const;

    // Orders the rows by fields separated by ";" ("CNPJ; IE; UF"); rows
    // with equal keys keep their order. Empty text = the order they came in.
    void SetIndexFieldNames(const QString& campos);
    QList<int> IndiceCampos(const QString& campos) const;
    // -1, 0 or 1 as the row at posA comes before, with or after the row at
    // posB over the fields.
    int Compara(int posA, int posB, const QList<int>& campos) const;
    // First position, in the current order, whose texts of the fields begin
    // with the values (letter case counts); -1 when none.
    int LocalizaInicio(const QList<int>& campos, const QStringList& valores) const;

private:
    // Rows and texts are kept in blocks that never move: the table grows
    // without copying what it holds, and holds little more than its rows.
    static constexpr int BitsLinhasBloco = 12;  // rows of a block of cells
    static constexpr int BitsPosTexto = 20;     // characters of a block of texts
    const quint64& Celula(int linha, int campo) const
    {
        return FBlocosCelulas[size_t(linha) >> BitsLinhasBloco]
                             [(size_t(linha) & ((size_t(1) << BitsLinhasBloco) - 1)) * FCampos.size() + size_t(campo)];
    }
    const char16_t* PonteiroTexto(quint64 celula) const;
    quint64& CelulaNova(int campo);
    int Linha(int pos) const { return FOrdem[size_t(pos)]; }
    int ComparaLinhas(int a, int b, const QList<int>& campos) const;
    void VerificaCampo(int campo, TTipo tipo) const;

    std::vector<TCampo> FCampos;
    std::vector<std::unique_ptr<quint64[]>> FBlocosCelulas;  // rows one after the other
    std::vector<std::unique_ptr<char16_t[]>> FBlocosTextos;  // the pool of texts
    qsizetype FUsoTexto = 0;                                 // characters used of the last block
    std::vector<int> FOrdem;        // position -> row
    int FLinhas = 0;
    QString FIndexFieldNames;  // the order of FOrdem
    bool FOrdenada = true;     // FOrdem follows FIndexFieldNames
    bool FAtiva = false;
    bool FAppend = false;
};
