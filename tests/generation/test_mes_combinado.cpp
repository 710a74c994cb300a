// One month of both regimes through the whole generation road: the scripted
// server steps, the ad-valorem and monophasic runners, the copy into the
// informant's database and the program's file steps. Fuel oil under the
// ad-valorem regime; diesel, marine diesel and gasoline under the
// monophasic one, with the anhydrous ethanol received from another state
// and liquefied gas of register 47. One run of identifiers across both
// families; what each annex reads back from an earlier one holds in the
// copied month, also with the month placed in 05/2025 (second item layout
// of X-M, XI-M-AJ), and in the month after; a cancel at I-M, IV-M A or X-M
// leaves no copy and no declaration files.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaAtuBase.h"
#include "QNClaPath.h"
#include "QNEtapasArquivos.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "TRecibo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

const char* const RefSP = "11444777000161";  // refinery in SP
const char* const IERefSP = "110042490114";
const char* const PostoBA = "22333444000155";
const char* const PostoSP = "33444555000166";
const char* const UsinaGO = "44555666000177";  // anhydrous ethanol mill
const char* const GasSP = "55666777000188";    // liquefied gas supplier
const char* const PostoRJ = "66777888000199";

const char* const OCB = "65583";
const char* const DieselB = "820101003";
const char* const DieselMaritimo = "420201001";
const char* const GasolinaA = "320101001";
const char* const GasolinaC = "320102001";
const char* const EtanolAnidro = "810102001";

} // namespace

class TMesCombinadoTeste : public TGeracaoTeste {
protected:
    // The month of the fixture; the data are placed relative to it.
    virtual QString MesTeste() const { return QStringLiteral("082023"); }

    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Mes = MesTeste();
        const QString m1 = MesAnoAnterior(Mes), m2 = MesAnoAnterior(m1), m3 = MesAnoAnterior(m2),
                      m4 = MesAnoAnterior(m3);
        Gst();
        Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "OCB"}, {"ALIQUOTA", 12}});
        ForCli(RefSP, IERefSP, "SP", "REFINARIA SP", "REF");
        ForCli(PostoBA, "111", "BA", "POSTO BA", "PRV");
        ForCli(PostoSP, "222", "SP", "POSTO SP", "PRV");
        ForCli(UsinaGO, "333", "GO", "USINA GO", "USI");
        ForCli(GasSP, "444", "SP", "GAS SP", "DIS");
        ForCli(PostoRJ, "555", "RJ", "POSTO RJ", "PRV");

        // fuel oil: bought from the refinery, part sold to a station in SP
        Insere(Pri(), "TBEST", {{"PRODUTO", "OCB"}, {"DTESTOQUE", Dia(1).addDays(-1)}, {"QTD", 0}});
        Nota40("1", "2102", 1000, 3000, RefSP, IERefSP, "SP");
        Nota40("2", "6102", 400, 1600, PostoSP, "222", "SP");

        // diesel B from the refinery (biodiesel from SP), to a station in BA
        Nota45("10", RefSP, IERefSP, "SP", "2102", DieselB, 10000, 8800, 1200, 10560, 480, "0|SP|100");
        Nota45("11", PostoBA, "111", "BA", "6102", DieselB, 4000, 3520, 480, 4224, 192);
        // marine diesel from the refinery, to a station in SP
        Nota45("12", RefSP, IERefSP, "SP", "2102", DieselMaritimo, 500, 500, 0, 600, 0);
        Nota45("13", PostoSP, "222", "SP", "6102", DieselMaritimo, 200, 200, 0, 240, 0);
        // gasoline A from the refinery: ICMS 2469 on 2000 litres, I-M's rate 1.2345
        Nota45("14", RefSP, IERefSP, "SP", "2102", GasolinaA, 2000, 2000, 0, 2469, 0);
        // gasoline C with 27 % ethanol, to the station in BA on day 5
        Nota45("15", PostoBA, "111", "BA", "6102", GasolinaC, 1000, 730, 270, 876, 0, "", 5);
        // anhydrous ethanol received from GO
        Nota45("16", UsinaGO, "333", "GO", "2102", EtanolAnidro, 270, 0, 270, 0, 0, "0|GO|100");

        // the origin shares of the biofuels in the two months before
        PercUF(m1, "B00", "0|SP|60@1|PR|40");
        PercUF(m2, "B00", "0|SP|50@1|PR|50");
        PercUF(m1, "AEA", "0|GO|100");
        PercUF(m2, "AEA", "0|SP|100");

        // liquefied gas of register 47: received from SP (its national part
        // from SP, its imported part through RJ), sold to a station in RJ on
        // day 5 and to one in BA on day 10
        Nota47("20", GasSP, "444", "SP", "2102", 1000, "0|SP|100@1|RJ|100");
        Nota47("21", PostoRJ, "555", "RJ", "6102", 400, "", 5);
        Nota47("22", PostoBA, "111", "BA", "6102", 300, "");
        // the entry shares of the four months before: the mean of the second
        // to the fourth, 57.5 / 32.5 / 10, up to 09/2023; the first and the
        // second alone later
        Percentuais(m1, 1000, 40, 40, 20);
        Percentuais(m2, 1000, 60, 30, 10);
        Percentuais(m3, 2000, 50, 40, 10);
        Percentuais(m4, 1000, 70, 20, 10);
        // the origin states of the gas in the two months before
        PercUF(m1, "GLGNn", "0|SP|100");
        PercUF(m1, "GLGNi", "1|RJ|100");
        PercUF(m2, "GLGNn", "0|SP|80@0|PR|20");
        PercUF(m2, "GLGNi", "1|RJ|100");
    }
    void TearDown() override
    {
        for (TRecUFDest& d : ArrayOfUFDest)
            d = TRecUFDest();
        VarGlobal.IsCancelado = false;
        TGeracaoTeste::TearDown();
    }

    // A day of the month.
    QDate Dia(int dia) const { return QDate(Mes.mid(2).toInt(), Mes.left(2).toInt(), dia); }
    QDate FimMes() const { return Dia(1).addMonths(1).addDays(-1); }
    void PercUF(const QString& mes, const char* produto, const char* detalhe)
    {
        Insere(Pri(), "TBPRUF", {{"MESANO", mes}, {"PRODUTO", produto}, {"DETALHE", detalhe}});
    }
    void Nota40(const char* numnf, const char* cfop, double qtd, double vlrBCST, const char* cnpj,
                       const char* ie, const char* uf)
    {
        NF40(Mes, {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", OCB}, {"QTD", qtd}, {"VLRBCST", vlrBCST},
                   {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"DTEMISSAO", Dia(10)}});
    }
    void Nota45(const char* numnf, const char* cnpj, const char* ie, const char* uf, const char* cfop,
                       const char* produto, double qtd, double qtdA, double qtdB, double icmsA, double icmsB,
                       const char* detalhe = "", int dia = 10)
    {
        Insere(*ClaCon->FPri, "TB45",
               {{"MESANOAPU", Mes}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"DTEMISSAO", Dia(dia)},
                {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto},
                {"QTD", qtd}, {"QTDA", qtdA}, {"QTDB", qtdB}, {"ALIQADREM", 1.2}, {"VLRICMSA", icmsA},
                {"VLRICMSB", icmsB}, {"INFICMS", 1}, {"DETALHE", detalhe}});
    }
    void Nota47(const char* numnf, const char* cnpj, const char* ie, const char* uf, const char* cfop,
                       double qtd, const char* detalhe, int dia = 10)
    {
        Insere(*ClaCon->FPri, "TB47",
               {{"MESANOAPU", Mes}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"DTEMISSAO", Dia(dia)},
                {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf}, {"CFOP", cfop}, {"QTD", qtd},
                {"ALIQADREM", 1.4}, {"PROPP", 60}, {"PROPN", 30}, {"PROPI", 10}, {"VLRICMSP", qtd * 0.6 * 1.4},
                {"VLRICMSN", qtd * 0.3 * 1.4}, {"VLRICMSI", qtd * 0.1 * 1.4}, {"DETALHE", detalhe}});
    }
    void Percentuais(const QString& mes, double qtd, double glp, double nac, double imp)
    {
        Insere(*ClaCon->FPri, "TBPERCENT",
               {{"MESANO", mes}, {"QTDENT", qtd}, {"PERCGLP", glp}, {"PERCNAC", nac}, {"PERCIMP", imp}});
    }

    // The month through the program's runners, copy and file steps. With a
    // step's status text, the user cancels in the first progress window
    // that moves after that text shows (once).
    TResultadoGeracao GeraMes(const QString& cancelaNoPasso = {})
    {
        TParamGeracao p = Param(Mes);
        p.StatusBar = [this, cancelaNoPasso, armado = false](const QString& t) mutable {
            Status << t;
            if (!armado && !cancelaNoPasso.isEmpty() && t == cancelaNoPasso) {
                armado = true;
                Roteiro.CancelaProgressoNaAtualizacao(1);
                Roteiro.Responde(true);
            }
        };
        p.BancoTab = &Gst();
        p.Etapas.AnexosA = std::make_shared<TClaGerarAnexoA>();
        p.Etapas.AnexosM = std::make_shared<TClaGerarAnexoM>();
        p.Etapas.Arquivos = std::make_shared<TEtapasArquivosCTB>();
        Geracao = std::make_unique<TGeracaoAnexos>(p);
        return ExecutaComoAJanela();
    }
    QStringList Mostra(const QString& sql) { return Linhas(Pri(), sql, {{"M", Mes}}); }
    // The items of a DETALHE list, each split into its fields; an item of
    // another number of fields is a failure, and left out.
    static QList<QStringList> Itens(const QString& detalhe, int campos)
    {
        QStringList itens;
        StrToLista(detalhe, itens);
        QList<QStringList> r;
        for (const QString& item : itens) {
            const QStringList f = item.split(u'|');
            if (f.size() == campos)
                r << f;
            else
                ADD_FAILURE() << campos << " fields expected: " << item.toStdString();
        }
        return r;
    }
    // What an annex wrote and what a later one read back of it: the same
    // rows, at least one.
    void Confere(const QString& escrito, const QString& lido)
    {
        const QStringList e = Mostra(escrito);
        EXPECT_FALSE(e.isEmpty()) << escrito.toStdString();
        EXPECT_EQ(Mostra(lido), e) << lido.toStdString();
    }
    QString Mes;
    QString Pacote() const { return TClaPath::GetGerados() + GetNomeArquivoGerado(QString(), "ZIP", Mes); }
    // The month's declaration files left in Temp and Gerados.
    QStringList ArquivosDoMes() const
    {
        QStringList r;
        for (const QString& pasta : {TClaPath::GetTemp(), TClaPath::GetGerados()})
            for (const QString& f : QDir(pasta).entryList({u'*' + Mes + u'*'}, QDir::Files))
                r << f;
        return r;
    }
};

TEST_F(TMesCombinadoTeste, DuasFamiliasDoServidorAoPacoteDoMes)
{
    ASSERT_EQ(GeraMes(), TResultadoGeracao::Gerado) << Roteiro.Textos().join(" | ").toStdString();
    // the stock variation and the percentages asked nothing
    ASSERT_EQ(Roteiro.Textos().size(), 1) << Roteiro.Textos().join(" | ").toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0031"));

    // one sequence of identifiers: the ad-valorem annexes, then the
    // monophasic ones in the runner's order
    EXPECT_EQ(Mostra("SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"0001|1|OCB||MG",   "0002|2|OCB||SP",   "0003|3||SP|SP",    "0004|0|||PR",
                            "0005|1M|DSL||MG",  "0006|1M|DSM||MG",  "0007|1M|GSL||MG",  "0008|2M|DSL||BA",
                            "0009|2M|GSL||BA",  "0010|2M|DSM||SP",  "0011|3M||SP|BA",   "0012|3M||SP|SP",
                            "0013|8M|B00||MG",  "0014|8M|AEA||MG",  "0015|4MA|DSL|MG|BA", "0016|4MA|GSL|MG|BA",
                            "0017|4MB|AEA|GO|MG", "0018|5MA|DSL|SP|BA", "0019|5MA|DSL|PR|BA",
                            "0020|5MA|GSL|SP|BA", "0021|5MB|AEA|GO|MG", "0022|9M|GPN||MG", "0023|10M|GPN|MG|BA",
                            "0024|10M|GPN|MG|RJ", "0025|11M|GPN|MG|BA", "0026|11M|GPN|RJ|BA", "0027|11M|GPN|SP|BA",
                            "0028|11M|GPN|MG|RJ", "0029|11M|GPN|PR|RJ", "0030|11M|GPN|RJ|RJ", "0031|11M|GPN|SP|RJ"}));

    // fuel oil: 1000 in, 400 out
    EXPECT_EQ(Mostra("SELECT PRODUTO, QTDENT, QTDSAI, QTDEF FROM TBA1Q1 WHERE MESANO = :M"),
              QStringList {"OCB|1000|400|600"});
    // I-M: diesel 10000 in (B 1200), 4000 out (B 480); ICMS A 10560 / 8800 = 1.2;
    // gasoline A 2000 in at 2469: 1.2345; gasoline C out 1000, of which 270 ethanol
    EXPECT_EQ(Mostra("SELECT PRODUTO, QTDEF, QTDAEF, QTDBEF, MEDPOND FROM TBA1MQ1 WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"DSL|6000|5280|720|1,2", "DSM|300|300|0|1,2", "GSL|1000|1270|-270|1,2345"}));
    // II-M: ICMS of B at 1.2 x QTDB x 0.3333: 480 -> 191.9808, 270 -> 107.9892
    EXPECT_EQ(Mostra("SELECT ID, NUMNF, QTD, VLRICMSA, VLRICMSB, VLRICMSREP FROM TBA2MQ1D WHERE MESANO = :M "
                     "ORDER BY ID"),
              (QStringList {"0008|11|4000|4224|191,98|4415,98", "0009|15|1000|876|107,99|983,99",
                            "0010|13|200|240|0|240"}));
    // III-M: the refinery's 100 % of both BA lines, 4415.9808 + 983.9892,
    // passed on by the refinery
    EXPECT_EQ(Mostra("SELECT ID, VLR41, VLR42, VLR43 FROM TBA3MQ4 WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"0011|5399,97|5399,97|0", "0012|240|240|0"}));
    // VIII-M: biodiesel 1200 in, 480 out; ethanol 270 in, 270 out in gasoline C
    EXPECT_EQ(Mostra("SELECT PRODUTO, QTDENT, QTDSAI, QTDEF FROM TBA8MQ1 WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"B00|1200|480|720", "AEA|270|270|0"}));
    EXPECT_EQ(Mostra("SELECT PRODUTO, UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA8MQ22 WHERE MESANO = :M "
                     "ORDER BY PRODUTO DESC, ORIGEMPR, UF"),
              (QStringList {"B00|SP|0|50|60", "B00|PR|1|50|40", "AEA|GO|0|0|100", "AEA|SP|0|100|0"}));
    // IV-M A. Diesel to BA on day 10, by the month before; R x Q = 1.2 x 480 = 576:
    //   SP 60 % national: 345.6 x 0.6667 = 230.41152, x 0.3889 = 134.40384,
    //     x 0.3333 = 115.18848, x 0.6111 = 211.19616; difference 96.00768
    //   PR 40 % imported: 230.4 x 0.6667 = 153.60768, x 0.2222 = 51.19488,
    //     x 0.3333 = 76.79232, x 0.7778 = 179.20512; difference 102.4128
    // gasoline to BA on day 5, by the second month before, all from SP;
    //   1.2 x 270 = 324: 216.0108 - 126.0036 = 90.0072
    EXPECT_EQ(Mostra("SELECT NUMNF, PRODUTO, DETALHE FROM TBA4MAQ1D WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"11|DSL|60.0000|0|SP|66.6700|230.41|38.8900|134.40|BA|33.3300|115.19|61.1100|211.20|96.01@"
                            "40.0000|1|PR|66.6700|153.61|22.2200|51.19|BA|33.3300|76.79|77.7800|179.21|102.41",
                            "15|GSL|0.0000|0|GO|66.6700|0.00|66.6700|0.00|BA|33.3300|0.00|33.3300|0.00|0.00@"
                            "100.0000|0|SP|66.6700|216.01|38.8900|126.00|BA|33.3300|107.99|61.1100|198.00|90.01"}));
    // V-M A to the refineries of the origin states
    EXPECT_EQ(Mostra("SELECT PRODUTO, UFDEST, VLRQ2, VLRQ3 FROM TBA5MAQ123 WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"DSL|SP|96,01|96,01", "DSL|PR|102,41|102,41", "GSL|SP|90,01|90,01"}));
    // IV-M B at I-M's gasoline rate: 270 x 0.6667 x 1.2345 = 222.2211105
    EXPECT_EQ(Mostra("SELECT NUMNF, QTD, ALIQADREM, VLRICMSREP FROM TBA4MBQ1D WHERE MESANO = :M"),
              QStringList {"16|270|1,2345|222,22"});
    EXPECT_EQ(Mostra("SELECT Q3.QTDTOTAL, Q3.VLRICMS, Q4.VLR41, Q4.VLR42, Q4.VLR43 FROM TBA5MBQ3 Q3 "
                     "JOIN TBA5MBQ4 Q4 ON Q4.MESANO = Q3.MESANO AND Q4.ID = Q3.ID WHERE Q3.MESANO = :M"),
              QStringList {"270|222,22|222,22|222,22|0"});

    // IX-M: 1000 in at 1.4 (ICMS 840 + 420 + 140), 400 + 300 out
    EXPECT_EQ(Mostra("SELECT QTDENT, ICMSENT, ALIQADREM, QTDSAI, QTDEF, ICMSEF FROM TBA9MQ1 WHERE MESANO = :M"),
              QStringList {"1000|1400|1,4|700|300|420"});
    // the mean of June, May and April: P 2300, N 1300, I 400 of 4000
    EXPECT_EQ(Mostra("SELECT QTDTOT, MEDIATRIP, MEDIATRIN, MEDIATRII FROM TBA9MQ2 WHERE MESANO = :M"),
              QStringList {"4000|57,5|32,5|10"});
    // the gas's origin states: national from PR 20 / SP 80 in June, from SP
    // in July; imported through RJ
    EXPECT_EQ(Mostra("SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32 WHERE MESANO = :M "
                     "ORDER BY ORIGEMPR, UF"),
              (QStringList {"PR|0|20|0", "SP|0|80|100", "RJ|1|100|100"}));
    // X-M at 1.4, the parts by the mean: P 57.5 % from MG, N 32.5 %, I 10 %
    //   300 to a station in BA on day 10, by July's origins:
    //     P 172.5 litres, 241.50, all to BA
    //     N from PR 0 %, from SP 100 %: 97.5 litres, 136.50; SP producing,
    //       BA not: 38.89 / 61.11 -> 53.08485 / 83.41515
    //     I through RJ: 30 litres, 42.00, 22.22 / 77.78 -> 9.3324 / 32.6676
    //   400 to a station in RJ on day 5, by June's origins:
    //     P 230 litres, 322.00, all to RJ
    //     N from PR 20 % and SP 80 %: 26 litres, 36.40 and 104 litres,
    //       145.60; both producing states: 66.67 / 33.33 -> 24.26788 /
    //       12.13212 and 97.07152 / 48.52848
    //     I through RJ: 40 litres, 56.00 -> 12.4432 / 43.5568
    EXPECT_EQ(Mostra("SELECT NUMNF, CATEGORIA, QTD, DETALHE FROM TBA10MQ1D WHERE MESANO = :M ORDER BY ID"),
              (QStringList {"22|PRV|300|P|57.5000|MG|100.0000|172.500|1.4000|241.50|BA|0.0000|100.0000|0.00|241.50@"
                            "N|32.5000|PR|0.0000|0.000|1.4000|0.00|BA|38.8900|61.1100|0.00|0.00@"
                            "N|32.5000|SP|100.0000|97.500|1.4000|136.50|BA|38.8900|61.1100|53.08|83.42@"
                            "I|10.0000|RJ|100.0000|30.000|1.4000|42.00|BA|22.2200|77.7800|9.33|32.67",
                            "21|PRV|400|P|57.5000|MG|100.0000|230.000|1.4000|322.00|RJ|0.0000|100.0000|0.00|322.00@"
                            "N|32.5000|PR|20.0000|26.000|1.4000|36.40|RJ|66.6700|33.3300|24.27|12.13@"
                            "N|32.5000|SP|80.0000|104.000|1.4000|145.60|RJ|66.6700|33.3300|97.07|48.53@"
                            "I|10.0000|RJ|100.0000|40.000|1.4000|56.00|RJ|22.2200|77.7800|12.44|43.56"}));
    // XI-M per pair of states with a positive total, by destination and
    // origin; PR owes nothing to BA
    EXPECT_EQ(Mostra("SELECT UFORIGEM, UFDESTINO, VLRQ21, VLRQ22, VLRQ31, VLRQ32 FROM TBA11MQ123 WHERE MESANO = :M "
                     "ORDER BY ID"),
              (QStringList {"MG|BA|0|241,5|0|241,5", "RJ|BA|9,33|32,67|9,33|32,67", "SP|BA|53,08|83,42|53,08|83,42",
                            "MG|RJ|0|322|0|322", "PR|RJ|24,27|12,13|24,27|12,13", "RJ|RJ|12,44|43,56|12,44|43,56",
                            "SP|RJ|97,07|48,53|97,07|48,53"}));

    // the next month's opening stocks: of diesel and gasoline the A part
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D ORDER BY PRODUTO",
                     {{"D", FimMes()}}),
              (QStringList {"AEA|0", "B00|720", "DSL|5280", "DSM|300", "GPN|300", "GSL|1270", "OCB|600"}));
    // the month's gas entry shares, for the months after
    EXPECT_EQ(Mostra("SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = :M"),
              QStringList {"1000|60|30|10"});

    // the month's archive: a file per receiver, the client operations as text
    QTemporaryDir saida;
    const QString sufixo = "11222333000181_0639916194652_MG_082023";
    QStringList esperados;
    for (const char* d : {"BA", "GO", "MG", "PR", "RJ", "SP"})
        esperados << QLatin1String(d) + sufixo + ".pgp";
    esperados << "OC" + sufixo + ".txt" << "R0" + sufixo + ".pgp";
    EXPECT_EQ(DesempacotaMes(Pacote(), saida.path()), esperados);
    TRecibo recibo;
    LerReciboDat(recibo, GetNomeArquivoRecibo(Mes));
    EXPECT_EQ(recibo.TOTALANEXO, 31);
    // the informant's own state receives every instance but PR's annex 0
    EXPECT_EQ(ArrayOfUFDest[10].UF, "MG");
    EXPECT_EQ(ArrayOfUFDest[10].TotalAnexo, 30);
    EXPECT_FALSE(ArrayOfUFDest[10].Anexos.contains("0004"));

    // every instance of the month is shown by its view
    QList<TRelatorioCapturado> relatorios;
    MostraAnexos(Pri(), "SELECT * FROM TBHEADER WHERE MESANO = '" + Mes + "' ORDER BY ID", relatorios);
    ASSERT_EQ(relatorios.size(), 31);
    for (const TRelatorioCapturado& r : relatorios)
        EXPECT_FALSE(r.Linhas().isEmpty());
    EXPECT_TRUE(relatorios[16].Linhas().join(u'\n').contains("222,22")) << "IV-M B";
}

// The month as it is and placed in 05/2025, where annex X-M writes its
// second item layout, IX-M gives it the shares of the first and second month
// before in place of the mean, and XI-M-AJ runs.
class TLeiturasMesTeste : public TMesCombinadoTeste, public ::testing::WithParamInterface<const char*> {
protected:
    QString MesTeste() const override { return QString::fromLatin1(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Meses, TLeiturasMesTeste, ::testing::Values("082023", "052025"));

// What each annex reads back from an earlier one of the run holds in the
// copied month.
TEST_P(TLeiturasMesTeste, LeiturasEntreAnexosNoMesCopiado)
{
    ASSERT_EQ(GeraMes(), TResultadoGeracao::Gerado) << Roteiro.Textos().join(" | ").toStdString();

    // I-M's exits by other state -> II-M: an instance per state and product
    // with the same net quantity
    Confere("SELECT PRODUTO, UF, CAST(QTD AS VARCHAR(20)) FROM TBA1MQ4 WHERE MESANO = :M AND UF <> 'MG' "
            "ORDER BY PRODUTO, UF",
            "SELECT H.PRODUTO, H.UFDESTINO, CAST(SUM(D.QTD) AS VARCHAR(20)) FROM TBHEADER H "
            "JOIN TBA2MQ1D D ON D.MESANO = H.MESANO AND D.ID = H.ID WHERE H.MESANO = :M AND H.ANEXO = '2M' "
            "GROUP BY H.PRODUTO, H.UFDESTINO ORDER BY 1, 2");
    // I-M's suppliers and exits -> III-M: each own-operation line carries the
    // supplier's share and the state's net quantity
    Confere("SELECT F.CNPJ, S.UF, S.PRODUTO, CAST(F.PROPORCAO AS VARCHAR(20)), CAST(S.QTD AS VARCHAR(20)) "
            "FROM TBA1MQ4 S JOIN TBA1MQ2 F ON F.MESANO = S.MESANO AND F.ID = S.ID "
            "WHERE S.MESANO = :M AND S.UF <> 'MG' ORDER BY 2, 3",
            "SELECT H.CNPJFOR, H.UFDESTINO, Q.PRODUTO, CAST(Q.PROPORCAO AS VARCHAR(20)), "
            "CAST(Q.QTD AS VARCHAR(20)) FROM TBHEADER H JOIN TBA3MQ3 Q ON Q.MESANO = H.MESANO "
            "AND Q.ID = H.ID WHERE H.MESANO = :M AND H.ANEXO = '3M' AND Q.QUADRO = '1' ORDER BY 2, 3");

    // VIII-M's shares -> IV-M A: one item per share of the biofuel, with its
    // percentage of the second month before (days 1 to 5) or of the month
    // before (from day 6)
    std::map<std::pair<QString, bool>, QStringList> partes;  // biofuel, first days -> "origin|state|share"
    for (const QString& l : Mostra("SELECT PRODUTO, ORIGEMPR, UF, CAST(PROPMESSEG AS NUMERIC(8,4)), "
                                   "CAST(PROPMESANT AS NUMERIC(8,4)) FROM TBA8MQ22 WHERE MESANO = :M")) {
        const QStringList c = l.split(u'|');
        for (const bool inicio : {true, false})
            partes[{c[0], inicio}] << c[1] + u'|' + c[2] + u'|'
                                          + FloatToStrPonto(4, StrToFloatDecimal(c[inicio ? 3 : 4]));
    }
    std::map<std::tuple<QString, QString, QString>, double> diferencas;  // product, origin, destination
    QList<bool> metades;
    for (const QString& l : Mostra("SELECT PRODUTO, EXTRACT(DAY FROM DTEMISSAO), DETALHE FROM TBA4MAQ1D "
                                   "WHERE MESANO = :M")) {
        const QString produto = l.section(u'|', 0, 0);
        const bool inicio = l.section(u'|', 1, 1).toInt() <= 5;
        metades << inicio;
        QStringList lidas;
        for (const QStringList& f : Itens(l.section(u'|', 2), 13)) {
            lidas << f[1] + u'|' + f[2] + u'|' + f[0];
            diferencas[{produto, f[2], f[7]}] += StrToFloatDecimal(f[12]);
        }
        lidas.sort();
        QStringList esperadas = partes[{produto == "DSL" ? "B00" : "AEA", inicio}];
        esperadas.sort();
        EXPECT_EQ(lidas, esperadas) << produto.toStdString();
    }
    EXPECT_TRUE(metades.contains(true) && metades.contains(false));
    // IV-M A -> V-M A: the positive sums of the differences per pair of states
    QStringList somas;
    for (const auto& [par, soma] : diferencas)
        if (soma > 0.005)
            somas << std::get<0>(par) + u'|' + std::get<1>(par) + u'|' + std::get<2>(par) + u'|'
                         + FloatToStrPonto(2, soma);
    somas.sort();
    EXPECT_FALSE(somas.isEmpty());
    EXPECT_EQ(Mostra("SELECT H.PRODUTO, H.UFORIGEM, H.UFDESTINO, CAST(Q.VLRQ2 AS VARCHAR(20)) FROM TBHEADER H "
                     "JOIN TBA5MAQ123 Q ON Q.MESANO = H.MESANO AND Q.ID = H.ID WHERE H.MESANO = :M "
                     "ORDER BY 1, 2, 3"),
              somas);

    // I-M's gasoline rate -> IV-M B
    Confere("SELECT CAST(MEDPOND AS NUMERIC(10,4)) FROM TBA1MQ1 WHERE MESANO = :M AND PRODUTO = 'GSL'",
            "SELECT DISTINCT CAST(ALIQADREM AS NUMERIC(10,4)) FROM TBA4MBQ1D WHERE MESANO = :M");
    // IV-M B -> V-M B: the sums of each receipt instance
    Confere("SELECT H.UFORIGEM, CAST(SUM(D.QTD) AS VARCHAR(20)), CAST(SUM(D.VLRICMSREP) AS VARCHAR(20)) "
            "FROM TBHEADER H JOIN TBA4MBQ1D D ON D.MESANO = H.MESANO AND D.ID = H.ID "
            "WHERE H.MESANO = :M AND H.ANEXO = '4MB' GROUP BY H.UFORIGEM ORDER BY 1",
            "SELECT H.UFORIGEM, CAST(Q.QTDTOTAL AS VARCHAR(20)), CAST(Q.VLRICMS AS VARCHAR(20)) "
            "FROM TBHEADER H JOIN TBA5MBQ3 Q ON Q.MESANO = H.MESANO AND Q.ID = H.ID "
            "WHERE H.MESANO = :M AND H.ANEXO = '5MB' ORDER BY 1");

    // IX-M's shares of the parts and of the origin states -> X-M: the P
    // item first, then one item per national and per imported origin of
    // quadro 3.2; the parts by the mean up to 09/2023, later by the second
    // month before (days 1 to 5) or the month before; the states by the
    // second month before or the month before
    const bool media = CompararMesAno(Mes, "092023") != 1;
    const QStringList q2 = Mostra("SELECT CAST(MEDIATRIP AS NUMERIC(15,4)), CAST(MEDIATRIN AS NUMERIC(15,4)), "
                                  "CAST(MEDIATRII AS NUMERIC(15,4)), CAST(PROP2P AS NUMERIC(15,4)), "
                                  "CAST(PROP2N AS NUMERIC(15,4)), CAST(PROP2I AS NUMERIC(15,4)), "
                                  "CAST(PROP1P AS NUMERIC(15,4)), CAST(PROP1N AS NUMERIC(15,4)), "
                                  "CAST(PROP1I AS NUMERIC(15,4)) FROM TBA9MQ2 WHERE MESANO = :M");
    ASSERT_EQ(q2.size(), 1);
    const QStringList partes9 = q2[0].split(u'|');
    const auto parte = [&](int p, bool inicio) {  // p: 0 P, 1 N, 2 I
        return FloatToStrPonto(4, StrToFloatDecimal(partes9[media ? p : inicio ? 3 + p : 6 + p]));
    };
    const int campos = CompararMesAno(Mes, "052025") == -1 ? 12 : 14;
    std::map<QString, double> devidosOrigem, devidosDestino, ajustes;  // "origin|destination"
    const QStringList linhasX = Mostra("SELECT EXTRACT(DAY FROM DTEMISSAO), DETALHE FROM TBA10MQ1D WHERE MESANO = :M");
    EXPECT_EQ(linhasX.size(), 2);
    for (const QString& l : linhasX) {
        const bool inicio = l.section(u'|', 0, 0).toInt() <= 5;
        QStringList esperados {"P|" + parte(0, inicio) + "|MG|100.0000"};
        for (const QString& o : Mostra(QStringLiteral("SELECT ORIGEMPR, UF, CAST(%1 AS NUMERIC(8,4)) FROM TBA9MQ32 "
                                                      "WHERE MESANO = :M ORDER BY ORIGEMPR, UF")
                                           .arg(inicio ? "PROPMESSEG" : "PROPMESANT"))) {
            const QStringList c = o.split(u'|');
            const bool nacional = c[0] == "0";
            esperados << QString(nacional ? "N" : "I") + u'|' + parte(nacional ? 1 : 2, inicio) + u'|' + c[1] + u'|'
                             + FloatToStrPonto(4, StrToFloatDecimal(c[2]));
        }
        QStringList lidos;
        for (const QStringList& f : Itens(l.section(u'|', 1), campos)) {
            lidos << QStringList {f[0], f[1], f[2], f[3]}.join(u'|');
            const QString par = f[2] + u'|' + f[7];
            devidosOrigem[par] += StrToFloatDecimal(f[10]);
            devidosDestino[par] += StrToFloatDecimal(f[11]);
            if (campos == 14)
                ajustes[par] += StrToFloatDecimal(f[13]);
        }
        EXPECT_EQ(lidos, esperados);
    }
    // X-M -> XI-M: the sums of the amounts owed per pair, where positive
    QStringList devidos;
    for (const auto& [par, origem] : devidosOrigem)
        if (origem + devidosDestino[par] > 0.005)
            devidos << par + u'|' + FloatToStrPonto(2, origem) + u'|' + FloatToStrPonto(2, devidosDestino[par]);
    EXPECT_FALSE(devidos.isEmpty());
    EXPECT_EQ(Mostra("SELECT UFORIGEM, UFDESTINO, CAST(VLRQ21 AS VARCHAR(20)), CAST(VLRQ22 AS VARCHAR(20)) "
                     "FROM TBA11MQ123 WHERE MESANO = :M ORDER BY UFORIGEM, UFDESTINO"),
              devidos);
    // X-M -> XI-M-AJ: the sums of the adjustments per pair, where positive
    QStringList ajustados;
    for (const auto& [par, ajuste] : ajustes)
        if (ajuste > 0.005)
            ajustados << par + u'|' + FloatToStrPonto(2, ajuste);
    EXPECT_EQ(ajustados.isEmpty(), campos == 12);
    EXPECT_EQ(Mostra("SELECT UFORIGEM, UFDESTINO, CAST(VLRICMSAJU AS VARCHAR(20)) FROM TBA11MAJQ12 "
                     "WHERE MESANO = :M ORDER BY UFORIGEM, UFDESTINO"),
              ajustados);
}

// The month after, without movement of its own, reads what the month wrote
// into the informant's database: the opening stocks, the biofuel and gas
// closing stocks by origin state, the gas entry shares.
TEST_F(TMesCombinadoTeste, MesSeguinteLeOQueOMesGravou)
{
    ASSERT_EQ(GeraMes(), TResultadoGeracao::Gerado) << Roteiro.Textos().join(" | ").toStdString();
    const QString agosto = Mes;
    const QStringList fechamento8M = Mostra("SELECT PRODUTO, UF, ORIGEMPR, CAST(QTDEF AS VARCHAR(20)) FROM TBA8MQ21 "
                                            "WHERE MESANO = :M AND QTDEF <> 0");
    const QStringList fechamento9M =
        Mostra("SELECT UF, ORIGEMPR, CAST(QTDEF AS VARCHAR(20)) FROM TBA9MQ31 WHERE MESANO = :M ORDER BY 1, 2");
    const QStringList estoques = Mostra("SELECT PRODUTO, CAST(QTDAEF AS VARCHAR(20)) FROM TBA1MQ1 WHERE MESANO = :M "
                                        "ORDER BY 1");
    Mes = "092023";
    Roteiro.Limpa();
    ASSERT_EQ(GeraMes(), TResultadoGeracao::Gerado) << Roteiro.Textos().join(" | ").toStdString();
    // the stocks and their split by supplier were accepted
    EXPECT_EQ(Roteiro.Textos().size(), 1) << Roteiro.Textos().join(" | ").toStdString();

    // I-M opens with August's closing A part
    EXPECT_EQ(estoques, (QStringList {"DSL|5280.000", "DSM|300.000", "GSL|1270.000"}));
    EXPECT_EQ(Mostra("SELECT PRODUTO, CAST(QTDEI AS VARCHAR(20)) FROM TBA1MQ1 WHERE MESANO = :M ORDER BY 1"), estoques);
    // VIII-M and IX-M open by origin state with August's closing by origin
    // state, there being no percentages of August. Biodiesel: SP's 720
    EXPECT_EQ(fechamento8M, QStringList {"B00|SP|0|720.000"});
    EXPECT_EQ(Mostra("SELECT PRODUTO, UF, ORIGEMPR, CAST(QTDEI AS VARCHAR(20)) FROM TBA8MQ21 WHERE MESANO = :M "
                     "AND QTDEI <> 0"),
              fechamento8M);
    // gas: SP 90 national and RJ 30 imported of the 300 left
    EXPECT_EQ(fechamento9M, (QStringList {"RJ|1|30.000", "SP|0|90.000"}));
    EXPECT_EQ(Mostra("SELECT UF, ORIGEMPR, CAST(QTDEI AS VARCHAR(20)) FROM TBA9MQ31 WHERE MESANO = :M ORDER BY 1, 2"),
              fechamento9M);
    EXPECT_EQ(Mostra("SELECT QTDEI FROM TBA9MQ1 WHERE MESANO = :M"), QStringList {"300"});
    // the month before's shares: August's own entries, 60 / 30 / 10, shown
    // beside the mean of July, June and May (50 / 37.5 / 12.5)
    EXPECT_EQ(Mostra("SELECT MESANO1, QTD1, PROP1P, PROP1N, PROP1I, MEDIATRIP, MEDIATRIN, MEDIATRII FROM TBA9MQ2 "
                     "WHERE MESANO = :M"),
              QStringList {"082023|1000|60|30|10|50|37,5|12,5"});
    // and the origin shares of August, from its quadro 3.1
    EXPECT_EQ(Mostra("SELECT UF, ORIGEMPR, PROPMESSEG, PROPMESANT FROM TBA9MQ32 WHERE MESANO = :M ORDER BY 2, 1"),
              (QStringList {"SP|0|100|100", "RJ|1|100|100"}));
}

// The gas of the month placed in 05/2025.
class TMesMaio2025Teste : public TMesCombinadoTeste {
protected:
    QString MesTeste() const override { return QStringLiteral("052025"); }
};

TEST_F(TMesMaio2025Teste, ItensDaSegundaDisposicaoEAjustePorParDeEstados)
{
    ASSERT_EQ(GeraMes(), TResultadoGeracao::Gerado) << Roteiro.Textos().join(" | ").toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0032"));
    // X-M at 1.4 to the station in BA on day 10, by April's shares of the
    // parts (40 / 40 / 20) and April's origins (SP 100 %, RJ 100 %):
    //   N from SP: 120 litres, 168.00; SP producing, BA not: 38.89 / 61.11,
    //     charged at origin 66.67: adjustment 27.78 % = 46.6704, owed to BA
    //     102.6648 - 46.6704 = 55.9944
    //   I through RJ: 60 litres, 84.00; 22.22 charged and owed: to BA 65.3352
    EXPECT_EQ(Mostra("SELECT DETALHE FROM TBA10MQ1D WHERE MESANO = :M AND NUMNF = '22'"),
              QStringList {"P|40.0000|MG|100.0000|120.000|1.4000|168.00|BA|0.0000|100.0000|0.00|168.00|0.0000|0.00@"
                           "N|40.0000|PR|0.0000|0.000|1.4000|0.00|BA|38.8900|61.1100|0.00|0.00|66.6700|0.00@"
                           "N|40.0000|SP|100.0000|120.000|1.4000|168.00|BA|38.8900|61.1100|0.00|55.99|66.6700|46.67@"
                           "I|20.0000|RJ|100.0000|60.000|1.4000|84.00|BA|22.2200|77.7800|0.00|65.34|22.2200|0.00"});
    // to RJ on day 5, by March's shares (60 / 30 / 10): between producing
    // states nothing is adjusted
    EXPECT_EQ(Mostra("SELECT UFORIGEM, UFDESTINO, VLRQ21, VLRQ22 FROM TBA11MQ123 WHERE MESANO = :M AND UFDESTINO = 'RJ' "
                     "ORDER BY ID"),
              (QStringList {"MG|RJ|0|336", "PR|RJ|0|11,2", "RJ|RJ|0|43,56", "SP|RJ|0|44,8"}));
    EXPECT_EQ(Mostra("SELECT ID, UFORIGEM, UFDESTINO, VLRICMSAJU FROM TBA11MAJQ12 WHERE MESANO = :M"),
              QStringList {"0032|SP|BA|46,67"});
    // IX-M's exits by the month before's shares of the parts
    EXPECT_EQ(Mostra("SELECT UF, QTD, QTDP, QTDN, QTDI FROM TBA9MQ5 WHERE MESANO = :M ORDER BY UF"),
              (QStringList {"BA|300|120|120|60", "RJ|400|160|160|80"}));
}

// A cancel confirmed while a step works ends the run: nothing of the month
// is copied, no declaration file is written, the work database goes.
TEST_F(TMesCombinadoTeste, CancelamentoNaoCopiaNemGeraArquivos)
{
    const QDate fimMes = FimMes();
    const struct {
        const char* Passo;    // the step's status text: the Cancel comes in its first progress window
        const char* Janela;   // that window
        QStringList Estoques; // closing stocks written before the cancel (they stay)
    } casos[] = {
        {"Gerar Anexo I-M", "Gravando TBA1MQ3H", {"OCB|600"}},
        {"Gerar Anexo IV-M", "Gravando TBA4MAQ1H", {"AEA|0", "B00|720", "DSL|5280", "DSM|300", "GSL|1270", "OCB|600"}},
        {"Gerar Anexo X-M", "Anexo X-M : UF Destino: BA",
         {"AEA|0", "B00|720", "DSL|5280", "DSM|300", "GPN|300", "GSL|1270", "OCB|600"}},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TBEST WHERE DTESTOQUE = :D", {{"D", fimMes}});
        Roteiro.Limpa();
        Status.clear();
        EXPECT_EQ(GeraMes(c.Passo), TResultadoGeracao::Cancelado) << c.Passo;
        EXPECT_EQ(Roteiro.Textos(), QStringList {"Cancela este processamento?"}) << c.Passo;
        const QStringList janelas = Roteiro.Progresso.filter(QRegularExpression("^caption:"));
        EXPECT_EQ(janelas.last(), QStringLiteral("caption:") + c.Janela) << c.Passo;
        // no later step began
        EXPECT_EQ(Status.filter(QRegularExpression("^Gerar Anexo")).last(), c.Passo) << c.Passo;
        EXPECT_EQ(Status.count(c.Passo), 1) << c.Passo;

        for (const char* tabela : ArrayOfTabAnexo)
            EXPECT_EQ(Mostra(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MESANO = :M").arg(tabela)),
                      QStringList {"0"})
                << c.Passo << " " << tabela;
        EXPECT_EQ(ArquivosDoMes(), QStringList()) << c.Passo;
        EXPECT_FALSE(QFileInfo::exists(Geracao->ArquivoTemp())) << c.Passo;
        EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D ORDER BY PRODUTO",
                         {{"D", fimMes}}),
                  c.Estoques)
            << c.Passo;
    }
}
