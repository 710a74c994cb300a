/*
 * Checks that asking for a default printer fails and records one error message while the installed
 * printer set reports none, then succeeds silently once it reports one; the fake set is swapped in
 * and the earlier one restored afterwards.
 */
#include "QNImpressora.h"
#include "QNImpressoras.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

namespace {
// Fake printer set whose default-printer answer is driven by Existe; it never opens a printer.
class TSemPadrao : public IImpressoras {
public:
    bool Existe = false;
    bool ExistePadrao() override { return Existe; }
    bool Matricial(const QString&) override { return false; }
    std::unique_ptr<ITrabalhoRaw> AbreImpressora(const QString&) override { return nullptr; }
};
} // namespace

TEST(ExisteImpressoraPadrao, SemImpressoraAvisaERespondeNao)
{
    TInteracaoRoteiro roteiro;
    TSemPadrao impressoras;
    // The returned previous set is reinstalled at the end.
    IImpressoras* anterior = InstalaImpressoras(&impressoras);
    EXPECT_FALSE(ExisteImpressoraPadrao());
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_EQ(roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(roteiro.Registros[0].Texto, QString::fromUtf8("Impressora padrão não definida!"));
    impressoras.Existe = true;
    EXPECT_TRUE(ExisteImpressoraPadrao());
    // Still one record: a present default adds no message.
    EXPECT_EQ(roteiro.Registros.size(), 1);
    InstalaImpressoras(anterior);
}
