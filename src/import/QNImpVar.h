#pragma once
// State of one phase of the movement import (the critique of the file, or
// its save): the irregularity report, the parser holding the current line,
// the CFOP table, the field checker, the counters and the databases. Every
// record class of the import works on the phase it is given.

#include "QNVar.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class TClaApiFDB;
class TClaCFOP;
class TClaParser;
class TClaTab;
class TClaVal;
class TMyReport;
struct TPeriodoAliqAdRem;

// What an import works on.
struct TAmbienteImp {
    TClaApiFDB* Banco = nullptr;     // the informant's database
    TClaApiFDB* BancoTab = nullptr;  // the reference-table database
    TRecInformante Informante;       // the open informant
    QString ArquivoCFOP;             // the CFOP table; empty = Tabelas/TABCFOP.TXT
    std::function<TDateTime()> Relogio;  // the clock; Now when empty
};

class TImpVar {
public:
    explicit TImpVar(const TAmbienteImp& ambiente);
    ~TImpVar();
    TImpVar(const TImpVar&) = delete;
    TImpVar& operator=(const TImpVar&) = delete;

    const TAmbienteImp& Ambiente;

    // Creates the CFOP table, the report and the parser; counters at 0.
    void IniciaImportacao();
    // Frees the CFOP table, the report and the parser.
    void TerminaImportacao();

    std::unique_ptr<TClaCFOP> ClaCFOP;
    std::unique_ptr<TMyReport> ReportImp;
    std::unique_ptr<TClaParser> ClaParser;
    std::unique_ptr<TClaVal> ClaVal;
    int QtdIrregularidades = 0;
    int NumLinha = 0;
    QString TipoRegistro;
    // The user cancelled a progress window of the save phase.
    bool Cancelado = false;

    TDateTime Agora() const;
    // The current year, read from the clock once per phase.
    int AnoAtual() const;

    // Dated reference lookups on the reference-table database, kept for the
    // whole import.
    TClaTab& Tab();
    // Whether the CFOP table knows the code (answers remembered).
    bool ExisteCFOP(const QString& cfop);
    // Whether TBFORCLI of the informant holds the establishment: TRIM(CNPJ),
    // TRIM(IE) and TRIM(UF) as the database compares them (letter case and
    // accents ignored). The table is read once per phase.
    bool ExisteForCli(const QString& cnpj, const QString& ie, const QString& uf);
    // The ad-rem rate range of a product abbreviation on a date, from the
    // reference-table database; each product's periods are read once.
    void GetAliqAdRem(const QString& produto, TDateTime data, double& menor, double& maior);

private:
    mutable int FAnoAtual = 0;
    std::unique_ptr<TClaTab> FTab;
    QHash<QString, bool> FCFOP;
    std::array<std::pair<QString, bool>, 4> FCFOPRecentes;  // the last codes asked, newest first
    int FQtdCFOPRecentes = 0;
    bool ExisteCFOPIndice(const QString& cfop);
    std::unique_ptr<QSet<QString>> FForCli;
    QHash<QString, QList<TPeriodoAliqAdRem>> FAliqAdRem;
};

// A text as the PT_BR collation compares it: trimmed, upper case, accents
// removed.
QString ChaveColacao(const QString& texto);
