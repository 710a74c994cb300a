/*
 * Database exceptions are turned into a kind and sentences for the user. TipoErroBanco picks the
 * kind from the engine status codes an EDatabaseError carries, testing disk, lock, duplicate key,
 * foreign key, text and number in that order, so the first match wins. ErroBanco fills TErroBanco
 * with the engine's message and a sentence; for overlong text or oversized numbers it reads the
 * catalogue columns of the table the statement writes and names the first parameter whose value
 * does not fit. When that search finds nothing, the generic sentence of the kind is used.
 */
#include "TErroBanco.h"

#include "TFBComando.h"
#include "TFBQuery.h"

#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <ibase.h>

namespace {

// True when any of the sought codes appears among the error's codes.
bool Contem(const QList<qint64>& codigos, std::initializer_list<ISC_STATUS> procurados)
{
    for (const ISC_STATUS c : procurados)
        if (codigos.contains(qint64(c)))
            return true;
    return false;
}

QString FraseDoTipo(TTipoErroBanco tipo)
{
    switch (tipo) {
    case TTipoErroBanco::TextoLongo:
        return QStringLiteral("Um texto é mais longo do que o campo do banco de dados aceita.");
    case TTipoErroBanco::NumeroGrande:
        return QStringLiteral("Um número é maior do que o campo do banco de dados aceita.");
    case TTipoErroBanco::ChaveRepetida:
        return QStringLiteral("Já existe no banco de dados um registro com a mesma chave.");
    case TTipoErroBanco::ChaveEstrangeira:
        return QStringLiteral("O registro depende de outro que não está no banco de dados, ou outro registro "
                              "depende dele.");
    case TTipoErroBanco::Bloqueio:
        return QStringLiteral("Os dados estão em uso por outra operação. Aguarde o fim dela e tente novamente.");
    case TTipoErroBanco::DiscoCheio:
        return QStringLiteral("Não há espaço livre no disco para gravar o banco de dados. Libere espaço e tente "
                              "novamente.");
    case TTipoErroBanco::Outro:
        break;
    }
    // Used for Outro and for any kind the switch does not return.
    return QStringLiteral("O banco de dados recusou a operação.");
}

// A column of a table as the catalogue gives it.
struct TColunaCatalogo {
    int Tipo = 0;         // RDB$FIELD_TYPE
    int Caracteres = 0;   // of a text
    int Escala = 0;       // of a scaled number (0 or negative)
};

// The largest value a number column holds (0: no limit of ours).
double MaiorValor(const TColunaCatalogo& c)
{
    double maior = 0;
    switch (c.Tipo) {
    case 7: maior = 32767; break;
    case 8: maior = 2147483647.0; break;
    case 16: maior = 9223372036854775807.0; break;
    default: return 0;
    }
    // The integer limit is divided by ten to the number of decimal places; example: limit
    // 2147483647 with Escala -2 gives 21474836.47.
    return maior / std::pow(10.0, -c.Escala);
}

// The table an INSERT or UPDATE writes; empty for another statement.
QString TabelaEscrita(const QString& sql)
{
    // Example: `update "clientes" set ...` yields CLIENTES; a SELECT or DELETE yields empty.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE(?:\s+OR\s+INSERT\s+INTO)?)\s+"?(\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The first parameter of the statement whose value does not fit the column of
// its name, as a sentence; empty when none is found.
QString ValorQueNaoCabe(TFBComando& comando, TTipoErroBanco tipo)
{
    const QString tabela = TabelaEscrita(comando.SQL());
    if (tabela.isEmpty() || !comando.Connection())
        return QString();
    QHash<QString, TColunaCatalogo> colunas;
    try {
        // A separate query on the same connection reads the table's columns, keyed by upper-case
        // name.
        TFBQuery q(comando.Connection());
        q.Open(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, "
                              "F.RDB$CHARACTER_LENGTH AS CARACTERES, F.RDB$FIELD_SCALE AS ESCALA "
                              "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "WHERE RF.RDB$RELATION_NAME = :T"),
               {{QStringLiteral("T"), tabela}});
        for (; !q.Eof(); q.Next())
            colunas.insert(q.FieldByName(QStringLiteral("NOME")).AsString().toUpper(),
                           {int(q.FieldByName(QStringLiteral("TIPO")).AsLargeInt()),
                            int(q.FieldByName(QStringLiteral("CARACTERES")).AsLargeInt()),
                            int(q.FieldByName(QStringLiteral("ESCALA")).AsLargeInt())});
    } catch (const Exception&) {
        return QString();  // the sentence of the kind will do
    }
    TParametros& params = comando.Params();
    for (int i = 0; i < params.Count(); ++i) {
        const TParametro& p = params.Items(i);
        // Parameters are matched to columns by name, so only parameters named like their column
        // are checked; null values are skipped.
        const auto c = colunas.constFind(p.Name().toUpper());
        if (c == colunas.constEnd() || p.IsNull())
            continue;
        const TValor& v = p.Value();
        if (tipo == TTipoErroBanco::TextoLongo && v.Tipo() == TValor::TTipo::Texto && c->Caracteres > 0) {
            // Trailing spaces are not counted, so padded text is measured by its real content.
            const qsizetype tamanho = TrimRight(v.AsString()).size();
            if (tamanho > c->Caracteres)
                return QStringLiteral("O campo %1 da tabela %2 tem %3 caracteres, mais do que os %4 que a coluna "
                                      "aceita.")
                    .arg(p.Name().toUpper(), tabela)
                    .arg(tamanho)
                    .arg(c->Caracteres);
        }
        const bool numero = v.Tipo() == TValor::TTipo::Real || v.Tipo() == TValor::TTipo::Inteiro ||
                            v.Tipo() == TValor::TTipo::Escalado;
        if (tipo == TTipoErroBanco::NumeroGrande && numero) {
            const double maior = MaiorValor(*c);
            const double valor = v.AsFloat();
            // One optional decimal per place of scale; example: Escala -2 gives "#,##0.##".
            const QString formato = QStringLiteral("#,##0.") + QString(-c->Escala, u'#');
            // A limit of 0 means no known limit, so such columns are never reported.
            if (maior > 0 && std::fabs(valor) > maior)
                return QStringLiteral("O campo %1 da tabela %2 recebeu %3, mais do que os %4 que a coluna aceita.")
                    .arg(p.Name().toUpper(), tabela, FormatFloat(formato, valor), FormatFloat(formato, maior));
        }
    }
    return QString();
}

}  // namespace

QString TErroBanco::Tecnico() const
{
    return Motor.isEmpty() ? QString() : QStringLiteral("Mensagem do banco de dados:\r") + Motor;
}

QString TErroBanco::Texto() const
{
    return Motor.isEmpty() ? Frase : Frase + QStringLiteral("\r\r") + Tecnico();
}

TTipoErroBanco TipoErroBanco(const std::exception& e)
{
    const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
    // Only an EDatabaseError carrying status codes can be classified.
    if (!erro || erro->Codigos().isEmpty())
        return TTipoErroBanco::Outro;
    const QList<qint64>& c = erro->Codigos();
    const int sistema = erro->ErroSistema();
    // Out of temporary space alone means a full disk; the I/O codes count only when the operating
    // system error is ENOSPC or EDQUOT.
    if (Contem(c, {isc_out_of_temp_space}) ||
        ((sistema == ENOSPC || sistema == EDQUOT) &&
         Contem(c, {isc_io_error, isc_io_write_err, isc_io_create_err, isc_sys_request})))
        return TTipoErroBanco::DiscoCheio;
    if (Contem(c, {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout, isc_concurrent_transaction,
                   isc_obj_in_use}))
        return TTipoErroBanco::Bloqueio;
    if (Contem(c, {isc_unique_key_violation, isc_no_dup}))
        return TTipoErroBanco::ChaveRepetida;
    if (Contem(c, {isc_foreign_key}))
        return TTipoErroBanco::ChaveEstrangeira;
    if (Contem(c, {isc_string_truncation, isc_trunc_limits}))
        return TTipoErroBanco::TextoLongo;
    if (Contem(c, {isc_numeric_out_of_range, isc_exception_integer_overflow, isc_exception_float_overflow}))
        return TTipoErroBanco::NumeroGrande;
    return TTipoErroBanco::Outro;
}

TErroBanco ErroBanco(const std::exception& e, TFBComando* comando)
{
    TErroBanco r;
    const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
    if (!erro || erro->Codigos().isEmpty()) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        // A non-database error keeps only its message; Motor stays empty, so Texto returns just
        // this sentence.
        r.Frase = ex ? ex->Message() : QString::fromLocal8Bit(e.what());
        return r;
    }
    r.Tipo = TipoErroBanco(e);
    r.Motor = erro->Message();
    // The column search runs only for the two size kinds and when a command is given; an empty
    // result falls back to the kind's sentence.
    if (comando && (r.Tipo == TTipoErroBanco::TextoLongo || r.Tipo == TTipoErroBanco::NumeroGrande))
        r.Frase = ValorQueNaoCabe(*comando, r.Tipo);
    if (r.Frase.isEmpty())
        r.Frase = FraseDoTipo(r.Tipo);
    return r;
}
