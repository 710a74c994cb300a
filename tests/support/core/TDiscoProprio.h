#pragma once
// A full disk for a test: the test runs again in a child process with a
// mount namespace of its own, where a small file system is mounted and
// shrunk to what it holds.
//
//     if (!NoFilho()) {
//         RodaComDiscoProprio(540);
//         return;
//     }
//     TDiscoProprio disco;
//     ASSERT_NO_FATAL_FAILURE(disco.Monta(pasta));
//     ... disco.Limita(2000000) ... disco.Limita(0) ...

#include <QByteArray>
#include <QString>

// Whether this is the child that RodaComDiscoProprio started.
bool NoFilho();

// Runs the running test again in a child process with a mount namespace of
// its own (as root, or as the root of a user namespace), where NoFilho holds
// and a file system may be mounted; the child must pass and end within the
// time given. Skips the test where the machine allows no such namespace.
void RodaComDiscoProprio(int segundos);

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
