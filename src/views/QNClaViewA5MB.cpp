/*
 * Prints annex V-M part B in three steps. Quadros12 prints the recipient and the supplier from the
 * first row of TBA5MBQ12. Quadro3 runs twice on TBA5MBQ3, once for QUADRO 1 and once for QUADRO 2,
 * and returns the ICMS sum of each part so that Quadros can print their combined period total.
 * Quadro4 prints the result from the first row of TBA5MBQ4. Each step opens and closes the shared
 * FQry itself, so the steps never hold the query at the same time.
 */
#include "QNClaViewA5MB.h"

namespace {

// The three value columns shared by both parts of quadro 3. Each part appends them after its own
// leading columns with +, so VLRICMS always sits at column 108, under the totals.
const TColunasRel& Valores()
{
    static const TColunasRel c = {
        ColVal(56, QStringLiteral("QTDTOTAL"), MascQtdM), ColBarra(72), ColVal(74, QStringLiteral("QTDPROP"), MascQtdM),
        ColBarra(90),                                       ColVal(108, QStringLiteral("VLRICMS"), MascVlrM),
    };
    return c;
}

} // namespace

void TClaViewA5MB::Quadros()
{
    // Quadros 3 and 4 print even when Quadros12 found no row and printed nothing. In that case
    // quadro 3 starts on the current page, because only Quadros12 opens one.
    Quadros12();

    Rel().Linha();
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 3 - APURAÇÃO DO REPASSE DO IMPOSTO DEVIDO PARA A UF DO REMETENTE DO "
                                 "BIOCOMBUSTÍVEL NO PERÍODO"));
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 3.1 OPERAÇÕES PRÓPRIAS"));
    Rel().Regra(121);
    Rel().Linha(QStringLiteral("                                        |   P r o    |            Quantidades            |  ICMS Devido a UF do Remetente"));
    Rel().Linha(QStringLiteral("CNPJ DO Remetente                       |   p o r    |-------------------------------------------------------------------"));
    Rel().Linha(QStringLiteral("                                        |   ç ã o    |           Total |    Proporcional |                  Valor do ICMS"));
    Rel().Regra(121);
    // Part 3.1 has no client column, so the sender's CNPJ starts at 1 and the proportion at 44.
    // Part 3.2 shifts both to the right to make room for the client's CNPJ.
    const double soma31 = Quadro3(QStringLiteral("1"),
                                  TColunasRel{ColMasc(1, QStringLiteral("CNPJREMET"), MascCNPJM), ColBarra(41),
                                              ColVal(44, QStringLiteral("PROPORCAO"), MascAliqM), ColBarra(54)} +
                                      Valores());

    // Part 3.2 always starts on a new page. Its column header is printed once here; Quadro3 does
    // not repeat it after its own page breaks.
    Rel().NovaPagina();
    Rel().Linha();
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 3.2 - OPERAÇÕES DE CLIENTES"));
    Rel().Regra(121);
    Rel().Linha(QStringLiteral("                   |                    |   P r o    |            Quantidades            |  ICMS Devido a UF do Remetente"));
    Rel().Linha(QStringLiteral("CNPJ do Cliente    | CNPJ DO Remetente  |   p o r    |-------------------------------------------------------------------"));
    Rel().Linha(QStringLiteral("                   |                    |   ç ã o    |           Total |    Proporcional |                  Valor do ICMS"));
    const double soma32 =
        Quadro3(QStringLiteral("2"), TColunasRel{ColMasc(1, QStringLiteral("CNPJCLI"), MascCNPJM), ColBarra(20),
                                                 ColMasc(22, QStringLiteral("CNPJREMET"), MascCNPJM), ColBarra(41),
                                                 ColVal(43, QStringLiteral("PROPORCAO"), MascAliqM), ColBarra(54)} +
                                         Valores());
    Rel().Regra(121);
    // Worked example: parts summing to 100.00 and 50.00 print 150.00 here.
    Rel().Linha(TLinhaRel(QStringLiteral("Total do Período (3.1 + 3.2) ")).Barra(90).Valor(108, MascVlrM, soma31 + soma32));
    Rel().Regra(121);

    Quadro4();
}

void TClaViewA5MB::Quadros12()
{
    AbreQuadro(FQry, QStringLiteral("TBA5MBQ12"));
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    FQry.First();
    Rel().NovaPagina();
    Rel().Linha();
    QuadroParte(134, QStringLiteral("QUADRO 1 DADOS DO DESTINATÁRIO DO RELATÓRIO"), ParteDe(FQry, QStringLiteral("DEST")));
    Rel().Linha();
    QuadroParte(134,
                QStringLiteral("QUADRO 2 - DADOS DO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA QUE TIVER ORIGINALMENTE "
                               "RETIDO O IMPOSTO (FORNECEDOR DE GASOLINA A)"),
                ParteDe(FQry, QStringLiteral("FOR")));
    FQry.Close();
}

// The rows of one part of quadro 3 (page breaks without a heading), then its
// "Total"; the sum of its ICMS.
double TClaViewA5MB::Quadro3(const QString& quadro, const TColunasRel& colunas)
{
    TTotaisRel soma;
    AbreQuadro(FQry, QStringLiteral("TBA5MBQ3"), {}, QStringLiteral(" AND QUADRO = :QUADRO"),
               {{QStringLiteral("QUADRO"), quadro}});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        Rel().Quebra(0);
        Rel().Linha(MontaLinha(colunas, FQry));
        // The sum is kept under the key VLRICMS and read back with the same key after the loop, so
        // the two strings must stay equal.
        soma.Soma(QStringLiteral("VLRICMS"), FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat());
    }
    FQry.Close();
    const double total = soma.Valor(QStringLiteral("VLRICMS"));
    Rel().Regra(121);
    Rel().Linha(TLinhaRel(QStringLiteral("Total")).Barra(90).Valor(108, MascVlrM, total));
    Rel().Regra(121);
    return total;
}

void TClaViewA5MB::Quadro4()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().Regra(123);
    Rel().Negrito(QStringLiteral("QUADRO 4 - RESULTADO DA APURAÇÃO"));
    Rel().Regra(123);
    AbreQuadro(FQry, QStringLiteral("TBA5MBQ4"));
    // Only the first row of TBA5MBQ4 is used. With no row, quadro 4 is just its title between
    // rules.
    if (!FQry.IsEmpty()) {
        FQry.First();
        // Each label carries its own separator bar, so all three values line up at column 113.
        LinhasValor({
            {u"4.1 - ICMS DEVIDO À UF DO REMETENTE                                                                           |", "VLR41"},
            {u"4.2 - ICMS A SER DEDUZIDO DA UF DE DESTINO E REPASSADO PARA A UF DO REMETENTE                                 |", "VLR42"},
            {u"4.3 - ICMS A SER DEDUZIDO DA UF DE DESTINO E PROVISIONADO PARA A UF DO REMETENTE PELA REFINARIA OU SUAS BASES |", "VLR43"},
        }, 0, 113, MascVlrM);
    }
    FQry.Close();
    Rel().Regra(123);
}
