#pragma once
// Stand-ins, for the page headers, of the state lookups of the domain tables:
// the tax administration's name and the coat-of-arms picture. To be replaced
// by the shared domain-table unit.

#include <QString>

namespace RelDominio {
QString GetNomeSecretaria(const QString& uf);
QString GetNomeSecretariaPreview(const QString& uf);
// Root + "brasao/" + UF + "brasao.jpg", else root + "brasao/brbrasil.jpg",
// else empty.
QString GetArquivoBrasao(const QString& uf);
} // namespace RelDominio
