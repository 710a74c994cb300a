#include "TFBAcessoExterno.h"

#include "TFBMotor.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// The engine reads databases.conf again when its modification time changes
// (whole seconds in this version). Every writer here makes the new time later
// than the old one, so that a change made within the same second is seen too.
//
// Our entries are blocks that begin with a marker line holding the writer's
// process id and end with the line "}"; the block of a process that no longer
// runs is dropped at the next write. A line the engine cannot read would stop
// every connection, so only paths without the file's special characters are
// written.

namespace {

const QByteArray Marca = QByteArrayLiteral("# quarn-ctb acesso externo ");

std::atomic<int> sequencia {0};

// Entries of this process still in use; one of ours that is not here was
// left by a release that could not write the file.
std::mutex travaAtivas;
QSet<QByteArray> ativas;

bool Ativa(const QByteArray& marca)
{
    std::lock_guard<std::mutex> trava(travaAtivas);
    return ativas.contains(marca);
}

bool CaminhoAceito(const QString& caminho)
{
    if (!caminho.startsWith(u'/') || caminho != caminho.trimmed())
        return false;
    for (const QChar c : caminho) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\"#{};$\\=").contains(c))
            return false;
    }
    return true;
}

bool ProcessoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

timespec Modificacao(const QByteArray& arquivo)
{
    struct stat st {};
    if (::stat(arquivo.constData(), &st) != 0)
        return timespec {0, 0};
    return st.st_mtim;
}

// The file without our dead blocks and without the block that begins with
// the line `remover` (when given).
QByteArrayList Filtra(const QByteArray& conteudo, const QByteArray& remover)
{
    QByteArrayList linhas = conteudo.split('\n');
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    QByteArrayList saida;
    bool pulando = false;
    for (const QByteArray& linha : std::as_const(linhas)) {
        if (pulando) {
            if (linha.trimmed() == "}")
                pulando = false;
            continue;
        }
        if (linha.startsWith(Marca)) {
            const QByteArray resto = linha.mid(Marca.size());
            const qint64 pid = resto.left(resto.indexOf(' ')).toLongLong();
            const bool morta = pid == qint64(::getpid()) ? !Ativa(linha) : !ProcessoVivo(pid);
            if (linha == remover || morta) {
                pulando = true;
                continue;
            }
        }
        saida << linha;
    }
    return saida;
}

// Writes the lines in one step and makes the modification time move forward.
bool Grava(const QString& arquivo, const QByteArrayList& linhas, QString& erro)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    const timespec antes = Modificacao(nome);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        erro = f.errorString();
        return false;
    }
    for (const QByteArray& linha : linhas)
        f.write(linha + '\n');
    if (!f.commit()) {
        erro = f.errorString();
        return false;
    }
    const timespec depois = Modificacao(nome);
    if (depois.tv_sec <= antes.tv_sec) {
        const timespec tempos[2] = {{0, UTIME_OMIT}, {antes.tv_sec + 1, 0}};
        if (::utimensat(AT_FDCWD, nome.constData(), tempos, 0) != 0) {
            erro = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
    }
    return true;
}

} // namespace

QString TFBAcessoExterno::ArquivoConfiguracao()
{
    const QString raiz = TFBMotor::PastaRaiz();
    return raiz.isEmpty() ? QString() : raiz + QStringLiteral("/databases.conf");
}

bool TFBAcessoExterno::Permite(const QString& banco, const QString& pasta)
{
    Libera();
    FErro.clear();
    const QString conf = ArquivoConfiguracao();
    if (conf.isEmpty()) {
        FErro = QStringLiteral("O motor do banco de dados está com a configuração instalada, que não permite tabelas externas.");
        return false;
    }
    const QString arquivo = QFileInfo(banco).canonicalFilePath();
    const QString dir = QFileInfo(pasta).canonicalFilePath();
    if (arquivo.isEmpty() || dir.isEmpty() || !QFileInfo(dir).isDir()) {
        FErro = QStringLiteral("Arquivo ou pasta não encontrado: ") + (arquivo.isEmpty() ? banco : pasta);
        return false;
    }
    for (const QString& c : {arquivo, dir}) {
        if (!CaminhoAceito(c)) {
            FErro = QStringLiteral("O caminho contém caracteres que a configuração do banco de dados não aceita "
                                   "(aspas, #, {, }, ;, $, \\ ou =): ") + c;
            return false;
        }
    }

    QLockFile trava(conf + QStringLiteral(".lock"));
    trava.setStaleLockTime(30000);
    if (!trava.tryLock(15000)) {
        FErro = QStringLiteral("A configuração do banco de dados está em uso: ") + conf;
        return false;
    }
    QFile atual(conf);
    QByteArray conteudo;
    if (atual.exists()) {
        if (!atual.open(QIODevice::ReadOnly)) {
            FErro = atual.errorString() + QStringLiteral(": ") + conf;
            return false;
        }
        conteudo = atual.readAll();
        atual.close();
    }
    QByteArrayList linhas = Filtra(conteudo, QByteArray());

    const QByteArray valorBanco = " = \"" + QFile::encodeName(arquivo) + '"';
    for (const QByteArray& linha : std::as_const(linhas)) {
        if (linha.endsWith(valorBanco)) {
            FErro = QStringLiteral("Outro processo está convertendo o banco de dados: ") + arquivo;
            return false;
        }
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray seq = QByteArray::number(++sequencia);
    const QByteArray marca = Marca + pid + ' ' + seq;
    {
        std::lock_guard<std::mutex> trava(travaAtivas);
        ativas.insert(marca);
    }
    linhas << marca << "quarn_externo_" + pid + '_' + seq + valorBanco << "{"
           << "\tExternalFileAccess = Restrict " + QFile::encodeName(dir) << "}";
    if (!Grava(conf, linhas, FErro)) {
        FErro += QStringLiteral(": ") + conf;
        std::lock_guard<std::mutex> trava(travaAtivas);
        ativas.remove(marca);
        return false;
    }
    FMarca = QString::fromLatin1(marca);
    return true;
}

void TFBAcessoExterno::Libera()
{
    if (FMarca.isEmpty())
        return;
    const QByteArray marca = FMarca.toLatin1();
    FMarca.clear();
    {
        std::lock_guard<std::mutex> trava(travaAtivas);
        ativas.remove(marca);
    }
    const QString conf = ArquivoConfiguracao();
    QLockFile trava(conf + QStringLiteral(".lock"));
    trava.setStaleLockTime(30000);
    // Without the lock the entry stays until the next write drops it.
    if (!trava.tryLock(15000))
        return;
    QFile atual(conf);
    if (!atual.open(QIODevice::ReadOnly))
        return;
    const QByteArray conteudo = atual.readAll();
    atual.close();
    QString erro;
    Grava(conf, Filtra(conteudo, marca), erro);
}
