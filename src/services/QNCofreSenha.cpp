/*
 * Keeps saved passwords in a vault. Each password is enciphered with AES-256-GCM under the 32-byte
 * random key in the folder's "chave" file and written to "<nome>.senha" as "QNS1", a 12-byte IV, a
 * 16-byte tag and the ciphertext. The context text goes in as additional authenticated data, so
 * reading with another context fails the tag check. Only GravaSenhaSalva creates the folder or
 * key; LeSenhaSalva never creates anything. Key and plaintext sit in TSegredo, so they are wiped
 * however the function returns.
 */
#include "QNCofreSenha.h"

#include "QNConfig.h"
#include "QNSysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int TamChave = 32;
constexpr int TamIV = 12;
constexpr int TamTag = 16;
const QByteArray Marca = QByteArrayLiteral("QNS1");

// Owner read and write only; used for the key file and for each temporary password file.
constexpr QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Wipes the bytes when it goes.
struct TSegredo {
    QByteArray Bytes;
    ~TSegredo()
    {
        // OPENSSL_cleanse overwrites in a way the compiler cannot drop as a dead store, which a
        // plain memset before destruction would allow.
        if (!Bytes.isEmpty())
            OPENSSL_cleanse(Bytes.data(), size_t(Bytes.size()));
    }
};

using TCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool NomeValido(const QString& nome)
{
    // The name becomes part of a file path, so "/" and "." are excluded; an empty name fails
    // because "+" needs at least one character.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_]+$"));
    return valido.match(nome).hasMatch();
}

// A folder made here is for the owner alone; one that exists is left as it is.
bool CriaPasta(const QString& pasta)
{
    if (QFileInfo(pasta).isDir())
        return true;
    if (!QDir().mkpath(pasta))
        return false;
    // Execute is needed for the owner to enter the folder. Only the last folder gets these
    // permissions; parents made by mkpath keep the default ones.
    return QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Writes the bytes under a temporary name created for the owner alone, then
// puts it in place.
bool GravaSoDono(const QString& arquivo, const QByteArray& bytes)
{
    const QString temporario = arquivo + QStringLiteral(".novo");
    // A leftover ".novo" from an interrupted write would make the NewOnly open below fail.
    QFile::remove(temporario);
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, SoDono))
        return false;
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    // On POSIX systems rename replaces the target in one step, so a reader sees either the old
    // file or the new one.
    if (!ok || std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) != 0) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

bool Le(const QString& arquivo, QByteArray& bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    // readAll reports failure only through error(); a read that stops midway counts as a failure.
    return f.error() == QFileDevice::NoError;
}

// The key, made on first use.
bool Chave(const QString& pasta, bool cria, TSegredo& chave)
{
    const QString arquivo = pasta + QStringLiteral("/chave");
    // A key file of the wrong length answers false instead of being replaced, so existing
    // passwords are never silently given a new key.
    if (Le(arquivo, chave.Bytes))
        return chave.Bytes.size() == TamChave;
    // No key is made when the caller is only reading, or when the file exists but could not be
    // read.
    if (!cria || QFile::exists(arquivo))
        return false;
    chave.Bytes.resize(TamChave);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(chave.Bytes.data()), TamChave) != 1)
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, SoDono))
        return false;  // another program made it meanwhile: not this key
    const bool ok = f.write(chave.Bytes) == TamChave && f.flush();
    f.close();
    // A partly written key file is removed so that a later call can create it anew.
    if (!ok)
        f.remove();
    return ok;
}

QString ArquivoSenha(const QString& pasta, const QString& nome) { return pasta + u'/' + nome + QStringLiteral(".senha"); }

const unsigned char* U(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* U(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

} // namespace

QString GetPastaSenhas()
{
    // A configured folder is trimmed and normalised by cleanPath; otherwise the generic
    // configuration location plus "/quarn-ctb" is used.
    const QString pasta = Trim(TClaConfig::Valor(QStringLiteral("Login/PastaSenhas")));
    if (!pasta.isEmpty())
        return QDir::cleanPath(pasta);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quarn-ctb");
}

bool GravaSenhaSalva(const QString& nome, const QString& contexto, const QString& senha)
{
    const QString pasta = GetPastaSenhas();
    TSegredo chave;
    // The name is checked first, so a bad name creates neither the folder nor the key.
    if (!NomeValido(nome) || !CriaPasta(pasta) || !Chave(pasta, true, chave))
        return false;

    TSegredo claro{senha.toUtf8()};
    const QByteArray aad = contexto.toUtf8();
    QByteArray iv(TamIV, '\0');
    if (RAND_bytes(U(iv), TamIV) != 1)
        return false;
    // GCM output is exactly as long as its input. An empty password gives an empty ciphertext and
    // a 32-byte file.
    QByteArray cifrado(claro.Bytes.size(), '\0');
    QByteArray tag(TamTag, '\0');
    TCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0, fim = 0;
    // Steps: choose the cipher, set the 12-byte IV length, then give key and IV. The update with a
    // null output feeds the context as AAD. The tag can be read only after Final.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamIV, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, U(chave.Bytes), U(iv)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, U(aad), int(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), U(cifrado), &n, U(claro.Bytes), int(claro.Bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), U(cifrado) + n, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamTag, U(tag)) != 1)
        return false;
    cifrado.resize(n + fim);
    // Example: a 5-byte UTF-8 password gives a file of 4 + 12 + 16 + 5 = 37 bytes.
    return GravaSoDono(ArquivoSenha(pasta, nome), Marca + iv + tag + cifrado);
}

bool LeSenhaSalva(const QString& nome, const QString& contexto, QString& senha)
{
    senha.clear();
    const QString pasta = GetPastaSenhas();
    TSegredo chave;
    QByteArray conteudo;
    // The password file is read before the key, and Chave gets cria false, so reading never
    // creates a key file.
    if (!NomeValido(nome) || !Le(ArquivoSenha(pasta, nome), conteudo) || !Chave(pasta, false, chave))
        return false;
    // The header is 4 + 12 + 16 = 32 bytes. Shorter content, or content without the mark, is
    // rejected before any deciphering.
    const qsizetype cabecalho = Marca.size() + TamIV + TamTag;
    if (conteudo.size() < cabecalho || !conteudo.startsWith(Marca))
        return false;
    const QByteArray iv = conteudo.mid(Marca.size(), TamIV);
    QByteArray tag = conteudo.mid(Marca.size() + TamIV, TamTag);
    const QByteArray cifrado = conteudo.mid(cabecalho);
    const QByteArray aad = contexto.toUtf8();
    TSegredo claro{QByteArray(cifrado.size(), '\0')};
    TCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0, fim = 0;
    // The expected tag is set before Final, which answers non-1 on a mismatch. That covers a wrong
    // key, a wrong context or altered bytes.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamIV, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, U(chave.Bytes), U(iv)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, U(aad), int(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), U(claro.Bytes), &n, U(cifrado), int(cifrado.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamTag, U(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), U(claro.Bytes) + n, &fim) != 1)
        return false;
    // senha is filled only after the tag has checked; the partly written claro is wiped by
    // TSegredo.
    senha = QString::fromUtf8(claro.Bytes.constData(), n + fim);
    return true;
}
