/*
 * Runs the current test again as a child under unshare, marked by an environment variable, so that
 * the child can mount a tmpfs in a mount namespace of its own and shrink it until the disk is
 * full. The parent probes for namespace support, starts the child filtered to this one test and
 * checks that it ended in time, exited 0 and printed one passed test. In the child, Monta mounts
 * the tmpfs, Limita remounts it with another size and the destructor detaches it.
 */
#include "TDiscoProprio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char* const VariavelFilho = "QUARN_TESTE_FILHO";
// 512 shifted left by 20: 512 MiB.
constexpr qint64 TamanhoDisco = qint64(512) << 20;

} // namespace

bool NoFilho() { return qEnvironmentVariableIsSet(VariavelFilho); }

void RodaComDiscoProprio(int segundos)
{
    // unshare, with the user namespace it needs when not root
    const QStringList montagem = {QStringLiteral("unshare"), geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-Urm")};
    {
        QProcess p;
        // Runs true the same way; not finishing within 30 s, or any exit other than a normal 0,
        // skips the test.
        p.start(montagem[0], {montagem[1], QStringLiteral("true")});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            GTEST_SKIP() << "this machine allows no mount namespace: no disk of the test's own to fill";
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess filho;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QLatin1String(VariavelFilho), QStringLiteral("1"));
    filho.setProcessEnvironment(amb);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test binary filtered to the running test, so it enters the test body
    // again with NoFilho true.
    filho.start(montagem[0], {montagem[1], QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    ASSERT_TRUE(filho.waitForStarted());
    const bool terminou = filho.waitForFinished(segundos * 1000);
    // A child that ran over time is killed and reaped before its output is read, so that the
    // failure shows what it printed.
    if (!terminou) {
        filho.kill();
        filho.waitForFinished();
    }
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    ASSERT_TRUE(terminou) << "o processo não terminou em " << segundos << " s:\n" << saida.toStdString();
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    // An exit code of 0 alone would also come from a filter that ran no test.
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
}

TDiscoProprio::~TDiscoProprio()
{
    // MNT_DETACH unmounts lazily, so files still open there do not block it.
    if (!FPonto.isEmpty())
        umount2(FPonto.constData(), MNT_DETACH);
}

void TDiscoProprio::Monta(const QString& pasta)
{
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QByteArray ponto = QFile::encodeName(pasta);
    // the new namespace's mounts stay there
    ASSERT_EQ(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    const QByteArray opcao = "size=" + QByteArray::number(TamanhoDisco);
    ASSERT_EQ(mount("tmpfs", ponto.constData(), "tmpfs", 0, opcao.constData()), 0) << std::strerror(errno);
    FPonto = ponto;
}

void TDiscoProprio::Limita(qint64 folga)
{
    ASSERT_FALSE(FPonto.isEmpty());
    struct statvfs v {};
    ASSERT_EQ(statvfs(FPonto.constData(), &v), 0);
    // Used bytes are total minus free blocks, times the fragment size: 100 blocks with 40 free at
    // 4096 bytes give 245760, and folga 2000000 remounts with size=2245760.
    const qint64 usado = qint64(v.f_blocks - v.f_bfree) * qint64(v.f_frsize);
    // folga 0 or less gives back the full 512 MiB.
    const QByteArray opcao = "size=" + QByteArray::number(folga > 0 ? usado + folga : TamanhoDisco);
    EXPECT_EQ(mount("tmpfs", FPonto.constData(), nullptr, MS_REMOUNT, opcao.constData()), 0) << std::strerror(errno);
}
