// Prepared statements: input messages built from the bound values, output
// messages read into values.

#include "QNSysUtils.h"
#include "TFBConexao.h"
#include "TFBInterno.h"
#include "TFBMotor.h"

#include <QScopeGuard>

#include <cmath>
#include <cstring>

using Firebird::IMessageMetadata;

namespace {

// Character set given to a text value sent to a parameter that is not declared as text, so the
// engine converts it from that encoding.
constexpr unsigned CharSetISO8859_1 = 21;
// OCTETS (RDB$DB_KEY among others): bytes, carried one per character.
constexpr unsigned CharSetOctetos = 1;
// ISC_DATE counts days from 17/11/1858.
constexpr qint64 JulianoISC = 2400001;
// Julian day of 30/12/1899, day zero of TDateTime: a TDateTime day count plus this gives a Julian
// day, so 1.0 becomes the Julian day of 31/12/1899.
const qint64 JulianoBase = QDate(1899, 12, 30).toJulianDay();

// Integer types that can carry a scale: a real bound to one of them is sent as a scaled integer at
// the declared scale, not as a double.
bool Exato(unsigned tipo) { return tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64; }
bool DeTexto(unsigned tipo) { return tipo == SQL_TEXT || tipo == SQL_VARYING; }

// Reads through memcpy so a field at any offset of a message buffer is read without depending on
// its alignment.
template <typename T>
T Le(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <typename T>
void Grava(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

// Takes a Julian day: 2400001, which is 17/11/1858, gives ISC day 0.
ISC_DATE DataISC(qint64 juliano) { return ISC_DATE(juliano - JulianoISC); }

// Splits a TDateTime into whole days and a fraction counted in ten-thousandths of a second,
// 864000000 per day; floor keeps the fraction non-negative for negative values. Rounding can reach
// a whole day, which is carried into the date with time 0. Example: 2.5 gives days 2 and
// 432000000, noon of 01/01/1900.
void DataHoraISC(TDateTime valor, ISC_DATE& data, ISC_TIME& hora)
{
    double dias = std::floor(valor);
    qint64 decimos = std::llround((valor - dias) * 864000000.0);  // 1/10000 s
    if (decimos >= 864000000) {
        decimos -= 864000000;
        dias += 1;
    }
    data = DataISC(qint64(dias) + JulianoBase);
    hora = ISC_TIME(decimos);
}

// A blob being written is cancelled when it is let go unfinished.
struct TCancelaBlobFB {
    // When cancel reports an error the handle is released explicitly; otherwise the cancel itself
    // disposes of it.
    void operator()(Firebird::IBlob* blob) const
    {
        TStatusFB st;
        blob->cancel(&st);
        if (st.Erro())
            blob->release();
    }
};

// Reads segments of up to 32768 bytes until getSegment returns neither OK nor SEGMENT (SEGMENT
// means the buffer cut a segment short and the rest follows in the next call); the check after the
// loop raises an error that ended it. Subtype 1 is decoded as database text, any other subtype one
// byte per character.
QString LeBlob(const TContextoFB& ctx, ISC_QUAD id, bool texto)
{
    TStatusFB st;
    const TRefFB<Firebird::IBlob> blob(ctx.Anexo->openBlob(&st, ctx.Tra, &id, 0, nullptr));
    st.Verifica();
    QByteArray dados;
    char pedaco[32768];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof(pedaco), pedaco, &lidos);
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
            dados.append(pedaco, qsizetype(lidos));
            continue;
        }
        break;
    }
    st.Verifica();
    return texto ? TextoDoBanco(dados) : QString::fromLatin1(dados);
}

// Writes 32768-byte segments and stops at the first error, which Verifica raises while the deleter
// cancels the unfinished blob. Empty data writes no segment and still yields a closed, empty blob
// and its id.
ISC_QUAD GravaBlob(const TContextoFB& ctx, const QByteArray& dados)
{
    TStatusFB st;
    ISC_QUAD id {};
    std::unique_ptr<Firebird::IBlob, TCancelaBlobFB> blob(ctx.Anexo->createBlob(&st, ctx.Tra, &id, 0, nullptr));
    st.Verifica();
    for (qsizetype pos = 0; pos < dados.size() && !st.Erro(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, dados.size() - pos);
        blob->putSegment(&st, unsigned(n), dados.constData() + pos);
    }
    st.Verifica();
    blob->close(&st);
    st.Verifica();
    // Closed: the handle is gone.
    (void)blob.release();
    return id;
}

}  // namespace

// ---------------------------------------------------------------- context

TContextoFB AbreContextoFB(TFBConexao& conexao, TFBTransacao* explicita, bool somenteLeitura,
                           bool usaExplicitaInativa)
{
    // Picks the transaction: the explicit one when active or when the caller asks to use it
    // inactive; else, for a read-only statement while a TLeituraPartilhada lives, the shared one
    // started on first use; else a transaction of its own that Confirma commits.
    TContextoFB ctx;
    ctx.Anexo = AnexoDe(conexao);
    if (explicita && (usaExplicitaInativa || explicita->Active())) {
        ctx.Tra = TransacaoDe(*explicita, conexao);
    } else if (somenteLeitura && conexao.Dados().Leitores > 0) {
        TTransacaoFB& partilhada = conexao.Dados().Leitura;
        if (!partilhada)
            partilhada = IniciaTransacaoFB(ctx.Anexo, true);
        ctx.Tra = partilhada.get();
    } else {
        ctx.Propria = IniciaTransacaoFB(ctx.Anexo, somenteLeitura);
        ctx.Tra = ctx.Propria.get();
    }
    return ctx;
}

// Commits only a transaction of the context's own; the explicit and shared ones are left to their
// owners. Tra is cleared so the committed handle is not used again.
void TContextoFB::Confirma()
{
    if (!Propria)
        return;
    ConfirmaTransacaoFB(Propria);
    Tra = nullptr;
}

// ---------------------------------------------------------------- statement

void TFBInstrucao::Libera()
{
    // The cached messages and declarations go before the statement; with FEntrada gone, the next
    // MontaEntrada rebuilds the input message.
    FEntrada.reset();
    FDeclMeta.reset();
    FSaida.reset();
    FAssinatura.clear();
    FColEntrada.clear();
    FDeclEntrada.clear();
    FColSaida.clear();
    FDefs.clear();
    FTamSaida = 0;
    FStmt.reset();
}

void TFBInstrucao::Prepara(const TContextoFB& ctx, const QByteArray& texto)
{
    // Drops the previous statement first so its declarations do not mix with the new ones;
    // prepared in SQL dialect 3 with the metadata fetched at once.
    Libera();
    TStatusFB st;
    FStmt.reset(ctx.Anexo->prepare(&st, ctx.Tra, unsigned(texto.size()), texto.constData(), 3,
                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Verifica();
    // Half-read declarations are not kept.
    auto falha = qScopeGuard([this] { Libera(); });
    LeDeclaracoes();
    falha.dismiss();
}

// False when nothing is prepared; FLAG_HAS_CURSOR tells whether results come through a cursor or
// in the single output message of execute.
bool TFBInstrucao::TemCursor() const
{
    if (!FStmt)
        return false;
    TStatusFB st;
    const unsigned flags = FStmt->getFlags(&st);
    st.Verifica();
    return flags & Firebird::IStatement::FLAG_HAS_CURSOR;
}

// Needs a prepared statement; false asks for the plain plan, not the detailed one.
QString TFBInstrucao::Plano() const
{
    TStatusFB st;
    const char* plano = FStmt->getPlan(&st, false);
    st.Verifica();
    return QString::fromUtf8(plano).trimmed();
}

// The low bit of the type only flags nullability and is cleared so types compare; only the low
// byte of the character set is kept. Errors gather in st for the caller to check.
TFBInstrucao::TColuna TFBInstrucao::LeColuna(Firebird::IMessageMetadata* meta, unsigned i, TStatusFB& st)
{
    TColuna c;
    c.Tipo = meta->getType(&st, i) & ~1u;
    c.SubTipo = unsigned(meta->getSubType(&st, i));
    c.Tamanho = meta->getLength(&st, i);
    c.Escala = meta->getScale(&st, i);
    c.CharSet = meta->getCharSet(&st, i) & 0xFF;
    c.Offset = meta->getOffset(&st, i);
    c.OffsetNulo = meta->getNullOffset(&st, i);
    return c;
}

// The declared input metadata are kept to build input messages from; the output metadata are used
// as they stand to read rows. Scaled integers become exact numbers with -scale decimals (an INT64
// at scale -2 has 2), booleans integers, unknown types text.
void TFBInstrucao::LeDeclaracoes()
{
    TStatusFB st;
    FDeclMeta.reset(FStmt->getInputMetadata(&st));
    st.Verifica();
    const unsigned n = FDeclMeta->getCount(&st);
    for (unsigned i = 0; i < n; ++i)
        FDeclEntrada.push_back(LeColuna(FDeclMeta.get(), i, st));
    st.Verifica();

    FSaida.reset(FStmt->getOutputMetadata(&st));
    st.Verifica();
    FTamSaida = FSaida->getMessageLength(&st);
    const unsigned m = FSaida->getCount(&st);
    for (unsigned i = 0; i < m; ++i) {
        const TColuna c = LeColuna(FSaida.get(), i, st);
        FColSaida.push_back(c);

        TDefCampo d;
        const char* alias = FSaida->getAlias(&st, i);
        const char* campo = FSaida->getField(&st, i);
        // The alias names the field; without one the column's field name, else an empty name.
        d.Nome = TextoDoBanco(QByteArray(alias && *alias ? alias : (campo ? campo : "")));
        switch (c.Tipo) {
        case SQL_TEXT:
        case SQL_VARYING:
            d.Tipo = TTipoCampo::Texto;
            d.Tamanho = int(c.Tamanho);
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (c.Escala < 0) {
                d.Tipo = TTipoCampo::Numero;
                d.Decimais = -c.Escala;
                d.Exato = true;
            } else {
                d.Tipo = TTipoCampo::Inteiro;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: d.Tipo = TTipoCampo::Numero; break;
        case SQL_TYPE_DATE: d.Tipo = TTipoCampo::Data; break;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME: d.Tipo = TTipoCampo::DataHora; break;
        case SQL_BLOB: d.Tipo = TTipoCampo::Blob; break;
        case SQL_BOOLEAN: d.Tipo = TTipoCampo::Inteiro; break;
        default: d.Tipo = TTipoCampo::Texto; break;
        }
        FDefs.append(d);
    }
    st.Verifica();
}

// Describes each value as it travels, not as declared, and lets the engine convert it. Nulls keep
// the declared type. Text goes as VARYING, at least the declared length for a text parameter and
// at least 1: "abc" to VARCHAR(10) goes with length 10, to an INTEGER with length 3 in ISO8859_1.
void TFBInstrucao::MontaEntrada(const TContextoFB& ctx, const std::vector<const TValor*>& valores)
{
    const size_t n = FDeclEntrada.size();
    if (valores.size() != n)
        throw EDatabaseError(QStringLiteral("A instrução espera %1 parâmetros e recebeu %2").arg(n).arg(valores.size()));

    // The kind of each value as it travels, and its bytes (the vectors are
    // kept from row to row).
    std::vector<TAssinatura>& assinatura = FAssinaturaNova;
    std::vector<QByteArray>& textos = FTextos;
    std::vector<qint64>& inteiros = FInteiros;
    assinatura.resize(n);
    textos.resize(n);
    inteiros.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const TColuna& d = FDeclEntrada[i];
        const TValor& v = *valores[i];
        TAssinatura& a = assinatura[i];
        a = {d.Tipo, d.SubTipo, d.Tamanho, d.CharSet, d.Escala};
        if (v.IsNull())
            continue;
        if (d.Tipo == SQL_BLOB) {
            textos[i] = d.SubTipo == 1 ? TextoParaBanco(v.AsString()) : v.AsString().toLatin1();
            continue;
        }
        switch (v.Tipo()) {
        case TValor::TTipo::Texto: {
            if (DeTexto(d.Tipo) && d.CharSet == CharSetOctetos)
                textos[i] = v.TextoBruto().toLatin1();
            else
                TextoParaBanco(v.TextoBruto(), textos[i]);
            unsigned tam = unsigned(textos[i].size());
            if (DeTexto(d.Tipo))
                tam = std::max(tam, d.Tamanho);
            a = {SQL_VARYING, 0, std::max(tam, 1u), DeTexto(d.Tipo) ? d.CharSet : CharSetISO8859_1, 0};
            break;
        }
        case TValor::TTipo::Inteiro:
            inteiros[i] = v.InteiroBruto();
            a = {SQL_INT64, 0, 8, 0, 0};
            break;
        case TValor::TTipo::Escalado:
            inteiros[i] = v.InteiroBruto();
            // A value with 3 decimals travels as an INT64 at scale -3.
            a = {SQL_INT64, 0, 8, 0, -v.Escala()};
            break;
        case TValor::TTipo::Real:
            if (Exato(d.Tipo)) {
                // Converted at the declared scale: for scale -2 the real is scaled to hundredths.
                inteiros[i] = RealParaEscalado(v.RealBruto(), -d.Escala);
                a = {SQL_INT64, 0, 8, 0, d.Escala};
            } else {
                a = {SQL_DOUBLE, 0, 8, 0, 0};
            }
            break;
        case TValor::TTipo::Data: a = {SQL_TYPE_DATE, 0, 4, 0, 0}; break;
        case TValor::TTipo::DataHora: a = {SQL_TIMESTAMP, 0, 8, 0, 0}; break;
        case TValor::TTipo::Nulo: break;
        }
    }

    TStatusFB st;
    // The message is rebuilt only when some value's kind differs from the previous call, so runs
    // of rows with the same kinds reuse message and buffer. Each field is set nullable (type | 1)
    // so every one has a null flag.
    if (!FEntrada || assinatura != FAssinatura) {
        FEntrada.reset();
        const TRefFB<Firebird::IMetadataBuilder> b(FDeclMeta->getBuilder(&st));
        st.Verifica();
        for (unsigned i = 0; i < n; ++i) {
            const TAssinatura& a = assinatura[i];
            b->setType(&st, i, a.Tipo | 1u);
            b->setSubType(&st, i, int(a.SubTipo));
            b->setLength(&st, i, a.Tamanho);
            b->setCharSet(&st, i, a.CharSet);
            b->setScale(&st, i, a.Escala);
        }
        if (!st.Erro())
            FEntrada.reset(b->getMetadata(&st));
        st.Verifica();
        FColEntrada.assign(n, TColuna());
        for (unsigned i = 0; i < n; ++i) {
            FColEntrada[i].Offset = FEntrada->getOffset(&st, i);
            FColEntrada[i].OffsetNulo = FEntrada->getNullOffset(&st, i);
        }
        FBufEntrada.assign(FEntrada->getMessageLength(&st), 0);
        st.Verifica();
        FAssinatura = assinatura;
    }

    // Zeroed on every call so nothing of the previous row is left; a null flag of -1 marks null.
    std::fill(FBufEntrada.begin(), FBufEntrada.end(), 0);
    unsigned char* buf = FBufEntrada.data();
    for (size_t i = 0; i < n; ++i) {
        const TValor& v = *valores[i];
        unsigned char* p = buf + FColEntrada[i].Offset;
        Grava<short>(buf + FColEntrada[i].OffsetNulo, v.IsNull() ? -1 : 0);
        if (v.IsNull())
            continue;
        const TAssinatura& a = assinatura[i];
        switch (a.Tipo) {
        case SQL_VARYING: {
            const QByteArray& t = textos[i];
            Grava<quint16>(p, quint16(t.size()));
            std::memcpy(p + 2, t.constData(), size_t(t.size()));
            break;
        }
        // The blob is created at binding, in the context's transaction, once for each call.
        case SQL_BLOB: Grava<ISC_QUAD>(p, GravaBlob(ctx, textos[i])); break;
        case SQL_INT64: Grava<qint64>(p, inteiros[i]); break;
        case SQL_DOUBLE: Grava<double>(p, v.AsFloat()); break;
        // The date's raw integer is taken as a Julian day.
        case SQL_TYPE_DATE: Grava<ISC_DATE>(p, DataISC(v.InteiroBruto())); break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            DataHoraISC(v.AsDateTime(), ts.timestamp_date, ts.timestamp_time);
            Grava<ISC_TIMESTAMP>(p, ts);
            break;
        }
        default: break;
        }
    }
}

// The output buffer is at least one byte; the output message is passed only when the statement has
// columns.
void TFBInstrucao::Executa(const TContextoFB& ctx)
{
    TStatusFB st;
    FBufSaida.resize(FTamSaida ? FTamSaida : 1);
    FStmt->execute(&st, ctx.Tra, FEntrada.get(), FEntrada ? FBufEntrada.data() : nullptr,
                   FColSaida.empty() ? nullptr : FSaida.get(), FColSaida.empty() ? nullptr : FBufSaida.data());
    st.Verifica();
}

// An error is reported as 0 rows, not raised.
qint64 TFBInstrucao::LinhasAfetadas() const
{
    TStatusFB st;
    const ISC_UINT64 linhas = FStmt->getAffectedRecords(&st);
    if (st.Erro())
        return 0;
    return qint64(linhas);
}

// Uses the input message of the last MontaEntrada; the caller owns the returned result set.
TRefFB<Firebird::IResultSet> TFBInstrucao::AbreCursor(const TContextoFB& ctx)
{
    TStatusFB st;
    TRefFB<Firebird::IResultSet> rs(
        FStmt->openCursor(&st, ctx.Tra, FEntrada.get(), FEntrada ? FBufEntrada.data() : nullptr, FSaida.get(), 0));
    st.Verifica();
    return rs;
}

void TFBInstrucao::LeLinha(const TContextoFB& ctx, const unsigned char* buffer, std::vector<TValor>& linha) const
{
    linha.resize(FColSaida.size());
    for (size_t i = 0; i < FColSaida.size(); ++i)
        LeValor(ctx, buffer, int(i), linha[i]);
}

// at() throws std::out_of_range for a column out of range.
bool TFBInstrucao::NuloDe(const unsigned char* buffer, int campo) const
{
    return Le<short>(buffer + FColSaida.at(size_t(campo)).OffsetNulo) != 0;
}

// The first two bytes of a VARYING hold its length; OCTETS text is carried one character per byte.
void TFBInstrucao::LeValor(const TContextoFB& ctx, const unsigned char* buffer, int campo, TValor& v) const
{
    const TColuna& c = FColSaida[size_t(campo)];
    if (Le<short>(buffer + c.OffsetNulo) != 0) {
        v = TValor();
        return;
    }
    const unsigned char* p = buffer + c.Offset;
    switch (c.Tipo) {
    case SQL_VARYING:
        if (c.CharSet == CharSetOctetos)
            v = TValor(QString::fromLatin1(reinterpret_cast<const char*>(p + 2), Le<quint16>(p)));
        else
            v = TValor(TextoDoBanco(reinterpret_cast<const char*>(p + 2), Le<quint16>(p)));
        break;
    case SQL_TEXT: {
        if (c.CharSet == CharSetOctetos) {
            v = TValor(QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(c.Tamanho)));
            break;
        }
        // Fixed-width text comes padded with blanks: trimmed at the right.
        qsizetype n = c.Tamanho;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        v = TValor(TextoDoBanco(reinterpret_cast<const char*>(p), n));
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // A scaled integer keeps its digits: INT64 12345 at scale -2 becomes Escalado(12345, 2),
        // 123.45.
        const qint64 x = c.Tipo == SQL_SHORT ? Le<qint16>(p) : (c.Tipo == SQL_LONG ? Le<qint32>(p) : Le<qint64>(p));
        v = c.Escala < 0 ? TValor::Escalado(x, -c.Escala) : TValor(x);
        break;
    }
    case SQL_FLOAT: v = TValor(double(Le<float>(p))); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: v = TValor(Le<double>(p)); break;
    // ISC day 0 plus 2400001 gives 17/11/1858.
    case SQL_TYPE_DATE: v = TValor(QDate::fromJulianDay(qint64(Le<ISC_DATE>(p)) + JulianoISC)); break;
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = Le<ISC_TIMESTAMP>(p);
        // A date of 30/12/1899 gives 0 days, and a time of 432000000 adds 0.5.
        v = TValor::DataHora(double(qint64(ts.timestamp_date) + JulianoISC - JulianoBase)
                             + double(ts.timestamp_time) / 864000000.0);
        break;
    }
    // A time alone becomes a fraction of day 0.
    case SQL_TYPE_TIME: v = TValor::DataHora(double(Le<ISC_TIME>(p)) / 864000000.0); break;
    case SQL_BOOLEAN: v = TValor(int(*p != 0)); break;
    case SQL_BLOB: v = TValor(LeBlob(ctx, Le<ISC_QUAD>(p), c.SubTipo == 1)); break;
    default: v = TValor(); break;
    }
}

// Raw bytes viewed in the buffer, valid while it is: no decoding, CHAR not trimmed, and a null
// gives an empty view.
QByteArrayView TFBInstrucao::BytesDe(const unsigned char* buffer, int campo) const
{
    const TColuna& c = FColSaida.at(size_t(campo));
    if (!DeTexto(c.Tipo))
        throw EDatabaseError(QStringLiteral("A coluna %1 não é de texto").arg(campo + 1));
    if (Le<short>(buffer + c.OffsetNulo) != 0)
        return {};
    const unsigned char* p = buffer + c.Offset;
    if (c.Tipo == SQL_VARYING)
        return QByteArrayView(reinterpret_cast<const char*>(p + 2), Le<quint16>(p));
    return QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(c.Tamanho));
}

// The Julian day of the date; 0 for a null.
qint64 TFBInstrucao::DiaDe(const unsigned char* buffer, int campo) const
{
    const TColuna& c = FColSaida.at(size_t(campo));
    if (c.Tipo != SQL_TYPE_DATE)
        throw EDatabaseError(QStringLiteral("A coluna %1 não é de data").arg(campo + 1));
    if (Le<short>(buffer + c.OffsetNulo) != 0)
        return 0;
    return qint64(Le<ISC_DATE>(buffer + c.Offset)) + JulianoISC;
}
