/*
 * Prints the Annex III-M quadros in a fixed order. Quadros calls Quadros12, Quadro31, Quadro32 and
 * Quadro4 in turn, and each one opens FQry on its own table and closes it before the next one
 * starts. Quadros 3.1 and 3.2 share the seven value columns built by Valores, placed at different
 * offsets, and each printed row is also added into FSoma31 or FSoma32. Quadro31 zeroes both sums.
 * Quadro32's subtotal and its period total, which combines both sums, therefore depend on Quadro31
 * running first.
 */
#include "QNClaViewA3M.h"

#include "QNString.h"
#include "QNUtilQN.h"

namespace {

// The fuel column of quadros 3.1 and 3.2 is filled by ColFun with the short product description
// looked up from the row's PRODUTO field.
QString Combustivel(const TDataSet& r)
{
    return GetDescResumidaProduto(r.FieldByName(QStringLiteral("PRODUTO")).AsString());
}

// The seven values of quadro 3 from a column on: quantities, then values.
TColunasRel Valores(int qtd, int prop, int qtdA, int icmsA, int qtdB, int icmsB, int rep)
{
    // Each bar sits a fixed distance before the value that follows it: 2 columns for most, 5
    // before the ICMS A value and 9 before the amount to pass on. For example, Valores31 puts
    // icmsA at 82, so its bar is at 77, and rep at 140, so its bar is at 131.
    return {ColVal(qtd, QStringLiteral("QTD"), MascQtdM),         ColBarra(prop - 2),
            ColVal(prop, QStringLiteral("QTDPROP"), MascQtdM),    ColBarra(qtdA - 2),
            ColVal(qtdA, QStringLiteral("QTDA"), MascQtdM),       ColBarra(icmsA - 5),
            ColVal(icmsA, QStringLiteral("VLRICMSA"), MascVlrM),  ColBarra(qtdB - 2),
            ColVal(qtdB, QStringLiteral("QTDB"), MascQtdM),       ColBarra(icmsB - 2),
            ColVal(icmsB, QStringLiteral("VLRICMSB"), MascVlrM),  ColBarra(rep - 9),
            ColVal(rep, QStringLiteral("VLRICMSREP"), MascVlrM)};
}

const TColunasRel& Valores31()
{
    // The layout is built once on the first call and returned by reference. The same object serves
    // the row layout, the per-row sums and the subtotal layout, so those three always agree.
    static const TColunasRel c = Valores(25, 43, 61, 82, 99, 116, 140);
    return c;
}

const TColunasRel& Valores32()
{
    // Every offset here is the 3.1 offset plus 22 (25 becomes 47, 140 becomes 162), which leaves
    // room for the CNPJ column that only quadro 3.2 has.
    static const TColunasRel c = Valores(47, 65, 83, 104, 121, 138, 162);
    return c;
}

} // namespace

void TClaViewA3M::Quadros()
{
    // The order matters because Quadro31 zeroes FSoma32, and Quadro32 then fills it and adds it
    // into the period total.
    Quadros12();
    Quadro31();
    Quadro32();
    Quadro4();
}

void TClaViewA3M::Quadros12()
{
    // Both stay empty when TBA3MQ12 has no rows, and QuadroParte is called for them either way.
    std::optional<TParteM> dest, forn;
    AbreQuadro(FQry, QStringLiteral("TBA3MQ12"));
    if (!FQry.IsEmpty()) {
        FQry.First();
        // One row of TBA3MQ12 carries both parties; ParteDe tells them apart by the DEST and FOR
        // prefixes.
        dest = ParteDe(FQry, QStringLiteral("DEST"));
        forn = ParteDe(FQry, QStringLiteral("FOR"));
    }
    // FQry is closed before any printing so it is free for the next quadro's table.
    FQry.Close();
    Rel().NovaPagina();
    Rel().Linha();
    QuadroParte(134, QStringLiteral("QUADRO 1 DADOS DO DESTINATÁRIO DO RELATÓRIO"), dest);
    Rel().Linha();
    QuadroParte(134,
                QStringLiteral("QUADRO 2 - DADOS DO SUJEITO PASSIVO POR TRIBUTAÇÃO MONOFÁSICA QUE TIVER ORIGINALMENTE "
                               "COBRADO O IMPOSTO (FORNECEDOR)"),
                forn);
}

void TClaViewA3M::Quadro31()
{
    Rel().Linha();
    Rel().Regra(153);
    Rel().Negrito(QStringLiteral("QUADRO 3   APURAÇAO DO IMPOSTO DAS OPERAÇOES REALIZADAS NO PERÍODO"));
    Rel().Regra(153);
    Rel().Negrito(QStringLiteral("QUADRO 3.1 OPERAÇÕES PRÓPRIAS"));
    Rel().Regra(153);
    for (const char16_t* l :
         {u"           |   P r o |       Q u a n t i d a d e s        | ICMS cobrado em favor da UF de Origem correspondente ao ICMS devido a UF de Destino",
          u"Combustível|   p o r |-----------------------------------------------------------------------------------------------------------------------------------",
          u"           |   ç ã o |            Total |    Proporcional |BC Qtd. Diesel A |     ICMS Diesel A |    BC Ret.Qtd. |    ICMS Retido | ICMS Total a Repassar",
          u"           |         |                  |                 |   ou Gasolina A |     ou Gasolina A |    B100 ou EAC |    B100 ou EAC |"})
        Rel().Linha(QString::fromUtf16(l));
    Rel().Regra(153);
    // FSoma32 is zeroed here rather than in Quadro32, so a later Quadro32 call without Quadro31
    // would keep the old sums.
    FSoma31.Zera();
    FSoma32.Zera();
    // Static, so built once: the fuel at 1 and the share at 14 with bars at 12 and 23, followed by
    // the quadro 3.1 values.
    static const TColunasRel linha = TColunasRel{ColFun(1, Combustivel), ColBarra(12),
                                                 ColVal(14, QStringLiteral("PROPORCAO"), MascAliqM), ColBarra(23)} +
                                     Valores31();
    // TBA3MQ3 holds the rows of both 3.1 and 3.2, told apart by the QUADRO parameter: "1" here and
    // "2" in Quadro32.
    AbreQuadro(FQry, QStringLiteral("TBA3MQ3"), {}, QStringLiteral(" AND QUADRO = :QUADRO"),
               {{QStringLiteral("QUADRO"), QStringLiteral("1")}});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        Rel().Quebra(0);
        Rel().Linha(MontaLinha(linha, FQry));
        // The row is summed with the same columns the subtotal prints, so each sum lands under its
        // own column.
        FSoma31.Soma(Valores31(), FQry);
    }
    FQry.Close();
    Rel().Regra(153);
    // The fuel and share columns are not summed, so the subtotal layout starts with only the bar
    // at 23 before the values.
    Rel().Linha(MontaLinha(TColunasRel{ColBarra(23)} + Valores31(), FSoma31, QStringLiteral("Subtotal")));
    Rel().Regra(153);
}

void TClaViewA3M::Quadro32()
{
    Rel().NovaPagina();
    Rel().Regra(175);
    Rel().Negrito(QStringLiteral("QUADRO 3.2 - OPERAÇÕES DE CLIENTES"));
    Rel().Regra(175);
    for (const char16_t* l :
         {u"                   |            |   P r o  |       Q u a n t i d a d e s        | ICMS cobrado em favor da UF de Origem correspondente ao ICMS devido a UF de Destino",
          u"CNPJ               | Combustível|   p o r  |-----------------------------------------------------------------------------------------------------------------------------------",
          u"                   |            |   ç ã o  |            Total |    Proporcional |BC Qtd. Diesel A |     ICMS Diesel A |    BC Ret.Qtd. |    ICMS Retido | ICMS Total a Repassar",
          u"                   |            |          |                  |                 |   ou Gasolina A |     ou Gasolina A |    B100 ou EAC |    B100 ou EAC |"})
        Rel().Linha(QString::fromUtf16(l));
    Rel().Regra(175);
    static const TColunasRel linha =
        TColunasRel{ColMasc(1, QStringLiteral("CNPJ"), MascCNPJM), ColBarra(20), ColFun(22, Combustivel), ColBarra(33),
                    ColVal(35, QStringLiteral("PROPORCAO"), MascAliqM), ColBarra(44)} +
        Valores32();
    // The same table as quadro 3.1, filtered to QUADRO 2 for the client operations.
    AbreQuadro(FQry, QStringLiteral("TBA3MQ3"), {}, QStringLiteral(" AND QUADRO = :QUADRO"),
               {{QStringLiteral("QUADRO"), QStringLiteral("2")}});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        Rel().Quebra(0);
        Rel().Linha(MontaLinha(linha, FQry));
        FSoma32.Soma(Valores32(), FQry);
    }
    FQry.Close();
    Rel().Quebra(5);
    // This layout is shared by the client subtotal and by the period total printed below.
    const TColunasRel total = TColunasRel{ColBarra(44)} + Valores32();
    Rel().Regra(175);
    Rel().Linha(MontaLinha(total, FSoma32, QStringLiteral("Subtotal")));
    Rel().Regra(175);
    // periodo starts empty and receives both subtotals, giving the sum of every 3.1 and 3.2 row.
    // It is printed with the 3.2 layout, whose field names are the same as those of 3.1.
    TTotaisRel periodo;
    FSoma31.SomaEm(periodo);
    FSoma32.SomaEm(periodo);
    Rel().Linha(MontaLinha(total, periodo, QStringLiteral("Total do Período")));
    Rel().Regra(175);
}

void TClaViewA3M::Quadro4()
{
    Rel().Quebra(13);
    Rel().Linhas(2);
    Rel().Regra(123);
    Rel().Negrito(QStringLiteral("QUADRO 4 - RESULTADO DA APURAÇÃO"));
    Rel().Regra(123);
    AbreQuadro(FQry, QStringLiteral("TBA3MQ4"));
    // Quadro 4 prints its three labelled values VLR41 to VLR43 only when TBA3MQ4 has a row, and
    // only that first row is read.
    if (!FQry.IsEmpty()) {
        FQry.First();
        LinhasValor({
            {u"4.1 - ICMS COBRADO EM FAVOR DA UF DE ORIGEM CORRESPONDENTE AO ICMS DEVIDO PARA A UF DE DESTINO             |", "VLR41"},
            {u"4.2 - ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE DESTINO                                 |", "VLR42"},
            {u"4.3 - ICMS A SER DEDUZIDO DA UF DE ORIGEM E PROVISIONADO PARA A UF DE DESTINO PELA REFINARIA OU SUAS BASES |", "VLR43"},
        }, 0, 110, MascVlrM);
    }
    // Closed whether or not a row was found, and the closing rule is drawn either way.
    FQry.Close();
    Rel().Regra(123);
}
