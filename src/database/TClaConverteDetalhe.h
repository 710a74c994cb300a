#pragma once
// Rewrites the nine tables that kept their small lists in the text blob TEXTO
// (one item per line) into the current layout, with the list in DETALHE
// ("@" between the items).
//
// Each table is dumped into a fixed-width text file in the Temp folder and
// read back through an external table of the engine: the columns of its list
// that it has, then any other column it has (text, integer, numeric or date),
// so that nothing is left behind. The rows are kept: the external table must
// give back as many rows as were dumped before the table is touched, and the
// table is emptied and reloaded in one transaction, rolled back on any failure. A table that fails keeps its rows and its TEXTO
// and gets no DETALHE, so a later opening converts it again.

#include "TClaApiFDB.h"
#include "TClaStru.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One of the nine tables and the width of its DETALHE column.
struct TTabelaDetalhe {
    QString Nome;
    int Tamanho;
};

// The nine tables, in the order in which they are tested and converted.
const QList<TTabelaDetalhe>& TabelasDetalhe();

// TEXTO as a DETALHE list: blanks and line breaks cut at both ends, the lines
// (ended by CR, LF or CR LF) joined with "@"; blank text gives an empty list.
QString ListaDoTexto(const QString& texto);

// The DETALHE list of a row, as long as its column at most.
QString DetalheDaLinha(const QString& texto, const QString& detalheAtual, int largura);

class TClaConverteDetalhe {
public:
    // The database object and the path of its file.
    TClaConverteDetalhe(TClaApiFDB* db, const QString& arquivo);
    ~TClaConverteDetalhe();
    TClaConverteDetalhe(const TClaConverteDetalhe&) = delete;
    TClaConverteDetalhe& operator=(const TClaConverteDetalhe&) = delete;

    // True when one of the nine tables exists without DETALHE.
    static bool PrecisaConverter(TClaApiFDB& db);

    // Dados/Backup/ and the copy of this database in it.
    static QString GetPastaBackup();
    QString GetArquivoBackup() const;

    // Closes the database and copies its file into the Backup folder; a copy
    // already there is kept. False after telling the user when no copy is
    // there afterwards (the database is left closed).
    bool GravaBackup();

    // Connects the database with the right to read external tables in Temp,
    // converts the tables in order and closes it. Stops at the first table
    // that fails, after telling the user (the backup copy named); false then.
    bool Converte();

    // Reload messages ("Gravando ..."; empty text at the end of a table).
    std::function<void(const QString&)> Status;
    // Called with the dump file of a table once it is written (tests).
    std::function<void(const QString&)> AposDump;

    // State of the table being converted.
    int FQtd = 0;
    QString FFileNameTxt;
    QString FTableName;
    int FSizeDetalhe = 0;
    std::unique_ptr<TClaStru> FClaStru;

private:
    struct TColuna {
        QString Nome;
        QChar Tipo;
        int Largura;
        int Decimal;
    };

    bool ConverteTabela(const QString& nome, int largura);
    void Altera(const QString& nome, int largura, bool temDetalhe);
    int Dump(const QList<TColuna>& colunas, bool temDetalhe);
    void Recarrega(const QList<TColuna>& colunas, int linhas, bool temDetalhe);
    QByteArray Campo(const TColuna& coluna, const TValor& valor) const;
    void Executa(const QString& sql);
    void MostraStatus(const QString& texto);

    TClaApiFDB* FDb;
    QString FArquivo;
};
