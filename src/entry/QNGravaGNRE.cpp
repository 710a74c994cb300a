/*
 * Moves the informant's GNRE guides between TBGNRE and an in-memory copy. CarregaGNRE copies every
 * stored row into the copy through the field list Campos. RegravaGNRE deletes the whole table and
 * inserts each row of the copy again, in one transaction, taking CNPJ, IE and UF from the
 * informant passed in rather than from the copy. OBS holds the reference product as a short text,
 * which ObsGNRE and IndiceObsGNRE translate to and from the index of the choice.
 */
#include "QNGravaGNRE.h"

#include "QNGravaChave.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"

namespace {

// CopiaLinha copies each stored row into the copy through this list, and CamposGNRE hands the same
// list to whoever builds the copy and its grid.
const TRegStructDBFTitle Campos[] = {
    {QStringLiteral("CNPJ"), QStringLiteral("C"), 14, 0, 0, QStringLiteral("CNPJ")},
    {QStringLiteral("IE"), QStringLiteral("C"), 14, 0, 0, QStringLiteral("IE")},
    {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 0, QStringLiteral("UF")},
    {QStringLiteral("DTEMISSAO"), QStringLiteral("D"), 0, 0, 80, QStringLiteral("Emissão")},
    {QStringLiteral("UFSUBST"), QStringLiteral("C"), 2, 0, 60, QStringLiteral("UF Subst")},
    {QStringLiteral("UFFAVOR"), QStringLiteral("C"), 2, 0, 60, QStringLiteral("UF Favor")},
    {QStringLiteral("BANCO"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Banco")},
    {QStringLiteral("AGENCIA"), QStringLiteral("C"), 7, 0, 70, QStringLiteral("Agência")},
    {QStringLiteral("NUMERO"), QStringLiteral("C"), 15, 0, 120, QStringLiteral("Número (NSU)")},
    {QStringLiteral("VALOR"), QStringLiteral("N"), 0, 2, 100, QStringLiteral("Valor")},
    {QStringLiteral("DTVENCTO"), QStringLiteral("D"), 0, 0, 80, QStringLiteral("DT.Vencto")},
    {QStringLiteral("MESANOREF"), QStringLiteral("C"), 6, 0, 80, QStringLiteral("Mês/Ano Ref")},
    {QStringLiteral("OBS"), QStringLiteral("C"), 10, 0, 80, QStringLiteral("Observação")},
};

// Indexed by the choice of reference product: 0 GLN, 1 DEMAIS, 2 GPN.
const char* const Obs[] = {"GLN", "DEMAIS", "GPN"};

}  // namespace

std::span<const TRegStructDBFTitle> CamposGNRE() { return Campos; }

// An index outside 0..2, such as -1 for no choice, gives an empty OBS.
QString ObsGNRE(int indice) { return indice >= 0 && indice < 3 ? QString::fromLatin1(Obs[indice]) : QString(); }

int IndiceObsGNRE(const QString& obs)
{
    const QString t = Trim(obs);
    // Any other OBS, an empty one included, shows as index 2 (GPN).
    return t == QLatin1String("GLN") ? 0 : t == QLatin1String("DEMAIS") ? 1 : 2;
}

void CarregaGNRE(TClaApiFDB& banco, TVirtualTable& vt)
{
    // The copy is emptied first, so loading twice does not duplicate rows.
    vt.EmptyTable();
    TFBQuery q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBGNRE"));
    for (q.First(); !q.Eof(); q.Next())
        CopiaLinha(vt, q, Campos);
    vt.First();
}

bool RegravaGNRE(TClaApiFDB& banco, TDataSetMem& vt, const TRecInformante& informante)
{
    return EmUmaTransacao(banco, [&](TFBSQL& cmd) {
        // The delete and every insert share one transaction, so a failing insert brings back the
        // rows deleted here.
        cmd.Execute(QStringLiteral("DELETE FROM TBGNRE"));
        cmd.SetSQL(QStringLiteral("INSERT INTO TBGNRE (CNPJ, IE, UF, DTEMISSAO, UFSUBST, UFFAVOR, BANCO, AGENCIA, "
                                  "NUMERO, VALOR, DTVENCTO, MESANOREF, OBS) VALUES (:CNPJ, :IE, :UF, :DTEMISSAO, "
                                  ":UFSUBST, :UFFAVOR, :BANCO, :AGENCIA, :NUMERO, :VALOR, :DTVENCTO, :MESANOREF, :OBS)"));
        // Prepared once, then run once per row with new parameter values.
        cmd.Prepare();
        const auto texto = [&vt](const char* campo) {
            return Trim(vt.FieldByName(QString::fromLatin1(campo)).AsString());
        };
        // a date never given stores as the column's default
        const auto data = [&vt](const char* campo) {
            const QDate d = vt.FieldByName(QString::fromLatin1(campo)).AsDate();
            return d.isValid() ? d : QDate(1, 1, 1);
        };
        // Rows are visited by record number, 1 to RecordCount, which moves the copy's current row;
        // with any rows it ends on the last.
        for (int i = 0; i < vt.RecordCount(); ++i) {
            vt.SetRecNo(i + 1);
            // CNPJ, IE and UF come from the informant for every row, whatever the copy holds in
            // those fields.
            cmd.DefineParams({{QStringLiteral("CNPJ"), Trim(informante.CNPJ)},
                              {QStringLiteral("IE"), Trim(informante.IE)},
                              {QStringLiteral("UF"), Trim(informante.UF)},
                              {QStringLiteral("DTEMISSAO"), data("DTEMISSAO")},
                              {QStringLiteral("UFSUBST"), texto("UFSUBST")},
                              {QStringLiteral("UFFAVOR"), texto("UFFAVOR")},
                              {QStringLiteral("BANCO"), texto("BANCO")},
                              {QStringLiteral("AGENCIA"), texto("AGENCIA")},
                              {QStringLiteral("NUMERO"), texto("NUMERO")},
                              {QStringLiteral("VALOR"), vt.FieldByName(QStringLiteral("VALOR")).AsFloat()},
                              {QStringLiteral("DTVENCTO"), data("DTVENCTO")},
                              {QStringLiteral("MESANOREF"), texto("MESANOREF")},
                              {QStringLiteral("OBS"), texto("OBS")}});
            cmd.Execute();
        }
    });
}
