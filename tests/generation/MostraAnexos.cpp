/*
 * Copies a month from the work database into the informant's one, then walks the rows a header
 * query returns. Each row is loaded as the current annex header and its view is run, while a
 * capture object collects every report shown.
 */
#include "MostraAnexos.h"

#include "QNClaAtuBase.h"
#include "QNClaViewAnexo.h"
#include "QNImprimeAnexos.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <gtest/gtest.h>

bool CopiaEMostra(TClaApiFDB& pri, TClaApiFDB& temp, const QString& mes, const QString& sqlHeader,
                  QList<TRelatorioCapturado>& relatorios)
{
    // If the copy fails, the function returns before any view runs, so relatorios is left
    // unchanged.
    if (!TClaAtuBase(pri, temp).Execute(mes))
        return false;
    MostraAnexos(pri, sqlHeader, relatorios);
    return true;
}

void MostraAnexos(TClaApiFDB& pri, const QString& sqlHeader, QList<TRelatorioCapturado>& relatorios)
{
    TCapturaRelatorios captura;
    TFBQuery h(pri.GetConnection());
    h.Open(sqlHeader);
    for (; !h.Eof(); h.Next()) {
        // This fills VarGlobal.Header from the current row, which Executa then reads. A view that
        // does not end as Executada records a test failure with its error text, and the loop still
        // goes on to the next row.
        CarregaHeaderAnexo(h);
        QString erro;
        EXPECT_EQ(TClaViewAnexo::Executa(VarGlobal.Header.Anexo, erro), TClaViewAnexo::TResultado::Executada)
            << erro.toStdString();
    }
    h.Close();
    relatorios += captura.Relatorios;
}
