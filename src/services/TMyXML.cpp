/*
 * Loads servlet replies into a small element tree and reads the status, date and time, versions,
 * protocol and client operations from it. Carrega builds the tree with a stream reader, and
 * CarregaOuAvisa reports its failures in a box; IsValidXML and GetStatus both go through it.
 * GetStatus must run first, because it clears XMLDoc and fills it from the reply file, and the
 * other Get methods only look among the root's direct children. A refused status is explained by
 * GetMsgErroServidor, which appends the hint matched in the Dicas table.
 */
#include "TMyXML.h"

#include "QNMsg.h"
#include "QNSysUtils.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

const QString CR = QStringLiteral("\r");
const QString Aguarde = QStringLiteral("Aguarde alguns minutos e tente novamente.");
const QString VerificarLogin =
    QStringLiteral("Verificar se CNPJ, Inscrição Estadual, Unidade Federada,\r\rLogin ou Senha estão corretos");

struct TDica {
    const char* status;
    QString dica;
};

// Matched against the whole status text, exactly and case-sensitively; a status missing from the
// table gets no hint.
const QList<TDica>& Dicas()
{
    static const QList<TDica> dicas = {
        {"Falha na autenticacao", VerificarLogin},
        {"Versao incorreta", QStringLiteral("Favor baixar nova versão do sistema")},
        {"Usuario nao encontrado", QStringLiteral("Usuário não está cadastrado no banco de dados")},
        {"Aplicacao nao encontrada", Aguarde},
        {"Dados inconsistentes", Aguarde},
        {"Erro no acesso ao banco de dados",
         QStringLiteral("Erro não tratado proveniente do banco de dados\r\r") + Aguarde},
        {"Erro no modulo servidor", QStringLiteral("Erro nao tratado proveniente do servidor")},
        {"Erro geral na transmissao", Aguarde},
        {"403 Forbidden", VerificarLogin + QStringLiteral(" e se a versão utilizada é atual.")},
        {"HTTP/1.1 403 Forbidden", VerificarLogin + QStringLiteral(" e se a versão utilizada é atual.")},
        {"404 Not_Found", QStringLiteral("Arquivo não encontrado no Servidor") + Aguarde},
        {"HTTP/1.1 404 Not_Found", QStringLiteral("Arquivo não encontrado no Servidor") + Aguarde},
        {"Transmissao nao encontrada", Aguarde},
        {"OC inconsistente", Aguarde},
        {"Arquivo inconsistente", Aguarde},
        {"Arquivo duplicado", Aguarde},
    };
    return dicas;
}

// Parses the bytes into a tree; false with the reason when they are not
// well-formed XML.
bool Carrega(const QByteArray& bytes, TNoXML& raiz, QString& erro)
{
    raiz = TNoXML();
    QXmlStreamReader leitor(bytes);
    QList<TNoXML*> abertos;
    bool temRaiz = false;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The first start element becomes the root itself; every later one is appended as the
            // last child of the innermost open element.
            TNoXML* no = &raiz;
            if (!abertos.isEmpty()) {
                abertos.last()->Filhos.append(TNoXML());
                // Only the last child of each open element is ever open, so appending a new
                // sibling, which may move the list, never moves an element whose pointer is still
                // in abertos.
                no = &abertos.last()->Filhos.last();
            }
            temRaiz = true;
            no->Nome = leitor.name().toString();
            no->Atributos = leitor.attributes();
            abertos.append(no);
            break;
        }
        case QXmlStreamReader::EndElement:
            abertos.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between child elements is character data too, and it is added to the
            // parent's own text.
            if (!abertos.isEmpty())
                abertos.last()->TextoProprio += leitor.text();
            break;
        default:
            break;
        }
    }
    if (leitor.hasError()) {
        // For example "Linha 3, coluna 12: " followed by the reader's message.
        erro = QStringLiteral("Linha %1, coluna %2: %3")
                   .arg(leitor.lineNumber())
                   .arg(leitor.columnNumber())
                   .arg(leitor.errorString());
        return false;
    }
    // Catches the case where reading ended without a reader error but no element was ever seen.
    if (!temRaiz) {
        erro = QStringLiteral("O documento não tem elemento raiz.");
        return false;
    }
    return true;
}

bool LeArquivo(const QString& fileName, QByteArray& bytes, QString& erro)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível ler o arquivo ") + fileName + QStringLiteral(": ") + f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

// Loads a reply (the file when text is empty), reporting a failure as IsValidXML does.
bool CarregaOuAvisa(const QString& text, const QString& fileName, TNoXML& raiz)
{
    QByteArray bytes;
    QString erro;
    // The && stops at a failed read, so that read's message reaches the box; a non-empty text is
    // parsed as UTF-8 and the file is not touched.
    const bool ok = text.isEmpty() ? LeArquivo(fileName, bytes, erro) && Carrega(bytes, raiz, erro)
                                   : Carrega(text.toUtf8(), raiz, erro);
    if (!ok)
        MsgErro(QStringLiteral("function IsValidXML ") + CR + erro);
    return ok;
}

} // namespace

const TNoXML* TNoXML::Filho(const QString& nome) const
{
    // Searches direct children only and returns the first match; the pointer stays valid while the
    // tree is not changed.
    for (const TNoXML& f : Filhos)
        if (f.Nome == nome)
            return &f;
    return nullptr;
}

QString TNoXML::Texto() const
{
    // For <a>x<b>y</b>z</a> the result is "xzy": all of the element's own text, including text
    // after a child, comes before the children's text.
    if (Filhos.isEmpty())
        return TextoProprio;
    // character data and children interleave only in mixed content, which
    // the replies do not use: own text first, then the children's
    QString texto = TextoProprio;
    for (const TNoXML& f : Filhos)
        texto += f.Texto();
    return texto;
}

bool IsValidXML(const QString& text, const QString& fileName)
{
    TNoXML raiz;
    return CarregaOuAvisa(text, fileName, raiz);
}

QString GetMsgErroServidor(const QString& status, const QString& exception)
{
    QString msg = status + CR + CR;
    if (!exception.isEmpty())
        msg += exception + CR + CR;
    // With status "Arquivo duplicado" and no exception, the message is the status, two line breaks
    // and the Aguarde hint.
    for (const TDica& d : Dicas())
        if (status == QLatin1String(d.status))
            return msg + d.dica;
    return msg;
}

TMyXML::TMyXML(QObject* owner) : QObject(owner) {}

const TNoXML* TMyXML::Elemento(const QString& nome, const QString& mensagem)
{
    const TNoXML* no = XMLDoc.Filho(nome);
    // The servlet name is appended to the message, so the box names which reply lacked the
    // element.
    if (!no)
        MsgErro(mensagem + FNomeServelet);
    return no;
}

bool TMyXML::GetStatus(const QString& sNomeServelet)
{
    FNomeServelet = sNomeServelet;
    // Clearing the tree first keeps the other Get methods from reading a previous reply after a
    // failure.
    XMLDoc = TNoXML();
    // A missing reply file fails without a box; a file that does not parse is told by
    // CarregaOuAvisa.
    if (!QFile::exists(VarGlobal.FileNameXML))
        return false;
    if (!CarregaOuAvisa(QString(), VarGlobal.FileNameXML, XMLDoc))
        return false;
    const TNoXML* status = Elemento(QStringLiteral("status"), QStringLiteral("Não consegui ler status em XML.Document: "));
    if (!status)
        return false;
    const QString texto = status->Texto();
    // Compared case-insensitively, so "ok" passes, but surrounding spaces or line breaks make it
    // fail.
    if (texto.toUpper() == QLatin1String("OK"))
        return true;
    const TNoXML* detalhe = XMLDoc.Filho(QStringLiteral("exception"));
    MsgErro(QStringLiteral("Servlet ") + FNomeServelet + QStringLiteral(" enviou o erro:") + CR + CR +
            GetMsgErroServidor(texto, detalhe ? detalhe->Texto() : QString()));
    return false;
}

bool TMyXML::GetData()
{
    const TNoXML* no = Elemento(QStringLiteral("data_hora"), QStringLiteral("Não consegui ler data e hora em XML.Document: "));
    if (!no)
        return false;
    DataHora = no->Texto();
    // The first ten characters must be a day, a month and a four-digit year separated by slashes;
    // the time is taken unchecked as the eight characters after the separator.
    const QDate data = QDate::fromString(DataHora.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        MsgErro(QStringLiteral("Não consegui ler data e hora em XML.Document: ") + FNomeServelet + CR +
                QStringLiteral("Data e hora inválidas: ") + DataHora);
        return false;
    }
    Data = DateTimeFromQDate(data);
    Hora = DataHora.mid(11, 8);
    return true;
}

bool TMyXML::GetVersoes()
{
    const TNoXML* no = Elemento(QStringLiteral("versoes"), QStringLiteral("Não consegui ler versões em XML.Document: "));
    if (!no)
        return false;
    for (const TNoXML& item : no->Filhos)
        if (item.Atributos.value(QLatin1String("sistema")) == QLatin1String("CTB")) {
            SysCTB.Versao = item.Atributos.value(QLatin1String("versao")).toString();
            SysCTB.Release = item.Atributos.value(QLatin1String("release")).toString();
        }
    return true;
}

bool TMyXML::GetProtocolo()
{
    DataHora.clear();
    const TNoXML* no = Elemento(QStringLiteral("protocolo"), QStringLiteral("Não consegui ler protocolo em XML.Document: "));
    if (!no)
        return false;
    Protocolo = no->Texto();
    return true;
}

bool TMyXML::GetOC()
{
    NumOC = 0;
    OC.clear();
    const TNoXML* ocs = XMLDoc.Filho(QStringLiteral("ocs"));
    // A reply with no ocs element is not an error; the result is zero operations.
    if (!ocs)
        return true;
    if (ocs->Filhos.size() > MaxOC) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        MsgErro(QStringLiteral("Não consegui ler operações de clientes em XML.Document: ") + FNomeServelet + CR +
                QStringLiteral("A resposta traz %1 operações; o limite é %2.")
                    .arg(br.toString(qlonglong(ocs->Filhos.size())), br.toString(MaxOC)));
        return false;
    }
    const auto texto = [](const TNoXML& item, const char* nome) {
        const TNoXML* no = item.Filho(QLatin1String(nome));
        // A missing field gives an empty text instead of failing.
        return no ? no->Texto() : QString();
    };
    for (const TNoXML& item : ocs->Filhos)
        OC.append({texto(item, "cnpj_origem"), texto(item, "ie_origem"), texto(item, "uf_origem"),
                   texto(item, "mes_ano"), texto(item, "cript")});
    NumOC = OC.size();
    return true;
}
