/*
 * Holds a month's rows of a register in a column-wise memory table (TTabelaNF), storing repeated
 * texts once. TClaNF loads the three registers held in FVT40, FVT41 and FVT42 into such tables on
 * first use. Inicializar defines each table from its column list and marks it pending, and
 * Carregada reads it at the first request. For FVT40, Carregada takes the rows of the read-ahead
 * started with the run (TNotasNFAntecipadas) when they match, and otherwise queries the month.
 * Progress and cancellation flow through a TAndamentoLeitura callback: every thousand rows, or
 * every 100 ms while waiting on the read-ahead.
 */
#include "QNClaNF.h"

#include "QNClaGauge.h"
#include "QNContextoGeracao.h"
#include "QNMsg.h"
#include "QNTarefas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <chrono>

namespace {

// The columns of a register's column list, as its memory table holds them.
QList<TTabelaNF::TDefColuna> ColunasDaLista(const QString& tabela)
{
    // A column's type is the first letter of the structure's type; an empty type becomes '?',
    // which Define rejects.
    TClaStru stru;
    stru.SetEstruTo(tabela);
    QList<TTabelaNF::TDefColuna> colunas;
    for (const TRecStru& c : stru.Data())
        colunas.append({c.Nome, c.Tipo.isEmpty() ? '?' : c.Tipo.at(0).toLatin1(), c.Tamanho});
    return colunas;
}

// The month's rows of a register into its memory table, kept as they come,
// each text decoded only when it changes; false when andamento stopped it.
// The table name comes from the fixed list of the store.
bool LeMes(TFBConexao* conexao, const QString& tabela, const QString& mesAno, TTabelaNF& vt,
           const TAndamentoLeitura& andamento)
{
    TFBCursor q(conexao);
    // Raw mode is used only when no column is 'B'; it lets Acrescenta compare the bytes of text
    // columns and skip decoding repeated values.
    q.Bruto = true;
    for (int c = 0; c < vt.Colunas(); ++c)
        q.Bruto = q.Bruto && vt.DefColuna(c).Tipo != 'B';
    q.Open(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE MESANOAPU = :MES"),
           {{QStringLiteral("MES"), mesAno}});
    // The read is not filtered by any other column; a stopped read returns before AcrescentaLinhas
    // closes the cursor.
    return AcrescentaLinhas(q, vt, andamento);
}

} // namespace

bool AcrescentaLinhas(TFBCursor& q, TTabelaNF& vt, const TAndamentoLeitura& andamento, int64_t lidasAntes)
{
    // n counts rows across calls: lidasAntes lets a caller continue an earlier count, so the
    // callback always sees the running total; with lidasAntes 0 it is called at rows 1000, 2000
    // and so on.
    for (int64_t n = lidasAntes + 1; !q.Eof(); q.Next(), ++n) {
        vt.Acrescenta(q);
        // The callback may be empty; when it returns false, the read stops with the current row
        // already kept.
        if (n % 1000 == 0 && andamento && !andamento(n))
            return false;
    }
    q.Close();
    return true;
}

bool EsperaLeitura(std::future<bool>& leitura, const std::atomic<int64_t>& lidas, const TAndamentoLeitura& andamento)
{
    // A read that was never started (an empty future) counts as finished.
    if (!leitura.valid())
        return true;
    // Polls every 100 ms so progress and cancellation are seen while the other thread reads;
    // returning false only stops the wait and leaves the read to its owner.
    while (leitura.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        if (andamento && !andamento(lidas))
            return false;
    return true;
}

TAndamentoLeitura AndamentoNaJanela(TClaGauge& gauge, const TContextoGeracao& ctx)
{
    // mostradas remembers the total last shown, so the gauge gets only the rows read since; e.g.
    // totals 3000 then 4000 pass 1000. The read goes on while the context is not cancelled.
    return [&gauge, &ctx, mostradas = int64_t(0)](int64_t lidas) mutable {
        gauge.Atualiza(int(lidas - mostradas));
        mostradas = lidas;
        return !ctx.Cancelado();
    };
}

// ---------------------------------------------------------------- month table

QStringList TTabelaNF::NomesColunas() const
{
    QStringList r;
    for (const TDefColuna& d : FDefs)
        r << d.Nome;
    return r;
}

// Names are looked up upper-cased, as Define stores them; -1 when absent.
int TTabelaNF::Coluna(const QString& nome) const { return FNomes.value(nome.toUpper(), -1); }

// Throws EDatabaseError naming the table and the column, instead of returning -1.
int TTabelaNF::ColunaObrigatoria(const QString& nome) const
{
    const int c = Coluna(nome);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Campo não encontrado em ") + FTabela + QStringLiteral(": ") + nome);
    return c;
}

void TTabelaNF::VerificaLinha(int linha, int coluna) const
{
    // Guards reads and writes by row and column, because the storage vectors themselves are
    // indexed without checks.
    if (linha < 0 || linha >= FLinhas || coluna < 0 || coluna >= Colunas())
        throw EDatabaseError(QStringLiteral("Posição inválida em ") + FTabela);
}

bool TTabelaNF::IsNull(int linha, int coluna) const
{
    VerificaLinha(linha, coluna);
    return FColunas[size_t(coluna)].Nulos[size_t(linha)];
}

quint32 TTabelaNF::IndiceTexto(int linha, int coluna) const
{
    VerificaLinha(linha, coluna);
    // Only 'C' columns keep indices into their distinct texts; any other type throws.
    if (FDefs[size_t(coluna)].Tipo != 'C')
        throw EDatabaseError(QStringLiteral("Coluna sem textos repetidos em ") + FTabela);
    return FColunas[size_t(coluna)].Indices[size_t(linha)];
}

quint32 TTabelaNF::QtdTextos(int coluna) const
{
    if (coluna < 0 || coluna >= Colunas())
        throw EDatabaseError(QStringLiteral("Posição inválida em ") + FTabela);
    return quint32(FColunas[size_t(coluna)].Distintos.size());
}

// Groups are cached per distinct text, so GetGrupoProduto runs once per text, not once per row.
const QString& TGrupoProdutoNF::operator()(int linha)
{
    const quint32 i = FVT.IndiceTexto(linha, FColuna);
    // An index past the cache means texts were added since the cache was sized, so both vectors
    // grow to the column's current count.
    if (i >= FGrupos.size()) {
        // texts corrected in memory after the first look
        FGrupos.resize(FVT.QtdTextos(FColuna));
        FLidos.resize(FGrupos.size());
    }
    if (!FLidos[i]) {
        FGrupos[i] = GetGrupoProduto(FVT.AsString(linha, FColuna));
        FLidos[i] = true;
    }
    return FGrupos[i];
}

QString TTabelaNF::AsString(int linha, int coluna) const
{
    // A null reads as empty text whatever the column's type; AsFloat gives 0 and AsDate an invalid
    // date.
    if (IsNull(linha, coluna))
        return {};
    const TColuna& c = FColunas[size_t(coluna)];
    switch (FDefs[size_t(coluna)].Tipo) {
    case 'N': return RealParaTexto(c.Numeros[size_t(linha)]);
    case 'I': return QString::number(c.Inteiros[size_t(linha)]);
    case 'D': return TValor(c.Datas[size_t(linha)]).AsString();
    case 'B': return c.Textos[size_t(linha)];
    // 'C' columns read through their index into the distinct texts.
    default: return c.Distintos[c.Indices[size_t(linha)]];
    }
}

double TTabelaNF::AsFloat(int linha, int coluna) const
{
    if (IsNull(linha, coluna))
        return 0;
    const TColuna& c = FColunas[size_t(coluna)];
    switch (FDefs[size_t(coluna)].Tipo) {
    case 'N': return c.Numeros[size_t(linha)];
    case 'I': return double(c.Inteiros[size_t(linha)]);
    case 'D': return TValor(c.Datas[size_t(linha)]).AsFloat();
    default: return TValor(AsString(linha, coluna)).AsFloat();
    }
}

QDate TTabelaNF::AsDate(int linha, int coluna) const
{
    if (IsNull(linha, coluna))
        return {};
    const TColuna& c = FColunas[size_t(coluna)];
    if (FDefs[size_t(coluna)].Tipo == 'D')
        return c.Datas[size_t(linha)];
    return TValor(AsString(linha, coluna)).AsDate();
}

void TTabelaNF::SetAsFloat(int linha, int coluna, double valor)
{
    VerificaLinha(linha, coluna);
    TColuna& c = FColunas[size_t(coluna)];
    switch (FDefs[size_t(coluna)].Tipo) {
    case 'N': c.Numeros[size_t(linha)] = valor; break;
    // Integer columns take the value as TValor converts it to a 64-bit integer.
    case 'I': c.Inteiros[size_t(linha)] = TValor(valor).AsLargeInt(); break;
    case 'D': c.Datas[size_t(linha)] = QDateFromDateTime(valor); break;
    // Text columns store the number's text form, which SetAsString cuts to the column's size.
    default: SetAsString(linha, coluna, RealParaTexto(valor)); break;
    }
    c.Nulos[size_t(linha)] = false;
}

void TTabelaNF::SetAsString(int linha, int coluna, const QString& valor)
{
    VerificaLinha(linha, coluna);
    const char tipo = FDefs[size_t(coluna)].Tipo;
    if (tipo != 'C' && tipo != 'B') {
        // numbers and dates read from the text; empty text is null
        const TValor v(valor);
        if (valor.isEmpty()) {
            SetNull(linha, coluna);
        } else if (tipo == 'D') {
            FColunas[size_t(coluna)].Datas[size_t(linha)] = v.AsDate();
            FColunas[size_t(coluna)].Nulos[size_t(linha)] = false;
        } else {
            // 'N' and 'I' go on through SetAsFloat, so an integer given as text passes through a
            // double.
            SetAsFloat(linha, coluna, v.AsFloat());
        }
        return;
    }
    TColuna& c = FColunas[size_t(coluna)];
    if (tipo == 'B') {
        c.Textos[size_t(linha)] = valor;
    } else {
        const int tamanho = FDefs[size_t(coluna)].Tamanho;
        // Texts longer than the column's size are cut, e.g. size 2 turns "SPX" into "SP"; size 0
        // keeps the whole text.
        c.Indices[size_t(linha)] = c.Indice(tamanho > 0 ? valor.left(tamanho) : valor);
    }
    c.Nulos[size_t(linha)] = false;
}

void TTabelaNF::SetNull(int linha, int coluna)
{
    VerificaLinha(linha, coluna);
    TColuna& c = FColunas[size_t(coluna)];
    c.Nulos[size_t(linha)] = true;
    // A null stores a neutral value, so every vector keeps one slot per row; a 'C' column points
    // at the empty text, which is added to the distinct texts if new.
    switch (FDefs[size_t(coluna)].Tipo) {
    case 'N': c.Numeros[size_t(linha)] = 0; break;
    case 'I': c.Inteiros[size_t(linha)] = 0; break;
    case 'D': c.Datas[size_t(linha)] = QDate(); break;
    case 'B': c.Textos[size_t(linha)].clear(); break;
    default: c.Indices[size_t(linha)] = c.Indice(QString()); break;
    }
}

quint32 TTabelaNF::TColuna::Indice(const QString& texto)
{
    // The new index is the current count, taken before any push.
    const quint32 i = quint32(Distintos.size());
    // Once switched, every text gets a new slot, repeats included, and no map is kept.
    if (SemRepeticao) {
        Distintos.push_back(texto);
        return i;
    }
    const auto it = IndiceDe.constFind(texto);
    if (it != IndiceDe.constEnd())
        return *it;
    Distintos.push_back(texto);
    IndiceDe.insert(texto, i);
    // a column of (almost) unique texts (invoice numbers) is kept as it comes
    if (Distintos.size() >= 4096 && Distintos.size() * 4 > Indices.size() * 3) {
        SemRepeticao = true;
        // The map is freed; from here on, repeats are caught only by Acrescenta's comparison with
        // the row before.
        IndiceDe = {};
    }
    return i;
}

void TTabelaNF::Limpa()
{
    // Limpa forgets the definition as well; Esvazia keeps the definition and drops only the rows.
    FTabela.clear();
    FDefs.clear();
    FNomes.clear();
    Esvazia();
}

void TTabelaNF::Esvazia()
{
    // Each definition gets an empty column; the source is forgotten, so the next Acrescenta maps
    // its fields again.
    FColunas.assign(FDefs.size(), TColuna());
    FLinhas = 0;
    FOrigem = nullptr;
    FCamposOrigem.clear();
    FCursorBruto = nullptr;
}

bool TTabelaNF::Define(const QString& tabela, const QList<TDefColuna>& colunas, QString& tipoInvalido)
{
    Limpa();
    for (const TDefColuna& d : colunas) {
        // Only the types C, N, I, D and B are accepted; the first other type fails the whole
        // definition and leaves the table empty.
        if (QByteArrayView("CNIDB").indexOf(d.Tipo) < 0) {
            tipoInvalido = d.Nome + u' ' + QChar::fromLatin1(d.Tipo);
            Limpa();
            return false;
        }
        // A name repeated in any letter case keeps its first definition.
        if (FNomes.contains(d.Nome.toUpper()))
            continue;
        FNomes.insert(d.Nome.toUpper(), int(FDefs.size()));
        FDefs.push_back(d);
    }
    FTabela = tabela;
    FColunas.resize(FDefs.size());
    return true;
}

void TTabelaNF::Acrescenta(const TDataSet& origem)
{
    // Field positions are mapped by name once per source; a different source, or any source after
    // Esvazia, is mapped again.
    if (FOrigem != &origem) {
        FCamposOrigem.clear();
        for (const TDefColuna& d : FDefs)
            FCamposOrigem.push_back(origem.FieldByName(d.Nome).Index());
        FOrigem = &origem;
        const auto* cursor = dynamic_cast<const TFBCursor*>(&origem);
        // The byte comparison needs a raw TFBCursor, and it applies only to 'C' columns whose
        // source field is also 'C'.
        FCursorBruto = cursor && cursor->Bruto ? cursor : nullptr;
        FBytesAnteriores.assign(FDefs.size(), QByteArray());
        FTemAnterior.assign(FDefs.size(), false);
        FTextoBruto.assign(FDefs.size(), false);
        for (size_t i = 0; i < FDefs.size() && FCursorBruto; ++i)
            FTextoBruto[i] = FDefs[i].Tipo == 'C' && char(origem.Fields(FCamposOrigem[i]).DataType()) == 'C';
    }
    for (size_t i = 0; i < FDefs.size(); ++i) {
        const int campo = FCamposOrigem[i];
        TColuna& c = FColunas[i];
        if (FTextoBruto[i]) {
            // a text as the row before: its place again, nothing decoded
            if (FCursorBruto->NuloBruto(campo)) {
                FTemAnterior[i] = false;
            } else {
                const QByteArrayView bytes = FCursorBruto->Bytes(campo);
                QByteArray& anterior = FBytesAnteriores[i];
                // Bytes equal to this column's last non-null value reuse the previous row's index
                // without decoding; a null in between clears that memory, so the next value is
                // decoded.
                if (FTemAnterior[i] && !c.Indices.empty() && bytes == QByteArrayView(anterior)) {
                    c.Nulos.push_back(false);
                    c.Indices.push_back(c.Indices.back());
                    continue;
                }
                // The view does not own its bytes, so they are copied for the next row's
                // comparison.
                anterior.resize(bytes.size());
                std::copy(bytes.begin(), bytes.end(), anterior.begin());
                FTemAnterior[i] = true;
            }
        }
        const TValor& v = origem.Fields(campo).Value();
        const bool nulo = v.IsNull();
        c.Nulos.push_back(nulo);
        switch (FDefs[i].Tipo) {
        case 'N': c.Numeros.push_back(nulo ? 0 : v.AsFloat()); break;
        case 'I': c.Inteiros.push_back(nulo ? 0 : v.AsLargeInt()); break;
        case 'D': c.Datas.push_back(nulo ? QDate() : v.AsDate()); break;
        case 'B': c.Textos.push_back(v.AsString()); break;
        default:
            if (v.Tipo() == TValor::TTipo::Texto) {
                // columns repeat the row before more often than not
                const QString& texto = v.TextoBruto();
                // The same text as the row before reuses its index without a map lookup.
                if (!c.Indices.empty() && c.Distintos[c.Indices.back()] == texto)
                    c.Indices.push_back(c.Indices.back());
                else
                    c.Indices.push_back(c.Indice(texto));
            } else {
                c.Indices.push_back(c.Indice(v.AsString()));
            }
            break;
        }
    }
    // The row counts only after every column has its value, which keeps all vectors the same
    // length.
    ++FLinhas;
}

// ---------------------------------------------------------------- store

TClaNF::TClaNF(TContextoGeracao& ctx)
    : FCtx(ctx), FCursor45(std::make_unique<TFBCursor>(ctx.Pri.GetConnection())),
      FCursor47(std::make_unique<TFBCursor>(ctx.Pri.GetConnection()))
{
    // Both reused cursors are set to fetch 100 rows at a time.
    FCursor45->FetchRows = 100;
    FCursor47->FetchRows = 100;
}

TClaNF::~TClaNF()
{
    FCursor45->Close();
    FCursor47->Close();
}

void TClaNF::Inicializar(const QString& aMesAno)
{
    FMesAno = aMesAno;
    // Each register is defined again for the month; a missing or rejected table leaves an empty
    // name, so the register stays not pending and Carregada returns it empty.
    for (TRegistroNF* r : {&FVT40, &FVT41, &FVT42}) {
        // Cleared first, so an exception from CreateVT leaves the register not pending.
        r->Pendente = false;
        CreateVT(QLatin1String(r->Tabela), r->Linhas);
        r->Pendente = !r->Linhas.Tabela().isEmpty();
    }
}

TTabelaNF& TClaNF::Carregada(TRegistroNF& r, const TAndamentoLeitura& andamento)
{
    if (r.Pendente) {
        // Cleared before reading, so a stopped or failed read is not tried again on the next call.
        r.Pendente = false;
        try {
            // stopped, no row: never a part of the month
            if (!CopiarDados(QLatin1String(r.Tabela), FMesAno, r.Linhas, andamento))
                r.Linhas.Esvazia();
        } catch (...) {
            // no half-read register
            r.Linhas.Limpa();
            throw;
        }
    }
    return r.Linhas;
}

void TClaNF::CreateVT(const QString& tabela, TTabelaNF& vt)
{
    vt.Limpa();
    if (!FCtx.Pri.TableExists(tabela)) {
        MsgErro(QStringLiteral("Arquivo não encontrado: ") + tabela);
        return;
    }
    QString invalido;
    if (!vt.Define(tabela, ColunasDaLista(tabela), invalido))
        MsgErro(QStringLiteral("Campo não esperado Tabela:") + tabela + u' ' + invalido);
}

bool TClaNF::CopiarDados(const QString& tabela, const QString& mesAno, TTabelaNF& vt,
                         const TAndamentoLeitura& andamento)
{
    // register 40 read ahead since the run started (stopped when dropped)
    if (&vt == &FVT40.Linhas && FCtx.NFAntecipadas) {
        // The read-ahead is taken out of the context, so it serves one load at most, and it is
        // destroyed when this returns, whatever the outcome.
        const std::unique_ptr<TNotasNFAntecipadas> antecipadas = std::move(FCtx.NFAntecipadas);
        // A stop while waiting returns false with no rows, just like a stopped read.
        if (!antecipadas->Espera(andamento))
            return false;
        // When the read-ahead failed, or does not match the month or the columns, the month is
        // read here instead.
        if (antecipadas->Toma(mesAno, vt))
            return true;
    }
    return LeMes(FCtx.Pri.GetConnection(), tabela, mesAno, vt, andamento);
}

TFBCursor& TClaNF::AbreCursor(TFBCursor& cursor, const QString& tabela)
{
    // Closing first lets the same cursor be reopened on every call; the month is GerarVar.MesAno,
    // not the FMesAno given to Inicializar.
    cursor.Close();
    cursor.Open(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE MESANOAPU = :MES"),
                {{QStringLiteral("MES"), FCtx.GerarVar.MesAno}});
    return cursor;
}

TFBCursor& TClaNF::OpenCursor45() { return AbreCursor(*FCursor45, QStringLiteral("TB45")); }

TFBCursor& TClaNF::OpenCursor47() { return AbreCursor(*FCursor47, QStringLiteral("TB47")); }

int TClaNF::GetRecordCount(const QString& aTableName)
{
    // Only TB45 and TB47 are counted; any other name gives 0 without a query.
    if (aTableName != QLatin1String("TB45") && aTableName != QLatin1String("TB47"))
        return 0;
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + aTableName + QStringLiteral(" WHERE MESANOAPU = :MES"),
           {{QStringLiteral("MES"), FCtx.GerarVar.MesAno}});
    // An empty result counts as 0.
    const int n = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("QTD")).AsInteger();
    q.Close();
    return n;
}

// ---------------------------------------------------------------- read ahead

struct TNotasNFAntecipadas::TDados {
    QString Mes;
    TTabelaNF Linhas;
    // Rows read so far, written by the reading task and shown through Espera's callback.
    std::atomic<int64_t> Lidas {0};
    std::future<bool> Leitura;
    TGrupoTarefas Tarefas;
};

TNotasNFAntecipadas::TNotasNFAntecipadas(const QString& arquivo, const QString& mesAno)
    : F(std::make_unique<TDados>())
{
    F->Mes = mesAno;
    const QString tabela = QStringLiteral("TBNF");
    QString invalido;
    // With a rejected column list no read starts and Leitura stays empty, so Espera returns true
    // and Toma returns false.
    if (!F->Linhas.Define(tabela, ColunasDaLista(tabela), invalido))
        return;
    // The read runs as a task of Tarefas, with its own connection opened on arquivo.
    F->Leitura = F->Tarefas.Inicia([this, arquivo, tabela, mesAno](std::stop_token st) {
        try {
            TFBConexao conexao;
            conexao.SetDatabase(arquivo);
            // Progress only stores the count; the read stops when the task is asked to stop.
            return LeMes(&conexao, tabela, mesAno, F->Linhas, [this, &st](int64_t lidas) {
                F->Lidas = lidas;
                return !st.stop_requested();
            });
        } catch (...) {
            // Any error ends the read as failed, which Toma then refuses.
            return false;
        }
    });
}

// The task group is ended before F is freed, because the task writes into F->Linhas.
TNotasNFAntecipadas::~TNotasNFAntecipadas() { F->Tarefas.Termina(); }

bool TNotasNFAntecipadas::Espera(const TAndamentoLeitura& andamento)
{
    return EsperaLeitura(F->Leitura, F->Lidas, andamento);
}

bool TNotasNFAntecipadas::Toma(const QString& mesAno, TTabelaNF& vt)
{
    // get() leaves the future empty, so only the first Toma can succeed; a failed read, another
    // month, another table or another column count is refused.
    if (!F->Leitura.valid() || !F->Leitura.get() || mesAno != F->Mes || vt.Tabela() != F->Linhas.Tabela()
        || vt.Colunas() != F->Linhas.Colunas())
        return false;
    // Every column must match in name, type and size, in the same order.
    for (int c = 0; c < vt.Colunas(); ++c) {
        const TTabelaNF::TDefColuna &a = vt.DefColuna(c), &b = F->Linhas.DefColuna(c);
        if (a.Nome != b.Nome || a.Tipo != b.Tipo || a.Tamanho != b.Tamanho)
            return false;
    }
    // The rows move into vt, and vt's own definition is replaced by the matching one.
    vt = std::move(F->Linhas);
    return true;
}
