// The masked field: the program's masks turned into the widget's, the value
// without literals for what was typed so far, and the letter case.

#include "TMaskEdit.h"

#include <gtest/gtest.h>

TEST(MaskEdit, MascaraEValorSemLiterais)
{
    EXPECT_EQ(TMaskEdit::MascaraQt("99.999-999;0;_"), "00.000-000;_");
    EXPECT_EQ(TMaskEdit::MascaraQt("(00) 9 L\\9_a;1;*"), "(99) 0 A\\9 n;*");
    EXPECT_EQ(TMaskEdit::MascaraQt(""), "");

    const struct {
        const char* Mascara;
        const char* Valor;
        const char* Mostrado;
        const char* Texto;
    } casos[] = {
        {"99.999-999;0;_", "30110000", "30.110-000", "30110000"},
        {"99.999-999;0;_", "3011", "30.11_-___", "3011"},  // a short CEP stays short
        {"99.999.999/9999-99;0;_", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {"999.999999.9999;0;_", "0623079040081", "062.307904.0081", "0623079040081"},
        {"(99) 9 9999-9999;0;_", "", "(__) _ ____-____", ""},
        {"", "livre (31)", "livre (31)", "livre (31)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Mascara) + " " + c.Valor);
        TMaskEdit e;
        e.SetEditMask(QLatin1String(c.Mascara));
        e.SetTexto(QLatin1String(c.Valor));
        EXPECT_EQ(e.displayText(), QLatin1String(c.Mostrado));
        EXPECT_EQ(e.Texto(), QLatin1String(c.Texto));
    }

    // changing or removing the mask keeps the value
    TMaskEdit e;
    e.SetEditMask("(99) 9999-9999;0;_");
    e.SetTexto("3133334444");
    e.SetEditMask({});
    EXPECT_EQ(e.text(), "3133334444");
    e.SetEditMask("(99) 9 9999-9999;0;_");
    EXPECT_EQ(e.Texto(), "3133334444");
}

TEST(MaskEdit, CaixaDasLetras)
{
    TMaskEdit e;
    e.SetTexto(QString::fromUtf8("São João"));
    e.SetCharCase(TEditCharCase::ecUpperCase);
    EXPECT_EQ(e.Texto(), QString::fromUtf8("SÃO JOÃO"));
    e.SetCharCase(TEditCharCase::ecLowerCase);
    e.SetTexto("Ana@Posto.COM");
    EXPECT_EQ(e.Texto(), "ana@posto.com");
}
