/*
 * Prints Annex VII-M. It prints a blank line, then quadro 1 from the first TBA7MQ1 record, then
 * quadros 2 to 7 in the order of the local table, each read from TBA7MQ2 by its tag. Each quadro
 * opens and closes FQry on its own, so they run strictly one after another on the shared query. A
 * detail quadro reads and sums all its rows before its heading is printed, and prints those rows
 * only when the sum is positive.
 */
#include "QNClaViewA7M.h"

#include "QNMaskUtils.h"
#include "QNString.h"

void TClaViewA7M::Quadros()
{
    // For each detail quadro: the tag that selects its TBA7MQ2 rows, its title and its total
    // label. The loop below prints them in this order.
    static const struct {
        const char* Tag;
        const char16_t *Titulo, *Rotulo;
    } quadros[] = {
        {"A7MQ2", u"QUADRO 2 - REPASSE GLOSADO REFERENTE A OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRR",
         u"Total (a ser transportado para o item 1.2)"},
        {"A7MQ3", u"QUADRO 3 - REPASSE GLOSADO REFERENTE A OPERAÇÕES REALIZADAS POR IMPORTADORES",
         u"Total (a ser transportado para o item 1.3)"},
        {"A7MQ4", u"QUADRO 4 - REPASSE GLOSADO REFERENTE A BIOCOMBUSTÍVEIS", u"Total (a ser transportado para o item 1.4)"},
        {"A7MQ5", u"QUADRO 5 - DEDUÇÃO GLOSADA REFERENTE A OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRR",
         u"Total (a ser transportado para o item 1.6)"},
        {"A7MQ6", u"QUADRO 6 - DEDUÇÃO GLOSADA REFERENTE A OPERAÇÕES REALIZADAS POR IMPORTADORES",
         u"Total (a ser transportado para o item 1.7)"},
        {"A7MQ7", u"QUADRO 7 - DEDUÇÃO GLOSADA REFERENTE A BIOCOMBUSTÍVEIS", u"Total (a ser transportado para o item 1.8)"},
    };
    Rel().Linha();
    Quadro1();
    for (const auto& q : quadros)
        QuadroTag(QLatin1String(q.Tag), QString::fromUtf16(q.Titulo), QString::fromUtf16(q.Rotulo));
}

void TClaViewA7M::Quadro1()
{
    AbreQuadro(FQry, QStringLiteral("TBA7MQ1"));
    // With no record, quadro 1 prints nothing at all, not even its title, and no message is shown;
    // the detail quadros still follow.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    // Only this first record is printed.
    FQry.First();
    Rel().Linha();
    Rel().Regra(114);
    Rel().Linha(QStringLiteral("QUADRO 1 - APURAÇÃO DO ICMS DEVIDO                                                            |         VALOR (R$)"));
    Rel().Regra(114);
    // Each pair is a label and the TBA7MQ1 field shown beside it, printed in this order.
    LinhasValor({
        {u"1.1  VALOR PROVISIONADO CONFORME LINHA 2.3 DO QUADRO 2 DO ANEXO VI-A", "VLR11"},
        {u"1.2  REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 2)", "VLR12"},
        {u"1.3  REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 3)", "VLR13"},
        {u"1.4  REPASSE GLOSADO REFERENTE A BIOCOMBUSTÍVEIS (QUADRO 4)", "VLR14"},
        {u"1.5  VALOR DA PROVISÃO A SER REPASSADA (1.1 - 1.2 - 1.3 - 1.4)", "VLR15"},
        {u"1.6  DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 5)", "VLR16"},
        {u"1.7  DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 6)", "VLR17"},
        {u"1.8  DEDUÇÃO GLOSADA REFERENTE A BIOCOMBUSTÍVEIS (QUADRO 7)", "VLR18"},
        {u"1.9  VALOR DA PROVISÃO PARA DEDUÇÃO GLOSADA (1.6 + 1.7 + 1.8)", "VLR19"},
        {u"1.10 ICMS A RECOLHER (1.5 + 1.9)", "VLR110"},
    }, 95, 97, MascVlrLM);
    Rel().Regra(114);
    FQry.Close();
}

void TClaViewA7M::QuadroTag(const QString& tag, const QString& titulo, const QString& rotulo)
{
    // Called again at the top of every new page, so the title and column heading repeat there.
    auto cabecalho = [&] {
        Rel().Regra(108);
        Negritos({titulo});
        Rel().Regra(108);
        Rel().Linha(QStringLiteral("C N P J             | Razão SocialAL                                               | UF |       ICMS Glosado"));
        Rel().Regra(108);
    };
    QStringList linhas;
    double total = 0;
    // The tag is compared in the query through the :TAG parameter, with TAG trimmed on the
    // database side. Only this quadro's rows come back, so no filtering is done here.
    AbreQuadro(FQry, QStringLiteral("TBA7MQ2"), QStringLiteral("TBA7MQ2.CNPJ"), QStringLiteral(" AND TRIM(TAG) = :TAG"),
               {{QStringLiteral("TAG"), tag}});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const double vlr = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        linhas << TLinhaRel(FormatMaskText(MascCNPJM, FQry.FieldByName(QStringLiteral("CNPJ")).AsString()))
                      .Barra(21)
                      .Em(23, FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString())
                      .Barra(84)
                      .Em(86, FQry.FieldByName(QStringLiteral("UF")).AsString())
                      .Barra(89)
                      .Valor(91, MascVlrLM, vlr);
        total += vlr;
    }
    FQry.Close();
    cabecalho();
    // A zero or negative sum leaves out every row and prints only the heading and the total.
    if (total > 0)
        for (const QString& l : linhas) {
            // When Falta reports no room for one more line, a new page is started here and the
            // heading is repeated before the row.
            if (Falta(1)) {
                Rel().NovaPagina();
                cabecalho();
            }
            Rel().Linha(l);
        }
    // Three lines are needed for the rule, the total and the closing rule, which keeps them
    // together on one page.
    if (Falta(3)) {
        Rel().NovaPagina();
        cabecalho();
    }
    Rel().Regra(108);
    Rel().Linha(TLinhaRel(rotulo).Barra(89).Valor(91, MascVlrLM, total));
    Rel().Regra(108);
}
