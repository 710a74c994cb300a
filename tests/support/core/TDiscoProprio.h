#pragma once
// A full disk for a test: the test runs again in a child process with a
// mount namespace of its own, where a small file system is mounted and
// shrunk to what it holds.
//
//     if (!NoFilho()) {
//         const QStringList montagem = MontagemPropria();
//         if (montagem.isEmpty())
//             GTEST_SKIP() << "...";
//         RodaNumFilho(540, montagem);
//         return;
//     }
//     TDiscoProprio disco;
//     ASSERT_NO_FATAL_FAILURE(disco.Monta(pasta));
//     ... disco.Limita(2000000) ... disco.Limita(0) ...

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether this is the process that RodaNumFilho started.
bool NoFilho();

// The command that runs a program in a mount namespace of its own, where it
// may mount a file system (as root, or as the root of a user namespace);
// empty when this machine allows none.
QStringList MontagemPropria();

// Runs the running test again in a process of its own, where NoFilho holds,
// through the command antes when given; the child must pass and end within
// the time given.
void RodaNumFilho(int segundos, const QStringList& antes = {});

// A tmpfs of 512 MB on a folder of the child (its mounts stay in its
// namespace), unmounted when the object goes.
class TDiscoProprio {
public:
    TDiscoProprio() = default;
    ~TDiscoProprio();
    TDiscoProprio(const TDiscoProprio&) = delete;
    TDiscoProprio& operator=(const TDiscoProprio&) = delete;

    // Makes the folder and mounts the disk on it; a failure fails the test.
    void Monta(const QString& pasta);
    // The disk keeps folga bytes free from now on; 0: room again.
    void Limita(qint64 folga);

private:
    QByteArray FPonto;
};
