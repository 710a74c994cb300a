/*
 * Builds a throw-away P-256 certificate authority and a server certificate it signs, all in memory
 * through OpenSSL, and returns every item as PEM text. Gera makes a fresh seven-day CA for each
 * call. GeraComCAGuardada reloads a CA and its key from a folder and replaces both there when they
 * fail to load, do not match or expire within a day. Both paths end in Emite, which fills the
 * three members of the result only when every step succeeds, so an empty CA member means failure.
 * The unique_ptr aliases free each OpenSSL object on every return path.
 */
#include "TCertificadosTeste.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <ctime>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Deleter that calls the given OpenSSL free function, so a unique_ptr can own an OpenSSL object
// without a custom type per object.
template <typename T, void (*Libera)(T*)>
struct TLibera {
    void operator()(T* p) const { Libera(p); }
};
using TChave = std::unique_ptr<EVP_PKEY, TLibera<EVP_PKEY, EVP_PKEY_free>>;
using TX509 = std::unique_ptr<X509, TLibera<X509, X509_free>>;
using TBio = std::unique_ptr<BIO, TLibera<BIO, BIO_free_all>>;

// The key is an elliptic-curve key on P-256; the server later loads it as QSsl::Ec, so the two
// must stay in step.
TChave NovaChave() { return TChave(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")); }

bool Extensao(X509* cert, X509* emissor, int nid, const char* valor)
{
    // A missing issuer is passed here as the certificate itself, so subject key identifiers and
    // authority key identifiers resolve against the right key.
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    // Turns one configuration string such as "critical,CA:TRUE" into an extension; a string
    // OpenSSL cannot parse yields null and the certificate is abandoned.
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// The order matters: the issuer name and public key are set before the extensions, because "hash"
// and "keyid" read them, and signing comes last so it covers everything.
TX509 NovoCertificado(EVP_PKEY* chave, const QString& nome, X509* emissor, EVP_PKEY* chaveEmissor,
                      const QList<QPair<int, QByteArray>>& extensoes, long dias = 7)
{
    TX509 cert(X509_new());
    if (!cert)
        return {};
    // The value 2 selects X.509 version 3, which is needed for the extensions added below.
    X509_set_version(cert.get(), 2);
    unsigned char serie[16];
    RAND_bytes(serie, sizeof serie);
    // Clearing the top bit keeps the serial positive without an extra leading zero byte, so it
    // stays 16 octets.
    serie[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serie, sizeof serie, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // The start of validity is set one hour in the past so that a client whose clock lags slightly
    // still accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), dias * 24 * 3600);
    X509_NAME* sujeito = X509_get_subject_name(cert.get());
    const QByteArray cn = nome.toUtf8();
    X509_NAME_add_entry_by_txt(sujeito, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
                               -1, -1, 0);
    // With no issuer the certificate names itself as issuer, which makes the CA self-signed.
    X509_set_issuer_name(cert.get(), emissor ? X509_get_subject_name(emissor) : sujeito);
    X509_set_pubkey(cert.get(), chave);
    for (const auto& [nid, valor] : extensoes)
        if (!Extensao(cert.get(), emissor ? emissor : cert.get(), nid, valor.constData()))
            return {};
    if (X509_sign(cert.get(), chaveEmissor, EVP_sha256()) <= 0)
        return {};
    return cert;
}

// Copies the PEM text out of a memory BIO before the BIO is freed, because BIO_get_mem_data only
// lends a pointer into the BIO's buffer.
QByteArray Pem(X509* cert)
{
    TBio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return QByteArray(dados, int(n));
}

QByteArray Pem(EVP_PKEY* chave)
{
    TBio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), chave, nullptr, nullptr, 0, nullptr, nullptr);
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return QByteArray(dados, int(n));
}

// The CA signs with its own key and may only sign certificates and revocation lists.
TX509 NovaCA(EVP_PKEY* chave, const QString& nome, long dias)
{
    return NovoCertificado(chave, nome, nullptr, chave,
                           {{NID_basic_constraints, "critical,CA:TRUE"},
                            {NID_key_usage, "critical,keyCertSign,cRLSign"},
                            {NID_subject_key_identifier, "hash"}},
                           dias);
}

// The server certificate for the names, signed by the CA.
TCertificadosTeste Emite(X509* ca, EVP_PKEY* chaveCA, const QStringList& nomes)
{
    TCertificadosTeste r;
    TChave chave = NovaChave();
    if (!chave)
        return r;
    QByteArray alternativos;
    for (const QString& nome : nomes) {
        if (!alternativos.isEmpty())
            alternativos += ',';
        alternativos += (QHostAddress(nome).isNull() ? "DNS:" : "IP:") + nome.toUtf8();
    }
    // The first name also becomes the common name. The authority key identifier copies the CA's
    // subject key identifier, which links the server certificate to the CA that signs it.
    TX509 cert = NovoCertificado(chave.get(), nomes.value(0), ca, chaveCA,
                                 {{NID_basic_constraints, "critical,CA:FALSE"},
                                  {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                                  {NID_ext_key_usage, "serverAuth"},
                                  {NID_subject_key_identifier, "hash"},
                                  {NID_authority_key_identifier, "keyid"},
                                  {NID_subject_alt_name, alternativos}});
    if (!cert)
        return r;
    r.CA = Pem(ca);
    r.Certificado = Pem(cert.get());
    r.Chave = Pem(chave.get());
    return r;
}

QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Grava(const QString& arquivo, const QByteArray& dados)
{
    QSaveFile f(arquivo);
    // The permissions are set before writing, so the key is never on disk readable by others.
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a failed
    // write leaves the old file in place.
    return f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           f.write(dados) == dados.size() && f.commit();
}

} // namespace

TCertificadosTeste TCertificadosTeste::Gera(const QStringList& nomes, const QString& nomeCA)
{
    TChave chaveCA = NovaChave();
    TX509 ca = chaveCA ? NovaCA(chaveCA.get(), nomeCA, 7) : TX509();
    return ca ? Emite(ca.get(), chaveCA.get(), nomes) : TCertificadosTeste();
}

QString TCertificadosTeste::ArquivoCA(const QString& pasta) { return QDir(pasta).filePath(QStringLiteral("ca-teste.pem")); }

QString TCertificadosTeste::ArquivoChaveCA(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("ca-teste-chave.pem"));
}

TCertificadosTeste TCertificadosTeste::GeraComCAGuardada(const QString& pasta, const QStringList& nomes)
{
    const QByteArray pemCA = Le(ArquivoCA(pasta));
    const QByteArray pemChave = Le(ArquivoChaveCA(pasta));
    TBio bioCA(BIO_new_mem_buf(pemCA.constData(), int(pemCA.size())));
    TBio bioChave(BIO_new_mem_buf(pemChave.constData(), int(pemChave.size())));
    TX509 ca(PEM_read_bio_X509(bioCA.get(), nullptr, nullptr, nullptr));
    TChave chaveCA(PEM_read_bio_PrivateKey(bioChave.get(), nullptr, nullptr, nullptr));
    // The X509_cmp_time result is positive only when notAfter is later than this instant, so a CA
    // that expires within 24 hours is remade.
    std::time_t amanha = std::time(nullptr) + 24 * 3600;
    const bool serve = ca && chaveCA && X509_check_private_key(ca.get(), chaveCA.get()) == 1 &&
                       X509_cmp_time(X509_get0_notAfter(ca.get()), &amanha) > 0;
    if (!serve) {
        // The new key and CA replace the loaded ones in memory before they are written. The key is
        // written first, so a stored certificate is never paired with a key that was not saved.
        chaveCA = NovaChave();
        // A stored CA lasts 365 days, against the 7 days of Gera, so clients told to trust it keep
        // doing so across many runs.
        ca = chaveCA ? NovaCA(chaveCA.get(), QStringLiteral("CA de teste QUARN"), 365) : TX509();
        if (!ca || !QDir().mkpath(pasta) || !Grava(ArquivoChaveCA(pasta), Pem(chaveCA.get())) ||
            !Grava(ArquivoCA(pasta), Pem(ca.get())))
            return {};
    }
    return Emite(ca.get(), chaveCA.get(), nomes);
}
