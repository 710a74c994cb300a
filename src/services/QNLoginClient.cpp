/*
 * Requests the registration token. GetAutentica posts the client-credentials form to the token
 * endpoint built from LoginUser. On a 200 reply it reads the JSON into FAutenticator; on a refusal
 * it collects the service's message in responseServer.
 */
#include "QNLoginClient.h"

#include "QNCadTypes.h"
#include "QNLoginConst.h"
#include "QNMsg.h"

TMyRESTLogin::TMyRESTLogin()
{
    RecriaLoginUser();
    CriaObjetosREST();
}

TMyRESTLogin::~TMyRESTLogin() = default;

bool TMyRESTLogin::GetAutentica()
{
    CriaObjetosREST();
    const TLoginUser& login = LoginUser();
    FRESTClient->BaseURL = login.GetURLToken();
    FRESTRequest->Method = TRESTRequestMethod::rmPOST;
    FRESTRequest->AddFormField(QStringLiteral("grant_type"), login.GetGrantType());
    FRESTRequest->AddFormField(QStringLiteral("client_id"), login.GetClientId());
    FRESTRequest->AddFormField(QStringLiteral("client_secret"), login.GetClientSec());
    if (!FRESTRequest->Execute()) {
        MsgErro(FRESTRequest->Erro);
        return false;
    }

    const int status = FRESTResponse->StatusCode;
    const QByteArray& corpo = FRESTResponse->RawBytes;
    if (status == 200) {
        // A 200 whose body is empty or is no JSON object fails and leaves both FAutenticator and
        // responseServer untouched.
        if (corpo.isEmpty())
            return false;  // no token came
        const std::optional<TAutenticator> a = TAutenticator::FromJSON(corpo);
        if (!a)
            return false;
        FAutenticator = *a;
        FresponseServer = FRESTResponse->Content();
        // A reply without "access_token" is still stored, but FToken is empty, so the answer is
        // false.
        return !FAutenticator.FToken.isEmpty();
    }
    // Appends to whatever responseServer already holds. Other statuses, and refusals with an empty
    // body, add nothing.
    if (StatusComMensagem(status) && !corpo.isEmpty())
        FresponseServer += MensagemErroResposta(corpo);
    return false;
}
