// The servlet requests against the local HTTPS server: what each one carries
// for an informant of each category, the server's date and the package
// download; the server restarted on the CA it keeps.

#include "ServicosTeste.h"

#include "QNConfig.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TCertificadosTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Each servlet is served under this prefix followed by its name.
const QString Servlet = QStringLiteral("/quarn/servlet/");

class TServletTeste : public TServicosTeste {
protected:
    TServletTeste()
    {
        // The informant fields and the password carry spaces that the expected queries show
        // trimmed, while IE keeps its leading zero.
        VarGlobal.Informante.CNPJ = QStringLiteral(" 11222333000181 ");
        VarGlobal.Informante.IE = QStringLiteral("044858132 ");
        VarGlobal.Informante.UF = QStringLiteral("AM");
        VarGlobal.Senha = QStringLiteral(" s3nha ");
    }
};

} // namespace

TEST_F(TServletTeste, ConsultaDeCadaServletParaCadaCategoria)
{
    const QByteArray inf = "cnpj=11222333000181&ie=044858132&uf=AM";
    const QByteArray versao = GetVersaoTexto(3).toLatin1();
    const struct {
        const char* Categoria;
        const char* Codigo;
    } categorias[] = {{"TRR", "1"}, {"IMP", "2"}, {"DIS", "3"}, {"REF", ""}, {"GAS", ""}};
    TDadosServlet dados;
    // AutenticaUsuario sends the trimmed login and password from dados. The other servlets send
    // VarGlobal.Senha, ConsultaData and ConsultaVersoes send no query, and DownloadControle sends
    // an empty mes_ano and a fixed file name.
    dados.Login = QStringLiteral(" usuario ");
    dados.Senha = QStringLiteral(" digitada ");
    dados.MesAno = QStringLiteral("012024 ");
    for (const auto& c : categorias) {
        SCOPED_TRACE(c.Categoria);
        VarGlobal.Informante.Categoria = QLatin1String(c.Categoria);
        const QList<QPair<TServlet, QByteArray>> esperadas = {
            {TServlet::AutenticaUsuario,
             inf + "&categoria=" + c.Codigo + "&login=usuario&senha=digitada"},
            {TServlet::ConsultaData, ""},
            {TServlet::ConsultaVersoes, ""},
            {TServlet::ContribConsulta, inf + "&app=CTB&senha=s3nha&versao=" + versao + "&mes_ano=012024"},
            {TServlet::ContribAtualizaDataLeitura, inf + "&mes_ano=012024&senha=s3nha"},
            {TServlet::DownloadControle,
             inf + "&app=CTB&senha=s3nha&versao=" + versao + "&mes_ano=&nome_arquivo=quarn_tabela.zip"},
        };
        for (const auto& [servlet, consulta] : esperadas) {
            const QString nome = NomeServlet(servlet);
            // Limpa runs before each servlet so exactly one request is recorded for it.
            Servidor.Limpa();
            Servidor.Define(Servlet + nome, TCenario::Xml(Retorno("<status>OK</status>")));
            ASSERT_TRUE(ExecutaServlet(nome, ConsultaServlet(servlet, dados))) << nome.toStdString();
            const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].Metodo, "GET");
            // ConsultaBruta is the query as sent, so parameter order and encoding are compared
            // byte for byte.
            EXPECT_EQ(r[0].ConsultaBruta, consulta) << nome.toStdString();
        }
    }
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TServletTeste, VersaoDasConfiguracoesEValoresDoEnvio)
{
    QSettings(TClaConfig::Arquivo(), QSettings::IniFormat).setValue("Servlet/Versao", " 9.8.7 ");
    // The version read from the configuration is trimmed.
    EXPECT_EQ(GetVersaoServlet(), "9.8.7");

    // the posted month goes as the transmission form shows it
    TDadosServlet dados;
    dados.MesAno = QStringLiteral("012024 ");
    dados.Retificacao = QStringLiteral("1");
    // For ContribEnvio mes_ano is not trimmed, unlike in the GET queries; tipoEntrada is fixed at
    // N and retificacao comes from dados.
    EXPECT_EQ(CamposServlet(TServlet::ContribEnvio, dados),
              (TCamposServlet{{"cnpj", "11222333000181"},
                              {"ie", "044858132"},
                              {"uf", "AM"},
                              {"senha", "s3nha"},
                              {"app", "CTB"},
                              {"versao", "9.8.7"},
                              {"mes_ano", "012024 "},
                              {"tipoEntrada", "N"},
                              {"retificacao", "1"}}));
}

TEST_F(TServletTeste, DataDoServidor)
{
    Servidor.Define(Servlet + "ConsultaData",
                    TCenario::Xml(Retorno("<status>OK</status><data_hora>31/12/2024 23:59:58</data_hora>")));
    ASSERT_TRUE(ConsultaDataServidor());
    EXPECT_EQ(VarGlobal.DTServidor, EncodeDate(2024, 12, 31));
    EXPECT_EQ(VarGlobal.HoraServidor, "23:59:58");
    // A progress window is shown before the request and hidden after it.
    EXPECT_EQ(Janelas.Eventos.first(), QStringLiteral("mostra:Recebendo informações da DPV"));
    EXPECT_EQ(Janelas.Eventos.last(), QStringLiteral("esconde"));
    EXPECT_EQ(Servidor.Requisicoes().value(0).ConsultaBruta, "");

    // a refusal or a reply without the date leaves no date behind
    const struct {
        const char* Nome;
        QByteArray Corpo;
        const char* Texto;
    } falhas[] = {
        {"status", Retorno("<status>Erro no modulo servidor</status>"),
         "Servlet ConsultaData enviou o erro:\r\rErro no modulo servidor\r\rErro nao tratado proveniente do servidor"},
        {"sem data", Retorno("<status>OK</status>"), "Não consegui ler data e hora em XML.Document: ConsultaData"},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.Nome);
        Roteiro.Limpa();
        Servidor.Define(Servlet + "ConsultaData", TCenario::Xml(f.Corpo));
        EXPECT_FALSE(ConsultaDataServidor());
        EXPECT_EQ(VarGlobal.DTServidor, 0);
        EXPECT_EQ(Textos(), QStringList{QString::fromUtf8(f.Texto)});
    }
}

TEST_F(TServletTeste, BaixaOPacoteNoTempEApagaOAnterior)
{
    const QString pacote = Temp(QStringLiteral("quarn_tabela.zip"));
    const QByteArray corpo("PK\x03\x04 conteúdo qualquer");
    // The reply body is the raw bytes, and the saved file must hold them unchanged.
    Servidor.Define(Servlet + "DownloadControle", [&] {
        TCenario c;
        c.Corpo = corpo;
        return c;
    }());
    ASSERT_TRUE(BaixaTabelas());
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), corpo);
    f.close();

    Servidor.Define(Servlet + "DownloadControle", TCenario::Erro(500));
    EXPECT_FALSE(BaixaTabelas());
    // The message gives the file path, the HTTP status line and a fixed closing sentence.
    EXPECT_EQ(Textos(), QStringList{"Erro ao baixar arquivo: " + pacote +
                                    "\r\rHTTP/1.1 500 Internal Server Error\r\rErro no Servidor."});
    EXPECT_EQ(QFileInfo(pacote).size(), 0);  // the old package went first
    EsperaSemEndereco(QStringLiteral("s3nha"));
}

// The server started again on its CA folder is trusted through the CA file
// the program was pointed at before; a CA it cannot use is made again in the
// same file.
TEST_F(TServletTeste, ServidorReiniciadoComACAGuardada)
{
    const QStringList nomes = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    const QString pasta = Arvore.Raiz() + QStringLiteral("ca");
    // ArquivoCA and ArquivoChaveCA give the certificate and key paths inside the folder the server
    // is given.
    const QString arquivoCA = TCertificadosTeste::ArquivoCA(pasta);
    const QString chave = TCertificadosTeste::ArquivoChaveCA(pasta);
    const auto le = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray ca;
    {
        // The first server creates the CA in the folder, at the path ArquivoCA names, with a key
        // that has no group or other read or write permission.
        TServidorTeste primeiro(nomes, 0, pasta);
        ASSERT_TRUE(primeiro.Ativo());
        EXPECT_EQ(primeiro.ArquivoCA(), arquivoCA);
        ca = le(arquivoCA);
        EXPECT_TRUE(ca.startsWith("-----BEGIN CERTIFICATE-----"));
        const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        EXPECT_EQ(QFile::permissions(chave) & outros, QFileDevice::Permissions());
        ApontaConfiguracao(primeiro);
    }
    // The cases run in order on the same folder, and each compares the CA file with the one before
    // it. A plain restart keeps it byte for byte, while an overwritten certificate or a removed
    // key makes the server write a new CA at the same path.
    const struct {
        const char* Caso;
        std::function<void()> Prepara;
        bool MesmaCA;
    } casos[] = {
        {"reiniciado", [] {}, true},
        {"certificado estragado", [&] { QFile f(arquivoCA); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("x"); },
         false},
        {"sem a chave", [&] { QFile::remove(chave); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        c.Prepara();
        TServidorTeste servidor(nomes, 0, pasta);
        ASSERT_TRUE(servidor.Ativo());
        EXPECT_EQ(le(arquivoCA) == ca, c.MesmaCA);
        // ca is updated so the next case compares against this server's CA.
        ca = le(arquivoCA);
        // only the address is pointed at the new server: [TLS] CAExtra stays as it was
        QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Servlet/Endereco"), servidor.Base() + Servlet);
        // sync writes the setting to the file at once, and sServletPath is set to the same new
        // base.
        s.sync();
        VarGlobal.sServletPath = servidor.Base() + Servlet;
        EXPECT_EQ(s.value(QStringLiteral("TLS/CAExtra")).toString(), arquivoCA);
        servidor.Define(Servlet + "ConsultaData",
                        TCenario::Xml(Retorno("<status>OK</status><data_hora>02/01/2025 08:00:00</data_hora>")));
        Roteiro.Limpa();
        // Success with the CA path left unchanged shows the new server is trusted through the same
        // file, and the single request shows it reached this server.
        EXPECT_TRUE(ConsultaDataServidor()) << Textos().join('\n').toStdString();
        EXPECT_EQ(servidor.Requisicoes().size(), 1);
    }
}
