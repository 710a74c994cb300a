#pragma once
// The embedded Firebird engine: the one place where it is set up before the
// first client call, its shutdown, and the text conversion of the database.
// Threads: Inicia is guarded and may race from any thread; Finaliza runs
// once every connection of every thread is closed. The text conversions keep
// their converters per thread: any thread.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

class TFBMotor {
public:
    // Sets the engine up (idempotent): lock folder and private root, then
    // loads the client. Every client call of the layer comes after it.
    static void Inicia();
    // The engine's folders (lock folder and private root) in the program
    // tree: <root>/.quarn-ctb/firebird. Every process on the tree uses this
    // one; one it cannot use (another user's, open to others) stops the start.
    static QString PastaDaArvore();
    // Another folder for them, given before the start (a test program, whose
    // trees come and go while its engine runs).
    static void DefinePasta(const QString& pasta);
    // Shuts the engine down once the work left in the background is done
    // (EsperaArremates: connections it detaches); every other connection
    // must be closed before.
    static void Finaliza();
    static bool Iniciado();

    // Folders of our own: the lock folder and the private engine root
    // (empty when the engine runs with its installed settings).
    static QString PastaLock();
    static QString PastaRaiz();
    // Environment for the engine's command-line tools (gbak, fbstat, isql-fb),
    // so that they share the engine's lock folder and mode with the program
    // and can work on a file that the program holds. Holds no password:
    // embedded attachments check none.
    static QProcessEnvironment AmbienteFerramentas();

    // The user every attachment is made as, and its password (never shown).
    static QString Usuario();
    static QString Senha();
};

// Text of the database (ISO8859_1 connection) is Windows-1252.
QByteArray TextoParaBanco(const QString& texto);
// The same into a buffer kept from call to call.
void TextoParaBanco(QStringView texto, QByteArray& destino);
QString TextoDoBanco(const char* dados, qsizetype tamanho);
inline QString TextoDoBanco(const QByteArray& dados) { return TextoDoBanco(dados.constData(), dados.size()); }
