// The registration service's exchanges against the local HTTPS server: the
// token request, the health check and the registration post, each with the
// statuses it tells apart, and the JSON body of a registration.

#include "RecadTeste.h"

#include "QNCadTypes.h"
#include "QNClientCTB.h"
#include "QNClientHTTP.h"
#include "QNConfig.h"
#include "QNLoginClient.h"

#include <QSettings>

namespace {

QString Segredo() { return TClaConfig::Valor(QStringLiteral("Rest/SegredoCliente")); }

// Contribuinte builds a registration that tests the JSON encoder: a name with non-ASCII letters
// and embedded quotes, a trailing space in the street, a tab in the district, a null registroANP
// and an empty contact list.
TContribuinte Contribuinte()
{
    TContribuinte c;
    c.FtipoIdentificador = 2;
    c.FidContribuinte = QStringLiteral("11222333000181");
    c.FinscricaoEstadual = QStringLiteral("0623079040081");
    c.FregistroANP = QString();
    c.FrazaoSocial = QString::fromUtf8("POSTO CORAÇÃO \"A\" LTDA");
    c.Femail = QStringLiteral("a@b.com.br");
    c.Ftelefone = QStringLiteral("31987654321");
    c.Flogradouro = QStringLiteral("RUA A, 10 ");
    c.Fbairro = QStringLiteral("CENTRO\tNORTE");
    c.Fcidade = QStringLiteral("BELO HORIZONTE");
    c.Fuf = QStringLiteral("MG");
    c.Fcep = QStringLiteral("30110000");
    c.Fcategoria = 3;
    return c;
}

// Adds nothing to TRecadTeste; it only gives the REST tests their own suite name.
class TRecadRestTeste : public TRecadTeste {};

} // namespace

TEST(ContribuinteToJSON, MembrosNaOrdemEmASCIIComEscapes)
{
    TContribuinte c = Contribuinte();
    EXPECT_EQ(ContribuinteToJSON(c),
              R"({"tipoIdentificador":2,"idContribuinte":"11222333000181","inscricaoEstadual":"0623079040081",)"
              R"("registroANP":"","razaoSocial":"POSTO CORA\u00C7\u00C3O \"A\" LTDA","email":"a@b.com.br",)"
              R"("telefone":"31987654321","logradouro":"RUA A, 10 ","bairro":"CENTRO\tNORTE",)"
              R"("cidade":"BELO HORIZONTE","uf":"MG","cep":"30110000","categoria":3,"listContatos":[]})");

    c.FlistContatos = {{QStringLiteral("52998224725"), QString::fromUtf8("JOSÉ"), QStringLiteral("GERENTE"),
                        QStringLiteral("j@b.com"), QStringLiteral("3133334444")},
                       {QStringLiteral("11144477735"), QStringLiteral("ANA\x01"), {}, {}, {}}};
    const QByteArray json = ContribuinteToJSON(c);
    // Only the tail is compared because the head matches the first expectation; the streamed json
    // shows the actual bytes on failure.
    EXPECT_TRUE(json.endsWith(
        R"("listContatos":[{"cpf":"52998224725","nome":"JOS\u00C9","cargo":"GERENTE","email":"j@b.com",)"
        R"("telefone":"3133334444"},{"cpf":"11144477735","nome":"ANA\u0001","cargo":"","email":"",)"
        R"("telefone":""}]})"))
        << json.constData();
    // Every byte must be printable ASCII (32 to 127), so no raw UTF-8 or control byte gets past
    // the escaping.
    for (const char ch : json)
        EXPECT_TRUE(uchar(ch) >= 32 && uchar(ch) < 128);
}

TEST_F(TRecadRestTeste, TokenPedidoComFormularioPadrao)
{
    // expires_in and not-before-policy arrive as JSON numbers, and the checks below show they are
    // kept as text, as "300" and "0". scope is kept whole with its space.
    Servidor.Define(CaminhoToken, RespostaJSON(200, R"({"access_token":"tk-1","expires_in":300,)"
                                                    R"("refresh_expires_in":0,"token_type":"Bearer",)"
                                                    R"("not-before-policy":0,"scope":"email profile"})"));
    TMyRESTLogin login;
    ASSERT_TRUE(login.GetAutentica());
    EXPECT_EQ(login.appPass().FToken, "tk-1");
    EXPECT_EQ(login.appPass().FTimeExpire, "300");
    EXPECT_EQ(login.appPass().FPolicy, "0");
    EXPECT_EQ(login.appPass().FScope, "email profile");

    // Exactly one request is recorded, so a successful GetAutentica sends no retry or second call.
    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes(CaminhoToken);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Metodo, "POST");
    EXPECT_EQ(r[0].Cabecalho("Content-Type"), "application/x-www-form-urlencoded");
    // The body is a client-credentials form with a fixed client id and the configured secret
    // appended last.
    EXPECT_EQ(r[0].Corpo, "grant_type=client_credentials&client_id=quarn-desktop&client_secret=" + Segredo().toUtf8());
    // Requires a non-empty secret so the body comparison above cannot pass on an empty value.
    EXPECT_FALSE(Segredo().isEmpty());
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TRecadRestTeste, TokenSemTokenOuRecusado)
{
    const struct {
        const char* Caso;
        int Status;
        QByteArray Corpo;
        // For 400, 401, 404 and 406 responseServer keeps the body's userMessage, and for 500 it
        // keeps the raw body, even "null". A 200 with an empty access_token keeps its body. A 403,
        // an empty body or a 200 without a usable token leaves it empty.
        const char* Resposta;  // responseServer afterwards
    } casos[] = {
        {"200 sem corpo", 200, "", ""},
        {"200 com token vazio", 200, R"({"access_token":"","expires_in":300})", R"({"access_token":"","expires_in":300})"},
        {"200 null", 200, "null", ""},
        {"200 sem JSON", 200, "<html>ok</html>", ""},
        {"400", 400, R"({"status":400,"userMessage":"Pedido inválido"})", "Pedido inválido"},
        {"401", 401, R"({"status":401,"userMessage":"Cliente não autorizado"})", "Cliente não autorizado"},
        {"404", 404, R"({"userMessage":"Realm inexistente"})", "Realm inexistente"},
        {"406", 406, R"({"userMessage":"Formato"})", "Formato"},
        {"500 sem JSON", 500, "Erro interno", "Erro interno"},
        {"500 null", 500, "null", "null"},
        {"403", 403, R"({"userMessage":"Proibido"})", ""},
        {"401 sem corpo", 401, "", ""},
    };
    // Each case gets a new TMyRESTLogin so appPass and responseServer carry nothing over, and
    // Define replaces the reply on the same path.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Servidor.Define(CaminhoToken, RespostaJSON(c.Status, c.Corpo));
        TMyRESTLogin login;
        EXPECT_FALSE(login.GetAutentica());
        EXPECT_TRUE(login.appPass().FToken.isEmpty());
        EXPECT_EQ(login.responseServer(), QString::fromUtf8(c.Resposta));
    }
    // None of these failures puts a message in front of the user.
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TRecadRestTeste, TokenSemConexaoMostraOMotivoSemEnderecoNemSegredo)
{
    TCenario derruba;
    // Derruba makes the server close the connection without replying, and the login records
    // exactly one error with a readable reason.
    derruba.Derruba = true;
    Servidor.Define(CaminhoToken, derruba);
    TMyRESTLogin login;
    EXPECT_FALSE(login.GetAutentica());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[0].Texto, QString::fromUtf8("O servidor encerrou a conexão antes de responder."));

    // plain HTTP is refused before anything goes out
    Roteiro.Limpa();
    QSettings(TClaConfig::Arquivo(), QSettings::IniFormat)
        .setValue("Identidade/Endereco", QStringLiteral("http://127.0.0.1:%1").arg(Servidor.Porta()));
    Servidor.Limpa();
    EXPECT_FALSE(TMyRESTLogin().GetAutentica());
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
    EXPECT_EQ(Roteiro.Ultimo(), QString::fromUtf8("O endereço do servidor configurado não é HTTPS."));
    EsperaSemEndereco(Segredo());
}

TEST_F(TRecadRestTeste, VerificacaoDoServidor)
{
    // Any 200 counts as up whatever the body, and it leaves the message untouched. Any other
    // status writes "Erro na aplicação do servidor: " followed by the userMessage, the raw body
    // when it is not JSON, or nothing when the body is empty.
    const struct {
        const char* Caso;
        TCenario Cenario;
        bool Ok;
        const char* Mensagem;
    } casos[] = {
        {"200 com qualquer corpo", RespostaJSON(200, "DOWN"), true, "antes"},
        {"503 com userMessage", RespostaJSON(503, R"({"userMessage":"Em manutenção"})"), false,
         "Erro na aplicação do servidor: Em manutenção"},
        {"500 sem JSON", RespostaJSON(500, "falhou"), false, "Erro na aplicação do servidor: falhou"},
        {"404 sem corpo", RespostaJSON(404, ""), false, "Erro na aplicação do servidor: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Servidor.Define(CaminhoSaude, c.Cenario);
        // The message starts as "antes" so the 200 case can show it is not written.
        QString mensagem = QStringLiteral("antes");
        EXPECT_EQ(VerificaServidorRecad(mensagem), c.Ok);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.Mensagem));
    }
    // Every case uses the same path, so r[0] is the first case's request. It is a GET asking for
    // JSON.
    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes(CaminhoSaude);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0].Metodo, "GET");
    EXPECT_EQ(r[0].Cabecalho("Accept"), "application/json");

    TCenario derruba;
    derruba.Derruba = true;
    Servidor.Define(CaminhoSaude, derruba);
    QString mensagem;
    EXPECT_FALSE(VerificaServidorRecad(mensagem));
    // On a dropped connection the same prefix goes before the transport error text, since there is
    // no body.
    EXPECT_EQ(mensagem, QString::fromUtf8("Erro na aplicação do servidor: O servidor encerrou a conexão antes de responder."));
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TRecadRestTeste, PostComTokenECorpoDepoisDaVerificacao)
{
    ServidorAceita();
    TMyRESTCTB cadastro;
    TAutenticator token;
    token.FToken = QStringLiteral("tk-123");
    cadastro.SetappPass(token);
    cadastro.Setctb(Contribuinte());
    // On success responseServer holds the raw reply body.
    ASSERT_TRUE(cadastro.PostCTB());
    EXPECT_EQ(cadastro.responseServer(), R"({"protocolo":"77"})");

    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
    // PostCTB first runs the health check and then posts, so two requests are recorded in that
    // order.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Caminho, CaminhoSaude.toUtf8());
    EXPECT_EQ(r[1].Caminho, CaminhoCadastro.toUtf8());
    EXPECT_EQ(r[1].Metodo, "POST");
    EXPECT_EQ(r[1].Cabecalho("Authorization"), "Bearer tk-123");
    EXPECT_EQ(r[1].Cabecalho("Accept"), "application/json");
    EXPECT_EQ(r[1].Cabecalho("Content-Type"), "application/json");
    // The posted body equals ContribuinteToJSON for the same data, so the encoding tested above is
    // what is sent.
    EXPECT_EQ(r[1].Corpo, ContribuinteToJSON(Contribuinte()));

    // an empty token still goes as "Bearer" (the server trims the blank)
    Servidor.Limpa();
    ServidorAceita();
    cadastro.SetappPass({});
    EXPECT_TRUE(cadastro.PostCTB());
    EXPECT_EQ(Servidor.Requisicoes(CaminhoCadastro).value(0).Cabecalho("Authorization"), "Bearer");
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TRecadRestTeste, PostCadaStatusEAVerificacaoQueImpede)
{
    // Ok is PostCTB's result, Postou says whether the registration request reached the server, and
    // Resposta is responseServer afterwards. Only 200 succeeds: a 201 fails with an empty
    // response, a 400 keeps only the top-level userMessage and ignores objetos, and a failed
    // health check blocks the post and leaves its own message.
    const struct {
        const char* Caso;
        TCenario Saude;
        TCenario Post;
        bool Ok;
        bool Postou;
        const char* Resposta;
    } casos[] = {
        {"200", RespostaJSON(200, ""), RespostaJSON(200, R"({"ok":1})"), true, true, R"({"ok":1})"},
        {"200 sem corpo", RespostaJSON(200, "UP"), RespostaJSON(200, ""), true, true, ""},
        {"201", RespostaJSON(200, ""), RespostaJSON(201, R"({"userMessage":"Criado"})"), false, true, ""},
        {"400", RespostaJSON(200, ""), RespostaJSON(400, R"({"userMessage":"CNPJ inválido","objetos":[{"name":"cnpj","userMessage":"x"}]})"),
         false, true, "CNPJ inválido"},
        {"401", RespostaJSON(200, ""), RespostaJSON(401, R"({"userMessage":"Token expirado"})"), false, true,
         "Token expirado"},
        {"404", RespostaJSON(200, ""), RespostaJSON(404, R"({"userMessage":"Não achado"})"), false, true, "Não achado"},
        {"406", RespostaJSON(200, ""), RespostaJSON(406, R"({"userMessage":"Inaceitável"})"), false, true, "Inaceitável"},
        {"500 sem JSON", RespostaJSON(200, ""), RespostaJSON(500, "<h1>erro</h1>"), false, true, "<h1>erro</h1>"},
        {"500 null", RespostaJSON(200, ""), RespostaJSON(500, "null"), false, true, "null"},
        {"403", RespostaJSON(200, ""), RespostaJSON(403, R"({"userMessage":"Proibido"})"), false, true, ""},
        {"verificação falha", RespostaJSON(500, R"({"userMessage":"Fora do ar"})"), RespostaJSON(200, ""), false, false,
         "Erro na aplicação do servidor: Fora do ar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // Limpa runs in every case so the count of registration requests belongs to this case
        // alone.
        Servidor.Limpa();
        Servidor.Define(CaminhoSaude, c.Saude);
        Servidor.Define(CaminhoCadastro, c.Post);
        TMyRESTCTB cadastro;
        cadastro.Setctb(Contribuinte());
        EXPECT_EQ(cadastro.PostCTB(), c.Ok);
        EXPECT_EQ(Servidor.Requisicoes(CaminhoCadastro).size(), c.Postou ? 1 : 0);
        EXPECT_EQ(cadastro.responseServer(), QString::fromUtf8(c.Resposta));
    }

    // a post that gets no reply leaves nothing to tell
    TCenario derruba;
    derruba.Derruba = true;
    Servidor.Define(CaminhoSaude, RespostaJSON(200, ""));
    Servidor.Define(CaminhoCadastro, derruba);
    TMyRESTCTB cadastro;
    EXPECT_FALSE(cadastro.PostCTB());
    EXPECT_EQ(cadastro.responseServer(), QString());
    // No PostCTB outcome shows a message to the user; the callers get it through responseServer.
    EXPECT_TRUE(Textos().isEmpty());
}
