/*
 * Builds an UPDATE and an INSERT from column lists. For each row it tries the update first and
 * inserts when the update changed nothing.
 */
#include "QNClaRegAtualiza.h"

#include "TClaApiFDB.h"
#include "TFBComando.h"

QStringList TClaRegAtualiza::Colunas(const char* nomes)
{
    return QString::fromLatin1(nomes).split(u' ', Qt::SkipEmptyParts);
}

TFimGravacao TClaRegAtualiza::GravaAtualizando(const TDefAtualiza& def, const std::function<bool(int pos)>& tentaAtualizar)
{
    // An empty FVT returns Gravado without opening a transaction.
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;

    QStringList sets, onde;
    for (const QString& c : def.Atualiza)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : def.Chave)
        onde << c + QStringLiteral(" = :") + c;
    // The update parameters are the set columns, then any key columns not already among them, so
    // no name is bound twice. For record 70 they are QTD, PERDAGANHO, PRODUTO and MESANO.
    QStringList parametrosAtualiza = def.Atualiza;
    for (const QString& c : def.Chave)
        if (!parametrosAtualiza.contains(c))
            parametrosAtualiza << c;

    TFBTransacao tra(Banco().GetConnection());
    TComandoGravacao insere(*this, tra, SQLInsere(def), def.Insere, def.Fixos);
    TComandoGravacao atualiza(*this, tra,
                              QStringLiteral("UPDATE ") + def.Tabela + QStringLiteral(" SET ")
                                  + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                                  + onde.join(QStringLiteral(" AND ")),
                              parametrosAtualiza, def.Fixos);

    IniciaGravacao(tra);
    const bool gravado = GravaLinhas(def.Caption, [&](int pos) {
        // A row that tentaAtualizar rejects, or whose update touched no row, is inserted.
        if (!((!tentaAtualizar || tentaAtualizar(pos)) && atualiza.Executa(pos) > 0))
            insere.Grava(pos);
    });
    return ConcluiGravacao(tra, gravado);
}
