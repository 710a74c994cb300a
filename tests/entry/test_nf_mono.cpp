// The monophasic invoices headless: register 45 (product flags, A/B split,
// ad rem range, ICMS factors, percentages by state of origin) and register 47
// (proportions, ICMS per part, national and imported percentage sums), the
// save that looks the key up again, Localizar and Excluir.

#include "EntradaTeste.h"
#include "QNEntradaNFMono.h"
#include "QNSysUtils.h"

namespace {

// Fixture for the headless engine. Every abbreviation has one rate for January to March 2024 and
// another for April to December 2024. GPN rises from 1.15 to 1.2; EAC is 0.05 in both.
class TNFMono : public TEntradaTeste {
protected:
    void SetUp() override
    {
        TEntradaTeste::SetUp();
        // two periods of the ad rem rate of each abbreviation
        const struct {
            const char* Sigla;
            double Antes, Depois;
        } aliquotas[] = {{"S10A", 0.95, 1}, {"DSLB", 0.95, 1}, {"B100", 0.95, 1}, {"GSLC", 0.95, 1},
                         {"EAC", 0.05, 0.05}, {"GPN", 1.15, 1.2}};
        for (const auto& a : aliquotas) {
            ExecutaTab(QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES "
                                      "(:P, '2024-01-01', '2024-03-31', :A)"),
                       {{"P", QString::fromLatin1(a.Sigla)}, {"A", a.Antes}});
            ExecutaTab(QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES "
                                      "(:P, '2024-04-01', '2024-12-31', :A)"),
                       {{"P", QString::fromLatin1(a.Sigla)}, {"A", a.Depois}});
        }
    }
    // Answers the search grid with a line of 15/04/2024 of 11444777000161.
    static void Escolhe(TEntradaNFMono& nf, const char* numnf, const char* produto)
    {
        // Localizar gets its key here instead of from a grid: model 55, series 1, the given number
        // and product, the CNPJ and 15/04/2024.
        nf.MostraLocalizar = [=] {
            VarGlobal.SelecionouNF = true;
            VarGlobal.KeyNF = {QStringLiteral("55"), QStringLiteral("1"), QString::fromLatin1(numnf),
                               QStringLiteral("11444777000161"), QString::fromLatin1(produto),
                               DateTimeFromQDate(QDate(2024, 4, 15))};
        };
    }
    // A register-45 line with a good header, the product left.
    void Linha45(TEntradaNF45& nf, const char* produto, const char* cfop = "1102")
    {
        // Inicia resets the form before the header is typed, so the same object can take a new
        // line.
        nf.Inicia();
        Cabecalho(nf, QString::fromLatin1(cfop));
        // The product must be accepted, or the test stops here.
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QString::fromLatin1(produto)));
    }
};

}  // namespace

TEST_F(TNFMono, Registro45SinalizadoresERotulosPeloProduto)
{
    const struct {
        const char* Produto;
        const char* CFOP;
        bool A, B, Perc;
        const char* RotuloA;
        const char* RotuloB;
    } casos[] = {
        {"420105001", "1102", true, true, false, "DSL - ÓLEO DIESEL A", "B00 - BIODIESEL B100"},
        {"820101012", "1102", true, true, true, "DSL - ÓLEO DIESEL A", "B00 - BIODIESEL B100"},
        {"820101012", "5102", true, true, false, "DSL - ÓLEO DIESEL A", "B00 - BIODIESEL B100"},
        {"820101001", "2102", false, true, true, "DSL - ÓLEO DIESEL A", "B00 - BIODIESEL B100"},
        {"810102001", "1102", false, true, true, "GSL - GASOLINA A", "EAC - ETANOL ANIDRO"},
        {"420201001", "1102", true, false, false, "DSL - ÓLEO DIESEL A", "B00 - BIODIESEL B100"},
        {"320201001", "1102", true, false, false, "GSL - GASOLINA A", "EAC - ETANOL ANIDRO"},
        {"320102001", "1102", true, true, true, "GSL - GASOLINA A", "EAC - ETANOL ANIDRO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Produto) + " " + c.CFOP);
        TEntradaNF45 nf;
        Linha45(nf, c.Produto, c.CFOP);
        // The flags and the enabled states agree case by case. 820101012 needs percentages with
        // CFOPs 1102 and 2102 but not with 5102.
        EXPECT_EQ(nf.bGetA, c.A);
        EXPECT_EQ(nf.bGetB, c.B);
        EXPECT_EQ(nf.bGetPerc, c.Perc);
        EXPECT_EQ(nf.CEVlrIcmsA.Habilitado, c.A);
        EXPECT_EQ(nf.CEVlrIcmsB.Habilitado, c.B);
        EXPECT_EQ(nf.ButtonPerc.Habilitado, c.Perc);
        EXPECT_EQ(nf.LabelA.Texto, QString::fromUtf8(c.RotuloA));
        EXPECT_EQ(nf.LabelB.Texto, QString::fromUtf8(c.RotuloB));
    }
    // a CFOP that is empty or no number is no entry
    TEntradaNF45 nf;
    // The CFOP X1 is not a number, so the product is accepted but asks for no percentages.
    nf.Inicia();
    nf.EditCFOP.Texto = QStringLiteral("X1");
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("820101012")));
    EXPECT_FALSE(nf.bGetPerc);
    Roteiro.Limpa();
    // An unknown code is refused with a message.
    EXPECT_FALSE(Digita(nf, nf.EditProduto, QStringLiteral("99999")));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Código de Produto inválido"});
}

TEST_F(TNFMono, Registro45DivideAQuantidadeEmAEB)
{
    // 14 % for DSL and 27 % for GSL. Diesel B of 1000 gives A = 1000 × 0.86 = 860 and B = 140.
    // Gasoline C gives 730 and 270.
    InsereTab(QStringLiteral("TBPBX"), QStringLiteral("DSL"), 14);
    InsereTab(QStringLiteral("TBPAEAC"), QStringLiteral("GSL"), 27);
    const struct {
        const char* Produto;
        double A, B;
    } casos[] = {
        {"820101012", 860, 140},                  // diesel B: A = q (1 - p), B = q p
        {"420105001", 1000, 0.14 * 1000 / 0.86},  // diesel A: B = p q / (1 - p)
        {"320102001", 730, 270},                  // gasoline C
        {"820101001", 0, 1000},                   // biodiesel B100
        {"420201001", 1000, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Produto);
        TEntradaNF45 nf;
        Linha45(nf, c.Produto);
        ASSERT_TRUE(Digita(nf, nf.CEQtd, 1000));
        EXPECT_NEAR(nf.CEQtdA.Valor, c.A, 1e-9);
        EXPECT_NEAR(nf.CEQtdB.Valor, c.B, 1e-9);
    }
    TEntradaNF45 nf;
    Linha45(nf, "820101012");
    Roteiro.Limpa();
    // A zero quantity is refused as missing.
    EXPECT_FALSE(Digita(nf, nf.CEQtd, 0));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Quantidade requerida!"});
}

TEST_F(TNFMono, FaixaDaAliquotaAdRem)
{
    // With the April date the bounds shown are the two periods' rates, 0,9500 and 1,0000. The
    // cases accept 0.10 around them: 0.85 and 1.1 pass, while 0.8499 and 1.1001 fail.
    const QString faixa = QStringLiteral("Alíqutoa Ad Rem deve estar entre 0,9500 e 1,0000");
    const struct {
        double Aliquota;
        QStringList Mensagens;
    } casos[] = {
        {0.85, {}},
        {1.1, {}},
        {0.8499, {faixa}},
        {1.1001, {faixa}},
        {0, {QStringLiteral("Alíqutoa Ad Rem requerida!"), faixa}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Aliquota);
        TEntradaNF45 nf;
        Linha45(nf, "420105001");
        Roteiro.Limpa();
        // Digita succeeds exactly when no message is expected. A zero rate gives two messages:
        // required, then out of range.
        EXPECT_EQ(Digita(nf, nf.CEAliqAdRem, c.Aliquota), c.Mensagens.isEmpty());
        EXPECT_EQ(Roteiro.Textos(), c.Mensagens);
    }
    // a date in the first period takes its rate as both bounds
    TEntradaNF45 nf;
    nf.Inicia();
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("420105001")));
    nf.DateEditEmissao.Texto = QStringLiteral("15/02/2024");
    Roteiro.Limpa();
    // With only the first period, both bounds are 0.95. 1.05 = 0.95 + 0.10 passes and 1.06 fails.
    EXPECT_FALSE(Digita(nf, nf.CEAliqAdRem, 1.06));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Alíqutoa Ad Rem deve estar entre 0,9500 e 0,9500"});
    EXPECT_TRUE(Digita(nf, nf.CEAliqAdRem, 1.05));

    // register 47 by its own abbreviation
    TEntradaNF47 nf47;
    nf47.Inicia();
    Cabecalho(nf47);
    nf47.EditProduto.Texto = QStringLiteral("210203001");
    Roteiro.Limpa();
    // Product 210203001 is checked against GPN's rates, 1.15 and 1.2.
    EXPECT_FALSE(Digita(nf47, nf47.CEAliqAdRem, 2));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Alíqutoa Ad Rem deve estar entre 1,1500 e 1,2000"});
}

TEST_F(TNFMono, IcmsDasPartesDoRegistro45)
{
    const struct {
        const char* Produto;
        double Informado;
        bool Aceito;
    } casos[] = {
        {"420105001", 366.65, true},  // diesel A: 1,000 x 1.1 x 0.3333 = 366.63
        {"420105001", 366.66, true},  // exactly the tolerance
        {"420105001", 366.67, false},
        {"820101001", 733.37, true},  // biodiesel B100: x 0.6667
        {"820101001", 733.41, false},
        {"820101012", 1100, true},    // diesel B: x 1
        {"320102001", 1100.03, true},
        {"810102001", 0, true},       // anhydrous ethanol may stay 0
        {"820101012", 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Produto) + " " + std::to_string(c.Informado));
        TEntradaNF45 nf;
        Linha45(nf, c.Produto);
        // The B quantity and the rate are set directly. For 420105001 the B ICMS is 1000 × 1.1 ×
        // 0.3333 = 366.63, and up to 0.03 above it is accepted.
        nf.CEQtdB.Valor = 1000;
        nf.CEAliqAdRem.Valor = 1.1;
        Roteiro.Limpa();
        EXPECT_EQ(Digita(nf, nf.CEVlrIcmsB, c.Informado), c.Aceito);
        // The divergence message is checked only for nonzero values; a refused zero is not checked
        // against that message.
        if (!c.Aceito && c.Informado != 0)
            EXPECT_TRUE(Roteiro.Ultimo().startsWith("Valores divergentes: ")) << Roteiro.Ultimo().toStdString();
    }
    TEntradaNF45 nf;
    Linha45(nf, "420105001");
    nf.CEQtdA.Valor = 1000;
    nf.CEAliqAdRem.Valor = 1.1;
    Roteiro.Limpa();
    // For the A part, 1000 × 1.1 = 1100. 1100.04 is refused with one message quoting both values
    // with Brazilian separators, and 1100.02 passes.
    EXPECT_FALSE(Digita(nf, nf.CEVlrIcmsA, 1100.04));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().contains("1.100,04")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().contains("1.100,00")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Digita(nf, nf.CEVlrIcmsA, 1100.02));
}

TEST_F(TNFMono, Registro45GravaComPercentuaisELocaliza)
{
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    // 10 % for DSL: the 1000 of diesel B splits into 900 A and 100 B.
    InsereTab(QStringLiteral("TBPBX"), QStringLiteral("DSL"), 10);
    TEntradaNF45 nf;
    Linha45(nf, "820101012");
    ASSERT_TRUE(Digita(nf, nf.CEQtd, 1000));
    ASSERT_TRUE(Digita(nf, nf.CEAliqAdRem, 1));
    nf.CEVlrIcmsA.Valor = 900;
    nf.CEVlrIcmsB.Valor = 100;
    nf.RadioGroupInfIcms.Indice = 1;
    // percentages of an entry that do not add up to 100
    nf.Percentuais.Linha("SP")->PercNac = 60;
    // 60 + 39.99 = 99.99, refused with the sum shown.
    nf.Percentuais.Linha("RJ")->PercImp = 39.99;
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Soma dos Percentuais (Nacional + Importado) diferente de 100.00 -> 99,99"});
    // 32.12 + 33.33 + 34.55 is 100
    nf.Percentuais.Linha("SP")->PercNac = 32.12;
    nf.Percentuais.Linha("RJ")->PercImp = 33.33;
    nf.Percentuais.Linha("MG")->PercNac = 34.55;
    // the percentage editor answers with the table on screen
    QString titulo;
    // Replaces the editor. The title records the B caption and whether both sections were asked
    // for.
    nf.MostraPercUF = [&](TClaPercUF&, const QString& t, bool nac, bool imp) {
        titulo = t + (nac && imp ? QStringLiteral(" ambos") : QString());
        return true;
    };
    // For this entry CFOP, both sections are requested.
    nf.Perc();
    EXPECT_EQ(titulo, "B00 - BIODIESEL B100 ambos");
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
    // A successful save clears the number and the percentages.
    EXPECT_EQ(nf.EditNumNF.Texto, "");
    EXPECT_TRUE(nf.Percentuais.GetString().isEmpty());
    // DETALHE lists origin|state|percentage by state, joined by @: MG 34,55 national, RJ 33,33
    // imported, SP 32,12 national.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF, PRODUTO, QTD, QTDA, QTDB, ALIQADREM, VLRICMSA, VLRICMSB, INFICMS, "
                                    "TIPOFRETE, IE, UF, DETALHE FROM TB45")),
              QStringList {"000000123|820101012|1000|900|100|1|900|100|1|0|ISENTO|MG|0|MG|34,55@1|RJ|33,33@0|SP|32,12"});

    // the line typed again: loaded by the product; its key changed after the
    // look-up makes a new line instead of a save that writes nothing
    Linha45(nf, "820101012");
    // The line saved above is found again by its key, and its values and percentages are loaded.
    EXPECT_TRUE(nf.ExisteNF);
    EXPECT_EQ(nf.CEQtd.Valor, 1000);
    EXPECT_EQ(nf.Percentuais.Linha("RJ")->PercImp, 33.33);
    // With the number changed, the OK inserts 000000124 and keeps 000000123.
    nf.EditNumNF.Texto = QStringLiteral("000000124");
    nf.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF FROM TB45 ORDER BY NUMNF")), QStringList({"000000123", "000000124"}));

    // freight code 9 shows its item; Excluir removes only the line on screen
    Executa(QStringLiteral("UPDATE TB45 SET TIPOFRETE = '9' WHERE NUMNF = '000000124'"));
    // Localizar loads 000000124. Its freight code 9 is item 5, and the key panel is locked.
    Escolhe(nf, "000000124", "820101012");
    nf.Localizar();
    EXPECT_TRUE(nf.ExisteNF);
    EXPECT_EQ(nf.ComboBoxTipoFrete.Indice, 5);
    EXPECT_EQ(nf.ComboBoxTipoFrete.Escolhido(), "9 - Sem Ocorrência de Transporte");
    EXPECT_EQ(nf.LabelDescProd.Texto, "ÓLEO DIESEL B S500 - COMUM - L");
    EXPECT_FALSE(nf.PanelChave.Habilitado);
    EXPECT_TRUE(nf.bGetPerc);
    EXPECT_EQ(nf.EditRazSocial.Texto, "RAZAO 11444777000161");
    Roteiro.Limpa();
    // The confirmation is answered yes before Excluir.
    Roteiro.Responde(true);
    nf.Excluir();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF FROM TB45")), QStringList {"000000123"});

    // an anhydrous ethanol line stores no ICMS; an exit needs no percentages
    Linha45(nf, "810102001", "5102");
    // Exit CFOP 5102: the typed B ICMS of 0.5 is stored as 0, and DETALHE is left empty.
    ASSERT_TRUE(Digita(nf, nf.CEQtd, 10));
    nf.CEAliqAdRem.Valor = 0.05;
    nf.CEVlrIcmsB.Valor = 0.5;
    nf.RadioGroupInfIcms.Indice = 0;
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT VLRICMSA, VLRICMSB, DETALHE FROM TB45 WHERE PRODUTO = '810102001'")),
              QStringList {"0|0|"});
}

TEST_F(TNFMono, DetalheLongoDemaisRecusadoAntesDeGravar)
{
    TEntradaNF45 nf;
    Linha45(nf, "820101001");
    // The quantities, rate and ICMS are set directly, leaving only the percentage checks for the
    // OK.
    nf.CEQtd.Valor = 10;
    nf.CEQtdB.Valor = 10;
    nf.CEAliqAdRem.Valor = 1;
    nf.CEVlrIcmsB.Valor = 6.67;
    nf.RadioGroupInfIcms.Indice = 0;
    // 54 long percentages that add up to 100
    for (auto& r : nf.Percentuais.X) {
        // Every row gets 100/54 in both sections, so the sum is 100 but each value has many
        // decimals.
        r.PercNac = 100.0 / 54;
        r.PercImp = 100.0 / 54;
    }
    Roteiro.Limpa();
    nf.OK();
    // A single message, and the table stays empty: the length is checked before anything is
    // written.
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Os percentuais por UF ocupam ")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TB45")).isEmpty());
}

TEST_F(TNFMono, Registro47ProporcoesEIcms)
{
    TEntradaNF47 nf;
    nf.Inicia();
    Cabecalho(nf);
    nf.EditProduto.Texto = QStringLiteral("210203001");
    // Sai with no next control accepts a register-47 product.
    ASSERT_TRUE(nf.Sai(nf.EditProduto, nullptr));
    Roteiro.Limpa();
    // A register-45 code is refused here.
    EXPECT_FALSE(Digita(nf, nf.EditProduto, QStringLiteral("420105001")));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Código de Produto inválido"});
    nf.EditProduto.Texto = QStringLiteral("210203001");
    nf.CEQtd.Valor = 10000;
    nf.CEAliqAdRem.Valor = 1.2;
    const struct {
        TCampoNumero* Proporcao;
        TCampoNumero* Icms;
        double Prop, Calculado;
    } partes[] = {{&nf.CEPercGLP, &nf.CEIcmsGLP, 60, 7200},
                  {&nf.CEPercGLGNn, &nf.CEIcmsGLGNn, 30, 3600},
                  {&nf.CEPercGLGNi, &nf.CEIcmsGLGNi, 10, 1200}};
    for (const auto& p : partes) {
        // For GLP, 10000 × 1.2 × 60 % = 7200. Values up to 0.02 above it pass, and 0.04 above is
        // refused with one message. The exact value is then restored.
        ASSERT_TRUE(Digita(nf, *p.Proporcao, p.Prop));
        EXPECT_TRUE(Digita(nf, *p.Icms, p.Calculado + 0.02));
        Roteiro.Limpa();
        EXPECT_FALSE(Digita(nf, *p.Icms, p.Calculado + 0.04));
        EXPECT_EQ(Roteiro.Registros.size(), 1);
        p.Icms->Valor = p.Calculado;
    }
    Roteiro.Limpa();
    // A proportion above 100 is refused, and 100 itself is accepted.
    EXPECT_FALSE(Digita(nf, nf.CEPercGLGNi, 100.0001));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Proporção GLGNi (%) inválida!"});
    EXPECT_TRUE(Digita(nf, nf.CEPercGLGNi, 100));
    nf.CEPercGLGNi.Valor = 10;

    // a calculated ICMS below 0.01 counts as 0
    TEntradaNF47 pequeno;
    pequeno.Inicia();
    pequeno.CEQtd.Valor = 0.1;
    pequeno.CEAliqAdRem.Valor = 1;
    pequeno.CEPercGLP.Valor = 5;
    // 0.1 × 1 × 5 % = 0.005, below 0.01, so 0 is accepted.
    EXPECT_TRUE(Digita(pequeno, pequeno.CEIcmsGLP, 0));

    // OK: the proportions must add up to 100; the entry's percentages by state
    nf.RadioGroupInfIcms.Indice = 0;
    nf.CEPercGLGNi.Valor = 9.9999;
    Roteiro.Limpa();
    // 60 + 30 + 9.9999 is not 100: the OK refuses it and puts the focus back on the GLP
    // proportion.
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"A soma das proporções de GLP, GLGNn e GLGNi é diferente de 100.0!"});
    EXPECT_EQ(nf.Foco, &nf.CEPercGLP);
    nf.CEPercGLGNi.Valor = 10;
    Roteiro.Limpa();
    nf.OK();
    // The sums are then checked one part at a time: GLGNn's national total first, then GLGNi's
    // imported total.
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Soma GLGNn (%) por UF <> 100.0"});
    nf.Percentuais.Linha("BA")->PercNac = 100;
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Soma GLGNi (%) por UF <> 100.0"});
    nf.Percentuais.Linha("RJ")->PercImp = 100;
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
    // DETALHE holds BA 100 under origin 0 and RJ 100 under origin 1.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, QTD, PROPP, PROPN, PROPI, VLRICMSP, VLRICMSN, VLRICMSI, DETALHE "
                                    "FROM TB47")),
              QStringList {"210203001|10000|60|30|10|7200|3600|1200|0|BA|100@1|RJ|100"});

    // an exit needs no percentages, and "% por UF" does nothing there
    TEntradaNF47 saida;
    saida.Inicia();
    Cabecalho(saida, QStringLiteral("5102"));
    bool abriu = false;
    // Records whether the editor is opened.
    saida.MostraPercUF = [&](TClaPercUF&, const QString&, bool, bool) { return abriu = true; };
    saida.CEPercGLGNn.Valor = 30;
    // With exit CFOP 5102, the GLGNn button opens nothing.
    saida.PercGLGNn();
    EXPECT_FALSE(abriu);
    // only the imported total when there is no national part
    nf.Inicia();
    Cabecalho(nf);
    nf.EditNumNF.Texto = QStringLiteral("000000999");
    nf.EditProduto.Texto = QStringLiteral("210203005");
    nf.CEQtd.Valor = 100;
    nf.CEAliqAdRem.Valor = 1.2;
    // Only GLGNi has a part: 100 × 1.2 × 100 % = 120.
    nf.CEPercGLGNi.Valor = 100;
    nf.CEIcmsGLGNi.Valor = 120;
    nf.RadioGroupInfIcms.Indice = 1;
    QString titulo;
    nf.MostraPercUF = [&](TClaPercUF& t, const QString& texto, bool nac, bool imp) {
        titulo = texto;
        EXPECT_FALSE(nac);
        EXPECT_TRUE(imp);
        t.Linha("SP")->PercImp = 100;
        return true;
    };
    // The GLGNi button asks for the imported section only, and the editor's SP 100 completes that
    // sum.
    nf.PercGLGNi();
    EXPECT_EQ(titulo, "Proporção GLGNi (%)");
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
}

TEST_F(TNFMono, LocalizarMostraAsPartesGravadas)
{
    // a biodiesel line takes no A part; one stored with it shows it as stored
    Executa(QStringLiteral("INSERT INTO TB45 (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, TIPOFRETE, "
                           "PRODUTO, QTD, QTDA, QTDB, ALIQADREM, VLRICMSA, VLRICMSB, INFICMS) VALUES ('042024', "
                           "'11444777000161', 'ISENTO', 'MG', '2024-04-15', '55', '1', '000000005', '5102', '1', "
                           "'820101001', 1000, 3, 1000, 1, 4, 666.7, 0)"));
    // The stored line has QTDA 3 and VLRICMSA 4, although this product takes no A part.
    TEntradaNF45 nf;
    nf.Inicia();
    Escolhe(nf, "000000005", "820101001");
    nf.Localizar();
    ASSERT_TRUE(nf.ExisteNF);
    // The A field stays disabled but shows the stored values.
    EXPECT_FALSE(nf.CEVlrIcmsA.Habilitado);
    EXPECT_EQ(nf.CEQtdA.Valor, 3);
    EXPECT_EQ(nf.CEVlrIcmsA.Valor, 4);
    EXPECT_EQ(nf.CEVlrIcmsB.Valor, 666.7);
}
