#pragma once
// Text report tests: an informant database (SP) and a reference-table
// database made by the program's own creation routines, connected as
// ClaCon->FPri and ClaCon->FGST; the report tables emptied before each test
// and filled from compact rows; the open informant in VarGlobal; every
// report the preview would show captured as its lines.

#include "QuarnTeste.h"
#include "TCapturaRelatorios.h"
#include "TInteracaoRoteiro.h"
#include "TParametro.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <QList>
#include <utility>

class TRelTextoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One row: the columns named, the others at their defaults.
    static void Insere(const QString& tabela, const TListaParams& valores);

    TInteracaoRoteiro Roteiro;
    TCapturaRelatorios Captura;

private:
    static TArvoreTeste* FArvore;
    static QString FArquivo, FArquivoGST;
};

// The open informant of the fixture.
extern const QString CNPJInf, IEInf;

// A line with each text at its 1-based column, blanks between (the column
// tables of the reports, read without overlaps).
QString NasColunas(const QList<std::pair<int, QString>>& textos);

// A rule of n "-".
QString Traco(int n);
