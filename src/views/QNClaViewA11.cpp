/*
 * Prints annexes XI and XIa from one base view driven by a static TLayoutA11. The layout supplies
 * the title, font, margins, header cell columns, the recipient and result tables with their
 * titles, and the result lines. Quadros runs three blocks in order: the recipient's data, the tax
 * computation (QuadroImpostoXI or QuadroImpostoXIa, chosen by Tres), and the result. The
 * computation blocks print one query row at a time through column sets and add each into a
 * TTotaisRel that yields the period's total line. All blocks share FQry, and each one opens it and
 * closes it before the next.
 */
#include "QNClaViewA11.h"

#include "QNClaViewA3.h"
#include "QNClaViewA9.h"
#include "QNUtilQN.h"

#include <algorithm>

// Fixed settings for one annex; Tres is true for XIa and selects its computation block and its
// fixed product cell.
struct TLayoutA11 {
    bool Tres;
    QString Titulo;
    int MaxContlin, TamanhoFonte;
    // Used for both the left and right margins; XI leaves it unset.
    std::optional<int> Margem;
    // Header columns of the UF and fuel labels; the UF value goes 15 columns right of its label.
    int ColunaUF, ColunaCombustivel;
    QString TabelaDest, TituloDest, TabelaResultado, TituloResultado;
    // Width of the result block's rules, and the column of its values.
    int RegraResultado, ColunaResultado;
    // Printed top to bottom in list order, each value read as a float from the named column.
    QList<std::pair<QString, QString>> Resultado;  // column, label
};

namespace {

const TLayoutA11& LayoutA11()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // reference returned stays valid for the view.
    static const TLayoutA11 l = {
        false,
        QStringLiteral("ANEXO XI - RESUMO DAS OPERAÇÕES INTERESTADUAIS COM GÁS LIQUEFEITO DERIVADO DE GÁS NATURAL "
                       "REALIZADAS POR DISTRIBUIDORA"),
        45,
        0,
        std::nullopt,
        72,
        92,
        QStringLiteral("TBA11Q12"),
        QStringLiteral("QUADRO 2 DADOS DO DESTINATÁRIO DO RELATÓRIO"),
        QStringLiteral("TBA11Q4"),
        QStringLiteral("QUADRO 4 - RESULTADO DA APURAÇÃO"),
        87,
        74,
        {{"VLR41", "4.1 CARGA TRIBUTÁRIA TOTAL COBRADA NA ENTRADA DO PRODUTO              |"},
         {"VLR42", "4.2 IMPOSTO NORMAL DEVIDO EM FAVOR DA UNIDADE FEDERADA DE ORIGEM      |"},
         {"VLR43", "4.3 PARCELA DO IMPOSTO DISPONÍVEL PARA REPASSE (4.1 - 4.2)            |"},
         {"VLR44", "4.4 ICMS DEVIDO A UNIDADE FEDERADA DE DESTINO                         |"},
         {"VLR45", "4.5 IMPOSTO A SER REPASSADO PARA A UNIDADE FEDERADA DE DESTINO        |"},
         {"VLR46", "4.6 IMPOSTO A SER RESSARCIDO (4.3 - 4.4)                              |"},
         {"VLR47", "4.7 VALOR A SER COMPLEMENTADO (4.4 - 4.5)                             |"},
         {"VLR48", "4.8 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE A FAVOR DA UF DE DESTINO    |"},
         {"VLR49", "4.9 VALOR A SER COMPLEMENTADO (4.7 - 4.8)                             |"}},
    };
    return l;
}

const TLayoutA11& LayoutA11A()
{
    static const TLayoutA11 l = {
        true,
        QStringLiteral("ANEXO XIa - RESUMO DAS OPERAÇÕES INTERESTADUAIS COM GLP E GLGN REALIZADAS POR DISTRIBUIDORA"),
        52,
        7,
        500,
        36,
        56,
        QStringLiteral("TBA11AQ1"),
        QStringLiteral("QUADRO 1 DADOS DO DESTINATÁRIO DO RELATÓRIO"),
        QStringLiteral("TBA11AQ3"),
        QStringLiteral("QUADRO 3 - RESULTADO DA APURAÇÃO"),
        99,
        86,
        {{"VLR31", "3.1 CARGA TRIBUTÁRIA TOTAL COBRADA NA ENTRADA DO PRODUTO (IMPOSTO COBRADO)        |"},
         {"VLR32", "3.2 IMPOSTO NORMAL DEVIDO EM FAVOR DA UNIDADE FEDERADA DE ORIGEM (GLGNn + GLGNi)  |"},
         {"VLR33", "3.3 PARCELA DO IMPOSTO DISPONÍVEL PARA REPASSE (3.1 - 3.2)                        |"},
         {"VLR34", "3.4 ICMS DEVIDO A UNIDADE FEDERADA DE DESTINO (3.4.1 + 3.4.2)                     |"},
         {"VLR341", "3.4.1 ICMS DEVIDO A UNIDADE FEDERADA DE DESTINO (GLP)                             |"},
         {"VLR342", "3.4.2 ICMS DEVIDO A UNIDADE FEDERADA DE DESTINO (GLGNn + GLGNi)                   |"},
         {"VLR35", "3.5 IMPOSTO A SER REPASSADO PARA A UNIDADE FEDERADA DE DESTINO                    |"},
         {"VLR36", "3.6 IMPOSTO A SER RESSARCIDO (3.3 - 3.4)                                          |"},
         {"VLR37", "3.7 IMPOSTO A SER COMPLEMENTADO (3.4 - 3.5)                                       |"},
         {"VLR38", "3.8 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE A FAVOR DA UF DE DESTINO                |"},
         {"VLR39", "3.9 VALOR A SER COMPLEMENTADO (3.7 - 3.8)                                         |"}},
    };
    return l;
}

const QString MascCNPJ = QStringLiteral("99.999.999/9999-99;0");

// Stable sort by column, so the bars appended after the values move to their left-to-right places,
// and entries that share a column keep the order they were added in.
void Ordena(TColunasRel& c)
{
    std::stable_sort(c.begin(), c.end(), [](const TColRel& a, const TColRel& b) { return a.Coluna < b.Coluna; });
}

} // namespace

// Each view only binds its layout; the rest of the behaviour is shared in the base.
TClaViewA11::TClaViewA11() : TClaViewA11Base(LayoutA11()) {}
TClaViewA11A::TClaViewA11A() : TClaViewA11Base(LayoutA11A()) {}

TDefViewAnexo TClaViewA11Base::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    const TLayoutA11& l = FLayout;
    TDefViewAnexo d;
    d.Titulo = l.Titulo;
    d.MaxContlin = l.MaxContlin;
    d.TamanhoFonte = l.TamanhoFonte;
    d.MargemEsquerda = l.Margem;
    d.MargemDireita = l.Margem;
    d.ColunaIE = 36;
    // Header cells as row, column, a flag and text. Only the product cell differs by annex, at
    // column 69 for XIa and 105 for XI.
    d.Celulas = {{1, l.ColunaUF, false, QStringLiteral("UF de Destino:")},
                 {1, l.ColunaUF + 15, true, h.UFDestino},
                 {1, l.ColunaCombustivel, false, QStringLiteral("Combustível:")},
                 // annex XIa names the gas whatever the header's product
                 l.Tres ? TCelulaCab{1, 69, false, QStringLiteral("GPN (GLP/GLGN)")}
                        : TCelulaCab{1, 105, true, GetDescProduto(h.Produto)},
                 {3, 80, false, QStringLiteral("Categoria:")},
                 {3, 91, true, GetDescCategoria(h.Categoria)}};
    return d;
}

void TClaViewA11Base::Quadros()
{
    // The blocks share FQry and print in this order, each one closing the query before the next
    // opens it.
    QuadroDestinatario();
    if (FLayout.Tres)
        QuadroImpostoXIa();
    else
        QuadroImpostoXI();
    QuadroResultado();
}

void TClaViewA11Base::QuadroDestinatario()
{
    Rel().NovaPagina();
    Rel().Linha();
    AbreQuadro(FQry, FLayout.TabelaDest);
    // An empty recipient table passes a null query, so QuadroParte gets no row to read.
    QuadroParte(Rel(), FLayout.TituloDest, FQry.IsEmpty() ? nullptr : &FQry, QStringLiteral("DEST"));
    FQry.Close();
}

void TClaViewA11Base::QuadroImpostoXI()
{
    // Built once on the first call. Each record spans two lines: linha1 with the quantities,
    // values and rates, and linha2 with the ICMS due at origin and at destination.
    static const TColunasRel linha1 = {
        ColMasc(1, QStringLiteral("CNPJ"), MascCNPJ), ColBarra(20),
        ColVal(25, QStringLiteral("QTD"), MascL3),       ColBarra(44),
        ColVal(45, QStringLiteral("QTDN"), MascS3),      ColBarra(60),
        ColVal(61, QStringLiteral("QTDI"), MascS3),      ColBarra(76),
        ColVal(77, QStringLiteral("VLROPEN"), MascS2),   ColBarra(91),
        ColVal(92, QStringLiteral("VLROPEI"), MascS2),   ColBarra(106),
        ColVal(107, QStringLiteral("ALIQUOTAN"), MascR), ColBarra(113),
        ColVal(114, QStringLiteral("ALIQUOTAI"), MascR), ColBarra(120),
        ColVal(121, QStringLiteral("BCDEST"), MascS2),   ColBarra(135),
        ColVal(137, QStringLiteral("ALIQDEST"), MascR),
    };
    static const TColunasRel linha2 = {ColBarra(76), ColVal(92, QStringLiteral("ICMSDEVORI"), MascS2), ColBarra(106),
                                       ColVal(129, QStringLiteral("ICMSDEVDES"), MascS2)};
    // Column set for the total line: it has no CNPJ, and literal slashes stand where the rates
    // would go, since rates are not summed.
    static const TColunasRel totais1 = {
        ColBarra(20),
        ColVal(25, QStringLiteral("QTD"), MascL3),     ColBarra(44),
        ColVal(45, QStringLiteral("QTDN"), MascS3),    ColBarra(60),
        ColVal(61, QStringLiteral("QTDI"), MascS3),    ColBarra(76),
        ColVal(77, QStringLiteral("VLROPEN"), MascS2), ColBarra(91),
        ColVal(92, QStringLiteral("VLROPEI"), MascS2), ColLit(106, QStringLiteral("|//////|//////|")),
        ColVal(121, QStringLiteral("BCDEST"), MascS2), ColLit(135, QStringLiteral("|///////")),
    };
    auto titulo = [&] {
        Rel().Linha();
        Rel().TituloQuadro(142, QStringLiteral("QUADRO 3 - APURAÇÃO DO IMPOSTO DAS OPERAÇÕES REALIZADAS NO PERÍODO"),
                           {LinhaBarras({QStringLiteral("CNPJ"), QStringLiteral("Qtd.GLP+GLGNn+GLGNi(KG)"),
                                         QStringLiteral("Qtd. GLGNn"), QStringLiteral("Qtd GLGNi"),
                                         QStringLiteral("Vlr Ope(n)"), QStringLiteral("Vlr Ope(i)"), QStringLiteral("Alíq n"),
                                         QStringLiteral("Alíq i"), QStringLiteral("BC ST Destino"), QStringLiteral("Alíq DT")},
                                        {20, 44, 60, 76, 91, 106, 113, 120, 135}, 142),
                            QString(75, u' ') + QStringLiteral("|ICMS Devido Próprio na Origem|        ICMS Devido na UF de Destino")});
    };
    TTotaisRel soma;
    AbreQuadro(FQry, QStringLiteral("TBA11Q3"));
    titulo();
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // Each record takes three lines (two of data and a rule), so three are reserved; if the
        // page breaks, the title is printed again.
        if (Rel().Quebra(3))
            titulo();
        Rel().Linha(MontaLinha(linha1, FQry));
        Rel().Linha(MontaLinha(linha2, FQry));
        Rel().Regra(142);
        // Both the total columns and linha2's ICMS columns are summed, so the second total line
        // shows the ICMS sums.
        soma.Soma(totais1, FQry);
        soma.Soma(linha2, FQry);
    }
    FQry.Close();
    Rel().Regra(142);
    Rel().Linha(MontaLinha(totais1, soma, QStringLiteral("Total do Período")));
    Rel().Linha(MontaLinha(linha2, soma));
    Rel().Regra(142);
}

void TClaViewA11Base::QuadroImpostoXIa()
{
    // Bar positions of the heading lines.
    const QList<int> barrasTitulo = {20, 42, 61, 79, 97, 114, 131, 140, 149, 166, 175};
    TColunasRel linha = {
        ColMasc(1, QStringLiteral("CNPJ"), MascCNPJ),
        ColVal(22, QStringLiteral("QTD"), MascL3),
        ColVal(44, QStringLiteral("QTDP"), MascS3),
        ColVal(62, QStringLiteral("QTDN"), MascS3),
        ColVal(80, QStringLiteral("QTDI"), MascS3),
        ColVal(98, QStringLiteral("VLROPEN"), MascS2),
        ColVal(114, QStringLiteral("VLROPEI"), MascS2),
        ColVal(132, QStringLiteral("ALIQUOTAN"), MascR),
        ColVal(141, QStringLiteral("ALIQUOTAI"), MascR),
        ColVal(150, QStringLiteral("BCDEST"), MascS2),
        ColVal(167, QStringLiteral("ALIQDEST"), MascR),
        ColVal(176, QStringLiteral("ICMSDEVORI"), MascS2),
        ColVal(194, QStringLiteral("ICMSDEVDES"), MascS2),
    };
    // The totals drop the CNPJ, which is the first entry, and every rate column, whose field name
    // starts with ALIQ, becomes slashes at the same column.
    TColunasRel totais = linha.mid(1);
    for (TColRel& c : totais)
        if (c.Campo.startsWith(u"ALIQ"))
            c = ColLit(c.Coluna, QStringLiteral("//////"));
    // The bars are appended after the values and put in place by Ordena; for example, linha then
    // reads CNPJ at 1, a bar at 20, QTD at 22, a bar at 42 and QTDP at 44.
    for (int b : {20, 42, 60, 78, 96, 113, 130, 139, 148, 165, 174, 191}) {
        linha << ColBarra(b);
        totais << ColBarra(b);
    }
    Ordena(linha);
    Ordena(totais);
    auto titulo = [&] {
        Rel().Linha();
        Rel().TituloQuadro(
            208, QStringLiteral("QUADRO 2 - APURAÇÃO DO IMPOSTO DAS OPERAÇÕES REALIZADAS NO PERÍODO"),
            {LinhaBarras({{}, QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), QStringLiteral("Quantidade"),
                          QStringLiteral("Quantidade"), QStringLiteral("Valor Operação"), QStringLiteral("Valor Operação"),
                          QStringLiteral("Aliq."), QStringLiteral("Aliq."), QStringLiteral("BC ICMS ST"),
                          QStringLiteral("Aliq."), QStringLiteral("ICMS Devido")},
                         barrasTitulo, 208),
             LinhaBarras({QStringLiteral("CNPJ"), QStringLiteral("GLP+GLGNn +GLGNi"), QStringLiteral("GLP"),
                          QStringLiteral("GLGNn"), QStringLiteral("GLGNi"), QStringLiteral("Própria (n)"),
                          QStringLiteral("Própria (i)"), QStringLiteral("Inter"), QStringLiteral("Inter"),
                          QStringLiteral("Destino"), QStringLiteral("Destino"), QStringLiteral("-")},
                         barrasTitulo, 208),
             LinhaBarras({{}, QStringLiteral("(KG)"), QStringLiteral("(KG)"), QStringLiteral("(KG)"), QStringLiteral("(KG)"),
                          {}, {}, QStringLiteral("(n)"), QStringLiteral("(i)"), {}, {}, QStringLiteral("Prório Origem"),
                          QStringLiteral("ICMS ST Destino")},
                         barrasTitulo + QList<int>{192}, 208)});
    };
    TTotaisRel soma;
    titulo();
    AbreQuadro(FQry, QStringLiteral("TBA11AQ2"), QStringLiteral("CNPJ"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // One line per record, so a single line is reserved before each.
        if (Rel().Quebra(1))
            titulo();
        Rel().Linha(MontaLinha(linha, FQry));
        soma.Soma(totais, FQry);
    }
    FQry.Close();
    Rel().Regra(208);
    Rel().Linha(MontaLinha(totais, soma, QStringLiteral("Total do Período")));
    Rel().Regra(208);
}

void TClaViewA11Base::QuadroResultado()
{
    const TLayoutA11& l = FLayout;
    // The result of Quebra is ignored here, so a page break before the result block prints no
    // heading.
    Rel().Quebra(13);
    AbreQuadro(FQry, l.TabelaResultado);
    // The block is printed only when the result table has a row, and its values come from the
    // query's current record.
    if (!FQry.IsEmpty()) {
        Rel().Linha();
        Rel().Regra(l.RegraResultado);
        Rel().Negrito(l.TituloResultado);
        Rel().Regra(l.RegraResultado);
        for (const auto& [campo, rotulo] : l.Resultado)
            Rel().Linha(TLinhaRel(rotulo).Valor(l.ColunaResultado, MascS2, FQry.FieldByName(campo).AsFloat()));
        Rel().Regra(l.RegraResultado);
    }
    FQry.Close();
}
