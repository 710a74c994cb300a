#pragma once
// Fixture of the network tests: a program tree whose settings point at a
// local HTTPS server started for the test, the scripted responder, the
// network reported as up, and transfer windows that record what they show.

#include "QNJanelaTransferencia.h"
#include "QNClaHTTP.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TServidorTeste.h"

#include <QStringList>
#include <gtest/gtest.h>

// What the transfer windows of a test showed.
struct TJanelasGravadas {
    QStringList Eventos;         // "mostra:<caption>", "barra:<pos>/<max>", "esconde"
    QString TempoEst;            // the last panel texts
    QString Taxa;
    QStringList Tempos;          // every remaining-time text shown
    int Atualizacoes = 0;        // bar updates so far
    int CancelaNaAtualizacao = 0;  // presses Cancelar after this bar update (0: never)
};

class TServicosTeste : public ::testing::Test {
protected:
    TServicosTeste();
    ~TServicosTeste() override;

    // Path of the reply file and of a file in the Temp folder.
    QString Temp(const QString& nome) const;
    // Every box text, and whether any of them shows the server's address or a secret.
    QStringList Textos() const { return Roteiro.Textos(); }
    void EsperaSemEndereco(const QString& segredo = {}) const;

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TServidorTeste Servidor;
    TJanelasGravadas Janelas;

private:
    TVerificaConexao FConexaoAnterior;
    TFabricaJanelaTransferencia FJanelaAnterior;
};

// A reply of the servlets: root "retorno" with the given elements.
QByteArray Retorno(const QByteArray& elementos, const QByteArray& codificacao = "UTF-8");
