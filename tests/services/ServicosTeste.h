#pragma once
// Fixture of the transfer tests: a program tree, the scripted responder and
// the program pointed at a local HTTPS server started for the test.

#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"

#include <QStringList>
#include <gtest/gtest.h>

class TServicosTeste : public ::testing::Test {
protected:
    TServicosTeste();
    ~TServicosTeste() override;

    // A file in the Temp folder.
    QString Temp(const QString& nome) const;
    QStringList Textos() const { return Roteiro.Textos(); }
    // No box shows the server's address, its port, a servlet path or the secret.
    void EsperaSemEndereco(const QString& segredo = {}) const;

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TRedeTeste Rede;
    TServidorTeste& Servidor = Rede.Servidor;
    TJanelasGravadas& Janelas = Rede.Janelas;
};
