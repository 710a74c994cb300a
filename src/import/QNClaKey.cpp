/*
 * Keeps the keys of a table's stored rows in memory and matches a memory table's rows to stored
 * rows by record key. LoadKeys and LinhasGuardadas both read the stored rows through
 * PercorreGuardadas. PercorreGuardadas first counts the rows with COUNT(*) under the period filter
 * built by Filtro, then opens a cursor with that same filter under a progress window. Chave turns
 * a key into bytes: trimmed, ASCII-uppercased texts, each closed by 0x1F, then the date's Julian
 * day. Existe and LoadKeys build these bytes the same way. LinhasGuardadas builds no strings: it
 * hashes the engine's raw bytes and probes an open-addressing index of the table's rows.
 * PeriodosDe limits the reading to the whole months the file touches.
 */
#include "QNClaKey.h"

#include "QNClaGauge.h"
#include "QNSysUtils.h"
#include "QNTabelaImp.h"
#include "TClaApiFDB.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include <array>
#include <cstring>
#include <set>

TClaKey::TClaKey(const QString& tabela, const QStringList& colunas, const QString& colunaData, const QString& tipo)
    : FTabela(tabela), FColunas(colunas), FColunaData(colunaData), FTipo(tipo)
{
}

TClaKey::~TClaKey() = default;

// Each text is trimmed and turned to UTF-8, and only the bytes a–z are raised, so multi-byte
// characters stay as they are. Each text ends with 0x1F, so ("AB","C") and ("A","BC") differ. The
// day is appended only when the key has a date column. For example, " ab " and "x" with day
// 2451545 give "AB", 0x1F, "X", 0x1F, "2451545".
QByteArray TClaKey::Chave(const QStringList& textos, qint64 dia) const
{
    QByteArray r;
    for (const QString& t : textos) {
        const QByteArray b = Trim(t).toUtf8();
        for (char c : b)
            r += c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
        r += '\x1F';
    }
    if (!FColunaData.isEmpty())
        r += QByteArray::number(dia);
    return r;
}

bool TClaKey::Existe(const QStringList& textos, TDateTime data) const
{
    // An empty index answers false without building a key.
    if (FLista.isEmpty())
        return false;
    // An invalid date counts as day 0, the same value LoadKeys gives an invalid stored date, so
    // both sides still compare equal.
    const QDate d = QDateFromDateTime(data);
    return FLista.contains(Chave(textos, d.isValid() ? d.toJulianDay() : 0));
}

// With no date column, or with no periods, the filter is empty and every row is read. Otherwise
// each period adds one BETWEEN with its own numbered parameters. For example, two periods give "
// WHERE (DT BETWEEN :INICIO0 AND :FIM0) OR (DT BETWEEN :INICIO1 AND :FIM1)".
QString TClaKey::Filtro(const TPeriodos& periodos, TListaParams& valores) const
{
    QString filtro;
    if (FColunaData.isEmpty())
        return filtro;
    for (qsizetype i = 0; i < periodos.size(); ++i) {
        filtro += (i == 0 ? QStringLiteral(" WHERE (") : QStringLiteral(" OR ("))
                  + QStringLiteral("%1 BETWEEN :INICIO%2 AND :FIM%2)").arg(FColunaData).arg(i);
        valores.append({QStringLiteral("INICIO%1").arg(i), TValor(periodos[i].first)});
        valores.append({QStringLiteral("FIM%1").arg(i), TValor(periodos[i].second)});
    }
    return filtro;
}

qint64 TClaKey::Conta(TClaApiFDB& banco, const QString& sql, const TListaParams& valores)
{
    TFBQuery conta(banco.GetConnection());
    conta.Open(sql, valores);
    // An empty result counts as 0 rows.
    const qint64 qtd = conta.IsEmpty() ? 0 : conta.Fields(0).AsLargeInt();
    conta.Close();
    return qtd;
}

bool TClaKey::PercorreGuardadas(TClaApiFDB& banco, const TPeriodos& periodos, bool bruto,
                                const std::function<void(const TFBCursor&)>& linha) const
{
    TListaParams valores;
    const QString filtro = Filtro(periodos, valores);
    // The count runs with the same filter and values as the SELECT, so the progress window's total
    // matches the rows walked. It also skips opening the cursor when nothing is stored.
    const qint64 qtd = Conta(banco, QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + FTabela + filtro, valores);
    if (qtd <= 0)
        return true;

    TClaGauge gauge(qtd, QStringLiteral("Importando Registro Tipo ") + FTipo, QString());
    // Column positions are fixed: the key texts come first, then the date, then the record key
    // last. LoadKeys and LinhasGuardadas read the fields by these positions.
    QStringList colunas = FColunas;
    if (!FColunaData.isEmpty())
        colunas << FColunaData;
    if (bruto)
        colunas << QStringLiteral("RDB$DB_KEY");
    TFBCursor cursor(banco.GetConnection());
    cursor.FetchRows = 1000;
    cursor.Bruto = bruto;
    cursor.Open(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FTabela + filtro,
                valores);
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        gauge.Atualiza(1);
        // Cancel is checked before each row is handed on, so every row read before the cancel has
        // been handled.
        if (gauge.IsCancelado() || VarGlobal.IsCancelado)
            return false;
        linha(cursor);
    }
    return true;
}

bool TClaKey::LoadKeys(TClaApiFDB& banco, const TPeriodos& periodos)
{
    // The index is cleared first so that a second load keeps no keys from the earlier one.
    FLista.clear();
    const int nTextos = int(FColunas.size());
    QStringList textos;
    return PercorreGuardadas(banco, periodos, false, [&](const TFBCursor& cursor) {
        textos.clear();
        for (int i = 0; i < nTextos; ++i)
            textos << cursor.Fields(i).AsString();
        qint64 dia = 0;
        if (!FColunaData.isEmpty()) {
            // An invalid stored date becomes day 0, as in Existe.
            const QDate d = cursor.Fields(nTextos).AsDate();
            dia = d.isValid() ? d.toJulianDay() : 0;
        }
        FLista.insert(Chave(textos, dia));
    });
}

namespace {

// The character of each byte of the database's text.
const std::array<char16_t, 256>& CaracteresDoBanco()
{
    // The table is built once, on the first call, by decoding each single byte through
    // TextoDoBanco. A byte that does not decode to exactly one character maps to its own value.
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = TextoDoBanco(&c, 1);
            t[size_t(b)] = s.size() == 1 ? s[0].unicode() : char16_t(b);
        }
        return t;
    }();
    return tabela;
}

// A character of a key: ASCII letters in upper case.
inline char16_t Dobra(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

// A text of a key without what Trim takes off (characters up to the blank at
// both ends), as a range of its units.
template <typename T>
void Apara(const T*& inicio, const T*& fim)
{
    while (inicio < fim && *inicio <= 0x20)
        ++inicio;
    while (fim > inicio && fim[-1] <= 0x20)
        --fim;
}

constexpr quint64 BaseHash = 14695981039346656037ULL;
// Folds one value into the running hash with an xor and then a multiply. Both sides fold the same
// units in the same order, so a file row and a stored row hash alike whenever their folded texts
// and day are equal.
inline quint64 Mistura(quint64 h, quint64 v) { return (h ^ v) * 1099511628211ULL; }

} // namespace

bool TClaKey::LinhasGuardadas(TClaApiFDB& banco, const TTabelaImp& tabela, TLinhasGuardadas& linhas) const
{
    // The outputs are sized to the table and reset. An empty table returns with every vector empty
    // and reads nothing.
    const int n = tabela.RecordCount();
    linhas.Substitui.assign(size_t(n), 0);
    linhas.TemSubstituta.assign(size_t(n), false);
    linhas.Apagar.clear();
    if (n == 0)
        return true;
    std::vector<int> campos;
    for (const QString& c : FColunas)
        campos.push_back(tabela.FieldIndex(c));
    // With no date column the index is -1, and dia gives 0 for every row.
    const int campoData = FColunaData.isEmpty() ? -1 : tabela.FieldIndex(FColunaData);
    const std::array<char16_t, 256>& caractere = CaracteresDoBanco();
    auto dia = [&](int pos) {
        if (campoData < 0)
            return qint64(0);
        const QDate d = QDateFromDateTime(tabela.Data(pos, campoData));
        return d.isValid() ? d.toJulianDay() : 0;
    };
    QString bufferA, bufferB;  // texts of the table's rows
    // This hash must stay in step with the stored-row hash below: the same trimming, the same
    // folding, 0x1F after each column and the day last.
    auto hashTabela = [&](int pos) {
        quint64 h = BaseHash;
        for (int c : campos) {
            const QStringView t = tabela.Texto(pos, c, bufferA);
            const char16_t* i = t.utf16();
            const char16_t* f = i + t.size();
            Apara(i, f);
            for (; i < f; ++i)
                h = Mistura(h, Dobra(*i));
            h = Mistura(h, 0x1F);
        }
        return Mistura(h, quint64(dia(pos)));
    };
    // The rows of the table by key, open addressing; the first row of a key
    // in the current order holds it.
    size_t capacidade = 16;
    // The capacity is a power of two, so a mask replaces the modulo, and at least twice the row
    // count, so at most half the slots fill and every probe reaches an empty slot. For example, n
    // = 20 gives 16 → 32 → 64, so the mask is 63.
    while (capacidade < size_t(n) * 2)
        capacidade *= 2;
    const size_t mascara = capacidade - 1;
    // Pos -1 marks a free slot. Only the low 32 bits of the hash are kept, as a cheap filter
    // before the full comparison.
    struct TEntrada {
        quint32 Hash = 0;  // its low half
        int Pos = -1;
    };
    // The index is built lazily, when the first stored row arrives, so when nothing is stored no
    // table row is ever hashed.
    std::vector<TEntrada> indice;  // made at the first stored row
    auto mesmaChave = [&](int a, int b) {
        for (int c : campos) {
            const QStringView ta = tabela.Texto(a, c, bufferA), tb = tabela.Texto(b, c, bufferB);
            const char16_t *ia = ta.utf16(), *fa = ia + ta.size(), *ib = tb.utf16(), *fb = ib + tb.size();
            Apara(ia, fa);
            Apara(ib, fb);
            if (fa - ia != fb - ib)
                return false;
            for (; ia < fa; ++ia, ++ib)
                if (Dobra(*ia) != Dobra(*ib))
                    return false;
        }
        return dia(a) == dia(b);
    };
    // Rows are added in table order. A row whose key equals an earlier row's key stops at that
    // row's entry and is not added, so each entry holds the first row of its key.
    auto indexa = [&] {
        indice.resize(capacidade);
        for (int pos = 0; pos < n; ++pos) {
            const quint64 h = hashTabela(pos);
            for (size_t i = size_t(h) & mascara;; i = (i + 1) & mascara) {
                TEntrada& e = indice[i];
                if (e.Pos < 0) {
                    e = {quint32(h), pos};
                    break;
                }
                if (e.Hash == quint32(h) && mesmaChave(e.Pos, pos))
                    break;
            }
        }
    };

    const int nTextos = int(campos.size());
    // Position of the record key in the cursor: after the texts, and after the date when there is
    // one.
    const int cpoLinha = nTextos + (campoData >= 0 ? 1 : 0);
    std::vector<QByteArrayView> textos(static_cast<size_t>(nTextos));
    // Only the months that the table's own dates touch are read from the database.
    const TPeriodos periodos = campoData >= 0 ? PeriodosDe(tabela, campoData) : TPeriodos();
    return PercorreGuardadas(banco, periodos, true, [&](const TFBCursor& cursor) {
        if (indice.empty())
            indexa();
        quint64 h = BaseHash;
        // The engine bytes are trimmed while still bytes, then each byte is mapped through
        // caractere to its character and folded, matching the table side. The trimmed views are
        // kept for the full comparison in casa.
        for (int k = 0; k < nTextos; ++k) {
            const QByteArrayView b = cursor.Bytes(k);
            const uchar* i = reinterpret_cast<const uchar*>(b.data());
            const uchar* f = i + b.size();
            Apara(i, f);
            textos[size_t(k)] = QByteArrayView(i, f - i);
            for (; i < f; ++i)
                h = Mistura(h, Dobra(caractere[*i]));
            h = Mistura(h, 0x1F);
        }
        const qint64 diaGuardado = campoData >= 0 ? cursor.Dia(nTextos) : 0;
        h = Mistura(h, quint64(diaGuardado));
        auto casa = [&](int pos) {
            for (int k = 0; k < nTextos; ++k) {
                const QStringView t = tabela.Texto(pos, campos[size_t(k)], bufferA);
                const char16_t* i = t.utf16();
                const char16_t* f = i + t.size();
                Apara(i, f);
                const QByteArrayView b = textos[size_t(k)];
                if (f - i != b.size())
                    return false;
                for (qsizetype j = 0; j < b.size(); ++j)
                    if (Dobra(i[j]) != Dobra(caractere[uchar(b[j])]))
                        return false;
            }
            return dia(pos) == diaGuardado;
        };
        int achado = -1;
        // Probing runs until a free slot. The stored low hash half is compared first, so the full
        // comparison runs only on likely matches.
        for (size_t i = size_t(h) & mascara; indice[i].Pos >= 0; i = (i + 1) & mascara)
            if (indice[i].Hash == quint32(h) && casa(indice[i].Pos)) {
                achado = indice[i].Pos;
                break;
            }
        // A stored row whose key is in no table row is left alone.
        if (achado < 0)
            return;
        const QByteArrayView chave = cursor.Bytes(cpoLinha);
        quint64 linha = 0;
        // At most 8 bytes are copied. If the field is shorter, the high bytes of linha stay zero.
        std::memcpy(&linha, chave.data(), size_t(std::min<qsizetype>(chave.size(), sizeof(linha))));
        // The first stored row found for a table row becomes its substitute, and any later stored
        // row with the same key goes to Apagar. Table rows that repeat a key never get a
        // substitute, so they are inserted.
        if (linhas.TemSubstituta[size_t(achado)]) {
            linhas.Apagar.push_back(linha);
        } else {
            linhas.Substitui[size_t(achado)] = linha;
            linhas.TemSubstituta[size_t(achado)] = true;
        }
    });
}

TPeriodos TClaKey::PeriodosDe(const TTabelaImp& tabela, int campoData)
{
    // A month is coded as year * 12 + month - 1. For example, March 2024 is 2024 * 12 + 2 = 24290.
    std::set<int> meses;  // year * 12 + month - 1
    TDateTime ultima = -1;
    for (int pos = 0; pos < tabela.RecordCount(); ++pos) {
        const TDateTime data = tabela.Data(pos, campoData);
        // A run of equal dates is decoded only once; the set would drop the repeats anyway.
        if (data == ultima)
            continue;
        ultima = data;
        const QDate d = QDateFromDateTime(data);
        if (d.isValid())
            meses.insert(d.year() * 12 + d.month() - 1);
    }
    TPeriodos r;
    int inicio = -1, anterior = -1;
    // Closes the open run, from the first day of its first month to the last day of its last
    // month. For example, months Jan, Feb and Apr 2024 give 01/01–29/02 and 01/04–30/04.
    auto fecha = [&] {
        if (inicio < 0)
            return;
        const QDate primeiro(inicio / 12, inicio % 12 + 1, 1);
        const QDate ultimo = QDate(anterior / 12, anterior % 12 + 1, 1).addMonths(1).addDays(-1);
        r.append({primeiro, ultimo});
    };
    for (const int m : meses) {
        // With months counted this way, December followed by January of the next year also counts
        // as consecutive: (y * 12 + 11) + 1 = (y + 1) * 12.
        if (inicio >= 0 && m == anterior + 1) {
            anterior = m;
            continue;
        }
        fecha();
        inicio = anterior = m;
    }
    fecha();
    return r;
}
