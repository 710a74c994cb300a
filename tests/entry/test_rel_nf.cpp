// The invoice reports of registers 40, 41 and 42: the conditions of the
// filters, the title by entry / exit / all, the headings and every line of
// an invoice at its columns.

#include "QNRelNF.h"
#include "RelTextoTeste.h"

#include <functional>

namespace {

QString Dir(const QString& texto, int largura) { return QString(largura - texto.size(), u' ') + texto; }
QString Q(const QString& texto) { return Dir(texto, 19); }  // quantity mask
QString M(const QString& texto) { return Dir(texto, 18); }  // money mask

class TRelNF : public TRelTextoTeste {
protected:
    // Inserts a minimal invoice with a fixed emission date. Only the fields the filters test can
    // vary.
    static void NF(const QString& tabela, const QString& numNF, const QString& mesAno, const QString& cfop,
                   const QString& produto, const QString& cnpj, const QString& uf)
    {
        Insere(tabela, {{"NUMNF", numNF},
                        {"MESANOAPU", mesAno},
                        {"CFOP", cfop},
                        {"PRODUTO", produto},
                        {"CNPJ", cnpj},
                        {"UF", uf},
                        {"DTEMISSAO", QDate(2016, 8, 10)}});
    }

    // The NUMNF of every invoice printed, from the first line of each block.
    QStringList Notas(int linhasPorNota)
    {
        // If nothing was captured, the list is empty and the capture is left as it is.
        QStringList r;
        if (Captura.Relatorios.isEmpty())
            return r;
        const QStringList l = Captura.Ultimo().Linhas();
        // Reads the first line of each block of linhasPorNota lines. mid(9, 9) takes the text at
        // column 10, where NUMNF is printed, and trimming removes the padding.
        for (int i = 0; i < l.size(); i += linhasPorNota)
            r << l[i].mid(9, 9).trimmed();
        // Clears the capture, so the next call reads only the report of the next run.
        Captura.Relatorios.clear();
        return r;
    }

    // Two client CNPJs; the CNPJ filter cases use B.
    const QString A = "44555666000199", B = "99888777000166";
};

} // namespace

TEST_F(TRelNF, CondicoesDosFiltros)
{
    NF("TBNF", "3", "082016", "1102", "62006", A, "MG");
    NF("TBNF", "1", "082016", "5102", "64440", A, "SP");
    NF("TBNF", "2", "092016", "6102", "62006", B, "MG");
    NF("TBNF", "5", "082016", "4999", "64440", B, "SP");
    NF("TBNF", "6", "082016", "5000", "62006", A, "MG");
    // Read as a number, 999 is at most 4999, so this invoice is an entry. Compared as text, "999"
    // would sort after "4999".
    NF("TBNF", "7", "082016", "999", "62006", A, "MG");  // an entry as a number, not as text

    using T = TTipoNFRel;
    // Each case pairs a filter (period, type, product, CNPJ, UF) with the NUMNFs expected, in
    // print order.
    const struct {
        const char* Caso;
        TFiltroRelNF Filtro;
        QStringList Notas;
    } casos[] = {
        {"todas, sem filtros, por NUMNF", {"", T::Todas, "", "", ""}, {"1", "2", "3", "5", "6", "7"}},
        {"entrada: CFOP ate 4999", {"", T::Entrada, "", "", ""}, {"3", "5", "7"}},
        {"saida: CFOP de 5000", {"", T::Saida, "", "", ""}, {"1", "2", "6"}},
        {"periodo", {"082016", T::Todas, "", "", ""}, {"1", "3", "5", "6", "7"}},
        {"periodo em branco", {"      ", T::Todas, "", "", ""}, {"1", "2", "3", "5", "6", "7"}},
        {"produto", {"", T::Todas, "64440", "", ""}, {"1", "5"}},
        {"CNPJ", {"", T::Todas, "", B, ""}, {"2", "5"}},
        {"CNPJ com pontuacao", {"", T::Todas, "", "99.888.777/0001-66", ""}, {}},
        {"CNPJ com brancos no fim", {"", T::Todas, "", B + "    ", ""}, {"2", "5"}},
        {"UF", {"", T::Todas, "", "", "SP"}, {"1", "5"}},
        {"todos juntos", {"082016", T::Entrada, "62006", A, "MG"}, {"3", "7"}},
        {"aspas no CNPJ", {"", T::Todas, "", "X' OR '1'='1", ""}, {}},
        {"aspas no periodo", {"0'--'1", T::Todas, "", "", ""}, {}},
    };
    // Roteiro is cleared before each case, so Textos holds only the message of that run. The
    // "Nenhuma Nota Fiscal cadastrada." message must appear exactly when no invoice matches.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Roteiro.Limpa();
        ExecutaRelTexto(DefRelNF(TRegistroNF::Reg40, c.Filtro));
        // Register 40 prints six lines per invoice.
        EXPECT_EQ(Notas(6), c.Notas);
        EXPECT_EQ(Roteiro.Textos(),
                  c.Notas.isEmpty() ? QStringList{"Nenhuma Nota Fiscal cadastrada."} : QStringList{});
    }

    // the gas reports keep to their products
    NF("TBNFGLN", "1", "082016", "1102", "22450", A, "MG");
    NF("TBNFGLN", "2", "082016", "1102", "22403", A, "MG");
    NF("TBNFGLPGLN", "1", "082016", "1102", "22500", A, "MG");
    NF("TBNFGLPGLN", "2", "082016", "1102", "22501", A, "MG");
    // Register 42 prints 22500 and 22501 from TBNFGLPGLN and leaves out this 22450 row.
    NF("TBNFGLPGLN", "3", "082016", "1102", "22450", A, "MG");
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg41, {"", T::Todas, "", "", ""}));
    // Register 41 uses four-line blocks and register 42 six-line blocks, as the line tests below
    // show.
    EXPECT_EQ(Notas(4), QStringList{"1"});
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg42, {"", T::Todas, "", "", ""}));
    EXPECT_EQ(Notas(6), (QStringList{"1", "2"}));
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg42, {"082016", T::Entrada, "", A, "MG"}));
    EXPECT_EQ(Notas(6), (QStringList{"1", "2"}));
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg41, {"", T::Saida, "", "", ""}));
    // Every gas invoice has CFOP 1102, so an exit filter on register 41 prints none.
    EXPECT_EQ(Notas(4), QStringList{});
}

TEST_F(TRelNF, TituloPelaEscolha)
{
    NF("TBNF", "1", "082016", "1102", "62006", A, "MG");
    NF("TBNF", "2", "082016", "5102", "62006", A, "MG");
    NF("TBNFGLN", "1", "082016", "1102", "22450", A, "MG");
    NF("TBNFGLN", "2", "082016", "5102", "22450", A, "MG");
    NF("TBNFGLPGLN", "1", "082016", "1102", "22500", A, "MG");
    NF("TBNFGLPGLN", "2", "082016", "5102", "22501", A, "MG");
    // The register 42 titles end with a space, and the expected strings keep it.
    const struct {
        TRegistroNF Registro;
        TTipoNFRel Tipo;
        const char* Titulo;
    } casos[] = {
        {TRegistroNF::Reg40, TTipoNFRel::Entrada, "Nota Fiscal de Entrada"},
        {TRegistroNF::Reg40, TTipoNFRel::Saida, "Nota Fiscal de Saida"},
        {TRegistroNF::Reg40, TTipoNFRel::Todas, "Nota Fiscal"},
        {TRegistroNF::Reg41, TTipoNFRel::Entrada, "Nota Fiscal de Entrada"},
        {TRegistroNF::Reg41, TTipoNFRel::Saida, "Nota Fiscal de Saida"},
        {TRegistroNF::Reg41, TTipoNFRel::Todas, "Nota Fiscal"},
        {TRegistroNF::Reg42, TTipoNFRel::Entrada, "Nota Fiscal de Entrada GLP/GLN "},
        {TRegistroNF::Reg42, TTipoNFRel::Saida, "Nota Fiscal de Saida GLP/GLN "},
        {TRegistroNF::Reg42, TTipoNFRel::Todas, "Nota Fiscal GLP/GLN "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Titulo);
        // A default filter with only the type set, so every table has rows of each type and every
        // run prints.
        TFiltroRelNF f;
        f.Tipo = c.Tipo;
        ExecutaRelTexto(DefRelNF(c.Registro, f));
        ASSERT_FALSE(Captura.Relatorios.isEmpty());
        EXPECT_EQ(Captura.Ultimo().Titulo(), c.Titulo);
    }
}

TEST_F(TRelNF, LinhasDaNotaDoRegistro40)
{
    Insere("TBNF", {{"MESANOAPU", "082016"}, {"NUMNF", "000012345"}, {"MODELO", "55"}, {"SERIE", "1"},
                    {"DTEMISSAO", QDate(2016, 8, 10)}, {"CFOP", "1102"}, {"CNPJ", "44555666000199"}, {"UF", "MG"},
                    {"IE", "0620001234"}, {"TIPOFRETE", "1"}, {"CNPJFRETE", "77888999000100"}, {"UFFRETE", "RJ"},
                    {"PLACA1", "ABC1234"}, {"PLACA2", "DEF5678"}, {"PLACA3", "GHI9012"}, {"PRODUTO", "62006"},
                    {"QTD", 12345.678}, {"VLRPROD", 45678.9}, {"QTDGASA", 9000.5}, {"TIPOINF", 1},
                    {"VLRBCST", 1234.56}, {"VLRICMSST", 222.22}});
    // a product missing from the reference table, freight by the addressee, another origin
    Insere("TBNF", {{"MESANOAPU", "082016"}, {"NUMNF", "000012346"}, {"CFOP", "1102"}, {"TIPOFRETE", "0"},
                    {"PRODUTO", "99999"}, {"TIPOINF", 0}});
    Insere("TBNF", {{"MESANOAPU", "082016"}, {"NUMNF", "000012347"}, {"CFOP", "1102"}, {"PRODUTO", "22500"},
                    {"TIPOINF", 2}, {"VLRBCST", 1}});
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg40, {}));
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    const QStringList l = Captura.Ultimo().Linhas();
    // Three invoices of six lines each.
    ASSERT_EQ(l.size(), 18);
    EXPECT_EQ(l[0], NasColunas({{1, "08/2016"}, {10, "000012345"}, {22, "55"}, {27, "1"}, {32, "10/08/2016"},
                                {43, "1102"}, {48, "44.555.666/0001-99"}, {67, "MG"}, {71, "0620001234"}}));
    // TIPOFRETE "1" prints as 1-Remetente, followed by the carrier's punctuated CNPJ, UF and the
    // three plates.
    EXPECT_EQ(l[1], NasColunas({{1, "1-Remetente"}, {25, "77.888.999/0001-00"}, {47, "RJ"}, {53, "ABC1234"},
                                {63, "DEF5678"}, {73, "GHI9012"}}));
    // The product code is followed by the description and unit from the reference table.
    EXPECT_EQ(l[2], "62006 GASOLINA A [Litros]");
    // QTD 12345.678 prints as "12.345,678", VLRPROD 45678.9 as "45.678,90" and QTDGASA 9000.5 as
    // "9.000,500".
    EXPECT_EQ(l[3], NasColunas({{18, Q("12.345,678")}, {41, M("45.678,90")}, {62, Q("9.000,500")}}));
    // TIPOINF 1 prints as "Quadro Calc.Imp.", followed by the base and the ICMS-ST value.
    EXPECT_EQ(l[4], NasColunas({{1, "Quadro Calc.Imp."}, {19, M("1.234,56")}, {41, M("222,22")}}));
    EXPECT_EQ(l[5], Traco(84));

    // TIPOFRETE "0" prints as 2-Destinatário.
    EXPECT_TRUE(l[7].startsWith(QString::fromUtf8("2-Destinatário")));
    // A product missing from the reference table prints its code alone.
    EXPECT_EQ(l[8], "99999");
    // TIPOINF 0 prints "Inf.Conplementar", spelled exactly as the expected string has it.
    EXPECT_TRUE(l[10].startsWith("Inf.Conplementar"));
    EXPECT_EQ(l[14], QString::fromUtf8("22500 GLP/GLN (até 13 kg) [Quilos]"));
    // TIPOINF 2 prints no label. VLRBCST 1 shows as "1,00", and the missing ICMS-ST shows as
    // "0,00".
    EXPECT_EQ(l[16], NasColunas({{19, M("1,00")}, {41, M("0,00")}}));

    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(3),
              (QStringList{Traco(84),
                           "Mes/Ano  Nro.NF      Mod  Ser     Emissao CFOP               CNPJ UF   Insc.Estadual",
                           "Frete                                 CNPJ    UF    Placas", "Produto",
                           "                          Quantidade           Vlr.Produto        Qtd.Gasolina A",
                           QString::fromUtf8("Origem Informação             Vlr.BC              Vlr.Icms"), Traco(84)}));
}

TEST_F(TRelNF, LinhasDasNotasDosRegistros41E42)
{
    const TListaParams chave = {{"MESANOAPU", "082016"}, {"NUMNF", "000000777"}, {"MODELO", "55"}, {"SERIE", "2"},
                                {"DTEMISSAO", QDate(2016, 8, 31)}, {"CFOP", "6102"}, {"CNPJ", "44555666000199"},
                                {"UF", "MG"}, {"IE", "0620001234"}, {"TIPOFRETE", "2"}, {"CNPJFRETE", "77888999000100"},
                                {"UFFRETE", "RJ"}, {"PLACA1", "ABC1234"}, {"PLACA3", "GHI9012"}};
    // Registers 41 and 42 share this first line. Here the CNPJ starts at column 49 and not at
    // column 48 as in register 40. TIPOFRETE "2" shows as 2-Des, and the empty PLACA2 leaves two
    // spaces between the other plates.
    const QString linha1 = NasColunas({{1, "08/2016"}, {10, "000000777"}, {22, "55"}, {27, "2"}, {32, "31/08/2016"},
                                       {43, "6102"}, {49, "44.555.666/0001-99"}, {69, "MG"}, {73, "0620001234"},
                                       {89, "2-Des"}, {96, "77.888.999/0001-00"}, {116, "RJ"}, {120, "ABC1234  GHI9012"}});
    const QString linha1Cab = "Mes/Ano  Nro.NF      Mod  Ser     Emissao CFOP                CNPJ  UF   Insc.Estadual  "
                              "Frete               CNPJ   UF  Placas";

    Insere("TBNFGLN", chave + TListaParams{{"PRODUTO", "22450"}, {"QTD", 150.75}, {"QTDN", 100.5}, {"QTDI", 50.25},
                                           {"VLROPEN", 1000}, {"VLRICMSN", 120}, {"VLROPEI", 500}, {"VLRICMSI", 60},
                                           {"TIPOINF", 2}, {"VLRBCSTN", 1500.1}, {"VLRICMSSTN", 180.2},
                                           {"VLRBCSTI", 700.3}, {"VLRICMSSTI", 84.4}});
    // A register 41 invoice takes four lines: the common line, quantities and values, origin with
    // ST values, and a line of 145 dashes.
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg41, {"", TTipoNFRel::Todas, "", "", ""}));
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    QStringList l = Captura.Ultimo().Linhas();
    // Quantities use the three-decimal mask and values the money mask: QTDN 100.5 prints as
    // "100,500" and VLRBCSTN 1500.1 as "1.500,10".
    EXPECT_EQ(l, (QStringList{
                     linha1,
                     NasColunas({{1, Q("150,750")}, {22, Q("100,500")}, {43, M("1.000,00")}, {63, M("120,00")},
                                 {83, Q("50,250")}, {104, M("500,00")}, {124, M("60,00")}}),
                     NasColunas({{1, "Inf.Conplementar"}, {23, M("1.500,10")}, {43, M("180,20")}, {63, M("700,30")},
                                 {84, M("84,40")}}),
                     Traco(145),
                 }));
    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(3),
              (QStringList{Traco(145), linha1Cab,
                           "   Quantidade Total     Quantidade GLGNn      Valor OP GLGNn       ICMS OP GLGNn     "
                           "Quantidade GLGNi      Valor OP GLGNi       ICMS OP GLGNi",
                           QString::fromUtf8("Origem Informação       BC ICMS-ST GLGNn       ICMS-ST GLGNn    BC "
                                             "ICMS-ST GLGNi        ICMS-ST GLGNi"),
                           Traco(145)}));

    Insere("TBNFGLPGLN", chave + TListaParams{{"PRODUTO", "22501"}, {"VLRPARTIDA", 3.5}, {"QTD", 1300}, {"QTDP", 1000},
                                              {"QTDN", 200}, {"QTDI", 100}, {"VLROPEP", 10}, {"VLRICMSP", 1},
                                              {"VLRBCSTP", 12}, {"VLRICMSSTP", 2}, {"VLROPEN", 20}, {"VLRICMSN", 3},
                                              {"VLRBCSTN", 24}, {"VLRICMSSTN", 4}, {"VLROPEI", 30}, {"VLRICMSI", 5},
                                              {"VLRBCSTI", 36}, {"VLRICMSSTI", 6}, {"TIPOINF", 1}});
    ExecutaRelTexto(DefRelNF(TRegistroNF::Reg42, {"", TTipoNFRel::Todas, "", "", ""}));
    // The capture was not cleared after the register 41 run, so there are now two reports and
    // Ultimo is the register 42 one.
    ASSERT_EQ(Captura.Relatorios.size(), 2);
    l = Captura.Ultimo().Linhas();
    // Builds one row of the register 42 breakdown: a label, then quantity, operation value, ICMS,
    // ST base and ICMS-ST at fixed columns.
    const auto parte = [](const char* rotulo, const char* qtd, const char* ope, const char* icms, const char* bc,
                          const char* st) {
        return NasColunas({{1, rotulo}, {10, Q(qtd)}, {33, M(ope)}, {55, M(icms)}, {77, M(bc)}, {100, M(st)}});
    };
    // VLRPARTIDA 3.5 prints as "3,50" and QTD 1300 as "1.300,000". Then come one row each for the
    // GLP, GLGNn and GLGNi parts, in that order.
    EXPECT_EQ(l, (QStringList{
                     linha1,
                     NasColunas({{1, "22501"}, {8, "GLP/GLN (outros)"}, {33, M("3,50")}, {54, Q("1.300,000")},
                                 {77, QString::fromUtf8("Quadro Cálculo do Imposto")}}),
                     parte("GLP", "1.000,000", "10,00", "1,00", "12,00", "2,00"),
                     parte("GLGNn", "200,000", "20,00", "3,00", "24,00", "4,00"),
                     parte("GLGNi", "100,000", "30,00", "5,00", "36,00", "6,00"),
                     Traco(145),
                 }));
    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(3),
              (QStringList{Traco(145), linha1Cab,
                           "Produto                              Valor Partida      Quantidade Total    Origem",
                           "Tipo              Quantidade              Valor OP            Valor Icms            BC ICMS "
                           "ST               ICMS ST",
                           Traco(145)}));
}
