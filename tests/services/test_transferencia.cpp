// The transfer window's three transfers against the local HTTPS server: what
// goes over the wire, what is saved, every failure with its box, and Cancel.

#include "ServicosTeste.h"

#include "QNConfig.h"
#include "QNVar.h"
#include "TFormHTTP.h"
#include "TMyDownLoad.h"
#include "TMyXML.h"

#include <QFile>
#include <QSettings>

namespace {

const QString Servlet = QStringLiteral("/quarn/servlet/");

// Returns an empty array both when the file is missing and when it is empty. Tests that must tell
// the two apart also check QFile::exists.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE here leaves only this helper, not the calling test. A failed open is reported, but
// the test goes on.
void Grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes straight into the configuration file named by TClaConfig::Arquivo. QSettings saves the
// change when s is destroyed at the end of this function, so it is on disk before the code under
// test reads it.
void DefineConfig(const QString& chave, const QString& valor)
{
    QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
    s.setValue(chave, valor);
}

} // namespace

using TTransferencia = TServicosTeste;

TEST_F(TTransferencia, GetSalvaOsBytesRecebidosELidosNaCodificacaoDeclarada)
{
    // "Não" in Latin-1: the reply file keeps the byte, the reader decodes it
    const QByteArray corpo = Retorno("<status>OK</status><protocolo>N\xe3o</protocolo>", "ISO-8859-1");
    // Retorno declares the reply as ISO-8859-1, so the single 0xE3 byte must reach the file
    // unchanged and become ã only when TMyXML parses it.
    Servidor.Define(Servlet + "ConsultaData", TCenario::Xml(corpo));
    TFormHTTP form;
    form.Tipo = QStringLiteral("RECEBER");
    // Tipo RECEBER selects the window title recorded as the first event. ShowForm before the
    // request and Finalize after it produce the mostra and esconde events checked at the end.
    form.ShowForm();
    ASSERT_TRUE(form.GetHTTP(QStringLiteral("ConsultaData"), QString()));
    form.Finalize();

    // The saved reply must equal the body byte for byte, with no re-encoding on the way to disk.
    EXPECT_EQ(Le(VarGlobal.FileNameXML), corpo);
    TMyXML xml;
    ASSERT_TRUE(xml.GetStatus(QStringLiteral("ConsultaData")));
    ASSERT_TRUE(xml.GetProtocolo());
    EXPECT_EQ(xml.Protocolo, QStringLiteral("Não"));
    // A successful GET shows no message box at all.
    EXPECT_TRUE(Textos().isEmpty());

    // Exactly one request is expected: an HTTP/1.1 GET to the servlet path, with the fixed
    // User-Agent and Accept headers and no cookie on a fresh transfer.
    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Metodo, "GET");
    EXPECT_EQ(r[0].Versao, "HTTP/1.1");
    EXPECT_EQ(r[0].Caminho, "/quarn/servlet/ConsultaData");
    EXPECT_EQ(r[0].Cabecalho("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r[0].Cabecalho("Accept"), "text/html, */*");
    EXPECT_TRUE(r[0].Cabecalho("Cookie").isEmpty());
    EXPECT_EQ(Janelas.Eventos.first(), QStringLiteral("mostra:Recebendo informações da DPV"));
    EXPECT_EQ(Janelas.Eventos.last(), QStringLiteral("esconde"));
}

TEST_F(TTransferencia, ValoresDaConsultaVaoCodificadosELetrasEDigitosComoAntes)
{
    // MontaConsulta trims each value, as with the padded CNPJ. A key whose value is empty is kept
    // as key= with nothing after it.
    EXPECT_EQ(MontaConsulta({{"cnpj", " 12345678000195 "}, {"ie", "ISENTO"}, {"versao", "1.0.0"}, {"mes_ano", ""}}),
              QStringLiteral("?cnpj=12345678000195&ie=ISENTO&versao=1.0.0&mes_ano="));

    // characters that mean something in a query reach the server intact
    const QString senha = QStringLiteral("a&b=c#d%e+f g/çã");
    Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>")));
    TFormHTTP form;
    ASSERT_TRUE(form.GetHTTP(QStringLiteral("AutenticaUsuario"),
                             MontaConsulta({{"login", "usuario"}, {"senha", senha}})));
    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
    ASSERT_EQ(r.size(), 1);
    // Every reserved character is percent-encoded, including + so the server cannot read it as a
    // space. Non-ASCII letters go as UTF-8 bytes, ç becoming %C3%A7, and decoding the raw query
    // gives the original pairs back.
    EXPECT_EQ(r[0].ConsultaBruta, "login=usuario&senha=a%26b%3Dc%23d%25e%2Bf%20g%2F%C3%A7%C3%A3");
    EXPECT_EQ(r[0].Consulta(), (QList<QPair<QString, QString>>{{"login", "usuario"}, {"senha", senha}}));
}

TEST_F(TTransferencia, FalhasDoGetComSeuTextoESemEnderecoNemSenha)
{
    const QString senha = QStringLiteral("Segredo123");
    struct TCaso {
        const char* nome;
        TCenario cenario;
        QString texto;
    };
    // With Derruba set, the server closes the connection without answering, which gives the last
    // row of the table.
    TCenario derruba;
    derruba.Derruba = true;
    const QList<TCaso> casos = {
        {"erro HTTP", TCenario::Erro(500), "Erro Servlet ContribConsulta\r\rHTTP/1.1 500 Internal Server Error"},
        {"proibido", TCenario::Erro(403, "Forbidden"), "Erro Servlet ContribConsulta\r\rHTTP/1.1 403 Forbidden"},
        {"sem servlet", TCenario::Erro(404), "Erro Servlet ContribConsulta\r\rHTTP/1.1 404 Not Found"},
        {"conexão derrubada", derruba,
         "Erro Servlet ContribConsulta\r\rO servidor encerrou a conexão antes de responder."},
    };
    // Roteiro is cleared for each case, so exactly one Informacao box is expected every time. The
    // box joins the servlet name and the HTTP status line or failure reason with two carriage
    // returns, and no reply file may be left behind.
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Roteiro.Limpa();
        Servidor.Define(Servlet + "ContribConsulta", c.cenario);
        TFormHTTP form;
        EXPECT_FALSE(form.GetHTTP(QStringLiteral("ContribConsulta"), MontaConsulta({{"senha", senha}})));
        ASSERT_EQ(Roteiro.Registros.size(), 1);
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
        EXPECT_EQ(Roteiro.Registros[0].Texto, c.texto);
        EXPECT_FALSE(QFile::exists(VarGlobal.FileNameXML));
        EsperaSemEndereco(senha);
    }
}

TEST_F(TTransferencia, ServidorForaDoArRecusaAConexao)
{
    {
        TServidorTeste outro;
        VarGlobal.sServletPath = outro.Base() + Servlet;
    }  // stopped: its port refuses connections now
    TFormHTTP form;
    // The refused connection is still reported under the servlet name, with the refusal as its
    // reason.
    EXPECT_FALSE(form.GetHTTP(QStringLiteral("ConsultaData"), QString()));
    EXPECT_EQ(Textos(), QStringList{"Erro Servlet ConsultaData\r\rO servidor recusou a conexão."});
}

TEST_F(TTransferencia, SemInternetNadaESolicitado)
{
    // With the connection check returning false, all three kinds of transfer stop before any
    // request. Each shows its own Internet não conectada box, and the download target is never
    // created.
    DefineVerificaConexao([] { return false; });
    const QString arquivo = Temp(QStringLiteral("pacote.zip"));
    TFormHTTP form;
    form.mpfAddFormField(QStringLiteral("cnpj"), QStringLiteral("1"));
    EXPECT_FALSE(form.GetHTTP(QStringLiteral("ConsultaData"), QString()));
    EXPECT_FALSE(form.DownLoad(QStringLiteral("DownloadControle"), QString(), arquivo));
    EXPECT_FALSE(form.Postmpf(QStringLiteral("ContribEnvio")));
    EXPECT_EQ(Textos(), QStringList(3, "Internet não conectada"));
    // Only the first box's type is checked: a missing connection is reported as information, not
    // as an error.
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
}

TEST_F(TTransferencia, EnderecoVazioNasConfiguracoesNadaEnvia)
{
    // Both address sources are emptied: the servlet path in VarGlobal for GetHTTP, and the
    // Download/Endereco key of the ini file for DownLoadExe. Each refuses with a box naming its
    // own ini group.
    VarGlobal.sServletPath.clear();
    TFormHTTP form;
    EXPECT_FALSE(form.GetHTTP(QStringLiteral("ConsultaData"), QString()));
    DefineConfig(QStringLiteral("Download/Endereco"), QString());
    TMyDownLoad download;
    EXPECT_FALSE(download.DownLoadExe(QStringLiteral("Setup.zip"), Temp(QStringLiteral("Setup.zip"))));
    EXPECT_EQ(Textos(), (QStringList{
                            "O endereço do servidor não está configurado (chave Endereco do grupo [Servlet] de "
                            "quarn-ctb.ini).\rNada foi enviado.",
                            "O endereço do servidor não está configurado (chave Endereco do grupo [Download] de "
                            "quarn-ctb.ini).\rNada foi enviado.",
                        }));
    // A missing address gets an Erro box, unlike the informational boxes of a request that failed.
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
}

TEST_F(TTransferencia, RespostaVaziaAvisaENaoGravaArquivo)
{
    // An old reply is written first to show that it is removed, rather than left behind to be read
    // as the new answer.
    Grava(VarGlobal.FileNameXML, "<velho/>");
    Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Vazia());
    Servidor.Define(Servlet + "ContribEnvio", TCenario::Vazia());
    {
        TFormHTTP form;
        EXPECT_FALSE(QFile::exists(VarGlobal.FileNameXML));  // an old reply goes at creation
        EXPECT_FALSE(form.GetHTTP(QStringLiteral("AutenticaUsuario"), MontaConsulta({{"senha", "Segredo123"}})));
    }
    // The same empty answer to a POST goes in an Erro box with the connection prefix, while the
    // GET used an Informacao box with the servlet prefix. Neither writes the reply file.
    TFormHTTP post;
    post.mpfAddFormField(QStringLiteral("cnpj"), QStringLiteral("1"));
    EXPECT_FALSE(post.Postmpf(QStringLiteral("ContribEnvio")));
    EXPECT_FALSE(QFile::exists(VarGlobal.FileNameXML));
    const QString vazia = "O servidor DPV respondeu sem nenhum conteúdo (resposta vazia). Tente mais tarde.";
    ASSERT_EQ(Roteiro.Registros.size(), 2);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(Roteiro.Registros[0].Texto, "Erro Servlet AutenticaUsuario\r\r" + vazia);
    EXPECT_EQ(Roteiro.Registros[1].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[1].Texto, "Erro ao conectar com Servidor DPV: \r\r" + vazia);
    EsperaSemEndereco(QStringLiteral("Segredo123"));
}

TEST_F(TTransferencia, RespostaQueNaoEXmlAvisaDuasVezes)
{
    // The tags do not nest, so the body fails the XML check even though it is delivered in full.
    Servidor.Define(Servlet + "ConsultaData", TCenario::Xml("<retorno><status>OK</retorno>"));
    TFormHTTP form;
    EXPECT_FALSE(form.GetHTTP(QStringLiteral("ConsultaData"), QString()));
    // Two boxes follow. First an Erro from IsValidXML gives the line and column of the parse
    // error, then an Informacao names the saved reply file.
    ASSERT_EQ(Roteiro.Registros.size(), 2);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Registros[0].Texto.startsWith("function IsValidXML \rLinha 1, coluna ")) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Roteiro.Registros[1].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(Roteiro.Registros[1].Texto, "Arquivo: " + VarGlobal.FileNameXML +
                                              "\rRespota (XML) enviado pelo Servidor DPV inválido. Tente mais tarde.");
}

TEST_F(TTransferencia, DownloadGravaOCorpoEFalhaDeixaOArquivoCriado)
{
    // The body is 70000 bytes of filler. The progress event just before the window is hidden must
    // show all of it received against that total.
    const QByteArray pacote(70000, 'z');
    Servidor.Define(Servlet + "DownloadControle", [&] {
        TCenario c;
        c.Corpo = pacote;
        return c;
    }());
    const QString arquivo = Temp(QStringLiteral("quarn_tabela.zip"));
    {
        TFormHTTP form;
        form.ShowForm();
        // DownLoad takes its query the same way as GetHTTP, so the server sees app=CTB as the raw
        // query.
        EXPECT_TRUE(form.DownLoad(QStringLiteral("DownloadControle"), MontaConsulta({{"app", "CTB"}}), arquivo));
        form.Finalize();
        EXPECT_EQ(Janelas.Eventos.at(Janelas.Eventos.size() - 2), QStringLiteral("barra:70000/70000"));
    }
    EXPECT_EQ(Le(arquivo), pacote);
    EXPECT_EQ(Servidor.Requisicoes().value(0).ConsultaBruta, "app=CTB");

    // an error page never becomes the file
    Servidor.Define(Servlet + "DownloadControle", TCenario::Erro(404));
    TFormHTTP form;
    // On a 404, the target file is left existing but empty. The box gives the local path, the
    // status line and Erro no Servidor, and exists is checked because Le cannot tell an empty file
    // from a missing one.
    EXPECT_FALSE(form.DownLoad(QStringLiteral("DownloadControle"), QString(), arquivo));
    EXPECT_EQ(Textos(), QStringList{"Erro ao baixar arquivo: " + arquivo +
                                    "\r\rHTTP/1.1 404 Not Found\r\rErro no Servidor."});
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(Le(arquivo), QByteArray());
    EsperaSemEndereco();
}

TEST_F(TTransferencia, PostMultipartNaOrdemEComOsCabecalhos)
{
    // The three extensions show how the part Content-Type is chosen: .pgp gives
    // application/pgp-encrypted, the upper-case .TXT gives text/plain, and .DBF falls back to
    // application/octet-stream.
    const QString pgp = Temp(QStringLiteral("MG12345678000195_0012345_MG_012024.pgp"));
    const QString txt = Temp(QStringLiteral("OC12345678000195.TXT"));
    const QString semTipo = Temp(QStringLiteral("XXREC012024.DBF"));
    // The zero and 0xFF bytes and the CRLF line ends must arrive unchanged, so file contents
    // travel as raw bytes.
    Grava(pgp, QByteArray("\x00\x01\xff", 3));
    Grava(txt, "linha 1\r\nlinha 2\r\n");
    Grava(semTipo, "dbf");
    Servidor.Define(Servlet + "ContribEnvio",
                    TCenario::Xml(Retorno("<status>OK</status><protocolo>123</protocolo>")));

    TFormHTTP form;
    form.Tipo = QStringLiteral("ENVIAR");
    // Fields and files are added interleaved, and the parts must come out in this same order, each
    // file under the part name file.
    form.mpfAddFormField(QStringLiteral("cnpj"), QStringLiteral("12345678000195"));
    form.mpfAddFormField(QStringLiteral("senha"), QStringLiteral("s&n=h"));
    form.mpfAddFile(pgp);
    // Unlike a value passed to MontaConsulta, a form field keeps its trailing space.
    form.mpfAddFormField(QStringLiteral("mes_ano"), QStringLiteral("012024 "));
    form.mpfAddFile(txt);
    form.mpfAddFile(semTipo);
    form.ShowForm();
    ASSERT_TRUE(form.Postmpf(QStringLiteral("ContribEnvio")));
    form.Finalize();
    EXPECT_EQ(Janelas.Eventos.first(), QStringLiteral("mostra:Transmitindo as informações à DPV"));

    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Metodo, "POST");
    EXPECT_EQ(r[0].Versao, "HTTP/1.1");
    // The request states multipart/form-data twice: as Content-Type with a boundary, and as
    // Content-Encoding.
    EXPECT_TRUE(r[0].Cabecalho("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(r[0].Cabecalho("Content-Encoding"), "multipart/form-data");
    EXPECT_EQ(r[0].Cabecalho("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r[0].Cabecalho("Accept"), "text/html, */*");
    struct TParteEsperada {
        QString nome, arquivo;
        QByteArray tipo, conteudo;
    };
    const QList<TParteEsperada> esperadas = {
        {"cnpj", "", "", "12345678000195"},
        {"senha", "", "", "s&n=h"},
        {"file", "MG12345678000195_0012345_MG_012024.pgp", "application/pgp-encrypted", QByteArray("\x00\x01\xff", 3)},
        {"mes_ano", "", "", "012024 "},
        {"file", "OC12345678000195.TXT", "text/plain", "linha 1\r\nlinha 2\r\n"},
        {"file", "XXREC012024.DBF", "application/octet-stream", "dbf"},
    };
    ASSERT_EQ(r[0].Partes.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(i);
        const TParteHTTP& p = r[0].Partes[i];
        EXPECT_EQ(p.Nome, esperadas[i].nome);
        EXPECT_EQ(p.NomeArquivo, esperadas[i].arquivo);
        EXPECT_EQ(CabecalhoHTTP(p.Cabecalhos, "Content-Type"), esperadas[i].tipo);
        EXPECT_TRUE(CabecalhoHTTP(p.Cabecalhos, "Content-Transfer-Encoding").isEmpty());
        EXPECT_EQ(p.Conteudo, esperadas[i].conteudo);
    }
}

TEST_F(TTransferencia, FalhasDoPostVaoEmCaixaDeErro)
{
    // A 503 to a POST goes in an Erro box with the connection prefix, not the servlet prefix that
    // GET uses.
    Servidor.Define(Servlet + "ContribEnvio", TCenario::Erro(503));
    {
        TFormHTTP form;
        form.mpfAddFormField(QStringLiteral("cnpj"), QStringLiteral("1"));
        EXPECT_FALSE(form.Postmpf(QStringLiteral("ContribEnvio")));
    }
    // a file that cannot be read stops the sending before it starts
    TFormHTTP form;
    // Temp only gives a path here and nothing is written to it, so the file does not exist when
    // Postmpf tries to read it.
    const QString sumido = Temp(QStringLiteral("sumido.pgp"));
    form.mpfAddFile(sumido);
    EXPECT_FALSE(form.Postmpf(QStringLiteral("ContribEnvio")));
    ASSERT_EQ(Roteiro.Registros.size(), 2);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[0].Texto, "Erro ao conectar com Servidor DPV: \r\rHTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(Roteiro.Registros[1].Texto.startsWith("Erro ao conectar com Servidor DPV: \r\rNão foi possível ler o "
                                                      "arquivo " + sumido));
    // Only the 503 request reached the server: the unreadable file stopped the second POST before
    // anything was sent.
    EXPECT_EQ(Servidor.Requisicoes().size(), 1);
    EsperaSemEndereco();
}

TEST_F(TTransferencia, RedirecionamentoSegueComOCookieDentroDeUmaTransferencia)
{
    // The first answer redirects to Destino and sets a session cookie carrying Path and Secure
    // attributes.
    Servidor.Define(Servlet + "ContribConsulta",
                    TCenario::Redireciona("/quarn/servlet/Destino", "JSESSIONID=abc123; Path=/; Secure"));
    Servidor.Define(Servlet + "Destino", TCenario::Xml(Retorno("<status>OK</status>")));
    {
        TFormHTTP form;
        ASSERT_TRUE(form.GetHTTP(QStringLiteral("ContribConsulta"), QString()));
    }
    // a new transfer starts with no cookie
    TFormHTTP outra;
    ASSERT_TRUE(outra.GetHTTP(QStringLiteral("Destino"), QString()));

    const QList<TRequisicaoHTTP> r = Servidor.Requisicoes();
    // Three requests are expected: the original, the followed redirect, and the separate GET made
    // by outra.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].Caminho, "/quarn/servlet/Destino");
    // Only the name=value pair goes back to the server; the cookie's attributes are dropped.
    EXPECT_EQ(r[1].Cabecalho("Cookie"), "JSESSIONID=abc123");
    EXPECT_TRUE(r[2].Cabecalho("Cookie").isEmpty());
}

TEST_F(TTransferencia, RedirecionamentoQueFalhaDizPorQue)
{
    const QByteArray caminho = "/quarn/servlet/ContribConsulta";
    // a server whose CA the program does not trust
    TServidorTeste outro;
    outro.Define(QString::fromLatin1(caminho), TCenario::Xml(Retorno("<status>OK</status>")));
    const struct {
        const char* nome;
        TCenario cenario;
        QString texto;
    } casos[] = {
        {"laço", TCenario::Laco(caminho), "O servidor redirecionou o pedido vezes demais."},
        {"porta não confiável", TCenario::Redireciona(outro.Base().toLatin1() + caminho),
         "O servidor redirecionou o pedido para outro endereço. Falha na conexão segura (TLS): o certificado do "
         "servidor não é de uma autoridade confiável. Nada foi enviado."},
        {"para http", TCenario::RedirecionaHTTP(caminho),
         "O servidor redirecionou o pedido para um endereço sem conexão segura; o redirecionamento foi recusado."},
    };
    const QString arquivo = Temp(QStringLiteral("quarn_tabela.zip"));
    // Each cause is tried through GetHTTP and through DownLoad. Both boxes carry the same reason
    // text, the download one adding the file and Erro no Servidor, and neither leaves a reply
    // file.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Roteiro.Limpa();
        Servidor.Define(QString::fromLatin1(caminho), c.cenario);
        {
            TFormHTTP form;
            EXPECT_FALSE(form.GetHTTP(QStringLiteral("ContribConsulta"), MontaConsulta({{"senha", "Segredo123"}})));
        }
        TFormHTTP download;
        EXPECT_FALSE(download.DownLoad(QStringLiteral("ContribConsulta"), QString(), arquivo));
        EXPECT_EQ(Textos(), (QStringList{"Erro Servlet ContribConsulta\r\r" + c.texto,
                                         "Erro ao baixar arquivo: " + arquivo + "\r\r" + c.texto +
                                             "\r\rErro no Servidor."}));
        EXPECT_FALSE(QFile::exists(VarGlobal.FileNameXML));
        EsperaSemEndereco(QStringLiteral("Segredo123"));
    }
    EXPECT_GE(Servidor.Requisicoes().size(), 40);  // the loop was followed a while
    // outro received nothing: the redirect to it failed at the TLS stage, before any request was
    // sent.
    EXPECT_TRUE(outro.Requisicoes().isEmpty());
}

TEST_F(TTransferencia, CertificadoNaoConfiavelRecusadoSemNadaEnviar)
{
    struct TCaso {
        const char* nome;
        QStringList nomesCertificado;
        bool confiaNaCA;
        QString texto;
    };
    const QList<TCaso> casos = {
        {"CA desconhecida", {"127.0.0.1"}, false,
         "Erro Servlet AutenticaUsuario\r\rFalha na conexão segura (TLS): o certificado do servidor não é de uma "
         "autoridade confiável. Nada foi enviado."},
        {"outro nome", {"servidor.example"}, true,
         "Erro Servlet AutenticaUsuario\r\rFalha na conexão segura (TLS): o certificado do servidor não é do "
         "endereço configurado. Nada foi enviado."},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Roteiro.Limpa();
        TServidorTeste falso(c.nomesCertificado);
        falso.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>")));
        ApontaConfiguracao(falso);
        // Emptying TLS/CAExtra is what makes the server's authority untrusted in the first case.
        // The second case keeps it and fails on the name instead.
        if (!c.confiaNaCA)
            DefineConfig(QStringLiteral("TLS/CAExtra"), QString());
        TFormHTTP form;
        EXPECT_FALSE(form.GetHTTP(QStringLiteral("AutenticaUsuario"), MontaConsulta({{"senha", "Segredo123"}})));
        EXPECT_EQ(Textos(), QStringList{c.texto});
        // The TLS failure comes before any request, so the server records none.
        EXPECT_TRUE(falso.Requisicoes().isEmpty());
        EsperaSemEndereco(QStringLiteral("Segredo123"));
    }
}

namespace {

// A body sent slowly: about two seconds when nobody stops it.
TCenario Gotejando(int tamanho = 200000, bool semTamanho = false)
{
    // At 1024 bytes every 10 ms, 200000 filler bytes take about 196 chunks. With SemTamanho, the
    // progress bar later gets 0 as its maximum.
    TCenario c;
    c.Corpo = Retorno("<status>OK</status><x>" + QByteArray(tamanho, 'x') + "</x>");
    c.GotejoBytes = 1024;
    c.GotejoMs = 10;
    c.SemTamanho = semTamanho;
    return c;
}

} // namespace

TEST_F(TTransferencia, CancelarInterrompeNaHoraENaoDeixaArquivo)
{
    const QString pacote = Temp(QStringLiteral("quarn_tabela.zip"));
    const QString instalador = Temp(QStringLiteral("Setup.exe"));
    struct TCaso {
        const char* nome;
        std::function<bool()> transfere;
        QString arquivo;
        QString texto;
    };
    // Each case wraps one of the three transfer paths in a lambda, so the same cancel checks cover
    // the servlet reply, a servlet download and the installer download.
    const QList<TCaso> casos = {
        {"resposta do servlet",
         [] {
             TFormHTTP form;
             form.ShowForm();
             const bool ok = form.GetHTTP(QStringLiteral("ContribConsulta"), QString());
             form.Finalize();
             return ok;
         },
         VarGlobal.FileNameXML, "Erro Servlet ContribConsulta\r\rOperação cancelada pelo usuário."},
        {"arquivo do servlet",
         [&] {
             TFormHTTP form;
             form.ShowForm();
             const bool ok = form.DownLoad(QStringLiteral("ContribConsulta"), QString(), pacote);
             form.Finalize();
             return ok;
         },
         pacote, "Erro ao baixar arquivo: " + pacote + "\r\rOperação cancelada pelo usuário.\r\rErro no Servidor."},
        {"instalador",
         [&] {
             TMyDownLoad download;
             return download.DownLoadExe(QStringLiteral("Setup.exe"), instalador);
         },
         instalador, "Erro ao baixar arquivo: Setup.exe\r\rOperação cancelada pelo usuário.\r\rErro no Servidor."},
    };
    Servidor.Define(Servlet + "ContribConsulta", Gotejando());
    Servidor.Define("/download/Setup.exe", Gotejando());
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Roteiro.Limpa();
        Janelas = TJanelasGravadas();
        // The recorded windows are reset and set to press Cancel during an update, and Roteiro
        // answers yes to the confirmation. Every case is therefore cancelled partway through the
        // slow body.
        Janelas.CancelaNaAtualizacao = 3;
        Roteiro.Responde(true);
        // Every path must report failure, leave IsCancelado set and remove its target file.
        EXPECT_FALSE(c.transfere());
        EXPECT_TRUE(VarGlobal.IsCancelado);
        EXPECT_FALSE(QFile::exists(c.arquivo));
        // Both boxes use the requested name: the installer box says Setup.exe, while the servlet
        // download box gives the full local path.
        EXPECT_EQ(Textos(), (QStringList{"Cancela este processamento?", c.texto}));
        // the transfer stopped at the answer: no progress came after it
        const QStringList depois = Janelas.Eventos.mid(Janelas.Eventos.indexOf("cancelar") + 1);
        EXPECT_EQ(depois, QStringList{"esconde"}) << Janelas.Eventos.join(" ").toStdString();
        // The server never finished sending the body, which shows that the transfer was cut off
        // rather than read to the end.
        EXPECT_FALSE(Servidor.Requisicoes().last().RespostaCompleta);
        EsperaSemEndereco();
    }
}

TEST_F(TTransferencia, CancelarRespondidoNaoSegueATransferencia)
{
    Servidor.Define(Servlet + "ContribConsulta", Gotejando(20000));
    // The cancel trigger is the same, but the answer is no. The question still appears, the
    // transfer runs to the end, and the reply file is kept.
    Janelas.CancelaNaAtualizacao = 3;
    Roteiro.Responde(false);
    TFormHTTP form;
    form.ShowForm();
    EXPECT_TRUE(form.GetHTTP(QStringLiteral("ContribConsulta"), QString()));
    form.Finalize();
    EXPECT_FALSE(VarGlobal.IsCancelado);
    EXPECT_EQ(Textos(), QStringList{"Cancela este processamento?"});
    EXPECT_TRUE(QFile::exists(VarGlobal.FileNameXML));
}

TEST_F(TTransferencia, CancelamentoAnteriorNaoImpedeANovaTransferencia)
{
    Servidor.Define(Servlet + "ConsultaVersoes", TCenario::Xml(Retorno("<status>OK</status><versoes/>")));
    Servidor.Define("/download/Setup.exe", Gotejando(5000));
    // A cancel flag left over from earlier must not stop the version request, which shows no
    // window to cancel from.
    VarGlobal.IsCancelado = true;
    TFormHTTP oculto;  // the version request shows no window
    EXPECT_TRUE(oculto.GetHTTP(QStringLiteral("ConsultaVersoes"), QString()));
    // The flag is raised again so the installer download also starts with it set, whatever GetHTTP
    // left in it. A successful download then clears it.
    VarGlobal.IsCancelado = true;
    TMyDownLoad download;
    EXPECT_TRUE(download.DownLoadExe(QStringLiteral("Setup.exe"), Temp(QStringLiteral("Setup.exe"))));
    EXPECT_FALSE(VarGlobal.IsCancelado);
    EXPECT_TRUE(QFile::exists(Temp(QStringLiteral("Setup.exe"))));
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TTransferencia, JanelaMostraTaxaETempoRestante)
{
    // The test runs once with the size announced and once without. Without it, the bar maximum is
    // 0 and no remaining-time text appears, as TextoTempoRestante gives nothing for a zero total.
    for (const bool semTamanho : {false, true}) {
        SCOPED_TRACE(semTamanho ? "sem tamanho" : "tamanho anunciado");
        Janelas = TJanelasGravadas();
        const TCenario cenario = Gotejando(40000, semTamanho);
        Servidor.Define(Servlet + "ContribConsulta", cenario);
        TFormHTTP form;
        form.ShowForm();
        ASSERT_TRUE(form.GetHTTP(QStringLiteral("ContribConsulta"), QString()));
        form.Finalize();
        EXPECT_TRUE(Janelas.Taxa.startsWith("Taxa de Transferência : ")) << Janelas.Taxa.toStdString();
        EXPECT_TRUE(Janelas.Taxa.endsWith(" KB/Seg"));
        const qint64 maximo = semTamanho ? 0 : cenario.Corpo.size();
        EXPECT_EQ(Janelas.Eventos.at(2), QStringLiteral("barra:0/%1").arg(maximo));
        if (semTamanho) {
            EXPECT_TRUE(Janelas.Tempos.isEmpty()) << Janelas.Tempos.join(" | ").toStdString();
        } else {
            ASSERT_FALSE(Janelas.Tempos.isEmpty());
            // The body stays under 1 MB, so its total is expected in KB: the size divided by 1024
            // with two decimals and a comma. For example, 40960 bytes would read 40,00 KB.
            const QString total = QStringLiteral(" KB de %1 KB copiados)").arg(maximo / 1024.0, 0, 'f', 2).replace('.', ',');
            for (const QString& t : Janelas.Tempos) {
                EXPECT_TRUE(t.startsWith("Tempo restante estimado ")) << t.toStdString();
                EXPECT_TRUE(t.endsWith(total)) << t.toStdString();
            }
        }
        EXPECT_EQ(Janelas.Eventos.last(), QStringLiteral("esconde"));
    }
}

TEST_F(TTransferencia, InstaladorVemDaAreaDeDownload)
{
    // The installer comes from /download/ plus the file name, not from the servlet path, and is
    // saved byte for byte.
    const QByteArray exe(3000, 'e');
    Servidor.Define("/download/QuarnCTB_1_0_1.zip", [&] {
        TCenario c;
        c.Corpo = exe;
        return c;
    }());
    const QString destino = Temp(QStringLiteral("QuarnCTB_1_0_1.zip"));
    TMyDownLoad download;
    ASSERT_TRUE(download.DownLoadExe(QStringLiteral("QuarnCTB_1_0_1.zip"), destino));
    EXPECT_EQ(Le(destino), exe);
    EXPECT_EQ(download.FileToDown, QStringLiteral("QuarnCTB_1_0_1.zip"));
    EXPECT_EQ(Janelas.Eventos.first(), QStringLiteral("mostra:Recebendo informações DPV"));
    EXPECT_EQ(Janelas.Eventos.last(), QStringLiteral("esconde"));
    EXPECT_EQ(Servidor.Requisicoes().value(0).Caminho, "/download/QuarnCTB_1_0_1.zip");

    // without the gauge: the hourglass, and a failure is not told
    Janelas = TJanelasGravadas();
    // With bShowGauge off, no window events are recorded and the hourglass is used instead. The
    // 404 for the missing file shows no box, while the default instance below does show one.
    TMyDownLoad semJanela;
    semJanela.bShowGauge = false;
    EXPECT_FALSE(semJanela.DownLoadExe(QStringLiteral("Nenhum.zip"), Temp(QStringLiteral("Nenhum.zip"))));
    EXPECT_TRUE(Janelas.Eventos.isEmpty());
    EXPECT_GT(Roteiro.Ampulhetas, 0);
    EXPECT_TRUE(Textos().isEmpty());

    TMyDownLoad comJanela;
    EXPECT_FALSE(comJanela.DownLoadExe(QStringLiteral("Nenhum.zip"), Temp(QStringLiteral("Nenhum.zip"))));
    // The box names the requested file, not the local destination path used by DownLoad's box.
    EXPECT_EQ(Textos(), QStringList{"Erro ao baixar arquivo: Nenhum.zip\r\rHTTP/1.1 404 Not Found\r\rErro no Servidor."});
}
