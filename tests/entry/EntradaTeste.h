#pragma once
// Tests of the entry forms on real databases: one informant database and one
// reference-table database made for the whole test program, connected as ClaCon->FPri and ClaCon->FGST; the invoice,
// counterpart and dated reference rows emptied before each test; the
// informant is of SP. The program tree's CFOP table is a small fixture.

#include "QNClaCon.h"
#include "QNEntradaNF40.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <memory>

class TEntradaTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement that must work, on the informant's database or on the
    // reference tables.
    static void Executa(const QString& sql, const TListaParams& valores = {});
    static void ExecutaTab(const QString& sql, const TListaParams& valores = {});
    // Rows of a query on the informant's database, each its values joined by "|".
    static QStringList Linhas(const QString& select, const TListaParams& valores = {});
    static void InsereForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& categoria);
    // A dated share (TBPAEAC, TBPBX) or PMPF price (TBPMPF) valid through 2024.
    static void InsereTab(const QString& tabela, const QString& produto, double valor, const QString& uf = QString());
    // An ad rem rate of a product abbreviation valid through 2024.
    static void InsereAliqAdRem(const char* sigla, double aliquota);
    // A register-40 line as the import would store it.
    static void InsereNF(const QString& numnf, const QDate& data, const QString& produto, double qtd,
                         const QString& cnpj = QStringLiteral("11444777000161"),
                         const QString& ie = QStringLiteral("ISENTO"), const QString& tipofrete = QStringLiteral("1"),
                         const QString& cfop = QStringLiteral("1102"));

    TInteracaoRoteiro Roteiro;
};

// Types into a field as the window would and leaves it for destino; false
// when the check kept the focus in it.
bool Digita(TEntrada& motor, TCampoTexto& campo, const QString& texto, const TControleEntrada* destino = nullptr);
bool Digita(TEntrada& motor, TCampoNumero& campo, double valor, const TControleEntrada* destino = nullptr);

// An invoice engine with a whole good header typed: period 042024, date
// 15/04/2024, model 55, series 1, number 123, CFOP, the counterpart
// 11444777000161 ISENTO MG (of the given category), freight 1.
void Cabecalho(TEntradaNF& nf, const QString& cfop = QStringLiteral("1102"),
               const QString& categoria = QStringLiteral("DIS"));

// The GNRE window, shown and active, with a guide of every field: the period
// and the emission date given, due on 20/03/2024, 150,25, MG to MG, of the
// second product.
std::unique_ptr<QDialog> JanelaGNRE(const QString& mesAno, const QDate& emissao);
// The stock variation window, shown and active: GSL chosen, the period given,
// a loss.
std::unique_ptr<QDialog> JanelaVariacao(const QString& mesAno);
