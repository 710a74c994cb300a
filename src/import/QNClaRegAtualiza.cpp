#include "QNClaRegAtualiza.h"

#include "QNClaGauge.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"

#include <vector>

namespace {

using T = TTabelaImp::TTipo;

} // namespace

QStringList TClaRegAtualiza::Colunas(const char* nomes)
{
    return QString::fromLatin1(nomes).split(u' ', Qt::SkipEmptyParts);
}

void TClaRegAtualiza::Vincula(TParametro& param, int pos, int campo) const
{
    switch (FVT.Field(campo).Tipo) {
    case T::Texto: param.SetAsString(FVT.AsString(pos, campo)); break;
    case T::Data: param.SetAsDate(QDateFromDateTime(FVT.Data(pos, campo))); break;
    case T::Numero: param.SetAsFloat(FVT.Numero(pos, campo)); break;
    case T::Inteiro: param.SetAsInteger(FVT.Inteiro(pos, campo)); break;
    }
}

TFimGravacao TClaRegAtualiza::GravaAtualizando(const TDefAtualiza& def, const std::function<bool(int pos)>& tentaAtualizar)
{
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;

    QStringList marcas, sets, onde;
    for (const QString& c : def.Insere)
        marcas << u':' + c;
    for (const QString& c : def.Atualiza)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : def.Chave)
        onde << c + QStringLiteral(" = :") + c;

    TFBConexao* con = Banco().GetConnection();
    TFBTransacao tra(con);
    TFBSQL insere(con);
    insere.SetTransaction(&tra);
    insere.SetSQL(QStringLiteral("INSERT INTO ") + def.Tabela + QStringLiteral(" ( ") + def.Insere.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES ( ") + marcas.join(QStringLiteral(", ")) + u')');
    TFBSQL atualiza(con);
    atualiza.SetTransaction(&tra);
    atualiza.SetSQL(QStringLiteral("UPDATE ") + def.Tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND ")));
    insere.Prepare();
    atualiza.Prepare();

    // Each parameter with its FVT field; a fixed text is set once.
    struct TVinculo {
        TParametro* Param;
        int Campo;
    };
    auto vinculos = [&](TFBSQL& cmd, const QStringList& colunas) {
        std::vector<TVinculo> r;
        for (const QString& c : colunas) {
            TParametro& p = cmd.ParamByName(c);
            const int campo = FVT.FindField(c);
            if (campo < 0) {
                if (!def.Fixos.contains(c))
                    throw Exception(QStringLiteral("Coluna sem valor na gravação de ") + def.Tabela
                                    + QStringLiteral(": ") + c);
                p.SetAsString(def.Fixos.value(c));
            }
            r.push_back({&p, campo});
        }
        return r;
    };
    QStringList parametrosAtualiza = def.Atualiza;
    for (const QString& c : def.Chave)
        if (!parametrosAtualiza.contains(c))
            parametrosAtualiza << c;
    const std::vector<TVinculo> vInsere = vinculos(insere, def.Insere);
    const std::vector<TVinculo> vAtualiza = vinculos(atualiza, parametrosAtualiza);
    auto executa = [&](TFBSQL& cmd, const std::vector<TVinculo>& vs, int pos) {
        for (const TVinculo& v : vs)
            if (v.Campo >= 0)
                Vincula(*v.Param, pos, v.Campo);
        Executa(cmd);
    };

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
        bool gravado = false;
        if (!tentaAtualizar || tentaAtualizar(pos)) {
            executa(atualiza, vAtualiza, pos);
            gravado = atualiza.RowsAffected() > 0;
        }
        if (!gravado)
            executa(insere, vInsere, pos);
        lote.Conta();
    }
    lote.Fim();
    insere.UnPrepare();
    atualiza.UnPrepare();
    return cancelado ? TFimGravacao::Cancelado : TFimGravacao::Gravado;
}
