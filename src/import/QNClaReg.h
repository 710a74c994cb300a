#pragma once
// The pattern shared by the record classes of the movement import: one
// class per record type, created for one import, fed line by line (Valida),
// checked across the whole file (ChkRepetidos and, for invoices, the check
// of their counterparts against the record-20 lines) and written to the
// informant's database when the whole file is clean (GravarBco).
//
// A record class keeps the lines it accepts in FVT, whose first field is
// NUMLINHA (the line of the file). The import drives the classes from its
// table of record types (QNImpCTB.cpp), in the order a file carries them.

#include "QNImpVar.h"
#include "QNSysUtils.h"
#include "QNTabelaImp.h"
#include "TErroBanco.h"
#include "TValor.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TClaApiFDB;
class TClaKey;
class TClaVal;
class TFBSQL;
class TFBTransacao;
class TParametro;

// How the save of a record type ended.
enum class TFimGravacao { Gravado, Cancelado, Erro };

// A save statement the engine refused: the statement, the engine's text and
// what it means for the clerk (Erro, with the field that did not fit).
class EErroGravacao : public EDatabaseError {
public:
    EErroGravacao(const QString& sql, const EDatabaseError& motor, const TErroBanco& erro)
        : EDatabaseError(motor), SQL(sql), Erro(erro)
    {
    }
    QString ClassName() const override { return QStringLiteral("EErroGravacao"); }
    QString SQL;
    TErroBanco Erro;
};

// What a save writes: the table, the columns of its INSERT and the caption
// of its progress window. Every column is bound to the FVT field of its name,
// or else to its fixed value.
struct TDefGravacao {
    QString Tabela;
    QStringList Insere;
    QString Caption;
    QHash<QString, TValor> Fixos;
};

// One field of a memory table.
struct TDefCampoImp {
    const char* Nome;
    TTabelaImp::TTipo Tipo;
    int Tamanho = 0;
};

// One field of a listing line of the duplicate scan, at a 1-based column.
struct TColunaListagem {
    int Coluna;
    const char* Campo;
};

// The duplicate scan of one record type.
struct TDefRepetidos {
    QString Ordem;                     // sort fields: "CNPJ; IE; UF"
    QString Comparados;                // fields compared; empty = the sort fields
    QList<TColunaListagem> Colunas;    // after the record type at column 1
    int Regra = 0;                     // width of the rules
    QString Cabecalho;                 // column header of the section
    bool Cancelavel = true;            // the user may stop the scan
    std::function<bool(int pos)> Ignora;  // rows passed over (neither compared nor kept)
};

class TClaReg {
public:
    TClaReg(TImpVar& imp, const QString& tipo);
    virtual ~TClaReg();
    TClaReg(const TClaReg&) = delete;
    TClaReg& operator=(const TClaReg&) = delete;

    const QString& Tipo() const { return FTipo; }

    // Empties the fields of the current line and FQtdReg.
    virtual void Clear() { FQtdReg = 0; }
    // Checks the current line of the parser and keeps it.
    virtual void Valida() = 0;
    // Duplicate scan: the number of lines it listed.
    virtual int ChkRepetidos() { return 0; }
    // Check of the counterparts against the record-20 lines of the file and
    // the stored clients and suppliers: the number of lines it printed.
    virtual bool TemChkCom20() const { return false; }
    virtual int ChkCom20(const TClaReg& reg20) { return 0; }
    // Writes FVT to the database.
    virtual TFimGravacao GravarBco() { return TFimGravacao::Gravado; }

    int FQtdReg = 0;
    TTabelaImp FVT;

protected:
    TClaVal& Val() const;
    TClaApiFDB& Banco() const;
    // Text of the field at a 1-based position of the current line, trimmed and
    // decoded; empty when the line is shorter.
    QString Campo(int posicao) const;
    // The same into a text kept by the caller (its storage reused when no
    // other text shares it).
    void Campo(int posicao, QString& destino) const;
    int QtdCampos() const;

    // Defines FVT: NUMLINHA, then the fields; opens it.
    void CriaTabela(std::initializer_list<TDefCampoImp> campos);
    // Appends the current line to FVT and sets NUMLINHA; the caller sets the
    // other fields and calls FVT.Post().
    void NovaLinha();

    // The duplicate scan of the family: sorts FVT, lists every row equal to
    // the one before it (the earlier row, the later row, a blank line) and
    // prints the section "Registro Tipo " + type + " Repetidos".
    int ChecaRepetidos(const TDefRepetidos& def);
    // The counterpart check of invoice lines: walks FVT in the given order
    // and, for each row of another state than the informant's, looks its
    // CNPJ, IE and UF up among the record-20 lines and the stored clients
    // and suppliers; prints "Reg." + type + " sem 20 ..." for one found in
    // neither. The number of lines printed.
    int ChecaCom20(const TClaReg& reg20, const QString& ordem);
    // The duplicate scan of the invoice lines keyed by model, series,
    // number, CNPJ, date of issue and product.
    static TDefRepetidos RepetidosNota();
    // Fields 02 to 10 of an invoice line: the month of assessment, the
    // counterpart, the date of issue, the model, the number and the CFOP
    // (given, and in the table unless it begins with 0).
    void ValidaInicioNota(const QString& mesAnoApu, const QString& cnpj, const QString& ie, const QString& uf,
                          const QString& dtEmissao, const QString& modelo, const QString& numNF,
                          const QString& cfop) const;

    // A field of the row at a position as a listing shows it.
    QString TextoListagem(int pos, int campo) const;

    // Runs a save statement; an engine error becomes EErroGravacao.
    static void Executa(TFBSQL& cmd);

    // A field of the row at a position bound to a parameter, with its kind.
    void Vincula(TParametro& param, int pos, int campo) const;

    // A save statement prepared in a transaction, its parameters (":COLUMN")
    // bound to the FVT fields of their names or to the fixed values.
    class TComandoGravacao {
    public:
        TComandoGravacao(const TClaReg& reg, TFBTransacao& tra, const QString& sql, const QStringList& colunas,
                         const QHash<QString, TValor>& fixos = {});
        ~TComandoGravacao();
        // Binds the fields of the row and runs: the rows affected.
        qint64 Executa(int pos);
        // The same without asking the engine for the count.
        void Grava(int pos);
        // Binds and runs a statement that returns one value: false when it
        // came back null (an UPDATE ... RETURNING that found no row).
        bool GravaComRetorno(int pos);
        // A parameter bound by the caller.
        TParametro& Parametro(const QString& nome);

    private:
        const TClaReg& FReg;
        std::unique_ptr<TFBSQL> FCmd;
        std::vector<QPair<TParametro*, int>> FVinculos;  // a parameter and its FVT field
    };

    // Runs grava on every row of FVT in its order, under a progress window
    // with Cancelar: false when the user cancelled.
    bool GravaLinhas(const QString& caption, const std::function<void(int pos)>& grava);

    // A record type's save runs in one transaction, so that a save that
    // stops (cancel, engine error, a killed process) leaves the type's
    // stored rows as they were: the transaction keeps no undo log, whatever
    // the number of rows.
    static void IniciaGravacao(TFBTransacao& tra);
    // Commits a save that ran to its end and rolls back one the user stopped.
    static TFimGravacao ConcluiGravacao(TFBTransacao& tra, bool gravado);

    // The INSERT of a definition.
    static QString SQLInsere(const TDefGravacao& def);

    // Replaces the stored invoice lines of the file: the stored rows of the
    // table whose invoice key (model, series, number, CNPJ, date of issue,
    // product) a row of FVT has give way to the rows of FVT, in one
    // transaction; the table's indexes are switched off when most rows of
    // FVT are new (a rewritten row keeps its index entries). The stored rows
    // are found by the key index (by their record keys, so no index is
    // needed): a row of FVT is written over the first stored row of its key
    // and the others of the key are deleted; the rows of new keys are
    // inserted. The rows stored in the end are those of a delete of the keys
    // followed by an insert of FVT, at a fraction of the engine's work. FVT
    // names those columns as the table does. Cancelled or failed: the table
    // stays as it was. Indexes that do not go on again after the commit (a
    // full disk) leave the rows stored: the save is done, and its box
    // (MsgIndicesDesligados) leaves them to the next opening.
    TFimGravacao GravaSubstituindo(TClaKey& chaves, const TDefGravacao& def);

    TImpVar& Imp;

private:
    QString FTipo;
    mutable QString FTextoVinculo;  // a text being bound, kept from row to row
};

// Switches the own indexes of a table off, and on again when it goes (also
// after an error: a failure then shows MsgIndicesDesligados, and nothing
// leaves the destructor). Indexes a failure leaves off go on at the next
// opening of the informant.
class TIndicesDesligados {
public:
    TIndicesDesligados(TClaApiFDB& banco, const QString& tabela);
    ~TIndicesDesligados();
    TIndicesDesligados(const TIndicesDesligados&) = delete;
    TIndicesDesligados& operator=(const TIndicesDesligados&) = delete;
    // Switches them on now: nothing when they went on, else the error as the
    // clerk reads it (whatever was raised).
    std::optional<TErroBanco> Religa();

private:
    TClaApiFDB& FBanco;
    QString FTabela;
    bool FDesligados = false;
};

// The box of indexes a failed rebuild left off: they go on at the next
// opening of the informant. tipoGravado: the record type whose rows were
// committed before the rebuild, so that the box says they are stored; empty
// when the save did not store them.
void MsgIndicesDesligados(const QString& tabela, const TErroBanco& erro, const QString& tipoGravado = QString());

// A progress loop the user cancelled: the window's flag or the program's.
bool Cancelou(const class TClaGauge& gauge);
