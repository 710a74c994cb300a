#include "TFBMotor.h"

#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "TFBInterno.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <dlfcn.h>
#include <mutex>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

// How the engine runs here (measured on Debian 12, Firebird 3.0 embedded):
// - In its default Super mode an embedded engine locks a database file to one
//   process: gbak or fbstat on a file that the program holds fail with
//   "Database already opened with engine instance". In SuperClassic mode,
//   processes that share the lock folder share the file.
// - The mode is set in firebird.conf of the engine root. The program points
//   FIREBIRD at a private root of its own with that setting; the Debian build
//   reads plugins, messages and fbintl.conf from its fixed folders, but loads
//   the character-set module from <root>/intl, where it must be a real copy
//   (a symbolic link to it fails with "CHARACTER SET ISO8859_1 is not
//   installed").
// - FIREBIRD_LOCK points at a lock folder of our own in the program tree, so
//   that every process that opens the tree's files (a second copy, the tools
//   it starts) meets the same lock tables: two engines with different lock
//   folders on one file corrupt it. There is no other folder to fall back on;
//   when that one cannot be used, nothing is opened. Child processes inherit
//   both variables.
// - Embedded attachments check no password; the user name is the SQL identity.

namespace {

struct TEstadoMotor {
    std::mutex Trava;
    QString Base;  // set before the start; empty: the program tree's
    bool Iniciado = false;
    bool Finalizado = false;
    Firebird::IMaster* Master = nullptr;
    Firebird::IUtil* Util = nullptr;
    Firebird::IProvider* Provedor = nullptr;
    QString Lock;
    QString Raiz;
};

TEstadoMotor& Estado()
{
    static TEstadoMotor estado;
    return estado;
}

// SuperClassic gives each attachment its own page cache, 256 pages unless
// told: 2048 (the Super default) makes inserts with active indexes about a
// quarter faster here.
const char* const ConfMotor =
    "# Written by the program: settings of its embedded engine.\n"
    "ServerMode = SuperClassic\n"
    "DefaultDbCachePages = 2048\n";

// A folder that only we can write, created when missing. False when the path
// exists as something else (a link, a file, another user's folder).
bool PastaPropria(const QString& pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    struct stat st {};
    if (::lstat(nome.constData(), &st) != 0) {
        if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::lstat(nome.constData(), &st) != 0)
            return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// The engine folder of the client library in use: <libdir>/firebird/<version>.
QString PastaMotorInstalado()
{
    Dl_info info {};
    QString libdir;
    if (::dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) && info.dli_fname)
        libdir = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    QStringList bases;
    if (!libdir.isEmpty())
        bases << libdir + QStringLiteral("/firebird");
    bases << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird") << QStringLiteral("/usr/lib/firebird");
    for (const QString& base : bases) {
        QDir dir(base);
        const QStringList versoes = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString& v : versoes) {
            const QString pasta = dir.filePath(v);
            if (QFileInfo::exists(pasta + QStringLiteral("/intl/libfbintl.so")))
                return pasta;
        }
    }
    return QString();
}

// Writes a file only when its content differs, by an atomic rename, so that
// processes starting together never see half a file.
bool GravaSeDifere(const QString& arquivo, const QByteArray& conteudo)
{
    QFile atual(arquivo);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo)
        return true;
    atual.close();
    QSaveFile novo(arquivo);
    if (!novo.open(QIODevice::WriteOnly))
        return false;
    novo.write(conteudo);
    return novo.commit();
}

bool CopiaSeDifere(const QString& origem, const QString& destino)
{
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return GravaSeDifere(destino, f.readAll());
}

// A symbolic link, replaced atomically when it points elsewhere.
bool LigaSeDifere(const QString& alvo, const QString& link)
{
    if (QFileInfo(link).symLinkTarget() == QFileInfo(alvo).absoluteFilePath())
        return true;
    const QString temp = link + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temp);
    if (!QFile::link(alvo, temp))
        return false;
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(link).constData()) == 0;
}

bool MontaRaiz(const QString& raiz, const QString& motor)
{
    if (motor.isEmpty() || !PastaPropria(raiz) || !PastaPropria(raiz + QStringLiteral("/intl")))
        return false;
    bool ok = GravaSeDifere(raiz + QStringLiteral("/firebird.conf"), QByteArray(ConfMotor));
    if (QFileInfo::exists(motor + QStringLiteral("/plugins.conf")))
        ok = ok && CopiaSeDifere(motor + QStringLiteral("/plugins.conf"), raiz + QStringLiteral("/plugins.conf"));
    ok = ok && CopiaSeDifere(motor + QStringLiteral("/intl/libfbintl.so"), raiz + QStringLiteral("/intl/libfbintl.so"));
    if (QFileInfo::exists(motor + QStringLiteral("/intl/fbintl.conf")))
        ok = ok && CopiaSeDifere(motor + QStringLiteral("/intl/fbintl.conf"), raiz + QStringLiteral("/intl/fbintl.conf"));
    for (const char* nome : {"lib", "plugins", "UDF", "firebird.msg"}) {
        const QString n = QString::fromLatin1(nome);
        if (QFileInfo::exists(motor + u'/' + n))
            ok = ok && LigaSeDifere(motor + u'/' + n, raiz + u'/' + n);
    }
    return ok;
}

void PreparaPastas(TEstadoMotor& e)
{
    const QString base = e.Base.isEmpty() ? TFBMotor::PastaDaArvore() : e.Base;
    QDir().mkpath(QFileInfo(base).path());
    e.Lock = base + QStringLiteral("/lock");
    if (!PastaPropria(base) || !PastaPropria(e.Lock))
        throw EDatabaseError(QStringLiteral("Não foi possível usar a pasta de travas do banco de dados:\r\r") + e.Lock
                             + QStringLiteral("\r\rEla deve ser uma pasta do usuário que executa o programa, sem "
                                              "permissão de escrita para outros usuários. Nenhum banco de dados foi "
                                              "aberto."));
    const QString raiz = base + QStringLiteral("/root");
    if (MontaRaiz(raiz, PastaMotorInstalado()))
        e.Raiz = raiz;
}

}  // namespace

QString TFBMotor::PastaDaArvore()
{
    return QFileInfo(TClaPath::GetApp() + QStringLiteral(".quarn-ctb/firebird")).absoluteFilePath();
}

void TFBMotor::DefinePasta(const QString& pasta)
{
    TEstadoMotor& e = Estado();
    std::lock_guard<std::mutex> trava(e.Trava);
    if (!e.Iniciado)
        e.Base = QFileInfo(pasta).absoluteFilePath();
}

void TFBMotor::Inicia()
{
    TEstadoMotor& e = Estado();
    std::lock_guard<std::mutex> trava(e.Trava);
    if (e.Iniciado)
        return;
    PreparaPastas(e);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(e.Lock));
    if (!e.Raiz.isEmpty())
        qputenv("FIREBIRD", QFile::encodeName(e.Raiz));
    e.Master = Firebird::fb_get_master_interface();
    e.Util = e.Master->getUtilInterface();
    e.Provedor = e.Master->getDispatcher();
    e.Iniciado = true;
}

void TFBMotor::Finaliza()
{
    // connections let go of in the background
    EsperaArremates();
    TEstadoMotor& e = Estado();
    std::lock_guard<std::mutex> trava(e.Trava);
    if (!e.Iniciado || e.Finalizado)
        return;
    Firebird::IStatus* st = e.Master->getStatus();
    Firebird::CheckStatusWrapper status(st);
    e.Provedor->shutdown(&status, 0, fb_shutrsn_app_stopped);
    st->dispose();
    e.Finalizado = true;
}

bool TFBMotor::Iniciado() { return Estado().Iniciado && !Estado().Finalizado; }

QString TFBMotor::PastaLock()
{
    Inicia();
    return Estado().Lock;
}

QString TFBMotor::PastaRaiz()
{
    Inicia();
    return Estado().Raiz;
}

QProcessEnvironment TFBMotor::AmbienteFerramentas()
{
    Inicia();
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), Estado().Lock);
    if (!Estado().Raiz.isEmpty())
        amb.insert(QStringLiteral("FIREBIRD"), Estado().Raiz);
    amb.insert(QStringLiteral("ISC_USER"), Usuario());
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    return amb;
}

QString TFBMotor::Usuario()
{
    const QString u = TClaConfig::Valor(QStringLiteral("Firebird/Usuario")).trimmed();
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString TFBMotor::Senha() { return TClaConfig::Valor(QStringLiteral("Firebird/Senha")); }

Firebird::IMaster* MasterFB()
{
    TFBMotor::Inicia();
    if (Estado().Finalizado)
        throw EDatabaseError(QStringLiteral("O motor do banco de dados já foi finalizado."));
    return Estado().Master;
}

Firebird::IUtil* UtilFB()
{
    MasterFB();
    return Estado().Util;
}

Firebird::IProvider* ProvedorFB()
{
    MasterFB();
    return Estado().Provedor;
}

// ---------------------------------------------------------------- status

TStatusFB::TStatusFB() : FStatus(MasterFB()->getStatus()), FWrapper(FStatus) {}

TStatusFB::~TStatusFB() { FStatus->dispose(); }

bool TStatusFB::Erro() const { return FWrapper.getState() & Firebird::IStatus::STATE_ERRORS; }

QString TStatusFB::Texto() const
{
    char buffer[4096];
    Estado().Util->formatStatus(buffer, sizeof(buffer), const_cast<Firebird::CheckStatusWrapper*>(&FWrapper));
    QString texto = TextoDoBanco(buffer, qsizetype(qstrnlen(buffer, sizeof(buffer)))).trimmed();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\n', QStringLiteral("\r\n"));
    return texto;
}

void TStatusFB::Verifica()
{
    if (!Erro())
        return;
    const QString texto = Texto();
    // the codes of the status vector: the engine's, and the system's error
    QList<qint64> codigos;
    int sistema = 0;
    for (const intptr_t* v = FWrapper.getErrors(); v && v[0] != isc_arg_end;) {
        if (v[0] == isc_arg_gds)
            codigos.append(qint64(v[1]));
        else if (v[0] == isc_arg_unix)
            sistema = int(v[1]);
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    Limpa();
    throw EDatabaseError(texto, codigos, sistema);
}

// ---------------------------------------------------------------- holders

namespace {

// Runs the way out of a handle; when it fails the handle is only released.
// After the engine's shutdown the handles are gone with it.
template <class T, class F>
void Solta(T* p, F fim)
{
    if (!TFBMotor::Iniciado())
        return;
    TStatusFB st;
    fim(p, &st);
    if (st.Erro())
        p->release();
}

}  // namespace

void TFimFB::operator()(Firebird::IAttachment* p) const
{
    Solta(p, [](auto* a, Firebird::CheckStatusWrapper* st) { a->detach(st); });
}

void TFimFB::operator()(Firebird::ITransaction* p) const
{
    Solta(p, [](auto* t, Firebird::CheckStatusWrapper* st) { t->rollback(st); });
}

void TFimFB::operator()(Firebird::IStatement* p) const
{
    Solta(p, [](auto* s, Firebird::CheckStatusWrapper* st) { s->free(st); });
}

void TFimFB::operator()(Firebird::IResultSet* p) const
{
    Solta(p, [](auto* r, Firebird::CheckStatusWrapper* st) { r->close(st); });
}

void TFimFB::operator()(Firebird::IBlob* p) const
{
    Solta(p, [](auto* b, Firebird::CheckStatusWrapper* st) { b->close(st); });
}

void TFimFB::operator()(Firebird::IRequest* p) const
{
    Solta(p, [](auto* r, Firebird::CheckStatusWrapper* st) { r->free(st); });
}

// ---------------------------------------------------------------- transactions

TTransacaoFB IniciaTransacaoFB(Firebird::IAttachment* att, bool somenteLeitura, bool semDesfazer)
{
    const unsigned char tpb[] = {isc_tpb_version3,
                                 static_cast<unsigned char>(somenteLeitura ? isc_tpb_read : isc_tpb_write),
                                 isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_no_auto_undo};
    const unsigned tamanho = semDesfazer ? sizeof(tpb) : sizeof(tpb) - 1;
    TStatusFB st;
    TTransacaoFB tra(att->startTransaction(&st, tamanho, tpb));
    st.Verifica();
    return tra;
}

void ConfirmaTransacaoFB(TTransacaoFB& tra)
{
    if (!tra)
        return;
    TStatusFB st;
    tra->commit(&st);
    st.Verifica();
    // A committed transaction has let go of its handle.
    (void)tra.release();
}

// ---------------------------------------------------------------- text

QByteArray TextoParaBanco(const QString& texto)
{
    QByteArray r;
    TextoParaBanco(texto, r);
    return r;
}

void TextoParaBanco(QStringView texto, QByteArray& destino)
{
    const char16_t* p = texto.utf16();
    const qsizetype n = texto.size();
    destino.resize(n);
    char* d = destino.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80 && (c < 0xA0 || c > 0xFF))
            break;
        d[i] = char(c);
    }
    if (i == n)
        return;
    thread_local QStringEncoder cod("windows-1252", QStringConverter::Flag::Stateless);
    destino = cod.isValid() ? QByteArray(cod.encode(texto)) : texto.toLatin1();
}

QString TextoDoBanco(const char* dados, qsizetype tamanho)
{
    bool simples = true;
    for (qsizetype i = 0; i < tamanho && simples; ++i) {
        const unsigned char c = static_cast<unsigned char>(dados[i]);
        simples = c < 0x80 || c >= 0xA0;
    }
    if (simples)
        return QString::fromLatin1(dados, tamanho);
    thread_local QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
    if (!dec.isValid())
        return QString::fromLatin1(dados, tamanho);
    return dec.decode(QByteArrayView(dados, tamanho));
}
