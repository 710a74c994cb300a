// The servlet reply reader over reply files written by the test.

#include "QNClaPath.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TMyXML.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class TResposta : public ::testing::Test {
protected:
    // Each test points the global reply-file name at temp.xml in the temp folder, and the
    // destructor clears it so the global does not carry into later tests.
    TResposta() { VarGlobal.FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml"); }
    ~TResposta() override { VarGlobal.FileNameXML.clear(); }

    // Writes the reply and runs GetStatus on it.
    bool Status(const QByteArray& elementos, const QByteArray& cabeca = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
    {
        // Opening with WriteOnly truncates, so each call replaces the previous reply. GetStatus is
        // always given "ContribConsulta", which is the name the error texts report.
        QFile f(VarGlobal.FileNameXML);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cabeca + "<retorno>" + elementos + "</retorno>");
        f.close();
        return Xml.GetStatus(QStringLiteral("ContribConsulta"));
    }

    TArvoreTeste Arvore;
    // Roteiro collects the messages the readers show; the tests read them through Textos,
    // Registros and Ultimo.
    TInteracaoRoteiro Roteiro;
    TMyXML Xml;
};

// Every status error starts with this header, then the status, then two \r, then the hint, e.g.
// Cabeca + "Arquivo duplicado\r\r" + Aguarde.
const QString Cabeca = QStringLiteral("Servlet ContribConsulta enviou o erro:\r\r");
const QString Aguarde = QStringLiteral("Aguarde alguns minutos e tente novamente.");
const QString Login = QStringLiteral("Verificar se CNPJ, Inscrição Estadual, Unidade Federada,\r\rLogin ou Senha estão corretos");

} // namespace

TEST_F(TResposta, StatusOkEmQualquerCaixa)
{
    // OK is accepted in any letter case.
    for (const char* ok : {"OK", "ok", "Ok"}) {
        EXPECT_TRUE(Status(QByteArray("<status>") + ok + "</status>")) << ok;
    }
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(TResposta, StatusDeErroComDetalheEDica)
{
    struct TCaso {
        const char* status;
        QString dica;
    };
    // Each known status text maps to a fixed hint. The bare and HTTP/1.1-prefixed forms of 403 and
    // 404 share one hint, and an unlisted text leaves an empty hint after the \r\r.
    const QList<TCaso> casos = {
        {"Falha na autenticacao", Login},
        {"Versao incorreta", "Favor baixar nova versão do sistema"},
        {"Usuario nao encontrado", "Usuário não está cadastrado no banco de dados"},
        {"Aplicacao nao encontrada", Aguarde},
        {"Dados inconsistentes", Aguarde},
        {"Erro no acesso ao banco de dados", "Erro não tratado proveniente do banco de dados\r\r" + Aguarde},
        {"Erro no modulo servidor", "Erro nao tratado proveniente do servidor"},
        {"Erro geral na transmissao", Aguarde},
        {"403 Forbidden", Login + " e se a versão utilizada é atual."},
        {"HTTP/1.1 403 Forbidden", Login + " e se a versão utilizada é atual."},
        {"404 Not_Found", "Arquivo não encontrado no Servidor" + Aguarde},
        {"HTTP/1.1 404 Not_Found", "Arquivo não encontrado no Servidor" + Aguarde},
        {"Transmissao nao encontrada", Aguarde},
        {"OC inconsistente", Aguarde},
        {"Arquivo inconsistente", Aguarde},
        {"Arquivo duplicado", Aguarde},
        // compared exactly: another case or an unlisted text has no hint
        {"falha na autenticacao", ""},
        {"Servidor em manutenção", ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.status);
        Roteiro.Limpa();
        EXPECT_FALSE(Status(QByteArray("<status>") + c.status + "</status>"));
        EXPECT_EQ(Roteiro.Textos(), QStringList{Cabeca + c.status + "\r\r" + c.dica});
        // value(0) gives a default record when nothing was shown, so a missing message fails the
        // check instead of indexing out of range.
        EXPECT_EQ(Roteiro.Registros.value(0).Tipo, TTipoMensagem::Erro);
    }

    Roteiro.Limpa();
    // An exception element adds its text, followed by \r\r, between the status and the hint. Its
    // place in the file does not matter, and with no hint the text still ends in \r\r.
    EXPECT_FALSE(Status("<status>Falha na autenticacao</status><exception>x</exception>"));
    EXPECT_EQ(Roteiro.Textos(), QStringList{Cabeca + "Falha na autenticacao\r\rx\r\r" + Login});
    Roteiro.Limpa();
    EXPECT_FALSE(Status("<exception>y</exception><status>Sem dica</status>"));
    EXPECT_EQ(Roteiro.Textos(), QStringList{Cabeca + "Sem dica\r\ry\r\r"});
}

TEST_F(TResposta, ArquivoAusenteMalFormadoOuSemElementos)
{
    QFile::remove(VarGlobal.FileNameXML);
    // With no file, GetStatus fails without showing anything.
    EXPECT_FALSE(Xml.GetStatus(QStringLiteral("ContribConsulta")));
    EXPECT_TRUE(Roteiro.Textos().isEmpty());

    // An unclosed tag fails the validation step, which shows exactly one message naming the line.
    EXPECT_FALSE(Status("<status>OK</status"));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("function IsValidXML \rLinha ")) << Roteiro.Ultimo().toStdString();

    struct TCaso {
        std::function<bool(TMyXML&)> le;
        QString texto;
    };
    // Each reader fails with its own text. GetData, GetVersoes and GetProtocolo also report
    // ContribConsulta, the name given only to the last GetStatus call, so Xml keeps that name
    // between calls.
    const QList<TCaso> casos = {
        {[](TMyXML& x) { return x.GetStatus(QStringLiteral("ContribConsulta")); },
         "Não consegui ler status em XML.Document: ContribConsulta"},
        {[](TMyXML& x) { return x.GetData(); }, "Não consegui ler data e hora em XML.Document: ContribConsulta"},
        {[](TMyXML& x) { return x.GetVersoes(); }, "Não consegui ler versões em XML.Document: ContribConsulta"},
        {[](TMyXML& x) { return x.GetProtocolo(); }, "Não consegui ler protocolo em XML.Document: ContribConsulta"},
    };
    // The result is ignored because GetStatus fails here too; the loop clears that message and
    // checks its own.
    Status("<outro>OK</outro>");
    for (const TCaso& c : casos) {
        Roteiro.Limpa();
        EXPECT_FALSE(c.le(Xml));
        EXPECT_EQ(Roteiro.Textos(), QStringList{c.texto});
    }
}

TEST_F(TResposta, DataEHora)
{
    // GetData keeps the whole text in DataHora and splits it into a date value and the time text.
    ASSERT_TRUE(Status("<status>OK</status><data_hora>31/12/2024 23:59:59</data_hora>"));
    ASSERT_TRUE(Xml.GetData());
    EXPECT_EQ(Xml.DataHora, QStringLiteral("31/12/2024 23:59:59"));
    EXPECT_EQ(Xml.Data, EncodeDate(2024, 12, 31));
    EXPECT_EQ(Xml.Hora, QStringLiteral("23:59:59"));

    // The 31st of February is rejected, and the message adds a second line with the bad value.
    ASSERT_TRUE(Status("<status>OK</status><data_hora>31/02/2024 10:00:00</data_hora>"));
    EXPECT_FALSE(Xml.GetData());
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Não consegui ler data e hora em XML.Document: ContribConsulta\r"
                                            "Data e hora inválidas: 31/02/2024 10:00:00"});
}

TEST_F(TResposta, VersoesEProtocolo)
{
    // Items are picked by their sistema attribute whatever the element name, so the later w item
    // replaces the v one. Its missing release reads empty rather than keeping "3", and GST is
    // ignored.
    ASSERT_TRUE(Status("<status>OK</status><versoes>"
                       "<v sistema=\"CTB\" versao=\"1.0.0\" release=\"3\"/>"
                       "<v sistema=\"GST\" versao=\"9.9.9\" release=\"9\"/>"
                       "<w sistema=\"CTB\" versao=\"1.0.1\"/>"
                       "</versoes><protocolo>2024000123</protocolo><data_hora>x</data_hora>"));
    ASSERT_TRUE(Xml.GetVersoes());
    EXPECT_EQ(Xml.SysCTB.Versao, QStringLiteral("1.0.1"));  // the last CTB item wins
    EXPECT_EQ(Xml.SysCTB.Release, QString());
    // DataHora is preset to show that GetProtocolo clears it, even though the reply carries a
    // data_hora.
    Xml.DataHora = QStringLiteral("antes");
    ASSERT_TRUE(Xml.GetProtocolo());
    EXPECT_EQ(Xml.Protocolo, QStringLiteral("2024000123"));
    EXPECT_TRUE(Xml.DataHora.isEmpty());

    // An empty versoes element is a success.
    ASSERT_TRUE(Status("<status>OK</status><versoes/>"));
    EXPECT_TRUE(Xml.GetVersoes());
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(TResposta, OperacoesDeClientes)
{
    const auto item = [](int i) {
        const QByteArray n = QByteArray::number(i);
        return "<oc><cnpj_origem>" + n + "</cnpj_origem><ie_origem>IE" + n + "</ie_origem><uf_origem>MG</uf_origem>"
               "<mes_ano>012024</mes_ano><cript>linha " + n + "</cript></oc>";
    };
    const auto ocs = [&](int n) {
        QByteArray itens;
        for (int i = 1; i <= n; ++i)
            itens += item(i);
        return "<status>OK</status><ocs>" + itens + "</ocs>";
    };

    // A reply with no ocs element and one with an empty ocs both succeed with NumOC 0.
    ASSERT_TRUE(Status("<status>OK</status>"));
    EXPECT_TRUE(Xml.GetOC());
    EXPECT_EQ(Xml.NumOC, 0);
    ASSERT_TRUE(Status(ocs(0)));
    EXPECT_TRUE(Xml.GetOC());
    EXPECT_EQ(Xml.NumOC, 0);

    ASSERT_TRUE(Status(ocs(3)));
    ASSERT_TRUE(Xml.GetOC());
    ASSERT_EQ(Xml.NumOC, 3);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        EXPECT_EQ(Xml.OC[i].cnpj, n);
        EXPECT_EQ(Xml.OC[i].ie, "IE" + n);
        EXPECT_EQ(Xml.OC[i].uf, QStringLiteral("MG"));
        EXPECT_EQ(Xml.OC[i].mesano, QStringLiteral("012024"));
        EXPECT_EQ(Xml.OC[i].script, "linha " + n);
    }
    // Missing child elements read as empty strings, and non-ASCII text is kept.
    ASSERT_TRUE(Status("<status>OK</status><ocs><oc><cript>só</cript></oc></ocs>"));
    ASSERT_TRUE(Xml.GetOC());
    EXPECT_EQ(Xml.OC[0].cnpj, QString());  // an absent element reads empty
    EXPECT_EQ(Xml.OC[0].script, QStringLiteral("só"));

    // Exactly MaxOC items are accepted. The failure text below prints the limit as 20.000 with dot
    // grouping.
    ASSERT_TRUE(Status(ocs(TMyXML::MaxOC)));
    EXPECT_TRUE(Xml.GetOC());
    EXPECT_EQ(Xml.NumOC, TMyXML::MaxOC);
    EXPECT_TRUE(Roteiro.Textos().isEmpty());

    // one more than the table holds: told, and none kept
    ASSERT_TRUE(Status(ocs(TMyXML::MaxOC + 1)));
    // Past the limit nothing is kept: NumOC goes to 0 and OC is emptied, not left holding a
    // partial list.
    EXPECT_FALSE(Xml.GetOC());
    EXPECT_EQ(Xml.NumOC, 0);
    EXPECT_TRUE(Xml.OC.isEmpty());
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Não consegui ler operações de clientes em XML.Document: ContribConsulta\r"
                                            "A resposta traz 20.001 operações; o limite é 20.000."});
}

TEST_F(TResposta, CodificacaoDeclaradaEValidacaoDeTexto)
{
    // The byte 0xE1 is decoded by the declared ISO-8859-1 encoding into á. The status is unknown
    // and has no exception element, so the text ends in the bare \r\r.
    EXPECT_FALSE(Status("<status>Usu\xe1rio bloqueado</status>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_EQ(Roteiro.Textos(), QStringList{Cabeca + QStringLiteral("Usuário bloqueado\r\r")});

    Roteiro.Limpa();
    // IsValidXML checks the text it is given or reads the named file. The unbalanced text and the
    // missing file each show one message, and the second one says the file could not be read.
    EXPECT_TRUE(IsValidXML(QStringLiteral("<a><b/></a>"), QString()));
    EXPECT_FALSE(IsValidXML(QStringLiteral("<a><b></a>"), QString()));
    EXPECT_FALSE(IsValidXML(QString(), TClaPath::GetTemp() + QStringLiteral("nenhum.xml")));
    ASSERT_EQ(Roteiro.Registros.size(), 2);
    EXPECT_TRUE(Roteiro.Registros[1].Texto.startsWith("function IsValidXML \rNão foi possível ler o arquivo "));
}
