/*
 * Prints annex V-M-AJ from the first row of TBA5MAQ123: quadro 1 with the recipient, then quadros
 * 2 and 3, each a ruled title over one ICMS value. When the table is empty, nothing is printed,
 * not even a new page. FQry stays on that row until the end because every value is read from it,
 * and it is closed only after quadro 3.
 */
#include "QNClaViewA5MA.h"

void TClaViewA5MA::Quadros()
{
    AbreQuadro(FQry, QStringLiteral("TBA5MAQ123"));
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    FQry.First();
    Rel().NovaPagina();
    Rel().Linha();
    QuadroParte(134, QStringLiteral("QUADRO 1 - DADOS DO DESTINATÁRIO DO RELATÓRIO"), ParteDe(FQry, QStringLiteral("DEST")));

    // Builds one value line. Each label already ends with its separator bar, so the field of the
    // current row, formatted with MascVlrM, lands at column 96 under the ICMS caption.
    auto valor = [this](const char16_t* rotulo, const char* campo) {
        return TLinhaRel(QString::fromUtf16(rotulo))
            .Valor(96, MascVlrM, FQry.FieldByName(QLatin1String(campo)).AsFloat());
    };
    Rel().Linha();
    Rel().Regra(109);
    Rel().Linha(IsGasolina() ? QStringLiteral("QUADRO 2 - APURAÇÃO DO IMPOSTO A REPASSAR SOBRE O EAC CONTIDO NA MISTURA "
                                              "DE GASOLINA C      |            ICMS")
                             : QStringLiteral("QUADRO 2 - APURAÇÃO DO IMPOSTO A REPASSAR SOBRE O B100 CONTIDO NA MISTURA "
                                              "DE ÓLEO DIESEL B  |            ICMS"));
    Rel().Regra(109);
    Rel().Linha(valor(u"DIFERENÇA TOTAL A DEDUZIR DA UF DE ORIGEM E A REPASSAR PARA A UF DE DESTINO                 |",
                      "VLRQ2"));
    Rel().Regra(109);
    Rel().Linha();
    Rel().Regra(109);
    Rel().Linha(QStringLiteral(
        "QUADRO 3 - RESULTADO DA APURAÇÃO                                                            |            ICMS"));
    Rel().Regra(109);
    Rel().Linha(valor(u"ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE DESTINO                        |",
                      "VLRQ3"));
    Rel().Regra(109);
    FQry.Close();
}
