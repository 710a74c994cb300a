#pragma once
// Client settings of the registration service: the OpenID Connect client of
// the token request and the addresses of the identity server and of the
// registration service, all read from the settings file.

#include <QString>

// Which server's settings apply.
enum class TServer { pHomologacao, pProd };

class TLoginUser {
public:
    // pProd unless the program runs in mode 0.
    TLoginUser();

    TServer RestServer() const { return FServer; }

    QString GetGrantType() const;
    QString GetClientId() const;
    // [Rest] SegredoCliente.
    QString GetClientSec() const;

    // Token endpoint: [Identidade] Endereco + the OpenID Connect token path;
    // empty when the address is not set.
    QString GetURLToken() const;
    // The registration service's host: [Recadastro] Endereco.
    QString GetURLRecad() const;

private:
    TServer FServer;
};

// The global instance; RecriaLoginUser replaces it (each token and
// registration client does so when created).
TLoginUser& LoginUser();
void RecriaLoginUser();
