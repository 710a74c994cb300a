// Annex II: one instance worked out by hand (lines priced by PMPF, client
// operations, counterparts, header and the ICMS amounts annex III reads),
// the rules of the lines and of the ICMS total as a table of cases, the
// counterparts of each instance, and amounts replaced on a second call.

#include "GeracaoTeste.h"
#include "QNClaNF.h"
#include "QNGerarA1.h"
#include "QNGerarA2.h"
#include "QNGerarAnexoA.h"
#include "QNGetEstA.h"
#include "QNGetMovReg40.h"
#include "QNVar.h"

#include <QScopeGuard>

#include <functional>
#include <stdexcept>

namespace {

const char* const CNPJD = "55666777000188";  // filling station in SP
const char* const CNPJE = "33444555000166";  // client in SP
const char* const CNPJR = "44555666000177";  // client in RJ

const TListaParams PostoSP {{"CNPJ", CNPJD}, {"IE", "ISENTO"}, {"UF", "SP"}};

struct TIcms {
    const char* UF;
    const char* Produto;
    double IcmsDev;
};

} // namespace

// Annex II fixture: SetUp registers the parties and the reference tables, and the helpers write
// invoice lines and client operations, run the month's generation and read a state's product
// record back.
class TAnexo2Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJD, "ISENTO", "SP", "POSTO SP", "PRV");
        ForCli(CNPJE, "IEE", "SP", "CLIENTE SP", "DIS");
        ForCli(CNPJR, "IER", "RJ", "CLIENTE RJ", "DIS");
        ForCli("66777888000199", "IEC", "SP", "CONSUMIDOR SP", "CNF");
        // These rates are the ALIQICMS of the expected rows: SP 18 % for GSL and 12 % for OCB and
        // GLP, GO 17 % and EX 0 % for OCB.
        Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 18}});
        Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "OCB"}, {"ALIQUOTA", 12}});
        Referencia("TBALIQUOTA", {{"UF", "GO"}, {"PRODUTO", "OCB"}, {"ALIQUOTA", 17}});
        Referencia("TBALIQUOTA", {{"UF", "EX"}, {"PRODUTO", "OCB"}, {"ALIQUOTA", 0}});
        Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "GLP"}, {"ALIQUOTA", 12}});
        // With this share, 1000 litres of gasoline C give the expected QTDGASA of 750.
        Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 25}});
        // When a gasoline line's own base is 0, it is priced at this PMPF: 5.4321 is its
        // VLRPARTIDA.
        Referencia("TBPMPF", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"VALOR", 5.4321}});
    }

    // Writes one NF40 line for the month. extra defaults to the SP station, and the invoice fields
    // are appended after the party.
    static void Linha(const QString& mes, const char* numnf, const char* cfop, const char* produto, double qtd,
                      double vlrBCST, TListaParams extra = PostoSP)
    {
        extra += {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"VLRBCST", vlrBCST}};
        // mes is MMYYYY, so "012022" gets QDate(2022, 1, 15). 032023 keeps NF40's own date, which
        // the expected rows show as 20/03/2023.
        if (mes != QLatin1String("032023"))
            extra += {{"DTEMISSAO", QDate(mes.mid(2).toInt(), mes.left(2).toInt(), 15)}};
        NF40(mes, extra);
    }
    // One TBOC row of 032023. cobrado and devolvido come back as IcmsCobCli and IcmsDevCli in the
    // record of the operation's own state (uf), not of ufDest.
    void OperacaoCliente(const char* cnpj, const char* ie, const char* uf, const char* ufDest, const char* produto,
                         double qtd, double qtdGasA, double bcst, double cobrado, double devolvido)
    {
        Insere(Pri(), "TBOC", {{"MESANO", "032023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"UFDEST", ufDest},
                               {"PRODUTO", produto}, {"QTD", qtd}, {"QTDGASA", qtdGasA}, {"VLRBCST", bcst},
                               {"VLRICMSCOB", cobrado}, {"VLRICMSDEV", devolvido}});
    }
    // The month's readers and annexes I and II, as the runner calls them,
    // from zero opening stocks.
    TContextoGeracao& Gera(const QString& mes, bool anexo2 = true)
    {
        // The opening date is the day before the month: "032023" gives 28/02/2023.
        const QDate abertura = QDate(mes.mid(2).toInt(), mes.left(2).toInt(), 1).addDays(-1);
        for (const char* produto : {"GSL", "OCB", "GLP"})
            Insere(Pri(), "TBEST", {{"PRODUTO", produto}, {"DTESTOQUE", abertura}, {"QTD", 0}});
        TContextoGeracao& ctx = ContextoA(mes);
        TClaGetMovReg40(ctx).GetQtdEntSai();
        EXPECT_TRUE(TClaGetEstA(ctx).Execute());
        TClaGerarA1(ctx).Execute();
        // CancelamentoNaoCompletaAInstancia passes false and runs annex II itself, after
        // presetting a record.
        if (anexo2)
            TClaGerarA2(ctx).Execute();
        return ctx;
    }
    // Returns a reference into ctx, so a later read sees any values a rerun wrote. It throws when
    // the state has no record.
    static const TRegProd& Registro(TContextoGeracao& ctx, const QString& uf, const QString& produto)
    {
        for (const TMyRegSaiUF& e : ctx.GerarVar.MyRegSaiUF)
            if (e.UF == uf)
                return e.Produtos[size_t(IndiceProdutoFixo(produto))];
        throw std::runtime_error("UF");
    }
};

TEST_F(TAnexo2Teste, UmaInstanciaCalculadaAMao)
{
    // The freight fields are set only here, to check that they reach TIPOFRETE, CNPJFRETE, UFFRETE
    // and PLACA1 of the row.
    Linha("032023", "10", "6102", "62154", 1000, 0,
          PostoSP + TListaParams {{"TIPOFRETE", "1"}, {"CNPJFRETE", "99888777000166"}, {"UFFRETE", "MG"},
                                  {"PLACA1", "ABC1D23"}});
    // The return row comes out with negative quantity, base and ICMS, and a unit value of 520 /
    // 100 = 5.20.
    Linha("032023", "11", "2662", "62154", 100, 520);  // a return from the station
    OperacaoCliente(CNPJE, "IEE", "SP", "RJ", "GSL", 200, 150, 1086.42, 195.56, 30.25);
    TContextoGeracao& ctx = Gera("032023");

    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, UFOUTRAS, CNPJ, IE, UF, RAZSOCIAL, "
                             "LOCALIDADE, CATEGORIA, IEST, DATA, HORA FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|1|GSL||MG||" + CNPJInf + "|" + IEInf +
                                "|MG|DISTRIBUIDORA TESTE LTDA|BELO HORIZONTE|DIS||10/04/2023|10:20:30",
                            "0002|2|GSL||SP||" + CNPJInf + "|" + IEInf +
                                "|MG|DISTRIBUIDORA TESTE LTDA|BELO HORIZONTE|DIS||10/04/2023|10:20:30"}));
    // exit: 1000 litres of gasoline C, 750 pure; PMPF 5.4321 on 750 / 0.75 = 1000
    //   litres: base 5432.10, 18 %: 977.778 -> 977.78
    // return: the invoice's own base 520 of 100 litres, 5.20 a litre, 18 %: 93.60
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, "
                             "PRODNF, PRODUTO, QTD, QTDGASA, VLRPARTIDA, VLRBCST, ALIQICMS, VLRICMSST, TIPOFRETE, "
                             "CNPJFRETE, UFFRETE, PLACA1, PLACA2, PLACA3, DESTINACAO FROM TBA2Q2D ORDER BY NUMNF"),
              (QStringList {CNPJInf + "|" + IEInf + "|MG|032023|0002|55666777000188|ISENTO|SP|20/03/2023|55|1|10|6102|"
                                                    "62154|GSL|1000|750|5,4321|5432,1|18|977,78|1|99888777000166|MG|"
                                                    "ABC1D23|||1",
                            CNPJInf + "|" + IEInf + "|MG|032023|0002|55666777000188|ISENTO|SP|20/03/2023|55|1|11|2662|"
                                                    "62154|GSL|-100|-75|5,2|-520|18|-93,6|||||||1"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRBCST, VLRICMSST "
                             "FROM TBA2OPECLI"),
              QStringList {"0002|33444555000166|IEE|SP|RJ|GSL|200|150|1086,42|195,56"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, RAZSOCIAL, MUNICIPIO FROM TBA2Q2H ORDER BY CNPJ"),
              (QStringList {"0002|33444555000166|IEE|SP|CLIENTE SP|CAMPINAS",
                            "0002|55666777000188|ISENTO|SP|POSTO SP|CAMPINAS"}));
    // handed to annex III: 977.778 - 93.60 = 884.178 over 750 - 75 - 150 pure litres
    const TRegProd& r = Registro(ctx, "SP", "GSL");
    // The total keeps 977.778, not the row's rounded 977.78, so the check is exact to 1E-9.
    EXPECT_NEAR(r.IcmsDev, 884.178, 1E-9);
    EXPECT_DOUBLE_EQ(r.IcmsCobCli, 195.56);
    EXPECT_DOUBLE_EQ(r.IcmsDevCli, 30.25);

    // a second call replaces the amounts, it does not add to them
    ctx.ClaID.Add();
    TClaGerarA2(ctx).Execute();
    // r still refers to the same record, so equal values show the amounts were overwritten rather
    // than summed.
    EXPECT_NEAR(r.IcmsDev, 884.178, 1E-9);
    EXPECT_DOUBLE_EQ(r.IcmsCobCli, 195.56);
    EXPECT_DOUBLE_EQ(r.IcmsDevCli, 30.25);
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, COUNT(*) FROM TBA2Q2D GROUP BY ID"), (QStringList {"0002|2", "0004|2"}));
}

TEST_F(TAnexo2Teste, CadaInstanciaListaSuasContrapartes)
{
    Linha("032023", "1", "6102", "62154", 1000, 0);
    // RJ only through a client operation: no line, still a header and its counterpart
    OperacaoCliente(CNPJR, "IER", "RJ", "SP", "GSL", 100, 75, 500, 90, 0);
    TContextoGeracao& ctx = Gera("032023");
    // RJ takes 0002 before SP takes 0003: the instances follow the state table, not the order the
    // data was inserted.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, UFDESTINO FROM TBHEADER WHERE ANEXO = '2' ORDER BY ID"),
              (QStringList {"0002|GSL|RJ", "0003|GSL|SP"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, RAZSOCIAL FROM TBA2Q2H ORDER BY ID"),
              (QStringList {"0002|44555666000177|CLIENTE RJ", "0003|55666777000188|POSTO SP"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF FROM TBA2Q2D"), QStringList {"0003|1"});
    // RJ: no ICMS-ST, a pure part of -75; the client's charged ICMS
    EXPECT_DOUBLE_EQ(Registro(ctx, "RJ", "GSL").IcmsDev, 0);
    EXPECT_DOUBLE_EQ(Registro(ctx, "RJ", "GSL").IcmsCobCli, 90);
}

TEST_F(TAnexo2Teste, RegrasDasLinhas)
{
    // One case: the month, the informant's category, the data to insert, the expected rows and the
    // expected IcmsDev per state and product.
    struct TCaso {
        const char* Nome;
        const char* Mes;
        const char* Categoria;
        std::function<void(TAnexo2Teste&)> Prepara;
        QStringList Linhas;  // UFDESTINO|PRODUTO|NUMNF|QTD|QTDGASA|VLRPARTIDA|VLRBCST|ALIQICMS|VLRICMSST|DESTINACAO
        QList<TIcms> Icms;
    };
    const QList<TCaso> casos {
        {"exits by destination (6667: state of consumption), returns by the invoice's state; 5667 never",
         "032023", "DIS",
         [](TAnexo2Teste&) {
             // The GO client consumes in SP. Its exit 6667 is listed under SP at 12 %: 300 / 100 =
             // 3, giving 36. Its return 2661 is listed under GO at 17 %: 160 / 50 = 3.2, giving
             // -27.2.
             const TListaParams go {{"CNPJ", "77888999000100"}, {"IE", "IEG"}, {"UF", "GO"}, {"UFCONSUMO", "SP"}};
             Linha("032023", "1", "6667", "65583", 100, 300, go);
             Linha("032023", "2", "2661", "65583", 50, 160, go);
             Linha("032023", "3", "5667", "65583", 70, 210);
         },
         {"GO|OCB|2|-50|0|3,2|-160|17|-27,2|1", "SP|OCB|1|100|0|3|300|12|36|1"},
         {{"GO", "OCB", -27.2}, {"SP", "OCB", 36}}},
        {"a return of quantity 0: no unit value, negative base and ICMS", "032023", "DIS",
         [](TAnexo2Teste&) {
             Linha("032023", "1", "6102", "65583", 100, 300);
             // 36 - 4.8 = 31.2 is the state's total.
             Linha("032023", "2", "2661", "65583", 0, 40);
         },
         {"SP|OCB|1|100|0|3|300|12|36|1", "SP|OCB|2|0|0|0|-40|12|-4,8|1"},
         {{"SP", "OCB", 31.2}}},
        {"an importer's base divided by the state's correction factor", "032023", "IMP",
         [](TAnexo2Teste&) {
             // The factor row goes into the GST database. It is deleted after each case, so the
             // next case, without a factor, sees none.
             Insere(*ClaCon->FGST, "TBFCV", {{"UF", "SP"}, {"DTINICIO", QDate(2023, 1, 1)}, {"DTFIM", QDate(2023, 12, 31)},
                                       {"FATORDSL", 1}, {"FATORGSL", 0.998}});
             Linha("032023", "1", "6102", "62154", 1000, 0);
         },
         // 5432.10 / 0.998 = 5442.985971...; 18 %: 979.737474...
         {"SP|GSL|1|1000|750|5,4321|5442,99|18|979,74|1"},
         {{"SP", "GSL", 5432.1 / 0.998 * 0.18}}},
        {"an importer without a factor keeps the base", "032023", "IMP",
         [](TAnexo2Teste&) { Linha("032023", "1", "6102", "62154", 1000, 0); },
         {"SP|GSL|1|1000|750|5,4321|5432,1|18|977,78|1"},
         {{"SP", "GSL", 977.778}}},
        {"gasoline whose pure parts cancel out keeps its ICMS-ST total", "032023", "DIS",
         [](TAnexo2Teste&) {
             // 97.7778 - 90 = 7.7778 remains, although the pure parts 75 - 75 cancel out.
             Linha("032023", "1", "6102", "62154", 100, 0);
             Linha("032023", "2", "2662", "62154", 100, 500);
         },
         // 75 / 0.75 x 5.4321 = 543.21, 18 %: 97.7778; the return 90
         {"SP|GSL|1|100|75|5,4321|543,21|18|97,78|1", "SP|GSL|2|-100|-75|5|-500|18|-90|1"},
         {{"SP", "GSL", 7.7778}}},
        {"fuel oil whose quantities cancel out has no ICMS", "032023", "DIS",
         [](TAnexo2Teste&) {
             // The ICMS 36 - 30 = 6 is not kept: the quantities 100 - 100 cancel, so the total is
             // 0.
             Linha("032023", "1", "6102", "65583", 100, 300);
             Linha("032023", "2", "2661", "65583", 100, 250);
         },
         {"SP|OCB|1|100|0|3|300|12|36|1", "SP|OCB|2|-100|0|2,5|-250|12|-30|1"},
         {{"SP", "OCB", 0}}},
        {"LPG before 02/2022", "012022", "DIS",
         [](TAnexo2Teste&) { Linha("012022", "1", "6102", "22403", 500, 2000); },
         {"SP|GLP|1|500|0|4|2000|12|240|1"},
         {{"SP", "GLP", 240}}},
        {"LPG from 02/2022: none", "022022", "DIS",
         [](TAnexo2Teste&) { Linha("022022", "1", "6102", "22403", 500, 2000); },
         {},
         {{"SP", "GLP", 0}}},
        {"the own state never, abroad does; transfer and final consumer codes", "032023", "DIS",
         [](TAnexo2Teste&) {
             // Lines to MG, the own state, get no row and a total of 0.
             Linha("032023", "1", "5102", "65583", 100, 300, {{"CNPJ", CNPJD}, {"IE", "X"}, {"UF", "MG"}});
             // Abroad is listed, at EX's 0 % rate.
             Linha("032023", "2", "7101", "65583", 10, 0, {{"CNPJ", ""}, {"IE", ""}, {"UF", "EX"}});
             Linha("032023", "3", "6152", "65583", 20, 60, {{"CNPJ", CNPJInf}, {"IE", "IEF"}, {"UF", "SP"}});
             Linha("032023", "4", "6102", "65583", 30, 90,
                   {{"CNPJ", "66777888000199"}, {"IE", "IEC"}, {"UF", "SP"}});
         },
         {"SP|OCB|3|20|0|3|60|12|7,2|2", "SP|OCB|4|30|0|3|90|12|10,8|3", "EX|OCB|2|10|0|0|0|0|0|1"},
         {{"MG", "OCB", 0}, {"SP", "OCB", 18}, {"EX", "OCB", 0}}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The category is set before generation, since it decides the importer's factor.
        Informante.Categoria = QLatin1String(c.Categoria);
        c.Prepara(*this);
        TContextoGeracao& ctx = Gera(QLatin1String(c.Mes));
        EXPECT_EQ(Linhas(Temp(), "SELECT h.UFDESTINO, d.PRODUTO, d.NUMNF, d.QTD, d.QTDGASA, d.VLRPARTIDA, d.VLRBCST, "
                                 "d.ALIQICMS, d.VLRICMSST, d.DESTINACAO FROM TBA2Q2D d "
                                 "JOIN TBHEADER h ON h.ID = d.ID ORDER BY d.ID, d.NUMNF"),
                  c.Linhas);
        for (const TIcms& i : c.Icms)
            EXPECT_NEAR(Registro(ctx, i.UF, i.Produto).IcmsDev, i.IcmsDev, 1E-9) << i.UF;
        // Without this cleanup, each case's context, invoices, stocks and factor would carry into
        // the next case.
        Ctx.reset();
        Executa(Pri(), "DELETE FROM TBNF");
        Executa(Pri(), "DELETE FROM TBEST");
        Executa(Pri(), "DELETE FROM TBESTFO");
        Executa(Gst(), "DELETE FROM TBFCV");
    }
}

TEST_F(TAnexo2Teste, InstanciasPorPeriodoEMovimento)
{
    TRegProd r;
    // An empty record has no instance.
    EXPECT_FALSE(TClaGerarA2::TemInstancia(r, "OCB", "032023"));
    r.QtdOCSub = 5;
    // The counted quantities are summed, so 5 and -5 give none.
    r.QtdEntDev = -5;  // adds up to zero
    EXPECT_FALSE(TClaGerarA2::TemInstancia(r, "OCB", "032023"));
    // A nonzero pure return quantity is enough on its own.
    r.QtdAEntDev = 1;
    EXPECT_TRUE(TClaGerarA2::TemInstancia(r, "OCB", "032023"));
    // GLP has an instance only before 02/2022.
    EXPECT_TRUE(TClaGerarA2::TemInstancia(r, "GLP", "012022"));
    EXPECT_FALSE(TClaGerarA2::TemInstancia(r, "GLP", "022022"));
}

TEST_F(TAnexo2Teste, CancelamentoNaoCompletaAInstancia)
{
    Linha("032023", "1", "6102", "65583", 100, 300);
    OperacaoCliente(CNPJE, "IEE", "SP", "RJ", "OCB", 10, 0, 30, 3.6, 0);
    // Annex II is left out here so that the record can be preset before it runs.
    TContextoGeracao& ctx = Gera("032023", false);
    // The sentinel 1 shows whether the cancelled run wrote amounts.
    TRegProd& r = const_cast<TRegProd&>(Registro(ctx, "SP", "OCB"));
    r.IcmsDev = 1;
    VarGlobal.IsCancelado = true;
    // The guard clears the flag at scope exit, even if a check fails, so later tests run
    // uncancelled.
    const auto limpa = qScopeGuard([] { VarGlobal.IsCancelado = false; });
    TClaGerarA2(ctx).Execute();
    // no line walked, and nothing after the walk: no client operation,
    // counterpart or header, the amounts as they were
    for (const char* tabela : {"TBA2Q2D", "TBA2OPECLI", "TBA2Q2H"})
        EXPECT_EQ(Linhas(Temp(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela), QStringList {"0"}) << tabela;
    EXPECT_EQ(Linhas(Temp(), "SELECT COUNT(*) FROM TBHEADER WHERE ANEXO = '2'"), QStringList {"0"});
    EXPECT_DOUBLE_EQ(r.IcmsDev, 1);
}
