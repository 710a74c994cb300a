/*
 * Maps a two-letter state code to the name of that state's tax administration, using a linear
 * search of a fixed table. It also finds the coat-of-arms picture for a state in the application
 * folder, falling back to a national picture.
 */
#include "QNReportDominio.h"

#include "QNClaPath.h"

#include <QFileInfo>
#include <array>

namespace {

struct TSecretaria {
    const char* UF;
    const char* Nome;
};

// There is one entry for each state plus DF, 27 in all.
const std::array<TSecretaria, 27> secretarias = {{
    {"AC", "Secretaria de Estado da Fazenda do Acre"},
    {"AL", "Secretaria de Estado da Fazenda de Alagoas"},
    {"AM", "Secretaria de Estado da Fazenda do Amazonas"},
    {"AP", "Secretaria de Estado da Fazenda do Amapá"},
    {"BA", "Secretaria da Fazenda do Estado da Bahia"},
    {"CE", "Secretaria da Fazenda do Estado do Ceará"},
    {"DF", "Secretaria de Estado de Economia do Distrito Federal"},
    {"ES", "Secretaria de Estado da Fazenda do Espírito Santo"},
    {"GO", "Secretaria de Estado da Economia de Goiás"},
    {"MA", "Secretaria de Estado da Fazenda do Maranhão"},
    {"MG", "Secretaria de Estado de Fazenda de Minas Gerais"},
    {"MS", "Secretaria de Estado de Fazenda de Mato Grosso do Sul"},
    {"MT", "Secretaria de Estado de Fazenda de Mato Grosso"},
    {"PA", "Secretaria de Estado da Fazenda do Pará"},
    {"PB", "Secretaria de Estado da Fazenda da Paraíba"},
    {"PE", "Secretaria da Fazenda do Estado de Pernambuco"},
    {"PI", "Secretaria da Fazenda do Estado do Piauí"},
    {"PR", "Secretaria de Estado da Fazenda do Paraná"},
    {"RJ", "Secretaria de Estado de Fazenda do Rio de Janeiro"},
    {"RN", "Secretaria de Estado da Tributação do Rio Grande do Norte"},
    {"RO", "Secretaria de Estado de Finanças de Rondônia"},
    {"RR", "Secretaria de Estado da Fazenda de Roraima"},
    {"RS", "Secretaria da Fazenda do Estado do Rio Grande do Sul"},
    {"SC", "Secretaria de Estado da Fazenda de Santa Catarina"},
    {"SE", "Secretaria de Estado da Fazenda de Sergipe"},
    {"SP", "Secretaria da Fazenda e Planejamento do Estado de São Paulo"},
    {"TO", "Secretaria da Fazenda do Estado do Tocantins"},
}};

} // namespace

QString RelDominio::GetNomeSecretaria(const QString& uf)
{
    for (const auto& s : secretarias)
        if (uf == QLatin1String(s.UF))
            return QString::fromUtf8(s.Nome);
    return {};
}

// The preview variant returns exactly what GetNomeSecretaria returns.
QString RelDominio::GetNomeSecretariaPreview(const QString& uf) { return GetNomeSecretaria(uf); }

QString RelDominio::GetArquivoBrasao(const QString& uf)
{
    const QString pasta = TClaPath::GetApp() + QStringLiteral("brasao/");
    // Example: a uf of "RN" looks for "RNbrasao.jpg" inside brasao/. The state code is used as
    // given, with no trimming or change of case.
    const QString doEstado = pasta + uf + QStringLiteral("brasao.jpg");
    if (QFileInfo::exists(doEstado))
        return doEstado;
    const QString brasil = pasta + QStringLiteral("brbrasil.jpg");
    if (QFileInfo::exists(brasil))
        return brasil;
    // When neither picture exists, the result is empty and the header draws no picture.
    return {};
}
