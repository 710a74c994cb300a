#pragma once
// A two-way dataset whose rows live in memory: the buffered query, the paged
// query and the in-memory table share it. It keeps an in-memory order
// (IndexFieldNames), finds rows (Locate) and is edited like a table (Append,
// Edit, Post, Delete). A grid model follows it through its signals.

#include "TDataSet.h"

#include <initializer_list>

enum class TOpcaoLocate : unsigned {
    Nenhuma = 0,
    CaseInsensitive = 1,  // texts compared without regard to letter case
    PartialKey = 2,       // a text matches a field that begins with it
};
inline TOpcaoLocate operator|(TOpcaoLocate a, TOpcaoLocate b) { return TOpcaoLocate(unsigned(a) | unsigned(b)); }
inline bool Tem(TOpcaoLocate opcoes, TOpcaoLocate o) { return (unsigned(opcoes) & unsigned(o)) != 0; }

class TDataSetMem : public TDataSet {
    Q_OBJECT

public:
    explicit TDataSetMem(QObject* parent = nullptr);
    ~TDataSetMem() override;

    // Navigation. Moving while editing posts the edit first. Moving past the
    // rows read so far reads on (Next the next rows, SetRecNo up to the row,
    // Last and Locate every row).
    void First() override;
    void Next() override;
    void Prior();
    void Last();
    int RecNo() const override { return FPos + 1; }
    void SetRecNo(int recNo);  // 1-based
    // Rows read so far.
    int RecordCount() const override { return int(FOrdem.size()); }

    // A dataset that reads its rows as they are needed (the paged query):
    // whether rows remain to be read, and reading the next ones, which go
    // after the last (LinhasAcrescentadas). Here every row is in memory.
    virtual bool CanFetchMore() const { return false; }
    virtual void FetchMore() {}

    // Every row, those not read yet too, for work that reads them all once
    // (an export). Total: how many (here the rows in memory). PercorreTodas:
    // each row in the dataset's order, its values by field index, until f
    // answers false; the current row and the rows in memory stay as they
    // are, so a dataset that reads as needed reads through a reading of its
    // own and keeps none of the rows it reads.
    class TLinha {
    public:
        virtual const TValor& Valor(int campo) const = 0;

    protected:
        ~TLinha() = default;
    };
    virtual int Total() { return RecordCount(); }
    virtual void PercorreTodas(const std::function<bool(const TLinha& linha)>& f);

    // Order of the rows: field names separated by ";", each optionally
    // followed by " ASC" or " DESC"; empty = the order the rows came in.
    // Texts compare by character codes (letter case counts), nulls first; rows
    // with equal keys keep their order. The current row stays current. A
    // field the dataset lacks raises EDatabaseError and changes nothing.
    virtual QString IndexFieldNames() const { return FIndexFieldNames; }
    virtual void SetIndexFieldNames(const QString& campos);
    // The parts of an IndexFieldNames text: each field name with whether it
    // is descending.
    static QList<QPair<QString, bool>> PartesIndice(const QString& campos);

    // Makes current the first row, in the current order, whose fields (names
    // separated by ";") hold the values. False leaves the current row.
    bool Locate(const QString& campos, const QList<TValor>& valores, TOpcaoLocate opcoes = TOpcaoLocate::Nenhuma);
    bool Locate(const QString& campo, const TValor& valor, TOpcaoLocate opcoes = TOpcaoLocate::Nenhuma)
    {
        return Locate(campo, QList<TValor> {valor}, opcoes);
    }

    // Editing (in memory only).
    void Append();  // a new empty row, placed at the end (or by the order) on Post
    void Insert();  // a new empty row before the current one (or by the order)
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Append, the values to the fields in order, Post.
    void AppendRecord(const QList<TValor>& valores);
    // Removes every row; the fields stay.
    void EmptyTable();
    // Drops the rows and any edit.
    void Close() override;

    // While disabled the signals are held back; enabling again signals a reset.
    void DisableControls() { ++FControlesDesligados; }
    void EnableControls();
    bool ControlsDisabled() const { return FControlesDesligados > 0; }

    // The value at a position of the current order (0-based), for grids.
    const TValor& ValorEm(int posicao, int campo) const;

signals:
    void Reiniciado();  // everything may have changed
    void LinhaInserida(int posicao);
    void LinhaRemovida(int posicao);
    void LinhaAlterada(int posicao);
    void LinhaMovida(int de, int para);
    void PosicaoMudou(int posicao);
    // Rows read on (FetchMore), at the positions primeira to ultima.
    void LinhasAcrescentadas(int primeira, int ultima);

protected:
    const TValor& ValorAtual(int campo) const override;
    void DefineValorAtual(int campo, TValor valor) override;

    // For the classes that fill the rows.
    void AbreComCampos(const QList<TDefCampo>& defs);
    // Reads on until the row at the position (0-based) is in memory or no
    // row remains.
    void LeAte(int posicao);
    void AcrescentaLinha(std::vector<TValor>&& linha);  // no order kept; call Reordena at the end
    void Reordena();
    void FechaDados();
    void AvisaReinicio();
    void VerificaNavegacao();

private:
    struct TChave {
        int Campo;
        bool Descendente;
    };
    int Largura() const { return FieldCount(); }
    const TValor& Celula(int linha, int campo) const { return FDados[size_t(linha) * size_t(Largura()) + size_t(campo)]; }
    int ComparaLinhas(int a, int b) const;
    int PosicaoOrdenada(int linha) const;
    void AnalisaIndice();
    void MudaPosicao(int pos);
    bool Casa(int linha, const QList<int>& campos, const QList<TValor>& valores, TOpcaoLocate opcoes) const;

    std::vector<TValor> FDados;  // rows one after the other, FieldCount values each
    int FLinhas = 0;             // rows stored
    std::vector<int> FOrdem;     // position -> stored row
    int FPos = -1;               // current position, -1 when none
    std::vector<TValor> FBuffer; // edit buffer
    int FPosInsercao = -1;       // Insert: before this position
    QString FIndexFieldNames;
    QList<TChave> FChaves;
    int FControlesDesligados = 0;
};

// An in-memory table: fields defined by the caller, rows kept in memory.
class TVirtualTable : public TDataSetMem {
    Q_OBJECT

public:
    using TDataSetMem::TDataSetMem;

    // Field definitions, while the table is closed. A text of size 0 keeps
    // any length; "N" is a floating-point number.
    void AddField(const QString& nome, TTipoCampo tipo, int tamanho = 0, int decimais = 0);
    void AddField(const TDefCampo& def);
    int FieldDefsCount() const { return int(FDefs.size()); }

    void Open();   // opens empty; Close drops the rows and keeps the definitions

private:
    QList<TDefCampo> FDefs;
};
