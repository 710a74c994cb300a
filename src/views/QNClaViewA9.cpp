/*
 * Prints two annexes through one base class: TClaViewA9 and TClaViewA9A construct TClaViewA9Base
 * with different TLayoutA9 values. The layout sets titles, table names and column positions, and
 * chooses between three parts (p, n, i) and two (n, i). The part letters are also suffixes of
 * field names, so LinhaParte, Quadro3 and Quadro4 build their columns by appending them, as in
 * QTDN or VLROPEI. Quadros prints quadros 1 to 4 in order, and each opens FQry, prints through
 * Rel() and closes it. Quadro 3 hands the walk over suppliers and invoices to TQuadroContraparte,
 * supplies the printing as callbacks and keeps supplier and period sums in TTotaisRel.
 */
#include "QNClaViewA9.h"

#include "QNMaskUtils.h"
#include "QNString.h"
#include "QNUtilQN.h"

#include <algorithm>

// Number formats by decimal places: L masks are wider than S masks, R is used for rates and P for
// four-decimal proportions.
const QString MascL3 = QStringLiteral("###,###,###,##0.000");
const QString MascL4 = QStringLiteral("###,###,###,##0.0000");
const QString MascL2 = QStringLiteral("###,###,###,##0.00");
const QString MascS3 = QStringLiteral("###,###,##0.000");
const QString MascS2 = QStringLiteral("###,###,##0.00");
const QString MascR = QStringLiteral("##0.00");
const QString MascP = QStringLiteral("##0.0000");

// Builds the row label of quadro 4. "EX" is checked first, then the header's own state; any other
// code is appended, so "SP" gives "A UNIDADE FEDERADA SP".
QString DestinoGas(const QString& uf)
{
    if (uf == u"EX")
        return QStringLiteral("AO EXTERIOR");
    if (uf == VarGlobal.Header.UF)
        return QStringLiteral("Ao Próprio Estado ");
    return QStringLiteral("A UNIDADE FEDERADA ") + uf;
}

// The layout of one annex of the pair.
struct TLayoutA9 {
    bool Tres;  // (p), (n), (i)
    QString Titulo, Combustivel, TabelaQ1, TabelaQ3H, TabelaQ3D, TabelaQ4;
    // Passed on by Definicao and left unset in annex IX.
    std::optional<int> MargemEsquerda;
    // quadro 3
    int Regra3;
    QStringList Cabecalho3;
    // Column positions of the quadro 3 part lines. The IXa totals put slashes one column to the
    // left of AliqOpe and AliqSt.
    int Marca, Qtd, VlrOpe, AliqOpe, Icms, BcSt, AliqSt, IcmsSt;
    QString MascVlrOpe;
    // Bars of every part line, merged with the values by LinhaParte.
    QList<int> BarrasParte;
    // quadro 4
    int Regra4;
    QString Cabecalho4;
    // Column of the total quantity in quadro 4.
    int Qtd4;
    QList<std::pair<int, int>> Partes4;  // proportion, quantity columns
    QList<int> Barras4;
    QString Filler4;
    QList<int> ColunasFiller4;  // of the totals line, over each part's proportion
};

namespace {

// The letters serve both as printed part marks and as field-name suffixes.
QString Partes(const TLayoutA9& l) { return l.Tres ? QStringLiteral("PNI") : QStringLiteral("NI"); }

// 'T' marks the IXa sum line. Other parts print their lower-case letter, with one more space in
// annex IX; for example, 'N' in IX gives "| (n)  |".
QString Marca(const TLayoutA9& l, QChar parte)
{
    if (parte == u'T')
        return QStringLiteral("|Total|");
    return QStringLiteral("| (") + QChar(parte.toLower()) + (l.Tres ? QStringLiteral(") |") : QStringLiteral(")  |"));
}

// A part line of quadro 3: the invoice's values of the part, or in a totals
// line its sums (the rates blank, or "///////" in annex IXa).
TColunasRel LinhaParte(const TLayoutA9& l, QChar parte, bool total)
{
    // A part's fields are named by appending its letter; for 'P', the quantity field is QTDP.
    const QString p(parte);
    TColunasRel c = {ColLit(l.Marca, Marca(l, parte)),
                     ColVal(l.Qtd, QStringLiteral("QTD") + p, MascL3),
                     ColVal(l.VlrOpe, QStringLiteral("VLROPE") + p, l.MascVlrOpe),
                     ColVal(l.Icms, QStringLiteral("VLRICMS") + p, MascS2),
                     ColVal(l.BcSt, QStringLiteral("VLRBCST") + p, MascS2),
                     ColVal(l.IcmsSt, QStringLiteral("VLRICMSST") + p, MascS2)};
    // Rates are never part of a totals layout: annex IX leaves them blank and IXa puts slashes one
    // column to the left. Because Quadro3 sums through the totals layout, rates are not
    // accumulated either.
    if (!total)
        c << ColVal(l.AliqOpe, QStringLiteral("ALIQOPE") + p, MascR) << ColVal(l.AliqSt, QStringLiteral("ALIQST") + p, MascR);
    else if (l.Tres)
        c << ColLit(l.AliqOpe - 1, QStringLiteral("///////")) << ColLit(l.AliqSt - 1, QStringLiteral("///////"));
    for (int b : l.BarrasParte)
        c << ColBarra(b);
    // Marks, values and bars are appended by kind. The stable sort puts them in column order, and
    // entries with the same column keep their insertion order.
    std::stable_sort(c.begin(), c.end(), [](const TColRel& a, const TColRel& b) { return a.Coluna < b.Coluna; });
    return c;
}

const TLayoutA9& LayoutA9()
{
    // Built once on the first call. The values follow the field order of TLayoutA9, so reordering
    // its fields changes what both initializers mean.
    static const TLayoutA9 l = {
        false,
        QStringLiteral(
            "ANEXO IX - RELATÓRIO DA MOVIMENTAÇÃO DE GÁS LIQUEFEITO DERIVADO DE GÁS NATURAL REALIZADA POR DISTRIBUIDORA"),
        QStringLiteral("Combustível: GPN  GLP/GLGN"),
        QStringLiteral("TBA9Q1"), QStringLiteral("TBA9Q3H"), QStringLiteral("TBA9Q3D"), QStringLiteral("TBA9Q4"),
        std::nullopt,
        134,
        {LinhaBarras({QStringLiteral("Nro.NF"), QStringLiteral("Data"), QStringLiteral("CFOP"),
                      QStringLiteral("Qtd.GLP+GLGNn+GLGNi(KG)"), {}, {}},
                     {11, 24, 31, 71, 80, 95}),
         LinhaBarras({{}, QStringLiteral("TIPO"), QStringLiteral("Quantidade (KG)"), QStringLiteral("Valor da Op.Própria"),
                      QStringLiteral("Alíquota"), QStringLiteral("ICMS O.Própria"), QStringLiteral("BC ICMS ST"),
                      QStringLiteral("Alíquota"), QStringLiteral("Valor ICMS ST")},
                     {24, 31, 51, 71, 80, 95, 111, 120}, 134)},
        24, 32, 52, 73, 81, 97, 113, 121,
        MascL2,
        {51, 71, 80, 95, 111, 120},
        134,
        LinhaBarras({QStringLiteral("Operações Destinadas"), QStringLiteral("Qtd. GLP+GLGNn+GLGNi(KG)"),
                     QStringLiteral("GLGNn (%)"), QStringLiteral("Quantidade de GLGNn(KG)"), QStringLiteral("GLGNi (%)"),
                     QStringLiteral("Quantidade de GLGNi(KG)")},
                    {25, 53, 66, 94, 107}, 134),
        33,
        {{57, 74}, {98, 116}},
        {25, 53, 66, 94, 107},
        QStringLiteral("|////////////|"),
        {53, 94},
    };
    return l;
}

const TLayoutA9& LayoutA9A()
{
    static const TLayoutA9 l = {
        true,
        QStringLiteral("ANEXO IXa- RELATÓRIO DA MOVIMENTAÇÃO DE GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS NATURAL "
                       "REALIZADA POR DISTRIBUIDORA"),
        QStringLiteral("Combustível: GPN (GLP/GLGN)"),
        QStringLiteral("TBA9AQ1"), QStringLiteral("TBA9AQ3H"), QStringLiteral("TBA9AQ3D"), QStringLiteral("TBA9AQ4"),
        1000,
        150,
        {LinhaBarras({QStringLiteral("Nota Fiscal"), QStringLiteral("CFOP"), QStringLiteral("Quantidade Total"), {}, {},
                      QStringLiteral("Valor da"), {}, QStringLiteral("ICMS"), QStringLiteral("Base de"), {}},
                     {23, 29, 49, 55, 75, 90, 98, 113, 128, 136}, 150),
         LinhaBarras({QStringLiteral("-"), {}, QStringLiteral("Qtd.GLP+GLGNn+GLGNi"), QStringLiteral("Tipo"),
                      QStringLiteral("Quantidade (KG)"), QStringLiteral("Operação"), QStringLiteral("Alíq."),
                      QStringLiteral("Operação"), QStringLiteral("Cálculo"), QStringLiteral("Alíq."),
                      QStringLiteral("Valor ICMS ST")},
                     {23, 29, 49, 55, 75, 90, 98, 113, 128, 136}, 150),
         LinhaBarras({QStringLiteral("Nro.NF"), QStringLiteral("Data"), {}, QStringLiteral("(KG)"), {}, {},
                      QStringLiteral("Própria"), {}, QStringLiteral("Própria"), QStringLiteral("ICMS ST"), {}},
                     {10, 23, 29, 49, 55, 75, 90, 98, 113, 128, 136}, 150)},
        49, 56, 76, 92, 99, 114, 130, 137,
        MascS2,
        {75, 90, 98, 113, 128, 136},
        146,
        LinhaBarras({QStringLiteral("Operações Destinadas"), QStringLiteral("Qtd. GLP+GLGNn+GLGNi(KG)"),
                     QStringLiteral("GLP (%)"), QStringLiteral("Qtd. de GLP(KG)"), QStringLiteral("GLGNn (%)"),
                     QStringLiteral("Qtd. de GLGNn(KG)"), QStringLiteral("GLGNi (%)"), QStringLiteral("Qtd. de GLGNi(KG)")},
                    {24, 49, 60, 82, 93, 115, 126}, 146),
        29,
        {{51, 62}, {84, 95}, {117, 128}},
        {24, 49, 60, 82, 93, 115, 126},
        QStringLiteral("|//////////|"),
        {49, 82, 115},
    };
    return l;
}

} // namespace

// Both annexes share the same code and differ only in the static layout each one passes.
TClaViewA9::TClaViewA9() : TClaViewA9Base(LayoutA9()) {}
TClaViewA9A::TClaViewA9A() : TClaViewA9Base(LayoutA9A()) {}

TDefViewAnexo TClaViewA9Base::Definicao() const
{
    TDefViewAnexo d;
    d.Titulo = FLayout.Titulo;
    d.MaxContlin = 45;
    d.MargemEsquerda = FLayout.MargemEsquerda;
    d.Celulas = {{1, 40, false, FLayout.Combustivel},
                 {1, 79, false, QStringLiteral("Categoria:")},
                 {1, 90, true, GetDescCategoria(VarGlobal.Header.Categoria)}};
    return d;
}

void TClaViewA9Base::Quadros()
{
    // Annex IXa has a single three-part quadro 2; annex IX prints 2a (national) and 2b (imported)
    // from the same table.
    Quadro1();
    if (FLayout.Tres)
        Quadro2Tres();
    else {
        Quadro2Partes(u'A');
        Quadro2Partes(u'B');
    }
    Quadro3();
    Quadro4();
}

void TClaViewA9Base::Quadro1()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(134, QStringLiteral("QUADRO 1 - APURAÇÃO DA MÉDIA PONDERADA DO VALOR DA BASE DE CÁLCULO"),
                       {LinhaBarras({QStringLiteral("H i s t ó r i c o"), QStringLiteral("Quantidade de GLP+GLGNn+GLGNi(KG)"),
                                     QStringLiteral("Vlr Unit Médio Aquisição BC-ST"), QStringLiteral("Base de Cálculo ST")},
                                    {42, 77, 108}, 134)});
    // With no row, only the title and the closing rule are printed.
    AbreQuadro(FQry, FLayout.TabelaQ1);
    if (!FQry.IsEmpty()) {
        auto v = [&](const char* campo) { return FQry.FieldByName(QLatin1String(campo)).AsFloat(); };
        auto rotulo = [](const char* r) { return TLinhaRel(QString::fromUtf8(r)).Barra(42); };
        // There are three line shapes: unitario shows quantity, unit value and base; curta shows
        // quantity and base, with slashes for the unit; longa shows the quantity only.
        auto unitario = [&](const char* r, double qtd, double unit, double base) {
            Rel().Linha(rotulo(r).Valor(57, MascL3, qtd).Barra(77).Valor(87, MascL4, unit).Barra(108).Valor(117, MascL2, base));
        };
        auto curta = [&](const char* r, double qtd, double base) {
            Rel().Linha(rotulo(r).Valor(57, MascL3, qtd).Em(77, QStringLiteral("| //////////////////////////// |")).Valor(117, MascL2, base));
        };
        auto longa = [&](const char* r, double qtd) {
            Rel().Linha(rotulo(r).Valor(57, MascL3, qtd).Em(77, QStringLiteral("| //////////////////////////// | /////////////////////////")));
        };
        const bool tres = FLayout.Tres;
        unitario("Estoque Inicial", v("QTDEI"), v("VLRMEDEI"), v("BCEI"));
        // Receipts are shown net of returned entries.
        curta("(+) Recebimentos (Entradas)", v("QTDENT") - v("QTDENTDEV"), v("BCENT"));
        // For example, QTDEI 1000, QTDENT 3500, QTDENTDEV 500, BCEI 2000 and BCENT 6000 give disp
        // 4000 and base 8000. In IXa the unit value is then 8000 / 4000 = 2.0000, and it is 0
        // whenever disp is not positive, so nothing is divided by zero.
        const double disp = v("QTDENT") - v("QTDENTDEV") + v("QTDEI"), base = v("BCEI") + v("BCENT");
        if (tres)
            unitario("(=) Total Disponível no Período", disp, disp > 0 ? base / disp : 0, base);
        else
            curta("(=) Total Disponível no Período", disp, base);
        Rel().Linha(rotulo("Média Ponderada Unitária da BC ST")
                        .Em(44, QStringLiteral("////////////////////////////////"))
                        .Barra(77)
                        .Valor(87, MascL4, v("VLRMEDPOND"))
                        .Barra(108)
                        .Em(110, QStringLiteral("/////////////////////////")));
        // IXa folds both kinds of return into the exits; for example, QTDSAI 500, QTDSAIDEV 20 and
        // QTDENTDEV 30 give 490. IX shows exits net of exit returns and lists both returns on
        // their own lines below.
        longa("(-) Saídas", tres ? v("QTDSAI") + v("QTDSAIDEV") - v("QTDENTDEV") : v("QTDSAI") - v("QTDSAIDEV"));
        if (!tres) {
            longa("(+) Recebimentos (Devoluções)", v("QTDENTDEV"));
            longa("(-) Remessas (Devoluções) ", v("QTDSAIDEV"));
        }
        longa("(-) Perdas", v("QTDPERDA"));
        longa("(+) Ganhos", v("QTDGANHO"));
        unitario("Estoque Final", v("QTDEF"), v("VLRMEDEF"), v("BCEF"));
    }
    FQry.Close();
    Rel().Regra(134);
}

void TClaViewA9Base::Quadro2Partes(QChar quadro)
{
    const bool a = quadro == u'A';
    const QString gn = a ? QStringLiteral("GLGNn") : QStringLiteral("GLGNi");
    Rel().Linha();
    Rel().TituloQuadro(134,
                       a ? QStringLiteral("QUADRO 2a - APURAÇÃO DO PERCENTUAL DE GLGN Nacional no Total das Entradas")
                         : QStringLiteral("QUADRO 2b - APURAÇÃO DO PERCENTUAL DE GLGN Importado no Total das Entradas"),
                       {LinhaBarras({QStringLiteral("Mês de Referência"), QStringLiteral("Mês/Ano"),
                                     QStringLiteral("Qtd. GLP+GLGNn+GLGNi(KG)"),
                                     QStringLiteral("Proporção de ") + gn + QStringLiteral(" (%)"),
                                     QStringLiteral("Quantidade de ") + gn + QStringLiteral(" (KG)")},
                                    {42, 52, 79, 109}, 134)});
    // Quadros 2a and 2b both read TBA9Q2 and are told apart by the QUADRO column, 'A' or 'B'.
    AbreQuadro(FQry, QStringLiteral("TBA9Q2"), {}, QStringLiteral(" AND QUADRO = :QUADRO"),
               {{QStringLiteral("QUADRO"), QString(quadro)}});
    if (!FQry.IsEmpty()) {
        auto v = [&](const QString& campo) { return FQry.FieldByName(campo).AsFloat(); };
        const char* meses[] = {"Segundo Mês Imediatamente Anterior", "Terceiro Mês Imediatamente Anterior",
                               "Quarto Mês Imediadamente Anterior"};
        // Months 2 to 4 select fields by number suffix, such as QTD3 and PROP3 for the third month
        // back. meses starts at index 0, hence m - 2.
        for (int m = 2; m <= 4; ++m) {
            const QString n = QString::number(m);
            Rel().Linha(TLinhaRel(QString::fromUtf8(meses[m - 2]))
                            .Barra(42)
                            .Em(44, FormatMaskText(QStringLiteral("99/9999;0"),
                                                   FQry.FieldByName(QStringLiteral("MESANO") + n).AsString()))
                            .Barra(52)
                            .Valor(59, MascL3, v(QStringLiteral("QTD") + n))
                            .Barra(79)
                            .Valor(88, MascL4, v(QStringLiteral("PROP") + n))
                            .Barra(109)
                            .Valor(116, MascL3, v(QStringLiteral("QTDGLN") + n)));
        }
        // The totals and the quarterly mean come from stored fields, not from the three rows
        // above.
        Rel().Linha(TLinhaRel(QStringLiteral("Total das Entradas"))
                        .Barra(42)
                        .Em(44, QStringLiteral("///////"))
                        .Barra(52)
                        .Valor(59, MascL3, v(QStringLiteral("QTDTOT")))
                        .Em(79, QStringLiteral("| /////////////////////////// |"))
                        .Valor(116, MascL3, v(QStringLiteral("QTDTOTGLN"))));
        Rel().Linha(TLinhaRel(QStringLiteral("Média Trimestral Proporção de ") + gn + QStringLiteral(" (%)"))
                        .Barra(42)
                        .Em(44, QStringLiteral("///////"))
                        .Barra(52)
                        .Em(54, QStringLiteral("////////////////////////"))
                        .Barra(79)
                        .Valor(88, MascL4, v(QStringLiteral("MEDIATRI")))
                        .Barra(109)
                        .Em(111, QStringLiteral("////////////////////////")));
    }
    FQry.Close();
    Rel().Regra(134);
}

void TClaViewA9Base::Quadro2Tres()
{
    const QList<int> barras = {37, 47, 65, 83, 101, 119, 129, 139};
    Rel().Linhas(2);
    Rel().TituloQuadro(
        148, QStringLiteral("QUADRO 2 - APURAÇÃO DO PERCENTUAL DE GLP, GLGNn e GLGNi no Total das Entradas"),
        {LinhaBarras({QStringLiteral("Mês de Referência"), QStringLiteral("Mês/Ano"), QStringLiteral("Qtd. GLP+GLGNn+"),
                      QStringLiteral("Qtd. GLP (KG)"), QStringLiteral("Qtd. GLGNn (KG)"), QStringLiteral("Qtd. GLGNi (KG)"),
                      QStringLiteral("Proporção (%)")},
                     {37, 47, 65, 83, 101, 119}, 148),
         LinhaBarras({{}, {}, QStringLiteral("GLGNi(KG)"), {}, {}, {}, QStringLiteral("GLP"), QStringLiteral("GLGNn"),
                      QStringLiteral("GLGNi")},
                     barras, 148)});
    AbreQuadro(FQry, QStringLiteral("TBA9AQ2"));
    if (!FQry.IsEmpty()) {
        auto v = [&](const QString& campo) { return FQry.FieldByName(campo).AsFloat(); };
        const char* meses[] = {"Segundo Mês Imediatamente Anterior", "Terceiro Mês Imediatamente Anterior",
                               "Quarto Mês Imediadamente Anterior"};
        // Each month has a quantity and a proportion per part, with the month number followed by
        // P, N or I, as in QTD2P or PROP2N.
        for (int m = 2; m <= 4; ++m) {
            const QString n = QString::number(m);
            TLinhaRel l(QString::fromUtf8(meses[m - 2]));
            l.Barra(37).Em(39, FormatMaskText(QStringLiteral("99/9999;0"), FQry.FieldByName(QStringLiteral("MESANO") + n).AsString()));
            l.Barra(47).Valor(49, MascS3, v(QStringLiteral("QTD") + n));
            l.Barra(65).Valor(67, MascS3, v(QStringLiteral("QTD") + n + u'P'));
            l.Barra(83).Valor(85, MascS3, v(QStringLiteral("QTD") + n + u'N'));
            l.Barra(101).Valor(103, MascS3, v(QStringLiteral("QTD") + n + u'I'));
            l.Barra(119).Valor(121, MascP, v(QStringLiteral("PROP") + n + u'P'));
            l.Barra(129).Valor(131, MascP, v(QStringLiteral("PROP") + n + u'N'));
            l.Barra(139).Valor(141, MascP, v(QStringLiteral("PROP") + n + u'I'));
            Rel().Linha(l);
        }
        Rel().Regra(148);
        Rel().Linha(TLinhaRel(QStringLiteral("Total das Entradas"))
                        .Barra(37)
                        .Em(39, QStringLiteral("///////"))
                        .Barra(47)
                        .Valor(49, MascS3, v(QStringLiteral("QTDTOT")))
                        .Barra(65)
                        .Valor(67, MascS3, v(QStringLiteral("QTDTOTP")))
                        .Barra(83)
                        .Valor(85, MascS3, v(QStringLiteral("QTDTOTN")))
                        .Barra(101)
                        .Valor(103, MascS3, v(QStringLiteral("QTDTOTI")))
                        .Em(119, QStringLiteral("| ////////| ////////| ////////")));
        Rel().Regra(148);
        // Slashes fill every column except the three mean proportions.
        TLinhaRel media(QStringLiteral("Média Trimestral Proporção (%)      | /////// "));
        for (int c : {47, 65, 83, 101})
            media.Em(c, QStringLiteral("| /////////////// "));
        media.Barra(119).Valor(121, MascP, v(QStringLiteral("MEDIATRIP")));
        media.Barra(129).Valor(131, MascP, v(QStringLiteral("MEDIATRIN")));
        media.Barra(139).Valor(141, MascP, v(QStringLiteral("MEDIATRII")));
        Rel().Linha(media);
    }
    FQry.Close();
    Rel().Regra(148);
}

void TClaViewA9Base::Quadro3()
{
    const TLayoutA9& l = FLayout;
    const QString partes = Partes(l);
    const int w = l.Regra3;
    TTotaisRel fornecedor, periodo;

    // the invoice's first line (annex IX) or the bars ahead of a part line (IXa)
    const TColunasRel inicio9 = {ColTxt(1, QStringLiteral("NUMNF")), ColBarra(11), ColData(13, QStringLiteral("DTEMISSAO")),
                                 ColBarra(24), ColTxt(26, QStringLiteral("CFOP")), ColBarra(31),
                                 ColVal(51, QStringLiteral("QTD"), MascL3), ColBarra(71)};
    // In IXa, the p and i part lines carry only the invoice bars.
    const TColunasRel barras9A = {ColBarra(10), ColBarra(23), ColBarra(29)};
    // In IXa, the invoice number, date, CFOP and total quantity are placed ahead of the n line,
    // the middle line of p, n and i.
    const TColunasRel nota9A = {ColTxt(1, QStringLiteral("NUMNF")), ColBarra(10), ColData(12, QStringLiteral("DTEMISSAO")),
                                ColBarra(23), ColTxt(25, QStringLiteral("CFOP")), ColBarra(29),
                                ColVal(30, QStringLiteral("QTD"), MascL3)};

    // In annex IX the totals are a label line with the overall quantity, followed by one sum line
    // per part.
    auto totais = [&](const QString& rotulo, const TTotaisRel& t) {
        if (!l.Tres) {
            Rel().Linha(TLinhaRel(rotulo).Em(24, QStringLiteral("|      |")).Valor(51, MascL3, t.Valor(QStringLiteral("QTD"))).Barra(71));
            for (QChar p : partes)
                Rel().Linha(MontaLinha(LinhaParte(l, p, true), t));
            return;
        }
        // t is const, so the per-field sums over the parts go into a copy under a T suffix; for
        // example, QTDP 100, QTDN 50 and QTDI 25 give QTDT 175.
        TTotaisRel comTotal = t;
        for (const char* c : {"QTD", "VLROPE", "VLRICMS", "VLRBCST", "VLRICMSST"}) {
            double s = 0;
            for (QChar p : partes)
                s += t.Valor(QLatin1String(c) + p);
            comTotal.Define(QLatin1String(c) + u'T', s);
        }
        // Prints p, n, i and then the Total line. Like the invoice data, the label and the overall
        // QTD sit on the n line.
        for (QChar p : partes + u'T') {
            TLinhaRel inicio = p == u'N' ? TLinhaRel(rotulo).Barra(29).Valor(30, MascL3, t.Valor(QStringLiteral("QTD")))
                                         : TLinhaRel().Barra(29);
            Rel().Linha(MontaLinha(LinhaParte(l, p, true), comTotal, inicio));
        }
    };

    // TQuadroContraparte walks the TabelaQ3H headers and the TabelaQ3D details and calls the
    // callbacks set below. OrdemD orders each supplier's invoices by number.
    TQuadroContraparte q(Rel(), FQry, l.TabelaQ3H, l.TabelaQ3D, w);
    q.OrdemD = l.TabelaQ3D + QStringLiteral(".NUMNF");
    q.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(l.Tres ? w : 135);
        Rel().Negrito(QStringLiteral("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS)"));
        if (l.Tres)
            Rel().Negrito(QString(w, u'-'));
    };
    q.Colunas = [&] {
        for (const QString& c : l.Cabecalho3)
            Rel().Linha(c);
        Rel().Regra(w);
    };
    q.NLinha = 4;
    q.LinhaD = [&](const TDataSet& r) {
        if (l.Tres) {
            for (QChar p : partes)
                Rel().Linha(MontaLinha(LinhaParte(l, p, false), r, MontaLinha(p == u'N' ? nota9A : barras9A, r)));
        } else {
            Rel().Linha(MontaLinha(inicio9, r));
            for (QChar p : partes)
                Rel().Linha(MontaLinha(LinhaParte(l, p, false), r));
        }
        Rel().Regra(w);
        // Adds the overall QTD and, through the totals layout, each part's quantity and amounts.
        fornecedor.Soma(QStringLiteral("QTD"), r.FieldByName(QStringLiteral("QTD")).AsFloat());
        for (QChar p : partes)
            fornecedor.Soma(LinhaParte(l, p, true), r);
    };
    q.NTotais = 9;
    q.TotaisSemLinhas = true;
    // Once printed, the supplier totals are added into periodo and reset, so the next supplier
    // starts from zero.
    q.Totais = [&] {
        if (!l.Tres)
            Rel().Regra(w);
        totais(QStringLiteral("Total do Remetente"), fornecedor);
        Rel().Regra(w);
        fornecedor.SomaEm(periodo);
        fornecedor.Zera();
    };
    q.Executa();
    // The period line is printed from what the Totais callback added into periodo.
    totais(QStringLiteral("Total do Período"), periodo);
    Rel().Regra(w);
}

void TClaViewA9Base::Quadro4()
{
    const TLayoutA9& l = FLayout;
    const QString partes = Partes(l);
    AbreQuadro(FQry, l.TabelaQ4, l.TabelaQ4 + QStringLiteral(".UF"));
    // With no row, quadro 4 prints nothing, not even its title.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    auto titulo = [&] {
        Rel().TituloQuadro(l.Regra4, QStringLiteral("QUADRO 4 - RELAÇÃO DAS REMESSAS REALIZADAS NO PERÍODO (SAÍDAS)"),
                           {l.Cabecalho4});
    };
    // colunas is the row layout: the total quantity, then a proportion and a quantity for each
    // part, plus the bars.
    TColunasRel colunas = {ColVal(l.Qtd4, QStringLiteral("QTD"), MascL3)};
    TColunasRel colTotais = colunas;
    for (int i = 0; i < partes.size(); ++i) {
        const QString p(partes[i]);
        colunas << ColVal(l.Partes4[i].first, QStringLiteral("PROP") + p, MascP)
                << ColVal(l.Partes4[i].second, QStringLiteral("QTD") + p, MascL3);
        // In the total line, slashes stand in for each part's proportion. A part beyond the end of
        // ColunasFiller4 gets no filler.
        if (i < l.ColunasFiller4.size())
            colTotais << ColLit(l.ColunasFiller4[i], l.Filler4);
        colTotais << ColVal(l.Partes4[i].second, QStringLiteral("QTD") + p, MascL3);
    }
    for (int b : l.Barras4)
        colunas << ColBarra(b);
    // Only the first bar of Barras4 is kept in the total line.
    colTotais << ColBarra(l.Barras4.first());
    auto ordena = [](TColunasRel& c) {
        std::stable_sort(c.begin(), c.end(), [](const TColRel& a, const TColRel& b) { return a.Coluna < b.Coluna; });
    };
    ordena(colunas);
    ordena(colTotais);

    // A blank line comes before the title only when no page break was made.
    if (!Rel().Quebra(7))
        Rel().Linha();
    titulo();
    TTotaisRel soma;
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Rel().Quebra(0))
            titulo();
        // DestinoGas gives the row label; a row for the header's own state reads "Ao Próprio
        // Estado ".
        Rel().Linha(MontaLinha(colunas, FQry, DestinoGas(FQry.FieldByName(QStringLiteral("UF")).AsString())));
        // colTotais has no proportion column, so proportions are never summed.
        soma.Soma(colTotais, FQry);
    }
    FQry.Close();
    Rel().Regra(l.Regra4);
    Rel().Linha(MontaLinha(colTotais, soma, QStringLiteral("Total do Período")));
    Rel().Regra(l.Regra4);
}
