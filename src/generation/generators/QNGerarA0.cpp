/*
 * Writes annex 0 header rows, which carry no quadro, for destination states with nothing else to
 * declare. GerarAnexoSemMov first marks the informant's own state and, when there was movement,
 * every state already covered in TBHEADER. It then reads the registrations from TBIE and calls
 * GerarAnexo0 for each unmarked state that has a filled registration, in ArrayOfUF order.
 */
#include "QNGerarA0.h"

#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"

#include <QSet>

TClaGerarA0::TClaGerarA0(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA0::GerarAnexo0(const QString& UFDest)
{
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("0");
    c.UFDestino = UFDest;
    GravaHeader(c);
}

bool TClaGerarA0::LeInscricoes(QHash<QString, QString>& inscricoes)
{
    FQry.Open(QStringLiteral("SELECT * FROM TBIE"));
    const bool temLinha = !FQry.IsEmpty();
    if (temLinha) {
        for (const char* uf : ArrayOfUF) {
            // A state with no IE column in TBIE is never inserted, so the lookup in
            // GerarAnexoSemMov returns an empty string and that state gets no annex 0.
            if (const TCampo* c = FQry.FindField(QStringLiteral("IE") + QLatin1String(uf)))
                inscricoes.insert(QLatin1String(uf), Trim(c->AsString()));
        }
    }
    FQry.Close();
    return temLinha;
}

void TClaGerarA0::GerarAnexoSemMov(bool ExisteMov)
{
    const QString propria = Ctx.Informante.UF;
    // Marking the informant's own state up front means it can never receive an annex 0.
    QSet<QString> marcadas {propria};
    if (ExisteMov) {
        TFBQuery h(Ctx.Temp.GetConnection());
        h.Open(QStringLiteral("SELECT ANEXO, UFORIGEM, UFDESTINO FROM TBHEADER"));
        for (; !h.Eof(); h.Next()) {
            const QString anexo = Trim(h.Fields(0).AsString());
            // Codes other than 1 to 5, including annex 0 rows already written, mark nothing.
            if (anexo == QLatin1String("1") || anexo == QLatin1String("2") || anexo == QLatin1String("3"))
                marcadas.insert(h.Fields(2).AsString());
            else if (anexo == QLatin1String("4") || anexo == QLatin1String("5"))
                marcadas.insert(h.Fields(1).AsString());
        }
        h.Close();
    }
    QHash<QString, QString> inscricoes;
    // Without a TBIE row there are no registrations at all, so no annex 0 is written even for
    // unmarked states.
    if (!LeInscricoes(inscricoes))
        return;
    for (const char* uf : ArrayOfUF) {
        const QString codigo = QLatin1String(uf);
        if (!marcadas.contains(codigo) && !inscricoes.value(codigo).isEmpty())
            GerarAnexo0(codigo);
    }
}
