#pragma once
// The month's package of declaration files: what the declaration run hands
// to the receipt and to the month's archive (the deflates of the files it
// made while writing them), the archive of each receiver, the month's
// archive in Gerados, and what a stopped run leaves behind.

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

#include <sys/stat.h>

class TBuffersGrandes;
class TDeflateParalelo;
struct TRecUFDest;

class TPacoteMes {
public:
    TPacoteMes();
    ~TPacoteMes();
    TPacoteMes(const TPacoteMes&) = delete;
    TPacoteMes& operator=(const TPacoteMes&) = delete;

    // Keeps the deflate of a file's bytes, made by whoever wrote them: it
    // stands for the file while the file keeps the size, times and inode it
    // has now. Replaces what was kept for the file; null drops it.
    void Guarda(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate);
    // The deflate kept for the file; null when none was kept or the file
    // changed since.
    std::shared_ptr<TDeflateParalelo> Deflate(const QString& arquivo) const;
    // The CRC-32 and size of the file from the deflate kept for it (waited
    // for); false when there is none, the file changed since or the deflate
    // failed.
    bool Crc(const QString& arquivo, uint32_t& crc, int64_t& tamanho) const;

private:
    struct TGuardado {
        std::shared_ptr<TDeflateParalelo> Deflate;
        struct stat Estado {};
    };
    QHash<QString, TGuardado> FGuardados;
};

// The file of a receiver that the month's package and the receipt declare:
// its enciphered file; for the client-operations list, its text.
const QString& ArquivoDeclarado(const TRecUFDest& destino);

// The month package (mmyyyy) in Gerados.
QString NomePacoteMes(const QString& mesAno);
// Deletes the month package (mmyyyy) when it exists; always true.
bool ExcluiPacoteMes(const QString& mesAno);
// Builds the month package in Gerados from the declared file of each
// receiver of ArrayOfUFDest holding identifiers and the month's receipt and
// stock files of Temp. A declared file whose deflate pacote keeps goes in
// with that deflate. False after the box "Erro ao zipar arquivo: " + the
// package, which is not left behind.
bool ZipArquivosGerados(const QString& mesAno, const TPacoteMes* pacote = nullptr);
// The archive of each receiver of ArrayOfUFDest holding identifiers: its
// FileNameZIP holding its FileNameTXT, with the package password except for
// the client-operations list; made at once, on the tasks kit. A text whose
// deflate textos keeps takes it; the others are read and deflated. As if
// made in table order: false after the box of the first failure ("Erro ao
// zipar arquivo: " + its text), the archives after it removed. The archives'
// buffers come from buffers when given.
bool ZipCadaArquivoGerado(const TPacoteMes* textos = nullptr, TBuffersGrandes* buffers = nullptr);

// Deletes the files of every receiver of ArrayOfUFDest: its text, archive
// and enciphered file, where they exist.
void ExcluiArquivosDestinos();

// Deletes what a generation run stopped while writing the declaration files
// (killed, or the disk full) left behind, of any month of the open informant
// (VarGlobal.Informante): in Temp the receivers' texts, archives and
// enciphered files (GetNomeArquivoGerado of a code of ArrayOfDestino) and
// their temporaries (an archive's "<name>.XXXXXX", an enciphered file's
// "<name>.<pid>.<n>.tmp"), in Gerados the temporaries of the month packages.
// Other files are left alone. Answers how many files were deleted.
int ExcluiSobrasArquivos();
