/*
 * Prints annex VI-M in the fixed order of Quadros. Quadros 1 and 2 are label-value lists from
 * single rows. Quadro 3 and its per-state parts 3.1 and 3.2 are product tables. Quadros 4 to 15
 * come from TBA6MQ4, filtered by TAG and, for some, by QUADRO. Each of those quadros is a TMembroC
 * constant printed by QuadroC, whose flags give it its own breaks, rules and empty form. The pairs
 * 4.1.2 and 7.1.2 run QuadroC for QUADRO 21 and 22 into one sum, which QuadroPar prints.
 */
#include "QNClaViewA6M.h"

#include "QNMaskUtils.h"
#include "QNString.h"

#include <QSet>

namespace {

const int LarguraP = 133;  // product quadros
const int LarguraC = 113;  // counterpart quadros

// Quadro 2 value line: a bar at 123 and the value at 125, under the header's VALOR (R$).
QString LinhaValor(const QString& texto, double valor)
{
    return TLinhaRel(texto).Barra(123).Valor(125, MascVlrLM, valor);
}

// The four totalled product columns. Soma adds field by field, so a default object serves as the
// zero row for empty tables and as the start of each total.
struct TQtdIcms {
    double Qtd = 0, Cob = 0, Ret = 0, Total = 0;
    void Soma(const TQtdIcms& o)
    {
        Qtd += o.Qtd;
        Cob += o.Cob;
        Ret += o.Ret;
        Total += o.Total;
    }
};

TQtdIcms ValoresProduto(const TDataSet& r)
{
    auto f = [&r](const char* c) { return r.FieldByName(QLatin1String(c)).AsFloat(); };
    // Fields map in brace order: QTD, ICMSCOB, ICMSRET and TOTALICMS go into Qtd, Cob, Ret and
    // Total.
    return {f("QTD"), f("ICMSCOB"), f("ICMSRET"), f("TOTALICMS")};
}

// Product columns: the quantity at 52 with the quantity mask, then money at 74, 95 and 116, each
// after its bar.
QString LinhaProduto(const QString& texto, const TQtdIcms& v)
{
    return TLinhaRel(texto)
        .Barra(50)
        .Valor(52, MascQtdLM, v.Qtd)
        .Barra(72)
        .Valor(74, MascVlrLM, v.Cob)
        .Barra(93)
        .Valor(95, MascVlrLM, v.Ret)
        .Barra(114)
        .Valor(116, MascVlrLM, v.Total);
}

QString CabecalhoProduto()
{
    // The header uses a tab plus 41 spaces, while the rows use the fixed bar columns of
    // LinhaProduto.
    return QStringLiteral("Produto") + u'\t' + QString(41, u' ') +
           QStringLiteral("|       Quantidade BC |       ICMS Cobrado |        ICMS Retido |      Total do ICMS");
}

// Counterpart column headers: H1 to repass, H2 with the authorization reference, H3 to provision,
// H4 to deduct, H5 to reimburse, and H6 with UF and state registration.
const QString H1 = QStringLiteral("CNPJ                | Razão Social                                                 | Mês/Ano |    ICMS a Repassar");
const QString H2 = QStringLiteral("CNPJ                | Razão Social                                                 | Mês/Ano |    ICMS a Repassar | Ref. Ofício Autorização");
const QString H3 = QStringLiteral("CNPJ                | Razão Social                                                 | Mês/Ano | ICMS a Provisionar");
const QString H4 = QStringLiteral("CNPJ                | Razão Social                                                 | Mês/Ano |     ICMS a Deduzir");
const QString H5 = QStringLiteral("CNPJ                | Razão Social                                                 | Mês/Ano |   ICMS a Ressarcir");
const QString H6 = QStringLiteral("UF | CNPJ                | Inscrição Estadual  | Razão Social                                                  | Mês/Ano |   ICMS a Ressarcir");

// A line of a counterpart quadro's header: a text, or a rule (null).
using TCab = QList<const char16_t*>;

// Shapes QuadroC prints for an empty quadro. E0 stays on the page and closes with the closing
// total only. E1 to E3 start a page and print a zero Total: E1 has no closing total, and E2 drops
// the rule before Total. Nenhum checks room for 3 lines, then prints the closing total.
enum class TVazio { E0, E1, E2, E3, Nenhum };

} // namespace

// One counterpart quadro described as data. The constants are initialized by position, so a new
// field must go at the end with a default, or every constant below shifts.
struct TClaViewA6M::TMembroC {
    const char* Tag;
    const char* Quadro;          // the QUADRO filter; null for none
    TCab Cabecalho;              // after the first rule
    const char16_t* Prefixo;     // state line; null for none
    // Points at one of H1 to H6.
    const QString* Colunas;
    // Before the first state, QuadroC starts a new page when Falta(N) holds.
    int N;                       // room of the first state
    TVazio Vazio;
    const char16_t* Fechamento;  // closing label
    int LarguraCab = LarguraC;   // the header's rules
    bool Extemporaneo = false;   // COMUNICREF at 117
    bool Barra115 = false;       // "|" at 115 in the total lines
    bool NovaPagina = false;     // a new page before the first state whatever the room
    bool BrancoAposPagina = false;
    bool BrancoFinal = false;
    // Rule width of the empty shapes; only M92 changes it, to 156.
    int LarguraVazio = LarguraC;
};

namespace {

using TM = TClaViewA6M::TMembroC;

// Fields after the closing label, in order: LarguraCab, Extemporaneo, Barra115, NovaPagina,
// BrancoAposPagina, BrancoFinal. Here only BrancoFinal is set, which adds a blank line after the
// quadro. QUADRO "1" keeps out the 4.1.2 rows.
const TM M411 = {"A6MQ41", "1",
                 {u"QUADRO 4 - REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs E DISTRIBUIDORES DE GÁS", nullptr,
                  u"4.1 - OPERAÇÕES COM IMPOSTO COBRADO POR TRIBUTAÇÃO MONOFÁSICA PELO ESTABELECIMENTO DO EMITENTE", nullptr,
                  u"4.1.1 - REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs", nullptr},
                 u"Unidade Federada de Origem (a Deduzir): ", &H1, 12, TVazio::E0,
                 u"Total (a transportar para o sub item 1.1.2)", LarguraC, false, false, false, false, true};
const TM M42 = {"A6MQ42", nullptr,
                {u"4.2 - OPERAÇÕES COM IMPOSTO COBRADO POR TRIBUTAÇÃO MONOFÁSICA POR OUTROS CONTRIBUINTES",
                 u"REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs", nullptr},
                u"Unidade Federada (a Deduzir): ", &H1, 9, TVazio::E1, u"Total (a transportar para o sub item 2.1)"};
// Extemporaneous members widen the header rules to 156 for the reference column. M43 also sets
// Barra115, so its total lines end with a bar at 115.
const TM M43 = {"A6MQ43", nullptr, {u"4.3 - RELATÓRIOS EXTEMPORÂNEOS", nullptr}, u"Unidade Federada (a Deduzir): ", &H2, 8,
                TVazio::E2, u"Total (a transportar para o sub item 1.1.4)", 156, true, true};
const TM M5 = {"A6MQ5", nullptr, {u"5 - REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES", nullptr},
               u"Unidade Federada de Origem (a Deduzir): ", &H3, 8, TVazio::E1, u"Total (a transportar para o sub item 2.2)"};
const TM M61 = {"A6MQ61", nullptr,
                {u"QUADRO 6 - REPASSE SOBRE BIOCOMBUSTÍVEIS OU GLGNn", nullptr,
                 u"6.1 - REPASSE DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn DECORRENTE DE AJUSTES DE REPARTIÇÃO DE RECEITA", nullptr},
                nullptr, &H1, 8, TVazio::E3, u"Total (a transportar para o sub item 1.1.5)"};
// M62 has no bar at 115, but it prints a blank line after a page break before its first state.
const TM M62 = {"A6MQ62", nullptr, {u"6.2 - RELATÓRIOS EXTEMPORÂNEOS", nullptr}, u"Unidade Federada (a Deduzir): ", &H2, 8,
                TVazio::E2, u"Total (a transportar para o sub item 1.1.6)", 156, true, false, false, true};
// NovaPagina is set, so 7.1.1 starts a new page whenever it has rows.
const TM M711 = {"A6MQ71", "1",
                 {u"QUADRO 7 - DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs E DISTRIBUIDORES DE GÁS", nullptr,
                  u"7.1 - OPERAÇÕES COM IMPOSTO COBRADO POR TRIBUTAÇÃO MONOFÁSICA PELO ESTABELECIMENTO DO EMITENTE", nullptr,
                  u"7.1.1 - DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs", nullptr},
                 u"Unidade Federada (a Deduzir): ", &H4, 12, TVazio::E2, u"Total (a transportar para o sub item 1.2.1)",
                 LarguraC, false, false, true};
const TM M72 = {"A6MQ72", nullptr,
                {u"7.2 - OPERAÇÕES COM IMPOSTO COBRADO POR TRIBUTAÇÃO MONOFÁSICA POR OUTROS CONTRIBUINTES",
                 u"DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE COMBUSTÍVEIS/TRRs", nullptr},
                u"Unidade Federada de Destino (a Provisionar): ", &H3, 9, TVazio::E2, u"Total (a transportar para o sub item 1.2.6)"};
const TM M73 = {"A6MQ73", nullptr, {u"7.3 - RELATÓRIOS EXTEMPORÂNEOS", nullptr}, u"Unidade Federada (a repassar): ", &H2, 8,
                TVazio::E3, u"Total (a transportar para o sub item 1.2.3)", 156, true};
const TM M8 = {"A6MQ8", nullptr, {u"8 - DEDUÇÃO POR OPERAÇÕES REALIZADAS POR IMPORTADORES", nullptr},
               u"Unidade Federada de Destino (a Provisionar): ", &H3, 9, TVazio::E3, u"Total (a transportar para o sub item 1.2.7)"};
const TM M91 = {"A6MQ91", nullptr,
                {u"QUADRO 9 - DEDUÇÃO SOBRE BIOCOMBUSTÍVEIS OU GLGNn", nullptr,
                 u"9.1 - DEDUÇÃO DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn DECORRENTE DE AJUSTES DE REPARTIÇÃO DE RECEITA", nullptr},
                u"Unidade Federada (a repassar): ", &H4, 12, TVazio::E3, u"Total (a transportar para o sub item 1.2.4)"};
// Also widens the empty shape's rules to 156.
const TM M92 = {"A6MQ92", nullptr, {u"9.2 - RELATÓRIOS EXTEMPORÂNEOS", nullptr}, u"Unidade Federada (a Repassar): ", &H2, 9,
                TVazio::E3, u"Total (a transportar para o sub item 1.2.5)", 156, true, true, false, false, false, 156};
// Quadros 10 to 13 share H5, room 6 and shape E2. They differ only in tag, title and label.
const TM M10 = {"A6MQ10", nullptr, {u"QUADRO 10 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A DISTRIBUIDORAS", nullptr}, nullptr, &H5, 6,
                TVazio::E2, u"Total (a transportar para o sub item 1.2.9)"};
const TM M11 = {"A6MQ11", nullptr, {u"QUADRO 11 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A TRRs", nullptr}, nullptr, &H5, 6,
                TVazio::E2, u"Total (a transportar para o sub item 1.2.10)"};
const TM M12 = {"A6MQ12", nullptr, {u"QUADRO 12 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A IMPORTADORES", nullptr}, nullptr, &H5, 6,
                TVazio::E2, u"Total (a transportar para o sub item 1.2.11)"};
const TM M13 = {"A6MQ13", nullptr, {u"QUADRO 13 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A OUTROS CONTRIBUINTES", nullptr}, nullptr,
                &H5, 6, TVazio::E2, u"Total (a transportar para o sub item 1.2.12)"};
// M14 and M15 use H6 and header rules of 141. When empty, they print only their closing total,
// after a room check.
const TM M14 = {"A6MQ14", nullptr,
                {u"QUADRO 14 - DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA",
                 u"(§ 6º da Cláusula Décima Sexta do Convênio ICMS 199/2022)", nullptr},
                nullptr, &H6, 7, TVazio::Nenhum, u"Total (a transportar para o sub item 1.3.1)", 141};
const TM M15 = {"A6MQ15", nullptr,
                {u"QUADRO 15 - DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA",
                 u"(§ 6º da Cláusula Décima Sexta do Convênio ICMS 199/2022)", nullptr},
                nullptr, &H6, 7, TVazio::Nenhum, u"Total (a transportar para o sub item 1.3.2)", 141};

// The sub-quadros of the pairs 4.1.2 and 7.1.2: shape C under a header of
// their own, room 10 for the first state of each.
struct TPar {
    const char* Tag;
    const char16_t *Titulo, *Sub21, *Sub22, *Prefixo, *Soma;
    const QString* Colunas;
    // Set only for 7.1.2, where an empty sub-quadro starts a new page.
    bool NovaPaginaVazio;
};
const TPar P412 = {"A6MQ41",
                   u"4.1.2 - REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORES DE GÁS",
                   u"4.1.2.1 - REPASSES EM FAVOR DA UF DE ORIGEM DO GLGN",
                   u"4.1.2.2 - REPASSES EM FAVOR DA UF DE DESTINO DO GLP/GLGN",
                   u"Unidade Federada (a Deduzir): ",
                   u"Total 4.1.2.1 + 4.1.2.2 (a transportar para o sub item 1.1.3)",
                   &H1, false};
const TPar P712 = {"A6MQ71",
                   u"7.1.2 - DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORES DE GÁS",
                   u"7.1.2.1 \u2013 DEDUÇÕES DE ICMS A REPASSAR EM FAVOR DA UF DE ORIGEM DO GLGN",
                   u"7.1.2.2 \u2013 DEDUÇÕES DE ICMS A REPASSAR EM FAVOR DA UF DE DESTINO DO GLP/GLGN",
                   u"Unidade Federada (a repassar): ",
                   u"Total 7.1.2.1 + 7.1.2.2 (a transportar para o sub item 1.2.2)",
                   &H4, true};

} // namespace

void TClaViewA6M::Quadros()
{
    // The order here is the print order. QuadroPar(false) must follow M411 and QuadroPar(true)
    // must follow M711, since they print 4.1.2 and 7.1.2 inside those quadros.
    Quadro1();
    Quadro2();
    Quadro3();
    Quadro3UF(false);
    Quadro3UF(true);
    QuadroC(M411);
    QuadroPar(false);
    for (const TM* m : {&M42, &M43, &M5, &M61, &M62, &M711})
        QuadroC(*m);
    QuadroPar(true);
    for (const TM* m : {&M72, &M73, &M8, &M91, &M92, &M10, &M11, &M12, &M13, &M14, &M15})
        QuadroC(*m);
    // The footer is printed once, after the last quadro.
    Rel().Report().PrintRodapeQuarn();
}

void TClaViewA6M::Quadro1()
{
    AbreQuadro(FQry, QStringLiteral("TBA6MQ1"));
    // With no row in TBA6MQ1, quadro 1 is left out without any message, and the report goes on.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    FQry.First();
    Rel().Linha();
    Rel().Regra(142);
    Rel().Linha(QStringLiteral("QUADRO 1 - APURAÇÃO DO ICMS DEVIDO                                                                                        |         VALOR (R$)"));
    Rel().Regra(142);
    // Values at 125 after a bar at 123, matching the header line above.
    LinhasValor({
        {u"1.1     VALOR DEVIDO POR OPERAÇÕES COM IMPOSTO COBRADO POR TRIBUTAÇÃO MONOFÁSICA", "VLR11"},
        {u"1.1.1   ICMS SOBRE OPERAÇÕES POR TRIBUTAÇÃO MONOFÁSICA PRÓPRIAS E RETIDAS (QUADRO 3)", "VLR111"},
        {u"1.1.1.2 ICMS SOBRE OPERAÇÕES COM GLGN DEVIDO A UF DE ORIGEM (QUADRO 3.1)", "VLR1112"},
        {u"1.1.2   REPASSE DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 4.1.1)", "VLR112"},
        {u"1.1.3   REPASSE DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE GÁS (QUADRO 4.1.2)", "VLR113"},
        {u"1.1.4   REPASSE DE ICMS DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 4.3)", "VLR114"},
        {u"1.1.5   REPASSE DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn DECORRENTE DE AJUSTES DE REPARTIÇÃO DE RECEITA (QUADRO 6.1)", "VLR115"},
        {u"1.1.6   REPASSE DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn (AJUSTES) DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 6.2)", "VLR116"},
        {u"1.1.7   SUB-TOTAL (1.1.1+1.1.1.2 + 1.1.2.1 + 1.1.2.2 + 1.1.3 + 1.1.4 + 1.1.5 + 1.1.6)", "VLR117"},
        {u"1.2     DEDUÇÃO", "VLR12"},
        {u"1.2.0.1 DEDUÇÃO DE ICMS SOBRE OPERAÇÕES COM GLGN DEVIDO A UF DE ORIGEM (QUADRO 3.2)", "VLR1201"},
        {u"1.2.1   DEDUÇÃO DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs A SER REPASSADO A OUTRAS UFs (QUADRO 7.1.1)", "VLR121"},
        {u"1.2.2   DEDUÇÃO DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS DE GÁS (QUADRO 7.1.2)", "VLR122"},
        {u"1.2.3   DEDUÇÃO DE ICMS DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 7.3)", "VLR123"},
        {u"1.2.4   DEDUÇÃO DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn DECORRENTE DE AJUSTES DE REPARTIÇÃO DE RECEITA (QUADRO 9.1)", "VLR124"},
        {u"1.2.5   DEDUÇÃO DE ICMS SOBRE BIOCOMBUSTÍVEIS OU GLGNn (AJUSTES) DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 9.2)", "VLR125"},
        {u"1.2.6   PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 7.2)", "VLR126"},
        {u"1.2.7   PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 8)", "VLR127"},
        {u"1.2.8   SUB-TOTAL DAS DEDUÇÕES (1.2.0.1+1.2.1 + 1.2.2 + 1.2.3 + 1.2.4 + 1.2.5 + 1.2.6 + 1.2.7)", "VLR128"},
        {u"1.2.9   ICMS RESSARCIDO A DISTRIBUIDORAS (QUADRO 10)", "VLR129"},
        {u"1.2.10  ICMS RESSARCIDO A TRRs (QUADRO 11)", "VLR1210"},
        {u"1.2.11  ICMS RESSARCIDO A IMPORTADORES (QUADRO 12)", "VLR1211"},
        {u"1.2.12  ICMS RESSARCIDO A OUTROS CONTRIBUINTES (QUADRO 13)", "VLR1212"},
        {u"1.2.13  SUB-TOTAL DOS RESSARCIMENTOS (1.2.9 + 1.2.10 + 1.2.11 + 1.2.12)", "VLR1213"},
        {u"1.3     ICMS DEVIDO [1.1.7 - (1.2.8 + 1.2.13)]", "VLR13"},
        {u"1.3.1   DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA (QUADRO 14)", "VLR131"},
        {u"1.3.2   DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA (QUADRO 15)", "VLR132"},
        {u"1.3.3   ICMS A RECOLHER (1.3 - 1.3.1) ou (1.3 + 1.3.2)", "VLR133"},
    }, 123, 125, MascVlrLM);
    Rel().Regra(142);
    FQry.Close();
}

void TClaViewA6M::Quadro2()
{
    double v[3] = {0, 0, 0};
    AbreQuadro(FQry, QStringLiteral("TBA6MQ2"));
    // The zeros print when TBA6MQ2 is empty.
    if (!FQry.IsEmpty()) {
        FQry.First();
        for (int i = 0; i < 3; ++i)
            v[i] = FQry.FieldByName(QStringLiteral("VLR2%1").arg(i + 1)).AsFloat();
    }
    FQry.Close();
    Rel().Linha();
    Rel().Regra(142);
    Rel().Linha(QStringLiteral("QUADRO 2 - APURAÇÃO DO ICMS PROVISIONADO                                                                                  |         VALOR (R$)"));
    Rel().Regra(142);
    Rel().Linha(LinhaValor(QStringLiteral("2.1 ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 4.2)"), v[0]));
    Rel().Linha(LinhaValor(QStringLiteral("2.2 ICMS SOBRE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 5)"), v[1]));
    Rel().Linha(LinhaValor(QStringLiteral("2.3 ICMS PROVISIONADO (2.1 + 2.2) "), v[2]));
    Rel().Regra(142);
}

void TClaViewA6M::Quadro3()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().Regra(LarguraP);
    Rel().Negrito(QStringLiteral("QUADRO 3 - OPERAÇÕES REALIZADAS PELO EMITENTE DO RELATÓRIO"));
    Rel().Regra(LarguraP);
    Rel().Linha(CabecalhoProduto());
    Rel().Regra(LarguraP);
    // All four columns are totalled. With no rows, the total line shows zeros.
    TQtdIcms total;
    AbreQuadro(FQry, QStringLiteral("TBA6MQ3"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const TQtdIcms v = ValoresProduto(FQry);
        Rel().Linha(LinhaProduto(FQry.FieldByName(QStringLiteral("PRODUTO")).AsString(), v));
        total.Soma(v);
    }
    FQry.Close();
    Rel().Regra(LarguraP);
    Rel().Linha(LinhaProduto(QStringLiteral("TotalL (a transportar para o sub item 1.1.1) "), total));
    Rel().Regra(LarguraP);
}

void TClaViewA6M::Quadro3UF(bool q32)
{
    const QString titulo =
        q32 ? QStringLiteral("QUADRO 3.2 - DEDUÇÃO POR OPERAÇÕES COM GLGN REALIZADAS PELO EMITENTE DO RELATÓRIO COM IMPOSTO DEVIDO A UF DE ORIGEM")
            : QStringLiteral("QUADRO 3.1 - OPERAÇÕES COM GLGN REALIZADAS PELO EMITENTE DO RELATÓRIO COM IMPOSTO DEVIDO A UF DE ORIGEM");
    const QString prefixo = q32 ? QStringLiteral("UNIDADE FEDERADA (A REPASSAR): ") : QStringLiteral("UNIDADE FEDERADA (A DEDUZIR): ");
    const QString fechamento = q32 ? QStringLiteral("Total (a transportar para o sub-item 1.2.0.1) ")
                                   : QStringLiteral("Total (a transportar para o sub-item  1.1.1.2) ");
    // For 3.2 the empty label is the closing label. For 3.1 it is a variant with one space after
    // "sub-item" instead of two.
    const QString vazio = q32 ? fechamento : QStringLiteral("Total (a transportar para o sub-item 1.1.1.2) ");
    // The title prints only with the first header. Later headers, after a break or for the next
    // state, show only the state and the columns.
    bool comTitulo = true;
    auto cabecalho = [&](const QString& uf) {
        Rel().Linha();
        Rel().Regra(LarguraP);
        if (comTitulo) {
            Rel().Negrito(titulo);
            Rel().Regra(LarguraP);
            comTitulo = false;
        }
        Rel().Linha(prefixo + uf);
        Rel().Regra(LarguraP);
        Rel().Linha(CabecalhoProduto());
        Rel().Regra(LarguraP);
    };
    const QString tabela = q32 ? QStringLiteral("TBA6MQ32") : QStringLiteral("TBA6MQ31");
    AbreQuadro(FQry, tabela);
    QStringList ufs;
    // The first pass collects the distinct states and sorts them. Each state then rescans the
    // whole query, so rows print grouped by state in alphabetical order, whatever the query order.
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        ufs << FQry.FieldByName(QStringLiteral("UF")).AsString();
    ufs.removeDuplicates();
    ufs.sort();
    // With no rows, a header with a blank state and one zero total line stand for the quadro.
    if (ufs.isEmpty()) {
        FQry.Close();
        cabecalho({});
        Rel().Linha(LinhaProduto(vazio, {}));
        Rel().Regra(LarguraP);
        Rel().Linha();
        return;
    }
    TQtdIcms quadro;
    for (const QString& uf : ufs) {
        TQtdIcms estado;
        cabecalho(uf);
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (FQry.FieldByName(QStringLiteral("UF")).AsString() != uf)
                continue;
            // Checked before each row. A break reprints the state header without the title.
            if (Falta(1)) {
                Rel().NovaPagina();
                cabecalho(uf);
            }
            const TQtdIcms v = ValoresProduto(FQry);
            Rel().Linha(LinhaProduto(FQry.FieldByName(QStringLiteral("PRODUTO")).AsString(), v));
            estado.Soma(v);
        }
        Rel().Regra(LarguraP);
        Rel().Linha(LinhaProduto(QStringLiteral("Soma "), estado));
        Rel().Regra(LarguraP);
        // Example: states totalling 10.00 and 5.00 in the ICMS column give 15.00 in the closing
        // line.
        quadro.Soma(estado);
    }
    FQry.Close();
    Rel().Regra(LarguraP);
    Rel().Linha(LinhaProduto(fechamento, quadro));
    Rel().Regra(LarguraP);
    Rel().Linha();
}

// A non-null par means the call is half of a pair. The quadro's total is added to *par, and the
// closing lines are left to QuadroPar.
void TClaViewA6M::QuadroC(const TMembroC& m, double* par)
{
    // The state being printed, so quebra can redraw the header for the right state.
    QString estado;
    auto cabecalho = [&](const QString& uf) {
        Rel().Regra(m.LarguraCab);
        for (const char16_t* l : m.Cabecalho) {
            if (l)
                Rel().Negrito(QString::fromUtf16(l));
            else
                Rel().Regra(m.LarguraCab);
        }
        if (m.Prefixo) {
            Rel().Linha(QString::fromUtf16(m.Prefixo) + uf);
            Rel().Regra(m.LarguraCab);
        }
        Rel().Linha(*m.Colunas);
        Rel().Regra(m.LarguraCab);
    };
    // Breaks the page when Falta(n) holds and redraws the full header, titles included, for the
    // current state.
    auto quebra = [&](int n) {
        if (Falta(n)) {
            Rel().NovaPagina();
            cabecalho(estado);
        }
    };
    // Totals place the value at 96, under the rows' ICMS column. Barra115 adds the bar that closes
    // the reference column.
    auto total = [&](const QString& rotulo, double valor) {
        TLinhaRel l(rotulo);
        l.Barra(94).Valor(96, MascVlrLM, valor);
        if (m.Barra115)
            l.Barra(115);
        Rel().Linha(l);
    };
    auto fechamento = [&](double valor, int largura) {
        Rel().Regra(largura);
        total(QString::fromUtf16(m.Fechamento), valor);
        Rel().Regra(largura);
    };

    // TAG and QUADRO are compared trimmed, so padded values in the table still match.
    QString filtro = QStringLiteral(" AND TRIM(TAG) = :TAG");
    TListaParams params{{QStringLiteral("TAG"), QString::fromLatin1(m.Tag)}};
    if (m.Quadro) {
        filtro += QStringLiteral(" AND TRIM(QUADRO) = :QUADRO");
        params << qMakePair(QStringLiteral("QUADRO"), TValor(QString::fromLatin1(m.Quadro)));
    }
    AbreQuadro(FQry, QStringLiteral("TBA6MQ4"), QStringLiteral("TBA6MQ4.CNPJ"), filtro, params);
    QStringList ufs;
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        ufs << FQry.FieldByName(QStringLiteral("UF")).AsString();
    ufs.removeDuplicates();
    ufs.sort();

    // An empty quadro prints the shape chosen by m.Vazio and returns. LarguraVazio sets its rule
    // width, except for Nenhum, which uses LarguraC.
    if (ufs.isEmpty()) {
        FQry.Close();
        switch (m.Vazio) {
        case TVazio::E0:
            Rel().Linha();
            cabecalho({});
            fechamento(0, m.LarguraVazio);
            break;
        case TVazio::E1:
        case TVazio::E2:
        case TVazio::E3:
            Rel().NovaPagina();
            Rel().Linha();
            cabecalho({});
            if (m.Vazio != TVazio::E2)
                Rel().Regra(m.LarguraVazio);
            total(QStringLiteral("Total"), 0);
            Rel().Regra(m.LarguraVazio);
            if (m.Vazio != TVazio::E1)
                fechamento(0, m.LarguraVazio);
            break;
        case TVazio::Nenhum:
            quebra(3);
            fechamento(0, LarguraC);
            break;
        }
        return;
    }

    double quadro = 0;
    bool primeiro = true;
    for (const QString& uf : ufs) {
        double soma = 0;
        estado = uf;
        // Only the first state can force a new page, through NovaPagina or Falta(m.N). After that,
        // room is handled by quebra on each row.
        if (primeiro && (m.NovaPagina || Falta(m.N))) {
            Rel().NovaPagina();
            if (m.BrancoAposPagina)
                Rel().Linha();
        }
        primeiro = false;
        cabecalho(uf);
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (FQry.FieldByName(QStringLiteral("UF")).AsString() != uf)
                continue;
            quebra(1);
            const double vlr = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
            // Each row holds the CNPJ, the name, the month/year reference and the value at 96.
            // Extemporaneous members add COMUNICREF after a bar at 115.
            TLinhaRel l(FormatMaskText(MascCNPJM, FQry.FieldByName(QStringLiteral("CNPJ")).AsString()));
            l.Barra(21)
                .Em(23, FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString())
                .Barra(84)
                .Em(86, FormatMaskText(QStringLiteral("99/9999;0"), FQry.FieldByName(QStringLiteral("MESANOREF")).AsString()))
                .Barra(94)
                .Valor(96, MascVlrLM, vlr);
            if (m.Extemporaneo)
                l.Barra(115).Em(117, FQry.FieldByName(QStringLiteral("COMUNICREF")).AsString());
            Rel().Linha(l);
            soma += vlr;
        }
        // Room for the state's rule, total and rule.
        quebra(3);
        Rel().Regra(LarguraC);
        total(QStringLiteral("Total"), soma);
        Rel().Regra(LarguraC);
        quadro += soma;
    }
    FQry.Close();
    // In a pair, the state totals still print here, but the closing total is skipped.
    if (par) {
        *par += quadro;
        return;
    }
    quebra(3);
    fechamento(quadro, LarguraC);
    if (m.BrancoFinal)
        Rel().Linha();
}

void TClaViewA6M::QuadroPar(bool q712)
{
    const TPar& p = q712 ? P712 : P412;
    double soma = 0;
    QString estado;  // the last state printed
    auto cabecalho = [&](const char16_t* subtitulo, const QString& uf) {
        Rel().Regra(LarguraC);
        Rel().Negrito(QString::fromUtf16(p.Titulo));
        Rel().Regra(LarguraC);
        Rel().Negrito(QString::fromUtf16(subtitulo));
        Rel().Regra(LarguraC);
        Rel().Linha(QString::fromUtf16(p.Prefixo) + uf);
        Rel().Regra(LarguraC);
        Rel().Linha(*p.Colunas);
        Rel().Regra(LarguraC);
    };
    // Runs sub-quadro 21, then 22. The UFs are read here only to see whether the sub-quadro is
    // empty; QuadroC reads them again.
    for (const char* quadro : {"21", "22"}) {
        const QString sub = QLatin1String(quadro);
        const char16_t* subtitulo = sub == u"21" ? p.Sub21 : p.Sub22;
        AbreQuadro(FQry, QStringLiteral("TBA6MQ4"), QStringLiteral("TBA6MQ4.CNPJ"),
                   QStringLiteral(" AND TRIM(TAG) = :TAG AND TRIM(QUADRO) = :QUADRO"),
                   {{QStringLiteral("TAG"), QString::fromLatin1(p.Tag)}, {QStringLiteral("QUADRO"), sub}});
        QStringList ufs;
        for (FQry.First(); !FQry.Eof(); FQry.Next())
            ufs << FQry.FieldByName(QStringLiteral("UF")).AsString();
        FQry.Close();
        // An empty sub-quadro prints its own header with a blank state and a zero Total, and adds
        // nothing to soma.
        if (ufs.isEmpty()) {
            if (p.NovaPaginaVazio)
                Rel().NovaPagina();
            Rel().Linha();
            cabecalho(subtitulo, {});
            Rel().Linha(TLinhaRel(QStringLiteral("Total")).Barra(94).Valor(96, MascVlrLM, 0));
            Rel().Regra(LarguraC);
            continue;
        }
        ufs.sort();
        // The last state in sort order is the one QuadroC prints last, so a break before the joint
        // total redraws that state. If 22 is empty, the state from 21 remains.
        estado = ufs.last();
        // shape C under the pair's header, room 10 for its first state
        const TM m = {p.Tag, quadro, {p.Titulo, nullptr, subtitulo, nullptr}, p.Prefixo, p.Colunas, 10, TVazio::Nenhum,
                      nullptr};
        // QuadroC adds this sub-quadro's total to soma and prints no closing line of its own.
        QuadroC(m, &soma);
    }
    // Room for the joint total. A break reprints the header with the second subtitle.
    if (Falta(3)) {
        Rel().NovaPagina();
        cabecalho(p.Sub22, estado);
    }
    Rel().Regra(LarguraC);
    Rel().Linha(TLinhaRel(QString::fromUtf16(p.Soma)).Barra(94).Valor(96, MascVlrLM, soma));
    Rel().Regra(LarguraC);
}
