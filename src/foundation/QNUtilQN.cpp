/*
 * Domain lookups and fixed tax rules for states, product groups, categories and annex file names.
 * State data comes from DadosUF, which is indexed by a state's position in ArrayOfUF through
 * IndiceEstado. Category and product lookups go through Linha and Celula over the tables from
 * QNTabelas.h. Several functions read or write the shared VarGlobal: SelecionaProdutoReg45 and the
 * Limpa functions change it, and the file-name builders read its header and informant. Message
 * builders format values with FormataValor for the checks that report ICMS differences.
 */
#include "QNUtilQN.h"

#include "QNClaPath.h"
#include "QNMaskUtils.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNVar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLatin1String>

namespace {

// The 27 states in the order of ArrayOfUF: name, region, IE edit mask, tax
// administration in PDF headings, the same in the page preview.
struct TDadosUF {
    const char* Nome;
    // Holds a TRegiaoUF value. RegiaoUF returns it, and GetAliqInterestadual compares it against
    // the rg constants.
    int Regiao;
    const char* MascaraIE;
    const char* Secretaria;
    const char* SecretariaPreview;
};

// Entry i must describe ArrayOfUF[i]. IndiceEstado returns a position in ArrayOfUF and every state
// lookup uses it to index this array, so reordering either table pairs codes with the wrong names,
// regions and masks.
constexpr std::array<TDadosUF, 27> DadosUF = {{
    // AC
    {"Acre", 1, "99.999.999/999-99;0;_",
     "Secretaria de Estado da Fazenda do Acre",
     "Secretaria de Estado da Fazenda do Acre"},
    // AL
    {"Alagoas", 2, "999999999;0;_",
     "Secretaria de Estado da Fazenda de Alagoas",
     "Secretaria de Estado da Fazenda de Alagoas"},
    // AM
    {"Amazonas", 1, "99.999.999-9;0;_",
     "Secretaria de Estado da Fazenda do Amazonas",
     "Secretaria de Estado da Fazenda do Amazonas"},
    // AP
    {"Amapá", 1, "999999999;0;_",
     "Secretaria de Estado da Fazenda do Amapá",
     "Secretaria de Estado da Fazenda do Amapá"},
    // BA
    {"Bahia", 2, "999.999.99-9;0;_",
     "Secretaria da Fazenda do Estado da Bahia",
     "Secretaria da Fazenda do Estado da Bahia"},
    // CE
    {"Ceará", 2, "99.999.999-9;0;_",
     "Secretaria da Fazenda do Estado do Ceará",
     "Secretaria da Fazenda do Estado do Ceará"},
    // DF
    {"Distrito Federal", 0, "99999999999-99;0;_",
     "Secretaria de Estado de Economia do Distrito Federal",
     "Secretaria de Economia do Distrito Federal"},
    // ES
    {"Espírito Santo", 3, "999.999.99-9;0;_",
     "Secretaria de Estado da Fazenda do Espírito Santo",
     "Secretaria da Fazenda do Espírito Santo"},
    // GO
    {"Goiás", 0, "99.999.999-9;0;_",
     "Secretaria de Estado da Economia de Goiás",
     "Secretaria da Economia de Goiás"},
    // MA
    {"Maranhão", 2, "999999999;0;_",
     "Secretaria de Estado da Fazenda do Maranhão",
     "Secretaria de Estado da Fazenda do Maranhão"},
    // MG
    {"Minas Gerais", 3, "999.999999.9999;0;_",
     "Secretaria de Estado de Fazenda de Minas Gerais",
     "Secretaria de Estado de Fazenda de Minas Gerais"},
    // MS
    {"Mato Grosso do Sul", 0, "999999999;0;_",
     "Secretaria de Estado de Fazenda de Mato Grosso do Sul",
     "Secretaria de Fazenda de Mato Grosso do Sul"},
    // MT
    {"Mato Grosso", 0, "999999999;0;_",
     "Secretaria de Estado de Fazenda de Mato Grosso",
     "Secretaria de Estado de Fazenda de Mato Grosso"},
    // PA
    {"Pará", 1, "99-999999-9;0;_",
     "Secretaria de Estado da Fazenda do Pará",
     "Secretaria de Estado da Fazenda do Pará"},
    // PB
    {"Paraíba", 2, "99999999-9;0;_",
     "Secretaria de Estado da Fazenda da Paraíba",
     "Secretaria de Estado da Fazenda da Paraíba"},
    // PE
    {"Pernambuco", 2, "99.9.999.9999999-9;0;_",
     "Secretaria da Fazenda do Estado de Pernambuco",
     "Secretaria da Fazenda de Pernambuco"},
    // PI
    {"Piauí", 2, "999999999;0;_",
     "Secretaria da Fazenda do Estado do Piauí",
     "Secretaria da Fazenda do Estado do Piauí"},
    // PR
    {"Paraná", 4, "99999999-99;0;_",
     "Secretaria de Estado da Fazenda do Paraná",
     "Secretaria de Estado da Fazenda do Paraná"},
    // RJ
    {"Rio de Janeiro", 3, "99.999.99-9;0;_",
     "Secretaria de Estado de Fazenda do Rio de Janeiro",
     "Secretaria de Estado de Fazenda do Rio de Janeiro"},
    // RN
    {"Rio Grande do Norte", 2, "99.999.999-9;0;_",
     "Secretaria de Estado da Fazenda do Rio Grande do Norte",
     "Secretaria da Fazenda do Rio Grande do Norte"},
    // RO
    {"Rondônia", 1, "9999999999999-9;0;_",
     "Secretaria de Estado de Finanças de Rondônia",
     "Secretaria de Estado de Finanças de Rondônia"},
    // RR
    {"Roraima", 1, "99999999-9;0;_",
     "Secretaria de Estado da Fazenda de Roraima",
     "Secretaria de Estado da Fazenda de Roraima"},
    // RS
    {"Rio Grande do Sul", 4, "999-9999999;0;_",
     "Secretaria da Fazenda do Estado do Rio Grande do Sul",
     "Secretaria da Fazenda do Rio Grande do Sul"},
    // SC
    {"Santa Catarina", 4, "999.999.999;0;_",
     "Secretaria de Estado da Fazenda de Santa Catarina",
     "Secretaria de Estado da Fazenda de Santa Catarina"},
    // SE
    {"Sergipe", 2, "999999999-9;0;_",
     "Secretaria de Estado da Fazenda de Sergipe",
     "Secretaria de Estado da Fazenda de Sergipe"},
    // SP
    {"São Paulo", 3, "999.999.999.999;0;_",
     "Secretaria da Fazenda e Planejamento do Estado de São Paulo",
     "Secretaria da Fazenda e Planejamento de São Paulo"},
    // TO
    {"Tocantins", 1, "99.999.999-9;0;_",
     "Secretaria da Fazenda do Estado do Tocantins",
     "Secretaria da Fazenda do Tocantins"},
}};

// Group, description for screens and reports, short column label.
constexpr TTabelaTexto<3, 18> DescricaoGrupo = {{
    {"AEA", "AEA ÁLCOOL ETÍLICO ANIDRO", "ÁLCOOL E.A."},
    {"B00", "B00 BIO DIESEL - 100%", "BIO DIESEL"},
    {"B02", "B02 BIO DIESEL - 2%", "BIO DSL 2%"},
    {"BXD", "BXD MISTURA ÓLEO DIESEL/BIODIESEL (100-X)%", "BIO DSL X%"},
    {"DSL", "DSL DIESEL", "DIESEL-BXD"},
    {"S10", "S10 DIESEL S10", "DIESEL-S10"},
    {"DSM", "DSM DIESEL MARÍTIMO", "DIESEL-DSM"},
    {"GSC", "GSC GASOLINA C", ""},
    {"GCP", "GCP GASOLINA C PREMIUM", ""},
    {"GSL", "GSL GASOLINA", "GASOLINA"},
    {"GSP", "GSP GASOLINA PREMIUM", "GSP PREMIUM"},
    {"GSV", "GSV GASOLINA AVIAÇÃO", "GASOLIN AVI"},
    {"GPN", "GPN GLP/GLN", "GPN GLP/GLN"},
    {"GLP", "GLP GÁS LIQ. PETRÓLEO", "GLP"},
    {"OCB", "OCB ÓLEO COMBUSTÍVEL", "OLEO COMB"},
    {"OLB", "OLB ÓLEO LUBRIFICANTE", ""},
    {"QAV", "QAV QUEROSENE AVIAÇÃO", "QUEROS AVI"},
    {"QRS", "QRS QUEROSENE", "QUEROSENE"},
}};

// Codes are plain ASCII.
bool Igual(const QString& texto, const char* codigo)
{
    return texto == QLatin1String(codigo);
}

// First row whose code (first cell) equals the text, -1 when none.
template <std::size_t Colunas, std::size_t Linhas>
int Linha(const TTabelaTexto<Colunas, Linhas>& tabela, const QString& texto)
{
    // The scan is linear and stops at the first match, so a duplicate code in a later row is never
    // returned.
    for (std::size_t i = 0; i < Linhas; ++i)
        if (Igual(texto, tabela[i][0]))
            return int(i);
    return -1;
}

// Returns column coluna of the first row whose code equals chave, decoded as UTF-8, or empty text
// when no row matches. The caller must pass a column below Colunas.
template <std::size_t Colunas, std::size_t Linhas>
QString Celula(const TTabelaTexto<Colunas, Linhas>& tabela, const QString& chave, std::size_t coluna)
{
    const int i = Linha(tabela, chave);
    return i < 0 ? QString() : QString::fromUtf8(tabela[std::size_t(i)][coluna]);
}

// Index of one of the 27 states (exact), -1 for anything else, "EX" included.
int IndiceEstado(const QString& uf)
{
    // Only DadosUF.size() entries of ArrayOfUF are compared, so codes beyond the 27 states never
    // yield an index into DadosUF.
    for (std::size_t i = 0; i < DadosUF.size(); ++i)
        if (Igual(uf, ArrayOfUF[i]))
            return int(i);
    return -1;
}

QString ASCIIMaiusculas(const QString& texto)
{
    QString r = texto;
    // Only a-z is changed, so accented letters such as "á" keep their case.
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

}  // namespace

bool IsUF(const QString& uf)
{
    // Because of the upper-casing, "sp" and "Sp" are both accepted; the comparison itself is
    // exact.
    const QString codigo = ASCIIMaiusculas(uf);
    for (const char* u : ArrayOfUF)
        if (Igual(codigo, u))
            return true;
    return false;
}

bool IsCategoria(const QString& codigo) { return IndiceCategoria(codigo) >= 0; }

int IndiceCategoria(const QString& codigo) { return Linha(ArrayOfCategoria, codigo); }

int IndiceCategoriaInformante(const QString& codigo) { return Linha(ArrayOfCategoriaCTB, codigo); }

QString GetDescCategoria(const QString& codigo) { return Celula(ArrayOfCategoria, codigo, 1); }

QString GetDescricaoCategoria(const QString& codigo) { return GetDescCategoria(codigo); }

// Column 3 of the product row. Like every Celula lookup, the code must match exactly, with no
// trimming.
QString GetGrupoProduto(const QString& codigo) { return Celula(ArrayOfProduto, codigo, 3); }

QString GetGrupoProdutoANP(const QString& codigo) { return Celula(ArrayOfProdutoANP, codigo, 3); }

QString GetSiglaProdutoReg45(const QString& codigo)
{
    return Celula(ArrayOfProdutoReg45, codigo, 1);
}

QString GetSiglaProdutoReg47(const QString& codigo)
{
    return Celula(ArrayOfProdutoReg47, codigo, 1);
}

// Exact comparisons only: " 64475" or "64475 " is not BXD.
bool IsProdutoBXD(const QString& codigo) { return codigo == u"64475" || codigo == u"64440"; }

bool IsProdutoB100(const QString& codigo) { return codigo == u"64432"; }

bool IsGasolinaOuDiesel(const QString& grupo)
{
    return grupo == u"GSL" || grupo == u"GSP" || grupo == u"DSL" || grupo == u"S10";
}

QString GetDescProduto(const QString& grupo) { return Celula(DescricaoGrupo, grupo, 1); }

QString GetDescResumidaProduto(const QString& grupo) { return Celula(DescricaoGrupo, grupo, 2); }

int RegiaoUF(const QString& uf)
{
    const int i = IndiceEstado(uf);
    // A code outside the 27 states, including lower-case "sp" and "EX", falls back to Southeast.
    // In GetAliqInterestadual such an origin is treated as Southeast.
    return i < 0 ? rgSudeste : DadosUF[std::size_t(i)].Regiao;
}

double GetAliqInterestadual(const QString& ufOrigem, const QString& ufDestino,
                            const QString& produto)
{
    // The product test comes first, so these products get 4 even when the origin is ES.
    if (produto == u"99610" || produto == u"64433")
        return 4;
    if (ufOrigem == u"ES")
        return 12;
    const int origem = RegiaoUF(ufOrigem);
    const int destino = RegiaoUF(ufDestino);
    // The test destino <= rgNordeste covers Centre-West, North and Northeast. For example, SP to
    // BA gives 7, SP to RJ gives 12 and MG to ES gives 7.
    if ((origem == rgSudeste || origem == rgSul)
        && (destino <= rgNordeste || ufDestino == u"ES"))
        return 7;
    return 12;
}

QString GetNomeUF(const QString& uf)
{
    const int i = IndiceEstado(uf);
    return i < 0 ? QString() : QString::fromUtf8(DadosUF[std::size_t(i)].Nome);
}

QString GetMascaraIE(const QString& uf)
{
    const int i = IndiceEstado(uf);
    return i < 0 ? QString() : QString::fromUtf8(DadosUF[std::size_t(i)].MascaraIE);
}

QString FormataIE(const QString& uf, const QString& ie)
{
    // For example, a BA value "12345678" becomes "012345678", so it fills the nine digit places of
    // BA's mask.
    QString valor = Trim(ie);
    if (uf == u"BA" && valor.size() == 8)
        valor.prepend(u'0');
    return Trim(FormatMaskText(GetMascaraIE(uf), valor));
}

bool IsMunicipioALC(const QString& municipio, const QString& uf)
{
    struct TMunicipioALC {
        const char* UF;
        const char* Nome;
    };
    static constexpr TMunicipioALC Municipios[] = {
        {"AP", "MACAPA"},          {"AP", "MACAPÁ"},
        {"AP", "SANTANA"},         {"AM", "TABATINGA"},
        {"AM", "MANAUS"},          {"AM", "RIO PRETO DA EVA"},
        {"AM", "PRESIDENTE FIGUEIREDO"},
        {"RO", "GUAJARAMIRIM"},    {"RR", "BOA VISTA"},
        {"RR", "BONFIM"},          {"AC", "BRASILÉIA"},
        {"AC", "BRASILEIA"},       {"AC", "EPITACIOLÂNDIA"},
        {"AC", "EPITACIOLANDIA"},  {"AC", "CRUZEIRO DO SUL"},
    };
    // uf is compared exactly, so "ap" matches nothing. Both the accented and plain spellings are
    // listed because accented letters are not upper-cased.
    const QString nome = ASCIIMaiusculas(Trim(municipio));
    for (const TMunicipioALC& m : Municipios)
        if (Igual(uf, m.UF) && nome == QString::fromUtf8(m.Nome))
            return true;
    return false;
}

QString GetArquivoBrasao(const QString& uf)
{
    const QString pasta = TClaPath::GetApp() + QStringLiteral("brasao/");
    bool codigoConhecido = false;
    // This scans all of ArrayOfUF, so any code there, beyond the 27 states too, counts as known
    // and its own file is tried first.
    for (const char* u : ArrayOfUF)
        codigoConhecido = codigoConhecido || Igual(uf, u);
    if (codigoConhecido) {
        // uf is used as given, so "SP" looks for "SPbrasao.jpg".
        const QString arquivo = pasta + uf + QStringLiteral("brasao.jpg");
        if (QFile::exists(arquivo))
            return arquivo;
    }
    const QString brasil = pasta + QStringLiteral("brbrasil.jpg");
    return QFile::exists(brasil) ? brasil : QString();
}

QString GetNomeSecretaria(const QString& uf)
{
    const int i = IndiceEstado(uf);
    return i < 0 ? QString() : QString::fromUtf8(DadosUF[std::size_t(i)].Secretaria);
}

QString GetNomeSecretariaPreview(const QString& uf)
{
    const int i = IndiceEstado(uf);
    return i < 0 ? QString() : QString::fromUtf8(DadosUF[std::size_t(i)].SecretariaPreview);
}

bool SelecionaProdutoReg45(const QString& codigo)
{
    // Both sides are trimmed for the comparison, but the code stored in VarGlobal.produto is the
    // row's untrimmed text.
    const QString procurado = Trim(codigo);
    for (const auto& linha : ArrayOfProdutoReg45) {
        if (Trim(QString::fromUtf8(linha[0])) == procurado) {
            // The first matching row wins, and the return comes right after the four assignments.
            VarGlobal.produto = QString::fromUtf8(linha[0]);
            VarGlobal.descricao = QString::fromUtf8(linha[2]);
            VarGlobal.unidade = QString::fromUtf8(linha[3]);
            VarGlobal.SelecionouProduto = true;
            return true;
        }
    }
    return false;
}

// A default-constructed record replaces the old one, so each field gets its member initializer or
// an empty value.
void LimpaInformante() { VarGlobal.Informante = TRecInformante{}; }

void LimpaSelRegForCli() { VarGlobal.SelRegForCli = TSelRegForCli{}; }

QString MsgIcmsDivergente(double informado, double calculado)
{
    // "\r" separates the lines of the message; each value keeps the padding FormataValor gives it.
    return QStringLiteral("Valores divergentes: \rValor do ICMS Informado: ")
           + FormataValor(QStringLiteral("###,###,##0.00"), informado) + u'\r'
           + QStringLiteral("Valor do ICMS Calculado: ") + FormataValor(QStringLiteral("###,###,##0.00"), calculado);
}

QString MsgFaixaAliqAdRem(double menor, double maior)
{
    // Both rates are trimmed so the padding of "##0.0000" does not leave blanks inside the
    // sentence.
    return QStringLiteral("Alíqutoa Ad Rem deve estar entre ") + Trim(FormataValor(QStringLiteral("##0.0000"), menor))
           + QStringLiteral(" e ") + Trim(FormataValor(QStringLiteral("##0.0000"), maior));
}

QString MsgIcmsInformadoCalculado(double informado, double calculado)
{
    return QStringLiteral("ICMS Informado: ") + FormataValor(QStringLiteral("###,###,##0.00"), informado)
           + QStringLiteral("  Calculado: ") + FormataValor(QStringLiteral("###,###,##0.00"), calculado);
}

QString LinhaDocumento(const QString& documento, const QString& ie, const QString& uf)
{
    // Exactly 11 characters selects the CPF mask; any other length, including empty text, gets the
    // CNPJ mask.
    QString linha = documento.size() == 11
                        ? QStringLiteral("CPF.........: ") + FormatMaskText(QStringLiteral("999.999.999-99;0"), documento)
                        : QStringLiteral("CNPJ........: ") + FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), documento);
    InsereNaColuna(linha, 40, QStringLiteral("Inscrição Estadual: "));
    // Only "ISENTO" in any letter case is copied as given. Any other value goes through FormataIE,
    // and a state outside the 27 gives it an empty mask.
    if (ie.toUpper() != QStringLiteral("ISENTO"))
        linha += FormataIE(uf, ie);
    else
        linha += ie;
    return linha;
}

QString GetDirRelAnexoPDF()
{
    // No drive letters here: the folder lives in the user's home.
    const QString pasta = QDir::homePath() + QStringLiteral("/RelAnexoPDF/");
    // mkpath also creates any missing parent folders; an existing folder is left as it is.
    QDir().mkpath(pasta);
    return pasta;
}

namespace {

// A part of a file name taken from the database: letters and digits stay,
// anything else (a separator, a dot, a blank) becomes "_".
QString ParteNomeArquivo(const QString& parte)
{
    // Only ASCII letters and digits are kept. For example, "12.345/0001" becomes "12_345_0001",
    // and "Ã" becomes "_".
    QString r = parte;
    for (QChar& c : r)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            c = u'_';
    return r;
}

} // namespace

QString GetNomeArquivoPDFAnexo(const QString& codigo)
{
    // The blank test trims the code, but the list lookups below use it as given, so " 1" passes
    // this test and matches neither list.
    if (Trim(codigo).isEmpty())
        return {};
    const TRecHeader& h = VarGlobal.Header;
    auto parte = ParteNomeArquivo;
    // Gives "<CNPJ>_<IE>_<UF>_<MesAno>_ID<ID>_Anexo<Anexo>_". Only MesAno is trimmed before
    // cleaning, so blanks in the other fields become "_".
    QString nome = parte(h.CNPJ) + u'_' + parte(h.IE) + u'_' + parte(h.UF) + u'_' + parte(Trim(h.MesAno)) + u'_'
                   + QStringLiteral("ID") + parte(h.ID) + u'_' + QStringLiteral("Anexo") + parte(h.Anexo) + u'_';
    static const QStringList comProduto = {
        QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("4"),   QStringLiteral("5"),
        QStringLiteral("8"),   QStringLiteral("9"),   QStringLiteral("10"),  QStringLiteral("11"),
        QStringLiteral("12"),  QStringLiteral("9A"),  QStringLiteral("10A"), QStringLiteral("11A"),
        QStringLiteral("1M"),  QStringLiteral("2M"),  QStringLiteral("3M"),  QStringLiteral("4MA"),
        QStringLiteral("4MB"), QStringLiteral("5M"),  QStringLiteral("5MA"), QStringLiteral("5MB"),
        QStringLiteral("8M"),  QStringLiteral("9M"),  QStringLiteral("10M"), QStringLiteral("11M")};
    static const QStringList soDestino = {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7"),
                                          QStringLiteral("6M"), QStringLiteral("7M")};
    // Codes in neither list add nothing, so those names end in "_" just before ".pdf".
    if (comProduto.contains(codigo))
        nome += parte(h.UFDestino) + u'_' + parte(h.Produto);
    else if (soDestino.contains(codigo))
        nome += parte(h.UFDestino);
    const QString pasta = GetDirRelAnexoPDF();
    const QString arquivo = pasta + nome + QStringLiteral(".pdf");
    // the file must lie in the folder itself
    if (QFileInfo(arquivo).absolutePath() != QFileInfo(pasta + QStringLiteral("x")).absolutePath())
        return {};
    return arquivo;
}

QString GetNomeArquivoRecibo(const QString& periodo)
{
    // The name ends at the extension, as Windows stores it (a trailing blank
    // is dropped there).
    const TRecInformante& inf = VarGlobal.Informante;
    // For example, UF "SP", CNPJ "123", IE "456" and a period P give Temp +
    // "SP123_456_SP_Precibo.dat". UF and period are not trimmed.
    return TClaPath::GetTemp() + inf.UF + Trim(inf.CNPJ) + u'_' + Trim(inf.IE) + u'_' + inf.UF + u'_' + periodo
           + QStringLiteral("recibo.dat");
}
