// Test main of every suite, compiled into each test program: offscreen
// platform, one application object per process, the program's regional
// formats and, where the suite links them, the connection holder and the
// reference-table helper. What a suite links decides what this main does,
// through the headers its libraries make visible.

#include "QNVar.h"

#if __has_include("QNError.h")
#include "QNError.h"
using TAplicacaoTeste = TQuarnApplication;
#elif __has_include(<QApplication>)
#include <QApplication>
using TAplicacaoTeste = QApplication;
#elif __has_include(<QGuiApplication>)
#include <QGuiApplication>
using TAplicacaoTeste = QGuiApplication;
#else
#include <QCoreApplication>
using TAplicacaoTeste = QCoreApplication;
#endif

#if __has_include("QNClaCon.h")
#include "QNClaCon.h"
#define QUARN_TESTE_CLACON 1
#endif
#if __has_include("QNClaTab.h")
#include "QNClaTab.h"
#define QUARN_TESTE_CLATAB 1
#endif
#if __has_include("TFBMotor.h")
#include "TFBMotor.h"
#include <QTemporaryDir>
#define QUARN_TESTE_MOTOR 1
#endif

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <gtest/gtest.h>

namespace {
// The engine writes the tests' databases synchronously: in a folder in memory
// that costs nothing. Temporary files go there unless TMPDIR names a folder
// or the memory folder is small (a container's is often 64 MB).
void PastaTemporariaEmMemoria()
{
    constexpr qint64 MinimoLivre = qint64(2) << 30;
    if (!qEnvironmentVariableIsEmpty("TMPDIR") || !QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        || QStorageInfo(QStringLiteral("/dev/shm")).bytesAvailable() < MinimoLivre)
        return;
    const QString pasta = QStringLiteral("/dev/shm/quarn-ctb-testes");
    if (QDir().mkpath(pasta))
        qputenv("TMPDIR", QFile::encodeName(pasta));
}

// Every test starts with the unit objects in place (a test may free them).
class TUnidades : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
#ifdef QUARN_TESTE_CLACON
        InicializaQNClaCon();
#endif
#ifdef QUARN_TESTE_CLATAB
        InicializaQNClaTab();
#endif
    }
};
} // namespace

int main(int argc, char** argv)
{
    PastaTemporariaEmMemoria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    ::testing::UnitTest::GetInstance()->listeners().Append(new TUnidades);
    TAplicacaoTeste app(argc, argv);
    AplicaFormatosRegionais();
#ifdef QUARN_TESTE_MOTOR
    // The tests' program trees come and go while the engine runs: its lock
    // folder lives as long as the process.
    QTemporaryDir pastaMotor;
    TFBMotor::DefinePasta(pastaMotor.path() + QStringLiteral("/firebird"));
#endif
    const int resultado = RUN_ALL_TESTS();
#ifdef QUARN_TESTE_CLATAB
    FinalizaQNClaTab();
#endif
#ifdef QUARN_TESTE_CLACON
    FinalizaQNClaCon();
#endif
#ifdef QUARN_TESTE_MOTOR
    TFBMotor::Finaliza();
#endif
    return resultado;
}
