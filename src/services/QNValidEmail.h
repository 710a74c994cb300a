#pragma once
// The e-mail check of the registration: the address's syntax, its user part
// and domain, and the DNS look-ups of the domain.
//
// The look-ups go through the installed resolver. The program installs the
// system's (CriaResolvedorDNSSistema) at start-up; with none installed no
// look-up is made and every domain counts as resolving, so tests never reach
// the network.

#include <QString>

#include <memory>

class IResolvedorDNS {
public:
    virtual ~IResolvedorDNS() = default;
    // True when the domain has an address (A or AAAA).
    virtual bool Resolve(const QString& dominio) = 0;
    // True when the domain's MX query answers an MX record.
    virtual bool TemMX(const QString& dominio) = 0;
    // Either may raise Exception when the look-up itself fails.
};

// Installs a resolver (not owned; nullptr for none) and returns the previous one.
IResolvedorDNS* DefineResolvedorDNS(IResolvedorDNS* resolvedor);
// The system's resolver (Qt's host look-up and DNS query).
std::unique_ptr<IResolvedorDNS> CriaResolvedorDNSSistema();

bool DominioResolve(const QString& dominio);
bool DominioTemMX(const QString& dominio);
// MX on the domain or on a parent, never on the last label alone: a.b.c.d
// tries a.b.c.d, b.c.d and c.d.
bool TemMXDominioOuPai(const QString& dominio);

// False with the reason of the first failing step: the syntax, the "@", the
// user part, the domain, or an error raised by a DNS look-up ("Erro ao
// consultar DNS: " and its text). A domain that does not resolve and has no
// MX record passes, with the reason telling so.
bool ValidaEmail(const QString& email, QString& motivo);
