#include "QNClaViewA10M.h"

#include "QNCarregaContribuinte.h"
#include "QNClaGauge.h"
#include "QNListaH.h"
#include "QNMaskUtils.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtil.h"
#include "QNUtilAnexos.h"
#include "QNUtilQN.h"

#include <array>
#include <map>

namespace {

// One DETALHE item, or the sum of such items.
struct TRec : TItemA10M {
    // Sum of the invoice quantities (QTD) behind a total's P part; it stays 0 in items parsed from
    // DETALHE, since only the base part is copied there.
    double QtdNF = 0;
};

struct TRecTotal {
    TRec P;
    std::array<TRec, QtdUF> N, I;
};

// An invoice row of TBA10MQ1D, kept until its counterpart is complete, because the counterpart's
// heading and totals are printed around all of its invoices.
struct TRecNF {
    QString CNPJ, IE, UF, NumNF, Modelo, Serie;
    TDateTime DTEmissao = 0;
    QString CFOP, Categoria, Produto;
    double Qtd = 0, PropP = 0, PropN = 0, PropI = 0;
    QString Detalhe;
};

// The ICMS due by pair of states: (destination, origin) -> amounts.
struct TDevido {
    // Running sums over every total passed to soma; the summary prints only the pairs whose sums
    // pass its section's filter.
    double IDevUFOri = 0, IDevUFDes = 0, ICMSAju = 0;
};
using TTabelaDevido = std::map<std::pair<QString, QString>, TDevido>;

// The items of a DETALHE text; fields an item lacks read as empty and 0.
QList<TRec> Itens(const QString& detalhe)
{
    QList<TRec> itens;
    for (const TItemA10M& item : TItemA10M::Itens(detalhe)) {
        TRec r;
        // Assigning through the base reference copies the parsed fields and leaves QtdNF at 0.
        static_cast<TItemA10M&>(r) = item;
        itens << r;
    }
    return itens;
}

// An item into a total: the proportions and states of the last item, the
// quantities and ICMS summed.
void Soma(TRec& t, const TRec& x)
{
    // The fields that are not summed are overwritten, so a total shows the rates and states of the
    // last item added. For example, items with Prop 0.4 and Qtd 100, then Prop 0.6 and Qtd 50,
    // give Prop 0.6 and Qtd 150.
    t.Tipo = x.Tipo;
    t.Prop = x.Prop;
    t.UFOrigem = x.UFOrigem;
    t.PercUFOri = x.PercUFOri;
    t.AliqAdRem = x.AliqAdRem;
    t.UFDestino = x.UFDestino;
    t.PropUFOri = x.PropUFOri;
    t.PropUFDes = x.PropUFDes;
    t.PropCobUFOrigem = x.PropCobUFOrigem;
    t.Qtd += x.Qtd;
    t.IcmsTotal += x.IcmsTotal;
    t.IDevUFOri += x.IDevUFOri;
    t.IDevUFDes += x.IDevUFDes;
    t.ICMSAju += x.ICMSAju;
}

// Filler for the summary lines between the origin column and the destination column, 60 characters
// in all.
const QString Barras56 = QStringLiteral("| ") + Replica(u'/', 56) + QStringLiteral(" |");

} // namespace

// FV2 is true only when the derived class passes its own name, so the constructor chosen in the
// header decides the layout.
TClaViewA10M::TClaViewA10M(const char* classe)
    : TViewAnexoM(classe), FV2(QLatin1String(classe) == u"TClaViewA10MV2")
{
}

void TClaViewA10M::Quadros()
{
    // Width of the rules and headings; in V2 the columns run further right, with the last value at
    // column 225.
    const int largura = FV2 ? 238 : 210;
    const QStringList colunas =
        FV2 ? QStringList{
                  QStringLiteral("           Nota Fiscal          |    |     |  QUANTIDADE TOTAL |     |         |UF    | Perc     |                   | Alíquota |     ICMS       |UF de   |Proporção |Proporção | Proporção |                   Ajustes ICMS                  "),
                  QStringLiteral("--------------------------------|CFOP|CATEG| (GLP+GLGNn+GLGNi) |Tipo |Proporção|Origem| UF de    |  Quantidade (KG)  | AD Rem   |     Total      |Destino | do ICMS  |do ICMS   | do ICMS   |-------------------------------------------------"),
                  QStringLiteral("Nro.NF   | Mod | Ser |  Data    |    |DEST |        (KG)       |     |         |GLGN  | Origem   |  Base de Cálculo  | Média    |                |GLGN    |Cobrado em|Devido a  | Devido a  | ICMS Deduzido  | ICMS Deduzido  | ICMS Deduzido "),
                  QStringLiteral("         |     |     |          |    |     |                   |     |         |      |          |                   |          |                |        |Favor da  |UF Origem | UF Destino| UF Emitente e  | UF de Origem e | UF Emitente e "),
                  QStringLiteral("         |     |     |          |    |     |                   |     |         |      |          |                   |          |                |        |UF Origem |          |           | Repassado a UF | Repassado a UF | Repassado a UF"),
                  QStringLiteral("         |     |     |          |    |     |                   |     |         |      |          |                   |          |                |        |          |          |           | De Origem      | de Destino     | de Destino    ")}
            : QStringList{
                  QStringLiteral("           Nota Fiscal          |    |     |  QUANTIDADE TOTAL |     |         |UF    | Perc     |                   | Alíquota |     ICMS       |UF de   |Proporção | Proporção |           ICMS Devido          "),
                  QStringLiteral("--------------------------------|CFOP|CATEG| (GLP+GLGNn+GLGNi) |Tipo |Proporção|Origem| UF de    |  Quantidade (KG)  | AD Rem   |     Total      |Destino |ICMS Dev  | ICMS Dev  |--------------------------------"),
                  QStringLiteral("Nro.NF   | Mod | Ser |  Data    |    |DEST |        (KG)       |     |         |GLGN  | Origem   |  Base de Cálculo  | Média    |                |GLGN    |UF Origem | UF Destino|   UF De Origem |  UF De Destino")};

    // Counterpart names and addresses from TBA10MQ1H, looked up by CNPJ, IE and UF each time a
    // counterpart heading is printed.
    TListaH arvore;
    QString cnpj, ie, uf;  // the counterpart being collected
    // Headings: the counterpart's (with its three lines) or the summary's.
    auto cabecalho = [&](bool contraparte) {
        Rel().Regra(largura);
        Rel().Negrito(QStringLiteral("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO"));
        Rel().Regra(largura);
        if (contraparte) {
            Rel().Linha(LinhaDocumento(cnpj, ie, uf));
            if (arvore.Find(cnpj, ie, uf)) {
                const TClaH& h = *arvore.Get();
                Rel().Linha(QStringLiteral("Razão Social: ") + h.RazSocial);
                Rel().Linha(QStringLiteral("Endereço....: ") + Trim(h.Endereco) + QStringLiteral(" Municipio: ") +
                            Trim(h.Municipio) + QStringLiteral(" - ") + h.UF + QStringLiteral(" CEP: ") +
                            FormatMaskText(MascCEPM, h.CEP));
            } else {
                // A counterpart missing from the tree still gets its two lines, with the values
                // left empty.
                Rel().Linha(QStringLiteral("Razão Social: "));
                Rel().Linha(QStringLiteral("Endereço....: "));
            }
            Rel().Regra(largura);
        }
        for (const QString& l : colunas)
            Rel().Linha(l);
        Rel().Regra(largura);
    };
    // Each page break in the detail quadro reprints the counterpart heading from the captured
    // cnpj, ie and uf, so those must still hold the counterpart being printed.
    auto quebra = [&](int n) {
        if (Rel().Quebra(n))
            cabecalho(true);
    };
    // The item part of a line, from column 64 on.
    auto parteItem = [&](TLinhaRel& l, const QString& marca, const TRec& r, bool total) {
        // The line already carries the invoice columns, or the label for totals. This adds the
        // item columns and prints the line, so callers must not print it again.
        l.Em(64, marca).Valor(72, MascAliqM, r.Prop).Barra(80).Em(83, r.UFOrigem).Barra(87);
        // A total mixes the origin percentages of many items, so that column is filled with
        // slashes.
        if (total)
            l.Em(89, QStringLiteral("////////"));
        else
            l.Valor(89, MascAliqM, r.PercUFOri);
        l.Barra(98)
            .Valor(99, MascQtdLM, r.Qtd)
            .Barra(118)
            .Valor(120, MascAliqM, r.AliqAdRem)
            .Barra(129)
            .Valor(131, MascQtdM, r.IcmsTotal)
            .Barra(146)
            .Em(150, r.UFDestino)
            .Barra(155);
        // V2 inserts the proportion charged in favour of the origin state and the adjustment
        // amount, which pushes the later columns to the right.
        if (FV2)
            l.Valor(157, MascAliqM, r.PropCobUFOrigem)
                .Barra(166)
                .Valor(168, MascAliqM, r.PropUFOri)
                .Barra(177)
                .Valor(180, MascAliqM, r.PropUFDes)
                .Barra(189)
                .Valor(191, MascVlrM, r.IDevUFOri)
                .Barra(206)
                .Valor(208, MascVlrM, r.ICMSAju)
                .Barra(223)
                .Valor(225, MascVlrM, r.IDevUFDes);
        else
            l.Valor(157, MascAliqM, r.PropUFOri)
                .Barra(166)
                .Valor(169, MascAliqM, r.PropUFDes)
                .Barra(178)
                .Valor(180, MascVlrM, r.IDevUFOri)
                .Barra(195)
                .Valor(197, MascVlrM, r.IDevUFDes);
        Rel().Linha(l);
    };
    auto totais = [&](const TRecTotal& t, const QString& rotulo) {
        quebra(2);
        // In the V2 layout the rule before the totals is left out.
        if (!FV2)
            Rel().Regra(largura);
        TLinhaRel p(rotulo);
        p.Barra(44).Valor(45, MascQtdLM, t.P.QtdNF);
        parteItem(p, QStringLiteral("| (p) |"), t.P, true);
        for (const auto& [marca, lista] :
             {std::pair{QStringLiteral("| (n) |"), &t.N}, std::pair{QStringLiteral("| (i) |"), &t.I}})
            for (const TRec& e : *lista) {
                // Slots that were never filled keep Qtd 0 and are skipped; a slot with a negative
                // sum is skipped as well.
                if (!(e.Qtd > 0))
                    continue;
                quebra(1);
                TLinhaRel l;
                parteItem(l, marca, e, true);
            }
        Rel().Regra(largura);
        quebra(2);
    };

    TTabelaDevido devido;
    // Adds one total's ICMS into its (destination, origin) pair; operator[] creates a zeroed entry
    // on first use.
    auto soma = [&devido](const QString& destino, const QString& origem, const TRec& r) {
        TDevido& d = devido[{destino, origem}];
        d.IDevUFOri += r.IDevUFOri;
        d.IDevUFDes += r.IDevUFDes;
        d.ICMSAju += r.ICMSAju;
    };

    // ---- the detail quadro
    Ampulheta(true);
    arvore.Inicializar(GetSQLTabelaAnexo(QStringLiteral("TBA10MQ1H")), GetParamsTabelaAnexo());
    FQry.Close();
    // Counts the rows for the progress gauge. It cuts the SELECT * prefix off the annex query and
    // puts COUNT(*) in its place, keeping the rest of the query and its parameters, so the text
    // returned by GetSQLTabelaAnexo must begin with exactly that prefix.
    FQry.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM TBA10MQ1D") +
                  GetSQLTabelaAnexo(QStringLiteral("TBA10MQ1D")).mid(QStringLiteral("SELECT * FROM TBA10MQ1D").size()),
              GetParamsTabelaAnexo());
    const int64_t quantas = FQry.FieldByName(QStringLiteral("QTD")).AsInteger();
    FQry.Close();
    TRecTotal totDest, totPeriodo;
    Ampulheta(false);
    TClaGauge gauge(quantas, {}, {});
    QList<TRecNF> notas;

    auto imprimeContraparte = [&] {
        Rel().NovaPagina();
        cabecalho(true);
        for (const TRecNF& nf : notas) {
            quebra(0);
            const QList<TRec> itens = Itens(nf.Detalhe);
            quebra(1);
            TLinhaRel linha;
            linha.Em(1, nf.NumNF)
                .Barra(10)
                .Em(12, nf.Modelo)
                .Barra(16)
                .Em(18, nf.Serie)
                .Barra(22)
                .Em(23, DateToStr(nf.DTEmissao))
                .Barra(33)
                .Em(34, nf.CFOP)
                .Barra(38)
                .Em(40, nf.Categoria)
                .Barra(44)
                .Valor(45, MascQtdLM, nf.Qtd);
            const auto p = std::find_if(itens.begin(), itens.end(), [](const TRec& r) { return r.Tipo == u"P"; });
            if (p != itens.end()) {
                parteItem(linha, QStringLiteral("| (p) |"), *p, false);
                for (TRecTotal* t : {&totDest, &totPeriodo}) {
                    Soma(t->P, *p);
                    // QtdNF grows only for invoices that have a P item, so the P quantity column
                    // of the totals leaves out invoices without one.
                    t->P.QtdNF += nf.Qtd;
                }
            } else
                Rel().Linha(linha);
            for (const auto& [tipo, marca] :
                 {std::pair{QStringLiteral("N"), QStringLiteral("| (n) |")}, std::pair{QStringLiteral("I"), QStringLiteral("| (i) |")}})
                for (const TRec& x : itens) {
                    if (x.Tipo != tipo)
                        continue;
                    quebra(1);
                    TLinhaRel l;
                    parteItem(l, marca, x, false);
                    // Items whose origin has no slot (index below 0) are printed but left out of
                    // both totals.
                    const int i = IndiceUF(x.UFOrigem);
                    if (i >= 0)
                        for (TRecTotal* t : {&totDest, &totPeriodo})
                            Soma((tipo == u"N" ? t->N : t->I)[i], x);
                }
            Rel().Regra(largura);
        }
        totais(totDest, QStringLiteral("Total do Destinatário"));
        soma(totDest.P.UFDestino, VarGlobal.Informante.UF, totDest.P);
        for (const auto* lista : {&totDest.N, &totDest.I})
            for (const TRec& e : *lista)
                if (e.Qtd > 0)
                    soma(e.UFDestino, e.UFOrigem, e);
    };

    // Ordered by counterpart and then invoice number, so each counterpart's rows are contiguous,
    // which the key-change grouping below depends on.
    AbreQuadro(FQry, QStringLiteral("TBA10MQ1D"), QStringLiteral("CNPJ, IE, UF, NUMNF"));
    auto chave = [this](const char* c) { return Trim(FQry.FieldByName(QLatin1String(c)).AsString()); };
    // The key is taken from the first row, so that row does not trigger printing of an empty
    // counterpart.
    if (!FQry.IsEmpty()) {
        FQry.First();
        cnpj = chave("CNPJ");
        ie = chave("IE");
        uf = chave("UF");
    }
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        gauge.Atualiza(1);
        // A change in any part of the key closes the collected counterpart. It is printed while
        // cnpj, ie and uf still hold its key, and only then are the list, its totals and the key
        // replaced.
        if (chave("CNPJ") != cnpj || chave("IE") != ie || chave("UF") != uf) {
            imprimeContraparte();
            notas.clear();
            totDest = TRecTotal();
            cnpj = chave("CNPJ");
            ie = chave("IE");
            uf = chave("UF");
        }
        auto f = [this](const char* c) { return FQry.FieldByName(QLatin1String(c)).AsFloat(); };
        notas << TRecNF{cnpj,
                        ie,
                        uf,
                        FQry.FieldByName(QStringLiteral("NUMNF")).AsString(),
                        FQry.FieldByName(QStringLiteral("MODELO")).AsString(),
                        FQry.FieldByName(QStringLiteral("SERIE")).AsString(),
                        FQry.FieldByName(QStringLiteral("DTEMISSAO")).AsDateTime(),
                        FQry.FieldByName(QStringLiteral("CFOP")).AsString(),
                        FQry.FieldByName(QStringLiteral("CATEGORIA")).AsString(),
                        FQry.FieldByName(QStringLiteral("PRODUTO")).AsString(),
                        f("QTD"),
                        f("PROPP"),
                        f("PROPN"),
                        f("PROPI"),
                        FQry.FieldByName(QStringLiteral("DETALHE")).AsString()};
    }
    FQry.Close();
    // Prints the last counterpart, which no key change closed.
    imprimeContraparte();
    // The period totals follow the last counterpart, on its page unless the break reserve starts a
    // new one.
    totais(totPeriodo, QStringLiteral("Total do Período"));
    notas.clear();

    // ---- the summary by pair of states
    QStringList destinos;
    // std::map iterates by destination and then origin, so destinos comes out sorted and each
    // destination's pairs lie next to each other.
    for (const auto& [par, d] : devido)
        if (!destinos.contains(par.first))
            destinos << par.first;
    Rel().NovaPagina();
    cabecalho(false);
    // Prints one summary section. For each destination it lists the pairs that pass imprime,
    // putting the label and the destination only on the first printed line; regraSempre adds a
    // rule after every destination, even one that printed nothing.
    auto secao = [&](const QString& rotulo, bool (*imprime)(const TDevido&), auto&& linha, bool regraSempre) {
        for (const QString& destino : destinos) {
            if (Rel().Quebra(1))
                cabecalho(false);
            bool primeira = true;
            // Walks the destination's adjacent pairs from its first one and stops when the
            // destination changes.
            for (auto i = devido.lower_bound({destino, QString()}); i != devido.end() && i->first.first == destino; ++i) {
                if (!imprime(i->second))
                    continue;
                TLinhaRel l;
                if (primeira)
                    l.Em(1, rotulo);
                l.Barra(80).Em(83, i->first.second).Em(87, Barras56);
                if (primeira)
                    l.Em(150, destino);
                linha(l, i->second);
                Rel().Linha(l);
                primeira = false;
            }
            if (regraSempre || !primeira)
                Rel().Regra(largura);
        }
    };
    // The V1 summary shows only pairs with a positive sum, and the method ends after it.
    if (!FV2) {
        secao(QStringLiteral("Totalização por UF"),
              [](const TDevido& d) { return d.IDevUFOri + d.IDevUFDes > 0; },
              [](TLinhaRel& l, const TDevido& d) {
                  l.Em(155, QStringLiteral("| ") + Replica(u'/', 20) + QStringLiteral(" |"))
                      .Valor(180, MascVlrM, d.IDevUFOri)
                      .Barra(195)
                      .Valor(197, MascVlrM, d.IDevUFDes);
              },
              true);
        return;
    }
    // The V2 first section keeps every pair with a non-zero sum, negative sums included.
    secao(QStringLiteral("Totalização por UF (Dedução da UF do Emitente)"),
          [](const TDevido& d) { return d.IDevUFOri + d.IDevUFDes != 0; },
          [](TLinhaRel& l, const TDevido& d) {
              l.Em(155, QStringLiteral("| ") + Replica(u'/', 31) + QStringLiteral(" |"))
                  .Valor(191, MascVlrM, d.IDevUFOri)
                  .Em(206, QStringLiteral("| ") + Replica(u'/', 14) + QStringLiteral(" |"))
                  .Valor(225, MascVlrM, d.IDevUFDes);
          },
          true);
    // The second section lists only pairs that have adjustments, and puts a rule only under
    // destinations that printed a line.
    secao(QStringLiteral("Totalização por UF (Dedução da UF de Origem e Repasse para UF de Destino)"),
          [](const TDevido& d) { return d.ICMSAju != 0; },
          [](TLinhaRel& l, const TDevido& d) {
              l.Em(155, QStringLiteral("| ") + Replica(u'/', 31) + QStringLiteral(" | ") + Replica(u'/', 14) + QStringLiteral(" |"))
                  .Valor(208, MascVlrM, d.ICMSAju)
                  .Em(223, QStringLiteral("| ") + Replica(u'/', 14));
          },
          false);
}
