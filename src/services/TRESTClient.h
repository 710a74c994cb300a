#pragma once
// The REST objects of the registration service, the token server and the
// postal-code service: a client holding the base address, a request bound to
// it and to a response. One synchronous exchange per Execute, over the same
// HTTPS settings as every other exchange (ConfiguraHTTP: TLS 1.2, the peer
// checked against the system's CAs and [TLS] CAExtra, no proxy).
//
// Execute fails only when no HTTP reply came (no address, network, TLS, time
// out); any HTTP status, 4xx and 5xx included, is a completed exchange whose
// status and body are in the response. No text produced here holds the
// address, a header value or the body.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

enum class TRESTRequestMethod { rmGET, rmPOST };

class TRESTResponse {
public:
    int StatusCode = 0;
    QByteArray ContentType;
    QByteArray RawBytes;

    // The body as text (UTF-8).
    QString Content() const;
    void Clear();
};

class TRESTClient {
public:
    explicit TRESTClient(const QString& baseURL = {}) : BaseURL(baseURL) {}

    QString BaseURL;
    // Accept header of every request unless the request sets its own.
    QByteArray Accept = QByteArrayLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
    // An exchange silent for this long is dropped.
    int TimeoutMs = 60000;
};

class TRESTRequest {
public:
    TRESTRequest(TRESTClient* client, TRESTResponse* response) : Client(client), Response(response) {}

    TRESTClient* Client;
    TRESTResponse* Response;
    // Appended to the client's base address with one "/" between them.
    QString Resource;
    TRESTRequestMethod Method = TRESTRequestMethod::rmGET;

    // A form field of a POST (sent as application/x-www-form-urlencoded, in
    // the order added) and a header, its value sent as it is.
    void AddFormField(const QString& nome, const QString& valor) { FCampos.append({nome, valor}); }
    void AddHeader(const QByteArray& nome, const QByteArray& valor) { FCabecalhos.append({nome, valor}); }
    // The body of a POST with its content type (instead of form fields).
    void SetBody(const QByteArray& corpo, const QByteArray& contentType);

    // The whole address: base + "/" + resource.
    QString FullURL() const;
    // The form fields as sent: name=value joined by "&", both percent-encoded
    // (letters, digits and "-._~" as they are, a blank as "+").
    QByteArray FormBody() const;

    // One exchange. False when no HTTP reply came, with Erro telling why.
    bool Execute();
    QString Erro;

private:
    QList<QPair<QString, QString>> FCampos;
    QList<QPair<QByteArray, QByteArray>> FCabecalhos;
    QByteArray FCorpo;
    QByteArray FContentType;
};

// The client, request and response of the registration service's clients,
// made anew for every exchange by CriaObjetosREST.
class TObjetosREST {
protected:
    TObjetosREST();
    ~TObjetosREST();
    TObjetosREST(const TObjetosREST&) = delete;
    TObjetosREST& operator=(const TObjetosREST&) = delete;

    void CriaObjetosREST();

    std::unique_ptr<TRESTClient> FRESTClient;
    std::unique_ptr<TRESTRequest> FRESTRequest;
    std::unique_ptr<TRESTResponse> FRESTResponse;
};
