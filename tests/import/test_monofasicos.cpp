// The monophasic products: the split of a quantity into its fossil (A) and
// biofuel (B) parts, the parts each product carries, and the checks of
// records 45 and 47 (ad-rem rate range, ICMS of the parts, proportions and
// percentages by state of origin), each a table of lines and the
// irregularities they draw (position|content|description); then what the
// save of both records writes.

#include "ImpTeste.h"

#include "QNClaCon.h"
#include "QNClaReg.h"
#include "QNClaTab.h"
#include "QNClaVal.h"
#include "QNString.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

namespace {

struct TCaso {
    QString Linha;
    QStringList Esperadas;
};

// "pos|content|" + the ICMS comparison text.
QString Icms(const char* pos, const char* conteudo, double informado, double calculado)
{
    return QString::fromLatin1(pos) + u'|' + QString::fromLatin1(conteudo) + u'|'
           + MsgIcmsInformadoCalculado(informado, calculado);
}

QString Faixa(const char* pos, const char* conteudo, double menor, double maior)
{
    return QString::fromLatin1(pos) + u'|' + QString::fromLatin1(conteudo) + u'|' + MsgFaixaAliqAdRem(menor, maior);
}

} // namespace

class TMonofasicoTeste : public TImpTeste {
protected:
    // The irregularities one line draws in the critique of a file that is
    // otherwise clean; the frame's lines about the order of the types are
    // left out.
    QStringList Checa(const QString& linha)
    {
        GravaArquivo(ComMoldura({linha}));
        Relatorio.clear();
        TImportacaoCTB imp(Param);
        imp.CriaRegistros();
        imp.CriticaArquivo();
        QStringList r = Resumos();
        r.removeAll(QStringLiteral("--|Registro|Tipo de Registro fora de Ordem"));
        return r;
    }

    void Confere(const QList<TCaso>& casos)
    {
        for (const TCaso& c : casos)
            EXPECT_EQ(Checa(c.Linha), c.Esperadas) << qPrintable(c.Linha);
    }

    qint64 Escalado(const QString& sql, int casas)
    {
        TFBQuery q(Banco.GetConnection());
        q.Open(sql);
        const qint64 v = q.IsEmpty() ? -1 : q.Fields(0).AsEscalado(casas);
        q.Close();
        return v;
    }
};

// ---------------------------------------------------------------- A and B parts

TEST_F(TMonofasicoTeste, PartesAEBPorClasseDeProduto)
{
    // Shares of the reference tables: biodiesel 10 %, anhydrous ethanol 27 %
    // in common and 25 % in premium gasoline.
    TClaTab tab(&BancoTab);
    const TDateTime dia = EncodeDate(2016, 1, 15);
    const double q = 1000;
    const double p = 0.10, lc = 0.27, lp = 0.25;
    struct TParte {
        const char* Codigo;
        double A, B;
    } casos[] = {
        {"420105001", q, q * p / (1 - p)},    // diesel A: 1000 and 111.11...
        {"420107001", q, q * p / (1 - p)},    // diesel C S10 counts as diesel A
        {"420201001", q, 0},                  // marine diesel
        {"820101001", 0, q},                  // biodiesel B100
        {"820101012", q * (1 - p), q * p},    // diesel B: 900 and 100
        {"320101001", q, q * lc / (1 - lc)},  // gasoline A common
        {"320101002", q, q * lp / (1 - lp)},  // gasoline A premium
        {"320201001", q, 0},                  // aviation gasoline
        {"320102002", q * (1 - lc), q * lc},  // gasoline C common
        {"320102005", q * (1 - lp), q * lp},  // gasoline C premium
        {"810102004", 0, q},                  // anhydrous ethanol
    };
    for (const TParte& c : casos) {
        double a = -1, b = -1;
        TClaVal::CalcQtdAB45(QString::fromLatin1(c.Codigo), dia, q, a, b, &tab);
        EXPECT_DOUBLE_EQ(a, c.A) << c.Codigo;
        EXPECT_DOUBLE_EQ(b, c.B) << c.Codigo;
    }
    double a = 0, b = 0;
    TClaVal::CalcQtdAB45(QStringLiteral("420105001"), dia, q, a, b, &tab);
    EXPECT_EQ(FormatFloat(QStringLiteral("0.000000"), b), QStringLiteral("111,111111"));  // not rounded

    // An unknown code, or one with a blank, leaves the outputs as they are.
    for (const char* codigo : {"42010500", " 420105001", "62154"}) {
        a = -1, b = -2;
        TClaVal::CalcQtdAB45(QString::fromLatin1(codigo), dia, q, a, b, &tab);
        EXPECT_EQ(a, -1) << codigo;
        EXPECT_EQ(b, -2) << codigo;
    }

    // Before the first share: diesel A has no part B, blends are all part A.
    const TDateTime antes = EncodeDate(2015, 1, 10);
    for (const char* codigo : {"420105001", "820101012", "320102002", "320101002"}) {
        a = -1, b = -1;
        TClaVal::CalcQtdAB45(QString::fromLatin1(codigo), antes, q, a, b, &tab);
        EXPECT_EQ(a, q) << codigo;
        EXPECT_EQ(b, 0) << codigo;
    }

    // A share of 100 % leaves no fuel to blend it into: no part B, never
    // a division by zero.
    ASSERT_TRUE(BancoTab.RunSql(QStringLiteral("INSERT INTO TBPBX (PRODUTO, DTINICIO, DTFIM, PERCBX) "
                                               "VALUES ('DSL', '2020-01-01', '2020-12-31', 100)")));
    tab.Reinicia();
    const TDateTime cem = EncodeDate(2020, 6, 1);
    TClaVal::CalcQtdAB45(QStringLiteral("420105001"), cem, q, a, b, &tab);
    EXPECT_EQ(a, q);
    EXPECT_EQ(b, 0);
    TClaVal::CalcQtdAB45(QStringLiteral("820101012"), cem, q, a, b, &tab);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, q);

    // Without lookups of its own it reads the program-wide reference tables.
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(Arvore.Raiz() + QStringLiteral("gst.fdb")));
    a = b = 0;
    TClaVal::CalcQtdAB45(QStringLiteral("820101012"), dia, q, a, b);
    EXPECT_DOUBLE_EQ(b, 100);
    ClaCon->FGST->Close();
}

TEST_F(TMonofasicoTeste, PartesAEBPorGrupoDeProduto)
{
    TClaTab tab(&BancoTab);
    const TDateTime dia = EncodeDate(2016, 1, 15);
    const double q = 500;
    struct TParte {
        const char* Grupo;
        double A, B;
    } casos[] = {
        {"DSL", q, q * 0.1 / 0.9},   {"DSM", q, 0},
        {"BXD", q * 0.9, q * 0.1},   {"B00", 0, q},
        {"GSV", q, 0},               {"GSP", q, q * 0.25 / 0.75},
        {"GCP", q * 0.75, q * 0.25}, {"AEA", 0, q},
        {"GSC", q * 0.73, q * 0.27}, {"GSL", q, q * 0.27 / 0.73},
    };
    for (const TParte& c : casos) {
        double a = -1, b = -1;
        TClaVal::CalcQtdABSigla(QString::fromLatin1(c.Grupo), dia, q, a, b, &tab);
        EXPECT_DOUBLE_EQ(a, c.A) << c.Grupo;
        EXPECT_DOUBLE_EQ(b, c.B) << c.Grupo;
    }
    double a = 7, b = 8;
    TClaVal::CalcQtdABSigla(QStringLiteral("XYZ"), dia, q, a, b, &tab);
    TClaVal::CalcQtdABSigla(QStringLiteral("dsl"), dia, q, a, b, &tab);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
}

TEST_F(TMonofasicoTeste, PartesDeCadaProdutoEPercentuaisNasEntradas)
{
    struct TCaso {
        const char* Codigo;
        bool A, B, PercNaEntrada;
    } casos[] = {
        {"420102004", true, true, false},   // diesel A
        {"420301002", true, false, false},  // other diesel
        {"820101001", false, true, true},   // biodiesel B100
        {"820101026", true, true, true},    // diesel B
        {"320101001", true, true, false},   // gasoline A common
        {"320101002", true, true, false},   // gasoline A premium
        {"320201001", true, false, false},  // aviation gasoline
        {"320103002", true, true, true},    // gasoline C common
        {"320102003", true, true, true},    // gasoline C premium
        {"810102003", false, true, true},   // anhydrous ethanol
        {"42010500", false, false, false},
        {"210203001", false, false, false},
    };
    for (const TCaso& c : casos) {
        for (const char* cfop : {"1652", "2652", "5652", "6667", "165A", "", "1.65"}) {
            bool perc = true, a = true, b = true;
            TClaVal::GetABPerc45(QString::fromLatin1(c.Codigo), QString::fromLatin1(cfop), perc, a, b);
            const bool entrada = cfop[0] == '1' || cfop[0] == '2';
            const bool inteiro = QString::fromLatin1(cfop).size() == 4 && IsNumerico(QString::fromLatin1(cfop));
            EXPECT_EQ(a, c.A) << c.Codigo << " " << cfop;
            EXPECT_EQ(b, c.B) << c.Codigo << " " << cfop;
            EXPECT_EQ(perc, c.PercNaEntrada && entrada && inteiro) << c.Codigo << " " << cfop;
        }
    }

    // The product tables, code by code and exactly.
    for (const auto& p : ArrayOfProdutoReg45) {
        EXPECT_TRUE(TClaVal::IsProdReg45(QString::fromUtf8(p[0]))) << p[0];
        EXPECT_FALSE(TClaVal::IsProdReg47(QString::fromUtf8(p[0]))) << p[0];
    }
    for (const auto& p : ArrayOfProdutoReg47) {
        EXPECT_TRUE(TClaVal::IsProdReg47(QString::fromUtf8(p[0]))) << p[0];
        EXPECT_FALSE(TClaVal::IsProdReg45(QString::fromUtf8(p[0]))) << p[0];
    }
    for (const char* codigo : {"42010500", " 420105001", "420105001 ", "", "21020300"}) {
        EXPECT_FALSE(TClaVal::IsProdReg45(QString::fromLatin1(codigo))) << codigo;
        EXPECT_FALSE(TClaVal::IsProdReg47(QString::fromLatin1(codigo))) << codigo;
    }
}

TEST(TToleranciaTeste, DiferencaIgualAToleranciaPassa)
{
    // 33.36 - 33.33 is 0.0300000000000011 in binary: still the tolerance.
    EXPECT_FALSE(TClaVal::ForaDaTolerancia(33.36, 33.33, 0.03));
    EXPECT_FALSE(TClaVal::ForaDaTolerancia(33.30, 33.33, 0.03));
    EXPECT_TRUE(TClaVal::ForaDaTolerancia(33.37, 33.33, 0.03));
    EXPECT_FALSE(TClaVal::ForaDaTolerancia(99.99, 100, 0.01));
    EXPECT_TRUE(TClaVal::ForaDaTolerancia(99.98, 100, 0.01));
    EXPECT_FALSE(TClaVal::ForaDaTolerancia(1234567.89, 1234567.86, 0.03));
    EXPECT_TRUE(TClaVal::ForaDaTolerancia(1234567.90, 1234567.86, 0.03));
}

// ---------------------------------------------------------------- record 45

TEST_F(TMonofasicoTeste, Registro45)
{
    const QString venda6667 = Troca(L45, 10, QStringLiteral("6667"));
    Confere({
        {L45, {}},
        // state of consumption, read only for 6667
        {venda6667, {QStringLiteral("25||UF de consumo requerida")}},
        {venda6667 + QStringLiteral(",XX"), {QStringLiteral("25|XX|UF inválida ou requerida")}},
        {venda6667 + QStringLiteral(",RJ"), {}},
        {L45 + QStringLiteral(",XX"), {}},
        // the fields shared with the other invoices
        {Troca(L45, 2, QStringLiteral("012000")), {QStringLiteral("02|012000|Ano Inválido (menor que 2001)")}},
        {Troca(L45, 2, QStringLiteral("012001")), {}},
        {Troca(L45, 3, QString()), {QStringLiteral("03||CNPJ/CPF requerido "), QStringLiteral("03||CNPJ/CPF Inválido")}},
        {Troca(L45, 4, QStringLiteral("110042490001")), {QStringLiteral("04|110042490001|IE SP inválida")}},
        {Troca(L45, 7, QString()), {QStringLiteral("07||Modelo requerido")}},
        {Troca(L45, 9, QStringLiteral("12A")), {QStringLiteral("09|00000012A|Conteúdo não numérico")}},
        {Troca(L45, 10, QStringLiteral("9999")), {QStringLiteral("10|9999|CFOP inválido")}},
        {Troca(L45, 10, QStringLiteral("6664")), {QStringLiteral("10|6664|CFOP de Armazenamento inválido")}},
        {Troca(L45, 11, QStringLiteral("3")), {}},
        {Troca(L45, 11, QStringLiteral("9")), {}},
        {Troca(L45, 11, QStringLiteral("5")), {QStringLiteral("11|5|Tipo do Frete inválido")}},
        {Troca(L45, 11, QString()), {QStringLiteral("11||Tipo do Frete"), QStringLiteral("11||Tipo do Frete inválido")}},
        {Troca(L45, 12, QStringLiteral("1234")), {QStringLiteral("12|1234|Tamanho CNPJ/CPF Inválido")}},
        {Troca(L45, 13, QStringLiteral("XX")), {QStringLiteral("13|XX|UF do frete Inválido")}},
        {Troca(Troca(Troca(L45, 14, QStringLiteral("????????")), 15, QStringLiteral("x")), 16, QStringLiteral("y")), {}},
        // product: an unknown one has no parts and no ad-rem rate
        {Troca(L45, 17, QStringLiteral("42010500")),
         {QStringLiteral("17|42010500|Produto Inválido."), Faixa("21", "1.0000", 0, 0)}},
        {Troca(L45, 17, QStringLiteral("62154")), {QStringLiteral("17|62154|Produto Inválido."), Faixa("21", "1.0000", 0, 0)}},
        {Troca(L45, 17, QString()),
         {QStringLiteral("17||Código do Produto requerido"), QStringLiteral("17||Produto Inválido."),
          Faixa("21", "1.0000", 0, 0)}},
        // quantity; the parts of the file are ignored
        {Troca(L45, 18, QStringLiteral("0.000")),
         {QStringLiteral("18|0.000|Quantidade do Produto requerida."), Icms("22", "900.00", 900, 0),
          Icms("23", "100.00", 100, 0)}},
        {Troca(L45, 18, QStringLiteral("1.2.3")),
         {QStringLiteral("18|1.2.3|Conteúdo não numérico"), Icms("22", "900.00", 900, 0), Icms("23", "100.00", 100, 0)}},
        {Troca(Troca(L45, 19, QStringLiteral("ABC")), 20, QStringLiteral("-1")), {}},
        // ad-rem rate
        {Troca(L45, 21, QStringLiteral("0")),
         {QStringLiteral("21|0|Valor da Alíquota Ad Rem."), Faixa("21", "0", 1, 1), Icms("22", "900.00", 900, 0),
          Icms("23", "100.00", 100, 0)}},
        // ICMS of part A
        {Troca(L45, 22, QString()),
         {QStringLiteral("22|0|Valor do ICMS sobre a Gas A ou Diesel A requerido."), Icms("22", "0", 0, 900)}},
        {Troca(L45, 22, QStringLiteral("9.9.9")),
         {QStringLiteral("22|9.9.9|Conteúdo não numérico"), Icms("22", "9.9.9", 0, 900)}},
        {Troca(L45, 22, QStringLiteral("900.03")), {}},
        {Troca(L45, 22, QStringLiteral("899.96")), {Icms("22", "899.96", 899.96, 900)}},
        // ICMS of part B
        {Troca(L45, 23, QStringLiteral("0")), {QStringLiteral("23|0|Valor do ICMS sobre Etanol Anidro ou Biodiesel")}},
        {Troca(L45, 23, QStringLiteral("x")), {QStringLiteral("23|x|Conteúdo não numérico")}},
        {Troca(L45, 23, QStringLiteral("100.04")), {Icms("23", "100.04", 100.04, 100)}},
        // ICMS informed flag
        {Troca(L45, 24, QStringLiteral("0")), {}},
        {Troca(L45, 24, QString()), {QStringLiteral("24|99|Conteúdo inválido.")}},
        {Troca(L45, 24, QStringLiteral("2")), {QStringLiteral("24|2|Conteúdo inválido.")}},
        {Troca(L45, 24, QStringLiteral("A")),
         {QStringLiteral("24|A|Conteúdo não numérico"), QStringLiteral("24|A|Conteúdo inválido.")}},
    });

    // The comparison shows the informed value as informed.
    EXPECT_EQ(Checa(Troca(L45, 23, QStringLiteral("100.04"))),
              QStringList {QStringLiteral("23|100.04|ICMS Informado:         100,04  Calculado:         100,00")});
}

TEST_F(TMonofasicoTeste, Registro45FaixaDaAliquotaAdRem)
{
    // Diesel B: 900 of part A and 100 of part B; the ICMS of each part
    // follows the rate. Rates: 1.0 up to 31/03/2016, 1.1 after.
    auto linha = [](const char* data, double aliquota) {
        QString l = Troca(L45, 6, QString::fromLatin1(data));
        l = Troca(l, 21, QString::number(aliquota, 'f', 4));
        l = Troca(l, 22, QString::number(900 * aliquota, 'f', 2));
        return Troca(l, 23, QString::number(100 * aliquota, 'f', 2));
    };
    Confere({
        // first period: its own rate twice
        {linha("20160115", 0.9), {}},
        {linha("20160115", 1.1), {}},
        {linha("20160115", 1.15), {Faixa("21", "1.1500", 1, 1)}},
        {linha("20160331", 0.85), {Faixa("21", "0.8500", 1, 1)}},
        // second period: from the rate before to its own
        {linha("20160401", 0.9), {}},
        {linha("20160415", 1.15), {}},
        {linha("20160415", 1.2), {}},
        {linha("20160415", 1.25), {Faixa("21", "1.2500", 1, 1.1)}},
    });
    EXPECT_EQ(Checa(linha("20160415", 1.25)),
              QStringList {QStringLiteral("21|1.2500|Alíqutoa Ad Rem deve estar entre 1,0000 e 1,1000")});
}

TEST_F(TMonofasicoTeste, Registro45IcmsDasPartes)
{
    auto nota = [](const char* produto, const char* qtd, const char* icmsA, const char* icmsB) {
        return Troca(Troca(Troca(Troca(L45, 17, QString::fromLatin1(produto)), 18, QString::fromLatin1(qtd)), 22,
                           QString::fromLatin1(icmsA)),
                     23, QString::fromLatin1(icmsB));
    };
    Confere({
        // Diesel A 900: part B 100, of which the B part of the rate is 0.3333:
        // 33.33, accepted within 0.03 on either side.
        {nota("420105001", "900", "900.00", "33.36"), {}},
        {nota("420105001", "900", "900.00", "33.30"), {}},
        {nota("420105001", "900", "900.00", "33.37"), {Icms("23", "33.37", 33.37, 33.33)}},
        {nota("420105001", "900", "900.00", "33.29"), {Icms("23", "33.29", 33.29, 33.33)}},
        // Biodiesel B100 carries part B only, at 0.6667 of the rate.
        {nota("820101001", "100", "ABC", "66.70"), {}},
        {nota("820101001", "100", "ABC", "66.71"), {Icms("23", "66.71", 66.71, 66.67)}},
        {nota("820101001", "100", "ABC", "0"), {QStringLiteral("23|0|Valor do ICMS sobre Etanol Anidro ou Biodiesel")}},
        // Anhydrous ethanol: part B without ICMS of its own.
        {nota("810102001", "1000", "x", "0"), {}},
        {nota("810102001", "1000", "x", "1000.00"), {}},
        // Marine diesel: part A only.
        {nota("420201001", "1000", "1000.00", "x"), {}},
        // Gasolines: common and premium shares.
        {nota("320102001", "1000", "730.00", "270.00"), {}},
        {nota("320102005", "1000", "750.00", "250.00"), {}},
        {nota("320101002", "730", "730.00", "243.33"), {}},
        {nota("320201001", "1000", "1000.00", "x"), {}},
    });
}

TEST_F(TMonofasicoTeste, Registro45PercentuaisPorUFDeOrigem)
{
    // Biodiesel B100 bought on an entry CFOP: 1000 of part B, ICMS 666.70.
    const QString e = Troca(Troca(Troca(Troca(L45, 10, QStringLiteral("1652")), 17, QStringLiteral("820101001")), 22,
                                  QStringLiteral("0")),
                            23, QStringLiteral("666.70"));
    Confere({
        {e + QStringLiteral(",,0,SP,60.00,1,EX,40.00"), {}},
        {e + QStringLiteral(",,0,SP,99.99"), {}},  // within 0.01
        {e + QStringLiteral(",,0,SP,60.00,1,EX,39.98"), {QStringLiteral("26|Total=99.98|Total Percentual <> 100.00")}},
        {e + QStringLiteral(",,0,SP,60,1,EX,40.02"), {QStringLiteral("26|Total=100.02|Total Percentual <> 100.00")}},
        // no triples
        {e, {QStringLiteral("26|24 campos CFOP:1652|Campos Percentuais não encontrado.")}},
        {e + u',', {QStringLiteral("26|25 campos CFOP:1652|Campos Percentuais não encontrado.")}},
        {e + QStringLiteral(",,0"), {QStringLiteral("26|Total=0|Total Percentual <> 100.00")}},
        // exits and entry returns give none
        {Troca(e, 10, QStringLiteral("5652")) + QStringLiteral(",,0,SP,10"), {}},
        {Troca(e, 10, QStringLiteral("1662")), {}},
        // a missing percent ends the triples; a last lone origin is ignored
        {e + QStringLiteral(",,0,SP"),
         {QStringLiteral("28||Campo Percentual da UF de Origem não encontrado."),
          QStringLiteral("26|Total=0|Total Percentual <> 100.00")}},
        {e + QStringLiteral(",,0,SP,50,1,EX"),
         {QStringLiteral("31||Campo Percentual da UF de Origem não encontrado."),
          QStringLiteral("26|Total=50|Total Percentual <> 100.00")}},
        {e + QStringLiteral(",,0,SP,100,1"), {}},
        // empty members, a comma as decimal separator, no number, separators
        {e + QStringLiteral(",,,,100"),
         {QStringLiteral("26||Campo Origem do Produto requerido"), QStringLiteral("27||Campo UF de Origem do Produto requerido")}},
        {e + QStringLiteral(",,0,SP,,1,EX,100"), {QStringLiteral("28||Campo Percentual da UF de Origem requerido")}},
        {e + QStringLiteral(",,0,SP,\"60,5\",1,EX,39.5"), {}},
        {e + QStringLiteral(",,0,SP,abc,1,EX,100"), {QStringLiteral("28|abc|Conteúdo não numérico")}},
        {e + QStringLiteral(",,0,S|P,100"), {QStringLiteral("27|S|P|Conteúdo inválido.")}},
        {e + QStringLiteral(",,0,SP,100%40"),
         {QStringLiteral("28|100@|Conteúdo inválido."), QStringLiteral("26|Total=0|Total Percentual <> 100.00")}},
    });
}

// ---------------------------------------------------------------- record 47

TEST_F(TMonofasicoTeste, Registro47)
{
    auto partes = [](const QString& l, const char* p, const char* n, const char* i, const char* ip, const char* in,
                     const char* ii) {
        QString r = l;
        int pos = 19;
        for (const char* v : {p, n, i})
            r = Troca(r, pos++, QString::fromLatin1(v));
        pos = 23;
        for (const char* v : {ip, in, ii})
            r = Troca(r, pos++, QString::fromLatin1(v));
        return r;
    };
    const QString venda6667 = Troca(L47, 10, QStringLiteral("6667"));
    const QString entrada = partes(Troca(L47, 10, QStringLiteral("1652")), "60", "30", "10", "600", "300", "100");
    Confere({
        {L47, {}},
        {L47 + QStringLiteral(",,0,SP,1"), {}},  // triples only on entries
        // the fields shared with record 45
        {Troca(L47, 2, QStringLiteral("012000")), {QStringLiteral("02|012000|Ano Inválido (menor que 2001)")}},
        {Troca(L47, 11, QStringLiteral("5")), {QStringLiteral("11|5|Tipo do Frete inválido")}},
        // product, quantity, rate
        {Troca(L47, 17, QStringLiteral("420105001")),
         {QStringLiteral("17|420105001|Produto Inválido."), Faixa("22", "1.0000", 0, 0)}},
        {Troca(L47, 18, QStringLiteral("0")),
         {QStringLiteral("18|0| Quantidade total do Produto requerida."), Icms("23", "1000.00", 1000, 0)}},
        {Troca(L47, 22, QStringLiteral("0")),
         {QStringLiteral("22|0| Alíquota Ad Rem requerida."), Faixa("22", "0", 1, 1), Icms("23", "1000.00", 1000, 0)}},
        {Troca(Troca(L47, 22, QStringLiteral("1.25")), 23, QStringLiteral("1250")), {Faixa("22", "1.25", 1, 1)}},
        // proportions and the ICMS of each part
        {partes(L47, "50", "30", "19.9", "500", "300", "199"),
         {QStringLiteral("19||Prop. GLP + GLGNn + GLGNi é diferente de 100.0")}},
        {partes(L47, "x", "0", "0", "1000", "0", "0"),
         {QStringLiteral("19|x|Conteúdo não numérico"), QStringLiteral("19||Prop. GLP + GLGNn + GLGNi é diferente de 100.0")}},
        {partes(L47, "100", "0", "0", "1000", "0", "1.2.3"), {QStringLiteral("25|1.2.3|Conteúdo não numérico")}},
        {partes(L47, "60", "30", "10", "600", "299.97", "100"), {}},
        {partes(L47, "60", "30", "10", "600", "300.04", "100"), {Icms("24", "300.04", 300.04, 300)}},
        // a calculated part below 0.01 counts as 0
        {Troca(partes(L47, "99.995", "0.005", "0", "1.00", "0.00", "0"), 18, QStringLiteral("1")), {}},
        {Troca(partes(L47, "99.995", "0.005", "0", "1.00", "0.04", "0"), 18, QStringLiteral("1")),
         {Icms("24", "0.04", 0.04, 0)}},
        // ICMS informed flag
        {Troca(L47, 26, QString()), {QStringLiteral("26||Conteúdo inválido.")}},
        {Troca(L47, 26, QStringLiteral("2")), {QStringLiteral("26|2|Conteúdo inválido.")}},
        // state of consumption: required for 6667, not checked
        {venda6667, {QStringLiteral("27||UF de consumo requerida")}},
        {venda6667 + QStringLiteral(",XX"), {}},
        // origin of the natural-gas parts on entries
        {entrada + QStringLiteral(",,0,SP,100.00,1,EX,100.00"), {}},
        {entrada + QStringLiteral(",,0,SP,50.00,0,RJ,40.00,1,EX,100.00"),
         {QStringLiteral("28|90|Soma GLGNn (%) por UF <> 100.0")}},
        {entrada + QStringLiteral(",,0,SP,\"99,99\",1,EX,100"), {}},
        {entrada + QStringLiteral(",,0,SP,100.00"), {QStringLiteral("28|0|Soma GLGNi (%) por UF <> 100.0")}},
        {entrada,
         {QStringLiteral("28|0|Soma GLGNn (%) por UF <> 100.0"), QStringLiteral("28|0|Soma GLGNi (%) por UF <> 100.0")}},
        {entrada + QStringLiteral(",,0,SP,100,1,EX"),
         {QStringLiteral("33||Campo Percentual da UF de Origem não encontrado."),
          QStringLiteral("28|0|Soma GLGNi (%) por UF <> 100.0")}},
        {entrada + QStringLiteral(",,0,,100,1,EX,"),
         {QStringLiteral("29||Campo UF de Origem do Produto requerido"),
          QStringLiteral("33||Campo Percentual da UF de Origem requerido"),
          QStringLiteral("28|0|Soma GLGNi (%) por UF <> 100.0")}},
        // entry returns read the triples but check no shares; all GLP reads none
        {Troca(entrada, 10, QStringLiteral("1662")), {}},
        {Troca(entrada, 10, QStringLiteral("1662")) + QStringLiteral(",,0,SP"),
         {QStringLiteral("30||Campo Percentual da UF de Origem não encontrado.")}},
        {Troca(L47, 10, QStringLiteral("1652")) + QStringLiteral(",,0,SP"), {}},
    });
}

// ---------------------------------------------------------------- save

TEST_F(TMonofasicoTeste, ListaDeOrigensGuardadaInteira)
{
    // 25 items of 4 % make a list of more than 250 characters: it is stored
    // whole, its line breaks included.
    const QString e = Troca(Troca(Troca(Troca(L45, 10, QStringLiteral("1652")), 17, QStringLiteral("820101001")), 22,
                                  QStringLiteral("0")),
                            23, QStringLiteral("666.70"));
    QStringList itens, campos;
    for (int i = 0; i < 25; ++i) {
        const QString uf = QString::fromLatin1(ArrayOfUF[size_t(i)]);
        itens << QStringLiteral("0|%1|4.0000000000").arg(uf);
        campos << QStringLiteral("0,%1,4.0000000000").arg(uf);
    }
    ASSERT_EQ(Importa(ComMoldura({L20, e + QStringLiteral(",,") + campos.join(u',')})), TResultadoImp::Gravado);
    const QString detalhe = Valor(QStringLiteral("SELECT DETALHE FROM TB45"));
    EXPECT_GT(detalhe.size(), 250);
    EXPECT_EQ(detalhe, itens.join(QStringLiteral("\r\n")));
    QStringList lida;
    StrToLista(detalhe, lida);
    EXPECT_EQ(lida, itens);

    // A list longer than the column is refused, never cut.
    QStringList longa;
    for (int i = 0; i < 55; ++i)
        longa << QStringLiteral("1,EX,1.818181818181818");
    const QString linha = e + QStringLiteral(",,") + longa.join(u',');
    const qsizetype tamanho = 55 * qsizetype(QStringLiteral("1|EX|1.818181818181818").size()) + 54 * 2;
    EXPECT_EQ(Checa(linha), QStringList {QStringLiteral("26|%1 caracteres|Lista de UF de Origem maior que 1024 caracteres")
                                             .arg(tamanho)});
}

TEST_F(TMonofasicoTeste, ReimportacaoSubstituiAsNotasDaChave)
{
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("CREATE INDEX TB45_TESTE_IDX ON TB45 (CNPJ)")));
    const QString nf2 = Troca(L45, 9, QStringLiteral("457"));
    const QString nf47 = Troca(L47, 9, QStringLiteral("790"));
    ASSERT_EQ(Importa(ComMoldura({L20, L45, nf2, L47, nf47})), TResultadoImp::Gravado);
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("UPDATE TB45 SET SERIE = 'a' WHERE NUMNF = '000000457'")));
    EXPECT_EQ(Conta(QStringLiteral("TB45")), 2);
    EXPECT_EQ(Conta(QStringLiteral("TB47")), 2);

    // Same keys (the series in another letter case), one new key each.
    const QString nf2b = Troca(Troca(Troca(Troca(Troca(nf2, 8, QStringLiteral("A")), 18, QStringLiteral("2000")), 22,
                                          QStringLiteral("1800")),
                                    23, QStringLiteral("200")),
                              24, QStringLiteral("0"));
    const QString nf3 = Troca(L45, 9, QStringLiteral("458"));
    const QString nf47b = Troca(Troca(nf47, 18, QStringLiteral("500")), 23, QStringLiteral("500"));
    ASSERT_EQ(Importa(ComMoldura({L20, nf2b, nf3, nf47b})), TResultadoImp::Gravado);
    EXPECT_EQ(Conta(QStringLiteral("TB45")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SERIE || '|' || INFICMS FROM TB45 WHERE NUMNF = '000000457'")),
              QStringLiteral("A|0"));
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDA FROM TB45 WHERE NUMNF = '000000457'"), 3), 1800000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDB FROM TB45 WHERE NUMNF = '000000457'"), 3), 200000);
    EXPECT_EQ(Conta(QStringLiteral("TB47")), 2);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TB47 WHERE NUMNF = '000000790'"), 0), 500);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                                   "WHERE RDB$INDEX_NAME = 'TB45_TESTE_IDX'")),
              QStringLiteral("0"));
}

TEST_F(TMonofasicoTeste, RepetidosEContrapartida)
{
    // The same invoice key twice in each record.
    ASSERT_EQ(Importa(ComMoldura({L20, L45, Troca(L45, 24, QStringLiteral("0")), L47, L47})),
              TResultadoImp::Inconsistente);
    const QString r96(96, u'-');
    const QString cabecalho =
        QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF  Produto");
    EXPECT_EQ(LinhasRelatorio(),
              (QStringList {
                  QString(), QStringLiteral("Registro Tipo 45 Repetidos"), r96, cabecalho, r96,
                  QStringLiteral("45   3          11444777000161  000000456 55 1    15/01/2016  110042490000    SP  820101034"),
                  QStringLiteral("45   4          11444777000161  000000456 55 1    15/01/2016  110042490000    SP  820101034"),
                  QString(), r96, QString(), QStringLiteral("Registro Tipo 47 Repetidos"), r96, cabecalho, r96,
                  QStringLiteral("47   5          11444777000161  000000789 55 1    15/01/2016  110042490000    SP  210203001"),
                  QStringLiteral("47   6          11444777000161  000000789 55 1    15/01/2016  110042490000    SP  210203001"),
                  QString(), r96}));
    EXPECT_EQ(Conta(QStringLiteral("TB45")) + Conta(QStringLiteral("TB47")) + Conta(QStringLiteral("TBFORCLI")), 0);

    // A counterpart of another state that no type-20 line nor the stored
    // parties know; record 47 is not checked, nor the informant's state.
    const QString mg = Troca(Troca(Troca(Troca(L45, 3, QStringLiteral("52998224725")), 4, QStringLiteral("ISENTO")), 5,
                                   QStringLiteral("MG")),
                             9, QStringLiteral("999"));
    ASSERT_EQ(Importa(ComMoldura({L45, mg, L47})), TResultadoImp::Inconsistente);
    EXPECT_EQ(LinhasRelatorio(),
              QStringList {QStringLiteral("2          Reg.45 sem 20 - Cli/Fornec.: CNPJ 11444777000161 IE 110042490000 UF SP")});
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF) VALUES ('11444777000161', '110042490000', 'SP')")));
    EXPECT_EQ(Importa(ComMoldura({L45, mg, L47})), TResultadoImp::Gravado);
    EXPECT_EQ(Conta(QStringLiteral("TB45")), 2);
}
