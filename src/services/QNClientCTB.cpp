/*
 * Sends the registration held in FCTB to the re-registration service as JSON, with the login's
 * bearer token. In production, PostCTB first asks VerificaServidorRecad and only then posts; the
 * server's reply or error text is left in FresponseServer.
 */
#include "QNClientCTB.h"

#include "QNClientHTTP.h"
#include "QNLoginConst.h"

TMyRESTCTB::TMyRESTCTB()
{
    RecriaLoginUser();
    CriaObjetosREST();
}

TMyRESTCTB::~TMyRESTCTB() = default;

bool TMyRESTCTB::PostCTB()
{
    if (LoginUser().RestServer() == TServer::pProd && !VerificaServidorRecad(FresponseServer))
        return false;

    CriaObjetosREST();
    FRESTClient->BaseURL = LoginUser().GetURLRecad();
    FRESTRequest->Resource = QStringLiteral("/api/v1/recadastros/cadastractb");
    FRESTRequest->Method = TRESTRequestMethod::rmPOST;
    FRESTRequest->AddHeader("Accept", "application/json");
    FRESTRequest->AddHeader("Authorization", "Bearer " + FAutenticator.FToken.toUtf8());
    FRESTRequest->SetBody(ContribuinteToJSON(FCTB), "application/json");
    if (!FRESTRequest->Execute())
        return false;

    const QByteArray& corpo = FRESTResponse->RawBytes;
    if (FRESTResponse->StatusCode == 200) {
        // An empty 200 body leaves FresponseServer as it was.
        if (!corpo.isEmpty())
            FresponseServer = FRESTResponse->Content();
        return true;
    }
    // Appended, so any text already in FresponseServer, such as one left by VerificaServidorRecad,
    // stays in front of the error message.
    if (StatusComMensagem(FRESTResponse->StatusCode) && !corpo.isEmpty())
        FresponseServer += MensagemErroResposta(corpo);
    return false;
}
