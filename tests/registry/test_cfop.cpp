/*
 * Checks the CFOP range predicates at the edges of each range, for four-digit codes and for their
 * three-digit forms. It also checks how TClaCFOP reads the table file that it finds in the test
 * tree when it is constructed.
 */
#include "QNCFOP.h"
#include "QNClaCFOP.h"
#include "QuarnTeste.h"

#include <QFile>
#include <gtest/gtest.h>

// Each case lists codes that its predicate must accept and codes it must reject. The edges are
// tested in both forms: Entrada takes 1000 and 4999 as well as 0 and 499, and Saida takes 5000 and
// 7999 as well as 500 and 999.
TEST(PredicadosCFOP, BordasDeCadaFaixa)
{
    using P = bool (*)(int);
    const struct {
        const char* nome;
        P f;
        std::initializer_list<int> sim, nao;
    } casos[] = {
        {"Entrada", IsCFOPEntrada, {1000, 1949, 4999, 0, 199, 499}, {5000, 5102, 500, 999}},
        {"Saida", IsCFOPSaida, {5000, 5102, 7999, 500, 599, 999}, {4999, 1000, 499, 0}},
        {"EntradaEstadual", IsCFOPEntradaEstadual, {0, 199, 1000, 1999}, {200, 2000, 5102}},
        {"EntradaInterestadual", IsCFOPEntradaInterestadual, {2000, 2999, 200, 299}, {1999, 3000, 199, 300}},
        {"SaidaInterestadual", IsCFOPSaidaInterestadual, {6000, 6999, 600, 699}, {5999, 7000, 599, 700}},
        {"Transferencia", IsCFOPTransferencia,
         {5150, 5156, 5208, 5209, 5408, 5409, 5552, 5557, 5658, 5659, 6150, 6156, 6208, 6209, 6408, 6409,
          6552, 6557, 6658, 6659, 520, 526, 622, 675, 676},
         {5149, 5157, 5210, 5553, 5556, 5660, 6157, 6660, 519, 527, 621, 623, 674, 677}},
        {"DevolucaoEntrada", IsCFOPDevolucaoEntrada,
         {1200, 1209, 1660, 1662, 1918, 2200, 2209, 2410, 2411, 2660, 2662, 2918, 3200, 3202, 3205, 3207,
          3211, 130, 134, 177, 178, 230, 235, 277, 278, 320, 322},
         {1199, 1210, 1410, 1411, 1663, 2412, 3203, 3204, 3208, 3210, 129, 135, 176, 179, 236, 323}},
        {"DevolucaoSaida", IsCFOPDevolucaoSaida,
         {5200, 5202, 5205, 5210, 5660, 5662, 6200, 6202, 6205, 6210, 6410, 6411, 6660, 6662, 7200, 7202,
          7205, 7207, 7211, 530, 534, 577, 578, 630, 635, 677, 678, 730, 732},
         {5203, 5204, 5211, 5410, 5411, 6203, 6412, 7203, 7210, 7212, 529, 535, 636, 733}},
        {"Armazenagem", IsCFOPArmazenagem,
         {1663, 1664, 2663, 2664, 5663, 5666, 6663, 6666},
         {1662, 1665, 2665, 5662, 5667, 6662, 6667, 663, 0}},
    };
    for (const auto& c : casos) {
        for (int v : c.sim)
            EXPECT_TRUE(c.f(v)) << c.nome << " " << v;
        for (int v : c.nao)
            EXPECT_FALSE(c.f(v)) << c.nome << " " << v;
    }
}

TEST(TClaCFOP, LeTabelaComComentariosEDuplicados)
{
    TArvoreTeste arvore;
    {
        TClaCFOP vazio;  // no file: empty table, no message
        EXPECT_FALSE(vazio.ExisteCFOP("5102"));
        EXPECT_TRUE(vazio.GetDescricao("5102").isEmpty());
    }
    // The file is written before t is built, because the table is read at construction; vazio was
    // built before the file existed.
    QFile f(arvore.Raiz() + "Tabelas/TABCFOP.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; tabela de CFOP\r\n"
            "\r\n"
            "5102|Venda de mercadoria adquirida ou recebida de terceiros\r\n"
            "  1102 | Compra para comercializa\xe7\xe3o |extra\r\n"
            "5102|Segunda descricao\r\n"
            "5656\r\n"
            "5949|Outra sa%EDda\r\n");
    f.close();
    TClaCFOP t;
    // The five data lines count, the repeated 5102 included; the comment line and the blank line
    // are skipped.
    EXPECT_EQ(t.Items().size(), 5);
    EXPECT_TRUE(t.ExisteCFOP("5102"));
    EXPECT_TRUE(t.ExisteCFOP("1102"));
    // Codes are trimmed when the file is read, but not when they are looked up.
    EXPECT_FALSE(t.ExisteCFOP(" 1102"));
    EXPECT_FALSE(t.ExisteCFOP("6102"));
    // The repeated 5102 keeps the description of its first line.
    EXPECT_EQ(t.GetDescricao("5102"), "Venda de mercadoria adquirida ou recebida de terceiros");
    // The Latin-1 bytes of the file come back as accented text, and the third field of the line is
    // dropped.
    EXPECT_EQ(t.GetDescricao("1102"), "Compra para comercialização");
    EXPECT_EQ(t.GetDescricao("5656"), "");
    // A code with no description exists, with an empty description.
    EXPECT_TRUE(t.ExisteCFOP("5656"));
    // The "%ED" of the 5949 line is decoded into the accented letter expected here.
    EXPECT_EQ(t.GetDescricao("5949"), "Outra saída");
}
