/*
 * Checks an e-mail address in two stages: syntax rules, then an optional DNS lookup of its domain.
 * DNS access goes through the replaceable IResolvedorDNS pointer that DefineResolvedorDNS
 * installs; CriaResolvedorDNSSistema builds the system implementation. While no resolver is
 * installed, DominioResolve answers true and DominioTemMX false, so no lookup happens.
 */
#include "QNValidEmail.h"

#include "QNSysUtils.h"

#include <QDnsLookup>
#include <QEventLoop>
#include <QHostInfo>
#include <QRegularExpression>

namespace {

// Not owned here: the pointer is only swapped and never deleted, so the caller keeps the object
// alive while it is installed.
IResolvedorDNS* resolvedor = nullptr;

class TResolvedorDNSSistema : public IResolvedorDNS {
public:
    bool Resolve(const QString& dominio) override
    {
        // Blocking lookup of A/AAAA addresses; a reply with no address counts as not resolving.
        const QHostInfo info = QHostInfo::fromName(dominio);
        return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
    }

    bool TemMX(const QString& dominio) override
    {
        QDnsLookup consulta(QDnsLookup::MX, dominio);
        QEventLoop loop;
        QObject::connect(&consulta, &QDnsLookup::finished, &loop, &QEventLoop::quit);
        consulta.lookup();
        // The loop runs only when the lookup has not already finished. Otherwise the finished
        // signal has already passed, and exec would never be told to quit.
        if (!consulta.isFinished())
            loop.exec();
        return consulta.error() == QDnsLookup::NoError && !consulta.mailExchangeRecords().isEmpty();
    }
};

} // namespace

IResolvedorDNS* DefineResolvedorDNS(IResolvedorDNS* novo)
{
    // Installs the new resolver and returns the previous one, so a caller can put it back later;
    // nullptr switches the DNS check off.
    std::swap(resolvedor, novo);
    return novo;
}

std::unique_ptr<IResolvedorDNS> CriaResolvedorDNSSistema() { return std::make_unique<TResolvedorDNSSistema>(); }

bool DominioResolve(const QString& dominio) { return !resolvedor || resolvedor->Resolve(dominio); }

bool DominioTemMX(const QString& dominio) { return resolvedor && resolvedor->TemMX(dominio); }

bool TemMXDominioOuPai(const QString& dominio)
{
    const QStringList partes = dominio.split(u'.');
    // Tries the domain and each parent except the last label. For example, "mail.exemplo.com.br"
    // tries "mail.exemplo.com.br", "exemplo.com.br" and "com.br", but never "br".
    for (qsizetype i = 0; i + 1 < partes.size(); ++i)
        if (DominioTemMX(partes.mid(i).join(u'.')))
            return true;
    return false;
}

bool ValidaEmail(const QString& email, QString& motivo)
{
    motivo.clear();
    // The pattern needs a top-level part of at least two letters after the last dot. Characters
    // outside ASCII letters, digits and ._%+- are rejected here, before the finer checks below.
    static const QRegularExpression sintaxe(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    if (!sintaxe.match(email).hasMatch()) {
        motivo = QStringLiteral("Sintaxe do e-mail inválida.");
        return false;
    }
    const qsizetype p = email.indexOf(u'@');
    if (p <= 0) {
        motivo = QStringLiteral("O e-mail não contém um separador @ válido.");
        return false;
    }
    const QString usuario = email.left(p);
    const QString dominio = email.mid(p + 1);
    if (Trim(usuario).isEmpty()) {
        motivo = QStringLiteral("A parte do usuário do e-mail está vazia.");
        return false;
    }
    if (usuario.startsWith(u'.') || usuario.endsWith(u'.')) {
        motivo = QStringLiteral("O usuário não pode começar ou terminar com ponto.");
        return false;
    }
    if (usuario.contains(QStringLiteral(".."))) {
        motivo = QStringLiteral("O usuário não pode conter dois pontos consecutivos.");
        return false;
    }
    if (!dominio.contains(u'.')) {
        motivo = QStringLiteral("O domínio deve conter pelo menos um ponto (ex.: dominio.com).");
        return false;
    }
    if (dominio.startsWith(u'.') || dominio.endsWith(u'.')) {
        motivo = QStringLiteral("O domínio não pode começar ou terminar com ponto.");
        return false;
    }
    if (dominio.contains(QStringLiteral(".."))) {
        motivo = QStringLiteral("O domínio não pode conter dois pontos consecutivos.");
        return false;
    }
    // a domain without address or mail server does not reject the address
    try {
        // When the domain has neither an address nor an MX record on itself or a parent, motivo is
        // filled in but the function still answers true. Only an exception from the resolver gives
        // false.
        if (!DominioResolve(dominio) && !TemMXDominioOuPai(dominio))
            motivo = QStringLiteral("O domínio \"%1\" não existe (não resolve DNS A/AAAA).").arg(dominio);
    } catch (const Exception& e) {
        motivo = QStringLiteral("Erro ao consultar DNS: ") + e.Message();
        return false;
    }
    return true;
}
