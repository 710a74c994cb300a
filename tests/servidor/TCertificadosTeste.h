#pragma once
// Throw-away certificates made at run time: a test CA and a server
// certificate it signs. Nothing of it is ever written to the source tree.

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
};
