#include "QNClaRegAtualiza.h"

#include "QNClaGauge.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"

QStringList TClaRegAtualiza::Colunas(const char* nomes)
{
    return QString::fromLatin1(nomes).split(u' ', Qt::SkipEmptyParts);
}

TFimGravacao TClaRegAtualiza::GravaAtualizando(const TDefAtualiza& def, const std::function<bool(int pos)>& tentaAtualizar)
{
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;

    QStringList sets, onde;
    for (const QString& c : def.Atualiza)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : def.Chave)
        onde << c + QStringLiteral(" = :") + c;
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

    bool cancelado = false;
    tra.StartTransaction();
    TLoteGravacao lote(tra);
    TClaGauge gauge(FVT.RecordCount(), def.Caption, QString());
    for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
        gauge.Atualiza(1);
        if (Cancelou(gauge)) {
            cancelado = true;
            break;
        }
        const bool gravado = (!tentaAtualizar || tentaAtualizar(pos)) && atualiza.Executa(pos) > 0;
        if (!gravado)
            insere.Executa(pos);
        lote.Conta();
    }
    lote.Fim();
    return cancelado ? TFimGravacao::Cancelado : TFimGravacao::Gravado;
}
