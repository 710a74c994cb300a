#pragma once
// The program pointed at a local test server, for the tests of every network
// exchange: the service addresses and the extra CA in the settings file (the
// test's program tree must exist first), the servlet address of VarGlobal,
// the network reported as up, and transfer windows that record what they show
// (on the interface thread only, as the program's).

#include "QNClaHTTP.h"
#include "QNJanelaTransferencia.h"
#include "TServidorTeste.h"

#include <QStringList>

// What the transfer windows showed.
struct TJanelasGravadas {
    QStringList Eventos;           // "mostra:<caption>", "barra:<pos>/<max>", "cancelar", "esconde"
    QString TempoEst;              // the last panel texts
    QString Taxa;
    QStringList Tempos;            // every remaining-time text shown
    int Atualizacoes = 0;          // bar updates so far
    int CancelaNaAtualizacao = 0;  // presses Cancelar after this bar update (0: never)
};

// Points the settings (servlets, downloads, identity, registration and CEP
// services) and VarGlobal.sServletPath at the server and trusts its CA.
void ApontaConfiguracao(const TServidorTeste& servidor);

class TRedeTeste {
public:
    explicit TRedeTeste(const QStringList& nomes = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")});
    ~TRedeTeste();
    TRedeTeste(const TRedeTeste&) = delete;
    TRedeTeste& operator=(const TRedeTeste&) = delete;

    TServidorTeste Servidor;
    TJanelasGravadas Janelas;

private:
    TVerificaConexao FConexaoAnterior;
    TFabricaJanelaTransferencia FJanelaAnterior;
};

// A servlet reply: root "retorno" holding the given elements.
QByteArray Retorno(const QByteArray& elementos, const QByteArray& codificacao = "UTF-8");
