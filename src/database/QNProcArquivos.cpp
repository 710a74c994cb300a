/*
 * Builds file names for the open informant and its database, opens and measures files through
 * POSIX calls, counts lines, zips and unzips with TClaZF, and builds in-memory tables from a field
 * list. The functions share no state. The slower ones hold a scoped guard that calls Ampulheta for
 * as long as they run. Several failures are shown to the user and answered with false, but
 * GetTamanhoArquivo throws instead.
 */
#include "QNProcArquivos.h"

#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaZF.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls Ampulheta(true) in the constructor and Ampulheta(false) in the destructor, so the second
// call happens on every exit path, exceptions included.
struct TAmpulhetaLigada {
    TAmpulhetaLigada() { Ampulheta(true); }
    ~TAmpulhetaLigada() { Ampulheta(false); }
};

// Only ASCII letters and digits pass. Empty text and accented letters fail, so an empty CNPJ or IE
// gives no file name.
bool SoLetrasEDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

}  // namespace

QString GetNomeArquivoGerado(const QString& prefixo, const QString& extensao, const QString& sufixo)
{
    const TRecInformante& inf = VarGlobal.Informante;
    // UF is used untrimmed. Example: prefixo "X", CNPJ " 123 ", IE "9", UF "SP", sufixo "A" and
    // extensao "txt" give "X123_9_SP_A.txt".
    return prefixo + Trim(inf.CNPJ) + u'_' + Trim(inf.IE) + u'_' + inf.UF + u'_' + sufixo + u'.' + extensao;
}

QString GetNomeBancoCTB(const QString& cnpj, const QString& ie, const QString& uf)
{
    const QString c = Trim(cnpj);
    const QString i = Trim(ie);
    const QString u = Trim(uf);
    // These checks keep separators and dots out of every part of the name before the folder is
    // compared.
    if (!SoLetrasEDigitos(c) || !SoLetrasEDigitos(i) || !IsUF(u))
        return {};
    const QString dados = TClaPath::GetDados();
    const QString nome = dados + c + u'_' + i + u'_' + u + QStringLiteral("_QUARNCTB.FDB");
    // The file must lie right in the data folder.
    if (QDir::cleanPath(QFileInfo(nome).absolutePath()) != QDir::cleanPath(QFileInfo(dados).absoluteFilePath()))
        return {};
    return nome;
}

QString GetSenhaPacote() { return TClaConfig::Valor(QStringLiteral("Zip/SenhaPacote")); }

bool ReescreveArquivo(QFile& arquivo, const QString& nome)
{
    if (arquivo.isOpen())
        arquivo.close();
    arquivo.setFileName(nome);
    try {
        // O_TRUNC empties an existing file, and mode 0666 is reduced by the process umask. errno
        // is read at once, before any other call can change it.
        const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int e = errno;
            throw EInOutError(e, QStringLiteral("Erro de E/S %1").arg(e));
        }
        // With AutoCloseHandle the QFile owns the descriptor afterwards. Only when that open fails
        // is the descriptor closed here by hand.
        if (!arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw EInOutError(EIO, arquivo.errorString());
        }
    } catch (const EInOutError& e) {
        MsgErro(QStringLiteral("ReWrite - Erro ao abrir o arquivo para gravar: ") + nome + QStringLiteral("\r\r") +
                e.Message() + QStringLiteral("\r\r") + QStringLiteral("Erro Nro: ") + QString::number(e.ErrorCode) +
                QStringLiteral(" - ") + SysErrorMessage(e.ErrorCode));
        return false;
    }
    return true;
}

void CriaVirtualTable(std::unique_ptr<TVirtualTable>& vt, std::span<const TRegStructDBFTitle> campos)
{
    // vt is reset before building starts, so if AddField or Open throws, the caller is left
    // holding null rather than the old table.
    vt.reset();
    auto nova = std::make_unique<TVirtualTable>();
    for (const TRegStructDBFTitle& c : campos) {
        if (c.Tipo == QStringLiteral("D"))
            nova->AddField(c.Nome, TTipoCampo::Data);
        else if (c.Tipo == QStringLiteral("C"))
            nova->AddField(c.Nome, TTipoCampo::Texto, c.Tamanho);
        else if (c.Tipo == QStringLiteral("I"))
            nova->AddField(c.Nome, TTipoCampo::Inteiro);
        else if (c.Tipo == QStringLiteral("N"))
            nova->AddField(c.Nome, TTipoCampo::Numero, 0, c.Decimal);
        else if (c.Tipo == QStringLiteral("B"))
            nova->AddField(c.Nome, TTipoCampo::Blob);
    }
    nova->Open();
    vt = std::move(nova);
}

void CopiaLinha(TVirtualTable& vt, const TDataSet& origem, std::span<const TRegStructDBFTitle> campos)
{
    vt.Append();
    for (const TRegStructDBFTitle& c : campos)
        vt.FieldByName(c.Nome).SetValue(origem.FieldByName(c.Nome).Value());
    vt.Post();
}

int64_t GetTamanhoArquivo(const QString& nome)
{
    // POSIX open and fstat are used so that a missing or unreadable file raises an error carrying
    // the system's error number.
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw EInOutError(e, QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(": ") +
                                 SysErrorMessage(e));
    }
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    // errno is taken before close, which may change it.
    const int e = errno;
    ::close(fd);
    if (!ok)
        throw EInOutError(e, QStringLiteral("Não foi possível ler o arquivo ") + nome + QStringLiteral(": ") +
                                 SysErrorMessage(e));
    // A folder opens read-only without an error, so it is rejected here.
    if (S_ISDIR(st.st_mode))
        throw EInOutError(EISDIR, QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(": ") +
                                      SysErrorMessage(EISDIR));
    return int64_t(st.st_size);
}

int ContaLinhas(const QString& nome)
{
    TAmpulhetaLigada ampulheta;
    QFile f(nome);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return 0;
    // CR LF, LF and a lone CR end a line; text after the last break is a line too.
    int linhas = 0;
    bool noMeio = false;   // characters read since the last break
    bool aposCR = false;   // the last character was a CR
    QByteArray bloco;
    // The file is read in blocks of 64 KiB. The flags carry over between blocks, so a CR LF pair
    // split across two reads still counts as one break.
    while (!(bloco = f.read(1 << 16)).isEmpty()) {
        for (const char c : bloco) {
            if (c == '\n') {
                // The LF of a CR LF pair was already counted at its CR. Example: "a\r\nb" counts 1
                // at the CR, nothing at the LF and 1 for the trailing "b", which gives 2.
                if (!aposCR)
                    ++linhas;
                aposCR = false;
                noMeio = false;
            } else if (c == '\r') {
                ++linhas;
                aposCR = true;
                noMeio = false;
            } else {
                aposCR = false;
                noMeio = true;
            }
        }
    }
    // Text after the last break counts as a line; an empty file gives 0.
    if (noMeio)
        ++linhas;
    return linhas;
}

bool ZipArquivo(const QString& arquivo, const QString& arquivoZip, const QString& senha)
{
    TAmpulhetaLigada ampulheta;
    // An existing archive of that name is removed first, so the result holds only this file.
    QFile::remove(arquivoZip);
    TClaZF zf;
    zf.SetFileNameZip(arquivoZip);
    zf.SetPassWord(senha);
    zf.AddFile(arquivo);
    const bool ok = zf.ExecZip();
    if (!ok)
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + arquivoZip);
    return ok;
}

bool UnZipTabelas()
{
    // The package name is fixed, it is unpacked into the same Temp folder, and the password comes
    // from the settings.
    const QString pacote = TClaPath::GetTemp() + QStringLiteral("quarn_tabela.zip");
    if (!QFileInfo::exists(pacote)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + pacote);
        return false;
    }
    TClaZF zf;
    zf.SetFileNameZip(pacote);
    zf.SetBaseDir(TClaPath::GetTemp());
    zf.SetPassWord(GetSenhaPacote());
    zf.SetShowGauge(false);
    const bool ok = zf.ExecUnZip();
    if (!ok)
        MsgErro(pacote + QStringLiteral(" -> Erro ao descompactar o arquivo!"));
    return ok;
}
