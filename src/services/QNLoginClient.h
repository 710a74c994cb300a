#pragma once
// The token request of the registration: an OpenID Connect client-credentials
// grant to the identity server. The token is asked anew for every
// registration and kept nowhere but in appPass.

#include "QNLoginTypes.h"
#include "TRESTClient.h"

#include <memory>

class TMyRESTLogin : private TObjetosREST {
public:
    // Recreates the global client settings (LoginUser).
    TMyRESTLogin();
    ~TMyRESTLogin();

    // Asks for a token; true only when one came, in appPass().FToken. A failed
    // exchange shows its reason in an error box. A refused request (400, 401,
    // 404, 406, 500) appends the service's userMessage (or its body when that
    // is no error object) to responseServer.
    bool GetAutentica();

    const TAutenticator& appPass() const { return FAutenticator; }
    const QString& responseServer() const { return FresponseServer; }

private:
    TAutenticator FAutenticator;
    QString FresponseServer;
};
