/*
 * Checks that Atualizar puts the state, the formatted CNPJ or CPF and the state registration into
 * labels laid out left to right from x 10, and that Clear empties every label and leaves the
 * panel's height unchanged.
 */
#include "QNClaPanelCTB.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(TClaPanelCTB, MostraEApagaOInformante)
{
    QWidget dono;
    TClaPanelCTB p(&dono);
    p.resize(900, 40);
    p.Atualizar("SP", "110042490114", "12345678000195", "", "POSTO TESTE LTDA");
    EXPECT_EQ(p.FLabelUF->text(), "UF:");
    EXPECT_EQ(p.FUF->text(), "SP");
    EXPECT_EQ(p.FLabelCNPJ->text(), "CNPJ:");
    EXPECT_EQ(p.FCNPJ->text(), "12.345.678/0001-95");
    EXPECT_EQ(p.FLabelIE->text(), "Inscrição Estadual: ");
    EXPECT_EQ(p.FIE->text(), "110.042.490.114");
    EXPECT_EQ(p.FRazSocial->text(), "POSTO TESTE LTDA");
    // left to right, each after the one before
    EXPECT_EQ(p.FLabelUF->x(), 10);
    EXPECT_LT(p.FUF->x(), p.FLabelCNPJ->x());
    EXPECT_LT(p.FCNPJ->x(), p.FLabelIE->x());
    EXPECT_LT(p.FIE->x(), p.FRazSocial->x());

    // With the CNPJ empty and a CPF given, the document label becomes CPF; an empty registration
    // leaves its label empty.
    p.Atualizar("MG", "", "", "12345678909", "JOSE");
    EXPECT_EQ(p.FLabelCNPJ->text(), "CPF:");
    EXPECT_EQ(p.FCNPJ->text(), "123.456.789-09");
    EXPECT_TRUE(p.FIE->text().isEmpty());

    p.Clear();
    for (QLabel* l : {p.FLabelUF, p.FUF, p.FLabelCNPJ, p.FCNPJ, p.FLabelIE, p.FIE, p.FRazSocial})
        EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(p.height(), 40);
}
