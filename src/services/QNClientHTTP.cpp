/*
 * Checks the registration service's health. GetHTTPStatus sends a GET to the configured host's
 * "/actuator/health" and leaves the body or the reason in responseServer. VerificaServidorRecad
 * wraps it for callers that only want a message.
 */
#include "QNClientHTTP.h"

#include "QNCadTypes.h"
#include "QNLoginConst.h"

TMyRESTHTTP::TMyRESTHTTP() { CriaObjetosREST(); }

TMyRESTHTTP::~TMyRESTHTTP() = default;

bool TMyRESTHTTP::GetHTTPStatus()
{
    CriaObjetosREST();
    const QString host = LoginUser().GetURLRecad();
    if (!host.isEmpty()) {
        FRESTClient->BaseURL = host;
        FRESTRequest->Resource = QStringLiteral("/actuator/health");
    }
    FRESTClient->Accept = QByteArrayLiteral("application/json");
    FRESTRequest->Method = TRESTRequestMethod::rmGET;
    if (!FRESTRequest->Execute()) {
        FresponseServer = FRESTRequest->Erro;
        return false;
    }
    if (FRESTResponse->StatusCode == 200) {
        FresponseServer = FRESTResponse->Content();
        return true;
    }
    // An error status with an empty body leaves responseServer untouched, so on a fresh object the
    // caller's message ends right after its prefix.
    if (!FRESTResponse->RawBytes.isEmpty())
        FresponseServer = MensagemErroResposta(FRESTResponse->RawBytes);
    return false;
}

bool VerificaServidorRecad(QString& mensagem)
{
    // A new client for each check, so responseServer holds only this check's reason.
    TMyRESTHTTP http;
    if (http.GetHTTPStatus())
        return true;
    mensagem = QStringLiteral("Erro na aplicação do servidor: ") + http.responseServer();
    return false;
}
