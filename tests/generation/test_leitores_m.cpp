// Readers of the monophasic run: register-45 totals by CFOP class and the
// month's client operations; opening stocks split into their parts, checked
// against their breakdown by supplier; the list of percentages by state of
// origin.

#include "GeracaoTeste.h"
#include "QNClaGetPercUF.h"
#include "QNGetEstM.h"
#include "QNGetMovReg45.h"
#include "QNUtilQN.h"

namespace {

QString Q3(double v) { return QString::number(v, 'f', 3); }
QString V2(double v) { return QString::number(v, 'f', 2); }

} // namespace

class TLeitoresMTeste : public TGeracaoTeste {
protected:
    // 06/2023: DSL, DSM, GPN, GSL, GSP, GSV; opening stocks dated 31/05/2023
    const QString Mes = QStringLiteral("062023");
    const QDate Dia {2023, 5, 31};

    void Linha45(const char* produto, const char* cfop, double qtd, double qtdA, double qtdB, double via, double vib,
                 const char* cnpj = "11444777000161", const QString& mes = QStringLiteral("062023"))
    {
        Insere(Pri(), "TB45", {{"MESANOAPU", mes}, {"CNPJ", cnpj}, {"IE", "110042490114"}, {"UF", "SP"},
                               {"DTEMISSAO", QDate(2023, 6, 10)}, {"CFOP", cfop}, {"PRODUTO", produto},
                               {"QTD", qtd}, {"QTDA", qtdA}, {"QTDB", qtdB}, {"VLRICMSA", via}, {"VLRICMSB", vib}});
    }
    void Estoque(const char* produto, double qtd, double icms = 0)
    {
        Insere(Pri(), "TBEST", {{"PRODUTO", produto}, {"DTESTOQUE", Dia}, {"QTD", qtd}, {"VLRICMS", icms}});
    }
    void Fornecedor(const char* produto, const char* cnpj, double qtd, const char* tipo = "1")
    {
        Insere(Pri(), "TBESTFO", {{"PRODUTO", produto}, {"DTESTOQUE", Dia}, {"TIPOICMS", tipo}, {"QTD", qtd},
                                  {"CNPJFORNEC", cnpj}, {"IEFORNEC", "IE" + QString::fromLatin1(cnpj)},
                                  {"UFFORNEC", "SP"}});
    }
    TGerarVar& Movimento()
    {
        TContextoGeracao& ctx = ContextoM(Mes);
        TClaGetMovReg45(ctx).Execute();
        return ctx.GerarVar;
    }
    bool Estoques()
    {
        TContextoGeracao& ctx = ContextoM(Mes);
        return TClaGetEstM(ctx).Execute();
    }
    const TMyReg& Reg(const char* produto) { return Ctx->GerarVar.MyReg[size_t(Ctx->GerarVar.IndiceMyReg(produto))]; }
    const TRegEstIni& Ini(const char* produto)
    {
        return Ctx->GerarVar.EstIni[size_t(Ctx->GerarVar.IndiceMyReg(produto))];
    }
};

TEST_F(TLeitoresMTeste, Registro45PorClasseDeCFOPEOperacoesClientes)
{
    ForCli("11444777000161", "110042490114", "SP", "REFINARIA", "REF");
    ForCli("22333444000155", "110042490114", "SP", "DISTRIBUIDORA", "DIS");
    // DSL (ANP 420105001): entry from a refinery, entry with a CFOP that is
    // no number, returned sale, exit, returned purchase
    Linha45("420105001", "1102", 1000, 1000, 150, 1120.50, 10.25);
    Linha45("420105001", "1.02", 100, 100, 10, 11.11, 1.01, "22333444000155");
    Linha45("420105001", "1202", 50, 50, 5, 5.55, 0.55);
    Linha45("820101034", "5102", 300, 264, 36, 330.33, 3.33);
    Linha45("420105001", "5202", 20, 20, 2, 2.22, 0.22);
    // GPN from a refinery: no volume correction, so no producer entry
    Linha45("210203001", "1102", 400, 400, 0, 40.40, 0);
    // biodiesel, anhydrous ethanol, an unknown code, another month: nothing
    Linha45("820101001", "1102", 99, 0, 99, 9, 9);
    Linha45("810102001", "5102", 99, 0, 99, 9, 9);
    Linha45("999999999", "1102", 99, 99, 0, 9, 9);
    Linha45("420105001", "1102", 99, 99, 0, 9, 9, "11444777000161", "052023");
    Insere(Pri(), "TBOCM", {{"MESANO", "062023"}, {"PRODUTO", "DSL"}, {"QTD", 10}, {"QTDA", 5}, {"QTDB", 1}});
    Insere(Pri(), "TBOCM", {{"MESANO", "062023"}, {"PRODUTO", "B00"}, {"QTD", 7}});
    Insere(Pri(), "TBOCM", {{"MESANO", "052023"}, {"PRODUTO", "DSL"}, {"QTD", 7}});
    Insere(Pri(), "TBOCPR", {{"MESANO", "062023"}, {"PRODUTO", "DSL"}});

    const TGerarVar& g = Movimento();
    const TMyReg& d = Reg("DSL");
    const auto partes = [](double q, double a, double b, double via, double vib) {
        return QStringList {Q3(q), Q3(a), Q3(b), V2(via), V2(vib)}.join(u'|');
    };
    EXPECT_EQ(partes(d.QtdEnt, d.QtdAEnt, d.QtdBEnt, d.VIAEnt, d.VIBEnt), "1100.000|1100.000|160.000|1131.61|11.26");
    EXPECT_EQ(partes(d.QtdEntRef, d.QtdAEntRef, d.QtdBEntRef, d.VIAEntRef, d.VIBEntRef),
              "1000.000|1000.000|150.000|1120.50|10.25");
    EXPECT_EQ(partes(d.QtdEntDev, d.QtdAEntDev, d.QtdBEntDev, d.VIAEntDev, d.VIBEntDev), "50.000|50.000|5.000|5.55|0.55");
    EXPECT_EQ(partes(d.QtdSai, d.QtdASai, d.QtdBSai, d.VIASai, d.VIBSai), "300.000|264.000|36.000|330.33|3.33");
    EXPECT_EQ(partes(d.QtdSaiDev, d.QtdASaiDev, d.QtdBSaiDev, d.VIASaiDev, d.VIBSaiDev), "20.000|20.000|2.000|2.22|0.22");
    EXPECT_EQ(Q3(d.QtdOpeCli), "16.000");
    const TMyReg& gpn = Reg("GPN");
    EXPECT_EQ(partes(gpn.QtdEnt, gpn.QtdAEnt, gpn.QtdBEnt, gpn.VIAEnt, gpn.VIBEnt), "400.000|400.000|0.000|40.40|0.00");
    EXPECT_EQ(gpn.QtdEntRef, 0);
    // nothing reached another product
    for (const char* p : {"DSM", "GSL", "GSP", "GSV"})
        EXPECT_EQ(Reg(p).QtdEnt + Reg(p).QtdSai + Reg(p).QtdOpeCli, 0) << p;
    EXPECT_TRUE(g.ExisteOC);
    EXPECT_TRUE(g.ExisteOCPR);
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Verificando Registro 45..."));

    // a month without register-45 lines reads no client operation either
    Executa(Pri(), "DELETE FROM TB45");
    const TGerarVar& vazio = Movimento();
    EXPECT_EQ(Reg("DSL").QtdOpeCli, 0);
    EXPECT_EQ(Reg("DSL").QtdEnt, 0);
    EXPECT_FALSE(vazio.ExisteOC);
}

TEST_F(TLeitoresMTeste, EstoqueInicialEmPartesComSegundoCodigo)
{
    Gst();
    Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 12}});
    Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 27}});
    // DSL holds part A only, BXD the blend: p = 12 %
    Estoque("DSL", 1000, 880);
    Estoque("BXD", 500, 400);
    Fornecedor("DSL", "1", 600);
    Fornecedor("DSL", "1", 400, "0");  // another ICMS type: an entry of its own
    Fornecedor("BXD", "2", 300);
    Fornecedor("BXD", "3", 50);
    Fornecedor("BXD", "3", 150);  // the same five keys: added
    // GSL without ICMS, GSC the blend: l = 27 %
    Estoque("GSL", 800);
    Estoque("GSC", 1000, 500);
    Fornecedor("GSL", "4", 800);
    Estoque("DSM", 100, 10);
    Fornecedor("DSM", "5", 100);
    // GPN: all part A, no breakdown
    Estoque("GPN", 700, 70);

    ASSERT_TRUE(Estoques()) << Roteiro.Textos().join("|").toStdString();
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
    const auto partes = [](const TRegEstIni& e) {
        return QStringList {Q3(e.Qtd), Q3(e.QtdA), Q3(e.QtdB), V2(e.VlrIcms), V2(e.VlrIcmsA), V2(e.VlrIcmsB),
                            Q3(e.QtdTransf), V2(e.VlrBCST)}
            .join(u'|');
    };
    // DSL: A 1000 + 440; B 1000 x 0.12 / 0.88 + 60; ICMS of DSL weighted
    // 1000 : 0.3333 x 136.364 (841.74 and 38.26), BXD's in proportion (352 and 48)
    EXPECT_EQ(partes(Ini("DSL")), "1500.000|1440.000|196.364|1280.00|1193.74|86.26|0.000|0.00");
    // GSL: A 800 + 730; B 800 x 0.27 / 0.73 + 270; GSC's ICMS 500 in proportion
    EXPECT_EQ(partes(Ini("GSL")), "1800.000|1530.000|565.890|500.00|365.00|135.00|0.000|0.00");
    EXPECT_EQ(partes(Ini("DSM")), "100.000|100.000|0.000|10.00|10.00|0.00|0.000|0.00");
    EXPECT_EQ(partes(Ini("GPN")), "700.000|700.000|0.000|70.00|70.00|0.00|0.000|0.00");
    EXPECT_EQ(partes(Ini("GSP")), "0.000|0.000|0.000|0.00|0.00|0.00|0.000|0.00");

    QStringList lista;
    for (const TRegEstFornec& e : Ctx->GerarVar.RegEstFornec)
        lista << QStringList {e.Produto, e.CNPJ, e.IE, e.UF, e.TipoIcms, Q3(e.Qtd), Q3(e.QtdA + e.QtdB + e.Valor)}.join(u'|');
    lista.sort();
    EXPECT_EQ(lista, (QStringList {"BXD|2|IE2|SP|1|300.000|0.000", "BXD|3|IE3|SP|1|200.000|0.000",
                                   "DSL|1|IE1|SP|0|400.000|0.000", "DSL|1|IE1|SP|1|600.000|0.000",
                                   "DSM|5|IE5|SP|1|100.000|0.000", "GSL|4|IE4|SP|1|800.000|0.000"}));
}

TEST_F(TLeitoresMTeste, ConferenciaComAPropriaDistribuicao)
{
    const auto divergencia = [](const char* dif, const char* soma) {
        return QString::fromUtf8("Produto: %1\r\rValores divergentes em: %2\r\rQuantidade em Estoque = 1.000,000\r\r"
                                 "Soma da distribuição por Fornecedor = %3")
            .arg(GetDescProduto("GSL"), dif, soma);
    };
    const struct {
        double Soma;
        bool Aceita;
        QString Texto;
    } casos[] = {
        {999.96, true, {}},
        {1000.05, true, {}},
        {999.94, false, divergencia("0,060", "999,940")},
        {1000.06, false, divergencia("0,060", "1.000,060")},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TBEST");
        Executa(Pri(), "DELETE FROM TBESTFO");
        Roteiro.Limpa();
        Estoque("GSL", 1000);
        Fornecedor("GSL", "1", 600);
        Fornecedor("GSL", "2", c.Soma - 600);
        EXPECT_EQ(Estoques(), c.Aceita) << c.Soma;
        EXPECT_EQ(Roteiro.Textos(), c.Texto.isEmpty() ? QStringList() : QStringList {c.Texto}) << c.Soma;
    }

    // DSL is checked against its own rows only; GPN never
    Executa(Pri(), "DELETE FROM TBEST");
    Executa(Pri(), "DELETE FROM TBESTFO");
    Roteiro.Limpa();
    Estoque("DSL", 1000);
    Fornecedor("DSL", "1", 1000);
    Estoque("BXD", 500);
    Fornecedor("BXD", "1", 20);
    Estoque("GPN", 300);
    EXPECT_TRUE(Estoques());
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(TLeitoresMTeste, EstoqueSemDistribuicaoSoAvisa)
{
    Gst();
    Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 10}});
    // no DSL row: the check passes, the BXD stock gives DSL an opening stock
    Estoque("BXD", 500);
    Fornecedor("BXD", "1", 500);
    ASSERT_TRUE(Estoques());
    EXPECT_EQ(Roteiro.Textos(),
              QStringList {"Produto: DSL " + GetDescProduto("DSL") + "\r\rFavor digitar os estoques iniciais por Fornecedor"});
    EXPECT_EQ(Q3(Ini("DSL").Qtd), "500.000");
    ASSERT_EQ(Ctx->GerarVar.RegEstFornec.size(), 1u);
    EXPECT_EQ(Ctx->GerarVar.RegEstFornec[0].Produto, "BXD");
}

TEST(TListaPercUF, ItensCamposEDecimais)
{
    const struct {
        const char* Texto;
        bool Leu;
        QStringList Itens;  // origin|state|percent
    } casos[] = {
        {"0|MG|60@1|MG|40", true, {"0|MG|60.00", "1|MG|40.00"}},
        {"0|MG|60", true, {"0|MG|60.00"}},
        {"0|MG|60\r\n1|SP|40", true, {"0|MG|60.00", "1|SP|40.00"}},
        {"0|SP|33,5@0|RJ|33.5", true, {"0|SP|33.50", "0|RJ|33.50"}},
        {"  0|SP|12,25\r\n", true, {"0|SP|12.25"}},
        // short items: missing fields empty and 0; a percent that is no number 0
        {"0|MG@1", true, {"0|MG|0.00", "1||0.00"}},
        {"0|MG|abc@1|BA|", true, {"0|MG|0.00", "1|BA|0.00"}},
        // fields are not trimmed
        {"0| MG|10", true, {"0| MG|10.00"}},
        // empty items are skipped
        {"0|MG|60@@1|MG|40@", true, {"0|MG|60.00", "1|MG|40.00"}},
        {"", false, {}},
        {"   ", false, {}},
        {"@", false, {}},
    };
    TClaGetPercUF l;
    for (const auto& c : casos) {
        EXPECT_EQ(l.Execute(QString::fromLatin1(c.Texto)), c.Leu) << c.Texto;
        QStringList itens;
        for (const TRecPerc& r : l.X)
            itens << r.OrigemPR + u'|' + r.UFOrig + u'|' + QString::number(r.Perc, 'f', 2);
        EXPECT_EQ(itens, c.Itens) << c.Texto;
    }
}
