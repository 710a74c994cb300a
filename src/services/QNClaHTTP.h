#pragma once
// The HTTPS client of every exchange with the tax administration's servers.
// One TClaHTTP serves one transfer window or downloader: HTTP/1.1 only, no
// proxy, cookies kept in memory for its own transfers, redirects followed
// (never from HTTPS down to HTTP). The server's certificate and host name are
// checked against the system's CAs plus the extra CA file named in the
// settings ([TLS] CAExtra).
//
// No text produced here holds a request's address: a failure is told by the
// reply's status line or by a fixed text for the network error.

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <functional>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
class QNetworkRequest;

// Applies the client settings to a client and its TLS configuration: no proxy,
// a fresh in-memory cookie jar, redirects followed, TLS 1.2 with the peer
// verified against the system's CAs and the extra CA file of the settings.
void ConfiguraHTTP(QNetworkAccessManager& HTTP, QSslConfiguration& IdSSLIOHandlerSocket);

// Query text of a servlet request: "?k1=v1&k2=v2", each value trimmed and
// percent-encoded as UTF-8 (letters, digits and "-._~" stay as they are).
QString MontaConsulta(const QList<QPair<QString, QString>>& pares);

// True when the machine reports a network connection (InternetConectada);
// tests install their own answer. Returns the previous one.
using TVerificaConexao = std::function<bool()>;
TVerificaConexao DefineVerificaConexao(TVerificaConexao verifica);
bool ConexaoDisponivel();

// A service address is empty in the settings: the error box that says so
// (grupo is the settings group whose Endereco is missing).
void AvisaEnderecoNaoConfigurado(const QString& grupo);

// Information box of a failed download: the file, the reason, "Erro no Servidor.".
void AvisaErroDownload(const QString& arquivo, const QString& erro);

// The transfer failed before a final reply came: the connection, TLS, a
// proxy, a redirect or the protocol failed. Any other error comes from the
// reply's HTTP status, which then tells it.
bool FalhaDeConexao(QNetworkReply::NetworkError erro);

// The text telling why a transfer failed, for a network error that carries
// no HTTP status. Never holds the address.
QString TextoErroRede(QNetworkReply::NetworkError erro, const QList<QSslError>& errosTLS);

class TClaHTTP : public QObject {
    Q_OBJECT
public:
    explicit TClaHTTP(QObject* owner = nullptr);
    ~TClaHTTP() override;

    QNetworkAccessManager* HTTP;
    QSslConfiguration IdSSLIOHandlerSocket;

    // Events of a transfer phase: the request body going out (POST), then the
    // reply coming in. The size is 0 when the other side announces none.
    std::function<void(qint64 tamanho)> AoIniciar;
    std::function<void(qint64 bytes)> AoProgredir;
    std::function<void()> AoTerminar;

    // GET of the address, blocking (a local event loop keeps the interface
    // alive) until the transfer ends. With a destination the reply body goes
    // straight into it, else into Resposta. False on any failure, with Erro
    // set; a status other than 2xx is a failure and its body is dropped.
    bool Get(const QString& endereco, QIODevice* destino = nullptr);
    // GET into a file, created (or emptied) first; a cancelled download
    // deletes it, any other failure leaves what was received.
    bool BaixaArquivo(const QString& endereco, const QString& arquivo);
    // POST of a multipart body (not owned), reply into Resposta.
    bool Post(const QString& endereco, QHttpMultiPart* corpo,
              const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {});
    // Aborts the running transfer at once; the call then answers false.
    void Cancela();

    QByteArray Resposta;
    QString Erro;
    bool Cancelado = false;

private:
    QNetworkRequest Requisicao(const QString& endereco);
    bool Executa(QNetworkReply* reply, QIODevice* destino);

    enum class TFase { Nenhuma, Envio, Recebimento };
    void Fase(TFase fase, qint64 tamanho);

    QPointer<QNetworkReply> FReply;
    TFase FFase = TFase::Nenhuma;
    QList<QSslError> FErrosTLS;
    bool FFalhaGravacao = false;
};
