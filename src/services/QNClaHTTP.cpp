/*
 * Runs each HTTPS transfer of the program to its end, one at a time per TClaHTTP, and turns its
 * outcome into a true or false answer with a text in Erro. ConfiguraHTTP sets the client up once
 * in the constructor, and Requisicao stamps every request with the same TLS configuration and
 * headers. Get, BaixaArquivo and Post all end in Executa, which waits in a local event loop while
 * signal handlers fill Resposta or the destination and report phases through Fase. FReply is the
 * one reply in flight, shared with Cancela and the destructor so they can abort it. The free
 * functions map Qt network errors to user texts, and verificaConexao lets tests replace the
 * connectivity check.
 */
#include "QNClaHTTP.h"

#include "QNConfig.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNSystem.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

namespace {

// Empty until DefineVerificaConexao installs a function; while it is empty, ConexaoDisponivel asks
// InternetConectada.
TVerificaConexao verificaConexao;

const QByteArray Accept = QByteArrayLiteral("text/html, */*");
const QByteArray UserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");

QString TextoErroTLS(const QList<QSslError>& erros)
{
    if (erros.isEmpty())
        return QStringLiteral("Falha na conexão segura (TLS) com o servidor.");
    // Only the first error in the list picks the text; any further errors are not reported.
    switch (erros.first().error()) {
    case QSslError::HostNameMismatch:
        return QStringLiteral("Falha na conexão segura (TLS): o certificado do servidor não é do endereço "
                              "configurado. Nada foi enviado.");
    case QSslError::CertificateExpired:
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("Falha na conexão segura (TLS): o certificado do servidor está fora da "
                              "validade. Nada foi enviado.");
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("Falha na conexão segura (TLS): o certificado do servidor não é de uma "
                              "autoridade confiável. Nada foi enviado.");
    default:
        return QStringLiteral("Falha na conexão segura (TLS): ") + erros.first().errorString() +
               QStringLiteral(". Nada foi enviado.");
    }
}

} // namespace

void ConfiguraHTTP(QNetworkAccessManager& HTTP, QSslConfiguration& IdSSLIOHandlerSocket)
{
    HTTP.setProxy(QNetworkProxy::NoProxy);
    // cookies live in memory, for this client's transfers only
    HTTP.setCookieJar(new QNetworkCookieJar(&HTTP));
    // Redirects are followed except from HTTPS down to HTTP, which ends the transfer with
    // InsecureRedirectError.
    HTTP.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    HTTP.setStrictTransportSecurityEnabled(false);
    // A timeout of 0 turns off Qt's transfer timeout, so a silent server keeps the call waiting
    // until it is cancelled or the connection itself fails.
    HTTP.setTransferTimeout(0);

    IdSSLIOHandlerSocket = QSslConfiguration::defaultConfiguration();
    IdSSLIOHandlerSocket.setProtocol(QSsl::TlsV1_2);
    IdSSLIOHandlerSocket.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // the system's CAs are read on demand, unless a list is set: then it must hold them
    const QString extra = TClaConfig::Valor(QStringLiteral("TLS/CAExtra")).trimmed();
    if (!extra.isEmpty()) {
        // Static, so the system's CAs are read once per process, on the first client configured
        // with an extra file; a file that yields no certificates leaves just the system's list.
        static const QList<QSslCertificate> sistema = QSslConfiguration::systemCaCertificates();
        IdSSLIOHandlerSocket.setCaCertificates(sistema + QSslCertificate::fromPath(extra, QSsl::Pem));
    }
}

QString MontaConsulta(const QList<QPair<QString, QString>>& pares)
{
    QString consulta;
    for (const auto& [chave, valor] : pares) {
        consulta += consulta.isEmpty() ? u'?' : u'&';
        // Keys go in as given and only values are trimmed and encoded: ("nome", " a b ") gives
        // "?nome=a%20b", and an empty list gives an empty text.
        consulta += chave + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(Trim(valor)));
    }
    return consulta;
}

TVerificaConexao DefineVerificaConexao(TVerificaConexao verifica)
{
    // The swap leaves the old function in the parameter, which is then returned; installing an
    // empty function brings back the InternetConectada check.
    std::swap(verificaConexao, verifica);
    return verifica;
}

void AvisaEnderecoNaoConfigurado(const QString& grupo)
{
    MsgErro(QStringLiteral("O endereço do servidor não está configurado (chave Endereco do grupo [") + grupo +
            QStringLiteral("] de ") + QFileInfo(TClaConfig::Arquivo()).fileName() +
            QStringLiteral(").\rNada foi enviado."));
}

void AvisaErroDownload(const QString& arquivo, const QString& erro)
{
    MsgInformacao(QStringLiteral("Erro ao baixar arquivo: ") + arquivo + QStringLiteral("\r\r") + erro +
                  QStringLiteral("\r\rErro no Servidor."));
}

bool ConexaoDisponivel() { return verificaConexao ? verificaConexao() : InternetConectada(); }

bool FalhaDeConexao(QNetworkReply::NetworkError erro)
{
    const int codigo = int(erro);
    // In Qt's NetworkError, codes 1 to 99 are connection and TLS errors and 101 to 199 are proxy
    // errors. Codes from 201 up come with an HTTP status, so ContentNotFoundError (203) gives
    // false here, except for the two protocol errors named, which carry none.
    return (codigo > 0 && codigo < 200) || erro == QNetworkReply::ProtocolUnknownError ||
           erro == QNetworkReply::ProtocolFailure;
}

QString TextoErroRede(QNetworkReply::NetworkError erro, const QList<QSslError>& errosTLS)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("O servidor recusou a conexão.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("O servidor encerrou a conexão antes de responder.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("O servidor não respondeu a tempo.");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("A transferência foi interrompida.");
    case QNetworkReply::SslHandshakeFailedError:
        return TextoErroTLS(errosTLS);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("A rede não está disponível.");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("O servidor redirecionou o pedido vezes demais.");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("O servidor redirecionou o pedido para um endereço sem conexão segura; "
                              "o redirecionamento foi recusado.");
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("O servidor respondeu fora do protocolo HTTP.");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("O endereço do servidor configurado não é HTTPS.");
    default:
        // Any other error is reported with its numeric Qt code.
        return QStringLiteral("Falha de comunicação com o servidor (código %1).").arg(int(erro));
    }
}

// HTTP is a child of this object and is deleted along with it.
TClaHTTP::TClaHTTP(QObject* owner) : QObject(owner), HTTP(new QNetworkAccessManager(this))
{
    ConfiguraHTTP(*HTTP, IdSSLIOHandlerSocket);
}

TClaHTTP::~TClaHTTP()
{
    // FReply is a QPointer, so it is null once the reply is gone or no transfer is running.
    if (FReply)
        FReply->abort();
}

QNetworkRequest TClaHTTP::Requisicao(const QString& endereco)
{
    // TolerantMode accepts a loosely written address, correcting common slips such as unencoded
    // spaces.
    QNetworkRequest r{QUrl(endereco, QUrl::TolerantMode)};
    r.setSslConfiguration(IdSSLIOHandlerSocket);
    // HTTP/2 is switched off, so every exchange is HTTP/1.1, which is the protocol the status line
    // built in Executa names.
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setRawHeader("Accept", Accept);
    r.setRawHeader("User-Agent", UserAgent);
    return r;
}

bool TClaHTTP::Get(const QString& endereco, QIODevice* destino)
{
    QNetworkRequest r = Requisicao(endereco);
    r.setRawHeader("Content-Type", "text/html");
    return Executa(HTTP->get(r), destino);
}

bool TClaHTTP::BaixaArquivo(const QString& endereco, const QString& arquivo)
{
    QFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Erro = QStringLiteral("Não foi possível criar o arquivo: ") + destino.errorString();
        return false;
    }
    const bool ok = Get(endereco, &destino);
    destino.close();
    if (Cancelado)
        destino.remove();
    return ok;
}

bool TClaHTTP::Post(const QString& endereco, QHttpMultiPart* corpo,
                    const QList<QPair<QByteArray, QByteArray>>& cabecalhos)
{
    QNetworkRequest r = Requisicao(endereco);
    for (const auto& [nome, valor] : cabecalhos)
        r.setRawHeader(nome, valor);
    // Set after the caller's headers, so this Content-Type, carrying the body's boundary, replaces
    // any Content-Type passed in cabecalhos.
    r.setHeader(QNetworkRequest::ContentTypeHeader,
                QByteArrayLiteral("multipart/form-data; boundary=") + corpo->boundary());
    return Executa(HTTP->post(r, corpo), nullptr);
}

void TClaHTTP::Cancela()
{
    // The flag is set before the abort because abort ends the reply at once, and Executa reads the
    // flag to tell a cancel apart from a network failure.
    Cancelado = true;
    if (FReply)
        FReply->abort();
}

void TClaHTTP::Fase(TFase fase, qint64 tamanho)
{
    // For example, a POST reports upload progress and then download progress. The switch from
    // Envio to Recebimento calls AoTerminar and then AoIniciar(total), while repeated reports of
    // the same phase call neither. A total of -1 (unknown size) is passed on as 0.
    if (FFase == fase)
        return;
    if (FFase != TFase::Nenhuma && AoTerminar)
        AoTerminar();
    FFase = fase;
    if (fase != TFase::Nenhuma && AoIniciar)
        AoIniciar(tamanho > 0 ? tamanho : 0);
}

bool TClaHTTP::Executa(QNetworkReply* reply, QIODevice* destino)
{
    // Every per-transfer field is reset here, so nothing from the previous call leaks into this
    // call's result.
    Resposta.clear();
    Erro.clear();
    Cancelado = false;
    FErrosTLS.clear();
    FFalhaGravacao = false;
    FFase = TFase::Nenhuma;
    FReply = reply;

    const auto statusOk = [reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    // The TLS errors are only recorded, never ignored, so a certificate problem still fails the
    // handshake, and this list then picks the text in TextoErroTLS.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& erros) { FErrosTLS = erros; });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 enviados, qint64 total) {
        // A GET sends no body, so its total is 0 and no Envio phase ever starts.
        if (total <= 0 || Cancelado)
            return;
        Fase(TFase::Envio, total);
        if (AoProgredir)
            AoProgredir(enviados);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64 total) {
        if (Cancelado)
            return;
        Fase(TFase::Recebimento, total);
        if (AoProgredir)
            AoProgredir(recebidos);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, destino, statusOk] {
        if (!statusOk())
            return;  // an error page never reaches the destination
        const QByteArray bloco = reply->readAll();
        if (!destino) {
            Resposta += bloco;
        } else if (destino->write(bloco) != bloco.size()) {
            FFalhaGravacao = true;
            reply->abort();
        }
    });

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that finished before the connect would never emit finished again, so the loop is
    // entered only when the reply is still running.
    if (!reply->isFinished())
        loop.exec();
    // Closes the last open phase, so AoTerminar runs once after any AoIniciar.
    Fase(TFase::Nenhuma, 0);

    bool ok = false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The checks go from the most specific cause to the least: cancel, write failure, connection
    // failure, HTTP status, any other error, then success. A status of 404 with reason "Not Found"
    // gives "HTTP/1.1 404 Not Found", and an empty reason is trimmed to "HTTP/1.1 404".
    if (Cancelado) {
        Erro = QStringLiteral("Operação cancelada pelo usuário.");
    } else if (FFalhaGravacao) {
        Erro = QStringLiteral("Não foi possível gravar o arquivo recebido.");
    } else if (FalhaDeConexao(reply->error())) {
        // a redirect that failed leaves the status of the redirecting reply
        Erro = TextoErroRede(reply->error(), FErrosTLS);
        // After a followed redirect, reply->url() is the new address and differs from the
        // request's. The two redirect errors already say this in their own text, so they get no
        // prefix.
        if (reply->url() != reply->request().url() && reply->error() != QNetworkReply::TooManyRedirectsError &&
            reply->error() != QNetworkReply::InsecureRedirectError)
            Erro = QStringLiteral("O servidor redirecionou o pedido para outro endereço. ") + Erro;
    } else if (status.isValid() && !statusOk()) {
        // the status line, as the server wrote it
        Erro = QStringLiteral("HTTP/1.1 %1 %2")
                   .arg(status.toInt())
                   .arg(QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()))
                   .trimmed();
    } else if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        // Reached for a content or protocol error that has no failing status, or for a reply that
        // ended without any HTTP status.
        Erro = TextoErroRede(reply->error(), FErrosTLS);
    } else {
        // Only the bytes that readyRead has not already taken are left here.
        const QByteArray resto = reply->readAll();
        if (destino && destino->write(resto) != resto.size())
            Erro = QStringLiteral("Não foi possível gravar o arquivo recebido.");
        else {
            if (!destino)
                Resposta += resto;
            ok = true;
        }
    }
    // Cleared before returning, so Cancela and the destructor no longer reach this reply;
    // deleteLater frees it once control returns to the event loop.
    FReply = nullptr;
    reply->deleteLater();
    return ok;
}
