#pragma once
// Throw-away certificates made at run time: a test CA and a server
// certificate it signs. Nothing of it is ever written to the source tree.
// The CA may be kept in a folder, so that a client told to trust it goes on
// trusting the server after a restart.

#include <QByteArray>
#include <QStringList>

struct TCertificadosTeste {
    QByteArray CA;            // PEM of the CA certificate
    QByteArray Certificado;   // PEM of the server certificate
    QByteArray Chave;         // PEM of the server's private key

    // A CA named nomeCA and a server certificate for the given names (an IP
    // address becomes an IP entry, anything else a DNS entry). Empty members
    // when OpenSSL fails.
    static TCertificadosTeste Gera(const QStringList& nomes, const QString& nomeCA = QStringLiteral("CA de teste QUARN"));
    // The same with the CA of the folder: ArquivoCA (its certificate) and
    // ArquivoChaveCA (its key, readable by the owner only), made there when
    // they are missing, cannot be read or expire within a day, and used as
    // they are otherwise. Empty members when OpenSSL fails or the folder
    // cannot be written.
    static TCertificadosTeste GeraComCAGuardada(const QString& pasta, const QStringList& nomes);
    static QString ArquivoCA(const QString& pasta);
    static QString ArquivoChaveCA(const QString& pasta);
};
