/*
 * Holds the program lock as an open descriptor carrying an exclusive, non-blocking flock on the
 * tree's lock file; closing that descriptor, in Libera or the destructor, is what releases the
 * lock.
 */
#include "TTravaPrograma.h"

#include "QNSysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TTravaPrograma::~TTravaPrograma() { Libera(); }

TTravaPrograma::TResultado TTravaPrograma::Adquire(const QString& raiz)
{
    // Releasing first lets a repeated Adquire on the same object succeed instead of meeting its
    // own lock.
    Libera();
    const QString pasta = QFileInfo(raiz + QStringLiteral(".quarn-ctb")).absoluteFilePath();
    FArquivo = pasta + QStringLiteral("/programa.lock");
    FErro.clear();
    QDir().mkpath(pasta);
    const int fd = ::open(QFile::encodeName(FArquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        FErro = SysErrorMessage(errno);
        return TResultado::Erro;
    }
    // flock belongs to this open file: a second open, even in this process,
    // is refused while it stands.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        ::close(fd);
        // Only a lock held elsewhere gives EmUso, with FErro left empty.
        if (erro == EWOULDBLOCK)
            return TResultado::EmUso;
        FErro = SysErrorMessage(erro);
        return TResultado::Erro;
    }
    FDescritor = fd;
    return TResultado::Adquirida;
}

void TTravaPrograma::Libera()
{
    if (FDescritor < 0)
        return;
    ::close(FDescritor);  // drops the lock
    FDescritor = -1;
}
