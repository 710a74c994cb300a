// The version check: the version texts as numbers, and the request to
// "ConsultaVersoes" against the local HTTPS server with the server offering an
// equal, a lower, no or a higher version. A higher one is only announced:
// nothing is asked of the download area.

#include "ServicosTeste.h"

#include "QNAtualizaVersao.h"
#include "QNClaHTTP.h"
#include "QNUtil.h"
#include "QNVar.h"

namespace {

const QString Servlet = QStringLiteral("/quarn/servlet/");

// The reply lists another system with a very high version before the CTB item. The tests expect
// the CTB version and release to be taken, so the other item must be ignored.
TCenario Versoes(const QByteArray& versao)
{
    return TCenario::Xml(Retorno("<status>OK</status><versoes><item sistema=\"GST\" versao=\"99.0.0\"/>"
                                 "<item sistema=\"CTB\" versao=\"" + versao + "\" release=\"7\"/></versoes>"));
}

// The running version with its last part moved by delta.
QString VersaoVizinha(int delta)
{
    // Only the first three parts of the running version are used; the fourth is read but dropped.
    // That three-part text is also what VersaoUser must hold.
    uint16_t a, b, c, d;
    GetVersaoPrograma(a, b, c, d);
    return QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(int(c) + delta);
}

} // namespace

TEST(VersaoToNumero, TabelaDeVersoes)
{
    // The expected numbers join the parts as digits, padding the second and third to three digits
    // and the fourth to four. So 2.1.5 becomes 2 001 005 0000, that is 20010050000, and 2.1.05
    // gives the same. A fifth part is ignored, an empty part counts as zero, and a longer part
    // keeps all its digits. Any non-digit, sign or space gives no value.
    const struct {
        const char* Texto;
        qint64 Numero;  // -1: not a version
    } casos[] = {
        {"2.1.5", 20010050000},
        {"2.1.15", 20010150000},
        {"2.1.05", 20010050000},
        {"2.2", 20020000000},
        {"2.1.5.12", 20010050012},
        {"", 0},
        {"..", 0},
        {"2..1", 20010000000},
        {"1.2.3.4.5", 10020030004},
        {"1234.1.1", 12340010010000},  // a longer part is not cut
        {"1.2.3.45678", 100200345678},
        {"2.1.b", -1},
        {"2.-1", -1},
        {" 2.1", -1},
        {"9999999999.1.1.1", -1},  // past 64 bits
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        const std::optional<qint64> n = VersaoToNumero(QString::fromLatin1(c.Texto));
        if (c.Numero < 0)
            EXPECT_FALSE(n.has_value());
        else
            EXPECT_EQ(n, std::optional<qint64>(c.Numero));
    }
}

TEST(IsVersaoMaior, SoAVersaoDoServidorMaiorConta)
{
    // Only a strictly higher server version counts. Equal numbers such as 2.1.05 against 2.1.5, an
    // empty server text, or an unreadable text on either side all give false.
    const struct {
        const char* Servidor;
        const char* Usuario;
        bool Maior;
    } casos[] = {
        {"2.1.5", "2.1.5", false},  {"2.1.10", "2.1.9", true}, {"2.2", "2.1.9", true},
        {"2.1.05", "2.1.5", false}, {"", "0.0.0", false},      {"2.1.4", "2.1.5", false},
        {"3.x", "2.1.5", false},    {"2.1.6", "2.1.y", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IsVersaoMaior(QString::fromLatin1(c.Servidor), QString::fromLatin1(c.Usuario)), c.Maior)
            << c.Servidor << " x " << c.Usuario;
}

TEST_F(TServicosTeste, VerificaNovaVersaoSoAnunciaAMaior)
{
    const QString atual = VersaoVizinha(0);
    const struct {
        const char* Nome;
        QByteArray Versao;
        bool Maior;
        QStringList Textos;
    } casos[] = {
        {"igual", atual.toLatin1(), false, {}},
        {"menor", "0.0.1", false, {}},
        {"vazia", "", false, {}},
        {"maior", VersaoVizinha(1).toLatin1(), true,
         {"Nova versão do QUARN CTB disponível: " + VersaoVizinha(1) + "\rVersão em uso: " + atual +
          "\r\rInstale a nova versão."}},
        {"inválida", "2.1.b", false, {"Versão informada pelo servidor inválida: 2.1.b"}},
    };
    // The server, the boxes and the window record are reset for each case, so the single-request
    // and no-window checks see only this call.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Servidor.Limpa();
        Roteiro.Limpa();
        Janelas = TJanelasGravadas();
        Servidor.Define(Servlet + "ConsultaVersoes", Versoes(c.Versao));
        EXPECT_EQ(VerificaNovaVersao(), c.Maior);
        EXPECT_EQ(Textos(), c.Textos);
        // VersaoWeb takes the server's CTB text as given, even when it is empty or invalid, and
        // ReleaseWeb takes its release attribute.
        EXPECT_EQ(VarGlobal.VersaoWeb, QString::fromLatin1(c.Versao));
        EXPECT_EQ(VarGlobal.ReleaseWeb, "7");
        EXPECT_EQ(VarGlobal.VersaoUser, atual);
        // one request, to the servlet, and no window shown
        const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].Caminho, "/quarn/servlet/ConsultaVersoes");
        EXPECT_TRUE(r[0].ConsultaBruta.isEmpty());
        EXPECT_TRUE(Janelas.Eventos.isEmpty()) << Janelas.Eventos.join(" ").toStdString();
    }
    EXPECT_TRUE(Servidor.Requisicoes("/download/instalar_quarn_ctb.zip").isEmpty());
}

TEST_F(TServicosTeste, VerificaNovaVersaoComFalhaNaoAnuncia)
{
    const struct {
        const char* Nome;
        TCenario Cenario;
        QStringList Textos;
    } casos[] = {
        {"erro HTTP", TCenario::Erro(503), {"Erro Servlet ConsultaVersoes\r\rHTTP/1.1 503 Service Unavailable"}},
        {"status de erro", TCenario::Xml(Retorno("<status>ERRO</status>")), {}},
        {"sem versões", TCenario::Xml(Retorno("<status>OK</status>")),
         {"Não consegui ler versões em XML.Document: ConsultaVersoes"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Roteiro.Limpa();
        // VersaoWeb is preset so that the check below shows each failure empties it.
        VarGlobal.VersaoWeb = "antiga";
        Servidor.Define(Servlet + "ConsultaVersoes", c.Cenario);
        EXPECT_FALSE(VerificaNovaVersao());
        // An ERRO status yields one box starting with the servlet's error prefix; the other cases
        // expect their exact texts.
        if (c.Textos.isEmpty())
            EXPECT_TRUE(Textos().size() == 1 && Textos()[0].startsWith("Servlet ConsultaVersoes enviou o erro:"))
                << Textos().join(" | ").toStdString();
        else
            EXPECT_EQ(Textos(), c.Textos);
        EXPECT_TRUE(VarGlobal.VersaoWeb.isEmpty());
    }
    EsperaSemEndereco();
}

// At start-up nothing is asked, and nothing said, without network or address.
TEST_F(TServicosTeste, AoIniciarSemRedeOuEnderecoNadaPergunta)
{
    Servidor.Define(Servlet + "ConsultaVersoes", Versoes(VersaoVizinha(1).toLatin1()));
    // DefineVerificaConexao returns the check it replaces, so the original can be put back before
    // the address case.
    const TVerificaConexao anterior = DefineVerificaConexao([] { return false; });
    EXPECT_FALSE(VerificaNovaVersaoAoIniciar());
    DefineVerificaConexao(anterior);
    const QString endereco = VarGlobal.sServletPath;
    // An address of spaces only counts as missing, just like an absent network.
    VarGlobal.sServletPath = "  ";
    EXPECT_FALSE(VerificaNovaVersaoAoIniciar());
    VarGlobal.sServletPath = endereco;
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
    EXPECT_TRUE(Textos().isEmpty());

    // With network and address restored, the same higher version offered by the server makes the
    // start-up check return true after exactly one request.
    EXPECT_TRUE(VerificaNovaVersaoAoIniciar());
    EXPECT_EQ(Servidor.Requisicoes().size(), 1);
}
