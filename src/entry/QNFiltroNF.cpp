/*
 * Builds the search statement from the filters that are not blank, each as an equality or prefix
 * test bound to a parameter named after its column, joined by AND.
 */
#include "QNFiltroNF.h"

#include "QNSysUtils.h"

#include <QStringList>

QString TFiltroNF::Select(const QString& tabela, const QString& colunas, TListaParams& valores) const
{
    QStringList condicoes;
    // A blank filter adds neither a condition nor a value, so the statement and valores stay in
    // step. For example, only CFOP "5102" gives "WHERE CFOP = :CFOP".
    const auto filtra = [&](const QString& valor, const char* coluna, const char* comparacao) {
        if (Trim(valor).isEmpty())
            return;
        const QString nome = QString::fromLatin1(coluna);
        condicoes << nome + QString::fromLatin1(comparacao) + u':' + nome;
        valores.append({nome, valor});
    };
    // The number is trimmed before binding, because STARTING WITH would otherwise also demand its
    // trailing blanks.
    filtra(Trim(NumNF), "NUMNF", " STARTING WITH ");
    filtra(MesAno, "MESANOAPU", " = ");
    filtra(CFOP, "CFOP", " = ");
    filtra(CNPJ, "CNPJ", " = ");
    filtra(UF, "UF", " = ");
    filtra(IE, "IE", " = ");
    filtra(Produto, "PRODUTO", " = ");
    QString sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    return sql;
}

QString TFiltroNF::SQL(const QString& tabela, TListaParams& valores) const
{
    return Select(tabela, QStringLiteral("*"), valores) + QStringLiteral(" ORDER BY ") + Ordem;
}
