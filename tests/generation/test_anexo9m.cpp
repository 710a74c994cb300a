// Annex IX-M on small months of GPN worked out by hand: the stock balance
// and its rates, the three layouts of quadro 2 fed by the percentages the
// months before wrote, the proportions by state of origin with their
// fallbacks and the message, the 8-field items of the entry invoices, the
// exits split by the mean or by the month before, the closing stock and the
// month's percentages; a cancel or items past their column write nothing;
// annex X-M reading the shares back; the road from the runner to the view.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaGauge.h"
#include "QNGerarA10M.h"
#include "QNGerarA9M.h"
#include "QNGerarAnexoM.h"

namespace {

const char* const S1 = "11111111000111";  // supplier in SP
const char* const S2 = "22222222000122";  // supplier in BA
const char* const C1 = "33333333000133";  // client in GO

const QString Aviso072023 = QString::fromUtf8("ERRO: Não encontrei percentuais por UF.\rMêsAno: 072023  Produto: GPN\r"
                                              "Favor digitar.");

} // namespace

class TAnexo9MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        ForCli(S1, "111", "SP", "FORNECEDOR SP", "REF");
        ForCli(S2, "222", "BA", "FORNECEDOR BA", "IMP");
        ForCli(C1, "333", "GO", "CLIENTE GO", "PRV");
    }
    // A register-47 line of the month (issued on the 10th): counterpart,
    // invoice, CFOP, quantity, the three parts and the columns given.
    static void Linha47(const QString& mes, const char* numnf, const char* cfop, const char* cnpj, const char* ie,
                        const char* uf, double qtd, std::array<double, 3> prop, const TListaParams& outros = {})
    {
        TListaParams v {{"MESANOAPU", mes}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf},
                        {"DTEMISSAO", QDate(mes.mid(2).toInt(), mes.left(2).toInt(), 10)},
                        {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf}, {"CFOP", cfop},
                        {"PRODUTO", "210203001"}, {"QTD", qtd}, {"PROPP", prop[0]}, {"PROPN", prop[1]},
                        {"PROPI", prop[2]}};
        for (const auto& o : outros) {
            auto it = std::find_if(v.begin(), v.end(), [&o](const auto& c) { return c.first == o.first; });
            if (it != v.end())
                it->second = o.second;
            else
                v.append(o);
        }
        Insere(*ClaCon->FPri, "TB47", v);
    }
    static void Percentual(const QString& mes, double qtd, double glp, double nac, double imp)
    {
        Insere(*ClaCon->FPri, "TBPERCENT",
               {{"MESANO", mes}, {"QTDENT", qtd}, {"PERCGLP", glp}, {"PERCNAC", nac}, {"PERCIMP", imp}});
    }
    TContextoGeracao& Gera(const QString& mes)
    {
        TContextoGeracao& ctx = ContextoM(mes);
        TClaGerarA9M(ctx).Execute("GPN");
        return ctx;
    }
    static TClaGerarA9M::TRecNF Nota(double qtd, double p, double n, double i, double aliq, const QString& detalhe)
    {
        TClaGerarA9M::TRecNF nf;
        nf.Qtd = qtd;
        nf.PropP = p;
        nf.PropN = n;
        nf.PropI = i;
        nf.AliqAdRem = aliq;
        nf.Detalhe = detalhe;
        return nf;
    }
};

TEST_F(TAnexo9MTeste, MesDeGPNCalculadoAMao)
{
    const QString mes = "102023";
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDate(2023, 9, 30)}, {"QTD", 1000}, {"VLRICMS", 1250}});
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "GPN"}, {"MESANO", mes}, {"PERDAGANHO", "G"}, {"QTD", 5}});
    Percentual("092023", 2000, 50, 30, 20);
    Percentual("082023", 0, 10, 10, 80);  // no entries: nothing of it counts
    Percentual(mes, 1, 1, 1, 1);          // replaced
    // the previous month's GLGN by origin: 400 national, 100 imported
    Insere(Pri(), "TBPRUF", {{"MESANO", "092023"}, {"PRODUTO", "GLGNn"}, {"QTD", 400}, {"DETALHE", "0|SP|50@0|BA|50"}});
    Insere(Pri(), "TBPRUF", {{"MESANO", "092023"}, {"PRODUTO", "GLGNi"}, {"QTD", 100}, {"DETALHE", "1|SP|100"}});
    // the second month before has none: its own annex's proportions
    for (const auto& [uf, origem, prop] : {std::tuple {"SP", "0", 70.0}, {"PR", "0", 30.0}, {"SP", "1", 100.0}})
        Insere(Pri(), "TBA9MQ31", {{"CNPJH", CNPJInf}, {"IEH", IEInf}, {"UFH", "MG"}, {"MESANO", "082023"},
                                   {"ID", "0007"}, {"PRODUTO", "GPN"}, {"UF", uf}, {"ORIGEMPR", origem},
                                   {"PROPORCAO", prop}});
    // an entry with its ICMS by part; an entry whose CFOP is no number (an
    // entry everywhere but in the month's percentages); a returned sale;
    // exits to GO (one consumed in DF), a returned purchase, abroad
    Linha47(mes, "1", "1102", S1, "111", "SP", 2000, {60, 30, 10},
            {{"ALIQADREM", 1.5}, {"VLRICMSP", 1800}, {"VLRICMSN", 900}, {"VLRICMSI", 300},
             {"DETALHE", "0|SP|75@0|BA|25@1|SP|100"}});
    Linha47(mes, "2", "1X02", S2, "222", "BA", 100, {0, 100, 0},
            {{"ALIQADREM", 1.4}, {"VLRICMSN", 140}, {"DETALHE", "0|BA|100"}});
    Linha47(mes, "3", "2202", C1, "333", "GO", 50, {60, 30, 10});
    Linha47(mes, "4", "6102", C1, "333", "GO", 800, {60, 30, 10});
    Linha47(mes, "5", "6667", C1, "333", "GO", 100, {60, 30, 10}, {{"UFCONSUMO", "DF"}});
    Linha47(mes, "6", "5202", S1, "111", "MG", 30, {60, 30, 10});
    Linha47(mes, "7", "7101", "", "", "EX", 20, {60, 30, 10});

    Gera(mes);
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER"),
              QStringList {"0001|9M|GPN||MG"});
    // opening 1000 at 1.25; entries 2000 + 100, ICMS 3000 + 140 (1.495238);
    // available 3100 with 4390 (1.416129); exits 800 + 100 + 30 + 20, 30 of
    // them returned purchases; returned sales 50; gain 5;
    // closing 3100 - 920 + 50 - 30 + 5 = 2205, ICMS 2205 x 4390 / 3100
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, QTDEI, ALIQEI, ICMSEI, QTDENT, ALIQENT, ICMSENT, QTDTOTDIS, "
                             "ALIQTOTDIS, ICMSTOTDIS, ALIQADREM, QTDSAI, QTDENTDEV, QTDSAIDEV, QTDPERDA, QTDGANHO, "
                             "QTDEF, ALIQEF, ICMSEF FROM TBA9MQ1"),
              QStringList {"0001|GPN|1000|1,25|1250|2100|1,4952|3140|3100|1,4161|4390|1,4161|950|50|30|0|5|2205|"
                           "1,4161|3122,56"});
    // the month itself from its digit-CFOP entry: 1200 / 600 / 200 of 2100;
    // 09/2023 2000 at 50 / 30 / 20; 08/2023 without entries
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, MESANO0, QTD0, QTD0P, QTD0N, QTD0I, PROP0P, PROP0N, PROP0I, MESANO1, QTD1, "
                             "QTD1P, QTD1N, QTD1I, PROP1P, PROP1N, PROP1I, MESANO2, QTD2, QTD2P, PROP2P, MESANO3, QTD3, "
                             "MESANO4, QTDTOT, QTDTOTP, MEDIATRIP, MEDIATRIN, MEDIATRII FROM TBA9MQ2"),
              QStringList {"GPN|102023|2100|1200|600|200|57,1429|28,5714|9,5238|092023|2000|1000|600|400|50|30|20|"
                           "082023|0|0|0||0||0|0|0|0|0"});
    // national: BA 200 + 150 + 100, SP 200 + 450 of 1100; imported SP 100 + 200;
    // closing by origin over the whole 3100 available: x 2205 / 3100
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, UF, ORIGEMPR, QTDEI, QTDENT, QTDDISP, PROPORCAO, QTDEF FROM TBA9MQ31"),
              (QStringList {"GPN|BA|0|200|250|450|40,9091|320,081", "GPN|SP|0|200|450|650|59,0909|462,339",
                            "GPN|SP|1|100|200|300|100|213,387"}));
    // 08/2023 (second month) from its annex, 09/2023 from TBPRUF
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32"),
              (QStringList {"|BA|0|0|50", "|PR|0|30|0", "|SP|0|70|50", "|SP|1|100|100"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, IE, UF, RAZSOCIAL FROM TBA9MQ4H"),
              (QStringList {"0001|GPN|11111111000111|111|SP|FORNECEDOR SP",
                            "0001|GPN|22222222000122|222|BA|FORNECEDOR BA"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, CNPJ, UF, NUMNF, DTEMISSAO, CFOP, QTD, PROPP, PROPN, PROPI, VLRICMSP, "
                             "VLRICMSN, VLRICMSI, ALIQADREM, DETALHE FROM TBA9MQ4D"),
              (QStringList {"GPN|11111111000111|SP|1|10/10/2023|1102|2000|60|30|10|1800|900|300|1,5|"
                            "P|60.0000|||0.0000|1200.000|1.5000|1800.00@"
                            "N|30.0000|0|SP|75.0000|450.000|1.5000|675.00@"
                            "N|30.0000|0|BA|25.0000|150.000|1.5000|225.00@"
                            "I|10.0000|1|SP|100.0000|200.000|1.5000|300.00",
                            "GPN|22222222000122|BA|2|10/10/2023|1X02|100|0|100|0|0|140|0|1,4|"
                            "N|100.0000|0|BA|100.0000|100.000|1.4000|140.00"}));
    // from 10/2023 by the month before's shares 50 / 30 / 20; 6667 under the
    // recipient's state; EX last
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, QTDP, PROPP, QTDN, PROPN, QTDI, PROPI FROM TBA9MQ5"),
              (QStringList {"GO|900|450|50|270|30|180|20", "MG|30|15|50|9|30|6|20", "EX|20|10|50|6|30|4|20"}));

    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS FROM TBEST "
                            "WHERE DTESTOQUE = '2023-10-31'"),
              QStringList {"GPN|2205|0|0|0|3122,56"});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = :M", {{"M", mes}}),
              QStringList {"2100|57,1429|28,5714|9,5238"});
}

TEST_F(TAnexo9MTeste, QuadroDoisNosTresPeriodosEQuadroCinco)
{
    Percentual("042023", 1000, 40, 40, 20);
    Percentual("052023", 3000, 60, 30, 10);
    Percentual("062023", 0, 99, 1, 0);
    Percentual("072023", 2000, 50, 25, 25);
    const struct {
        const char* Mes;
        double Qtd;
        std::array<double, 3> Prop;
        QString Quadro2;  // MESANOk, QTDk, QTDkP, QTDkN, QTDkI, PROPkP, PROPkN, PROPkI for k = 0..4, totals, means
        QString Quadro5;
        std::array<double, 3> PropGerarVar;
        QString Percentual;
    } meses[] = {
        // 06, 05, 04/2023: (1800 + 400) / 4000, (900 + 400) / 4000, (300 + 200) / 4000
        {"082023", 1000, {50, 30, 20},
         "|0|0|0|0|0|0|0||0|0|0|0|0|0|0|062023|0|0|0|0|0|0|0|052023|3000|1800|900|300|60|30|10|"
         "042023|1000|400|400|200|40|40|20|4000|2200|1300|500|55|32,5|12,5",
         "GO|100|55|55|32,5|32,5|12,5|12,5", {55, 32.5, 12.5}, "1000|50|30|20"},
        // 08/2023 as written by the month before, outside the mean of 07, 06, 05
        {"092023", 500, {80, 20, 0},
         "|0|0|0|0|0|0|0|082023|1000|500|300|200|50|30|20|072023|2000|1000|500|500|50|25|25|062023|0|0|0|0|0|0|0|"
         "052023|3000|1800|900|300|60|30|10|5000|2800|1400|800|56|28|16",
         "GO|100|56|56|28|28|16|16", {56, 28, 16}, "500|80|20|0"},
        // the month itself, 09 and 08/2023 as written; no mean; exits by 09/2023
        {"102023", 400, {25, 25, 50},
         "102023|400|100|100|200|25|25|50|092023|500|400|100|0|80|20|0|082023|1000|500|300|200|50|30|20|"
         "|0|0|0|0|0|0|0||0|0|0|0|0|0|0|0|0|0|0|0|0|0",
         "GO|100|80|80|20|20|0|0", {0, 0, 0}, "400|25|25|50"},
    };
    QStringList avisos;
    for (const auto& m : meses) {
        Linha47(m.Mes, "1", "1102", S1, "111", "SP", m.Qtd, m.Prop);
        Linha47(m.Mes, "2", "6102", C1, "333", "GO", 100, m.Prop);
        TContextoGeracao& ctx = Gera(m.Mes);
        QStringList colunas;
        for (int k = 0; k < 5; ++k)
            for (const char* c : {"MESANO%1", "QTD%1", "QTD%1P", "QTD%1N", "QTD%1I", "PROP%1P", "PROP%1N", "PROP%1I"})
                colunas << QString::fromLatin1(c).arg(k);
        colunas << "QTDTOT" << "QTDTOTP" << "QTDTOTN" << "QTDTOTI" << "MEDIATRIP" << "MEDIATRIN" << "MEDIATRII";
        EXPECT_EQ(Linhas(Temp(), "SELECT " + colunas.join(", ") + " FROM TBA9MQ2"), QStringList {m.Quadro2}) << m.Mes;
        EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, QTDP, PROPP, QTDN, PROPN, QTDI, PROPI FROM TBA9MQ5"),
                  QStringList {m.Quadro5})
            << m.Mes;
        EXPECT_DOUBLE_EQ(ctx.GerarVar.PropP, m.PropGerarVar[0]) << m.Mes;
        EXPECT_DOUBLE_EQ(ctx.GerarVar.PropN, m.PropGerarVar[1]) << m.Mes;
        EXPECT_DOUBLE_EQ(ctx.GerarVar.PropI, m.PropGerarVar[2]) << m.Mes;
        EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = :M",
                         {{"M", m.Mes}}),
                  QStringList {m.Percentual})
            << m.Mes;
        // no percentages by origin anywhere: the month before is asked for,
        // once, and quadro 3.2 stays empty
        EXPECT_TRUE(Linhas(Temp(), "SELECT UF FROM TBA9MQ32").isEmpty()) << m.Mes;
        avisos = Roteiro.Textos();
    }
    EXPECT_EQ(avisos, (QStringList {Aviso072023, QString(Aviso072023).replace("072023", "082023"),
                                    QString(Aviso072023).replace("072023", "092023")}));
}

TEST_F(TAnexo9MTeste, OrigensDoMesAnteriorPeloAnexoEAvisoDoSegundoMes)
{
    // no TBPRUF of 06/2023: the opening by origin is the closing of the
    // 06/2023 annex; quadro 3.2 takes its proportions for the month before,
    // then finds nothing for 05/2023 and says so
    for (const auto& [uf, origem, qtdEF, prop] :
         {std::tuple {"SP", "0", 300.0, 75.0}, {"BA", "0", 100.0, 25.0}, {"SP", "1", 50.0, 100.0}})
        Insere(Pri(), "TBA9MQ31", {{"CNPJH", CNPJInf}, {"IEH", IEInf}, {"UFH", "MG"}, {"MESANO", "062023"},
                                   {"ID", "0003"}, {"PRODUTO", "GPN"}, {"UF", uf}, {"ORIGEMPR", origem},
                                   {"QTDEF", qtdEF}, {"PROPORCAO", prop}});
    // a loss larger than what there is: closing below 0, no closing by origin
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "GPN"}, {"MESANO", "072023"}, {"PERDAGANHO", "P"}, {"QTD", 500}});
    Linha47("072023", "1", "1102", S1, "111", "SP", 100, {0, 100, 0}, {{"DETALHE", "0|SP|100"}});
    Gera("072023");
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString(Aviso072023).replace("072023", "052023")});
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDEF FROM TBA9MQ1"), QStringList {"-400"});
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, QTDEI, QTDENT, QTDDISP, PROPORCAO, QTDEF FROM TBA9MQ31"),
              (QStringList {"BA|0|100|0|100|20|0", "SP|0|300|100|400|80|0", "SP|1|50|0|50|100|0"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32"),
              (QStringList {"BA|0|0|25", "SP|0|0|75", "SP|1|0|100"}));
}

TEST_F(TAnexo9MTeste, ItensDaNotaDeEntrada)
{
    const struct {
        const char* Caso;
        TClaGerarA9M::TRecNF Nota;
        QString Esperado;
    } casos[] = {
        {"sem GLP: nenhum item P", Nota(1000, 0, 60, 40, 1.2, "0|SP|50@1|RJ|100"),
         "N|60.0000|0|SP|50.0000|300.000|1.2000|360.00@I|40.0000|1|RJ|100.0000|400.000|1.2000|480.00"},
        {"lista vazia: só o item P", Nota(1000, 100, 0, 0, 1.2, ""), "P|100.0000|||0.0000|1000.000|1.2000|1200.00"},
        {"nada de GLP e lista vazia: nenhum item", Nota(1000, 0, 100, 0, 1.2, ""), ""},
        {"percentual com vírgula, linhas sem @, origem desconhecida",
         Nota(10, 0, 33.3333, 0, 1.2345, "0|MG|33,5\n2|SP|10"),
         "N|33.3333|0|MG|33.5000|1.117|1.2345|1.38@|0.0000|2|SP|10.0000|0.000|1.2345|0.00"},
        // 0.0625 kg and 0.125 of ICMS: both ties go away from zero
        {"empate para cima", Nota(0.0625, 100, 0, 0, 2, ""), "P|100.0000|||0.0000|0.063|2.0000|0.13"},
    };
    for (const auto& c : casos) {
        TClaGetPercUF perc;
        EXPECT_EQ(TClaGerarA9M::MontaDetalhe(c.Nota, perc), c.Esperado) << c.Caso;
    }
}

TEST_F(TAnexo9MTeste, ItensAlemDaColunaEncerramAGeracao)
{
    // 60 origin items make 2500 characters: the run stops, nothing of the
    // month is written
    QStringList origens;
    for (int i = 0; i < 60; ++i)
        origens << "0|SP|1";
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDate(2023, 10, 31)}, {"QTD", 77}});
    Insere(Pri(), "TBPRUF", {{"MESANO", "092023"}, {"PRODUTO", "GLGNn"}, {"DETALHE", "0|SP|100"}});
    Insere(Pri(), "TBPRUF", {{"MESANO", "082023"}, {"PRODUTO", "GLGNn"}, {"DETALHE", "0|SP|100"}});
    Linha47("102023", "123", "1102", S1, "111", "SP", 1000, {10, 90, 0},
            {{"ALIQADREM", 1.5}, {"DETALHE", origens.join("@")}});
    Gera("102023");
    EXPECT_TRUE(VarGlobal.IsCancelado);
    VarGlobal.IsCancelado = false;
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[0].Texto,
              QString::fromUtf8("Anexo IX-M:\r\ro detalhamento por UF de origem da nota fiscal 123 (CNPJ "
                                "11111111000111) tem 2500 caracteres, e a coluna DETALHE comporta 2048.\r\r"
                                "A geração dos anexos será encerrada."));
    EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBHEADER").isEmpty());
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'GPN'"), QStringList {"77"});
}

TEST_F(TAnexo9MTeste, SemEntradasLiquidasApagaOPercentualDoMes)
{
    Percentual("082023", 700, 1, 2, 3);
    Insere(Pri(), "TBPRUF", {{"MESANO", "072023"}, {"PRODUTO", "GLGNn"}, {"QTD", 0}, {"DETALHE", "0|SP|100"}});
    // 100 in, 100 of a sale back: closing 200
    Linha47("082023", "1", "1102", S1, "111", "SP", 100, {100, 0, 0});
    Linha47("082023", "2", "1202", C1, "333", "GO", 100, {100, 0, 0});
    Gera("082023");
    EXPECT_TRUE(Linhas(Pri(), "SELECT QTDENT FROM TBPERCENT WHERE MESANO = '082023'").isEmpty());
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'GPN' AND DTESTOQUE = '2023-08-31'"),
              QStringList {"200"});
    // 07/2023 had percentages; 06/2023 neither those nor an annex
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32"),
              QStringList {"SP|0|0|100"});
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString(Aviso072023).replace("072023", "062023")});
}

TEST_F(TAnexo9MTeste, CanceladoNaoGravaAnexoNemEstoqueNemPercentual)
{
    const QDate fim(2023, 10, 31);
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", fim}, {"QTD", 77}});
    Percentual("102023", 77, 1, 2, 3);
    Linha47("102023", "1", "1102", S1, "111", "SP", 1000, {50, 50, 0}, {{"DETALHE", "0|SP|100"}});
    // Cancelar while the suppliers are written
    TRetemCancelamento retem;
    TContextoGeracao& ctx = ContextoM("102023");
    Roteiro.CancelaProgressoNaAtualizacao(1);
    Roteiro.Responde(true);
    TClaGerarA9M(ctx).Execute("GPN");
    ASSERT_TRUE(VarGlobal.IsCancelado);
    VarGlobal.IsCancelado = false;
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Gravando TBA9MQ4H")) << Roteiro.Progresso.join("|").toStdString();
    for (const char* tabela : {"TBHEADER", "TBA9MQ1", "TBA9MQ2", "TBA9MQ4H", "TBA9MQ4D"})
        EXPECT_TRUE(Linhas(Temp(), QString("SELECT ID FROM ") + tabela).isEmpty()) << tabela;
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'GPN' AND DTESTOQUE = :D", {{"D", fim}}),
              QStringList {"77"});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT FROM TBPERCENT WHERE MESANO = '102023'"), QStringList {"77"});
}

TEST_F(TAnexo9MTeste, PeloExecutorAteAVisao)
{
    // a distributor with register 47: the runner writes IX-M, the view shows it
    Insere(Pri(), "TBPRUF", {{"MESANO", "092023"}, {"PRODUTO", "GLGNn"}, {"QTD", 0}, {"DETALHE", "0|SP|100"}});
    Linha47("102023", "1", "1102", S1, "111", "SP", 1000, {60, 40, 0},
            {{"ALIQADREM", 1.5}, {"VLRICMSP", 900}, {"VLRICMSN", 600}, {"DETALHE", "0|SP|100"}});
    Linha47("102023", "2", "6102", C1, "333", "GO", 400, {60, 40, 0});
    TContextoGeracao& ctx = ContextoM("102023");
    ASSERT_TRUE(TClaGerarAnexoM().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, PRODUTO, UFDESTINO FROM TBHEADER WHERE ANEXO = '9M'"),
              QStringList {"9M|GPN|MG"});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD, VLRICMS FROM TBEST WHERE PRODUTO = 'GPN' AND DTESTOQUE = '2023-10-31'"),
              QStringList {"600|900"});

    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "102023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '102023' AND ANEXO = '9M'", relatorios));
    ASSERT_EQ(relatorios.size(), 1);
    const QStringList linhas = relatorios[0].Linhas();
    // quadro 4 prints the items of the entry: GLP 600 kg, national SP 400 kg
    for (const char* linha :
         {"1        |  55 | 1  | 10/10/2023 | 1102 |           1.000,000 | (p) |   60,0000 | ////// | //////// |"
          "             600,000 |   1,5000  |         900,00",
          "                                                              | (n) |   40,0000 |   SP   | 100,0000 |"
          "             400,000 |   1,5000  |         600,00",
          "SP   |           0,000 |         400,000 |          400,000 |  100,00   |         240,000"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(linha))) << linha << "\n" << linhas.join("\n").toStdString();
}

TEST_F(TAnexo9MTeste, AnexoXMLeOsPercentuaisDoIXM)
{
    // the parts of the two months before and the origins of quadro 3.2 reach
    // the exits of annex X-M: days 1 to 5 by 08/2023, later days by 09/2023
    Percentual("092023", 2000, 50, 30, 20);
    Percentual("082023", 1000, 40, 40, 20);
    Insere(Pri(), "TBPRUF", {{"MESANO", "092023"}, {"PRODUTO", "GLGNn"}, {"DETALHE", "0|SP|100"}});
    Insere(Pri(), "TBPRUF", {{"MESANO", "082023"}, {"PRODUTO", "GLGNn"}, {"DETALHE", "0|RJ|100"}});
    Linha47("102023", "10", "6102", C1, "333", "GO", 100, {0, 0, 0},
            {{"ALIQADREM", 1}, {"DTEMISSAO", QDate(2023, 10, 3)}});
    Linha47("102023", "11", "6102", C1, "333", "GO", 100, {0, 0, 0}, {{"ALIQADREM", 1}});
    TContextoGeracao& ctx = Gera("102023");
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32"),
              (QStringList {"RJ|0|100|0", "SP|0|0|100"}));
    TClaGerarA10M(ctx).Execute();
    QStringList itens;
    for (const QString& detalhe : Linhas(Temp(), "SELECT DETALHE FROM TBA10MQ1D ORDER BY NUMNF"))
        for (const QString& item : detalhe.split('@'))
            itens << item.section('|', 0, 4);
    EXPECT_EQ(itens, (QStringList {"P|40.0000|MG|100.0000|40.000", "N|40.0000|RJ|100.0000|40.000",
                                   "N|40.0000|SP|0.0000|0.000", "P|50.0000|MG|100.0000|50.000",
                                   "N|30.0000|RJ|0.0000|0.000", "N|30.0000|SP|100.0000|30.000"}));
}
