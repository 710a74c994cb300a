#pragma once
// A local HTTPS server standing in for the tax administration's servers.
// It listens on 127.0.0.1 only, on a free port, with a certificate made at
// run time by a throw-away CA; it answers every path from a table of
// scenarios and records every request it gets. It runs in a thread of its
// own, so a client blocking on its reply does not block it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

using TCabecalhosHTTP = QList<QPair<QByteArray, QByteArray>>;

// First header of that name (case-insensitive), empty when none.
QByteArray CabecalhoHTTP(const TCabecalhosHTTP& cabecalhos, const QByteArray& nome);
// application/x-www-form-urlencoded text into name-value pairs ("+" is a blank).
QList<QPair<QString, QString>> DecodificaFormulario(const QByteArray& texto);

// One part of a multipart/form-data body.
struct TParteHTTP {
    TCabecalhosHTTP Cabecalhos;
    QString Nome;          // name of its Content-Disposition
    QString NomeArquivo;   // its filename; empty for a plain field
    QByteArray Conteudo;
};

struct TRequisicaoHTTP {
    QByteArray Metodo;
    QByteArray Caminho;        // without the query
    QByteArray ConsultaBruta;  // the query as sent, without "?"
    QByteArray Versao;         // "HTTP/1.1"
    TCabecalhosHTTP Cabecalhos;
    QByteArray Corpo;
    QList<QPair<QString, QString>> Formulario;  // of a form-urlencoded body
    QList<TParteHTTP> Partes;                   // of a multipart body
    bool RespostaCompleta = false;              // the whole answer went out

    QByteArray Cabecalho(const QByteArray& nome) const { return CabecalhoHTTP(Cabecalhos, nome); }
    QList<QPair<QString, QString>> Consulta() const { return DecodificaFormulario(ConsultaBruta); }
    QString ValorConsulta(const QString& chave) const;
    // The request for a log: the method, the path with the query as sent, the
    // fields of a form-urlencoded body and the names of a multipart body's
    // parts; the values of the password parameters (the servlets' "senha",
    // the token request's "client_secret", any "password") masked.
    QByteArray Resumo() const;
};

// How one path answers.
struct TCenario {
    int Status = 200;
    QByteArray Motivo;            // reason phrase; empty: the usual one
    TCabecalhosHTTP Cabecalhos;   // besides Content-Length and Connection
    QByteArray Corpo;
    int AtrasoMs = 0;             // wait before answering
    int GotejoBytes = 0;          // slow drip: this many body bytes ...
    int GotejoMs = 0;             // ... every this many milliseconds
    bool SemTamanho = false;      // no Content-Length: the body ends with the connection
    bool Derruba = false;         // close the connection without answering
    // Answer worked out per request (runs in the server's thread).
    std::function<TCenario(const TRequisicaoHTTP&)> Gera;

    static TCenario Xml(const QByteArray& corpo);
    static TCenario Redireciona(const QByteArray& destino, const QByteArray& cookie = {});
    static TCenario Erro(int status, const QByteArray& motivo = {});
    // Misbehaviours: 200 without a body; a path that redirects to itself
    // without end; a redirect down to plain http (nothing listens there).
    static TCenario Vazia();
    static TCenario Laco(const QByteArray& caminho);
    static TCenario RedirecionaHTTP(const QByteArray& caminho);
};

class TServidorTeste {
public:
    // Starts at once. nomes: the names in the server's certificate; pastaCA:
    // the folder that keeps its CA from one start to the next (empty: a new
    // CA in a temporary folder).
    explicit TServidorTeste(const QStringList& nomes = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")},
                            quint16 porta = 0, const QString& pastaCA = QString());
    ~TServidorTeste();
    TServidorTeste(const TServidorTeste&) = delete;
    TServidorTeste& operator=(const TServidorTeste&) = delete;

    bool Ativo() const;
    quint16 Porta() const;
    QString Base() const;       // "https://127.0.0.1:<port>"
    QString ArquivoCA() const;  // PEM file of the test CA

    // Scenario of a path ("/quarn/servlet/ConsultaData"); a path without one
    // answers 404.
    void Define(const QString& caminho, const TCenario& cenario);
    void Limpa();  // scenarios and records
    QList<TRequisicaoHTTP> Requisicoes() const;
    QList<TRequisicaoHTTP> Requisicoes(const QString& caminho) const;
    // Called for every request as it is recorded, in the server's thread.
    void AoRegistrar(std::function<void(const TRequisicaoHTTP&)> aviso);

    struct TNucleo;

private:
    std::unique_ptr<TNucleo> FNucleo;
};
