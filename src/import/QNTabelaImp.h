#pragma once
// The in-memory table of one record type of the movement import: the lines
// the critique keeps until the save. A file may carry hundreds of thousands of
// lines, so a row is one fixed record: 8 bytes for a number or a date, and a
// text of a field up to 254 characters wide in place, one byte a character
// (the rare text with a character beyond U+00FF is kept aside); wider texts
// sit one after the other in a shared pool, their place in the record.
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
#include <unordered_map>
#include <vector>

class TTabelaImp {
public:
    enum class TTipo : char { Texto, Inteiro, Numero, Data };

    struct TCampo {
        QString Nome;
        TTipo Tipo = TTipo::Texto;
        int Tamanho = 0;  // text: characters kept (0 = any length)
        int Deslocamento = 0;   // in the row's record
        bool NoRegistro = false;  // a text kept in the record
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

    // Values of the row at a position of the current order. Texto copies
    // the text into a buffer kept by the caller (no allocation once it is
    // large enough) and gives its view.
    QStringView Texto(int pos, int campo, QString& buffer) const;
    QString AsString(int pos, int campo) const;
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
    static constexpr int BitsLinhasBloco = 12;  // rows of a block of records
    static constexpr int BitsPosTexto = 20;     // characters of a block of texts
    const unsigned char* Registro(int linha) const
    {
        return FBlocosLinhas[size_t(linha) >> BitsLinhasBloco].get()
               + (size_t(linha) & ((size_t(1) << BitsLinhasBloco) - 1)) * FTamRegistro;
    }
    quint64 Celula(int linha, int campo) const;
    // A text of a row: Latin-1 bytes or UTF-16 units.
    QAnyStringView TextoLinha(int linha, int campo) const;
    const char16_t* PonteiroTexto(quint64 celula) const;
    unsigned char* RegistroNovo(int campo);
    void GravaCelula(int campo, quint64 valor);
    int Linha(int pos) const { return FOrdem[size_t(pos)]; }
    int ComparaLinhas(int a, int b, const QList<int>& campos) const;
    void VerificaCampo(int campo, TTipo tipo) const;

    std::vector<TCampo> FCampos;
    size_t FTamRegistro = 0;
    std::vector<std::unique_ptr<unsigned char[]>> FBlocosLinhas;  // records one after the other
    std::vector<std::unique_ptr<char16_t[]>> FBlocosTextos;       // the pool of wide fields' texts
    std::unordered_map<quint64, QString> FLargos;  // row * fields + field: texts beyond U+00FF
    qsizetype FUsoTexto = 0;                                 // characters used of the last block
    std::vector<int> FOrdem;        // position -> row
    int FLinhas = 0;
    QString FIndexFieldNames;  // the order of FOrdem
    bool FOrdenada = true;     // FOrdem follows FIndexFieldNames
    bool FAtiva = false;
    bool FAppend = false;
};
