/*
 * Checks the domain lookup tables and the helpers built on them: the shape and cross-consistency
 * of the static code tables, exact literal texts, state, category and product lookups, interstate
 * rates, registration masks and their formatting, free-trade-area municipalities, the coat-of-arms
 * file search, and selecting a register-45 product into VarGlobal. Most tests are table-driven: an
 * array of cases runs through one call, and each failure is tagged with its input. Table cells are
 * narrow C strings read through U, and the last test brackets its work with ZeraVarGlobal because
 * VarGlobal is shared.
 */
#include "QNMaskUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "QuarnTeste.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Table cells hold accented text as UTF-8 bytes, so every comparison decodes through fromUtf8
// rather than taking the bytes as Latin-1.
QString U(const char* s) { return QString::fromUtf8(s); }

// A set drops repeats, so a code listed twice in column 0 makes the result smaller than the
// table's row count; the size checks below rely on that.
template <std::size_t C, std::size_t L>
QSet<QString> Codigos(const TTabelaTexto<C, L>& tabela)
{
    QSet<QString> r;
    for (const auto& linha : tabela)
        r.insert(U(linha[0]));
    return r;
}

}  // namespace

TEST(Tabelas, FormaEConsistencia)
{
    // These checks pin the order: AC first, SP at index 25 and EX last. The loop over the first 27
    // entries further down takes them to be the states, without EX.
    EXPECT_STREQ(ArrayOfUF.front(), "AC");
    EXPECT_STREQ(ArrayOfUF[25], "SP");
    EXPECT_STREQ(ArrayOfUF.back(), "EX");
    for (std::size_t i = 0; i < ArrayOfUF.size(); ++i)   // the first 28 destinations
        EXPECT_STREQ(ArrayOfUF[i], ArrayOfDestino[i]);

    // codes are unique in every table
    EXPECT_EQ(Codigos(ArrayOfCategoria).size(), 13);
    EXPECT_EQ(Codigos(ArrayOfGrupoProduto).size(), 18);
    EXPECT_EQ(Codigos(ArrayOfProduto).size(), 38);
    EXPECT_EQ(Codigos(ArrayOfProdutoANP).size(), 38);
    EXPECT_EQ(Codigos(ArrayOfProdutoReg45).size(), 34);
    EXPECT_EQ(Codigos(ArrayOfTipoFrete).size(), 6);

    // the informant categories are party categories with the same wording
    for (const auto& c : ArrayOfCategoriaCTB)
        EXPECT_EQ(GetDescCategoria(U(c[0])), U(c[1])) << c[0];

    // the ANP table holds the products of registers 45 and 47, word for word
    for (const auto& p : ArrayOfProdutoANP) {
        // Register 45 is searched first, so a code present in both registers takes its texts from
        // register 45.
        const QString codigo = U(p[0]);
        const auto* r45 = std::find_if(ArrayOfProdutoReg45.begin(), ArrayOfProdutoReg45.end(),
                                       [&](const auto& r) { return codigo == U(r[0]); });
        const auto* r47 = std::find_if(ArrayOfProdutoReg47.begin(), ArrayOfProdutoReg47.end(),
                                       [&](const auto& r) { return codigo == U(r[0]); });
        ASSERT_TRUE(r45 != ArrayOfProdutoReg45.end() || r47 != ArrayOfProdutoReg47.end()) << p[0];
        const auto& linha = r45 != ArrayOfProdutoReg45.end() ? *r45 : *r47;
        EXPECT_EQ(U(p[1]), U(linha[2])) << p[0];
        EXPECT_EQ(U(p[2]), U(linha[3])) << p[0];
        // The unit follows from column 3: KG only for GPN, L otherwise. For example, 210203004 has
        // group GPN (see GetGrupoProdutoANP below), so its unit must be KG.
        EXPECT_EQ(U(p[2]), U(p[3]) == u"GPN" ? u"KG" : u"L") << p[0];
    }
    // every group of the product tables is a known group
    const QSet<QString> grupos = Codigos(ArrayOfGrupoProduto);
    for (const auto& p : ArrayOfProduto)
        EXPECT_TRUE(grupos.contains(U(p[3]))) << p[0];
    // Register 45 rows always use litres. Columns 4 and 5 are either empty (first byte zero) or a
    // known group code.
    for (const auto& p : ArrayOfProdutoReg45) {
        EXPECT_STREQ(p[3], "L");
        for (const char* g : {p[4], p[5]})
            EXPECT_TRUE(*g == 0 || grupos.contains(U(g))) << p[0];
    }
}

TEST(Tabelas, TextosLiterais)
{
    EXPECT_EQ(U(ArrayOfGrupoProduto[4][1]), u"DIESEL ");   // trailing blank kept
    EXPECT_EQ(U(ArrayOfProdutoReg45[12][0]), u"820101033");
    // This description keeps its trailing blank; SelecionaProdutoReg45 at the end of the file
    // copies this same text into VarGlobal.
    EXPECT_EQ(U(ArrayOfProdutoReg45[12][2]), u"ÓLEO DIESEL B S10 - ADITIVADO ");
    // en dashes, not hyphens
    EXPECT_EQ(U(ArrayOfProduto[5][1]), u"ÓLEO DIESEL MARÍTIMO (DMA-MGO, DMB-MDO)\u2013Sem adição de B100");
    EXPECT_EQ(U(ArrayOfProdutoReg45[28][2]), u"ETANOL ANIDRO DE REFERÊNCIA \u2013 EAR");
    EXPECT_EQ(U(ArrayOfProduto[2][1]), u"GLP/GLN (até 13 kg)");
    EXPECT_EQ(U(ArrayOfCategoria[2][1]), u"CONSUMIDOR FINAL NÃO CONTRIBUINTE");
    EXPECT_EQ(U(ArrayOfProdutoReg47[0][2]), u"GLP/GLGN");
    EXPECT_STREQ(ArrayOfProdutoReg47[0][4], "");
    // The freight codes skip from 4 to 9. The loop relies on the six rows counted in the first
    // test.
    const char* frete[] = {"0", "1", "2", "3", "4", "9"};
    for (std::size_t i = 0; i < ArrayOfTipoFrete.size(); ++i)
        EXPECT_STREQ(ArrayOfTipoFrete[i][0], frete[i]);
    EXPECT_EQ(U(ArrayOfTipoFrete[1][1]), u"Contratação do Frete por conta do Destinatário (FOB)");
    EXPECT_EQ(U(ArrayOfTipoFrete[5][1]), u"Sem Ocorrência de Transporte");
}

TEST(UtilQN, EstadosECategorias)
{
    // IsUF ignores case but does not trim. EX counts as a state code, and an empty string is
    // rejected.
    EXPECT_TRUE(IsUF(QStringLiteral("ex")));
    EXPECT_TRUE(IsUF(QStringLiteral("Sp")));
    EXPECT_FALSE(IsUF(QStringLiteral(" SP")));
    EXPECT_FALSE(IsUF(QStringLiteral("XX")));
    EXPECT_FALSE(IsUF(QString()));

    // Category lookups are case-sensitive and do not trim. The index is the row position: ARM is
    // 0, VGL is 12, and a miss gives -1.
    EXPECT_TRUE(IsCategoria(QStringLiteral("DIS")));
    EXPECT_FALSE(IsCategoria(QStringLiteral("dis")));
    EXPECT_EQ(IndiceCategoria(QStringLiteral("ARM")), 0);
    EXPECT_EQ(IndiceCategoria(QStringLiteral("VGL")), 12);
    EXPECT_EQ(IndiceCategoria(QStringLiteral("DIS ")), -1);
    // Informant categories have their own indices, and ARM is not one of them.
    EXPECT_EQ(IndiceCategoriaInformante(QStringLiteral("TRR")), 2);
    EXPECT_EQ(IndiceCategoriaInformante(QStringLiteral("ARM")), -1);
    EXPECT_EQ(GetDescCategoria(QStringLiteral("USI")), u"USINA/DESTILARIA");
    EXPECT_EQ(GetDescricaoCategoria(QStringLiteral("USI")), u"USINA/DESTILARIA");
    EXPECT_EQ(GetDescCategoria(QStringLiteral("XYZ")), QString());

    // Unlike IsUF, GetNomeUF is case-sensitive ("sp" gives nothing), and EX has no name.
    EXPECT_EQ(GetNomeUF(QStringLiteral("SP")), u"São Paulo");
    EXPECT_EQ(GetNomeUF(QStringLiteral("MS")), u"Mato Grosso do Sul");
    EXPECT_EQ(GetNomeUF(QStringLiteral("TO")), u"Tocantins");
    EXPECT_EQ(GetNomeUF(QStringLiteral("EX")), QString());
    EXPECT_EQ(GetNomeUF(QString()), QString());
    EXPECT_EQ(GetNomeUF(QStringLiteral("sp")), QString());

    // Only the 27 states are looped over, so EX is left out. The count only demands that more than
    // one state has two different secretariat names, not that all do.
    int diferentes = 0;
    for (int i = 0; i < 27; ++i) {
        const QString uf = U(ArrayOfUF[std::size_t(i)]);
        EXPECT_FALSE(GetNomeSecretaria(uf).isEmpty()) << ArrayOfUF[std::size_t(i)];
        EXPECT_FALSE(GetNomeSecretariaPreview(uf).isEmpty()) << ArrayOfUF[std::size_t(i)];
        diferentes += GetNomeSecretaria(uf) != GetNomeSecretariaPreview(uf);
    }
    EXPECT_GT(diferentes, 1);
    EXPECT_EQ(GetNomeSecretaria(QStringLiteral("EX")), QString());
    EXPECT_EQ(GetNomeSecretariaPreview(QString()), QString());
}

// GetGrupoProduto takes the short codes and GetGrupoProdutoANP the nine-digit ones. A short code
// given to the ANP lookup finds nothing.
TEST(UtilQN, Produtos)
{
    EXPECT_EQ(GetGrupoProduto(QStringLiteral("64301")), u"S10");
    EXPECT_EQ(GetGrupoProduto(QStringLiteral("62456")), u"GSP");
    EXPECT_EQ(GetGrupoProduto(QStringLiteral("64440")), u"DSL");
    EXPECT_EQ(GetGrupoProduto(QStringLiteral("99610")), u"AEA");
    EXPECT_EQ(GetGrupoProduto(QStringLiteral(" 64301")), QString());   // no trimming
    EXPECT_EQ(GetGrupoProdutoANP(QStringLiteral("420105001")), u"DSL");
    EXPECT_EQ(GetGrupoProdutoANP(QStringLiteral("320102003")), u"GSP");
    EXPECT_EQ(GetGrupoProdutoANP(QStringLiteral("210203004")), u"GPN");
    EXPECT_EQ(GetGrupoProdutoANP(QStringLiteral("64301")), QString());

    // Each register lookup returns empty for a code belonging to the other register.
    EXPECT_EQ(GetSiglaProdutoReg45(QStringLiteral("420105001")), u"S10A");
    EXPECT_EQ(GetSiglaProdutoReg45(QStringLiteral("820101001")), u"B100");
    EXPECT_EQ(GetSiglaProdutoReg45(QStringLiteral("810102003")), u"EAC");
    EXPECT_EQ(GetSiglaProdutoReg45(QStringLiteral("210203001")), QString());
    EXPECT_EQ(GetSiglaProdutoReg47(QStringLiteral("210203005")), u"GPN");
    EXPECT_EQ(GetSiglaProdutoReg47(QStringLiteral("420105001")), QString());

    EXPECT_TRUE(IsProdutoBXD(QStringLiteral("64475")));
    EXPECT_TRUE(IsProdutoBXD(QStringLiteral("64440")));
    EXPECT_FALSE(IsProdutoBXD(QStringLiteral("64491")));
    EXPECT_TRUE(IsProdutoB100(QStringLiteral("64432")));
    EXPECT_FALSE(IsProdutoB100(QStringLiteral("64433")));
    // Only these exact upper-case group codes count; "gsl" and an empty string do not.
    for (const char* g : {"GSL", "GSP", "DSL", "S10"})
        EXPECT_TRUE(IsGasolinaOuDiesel(U(g))) << g;
    for (const char* g : {"GSC", "DSM", "gsl", ""})
        EXPECT_FALSE(IsGasolinaOuDiesel(U(g))) << g;

    // The full description is the code, a space, then the text. BXS and GLN have no entry.
    EXPECT_EQ(GetDescProduto(QStringLiteral("GSL")), u"GSL GASOLINA");
    EXPECT_EQ(GetDescProduto(QStringLiteral("OLB")), u"OLB ÓLEO LUBRIFICANTE");
    EXPECT_EQ(GetDescProduto(QStringLiteral("BXS")), QString());
    EXPECT_EQ(GetDescProduto(QStringLiteral("GLN")), QString());
    EXPECT_EQ(GetDescResumidaProduto(QStringLiteral("DSL")), u"DIESEL-BXD");
    EXPECT_EQ(GetDescResumidaProduto(QStringLiteral("AEA")), u"ÁLCOOL E.A.");
    EXPECT_EQ(GetDescResumidaProduto(QStringLiteral("GSC")), QString());
    EXPECT_EQ(GetDescResumidaProduto(QStringLiteral("B02")), u"BIO DSL 2%");
}

// Region 3 is also the result for EX, an empty string and lower-case "ba", so anything unmatched
// falls there.
TEST(UtilQN, RegioesEAliquotaInterestadual)
{
    const struct {
        const char* uf;
        int regiao;
    } regioes[] = {{"DF", 0}, {"MT", 0}, {"AC", 1}, {"TO", 1}, {"SE", 2}, {"PI", 2}, {"ES", 3},
                   {"SP", 3}, {"PR", 4}, {"SC", 4}, {"EX", 3}, {"", 3},  {"ba", 3}};
    for (const auto& r : regioes)
        EXPECT_EQ(RegiaoUF(U(r.uf)), r.regiao) << r.uf;

    // Direction matters: SP to BA gives 7 while BA to SP gives 12. Products 99610 and 64433 give 4
    // whatever the pair, and an empty product gives the same rate as 62154.
    const struct {
        const char *origem, *destino, *produto;
        double aliquota;
    } casos[] = {
        {"SP", "BA", "62154", 7},  {"SP", "ES", "62154", 7},  {"SP", "RJ", "62154", 12},
        {"BA", "SP", "62154", 12}, {"ES", "BA", "62154", 12}, {"EX", "BA", "62154", 7},
        {"RS", "AM", "62154", 7},  {"PR", "SC", "62154", 12}, {"GO", "BA", "62154", 12},
        {"SP", "EX", "62154", 12}, {"SP", "BA", "", 7},       {"BA", "SP", "99610", 4},
        {"SP", "BA", "64433", 4},  {"ES", "RJ", "99610", 4},  {"xx", "BA", "", 7},
    };
    for (const auto& c : casos)
        EXPECT_EQ(GetAliqInterestadual(U(c.origem), U(c.destino), U(c.produto)), c.aliquota)
            << c.origem << "->" << c.destino << " " << c.produto;
}

TEST(UtilQN, MascarasDeInscricao)
{
    EXPECT_EQ(GetMascaraIE(QStringLiteral("SP")), u"999.999.999.999;0;_");
    EXPECT_EQ(GetMascaraIE(QStringLiteral("PE")), u"99.9.999.9999999-9;0;_");
    EXPECT_EQ(GetMascaraIE(QStringLiteral("EX")), QString());

    const struct {
        const char *uf, *ie, *formatada;
    } casos[] = {
        {"BA", "12345678", "012.345.67-8"},     // eight BA characters get a leading zero
        {"BA", "123456789", "123.456.78-9"},
        {"ES", "12345678", "123.456.78-"},      // only BA is filled
        {"SP", " 110042490114 ", "110.042.490.114"},
        {"SP", "P011004243002", "P01.100.424.3002"},   // characters past the mask stay at the end
        {"AC", "0100482300112", "01.004.823/001-12"},
        {"MG", "0623079040081", "062.307904.0081"},
        {"PA", "159999995", "15-999999-5"},
        {"RJ", "1234567", "12.345.67-"},        // empty positions are blanks, then trimmed
        {"AL", "241234565", "241234565"},
        {"EX", " 123-4 ", "123-4"},             // no mask: the trimmed IE
        {"SP", "", ".   .   ."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataIE(U(c.uf), U(c.ie)), U(c.formatada)) << c.uf << " " << c.ie;
}

// With 0 in the second field, the value's characters fill the mask positions in turn. '_' and "##
// / ####" show blanks, '\\' escapes a literal, and '!' is not shown. With 1, or with no fields at
// all, the value comes back unchanged. Unfilled positions stay as blanks and, unlike FormataIE,
// are not trimmed.
TEST(MaskUtils, FormatMaskText)
{
    const struct {
        const char *mascara, *valor, *resultado;
    } casos[] = {
        {"99.999.999/9999-99;0", "12345678000195", "12.345.678/0001-95"},
        {"999.999.999-99;0", "12345678909", "123.456.789-09"},
        {"99999-999;0", "01310100", "01310-100"},
        {"99/9999;0;_", "062024", "06/2024"},
        {"## / ####;0;_", "062024", "06 / 2024"},
        {"!99\\-99;0", "1234", "12-34"},
        {"99_99;0", "1234", "12 34"},
        {"999-999;1;_", "123-456", "123-456"},   // literals saved: the value as it is
        {"999-999", "123456", "123456"},
        {"", "abc", "abc"},
        {"99-99;0", "1", "1 -  "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatMaskText(U(c.mascara), U(c.valor)), U(c.resultado)) << c.mascara;
}

// Names are trimmed and compared after ASCII upper-casing, so accented lower-case letters never
// match while the unaccented spelling does. The state code must match exactly in upper case, and a
// hyphenated spelling is not accepted.
TEST(UtilQN, MunicipiosDeAreaDeLivreComercio)
{
    const struct {
        const char *municipio, *uf;
        bool alc;
    } casos[] = {
        {"Manaus", "AM", true},          {" manaus  ", "AM", true},
        {"MANAUS", "AC", false},         {"MANAUS", "am", false},
        {"Brasiléia", "AC", false},      // é stays lower case
        {"BRASILÉIA", "AC", true},       {"brasileia", "AC", true},
        {"Macapá", "AP", false},         {"MACAPÁ", "AP", true},  {"macapa", "AP", true},
        {"Guajaramirim", "RO", true},    {"GUAJARA-MIRIM", "RO", false},
        {"Boa Vista", "RR", true},       {"Bonfim", "RR", true},  {"Santana", "AP", true},
        {"Rio Preto da Eva", "AM", true}, {"Presidente Figueiredo", "AM", true},
        {"Tabatinga", "AM", true},       {"Epitaciolândia", "AC", false},
        {"EPITACIOLÂNDIA", "AC", true},  {"Cruzeiro do Sul", "AC", true},
        {"Cruzeiro do Sul", "RS", false}, {"", "AM", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IsMunicipioALC(U(c.municipio), U(c.uf)), c.alc) << c.municipio << " " << c.uf;
}

// The folder is looked up under the test tree's root. With no files there, even SP gets an empty
// result.
TEST(UtilQN, ArquivoDoBrasao)
{
    TArvoreTeste arvore;
    ASSERT_TRUE(arvore.Valida());
    EXPECT_EQ(GetArquivoBrasao(QStringLiteral("SP")), QString());

    const QString pasta = arvore.Raiz() + "brasao/";
    ASSERT_TRUE(QDir().mkpath(pasta));
    // A fatal assertion inside this lambda only returns from the lambda, so a failed open marks
    // the test failed while the test goes on.
    const auto cria = [](const QString& nome) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    cria(pasta + "brbrasil.jpg");
    cria(pasta + "SPbrasao.jpg");
    EXPECT_EQ(GetArquivoBrasao(QStringLiteral("SP")), pasta + "SPbrasao.jpg");
    EXPECT_EQ(GetArquivoBrasao(QStringLiteral("RJ")), pasta + "brbrasil.jpg");

    // only a state code names a file: other text falls back to the national one
    QDir(arvore.Raiz()).mkpath("outra");
    cria(arvore.Raiz() + "outra/brasao.jpg");
    // Plain concatenation would give pasta + "../outra/brasao.jpg", the file created just above,
    // yet the national file is returned.
    EXPECT_EQ(GetArquivoBrasao(QStringLiteral("../outra/")), pasta + "brbrasil.jpg");
}

// The code is trimmed before lookup. A match copies code, description and unit into VarGlobal and
// sets SelecionouProduto.
TEST(UtilQN, SelecionaProdutoReg45)
{
    ZeraVarGlobal();
    EXPECT_TRUE(SelecionaProdutoReg45(QStringLiteral(" 820101033 ")));
    EXPECT_EQ(VarGlobal.produto, u"820101033");
    EXPECT_EQ(VarGlobal.descricao, u"ÓLEO DIESEL B S10 - ADITIVADO ");
    EXPECT_EQ(VarGlobal.unidade, u"L");
    EXPECT_TRUE(VarGlobal.SelecionouProduto);

    // The flag is cleared by hand so the failing calls can show they never set it; they also leave
    // the earlier fields as they were.
    VarGlobal.SelecionouProduto = false;
    EXPECT_FALSE(SelecionaProdutoReg45(QStringLiteral("210203001")));   // register 47
    EXPECT_FALSE(SelecionaProdutoReg45(QString()));
    EXPECT_EQ(VarGlobal.produto, u"820101033");
    EXPECT_FALSE(VarGlobal.SelecionouProduto);
    // Leaves VarGlobal blank for any later test that shares it.
    ZeraVarGlobal();
}
