#pragma once
// SQL text with named parameters, prepared once and run on a connection; the
// base of the command (TFBSQL), the buffered query and the cursor. One thread
// at a time per object (threads: TFBConexao.h).

#include "TFBConexao.h"
#include "TParametro.h"

#include <memory>

class TFBInstrucao;
class TFBTransacao;
struct TContextoFB;

class TFBComando : public TFBVinculado {
public:
    // An explicit transaction to run in; none (the default) = each statement
    // in a short transaction of its own, committed at once.
    void SetTransaction(TFBTransacao* transacao) { FTransacao = transacao; }
    TFBTransacao* Transaction() const { return FTransacao; }

    // The text; setting it closes the dataset, makes new parameters (all
    // NULL) and unprepares.
    void SetSQL(const QString& texto);
    void ClearSQL() { SetSQL(QString()); }
    const QString& SQL() const { return FSQL; }

    TParametros& Params() { return FParams; }
    TParametro& ParamByName(const QString& nome) { return FParams.ParamByName(nome); }
    void DefineParams(const TListaParams& valores) { FParams.Define(valores); }

    // A statement prepared by the caller stays prepared for every execution
    // until its text changes, UnPrepare or the connection closes; otherwise it
    // is prepared for one execution and freed after it (a prepared statement
    // keeps its tables in use, and a table in use cannot be dropped).
    void Prepare();
    void UnPrepare();
    bool Prepared() const;

    // Rows the last execution changed (asked of the engine on the first call).
    qint64 RowsAffected() const;
    // After an execution of a statement kept prepared that has RETURNING:
    // whether its first value came back null (an UPDATE of one row that
    // found none returns nulls). Unlike RowsAffected, no call to the engine.
    bool RetornoNulo() const;

    // The engine's plan of the statement ("PLAN (TBNF ORDER TBNF_BUSCA_IDX)"),
    // prepared for it when needed.
    QString Plan();

protected:
    explicit TFBComando(TFBConexao* conexao);
    ~TFBComando() override;
    void AoDesconectar() override;
    void LiberaInstrucao();
    // Before the statement goes (new text, UnPrepare): datasets close.
    virtual void AntesDeLiberar() {}

    // Prepares when needed, within the context.
    TFBInstrucao& InstrucaoPronta(const TContextoFB& ctx);
    // Puts the parameter values into the input message.
    void MontaEntrada(const TContextoFB& ctx);
    // Frees a statement that the caller did not prepare.
    void FimDeUso();
    // Runs the statement (no result set).
    void ExecutaComando();

    std::unique_ptr<TFBInstrucao> FInstrucao;
    bool FPreparadoPeloChamador = false;
    mutable qint64 FLinhasAfetadas = 0;
    mutable bool FContarLinhas = false;  // the count is still the engine's

private:
    QString FSQL;
    TSQLAnalisado FAnalise;
    TParametros FParams;
    // The parameter of each "?" of the statement, found once per text, and
    // the values handed to the statement (kept between executions).
    std::vector<int> FOcorrencias;
    std::vector<const TValor*> FValores;
    TFBTransacao* FTransacao = nullptr;
};

// Command for statements without a result set.
class TFBSQL : public TFBComando {
public:
    explicit TFBSQL(TFBConexao* conexao = nullptr);
    ~TFBSQL() override;

    void Execute();
    // Sets the text and the values, then executes.
    void Execute(const QString& texto, const TListaParams& valores = {});
};
