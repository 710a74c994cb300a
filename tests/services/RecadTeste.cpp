/*
 * Sets up the registration tests around a fake name resolver. That resolver logs each question it
 * gets and can be made to raise a set error. The fixture installs it for its own lifetime, fills
 * in the informant's identity, connects to ctb.fdb in the program tree and creates three tables.
 * Helpers run SQL, turn query rows into text, save a sample registration and make the local server
 * accept. The destructor closes the connection and puts back the resolver that was installed
 * before.
 */
#include "RecadTeste.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaStru.h"
#include "TFBQuery.h"

bool TResolvedorRoteiro::Resolve(const QString& dominio)
{
    // The question is logged before the error check, so Perguntas also shows look-ups that throw;
    // e.g. Resolve("x.com") with Erro set appends "A:x.com" and then raises Erro.
    Perguntas << QStringLiteral("A:") + dominio;
    if (!Erro.isEmpty())
        throw Exception(Erro);
    // Only domains placed in Resolvem resolve; any other domain answers false.
    return Resolvem.contains(dominio);
}

bool TResolvedorRoteiro::TemMX(const QString& dominio)
{
    Perguntas << QStringLiteral("MX:") + dominio;
    if (!Erro.isEmpty())
        throw Exception(Erro);
    // The fixture never fills ComMX, so every MX check answers false unless a test adds the
    // domain.
    return ComMX.contains(dominio);
}

TRecadTeste::TRecadTeste()
{
    // DefineResolvedorDNS hands back the resolver it replaces; keeping it lets the destructor
    // restore it.
    FResolvedorAnterior = DefineResolvedorDNS(&Resolvedor);
    Resolvedor.Resolvem = {QStringLiteral("posto.com.br"), QStringLiteral("rio.com.br")};
    VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
    VarGlobal.Informante.IE = QStringLiteral("0623079040081");
    VarGlobal.Informante.UF = QStringLiteral("MG");
    VarGlobal.Informante.Categoria = QStringLiteral("DIS");
    // EXPECT rather than ASSERT: a failed connection or CREATE is reported, but construction goes
    // on.
    EXPECT_TRUE(ClaCon->FPri->ConectaBanco(Arvore.Raiz() + QStringLiteral("ctb.fdb")));
    TClaStru stru;
    for (const char* t : {"TBRECADCTB", "TBRECADCONT", "TBHEADER"})
        EXPECT_TRUE(ClaCon->FPri->RunSql(stru.SQLCreate(QLatin1String(t))));
}

TRecadTeste::~TRecadTeste()
{
    // Undoes the constructor's steps in reverse: the connection is closed first, then the earlier
    // resolver comes back.
    ClaCon->FPri->Close();
    DefineResolvedorDNS(FResolvedorAnterior);
}

void TRecadTeste::Executa(const QString& sql, const TListaParams& valores)
{
    // A new command object is made for each call, on the fixture's single open connection.
    TFBSQL cmd(ClaCon->FPri->GetConnection());
    cmd.Execute(sql, valores);
}

QStringList TRecadTeste::Linhas(const QString& select)
{
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(select);
    QStringList linhas;
    // Each row becomes one string with its fields joined by "|"; e.g. a row holding ANA SILVA and
    // GERENTE gives "ANA SILVA|GERENTE". An empty result gives an empty list.
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << q.Fields(i).AsString();
        linhas << campos.join(u'|');
    }
    return linhas;
}

void TRecadTeste::GravaRegistro(const QString& complemento)
{
    // Only the category, company name and complement are bound parameters, so the accented texts
    // go in as Unicode and tests can vary the complement. CNPJ, IE and UF are literals equal to
    // the informant set in the constructor.
    Executa(QStringLiteral("INSERT INTO TBRECADCTB (CNPJ, IE, UF, REGANP, CATEGORIA, RAZSOCIAL, ENDERECO, NUMERO, "
                           "COMPLEMENTO, MUNICIPIO, BAIRRO, CEP, FONE, EMAIL) VALUES ('11222333000181', "
                           "'0623079040081', 'MG', '12345/2020', :CAT, :RAZAO, 'RUA A', '10', :COMPL, "
                           "'BELO HORIZONTE', 'CENTRO', '30110000', '31987654321', 'contato@posto.com.br')"),
            {{QStringLiteral("CAT"), QString::fromUtf8("DIS DISTRIBUIDOR DE LÍQUIDOS (GASOSLINA, DIESEL, ANIDRO, B100")},
             {QStringLiteral("RAZAO"), QString::fromUtf8("POSTO CORAÇÃO LTDA")},
             {QStringLiteral("COMPL"), complemento}});
    Executa(QStringLiteral("INSERT INTO TBRECADCONT (CPF, NOME, EMAIL, CARGO, FONE) VALUES ('52998224725', "
                           "'ANA SILVA', 'ana@posto.com.br', 'GERENTE', '3133334444')"));
}

void TRecadTeste::ServidorAceita()
{
    // Each of the three exchanges answers status 200 with a fixed JSON body.
    Servidor.Define(CaminhoToken, RespostaJSON(200, R"({"access_token":"tk-123","expires_in":300})"));
    Servidor.Define(CaminhoSaude, RespostaJSON(200, R"({"status":"UP"})"));
    Servidor.Define(CaminhoCadastro, RespostaJSON(200, R"({"protocolo":"77"})"));
}

TCenario RespostaJSON(int status, const QByteArray& corpo)
{
    TCenario c;
    c.Status = status;
    c.Cabecalhos = {{"Content-Type", "application/json"}};
    c.Corpo = corpo;
    return c;
}
