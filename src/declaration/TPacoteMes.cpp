/*
 * Builds the month's archives from the files the declaration run wrote, reusing each file's
 * deflate when it is known to be current. Guarda keeps a deflate together with the file's stat,
 * and Deflate hands it back only while a fresh stat still matches, so the zip routines and Crc use
 * the compressed bytes without reading the file again. Both zip routines take only receivers with
 * TotalAnexo above zero, in table order. The per-receiver archives are built in parallel by
 * workers that share an atomic index, and their failures are reported afterwards in table order.
 * The deletion helpers remove receiver files and leftover temporaries whose names match.
 */
#include "TPacoteMes.h"

#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TClaZF.h"
#include "TDeflateParalelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

bool ComecaComOC(const QString& arquivo) { return QFileInfo(arquivo).fileName().startsWith(QStringLiteral("OC")); }

// Compares device, inode, size, and the modification and change times to the nanosecond. A
// rewrite, a replacement with a new inode, or a metadata change that moves ctime all make the kept
// deflate stale.
bool MesmoEstado(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The receivers holding identifiers, in table order.
std::vector<const TRecUFDest*> DestinosComAnexos()
{
    // Holds pointers into ArrayOfUFDest in its order, so the failure scan in ZipCadaArquivoGerado
    // follows table order.
    std::vector<const TRecUFDest*> r;
    for (const TRecUFDest& d : ArrayOfUFDest)
        if (d.TotalAnexo > 0)
            r.push_back(&d);
    return r;
}

}  // namespace

TPacoteMes::TPacoteMes() = default;

TPacoteMes::~TPacoteMes() = default;

void TPacoteMes::Guarda(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate)
{
    TGuardado g;
    g.Deflate = std::move(deflate);
    // If stat fails, the entry is removed rather than kept, so a file that cannot be stat'd never
    // has a deflate; a null deflate removes the entry too.
    if (g.Deflate && ::stat(QFile::encodeName(arquivo).constData(), &g.Estado) == 0)
        FGuardados.insert(arquivo, std::move(g));
    else
        FGuardados.remove(arquivo);
}

std::shared_ptr<TDeflateParalelo> TPacoteMes::Deflate(const QString& arquivo) const
{
    const auto g = FGuardados.constFind(arquivo);
    struct stat agora {};
    // The file is stat'd again on every call, so a change made after Guarda is noticed here.
    if (g == FGuardados.cend() || ::stat(QFile::encodeName(arquivo).constData(), &agora) != 0
        || !MesmoEstado(agora, g->Estado))
        return nullptr;
    return g->Deflate;
}

bool TPacoteMes::Crc(const QString& arquivo, uint32_t& crc, int64_t& tamanho) const
{
    const std::shared_ptr<TDeflateParalelo> d = Deflate(arquivo);
    // A false answer leaves crc and tamanho untouched.
    if (!d || !d->Espera())
        return false;
    crc = d->Crc();
    tamanho = int64_t(d->Tamanho());
    return true;
}

// ---------------------------------------------------------------------------

const QString& ArquivoDeclarado(const TRecUFDest& destino)
{
    // The test looks only at the PGP name's file name, not its directory; the reference returned
    // points into destino.
    return ComecaComOC(destino.FileNamePGP) ? destino.FileNameTXT : destino.FileNamePGP;
}

QString NomePacoteMes(const QString& mesAno)
{
    return TClaPath::GetGerados() + GetNomeArquivoGerado(QString(), QStringLiteral("ZIP"), mesAno);
}

bool ExcluiPacoteMes(const QString& mesAno)
{
    const QString pacote = NomePacoteMes(mesAno);
    // The result of the removal is ignored, so the answer is true even when the removal fails.
    if (QFileInfo::exists(pacote))
        QFile::remove(pacote);
    return true;
}

bool ZipArquivosGerados(const QString& mesAno, const TPacoteMes* pacote)
{
    Ampulheta(true);
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    // Any earlier package is removed first, so a failed run leaves no stale package behind.
    ExcluiPacoteMes(mesAno);
    const QString arquivoZip = NomePacoteMes(mesAno);
    const QString recibo = TClaPath::GetTemp() + QStringLiteral("XXREC") + mesAno + QStringLiteral(".DBF");
    const QString estoque = TClaPath::GetTemp() + QStringLiteral("XXEST") + mesAno + QStringLiteral(".TXT");

    bool ok = false;
    try {
        TClaZF zf;
        zf.SetFileNameZip(arquivoZip);
        zf.SetPassWord(GetSenhaPacote());
        zf.SetShowGauge(false);
        for (const TRecUFDest* d : DestinosComAnexos()) {
            const QString& arquivo = ArquivoDeclarado(*d);
            // The deflate is reused only when pacote is given and the file is unchanged; otherwise
            // AddFile reads and deflates the file itself.
            if (std::shared_ptr<TDeflateParalelo> deflate = pacote ? pacote->Deflate(arquivo) : nullptr)
                zf.AddFile(arquivo, std::move(deflate));
            else
                zf.AddFile(arquivo);
        }
        if (QFileInfo::exists(recibo))
            zf.AddFile(recibo);
        if (QFileInfo::exists(estoque))
            zf.AddFile(estoque);
        ok = zf.ExecZip();
    } catch (...) {
        // An exception thrown while building counts as a failure, just as ExecZip answering false
        // does.
        ok = false;
    }
    if (!ok) {
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + arquivoZip);
        // A partly written package is removed.
        QFile::remove(arquivoZip);
    }
    return ok;
}

bool ZipCadaArquivoGerado(const TPacoteMes* textos, TBuffersGrandes* buffers)
{
    Ampulheta(true);
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    const std::vector<const TRecUFDest*> destinos = DestinosComAnexos();
    const QString senha = GetSenhaPacote();
    // char rather than bool because std::vector<bool> packs bits, and concurrent writes to
    // different elements would then touch shared bytes. Each index is written by only one worker.
    std::vector<char> feitos(destinos.size(), 0);
    std::atomic<size_t> proximo {0};
    // an error here fails the archive; the box comes below
    auto trabalha = [&] {
        // The atomic post-increment hands each index out exactly once; a worker stops once the
        // counter passes the end.
        for (size_t i; (i = proximo++) < destinos.size();) {
            const TRecUFDest& d = *destinos[i];
            try {
                TClaZF zf;
                zf.SetAmpulheta(false);
                zf.SetBuffers(buffers);
                zf.SetFileNameZip(d.FileNameZIP);
                // Archives whose name starts with OC get an empty password.
                zf.SetPassWord(ComecaComOC(d.FileNameZIP) ? QString() : senha);
                if (std::shared_ptr<TDeflateParalelo> deflate = textos ? textos->Deflate(d.FileNameTXT) : nullptr)
                    zf.AddFile(d.FileNameTXT, std::move(deflate));
                else
                    zf.AddFile(d.FileNameTXT);
                // An exception leaves feitos[i] at zero, which marks the archive as failed.
                feitos[i] = zf.ExecZip();
            } catch (...) {
            }
        }
    };
    {
        TGrupoTarefas grupo;
        // The loop starts one worker fewer than min(receivers, cores), because the calling thread
        // runs one as well. For example, 5 receivers on 8 cores start 4 tasks plus the caller; 0
        // or 1 receiver starts none. The group's scope closes before feitos is scanned.
        for (size_t n = std::min(destinos.size(), size_t(TPoolTarefas::Processo().Nucleos())); n > 1; --n)
            grupo.Inicia(trabalha);
        trabalha();
    }

    // as if they had been made one by one: nothing after the first failure
    for (size_t i = 0; i < destinos.size(); ++i) {
        if (feitos[i])
            continue;
        for (size_t j = i + 1; j < destinos.size(); ++j)
            if (feitos[j])
                QFile::remove(destinos[j]->FileNameZIP);
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + destinos[i]->FileNameTXT);
        return false;
    }
    return true;
}

void ExcluiArquivosDestinos()
{
    for (const TRecUFDest& d : ArrayOfUFDest)
        for (const QString* nome : {&d.FileNameTXT, &d.FileNameZIP, &d.FileNamePGP})
            if (!nome->isEmpty())
                QFile::remove(*nome);
}

int ExcluiSobrasArquivos()
{
    // With no informant CNPJ, nothing is matched or deleted.
    if (Trim(VarGlobal.Informante.CNPJ).isEmpty())
        return 0;
    // GetNomeArquivoGerado without its code: the informant, then any month
    const QString nucleo =
        QRegularExpression::escape(GetNomeArquivoGerado(QString(), QStringLiteral("x"), QString()).chopped(2)) +
        QStringLiteral("[0-9]{6}");
    QStringList codigos;
    for (const char* c : ArrayOfDestino)
        codigos << QRegularExpression::escape(QLatin1String(c));
    const QString codigo = u'(' + codigos.join(u'|') + u')';
    // The name is anchored at both ends: a code, the informant and month core, then a lowercase
    // extension. The allowed endings are a plain .xml, .txt, .zip or .pgp; a zip temporary with
    // six alphanumerics; or a pgp temporary with two numbers and .tmp.
    const QRegularExpression temp(u'^' + codigo + nucleo +
                                  QStringLiteral("(\\.(xml|txt|zip|pgp)|\\.zip\\.[A-Za-z0-9]{6}|\\.pgp\\.[0-9]+\\.[0-9]+\\.tmp)$"));
    // Only package temporaries (.ZIP plus six characters) match, so a finished month package in
    // Gerados is left in place.
    const QRegularExpression gerados(u'^' + nucleo + QStringLiteral("\\.ZIP\\.[A-Za-z0-9]{6}$"));
    int excluidos = 0;
    for (const auto& [pasta, padrao] : {std::pair {TClaPath::GetTemp(), &temp}, std::pair {TClaPath::GetGerados(), &gerados}}) {
        QDir dir(pasta);
        // Hidden and system entries are listed too; a file is counted only when its removal
        // succeeds.
        for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (padrao->match(nome).hasMatch() && dir.remove(nome))
                ++excluidos;
    }
    return excluidos;
}
