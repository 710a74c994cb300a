#include "QNClaViewA1.h"

#include "QNMesAno.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

namespace {

// The Q masks give quantities with three decimals and the V masks give values with two. MascU
// (unit values) and MascP (proportions) use six decimals, and MascA (rates) uses two. The
// 3-suffixed masks are the narrower ones used in quadro 3's 17-wide columns.
const QString MascQ = QStringLiteral("###,###,###,##0.000");
const QString MascQ3 = QStringLiteral("###,###,##0.000");
const QString MascV = QStringLiteral("###,###,###,##0.00");
const QString MascV3 = QStringLiteral("###,###,##0.00");
const QString MascU = QStringLiteral("###,##0.000000");
const QString MascP = QStringLiteral("##0.000000");
const QString MascA = QStringLiteral("##0.00");
// Nineteen slashes, printed by quadro 1 in a quantity column that does not apply to a row for the
// current product.
const QString Filler = Replica(u'/', 19);
// Fixed fillers for the unit-value and tax-base columns, starting at column 79, on quadro 1 rows
// that have no such values.
const QString SemValor = QStringLiteral("| ////////////// |");
const QString SemValores = QStringLiteral("| ////////////// | //////////////////");

const QString TituloQ1 = QStringLiteral("QUADRO 1 - APURAÇÃO DA MÉDIA PONDERADA DO VALOR DA BASE DE CÁLCULO");
const QString TituloQ2 = QStringLiteral("QUADRO 2 - APURAÇÃO DA PROPORCIONALIDADE POR FORNECEDOR");
const QString TituloQ3 = QStringLiteral("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS)");
const QString TituloQ4 = QStringLiteral("QUADRO 4 - RELAÇÃO DAS REMESSAS REALIZADAS NO PERÍODO (SAIDAS)");

QString Produto() { return VarGlobal.Header.Produto; }

// A numeric heading cell: the caption and a blank, right-aligned in the slot.
QString Numerica(const QString& texto, int largura) { return Celula(texto + u' ', largura, true); }

// The heading of the product's column: its caption right-aligned in the
// slot (before a blank when asked), or "/" over the whole slot for a product
// without one (null caption).
struct TLegendasProduto {
    // One caption per product group. A null pointer means the group has no column in that heading.
    const char16_t *GSL, *GSP, *Diesel, *S10;
};
QString ColunaDoProduto(const TLegendasProduto& l, int largura, bool comBranco)
{
    const QString p = Produto();
    // DSL and DSM share the diesel caption. Any code not listed gets no caption and falls through
    // to the slash filler.
    const char16_t* legenda = p == u"GSL"                  ? l.GSL
                              : p == u"GSP"                ? l.GSP
                              : p == u"DSL" || p == u"DSM" ? l.Diesel
                              : p == u"S10"                ? l.S10
                                                           : nullptr;
    // For example, in quadro 3 the S10 caption is null, so an S10 instance gets 17 slashes in that
    // slot.
    if (!legenda)
        return Replica(u'/', largura);
    const QString texto = QString::fromUtf16(legenda);
    return comBranco ? Numerica(texto, largura) : Celula(texto, largura, true);
}

QString CabecalhoQ1()
{
    const QString coluna = ColunaDoProduto(
        {u"Qtd. Gasolina \"A\"", u"Qtd.Gasolina Premium", u"Qtd. DIESEL", u"Qtd. S10 DIESEL"}, 21, true);
    // The widths 34+21+21+16+19 plus four bars make 115, the width of quadro 1's rules.
    return Celula(QStringLiteral("H i s t ó r i c o"), 34, false) + u'|' +
           Numerica(QStringLiteral("Qtd. Combustível"), 21) + u'|' + coluna + u'|' +
           Numerica(QStringLiteral("Vlr.Unit.Médio"), 16) + u'|' + Numerica(QStringLiteral("Base Cálculo ST"), 19);
}

// The volume-correction line exists from 01/2016 (DSM from 03/2017).
bool TemLinhaFCV()
{
    const QString p = Produto();
    const QString& mesAno = VarGlobal.Header.MesAno;
    // DSM is checked separately because IsProdutoComParteA does not accept it. Every product other
    // than DSM and the A-part products never gets the correction line.
    if (p == u"DSM")
        return CompararMesAno(mesAno, QStringLiteral("032017")) >= 0;
    if (IsProdutoComParteA(p))
        return CompararMesAno(mesAno, QStringLiteral("012016")) >= 0;
    return false;
}

QString TipoIcms(const TDataSet& r)
{
    // Only "1" prints SEM. Any other value, including an empty one, prints COM.
    return r.FieldByName(QStringLiteral("TIPOICMS")).AsString() == u"1" ? QStringLiteral("SEM") : QStringLiteral("COM");
}

double QtdGasAImpressa(const TDataSet& r)
{
    // For a B100 invoice the A-quantity column prints 0 whatever QTDGASA holds.
    return IsProdutoB100(r.FieldByName(QStringLiteral("PRODNF")).AsString())
               ? 0.0
               : r.FieldByName(QStringLiteral("QTDGASA")).AsFloat();
}

QString CabecalhoQ3()
{
    const QString coluna =
        ColunaDoProduto({u"Qtd.Gasolina \"A\"", u"Qtd.Gasolina Prem", u"Qtd.DIESEL", nullptr}, 17, true);
    // The widths 10+5+5+12+6+17+17+17+11+15 plus nine bars make 124, the width of quadro 3's
    // rules.
    return Celula(QStringLiteral("Nro.NF"), 10, false) + u'|' + Celula(QStringLiteral(" Mod"), 5, false) + u'|' +
           Celula(QStringLiteral(" SE"), 5, false) + u'|' + Celula(QStringLiteral(" Data"), 12, false) + u'|' +
           Celula(QStringLiteral(" CFOP"), 6, false) + u'|' + Numerica(QStringLiteral("Qtd.Combustível"), 17) + u'|' +
           coluna + u'|' + Numerica(QStringLiteral("Base Cálculo ST"), 17) + u'|' +
           Numerica(QStringLiteral("Alíquota"), 11) + u'|' + Numerica(QStringLiteral("ICMS"), 15);
}

const TColunasRel& ColunasQ3()
{
    // Built once on first use. Each ColBarra sits on a bar of CabecalhoQ3: for example, "Nro.NF"
    // fills columns 1–10, so the bar is at 11, and "Mod" fills 12–16, so the bar is at 17.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),   ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(17),                          ColTxt(19, QStringLiteral("SERIE")),
        ColBarra(23),                          ColData(25, QStringLiteral("DTEMISSAO")),
        ColBarra(36),                          ColTxt(38, QStringLiteral("CFOP")),
        ColBarra(43),                          ColVal(45, QStringLiteral("QTD"), MascQ3),
        ColBarra(61),                          ColVal(63, QStringLiteral("QTDGASA"), MascQ3, QtdGasAImpressa),
        ColBarra(79),                          ColVal(82, QStringLiteral("VLRBCST"), MascV3),
        ColBarra(97),                          ColVal(102, QStringLiteral("ALIQICMS"), MascA),
        ColBarra(109),                         ColVal(111, QStringLiteral("VLRICMSST"), MascV3),
    };
    return c;
}

const TColunasRel& TotaisQ3()
{
    // The values start at column 45 so that the label passed to MontaLinha covers the
    // invoice-number to CFOP columns. The rate column is filled with slashes because rates are not
    // totalled.
    static const TColunasRel c = {
        ColVal(45, QStringLiteral("QTD"), MascQ3),      ColBarra(61),
        ColVal(63, QStringLiteral("QTDGASA"), MascQ3),  ColBarra(79),
        ColVal(82, QStringLiteral("VLRBCST"), MascV3),  ColLit(97, QStringLiteral("|///////////|")),
        ColVal(111, QStringLiteral("VLRICMSST"), MascV3),
    };
    return c;
}

// The invoices of quadro 3 printed for a product: diesel A, diesel B,
// B100 and S10 by their invoice product; any other product prints all.
bool LinhaDoProduto(const QString& produto, const TDataSet& r)
{
    const QString prodNF = r.FieldByName(QStringLiteral("PRODNF")).AsString();
    // DSL matches only the exact invoice product 64300. Quadro3 uses "BXD" for the diesel B
    // section, which is selected through IsProdutoBXD.
    if (produto == u"DSL")
        return prodNF == u"64300";
    if (produto == u"B02" || produto == u"BXD")
        return IsProdutoBXD(prodNF);
    if (produto == u"B00")
        return IsProdutoB100(prodNF);
    if (produto == u"S10")
        return GetGrupoProduto(prodNF) == u"S10";
    return true;
}

QString DestinoQ4(const TDataSet& r)
{
    const QString uf = r.FieldByName(QStringLiteral("UF")).AsString();
    // "EX" is always printed as abroad. Within the informant's own state, the types TRA, CON and
    // OUT get their own labels. Any other type, like any other state, prints "A UNIDADE FEDERADA"
    // followed by the state code.
    if (uf == u"EX")
        return QStringLiteral("AO EXTERIOR");
    if (uf == VarGlobal.Informante.UF) {
        const QString tipo = Trim(r.FieldByName(QStringLiteral("TIPO")).AsString());
        if (tipo == u"TRA")
            return QStringLiteral("Ao Próprio Estado ") + uf + QStringLiteral(" Transferência");
        if (tipo == u"CON")
            return QStringLiteral("Ao Próprio Estado ") + uf + QStringLiteral(" Congeneres");
        if (tipo == u"OUT")
            return QStringLiteral("Ao Próprio Estado ") + uf + QStringLiteral(" Outras Saidas");
    }
    return QStringLiteral("A UNIDADE FEDERADA ") + uf;
}

} // namespace

bool IsProdutoComParteA(const QString& produto)
{
    // DSM and B-type products are not included. For them quadro 1 fills the A-quantity column with
    // slashes on stock rows, and quadro 4 prints no A column.
    return produto == u"GSL" || produto == u"GSP" || produto == u"DSL" || produto == u"S10";
}

TDefViewAnexo TClaViewA1::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = QStringLiteral("ANEXO I - RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO");
    // At most 38 body lines per page.
    d.MaxContlin = 38;
    d.Celulas = {{1, 40, false, QStringLiteral("Combustível:")},
                 {1, 53, true, GetDescProduto(h.Produto)},
                 {1, 79, false, QStringLiteral("Categoria:")},
                 {1, 90, true, GetDescCategoria(h.Categoria)}};
    d.Rodape.reset();  // printed at the end of quadro 2
    return d;
}

void TClaViewA1::Quadros()
{
    // The order matters. Quadro 2 ends with the footer, quadro 3 begins each product section on a
    // new page, and quadro 4 follows on the same page unless there is no room.
    Quadro1();
    Quadro2();
    Quadro3();
    Quadro4();
}

void TClaViewA1::Quadro1()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(115, TituloQ1, {CabecalhoQ1()});
    // When the table has no record, only the heading and the closing rule are printed.
    AbreQuadro(FQry, QStringLiteral("TBA1Q1"));
    if (!FQry.IsEmpty()) {
        // On stock rows (initial, subtotal, final) an A product shows slashes in the total
        // quantity and a value in the A quantity. Any other product shows the reverse. Losses and
        // gains blank only the total for A products.
        const bool a = IsProdutoComParteA(Produto());
        // The quantity goes at column 37 and the A quantity at 59. A true flag prints Filler in
        // place of that value.
        auto qtds = [&](const char* qtd, bool fillerQtd, const char* qtdA, bool fillerQtdA) {
            return TColunasRel{ColValOu(37, QString::fromLatin1(qtd), MascQ, fillerQtd, Filler), ColBarra(57),
                               ColValOu(59, QString::fromLatin1(qtdA), MascQ, fillerQtdA, Filler)};
        };
        // The first argument is a copy, so the quantity columns can be extended with the row's
        // remaining columns.
        auto mais = [](TColunasRel c, const TColunasRel& resto) { return c + resto; };
        const TColunasRel semValores = {ColLit(79, SemValores)};
        // Each entry gives a label ending in the bar at column 35 and its value columns. The third
        // field, which only the FCV row uses, decides whether the row is printed at all.
        const QList<TLinhaRotuloRel> linhas = {
            {QStringLiteral("Estoque Inicial                   |"),
             mais(qtds("QTDEI", a, "QTDAEI", !a),
                  {ColBarra(79), ColVal(81, QStringLiteral("VMEDEI"), MascU), ColBarra(96),
                   ColVal(98, QStringLiteral("VBCSTEI"), MascV)})},
            {QStringLiteral("(+) Recebimentos (Entradas)       |"),
             mais(qtds("QTDENT", false, "QTDAENT", false),
                  {ColLit(79, SemValor), ColVal(98, QStringLiteral("VBCSTENT"), MascV)})},
            {QStringLiteral("(+) Correção Volumétrica (FCV)    |"), mais(qtds("QTDCV", false, "QTDACV", false), semValores),
             TemLinhaFCV()},
            {QStringLiteral("(=) Sub-Total                     |"),
             mais(qtds("QTDTOTDIS", a, "QTDATOTDIS", !a),
                  {ColLit(79, SemValor), ColVal(98, QStringLiteral("VBCSTOTDIS"), MascV)})},
            {QStringLiteral("Média Ponderada Unitária da BC-ST | /////////////////// | /////////////////// |"),
             {ColVal(81, QStringLiteral("MEDPOND"), MascU), ColLit(96, QStringLiteral("| //////////////////"))}},
            {QStringLiteral("(+) Recebimentos (Devoluções)     |"),
             mais(qtds("QTDENTDEV", false, "QTDAENTDEV", false), semValores)},
            {QStringLiteral("(=) Total das Entradas            |"),
             mais(qtds("QTDTOTENT", false, "QTDATOTENT", false), semValores)},
            {QStringLiteral("(-) Remessas (Saídas)             |"), mais(qtds("QTDSAI", false, "QTDASAI", false), semValores)},
            {QStringLiteral("(-) Remessas (Devoluções)         |"),
             mais(qtds("QTDSAIDEV", false, "QTDASAIDEV", false), semValores)},
            {QStringLiteral("(=) Total das Saídas              |"),
             mais(qtds("QTDTOTSAI", false, "QTDATOTSAI", false), semValores)},
            {QStringLiteral("(-) Perdas                        |"), mais(qtds("QTDPERDA", a, "QTDAPERDA", false), semValores)},
            {QStringLiteral("(+) Ganhos                        |"), mais(qtds("QTDGANHO", a, "QTDAGANHO", false), semValores)},
            {QStringLiteral("(=) Estoque Final                 |"),
             mais(qtds("QTDEF", a, "QTDAEF", !a),
                  {ColBarra(79), ColVal(81, QStringLiteral("VMEDEF"), MascU), ColBarra(96),
                   ColVal(98, QStringLiteral("VBCSTEF"), MascV)})},
        };
        // The values for every row come from the single record open in FQry.
        Rel().LinhasRotulo(linhas, FQry);
    }
    FQry.Close();
    Rel().Regra(115);
}

void TClaViewA1::Quadro2()
{
    static const QString cabecalho = QStringLiteral(
        "C  N  P  J          | Tipo |     Estoque Inicial |        Recebimentos |    Total Disponível |   Proporção |"
        "       Estoque Final");
    static const TColunasRel colunas = {
        ColMasc(1, QStringLiteral("CNPJ"), QStringLiteral("99.999.999/9999-99;0")),
        ColBarra(21),
        ColFun(23, TipoIcms),
        ColBarra(28),
        ColVal(30, QStringLiteral("QTDEI"), MascQ),
        ColBarra(50),
        ColVal(52, QStringLiteral("QTDENT"), MascQ),
        ColBarra(72),
        ColVal(74, QStringLiteral("TOTDISP"), MascQ),
        ColBarra(94),
        ColVal(97, QStringLiteral("PROPORCAO"), MascP),
        ColBarra(108),
        ColVal(110, QStringLiteral("QTDEF"), MascQ),
    };
    TTotaisRel soma;
    // The third argument names TBA1Q2.CNPJ, so suppliers are listed in CNPJ order.
    AbreQuadro(FQry, QStringLiteral("TBA1Q2"), QStringLiteral("TBA1Q2.CNPJ"));
    Rel().Linha();
    Rel().TituloQuadro(128, TituloQ2, {cabecalho});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // After a page break the heading is repeated at the top of the new page.
        if (Rel().Quebra(0))
            Rel().TituloQuadro(128, TituloQ2, {cabecalho});
        Rel().Linha(MontaLinha(colunas, FQry));
        soma.Soma(colunas, FQry);
    }
    // The summed proportions are capped at 100. For example, three rows of 33.333334 add up to
    // 100.000002, which prints as 100.
    if (soma.Valor(QStringLiteral("PROPORCAO")) > 100)
        soma.Define(QStringLiteral("PROPORCAO"), 100);
    // the total available is the sum of the two totals, not of the stored column
    soma.Define(QStringLiteral("TOTDISP"), soma.Valor(QStringLiteral("QTDEI")) + soma.Valor(QStringLiteral("QTDENT")));
    Rel().Regra(128);
    Rel().Linha(MontaLinha(colunas, soma, QStringLiteral("Soma")));
    Rel().Regra(128);
    FQry.Close();
    // Prints the footer that Definicao left out, giving the number 9 as its argument.
    Rel().Rodape(9);
}

void TClaViewA1::Quadro3()
{
    // A product other than DSL prints a single section and no general total.
    FTotPeriodo.Zera();
    if (Produto() != u"DSL") {
        Quadro3Produto(Produto());
        return;
    }
    // FTotGeral collects each section's period total. It is only printed here, after the DSL
    // section and then the BXD section.
    FTotGeral.Zera();
    Quadro3Produto(QStringLiteral("DSL"));
    Quadro3Produto(QStringLiteral("BXD"));
    Rel().Negrito(QStringLiteral("TOTAL GERAL : DSL + BXD"));
    Rel().Regra(124);
    Rel().Linha(MontaLinha(TotaisQ3(), FTotGeral, QStringLiteral("Total Gerado do Período...................|")));
    Rel().Regra(124);
}

void TClaViewA1::Quadro3Produto(const QString& produto)
{
    TTotaisRel remetente;
    // Zeroed so that each product section's period total starts from nothing.
    FTotPeriodo.Zera();
    // Headers come from TBA1Q3H and invoices from TBA1Q3D. The detail query is narrowed by the
    // PRODUTO parameter, and every rule is 124 wide.
    TQuadroContraparte q(Rel(), FQry, QStringLiteral("TBA1Q3H"), QStringLiteral("TBA1Q3D"), 124);
    q.FiltroD = QStringLiteral(" AND PRODUTO = :PRODUTO");
    q.ParamsD = {{QStringLiteral("PRODUTO"), produto}};
    q.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Linha();
        Rel().Regra(124);
        Rel().Negrito(TituloQ3);
        Rel().Regra(124);
        // The subtitle appears only in a DSL instance, where it tells the DSL and BXD sections
        // apart.
        if (Produto() == u"DSL")
            Rel().Negrito(QStringLiteral("PRODUTO ") + GetDescProduto(produto));
    };
    q.Colunas = [&] {
        Rel().Linha(CabecalhoQ3());
        Rel().Regra(124);
    };
    // Detail rows that LinhaDoProduto rejects are neither printed nor summed.
    q.Imprime = [&](const TDataSet& r) { return LinhaDoProduto(produto, r); };
    // These counts match the callbacks: LinhaD prints one line and Totais prints three.
    q.NLinha = 1;
    q.LinhaD = [&](const TDataSet& r) {
        Rel().Linha(MontaLinha(ColunasQ3(), r));
        remetente.Soma(ColunasQ3(), r);
    };
    q.NTotais = 3;
    q.Totais = [&] {
        Rel().Regra(124);
        Rel().Linha(MontaLinha(TotaisQ3(), remetente, QStringLiteral("Total do Remetente........................|")));
        Rel().Regra(124);
        // The supplier total is added into the period total and then reset, so the next supplier
        // starts at zero.
        remetente.SomaEm(FTotPeriodo);
        remetente.Zera();
    };
    q.Executa();
    Rel().Linha(MontaLinha(TotaisQ3(), FTotPeriodo, QStringLiteral("Total do Período..........................|")));
    Rel().Regra(124);
    // For DSL this adds the section into the general total that Quadro3 prints.
    FTotPeriodo.SomaEm(FTotGeral);
}

void TClaViewA1::Quadro4()
{
    const QString p = Produto();
    const bool a = IsProdutoComParteA(p);
    const QString coluna =
        ColunaDoProduto({u"Qtd. Gasolina A", u"Qtd.Gasolina Premium", u"Qtd. Diesel", u"Qtd. S10 Diesel"}, 20, false);
    const QString cabecalho = QStringLiteral("Operações destinadas               |     Qtd.Combustível |") + coluna;
    TColunasRel colunas = {ColBarra(36), ColVal(38, QStringLiteral("QTD"), MascQ), ColBarra(58)};
    // The A-quantity values are added only for A products. The heading slot is always present.
    if (a)
        colunas << ColVal(60, QStringLiteral("QTDGASA"), MascQ);

    TTotaisRel soma;
    AbreQuadro(FQry, QStringLiteral("TBA1Q4"));
    // With no shipments, quadro 4 prints nothing, not even its heading.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    // When Quebra(7) does not start a new page, a blank line separates quadro 4 from quadro 3.
    if (!Rel().Quebra(7))
        Rel().Linha();
    Rel().TituloQuadro(78, TituloQ4, {cabecalho});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Rel().Quebra(0))
            Rel().TituloQuadro(78, TituloQ4, {cabecalho});
        // The destination text from DestinoQ4 is the row label.
        Rel().Linha(MontaLinha(colunas, FQry, DestinoQ4(FQry)));
        soma.Soma(colunas, FQry);
    }
    Rel().Regra(78);
    Rel().Linha(MontaLinha(colunas, soma, QStringLiteral("TOTAL DO PERÍODO")));
    Rel().Regra(78);
    FQry.Close();
}
