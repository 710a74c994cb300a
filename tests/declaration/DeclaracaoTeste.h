#pragma once
// Informant databases of the declaration tests: one database per suite in a
// temporary program tree, filled from compact tables of TBHEADER and section
// rows; the informant is 11222333000181, IE 110042490114, of SP.

#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TParametro.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class TClaApiFDB;

using TColunas = std::vector<std::pair<const char*, const char*>>;

// A TBHEADER row of the informant; Colunas adds or replaces columns.
struct TCabecalho {
    const char* Anexo;
    const char* ID;
    const char* Produto = "";
    const char* UFOrigem = "";
    const char* UFDestino = "";
    TColunas Colunas = {};
};

// A row of any table. MESANO (the month given to Mes), ID and the key
// CNPJH, IEH, UFH (the informant) are filled in when the table has them;
// Colunas adds or replaces columns, so a MESANO puts the row in another month.
struct TLinha {
    const char* Tabela;
    const char* ID;
    TColunas Colunas;
};

// The identification every annex header carries (informant, contact, date
// and time of the run); extra adds columns or replaces them.
TColunas Identificacao(const TColunas& extra = {});

class DeclaracaoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void Executa(TClaApiFDB* banco, const QString& sql, const TListaParams& valores = {});
    static void Insere(const QString& tabela, const TListaParams& valores);
    static void Mes(const QString& mes, const std::vector<TCabecalho>& cabecalhos, const std::vector<TLinha>& linhas);
    // The receivers holding identifiers, in table order: "RJ=0001,0002 SP=0001".
    static QString Destinos();
    // ArrayOfUFDest for the month.
    static void Encher(const QString& mes);

    TInteracaoRoteiro Roteiro;
    static TArvoreTeste* FArvore;
    static QString FArquivo;
};
