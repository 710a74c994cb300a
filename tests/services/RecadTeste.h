#pragma once
// Fixture of the registration tests: the transfer fixture (program tree,
// scripted responder, local HTTPS server) plus an informant database with
// the registration tables and TBHEADER, an open informant, and a scripted
// name resolver (no test reaches a real DNS server).

#include "QNValidEmail.h"
#include "ServicosTeste.h"
#include "TParametro.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

// Answers from tables; records every question ("A:domain", "MX:domain").
class TResolvedorRoteiro : public IResolvedorDNS {
public:
    bool Resolve(const QString& dominio) override;
    bool TemMX(const QString& dominio) override;

    QSet<QString> Resolvem;   // domains with an address
    QSet<QString> ComMX;      // domains with an MX record
    QString Erro;             // when set, every look-up raises it
    QStringList Perguntas;
};

class TRecadTeste : public TServicosTeste {
protected:
    TRecadTeste();
    ~TRecadTeste() override;

    static void Executa(const QString& sql, const TListaParams& valores = {});
    // Rows of a query, each its values joined by "|".
    static QStringList Linhas(const QString& select);

    // A complete saved registration and one contact.
    void GravaRegistro(const QString& complemento = QStringLiteral("SALA 2"));
    // The server accepts: token, health and post answer 200.
    void ServidorAceita();

    TResolvedorRoteiro Resolvedor;
    IResolvedorDNS* FResolvedorAnterior = nullptr;
};

// Paths of the registration exchanges.
inline const QString CaminhoToken = QStringLiteral("/realms/intranet/protocol/openid-connect/token");
inline const QString CaminhoSaude = QStringLiteral("/actuator/health");
inline const QString CaminhoCadastro = QStringLiteral("/api/v1/recadastros/cadastractb");

// A JSON reply of that status.
TCenario RespostaJSON(int status, const QByteArray& corpo);
