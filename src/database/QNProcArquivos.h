#pragma once
// File procedures shared by several areas: the names of the files generated
// for the open informant, the informant database file, the month package of
// declaration files and its per-destination archives, the reference-table
// package, a text file opened for writing, a line counter, a file size and the
// builder of in-memory tables.

#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TDeflateParalelo;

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

// The month package (mmyyyy) in Gerados.
QString NomePacoteMes(const QString& mesAno);
// Deletes the month package (mmyyyy) when it exists; always true.
bool ExcluiPacoteMes(const QString& mesAno);
// Deletes what a generation run stopped while writing the declaration files
// (killed, or the disk full) left behind, of any month of the open informant
// (VarGlobal.Informante): in Temp the receivers' texts, archives and
// enciphered files (GetNomeArquivoGerado of a code of ArrayOfDestino) and
// their temporaries (an archive's "<name>.XXXXXX", an enciphered file's
// "<name>.<pid>.<n>.tmp"), in Gerados the temporaries of the month packages.
// Other files are left alone. Answers how many files were deleted.
int ExcluiSobrasArquivos();
// Builds the month package in Gerados from the destinations holding annexes
// and the month's receipt and stock files of Temp. A file with a deflate
// kept for it (GuardaDeflateArquivo) goes in with that deflate.
bool ZipArquivosGerados(const QString& mesAno);
// Keeps the deflate of a file's bytes, made by whoever wrote them, for its
// next archive: it stands for the file while the file keeps the size, times
// and inode it has now. Replaces what was kept for the file.
void GuardaDeflateArquivo(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate);
// The deflate kept for the file, taken; null when none was kept or the file
// changed since.
std::shared_ptr<TDeflateParalelo> TomaDeflateArquivo(const QString& arquivo);
// The CRC-32 and size of the file from the deflate kept for it (waited for,
// and left kept); false when there is none, the file changed since or the
// deflate failed.
bool CrcDeflateArquivo(const QString& arquivo, uint32_t& crc, int64_t& tamanho);
// Drops every deflate kept.
void DescartaDeflatesArquivos();
// Zips each destination's data file into its own archive.
bool ZipCadaArquivoGerado();

struct TRecUFDest;

// The archives of ZipCadaArquivoGerado made while the files are still being
// written: each destination given is zipped on a worker thread as soon as
// its data file is complete, several at a time. No window is touched off
// the caller's thread.
class TZipaDestinos {
public:
    TZipaDestinos();
    ~TZipaDestinos();  // waits for the workers; what they made stays
    TZipaDestinos(const TZipaDestinos&) = delete;
    TZipaDestinos& operator=(const TZipaDestinos&) = delete;

    // Queues the destination's archive (its data file complete, or once
    // gravado answers true: false fails the archive). With a deflate made of
    // the file's text as it was written, the archive takes that data;
    // otherwise the file is read and deflated. feito, when given, runs on the
    // worker once the archive is made.
    void Acrescenta(const TRecUFDest& destino, std::shared_ptr<TDeflateParalelo> deflate = nullptr,
                    std::function<bool()> gravado = {}, std::function<void()> feito = {});
    // Waits for every archive. As in the order given: false after the box
    // of the first failure ("Erro ao zipar arquivo: " + its data file), the
    // archives after it removed.
    bool Conclui();
    // Drops the deflates not yet made, waits and removes every archive made
    // (the files were not all written).
    void Descarta();

private:
    struct TEstado;
    void Trabalha();
    void Espera();
    std::unique_ptr<TEstado> F;
};
// Zips one file into a new archive.
bool ZipArquivo(const QString& arquivo, const QString& arquivoZip, const QString& senha);
// Unpacks the reference-table package "quarn_tabela.zip" in Temp.
bool UnZipTabelas();
