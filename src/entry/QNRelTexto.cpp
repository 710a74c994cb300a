/*
 * Runs one text report described by a TDefRelTexto. It opens the selection on the primary
 * connection and stops early when the selection is empty. Otherwise it builds the page header from
 * the informant and the definition, passes each row to def.Linhas and prints the lines it returns,
 * then opens the preview. The result is Vazio, Cancelado or Impresso.
 */
#include "QNRelTexto.h"

#include "QNClaCon.h"
#include "QNClaGauge.h"
#include "QNMsg.h"
#include "QNReportBase.h"
#include "QNReportCabAnexo.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"


QString RegraRel(int n) { return Replica(u'-', n); }

QStringList CabecalhoInformante()
{
    const TRecInformante& inf = VarGlobal.Informante;
    return {
        LinhaDocumento(inf.CNPJ, inf.IE, inf.UF),
        QStringLiteral("Razão Social: ") + inf.RazSocial,
        QStringLiteral("Endereço....: ") + inf.Endereco + QStringLiteral(" - ") + Trim(inf.Municipio) +
            QStringLiteral(" - ") + inf.UF + QStringLiteral(" CEP: ") + inf.CEP,
    };
}

TResultadoRel ExecutaRelTexto(const TDefRelTexto& def, QObject* owner)
{
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(def.Sql, def.Valores);
    // The empty check comes before any report or header is built, so an empty selection leaves no
    // report object behind.
    q.First();
    if (q.Eof()) {
        q.Close();
        MsgInformacao(def.MensagemVazio);
        return TResultadoRel::Vazio;
    }

    // these reports have no header cells of their own: none of the last
    // annex shown may stay on their pages
    ClaCabAnexo.Clear();
    TMyReport rel(owner);
    rel.SetTitle(def.Titulo);
    rel.HeaderClear();
    for (const QString& l : CabecalhoInformante())
        rel.HeaderAdd(l);
    rel.HeaderAdd(RegraRel(def.Regra));
    for (const QString& l : def.Cabecalho)
        rel.HeaderAdd(l);
    // With RegraAposCabecalho false the header ends on the column headings, with no closing rule.
    if (def.RegraAposCabecalho)
        rel.HeaderAdd(RegraRel(def.Regra));
    rel.SetOrientation(poPaisagem);
    // A zero or negative margin keeps the report's own default.
    if (def.MargemEsquerda > 0)
        rel.SetLeftMargin(def.MargemEsquerda);

    bool cancelado = false;
    {
        TClaGauge gauge(q.RecordCount(), QString(), def.MensagemProgresso);
        QStringList linhas;
        // IsCancelado is checked before each row, so a cancel stops before the next row. Clearing
        // linhas each time means Linhas only ever sees the lines of its own row.
        for (q.First(); !q.Eof() && !VarGlobal.IsCancelado; q.Next()) {
            gauge.Atualiza(1);
            linhas.clear();
            def.Linhas(q, linhas);
            for (const QString& l : std::as_const(linhas))
                rel.LinePrint(l);
        }
        cancelado = VarGlobal.IsCancelado;
        // The Final lines are printed only when the run was not cancelled. A cancelled run returns
        // without any preview.
        if (!cancelado)
            for (const QString& l : def.Final)
                rel.LinePrint(l);
        q.Close();
    }
    if (cancelado)
        return TResultadoRel::Cancelado;
    rel.ExecutePreview();
    return TResultadoRel::Impresso;
}
