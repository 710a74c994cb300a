#pragma once
// The registration post: the registration body as JSON to
// "/api/v1/recadastros/cadastractb" of the registration service, authorised
// by the token of the identity server, after its health check.

#include "QNCadTypes.h"
#include "QNLoginTypes.h"
#include "TRESTClient.h"

#include <memory>

class TMyRESTCTB : private TObjetosREST {
public:
    // Recreates the global client settings (LoginUser).
    TMyRESTCTB();
    ~TMyRESTCTB();

    // True when the service accepted the registration with status 200; its
    // reply is then in responseServer. With the production settings the
    // health check runs first and its failure stops the post. A refused post
    // (400, 401, 404, 406, 500) appends the service's userMessage (or the
    // body when it is no error object); any other status, or a failed
    // exchange, leaves responseServer as it was.
    bool PostCTB();

    TAutenticator& appPass() { return FAutenticator; }
    void SetappPass(const TAutenticator& a) { FAutenticator = a; }
    TContribuinte& ctb() { return FCTB; }
    void Setctb(const TContribuinte& c) { FCTB = c; }
    const QString& responseServer() const { return FresponseServer; }

private:
    TAutenticator FAutenticator;
    TContribuinte FCTB;
    QString FresponseServer;
};
