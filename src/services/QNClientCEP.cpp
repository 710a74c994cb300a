/*
 * Looks up a CEP in the service whose address comes from the settings and turns its JSON reply
 * into a TEnderecoCep. GetCep builds the request from FCep, runs it and fills FEnderecoCep,
 * leaving a message in FresponseServer when no full address came back.
 */
#include "QNClientCEP.h"

#include "QNCadTypes.h"
#include "QNConfig.h"
#include "QNLoginTypes.h"

#include <QUrl>

bool TEnderecoCep::isValidRetorno() const
{
    return !Fcep.isEmpty() && !Flogradouro.isEmpty() && !Flocalidade.isEmpty() && !Fuf.isEmpty() &&
           !Festado.isEmpty();
}

TMyRESTCEP::TMyRESTCEP() { CriaObjetosREST(); }

TMyRESTCEP::~TMyRESTCEP() = default;

bool TMyRESTCEP::GetCep()
{
    CriaObjetosREST();
    // The resource is the CEP percent-encoded between "/" and "/json/": "01001000" gives
    // "/01001000/json/", and a "/" typed in the CEP becomes "%2F".
    FRESTClient->BaseURL = TClaConfig::Valor(QStringLiteral("Cep/Endereco")).trimmed();
    // the typed text stays one path segment
    FRESTRequest->Resource = u'/' + QString::fromLatin1(QUrl::toPercentEncoding(FCep)) + QStringLiteral("/json/");
    FRESTRequest->Method = TRESTRequestMethod::rmGET;
    // A request that fails to run returns false here and leaves FresponseServer as it was.
    if (!FRESTRequest->Execute())
        return false;

    const int status = FRESTResponse->StatusCode;
    if (status == 200) {
        const std::optional<QJsonObject> o = ObjetoJSON(FRESTResponse->RawBytes);
        if (o) {
            TEnderecoCep& e = FEnderecoCep;
            // Reset first, so no field from an earlier look-up survives; after a failed check it
            // holds whatever this reply had.
            e = TEnderecoCep();
            e.Fcep = TextoJSON(*o, QStringLiteral("cep"));
            e.Flogradouro = TextoJSON(*o, QStringLiteral("logradouro"));
            e.Fcomplemento = TextoJSON(*o, QStringLiteral("complemento"));
            e.Funidade = TextoJSON(*o, QStringLiteral("unidade"));
            e.Fbairro = TextoJSON(*o, QStringLiteral("bairro"));
            e.Flocalidade = TextoJSON(*o, QStringLiteral("localidade"));
            e.Fuf = TextoJSON(*o, QStringLiteral("uf"));
            e.Festado = TextoJSON(*o, QStringLiteral("estado"));
            e.Fregiao = TextoJSON(*o, QStringLiteral("regiao"));
            e.Fibge = TextoJSON(*o, QStringLiteral("ibge"));
            e.Fgia = TextoJSON(*o, QStringLiteral("gia"));
            e.Fddd = TextoJSON(*o, QStringLiteral("ddd"));
            e.Fsiafi = TextoJSON(*o, QStringLiteral("siafi"));
            if (e.isValidRetorno())
                return true;
        }
        FresponseServer = QStringLiteral("CEP não encontrado");
        return false;
    }
    // Statuses outside StatusComMensagem leave FresponseServer as it was.
    if (StatusComMensagem(status))
        FresponseServer = QStringLiteral("CEP não encontrado");
    return false;
}
