/*
 * Builds annex III from two layout tables. Each TLayoutA3 holds one layout's columns, heading
 * lines, rule widths, sum positions and quadro 5 labels. The Ver1 and Ver2 constructors hand their
 * table to TClaViewA3, which keeps only a reference, so the tables are function statics. Quadros
 * prints quadros 2 and 3 from TBA3Q23, then quadro 4 from TBA3Q4 and quadro 5 from TBA3Q5. Each
 * quadro opens the shared FQry, reads it and closes it before the next. The party helpers take the
 * report and query as arguments.
 */
#include "QNClaViewA3.h"

#include "QNMaskUtils.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

namespace {

// Masks for quantities, money, proportions and rates. The 4.1 columns, the 4.1 sums and quadro 5
// use these, while most 4.2 columns spell out narrower masks in the layouts.
const QString MascQ = QStringLiteral("###,###,##0.000");
const QString MascV = QStringLiteral("###,###,##0.00");
const QString MascP = QStringLiteral("##0.000000");
const QString MascA = QStringLiteral("##0.00");

// Prints the product through GetDescResumidaProduto rather than the raw PRODUTO value; both
// layouts use it as a function column.
QString Produto(const TDataSet& r) { return GetDescResumidaProduto(r.FieldByName(QStringLiteral("PRODUTO")).AsString()); }

} // namespace

// One layout of the view.
struct TLayoutA3 {
    bool Bio;             // biofuel ICMS column, footnotes, 4.2 on a new page
    // Rule widths for 4.1 and 4.2. In the Bio layout these are also the widths handed to Celula
    // for the titles.
    int Regra41, Regra42;
    TColunasRel Colunas41, Colunas42;
    // Bar and value positions of the ICMS cobrado and devido sums. Each must equal the ColBarra
    // and ColVal of the same field in Colunas41; for example, 114 and 116 for VLRICMSCOB in the
    // first layout. Otherwise the sums do not line up with the rows above.
    int SepCob41, SepDev41, ColCob41, ColDev41;
    // The same positions for 4.2. MascCob42 and MascDev42 match the masks of its two ICMS columns.
    int SepCob42, SepDev42, ColCob42, ColDev42;
    QString MascCob42, MascDev42;
    // Three heading lines each, built by Cabecalho below.
    QStringList Cabecalho41, Cabecalho42;
    // Rule width and value column of quadro 5. Label i of Rotulos5 is printed with field VLR5
    // followed by i + 1.
    int Regra5, Coluna5;
    QStringList Rotulos5;
};

namespace {

// Printed under 4.1 and 4.2 only in the Bio layout, explaining the asterisks in the ICMS BIO and
// ICMS COB headings.
const QString Nota = QStringLiteral("(*)  ICMS BIOCOMBUSTÍVEL           (**) ICMS COBRADO (DISPONÍVEL PARA REPASSE)");

// The three heading lines: the leading slots, the quantities group, the
// ICMS group and the last column, each slot's width given.
QStringList Cabecalho(const QList<TSlotTitulo>& inicio, const QList<int>& qtds, const QStringList& legQtds,
                      const QList<int>& icms, const QStringList& legIcms, int ultima)
{
    // A group title spans its slots plus one separator between each pair; for example, {17, 17,
    // 17} gives -1 + 18 + 18 + 18 = 53.
    auto grupo = [](const QList<int>& larguras) {
        int t = -1;
        for (int l : larguras)
            t += l + 1;
        return t;
    };
    QList<TSlotTitulo> l1, l2, l3;
    // Each leading slot's text is split on newlines into the three lines, and value() gives an
    // empty string past the end. So a text that begins and ends with a newline, as in SlotProduto,
    // prints only on the middle line.
    for (const TSlotTitulo& s : inicio) {
        const QStringList p = s.Texto.split(u'\n');
        l1 << TSlotTitulo{p.value(0), s.Largura};
        l2 << TSlotTitulo{p.value(1), s.Largura};
        l3 << TSlotTitulo{p.value(2), s.Largura};
    }
    // Line one carries the group titles over their whole spans. Line two has a dash under each
    // title and the first part of the last column's title. Line three has one legend per slot.
    l1 << TSlotTitulo{QStringLiteral("Q U A N T I D A D E S"), grupo(qtds)}
       << TSlotTitulo{QStringLiteral("ICMS COBRADO EM FAVOR DA UF DE ORIGEM"), grupo(icms)}
       << TSlotTitulo{QStringLiteral("ICMS DEVIDO"), ultima};
    l2 << TSlotTitulo{QStringLiteral("-"), grupo(qtds)} << TSlotTitulo{QStringLiteral("-"), grupo(icms)}
       << TSlotTitulo{QStringLiteral("A UF. DE"), ultima};
    // legQtds must have at least as many entries as qtds, and legIcms as many as icms, since they
    // are indexed by the width lists' positions.
    for (int i = 0; i < qtds.size(); ++i)
        l3 << TSlotTitulo{legQtds[i], qtds[i]};
    for (int i = 0; i < icms.size(); ++i)
        l3 << TSlotTitulo{legIcms[i], icms[i]};
    l3 << TSlotTitulo{QStringLiteral("DESTINO"), ultima};
    return {LinhaTitulos(l1), LinhaTitulos(l2), LinhaTitulos(l3)};
}

const TSlotTitulo SlotProduto{QStringLiteral("\nCOMBUSTÍVEL\n"), 11};
// Split over the three heading lines, three letters per line, in the proportion slot of both
// parts.
const QString Proporcao = QStringLiteral("P R O\nP O R\nC Ã O");

// Nine labels, one per value VLR51 to VLR59 read by Quadro5. The second list differs only in the
// wording of 5.1 and in the dot padding.
const QStringList Rotulos5Ver1 = {
    QStringLiteral("5.1 IMPOSTO COBRADO EM FAVOR DE UNIDADE FEDERADA DE ORIGEM..........."),
    QStringLiteral("5.2 IMPOSTO DEVIDO EM FAVOR DA UNIDADE FEDERADA DE DESTINO..........."),
    QStringLiteral("5.3 IMPOSTO A SER REPASSADO PARA A UNIDADE FEDERADA DE DESTINO......."),
    QStringLiteral("5.4 IMPOSTO A SER RESSARCIDO........................................."),
    QStringLiteral("5.5 IMPOSTO A SER COMPLEMENTADO......................................"),
    QStringLiteral("5.6 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE EM FAVOR DA UF DE DESTINO.."),
    QStringLiteral("5.7 VALOR A SER COMPLEMENTADO (5.5 - 5.6)............................"),
    QStringLiteral("5.8 VALOR A SER DEDUZIDO/REPASSADO PELA REFINARIA...................."),
    QStringLiteral("5.9 VALOR A SER PROVISIONADO PELA REFINARIA.........................."),
};

const QStringList Rotulos5Ver2 = {
    QStringLiteral("5.1 IMPOSTO COBRADO EM FAVOR DA UNIDADE FEDERADA DE ORIGEM (DISPONÍVEL PARA REPASSE)."),
    QStringLiteral("5.2 IMPOSTO DEVIDO EM FAVOR DA UNIDADE FEDERADA DE DESTINO..........................."),
    QStringLiteral("5.3 IMPOSTO A SER REPASSADO PARA A UNIDADE FEDERADA DE DESTINO......................."),
    QStringLiteral("5.4 IMPOSTO A SER RESSARCIDO........................................................."),
    QStringLiteral("5.5 IMPOSTO A SER COMPLEMENTADO......................................................"),
    QStringLiteral("5.6 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE EM FAVOR DA UF DE DESTINO.................."),
    QStringLiteral("5.7 VALOR A SER COMPLEMENTADO (5.5 - 5.6)............................................"),
    QStringLiteral("5.8 VALOR A SER DEDUZIDO/REPASSADO PELA REFINARIA...................................."),
    QStringLiteral("5.9 VALOR A SER PROVISIONADO PELA REFINARIA.........................................."),
};

// Built once on the first call. The returned reference stays valid for every view that keeps it.
const TLayoutA3& LayoutVer1()
{
    // The aggregate follows the TLayoutA3 field order: Bio, the two rule widths, the two column
    // lists, the eight sum positions, the two 4.2 masks, the two headings, then the quadro 5
    // width, column and labels.
    static const TLayoutA3 l = {
        false,
        146,
        146,
        {ColFun(1, Produto), ColBarra(12), ColVal(13, QStringLiteral("PROPORCAO"), MascP), ColBarra(23),
         ColVal(25, QStringLiteral("QTDTOTAL"), MascQ), ColBarra(41), ColVal(43, QStringLiteral("QTDPROP"), MascQ),
         ColBarra(59), ColVal(61, QStringLiteral("QTDGASA"), MascQ), ColBarra(77),
         ColVal(78, QStringLiteral("VLRMED"), MascP), ColBarra(88), ColVal(90, QStringLiteral("VLRBCST"), MascV),
         ColBarra(105), ColVal(107, QStringLiteral("ALIQICMS"), MascA), ColBarra(114),
         ColVal(116, QStringLiteral("VLRICMSCOB"), MascV), ColBarra(131), ColVal(133, QStringLiteral("VLRICMSDEV"), MascV)},
        // the proportion of 4.2 has 9 places between its separators
        {ColMasc(1, QStringLiteral("CNPJ"), QStringLiteral("99.999.999/9999-99;0")), ColBarra(20),
         ColFun(21, Produto), ColBarra(32), ColVal(33, QStringLiteral("PROPORCAO"), QStringLiteral("##0.00000")),
         ColBarra(42), ColVal(43, QStringLiteral("QTDTOTAL"), QStringLiteral("#,###,##0.000")), ColBarra(57),
         ColVal(58, QStringLiteral("QTDPROP"), QStringLiteral("#,###,##0.000")), ColBarra(72),
         ColVal(73, QStringLiteral("QTDGASA"), QStringLiteral("#,###,##0.000")), ColBarra(87),
         ColVal(88, QStringLiteral("VLRMED"), QStringLiteral("##0.0000")), ColBarra(97),
         ColVal(98, QStringLiteral("VLRBCST"), QStringLiteral("#,###,##0.00")), ColBarra(111),
         ColVal(112, QStringLiteral("ALIQICMS"), QStringLiteral("#0.000")), ColBarra(119),
         ColVal(120, QStringLiteral("VLRICMSCOB"), QStringLiteral("#,###,##0.00")), ColBarra(133),
         ColVal(134, QStringLiteral("VLRICMSDEV"), QStringLiteral("##,###,##0.00"))},
        114, 131, 116, 133,
        119, 133, 120, 134,
        QStringLiteral("#,###,##0.00"), QStringLiteral("##,###,##0.00"),
        Cabecalho({SlotProduto, {Proporcao, 10}}, {17, 17, 17},
                  {QStringLiteral("TOTAL"), QStringLiteral("PROPORCIONAL"), QStringLiteral("GAS A ou DIESEL")},
                  {10, 16, 8, 16},
                  {QStringLiteral("UNIT.MED"), QStringLiteral("BASE CALCULO ST"), QStringLiteral("ALIQUOTA"),
                   QStringLiteral("ICMS COBRADO")},
                  15),
        Cabecalho({{QStringLiteral("\nC N P J\n"), 19}, {QStringLiteral("\nCOMBUSTÍVEL\n"), 11}, {Proporcao, 9}},
                  {14, 14, 14}, {QStringLiteral("TOTAL"), QStringLiteral("PROPORCIONAL"), QStringLiteral("GAS A ou DSL")},
                  {9, 13, 7, 13},
                  {QStringLiteral("UNIT.MED"), QStringLiteral("BC ST"), QStringLiteral("ALIQ."),
                   QStringLiteral("ICMS COBRADO")},
                  13),
        84, 71, Rotulos5Ver1,
    };
    return l;
}

const TLayoutA3& LayoutVer2()
{
    // Differs from the first layout by the VLRICMSBIO column in both parts. That column shifts the
    // later columns, widens the rules to 151 and 152 and adds a fifth ICMS slot to each heading.
    static const TLayoutA3 l = {
        true,
        151,
        152,
        {ColFun(1, Produto), ColBarra(12), ColVal(13, QStringLiteral("PROPORCAO"), MascP), ColBarra(23),
         ColVal(24, QStringLiteral("QTDTOTAL"), MascQ), ColBarra(39), ColVal(40, QStringLiteral("QTDPROP"), MascQ),
         ColBarra(55), ColVal(56, QStringLiteral("QTDGASA"), MascQ), ColBarra(71),
         ColVal(72, QStringLiteral("VLRMED"), MascP), ColBarra(82), ColVal(84, QStringLiteral("VLRBCST"), MascV),
         ColBarra(98), ColVal(100, QStringLiteral("ALIQICMS"), MascA), ColBarra(107),
         ColVal(108, QStringLiteral("VLRICMSBIO"), MascV), ColBarra(122),
         ColVal(123, QStringLiteral("VLRICMSCOB"), MascV), ColBarra(137), ColVal(138, QStringLiteral("VLRICMSDEV"), MascV)},
        {ColMasc(1, QStringLiteral("CNPJ"), QStringLiteral("99.999.999/9999-99;0")), ColBarra(19),
         ColFun(20, Produto), ColBarra(31), ColVal(32, QStringLiteral("PROPORCAO"), MascP), ColBarra(42),
         ColVal(43, QStringLiteral("QTDTOTAL"), QStringLiteral("#,###,##0.000")), ColBarra(56),
         ColVal(57, QStringLiteral("QTDPROP"), QStringLiteral("#,###,##0.000")), ColBarra(70),
         ColVal(71, QStringLiteral("QTDGASA"), QStringLiteral("#,###,##0.000")), ColBarra(84),
         ColVal(85, QStringLiteral("VLRMED"), QStringLiteral("##0.0000")), ColBarra(93),
         ColVal(94, QStringLiteral("VLRBCST"), QStringLiteral("#,###,##0.00")), ColBarra(106),
         ColVal(107, QStringLiteral("ALIQICMS"), QStringLiteral("#0.000")), ColBarra(113),
         ColVal(114, QStringLiteral("VLRICMSBIO"), QStringLiteral("#,###,##0.00")), ColBarra(126),
         ColVal(127, QStringLiteral("VLRICMSCOB"), QStringLiteral("#,###,##0.00")), ColBarra(139),
         ColVal(140, QStringLiteral("VLRICMSDEV"), QStringLiteral("##,###,##0.00"))},
        122, 137, 123, 138,
        126, 139, 127, 140,
        QStringLiteral("#,###,##0.00"), QStringLiteral("##,###,##0.00"),
        Cabecalho({SlotProduto, {Proporcao, 10}}, {15, 15, 15},
                  {QStringLiteral("TOTAL"), QStringLiteral("PROPORCIONAL"), QStringLiteral("GAS A ou DIESEL")},
                  {10, 15, 8, 14, 14},
                  {QStringLiteral("UNIT.MED"), QStringLiteral("BASE CALCULO ST"), QStringLiteral("ALIQUOTA"),
                   QStringLiteral("ICMS BIO(*)"), QStringLiteral("ICMS COB(**)")},
                  14),
        Cabecalho({{QStringLiteral("\nC N P J\n"), 18}, {QStringLiteral("\nCOMBUSTÍVEL\n"), 11}, {Proporcao, 10}},
                  {13, 13, 13}, {QStringLiteral("TOTAL"), QStringLiteral("PROPORCIONAL"), QStringLiteral("GAS A ou DSL")},
                  {8, 12, 6, 12, 12},
                  {QStringLiteral("UNIT.MED"), QStringLiteral("BC ST"), QStringLiteral("ALIQ."),
                   QStringLiteral("ICMS BIO(*)"), QStringLiteral("ICMS COB(**)")},
                  13),
        100, 87, Rotulos5Ver2,
    };
    return l;
}

} // namespace

// Field names are the base name plus the suffix, so with DEST the CNPJ is read from CNPJDEST and
// the city from MUNDEST.
QStringList LinhasParte(const TDataSet* linha, const QString& sufixo)
{
    // Without a row, the same three lines print with the labels alone, the IE label still at
    // column 40.
    if (!linha)
        return {TLinhaRel(QStringLiteral("CNPJ: ")).Em(40, QStringLiteral("Inscrição Estadual: ")),
                QStringLiteral("Razão Social: "), QStringLiteral("Endereço....: ")};
    auto campo = [&](const char* nome) { return linha->FieldByName(QLatin1String(nome) + sufixo).AsString(); };
    const QString uf = campo("UF");
    // an exempt party keeps its IE as written, as in the counterpart block
    const QString ie = campo("IE");
    // Any other IE is formatted by FormataIE for the party's own UF.
    const QString ieFormatada = Trim(ie).compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0 ? Trim(ie) : FormataIE(uf, ie);
    // CNPJ and CEP go through FormatMaskText. The address line trims the street and city but not
    // the UF.
    return {TLinhaRel(QStringLiteral("CNPJ: ") + FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), campo("CNPJ")))
                .Em(40, QStringLiteral("Inscrição Estadual: ") + ieFormatada),
            QStringLiteral("Razão Social: ") + campo("RZ"),
            QStringLiteral("Endereço....: ") + Trim(campo("END")) + QStringLiteral(" Municipio: ") + Trim(campo("MUN")) +
                QStringLiteral(" - ") + uf + QStringLiteral("  CEP: ") +
                FormatMaskText(QStringLiteral("99999-999;0"), campo("CEP"))};
}

void QuadroParte(TRelAnexo& rel, const QString& titulo, const TDataSet* linha, const QString& sufixo)
{
    // Rules here are a fixed 134 wide, independent of the layout's Regra41 and Regra42.
    rel.Regra(134);
    rel.Negrito(titulo);
    rel.Regra(134);
    for (const QString& l : LinhasParte(linha, sufixo))
        rel.Linha(l);
    rel.Regra(134);
}

void QuadrosDestinatarioFornecedor(TRelAnexo& rel, TFBQuery& q, const QString& tabela, const QString& tituloQ3)
{
    rel.NovaPagina();
    rel.Linha();
    AbreQuadro(q, tabela);
    // One row holds both parties. When the table is empty, the null row makes both quadros print
    // their labels alone.
    const TDataSet* linha = q.IsEmpty() ? nullptr : &q;
    QuadroParte(rel, QStringLiteral("QUADRO 2 DADOS DO DESTINATÁRIO DO RELATÓRIO"), linha, QStringLiteral("DEST"));
    rel.Linha();
    QuadroParte(rel, tituloQ3, linha, QStringLiteral("FOR"));
    // Closed only after both quadros, since linha points at q and both calls read it.
    q.Close();
}

// The two views differ only in the layout they pass.
TClaViewA3Ver1::TClaViewA3Ver1() : TClaViewA3(LayoutVer1()) {}
TClaViewA3Ver2::TClaViewA3Ver2() : TClaViewA3(LayoutVer2()) {}

TDefViewAnexo TClaViewA3::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    // The header cells pair each label with its value from VarGlobal.Header: the destination UF
    // and the category description from GetDescCategoria.
    TDefViewAnexo d;
    d.Titulo = QStringLiteral(
        "ANEXO III - RESUMO DAS OPERAÇÕES INTERESTADUAIS REALIZADAS COM COMBUSTÍVEL DERIVADO DE PETRÓLEO");
    d.MaxContlin = 34;
    d.MargemEsquerda = 1000;
    d.MargemDireita = 1000;
    d.ColunaIE = 46;
    d.Celulas = {{1, 38, false, QStringLiteral("UF Destinatária do Produto:")},
                 {1, 66, true, h.UFDestino},
                 {3, 80, false, QStringLiteral("Categoria:")},
                 {3, 91, true, GetDescCategoria(h.Categoria)}};
    d.Rodape = 10;
    return d;
}

// Runs in printed order: quadros 2 and 3, then 4, then 5. Each leaves FQry closed for the next.
void TClaViewA3::Quadros()
{
    Quadros23();
    Quadro4();
    Quadro5();
}

void TClaViewA3::Quadros23()
{
    QuadrosDestinatarioFornecedor(
        Rel(), FQry, QStringLiteral("TBA3Q23"),
        QStringLiteral("QUADRO 3 DADOS DO SUJEITO PASSIVO POR SUBSTITUIÇÃO QUE TIVER ORIGINALMENTE RETIDO O IMPOSTO (FORNECEDOR)"));
}

void TClaViewA3::Quadro4()
{
    const TLayoutA3& l = FLayout;
    // In the Bio layout, titles go through Celula with the rule width; the first layout prints
    // them as given.
    auto titulo = [&](const QString& t, int largura) {
        Rel().Negrito(l.Bio ? Celula(t, largura, false) : t);
    };
    // A sum line: the label, then at the given positions a bar and the ICMS cobrado value, and a
    // bar and the ICMS devido value.
    auto soma = [&](const QString& rotulo, int sepCob, int colCob, int sepDev, int colDev, const QString& mascCob,
                    const QString& mascDev, double cob, double dev) {
        Rel().Linha(TLinhaRel(rotulo).Barra(sepCob).Valor(colCob, mascCob, cob).Barra(sepDev).Valor(colDev, mascDev, dev));
    };
    auto cabecalho = [&](const QStringList& linhas, int largura) {
        for (const QString& c : linhas)
            Rel().Linha(c);
        Rel().Regra(largura);
    };

    // 4.1
    Rel().Linha();
    Rel().Regra(l.Regra41);
    titulo(QStringLiteral("QUADRO 4   APURAÇAO DO IMPOSTO DAS OPERAÇOES REALIZADAS NO PERÍODO"), l.Regra41);
    Rel().Regra(l.Regra41);
    titulo(QStringLiteral("QUADRO 4.1 OPERAÇÕES PRÓPRIAS"), l.Regra41);
    Rel().Regra(l.Regra41);
    cabecalho(l.Cabecalho41, l.Regra41);

    // All four sums start at zero, so an empty TBA3Q4 gives zero sums in 4.2 and in the period
    // total.
    double cob41 = 0, dev41 = 0, cob42 = 0, dev42 = 0;
    AbreQuadro(FQry, QStringLiteral("TBA3Q4"));
    // With no rows, 4.1 keeps its heading but prints no sum line and no footnote.
    if (!FQry.IsEmpty()) {
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            // One table serves both parts; rows whose QUADRO is neither 1 nor 2 are skipped by
            // both passes.
            if (FQry.FieldByName(QStringLiteral("QUADRO")).AsString() != u"1")
                continue;
            Rel().Quebra(0);
            Rel().Linha(MontaLinha(l.Colunas41, FQry));
            cob41 += FQry.FieldByName(QStringLiteral("VLRICMSCOB")).AsFloat();
            dev41 += FQry.FieldByName(QStringLiteral("VLRICMSDEV")).AsFloat();
        }
        Rel().Regra(l.Regra41);
        soma(QStringLiteral("Soma"), l.SepCob41, l.ColCob41, l.SepDev41, l.ColDev41, MascV, MascV, cob41, dev41);
        Rel().Regra(l.Regra41);
        if (l.Bio)
            Rel().Linha(Nota);
    }

    // 4.2
    if (l.Bio)
        Rel().NovaPagina();
    Rel().Regra(l.Regra42);
    Rel().Negrito(Celula(QStringLiteral("QUADRO 4.2 OPERAÇÕES REALIZADAS POR CLIENTES DO EMITENTE"), l.Regra42, false));
    Rel().Regra(l.Regra42);
    cabecalho(l.Cabecalho42, l.Regra42);
    // Reads the query still open from 4.1, starting again from the first row.
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (FQry.FieldByName(QStringLiteral("QUADRO")).AsString() != u"2")
            continue;
        Rel().Quebra(0);
        Rel().Linha(MontaLinha(l.Colunas42, FQry));
        cob42 += FQry.FieldByName(QStringLiteral("VLRICMSCOB")).AsFloat();
        dev42 += FQry.FieldByName(QStringLiteral("VLRICMSDEV")).AsFloat();
    }
    FQry.Close();
    // Five is the count of lines printed below: rule, sum, rule, total, rule.
    Rel().Quebra(5);
    Rel().Regra(l.Regra42);
    soma(QStringLiteral("Soma"), l.SepCob42, l.ColCob42, l.SepDev42, l.ColDev42, l.MascCob42, l.MascDev42, cob42, dev42);
    Rel().Regra(l.Regra42);
    // The period total adds both parts; for example, cobrado 1,000.00 in 4.1 and 250.00 in 4.2
    // prints 1,250.00.
    soma(QStringLiteral("Total do Período"), l.SepCob42, l.ColCob42, l.SepDev42, l.ColDev42, l.MascCob42, l.MascDev42,
         cob41 + cob42, dev41 + dev42);
    Rel().Regra(l.Regra42);
    // In the Bio layout this footnote follows 4.2 even when 4.2 had no rows.
    if (l.Bio)
        Rel().Linha(Nota);
}

void TClaViewA3::Quadro5()
{
    const TLayoutA3& l = FLayout;
    // Thirteen is the count of lines in this quadro with nine labels: rule, title, rule, nine
    // values, rule. The Bio layout adds two more lines after this check.
    Rel().Quebra(13);
    if (l.Bio)
        Rel().Linhas(2);
    Rel().Regra(l.Regra5);
    Rel().Negrito(QStringLiteral("QUADRO 5 RESULTADO DA APURAÇÃO"));
    Rel().Regra(l.Regra5);
    AbreQuadro(FQry, QStringLiteral("TBA3Q5"));
    // Values come from the query's current row, so label 5.1 takes VLR51. With no row, only the
    // title and the rules print.
    if (!FQry.IsEmpty())
        for (int i = 0; i < l.Rotulos5.size(); ++i)
            Rel().Linha(TLinhaRel(l.Rotulos5[i])
                            .Valor(l.Coluna5, MascV, FQry.FieldByName(QStringLiteral("VLR5%1").arg(i + 1)).AsFloat()));
    FQry.Close();
    Rel().Regra(l.Regra5);
}
