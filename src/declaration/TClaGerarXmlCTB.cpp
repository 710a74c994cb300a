#include "TClaGerarXmlCTB.h"

#include "QNAnsi.h"
#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaGauge.h"
#include "QNCripto.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TDataSet.h"
#include "TDeflateParalelo.h"
#include "TEscritaDireta.h"
#include "TFBQuery.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Section tables of each annex code, in file order.
struct TSecoesAnexo {
    const char* Anexo;
    std::initializer_list<const char*> Tabelas;
};

const TSecoesAnexo Secoes[] = {
    {"1", {"TBA1Q1", "TBA1Q2", "TBA1Q3H", "TBA1Q3D", "TBA1Q4"}},
    {"2", {"TBA2Q2H", "TBA2Q2D", "TBA2OPECLI"}},
    {"3", {"TBA3Q23", "TBA3Q4", "TBA3Q5"}},
    {"4", {"TBA4Q2H", "TBA4Q2D"}},
    {"5", {"TBA5Q23", "TBA5Q4", "TBA5Q5"}},
    {"8", {"TBA8Q1", "TBA8Q2", "TBA8Q3", "TBA8Q4H", "TBA8Q4D", "TBA8Q6"}},
    {"9", {"TBA9Q1", "TBA9Q2", "TBA9Q3H", "TBA9Q3D", "TBA9Q4"}},
    {"10", {"TBA10Q1H", "TBA10Q1D"}},
    {"11", {"TBA11Q12", "TBA11Q3", "TBA11Q4"}},
    {"9A", {"TBA9AQ1", "TBA9AQ2", "TBA9AQ3H", "TBA9AQ3D", "TBA9AQ4"}},
    {"10A", {"TBA10AQ1H", "TBA10AQ1D"}},
    {"11A", {"TBA11AQ1", "TBA11AQ2", "TBA11AQ3"}},
    {"1M", {"TBA1MQ1", "TBA1MQ2", "TBA1MQ3H", "TBA1MQ3D", "TBA1MQ4"}},
    {"2M", {"TBA2MQ1H", "TBA2MQ1D", "TBA2MQ1OC"}},
    {"3M", {"TBA3MQ12", "TBA3MQ3", "TBA3MQ4"}},
    {"4MA", {"TBA4MAQ1H", "TBA4MAQ1D"}},
    {"4MB", {"TBA4MBQ1H", "TBA4MBQ1D"}},
    {"5MA", {"TBA5MAQ123"}},
    {"5MB", {"TBA5MBQ12", "TBA5MBQ3", "TBA5MBQ4"}},
    {"8M", {"TBA8MQ1", "TBA8MQ21", "TBA8MQ22", "TBA8MQ3H", "TBA8MQ3D", "TBA8MQ41", "TBA8MQ42"}},
    {"9M", {"TBA9MQ1", "TBA9MQ2", "TBA9MQ31", "TBA9MQ32", "TBA9MQ4H", "TBA9MQ4D", "TBA9MQ5"}},
    {"10M", {"TBA10MQ1H", "TBA10MQ1D"}},
    {"11M", {"TBA11MQ123"}},
    {"11MAJ", {"TBA11MAJQ12"}},
};

// Invoice tables written into the own state's file, in this order.
const char* const TabelasDoMes[] = {"TBNF", "TBNFGLN", "TBNFGLPGLN", "TB45", "TB47"};

std::initializer_list<const char*> SecoesDe(const QString& anexo)
{
    for (const TSecoesAnexo& s : Secoes)
        if (anexo == QLatin1String(s.Anexo))
            return s.Tabelas;
    return {};
}

// The column lists of the tables, loaded once each (a table read ahead on
// another thread finds its list loaded).
const TArrayOfStru& Colunas(const QString& tabela)
{
    static std::mutex trava;
    std::lock_guard<std::mutex> travada(trava);
    static std::map<QString, TArrayOfStru> lidas;  // its references stay valid
    auto it = lidas.find(tabela);
    if (it != lidas.end())
        return it->second;
    TClaStru stru;
    stru.SetEstruTo(tabela);
    // an unknown name has shown its box; it is asked again next time
    if (stru.Data().isEmpty()) {
        static const TArrayOfStru vazia;
        return vazia;
    }
    return lidas.emplace(tabela, stru.Data()).first->second;
}

QString Atributo(const QString& nome, const QString& valor)
{
    return nome + QStringLiteral("=\"") + EscapaXml(valor) + QStringLiteral("\" ");
}

// A column of a section: its name (also as the file's bytes, followed by
// =") and its field, found once per section (null for a column the dataset
// lacks), and whether it holds a list.
struct TColunaXml {
    const QString* Nome;
    QByteArray Atributo;
    const TCampo* Campo;
    bool Detalhe;
};

std::vector<TColunaXml> CamposDe(const TDataSet& q, const TArrayOfStru& colunas)
{
    std::vector<TColunaXml> r;
    r.reserve(size_t(colunas.size()));
    for (const TRecStru& c : colunas) {
        const TCampo* campo = q.FindField(c.Nome);
        r.push_back({&c.Nome, StrToAnsi(c.Nome) + "=\"", campo,
                     (campo ? campo->FieldName() : c.Nome).compare(QLatin1String("DETALHE"), Qt::CaseInsensitive) == 0});
    }
    return r;
}

// On a thread that reads ahead, the information boxes of LinhaRow wait here
// for the writer to show them.
thread_local QStringList* AvisosAdiados = nullptr;

// One line "        <ROW .../>" CR LF of the current record, appended to
// linha as the file's bytes; of the values of a row of q (one per field)
// when given.
void LinhaRow(QByteArray& linha, const QString& tag, const TDataSet& q, const std::vector<TColunaXml>& colunas,
              const std::vector<TValor>* valores = nullptr)
{
    linha += "        <ROW ";
    for (const TColunaXml& c : colunas) {
        try {
            const TCampo& campo = c.Campo ? *c.Campo : q.FieldByName(*c.Nome);
            linha += c.Atributo;
            AcrescentaValorXml(linha, valores ? valores->at(size_t(campo.Index())) : campo.Value(), c.Detalhe);
            linha += "\" ";
        } catch (const Exception& e) {
            const QString aviso = e.Message() + QStringLiteral("\rProcedure UniQueryToXml\rTag = ") + tag +
                                  QStringLiteral("\rFieldName = ") + *c.Nome;
            if (AvisosAdiados)
                AvisosAdiados->append(aviso);
            else
                MsgInformacao(aviso);
        }
    }
    linha += "/>\r\n";
}

// The order in which a run writes the rows of an instance, where columns
// hold it, so that the files do not depend on where the database keeps the
// rows. Left out: the tables of one row per instance, and those whose rows
// follow the stored order of the month's invoices or of the client
// operations received (no column holds it).
struct TOrdemSecao {
    const char* Tabela;
    const char* Ordem;
};

// The counterpart list of an instance: "CNPJ|IE|UF" compared by character
// codes, letter case ignored.
const char* const Contrapartes = "LOWER(CNPJ || '|' || IE || '|' || UF) COLLATE ISO8859_1";
// The supplier table of annex I: by character codes.
const char* const Fornecedores =
    "CNPJ COLLATE ISO8859_1, IE COLLATE ISO8859_1, UF COLLATE ISO8859_1, TIPOICMS COLLATE ISO8859_1";
// The state table: the states in alphabetical order, then EX.
#define QN_ESTADOS "CASE WHEN UF = 'EX' THEN 1 ELSE 0 END, UF"

const TOrdemSecao OrdensSecao[] = {
    {"TBA1Q2", Fornecedores},
    {"TBA1MQ2", Fornecedores},
    // the own state's exits by kind: transfers, consumption, others
    {"TBA1Q4", QN_ESTADOS ", CASE TIPO WHEN 'TRA' THEN 1 WHEN 'CON' THEN 2 WHEN 'OUT' THEN 3 ELSE 0 END"},
    // the exits by kind, then by state
    {"TBA8Q6", "CASE TIPO WHEN 'TRANSF' THEN 1 WHEN 'CONGEN' THEN 2 WHEN 'OUTRAS' THEN 3 ELSE 4 END, " QN_ESTADOS},
    {"TBA8Q3", "TIPOQUADRO, " QN_ESTADOS},
    {"TBA9Q2", "QUADRO"},
    {"TBA9Q4", QN_ESTADOS},
    {"TBA9AQ4", QN_ESTADOS},
    {"TBA9MQ5", QN_ESTADOS},
    {"TBA8MQ41", QN_ESTADOS},
    {"TBA8MQ42", QN_ESTADOS},
    // national rows, then imported
    {"TBA8MQ21", "ORIGEMPR, " QN_ESTADOS},
    {"TBA8MQ22", "ORIGEMPR, " QN_ESTADOS},
    {"TBA9MQ31", "ORIGEMPR, " QN_ESTADOS},
    {"TBA9MQ32", "ORIGEMPR, " QN_ESTADOS},
    {"TBA1Q3H", Contrapartes},
    {"TBA1MQ3H", Contrapartes},
    {"TBA2Q2H", Contrapartes},
    {"TBA2MQ1H", Contrapartes},
    {"TBA4Q2H", Contrapartes},
    {"TBA4MAQ1H", Contrapartes},
    {"TBA4MBQ1H", Contrapartes},
    {"TBA8Q4H", Contrapartes},
    {"TBA8MQ3H", Contrapartes},
    {"TBA9Q3H", Contrapartes},
    {"TBA9AQ3H", Contrapartes},
    {"TBA9MQ4H", Contrapartes},
    {"TBA10Q1H", Contrapartes},
    {"TBA10AQ1H", Contrapartes},
    {"TBA10MQ1H", Contrapartes},
};

#undef QN_ESTADOS

// The rows of one annex instance of a table of the program's own lists.
QString SQLDaInstancia(const QString& tabela)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela +
                  QStringLiteral(" WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH AND MESANO = :MESANO AND ID = :ID");
    const QString ordem = OrdemDaSecao(tabela);
    return ordem.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + ordem;
}

TListaParams ChaveDaInstancia(const QString& mesAno, const QString& ID, const QString& CNPJ, const QString& IE,
                              const QString& UF)
{
    return {{QStringLiteral("CNPJH"), CNPJ},
            {QStringLiteral("IEH"), IE},
            {QStringLiteral("UFH"), UF},
            {QStringLiteral("MESANO"), mesAno},
            {QStringLiteral("ID"), ID}};
}

// The TBHEADER row of an instance of the informant: the open query standing
// on it, or null (closed) when there is none.
TFBQuery* AbreHeader(TConsultasPreparadas<TFBQuery>& qry, const QString& mesAno, const QString& ID,
                     const QString& CNPJ, const QString& IE, const QString& UF)
{
    TFBQuery& q = qry(QStringLiteral("SELECT * FROM TBHEADER WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF "
                                     "AND MESANO = :MESANO AND ID = :ID"));
    q.DefineParams({{QStringLiteral("CNPJ"), CNPJ},
                    {QStringLiteral("IE"), IE},
                    {QStringLiteral("UF"), UF},
                    {QStringLiteral("MESANO"), mesAno},
                    {QStringLiteral("ID"), ID}});
    q.Open();
    q.First();
    if (q.Eof()) {
        q.Close();
        return nullptr;
    }
    return &q;
}

const QString Recuo6 = QStringLiteral("      ");

}  // namespace

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

struct TGravacaoEmFundo::TArquivo {
    std::unique_ptr<QFile> Arquivo;
    QString Nome;  // a file opened by its descriptor keeps no name
    size_t Thread = 0;  // the thread that writes it
    QString Erro;  // the first failure
    bool Fechado = false;
    // past the page cache where it can be
    std::unique_ptr<TEscritaDireta> Escrita;
};

struct TGravacaoEmFundo::TEstado {
    struct TTrabalho {
        std::shared_ptr<TArquivo> Arquivo;
        QByteArray Bytes;
        bool Fecha;
    };
    // a few files are written at once, each by one thread, woken by its own
    // signal
    static constexpr size_t Threads = 4;
    std::mutex Trava;
    std::condition_variable Aviso[Threads];
    std::condition_variable Feito;  // a file closed, or every thread idle
    std::deque<TTrabalho> Filas[Threads];
    int Ocupados = 0;
    size_t Proximo = 0;  // the thread of the next file
    bool Fim = false;
    QString Erro;  // the first failure of any file
    std::vector<std::thread> Trabalhadores;
};

TGravacaoEmFundo::TGravacaoEmFundo() : F(std::make_unique<TEstado>())
{
    for (size_t i = 0; i < TEstado::Threads; ++i)
        F->Trabalhadores.emplace_back([this, i] { Trabalha(i); });
}

TGravacaoEmFundo::~TGravacaoEmFundo()
{
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        F->Fim = true;
    }
    for (std::condition_variable& aviso : F->Aviso)
        aviso.notify_all();
    for (std::thread& t : F->Trabalhadores)
        t.join();
}

void TGravacaoEmFundo::Envia(const std::shared_ptr<TArquivo>& arquivo, const QByteArray& bytes, bool fecha)
{
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        F->Filas[arquivo->Thread].push_back({arquivo, bytes, fecha});
    }
    F->Aviso[arquivo->Thread].notify_one();
}

size_t TGravacaoEmFundo::ProximaThread()
{
    std::lock_guard<std::mutex> trava(F->Trava);
    return F->Proximo++ % TEstado::Threads;
}

void TGravacaoEmFundo::Espera()
{
    std::unique_lock<std::mutex> trava(F->Trava);
    F->Feito.wait(trava, [this] {
        return F->Ocupados == 0 && std::all_of(std::begin(F->Filas), std::end(F->Filas), [](const auto& f) { return f.empty(); });
    });
    if (!F->Erro.isEmpty())
        throw EInOutError(EIO, F->Erro);
}

void TGravacaoEmFundo::Trabalha(size_t i)
{
    std::deque<TEstado::TTrabalho>& fila = F->Filas[i];
    std::unique_lock<std::mutex> trava(F->Trava);
    for (;;) {
        F->Aviso[i].wait(trava, [&] { return F->Fim || !fila.empty(); });
        if (fila.empty())
            return;
        TEstado::TTrabalho t = std::move(fila.front());
        fila.pop_front();
        ++F->Ocupados;
        trava.unlock();
        TArquivo& a = *t.Arquivo;
        QFile& f = *a.Arquivo;
        const bool fecha = t.Fecha;
        auto falhou = [&](const QString& motivo) {
            if (a.Erro.isEmpty())
                a.Erro = QStringLiteral("Erro ao gravar o arquivo ") + a.Nome + QStringLiteral(": ") + motivo;
        };
        if (a.Erro.isEmpty() && !t.Bytes.isEmpty() && !a.Escrita->Escreve(t.Bytes.constData(), t.Bytes.size()))
            falhou(SysErrorMessage(errno));
        if (fecha) {
            if (a.Erro.isEmpty() && !a.Escrita->Conclui())
                falhou(SysErrorMessage(errno));
            a.Escrita.reset();
            f.close();
        }
        t.Bytes = QByteArray();
        trava.lock();
        if (!a.Erro.isEmpty() && F->Erro.isEmpty())
            F->Erro = a.Erro;
        if (fecha)
            a.Fechado = true;
        --F->Ocupados;
        if (fecha || (F->Ocupados == 0 && fila.empty()))
            F->Feito.notify_all();
    }
}

// ---------------------------------------------------------------------------

TArquivoDeclaracao::TArquivoDeclaracao() = default;

TArquivoDeclaracao::~TArquivoDeclaracao() { EmFundo(nullptr); }

void TArquivoDeclaracao::EmFundo(TGravacaoEmFundo* fundo)
{
    // a file left open in the background is closed there
    if (FEmFundo)
        FFundo->Envia(std::exchange(FEmFundo, nullptr), std::exchange(FPendente, {}), true);
    FGravado.reset();
    FFundo = fundo;
}

bool TArquivoDeclaracao::Abre(const QString& nome)
{
    FDeflate.reset();
    if (FEmFundo)
        FFundo->Envia(std::exchange(FEmFundo, nullptr), std::exchange(FPendente, {}), true);
    FGravado.reset();
    FArquivo = std::make_unique<QFile>();
    FNome = nome;
    if (!ReescreveArquivo(*FArquivo, nome))
        return false;
    if (FFundo) {
        FEmFundo = std::make_shared<TGravacaoEmFundo::TArquivo>();
        FEmFundo->Arquivo = std::move(FArquivo);
        FEmFundo->Nome = nome;
        FEmFundo->Thread = FFundo->ProximaThread();
        FEmFundo->Escrita = std::make_unique<TEscritaDireta>(FEmFundo->Arquivo->handle());
    }
    return true;
}

bool TArquivoDeclaracao::Aberto() const { return FEmFundo || (FArquivo && FArquivo->isOpen()); }

void TArquivoDeclaracao::Linha(const QString& texto)
{
    QByteArray bytes = StrToAnsi(texto);
    bytes += "\r\n";
    Bytes(bytes);
}

void TArquivoDeclaracao::Grava(const QByteArray& bytes)
{
    if (FEmFundo) {
        // sent in pieces of about 1 MB; a large text as it is
        if (bytes.size() >= (1 << 20)) {
            if (!FPendente.isEmpty())
                FFundo->Envia(FEmFundo, std::exchange(FPendente, {}), false);
            FFundo->Envia(FEmFundo, bytes, false);
            return;
        }
        FPendente += bytes;
        if (FPendente.size() >= (1 << 20))
            FFundo->Envia(FEmFundo, std::exchange(FPendente, {}), false);
        return;
    }
    if (!FArquivo || FArquivo->write(bytes) != bytes.size())
        throw EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + FNome + QStringLiteral(": ") +
                                   (FArquivo ? FArquivo->errorString() : QString()));
}

void TArquivoDeclaracao::Bytes(const QByteArray& bytes)
{
    if (FCaptura) {
        *FCaptura += bytes;
        if (FCheio && FCaptura->size() >= FLimiteCaptura)
            FCheio();
        return;
    }
    Grava(bytes);
    if (FDeflate)
        FDeflate->Acrescenta(bytes);
}

void TArquivoDeclaracao::Peca(const std::shared_ptr<TPecaDeflate>& peca)
{
    Grava(peca->Texto());
    if (FDeflate)
        FDeflate->Acrescenta(peca);
}

void TArquivoDeclaracao::Fecha()
{
    if (FEmFundo) {
        FGravado = FEmFundo;
        FFundo->Envia(std::exchange(FEmFundo, nullptr), std::exchange(FPendente, {}), true);
        return;
    }
    if (!FArquivo || !FArquivo->isOpen())
        return;
    const bool ok = FArquivo->flush();
    const QString erro = FArquivo->errorString();
    FArquivo->close();
    if (!ok)
        throw EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + FNome + QStringLiteral(": ") + erro);
}

std::function<bool()> TArquivoDeclaracao::Gravado() const
{
    if (!FGravado || !FFundo)
        return [] { return true; };
    return [fundo = FFundo, arquivo = FGravado] {
        std::unique_lock<std::mutex> trava(fundo->F->Trava);
        fundo->F->Feito.wait(trava, [&] { return arquivo->Fechado; });
        return arquivo->Erro.isEmpty();
    };
}

// ---------------------------------------------------------------------------

void AcrescentaXml(QString& destino, const QString& valor)
{
    const qsizetype n = valor.size();
    for (qsizetype i = 0; i < n; ++i) {
        // a run of plain ASCII goes in at once
        qsizetype fim = i;
        for (; fim < n; ++fim) {
            const char16_t c = valor[fim].unicode();
            if (c >= 0x80 || c == u'&' || c == u'<' || c == u'>' || c == u'"')
                break;
        }
        if (fim > i) {
            destino += QStringView(valor).mid(i, fim - i);
            i = fim;
            if (i == n)
                break;
        }
        const char16_t u = valor[i].unicode();
        switch (u) {
        case u'&': destino += QLatin1String("&amp;"); break;
        case u'<': destino += QLatin1String("&lt;"); break;
        case u'>': destino += QLatin1String("&gt;"); break;
        case u'"': destino += QLatin1String("&quot;"); break;
        default:
            if (u < 0x80) {
                destino += QChar(u);
            } else {
                char32_t ponto = u;
                if (QChar::isHighSurrogate(u) && i + 1 < n && valor[i + 1].isLowSurrogate())
                    ponto = QChar::surrogateToUcs4(u, valor[++i].unicode());
                destino += QLatin1String("&#");
                destino += QString::number(uint(ponto));
                destino += u';';
            }
        }
    }
}

namespace {

// An exact decimal in the form RealParaTexto gives its double: digits with
// the trailing zeros of the fraction dropped. That form holds while the value
// has at most 15 significant digits and is at least 0.0001 (no exponent);
// empty otherwise, for the caller to format the double.
bool AcrescentaEscalado(QByteArray& destino, qint64 valor, int escala);

QString EscaladoXml(qint64 valor, int escala)
{
    QByteArray t;
    if (!AcrescentaEscalado(t, valor, escala))
        return {};
    return QString::fromLatin1(t);
}

}  // namespace

QString EscapaXml(const QString& valor)
{
    QString r;
    r.reserve(valor.size());
    AcrescentaXml(r, valor);
    return r;
}

QString FieldToXmlValue(const TCampo& campo)
{
    return ValorXml(campo.Value(), campo.FieldName().compare(QLatin1String("DETALHE"), Qt::CaseInsensitive) == 0);
}

QString ValorXml(const TValor& v, bool detalhe)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Nulo:
        return {};
    case TValor::TTipo::Inteiro:
        return QString::number(v.InteiroBruto());
    case TValor::TTipo::Escalado:
        if (const QString t = EscaladoXml(v.InteiroBruto(), v.Escala()); !t.isEmpty())
            return t;
        return RealParaTexto(v.AsFloat(), u'.');
    case TValor::TTipo::Real:
        return RealParaTexto(v.AsFloat(), u'.');
    case TValor::TTipo::Data:
        return v.AsDate().toString(QStringLiteral("yyyyMMdd"));
    case TValor::TTipo::DataHora: {
        const double d = v.RealBruto();
        // a TIME column has no date part
        if (std::trunc(d) == 0)
            return FormatDateTime(QStringLiteral("hh:nn:ss"), d);
        return FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), d);
    }
    case TValor::TTipo::Texto:
        break;
    }
    const QString texto = v.TextoBruto();
    if (texto.size() == 4 && texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (detalhe)
        return NormalizaLista(Trim(texto));
    return CodificaURL(Trim(texto));
}

namespace {

void AcrescentaDigitos(QByteArray& destino, quint64 valor, int largura = 1)
{
    char buffer[24];
    char* fim = buffer + sizeof buffer;
    char* p = fim;
    do {
        *--p = char('0' + valor % 10);
        valor /= 10;
    } while (valor > 0 || fim - p < largura);
    destino.append(p, fim - p);
}

void AcrescentaInteiro(QByteArray& destino, qint64 valor)
{
    if (valor < 0)
        destino += '-';
    AcrescentaDigitos(destino, valor < 0 ? 0 - quint64(valor) : quint64(valor));
}

// The exact decimal of EscaladoXml appended; false (nothing appended) where it gives no text.
bool AcrescentaEscalado(QByteArray& destino, qint64 valor, int escala)
{
    constexpr qint64 limite = 1000000000000000;  // 10^15
    if (escala < 0 || escala > 15 || valor <= -limite || valor >= limite)
        return false;
    const qint64 absoluto = valor < 0 ? -valor : valor;
    qint64 minimo = 1;
    for (int i = 4; i < escala; ++i)
        minimo *= 10;
    if (valor != 0 && escala > 4 && absoluto < minimo)
        return false;
    qint64 potencia = 1;
    for (int i = 0; i < escala; ++i)
        potencia *= 10;
    qint64 fracao = absoluto % potencia;
    int casas = escala;
    while (casas > 0 && fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    if (valor < 0)
        destino += '-';
    AcrescentaDigitos(destino, quint64(absoluto / potencia));
    if (casas > 0) {
        destino += '.';
        AcrescentaDigitos(destino, quint64(fracao), casas);
    }
    return true;
}

// CodificaURL of the text trimmed.
void AcrescentaURLAparado(QByteArray& destino, const QString& texto)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && u[inicio] <= 0x20)
        ++inicio;
    while (fim > inicio && u[fim - 1] <= 0x20)
        --fim;
    AcrescentaURL(destino, QStringView(texto).mid(inicio, fim - inicio));
}

}  // namespace

void AcrescentaValorXml(QByteArray& destino, const TValor& v, bool detalhe)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Nulo:
        return;
    case TValor::TTipo::Inteiro:
        AcrescentaInteiro(destino, v.InteiroBruto());
        return;
    case TValor::TTipo::Escalado:
        if (AcrescentaEscalado(destino, v.InteiroBruto(), v.Escala()))
            return;
        break;
    case TValor::TTipo::Data: {
        int ano = 0, mes = 0, dia = 0;
        v.AsDate().getDate(&ano, &mes, &dia);
        if (ano >= 1 && ano <= 9999) {
            AcrescentaDigitos(destino, quint64(ano), 4);
            AcrescentaDigitos(destino, quint64(mes), 2);
            AcrescentaDigitos(destino, quint64(dia), 2);
            return;
        }
        break;
    }
    case TValor::TTipo::Texto:
        if (detalhe)
            break;
        if (const QString& texto = v.TextoBruto();
            !(texto.size() == 4 && texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0))
            AcrescentaURLAparado(destino, texto);
        return;
    case TValor::TTipo::Real:
    case TValor::TTipo::DataHora:
        break;
    }
    // what is left is ASCII once escaped
    QString texto;
    AcrescentaXml(texto, ValorXml(v, detalhe));
    destino += texto.toLatin1();
}

namespace {

// UniQueryToXml, stopping between rows once parar is set.
void SecaoXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F, const std::atomic<bool>* parar)
{
    auto fecha = qScopeGuard([&query] { query.Close(); });
    const TArrayOfStru& colunas = Colunas(tag);
    F.Linha(Recuo6 + QStringLiteral("<ROW TIPO = \"") + tag + QStringLiteral("\">"));
    const std::vector<TColunaXml> campos = CamposDe(query, colunas);
    QByteArray linha;
    for (; !query.Eof(); query.Next()) {
        if (parar && parar->load())
            return;
        linha.clear();
        LinhaRow(linha, tag, query, campos);
        F.Bytes(linha);
    }
    F.Linha(Recuo6 + QStringLiteral("</ROW>"));
}

// SecaoXml of a cursor opened Bruto: one thread reads the rows, threads
// more turn them into lines, and the lines go to F in the order read.
void SecaoXmlParalela(const QString& tag, TFBCursor& q, TArquivoDeclaracao& F, const std::atomic<bool>* parar,
                      int threads)
{
    auto fecha = qScopeGuard([&q] { q.Close(); });
    const TArrayOfStru& colunas = Colunas(tag);
    F.Linha(Recuo6 + QStringLiteral("<ROW TIPO = \"") + tag + QStringLiteral("\">"));
    const std::vector<TColunaXml> campos = CamposDe(q, colunas);

    struct TLote {
        QByteArray Mensagens;  // the rows as the engine sent them
        int Linhas = 0;
        QByteArray Texto;      // their lines
        QStringList Avisos;
        std::exception_ptr Erro;
        bool Pronto = false;
    };
    constexpr int LinhasPorLote = 1000;
    const size_t maxLotes = size_t(4 * threads);  // read and not yet in F
    std::mutex trava;
    std::condition_variable aviso;
    std::deque<std::shared_ptr<TLote>> emOrdem;  // not yet in F, in the order read
    std::deque<std::shared_ptr<TLote>> aFazer;   // not yet taken by a thread
    bool fim = false;

    // the lines of a lot; its boxes kept with it
    auto formata = [&](TLote& lote) {
        std::vector<TValor> valores;
        QStringList* const antes = std::exchange(AvisosAdiados, &lote.Avisos);
        try {
            const qsizetype tamanho = lote.Mensagens.size() / lote.Linhas;
            const auto* mensagens = reinterpret_cast<const unsigned char*>(lote.Mensagens.constData());
            for (int i = 0; i < lote.Linhas && !(parar && parar->load()); ++i) {
                q.LeMensagem(mensagens + tamanho * i, valores);
                LinhaRow(lote.Texto, tag, q, campos, &valores);
            }
        } catch (...) {
            lote.Erro = std::current_exception();
        }
        AvisosAdiados = antes;
        lote.Mensagens = QByteArray();
    };
    auto trabalha = [&] {
        std::unique_lock<std::mutex> t(trava);
        for (;;) {
            aviso.wait(t, [&] { return fim || !aFazer.empty(); });
            if (aFazer.empty())
                return;
            const std::shared_ptr<TLote> lote = std::move(aFazer.front());
            aFazer.pop_front();
            t.unlock();
            formata(*lote);
            t.lock();
            lote->Pronto = true;
            aviso.notify_all();
        }
    };
    // started when a second lot is read: a section of one lot is turned
    // into lines here
    std::vector<std::thread> trabalhadores;
    // stopped and joined before the cursor closes, also on an error
    const auto junta = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> t(trava);
            fim = true;
            aFazer.clear();
        }
        aviso.notify_all();
        for (std::thread& t : trabalhadores)
            t.join();
    });

    // the lots done at the front go to F; with tudo, every lot, else only
    // while too many are read ahead
    QStringList* const avisos = AvisosAdiados;
    auto escreve = [&](bool tudo) {
        std::unique_lock<std::mutex> t(trava);
        while (!emOrdem.empty()) {
            if (!emOrdem.front()->Pronto) {
                if (!tudo && emOrdem.size() < maxLotes)
                    return;
                aviso.wait(t, [&] { return emOrdem.front()->Pronto; });
            }
            const std::shared_ptr<TLote> lote = std::move(emOrdem.front());
            emOrdem.pop_front();
            t.unlock();
            for (const QString& a : std::as_const(lote->Avisos)) {
                if (avisos)
                    avisos->append(a);
                else
                    MsgInformacao(a);
            }
            if (lote->Erro)
                std::rethrow_exception(lote->Erro);
            F.Bytes(lote->Texto);
            t.lock();
        }
    };

    while (!q.Eof()) {
        auto lote = std::make_shared<TLote>();
        for (; lote->Linhas < LinhasPorLote && !q.Eof(); q.Next()) {
            if (parar && parar->load())
                return;
            const QByteArrayView m = q.Mensagem();
            lote->Mensagens.append(m.data(), m.size());
            ++lote->Linhas;
        }
        if (trabalhadores.empty() && q.Eof()) {
            formata(*lote);
            lote->Pronto = true;
            std::lock_guard<std::mutex> t(trava);
            emOrdem.push_back(lote);
            break;
        }
        if (trabalhadores.empty())
            for (int i = 0; i < threads; ++i)
                trabalhadores.emplace_back(trabalha);
        {
            std::lock_guard<std::mutex> t(trava);
            emOrdem.push_back(lote);
            aFazer.push_back(lote);
        }
        aviso.notify_one();
        escreve(false);
    }
    escreve(true);
    if (parar && parar->load())
        return;
    F.Linha(Recuo6 + QStringLiteral("</ROW>"));
}

}  // namespace

QString OrdemDaSecao(const QString& tabela)
{
    for (const TOrdemSecao& o : OrdensSecao)
        if (tabela.compare(QLatin1String(o.Tabela), Qt::CaseInsensitive) == 0)
            return QLatin1String(o.Ordem);
    return {};
}

void UniQueryToXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F) { SecaoXml(tag, query, F, nullptr); }

void UniQueryToXml(const QString& tag, const QString& mesAno, const QString& ID, const QString& CNPJ,
                   const QString& IE, const QString& UF, TArquivoDeclaracao& F, TClaApiFDB* banco)
{
    // the table name comes only from the program's own column lists
    if (Colunas(tag).isEmpty())
        return;
    TFBCursor q((banco ? banco : ClaCon->FPri)->GetConnection());
    q.Open(SQLDaInstancia(tag), ChaveDaInstancia(mesAno, ID, CNPJ, IE, UF));
    if (q.Eof())
        q.Close();
    else
        UniQueryToXml(tag, q, F);
}

QStringList ListaMesAnoHeader(TClaApiFDB* banco, const QString& separador, TOrdemMeses ordem)
{
    TFBQuery q((banco ? banco : ClaCon->FPri)->GetConnection());
    q.Open(QStringLiteral("SELECT DISTINCT MESANO FROM TBHEADER"));
    QStringList anoMes;  // yyyymm sorts the periods
    for (q.First(); !q.Eof(); q.Next()) {
        const QString m = Trim(q.Fields(0).AsString());
        anoMes << m.mid(2) + m.left(2);
    }
    q.Close();
    if (ordem == TOrdemMeses::RecentesPrimeiro)
        std::sort(anoMes.begin(), anoMes.end(), std::greater<>());
    else
        std::sort(anoMes.begin(), anoMes.end());
    QStringList r;
    for (const QString& p : anoMes)
        r << p.right(2) + separador + p.left(p.size() - 2);
    return r;
}

// ---------------------------------------------------------------------------

// Connections to one database attached one after another on a thread of
// their own (the engine makes one attachment at a time), each taken by its
// number once attached. Those not taken are detached with the object.
class TConexoesLeitura {
public:
    TConexoesLeitura(const QString& banco, size_t quantas) : FItens(quantas)
    {
        FThread = std::thread([this, banco] {
            for (size_t i = 0; i < FItens.size(); ++i) {
                TItem& item = FItens[i];
                auto conexao = std::make_unique<TFBConexao>();
                std::exception_ptr erro;
                if (!FParar && i < FUsadas) {
                    try {
                        conexao->SetDatabase(banco);
                        conexao->Connect();
                    } catch (...) {
                        erro = std::current_exception();
                    }
                }
                {
                    std::lock_guard<std::mutex> trava(FTrava);
                    item.Conexao = std::move(conexao);
                    item.Erro = erro;
                    item.Pronta = true;
                }
                FPronta.notify_all();
            }
        });
    }
    ~TConexoesLeitura()
    {
        FParar = true;
        FThread.join();
    }
    TConexoesLeitura(const TConexoesLeitura&) = delete;
    TConexoesLeitura& operator=(const TConexoesLeitura&) = delete;

    size_t Quantas() const { return FItens.size(); }
    // Only the first ones are used: the others are not attached.
    void Usa(size_t quantas) { FUsadas = std::min(FUsadas.load(), quantas); }
    // The connection of that number once attached, or the error of its
    // attachment.
    std::unique_ptr<TFBConexao> Toma(size_t numero, std::exception_ptr& erro)
    {
        std::unique_lock<std::mutex> trava(FTrava);
        TItem& item = FItens.at(numero);
        FPronta.wait(trava, [&] { return item.Pronta; });
        erro = item.Erro;
        return std::move(item.Conexao);
    }

private:
    struct TItem {
        std::unique_ptr<TFBConexao> Conexao;
        std::exception_ptr Erro;
        bool Pronta = false;
    };
    std::vector<TItem> FItens;
    std::mutex FTrava;
    std::condition_variable FPronta;
    std::atomic<bool> FParar {false};
    std::atomic<size_t> FUsadas {SIZE_MAX};
    std::thread FThread;
};

// The readers of a run: the instance readers, the first month table's and
// the other month tables'.
size_t LeitoresAnexos() { return size_t(std::max(2, QThread::idealThreadCount() / 2)); }
size_t ConexoesLeitura() { return LeitoresAnexos() + 2; }

// The ANEXO elements of the month's instances and the sections of the own
// state's month tables, read ahead on threads of their own, each with an
// attachment and a read transaction of its own, into buffers that the writer
// takes in the order of the files. The rows come in the order the writer's
// own read gives; the information boxes of a text wait for the writer.
// Items are given in the order the writer takes them. The instances are read
// in that order by a few threads; the month tables from the start, the
// first by a thread of its own and the others in turn by a second one. The text read ahead and not yet taken is held to about
// LimiteAdiantado for the instances and LimiteTabelas for the tables: past
// it only the item the writer waits for (or an earlier one) goes on.
class TLeituraAntecipada {
public:
    TLeituraAntecipada(TFBConexao& banco, TConexoesLeitura& conexoes, const QString& mesAno,
                       const TRecInformante& inf)
        : FBanco(banco.Database()), FConexoes(conexoes), FMesAno(mesAno), FCNPJ(inf.CNPJ), FIE(inf.IE), FUF(inf.UF)
    {
        // the column lists are loaded here: their error boxes belong to this thread
        Colunas(QStringLiteral("TBHEADER"));
        for (const TSecoesAnexo& secoes : Secoes)
            for (const char* tabela : secoes.Tabelas)
                Colunas(QLatin1String(tabela));
        for (const char* tabela : TabelasDoMes)
            Colunas(QLatin1String(tabela));
    }
    ~TLeituraAntecipada()
    {
        {
            std::lock_guard<std::mutex> trava(FTrava);
            FParar = true;
        }
        FEspaco.notify_all();
        for (std::thread& t : FThreads)
            t.join();
        if (FCabecalhos)
            FCabecalhos->Close();
    }
    TLeituraAntecipada(const TLeituraAntecipada&) = delete;
    TLeituraAntecipada& operator=(const TLeituraAntecipada&) = delete;

    // Before Inicia, on the writer's connection and transaction: the
    // informant's TBHEADER rows of the month, read at once in place of a read
    // per instance. The first row of an identifier stands for it, as the read
    // of the instance gives it.
    void LeCabecalhos(TFBConexao* conexao, TFBTransacao* transacao)
    {
        FCabecalhos = std::make_unique<TFBCursor>(conexao);
        TFBCursor& q = *FCabecalhos;
        q.SetTransaction(transacao);
        q.Bruto = true;
        q.FetchRows = 500;
        q.Open(QStringLiteral("SELECT * FROM TBHEADER WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF AND MESANO = :MESANO"),
               {{QStringLiteral("CNPJ"), FCNPJ},
                {QStringLiteral("IE"), FIE},
                {QStringLiteral("UF"), FUF},
                {QStringLiteral("MESANO"), FMesAno}});
        FCamposCabecalho = CamposDe(q, Colunas(QStringLiteral("TBHEADER")));
        const TCampo& id = q.FieldByName(QStringLiteral("ID"));
        FAnexoCabecalho = q.FieldByName(QStringLiteral("ANEXO")).Index();
        for (; !q.Eof(); q.Next()) {
            const QString chave = ChaveCabecalho(id.AsString());
            if (FCabecalho.contains(chave))
                continue;
            std::vector<TValor>& valores = FCabecalho[chave];
            const QByteArrayView m = q.Mensagem();
            q.LeMensagem(reinterpret_cast<const unsigned char*>(m.data()), valores);
        }
    }

    // Before Inicia, in the order the writer takes them.
    void AcrescentaTabela(const QString& tabela) { Acrescenta(true, tabela); }
    void AcrescentaAnexo(const QString& ID) { Acrescenta(false, ID); }
    // threads: the readers of the instances, and for each month table the
    // threads that turn its rows into lines.
    // The first table is read by a thread of its own, the other tables one
    // after another by a second one. The connections are taken in turn: the
    // first table's first (the largest, and its file waits for it), then the
    // instance readers', then the second table thread's.
    void Inicia(int threads)
    {
        FThreadsTabela = std::max(1, threads);
        int anexos = 0;
        std::vector<size_t> tabelas;
        for (size_t i = 0; i < FItens.size(); ++i) {
            if (FItens[i].Tabela)
                tabelas.push_back(i);
            else
                ++anexos;
        }
        int vez = 0;
        if (!tabelas.empty())
            FThreads.emplace_back([this, vez, primeira = tabelas.front()] { Trabalha(vez, {primeira}); });
        vez += tabelas.empty() ? 0 : 1;
        for (int i = std::min(threads, anexos); i > 0; --i, ++vez)
            FThreads.emplace_back([this, vez] { Trabalha(vez); });
        if (tabelas.size() > 1)
            FThreads.emplace_back([this, vez, outras = std::vector<size_t>(tabelas.begin() + 1, tabelas.end())] {
                Trabalha(vez, outras);
            });
        FConexoes.Usa(size_t(vez) + (tabelas.size() > 1 ? 1 : 0));
    }

    // The text of an item, handed to recebe in parts as it is read; then its
    // boxes are shown and the error that stopped its reading is raised.
    // False when there is nothing to write: no header of the instance, no
    // row of the table.
    bool Pega(bool tabela, const QString& chave, const std::function<void(const QByteArray&)>& recebe)
    {
        const auto it = FIndice.constFind(qMakePair(tabela, chave));
        if (it == FIndice.constEnd())
            throw Exception(QStringLiteral("Leitura não preparada: ") + chave);
        TItem& item = FItens[size_t(*it)];
        std::unique_lock<std::mutex> trava(FTrava);
        FEsperado = size_t(*it);
        FEspaco.notify_all();
        for (;;) {
            FPronto.wait(trava, [&] { return item.Pronto || !item.Partes.empty(); });
            std::deque<QByteArray> partes = std::exchange(item.Partes, {});
            const bool fim = item.Pronto;
            for (const QByteArray& p : partes)
                Pendentes(item) -= p.size();
            FEspaco.notify_all();
            trava.unlock();
            for (const QByteArray& p : partes)
                recebe(p);
            trava.lock();
            if (fim && item.Partes.empty())
                break;
        }
        trava.unlock();
        const QStringList avisos = std::exchange(item.Avisos, {});
        for (const QString& aviso : avisos)
            MsgInformacao(aviso);
        if (item.Erro)
            std::rethrow_exception(std::exchange(item.Erro, nullptr));
        return item.Existe;
    }
    bool Pega(bool tabela, const QString& chave, QByteArray& texto)
    {
        texto.clear();
        return Pega(tabela, chave, [&texto](const QByteArray& p) { texto += p; });
    }

private:
    static constexpr qsizetype LimiteAdiantado = 128 << 20;
    static constexpr qsizetype LimiteTabelas = 64 << 20;
    static constexpr qsizetype TamParte = 4 << 20;

    struct TItem {
        bool Tabela = false;
        QString Chave;
        QByteArray Texto;               // being read, not yet a part
        std::deque<QByteArray> Partes;  // read, not yet taken
        bool Existe = false;
        QStringList Avisos;
        std::exception_ptr Erro;
        bool Pronto = false;
    };

    void Acrescenta(bool tabela, const QString& chave)
    {
        if (FIndice.contains(qMakePair(tabela, chave)))
            return;
        FIndice.insert(qMakePair(tabela, chave), int(FItens.size()));
        TItem& item = FItens.emplace_back();
        item.Tabela = tabela;
        item.Chave = chave;
    }

    // The annex items in turn, or the table items given, in their order;
    // with the connection of the turn given.
    void Trabalha(int vez, const std::vector<size_t>& tabelas = {})
    {
        std::exception_ptr erroConexao;
        std::unique_ptr<TFBConexao> conexao;
        if (size_t(vez) < FConexoes.Quantas())
            conexao = FConexoes.Toma(size_t(vez), erroConexao);
        if (!conexao || (!erroConexao && !conexao->Connected())) {
            conexao = std::make_unique<TFBConexao>();
            try {
                conexao->SetDatabase(FBanco);
                conexao->Connect();
            } catch (...) {
                erroConexao = std::current_exception();
            }
        }
        TFBTransacao leitura(conexao.get());
        TConsultasPreparadas<TFBQuery> qry(conexao.get());
        TConsultasPreparadas<TFBCursor> cursor(conexao.get());
        try {
            if (!erroConexao) {
                leitura.StartTransaction();
                qry.SetTransaction(&leitura);
                cursor.SetTransaction(&leitura);
            }
        } catch (...) {
            erroConexao = std::current_exception();
        }
        size_t proximaTabela = 0;
        for (;;) {
            TItem* item = nullptr;
            size_t indice = 0;
            {
                std::unique_lock<std::mutex> trava(FTrava);
                if (!tabelas.empty()) {
                    if (FParar || proximaTabela >= tabelas.size())
                        break;
                    indice = tabelas[proximaTabela++];
                } else {
                    FEspaco.wait(trava, [&] { return FParar || ProximoAnexo() >= FItens.size() || PodeSeguir(FProximo); });
                    if (FParar || FProximo >= FItens.size())
                        break;
                    indice = FProximo++;
                }
                item = &FItens[indice];
            }
            AvisosAdiados = &item->Avisos;
            try {
                if (erroConexao)
                    std::rethrow_exception(erroConexao);
                TArquivoDeclaracao F;
                F.Captura(&item->Texto);
                F.AoEncher(TamParte, [&] { EntregaParte(*item, indice); });
                item->Existe = item->Tabela ? LeTabela(item->Chave, cursor, F) : LeAnexo(item->Chave, qry, cursor, F);
            } catch (...) {
                item->Erro = std::current_exception();
            }
            AvisosAdiados = nullptr;
            {
                std::lock_guard<std::mutex> trava(FTrava);
                if (!item->Texto.isEmpty()) {
                    Pendentes(*item) += item->Texto.size();
                    item->Partes.push_back(std::exchange(item->Texto, {}));
                }
                item->Pronto = true;
            }
            FPronto.notify_all();
        }
        qry.Clear();
        cursor.Clear();
        try {
            if (leitura.Active())
                leitura.Commit();
        } catch (...) {
        }
    }

    // Under the lock: whether the reader of the item may go on. The month
    // tables are read from the start, ahead of the annexes, within a bound
    // of their own.
    bool PodeSeguir(size_t indice) const
    {
        if (indice <= FEsperado)
            return true;
        return FItens[indice].Tabela ? FPendentesTabelas < LimiteTabelas : FPendentes < LimiteAdiantado;
    }
    qsizetype& Pendentes(const TItem& item) { return item.Tabela ? FPendentesTabelas : FPendentes; }
    // Under the lock: the next annex item to read, past the table items.
    size_t ProximoAnexo()
    {
        while (FProximo < FItens.size() && FItens[FProximo].Tabela)
            ++FProximo;
        return FProximo;
    }

    // A full part of the item's text goes to the writer; the reader waits
    // while too much text is ahead of it.
    void EntregaParte(TItem& item, size_t indice)
    {
        std::unique_lock<std::mutex> trava(FTrava);
        Pendentes(item) += item.Texto.size();
        item.Partes.push_back(std::exchange(item.Texto, {}));
        FPronto.notify_all();
        FEspaco.wait(trava, [&] { return FParar || PodeSeguir(indice); });
    }

    bool LeTabela(const QString& tabela, TConsultasPreparadas<TFBCursor>& cursor, TArquivoDeclaracao& F)
    {
        TFBCursor& q = cursor(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE MESANOAPU = :MESANO"));
        q.DefineParams({{QStringLiteral("MESANO"), FMesAno}});
        // a month's invoices run to hundreds of thousands of rows
        q.Bruto = true;
        q.FetchRows = 500;
        q.Open();
        if (q.Eof()) {
            q.Close();
            return false;
        }
        SecaoXmlParalela(tabela, q, F, &FParar, FThreadsTabela);
        return true;
    }

    // The TBHEADER row of the instance and the sections of its annex code.
    bool LeAnexo(const QString& ID, TConsultasPreparadas<TFBQuery>& qry, TConsultasPreparadas<TFBCursor>& cursor,
                 TArquivoDeclaracao& F)
    {
        const QString tbheader = QStringLiteral("TBHEADER");
        QByteArray linha;
        QString anexo;
        const auto lido = FCabecalho.constFind(ChaveCabecalho(ID));
        if (lido != FCabecalho.constEnd()) {
            F.Linha(QStringLiteral("    <ANEXO>"));
            F.Linha(Recuo6 + QStringLiteral("<ROW TIPO = \"TBHEADER\">"));
            LinhaRow(linha, tbheader, *FCabecalhos, FCamposCabecalho, &*lido);
            anexo = Trim(lido->at(size_t(FAnexoCabecalho)).AsString());
        } else {
            TFBQuery* h = AbreHeader(qry, FMesAno, ID, FCNPJ, FIE, FUF);
            if (!h)
                return false;
            TFBQuery& header = *h;
            F.Linha(QStringLiteral("    <ANEXO>"));
            F.Linha(Recuo6 + QStringLiteral("<ROW TIPO = \"TBHEADER\">"));
            LinhaRow(linha, tbheader, header, CamposDe(header, Colunas(tbheader)));
            anexo = Trim(header.FieldByName(QStringLiteral("ANEXO")).AsString());
            header.Close();
        }
        F.Bytes(linha);
        F.Linha(Recuo6 + QStringLiteral("</ROW> "));

        for (const char* nome : SecoesDe(anexo)) {
            const QString tabela = QLatin1String(nome);
            TFBCursor& q = cursor(SQLDaInstancia(tabela));
            q.DefineParams(ChaveDaInstancia(FMesAno, ID, FCNPJ, FIE, FUF));
            q.Open();
            if (q.Eof())
                q.Close();
            else
                SecaoXml(tabela, q, F, &FParar);
            if (FParar)
                break;
        }
        F.Linha(QStringLiteral("    </ANEXO>"));
        return true;
    }

    // An identifier as the database compares it: letter case and trailing
    // blanks do not count.
    static QString ChaveCabecalho(const QString& ID) { return TrimRight(ID).toUpper(); }

    const QString FBanco;
    TConexoesLeitura& FConexoes;
    const QString FMesAno, FCNPJ, FIE, FUF;
    // LeCabecalhos: the cursor stays open for its fields; the values of each
    // identifier's row, by ChaveCabecalho; read-only once the threads start.
    std::unique_ptr<TFBCursor> FCabecalhos;
    std::vector<TColunaXml> FCamposCabecalho;
    QHash<QString, std::vector<TValor>> FCabecalho;
    int FAnexoCabecalho = -1;
    std::vector<TItem> FItens;
    QHash<QPair<bool, QString>, int> FIndice;
    std::mutex FTrava;
    std::condition_variable FPronto;
    std::condition_variable FEspaco;  // text was taken, or the writer waits for another item
    size_t FProximo = 0;
    size_t FEsperado = 0;      // the item the writer takes
    qsizetype FPendentes = 0;  // bytes read and not yet taken: annexes
    qsizetype FPendentesTabelas = 0;  // month tables
    std::atomic<bool> FParar {false};
    int FThreadsTabela = 1;
    std::vector<std::thread> FThreads;
};

namespace {

// Bytes of archives enciphered ahead in a run, and held deflated for the
// month package until it is made.
constexpr qint64 LimiteCifraAdiantada = 16 << 20;

}  // namespace

TClaGerarXmlCTB::TClaGerarXmlCTB(const QString& mesAno, TClaApiFDB* banco)
    : FBanco(banco ? banco : ClaCon->FPri),
      FMesAno(mesAno),
      FLeitura(FBanco->GetConnection()),
      FQry(FBanco->GetConnection()),
      FCursor(FBanco->GetConnection())
{
}

TClaGerarXmlCTB::~TClaGerarXmlCTB()
{
    FCursor.Clear();
    FQry.Clear();
}

void TClaGerarXmlCTB::Antecipa()
{
    FConexoes = std::make_unique<TConexoesLeitura>(FBanco->GetConnection()->Database(), ConexoesLeitura());
}

TResultadoGerarXml TClaGerarXmlCTB::Execute()
{
    Ampulheta(true);
    auto ampulheta = qScopeGuard([] { Ampulheta(false); });
    const TRecInformante& inf = VarGlobal.Informante;
    int64_t total = 0;
    FAnexosPendentes.clear();
    for (const TRecUFDest& d : ArrayOfUFDest) {
        total += d.TotalAnexo;
        if (d.TotalAnexo > 0 && d.UF != u"OC")
            for (const QString& ID : d.Anexos)
                ++FAnexosPendentes[ID];
    }
    FAnexosProntos.clear();
    const auto libera = qScopeGuard([this] {
        FAnexosProntos.clear();
        FAnexosPendentes.clear();
    });

    bool falhou = false;
    // the files' bytes go to disk on a thread of their own
    TGravacaoEmFundo fundo;
    FOut.EmFundo(&fundo);
    const auto semFundo = qScopeGuard([this] { FOut.EmFundo(nullptr); });
    // Each archive is enciphered as soon as it is made, beside its PGP, and
    // the enciphered bytes deflated for the month package, up to a bound of
    // bytes; CriptografaAnexos then puts them in place. What is not used is
    // deleted.
    struct TAdiantado {
        QString Arquivo;
        std::shared_ptr<TDeflateParalelo> Deflate;
        struct stat Estado {};
    };
    std::mutex travaAdiantados;
    QHash<QString, TAdiantado> adiantados;  // by FileNamePGP
    std::atomic<qint64> bytesAdiantados {0};
    const auto apagaAdiantados = qScopeGuard([&] {
        for (const TAdiantado& a : std::as_const(adiantados))
            QFile::remove(a.Arquivo);
    });
    auto adianta = [&](const TRecUFDest& d, bool pacote) {
        return [&, pacote] {
            const qint64 tamanho = QFileInfo(d.FileNameZIP).size();
            if (bytesAdiantados.fetch_add(tamanho) + tamanho > LimiteCifraAdiantada)
                return;
            TAdiantado a;
            QByteArray bytes;
            if (!CifraAnexoAdiantado(d, bytes, a.Arquivo))
                return;
            if (pacote) {
                a.Deflate = std::make_shared<TDeflateParalelo>();
                a.Deflate->Acrescenta(bytes);
                a.Deflate->Conclui();
            }
            ::stat(QFile::encodeName(a.Arquivo).constData(), &a.Estado);
            std::lock_guard<std::mutex> trava(travaAdiantados);
            adiantados.insert(d.FileNamePGP, a);
        };
    };
    // the client-operations list goes into the package as text
    std::shared_ptr<TDeflateParalelo> deflateOC;
    DescartaDeflatesArquivos();
    // each file is zipped while the next ones are written; unless all of
    // them were written, no archive is kept
    TZipaDestinos zips;
    bool todosEscritos = false;
    const auto descarta = qScopeGuard([&] {
        if (!todosEscritos)
            zips.Descarta();
    });
    {
        FLeitura.StartTransaction();
        FQry.SetTransaction(&FLeitura);
        FCursor.SetTransaction(&FLeitura);
        // on an exception the transaction is rolled back with nothing written
        const auto solta = qScopeGuard([this] {
            FQry.SetTransaction(nullptr);
            FCursor.SetTransaction(nullptr);
            if (FLeitura.Active())
                FLeitura.Rollback();
        });
        // the instances and the own state's month tables are read ahead, in
        // the order the files take them, while the files are assembled
        if (!FConexoes)
            Antecipa();
        FAntecipada = std::make_unique<TLeituraAntecipada>(*FBanco->GetConnection(), *FConexoes, FMesAno, inf);
        const auto fimLeitura = qScopeGuard([this] {
            FAntecipada.reset();
            FConexoes.reset();
        });
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0 || d.UF == u"OC")
                continue;
            for (const QString& ID : d.Anexos)
                FAntecipada->AcrescentaAnexo(ID);
            if (d.UF == inf.UF)
                for (const char* tabela : TabelasDoMes)
                    FAntecipada->AcrescentaTabela(QLatin1String(tabela));
        }
        FAntecipada->LeCabecalhos(FBanco->GetConnection(), &FLeitura);
        FAntecipada->Inicia(int(LeitoresAnexos()));
        TClaGauge gauge(total, QStringLiteral("Gerando Arquivo para transmissão ... "), QString());
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0)
                continue;
            if (!FOut.Abre(d.FileNameTXT)) {
                falhou = true;
                continue;
            }
            // the archive's deflate is made while the file is written
            const auto deflate = std::make_shared<TDeflateParalelo>();
            FOut.Comprime(deflate);
            const bool xml = QFileInfo(d.FileNameTXT).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
            if (xml) {
                FOut.Linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
                FOut.Linha(QStringLiteral("<DADOS>"));
            }
            if (d.UF == u"OC") {
                for (const QString& ID : d.Anexos) {
                    if (VarGlobal.IsCancelado)
                        break;
                    GravaOperacoesAnexo(ID);
                    gauge.Atualiza(1);
                }
            } else {
                FOut.Linha(QStringLiteral("<INFORMANTE>"));
                FOut.Linha(QStringLiteral("  <ROW ") + Atributo(QStringLiteral("CNPJ"), inf.CNPJ) +
                           Atributo(QStringLiteral("IE"), inf.IE) + Atributo(QStringLiteral("UF"), inf.UF) +
                           Atributo(QStringLiteral("RAZSOCIAL"), CodificaURL(inf.RazSocial)) +
                           Atributo(QStringLiteral("CATEGORIA"), inf.Categoria) +
                           Atributo(QStringLiteral("MESANO"), FMesAno) + Atributo(QStringLiteral("UFDESTINO"), d.UF) +
                           QStringLiteral("/>"));
                FOut.Linha(QStringLiteral("</INFORMANTE>"));
                FOut.Linha(QStringLiteral("  <ANEXOS>"));
                for (const QString& ID : d.Anexos) {
                    if (VarGlobal.IsCancelado)
                        break;
                    GravaAnexoXml(ID);
                    gauge.Atualiza(1);
                }
                FOut.Linha(QStringLiteral("  </ANEXOS>"));
                if (!VarGlobal.IsCancelado)
                    GravaGnreXml(d.UF);
                if (d.UF == inf.UF)
                    for (const char* tabela : TabelasDoMes)
                        if (!VarGlobal.IsCancelado)
                            FAntecipada->Pega(true, QLatin1String(tabela), [this](const QByteArray& p) { FOut.Bytes(p); });
            }
            if (xml)
                FOut.Linha(QStringLiteral("</DADOS>"));
            FOut.Fecha();
            FOut.Comprime(nullptr);
            if (VarGlobal.IsCancelado)
                break;
            deflate->Conclui();
            const bool oc = QFileInfo(d.FileNamePGP).fileName().startsWith(QStringLiteral("OC"));
            if (oc)
                deflateOC = deflate;
            zips.Acrescenta(d, deflate, FOut.Gravado(), adianta(d, !oc));
        }
        FLeitura.Commit();
    }
    FOut.EmFundo(nullptr);
    fundo.Espera();
    if (VarGlobal.IsCancelado)
        return TResultadoGerarXml::Cancelado;
    if (falhou)
        return TResultadoGerarXml::ErroArquivo;
    todosEscritos = true;
    if (!zips.Conclui())
        return TResultadoGerarXml::ErroZip;
    QHash<QString, QString> prontos;
    for (auto a = adiantados.cbegin(); a != adiantados.cend(); ++a)
        prontos.insert(a.key(), a->Arquivo);
    if (!CriptografaAnexos(prontos))
        return TResultadoGerarXml::ErroCifra;
    // the package takes the deflates of the files as they stand: an
    // enciphered file renamed into place is the one made ahead
    for (const TRecUFDest& d : ArrayOfUFDest) {
        if (d.TotalAnexo <= 0)
            continue;
        if (QFileInfo(d.FileNamePGP).fileName().startsWith(QStringLiteral("OC"))) {
            if (deflateOC)
                GuardaDeflateArquivo(d.FileNameTXT, deflateOC);
            continue;
        }
        const auto a = adiantados.constFind(d.FileNamePGP);
        struct stat agora {};
        if (a != adiantados.cend() && a->Deflate && ::stat(QFile::encodeName(d.FileNamePGP).constData(), &agora) == 0
            && agora.st_dev == a->Estado.st_dev && agora.st_ino == a->Estado.st_ino
            && agora.st_size == a->Estado.st_size && agora.st_mtim.tv_sec == a->Estado.st_mtim.tv_sec
            && agora.st_mtim.tv_nsec == a->Estado.st_mtim.tv_nsec)
            GuardaDeflateArquivo(d.FileNamePGP, a->Deflate);
    }
    return TResultadoGerarXml::Gerado;
}

TFBQuery* TClaGerarXmlCTB::CarregaHeaderDoID(const QString& ID)
{
    const TRecInformante& inf = VarGlobal.Informante;
    TFBQuery* q = AbreHeader(FQry, FMesAno, ID, inf.CNPJ, inf.IE, inf.UF);
    if (q)
        CarregaHeader(*q);
    return q;
}

void TClaGerarXmlCTB::GravaAnexoXml(const QString& ID)
{
    // an instance in several files (annex I goes to every state) is written
    // out once and deflated once; its text is dropped after its last file
    if (const auto pronto = FAnexosProntos.constFind(ID); pronto != FAnexosProntos.constEnd()) {
        FOut.Peca(*pronto);
        if (--FAnexosPendentes[ID] <= 0)
            FAnexosProntos.remove(ID);
        return;
    }
    QByteArray texto;
    if (!FAntecipada->Pega(false, ID, texto))
        return;
    if (--FAnexosPendentes[ID] > 0) {
        const auto peca = std::make_shared<TPecaDeflate>(texto);
        FOut.Peca(peca);
        FAnexosProntos.insert(ID, peca);
    } else {
        FOut.Bytes(texto);
    }
}

void TClaGerarXmlCTB::GravaGnreXml(const QString& uf)
{
    TFBCursor& q = FCursor(QStringLiteral("SELECT * FROM TBGNRE WHERE MESANOREF = :MESANO AND UFFAVOR = :UF"));
    q.DefineParams({{QStringLiteral("MESANO"), FMesAno}, {QStringLiteral("UF"), uf}});
    q.Open();
    if (q.Eof())
        q.Close();
    else
        UniQueryToXml(QStringLiteral("TBGNRE"), q, FOut);
}
