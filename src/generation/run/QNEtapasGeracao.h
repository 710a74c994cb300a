#pragma once
// The steps of a generation run that other parts of the program provide,
// each behind a small interface that gets the run context:
//
//   IEtapasServidor   login, the month's client operations, the server's
//                     date and time, the reference-table package (steps 8-10)
//   IExecutorAnexos   the runner of one family: ad-valorem (A) or monophasic (M)
//   IEtapasArquivos   destination table and declaration files, receipt,
//                     archive, stock-variation warnings (steps 20-23)
//
// A step answers false after it has shown its own messages; the run then
// stops (see TGeracaoAnexos). The program's steps are those of
// EtapasPrograma(); tests install scripted steps in TParamGeracao::Etapas or,
// for the window, with DefineEtapasGeracao.
//
// A run clears VarGlobal.IsCancelado once at its start and keeps it for its
// whole length (TRetemCancelamento): a window a step shows must not clear it.

#include <QString>

#include <memory>

class TContextoGeracao;

class IEtapasServidor {
public:
    virtual ~IEtapasServidor() = default;
    // Login, the month's client operations in place of those stored in TBOC,
    // TBOCM and TBOCPR (left as they were when the step fails), the server's
    // date and time into ctx.DTServidor and ctx.HoraServidor, the
    // reference-table package downloaded into Temp.
    virtual bool ReceberOperacoesClientes(TContextoGeracao& ctx) = 0;
    // Rebuilds the reference-table database from the downloaded package.
    virtual bool ImportaTabelas(TContextoGeracao& ctx) = 0;
};

class IExecutorAnexos {
public:
    virtual ~IExecutorAnexos() = default;
    // Generates the family's annexes of ctx.GerarVar.MesAno into the work
    // database (GerarVar already reset for the family). False: the runner
    // refused the month (it has shown its report or box). A cancel is no
    // refusal: the runner stops early and answers true.
    virtual bool Execute(TContextoGeracao& ctx) = 0;
};

class IEtapasArquivos {
public:
    virtual ~IEtapasArquivos() = default;
    // Destination table of the month and its declaration files.
    virtual bool GeraArquivos(TContextoGeracao& ctx) = 0;
    // The month's receipt file.
    virtual bool GerarRecibo(TContextoGeracao& ctx) = 0;
    // The month's archive in Gerados; false after its own error box (the
    // run goes on, the destination files stay).
    virtual bool ZipArquivosGerados(TContextoGeracao& ctx) = 0;
    // Warnings about the month's stock losses and gains.
    virtual void AvisarVariacaoEstoque(TContextoGeracao& ctx) = 0;
};

struct TEtapasGeracao {
    std::shared_ptr<IEtapasServidor> Servidor;
    std::shared_ptr<IExecutorAnexos> AnexosA;
    std::shared_ptr<IExecutorAnexos> AnexosM;
    std::shared_ptr<IEtapasArquivos> Arquivos;
};

// The steps of this build.
TEtapasGeracao EtapasPrograma();
// Installs steps for every later run (tests of the window); a member left
// empty is the program's. Returns the ones installed before.
TEtapasGeracao DefineEtapasGeracao(TEtapasGeracao etapas);
// Each empty member takes the installed step, else the program's.
void CompletaEtapas(TEtapasGeracao& etapas);
