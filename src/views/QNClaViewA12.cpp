/*
 * Prints Annex XII as seven quadros in a fixed order from three tables. Quadro 1 lists TBA12Q1
 * with a running total. Quadros 2 to 6 each reopen TBA12Q2 and keep only the rows whose trimmed
 * QUADRO column equals their code, so that table is scanned five times. Quadro 7 prints eleven
 * labelled values from TBA12Q7. Every quadro reuses the one query FQry and closes it before the
 * next opens it. Page breaks go through Rel().Quebra, and the quadro header is reprinted whenever
 * it returns true.
 */
#include "QNClaViewA12.h"

#include "QNClaViewA5.h"

#include "QNMaskUtils.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

namespace {

const QString MascQ = QStringLiteral("###,###,###,##0.000");
const QString MascV = QStringLiteral("#,###,###,###,##0.00");
const QString MascT = QStringLiteral("###,###,###,###,##0.00");
const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0");

const QString TituloQ1 = QStringLiteral("QUADRO 1 - OPERAÇÕES REALIZADAS PELO EMITENTE DO RELATÓRIO");

} // namespace

TDefViewAnexo TClaViewA12::Definicao() const
{
    TDefViewAnexo d;
    d.Titulo = QStringLiteral("ANEXO XII - DEMONSTRATIVO DO RECOLHIMENTO DE ICMS INCIDENTE SOBRE O GLGN");
    d.MaxContlin = 34;
    d.ColunaIE = 36;
    d.Celulas = CelulasOrigemDestino(VarGlobal.Header);
    return d;
}

void TClaViewA12::Quadros()
{
    Quadro1();
    for (const char* q : {"2", "3", "4"})
        Quadro2a4(QLatin1String(q));
    Quadro5e6(QStringLiteral("5"));
    Quadro5e6(QStringLiteral("6"));
    Quadro7();
}

void TClaViewA12::Quadro1()
{
    static const TColunasRel colunas = {
        ColVal(2, QStringLiteral("QTD"), MascQ),         ColBarra(22),
        ColVal(23, QStringLiteral("VLROPE"), MascV),     ColBarra(44),
        ColVal(45, QStringLiteral("VLRICMSPRO"), MascV), ColBarra(66),
        ColVal(67, QStringLiteral("VLRBCST"), MascV),    ColBarra(88),
        ColVal(89, QStringLiteral("VLRICMSST"), MascV),  ColBarra(110),
        ColVal(113, QStringLiteral("TOTALICMS"), MascT),
    };
    // The totals use every column except the first, so the total line carries no quantity sum.
    const TColunasRel totais = colunas.mid(1);
    const QString cabecalho =
        LinhaBarras({QStringLiteral("Quantidade"), QStringLiteral("Valor da Operação"), QStringLiteral("ICMS Próprio"),
                     QStringLiteral("Base de Cálculo ST"), QStringLiteral("ICMS ST"), QStringLiteral("Total do ICMS")},
                    {22, 44, 66, 88, 110}, 134);
    const QString titulo = Celula(TituloQ1, 134, false);
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(134, titulo, {cabecalho});
    TTotaisRel soma;
    AbreQuadro(FQry, QStringLiteral("TBA12Q1"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // When Quebra reports a new page, the title and column header are repeated so each page of
        // the quadro starts with them.
        if (Rel().Quebra(5)) {
            Rel().Regra(134);
            Rel().Negrito(titulo);
            Rel().Linha(cabecalho);
            Rel().Regra(134);
        }
        Rel().Linha(MontaLinha(colunas, FQry));
        soma.Soma(totais, FQry);
    }
    FQry.Close();
    Rel().Regra(134);
    Rel().Linha(MontaLinha(totais, soma, QStringLiteral("Total")));
    Rel().Regra(134);
}

void TClaViewA12::Quadro2a4(const QString& codigo)
{
    // Codes 2 and 3 have their own texts; any other value, and only 4 is passed, takes the quadro
    // 4 texts.
    const int n = codigo.toInt();
    const QString titulo = n == 2   ? QStringLiteral("QUADRO 2 - REPASSE POR OPERAÇÕES INTERESTADUAIS REALIZADAS POR DISTRIBUIDORAS")
                           : n == 3 ? QStringLiteral("QUADRO 3 - DEDUÇÃO POR OPERAÇÕES INTERESTADUAIS REALIZADAS POR DISTRIBUIDORAS")
                                    : QStringLiteral("QUADRO 4 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A DISTRIBUIDORA");
    const QString valor = n == 2 ? QStringLiteral("ICMS a Repassar") : n == 3 ? QStringLiteral("ICMS a Deduzir")
                                                                             : QStringLiteral("ICMS Ressarcido");
    auto cabecalho = [&] {
        Rel().TituloQuadro(110, titulo, {LinhaBarras({QStringLiteral("CNPJ"), QStringLiteral("Razão Social"), valor}, {21, 88}, 110)});
    };

    // the quadro's rows in query order, and its states in alphabetical order
    struct TLinha {
        QString UF, Texto;
        double Valor;
    };
    // Rows are buffered because each state's sum must be known before deciding whether that
    // state's rows print.
    QList<TLinha> linhas;
    QStringList estados;
    AbreQuadro(FQry, QStringLiteral("TBA12Q2"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Trim(FQry.FieldByName(QStringLiteral("QUADRO")).AsString()) != codigo)
            continue;
        const double v = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        const QString uf = FQry.FieldByName(QStringLiteral("UF")).AsString();
        linhas.append({uf,
                       TLinhaRel(FormatMaskText(MascaraCNPJ, FQry.FieldByName(QStringLiteral("CNPJ")).AsString()))
                           .Barra(21)
                           .Em(23, FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString())
                           .Barra(88)
                           .Valor(89, MascT, v),
                       v});
        // Each state enters the list once, however many rows it has; the sort below gives
        // alphabetical order, so rows SP, MG, SP give MG then SP.
        if (!estados.contains(uf))
            estados << uf;
    }
    FQry.Close();
    estados.sort();
    const bool porEstado = n != 4;
    // Quadro 4 is not split by state: one empty entry makes the loop below run once over all rows,
    // with no state heading.
    if (!porEstado)
        estados = QStringList{QString()};

    double total = 0;
    Rel().Linha();
    Rel().Quebra(6);
    cabecalho();
    for (const QString& uf : estados) {
        double soma = 0;
        for (const TLinha& l : linhas)
            if (!porEstado || l.UF == uf)
                soma += l.Valor;
        // A state whose rows sum to zero prints no heading and no rows but still gets its Soma
        // line; rows that cancel out, such as 100 and -100, are hidden too.
        if (soma != 0) {
            if (porEstado) {
                Rel().Linha(QStringLiteral("Unidade Federada de Origem: ") + uf);
                Rel().Regra(110);
            }
            for (const TLinha& l : linhas)
                if (!porEstado || l.UF == uf) {
                    // Asked before every row, so a row that starts a new page gets the column
                    // header again.
                    if (Rel().Quebra(0))
                        cabecalho();
                    Rel().Linha(l.Texto);
                }
        }
        if (Rel().Quebra(3))
            cabecalho();
        Rel().Regra(110);
        Rel().Linha(TLinhaRel(QStringLiteral("Soma")).Barra(88).Valor(89, MascT, soma));
        Rel().Regra(110);
        total += soma;
    }
    // The total names its own sub-item through the quadro number, so quadro 3 points to 7.3.
    Rel().Linha(TLinhaRel(QStringLiteral("TOTAL (A TRANSPORTAR PARA O SUB-ITEM 7.%1)").arg(n)).Barra(88).Valor(89, MascT, total));
    Rel().Regra(110);
}

void TClaViewA12::Quadro5e6(const QString& codigo)
{
    // Only "5" and "6" are passed; any code other than "5" prints the quadro 6 texts.
    const bool cinco = codigo == u"5";
    QStringList linhas;
    double total = 0;
    AbreQuadro(FQry, QStringLiteral("TBA12Q2"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Trim(FQry.FieldByName(QStringLiteral("QUADRO")).AsString()) != codigo)
            continue;
        const double v = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        linhas << TLinhaRel(FQry.FieldByName(QStringLiteral("UF")).AsString())
                      .Barra(6)
                      .Em(8, FormatMaskText(MascaraCNPJ, FQry.FieldByName(QStringLiteral("CNPJ")).AsString()))
                      .Barra(28)
                      .Em(30, FQry.FieldByName(QStringLiteral("IE")).AsString())
                      .Barra(54)
                      .Valor(73, MascT, v)
                      .Texto();
        total += v;
    }
    FQry.Close();
    auto cabecalho = [&] {
        Rel().TituloQuadro(94,
                           cinco ? QStringLiteral("QUADRO 5 - DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO POR "
                                                  "SUBSTITUIÇÃO")
                                 : QStringLiteral("QUADRO 6 - DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO POR "
                                                  "SUBSTITUIÇÃO"),
                           {LinhaBarras({QStringLiteral("UF"), QStringLiteral("CNPJ"), QStringLiteral("Inscrição Estadual"),
                                         QStringLiteral("Valor")},
                                        {6, 28, 54}, 94)});
    };
    Rel().Linha();
    cabecalho();
    // The total decides whether any row prints: a zero total, including rows that cancel out,
    // leaves only the header and the total line.
    if (total != 0)
        for (const QString& l : linhas) {
            if (Rel().Quebra(0))
                cabecalho();
            Rel().Linha(l);
        }
    if (Rel().Quebra(3))
        cabecalho();
    Rel().Regra(94);
    Rel().Linha(TLinhaRel(cinco ? QStringLiteral("TOTAL (A TRANSPORTAR PARA O SUB-ITEM 7.5.1)")
                                : QStringLiteral("TOTAL (A TRANSPORTAR PARA O SUB-ITEM 7.5.2)"))
                    .Barra(54)
                    .Valor(73, MascT, total));
    Rel().Regra(94);
}

void TClaViewA12::Quadro7()
{
    // Each entry pairs a printed label with the TBA12Q7 column holding its value, and the array
    // order is the print order.
    static const std::pair<const char*, const char*> linhas[] = {
        {"7.1    VALOR DO ICMS DEVIDO PELO EMITENTE", "VLR1"},
        {"7.1.1  ICMS SOBRE OPERAÇÕES PRÓPRIAS (TOTAL QUADRO 1)", "VLR11"},
        {"7.1.2  ICMS ST (TOTAL QUADRO 1)", "VLR12"},
        {"7.1.3  SUB-TOTAL (7.1.1 + 7.1.2)", "VLR13"},
        {"7.2    REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORA (TOTAL QUADRO 2)", "VLR2"},
        {"7.3    DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORA (TOTAL QUADRO 3)", "VLR3"},
        {"7.4    DEDUÇÃO POR RESSARCIMENTO EFETUADO A DISTRIBUIDORA (TOTAL QUADRO 4)", "VLR4"},
        {"7.5    ICMS DEVIDO (7.1.3 + 7.2 - 7.3 - 7.4)", "VLR5"},
        {"7.5.1  DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (TOTAL QUADRO 5)", "VLR51"},
        {"7.5.2  DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (TOTAL QUADRO 6)", "VLR52"},
        {"7.5.3  ICMS A RECOLHER (7.5 - 7.5.1 ) ou (7.5 + 7.5.2)", "VLR53"},
    };
    // The break is requested before the table is opened, so the page can advance even when TBA12Q7
    // turns out empty and nothing is printed.
    Rel().Quebra(15);
    AbreQuadro(FQry, QStringLiteral("TBA12Q7"));
    // An empty table prints no quadro 7 at all; otherwise the values are read from the row that is
    // current after AbreQuadro, with no First call.
    if (!FQry.IsEmpty()) {
        Rel().Linha();
        Rel().Regra(117);
        Rel().Negrito(QStringLiteral("QUADRO 7 - APURAÇÃO DO ICMS DEVIDO"));
        Rel().Regra(117);
        for (const auto& [rotulo, campo] : linhas)
            Rel().Linha(TLinhaRel(Celula(QString::fromUtf8(rotulo), 93, false))
                            .Barra(94)
                            .Valor(96, MascT, FQry.FieldByName(QLatin1String(campo)).AsFloat()));
        Rel().Regra(117);
    }
    FQry.Close();
}
