#pragma once
// Tests on a real informant database: one file made by the program's own
// creation routine for the whole suite, connected as ClaCon->FPri, its
// counterpart and invoice tables emptied before each test. Also the helpers
// that play a user in the windows.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNForm.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

class TInformanteTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs a statement that must work.
    static void Executa(const QString& sql, const TListaParams& valores = {});
    // Rows of a query, each its values joined by "|".
    static QStringList Linhas(const QString& select, const TListaParams& valores = {});
    // A row of TBFORCLI.
    static void InsereForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao,
                             const QString& categoria = QStringLiteral("PRV"), const QString& bairro = QString());

    TInteracaoRoteiro Roteiro;

private:
    static TArvoreTeste* FArvore;
    static QString FArquivo;
};

// The texts recorded since the mark, one per box.
QStringList TextosDesde(const TInteracaoRoteiro& r, int marca);
