// The registration's field checks and e-mail check, its category text and
// number, the saving and loading of its tables and the send, on a real
// informant database and the local HTTPS server.

#include "RecadTeste.h"

#include "QNCadTypes.h"
#include "QNConfig.h"
#include "QNProcArquivos.h"
#include "QNRecadUtil.h"
#include "QNRecadValida.h"
#include "QNValida.h"

#include <QSettings>

#include <functional>
#include <memory>

namespace {

// Builds the expected texts from UTF-8 literals so the accented letters in messages and fields
// compare equal to what the code under test produces.
QString U(const char* s) { return QString::fromUtf8(s); }
// Makes a string of exactly n copies of c, used to hit each field's length limits: N(255) is 255
// letters and N(7, '1') is seven digits.
QString N(int n, char c = 'A') { return QString(n, QChar::fromLatin1(c)); }

// The exact category texts GetTextoCategoriaRecad must return for the DIS and REF codes, depending
// on the month's annex; the tests compare them character for character.
const QString TextoDIS = U("DIS DISTRIBUIDOR DE LÍQUIDOS (Gasoslina, Diesel, Anidro, B100");
const QString TextoGAS = U("GAS DISTRIBUIDOR DE GAS ( GLP, GLGN");

// Adds to the shared registration fixture two builders: a contacts table and a full registration
// parameter list whose every field passes its check.
class TRecadUtilTeste : public TRecadTeste {
protected:
    // The contacts table of the form with these rows (CPF, NOME, EMAIL, FONE, CARGO).
    std::unique_ptr<TVirtualTable> Contatos(const QList<QStringList>& linhas)
    {
        // The table is created with CamposRecadCont, so each row's five values fill CPF, NOME,
        // EMAIL, FONE and CARGO in that order.
        std::unique_ptr<TVirtualTable> vt;
        CriaVirtualTable(vt, CamposRecadCont());
        for (const QStringList& l : linhas)
            vt->AppendRecord({l[0], l[1], l[2], l[3], l[4]});
        return vt;
    }
    // Only the CNPJ can be changed, so a test can break a single column while the other thirteen
    // values stay valid.
    TListaParams Registro(const QString& cnpj = QStringLiteral("11222333000181"))
    {
        return {{"CNPJ", cnpj},           {"IE", "0623079040081"},   {"UF", "MG"},
                {"REGANP", "1/2020"},     {"CATEGORIA", TextoGAS},   {"RAZSOCIAL", U("POSTO CORAÇÃO")},
                {"ENDERECO", "AV AFONSO PENA"}, {"NUMERO", "1500"}, {"COMPLEMENTO", ""},
                {"MUNICIPIO", "BELO HORIZONTE"}, {"BAIRRO", "CENTRO"}, {"CEP", "30130005"},
                {"FONE", "3132221111"},   {"EMAIL", "posto@rio.com.br"}};
    }
};

} // namespace

// Runs each field check just below and just above its limits, together with blank input, and
// compares the one error message each refusal must log.
TEST_F(TRecadUtilTeste, ChecagensNosLimites)
{
    // The IE has to pass the plain check first; otherwise a failure of the IE cases below could
    // come from the value itself and not from ValidaIERecad.
    ASSERT_TRUE(ValidaIE(QStringLiteral("0623079040081"), QStringLiteral("MG")));
    using C = std::function<bool(const QString&)>;
    // Binds the state "MG" so the two-argument IE check fits the same one-argument signature as
    // the other checks in the table.
    const C ie = [](const QString& v) { return ValidaIERecad(v, QStringLiteral("MG")); };
    const struct {
        const char* Caso;
        C Checa;
        QString Valor;
        const char* Mensagem;  // empty: passes
    } casos[] = {
        {"CNPJ vazio", ValidaCNPJRecad, "  ", "CNPJ requerido."},
        {"CNPJ errado", ValidaCNPJRecad, "11222333000182", "CNPJ inválido."},
        {"CNPJ", ValidaCNPJRecad, "11222333000181", ""},
        {"CPF vazio", ValidaCPFRecad, "", "CPF requerido."},
        {"CPF errado", ValidaCPFRecad, "52998224726", "CPF inválido."},
        {"CPF", ValidaCPFRecad, "52998224725", ""},
        {"UF vazia", ValidaUFRecad, "", "UF requerida."},
        {"UF errada", ValidaUFRecad, "XX", "UF inválida."},
        {"UF EX", ValidaUFRecad, "EX", ""},
        {"IE vazia", ie, " ", "IE requerida."},
        {"IE de outra UF", ie, "110042490114", "IE inválida."},
        {"IE", ie, "0623079040081", ""},
        {"Categoria vazia", ValidaCategoriaRecad, " ", "Categoria requerida."},
        {"Razão 1", ValidaRazSocialRecad, N(1), "Razão Social tamanho mínimo de 2 e máximo de 255 caracteres"},
        {"Razão 2", ValidaRazSocialRecad, N(2), ""},
        {"Razão 255", ValidaRazSocialRecad, N(255), ""},
        {"Razão 256", ValidaRazSocialRecad, N(256), "Razão Social tamanho mínimo de 2 e máximo de 255 caracteres"},
        {"Razão vazia", ValidaRazSocialRecad, "   ", "Razão Social requerida."},
        {"Endereço 4", ValidaEnderecoRecad, N(4), "Endereço tamanho mínimo de 5 e máximo de 255 caracteres"},
        {"Endereço 5", ValidaEnderecoRecad, N(5), ""},
        {"Endereço vazio", ValidaEnderecoRecad, "", "Endereço requerido."},
        {"Bairro 50", ValidaBairroRecad, N(50), ""},
        {"Bairro 51", ValidaBairroRecad, N(51), "Bairro do contribuinte deve conter no máximo 50 caracteres"},
        {"Bairro vazio", ValidaBairroRecad, "", "Bairro requerido."},
        {"Município 1", ValidaMunicipioRecad, N(1), "Município tamanho mínimo de 2 e máximo de 50 caracteres"},
        {"Município 50", ValidaMunicipioRecad, N(50), ""},
        {"Município 51", ValidaMunicipioRecad, N(51), "Município tamanho mínimo de 2 e máximo de 50 caracteres"},
        {"Município vazio", ValidaMunicipioRecad, "", "Município requerido."},
        {"CEP 7", ValidaCEPRecad, N(7, '1'), "CEP deve conter 8 digitos"},
        {"CEP 8", ValidaCEPRecad, N(8, '1'), ""},
        {"CEP 9", ValidaCEPRecad, N(9, '1'), "CEP deve conter 8 digitos"},
        {"CEP vazio", ValidaCEPRecad, "", "CEP requerido."},
        {"Fone 9", ValidaFoneRecad, N(9, '3'), "Telefone mínimo de 10 e máximo de 11 caracteres. Ex.: DD + telefone"},
        {"Fone 10", ValidaFoneRecad, N(10, '3'), ""},
        {"Fone 11", ValidaFoneRecad, N(11, '3'), ""},
        {"Fone 12", ValidaFoneRecad, N(12, '3'), "Telefone mínimo de 10 e máximo de 11 caracteres. Ex.: DD + telefone"},
        {"Fone vazio", ValidaFoneRecad, "", "Telefone requerido."},
        {"Email 10", ValidaEmailRecad, "a@bc.com.b", "Email tamanho mínimo de 11 e máximo de 150 caracteres"},
        {"Email 11", ValidaEmailRecad, "a@posto.com", ""},
        {"Email 151", ValidaEmailRecad, N(141, 'a') + "@posto.com", "Email tamanho mínimo de 11 e máximo de 150 caracteres"},
        {"Email vazio", ValidaEmailRecad, "", "Email requerido."},
        {"Nome 4", ValidaNomeRecad, N(4), "Nome tamanho mínimo de 5 e máximo de 255 caracteres"},
        {"Nome 5", ValidaNomeRecad, N(5), ""},
        {"Nome vazio", ValidaNomeRecad, " ", "Nome requerido."},
        {"Cargo 2", ValidaCargoRecad, N(2), "Cargo mínimo de 3 e máximo de 80 caracteres."},
        {"Cargo 3", ValidaCargoRecad, N(3), ""},
        {"Cargo 80", ValidaCargoRecad, N(80), ""},
        {"Cargo 81", ValidaCargoRecad, N(81), "Cargo mínimo de 3 e máximo de 80 caracteres."},
        {"Cargo vazio", ValidaCargoRecad, "", "Cargo requerido."},
    };
    // Each case starts from an empty log, so "exactly one message" counts only what this call
    // wrote. A check must return true exactly when no message is expected.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Roteiro.Limpa();
        const QString mensagem = U(c.Mensagem);
        EXPECT_EQ(c.Checa(c.Valor), mensagem.isEmpty());
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(Textos().isEmpty());
        } else {
            // A refusal logs exactly one Erro message. The blank cases ("  ", " ") get the
            // "requerido" text and not a length message, so blank input is treated as empty before
            // the length is checked.
            ASSERT_EQ(Roteiro.Registros.size(), 1);
            EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
            EXPECT_EQ(Roteiro.Registros[0].Texto, mensagem);
        }
    }
}

// Follows ValidaEmail step by step through the fake resolver: the syntax rules, then the DNS
// questions it asks, in order, and the reason it reports.
TEST_F(TRecadUtilTeste, EmailPassoAPasso)
{
    // Only "cc.dd" has a mail server in the fake resolver; every other domain fails its address
    // look-up unless the resolver's default answers it.
    Resolvedor.ComMX = {QStringLiteral("cc.dd")};
    const struct {
        const char* Email;
        bool Ok;
        const char* Motivo;
        QStringList Perguntas;
    } casos[] = {
        {"joao.silva@posto.com.br", true, "", {"A:posto.com.br"}},
        {".joao@posto.com.br", false, "O usuário não pode começar ou terminar com ponto.", {}},
        {"joao.@posto.com.br", false, "O usuário não pode começar ou terminar com ponto.", {}},
        {"jo..ao@posto.com.br", false, "O usuário não pode conter dois pontos consecutivos.", {}},
        {"joao@posto..com", false, "O domínio não pode conter dois pontos consecutivos.", {}},
        {"joao@.posto.com", false, "O domínio não pode começar ou terminar com ponto.", {}},
        {"joao@localhost", false, "Sintaxe do e-mail inválida.", {}},
        {"joao@@posto.com", false, "Sintaxe do e-mail inválida.", {}},
        {"jo ao@posto.com", false, "Sintaxe do e-mail inválida.", {}},
        // a domain without address or mail server does not reject the address
        {"joao@nada.com.br", true, "O domínio \"nada.com.br\" não existe (não resolve DNS A/AAAA).",
         {"A:nada.com.br", "MX:nada.com.br", "MX:com.br"}},
        {"joao@a.bb.cc.dd", true, "", {"A:a.bb.cc.dd", "MX:a.bb.cc.dd", "MX:bb.cc.dd", "MX:cc.dd"}},
    };
    // Each case clears the recorded questions, so the expected list holds only the look-ups made
    // for this address.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Email);
        Resolvedor.Perguntas.clear();
        // The reason starts as "anterior" so the test proves ValidaEmail always overwrites it, and
        // clears it to empty on success.
        QString motivo = QStringLiteral("anterior");
        // The syntax failures expect no DNS question at all. For "nada.com.br" the A look-up
        // fails, MX is tried on nada.com.br and then com.br, and the address still passes with a
        // reason. For "a.bb.cc.dd" the MX walk climbs one label at a time until cc.dd answers.
        EXPECT_EQ(ValidaEmail(U(c.Email), motivo), c.Ok);
        EXPECT_EQ(motivo, U(c.Motivo));
        EXPECT_EQ(Resolvedor.Perguntas, c.Perguntas);
    }

    // only an error of the look-up itself refuses the address
    Resolvedor.Erro = QStringLiteral("tempo esgotado");
    // With the resolver returning an error, the address is refused and the reason carries the
    // resolver's text after the "Erro ao consultar DNS: " prefix.
    QString motivo;
    EXPECT_FALSE(ValidaEmail(QStringLiteral("joao@posto.com.br"), motivo));
    EXPECT_EQ(motivo, QStringLiteral("Erro ao consultar DNS: tempo esgotado"));
    // ValidaEmailRecad wraps the same reason with "Email inválido: " and logs it as Informacao,
    // not Erro. The single logged message also shows that ValidaEmail itself writes nothing to the
    // log.
    EXPECT_FALSE(ValidaEmailRecad(QStringLiteral("joao@posto.com.br")));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(Roteiro.Registros[0].Texto, U("Email inválido: Erro ao consultar DNS: tempo esgotado"));
}

// TRR and IMP always get fixed texts. DIS and REF take their text from the annex and month stored
// in TBHEADER, and codes are also mapped to their numbers.
TEST_F(TRecadUtilTeste, CategoriaPelosAnexosDoMes)
{
    EXPECT_EQ(GetTextoCategoriaRecad("TRR"), "TRR TRANSPORTADOR REVENDEDOR RETALHISTA");
    EXPECT_EQ(GetTextoCategoriaRecad("IMP"), "IMP IMPORTADOR");
    const struct {
        const char* Anexo;
        const char* MesAno;
        const QString& Texto;
    } casos[] = {
        {"9", "102025", TextoDIS},   {"9M", "092025", TextoDIS}, {"10M", "122025", TextoDIS},
        {"9M", "102025", TextoGAS},  {"11M", "112025", TextoGAS},
    };
    // Each pass leaves exactly one header row: "9", "9M" before 102025 and "10M" give the DIS
    // text, while "9M" in 102025 and "11M" give the GAS text.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Anexo) + " " + c.MesAno);
        Executa(QStringLiteral("DELETE FROM TBHEADER"));
        Executa(QStringLiteral("INSERT INTO TBHEADER (ANEXO, MESANO, ID) VALUES (:A, :M, '0001')"),
                {{"A", QString::fromLatin1(c.Anexo)}, {"M", QString::fromLatin1(c.MesAno)}});
        // Both DIS and REF are expected to resolve to the same text for a given header.
        EXPECT_EQ(GetTextoCategoriaRecad("DIS"), c.Texto);
        EXPECT_EQ(GetTextoCategoriaRecad("REF"), c.Texto);
    }

    const struct {
        const char* Codigo;
        const char* Numero;
    } numeros[] = {{"TRR", "1"}, {"IMP", "2"}, {"DIS", "3"}, {"REF", "4"}, {"GAS", "5"}, {"dis", ""}, {"XYZ", ""}};
    // The code lookup is case-sensitive: "dis" and an unknown code both give an empty number.
    for (const auto& n : numeros)
        EXPECT_EQ(GetCodigoCategoriaRecad(QLatin1String(n.Codigo)), QLatin1String(n.Numero)) << n.Codigo;
}

// Saves a registration and its contacts, reads both tables back through the loaders, then rewrites
// only the contacts.
TEST_F(TRecadUtilTeste, GravaECarregaAsDuasTabelas)
{
    // GravaRegistro comes first, so the save must replace an existing registration and its
    // contacts rather than add to them.
    GravaRegistro();
    auto contatos = Contatos({{"52998224725", "ANA SILVA", "ana@rio.com.br", "3133334444", "GERENTE"},
                              {"11144477735", U("JOSÉ SOUZA"), "jose@rio.com.br", "31999998888", "DIRETOR"}});
    ASSERT_TRUE(GravaRecadastro(Registro(), *contatos));
    // Linhas joins the columns with '|'. The empty COMPLEMENTO therefore shows as "||", and a
    // single line proves the previous registration row is gone.
    EXPECT_EQ(Linhas("SELECT CNPJ, IE, UF, REGANP, CATEGORIA, RAZSOCIAL, ENDERECO, NUMERO, COMPLEMENTO, MUNICIPIO, "
                     "BAIRRO, CEP, FONE, EMAIL FROM TBRECADCTB"),
              QStringList({U("11222333000181|0623079040081|MG|1/2020|") + TextoGAS +
                           U("|POSTO CORAÇÃO|AV AFONSO PENA|1500||BELO HORIZONTE|CENTRO|30130005|3132221111|"
                             "posto@rio.com.br")}));
    // The contacts are written by field name: the builder's order is CPF, NOME, EMAIL, FONE,
    // CARGO, while this SELECT reads CARGO before FONE.
    EXPECT_EQ(Linhas("SELECT CPF, NOME, EMAIL, CARGO, FONE FROM TBRECADCONT"),
              QStringList({"52998224725|ANA SILVA|ana@rio.com.br|GERENTE|3133334444",
                           U("11144477735|JOSÉ SOUZA|jose@rio.com.br|DIRETOR|31999998888")}));

    std::unique_ptr<TVirtualTable> recad;
    CriaVirtualTable(recad, CamposRecadCTB());
    CarregaRecadCTB(*recad);
    ASSERT_EQ(recad->RecordCount(), 1);
    EXPECT_EQ(recad->FieldByName("RAZSOCIAL").AsString(), U("POSTO CORAÇÃO"));
    EXPECT_EQ(recad->FieldByName("CATEGORIA").AsString(), TextoGAS);
    // The target table starts with a stale "VELHO" row. Getting exactly two rows afterwards shows
    // CarregaRecadCont replaces the table's content instead of appending to it.
    auto lidos = Contatos({{"00000000000", "VELHO", "", "", ""}});
    CarregaRecadCont(*lidos);
    ASSERT_EQ(lidos->RecordCount(), 2);
    lidos->First();
    // Loading keeps the table's own column order and fills FONE by name.
    EXPECT_EQ(lidos->FieldNames(), QStringList({"CPF", "NOME", "EMAIL", "FONE", "CARGO"}));
    EXPECT_EQ(lidos->FieldByName("FONE").AsString(), "3133334444");
    lidos->Next();
    EXPECT_EQ(lidos->FieldByName("NOME").AsString(), U("JOSÉ SOUZA"));

    // the contacts alone are rewritten too
    lidos->First();
    // After deleting the first contact, GravaRecadCont must leave only the second CPF in
    // TBRECADCONT.
    lidos->Delete();
    ASSERT_TRUE(GravaRecadCont(*lidos));
    EXPECT_EQ(Linhas("SELECT CPF FROM TBRECADCONT"), QStringList({"11144477735"}));
    EXPECT_TRUE(Textos().isEmpty());
    // The two saves must raise Roteiro.Ampulhetas at least twice in total, and log no message.
    EXPECT_GE(Roteiro.Ampulhetas, 2);
}

// Forces the insert to fail after the old rows have been deleted, then checks that both tables
// still hold exactly what they held before.
TEST_F(TRecadUtilTeste, ErroDoBancoNaoPerdeOCadastroAnterior)
{
    GravaRegistro();
    // Both tables are captured together so one comparison covers the registration and its
    // contacts.
    const QStringList antes = Linhas("SELECT * FROM TBRECADCTB") + Linhas("SELECT * FROM TBRECADCONT");
    auto contatos = Contatos({{"11144477735", "NOVO CONTATO", "n@rio.com.br", "3133334444", "GERENTE"}});
    // a CNPJ longer than its column: the insert fails after the deletes
    EXPECT_FALSE(GravaRecadastro(Registro(QStringLiteral("112223330001810")), *contatos));
    // The failure is reported once, as the database error naming the TBRECADCTB insert, and
    // GravaRecadastro returns false.
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(QStringLiteral("Erro DSQL: \rInsert into TBRECADCTB")));
    EXPECT_EQ(Linhas("SELECT * FROM TBRECADCTB") + Linhas("SELECT * FROM TBRECADCONT"), antes);
}

// Reads the saved tables into the TContribuinte that is sent, checking how each column maps into
// it and how the street line is built.
TEST_F(TRecadUtilTeste, CorpoMontadoDasTabelas)
{
    GravaRegistro(QString());
    const TContribuinte c = LeContribuinteRecad();
    EXPECT_EQ(c.FtipoIdentificador, 2);
    EXPECT_EQ(c.FidContribuinte, "11222333000181");
    EXPECT_EQ(c.FinscricaoEstadual, "0623079040081");
    EXPECT_EQ(c.FregistroANP, "12345/2020");
    EXPECT_EQ(c.FrazaoSocial, U("POSTO CORAÇÃO LTDA"));
    // The street is the address, ", ", the number, a space, then the complement. With an empty
    // complement the trailing space stays.
    EXPECT_EQ(c.Flogradouro, "RUA A, 10 ");
    EXPECT_EQ(c.Fcidade, "BELO HORIZONTE");
    EXPECT_EQ(c.Fcep, "30110000");
    EXPECT_EQ(c.Ftelefone, "31987654321");
    EXPECT_EQ(c.Femail, "contato@posto.com.br");
    // The category goes out as a number, not as the text saved in the table.
    EXPECT_EQ(c.Fcategoria, 3);
    ASSERT_EQ(c.FlistContatos.size(), 1);
    EXPECT_EQ(c.FlistContatos[0].Fcargo, "GERENTE");
    EXPECT_EQ(c.FlistContatos[0].Ftelefone, "3133334444");

    Executa("UPDATE TBRECADCTB SET COMPLEMENTO = ' SALA 2 ', NUMERO = ' 10 '");
    // Padding on the number and on the complement is trimmed before joining: ' 10 ' and ' SALA 2 '
    // give "RUA A, 10 SALA 2".
    EXPECT_EQ(LeContribuinteRecad().Flogradouro, "RUA A, 10 SALA 2");
}

// A full send against a server that accepts every step: the token, then the health check, then the
// POST of the registration.
TEST_F(TRecadUtilTeste, EnviaOCadastroSalvo)
{
    GravaRegistro();
    ServidorAceita();
    ASSERT_TRUE(EnviarRecadastro());
    EXPECT_EQ(Textos(), QStringList({"Cadastro realizado com sucesso!"}));
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    QList<QByteArray> caminhos;
    for (const TRequisicaoHTTP& r : Servidor.Requisicoes())
        caminhos << r.Caminho;
    // The three requests must arrive in exactly this order, and no other request may be made.
    EXPECT_EQ(caminhos, QList<QByteArray>({CaminhoToken.toUtf8(), CaminhoSaude.toUtf8(), CaminhoCadastro.toUtf8()}));
    const TRequisicaoHTTP post = Servidor.Requisicoes(CaminhoCadastro).value(0);
    // The POST carries the token returned by the token step as a Bearer header.
    EXPECT_EQ(post.Cabecalho("Authorization"), "Bearer tk-123");
    // The body is exactly the JSON of what LeContribuinteRecad reads from the tables, so the saved
    // registration is what gets sent.
    EXPECT_EQ(post.Corpo, ContribuinteToJSON(LeContribuinteRecad()));
    EXPECT_TRUE(post.Corpo.contains(R"("razaoSocial":"POSTO CORA\u00C7\u00C3O LTDA")"));
    EXPECT_TRUE(post.Corpo.contains(R"("logradouro":"RUA A, 10 SALA 2")"));
    EXPECT_GE(Roteiro.Ampulhetas, 1);
    EsperaSemEndereco(TClaConfig::Valor("Rest/SegredoCliente"));
}

// Each failing step of the send produces a single Erro message in its own words, and stops the
// POST when the failure comes before it.
TEST_F(TRecadUtilTeste, FalhasDoEnvioEmCaixasProprias)
{
    GravaRegistro();
    const struct {
        const char* Caso;
        TCenario Token;
        TCenario Saude;
        TCenario Post;
        const char* Mensagem;
        int Posts;
    } casos[] = {
        {"token recusado", RespostaJSON(401, R"({"userMessage":"cliente"})"), RespostaJSON(200, ""),
         RespostaJSON(200, ""), "Erro de autenticação com o servidor", 0},
        {"token vazio", RespostaJSON(200, ""), RespostaJSON(200, ""), RespostaJSON(200, ""),
         "Erro de autenticação com o servidor", 0},
        {"servidor fora", RespostaJSON(200, R"({"access_token":"t"})"), RespostaJSON(503, R"({"userMessage":"Fora do ar"})"),
         RespostaJSON(200, ""), "Erro ao enviar pro servidor: Erro na aplicação do servidor: Fora do ar", 0},
        {"cadastro recusado", RespostaJSON(200, R"({"access_token":"t"})"), RespostaJSON(200, ""),
         RespostaJSON(400, R"({"userMessage":"IE inválida"})"), "Erro ao enviar pro servidor: IE inválida", 1},
    };
    // The server is cleared and given all three answers for each case, so requests counted at the
    // end belong to this case only.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Roteiro.Limpa();
        Servidor.Limpa();
        Servidor.Define(CaminhoToken, c.Token);
        Servidor.Define(CaminhoSaude, c.Saude);
        Servidor.Define(CaminhoCadastro, c.Post);
        // A refused token and a token answer without an access token give the same authentication
        // message. A 503 on the health check wraps its userMessage as an application error. A 400
        // on the POST shows its userMessage directly.
        EXPECT_FALSE(EnviarRecadastro());
        ASSERT_EQ(Roteiro.Registros.size(), 1);
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
        EXPECT_EQ(Roteiro.Registros[0].Texto, U(c.Mensagem));
        // Zero POSTs for the first three cases shows the send stops before posting; only the
        // refused registration made one POST.
        EXPECT_EQ(Servidor.Requisicoes(CaminhoCadastro).size(), c.Posts);
    }
    // the saved registration stays for another try
    EXPECT_EQ(Linhas("SELECT CNPJ FROM TBRECADCTB"), QStringList({"11222333000181"}));

    // an address missing from the settings: told, nothing sent
    for (const char* grupo : {"Identidade", "Recadastro"}) {
        SCOPED_TRACE(grupo);
        Roteiro.Limpa();
        Servidor.Limpa();
        // ApontaConfiguracao runs after the QSettings object is opened and before the blanking, so
        // on each pass only this group's address is missing.
        QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
        ApontaConfiguracao(Servidor);
        s.setValue(QLatin1String(grupo) + "/Endereco", QString());
        // sync writes the blank address to the file before EnviarRecadastro reads the settings.
        s.sync();
        EXPECT_FALSE(EnviarRecadastro());
        // With an address missing, nothing at all is requested, not even the token.
        EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
        ASSERT_EQ(Roteiro.Registros.size(), 1);
        // The one message names the settings group in brackets, e.g. "[Identidade]".
        EXPECT_TRUE(Roteiro.Ultimo().contains(QStringLiteral("[") + QLatin1String(grupo) + "]")) << Roteiro.Ultimo().toStdString();
    }
}
