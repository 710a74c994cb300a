#pragma once
// Import tests: a program tree with the CFOP table, an informant database
// holding the general tables, a reference-table database with the products,
// the anhydrous-ethanol (GSL 27 %, GSP 25 %) and biodiesel (DSL 10 %) shares
// and two ad-rem periods of every monophasic product (1.0 to 31/03/2016, 1.1
// after), the open informant, a scripted responder and the irregularity
// reports the import shows.

#include "QNImpCTB.h"
#include "QNReportBase.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

// The informant (MG) and a valid party of SP.
extern const QString CNPJInf, IEInf, CNPJSP, IESP;
// Valid lines of the informant's file.
extern const QString L10, L20, L40;
// Valid monophasic lines: diesel B S10 sold to the SP party (45) and GLP
// sold to it (47).
extern const QString L45, L47;

// The line with its field at a 1-based position replaced.
QString Troca(const QString& linha, int posicao, const QString& valor);
// The line with exactly n fields (cut, or completed with empty fields).
QString ComCampos(const QString& linha, int n);
// The trailer counting the lines by type, and the total.
QString Trailer(const QStringList& linhas);

// One irregularity line of a report, by its columns (two-character type).
struct TIrregularidade {
    int Linha = 0;
    QString Tipo, Pos, Conteudo, Descricao;
    QString Resumo() const { return Pos + u'|' + Conteudo + u'|' + Descricao; }
};

// Creates every table of the general family on the database.
void CriaTabelasGerais(TClaApiFDB& banco);

class TImpTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the file of the import (Windows-1252, CR LF after every line).
    void GravaArquivo(const QStringList& linhas, const QString& nome = QStringLiteral("movimento.txt"));
    // The informant's record 10, the lines and a trailer that counts them.
    static QStringList ComMoldura(const QStringList& linhas);
    // Writes the lines and runs the import.
    TResultadoImp Importa(const QStringList& linhas);
    TResultadoImp Executa();

    // Text lines of the last report shown, commands left out.
    QStringList LinhasRelatorio() const;
    // Its irregularity lines (those before the summary).
    QList<TIrregularidade> Irregularidades() const;
    QStringList Resumos() const;  // "pos|content|description" of each

    // One value of a query on the informant's database, as text.
    QString Valor(const QString& sql, const TListaParams& params = {});
    int Conta(const QString& tabela);

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TClaApiFDB Banco;
    TClaApiFDB BancoTab;
    TParamImportacao Param;
    QByteArray Relatorio;  // command file of the last report shown
    int Previews = 0;

private:
    TExecutorPreview FAnterior;
    TRecInformante FInformante;
};
