/*
 * Turns the compiled column tables into runtime column lists and CREATE TABLE text. TClaStruLista
 * scans its family's span for an exact name and appends one TRecStru per fixed column.
 * TClaStru::SetEstruTo asks the general, annex and monophasic families in that order and keeps the
 * first non-empty result. TextoSQLCreate maps each column's type letter to an SQL type with a
 * default clause. CreateTabela runs that text only when the table does not exist yet.
 */
#include "TClaStru.h"

#include "QNClaCon.h"

#include "QNMsg.h"

void TClaStruLista::Clear()
{
    FData.clear();
}

void TClaStruLista::GetStru(const QString& TableName)
{
    // The first table whose name matches wins. The return below ends the search, so a later table
    // of the same name is never read.
    for (const TTabelaFixa& tabela : FTabelas) {
        if (TableName == QLatin1String(tabela.Nome)) {
            for (std::size_t i = 0; i < tabela.Qtd; ++i) {
                const TCampoFixo& c = tabela.Campos[i];
                // Fixed columns carry no Obs, so TextoSQLCreate gives them their type's default
                // clause.
                AddCampo(QLatin1String(c.Nome), QString(QLatin1Char(c.Tipo)), c.Tamanho,
                         c.Decimal, QString());
            }
            return;
        }
    }
}

void TClaStruLista::AddCampo(const QString& Nome, const QString& Tipo, int Tamanho, int Decimal,
                             const QString& Obs)
{
    TRecStru campo;
    campo.Nome = Nome;
    campo.Tipo = Tipo;
    campo.Tamanho = Tamanho;
    campo.Decimal = Decimal;
    campo.Obs = Obs;
    FData.append(campo);
}

QStringList TClaStruLista::Nomes(std::span<const TTabelaFixa> tabelas)
{
    QStringList nomes;
    nomes.reserve(qsizetype(tabelas.size()));
    for (const TTabelaFixa& tabela : tabelas)
        nomes.append(QLatin1String(tabela.Nome));
    return nomes;
}

QString TextoSQLCreate(const QString& TableName, const TArrayOfStru& Data)
{
    QString sql = QStringLiteral("CREATE TABLE ") + TableName + QStringLiteral(" (");
    for (qsizetype i = 0; i < Data.size(); ++i) {
        const TRecStru& c = Data.at(i);
        sql += c.Nome + QLatin1Char(' ');
        // A non-empty Obs replaces the whole default clause, spacing included. The BLOB branch
        // never uses it.
        const auto padrao = [&c](const char* clausula) {
            return c.Obs.isEmpty() ? QString::fromLatin1(clausula) : c.Obs;
        };
        // Example: a C column of size 2 gives "VARCHAR(2)  DEFAULT '' ", where the double space is
        // the type's trailing space plus the clause's leading one. N with 16,3 gives
        // "NUMERIC(16,3)  DEFAULT 0 ". A letter outside the five leaves only the name and a space.
        if (c.Tipo == QLatin1String("C"))
            sql += QStringLiteral("VARCHAR(%1) ").arg(c.Tamanho) + padrao(" DEFAULT '' ");
        else if (c.Tipo == QLatin1String("N"))
            sql += QStringLiteral("NUMERIC(%1,%2) ").arg(c.Tamanho).arg(c.Decimal) +
                   padrao(" DEFAULT 0 ");
        else if (c.Tipo == QLatin1String("I"))
            sql += QStringLiteral("INTEGER ") + padrao(" DEFAULT 0 ");
        else if (c.Tipo == QLatin1String("D"))
            sql += QStringLiteral("DATE ") + padrao(" DEFAULT '01/01/0001' ");
        else if (c.Tipo == QLatin1String("B"))
            sql += QStringLiteral("BLOB SUB_TYPE TEXT SEGMENT SIZE %1").arg(c.Tamanho);
        // The separator goes only between columns. An empty Data gives "CREATE TABLE T ()".
        if (i < Data.size() - 1)
            sql += QStringLiteral(", ");
    }
    return sql + QLatin1Char(')');
}

void TClaStru::Clear()
{
    FTableName.clear();
    FData.clear();
}

void TClaStru::SetEstruTo(const QString& TableName)
{
    // Clearing first means a failed lookup leaves Data empty rather than holding the previous
    // table's columns.
    Clear();
    FTableName = TableName;
    {
        TClaStruG lista;
        lista.GetStru(TableName);
        // The columns move out of the temporary list, which is destroyed at the closing brace.
        FData = std::move(lista.Data());
    }
    // A later family is asked only when the earlier ones know nothing of the name. A name present
    // in two families therefore gets the earlier family's columns.
    if (FData.isEmpty()) {
        TClaStruA lista;
        lista.GetStru(TableName);
        FData = std::move(lista.Data());
    }
    if (FData.isEmpty()) {
        TClaStruM lista;
        lista.GetStru(TableName);
        FData = std::move(lista.Data());
    }
    if (FData.isEmpty())
        MsgErro(QStringLiteral("ClaStru Tabela não criada: ") + TableName);
}

QString TClaStru::SQLCreate(const QString& TableName)
{
    SetEstruTo(TableName);
    // For an unknown name this still returns text with empty parentheses, after the error box.
    return TextoSQLCreate(TableName, FData);
}

// Dereferences the global ClaCon, so the connection object must exist before this call.
bool TClaStru::CreateTabela(const QString& sTab) { return CreateTabela(*ClaCon->FManBco, sTab); }
