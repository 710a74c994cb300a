// Annexes X-M, XI-M and XI-M-AJ on small months of GPN exits worked out by
// hand: the items of an invoice in both layouts, the shares by part,
// recipient category, CFOP and state, the instances by destination with
// returns, halves of the month and CFOP 6667; the totals by pair of states
// read back from the item texts; the month 04/2025, whose first-layout
// items give no adjustment; the road through the runner to the views; and a
// cancel in X-M, which leaves no instance and no copy of the run.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaGauge.h"
#include "QNGerarA0.h"
#include "QNGerarA10M.h"
#include "QNGerarA11M.h"
#include "QNGerarAnexoM.h"
#include "QNMesAno.h"
#include "QNTabelas.h"

namespace {

const char* VGL = "22333444000155";  // retailer in BA
const char* CNF = "33444555000166";  // final consumer in BA
const char* DIS = "44555666000177";  // distributor in BA
const char* GOI = "55666777000188";  // buyer in GO, consuming in BA
const char* FOR = "66777888000199";  // supplier in SP

} // namespace

class TAnexos10M11MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        ForCli(VGL, "1", "BA", "REVENDA BA", "VGL");
        ForCli(CNF, "2", "BA", "CONSUMIDOR BA", "CNF");
        ForCli(DIS, "3", "BA", "DISTRIBUIDORA BA", "DIS");
        ForCli(GOI, "4", "GO", "COMPRADOR GO", "VGL");
        ForCli(FOR, "5", "SP", "FORNECEDOR SP", "REF");
    }
    // A register-47 line of GPN.
    void NF47(const QString& mes, const char* numnf, const char* cnpj, const char* ie, const char* uf,
                     const char* cfop, int dia, double qtd, double aliq, const TListaParams& outros = {})
    {
        TListaParams v {{"MESANOAPU", mes},
                        {"CNPJ", cnpj},
                        {"IE", ie},
                        {"UF", uf},
                        {"DTEMISSAO", QDate(mes.right(4).toInt(), mes.left(2).toInt(), dia)},
                        {"MODELO", "55"},
                        {"SERIE", "1"},
                        {"NUMNF", numnf},
                        {"CFOP", cfop},
                        {"PRODUTO", "210203001"},
                        {"QTD", qtd},
                        {"ALIQADREM", aliq},
                        {"PROPP", 50},
                        {"PROPN", 30},
                        {"PROPI", 20}};
        v += outros;
        Insere(Pri(), "TB47", v);
    }
    // What annex IX-M leaves for the month: the parts of the first and
    // second month before (or the mean) and the origins by half.
    void Anexo9M(const QString& mes, const QList<QStringList>& origens)
    {
        Insere(Temp(), "TBA9MQ2", {{"MESANO", mes}, {"ID", "0001"}, {"PRODUTO", "GPN"},
                                   {"PROP1P", 50}, {"PROP1N", 30}, {"PROP1I", 20},
                                   {"PROP2P", 60}, {"PROP2N", 25}, {"PROP2I", 15},
                                   {"MEDIATRIP", 70}, {"MEDIATRIN", 20}, {"MEDIATRII", 10}});
        for (const QStringList& o : origens)
            Insere(Temp(), "TBA9MQ32", {{"MESANO", mes}, {"ID", "0001"}, {"ORIGEMPR", o[0]}, {"UF", o[1]},
                                        {"PROPMESSEG", o[2].toDouble()}, {"PROPMESANT", o[3].toDouble()}});
    }
    // The month's context, IX-M's rows, then X-M of the month's layout.
    TContextoGeracao& GeraX(const QString& mes, const QList<QStringList>& origens)
    {
        TContextoGeracao& ctx = ContextoM(mes);
        Anexo9M(mes, origens);
        if (CompararMesAno(mes, "052025") == -1)
            TClaGerarA10M(ctx).Execute();
        else
            TClaGerarA10MV2(ctx).Execute();
        return ctx;
    }
    QStringList Detalhes(const QString& onde = {})
    {
        return Linhas(Temp(), "SELECT NUMNF, DETALHE FROM TBA10MQ1D " + onde + " ORDER BY ID, NUMNF");
    }
};

TEST_F(TAnexos10M11MTeste, ItensDaNotaNasDuasDisposicoes)
{
    // 1000 kg at 1.47 to a retailer in BA on day 12 (second half): P 50 %
    // from MG; N 30 % with 40 % from RJ: 120 kg, ICMS 176.40; RJ is one of
    // the six states and BA is not, so 38.89 % to the origin (68.60) and
    // 61.11 % to the destination (107.80). The second layout charges 66.67 %
    // at origin: the adjustment is 27.78 % (49.00) and BA keeps 107.80 - 49.00.
    const struct {
        const char* Mes;
        const char* Detalhe;
    } casos[] = {
        {"112024",
         "P|50.0000|MG|100.0000|500.000|1.4700|735.00|BA|0.0000|100.0000|0.00|735.00@"
         "N|30.0000|RJ|40.0000|120.000|1.4700|176.40|BA|38.8900|61.1100|68.60|107.80"},
        {"062025",
         "P|50.0000|MG|100.0000|500.000|1.4700|735.00|BA|0.0000|100.0000|0.00|735.00|0.0000|0.00@"
         "N|30.0000|RJ|40.0000|120.000|1.4700|176.40|BA|38.8900|61.1100|0.00|58.79|66.6700|49.00"},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TB47");
        NF47(c.Mes, "100", VGL, "1", "BA", "6102", 12, 1000, 1.47);
        GeraX(c.Mes, {{"0", "RJ", "70", "40"}});
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER"),
                  QStringList {"0001|10M|GPN|MG|BA"}) << c.Mes;
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, NUMNF, CFOP, CATEGORIA, PRODUTO, QTD, PROPP, PROPN, PROPI "
                                 "FROM TBA10MQ1D"),
                  QStringList {"0001|22333444000155|1|BA|100|6102|VGL|GPN|1000|50|30|20"}) << c.Mes;
        EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA10MQ1D"), QStringList {c.Detalhe}) << c.Mes;
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, RAZSOCIAL FROM TBA10MQ1H"),
                  QStringList {"0001|GPN|22333444000155|REVENDA BA"}) << c.Mes;
    }
}

TEST_F(TAnexos10M11MTeste, PartilhaPorParteCategoriaCFOPEEstado)
{
    // Items (part, origin, to origin, to destination) of invoices to BA
    // (MG for the internal one) from MG (P), BA and RJ (N) and SP (I).
    const QList<QStringList> origens {{"0", "RJ", "100", "100"}, {"0", "BA", "100", "100"}, {"1", "SP", "100", "100"}};
    const auto partilhas = [this] {
        QStringList r;
        for (const QString& l : Detalhes()) {
            QStringList itens;
            for (const TItemA10M& it : TItemA10M::Itens(l.section(u'|', 1)))
                itens << it.Tipo + it.UFOrigem + u' ' + QString::number(it.PropUFOri) + u'/' +
                             QString::number(it.PropUFDes);
            r << l.section(u'|', 0, 0) + u':' + itens.join(u',');
        }
        return r;
    };
    const struct {
        const char* Mes;
        QStringList Esperado;  // by invoice: 1 retailer, 2 distributor, 3 consumer 6102, 4 consumer 5102 in MG
    } casos[] = {
        {"112024",
         {"1:PMG 0/100,NBA 66.67/33.33,NRJ 38.89/61.11,ISP 22.22/77.78",
          "2:PMG 0/100,NBA 0/100,NRJ 0/100,ISP 0/100",
          "3:PMG 0/100,NBA 100/0,NRJ 100/0,ISP 100/0",
          "4:PMG 0/100,NBA 66.67/33.33,NRJ 66.67/33.33,ISP 22.22/77.78"}},
        // before 03/2024 a final consumer leaves everything to the origin
        {"022024",
         {"1:PMG 0/100,NBA 66.67/33.33,NRJ 38.89/61.11,ISP 22.22/77.78",
          "2:PMG 0/100,NBA 0/100,NRJ 0/100,ISP 0/100",
          "3:PMG 0/100,NBA 100/0,NRJ 100/0,ISP 100/0",
          "4:PMG 0/100,NBA 100/0,NRJ 100/0,ISP 100/0"}},
        // second layout: a distributor as any other recipient
        {"062025",
         {"1:PMG 0/100,NBA 66.67/33.33,NRJ 38.89/61.11,ISP 22.22/77.78",
          "2:PMG 0/100,NBA 66.67/33.33,NRJ 66.67/33.33,ISP 22.22/77.78",
          "3:PMG 0/100,NBA 100/0,NRJ 100/0,ISP 100/0",
          "4:PMG 0/100,NBA 66.67/33.33,NRJ 66.67/33.33,ISP 22.22/77.78"}},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TB47");
        NF47(c.Mes, "1", VGL, "1", "BA", "6102", 10, 1000, 1);
        NF47(c.Mes, "2", DIS, "3", "BA", "6102", 10, 1000, 1);
        NF47(c.Mes, "3", CNF, "2", "BA", "6102", 10, 1000, 1);
        // the consumer's other establishment in MG, internal sale
        ForCli(CNF, "9", "MG", "CONSUMIDOR MG", "CNF");
        NF47(c.Mes, "4", CNF, "9", "MG", "5102", 10, 1000, 1);
        GeraX(c.Mes, origens);
        EXPECT_EQ(partilhas(), c.Esperado) << c.Mes;
        Executa(Pri(), "DELETE FROM TBFORCLI WHERE IE = '9'");
    }

    // second layout, amounts: a distributor's N item pays 33.33 % to BA and
    // adjusts nothing; a consumer's I item on CFOP 6 owes 77.78 % to the
    // origin beyond the 22.22 % charged there, and nothing to BA
    Executa(Pri(), "DELETE FROM TB47");
    NF47("062025", "2", DIS, "3", "BA", "6102", 10, 1000, 1);
    NF47("062025", "3", CNF, "2", "BA", "6102", 10, 1000, 1);
    GeraX("062025", {{"1", "SP", "100", "100"}});
    EXPECT_EQ(Detalhes(), (QStringList {
        "2|P|50.0000|MG|100.0000|500.000|1.0000|500.00|BA|0.0000|100.0000|0.00|500.00|0.0000|0.00@"
        "I|20.0000|SP|100.0000|200.000|1.0000|200.00|BA|22.2200|77.7800|0.00|155.56|22.2200|0.00",
        "3|P|50.0000|MG|100.0000|500.000|1.0000|500.00|BA|0.0000|100.0000|0.00|500.00|0.0000|0.00@"
        "I|20.0000|SP|100.0000|200.000|1.0000|200.00|BA|100.0000|0.0000|155.56|0.00|22.2200|0.00"}));
    GeraX("062025", {{"0", "SP", "100", "100"}});
    EXPECT_TRUE(Detalhes().value(0).endsWith("N|30.0000|SP|100.0000|300.000|1.0000|300.00|BA|66.6700|33.3300|0.00|99.99|66.6700|0.00"))
        << Detalhes().value(0).toStdString();
}

TEST_F(TAnexos10M11MTeste, InstanciasPorDestinoComDevolucoesEMetadesDoMes)
{
    const QString mes = "112024";
    NF47(mes, "10", VGL, "1", "BA", "6102", 6, 1000, 1.5);             // second half
    NF47(mes, "11", VGL, "1", "BA", "2202", 5, 100, 1.5);              // returned by BA, first half
    NF47(mes, "12", GOI, "4", "GO", "6667", 20, 200, 1.5, {{"UFCONSUMO", "BA"}});  // consumed in BA
    NF47(mes, "13", DIS, "3", "MG", "5102", 20, 400, 1.5);             // internal
    NF47(mes, "14", FOR, "5", "SP", "6202", 20, 50, 1.5);              // returned to the supplier
    NF47(mes, "15", VGL, "1", "RJ", "61O2", 20, 70, 1.5);              // no CFOP: in no instance
    NF47(mes, "16", FOR, "5", "SP", "2102", 20, 5000, 1.5);            // an entry
    GeraX(mes, {{"0", "RJ", "20", "40"}});
    // state-table order; GO has only the invoice consumed in BA
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|BA", "0002|MG", "0003|SP"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, UF, QTD FROM TBA10MQ1D ORDER BY ID, NUMNF"),
              (QStringList {"0001|10|BA|1000", "0001|11|BA|-100", "0001|12|GO|200", "0002|13|MG|400"}));
    // days 1 to 5: the second month before (P 60 %, N 25 % with 20 % from
    // RJ); from day 6: the first month before (P 50 %, N 30 % with 40 %)
    EXPECT_EQ(Detalhes("WHERE NUMNF IN ('10', '11')"), (QStringList {
        "10|P|50.0000|MG|100.0000|500.000|1.5000|750.00|BA|0.0000|100.0000|0.00|750.00@"
        "N|30.0000|RJ|40.0000|120.000|1.5000|180.00|BA|38.8900|61.1100|70.00|110.00",
        "11|P|60.0000|MG|100.0000|-60.000|1.5000|-90.00|BA|0.0000|100.0000|0.00|-90.00@"
        "N|25.0000|RJ|20.0000|-5.000|1.5000|-7.50|BA|38.8900|61.1100|-2.92|-4.58"}));
    // each instance lists its own counterparts only
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ FROM TBA10MQ1H ORDER BY ID, CNPJ"),
              (QStringList {"0001|22333444000155", "0001|55666777000188", "0002|44555666000177"}));
    EXPECT_EQ(Roteiro.Progresso.filter("caption:Anexo X-M : UF Destino: ").size(), 3);
}

TEST_F(TAnexos10M11MTeste, SemAnexo9MOsItensValemZero)
{
    TContextoGeracao& ctx = ContextoM("112024");
    NF47("112024", "10", VGL, "1", "BA", "6102", 6, 1000, 1.5);
    TClaGerarA10M(ctx).Execute();
    EXPECT_EQ(Detalhes(), QStringList {"10|P|0.0000|MG|100.0000|0.000|1.5000|0.00|BA|0.0000|100.0000|0.00|0.00"});
}

TEST_F(TAnexos10M11MTeste, CancelamentoNaoDeixaInstancia)
{
    TRetemCancelamento retem;
    VarGlobal.IsCancelado = false;
    for (int i = 0; i < 3; ++i)
        NF47("112024", QByteArray::number(20 + i).constData(), VGL, "1", "BA", "6102", 6, 1000, 1.5);
    NF47("112024", "30", DIS, "3", "MG", "5102", 20, 400, 1.5);
    TContextoGeracao& ctx = ContextoM("112024");
    Anexo9M("112024", {});
    Roteiro.CancelaProgressoNaAtualizacao(2);
    Roteiro.Responde(true);
    TClaGerarA10M(ctx).Execute();
    EXPECT_TRUE(VarGlobal.IsCancelado);
    EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBHEADER").isEmpty());
    EXPECT_EQ(Temp().GetQtdRecord("TBA10MQ1D"), 0);
    EXPECT_EQ(Temp().GetQtdRecord("TBA10MQ1H"), 0);
    VarGlobal.IsCancelado = false;
}

TEST_F(TAnexos10M11MTeste, CancelamentoNoXMPelaGeracaoNaoCopiaNada)
{
    NF47("112024", "10", VGL, "1", "BA", "6102", 6, 1000, 1.5);
    NF47("112024", "11", VGL, "1", "BA", "6102", 7, 1000, 1.5);
    // the ad-valorem half writes its annex 0
    ExecutorA->Acao = [](TContextoGeracao& ctx) {
        TClaGerarA0(ctx).GerarAnexo0("SP");
        return true;
    };
    TParamGeracao p = Param("112024");
    p.BancoTab = &Gst();
    // the IX-M slot leaves its rows; Cancelar at the first X-M window
    std::vector<TMembroAnexoM> membros = MembrosAnexoM();
    membros[8].Gera = [this](TContextoGeracao&) {
        Anexo9M("112024", {});
        Roteiro.CancelaProgressoNaAtualizacao(1);
        Roteiro.Responde(true);
    };
    p.Etapas.AnexosM = std::make_shared<TClaGerarAnexoM>(membros);
    Geracao = std::make_unique<TGeracaoAnexos>(p);
    EXPECT_EQ(ExecutaComoAJanela(), TResultadoGeracao::Cancelado);
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Anexo X-M : UF Destino: BA"));
    EXPECT_TRUE(Linhas(Pri(), "SELECT ID FROM TBHEADER WHERE MESANO = '112024'").isEmpty());
    EXPECT_TRUE(Arquivos->Chamadas.isEmpty());
    EXPECT_FALSE(Roteiro.Textos().join("|").contains("Anexos gerados com sucesso"));
}

TEST_F(TAnexos10M11MTeste, ItensQueNaoCabemEncerramAGeracao)
{
    // every state national and imported: 57 items of the second layout do
    // not fit in DETALHE; the run stops as cancelled instead of cutting one
    QList<QStringList> origens;
    for (const char* uf : ArrayOfUF)
        origens << QStringList {"0", uf, "1", "1"} << QStringList {"1", uf, "1", "1"};
    NF47("062025", "10", VGL, "1", "BA", "6102", 6, 1000, 1.5);
    TContextoGeracao& ctx = ContextoM("062025");
    Anexo9M("062025", origens);
    TRetemCancelamento retem;
    VarGlobal.IsCancelado = false;
    TClaGerarA10MV2(ctx).Execute();
    EXPECT_TRUE(ctx.Cancelado());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Anexo X-M, UF de destino BA:\r\ro detalhamento por UF de origem da "
                                            "nota fiscal 10 (CNPJ 22333444000155) tem "))
        << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().contains("a coluna DETALHE comporta 4096")) << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0);
    EXPECT_EQ(Temp().GetQtdRecord("TBA10MQ1D"), 0);
    VarGlobal.IsCancelado = false;
}

class TAnexos11MTeste : public TGeracaoTeste {
protected:
    void Item(const QString& detalhe)
    {
        Insere(Temp(), "TBA10MQ1D", {{"MESANO", "062025"}, {"ID", QStringLiteral("%1").arg(++FNota, 4, 10, QChar(u'0'))},
                                     {"NUMNF", QString::number(FNota)}, {"DETALHE", detalhe}});
    }
    // A second-layout item from origin to destination with its three amounts.
    static QString V2(const char* origem, const char* destino, const char* ori, const char* des, const char* aju)
    {
        return QStringLiteral("N|30.0000|%1|40.0000|120.000|1.4700|176.40|%2|38.8900|61.1100|%3|%4|66.6700|%5")
            .arg(origem, destino, ori, des, aju);
    }
    int FNota = 0;
};

TEST_F(TAnexos11MTeste, TotaisPorParDeEstadosDosTextosDosItens)
{
    TContextoGeracao& ctx = ContextoM("062025");
    // RJ -> BA on two invoices; SP -> BA and SP -> AL; a P item of MG; a
    // pair that a return cancels out; a pair with only a negative adjustment
    Item(V2("RJ", "BA", "68.60", "107.80", "49.00") + "@" + V2("SP", "BA", "1.10", "2.20", "0.00"));
    Item(V2("RJ", "BA", "10.00", "20.00", "0.01"));
    Item(V2("SP", "AL", "0.00", "5.55", "3.33") +
         "@P|50.0000|MG|100.0000|500.000|1.4700|735.00|AL|0.0000|100.0000|0.00|735.00|0.0000|0.00");
    Item(V2("PR", "BA", "0.10", "0.20", "0.00"));
    Item(V2("PR", "BA", "-0.10", "-0.20", "-1.00"));
    Item(V2("RS", "BA", "0.00", "0.00", "-2.00"));
    TClaGerarA11M(ctx).Execute();
    TClaGerarA11MAJ(ctx).Execute();
    // destination, then origin; MG's refinery receives the report
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|11M|GPN|MG|AL", "0002|11M|GPN|SP|AL", "0003|11M|GPN|RJ|BA", "0004|11M|GPN|SP|BA",
                            "0005|11MAJ|GPN|SP|AL", "0006|11MAJ|GPN|RJ|BA"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UFORIGEM, UFDESTINO, VLRQ21, VLRQ22, VLRQ31, VLRQ32 FROM TBA11MQ123 ORDER BY ID"),
              (QStringList {"0001|MG|AL|0|735|0|735", "0002|SP|AL|0|5,55|0|5,55", "0003|RJ|BA|78,6|127,8|78,6|127,8",
                            "0004|SP|BA|1,1|2,2|1,1|2,2"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UFORIGEM, UFDESTINO, VLRICMSAJU FROM TBA11MAJQ12 ORDER BY ID"),
              (QStringList {"0005|SP|AL|3,33", "0006|RJ|BA|49,01"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT DISTINCT CNPJDEST, IEDEST, MUNDEST, UFDEST, CEPDEST FROM TBA11MQ123"),
              QStringList {"33000167009320|670556180037|BETIM|MG|32530000"});
    EXPECT_EQ(Linhas(Temp(), "SELECT DISTINCT CNPJDEST FROM TBA11MAJQ12"), QStringList {"33000167009320"});
}

TEST_F(TAnexos11MTeste, ItensDaPrimeiraDisposicaoNaoTemAjuste)
{
    // 04/2025: X-M still writes 12 fields; XI-M reads them, XI-M-AJ finds no
    // adjustment and writes nothing
    TContextoGeracao& ctx = ContextoM("042025");
    Item("N|30.0000|RJ|40.0000|120.000|1.4700|176.40|BA|38.8900|61.1100|68.60|107.80");
    TClaGerarA11M(ctx).Execute();
    TClaGerarA11MAJ(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, UFORIGEM, UFDESTINO FROM TBHEADER"), QStringList {"11M|RJ|BA"});
    EXPECT_EQ(Linhas(Temp(), "SELECT VLRQ21, VLRQ22 FROM TBA11MQ123"), QStringList {"68,6|107,8"});
    EXPECT_EQ(Temp().GetQtdRecord("TBA11MAJQ12"), 0);
}

TEST_F(TAnexos10M11MTeste, Abril2025PeloExecutorAteAsVisoes)
{
    // the runner's members: X-M in the first layout, XI-M, and XI-M-AJ that
    // finds no adjustment in 12-field items
    const QString mes = "042025";
    NF47(mes, "100", VGL, "1", "BA", "6102", 12, 1000, 1.47);
    TContextoGeracao& ctx = ContextoM(mes);
    QStringList status;
    ctx.StatusBar = [&status](const QString& t) { status << t; };
    // the IX-M slot leaves the month's parts and origins
    std::vector<TMembroAnexoM> membros = MembrosAnexoM();
    ASSERT_EQ(membros[8].Status, "Gerar Anexo IX-M");
    membros[8].Gera = [&](TContextoGeracao&) { Anexo9M(mes, {{"0", "RJ", "70", "40"}}); };
    ASSERT_TRUE(TClaGerarAnexoM(membros).Execute(ctx));
    EXPECT_TRUE(status.contains("Gerar Anexo XI-M-AJ"));
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"10M|MG|BA", "11M|MG|BA", "11M|RJ|BA"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA10MQ1D"),
              QStringList {"P|50.0000|MG|100.0000|500.000|1.4700|735.00|BA|0.0000|100.0000|0.00|735.00@"
                           "N|30.0000|RJ|40.0000|120.000|1.4700|176.40|BA|38.8900|61.1100|68.60|107.80"});
    EXPECT_EQ(Linhas(Temp(), "SELECT UFORIGEM, VLRQ21, VLRQ22 FROM TBA11MQ123 ORDER BY ID"),
              (QStringList {"MG|0|735", "RJ|68,6|107,8"}));

    // copied and shown: X-M in the view of the later layout (from 03/2025),
    // whose adjustment columns read the missing fields as 0
    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), mes, "SELECT * FROM TBHEADER WHERE MESANO = '042025' ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 3);
    const QStringList x = relatorios[0].Linhas();
    const auto n = std::find_if(x.begin(), x.end(), [](const QString& l) { return l.contains("| (n) |"); });
    ASSERT_NE(n, x.end());
    // PropCobUFOrigem at 157, ICMSAju at 208
    EXPECT_EQ(n->mid(156, 8).trimmed(), "0,0000") << n->toStdString();
    EXPECT_EQ(n->mid(207, 15).trimmed(), "0,00") << n->toStdString();
    EXPECT_TRUE(n->contains("68,60")) << n->toStdString();
    EXPECT_TRUE(relatorios[2].Linhas().join("\n").contains("68,60"));
}
