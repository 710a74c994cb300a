#pragma once
// The database package: the open informant's database file carried elsewhere
// as a ZIP with the data-package password, and such a ZIP unpacked again into
// the Temp folder. The import only unpacks: it opens, replaces or registers
// no database.

#include <QString>

// "QUARN_CTB_DADOS.zip"
QString NomePacoteBanco();

enum class TResultadoPacoteBanco { Gerado, Cancelado, Falhou };

// Zips the informant's database file (NomeBancoCTB) alone into arquivoZip,
// with a progress window with Cancelar. The informant connection
// (ClaCon->FPri) is closed while the file is read and opened again after.
// The archive takes its name only when complete: a file already there stays
// until then, and a failed or cancelled run adds no file. Tells the outcome
// ("Arquivo gerado com sucesso: ", "Erro ao zipar arquivo: "); a cancel
// says nothing.
TResultadoPacoteBanco ExportaBancoZip(const QString& arquivoZip);

// Unpacks every entry of the archive into the Temp folder with the
// data-package password (plain names only; an archive with an unsafe name is
// refused whole). importado = Temp + the first entry's name. Tells the
// outcome ("Arquivo importado com sucesso: ", "Ocorreu uma exceção na
// descompactação do arquivo: "). False on failure or an archive without
// files.
bool ImportaBancoZip(const QString& arquivoZip, QString& importado);
