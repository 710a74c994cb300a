#pragma once
// The reference-table package "quarn_tabela.zip": 15 "|"-separated text
// files, one per reference table, from which the reference-table database
// "QUARNGST.FDB" is rebuilt, and the table refresh of the Tabelas menu.

#include "QNSysUtils.h"

#include <QString>

class TClaApiFDB;

// Temp folder + the package file of the table; empty for a table that the
// package does not hold.
QString GetArquivoPacoteTabela(const QString& tabela);

// A line of a package file that could not be loaded: the table, the file, the
// line and what is wrong with it in Portuguese (Message), and the engine's
// text for support (empty when the engine had no part in it).
class EErroPacote : public Exception {
public:
    EErroPacote(QString mensagem, QString tecnico) : Exception(std::move(mensagem)), Tecnico(std::move(tecnico)) {}
    QString ClassName() const override { return QStringLiteral("EErroPacote"); }
    QString Tecnico;
};

// Loads the package file into the table with one prepared INSERT, inside the
// transaction the command runs in. Nothing happens when the file does not
// exist. A value the parser or the column refuses raises EErroPacote, naming
// the table, the file, the line and, for a text or number too big for its
// column, the field and the column's limit.
void CarregaTabelaPacote(TClaApiFDB& banco, const QString& tabela, const QString& arquivo);

// Unpacks the downloaded package and rebuilds the reference-table database
// from it: a new file is built beside the old one and takes its place only
// when every file of the package was loaded, so a failure leaves the old
// tables in use (and says so). Tables whose file is missing end up empty.
// ClaCon->FGST is left closed. True when the database was replaced.
bool ImportaTabelas();

// The menu command: login, package download, server date as the date of the
// last refresh (VarGlobal.DTAtuTabela), rebuild, "Tabelas atualizadas com
// sucesso.".
void AtualizarTabelas();
