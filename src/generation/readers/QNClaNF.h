#pragma once
// The month's invoices for one runner of a generation run (ClaNF).
//
// Registers 40, 41 and 42 (TBNF, TBNFGLN, TBNFGLPGLN) are copied into memory
// tables, each on its first use (a runner that never asks for one never
// reads it), that the readers and generators walk as often as they need;
// a reader may correct values of a row there: every later reader of the same
// run sees the correction, the database never does, and a new store (the
// next runner's) starts again from the stored values. Registers 45 and 47
// (TB45, TB47) stay in the database and are read through forward-only
// cursors, reopened by each consumer.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class TClaApiFDB;
class TClaGauge;
class TContextoGeracao;
class TFBConexao;
class TDataSet;
class TFBCursor;
class TFBQuery;

// How the reading of a month's register tells of itself: called now and
// then with the rows read so far (every 1000 rows, and every 100 ms while
// rows read ahead are waited for); false stops the reading.
using TAndamentoLeitura = std::function<bool(int64_t lidas)>;

// The reading counted on a progress window opened before it, whose maximum
// is not known yet (TClaGauge::SemMaximo); a cancel of the run stops it.
TAndamentoLeitura AndamentoNaJanela(TClaGauge& gauge, const TContextoGeracao& ctx);

// Waits for a reading made on another thread, telling andamento every
// 100 ms of the rows it has read; false when andamento stopped the wait.
bool EsperaLeitura(std::future<bool>& leitura, const std::atomic<int64_t>& lidas, const TAndamentoLeitura& andamento);

// One month table in memory: the columns of the table's column list, in its
// order, each held in a typed column (text, floating point, integer, date,
// blob as text), with its nulls. Rows are numbered 0 .. Count() - 1 in the
// order the database returned them.
class TTabelaNF {
public:
    struct TDefColuna {
        QString Nome;
        char Tipo = 'C';  // C, N, I, D or B
        int Tamanho = 0;
    };

    // Name of the database table; empty before the definition.
    const QString& Tabela() const { return FTabela; }
    int Count() const { return FLinhas; }
    int Colunas() const { return int(FDefs.size()); }
    const TDefColuna& DefColuna(int coluna) const { return FDefs[size_t(coluna)]; }
    QStringList NomesColunas() const;
    // Index of a column (name without regard to letter case); -1 when absent.
    int Coluna(const QString& nome) const;
    // The same; EDatabaseError when absent.
    int ColunaObrigatoria(const QString& nome) const;

    bool IsNull(int linha, int coluna) const;
    // For a text column (C): the place of the row's text among the texts
    // the column holds, 0 .. QtdTextos - 1 (equal places, equal texts);
    // EDatabaseError for a column of another kind.
    quint32 IndiceTexto(int linha, int coluna) const;
    quint32 QtdTextos(int coluna) const;
    // Values converted as a field converts them: null gives "", 0 or an
    // invalid date; a number as text with the regional separator.
    QString AsString(int linha, int coluna) const;
    double AsFloat(int linha, int coluna) const;
    QDate AsDate(int linha, int coluna) const;

    // Corrections in memory; the value takes the column's kind.
    void SetAsFloat(int linha, int coluna, double valor);
    void SetAsString(int linha, int coluna, const QString& valor);
    void SetNull(int linha, int coluna);

    // Drops columns and rows.
    void Limpa();
    // Drops the rows; the columns stay.
    void Esvazia();
    // Defines the columns (a column list's entries: name, type, size); a
    // repeated name keeps its first entry. False, with nothing defined, at
    // a type other than C, N, I, D, B: tipoInvalido names the column and type.
    bool Define(const QString& tabela, const QList<TDefColuna>& colunas, QString& tipoInvalido);
    // Appends the current row of a dataset, each column from the field of
    // the same name (EDatabaseError when the dataset has none). A cursor may
    // be read Bruto.
    void Acrescenta(const TDataSet& origem);

private:
    struct TColuna {
        // C: the row's index into the column's distinct texts (a month
        // repeats its months, states, CFOPs, products and counterparts)
        std::vector<quint32> Indices;
        std::vector<QString> Distintos;
        QHash<QString, quint32> IndiceDe;
        bool SemRepeticao = false;  // texts no longer looked up: each new one appended
        std::vector<QString> Textos;  // B
        std::vector<double> Numeros;  // N
        std::vector<qint64> Inteiros; // I
        std::vector<QDate> Datas;     // D
        std::vector<bool> Nulos;

        quint32 Indice(const QString& texto);
    };
    void VerificaLinha(int linha, int coluna) const;

    QString FTabela;
    std::vector<TDefColuna> FDefs;
    std::vector<TColuna> FColunas;
    QHash<QString, int> FNomes;  // upper-case name -> index
    int FLinhas = 0;
    // Columns of the dataset read by Acrescenta, by the dataset's address.
    const TDataSet* FOrigem = nullptr;
    std::vector<int> FCamposOrigem;
    // A cursor kept as the engine sends its rows: the bytes of each text
    // column's last row (a text equal to the row before is not decoded).
    const TFBCursor* FCursorBruto = nullptr;
    std::vector<QByteArray> FBytesAnteriores;
    std::vector<bool> FTemAnterior;
    std::vector<bool> FTextoBruto;  // read by its bytes
};

// The open cursor's rows appended to vt, telling andamento every 1000 rows
// (counted from lidasAntes); the cursor is closed at its end. False when
// andamento stopped it.
bool AcrescentaLinhas(TFBCursor& q, TTabelaNF& vt, const TAndamentoLeitura& andamento, int64_t lidasAntes = 0);

// The product group (GetGrupoProduto) of a month table's line, looked up
// once per distinct product code of the column.
class TGrupoProdutoNF {
public:
    TGrupoProdutoNF(const TTabelaNF& vt, int coluna) : FVT(vt), FColuna(coluna) {}
    const QString& operator()(int linha);

private:
    const TTabelaNF& FVT;
    int FColuna;
    std::vector<QString> FGrupos;
    std::vector<bool> FLidos;
};

class TClaNF {
public:
    explicit TClaNF(TContextoGeracao& ctx);
    ~TClaNF();
    TClaNF(const TClaNF&) = delete;
    TClaNF& operator=(const TClaNF&) = delete;

    // Sets the month (mmyyyy) of TBNF (VT40), TBNFGLN (VT41) and TBNFGLPGLN
    // (VT42) and defines their columns. A table missing from the informant's
    // database shows "Arquivo não encontrado: " + table, a column of an
    // unknown type "Campo não esperado Tabela:" + table + " " + column + " " +
    // type; that register then has no rows. The month's rows are read on the
    // register's first use; database errors reach the caller there.
    void Inicializar(const QString& aMesAno);

    // The registers' rows, read on the first call. A reader that shows its
    // window before the rows are read hears of the reading through
    // andamento; stopped there, the register holds no row for the rest of
    // the store's life.
    TTabelaNF& VT40(const TAndamentoLeitura& andamento = {}) { return Carregada(FVT40, andamento); }
    TTabelaNF& VT41() { return Carregada(FVT41, {}); }
    TTabelaNF& VT42() { return Carregada(FVT42, {}); }
    // Register 40 has its columns (its table exists); nothing is read.
    bool DefinidoVT40() const { return FVT40.Linhas.Colunas() > 0; }

    // (Re)opens the cursor on the rows of TB45 / TB47 of the run's month
    // (GerarVar.MesAno), from its first row.
    TFBCursor& OpenCursor45();
    TFBCursor& OpenCursor47();
    TFBCursor& Cursor45() { return *FCursor45; }
    TFBCursor& Cursor47() { return *FCursor47; }

    // Rows of the run's month in "TB45" or "TB47"; 0 for any other name,
    // without a query.
    int GetRecordCount(const QString& aTableName);

private:
    struct TRegistroNF {
        const char* Tabela;
        TTabelaNF Linhas;
        bool Pendente = false;  // defined, rows not read yet
    };
    TTabelaNF& Carregada(TRegistroNF& r, const TAndamentoLeitura& andamento);
    void CreateVT(const QString& tabela, TTabelaNF& vt);
    // False when andamento stopped it.
    bool CopiarDados(const QString& tabela, const QString& mesAno, TTabelaNF& vt, const TAndamentoLeitura& andamento);
    TFBCursor& AbreCursor(TFBCursor& cursor, const QString& tabela);

    TContextoGeracao& FCtx;
    QString FMesAno;
    TRegistroNF FVT40 {"TBNF", {}}, FVT41 {"TBNFGLN", {}}, FVT42 {"TBNFGLPGLN", {}};
    std::unique_ptr<TFBCursor> FCursor45, FCursor47;
};

// The month's TBNF rows (register 40) read into a memory table on a thread
// of its own, through an attachment of its own to the informant's database
// file, from the start of a run (no step of the run writes that table); the
// ad-valorem runner's store adopts them in place of reading them. A stop, an
// error or another column definition only drops them: the store reads them
// itself then.
class TNotasNFAntecipadas {
public:
    TNotasNFAntecipadas(const QString& arquivo, const QString& mesAno);
    ~TNotasNFAntecipadas();  // stops the reading and waits for it
    TNotasNFAntecipadas(const TNotasNFAntecipadas&) = delete;
    TNotasNFAntecipadas& operator=(const TNotasNFAntecipadas&) = delete;

    // Waits for the reading to end, telling andamento of the rows read so
    // far; false when andamento stopped the wait (the reading goes on).
    bool Espera(const TAndamentoLeitura& andamento);

    // Waits for the reading; true, with the rows moved into vt, when it read
    // the month mesAno whole with the columns vt is defined with.
    bool Toma(const QString& mesAno, TTabelaNF& vt);

private:
    struct TDados;
    std::unique_ptr<TDados> F;
};
