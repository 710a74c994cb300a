#pragma once
// An informant database made by the program's own creation routine in the
// Dados folder of a test tree, as the open informant's file (NomeBancoCTB),
// connected as ClaCon->FPri for each test.

#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TParametro.h"

#include <gtest/gtest.h>

class TInformanteTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void Insere(const QString& tabela, const TListaParams& valores);
    // The rows of a query on the informant database.
    static QStringList Linhas(const QString& sql);

    TInteracaoRoteiro Roteiro;
    static TArvoreTeste* FArvore;
    static QString FArquivo;
};
