/*
 * Shell-level helpers: the busy cursor, opening manuals and other files with the desktop's
 * programs, the program's version as numbers and text, the temporary folder and new temporary
 * files, elapsed-time text and the CRC-32 of a file. AbreManual finds a manual's path and passes
 * it to AbreNoShellOuInforma. The version text is built from GetVersaoPrograma, and GetCRCArquivo
 * writes its result through TextoCRC. A file that cannot be created or read raises EInOutError,
 * while a manual or file that cannot be found or opened only informs the user.
 */
#include "QNUtil.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVersao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <zlib.h>

void Ampulheta(bool ligada)
{
    Interacao().Ampulheta(ligada);
    // Pending events are processed right after the cursor change, so the change can show before
    // the caller's work begins.
    Interacao().ProcessaMensagens();
}

void AbreManual(const QString& caminho)
{
    // Only the file name is kept, so any folder in the caller's path is ignored. An empty name
    // skips the search and ends in the not-found message, which shows the path as given.
    const QString nome = QFileInfo(caminho).fileName();
    QString achado;
    if (!nome.isEmpty()) {
        const QString emDoc = TClaPath::GetDoc() + nome;
        const QString emManual = TClaPath::GetApp() + QStringLiteral("Manual/") + nome;
        if (QFileInfo::exists(emDoc))
            achado = emDoc;
        else if (QFileInfo::exists(emManual))
            achado = emManual;
    }
    if (achado.isEmpty()) {
        MsgInformacao(QStringLiteral("Manual não encontrado: ") + caminho);
        return;
    }
    AbreNoShellOuInforma(achado);
}

void AbreNoShellOuInforma(const QString& caminho)
{
    if (!Interacao().AbreNoShell(caminho))
        MsgInformacao(QStringLiteral("Nenhum programa do sistema abriu o arquivo.\r\rEle está em: ") + caminho);
}

void GetVersaoPrograma(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build)
{
    major = QUARN_VERSAO_MAJOR;
    minor = QUARN_VERSAO_MINOR;
    release = QUARN_VERSAO_RELEASE;
    build = QUARN_VERSAO_BUILD;
}

QString GetVersaoArquivo(const QString& arquivo, int partes)
{
    if (arquivo.isEmpty())
        return {};
    const QString programa = QCoreApplication::applicationFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a missing file never matches
    // the running program and answers empty text.
    if (programa.isEmpty() || QFileInfo(arquivo).canonicalFilePath() != QFileInfo(programa).canonicalFilePath())
        return {};
    return GetVersaoTexto(partes);
}

QString GetVersaoTexto(int partes)
{
    uint16_t a, b, c, d;
    GetVersaoPrograma(a, b, c, d);
    QString v = QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c);
    // Any count other than 4, including 0 or 5, gives three parts.
    if (partes == 4)
        v += QStringLiteral(".%1").arg(d);
    return v;
}

QString GetTituloSistema() { return QStringLiteral("QUARN CTB"); }

QString GetDirTemp()
{
    QString p = QDir::tempPath();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString GetArquivoTemp(const QString& extensao)
{
    // QTemporaryFile replaces the six X with a unique suffix, and the extension follows that
    // suffix.
    QTemporaryFile f(GetDirTemp() + QStringLiteral("EZCXXXXXX") + extensao);
    // Without this, the file would be deleted when f is destroyed at return, and the returned name
    // would point at nothing.
    f.setAutoRemove(false);
    if (!f.open())
        throw EInOutError(errno, QStringLiteral("Não foi possível criar um arquivo temporário em ") + GetDirTemp());
    return f.fileName();
}

QString GetTempoGasto(double inicio, double agora)
{
    // Times are in days. For example, inicio 0.5 and agora 1.75 give 1.25, which is cut to 0.25
    // below and shown as 06:00:00.000.
    double gasto = agora - inicio;
    if (gasto < 0)
        gasto = 0;
    // hours wrap at 24: only the fraction of a day counts
    gasto -= std::floor(gasto);
    return QStringLiteral("Tempo Gasto: ") + FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), inicio) +
           QStringLiteral(" a ") + FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), agora) +
           QStringLiteral(" -> ") + FormatDateTime(QStringLiteral("hh:nn:ss.zzz"), gasto);
}

QString GetTempoGasto() { return GetTempoGasto(VarGlobal.TimeInicial, Now()); }

QString GetCRCArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(ENOENT, QStringLiteral("Não foi possível abrir o arquivo ") + arquivo + QStringLiteral(": ") + f.errorString());
    // Called with a null buffer, crc32 returns its starting value, so an empty file ends as
    // "00000000".
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray bloco;
    // An empty read ends the loop both at the end of the file and on a read error; the check after
    // the loop tells the two apart.
    while (!(bloco = f.read(1 << 16)).isEmpty())
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bloco.constData()), uInt(bloco.size()));
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(EIO, QStringLiteral("Erro ao ler o arquivo ") + arquivo);
    return TextoCRC(uint32_t(crc));
}

// The value is written as zero-padded hex; for example, 0xABC becomes "00000ABC".
QString TextoCRC(uint32_t crc) { return QStringLiteral("%1").arg(crc, 8, 16, QChar(u'0')).toUpper(); }
