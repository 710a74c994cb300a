/*
 * Prints Annex VIII as six quadros on the report Rel(), in the order Quadros fixes. Each quadro
 * opens its table on the shared query FQry through AbreQuadro and closes it before the next quadro
 * starts. Quadro 1 maps query fields onto fixed labelled rows, and quadro 2 first sorts TBA8Q2
 * rows into a TRecA8Q2 and a supplier list, then prints them. Quadro 3 prints TBA8Q3 rows with
 * running totals, quadros 4 and 5 share one routine per layout configured by TDefQ45, and quadro 6
 * sums TBA8Q6 per state. FSegunda picks the layout, and the product code in the global header
 * picks the product-specific texts.
 */
#include "QNClaViewA8.h"

#include "QNCFOP.h"
#include "QNClaViewA4.h"
#include "QNListaDados.h"
#include "QNMaskUtils.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilAnexos.h"
#include "QNUtilQN.h"

namespace {

// Print masks: L3 for quantities, L2 for bases of calculation and ICMS values, MascU for unit
// values and MascR for rates.
const QString L3 = QStringLiteral("###,###,###,##0.000");
const QString L2 = QStringLiteral("###,###,###,##0.00");
const QString MascU = QStringLiteral("###,##0.000000");
const QString MascR = QStringLiteral("##0.00");

QString Produto() { return VarGlobal.Header.Produto; }
// Both tests read the header again on every call. For any product other than these two, PorProduto
// returns a null QString, and callers test isNull to leave out titles and labels.
bool AEA() { return Produto() == u"AEA"; }
bool B00() { return Produto() == u"B00"; }
// The text for AEA, for B00, or the null text for another product.
QString PorProduto(const char16_t* aea, const char16_t* b00)
{
    return AEA() ? QString::fromUtf16(aea) : B00() ? QString::fromUtf16(b00) : QString();
}

// The label padded to its width, then "|".
QString Rotulo(const QString& texto, int largura) { return Celula(texto, largura, false) + u'|'; }

// The CFOP of an invoice line as a whole number; 0 (neither entry nor exit)
// when it is none.
int CFOPDe(const TDataSet& r)
{
    bool ok = false;
    // Trimming first lets a padded field such as " 5102 " parse as 5102; an empty or non-numeric
    // field fails toInt and yields 0.
    const int cfop = Trim(r.FieldByName(QStringLiteral("CFOP")).AsString()).toInt(&ok);
    return ok ? cfop : 0;
}

// Plain functions so they fit TDefQ45::Filtro: quadro 4 keeps the entry CFOPs and quadro 5 the
// exit ones.
bool Entrada(const TDataSet& r) { return IsCFOPEntrada(CFOPDe(r)); }
bool Saida(const TDataSet& r) { return IsCFOPSaida(CFOPDe(r)); }

// The tags LeQuadro2 stores into TRecA8Q2::Figuras from rows without a UF; on such a row any tag
// other than these, EI and PROPOR is dropped.
const char* const FigurasQ2[] = {"ENTRA", "TRANSF", "CONGEN", "OUTRAS", "TERCEI", "TRAN02", "PROPRI"};

QString CabecalhoQ45(bool entradas)
{
    // The seven shared slots add up to 67 columns; entries append four more for 125 in all, exits
    // one more for 83.
    QList<TSlotTitulo> s = {{QStringLiteral("Nro.NF"), 10},
                            {QStringLiteral("Mod"), 5},
                            {QStringLiteral("SE"), 4},
                            {QStringLiteral("Data"), 12},
                            {QStringLiteral("CFOP"), 6},
                            {PorProduto(u"Quantidade AEAC", u"Quantidade B100"), 17},
                            {QStringLiteral("Vlr Unitário"), 13}};
    if (entradas)
        s << TSlotTitulo{QStringLiteral("Vlr da Operação"), 17} << TSlotTitulo{QStringLiteral("Base Cálculo"), 17}
          << TSlotTitulo{QStringLiteral("Alíquota"), 9} << TSlotTitulo{QStringLiteral("ICMS"), 15};
    else
        s << TSlotTitulo{QStringLiteral("Vlr da Operação"), 16};
    return LinhaTitulos(s);
}

// The shipment line of quadro 5: the receipt line up to the operation value.
const TColunasRel& ColunasRemessas()
{
    // Built once, on the first call, from the first 15 entries of the receipt columns; being a
    // function static it outlives every TDefQ45 that holds a reference to it.
    static const TColunasRel c = ColunasRecebimentos().mid(0, 15);
    return c;
}

const TColunasRel& TotaisRemessas()
{
    // Only the first three receipt totals are kept for the shipment total rows.
    static const TColunasRel c = TotaisRecebimentos().mid(0, 3);
    return c;
}

// What differs between quadro 4 (entries) and quadro 5 (exits).
struct TDefQ45 {
    // Width of every rule the quadro draws: 135 for entries and 90 for exits.
    int Largura;
    QString Titulo, RotuloContraparte, RotuloQuadro;
    // Colunas and Totais are references, so they must name lists that live at least as long as the
    // TDefQ45.
    const TColunasRel& Colunas;
    const TColunasRel& Totais;
    // Decides which TBA8Q4D rows the quadro prints.
    bool (*Filtro)(const TDataSet&);
};

TDefQ45 DefQ45(bool entradas)
{
    // Titulo is null for a product other than AEA and B00, and both Quadro45 routines then print
    // no title line.
    if (entradas)
        return {135,
                PorProduto(u"QUADRO 4 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS) DE AEAC",
                           u"QUADRO 4 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS) DE B100"),
                QStringLiteral("Total do Remetente ......................|"),
                QStringLiteral("Total dos Recebimentos...................|"),
                ColunasRecebimentos(),
                TotaisRecebimentos(),
                Entrada};
    return {90,
            PorProduto(u"QUADRO 5 - RELAÇÃO DAS REMESSAS NO PERÍODO (SAÍDAS) DE AEAC",
                       u"QUADRO 5 - RELAÇÃO DAS REMESSAS NO PERÍODO (SAÍDAS) DE B100"),
            QStringLiteral("Total do Destinatário....................|"),
            QStringLiteral("Total das Remessas.......................|"),
            ColunasRemessas(),
            TotaisRemessas(),
            Saida};
}

} // namespace

TDefViewAnexo TClaViewA8::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = PorProduto(u"ANEXO VIII - RELATÓRIO DE APURAÇÃO DAS SAÍDAS INTERESTADUAIS DE AEAC MISTURADO A GASOLINA",
                          u"ANEXO VIII - RELATÓRIO DE APURAÇÃO DAS SAÍDAS INTERESTADUAIS DE B100 MISTURADO AO DIESEL");
    // The second layout allows 38 lines per page instead of 34 and also sets MargemEsquerda; the
    // first leaves it as TDefViewAnexo sets it.
    d.MaxContlin = FSegunda ? 38 : 34;
    if (FSegunda)
        d.MargemEsquerda = 1000;
    // Four header cells: the two fixed labels and the descriptions looked up from the header's
    // product and category codes.
    d.Celulas = {{1, 40, false, QStringLiteral("Combustível:")},
                 {1, 53, true, GetDescProduto(h.Produto)},
                 {1, 79, false, QStringLiteral("Categoria:")},
                 {1, 90, true, GetDescCategoria(h.Categoria)}};
    return d;
}

void TClaViewA8::Quadros()
{
    // The order matters: every quadro reuses FQry and continues on the current page of Rel(), so
    // each quadro's page breaks depend on where the previous one stopped; quadro 1 opens the first
    // page.
    Quadro1();
    if (FSegunda) {
        // The second layout prints quadros 2 and 3 once for each TIPOQUADRO value, Q21 and then
        // Q22; the first passes a null tag, which LeQuadro2 and Quadro3 do not use as a filter
        // there.
        Quadro2(QStringLiteral("Q21"));
        Quadro2(QStringLiteral("Q22"));
        Quadro3(QStringLiteral("Q21"));
        Quadro3(QStringLiteral("Q22"));
        Quadro45PorContraparte(true);
        Rel().Linha();
        // Rel().Quebra(n) serves as a page-break check throughout this file; where its result is
        // tested, true makes the caller print the counterpart heading again.
        Rel().Quebra(11);
        Quadro45PorContraparte(false);
    } else {
        Quadro2({});
        Quadro3({});
        Quadro45PorChave(true);
        Rel().Linha();
        Rel().Quebra(11);
        Quadro45PorChave(false);
    }
    Quadro6();
}

void TClaViewA8::Quadro1()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(134, QStringLiteral("QUADRO 1 - APURAÇÃO DA MÉDIA PONDERADA DO VALOR DA OPERAÇÃO"),
                       {LinhaTitulos({{QStringLiteral("H i s t ó r i c o"), 41},
                                      {QStringLiteral("Quantidade"), 21},
                                      {QStringLiteral("Vlr.Unit.Médio"), 16},
                                      {QStringLiteral("Base de Cálculo"), 20},
                                      {QStringLiteral("Alíq.Média"), 12},
                                      {QStringLiteral("ICMS (Entradas)"), 19}})});
    // When the query returns no record, quadro 1 prints only its title and closing rule.
    AbreQuadro(FQry, QStringLiteral("TBA8Q1"), QStringLiteral("TBA8Q1.CNPJH, TBA8Q1.IEH, TBA8Q1.UFH"));
    if (!FQry.IsEmpty()) {
        // Three row shapes: estoque fills all five value columns, entradas slashes unit value and
        // rate, saidas fills only the quantity and slashes the rest; each takes field names that
        // are read from FQry when the rows print.
        auto estoque = [](const char* qtd, const char* unit, const char* bc, const char* aliq, const char* icms) {
            return TColunasRel{ColVal(44, QLatin1String(qtd), L3),  ColBarra(64), ColVal(66, QLatin1String(unit), MascU),
                               ColBarra(81),                         ColVal(83, QLatin1String(bc), L2),
                               ColBarra(102),                        ColVal(108, QLatin1String(aliq), MascR),
                               ColBarra(115),                        ColVal(117, QLatin1String(icms), L2)};
        };
        auto entradas = [](const char* qtd, const char* bc, const char* icms) {
            return TColunasRel{ColVal(44, QLatin1String(qtd), L3), ColLit(64, QStringLiteral("| ////////////// |")),
                               ColVal(83, QLatin1String(bc), L2), ColLit(102, QStringLiteral("| ////////// |")),
                               ColVal(117, QLatin1String(icms), L2)};
        };
        auto saidas = [](const char* qtd) {
            return TColunasRel{ColVal(44, QLatin1String(qtd), L3),
                               ColLit(64, QStringLiteral("| ////////////// | ////////////////// | ////////// | //////////////////"))};
        };
        const QString mistura = PorProduto(u"(-) AEAC Misturado à Gasolina no Período", u"(-) B100 Misturado ao Diesel");
        // Rows in print order; the weighted-average row is assembled by hand because its quantity
        // column is slashed, so its label text carries the first bar and the slashes itself.
        const QList<TLinhaRotuloRel> linhas = {
            {Rotulo(QStringLiteral("Estoque Inicial"), 41), estoque("QTDEI", "VLRMEDIOEI", "BCEI", "ALIQMEDEI", "VLRICMSEI")},
            {Rotulo(QStringLiteral("(+) Recebimentos (Entradas)"), 41), entradas("QTDENT", "BCENT", "ICMSENT")},
            {Rotulo(QStringLiteral("(=) Total Disponível no Período"), 41),
             entradas("TOTQTDENT", "TOTBCENT", "TOTICMSENT")},
            {Celula(QStringLiteral("Preço e Alíquota Médios Ponderado"), 41, false) +
                 QStringLiteral("| /////////////////// |"),
             {ColVal(66, QStringLiteral("VLRMEDPOND"), MascU), ColLit(81, QStringLiteral("| ////////////////// |")),
              ColVal(108, QStringLiteral("ALIQMEDPOND"), MascR), ColLit(115, QStringLiteral("| //////////////////"))}},
            {Rotulo(QStringLiteral("(-) Remessas (Saídas) de"), 41), saidas("QTDSAI")},
            // another product: neither label nor bar
            {mistura.isNull() ? QString() : Rotulo(mistura, 41), saidas("QTDSAIMIST")},
            {Rotulo(QStringLiteral("(=) Total das Saidas"), 41), saidas("TOTQTDSAI")},
            {Rotulo(QStringLiteral("(-) Perdas"), 41), saidas("QTDPERDA")},
            {Rotulo(QStringLiteral("(+) Ganhos"), 41), saidas("QTDGANHO")},
            {Rotulo(QStringLiteral("(=) Estoque Final"), 41), estoque("QTDEF", "VLRMEDEF", "BCEF", "ALIQMEDEF", "VLRICMSEF")},
        };
        Rel().LinhasRotulo(linhas, FQry);
    }
    // Closed whether or not it had a record, leaving FQry free for quadro 2.
    FQry.Close();
    Rel().Regra(134);
}

void TClaViewA8::LeQuadro2(const QString& tipoQuadro, TRecA8Q2& r, QList<TFornecedor>& fornecedores)
{
    // Both outputs are reset first, so a call never keeps figures or suppliers from a previous
    // tipoQuadro.
    r = TRecA8Q2();
    fornecedores.clear();
    TListaDados lista;
    const QString& ufInf = VarGlobal.Header.UF;
    // Only the second layout filters by TIPOQUADRO; the first reads every row of the table.
    AbreQuadro(FQry, QStringLiteral("TBA8Q2"), QStringLiteral("TBA8Q2.CNPJH, TBA8Q2.IEH, TBA8Q2.UFH"),
               FSegunda ? QStringLiteral(" AND TIPOQUADRO = :TIPOQUADRO") : QString(),
               FSegunda ? TListaParams{{QStringLiteral("TIPOQUADRO"), tipoQuadro}} : TListaParams{});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString uf = Trim(FQry.FieldByName(QStringLiteral("UF")).AsString());
        const QString tipo = Trim(FQry.FieldByName(QStringLiteral("TIPO")).AsString());
        const TTripla t = {FQry.FieldByName(QStringLiteral("QTDGASC")).AsFloat(),
                           FQry.FieldByName(QStringLiteral("QTDGASA")).AsFloat(),
                           FQry.FieldByName(QStringLiteral("QTDAEAMIST")).AsFloat()};
        // A supplier is kept only when its three quantities add up to more than zero: (10, -10,
        // 0.5) sums to 0.5 and is kept, (0, 0, 0) is skipped.
        const bool positiva = t[0] + t[1] + t[2] > 0;
        const QString cnpj = FQry.FieldByName(QStringLiteral("CNPJ")).AsString();
        // Supplier rows must carry a UF in the second layout and none in the first; a CNPJ row
        // that does not fit falls through, where a UF sends it to PorUF and no UF drops it, CNPJ
        // not being a figure tag.
        if (tipo == u"CNPJ" && (FSegunda ? !uf.isEmpty() : uf.isEmpty())) {
            if (!positiva)
                continue;
            if (FSegunda)
                lista.Add(cnpj, uf, tipoQuadro, t[0], t[1], t[2]);
            else
                fornecedores.append({cnpj, {}, t});
            continue;
        }
        if (!uf.isEmpty()) {
            // Rows for a UF that IndiceUF does not know, or for the informant's own UF, are
            // dropped; a later row for the same UF overwrites an earlier one.
            const int i = IndiceUF(uf);
            if (i >= 0 && uf != ufInf)
                r.PorUF[size_t(i)] = t;
            continue;
        }
        // Of EI and PROPOR only the first quantity is kept; a repeated tag keeps the last row
        // read.
        if (tipo == u"EI")
            r.EI = t[0];
        else if (tipo == u"PROPOR")
            r.Propor = t[0];
        else if (std::find_if(std::begin(FigurasQ2), std::end(FigurasQ2),
                              [&](const char* f) { return tipo == QLatin1String(f); }) != std::end(FigurasQ2))
            r.Figuras[tipo] = t;
    }
    FQry.Close();
    if (FSegunda) {
        lista.Sort();
        // Only entries whose TipoQuadro equals this call's tag are copied, in the order Sort
        // leaves them.
        for (const TClaDados& d : lista.Lista())
            if (d.TipoQuadro == tipoQuadro)
                fornecedores.append({d.CNPJ, d.UF, {d.QtdGasC, d.QtdGasA, d.QtdAEAMist}});
    }
}

void TClaViewA8::Quadro2(const QString& tipoQuadro)
{
    TRecA8Q2 r;
    QList<TFornecedor> fornecedores;
    LeQuadro2(tipoQuadro, r, fornecedores);

    const int d = FSegunda ? 27 : 0;  // the second layout moves the figures 27 columns right
    // So the rules are 125 columns wide in the first layout and 152 in the second.
    const int largura = 125 + d;
    const QString& ufInf = VarGlobal.Header.UF;
    // Prints a label padded to 56+d and the three quantities at 61+d, 85+d and 107+d: at 61, 85
    // and 107 in the first layout, at 88, 112 and 134 in the second.
    auto tripla = [&](const QString& rotulo, const TTripla& t) {
        Rel().Linha(TLinhaRel(Rotulo(rotulo, 56 + d))
                        .Valor(61 + d, L3, t[0])
                        .Barra(81 + d)
                        .Valor(85 + d, L3, t[1])
                        .Barra(105 + d)
                        .Valor(107 + d, L3, t[2]));
    };
    // A tag with no row reads as zeros, so its row still prints and sums stay valid.
    auto figura = [&](const char* f) { return r.Figuras.value(QLatin1String(f), TTripla{}); };
    auto soma = [](TTripla& a, const TTripla& b) {
        for (int i = 0; i < 3; ++i)
            a[size_t(i)] += b[size_t(i)];
    };

    Rel().Linha();
    Rel().NovaPagina();
    Rel().Regra(largura);
    Rel().Negrito(PorProduto(
        u"QUADRO 2 -  RESUMO DOS RECEBIMENTOS (Entradas) E DAS REMESSAS (Saídas) de GASOLINA e Cálculo da Proporção",
        u"QUADRO 2 -  RESUMO DOS RECEBIMENTOS (Entradas) E DAS REMESSAS (Saídas) de DIESEL e Cálculo da Proporção"));
    Rel().Regra(largura);
    if (FSegunda) {
        const bool q21 = tipoQuadro == u"Q21";
        Rel().Negrito(q21 ? PorProduto(u"QUADRO 2.1 -  OPERAÇÕES COM GASOLINA COMUM", u"QUADRO 2.1 -  OPERAÇÕES COM OLEO DIESEL")
                          : PorProduto(u"QUADRO 2.2 -  OPERAÇÕES COM GASOLINA PREMIUM",
                                       u"QUADRO 2.2 -  OPERAÇÕES COM DIESEL S10"));
        Rel().Regra(largura);
    }
    // For another product the column titles line is printed empty.
    Rel().Linha(AEA() || B00()
                    ? LinhaTitulos({{QStringLiteral("Descrição"), 56 + d},
                                    {PorProduto(u"Quantidade Gasolina C", u"Quantidade BXD"), 23},
                                    {PorProduto(u"Quantidade Gasolina A", u"Quantidade Diesel"), 23},
                                    {PorProduto(u"AEAC na Mistura", u"B100 na Mistura"), 20}})
                    : QString());
    Rel().Regra(largura);
    Rel().Linha(TLinhaRel(Rotulo(QStringLiteral("Estoque Inicial"), 56 + d))
                    .Valor(61 + d, L3, r.EI)
                    .Em(81 + d, QStringLiteral("| ///////////////////// | ///////////////////")));
    Rel().Regra(largura);

    Rel().Linha(Rotulo(FSegunda ? QStringLiteral("Recebimentos (Entradas) por fornecedor  (CNPJ e UF)")
                                : QStringLiteral("Recebimentos (Entradas) por fornecedor  (CNPJ)"),
                       56 + d));
    TTripla entradas{};
    // Each supplier prints in list order and is added into entradas, the total the second layout
    // shows.
    for (const TFornecedor& f : fornecedores) {
        QString rotulo = QStringLiteral("CNPJ ") + FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), f.CNPJ);
        if (FSegunda)
            rotulo += QStringLiteral("  UF ") + f.UF;
        tripla(rotulo, f.Qtd);
        soma(entradas, f.Qtd);
    }
    // the first layout prints the stored total, the second the sum of its lines
    tripla(QStringLiteral("Total das Entradas"), FSegunda ? entradas : figura("ENTRA"));
    Rel().Regra(largura);
    Rel().Linha(QStringLiteral("Remessas (Saídas)"));
    Rel().Regra(largura);

    TTripla total{};
    const struct {
        const char *Figura, *Rotulo;
    } proprio[] = {{"TRANSF", "Ao Próprio Estado Transferência"},
                   {"CONGEN", "Ao Próprio Estado Congeneres"},
                   {"OUTRAS", "Ao Próprio Estado Outras Saídas"}};
    // The three own-state rows print even when zero, and all feed the period total.
    for (const auto& p : proprio) {
        tripla(QString::fromUtf8(p.Rotulo), figura(p.Figura));
        soma(total, figura(p.Figura));
    }
    // Every other UF adds to the total, but only a UF whose quantities sum above zero gets a row;
    // the informant's UF is skipped both ways, and EX prints as Ao Exterior.
    for (int i = 0; i < QtdUF; ++i) {
        const QString uf = QLatin1String(ArrayOfUF[size_t(i)]);
        if (uf == ufInf)
            continue;
        const TTripla& t = r.PorUF[size_t(i)];
        soma(total, t);
        if (t[0] + t[1] + t[2] > 0)
            tripla(uf == u"EX" ? QStringLiteral("Ao Exterior") : QStringLiteral("A Unidade Federada ") + uf, t);
    }
    Rel().Regra(largura);
    // The three own-state figures plus every UF triple, so a UF with negative quantities lowers it
    // without showing a row.
    tripla(QStringLiteral("Total do Período"), total);
    Rel().Regra(largura);
    Rel().Linhas(2);
    Rel().Regra(largura);

    // The mixture block exists only for AEA and B00; mistura prints the mixed-fuel and biofuel
    // quantities and slashes the pure fuel.
    if (AEA() || B00()) {
        auto mistura = [&](const char* rotuloAEA, const char* rotuloB00, const TTripla& t) {
            Rel().Linha(TLinhaRel(Rotulo(QString::fromUtf8(AEA() ? rotuloAEA : rotuloB00), 56 + d))
                            .Valor(61 + d, L3, t[0])
                            .Em(81 + d, QStringLiteral("| ///////////////////// |"))
                            .Valor(107 + d, L3, t[2]));
        };
        // Own production plus internally received, element by element: PROPRI (100, 80, 20) and
        // TRAN02 (50, 40, 10) give (150, 120, 30).
        TTripla propriaTransf = figura("PROPRI");
        soma(propriaTransf, figura("TRAN02"));
        if (FSegunda) {
            mistura("Saídas de Gasolina “C” adquirida de Outra(s) UF(s)",
                    "Saídas de Óleo Diesel BX adquirido de Outra(s) UF(s)", figura("TERCEI"));
            mistura("Saídas de Gasolina “C” recebida em Operação Interna",
                    "Saídas Óleo Diesel BX recebido em Operação Interna", figura("TRAN02"));
            mistura("Saídas de Gasolina “C” de produção própria", "Saídas Óleo Diesel BX de produção própria",
                    figura("PROPRI"));
            mistura("SOMA Saídas de Gasolina “C” de produção própria e recebida em Operação Interna",
                    "SOMA Saídas de Óleo Diesel BX de produção própria e recebido em Operação Interna", propriaTransf);
        } else {
            mistura("Saídas de Gasolina C adquirida de terceiros", "Saídas mistura diesel/biodiesel-BX adquirida terceiros",
                    figura("TERCEI"));
            mistura("Saídas de Gasolina C recebida em transferência",
                    "Saídas mistura diesel/biodiesel-BX recebida em transf.", figura("TRAN02"));
            mistura("Saídas de Gasolina C de produção própria", "Saídas mistura diesel/biodiesel-BX de produção própria",
                    figura("PROPRI"));
            mistura("Soma Saídas de Gasolina C de produção própria e transf.",
                    "Soma Saídas mist. diesel/biodiesel-BX própria e transf.", propriaTransf);
        }
        const QString proporcao =
            FSegunda ? PorProduto(u"PROPORÇÃO Saídas de Gasolina “C” produção própria e recebida em Operação Interna",
                                  u"PROPORÇÃO Saídas Óleo Diesel BX de produção própria e recebido em Operação Interna")
                     : PorProduto(u"Proporção saídas de Gasolina C própria e transf. (%)",
                                  u"Proporção saídas diesel/biodiesel-BX (próp. e transf.)%");
        // The proportion is r.Propor as read from the PROPOR row; nothing here recomputes it from
        // the rows above.
        Rel().Linha(TLinhaRel(Rotulo(proporcao, 56 + d))
                        .Valor(61 + d, L3, r.Propor)
                        .Em(81 + d, QStringLiteral("| ///////////////////// | ///////////////////")));
        Rel().Regra(largura);
    }
}

void TClaViewA8::Quadro3(const QString& tipoQuadro)
{
    // Built once; each TBA8Q3 row prints its UF as text followed by six values.
    static const TColunasRel colunas = {
        ColTxt(1, QStringLiteral("UF")),
        ColBarra(17),
        ColVal(22, QStringLiteral("QTDAEAMIST"), L3),
        ColBarra(42),
        ColVal(44, QStringLiteral("QTDPROP"), L3),
        ColBarra(64),
        ColVal(66, QStringLiteral("VLRMEDIO"), QStringLiteral(",###,##0.000000")),
        ColBarra(81),
        ColVal(83, QStringLiteral("VLRBC"), L2),
        ColBarra(102),
        ColVal(107, QStringLiteral("ALIQMEDIA"), MascR),
        ColBarra(114),
        ColVal(116, QStringLiteral("VLRICMS"), L2),
    };
    // Only QTDAEAMIST, QTDPROP and VLRICMS are summed; unit value, base and rate are slashed in
    // the total line.
    static const TColunasRel totais = {
        ColVal(22, QStringLiteral("QTDAEAMIST"), L3),
        ColBarra(42),
        ColVal(44, QStringLiteral("QTDPROP"), L3),
        ColLit(64, QStringLiteral("| ////////////// | ////////////////// | ///////// |")),
        ColVal(116, QStringLiteral("VLRICMS"), L2),
    };
    // The second layout continues on the current page under a subquadro title; the first starts
    // quadro 3 on a new page.
    if (FSegunda) {
        Rel().Linha();
        Rel().Regra(133);
        Rel().Negrito(QStringLiteral("QUADRO 3 - APURAÇÃO DO IMPOSTO DIFERIDO REFERENTE AO BIOCOMBUSTÍVEL NA MISTURA"));
        Rel().Regra(133);
        const bool q31 = tipoQuadro == u"Q21";
        Rel().Negrito(q31 ? PorProduto(u"QUADRO 3.1 -  OPERAÇÕES COM GASOLINA COMUM", u"QUADRO 3.1 -  OPERAÇÕES COM OLEO DIESEL")
                          : PorProduto(u"QUADRO 3.2 -  OPERAÇÕES COM GASOLINA PREMIUM",
                                       u"QUADRO 3.2 -  OPERAÇÕES COM DIESEL S10"));
        Rel().Regra(133);
    } else {
        Rel().NovaPagina();
        Rel().Linha();
        Rel().Regra(133);
        Rel().Negrito(QStringLiteral("QUADRO 3 - APURAÇÃO DO IMPOSTO A RECOLHER A FAVOR DA UF DO EMITENTE DESTE ANEXO"));
        Rel().Regra(133);
    }
    if (AEA() || B00())
        Rel().Linha(LinhaTitulos({{QStringLiteral("UF Destinatária"), 16},
                                  {PorProduto(u"Qtd.AEAC na Gasolina C", u"Qtd.B100 no Diesel"), 24},
                                  {QStringLiteral("Qtd. Proporcional"), 21},
                                  {QStringLiteral("Preço Médio"), 16},
                                  {QStringLiteral("Base de Cálculo"), 20},
                                  {QStringLiteral("Aliq.Média"), 11},
                                  {FSegunda ? QStringLiteral("ICMS") : QStringLiteral("ICMS a Recolher"), 19}}));
    Rel().Regra(133);
    TTotaisRel soma;
    // Same TIPOQUADRO filtering as LeQuadro2.
    AbreQuadro(FQry, QStringLiteral("TBA8Q3"), QStringLiteral("TBA8Q3.CNPJH, TBA8Q3.IEH, TBA8Q3.UFH"),
               FSegunda ? QStringLiteral(" AND TIPOQUADRO = :TIPOQUADRO") : QString(),
               FSegunda ? TListaParams{{QStringLiteral("TIPOQUADRO"), tipoQuadro}} : TListaParams{});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        Rel().Linha(MontaLinha(colunas, FQry));
        // Each row adds its total fields into soma; the total row prints even when the query
        // returned no rows.
        soma.Soma(totais, FQry);
    }
    FQry.Close();
    Rel().Regra(133);
    Rel().Linha(MontaLinha(totais, soma, QStringLiteral("Total do Período|")));
    Rel().Regra(133);
    Rel().Linha();
}

// First layout: one query over every counterpart, a block at each change of
// counterpart, the rows of the other direction skipped.
void TClaViewA8::Quadro45PorChave(bool entradas)
{
    const TDefQ45 def = DefQ45(entradas);
    const int w = def.Largura;
    TTotaisRel contraparte, quadro;
    TQuadroContraparte bloco(Rel(), FQry, QStringLiteral("TBA8Q4H"), QStringLiteral("TBA8Q4D"), w);
    // Column titles print only for AEA and B00; for another product the block opens with just a
    // rule.
    if (AEA() || B00())
        bloco.Colunas = [&] {
            Rel().Linha(CabecalhoQ45(entradas));
            Rel().Regra(w);
        };
    else
        bloco.Colunas = [&] { Rel().Regra(w); };
    // the block of a counterpart; in quadro 4 after a rule of its own
    auto abreBloco = [&](const QString& cnpj, const QString& ie, const QString& uf) {
        if (entradas)
            Rel().Regra(w);
        bloco.Bloco(cnpj, ie, uf);
    };
    // Closes the current counterpart: its totals print, are added into quadro and only then
    // zeroed, so SomaEm must stay before Zera.
    auto totaisContraparte = [&] {
        Rel().Regra(w);
        Rel().Linha(MontaLinha(def.Totais, contraparte, def.RotuloContraparte));
        Rel().Regra(w);
        contraparte.SomaEm(quadro);
        contraparte.Zera();
    };

    Rel().Regra(w);
    if (!def.Titulo.isNull())
        Rel().Negrito(def.Titulo);

    QString chave, cnpj, ie, uf;
    bool algum = false;
    // Ordered by counterpart and then invoice number, so all rows of one counterpart arrive
    // together and the key test below finds each change.
    AbreQuadro(FQry, QStringLiteral("TBA8Q4D"), QStringLiteral("TBA8Q4D.CNPJ, TBA8Q4D.IE, TBA8Q4D.UF, TBA8Q4D.NUMNF"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // The key fields are read before the filter, so after the loop they hold the query's last
        // row even when Filtro rejected it.
        cnpj = Trim(FQry.FieldByName(QStringLiteral("CNPJ")).AsString());
        ie = Trim(FQry.FieldByName(QStringLiteral("IE")).AsString());
        uf = Trim(FQry.FieldByName(QStringLiteral("UF")).AsString());
        // Rows of the other direction are skipped before the key test, so a counterpart with only
        // such rows gets no block.
        if (!def.Filtro(FQry))
            continue;
        const QString k = cnpj + ie + uf;
        // The first accepted row, or a new CNPJ+IE+UF, prints the previous counterpart's totals,
        // if there was one, and opens a new block.
        if (!algum || k != chave) {
            if (algum) {
                if (entradas) {
                    Rel().Quebra(3);
                    totaisContraparte();
                    Rel().Quebra(9);
                } else {
                    Rel().Quebra(6);
                    totaisContraparte();
                    Rel().Quebra(7);
                }
            }
            abreBloco(cnpj, ie, uf);
            chave = k;
            algum = true;
        }
        // A page break before a detail row repeats the block heading, so the continued page names
        // its counterpart.
        if (Rel().Quebra(entradas ? 0 : 1))
            abreBloco(cnpj, ie, uf);
        Rel().Linha(MontaLinha(def.Colunas, FQry));
        contraparte.Soma(def.Totais, FQry);
    }
    FQry.Close();
    // on a new page the block of the query's last row, empty when it had none
    if (Rel().Quebra(entradas ? 7 : 3))
        abreBloco(cnpj, ie, uf);
    // The last counterpart's totals always print, with zeros when no row passed the filter,
    // followed by the quadro total.
    totaisContraparte();
    Rel().Linha(MontaLinha(def.Totais, quadro, def.RotuloQuadro));
    Rel().Regra(w);
}

// Second layout: one page per counterpart with a row of the direction.
void TClaViewA8::Quadro45PorContraparte(bool entradas)
{
    const TDefQ45 def = DefQ45(entradas);
    const int w = def.Largura;
    TTotaisRel contraparte, quadro;
    // TQuadroContraparte drives the reading; this routine only supplies the callbacks for opening,
    // column titles, row filter, detail row and totals.
    TQuadroContraparte q(Rel(), FQry, QStringLiteral("TBA8Q4H"), QStringLiteral("TBA8Q4D"), w);
    q.OrdemD = QStringLiteral("TBA8Q4D.NUMNF");
    // Each counterpart starts on a new page; quadro 4 adds a blank line before the rule.
    q.Abertura = [&] {
        Rel().NovaPagina();
        if (entradas)
            Rel().Linha();
        Rel().Regra(w);
        if (!def.Titulo.isNull())
            Rel().Negrito(def.Titulo);
    };
    q.Colunas = [&] {
        if (AEA() || B00())
            Rel().Linha(CabecalhoQ45(entradas));
        Rel().Regra(w);
    };
    // Reuses the direction filter from TDefQ45.
    q.Imprime = [&](const TDataSet& r) { return def.Filtro(r); };
    q.ExigeLinhaImpressa = true;
    q.NLinha = 1;
    q.LinhaD = [&](const TDataSet& r) {
        Rel().Linha(MontaLinha(def.Colunas, r));
        contraparte.Soma(def.Totais, r);
    };
    q.NTotais = 3;
    // Same close as in the first layout: print, add into quadro, then zero.
    q.Totais = [&] {
        Rel().Regra(w);
        Rel().Linha(MontaLinha(def.Totais, contraparte, def.RotuloContraparte));
        Rel().Regra(w);
        contraparte.SomaEm(quadro);
        contraparte.Zera();
    };
    q.Executa();
    // If the page broke, the heading of the counterpart q last held prints again before the quadro
    // total.
    if (Rel().Quebra(2))
        q.Bloco(q.CNPJ(), q.IE(), q.UF());
    Rel().Linha(MontaLinha(def.Totais, quadro, def.RotuloQuadro));
    Rel().Regra(w);
}

void TClaViewA8::Quadro6()
{
    double proprio[3] = {0, 0, 0};
    // One quantity per state in ArrayOfUF order; states without a row stay zero.
    std::array<double, QtdUF> porUF{};
    AbreQuadro(FQry, QStringLiteral("TBA8Q6"), QStringLiteral("TBA8Q6.CNPJH, TBA8Q6.IEH, TBA8Q6.UFH"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString uf = Trim(FQry.FieldByName(QStringLiteral("UF")).AsString());
        const QString tipo = Trim(FQry.FieldByName(QStringLiteral("TIPO")).AsString());
        const double qtd = FQry.FieldByName(QStringLiteral("QTDAEA")).AsFloat();
        // Unlike quadro 2, the informant's own UF is not excluded here; an unknown UF is dropped
        // and a repeated UF keeps its last value.
        if (!uf.isEmpty()) {
            if (const int i = IndiceUF(uf); i >= 0)
                porUF[size_t(i)] = qtd;
        } else if (tipo == u"TRANSF")
            proprio[0] = qtd;
        else if (tipo == u"CONGEN")
            proprio[1] = qtd;
        else if (tipo == u"OUTRAS")
            proprio[2] = qtd;
    }
    FQry.Close();

    // Lines are built before anything prints so their count can size the page check below.
    QStringList linhas;
    double total = 0;
    auto linha = [](const QString& rotulo, double qtd) { return TLinhaRel(Rotulo(rotulo, 34)).Valor(39, L3, qtd).Texto(); };
    const char* rotulos[] = {"Ao Próprio Estado Transferência", "Ao Próprio Estado Congeneres",
                             "Ao Próprio Estado Outras Saídas"};
    // All three own-state values go into the total, but only positive ones get a row; a UF value
    // counts only when positive.
    for (int i = 0; i < 3; ++i) {
        total += proprio[i];
        if (proprio[i] > 0)
            linhas << linha(QString::fromUtf8(rotulos[i]), proprio[i]);
    }
    for (int i = 0; i < QtdUF; ++i)
        if (porUF[size_t(i)] > 0) {
            total += porUF[size_t(i)];
            linhas << linha(QStringLiteral("A Unidade Federada ") + QLatin1String(ArrayOfUF[size_t(i)]), porUF[size_t(i)]);
        }

    // The second layout always starts a new page; the first asks Quebra for the rows plus 9, so
    // two own-state rows and three states give Quebra(14).
    if (FSegunda)
        Rel().NovaPagina();
    else
        Rel().Quebra(int(linhas.size()) + 9);
    Rel().Linha();
    Rel().Regra(57);
    const QString titulo = PorProduto(u"QUADRO 6 -  RESUMO DAS REMESSAS (SAÍDAS) DE AEAC",
                                      u"QUADRO 6 -  RESUMO DAS REMESSAS (SAÍDAS) DE B100");
    // No title line for another product.
    if (!titulo.isNull())
        Rel().Negrito(titulo);
    Rel().Regra(57);
    Rel().Linha(QStringLiteral("Operações destinadas              |            Quantidade"));
    Rel().Regra(57);
    for (const QString& l : linhas)
        Rel().Linha(l);
    Rel().Regra(57);
    Rel().Linha(TLinhaRel(QStringLiteral("Total do Período|")).Valor(39, L3, total));
    Rel().Regra(57);
}
