#pragma once
// Database tests: a temporary program tree with a fresh database file.

#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

class TBancoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        ASSERT_TRUE(Db.ConectaBanco(Arquivo()));
    }

    QString Arquivo(const QString& nome = QStringLiteral("teste.fdb")) const { return Arvore.Raiz() + nome; }

    // Runs a statement that must work.
    void Executa(const QString& sql)
    {
        TFBSQL cmd(Db.GetConnection());
        cmd.Execute(sql);
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TClaApiFDB Db;
};
