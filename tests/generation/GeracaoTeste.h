#pragma once
// Generation tests: a program tree; an informant database made by the
// program's own creation routine (once per process, copied for each test)
// open as ClaCon->FPri; the work database object ClaCon->FTemp; the open
// informant (MG, with substitute registrations in SP and PR besides its own
// state's); a scripted responder; scripted steps of the run.

#include "QNClaCon.h"
#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNGeracao.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

#include <functional>

extern const QString CNPJInf, IEInf;

// The server steps: no client operations for the month, the server date of
// the headers; or a refusal.
struct TServidorRoteiro : IEtapasServidor {
    bool Aceita = true;
    bool AceitaTabelas = true;
    QStringList Chamadas;
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override;
    bool ImportaTabelas(TContextoGeracao& ctx) override;
};

// A family's runner that runs the given function.
struct TExecutorRoteiro : IExecutorAnexos {
    std::function<bool(TContextoGeracao&)> Acao;
    QStringList Familias;  // ProdutosA / ProdutosM as each call saw them, joined by ","
    bool Execute(TContextoGeracao& ctx) override;
};

// The file steps, answering as told and recording each call.
struct TArquivosRoteiro : IEtapasArquivos {
    bool Gera = true, Recibo = true, Zip = true;
    QStringList Chamadas;
    bool GeraArquivos(TContextoGeracao&) override;
    bool GerarRecibo(TContextoGeracao&) override;
    bool ZipArquivosGerados(TContextoGeracao&) override;
    void AvisarVariacaoEstoque(TContextoGeracao&) override;
};

class TGeracaoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TClaApiFDB& Pri() { return *ClaCon->FPri; }
    TClaApiFDB& Temp() { return *ClaCon->FTemp; }

    // Runs a statement that must work.
    static void Executa(TClaApiFDB& db, const QString& sql, const TListaParams& valores = {});
    // Rows of a query, each its values joined by "|".
    static QStringList Linhas(TClaApiFDB& db, const QString& sql, const TListaParams& valores = {});
    // A TBHEADER row.
    static void Header(TClaApiFDB& db, const QString& mes, const QString& id, const QString& anexo,
                       const QString& ufOrigem = {}, const QString& ufDestino = {});
    static void ForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao,
                       const QString& categoria = QStringLiteral("DIS"));

    // A fresh work database (the model's copy) open as ClaCon->FTemp, and a
    // context of the month on it.
    TContextoGeracao& Contexto(const QString& mes = QStringLiteral("032023"));
    // The same, ready for the ad-valorem readers: the month's families and
    // period, the work area reset for "A", the client and supplier index,
    // the reference tables (Gst) and the month's invoices loaded into ClaNF.
    TContextoGeracao& ContextoA(const QString& mes);
    // The same for the monophasic readers: the work area reset for "M".
    TContextoGeracao& ContextoM(const QString& mes);

    // An empty reference-table database (the model's copy), open as
    // ClaCon->FGST.
    TClaApiFDB& Gst();
    // One row: the named columns with their values, the rest at defaults.
    static void Insere(TClaApiFDB& db, const QString& tabela, const TListaParams& valores);
    // A register-40 line of the month: the given columns over a plain one
    // (counterpart 11444777000161 / 110042490114 / SP, 20/03/2023, CFOP
    // 1102, product 62154, 1000 litres, VLRBCST 0, TIPOINF 0).
    static void NF40(const QString& mes, const TListaParams& valores);
    // A dated reference row valid for the whole of 2015 to 2025.
    static void Referencia(const QString& tabela, const TListaParams& valores);

    // The parameters of a run of the month with the scripted steps.
    TParamGeracao Param(const QString& mes);
    TResultadoGeracao Gera(const QString& mes);
    // A run of the month with the program's file steps (TEtapasArquivosCTB
    // unless given).
    TResultadoGeracao GeraComArquivos(const QString& mes, std::shared_ptr<IEtapasArquivos> arquivos = nullptr);
    // Unpacks a month's archive into the folder; the names of its files, in
    // archive order (empty when it cannot be unpacked).
    static QStringList DesempacotaMes(const QString& pacote, const QString& pasta);

    TContextoGeracao& ContextoFamilia(const QString& mes, const QString& familia);

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TRecInformante Informante;
    std::shared_ptr<TServidorRoteiro> Servidor = std::make_shared<TServidorRoteiro>();
    std::shared_ptr<TExecutorRoteiro> ExecutorA = std::make_shared<TExecutorRoteiro>();
    std::shared_ptr<TExecutorRoteiro> ExecutorM = std::make_shared<TExecutorRoteiro>();
    std::shared_ptr<TArquivosRoteiro> Arquivos = std::make_shared<TArquivosRoteiro>();
    QStringList Status;  // texts of the status line
    std::unique_ptr<TContextoGeracao> Ctx;
    std::unique_ptr<TGeracaoAnexos> Geracao;  // the last run
};

// The server date the scripted server gives: 10/04/2023, "10:20:30".
TDateTime DataServidor();

// A runner that writes an annex 0 of the informant's own state (MG) and an
// annex III of GSL for SP holding one client operation (the receiver OC).
std::function<bool(TContextoGeracao&)> AnexosComOperacaoCliente();
