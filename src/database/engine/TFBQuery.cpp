/*
 * Reads a statement's rows in one of two ways. TFBQuery reads every row into memory inside one
 * context, then sorts and moves to the first row. TFBCursor reads forward in blocks of FetchRows
 * rows, keeping its context and result set in TLeitura until the last row or Close. Both take the
 * prepared statement from InstrucaoPronta and fill its input with MontaEntrada before AbreCursor,
 * and both call FimDeUso once they are done with the statement. In raw mode (Bruto) the cursor
 * keeps rows as the engine's message bytes and decodes a column only when it is asked for.
 */
#include "TFBQuery.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"

#include <QScopeGuard>

// ---------------------------------------------------------------- buffered query

TFBQuery::TFBQuery(TFBConexao* conexao, QObject* parent) : TDataSetMem(parent), TFBComando(conexao) {}

TFBQuery::~TFBQuery() = default;

void TFBQuery::Open()
{
    if (Active())
        return;
    {
        // A read-only context: the caller's transaction when given, otherwise a short one of its
        // own that is rolled back unless Confirma runs.
        TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), Transaction(), true);
        // Guards run in reverse order, so on a failure FechaDados runs before FimDeUso.
        const auto fim = qScopeGuard([this] { FimDeUso(); });
        // Rows half read are not kept.
        auto falha = qScopeGuard([this] {
            if (Active())
                FechaDados();
        });
        TFBInstrucao& instr = InstrucaoPronta(ctx);
        if (!instr.TemCursor())
            throw EDatabaseError(QStringLiteral("A instrução não devolve registros: ") + SQL());
        MontaEntrada(ctx);
        TRefFB<Firebird::IResultSet> rs = instr.AbreCursor(ctx);
        AbreComCampos(instr.DefsSaida());
        // One output message, reused by every fetch; LeLinha copies its values out.
        std::vector<unsigned char> buffer(instr.TamanhoSaida());
        TStatusFB st;
        std::vector<TValor> linha;
        while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            instr.LeLinha(ctx, buffer.data(), linha);
            AcrescentaLinha(std::move(linha));
            // The moved-from vector is cleared so that each row starts empty.
            linha.clear();
        }
        // fetchNext returns something other than RESULT_OK both at the end and on an error; only
        // Verifica tells the two apart.
        st.Verifica();
        // The result set is closed before its transaction is committed.
        rs.reset();
        ctx.Confirma();
        falha.dismiss();
    }
    // Runs after the block, so the context is committed and the statement let go before sorting.
    Reordena();
    First();
    AvisaReinicio();
}

void TFBQuery::Open(const QString& texto, const TListaParams& valores)
{
    Close();
    SetSQL(texto);
    DefineParams(valores);
    Open();
}

void TFBQuery::Refresh()
{
    VerificaAtivo();
    // A recNo of 0 (no rows) skips the repositioning after the reopen.
    const int recNo = RecNo();
    const QString ordem = IndexFieldNames();
    DisableControls();
    try {
        Close();
        SetIndexFieldNames(ordem);
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    if (recNo > 0)
        SetRecNo(recNo);
    EnableControls();
}

void TFBQuery::AoDesconectar()
{
    Close();
    TFBComando::AoDesconectar();
}

// ---------------------------------------------------------------- cursor

struct TFBCursor::TLeitura {
    TContextoFB Ctx;
    TRefFB<Firebird::IResultSet> RS;
    std::vector<unsigned char> Buffer;
    bool Fim = false;
};

TFBCursor::TFBCursor(TFBConexao* conexao, QObject* parent) : TDataSet(parent), TFBComando(conexao) {}

// Close can raise, for instance when the commit fails, and a destructor must not let that through.
TFBCursor::~TFBCursor()
{
    try {
        Close();
    } catch (...) {
    }
}

void TFBCursor::Open()
{
    if (Active())
        return;
    // The reading is built locally and moved into FLeitura only once everything has opened.
    auto leitura = std::make_unique<TLeitura>();
    leitura->Ctx = AbreContextoFB(ConexaoAtiva(), Transaction(), true);
    {
        // A cursor that did not open keeps nothing.
        auto falha = qScopeGuard([this, &leitura] {
            leitura.reset();
            FimDeUso();
            LimpaCampos();
        });
        TFBInstrucao& instr = InstrucaoPronta(leitura->Ctx);
        if (!instr.TemCursor())
            throw EDatabaseError(QStringLiteral("A instrução não devolve registros: ") + SQL());
        // Raw reading does not allow blob columns.
        if (Bruto)
            for (const TDefCampo& d : instr.DefsSaida())
                if (d.Tipo == TTipoCampo::Blob)
                    throw EDatabaseError(QStringLiteral("Leitura bruta com coluna blob: ") + d.Nome);
        MontaEntrada(leitura->Ctx);
        leitura->RS = instr.AbreCursor(leitura->Ctx);
        leitura->Buffer.resize(instr.TamanhoSaida());
        DefineCampos(instr.DefsSaida());
        falha.dismiss();
    }
    FLeitura = std::move(leitura);
    FEstado = TEstadoDataSet::Navegando;
    FRecNo = 0;
    FLidas = 0;
    FBloco.clear();
    FQtdBrutas = 0;
    FPosValores = -1;
    FPosBloco = -1;
    FBof = true;
    // The first block is read at once: with no rows FEof is set, otherwise the cursor stands on
    // row 1.
    LeBloco();
    FEof = QtdBloco() == 0;
    if (!FEof) {
        FPosBloco = 0;
        FRecNo = 1;
    }
}

void TFBCursor::Open(const QString& texto, const TListaParams& valores)
{
    Close();
    SetSQL(texto);
    DefineParams(valores);
    Open();
}

void TFBCursor::LeBloco()
{
    FBloco.clear();
    FQtdBrutas = 0;
    FPosValores = -1;
    if (!FLeitura || FLeitura->Fim)
        return;
    TFBInstrucao& instr = *FInstrucao;
    const size_t tamanho = FLeitura->Buffer.size();
    // A FetchRows below 1 reads one row at a time.
    const int linhas = std::max(1, FetchRows);
    if (Bruto)
        FBrutas.resize(tamanho * size_t(linhas));
    TStatusFB st;
    // A failed read ends the reading, its transaction rolled back.
    auto falha = qScopeGuard([this] { TerminaLeitura(false); });
    while (QtdBloco() < linhas) {
        // A raw row is fetched straight into its slot in FBrutas. A decoded row goes through the
        // single message buffer.
        unsigned char* destino = Bruto ? FBrutas.data() + tamanho * size_t(FQtdBrutas) : FLeitura->Buffer.data();
        if (FLeitura->RS->fetchNext(&st, destino) != Firebird::IStatus::RESULT_OK) {
            st.Verifica();
            // The last row: the transaction of the reading ends here.
            TerminaLeitura(true);
            break;
        }
        if (Bruto) {
            ++FQtdBrutas;
            continue;
        }
        std::vector<TValor> linha;
        instr.LeLinha(FLeitura->Ctx, FLeitura->Buffer.data(), linha);
        FBloco.push_back(std::move(linha));
    }
    falha.dismiss();
    FLidas += QtdBloco();
}

const unsigned char* TFBCursor::LinhaBruta() const
{
    if (!Bruto || !FLeitura || FPosBloco < 0 || FPosBloco >= FQtdBrutas)
        return nullptr;
    // Rows lie back to back: with a 40-byte message, row 3 of the block starts at byte 120.
    return FBrutas.data() + FLeitura->Buffer.size() * size_t(FPosBloco);
}

QByteArrayView TFBCursor::Bytes(int campo) const
{
    const unsigned char* linha = LinhaBruta();
    return linha ? FInstrucao->BytesDe(linha, campo) : QByteArrayView();
}

QByteArrayView TFBCursor::Mensagem() const
{
    const unsigned char* linha = LinhaBruta();
    return linha ? QByteArrayView(linha, qsizetype(FLeitura->Buffer.size())) : QByteArrayView();
}

void TFBCursor::LeMensagem(const unsigned char* mensagem, std::vector<TValor>& valores) const
{
    if (!FLeitura || !Bruto)
        throw EDatabaseError(QStringLiteral("Cursor sem leitura bruta: ") + SQL());
    FInstrucao->LeLinha(FLeitura->Ctx, mensagem, valores);
}

qint64 TFBCursor::Dia(int campo) const
{
    const unsigned char* linha = LinhaBruta();
    return linha ? FInstrucao->DiaDe(linha, campo) : 0;
}

bool TFBCursor::NuloBruto(int campo) const
{
    const unsigned char* linha = LinhaBruta();
    // When there is no current raw row, the column counts as null.
    return !linha || FInstrucao->NuloDe(linha, campo);
}

void TFBCursor::TerminaLeitura(bool ok)
{
    if (!FLeitura || FLeitura->Fim)
        return;
    FLeitura->Fim = true;
    // Rows kept as the engine sent them are read by the statement's columns
    // until Close.
    const auto fim = qScopeGuard([this] {
        // Raw rows are still decoded through FInstrucao, so in raw mode FimDeUso waits for Close.
        if (!Bruto)
            FimDeUso();
    });
    FLeitura->RS.reset();
    if (ok)
        FLeitura->Ctx.Confirma();
    else
        FLeitura->Ctx.Propria.reset();
}

void TFBCursor::First()
{
    VerificaAtivo();
    // Going back is only allowed while the cursor is still on its first row; First then only sets
    // FBof.
    if (FRecNo > 1)
        throw EDatabaseError(QStringLiteral("Operação não permitida em um cursor unidirecional"));
    FBof = true;
}

void TFBCursor::Next()
{
    VerificaAtivo();
    FBof = false;
    if (FEof)
        return;
    // The cursor moves within the block; past its end the next block is read, and an empty block
    // means the end.
    if (FPosBloco + 1 < QtdBloco()) {
        ++FPosBloco;
        ++FRecNo;
        return;
    }
    LeBloco();
    if (QtdBloco() == 0) {
        FEof = true;
        FPosBloco = -1;
        return;
    }
    FPosBloco = 0;
    ++FRecNo;
}

const TValor& TFBCursor::ValorAtual(int campo) const
{
    if (FPosBloco < 0 || FPosBloco >= QtdBloco())
        return Nulo;
    if (!Bruto)
        return FBloco[size_t(FPosBloco)][size_t(campo)];
    // Raw values are decoded once per column and row. The cache is reset whenever the position
    // moves.
    if (FPosValores != FPosBloco) {
        FValoresBrutos.resize(size_t(FieldCount()));
        FLidosBrutos.assign(size_t(FieldCount()), false);
        FPosValores = FPosBloco;
    }
    if (!FLidosBrutos[size_t(campo)]) {
        FInstrucao->LeValor(FLeitura->Ctx, LinhaBruta(), campo, FValoresBrutos[size_t(campo)]);
        FLidosBrutos[size_t(campo)] = true;
    }
    return FValoresBrutos[size_t(campo)];
}

void TFBCursor::Close()
{
    if (!Active() && !FLeitura)
        return;
    if (FLeitura) {
        // Closing a reading that is not finished commits it rather than rolling it back.
        TerminaLeitura(true);
        FLeitura.reset();
        // In raw mode FimDeUso is called here, because TerminaLeitura left it out.
        if (Bruto)
            FimDeUso();
    }
    FBloco.clear();
    FBrutas = {};
    FQtdBrutas = 0;
    FPosValores = -1;
    FPosBloco = -1;
    FRecNo = 0;
    FLidas = 0;
    FEof = FBof = true;
    FEstado = TEstadoDataSet::Inativo;
    LimpaCampos();
    ChamaAfterClose();
}

void TFBCursor::AoDesconectar()
{
    Close();
    TFBComando::AoDesconectar();
}
