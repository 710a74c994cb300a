/*
 * Writes a registration as JSON text by hand and reads the services' JSON error bodies.
 * ContribuinteToJSON appends each member through Membro, which places the comma and, for text,
 * lets Escapa write the quoted and escaped value. The contact list is written the same way, as an
 * array of objects. FromJSON and MensagemErroResposta turn an error reply into the text shown to
 * the user.
 */
#include "QNCadTypes.h"

#include "QNLoginTypes.h"

#include <QJsonArray>

namespace {

void Escapa(QByteArray& saida, const QString& texto)
{
    static const char hex[] = "0123456789ABCDEF";
    saida += '"';
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': saida += "\\\""; continue;
        case u'\\': saida += "\\\\"; continue;
        case u'\b': saida += "\\b"; continue;
        case u'\f': saida += "\\f"; continue;
        case u'\n': saida += "\\n"; continue;
        case u'\r': saida += "\\r"; continue;
        case u'\t': saida += "\\t"; continue;
        default: break;
        }
        if (u < 32 || u > 127) {
            saida += "\\u";
            saida += hex[(u >> 12) & 0xF];
            saida += hex[(u >> 8) & 0xF];
            saida += hex[(u >> 4) & 0xF];
            saida += hex[u & 0xF];
        } else {
            saida += char(u);
        }
    }
    saida += '"';
}

void Membro(QByteArray& saida, const char* nome, const QString& valor)
{
    // The comma is left out only right after an opening brace; a written value always ends in a
    // quote or a digit, so each member after the first one of an object gets a comma.
    if (!saida.endsWith('{'))
        saida += ',';
    saida += '"';
    saida += nome;
    saida += "\":";
    Escapa(saida, valor);
}

void Membro(QByteArray& saida, const char* nome, int valor)
{
    if (!saida.endsWith('{'))
        saida += ',';
    saida += '"';
    saida += nome;
    saida += "\":";
    saida += QByteArray::number(valor);
}

} // namespace

QByteArray ContribuinteToJSON(const TContribuinte& c)
{
    QByteArray j = "{";
    Membro(j, "tipoIdentificador", c.FtipoIdentificador);
    Membro(j, "idContribuinte", c.FidContribuinte);
    Membro(j, "inscricaoEstadual", c.FinscricaoEstadual);
    Membro(j, "registroANP", c.FregistroANP);
    Membro(j, "razaoSocial", c.FrazaoSocial);
    Membro(j, "email", c.Femail);
    Membro(j, "telefone", c.Ftelefone);
    Membro(j, "logradouro", c.Flogradouro);
    Membro(j, "bairro", c.Fbairro);
    Membro(j, "cidade", c.Fcidade);
    Membro(j, "uf", c.Fuf);
    Membro(j, "cep", c.Fcep);
    Membro(j, "categoria", c.Fcategoria);
    // Written directly: the list always follows categoria, so the comma is always needed, and an
    // empty list gives "[]".
    j += ",\"listContatos\":[";
    for (qsizetype i = 0; i < c.FlistContatos.size(); ++i) {
        const TContato& k = c.FlistContatos[i];
        if (i > 0)
            j += ',';
        j += '{';
        Membro(j, "cpf", k.Fcpf);
        Membro(j, "nome", k.Fnome);
        Membro(j, "cargo", k.Fcargo);
        Membro(j, "email", k.Femail);
        Membro(j, "telefone", k.Ftelefone);
        j += '}';
    }
    j += "]}";
    return j;
}

std::optional<TErrorResponse> TErrorResponse::FromJSON(const QByteArray& texto)
{
    const std::optional<QJsonObject> o = ObjetoJSON(texto);
    if (!o)
        return std::nullopt;
    TErrorResponse e;
    // The status goes through QString::toInt, so a text that is not an integer gives 0.
    e.FStatus = TextoJSON(*o, QStringLiteral("status")).toInt();
    e.FTipo = TextoJSON(*o, QStringLiteral("tipo"));
    e.Ftitle = TextoJSON(*o, QStringLiteral("title"));
    e.Fdetail = TextoJSON(*o, QStringLiteral("detail"));
    e.FUserMessage = TextoJSON(*o, QStringLiteral("userMessage"));
    // A missing or non-array "objetos" yields an empty array, so FObjetos then stays empty.
    for (const QJsonValue& v : o->value(QStringLiteral("objetos")).toArray()) {
        const QJsonObject item = v.toObject();
        e.FObjetos.append({TextoJSON(item, QStringLiteral("name")), TextoJSON(item, QStringLiteral("userMessage"))});
    }
    return e;
}

QString MensagemErroResposta(const QByteArray& corpo)
{
    if (const std::optional<TErrorResponse> e = TErrorResponse::FromJSON(corpo))
        return e->FUserMessage;
    // A body that is not a JSON object, such as an HTML error page, is returned as it came, read
    // as UTF-8.
    return QString::fromUtf8(corpo);
}

bool StatusComMensagem(int status)
{
    return status == 400 || status == 401 || status == 404 || status == 406 || status == 500;
}
