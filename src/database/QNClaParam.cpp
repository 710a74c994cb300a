/*
 * Keeps the parameter database paramctb.fdb in the data folder. TBCTB lists the informants found
 * in the informant databases of that folder, and TBLASTCTB holds the last one saved by GravarLast.
 * Each operation opens its own connection through TBancoParam and does nothing when that fails.
 * AtualizarTBCTB rebuilds TBCTB by opening each informant file on ClaCon's FPri connection, which
 * it leaves closed afterwards. GetRegLast fills RegLast, rebuilding the list first when TBCTB has
 * no rows.
 */
#include "QNClaParam.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNInformante.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TDataSetMem.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

// Filled by GetRegLast; left as it was when TBLASTCTB is empty or the database cannot be opened.
TRegLast RegLast;
// Optional progress callback for AtualizarTBCTB; when null, no progress is shown and no messages
// are processed per file.
TBarraStatus StatusBarParam;

namespace {

// The parameter database for one operation: its tables checked on the
// maintenance connection, then a connection of its own, closed and freed at
// the end whatever happens. Not connected when the file cannot be opened
// (the box has been shown): the operation then does nothing.
class TBancoParam {
public:
    // FDb stays null when CriaBancoParam fails or the connection cannot be made, so Conectado
    // reports false.
    TBancoParam()
    {
        const QString arquivo = TClaParam::GetFileNameParam();
        if (!CriaBancoParam(arquivo))
            return;
        FDb = std::make_unique<TClaApiFDB>();
        if (!FDb->ConectaBanco(arquivo))
            FDb.reset();
    }
    // Closed only when connected; the unique_ptr then frees the object.
    ~TBancoParam()
    {
        if (FDb)
            FDb->Close();
    }
    TBancoParam(const TBancoParam&) = delete;
    TBancoParam& operator=(const TBancoParam&) = delete;

    bool Conectado() const { return FDb != nullptr; }
    // Valid only when Conectado() is true.
    TClaApiFDB& Db() { return *FDb; }

private:
    std::unique_ptr<TClaApiFDB> FDb;
};

// The hourglass shows for the object's lifetime and is turned off even when an exception leaves
// the scope.
class TAmpulhetaParam {
public:
    TAmpulhetaParam() { Ampulheta(true); }
    ~TAmpulhetaParam() { Ampulheta(false); }
    TAmpulhetaParam(const TAmpulhetaParam&) = delete;
    TAmpulhetaParam& operator=(const TAmpulhetaParam&) = delete;
};

const QString SQLInsereCTB = QStringLiteral("INSERT INTO TBCTB (CNPJ, IE, UF, RAZSOCIAL) VALUES (:CNPJ, :IE, :UF, :RAZSOCIAL)");

// The informants of one informant database into TBCTB, all or none. A file
// that cannot be read (damaged, of another program) is reported and adds
// nothing. The informant connection is closed at the end.
void LeInformantes(const QString& arquivo, TClaApiFDB& param)
{
    // The informant file is opened on the program's informant connection, which is closed again at
    // the end of this function.
    TClaApiFDB& pri = *ClaCon->FPri;
    TFBTransacao tra(param.GetConnection());
    try {
        // A file without TBID adds nothing and shows no message. The rows are read before the
        // transaction starts, so the transaction covers only the writes to the parameter database.
        if (pri.ConectaBanco(arquivo) && pri.TableExists(QStringLiteral("TBID"))) {
            const QList<TRecInformante> linhas = TClaInformante::Linhas(pri);
            tra.StartTransaction();
            TFBSQL insere(param.GetConnection());
            insere.SetTransaction(&tra);
            insere.SetSQL(SQLInsereCTB);
            // Prepared once and then executed once per informant with new parameters.
            insere.Prepare();
            for (const TRecInformante& inf : linhas) {
                insere.DefineParams({{QStringLiteral("CNPJ"), inf.CNPJ},
                                     {QStringLiteral("IE"), inf.IE},
                                     {QStringLiteral("UF"), inf.UF},
                                     {QStringLiteral("RAZSOCIAL"), inf.RazSocial}});
                insere.Execute();
            }
            // Committed only after every row is in; an exception rolls back all of this file's
            // rows, so TBCTB never holds part of one file.
            tra.Commit();
        }
    } catch (const Exception& e) {
        // Also reached when connecting or reading fails, before the transaction has begun.
        tra.Rollback();
        MsgErro(QStringLiteral("O arquivo ") + arquivo
                + QStringLiteral(" não pôde ser lido e ficou fora da lista de informantes.\r\r") + e.Message());
    }
    // Errors on close are swallowed, so one bad file does not stop the loop over the others.
    try {
        pri.Close();
    } catch (...) {
    }
}

}  // namespace

QString TClaParam::GetFileNameParam() { return TClaPath::GetDados() + QStringLiteral("paramctb.fdb"); }

// Returns false both when TBCTB is empty and when the database cannot be opened; in both cases
// GetRegLast then rebuilds the list.
bool TClaParam::ExisteRec()
{
    TBancoParam banco;
    if (!banco.Conectado())
        return false;
    TFBQuery& q = banco.Db().Query();
    q.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM TBCTB"));
    const bool existe = q.FieldByName(QStringLiteral("QTD")).AsLargeInt() > 0;
    q.Close();
    return existe;
}

void TClaParam::AtualizarTBCTB()
{
    TAmpulhetaParam ampulheta;
    // The folder itself only (not its Backup copies), names in any case.
    QStringList arquivos;
    const QDir dados(TClaPath::GetDados());
    // Only plain files directly in the folder, sorted by name ignoring case, so the progress
    // counter follows alphabetical order.
    for (const QFileInfo& f : dados.entryInfoList({QStringLiteral("*.fdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        arquivos << f.absoluteFilePath();

    TBancoParam banco;
    // The list is taken before connecting; when the connection fails, TBCTB is left untouched.
    if (!banco.Conectado())
        return;
    banco.Db().RunSql(QStringLiteral("DELETE FROM TBCTB"));
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const QString& arquivo = arquivos.at(i);
        if (StatusBarParam) {
            // Gives text such as "3/12  <path of the third file>".
            StatusBarParam(QStringLiteral("%1/%2  %3").arg(i + 1).arg(arquivos.size()).arg(arquivo));
            Interacao().ProcessaMensagens();
        }
        // Only informant databases; the parameter and reference-table
        // databases and names written in another case are passed over.
        if (QFileInfo::exists(arquivo) && QFileInfo(arquivo).fileName().contains(QLatin1String("_QUARNCTB.FDB")))
            LeInformantes(arquivo, banco.Db());
    }
    Interacao().ProcessaMensagens();
}

void TClaParam::Excluir(const QString& CNPJ, const QString& IE, const QString& UF)
{
    TBancoParam banco;
    if (!banco.Conectado())
        return;
    const TListaParams chave = {{QStringLiteral("CNPJ"), CNPJ}, {QStringLiteral("IE"), IE}, {QStringLiteral("UF"), UF}};
    TFBSQL& sql = banco.Db().SQL();
    // Both tables are keyed by CNPJ, IE and UF.
    sql.Execute(QStringLiteral("DELETE FROM TBCTB WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"), chave);
    // A deleted informant is not reopened at the next start.
    sql.Execute(QStringLiteral("DELETE FROM TBLASTCTB WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"), chave);
}

void TClaParam::GravarLast()
{
    TBancoParam banco;
    if (!banco.Conectado())
        return;
    // Emptied first, so TBLASTCTB holds at most the one row inserted next.
    banco.Db().RunSql(QStringLiteral("DELETE FROM TBLASTCTB"));
    const TRecInformante& inf = VarGlobal.Informante;
    banco.Db().SQL().Execute(
        QStringLiteral("INSERT INTO TBLASTCTB (CNPJ, IE, UF, RAZSOCIAL) VALUES (:CNPJ, :IE, :UF, :RAZSOCIAL)"),
        {{QStringLiteral("CNPJ"), inf.CNPJ},
         {QStringLiteral("IE"), inf.IE},
         {QStringLiteral("UF"), inf.UF},
         {QStringLiteral("RAZSOCIAL"), inf.RazSocial}});
}

// vt is not emptied here: one row is appended for each TBCTB row, with the four fields copied as
// strings.
void TClaParam::GetVTFromTBCTB(TVirtualTable& vt)
{
    TBancoParam banco;
    if (!banco.Conectado())
        return;
    TFBQuery& q = banco.Db().Query();
    q.Open(QStringLiteral("SELECT * FROM TBCTB"));
    for (; !q.Eof(); q.Next()) {
        vt.Append();
        for (const char* campo : {"CNPJ", "IE", "UF", "RAZSOCIAL"})
            vt.FieldByName(QLatin1String(campo)).SetAsString(q.FieldByName(QLatin1String(campo)).AsString());
        vt.Post();
    }
    q.Close();
}

void TClaParam::GetRegLast()
{
    if (!ExisteRec())
        AtualizarTBCTB();
    TBancoParam banco;
    if (!banco.Conectado())
        return;
    TFBQuery& q = banco.Db().Query();
    q.Open(QStringLiteral("SELECT * FROM TBLASTCTB"));
    // When TBLASTCTB is empty, RegLast keeps its earlier values.
    if (!q.IsEmpty()) {
        RegLast.CNPJ = q.FieldByName(QStringLiteral("CNPJ")).AsString();
        RegLast.IE = q.FieldByName(QStringLiteral("IE")).AsString();
        RegLast.UF = q.FieldByName(QStringLiteral("UF")).AsString();
        RegLast.RazSocial = q.FieldByName(QStringLiteral("RAZSOCIAL")).AsString();
    }
    q.Close();
}

// Puts RegLast back to its default values and drops the progress callback.
void FinalizaQNClaParam()
{
    RegLast = TRegLast();
    StatusBarParam = nullptr;
}
