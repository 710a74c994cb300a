/*
 * Runs one HTTPS exchange per Execute with a local network manager, blocking in a local event loop
 * until the reply finishes. The request takes the base address, Accept header and time limit from
 * its client. It writes the status, content type and body into its response, which is cleared
 * first so a failed call keeps nothing from an earlier one. CriaObjetosREST rebuilds all three
 * objects together, so a request never points at the client or response of a previous exchange.
 */
#include "TRESTClient.h"

#include "QNClaHTTP.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QString TRESTResponse::Content() const { return QString::fromUtf8(RawBytes); }

void TRESTResponse::Clear()
{
    StatusCode = 0;
    ContentType.clear();
    RawBytes.clear();
}

void TRESTRequest::SetBody(const QByteArray& corpo, const QByteArray& contentType)
{
    FCorpo = corpo;
    FContentType = contentType;
}

QString TRESTRequest::FullURL() const
{
    QString base = Client->BaseURL.trimmed();
    if (Resource.isEmpty())
        return base;
    while (base.endsWith(u'/'))
        base.chop(1);
    QString recurso = Resource;
    while (recurso.startsWith(u'/'))
        recurso.remove(0, 1);
    return base + u'/' + recurso;
}

QByteArray TRESTRequest::FormBody() const
{
    QByteArray corpo;
    for (const auto& [nome, valor] : FCampos) {
        if (!corpo.isEmpty())
            corpo += '&';
        // toPercentEncoding writes a blank as %20, which becomes "+" here, so the field "a b" with
        // value "x&y" is sent as a+b=x%26y.
        corpo += QUrl::toPercentEncoding(nome).replace("%20", "+") + '=' +
                 QUrl::toPercentEncoding(valor).replace("%20", "+");
    }
    return corpo;
}

bool TRESTRequest::Execute()
{
    Erro.clear();
    Response->Clear();
    if (Client->BaseURL.trimmed().isEmpty()) {
        Erro = QStringLiteral("O endereço do servidor não está configurado.");
        return false;
    }

    QNetworkAccessManager http;
    QSslConfiguration tls;
    ConfiguraHTTP(http, tls);
    http.setTransferTimeout(Client->TimeoutMs);

    // An address that fails strict parsing has no https scheme either, so it also stops here
    // before anything is sent.
    const QUrl url(FullURL(), QUrl::StrictMode);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        // the secret, the token and the registration travel only over TLS
        Erro = TextoErroRede(QNetworkReply::ProtocolUnknownError, {});
        return false;
    }
    QNetworkRequest r{url};
    r.setSslConfiguration(tls);
    // Forces HTTP/1.1 and keeps the reply out of any cache.
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setRawHeader("Accept", Client->Accept);
    for (const auto& [nome, valor] : FCabecalhos)
        r.setRawHeader(nome, valor);

    QNetworkReply* reply = nullptr;
    if (Method == TRESTRequestMethod::rmGET) {
        reply = http.get(r);
    } else {
        QByteArray corpo = FCorpo;
        QByteArray tipo = FContentType;
        // A body set with SetBody wins, and the form fields are used only when it is empty.
        if (corpo.isEmpty() && !FCampos.isEmpty()) {
            corpo = FormBody();
            tipo = QByteArrayLiteral("application/x-www-form-urlencoded");
        }
        r.setHeader(QNetworkRequest::ContentTypeHeader, tipo);
        reply = http.post(r, corpo);
    }

    QList<QSslError> errosTLS;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&errosTLS](const QList<QSslError>& erros) { errosTLS = erros; });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished emitted finished before the connection was made, so waiting
    // for it would never end.
    if (!reply->isFinished())
        loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError erro = reply->error();
    const bool falhou = !status.isValid() || FalhaDeConexao(erro);
    if (falhou) {
        // The transfer timeout aborts the reply as cancelled, so that case is reported as a time
        // out.
        Erro = TextoErroRede(erro == QNetworkReply::OperationCanceledError ? QNetworkReply::TimeoutError : erro,
                             errosTLS);
    } else {
        Response->StatusCode = status.toInt();
        Response->ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        Response->RawBytes = reply->readAll();
    }
    delete reply;
    return !falhou;
}

TObjetosREST::TObjetosREST() = default;

TObjetosREST::~TObjetosREST() = default;

void TObjetosREST::CriaObjetosREST()
{
    // The old request holds raw pointers to the old client and response, so it goes before they
    // are replaced.
    FRESTRequest.reset();
    FRESTClient = std::make_unique<TRESTClient>();
    FRESTResponse = std::make_unique<TRESTResponse>();
    FRESTRequest = std::make_unique<TRESTRequest>(FRESTClient.get(), FRESTResponse.get());
}
