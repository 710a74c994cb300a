/*
 * Sets up the declaration tests. One informant database is built from the model in a temporary
 * tree per suite and connected as ClaCon->FPri before each test, with VarGlobal's informant key
 * set. TearDown closes the connections and clears VarGlobal and ArrayOfUFDest. A test describes a
 * month as header and table rows: Mes inserts them through Insere and Executa as bound parameters,
 * Encher runs the fill for a month, and Destinos reads back what the fill left. Calls run in that
 * order, inside a test, after SetUp.
 */
#include "DeclaracaoTeste.h"
#include "ModelosBanco.h"

#include "QNClaCon.h"
#include "QNVar.h"
#include "TClaCriTab.h"
#include "TClaEncherCTB.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <algorithm>
#include <cstring>

// Starts from fixed identification columns, then applies each extra pair in order. A name already
// present keeps its place and takes the new value, and any other name is appended. For example,
// {{"DATA","2016-10-01"}} replaces DATA in place, and a repeated name in extra ends with its last
// value.
TColunas Identificacao(const TColunas& extra)
{
    TColunas c = {{"RAZSOCIAL", "POSTO BOA VIAGEM LTDA"},
                  {"ENDERECO", "RUA DAS FLORES, 12"},
                  {"BAIRRO", "CENTRO"},
                  {"MUNICIPIO", "SÃO PAULO"},
                  {"CEP", "01001000"},
                  {"EMAIL", "fiscal@boaviagem.com.br"},
                  {"CATEGORIA", "DIS"},
                  {"FONE", "1133334444"},
                  {"CONTATO", "JOSÉ SILVA"},
                  {"CARGOCT", "GERENTE"},
                  {"CPFCT", "12345678909"},
                  {"RGCT", "123456789"},
                  {"UFRGCT", "SP"},
                  {"LOCALIDADE", "SÃO PAULO"},
                  {"DATA", "2016-09-05"},
                  {"HORA", "10:30:00"}};
    for (const auto& e : extra) {
        // Names are compared by content with strcmp, because == on const char* would compare
        // pointers and two equal literals need not share one.
        auto it = std::find_if(c.begin(), c.end(), [&e](const auto& x) { return std::strcmp(x.first, e.first) == 0; });
        if (it != c.end())
            it->second = e.second;
        else
            c.push_back(e);
    }
    return c;
}

// Shared by every test of the suite; it lives from SetUpTestSuite to TearDownTestSuite, so tests
// must not delete or replace it.
TArvoreTeste* DeclaracaoTeste::FArvore = nullptr;
QString DeclaracaoTeste::FArquivo;

void DeclaracaoTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    // Collects the messages the creation routine shows, so a failed creation reports its last
    // message in the assertion.
    TInteracaoRoteiro r;
    FArquivo = FArvore->Raiz() + "11222333000181_110042490114_SP_QUARNCTB.FDB";
    ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
}

void DeclaracaoTeste::TearDownTestSuite()
{
    // Both connections are closed before the tree holding the database file is deleted.
    if (ClaCon) {
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
    }
    delete FArvore;
    FArvore = nullptr;
}

void DeclaracaoTeste::SetUp()
{
    // A fatal failure here stops the test before its body runs, so no test writes to an
    // unconnected database.
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
    // Cleared before the informant key is set, so nothing from an earlier test leaks into
    // VarGlobal.
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "110042490114";
    VarGlobal.Informante.UF = "SP";
}

void DeclaracaoTeste::TearDown()
{
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();
    ZeraVarGlobal();
    // Every destination entry is reset because Encher fills them and Destinos reads them all; an
    // entry left over would show up in the next test's result.
    for (auto& d : ArrayOfUFDest)
        d = TRecUFDest();
}

// Runs one statement on the connection of the given database, binding each value to the parameter
// of the same name.
void DeclaracaoTeste::Executa(TClaApiFDB* banco, const QString& sql, const TListaParams& valores)
{
    TFBSQL cmd(banco->GetConnection());
    cmd.Execute(sql, valores);
}

// Builds the statement from the pairs in order. For example, {{"MESANO","082016"},{"ID","0042"}}
// on TBHEADER gives "INSERT INTO TBHEADER (MESANO, ID) VALUES (:MESANO, :ID)". It always writes to
// FPri.
void DeclaracaoTeste::Insere(const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, params;
    for (const auto& v : valores) {
        colunas << v.first;
        params << ":" + v.first;
    }
    Executa(ClaCon->FPri, "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + params.join(", ") + ")",
            valores);
}

namespace {

// Converts each UTF-8 pair to QString. A column already listed keeps its position and takes the
// new value; any other column is appended, so the row's own columns win over the defaults set
// before.
void Sobrepoe(TListaParams& valores, const TColunas& colunas)
{
    for (const auto& [coluna, valor] : colunas) {
        const QString nome = QString::fromUtf8(coluna);
        auto it = std::find_if(valores.begin(), valores.end(), [&nome](const auto& v) { return v.first == nome; });
        if (it != valores.end())
            it->second = QString::fromUtf8(valor);
        else
            valores.append({nome, QString::fromUtf8(valor)});
    }
}

}  // namespace

void DeclaracaoTeste::Mes(const QString& mes, const std::vector<TCabecalho>& cabecalhos,
                          const std::vector<TLinha>& linhas)
{
    const TRecInformante& inf = VarGlobal.Informante;
    for (const TCabecalho& c : cabecalhos) {
        // Each header gets the month, its own key fields and the informant key before its Colunas
        // are applied.
        TListaParams valores = {{"MESANO", mes},          {"ID", c.ID},         {"ANEXO", c.Anexo},
                                {"PRODUTO", c.Produto},   {"UFORIGEM", c.UFOrigem}, {"UFDESTINO", c.UFDestino},
                                {"CNPJ", inf.CNPJ},       {"IE", inf.IE},       {"UF", inf.UF}};
        Sobrepoe(valores, c.Colunas);
        Insere("TBHEADER", valores);
    }
    for (const TLinha& l : linhas) {
        TClaStru stru;
        // The table's structure is loaded so that only columns the table really has are filled in;
        // inserting an absent column would make the statement fail.
        stru.SetEstruTo(l.Tabela);
        auto tem = [&stru](const char* coluna) {
            return std::any_of(stru.Data().begin(), stru.Data().end(),
                               [coluna](const TRecStru& c) { return c.Nome == QLatin1String(coluna); });
        };
        TListaParams valores;
        if (tem("CNPJH"))
            valores << TListaParams{{"CNPJH", inf.CNPJ}, {"IEH", inf.IE}, {"UFH", inf.UF}};
        if (tem("MESANO"))
            valores.append(qMakePair(QStringLiteral("MESANO"), TValor(mes)));
        if (tem("ID"))
            valores.append(qMakePair(QStringLiteral("ID"), TValor(l.ID)));
        // Applied last, so a row's own MESANO or ID overrides the defaults.
        Sobrepoe(valores, l.Colunas);
        Insere(l.Tabela, valores);
    }
}

QString DeclaracaoTeste::Destinos()
{
    QStringList r;
    for (const TRecUFDest& d : ArrayOfUFDest) {
        // Checks that each entry's count matches its list of annexes; the text then lists only
        // entries with a positive count, joined by spaces.
        EXPECT_EQ(d.TotalAnexo, d.Anexos.size()) << d.UF.toStdString();
        if (d.TotalAnexo > 0)
            r << d.UF + "=" + d.Anexos.join(",");
    }
    return r.join(" ");
}

// A new filler is made on each call, so nothing from an earlier fill carries over inside it.
void DeclaracaoTeste::Encher(const QString& mes)
{
    TClaEncherCTB e;
    e.Execute(mes);
}
