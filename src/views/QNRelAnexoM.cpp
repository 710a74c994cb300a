/*
 * Holds the data and shared pieces of the monophasic annex views: value masks, the table of the
 * fifteen views, the lookup by class name, and the translation of a table row into the toolkit's
 * TDefViewAnexo. A TViewAnexoM finds its row once, in its constructor. Definicao later builds the
 * report definition from that row, VarGlobal.Header and FCamposCab. The remaining helpers print
 * what several views share: party blocks, bold lines, the per-counterpart invoice query on FQry,
 * and label-value lines read from FQry's current row.
 */
#include "QNRelAnexoM.h"

#include "QNMaskUtils.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

const QString MascQtdM = QStringLiteral("###,###,##0.000");
const QString MascQtdLM = QStringLiteral("###,###,###,##0.000");
const QString MascVlrM = QStringLiteral("###,###,##0.00");
const QString MascVlrLM = QStringLiteral("###,###,###,##0.00");
const QString MascAliqM = QStringLiteral("##0.0000");
const QString MascPropM = QStringLiteral("##0.000000");
const QString MascCNPJM = QStringLiteral("99.999.999/9999-99;0");
const QString MascCEPM = QStringLiteral("99999-999;0");

const TColunasRel& ColunasNotaM()
{
    // Built once on first call and handed out by reference, so every view shares one table. Each
    // bar stands one blank after its field's room: NUMNF has columns 1–10, and a longer number
    // pushes the rest of the line right.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),  ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(17),                         ColTxt(19, QStringLiteral("SERIE")),
        ColBarra(23),                         ColData(25, QStringLiteral("DTEMISSAO")),
        ColBarra(36),                         ColTxt(38, QStringLiteral("CFOP")),
        ColBarra(43),
    };
    return c;
}

// Trims the field, so " 12,5 " gives "12,5". An index at or past Count gives an empty string
// rather than reading past the list.
QString TCamposItemM::Texto(int i) const { return i < FCampos.size() ? Trim(FCampos[i]) : QString(); }

// Goes through Texto, so it keeps the same bounds and trimming; conversion errors from
// StrToFloatDecimal go on to the caller.
double TCamposItemM::Numero(int i) const { return StrToFloatDecimal(Texto(i)); }

// The splitting rule is StrToLista's; this only hands its result back as a value.
QStringList ItensDetalheM(const QString& detalhe)
{
    QStringList itens;
    StrToLista(detalhe, itens);
    return itens;
}

namespace {

// Short aliases so the table rows below stay readable. They are visible only in this file.
constexpr auto T = TValorCabM::Texto;
constexpr auto UFD = TValorCabM::UFDestino;
constexpr auto UFO = TValorCabM::UFOrigem;
constexpr auto PRD = TValorCabM::Produto;
constexpr auto CAT = TValorCabM::Categoria;
constexpr auto L = TMargensM::Ambas;

// Cell lists that more than one row shares: A1M and A8M use this one, A10M and A10MV2 the next,
// A11M and A11MAJ the third.
const QList<TCelulaM> CelulasProdutoCategoria = {
    {40, T, u"Combustível:", false}, {53, PRD, nullptr, true}, {79, T, u"Categoria:", false}, {90, CAT, nullptr, true}};
const QList<TCelulaM> CelulasA10M = {
    {40, T, u"UF de Destino:", false}, {55, UFD, nullptr, true}, {64, T, u"Combustível: GPN (GLP/GLGN)", false}};
// Campo cells carry a field name in Texto. DefinicaoM looks it up in FCamposCab, so the view must
// fill UFORIGEM and UFDESTINO before the definition is read, or the cell prints empty.
const QList<TCelulaM> CelulasA11M = {{35, T, u"UF de Origem do Produto:", false},
                                     {60, TValorCabM::Campo, u"UFORIGEM", true},
                                     {77, T, u"UF Destinatária do Produto:", false},
                                     {105, TValorCabM::Campo, u"UFDESTINO", true}};
const char16_t* const TituloA10M =
    u"ANEXO X-M - RELATÓRIO DAS OPERAÇÕES COM GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS NATURAL REALIZADAS POR "
    u"DISTRIBUIDORA";

} // namespace

// Row fields in order: class, title, lines per page, margins, font size, line-1 cells, IE column,
// Categoria column, footer room. For example, A2M has 52 lines, both margins, size 7, IE at 40,
// Categoria at 78 with its value at 89, and a footer of 9. A10MV2 differs from A10M only in its
// font size, 5 against 7.
const QList<TDefViewM>& ViewsM()
{
    static const QList<TDefViewM> views = {
        {"TClaViewA1M", u"ANEXO I-M RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO", 52, L, 7,
         CelulasProdutoCategoria, 40, 0, 0},
        {"TClaViewA2M",
         u"ANEXO II-M - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS REALIZADAS COM COMBUSTÍVEL DERIVADO DE PETRÓLEO", 52, L,
         7,
         {{40, T, u"UF Destinatária do Produto:", false},
          {68, UFD, nullptr, true},
          {78, T, u"Combustível:", false},
          {91, PRD, nullptr, true}},
         40, 78, 9},
        {"TClaViewA3M",
         u"ANEXO III-M - RESUMO DAS OPERAÇÕES INTERESTADUAIS REALIZADAS COM COMBUSTÍVEL DERIVADO DE PETRÓLEO", 52, L, 7,
         {{38, T, u"UF Destinatária do Produto:", false}, {66, UFD, nullptr, true}}, 46, 80, 10},
        {"TClaViewA4MA",
         u"ANEXO IV-M-AJ - RELATÓRIO DE AJUSTE DA APURAÇÃO DO ICMS SOBRE BIOCOMBUSTÍVEIS DEVIDO ÀS UFs DE ORIGEM E "
         u"DESTINO",
         58, L, 7,
         {{38, T, u"UF Destinatária:", false},
          {60, UFD, nullptr, true},
          {80, T, u"Combustível:", false},
          {93, PRD, nullptr, true}},
         40, 80, 9},
        {"TClaViewA4MB",
         u"ANEXO IV-MB -  RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM BIOCOMBUSTÍVEL RECEBIDO POR DISTRIBUIDORA", 58, L, 7,
         {{38, T, u"UF Remetente:", false},
          {60, UFO, nullptr, true},
          {80, T, u"Combustível:", false},
          {93, PRD, nullptr, true}},
         40, 80, 9},
        {"TClaViewA5MA",
         u"ANEXO V-M-AJ - RESUMO DE AJUSTE DA APURAÇÃO DO ICMS SOBRE BIOCOMBUSTÍVEIS DEVIDO ÀS UFs DE ORIGEM E DESTINO",
         34, TMargensM::Esquerda, 0,
         {{36, T, u"UF de Origem:", false},
          {50, UFO, nullptr, true},
          {72, T, u"UF de Destino:", false},
          {87, UFD, nullptr, true},
          {92, T, u"Combustível:", false},
          {105, TValorCabM::CodProduto, nullptr, true}},
         36, 80, 9},
        {"TClaViewA5MB",
         u"ANEXO V-M - RESUMO DAS OPERAÇÕES INTERESTADUAIS COM BIOCOMBUSTÍVEL RECEBIDO POR DISTRIBUIDORA", 34,
         TMargensM::Nenhuma, 0,
         {{37, T, u"UF Remetente:", false},
          {51, UFO, nullptr, true},
          {57, T, u"UF Destino:", false},
          {69, UFD, nullptr, true},
          {80, T, u"Combustível:", false},
          {93, T, u"AEA ÁLCOOL ETÍLICO ANIDRO", true}},
         46, 80, 10},
        {"TClaViewA6M", u"ANEXO VI-M - DEMONSTRATIVO DO RECOLHIMENTO DO ICMS TRIBUTAÇÃO MONOFÁSICA", 54, L, 7,
         {{36, T, u"UF Destinatária do Relatório:", false}, {66, UFD, nullptr, true}}, 40, 80, 0},
        {"TClaViewA7M", u"ANEXO VII-M - DEMONSTRATIVO DO RECOLHIMENTO DO ICMS TRIBUTAÇÃO MONOFÁSICA - PROVISIONADO", 34,
         TMargensM::Nenhuma, 0, {{36, T, u"UF Destinatária do Relatório:", false}, {66, UFD, nullptr, true}}, 40, 80,
         9},
        {"TClaViewA8M",
         u"ANEXO VIII-M - RELATÓRIO DA MOV. DE BIOCOMBUSTÍVEL PURO E MISTURADO NO PERÍODO E APURAÇÃO DOS PERCENTUAIS "
         u"POR UF DE ORIGEM",
         52, L, 7, CelulasProdutoCategoria, 40, 0, 0},
        {"TClaViewA9M",
         u"ANEXO IX-M - RELATÓRIO DA MOVIMENTAÇÃO DE GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS NATURAL REALIZADA "
         u"POR DISTRIBUIDORA",
         54, L, 7, {{40, T, u"Combustível: GPN (GLP/GLGN)", false}}, 40, 80, 9},
        {"TClaViewA10M", TituloA10M, 54, L, 7, CelulasA10M, 40, 80, 9},
        {"TClaViewA10MV2", TituloA10M, 54, L, 5, CelulasA10M, 40, 80, 9},
        {"TClaViewA11M",
         u"ANEXO XI-M - RESUMO DAS OP. SAÍDAS COM GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS NATURAL REALIZADAS POR "
         u"DISTRIBUIDORA",
         34, TMargensM::Nenhuma, 0, CelulasA11M, 40, 80, 0},
        {"TClaViewA11MAJ",
         u"ANEXO XI-M-AJ - RESUMO DE AJUSTE DAS OPERAÇÕES DE SAÍDAS COM GÁS LIQUEFEITO DERIVADO DE GÁS NATURAL "
         u"NACIONAL REALIZADAS POR DISTRIBUIDORA",
         34, TMargensM::Nenhuma, 0, CelulasA11M, 40, 80, 0},
    };
    return views;
}

// Linear search where the first exact match wins. The pointer refers into the static table and
// stays valid for the program's life.
const TDefViewM* DefViewM(const QString& classe)
{
    for (const TDefViewM& v : ViewsM())
        if (classe == QLatin1String(v.Classe))
            return &v;
    return nullptr;
}

TDefViewAnexo DefinicaoM(const TDefViewM& def, const TRecHeader& h, const QHash<QString, QString>& campos)
{
    TDefViewAnexo d;
    d.Titulo = QString::fromUtf16(def.Titulo);
    d.MaxContlin = def.MaxContlin;
    // Nenhuma leaves both margins to the renderer, Esquerda sets only the left one, and Ambas sets
    // both to 1000 hundredths of a millimetre (10 mm).
    if (def.Margens != TMargensM::Nenhuma)
        d.MargemEsquerda = 1000;
    if (def.Margens == TMargensM::Ambas)
        d.MargemDireita = 1000;
    d.TamanhoFonte = def.Fonte;
    d.ColunaIE = def.ColunaIE;
    for (const TCelulaM& c : def.Linha1) {
        const QString texto = c.Texto ? QString::fromUtf16(c.Texto) : QString();
        QString valor;
        switch (c.Valor) {
        case TValorCabM::Texto: valor = texto; break;
        case TValorCabM::UFDestino: valor = h.UFDestino; break;
        case TValorCabM::UFOrigem: valor = h.UFOrigem; break;
        case TValorCabM::Produto: valor = GetDescProduto(h.Produto); break;
        case TValorCabM::CodProduto: valor = h.Produto; break;
        case TValorCabM::Categoria: valor = GetDescCategoria(h.Categoria); break;
        // A field name absent from campos yields an empty value.
        case TValorCabM::Campo: valor = campos.value(texto); break;
        }
        d.Celulas << TCelulaCab{1, c.Coluna, c.Negrito, valor};
    }
    if (def.ColunaCategoria > 0)
        d.Celulas << TCelulaCab{3, def.ColunaCategoria, false, QStringLiteral("Categoria:")}
                  << TCelulaCab{3, def.ColunaCategoria + 11, true, GetDescCategoria(h.Categoria)};
    // A zero replaces the toolkit's default of 9 with none, so the frame prints no footer and the
    // view prints its own or none.
    if (def.Rodape > 0)
        d.Rodape = def.Rodape;
    else
        d.Rodape.reset();
    return d;
}

// The class name must match a Classe of the table; the assertion checks this only in debug builds.
TViewAnexoM::TViewAnexoM(const char* classe) : FDef(DefViewM(QLatin1String(classe))) { Q_ASSERT(FDef); }

// Read when the frame asks for it, so it uses the header and FCamposCab as they are at that
// moment.
TDefViewAnexo TViewAnexoM::Definicao() const { return DefinicaoM(*FDef, VarGlobal.Header, FCamposCab); }

QString TViewAnexoM::Produto() { return VarGlobal.Header.Produto; }

bool TViewAnexoM::IsGasolina()
{
    const QString p = Produto();
    // An exact comparison: a lowercase or blank-padded code does not count as gasoline.
    return p == u"GSL" || p == u"GSP" || p == u"GSV";
}

void TViewAnexoM::Negritos(const QStringList& linhas)
{
    // The style is set on the report itself, so every line in between prints bold until the normal
    // style is restored.
    Rel().Report().SetFontStyleNegrito();
    for (const QString& l : linhas)
        Rel().Linha(l);
    Rel().Report().SetFontStyleNormal();
}

TViewAnexoM::TParteM TViewAnexoM::ParteDe(const TDataSet& r, const QString& sufixo)
{
    // With sufixo "DEST" this reads CNPJDEST, IEDEST and so on, in the member order of TParteM.
    auto campo = [&](const char* nome) { return r.FieldByName(QLatin1String(nome) + sufixo).AsString(); };
    return {campo("CNPJ"), campo("IE"), campo("UF"), campo("RZ"), campo("END"), campo("MUN"), campo("CEP")};
}

void TViewAnexoM::QuadroParte(int largura, const QString& titulo, const std::optional<TParteM>& parte)
{
    Rel().Regra(largura);
    Rel().Negrito(titulo);
    Rel().Regra(largura);
    BlocoParte(parte);
    Rel().Regra(largura);
}

void TViewAnexoM::BlocoParte(const std::optional<TParteM>& parte)
{
    // No row at all prints the captions, with "Inscrição Estadual: " still at column 40.
    if (!parte) {
        Rel().Linha(TLinhaRel(QStringLiteral("CNPJ: ")).Em(40, QStringLiteral("Inscrição Estadual: ")));
        Rel().Linha(QStringLiteral("Razão Social: "));
        Rel().Linha(QStringLiteral("Endereço....: "));
        return;
    }
    const TParteM& p = *parte;
    // An IE of "ISENTO" after trimming prints as is; any other IE goes through FormataIE with the
    // party's own UF.
    Rel().Linha(TLinhaRel(QStringLiteral("CNPJ: ") + FormatMaskText(MascCNPJM, p.CNPJ))
                    .Em(40, QStringLiteral("Inscrição Estadual: ") +
                                (Trim(p.IE) == u"ISENTO" ? Trim(p.IE) : FormataIE(p.UF, p.IE))));
    Rel().Linha(QStringLiteral("Razão Social: ") + p.Razao);
    Rel().Linha(QStringLiteral("Endereço....: ") + Trim(p.Endereco) + QStringLiteral(" Municipio: ") +
                Trim(p.Municipio) + QStringLiteral(" - ") + p.UF + QStringLiteral("  CEP: ") +
                FormatMaskText(MascCEPM, p.CEP));
}

TViewAnexoM::TChaveM TViewAnexoM::ChaveDe(const QString& item)
{
    // Missing parts read as empty through QStringList::value, so "123" gives CNPJ "123" with IE
    // and UF empty. Parts are not trimmed here.
    const QStringList p = item.split(u'|');
    return {p.value(0), p.value(1), p.value(2)};
}

void TViewAnexoM::AbreLinhas(const QString& tabelaD, const TChaveM& c, const QString& filtro,
                             const TListaParams& params)
{
    // NUMNF is qualified with the table name. The caller's filtro follows the three key
    // conditions, and its values are appended after the key parameters.
    AbreQuadro(FQry, tabelaD, tabelaD + QStringLiteral(".NUMNF"),
               QStringLiteral(" AND CNPJ = :CNPJ AND IE = :IE AND UF = :UF") + filtro,
               TListaParams{{QStringLiteral("CNPJ"), c.CNPJ}, {QStringLiteral("IE"), c.IE}, {QStringLiteral("UF"), c.UF}} +
                   params);
}

// With barra 60, coluna 62 and MascVlrM, each line is the label, "|" at 60, then the value at 62
// formatted by the mask. A barra of 0 or less gives no bar. Values come from FQry's current row,
// so the caller must position it first.
void TViewAnexoM::LinhasValor(std::initializer_list<TLinhaValorM> linhas, int barra, int coluna, const QString& mascara)
{
    for (const TLinhaValorM& l : linhas) {
        TLinhaRel s(QString::fromUtf16(l.Rotulo));
        if (barra > 0)
            s.Barra(barra);
        Rel().Linha(s.Valor(coluna, mascara, FQry.FieldByName(QLatin1String(l.Campo)).AsFloat()));
    }
}
