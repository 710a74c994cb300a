/*
 * Keeps imported rows in memory as a typed table: AddField declares the columns, Open fixes the
 * byte layout, and each row is filled by Append, the Set calls and Post (the next Append posts
 * too). Rows are fixed-size byte records in blocks; short texts sit in the record as Latin-1 with
 * a length byte, other texts in a shared UTF-16 pool addressed by a packed 64-bit cell, and texts
 * with wider characters in FLargos. SetIndexFieldNames sorts FOrdem, a list of row numbers, and
 * readers take positions turned into rows by Linha.
 */
#include "QNTabelaImp.h"

#include "QNSysUtils.h"

#include <QAnyStringView>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace {

// A text cell: where the text starts in the pool (high 40 bits: its block
// and its place in the block) and its length (low 24 bits).
constexpr int BitsTamanho = 24;
// 16777215, the longest text a pool cell can describe.
constexpr quint64 MascaraTamanho = (quint64(1) << BitsTamanho) - 1;
// The length byte of a text kept in place that is kept aside instead.
constexpr unsigned char Largo = 0xFF;
constexpr int MaxNoRegistro = 254;

// Built from < alone, so two NaN values compare as equal.
template <typename T>
int Sinal(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void TTabelaImp::AddField(const QString& nome, TTipo tipo, int tamanho)
{
    // The layout computed by Open depends on the column list, so it cannot change while rows
    // exist.
    if (FAtiva)
        throw Exception(QStringLiteral("Tabela em memória aberta: campo ") + nome + QStringLiteral(" não incluído"));
    FCampos.push_back({nome, tipo, tamanho});
}

void TTabelaImp::Open()
{
    // Reopening discards every row, since the old layout no longer applies.
    Close();
    // Numbers, dates and the pool's texts first, 8 bytes each; then the
    // texts kept in place: a length byte and the characters.
    size_t deslocamento = 0;
    for (TCampo& c : FCampos) {
        c.NoRegistro = c.Tipo == TTipo::Texto && c.Tamanho > 0 && c.Tamanho <= MaxNoRegistro;
        if (!c.NoRegistro) {
            c.Deslocamento = int(deslocamento);
            deslocamento += sizeof(quint64);
        }
    }
    for (TCampo& c : FCampos)
        if (c.NoRegistro) {
            c.Deslocamento = int(deslocamento);
            deslocamento += 1 + size_t(c.Tamanho);
        }
    // E.g. an Inteiro, a Texto of size 0 and a Texto of size 10 take 0 to 8, 8 to 16 and 16 to 27,
    // rounded up to 32; a table without columns still gets 8.
    FTamRegistro = std::max<size_t>(sizeof(quint64), (deslocamento + 7) & ~size_t(7));
    FAtiva = true;
}

void TTabelaImp::Close()
{
    FBlocosLinhas.clear();
    FBlocosTextos.clear();
    FLargos.clear();
    FUsoTexto = 0;
    FOrdem = {};
    FLinhas = 0;
    FIndexFieldNames.clear();
    FOrdenada = true;
    FAtiva = false;
    FAppend = false;
}

int TTabelaImp::FindField(const QString& nome) const
{
    for (size_t i = 0; i < FCampos.size(); ++i)
        if (FCampos[i].Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TTabelaImp::FieldIndex(const QString& nome) const
{
    const int i = FindField(nome);
    if (i < 0)
        throw Exception(QStringLiteral("Campo não encontrado na tabela em memória: ") + nome);
    return i;
}

void TTabelaImp::Append()
{
    if (!FAtiva)
        throw Exception(QStringLiteral("Tabela em memória fechada"));
    if (FAppend)
        Post();
    // A new zeroed block every 2^BitsLinhasBloco rows; zeroed cells read back as 0 and as empty
    // texts until set.
    if ((size_t(FLinhas) & ((size_t(1) << BitsLinhasBloco) - 1)) == 0)
        FBlocosLinhas.push_back(std::make_unique<unsigned char[]>(FTamRegistro << BitsLinhasBloco));  // zeroed
    ++FLinhas;
    FAppend = true;
}

unsigned char* TTabelaImp::RegistroNovo(int campo)
{
    if (!FAppend)
        throw Exception(QStringLiteral("Tabela em memória fora de inclusão"));
    // Only the row being appended is writable, hence the const_cast on the shared record accessor.
    return const_cast<unsigned char*>(Registro(FLinhas - 1)) + FCampos[size_t(campo)].Deslocamento;
}

// memcpy because cell offsets in the byte record need not suit a direct quint64 access.
void TTabelaImp::GravaCelula(int campo, quint64 valor) { std::memcpy(RegistroNovo(campo), &valor, sizeof(valor)); }

quint64 TTabelaImp::Celula(int linha, int campo) const
{
    quint64 c;
    std::memcpy(&c, Registro(linha) + FCampos[size_t(campo)].Deslocamento, sizeof(c));
    return c;
}

void TTabelaImp::VerificaCampo(int campo, TTipo tipo) const
{
    if (campo < 0 || campo >= FieldCount() || FCampos[size_t(campo)].Tipo != tipo)
        throw Exception(QStringLiteral("Campo inválido na tabela em memória: %1").arg(campo));
}

void TTabelaImp::SetTexto(int campo, QStringView valor)
{
    VerificaCampo(campo, TTipo::Texto);
    const TCampo& def = FCampos[size_t(campo)];
    // A positive Tamanho truncates; Tamanho 0 means unbounded except by the cell's length limit.
    if (def.Tamanho > 0 && valor.size() > def.Tamanho)
        valor = valor.left(def.Tamanho);
    if (def.NoRegistro) {
        unsigned char* p = RegistroNovo(campo);
        // Key of the cell among the wide texts: row times column count plus column.
        const quint64 largo = quint64(FLinhas - 1) * FCampos.size() + size_t(campo);
        // Rewriting a cell that held a wide text removes the old map entry first.
        if (*p == Largo)
            FLargos.erase(largo);
        const qsizetype n = valor.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = valor.utf16()[i];
            // The first character beyond Latin-1 moves the whole text to FLargos; bytes already
            // copied are ignored because the length byte says Largo.
            if (c > 0xFF) {
                *p = Largo;
                FLargos[largo] = valor.toString();
                return;
            }
            p[1 + i] = uchar(c);
        }
        *p = uchar(n);
        return;
    }
    if (quint64(valor.size()) > MascaraTamanho)
        valor = valor.left(qsizetype(MascaraTamanho));
    const qsizetype n = valor.size();
    if (n == 0) {
        GravaCelula(campo, 0);
        return;
    }
    constexpr qsizetype Bloco = qsizetype(1) << BitsPosTexto;
    // Setting FUsoTexto to the block size makes the next text open a fresh block, since this one
    // is exactly full.
    if (n > Bloco) {
        // a text of its own block; the next ones start another
        FBlocosTextos.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(n)));
        FUsoTexto = Bloco;
        std::copy(valor.utf16(), valor.utf16() + n, FBlocosTextos.back().get());
        GravaCelula(campo, (quint64(FBlocosTextos.size() - 1) << (BitsPosTexto + BitsTamanho)) | quint64(n));
        return;
    }
    if (FBlocosTextos.empty() || FUsoTexto + n > Bloco) {
        FBlocosTextos.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(Bloco)));
        FUsoTexto = 0;
    }
    std::copy(valor.utf16(), valor.utf16() + n, FBlocosTextos.back().get() + FUsoTexto);
    // The cell packs block number and offset above the 24 length bits, so decoding it needs only
    // shifts.
    const quint64 inicio = (quint64(FBlocosTextos.size() - 1) << BitsPosTexto) | quint64(FUsoTexto);
    FUsoTexto += n;
    GravaCelula(campo, (inicio << BitsTamanho) | quint64(n));
}

void TTabelaImp::SetInteiro(int campo, qint64 valor)
{
    VerificaCampo(campo, TTipo::Inteiro);
    GravaCelula(campo, quint64(valor));
}

void TTabelaImp::SetNumero(int campo, double valor)
{
    VerificaCampo(campo, TTipo::Numero);
    GravaCelula(campo, std::bit_cast<quint64>(valor));
}

void TTabelaImp::SetData(int campo, TDateTime valor)
{
    VerificaCampo(campo, TTipo::Data);
    GravaCelula(campo, std::bit_cast<quint64>(valor));
}

void TTabelaImp::Post()
{
    if (!FAppend)
        return;
    FAppend = false;
    FOrdem.push_back(FLinhas - 1);
    // With an index set, a row posted at the end breaks the order, and the next SetIndexFieldNames
    // must sort again.
    FOrdenada = FIndexFieldNames.isEmpty();
}

QAnyStringView TTabelaImp::TextoLinha(int linha, int campo) const
{
    const TCampo& def = FCampos[size_t(campo)];
    if (def.Tipo != TTipo::Texto)
        throw Exception(QStringLiteral("Campo não é texto na tabela em memória: ") + def.Nome);
    if (def.NoRegistro) {
        const unsigned char* p = Registro(linha) + def.Deslocamento;
        if (*p != Largo)
            return QLatin1StringView(reinterpret_cast<const char*>(p + 1), qsizetype(*p));
        const auto it = FLargos.find(quint64(linha) * FCampos.size() + size_t(campo));
        // The returned views point into the table's memory and stay valid only until the table is
        // changed or closed.
        return it == FLargos.end() ? QAnyStringView() : QAnyStringView(it->second);
    }
    const quint64 c = Celula(linha, campo);
    const qsizetype tamanho = qsizetype(c & MascaraTamanho);
    if (tamanho == 0)
        return QStringView();
    return QStringView(PonteiroTexto(c), tamanho);
}

// Copies into the caller's buffer, so a reused buffer avoids an allocation per read.
QStringView TTabelaImp::Texto(int pos, int campo, QString& buffer) const
{
    const QAnyStringView t = TextoLinha(Linha(pos), campo);
    buffer.resize(t.size());
    QChar* d = buffer.data();
    t.visit([d](auto v) {
        if constexpr (std::is_same_v<decltype(v), QLatin1StringView>) {
            for (qsizetype i = 0; i < v.size(); ++i)
                d[i] = QChar(uchar(v.data()[i]));
        } else if constexpr (std::is_same_v<decltype(v), QStringView>) {
            std::copy(v.begin(), v.end(), d);
        }
    });
    return QStringView(buffer);
}

QString TTabelaImp::AsString(int pos, int campo) const { return TextoLinha(Linha(pos), campo).toString(); }

const char16_t* TTabelaImp::PonteiroTexto(quint64 celula) const
{
    const quint64 inicio = celula >> BitsTamanho;
    // A zero-length cell never touches the pool, so it works even before any block exists.
    if ((celula & MascaraTamanho) == 0)
        return u"";
    return FBlocosTextos[size_t(inicio >> BitsPosTexto)].get() + (inicio & ((quint64(1) << BitsPosTexto) - 1));
}

qint64 TTabelaImp::Inteiro(int pos, int campo) const { return qint64(Celula(Linha(pos), campo)); }

double TTabelaImp::Numero(int pos, int campo) const { return std::bit_cast<double>(Celula(Linha(pos), campo)); }

TDateTime TTabelaImp::Data(int pos, int campo) const { return std::bit_cast<double>(Celula(Linha(pos), campo)); }

QList<int> TTabelaImp::IndiceCampos(const QString& campos) const
{
    QList<int> r;
    // "A; B;" gives the indexes of A and B; empty parts are skipped and an unknown name throws
    // through FieldIndex.
    for (const QString& parte : campos.split(u';', Qt::SkipEmptyParts)) {
        const QString nome = Trim(parte);
        if (!nome.isEmpty())
            r << FieldIndex(nome);
    }
    return r;
}

int TTabelaImp::ComparaLinhas(int a, int b, const QList<int>& campos) const
{
    for (const int campo : campos) {
        int r = 0;
        const TTipo tipo = FCampos[size_t(campo)].Tipo;
        const quint64 ca = tipo == TTipo::Texto ? 0 : Celula(a, campo);
        const quint64 cb = tipo == TTipo::Texto ? 0 : Celula(b, campo);
        switch (tipo) {
        case TTipo::Texto: {
            const TCampo& def = FCampos[size_t(campo)];
            if (def.NoRegistro) {
                // two Latin-1 texts in place: their bytes are their codes
                const unsigned char* pa = Registro(a) + def.Deslocamento;
                const unsigned char* pb = Registro(b) + def.Deslocamento;
                if (*pa != Largo && *pb != Largo) {
                    // Compares the common bytes, then the lengths: "AB" against "ABC" gives 0 and
                    // then 2 - 3, hence -1.
                    r = std::memcmp(pa + 1, pb + 1, std::min(*pa, *pb));
                    r = r != 0 ? r : int(*pa) - int(*pb);
                    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
                    break;
                }
            }
            // Any other pair, wide or pooled, is compared by UTF-16 code units, case-sensitive.
            r = QAnyStringView::compare(TextoLinha(a, campo), TextoLinha(b, campo), Qt::CaseSensitive);
            r = r < 0 ? -1 : (r > 0 ? 1 : 0);
            break;
        }
        case TTipo::Inteiro: r = Sinal(qint64(ca), qint64(cb)); break;
        case TTipo::Numero:
        case TTipo::Data: r = Sinal(std::bit_cast<double>(ca), std::bit_cast<double>(cb)); break;
        }
        if (r != 0)
            return r;
    }
    return 0;
}

void TTabelaImp::SetIndexFieldNames(const QString& campos)
{
    Post();
    // Skips the sort when the same key is already in effect and no row was added since.
    if (FOrdenada && campos == FIndexFieldNames)
        return;
    const QList<int> chaves = IndiceCampos(campos);
    FOrdem.resize(size_t(FLinhas));
    std::iota(FOrdem.begin(), FOrdem.end(), 0);
    // Stable sort keeps rows with equal keys in insertion order; an empty key list leaves pure
    // insertion order.
    if (!chaves.isEmpty())
        std::stable_sort(FOrdem.begin(), FOrdem.end(),
                         [&](int a, int b) { return ComparaLinhas(a, b, chaves) < 0; });
    FIndexFieldNames = campos;
    FOrdenada = true;
}

int TTabelaImp::Compara(int posA, int posB, const QList<int>& campos) const
{
    return ComparaLinhas(Linha(posA), Linha(posB), campos);
}

int TTabelaImp::LocalizaInicio(const QList<int>& campos, const QStringList& valores) const
{
    for (int pos = 0; pos < RecordCount(); ++pos) {
        bool casa = true;
        for (qsizetype i = 0; i < campos.size() && casa; ++i) {
            // A missing or empty value matches any row, so fewer values than fields constrain only
            // the first fields.
            const QStringView valor = i < valores.size() ? QStringView(valores[i]) : QStringView();
            casa = valor.isEmpty() || TextoLinha(Linha(pos), campos[i]).visit([valor](auto t) {
                // TextoLinha never yields UTF-8, but visit needs a branch for it.
                if constexpr (std::is_same_v<decltype(t), QUtf8StringView>)
                    return false;
                else
                    return t.startsWith(valor);
            });
        }
        // Scans in the current index order and returns the first match, or -1 when no row matches.
        if (casa)
            return pos;
    }
    return -1;
}
