/*
 * Reads, checks, saves and deletes the rows of TBPERCENT, one row per mmyyyy period.
 * CarregaPercEnt copies every row into the grid's virtual table using the fields of Campos, and
 * adds an ANOMES key so the grid can list the latest period first. GravaPercEnt replaces a
 * period's row with a delete and an insert inside one transaction. VerificaPercEnt is a separate
 * check on the national and imported shares.
 */
#include "QNGravaPercEnt.h"

#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNPercentual.h"
#include "TClaApiFDB.h"
#include "TDataSetMem.h"

namespace {

// Each entry's position matches the position of its value in the record that CarregaPercEnt
// appends. ANOMES, the last entry, is built there from MESANO and is used as the sort index.
const TRegStructDBFTitle Campos[] = {
    {QStringLiteral("MESANO"), QStringLiteral("C"), 6, 0, 70, QStringLiteral("Mês/Ano")},
    {QStringLiteral("QTDENT"), QStringLiteral("N"), 0, 3, 120, QStringLiteral("Quantidade")},
    {QStringLiteral("PERCGLP"), QStringLiteral("N"), 0, 4, 150, QStringLiteral("Percentual GLP (p)l")},
    {QStringLiteral("PERCNAC"), QStringLiteral("N"), 0, 4, 190, QStringLiteral("Percentual Nacional GLGN (n)")},
    {QStringLiteral("PERCIMP"), QStringLiteral("N"), 0, 4, 190, QStringLiteral("Percentual Importado GLGN (i)")},
    {QStringLiteral("ANOMES"), QStringLiteral("C"), 6, 0, 0, QStringLiteral("ANOMES")},
};

}  // namespace

std::span<const TRegStructDBFTitle> CamposPercEnt() { return Campos; }

void CarregaPercEnt(TClaApiFDB& banco, TVirtualTable& vt)
{
    vt.EmptyTable();
    TFBQuery q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBPERCENT"));
    for (q.First(); !q.Eof(); q.Next()) {
        const QString mesAno = q.FieldByName(QStringLiteral("MESANO")).AsString();
        // ANOMES reorders mmyyyy into yyyymm so that text order is time order. For example, 032024
        // becomes mid(2,4) 2024 plus left(2) 03, giving 202403, which sorts after 122023's 202312.
        vt.AppendRecord({mesAno, q.FieldByName(QStringLiteral("QTDENT")).AsFloat(),
                         q.FieldByName(QStringLiteral("PERCGLP")).AsFloat(),
                         q.FieldByName(QStringLiteral("PERCNAC")).AsFloat(),
                         q.FieldByName(QStringLiteral("PERCIMP")).AsFloat(), mesAno.mid(2, 4) + mesAno.left(2)});
    }
    // The descending index puts the latest period first, and First then leaves the grid on that
    // row.
    vt.SetIndexFieldNames(QStringLiteral("ANOMES DESC"));
    vt.First();
}

bool VerificaPercEnt(const TPercEnt& p)
{
    // Only the national and imported shares are added; GLP is not part of this limit. AcimaDe100
    // allows for binary noise, so 60.1 + 39.9 passes.
    if (!AcimaDe100(p.PercNac + p.PercImp))
        return true;
    MsgErro(QStringLiteral("A soma dos percentuais é maior que 100.0"));
    return false;
}

bool GravaPercEnt(TClaApiFDB& banco, const TPercEnt& p)
{
    return EmUmaTransacao(banco, [&](TFBSQL& cmd) {
        // Deleting before inserting turns a save of an existing period into a replacement instead
        // of a duplicate row. Both statements run in the same transaction.
        cmd.Execute(QStringLiteral("DELETE FROM TBPERCENT WHERE MESANO = :MESANO"), {{QStringLiteral("MESANO"), p.MesAno}});
        cmd.Execute(QStringLiteral("INSERT INTO TBPERCENT (MESANO, QTDENT, PERCGLP, PERCNAC, PERCIMP) VALUES (:MESANO, "
                                   ":QTDENT, :PERCGLP, :PERCNAC, :PERCIMP)"),
                    {{QStringLiteral("MESANO"), p.MesAno},
                     {QStringLiteral("QTDENT"), p.QtdEnt},
                     {QStringLiteral("PERCGLP"), p.PercGLP},
                     {QStringLiteral("PERCNAC"), p.PercNac},
                     {QStringLiteral("PERCIMP"), p.PercImp}});
    });
}

bool ExcluiPercEnt(TClaApiFDB& banco, const QString& mesAno)
{
    return banco.RunSql(QStringLiteral("DELETE FROM TBPERCENT WHERE MESANO = :MESANO"),
                        {{QStringLiteral("MESANO"), mesAno}});
}
