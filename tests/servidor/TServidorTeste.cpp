/*
 * Runs a local HTTPS server on its own thread that answers each request from a table of scenarios
 * keyed by path and records every request it receives. TNucleo holds the state that the test
 * thread and the server thread share, guarded by one mutex. The constructor makes the
 * certificates, starts the thread and blocks until the listener is up, and a port of 0 afterwards
 * means setup failed. Each connection reads exactly one request, stores it, notifies the Aviso
 * callback, resolves the scenario, which defaults to 404 and may run a generator, and replies with
 * Connection: close, optionally after a delay or a few bytes at a time.
 */
#include "TServidorTeste.h"

#include "TCertificadosTeste.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

QByteArray CabecalhoHTTP(const TCabecalhosHTTP& cabecalhos, const QByteArray& nome)
{
    // Header names compare case-insensitively, and the first match wins; an absent header gives an
    // empty value.
    for (const auto& [n, v] : cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QList<QPair<QString, QString>> DecodificaFormulario(const QByteArray& texto)
{
    const auto decodifica = [](QByteArray b) {
        // Plus signs become spaces before percent-decoding, so an encoded "%2B" survives as a
        // literal plus. For example, "a=1+2&b" gives ("a", "1 2") and ("b", "").
        b.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    };
    QList<QPair<QString, QString>> pares;
    // Without this check an empty text would split into one empty pair.
    if (texto.isEmpty())
        return pares;
    for (const QByteArray& par : texto.split('&')) {
        const qsizetype igual = par.indexOf('=');
        pares.append(igual < 0 ? qMakePair(decodifica(par), QString())
                               : qMakePair(decodifica(par.left(igual)), decodifica(par.mid(igual + 1))));
    }
    return pares;
}

namespace {

// Form-urlencoded text as sent, the values of password parameters masked.
QByteArray MascaraSenhas(const QByteArray& texto)
{
    QByteArrayList pares;
    for (const QByteArray& par : texto.split('&')) {
        const qsizetype igual = par.indexOf('=');
        // The key is decoded before comparing, so a percent-encoded "senha" is masked as well.
        const QString chave = DecodificaFormulario(par.left(igual < 0 ? par.size() : igual)).value(0).first;
        const bool senha = chave.compare(u"senha", Qt::CaseInsensitive) == 0 ||
                           chave.compare(u"client_secret", Qt::CaseInsensitive) == 0 ||
                           chave.compare(u"password", Qt::CaseInsensitive) == 0;
        // Only the value is hidden, and the raw key is kept. "usuario=x&senha=abc" becomes
        // "usuario=x&senha=***", while a password key without '=' is left as it is.
        pares << (senha && igual >= 0 ? par.left(igual) + "=***" : par);
    }
    return pares.join('&');
}

}  // namespace

QByteArray TRequisicaoHTTP::Resumo() const
{
    QByteArray linha = Metodo + ' ' + Caminho;
    if (!ConsultaBruta.isEmpty())
        linha += '?' + MascaraSenhas(ConsultaBruta);
    // The raw body is masked rather than the decoded Formulario, so the summary shows the bytes as
    // sent.
    if (!Formulario.isEmpty())
        linha += " [" + MascaraSenhas(Corpo) + ']';
    QByteArrayList partes;
    for (const TParteHTTP& p : Partes)
        partes << (p.NomeArquivo.isEmpty() ? p.Nome : p.Nome + '=' + p.NomeArquivo).toUtf8();
    if (!partes.isEmpty())
        linha += " [" + partes.join(", ") + ']';
    return linha;
}

QString TRequisicaoHTTP::ValorConsulta(const QString& chave) const
{
    // Returns the value of the first exactly matching key from Consulta(), or an empty string when
    // none matches.
    for (const auto& [k, v] : Consulta())
        if (k == chave)
            return v;
    return {};
}

TCenario TCenario::Xml(const QByteArray& corpo)
{
    TCenario c;
    c.Cabecalhos = {{"Content-Type", "text/xml"}};
    c.Corpo = corpo;
    return c;
}

TCenario TCenario::Redireciona(const QByteArray& destino, const QByteArray& cookie)
{
    TCenario c;
    c.Status = 302;
    c.Cabecalhos = {{"Location", destino}};
    if (!cookie.isEmpty())
        c.Cabecalhos.append({"Set-Cookie", cookie});
    return c;
}

TCenario TCenario::Erro(int status, const QByteArray& motivo)
{
    TCenario c;
    c.Status = status;
    c.Motivo = motivo;
    return c;
}

TCenario TCenario::Vazia() { return TCenario(); }

// A redirect to the same path makes a client that follows redirects loop until it gives up.
TCenario TCenario::Laco(const QByteArray& caminho) { return Redireciona(caminho); }

TCenario TCenario::RedirecionaHTTP(const QByteArray& caminho) { return Redireciona("http://127.0.0.1:9" + caminho); }

namespace {

// Any status not listed gets the reason "Status"; for example, 401 produces "HTTP/1.1 401 Status".
QByteArray MotivoPadrao(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Parameter of a header value ("boundary" of a Content-Type), quotes removed.
QByteArray Parametro(const QByteArray& valor, const QByteArray& nome)
{
    // Items are trimmed and matched on "name=", so "filename=" does not match "name". From
    // `multipart/form-data; boundary="abc"`, the boundary parameter yields abc.
    for (QByteArray item : valor.split(';')) {
        item = item.trimmed();
        if (item.startsWith(nome + '=')) {
            QByteArray v = item.mid(nome.size() + 1);
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

TCabecalhosHTTP LeCabecalhos(const QByteArray& bloco)
{
    TCabecalhosHTTP cabecalhos;
    // Lines are trimmed after splitting, which drops the CR of each CRLF. Lines with no colon, or
    // a colon in first place, are skipped, and repeated names are all kept in order.
    for (const QByteArray& linha : bloco.split('\n')) {
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos > 0)
            cabecalhos.append({linha.left(doisPontos).trimmed(), linha.mid(doisPontos + 1).trimmed()});
    }
    return cabecalhos;
}

// Walks from one delimiter to the next. A delimiter followed by "--" closes the body, and a part
// with no following delimiter is dropped. Each part's headers and content are split at its first
// blank line.
QList<TParteHTTP> LePartes(const QByteArray& corpo, const QByteArray& fronteira)
{
    QList<TParteHTTP> partes;
    const QByteArray delimitador = "--" + fronteira;
    qsizetype pos = corpo.indexOf(delimitador);
    while (pos >= 0) {
        pos += delimitador.size();
        if (corpo.mid(pos, 2) == "--")
            break;
        pos += 2;  // CRLF after the delimiter
        const qsizetype fim = corpo.indexOf("\r\n" + delimitador, pos);
        if (fim < 0)
            break;
        const QByteArray bloco = corpo.mid(pos, fim - pos);
        const qsizetype sep = bloco.indexOf("\r\n\r\n");
        TParteHTTP parte;
        parte.Cabecalhos = LeCabecalhos(sep < 0 ? bloco : bloco.left(sep));
        parte.Conteudo = sep < 0 ? QByteArray() : bloco.mid(sep + 4);
        const QByteArray disposicao = CabecalhoHTTP(parte.Cabecalhos, "Content-Disposition");
        parte.Nome = QString::fromUtf8(Parametro(disposicao, "name"));
        parte.NomeArquivo = QString::fromUtf8(Parametro(disposicao, "filename"));
        partes.append(parte);
        // Skipping the CRLF leaves pos on the "--" of the next delimiter, which the loop then
        // steps over.
        pos = fim + 2;
    }
    return partes;
}

} // namespace

// State shared by the caller's thread and the server's thread.
struct TServidorTeste::TNucleo {
    mutable QMutex Trava;
    QHash<QByteArray, TCenario> Cenarios;
    QList<TRequisicaoHTTP> Registros;
    // Called on the server thread for each request, before its reply.
    std::function<void(const TRequisicaoHTTP&)> Aviso;
    QThread Thread;
    QObject* Contexto = nullptr;     // lives in Thread: runs the calls made there
    QSslServer* Servidor = nullptr;  // lives in Thread
    QTemporaryDir Pasta;
    QString ArquivoCA;
    // Stays 0 until listen succeeds, which is how Ativo reports failure.
    quint16 Porta = 0;

    void Conecta(QSslSocket* socket);
    void Responde(QSslSocket* socket, int indice, const TCenario& cenario);
    void MarcaCompleta(int indice)
    {
        QMutexLocker trava(&Trava);
        // Set only once the whole body has been written, so a dropped or abandoned reply leaves
        // the record marked incomplete.
        Registros[indice].RespostaCompleta = true;
    }
};

void TServidorTeste::TNucleo::Conecta(QSslSocket* socket)
{
    // The buffer outlives each readyRead call, so a request split across several reads is
    // assembled before it is parsed.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype fimCabecalho = buffer->indexOf("\r\n\r\n");
        // The "lida" property is set once a full request has been parsed, so any later bytes on
        // the same connection are ignored and each connection serves one request.
        if (fimCabecalho < 0 || socket->property("lida").toBool())
            return;
        const QList<QByteArray> linhas = buffer->left(fimCabecalho).split('\n');
        const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
        TRequisicaoHTTP r;
        r.Metodo = inicio.value(0);
        const QByteArray alvo = inicio.value(1);
        r.Versao = inicio.value(2);
        const qsizetype interrogacao = alvo.indexOf('?');
        r.Caminho = interrogacao < 0 ? alvo : alvo.left(interrogacao);
        r.ConsultaBruta = interrogacao < 0 ? QByteArray() : alvo.mid(interrogacao + 1);
        // The header block is everything between the end of the request line and the blank line.
        r.Cabecalhos = LeCabecalhos(buffer->mid(linhas.value(0).size() + 1, fimCabecalho - linhas.value(0).size() - 1));
        // A missing Content-Length reads as 0, so such a request is taken as having no body.
        const qsizetype tamanho = r.Cabecalho("Content-Length").toLongLong();
        if (buffer->size() < fimCabecalho + 4 + tamanho)
            return;  // the body is still coming
        socket->setProperty("lida", true);
        r.Corpo = buffer->mid(fimCabecalho + 4, tamanho);
        const QByteArray tipo = r.Cabecalho("Content-Type");
        if (tipo.startsWith("application/x-www-form-urlencoded"))
            r.Formulario = DecodificaFormulario(r.Corpo);
        else if (tipo.startsWith("multipart/"))
            r.Partes = LePartes(r.Corpo, Parametro(tipo, "boundary"));

        TCenario cenario = TCenario::Erro(404);
        std::function<void(const TRequisicaoHTTP&)> aviso;
        int indice;
        {
            // The lock is held only to copy the shared state. Aviso and Gera run after it is
            // released, so they may call Define or Requisicoes without deadlocking on the mutex.
            QMutexLocker trava(&Trava);
            cenario = Cenarios.value(r.Caminho, cenario);
            Registros.append(r);
            indice = int(Registros.size()) - 1;
            aviso = Aviso;
        }
        if (aviso)
            aviso(r);
        if (cenario.Gera)
            cenario = cenario.Gera(r);
        if (cenario.AtrasoMs > 0)
            QTimer::singleShot(cenario.AtrasoMs, socket, [this, socket, indice, cenario] { Responde(socket, indice, cenario); });
        else
            Responde(socket, indice, cenario);
    });
}

void TServidorTeste::TNucleo::Responde(QSslSocket* socket, int indice, const TCenario& cenario)
{
    // Derruba closes the connection with no reply at all, and the record stays incomplete.
    if (cenario.Derruba) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QByteArray cabeca = "HTTP/1.1 " + QByteArray::number(cenario.Status) + ' ' +
                        (cenario.Motivo.isEmpty() ? MotivoPadrao(cenario.Status) : cenario.Motivo) + "\r\n";
    for (const auto& [nome, valor] : cenario.Cabecalhos)
        cabeca += nome + ": " + valor + "\r\n";
    // SemTamanho omits the length, so the client can only find the end of the body when the
    // connection closes.
    if (!cenario.SemTamanho)
        cabeca += "Content-Length: " + QByteArray::number(cenario.Corpo.size()) + "\r\n";
    cabeca += "Connection: close\r\n\r\n";

    if (cenario.GotejoBytes <= 0) {
        socket->write(cabeca + cenario.Corpo);
        MarcaCompleta(indice);
        socket->disconnectFromHost();
        return;
    }
    socket->write(cabeca);
    auto* relogio = new QTimer(socket);
    auto enviados = std::make_shared<qsizetype>(0);
    // Each tick writes the next GotejoBytes bytes. With a 10-byte body and GotejoBytes 4, the
    // ticks send 4, 4 and 2 bytes, and the third tick brings enviados to 12, which is at least 10,
    // so the reply completes. A disconnect stops the timer with the record left incomplete.
    QObject::connect(relogio, &QTimer::timeout, socket, [this, socket, relogio, enviados, indice, cenario] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            relogio->stop();
            return;
        }
        socket->write(cenario.Corpo.mid(*enviados, cenario.GotejoBytes));
        *enviados += cenario.GotejoBytes;
        if (*enviados >= cenario.Corpo.size()) {
            relogio->stop();
            MarcaCompleta(indice);
            socket->disconnectFromHost();
        }
    });
    // Intervals below 1 ms are raised to 1.
    relogio->start(qMax(1, cenario.GotejoMs));
}

TServidorTeste::TServidorTeste(const QStringList& nomes, quint16 porta, const QString& pastaCA)
    : FNucleo(std::make_unique<TNucleo>())
{
    TCertificadosTeste certificados;
    if (!pastaCA.isEmpty()) {
        certificados = TCertificadosTeste::GeraComCAGuardada(pastaCA, nomes);
        // ArquivoCA points at the folder even when generation fails, so callers see the path but
        // Ativo stays false.
        FNucleo->ArquivoCA = TCertificadosTeste::ArquivoCA(pastaCA);
        if (certificados.CA.isEmpty())
            return;
    } else {
        certificados = TCertificadosTeste::Gera(nomes);
        FNucleo->ArquivoCA = FNucleo->Pasta.filePath(QStringLiteral("ca-teste.pem"));
        QFile ca(FNucleo->ArquivoCA);
        // A failed generation or write returns before the thread starts, leaving Porta 0.
        if (certificados.CA.isEmpty() || !ca.open(QIODevice::WriteOnly) || ca.write(certificados.CA) < 0)
            return;
    }

    TNucleo* n = FNucleo.get();
    n->Contexto = new QObject;
    n->Contexto->moveToThread(&n->Thread);
    // The thread must be running before the blocking call below, or that call would wait forever.
    n->Thread.start();
    QMetaObject::invokeMethod(
        n->Contexto,
        [n, certificados, porta] {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(QSslCertificate(certificados.Certificado, QSsl::Pem));
            tls.setPrivateKey(QSslKey(certificados.Chave, QSsl::Ec, QSsl::Pem));
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls.setProtocol(QSsl::TlsV1_2OrLater);
            n->Servidor = new QSslServer;
            n->Servidor->setSslConfiguration(tls);
            QObject::connect(n->Servidor, &QTcpServer::pendingConnectionAvailable, n->Servidor, [n] {
                while (n->Servidor->hasPendingConnections())
                    if (auto* socket = qobject_cast<QSslSocket*>(n->Servidor->nextPendingConnection()))
                        n->Conecta(socket);
            });
            // When porta is 0, the system picks a free port, and serverPort reports the one
            // actually used.
            if (n->Servidor->listen(QHostAddress::LocalHost, porta))
                n->Porta = n->Servidor->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

TServidorTeste::~TServidorTeste()
{
    TNucleo* n = FNucleo.get();
    if (n->Thread.isRunning()) {
        QMetaObject::invokeMethod(
            n->Contexto,
            [n] {
                // The server lives on the thread, so it is deleted there, before the thread stops.
                delete n->Servidor;
                n->Servidor = nullptr;
            },
            Qt::BlockingQueuedConnection);
        n->Thread.quit();
        n->Thread.wait();
    }
    // Contexto is deleted only after its thread has finished, or directly when it was never
    // created.
    delete n->Contexto;
}

bool TServidorTeste::Ativo() const { return FNucleo->Porta != 0; }

quint16 TServidorTeste::Porta() const { return FNucleo->Porta; }

QString TServidorTeste::Base() const { return QStringLiteral("https://127.0.0.1:%1").arg(FNucleo->Porta); }

QString TServidorTeste::ArquivoCA() const { return FNucleo->ArquivoCA; }

void TServidorTeste::Define(const QString& caminho, const TCenario& cenario)
{
    QMutexLocker trava(&FNucleo->Trava);
    // The key is the path without the query, and it replaces any scenario already defined for that
    // path.
    FNucleo->Cenarios.insert(caminho.toUtf8(), cenario);
}

void TServidorTeste::Limpa()
{
    QMutexLocker trava(&FNucleo->Trava);
    FNucleo->Cenarios.clear();
    // Both the scenarios and the recorded requests are cleared, so later requests get 404 until
    // new scenarios are defined.
    FNucleo->Registros.clear();
}

QList<TRequisicaoHTTP> TServidorTeste::Requisicoes() const
{
    QMutexLocker trava(&FNucleo->Trava);
    // Returns a copy taken under the lock, so the caller can read it while the server goes on
    // recording.
    return FNucleo->Registros;
}

QList<TRequisicaoHTTP> TServidorTeste::Requisicoes(const QString& caminho) const
{
    QList<TRequisicaoHTTP> r;
    for (const TRequisicaoHTTP& req : Requisicoes())
        if (req.Caminho == caminho.toUtf8())
            r.append(req);
    return r;
}

// Replaces any earlier callback; an empty function turns notification off.
void TServidorTeste::AoRegistrar(std::function<void(const TRequisicaoHTTP&)> aviso)
{
    QMutexLocker trava(&FNucleo->Trava);
    FNucleo->Aviso = std::move(aviso);
}
