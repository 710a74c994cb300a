#pragma once
// The frame every annex generator of both families follows.
//
// A generator is a class named after its annex (TClaGerarA1, TClaGerarA2M...)
// derived from TGeradorAnexo; it gets the run context, reads the informant's
// database through FQry (or its own queries) and writes annex instances into
// the work database. For each instance it decides to write (one that has at
// least one row):
//
//     TInstanciaAnexo instancia(*this);        // next identifier, list emptied, transaction
//     GravaHeader({.Anexo = QStringLiteral("1"), .Produto = produto, .UFDestino = Ctx.Informante.UF});
//     TGravadorQuadro& q1 = Quadro(QStringLiteral("TBA1Q1"));
//     q1.Novo();                               // defaults and key columns set
//     q1[QStringLiteral("QTD1")].SetAsFloat(x);
//     q1.Grava();
//     FLista.Add(cnpj, ie, uf);                // after each D row
//     GravaContrapartes(QStringLiteral("TBA1Q3H"), produto);
//     // the instance commits when it goes out of scope
//
// Loops test Cancelado() and stop; what was posted stays (the instance
// commits it), unless the generator discards cancelled instances
// (DescartaCancelada: the monophasic ones and the gas annexes IX and IXa).
// Database errors reach the caller, and the instance's open rows are rolled
// back. Inside an instance the rows go to the engine on a writer thread of
// the generator, in order; the instance waits for them before it commits.
// Closing stocks and percentages that go straight into the informant's
// database go through GravaNoInformante.

#include "QNContextoGeracao.h"
#include "QNListaCNPJIEUF.h"
#include "TFBComando.h"
#include "TFBConexao.h"
#include "TFBQuery.h"
#include "TFBTabela.h"

#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

// Inserts rows on a thread of its own (a stage of the tasks kit), in the order they were handed over
// (in batches, small ones while the thread is idle), while the generator
// builds the next ones; a generator's
// writers share one, one row at a time, so each table's rows are stored in
// that order. The first engine error drops the rows after it and is raised
// by Espera.
class TEscritorLinhas {
public:
    TEscritorLinhas();
    ~TEscritorLinhas();  // waits for the rows handed over, errors ignored
    TEscritorLinhas(const TEscritorLinhas&) = delete;
    TEscritorLinhas& operator=(const TEscritorLinhas&) = delete;

    void Envia(TFBTabela& tabela, TFBTabela::TLinha linha);
    // Returns when every row handed over is in (the last ones inserted here
    // when the thread has caught up), or raises the first error.
    void Espera();

private:
    void Entrega();
    void Trabalha();
    // The rows in order up to the first error, which is returned.
    static std::exception_ptr Insere(const std::vector<std::pair<TFBTabela*, TFBTabela::TLinha>>& lote);

    struct TDados;
    std::unique_ptr<TDados> F;
};

// The work-database tables of a run, opened with the INSERT of every column
// of their column lists prepared ahead, on a thread of their own and in the
// order given, while the run reads the month. The generators' writers
// borrow them (see TGravadorQuadro), so a table is prepared once a run
// instead of once a generator. A table that could not be prepared there is
// left to the writer, which opens it itself, with the same errors at the
// same point. The statements stay prepared on the work database while the
// object lives: it is to go before anything changes the tables' structure.
class TTabelasPreparadas {
public:
    TTabelasPreparadas(TFBConexao* conexao, const QStringList& tabelas);
    ~TTabelasPreparadas();  // stops the thread and waits for it
    TTabelasPreparadas(const TTabelasPreparadas&) = delete;
    TTabelasPreparadas& operator=(const TTabelasPreparadas&) = delete;

    // The table, prepared (waits for the thread to reach it); none when it is
    // not in the set, could not be prepared or is lent.
    std::unique_ptr<TFBTabela> Empresta(const QString& tabela);
    void Devolve(std::unique_ptr<TFBTabela> tabela);

private:
    void Trabalha(std::stop_token st);

    struct TDados;
    std::unique_ptr<TDados> F;
};

// Writer of one table of the work database, driven by the table's column
// list (TClaStru): every row sets every column, so the table has one INSERT,
// prepared once and kept while the writer lives (or taken prepared from the
// run's TTabelasPreparadas, and given back when the writer goes). A value is converted to its
// column's kind as a field does: text cut to the column's size, numbers
// rounded to its scale.
class TGravadorQuadro {
public:
    // The table must have a column list; EDatabaseError otherwise (after the
    // list's own box). Rows go into the given transaction of the work
    // database (none: each row committed on its own).
    TGravadorQuadro(TContextoGeracao& ctx, const QString& tabela, TFBTransacao* transacao = nullptr,
                    TEscritorLinhas* escritor = nullptr);
    ~TGravadorQuadro();
    TGravadorQuadro(const TGravadorQuadro&) = delete;
    TGravadorQuadro& operator=(const TGravadorQuadro&) = delete;

    const QString& Tabela() const { return FTabela; }
    TContextoGeracao& Contexto() const { return FCtx; }
    bool TemCampo(const QString& nome) const { return FTab->FindField(nome) != nullptr; }

    // Starts a row: every column at its default (text empty, numbers 0,
    // dates 01/01/0001, blobs null), then the key columns the table has:
    // CNPJH, IEH, UFH the informant's as stored, MESANO the month, ID the
    // current identifier.
    void Novo();
    // A column of the row being built; EDatabaseError when the table has none.
    TCampo& Campo(const QString& nome)
    {
        // names asked for row after row are found again without a lookup
        size_t p = Posicao(nome);
        for (size_t k = 0; k < Sondas && FLembrados[p].Campo; ++k, p = (p + 1) % QtdLembrados)
            if (FLembrados[p].Nome == nome)
                return *FLembrados[p].Campo;
        return CampoPorNome(nome);
    }
    TCampo& operator[](const QString& nome) { return Campo(nome); }
    // Inserts the row: on the writer thread when one was given and the
    // transaction is open (see TEscritorLinhas), else at once.
    void Grava();
    // Rows inserted by this writer.
    int Gravadas() const { return FTab->Inseridas() - FAntes; }

private:
    struct TCampoLembrado {
        QString Nome;  // as asked for
        TCampo* Campo = nullptr;
    };
    static constexpr size_t QtdLembrados = 256, Sondas = 8;
    static size_t Posicao(const QString& nome)
    {
        size_t h = 0;
        for (const QChar c : nome)
            h = h * 31 + c.unicode();
        return (h ^ (h >> 7)) % QtdLembrados;
    }
    TCampo& CampoPorNome(const QString& nome);

    TContextoGeracao& FCtx;
    QString FTabela;
    std::unique_ptr<TFBTabela> FTab;
    bool FEmprestada = false;  // from FCtx.TabelasPreparadas
    int FAntes = 0;            // rows the table had inserted before
    TFBTransacao* FTransacao;
    TEscritorLinhas* FEscritor;
    std::array<TCampoLembrado, QtdLembrados> FLembrados;
    std::vector<std::pair<TCampo*, TValor>> FPadroes;
    TCampo* FCNPJH = nullptr;
    TCampo* FIEH = nullptr;
    TCampo* FUFH = nullptr;
    TCampo* FMesAno = nullptr;
    TCampo* FID = nullptr;
};

// A party of a one-row quadro (recipient, supplier): the columns CNPJ, IE,
// RZ, END, MUN, UF and CEP followed by the suffix ("DEST", "FOR") from the
// record; the district is not written.
void GravaParte(TGravadorQuadro& q, const QString& sufixo, const TSelRegForCli& parte);

// What varies in the TBHEADER row of an instance; the rest comes from the
// open informant and the run (month, identifier, server date and time).
struct TCabecalhoAnexo {
    QString Anexo;  // annex code: "0", "1" .. "11A", "1M" .. "11MAJ"
    QString Produto;
    QString UFOrigem;
    QString UFDestino;
    QString UFOutras;
    QString CNPJFor;  // III-M, V-M A and V-M B only
    QString IEFor;
};

class TGeradorAnexo {
public:
    explicit TGeradorAnexo(TContextoGeracao& ctx);
    virtual ~TGeradorAnexo();
    TGeradorAnexo(const TGeradorAnexo&) = delete;
    TGeradorAnexo& operator=(const TGeradorAnexo&) = delete;

protected:
    friend class TInstanciaAnexo;

    // The writer of a work-database table, made on first use and kept while
    // the generator lives; it writes inside the instance's transaction.
    TGravadorQuadro& Quadro(const QString& tabela);
    // FQry closed, with the text, prepared once while the text stays: for
    // a query run again for every instance with new values.
    TFBQuery& ConsultaPreparada(const QString& sql);
    // The TBHEADER row of the current instance.
    void GravaHeader(const TCabecalhoAnexo& cabecalho);
    // The H rows of the current instance: the counterpart list into the table.
    void GravaContrapartes(const QString& tabela, const QString& produto);
    bool Cancelado() const { return Ctx.Cancelado(); }
    // Stops the run in order: the message in an error box, then the run's
    // cancel flag, so that no later step runs and nothing is copied.
    void Interrompe(const QString& mensagem) const;
    // The size of a text column of a table's column list; 0 when absent.
    static int TamanhoColuna(const QString& tabela, const QString& coluna);
    void Status(const QString& texto) const { Ctx.Status(texto); }
    // Statements on the informant's database (closing stocks, the month's
    // percentages) in one transaction: all of them or none. After a cancel
    // nothing runs, since the sums behind them may be partial; false then.
    bool GravaNoInformante(const std::function<void(TFBSQL&)>& comandos);
    // The product's TBEST row at the month's last day, replaced in one
    // transaction (the old row goes only when the new one is in); raises on
    // an engine error.
    void GravaEstoqueMes(const QString& produto, double qtd, double vlrBCST, double aliqMedia = 0, double vlrIcms = 0);
    // The same through a command of the caller's transaction (GravaNoInformante).
    void SubstituiEstoqueMes(TFBSQL& cmd, const QString& produto, double qtd, double vlrBCST, double aliqMedia,
                             double vlrIcms);

    TContextoGeracao& Ctx;
    TFBQuery FQry;          // on the informant's database
    TListaCNPJIEUF FLista;  // counterparts of the current instance
    // A cancel while an instance is open rolls the instance back.
    bool DescartaCancelada = false;

private:
    // Rows handed to the writer thread are in (or its error raised).
    void EsperaEscrita() { FEscritor.Espera(); }

    TFBTransacao FTra;  // of the current instance, on the work database
    std::map<QString, std::unique_ptr<TGravadorQuadro>> FQuadros;
    TEscritorLinhas FEscritor;  // goes first: no row is left to the writers
};

// One annex instance of a generator, while the object lives: it takes the
// next identifier (ELimiteIdentificador past the last one: nothing written),
// empties the generator's counterpart list and opens the instance's
// transaction. Leaving the scope commits what was posted, also after a
// cancel (unless the generator discards cancelled instances); leaving it
// by an exception rolls the instance back.
class TInstanciaAnexo {
public:
    explicit TInstanciaAnexo(TGeradorAnexo& gerador);
    ~TInstanciaAnexo() noexcept(false);
    TInstanciaAnexo(const TInstanciaAnexo&) = delete;
    TInstanciaAnexo& operator=(const TInstanciaAnexo&) = delete;

    // The instance's identifier, four digits.
    const QString& ID() const { return FID; }

private:
    TGeradorAnexo& FGerador;
    QString FID;
    int FExcecoes;
};
