// Annex II-M on a small month of diesel and gasoline run after annex I-M:
// which states and products get an instance, the exit and returned-sale
// lines with the ICMS of part B worked out by hand, the client operations
// of a state and the counterparts of each instance.

#include "GeracaoTeste.h"
#include "QNGerarA1M.h"
#include "QNGerarA2M.h"
#include "QNGerarVar.h"
#include "QNGetEstM.h"
#include "QNGetMovReg45.h"

namespace {

const char* const CSP = "44444444000144";  // station in SP
const char* const CRJ = "55555555000155";  // station in RJ
const char* const CGO = "66666666000166";  // client of a reported operation
const char* const CEX = "77777777000177";  // buyer abroad

} // namespace

class TAnexo2MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        ForCli(CSP, "444", "SP", "POSTO SP", "PRV");
        ForCli(CRJ, "555", "RJ", "POSTO RJ", "PRV");
        ForCli(CGO, "666", "GO", "CLIENTE GO", "DIS");
    }
    void Linha45(const char* cnpj, const char* ie, const char* uf, const char* cfop, const char* produto,
                        double qtd, double qtdA, double qtdB, double aliq, double icmsA,
                        const TListaParams& outros = {})
    {
        TListaParams v {{"MESANOAPU", "062023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf},
                        {"DTEMISSAO", QDate(2023, 6, 12)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", "501"},
                        {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"QTDA", qtdA}, {"QTDB", qtdB},
                        {"ALIQADREM", aliq}, {"VLRICMSA", icmsA}};
        for (const auto& o : outros) {
            auto i = std::find_if(v.begin(), v.end(), [&o](const auto& c) { return c.first == o.first; });
            if (i != v.end())
                i->second = o.second;
            else
                v << o;
        }
        Insere(Pri(), "TB45", v);
    }
    void OCM(const TListaParams& valores)
    {
        Insere(Pri(), "TBOCM", TListaParams {{"MESANO", "062023"}} + valores);
    }
    // The runner's readers, annex I-M, then annex II-M.
    TContextoGeracao& Gera(const QString& mes = QStringLiteral("062023"))
    {
        TContextoGeracao& ctx = ContextoM(mes);
        TClaGetMovReg45(ctx).Execute();
        EXPECT_TRUE(TClaGetEstM(ctx).Execute());
        TClaGerarA1M(ctx).Execute();
        Executa(Temp(), "DELETE FROM TBHEADER");
        TClaGerarA2M(ctx).Execute();
        return ctx;
    }
};

TEST_F(TAnexo2MTeste, MesCalculadoAMao)
{
    const char* dsl = "420105001";  // diesel A
    // SP: an exit (B: 1.2 x 120 x 0.3333 = 47.9952) and a returned sale
    // (B: 1.2 x -12 x 0.3333 = -4.79952)
    Linha45(CSP, "444", "SP", "6102", dsl, 1000, 880, 120, 1.2, 1056, {{"NUMNF", "10"}});
    Linha45(CSP, "444", "SP", "2202", dsl, 100, 88, 12, 1.2, 105.6, {{"NUMNF", "11"}});
    // consumed in BA: listed under BA, not under SP
    Linha45(CSP, "444", "SP", "6667", dsl, 50, 44, 6, 1.2, 52.8, {{"NUMNF", "12"}, {"UFCONSUMO", "BA"}});
    // a returned sale is matched by the line's own state, not the state of consumption
    Linha45(CRJ, "555", "RJ", "2208", dsl, 30, 26.4, 3.6, 1.2, 31.68, {{"NUMNF", "13"}, {"UFCONSUMO", "SP"}});
    // never listed: CFOP 5667, exits in the own state
    Linha45(CSP, "444", "SP", "5667", dsl, 70, 61.6, 8.4, 1.2, 73.92, {{"NUMNF", "14"}});
    Linha45(CGO, "666", "MG", "5102", dsl, 90, 79.2, 10.8, 1.2, 95.04, {{"NUMNF", "15"}});
    // abroad
    Linha45(CEX, "", "EX", "7101", dsl, 20, 17.6, 2.4, 1.2, 21.12, {{"NUMNF", "16"}});
    // gasoline A keeps the whole rate for part B: 1.5 x 1000; gasoline C: x 0.3333
    Linha45(CSP, "444", "PR", "6102", "320101001", 4000, 4000, 1000, 1.5, 5000, {{"NUMNF", "20"}});
    Linha45(CSP, "444", "PR", "6102", "320102001", 4000, 3000, 1000, 1.5, 4000, {{"NUMNF", "21"}});
    // GO: only a client operation to subtract; RS only receives one
    OCM({{"CNPJ", CGO}, {"IE", "666"}, {"UF", "GO"}, {"UFDEST", "RS"}, {"PRODUTO", "DSL"}, {"QTD", 300},
         {"QTDA", 264}, {"ALIQADREM", 1.2}, {"VLRICMSA", 316.8}, {"QTDB", 36}, {"VLRICMSB", 14.4},
         {"VLRICMSREP", 331.2}});

    Gera();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    // states in table order, EX last; never MG nor RS
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJ FROM TBHEADER ORDER BY ID"),
              (QStringList {"0003|2M|DSL||BA|" + CNPJInf, "0004|2M|DSL||GO|" + CNPJInf, "0005|2M|GSL||PR|" + CNPJInf,
                            "0006|2M|DSL||RJ|" + CNPJInf, "0007|2M|DSL||SP|" + CNPJInf,
                            "0008|2M|DSL||EX|" + CNPJInf}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, CNPJ, UF, CFOP, PRODNF, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, "
                             "QTDB, VLRICMSB, VLRICMSREP FROM TBA2MQ1D ORDER BY ID, NUMNF"),
              (QStringList {
                  "0003|12|44444444000144|SP|6667|420105001|DSL|50|44|1,2|52,8|6|2,4|55,2",
                  "0005|20|44444444000144|PR|6102|320101001|GSL|4000|4000|1,5|5000|1000|1500|6500",
                  "0005|21|44444444000144|PR|6102|320102001|GSL|4000|3000|1,5|4000|1000|499,95|4499,95",
                  "0006|13|55555555000155|RJ|2208|420105001|DSL|-30|-26,4|1,2|-31,68|-3,6|-1,44|-33,12",
                  "0007|10|44444444000144|SP|6102|420105001|DSL|1000|880|1,2|1056|120|48|1104",
                  "0007|11|44444444000144|SP|2202|420105001|DSL|-100|-88|1,2|-105,6|-12|-4,8|-110,4",
                  "0008|16|77777777000177|EX|7101|420105001|DSL|20|17,6|1,2|21,12|2,4|0,96|22,08",
              }));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, UF, UFDEST, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, QTDB, VLRICMSB, "
                             "VLRICMSREP FROM TBA2MQ1OC"),
              QStringList {"0004|66666666000166|GO|GO|DSL|300|264|1,2|316,8|36|14,4|331,2"});
    // each instance lists its own counterparts, with the registry's name
    // when it has them
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, RAZSOCIAL FROM TBA2MQ1H ORDER BY ID, CNPJ"),
              (QStringList {"0003|44444444000144|444|SP|POSTO SP", "0004|66666666000166|666|GO|CLIENTE GO",
                            "0005|44444444000144|444|PR|", "0006|55555555000155|555|RJ|POSTO RJ",
                            "0007|44444444000144|444|SP|POSTO SP", "0008|77777777000177||EX|"}));
}

TEST_F(TAnexo2MTeste, EscolhaDasInstancias)
{
    // the nine quantities that count, one at a time; added client operations do not
    const struct {
        double TRegProd::*Campo;
        bool Instancia;
    } campos[] = {
        {&TRegProd::Qtd, true},       {&TRegProd::QtdA, true},      {&TRegProd::QtdB, true},
        {&TRegProd::QtdOCSub, true},  {&TRegProd::QtdAOCSub, true}, {&TRegProd::QtdBOCSub, true},
        {&TRegProd::QtdEntDev, true}, {&TRegProd::QtdAEntDev, true}, {&TRegProd::QtdBEntDev, true},
        {&TRegProd::QtdOCAdd, false}, {&TRegProd::VlrIcmsA, false},
    };
    for (const auto& c : campos) {
        TRegProd r;
        r.*c.Campo = 5;
        EXPECT_EQ(TClaGerarA2M::TemInstancia(r, "DSL", "062023"), c.Instancia);
    }
    // amounts that cancel out give none
    TRegProd r;
    r.Qtd = 10;
    r.QtdEntDev = -10;
    EXPECT_FALSE(TClaGerarA2M::TemInstancia(r, "DSL", "062023"));
    // GLP only before 02/2022
    r.QtdEntDev = 0;
    EXPECT_TRUE(TClaGerarA2M::TemInstancia(r, "GLP", "012022"));
    EXPECT_FALSE(TClaGerarA2M::TemInstancia(r, "GLP", "022022"));
    // the own state never gets one, whatever its record holds
    TContextoGeracao& ctx = ContextoM("062023");
    for (TMyRegSaiUF& e : ctx.GerarVar.MyRegSaiUF)
        if (e.UF == "MG" || e.UF == "AC")
            e.Produtos[size_t(IndiceProdutoFixo("DSM"))].Qtd = 100;
    TClaGerarA2M(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, UFDESTINO FROM TBHEADER"), QStringList {"DSM|AC"});
    EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBA2MQ1D").isEmpty());
}

TEST_F(TAnexo2MTeste, IcmsDaParteB)
{
    EXPECT_NEAR(TClaGerarA2M::IcmsB("320101001", 1.5, 1000), 1500, 1E-9);
    EXPECT_NEAR(TClaGerarA2M::IcmsB("320101002", 1.5, 1000), 1500, 1E-9);
    EXPECT_NEAR(TClaGerarA2M::IcmsB("320102003", 1.5, 1000), 499.95, 1E-9);
    EXPECT_NEAR(TClaGerarA2M::IcmsB("420105001", 1.5, -1000), -499.95, 1E-9);
}

TEST_F(TAnexo2MTeste, CancelamentoGuardaAsLinhasGravadas)
{
    Linha45(CSP, "444", "SP", "6102", "420105001", 1000, 880, 120, 1.2, 1056);
    TContextoGeracao& ctx = ContextoM("062023");
    TClaGetMovReg45(ctx).Execute();
    TClaGerarA1M(ctx).Execute();
    Executa(Temp(), "DELETE FROM TBHEADER");
    VarGlobal.IsCancelado = true;
    TClaGerarA2M(ctx).Execute();
    EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBHEADER").isEmpty());
    EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBA2MQ1D").isEmpty());
}
