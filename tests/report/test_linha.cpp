// Report lines laid out as column lists: each value at its 1-based column,
// numbers through their masks, edit masks, dates and periods; a value longer
// than its gap is not cut, the next one goes in at its column.

#include "QNProcArquivos.h"
#include "QNReportLinha.h"
#include "RelTeste.h"

#include <gtest/gtest.h>

TEST(MontaLinha, CadaValorNaSuaColuna)
{
    std::unique_ptr<TVirtualTable> vt;
    const TRegStructDBFTitle campos[] = {
        {"TEXTO", "C", 20, 0, 0, ""}, {"CNPJ", "C", 14, 0, 0, ""}, {"QTD", "N", 16, 3, 0, ""},
        {"DATA", "D", 0, 0, 0, ""},   {"MESANO", "C", 6, 0, 0, ""},
    };
    CriaVirtualTable(vt, campos);
    AcrescentaRegistro(*vt, {" ABC ", "44555666000199", -1234.5, QDate(1, 1, 1), "082016"});

    EXPECT_EQ(MontaLinha({ColunaCampo(1, "TEXTO"), ColunaCampoTrim(8, "TEXTO"), ColunaTexto(12, "|")}, *vt),
              " ABC   ABC |");
    EXPECT_EQ(MontaLinha({ColunaMascara(3, "CNPJ", MascaraCNPJ), ColunaValor(21, "QTD", MascaraQtd)}, *vt),
              "  44.555.666/0001-99" + QString(9, u' ') + "-1.234,500");
    EXPECT_EQ(MontaLinha({ColunaData(1, "DATA"), ColunaMesAno(12, "MESANO"), ColunaCampo(20, "MESANO")}, *vt),
              "01/01/0001 08/2016 082016");
    EXPECT_EQ(MontaLinha({ColunaCalculo(4, [](const TDataSet& r) { return r.FieldByName("CNPJ").AsString().left(2); })},
                         *vt, "ID"),
              "ID 44");

    // the long value stays whole: the next one goes in at its column and the rest moves right
    EXPECT_EQ(MontaLinha({ColunaTexto(1, "ABCDEFGHIJ"), ColunaTexto(5, "xy"), ColunaTexto(20, "z")}, *vt),
              "ABCDxyEFGHIJ       z");
}
