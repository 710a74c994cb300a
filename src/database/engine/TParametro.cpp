/*
 * Keeps a statement's named parameters and turns ":NAME" markers into the "?" the engine takes.
 * TParametros holds the parameters in a vector searched by name without regard to case. AnalisaSQL
 * walks the text once, copying literals, quoted names and comments as they are, and records each
 * name met both with repeats (one per marker) and without.
 */
#include "TParametro.h"

#include "QNSysUtils.h"
#include "TFBMotor.h"

#include <QRegularExpression>

TParametro& TParametros::Items(int indice)
{
    if (indice < 0 || indice >= Count())
        throw EDatabaseError(QStringLiteral("Índice de parâmetro fora do intervalo: %1").arg(indice));
    return FItens[size_t(indice)];
}

// The const version shares the bounds check of the other.
const TParametro& TParametros::Items(int indice) const { return const_cast<TParametros*>(this)->Items(indice); }

TParametro* TParametros::FindParam(const QString& nome)
{
    for (TParametro& p : FItens)
        if (p.Name().compare(nome, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TParametro& TParametros::ParamByName(const QString& nome)
{
    TParametro* p = FindParam(nome);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(nome));
    return *p;
}

void TParametros::Add(const QString& nome)
{
    // A name already present in any letter case is not added again.
    if (!FindParam(nome))
        FItens.emplace_back(nome);
}

void TParametros::Define(const TListaParams& valores)
{
    // A name not among the parameters raises EDatabaseError, and the values set before it stay
    // set.
    for (const auto& par : valores)
        ParamByName(par.first).SetValue(par.second);
}

namespace {

// A name may start with a digit, but a "$" is allowed only after its first character.
bool InicioNome(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool ParteNome(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Procedure, trigger and function bodies and blocks use ":variable" for
// their own variables: their text goes to the engine as it is.
bool CorpoPSQL(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\s|--[^\\n]*\\n|/\\*.*?\\*/)*"
                       "(((CREATE(\\s+OR\\s+ALTER)?|RECREATE|ALTER)\\s+(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)\\b)"
                       "|(EXECUTE\\s+BLOCK\\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(sql).hasMatch();
}

}  // namespace

TSQLAnalisado AnalisaSQL(const QString& sql)
{
    TSQLAnalisado r;
    // Such a body keeps its own ":variable"s, so nothing is replaced and no names are recorded.
    if (CorpoPSQL(sql)) {
        r.Texto = TextoParaBanco(sql);
        return r;
    }
    QString saida;
    saida.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copiaAte = [&](qsizetype fim) {
        saida += QStringView(sql).mid(i, fim - i);
        i = fim;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside a literal ends one copy and starts the next at the second
            // quote, so 'it''s' is copied whole; an unclosed literal is copied to the end of the
            // text.
            qsizetype fim = sql.indexOf(c, i + 1);
            copiaAte(fim < 0 ? n : fim + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype fim = sql.indexOf(u'\n', i + 2);
            copiaAte(fim < 0 ? n : fim + 1);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            copiaAte(fim < 0 ? n : fim + 2);
        } else if (c == u':' && i + 1 < n && InicioNome(sql[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < n && ParteNome(sql[fim]))
                ++fim;
            const QString nome = sql.mid(i + 1, fim - i - 1);
            r.Ocorrencias << nome;
            bool novo = true;
            for (const QString& existente : std::as_const(r.Nomes))
                if (existente.compare(nome, Qt::CaseInsensitive) == 0)
                    novo = false;
            if (novo)
                r.Nomes << nome;
            saida += u'?';
            i = fim;
        } else {
            saida += c;
            ++i;
        }
    }
    r.Texto = TextoParaBanco(saida);
    return r;
}
