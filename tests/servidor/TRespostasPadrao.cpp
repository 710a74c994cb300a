/*
 * Fills a TServidorTeste with the replies the real services give: servlet success replies, client
 * operations read from a fixed-width file, and the registration and CEP endpoints. It can also add
 * raw file replies from a folder. Servlet replies are TCenario generators, so timestamps, protocol
 * numbers and the operations list are produced per request. DefineFalhaServlets instead points
 * every servlet at one kind of broken answer. Each Define replaces the scenario already held for a
 * path, so the later of two calls for the same path wins.
 */
#include "TRespostasPadrao.h"

#include "TServidorTeste.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

struct TOperacao {
    // One line of the operations file; Registro is the unparsed remainder of the line after
    // position 66.
    QByteArray CnpjOrigem, IeOrigem, UfOrigem, MesAno, CnpjCliente, Registro;
};

// Fixed-width fields are trimmed, so padding spaces never take part in the CNPJ or month
// comparisons.
QByteArray Campo(const QByteArray& linha, int inicio, int largura) { return linha.mid(inicio, largura).trimmed(); }

QByteArray Escapa(QByteArray texto)
{
    // The ampersand is replaced first, so the ampersands added by the later replacements are not
    // escaped a second time.
    return texto.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// A success reply holding the elements; "$DATA_HORA" and "$PROTOCOLO" are
// filled per request.
TCenario RetornoOK(const QString& dataHora, std::function<QByteArray(const TRequisicaoHTTP&)> elementos)
{
    TCenario c;
    c.Gera = [dataHora, elementos](const TRequisicaoHTTP& r) {
        // The elements are inserted before the placeholders are filled, so "$DATA_HORA" and
        // "$PROTOCOLO" produced by the per-request generator are replaced too.
        QByteArray corpo = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<retorno><status>OK</status>" +
                           elementos(r) + "</retorno>\n";
        const QString agora = dataHora.isEmpty()
                                  ? QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                  : dataHora;
        corpo.replace("$DATA_HORA", agora.toLatin1());
        // Each reply gets a fresh nine-digit number drawn from [100000000, 999999999).
        corpo.replace("$PROTOCOLO", QByteArray::number(QRandomGenerator::global()->bounded(100000000, 999999999)));
        return TCenario::Xml(corpo);
    };
    return c;
}

TCenario RetornoOK(const QString& dataHora, const QByteArray& elementos)
{
    return RetornoOK(dataHora, [elementos](const TRequisicaoHTTP&) { return elementos; });
}

bool LeOperacoes(const QString& arquivo, QList<TOperacao>& operacoes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray linha : f.readAll().split('\n')) {
        while (linha.endsWith('\r'))
            linha.chop(1);
        // Lines of 66 characters or fewer have no record and are skipped, which also drops blank
        // lines and a trailing empty split. Characters 50 to 65 are never read.
        if (linha.size() <= 66)
            continue;
        operacoes.append({Campo(linha, 0, 14), Campo(linha, 14, 14), Campo(linha, 28, 2), Campo(linha, 30, 6),
                          Campo(linha, 36, 14), linha.mid(66)});
    }
    return true;
}

// The servlet names that DefineFalhaServlets breaks.
const char* const Servlets[] = {"AutenticaUsuario",           "ConsultaData", "ConsultaVersoes", "ContribConsulta",
                                "ContribAtualizaDataLeitura", "ContribEnvio", "DownloadControle"};

} // namespace

bool DefineRespostasPadrao(TServidorTeste& servidor, const TOpcoesRespostas& opcoes)
{
    const QString servlet = QStringLiteral("/quarn/servlet/");
    const QString& dh = opcoes.DataHora;
    QList<TOperacao> operacoes;
    // An unreadable operations file returns before any Define, so the server keeps its previous
    // scenarios.
    if (!opcoes.ArquivoOperacoes.isEmpty() && !LeOperacoes(opcoes.ArquivoOperacoes, operacoes))
        return false;

    servidor.Define(servlet + "AutenticaUsuario", RetornoOK(dh, QByteArray()));
    servidor.Define(servlet + "ConsultaData", RetornoOK(dh, "<data_hora>$DATA_HORA</data_hora>"));
    servidor.Define(servlet + "ConsultaVersoes", RetornoOK(dh, "<versoes><item sistema=\"CTB\" versao=\"" +
                                                                   QByteArray(QUARN_VERSAO) + "\" release=\"0\"/></versoes>"));
    // The operations are copied into the generator, so later changes to the file are not seen. A
    // client or month with no match still gets an empty <ocs></ocs> list.
    servidor.Define(servlet + "ContribConsulta", RetornoOK(dh, [operacoes](const TRequisicaoHTTP& r) {
        const QByteArray cnpj = r.ValorConsulta(QStringLiteral("cnpj")).toLatin1();
        const QByteArray mes = r.ValorConsulta(QStringLiteral("mes_ano")).toLatin1();
        QByteArray ocs = "<data_hora>$DATA_HORA</data_hora><ocs>";
        for (const TOperacao& o : operacoes)
            if (o.CnpjCliente == cnpj && o.MesAno == mes)
                ocs += "<oc><cnpj_origem>" + Escapa(o.CnpjOrigem) + "</cnpj_origem><ie_origem>" + Escapa(o.IeOrigem) +
                       "</ie_origem><uf_origem>" + Escapa(o.UfOrigem) + "</uf_origem><mes_ano>" + Escapa(o.MesAno) +
                       "</mes_ano><cript>" + Escapa(o.Registro) + "</cript></oc>";
        return ocs + "</ocs>";
    }));
    servidor.Define(servlet + "ContribAtualizaDataLeitura", RetornoOK(dh, QByteArray()));
    servidor.Define(servlet + "ContribEnvio",
                    RetornoOK(dh, "<protocolo>$PROTOCOLO</protocolo><data_hora>$DATA_HORA</data_hora>"));

    // registration: a token made at start, checked on the post
    const QByteArray token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    TCenario json;
    json.Cabecalhos = {{"Content-Type", "application/json"}};
    TCenario cToken = json;
    cToken.Corpo = "{\"access_token\":\"" + token +
                   "\",\"expires_in\":300,\"refresh_expires_in\":0,\"token_type\":\"Bearer\","
                   "\"not-before-policy\":0,\"scope\":\"profile email\"}";
    servidor.Define("/realms/intranet/protocol/openid-connect/token", cToken);
    TCenario cSaude = json;
    cSaude.Corpo = "{\"status\":\"UP\"}";
    servidor.Define("/actuator/health", cSaude);
    TCenario cCadastro;
    cCadastro.Gera = [token, json](const TRequisicaoHTTP& r) {
        TCenario c = json;
        // The header must equal "Bearer " followed by the token exactly; anything else, including
        // a missing header, gets 401.
        if (r.Cabecalho("Authorization") != "Bearer " + token) {
            c.Status = 401;
            c.Corpo = "{\"status\":401,\"userMessage\":\"Token inv\\u00e1lido.\"}";
        } else {
            c.Corpo = "{\"status\":200,\"mensagem\":\"Cadastro recebido.\"}";
        }
        return c;
    };
    servidor.Define("/api/v1/recadastros/cadastractb", cCadastro);
    TCenario cCep = json;
    cCep.Corpo = "{\"cep\":\"01001-000\",\"logradouro\":\"Pra\\u00e7a da S\\u00e9\",\"complemento\":\"lado \\u00edmpar\","
                 "\"bairro\":\"S\\u00e9\",\"localidade\":\"S\\u00e3o Paulo\",\"uf\":\"SP\",\"estado\":\"S\\u00e3o Paulo\","
                 "\"regiao\":\"Sudeste\",\"ibge\":\"3550308\",\"ddd\":\"11\"}";
    // Only this CEP is known; any other CEP path falls to the server's default 404.
    servidor.Define("/ws/01001000/json/", cCep);

    if (!opcoes.PastaRespostas.isEmpty()) {
        // The folder's files are defined after the built-in replies, so a file named after a
        // servlet, for example ConsultaData, replaces the built-in reply. An unreadable file
        // returns false after the earlier files have already been defined.
        for (const QFileInfo& info : QDir(opcoes.PastaRespostas).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                return false;
            TCenario c;
            // File replies carry no headers and keep the default status of a plain TCenario.
            c.Corpo = f.readAll();
            servidor.Define(servlet + info.fileName(), c);
            servidor.Define(QStringLiteral("/download/") + info.fileName(), c);
        }
    }
    return true;
}

bool DefineFalhaServlets(TServidorTeste& servidor, const QString& falha, const TServidorTeste& naoConfiavel)
{
    const QStringList falhas = {QStringLiteral("laco"), QStringLiteral("porta"), QStringLiteral("http"),
                                QStringLiteral("vazia")};
    if (!falhas.contains(falha))
        return false;
    for (const char* nome : Servlets) {
        const QByteArray caminho = QByteArray("/quarn/servlet/") + nome;
        // Vazia is the default, which is what "vazia" leaves in place.
        TCenario c = TCenario::Vazia();
        if (falha == QLatin1String("laco"))
            c = TCenario::Laco(caminho);
        else if (falha == QLatin1String("porta"))
            c = TCenario::Redireciona(naoConfiavel.Base().toLatin1() + caminho);
        else if (falha == QLatin1String("http"))
            c = TCenario::RedirecionaHTTP(caminho);
        servidor.Define(QString::fromLatin1(caminho), c);
    }
    return true;
}
