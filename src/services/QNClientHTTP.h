#pragma once
// Health check of the registration service: GET of its "/actuator/health".

#include "QNLoginTypes.h"
#include "TRESTClient.h"

#include <memory>

class TMyRESTHTTP : private TObjetosREST {
public:
    TMyRESTHTTP();
    ~TMyRESTHTTP();

    // True when the health address answers 200 (its body, whatever it holds,
    // goes to responseServer). Otherwise responseServer tells why: the
    // exchange's error, or the userMessage of an error reply (its body when
    // it is no error object).
    bool GetHTTPStatus();

    const TAutenticator& appPass() const { return FAutenticator; }
    const QString& responseServer() const { return FresponseServer; }

private:
    TAutenticator FAutenticator;
    QString FresponseServer;
};

// Runs the health check; on failure mensagem becomes "Erro na aplicação do
// servidor: " followed by the reason.
bool VerificaServidorRecad(QString& mensagem);
