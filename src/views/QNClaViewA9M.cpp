/*
 * Prints the quadros of annex IX-M in order from their tables: quadros 1, 2, 4 and 5 read the
 * shared query FQry and close it when done, while quadros 3.1 and 3.2 are printed by the
 * QNClaViewA9MQ3 functions. Quadro 1 reads one row of TBA9MQ1, and quadro 2 picks its layout from
 * the header's month. Quadro 4 walks the suppliers listed by TQuadroContraparte, expands each
 * invoice's DETALHE text into parts with ItensDetalheA9M, and adds every part into two TRecTotal
 * sums, one for the supplier and one for the period. Quadro 5 lists the exits by state and closes
 * with a total.
 */
#include "QNClaViewA9M.h"

#include "QNClaViewA9MQ3.h"
#include "QNMaskUtils.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"

#include <array>

namespace {

// Three decimals for the kilogram quantities of quadro 2; its shares are printed with MascAliqM
// instead.
const QString MascQ = QStringLiteral("###,###,##0.000");

// The totals of quadro 4: the GLP part, and the GLGN parts by state.
struct TRecTotNI {
    QString UF;
    double Qtd = 0, Vlricms = 0;
};
// Running totals of quadro 4, kept once per supplier and once for the period: the GLP part as
// plain sums, the national and imported parts as arrays whose slot i matches ArrayOfUF[i].
struct TRecTotal {
    double PQtd = 0, PVlricms = 0;
    std::array<TRecTotNI, QtdUF> N, I;
    TRecTotal()
    {
        // Labels every slot with its state up front, so totais can print the UF straight from the
        // array without another lookup.
        for (int i = 0; i < QtdUF; ++i)
            N[i].UF = I[i].UF = QString::fromLatin1(ArrayOfUF[i]);
    }
};

} // namespace

// Splits the DETALHE text with ItensDetalheM and reads each item's fields by position: 0 type, 1
// share, 2 origin, 3 state, then 4 to 7 the state share, quantity, rate and ICMS, in the member
// order of TXRec used by the brace initialisation.
QList<TXRec> ItensDetalheA9M(const QString& detalhe)
{
    QList<TXRec> itens;
    for (const QString& item : ItensDetalheM(detalhe)) {
        const TCamposItemM c(item);
        itens.append({c.Texto(0), c.Numero(1), c.Texto(2), c.Texto(3), c.Numero(4), c.Numero(5), c.Numero(6),
                      c.Numero(7)});
    }
    return itens;
}

// Quadros 3.1 and 3.2 are written straight to the report with their own query, between quadro 2
// and quadro 4, which both use FQry.
void TClaViewA9M::Quadros()
{
    Quadro1();
    Quadro2();
    ImprimirQuadro31A9M(Rel().Report());
    ImprimirQuadro32A9M(Rel().Report());
    Quadro4();
    Quadro5();
}

void TClaViewA9M::Quadro1()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(102, QStringLiteral("QUADRO 1 - APURAÇÃO DA ALÍQUOTA AD REM MÉDIA PONDERADA"),
                       {QStringLiteral("                                  |       Quantidade Total     | Alíquota Ad Rem |"),
                        QStringLiteral("       H i s t ó r i c o          | (GLP + GLGNn + GLGNi) (Kg) | Média Ponderada |       Valor do Icms"),
                        QStringLiteral("                                  |      (Base de Cálculo)     |                 |")});
    // Only the first row of TBA9MQ1 is read; on an empty table the quadro is just its title
    // followed by the closing rule.
    AbreQuadro(FQry, QStringLiteral("TBA9MQ1"));
    if (!FQry.IsEmpty()) {
        FQry.First();
        auto v = [this](const char* c) { return FQry.FieldByName(QLatin1String(c)).AsFloat(); };
        // A line with all three columns (quantity, weighted rate and ICMS), each read by field
        // name from the current row.
        auto completa = [&](const char16_t* rotulo, const char* qtd, const char* aliq, const char* icms) {
            Rel().Linha(TLinhaRel(QString::fromUtf16(rotulo))
                            .Barra(35)
                            .Valor(44, MascQtdLM, v(qtd))
                            .Barra(64)
                            .Valor(73, MascAliqM, v(aliq))
                            .Barra(82)
                            .Valor(85, MascVlrLM, v(icms)));
        };
        // Movements that only change the quantity; the rate and ICMS columns are filled with
        // slashes.
        auto quantidade = [&](const char16_t* rotulo, const char* qtd) {
            Rel().Linha(TLinhaRel(QString::fromUtf16(rotulo))
                            .Barra(35)
                            .Valor(44, MascQtdLM, v(qtd))
                            .Em(64, QStringLiteral("| /////////////// | ///////////////////")));
        };
        completa(u"Estoque Inicial", "QTDEI", "ALIQEI", "ICMSEI");
        completa(u"(+) Recebimentos (Entradas)", "QTDENT", "ALIQENT", "ICMSENT");
        completa(u"(=) Total Disponível no Período", "QTDTOTDIS", "ALIQTOTDIS", "ICMSTOTDIS");
        // The weighted rate stands alone, with slashes in the quantity and ICMS columns.
        Rel().Linha(TLinhaRel(QStringLiteral("Alíquota Ad Rem Média Ponderada   | ////////////////////////// |"))
                        .Valor(73, MascAliqM, v("ALIQADREM"))
                        .Barra(82)
                        .Em(83, QStringLiteral(" ///////////////////")));
        quantidade(u"(-) Remessas (Saídas)", "QTDSAI");
        quantidade(u"(+) Recebimentos (Devoluções)", "QTDENTDEV");
        quantidade(u"(-) Remessas (Devoluções) ", "QTDSAIDEV");
        quantidade(u"(-) Perdas", "QTDPERDA");
        quantidade(u"(-) Ganhos", "QTDGANHO");
        completa(u"(=) Estoque Final", "QTDEF", "ALIQEF", "ICMSEF");
    }
    FQry.Close();
    Rel().Regra(102);
}

void TClaViewA9M::Quadro2()
{
    // before 09/2023: the second to fourth months before and the totals; at
    // 09/2023 the month before too; later the current month and the two before
    const int c = CompararMesAno(VarGlobal.Header.MesAno, QStringLiteral("092023"));
    // A negative c gives layout 1, zero gives layout 2, a positive c gives layout 3; the rows each
    // layout prints are chosen further down.
    const int layout = c < 0 ? 1 : c == 0 ? 2 : 3;
    Rel().Linha();
    Rel().TituloQuadro(148, QStringLiteral("QUADRO 2 - APURAÇÃO DO PERCENTUAL DE GLP, GLGNn E GLGNi NO TOTAL DAS ENTRADAS"),
                       {QStringLiteral("        Mês de Referência           | Mês/Ano | Qtd. GLP+GLGNn+ |  Qtd. GLP (KG)  | "
                                       "Qtd. GLGNn (KG) | Qtd. GLGNi (KG) |        Proporção (%)     "),
                        QStringLiteral("                                    |         | GLGNi(KG)       |                 |  "
                                       "                                 |   GLP   |  GLGNn  | GLGNi")});
    AbreQuadro(FQry, QStringLiteral("TBA9MQ2"));
    if (!FQry.IsEmpty()) {
        FQry.First();
        auto v = [this](const QString& c) { return FQry.FieldByName(c).AsFloat(); };
        auto mes = [&](const char16_t* rotulo, int k) {
            const QString n = QString::number(k);
            Rel().Linha(TLinhaRel(QString::fromUtf16(rotulo))
                            .Barra(37)
                            .Em(39, FormatMaskText(QStringLiteral("99/9999;0"),
                                                   FQry.FieldByName(QStringLiteral("MESANO") + n).AsString()))
                            .Barra(47)
                            .Valor(49, MascQ, v(QStringLiteral("QTD") + n))
                            .Barra(65)
                            .Valor(67, MascQ, v(QStringLiteral("QTD") + n + u'P'))
                            .Barra(83)
                            .Valor(85, MascQ, v(QStringLiteral("QTD") + n + u'N'))
                            .Barra(101)
                            .Valor(103, MascQ, v(QStringLiteral("QTD") + n + u'I'))
                            .Barra(119)
                            .Valor(121, MascAliqM, v(QStringLiteral("PROP") + n + u'P'))
                            .Barra(129)
                            .Valor(131, MascAliqM, v(QStringLiteral("PROP") + n + u'N'))
                            .Barra(139)
                            .Valor(141, MascAliqM, v(QStringLiteral("PROP") + n + u'I')));
        };
        // Layout 3 prints months 0, 1 and 2 and no totals; layout 2 prints month 1, a rule, then
        // months 2 to 4 with totals and averages; layout 1 prints months 2 to 4 with totals and
        // averages.
        if (layout == 3)
            mes(u"Mês Atual", 0);
        if (layout >= 2)
            mes(u"Mês Imediatamente Anterior", 1);
        if (layout == 2)
            Rel().Regra(148);
        mes(u"Segundo Mês Imediatamente Anterior", 2);
        if (layout <= 2) {
            mes(u"Terceiro Mês Imediatamente Anterior", 3);
            mes(u"Quarto Mês Imediadamente Anterior", 4);
            Rel().Regra(148);
            // Slashes fill the month and proportion cells, which have no total of their own.
            Rel().Linha(TLinhaRel(QStringLiteral("Total das Entradas"))
                            .Barra(37)
                            .Em(39, QStringLiteral("///////"))
                            .Barra(47)
                            .Valor(49, MascQ, v(QStringLiteral("QTDTOT")))
                            .Barra(65)
                            .Valor(67, MascQ, v(QStringLiteral("QTDTOTP")))
                            .Barra(83)
                            .Valor(85, MascQ, v(QStringLiteral("QTDTOTN")))
                            .Barra(101)
                            .Valor(103, MascQ, v(QStringLiteral("QTDTOTI")))
                            .Em(119, QStringLiteral("| ////////| ////////| ////////")));
            Rel().Regra(148);
            // The four quantity cells are filled with slashes first, so only the three average
            // shares carry values on this line.
            TLinhaRel media(QStringLiteral("Média Trimestral Proporção (%)      | /////// "));
            for (int col : {47, 65, 83, 101})
                media.Em(col, QStringLiteral("| /////////////// "));
            Rel().Linha(media.Barra(119)
                            .Valor(121, MascAliqM, v(QStringLiteral("MEDIATRIP")))
                            .Barra(129)
                            .Valor(131, MascAliqM, v(QStringLiteral("MEDIATRIN")))
                            .Barra(139)
                            .Valor(141, MascAliqM, v(QStringLiteral("MEDIATRII"))));
        }
    }
    FQry.Close();
    Rel().Regra(148);
}

void TClaViewA9M::Quadro4()
{
    // Captured by reference in cabecalho, so a heading repeated on a page break names the supplier
    // currently being printed.
    QString cnpj, ie, uf;  // the supplier of the headings
    // Stays false when no supplier is listed; the heading then shows a plain rule in place of the
    // supplier block, and it is printed once before the period totals.
    bool temRemetente = false;
    auto cabecalho = [&] {
        Rel().Regra(150);
        Rel().Negrito(QStringLiteral("QUADRO 4 -  RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS)"));
        if (temRemetente)
            Rel().Report().PrintHeaderQuarn(QStringLiteral("TBA9MQ4H"), cnpj, ie, uf, 150);
        else
            Rel().Regra(150);
        Rel().Linha(QStringLiteral("          Nota Fiscal            |      |   Quantidade Total  |     |           |   "
                                   "UF   |  Perc.   |                     | Alíquota  |               "));
        Rel().Linha(QStringLiteral("---------------------------------| CFOP | Qtd.GLP+GLGNn+GLGNi |Tipo | Proporção |   "
                                   "de   |  UF de   |  Quantidade (KG) BC |  Ad Rem   |  Valor do ICMS"));
        Rel().Linha(QStringLiteral("Nro.NF   | MOD | SE |   Data     |      |        (KG)         |     |           | "
                                   "Origem |  Origem  |                     |           |               "));
        Rel().Regra(150);
    };
    // Breaks the page and repeats the headings when Falta(n) holds, before printing n lines that
    // must stay together.
    auto nova = [&](int n) {
        if (Falta(n)) {
            Rel().NovaPagina();
            cabecalho();
        }
    };
    // Prints a block of totals: the GLP row, then one row per state with a positive quantity
    // (national before imported), then a Total of the GLP row plus every printed state row. A slot
    // whose quantity is zero, negative or NaN is neither printed nor added to that Total.
    auto totais = [&](const QString& rotulo, const TRecTotal& t) {
        nova(2);
        Rel().Regra(150);
        Rel().Linha(TLinhaRel(rotulo)
                        .Em(63, QStringLiteral("| (p) | ///////// | ////// | //////// |"))
                        .Valor(103, MascQtdLM, t.PQtd)
                        .Em(123, QStringLiteral("| ////////  |"))
                        .Valor(137, MascVlrM, t.PVlricms));
        double qtd = t.PQtd, icms = t.PVlricms;
        for (const auto& [parte, lista] : {std::pair{u"| (n) | ///////// |", &t.N}, {u"| (i) | ///////// |", &t.I}})
            for (const TRecTotNI& e : *lista) {
                if (!(e.Qtd > 0))
                    continue;
                nova(1);
                Rel().Linha(TLinhaRel()
                                .Em(63, QString::fromUtf16(parte))
                                .Em(85, e.UF)
                                .Em(90, QStringLiteral("| //////// |"))
                                .Valor(103, MascQtdLM, e.Qtd)
                                .Em(123, QStringLiteral("| ////////  |"))
                                .Valor(137, MascVlrM, e.Vlricms));
                qtd += e.Qtd;
                icms += e.Vlricms;
            }
        Rel().Regra(150);
        nova(2);
        Rel().Linha(TLinhaRel()
                        .Em(63, QStringLiteral("|Total| ///////// | ////// | //////// |"))
                        .Valor(103, MascQtdLM, qtd)
                        .Valor(137, MascVlrM, icms));
        Rel().Regra(150);
    };

    // Lists the supplier keys from TBA9MQ4H; ChaveDe splits each key into the CNPJ, IE and UF that
    // select its invoices in TBA9MQ4D.
    TQuadroContraparte lista(Rel(), FQry, QStringLiteral("TBA9MQ4H"), QStringLiteral("TBA9MQ4D"), 150);
    const QStringList fornecedores = lista.Contrapartes();
    TRecTotal periodo;
    temRemetente = !fornecedores.isEmpty();
    if (!temRemetente)
        cabecalho();
    for (const QString& item : fornecedores) {
        const TChaveM k = ChaveDe(item);
        cnpj = k.CNPJ;
        ie = k.IE;
        uf = k.UF;
        // Reset for each supplier, so its totals print even when it has no invoices; periodo keeps
        // adding across all suppliers.
        TRecTotal remetente;
        AbreLinhas(QStringLiteral("TBA9MQ4D"), k);
        // Each supplier with invoices begins on a new page under its own heading.
        if (!FQry.IsEmpty()) {
            Rel().NovaPagina();
            cabecalho();
        }
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            nova(1);
            auto f = [this](const char* c) { return FQry.FieldByName(QLatin1String(c)).AsFloat(); };
            // The note line always shows the GLP share PROPP; the quantity, rate and ICMS follow
            // only when DETALHE holds a part of type P.
            const QList<TXRec> itens = ItensDetalheA9M(FQry.FieldByName(QStringLiteral("DETALHE")).AsString());
            TLinhaRel nota;
            nota.Em(1, FQry.FieldByName(QStringLiteral("NUMNF")).AsString())
                .Barra(10)
                .Em(13, FQry.FieldByName(QStringLiteral("MODELO")).AsString())
                .Barra(16)
                .Em(18, FQry.FieldByName(QStringLiteral("SERIE")).AsString())
                .Barra(21)
                .Em(23, DateToStr(FQry.FieldByName(QStringLiteral("DTEMISSAO")).AsDateTime()))
                .Barra(34)
                .Em(36, FQry.FieldByName(QStringLiteral("CFOP")).AsString())
                .Barra(41)
                .Valor(43, MascQtdLM, f("QTD"))
                .Em(63, QStringLiteral("| (p) |"))
                .Valor(72, MascAliqM, f("PROPP"))
                .Em(81, QStringLiteral("| ////// | //////// |"));
            // Only the first P item is shown and added to both totals; a note without one leaves
            // its columns past the share blank.
            auto p = std::find_if(itens.begin(), itens.end(), [](const TXRec& x) { return x.Tipo == u"P"; });
            if (p != itens.end()) {
                nota.Valor(103, MascQtdLM, p->Qtd).Barra(123).Valor(125, MascAliqM, p->AliqAdRem).Barra(135).Valor(
                    137, MascVlrM, p->VlrIcms);
                for (TRecTotal* t : {&remetente, &periodo}) {
                    t->PQtd += p->Qtd;
                    t->PVlricms += p->VlrIcms;
                }
            }
            Rel().Linha(nota);
            for (const auto& [tipo, marca, prop] : {std::tuple{u"N", u"| (n) |", "PROPN"}, {u"I", u"| (i) |", "PROPI"}})
                for (const TXRec& x : itens) {
                    if (x.Tipo != QStringView(tipo))
                        continue;
                    nova(1);
                    Rel().Linha(TLinhaRel()
                                    .Em(63, QString::fromUtf16(marca))
                                    .Valor(72, MascAliqM, f(prop))
                                    .Barra(81)
                                    .Em(85, x.UFOrigem)
                                    .Barra(90)
                                    .Valor(92, MascAliqM, x.PercUFOri)
                                    .Barra(101)
                                    .Valor(103, MascQtdLM, x.Qtd)
                                    .Barra(123)
                                    .Valor(125, MascAliqM, x.AliqAdRem)
                                    .Barra(135)
                                    .Valor(137, MascVlrM, x.VlrIcms));
                    const int i = int(std::find(ArrayOfUF.begin(), ArrayOfUF.end(), x.UFOrigem.toLatin1()) - ArrayOfUF.begin());
                    if (i < QtdUF)
                        for (TRecTotal* t : {&remetente, &periodo}) {
                            TRecTotNI& e = (x.Tipo == u"N" ? t->N : t->I)[i];
                            e.Qtd += x.Qtd;
                            e.Vlricms += x.VlrIcms;
                        }
                }
            Rel().Regra(150);
        }
        FQry.Close();
        totais(QStringLiteral("Total do Remetente"), remetente);
    }
    // With no suppliers, this prints a zero GLP row, no state rows and a zero Total.
    totais(QStringLiteral("Total do Período"), periodo);
}

void TClaViewA9M::Quadro5()
{
    // Value columns shared by the state lines; linha puts the UF and a bar ahead of them.
    static const TColunasRel valores = {
        ColVal(29, QStringLiteral("QTD"), MascQtdLM),    ColBarra(49), ColVal(51, QStringLiteral("PROPP"), MascAliqM),
        ColBarra(60),                                     ColVal(62, QStringLiteral("QTDP"), MascQtdLM),
        ColBarra(82),                                     ColVal(84, QStringLiteral("PROPN"), MascAliqM),
        ColBarra(93),                                     ColVal(95, QStringLiteral("QTDN"), MascQtdLM),
        ColBarra(115),                                    ColVal(117, QStringLiteral("PROPI"), MascAliqM),
        ColBarra(126),                                    ColVal(128, QStringLiteral("QTDI"), MascQtdLM),
    };
    static const TColunasRel linha = TColunasRel{ColTxt(20, QStringLiteral("UF")), ColBarra(24)} + valores;
    // Keeps only the four quantity columns as values and fills the proportion columns with
    // slashes, so the period line shows summed quantities only.
    static const TColunasRel total = {
        ColVal(29, QStringLiteral("QTD"), MascQtdLM),  ColLit(49, QStringLiteral("| //////// |")),
        ColVal(62, QStringLiteral("QTDP"), MascQtdLM), ColLit(82, QStringLiteral("| //////// |")),
        ColVal(95, QStringLiteral("QTDN"), MascQtdLM), ColLit(115, QStringLiteral("| //////// |")),
        ColVal(128, QStringLiteral("QTDI"), MascQtdLM),
    };
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(146, QStringLiteral("QUADRO 5 - RESUMO DAS REMESSAS REALIZADAS NO PERÍODO (SAÍDAS)"),
                       {QStringLiteral("Operações Dest. a UF   |Qtd. GLP+GLGNn+GLGNi(KG)|  GLP (%) |   Qtd. de GLP(KG)   "
                                       "|GLGNn (%) | QTD. de GLGNn(KG)   |GLGNi (%) |   Qtd. de GLGNi(KG)")});
    TTotaisRel soma;
    // Rows come ordered by TBA9MQ5.UF; each prints through linha and is added to soma through the
    // total layout.
    AbreQuadro(FQry, QStringLiteral("TBA9MQ5"), QStringLiteral("TBA9MQ5.UF"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        Rel().Linha(MontaLinha(linha, FQry));
        soma.Soma(total, FQry);
    }
    FQry.Close();
    Rel().Regra(146);
    Rel().Linha(MontaLinha(total, soma, QStringLiteral("Total do Período       |")));
    Rel().Regra(146);
}
