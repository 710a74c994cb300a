#include "QNImpressora.h"
#include "TInteracaoRoteiro.h"

#include <QPrinterInfo>
#include <gtest/gtest.h>

TEST(ExisteImpressoraPadrao, SemImpressoraAvisaERespondeNao)
{
    TInteracaoRoteiro roteiro;
    const bool existe = !QPrinterInfo::defaultPrinterName().isEmpty();
    EXPECT_EQ(ExisteImpressoraPadrao(), existe);
    if (existe) {
        EXPECT_TRUE(roteiro.Registros.isEmpty());
    } else {
        ASSERT_EQ(roteiro.Registros.size(), 1);
        EXPECT_EQ(roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
        EXPECT_EQ(roteiro.Registros[0].Texto, QString::fromUtf8("Impressora padrão não definida!"));
    }
}
