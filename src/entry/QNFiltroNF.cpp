#include "QNFiltroNF.h"

#include "QNSysUtils.h"

#include <QStringList>

QString TFiltroNF::SQL(const QString& tabela, TListaParams& valores) const
{
    QStringList condicoes;
    const auto filtra = [&](const QString& valor, const char* coluna, const char* comparacao) {
        if (Trim(valor).isEmpty())
            return;
        const QString nome = QString::fromLatin1(coluna);
        condicoes << nome + QString::fromLatin1(comparacao) + u':' + nome;
        valores.append({nome, valor});
    };
    filtra(Trim(NumNF), "NUMNF", " STARTING WITH ");
    filtra(MesAno, "MESANOAPU", " = ");
    filtra(CFOP, "CFOP", " = ");
    filtra(CNPJ, "CNPJ", " = ");
    filtra(UF, "UF", " = ");
    filtra(IE, "IE", " = ");
    filtra(Produto, "PRODUTO", " = ");
    QString sql = QStringLiteral("SELECT * FROM ") + tabela;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY CNPJ, IE, UF, NUMNF");
}
