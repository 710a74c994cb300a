#pragma once
// File procedures shared by several areas: the names of the files generated
// for the open informant, the informant database file, a file zipped alone,
// the reference-table package, a text file opened for writing, a line
// counter, a file size and the builder of in-memory tables.

#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>

// prefixo + CNPJ + "_" + IE + "_" + UF + "_" + sufixo + "." + extensao of the
// open informant (CNPJ and IE trimmed).
QString GetNomeArquivoGerado(const QString& prefixo, const QString& extensao, const QString& sufixo);

// The informant's database file: <Dados>/cnpj_ie_uf_QUARNCTB.FDB, each part
// trimmed. CNPJ and IE must be letters and digits only and UF a known state
// code; anything else answers empty text, and the caller reports its error.
QString GetNomeBancoCTB(const QString& cnpj, const QString& ie, const QString& uf);

// The password of the data packages (settings file).
QString GetSenhaPacote();

// Opens the text file for writing, created or emptied. A failure shows the
// error with the system's number and text and answers false.
bool ReescreveArquivo(QFile& arquivo, const QString& nome);

// (Re)creates vt with one field per entry ("D" date, "C" text of Tamanho
// characters, "I" integer, "N" floating-point, "B" blob; other kinds add no
// field) and opens it empty.
void CriaVirtualTable(std::unique_ptr<TVirtualTable>& vt, std::span<const TRegStructDBFTitle> campos);
// Appends to vt a copy of the current row of origem: each listed field from
// the field of the same name.
void CopiaLinha(TVirtualTable& vt, const TDataSet& origem, std::span<const TRegStructDBFTitle> campos);

// Size in bytes; EInOutError when the file cannot be opened.
int64_t GetTamanhoArquivo(const QString& nome);

// Lines of a text file (the last one counted with or without a line break);
// 0 when the file does not exist.
int ContaLinhas(const QString& nome);

// Zips one file into a new archive.
bool ZipArquivo(const QString& arquivo, const QString& arquivoZip, const QString& senha);
// Unpacks the reference-table package "quarn_tabela.zip" in Temp.
bool UnZipTabelas();
