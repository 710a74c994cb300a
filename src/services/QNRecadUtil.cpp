/*
 * Reads and writes the establishment's registration in the informant's database and sends it to
 * the registration service. Carrega fills an in-memory table from TBRECADCTB or TBRECADCONT, using
 * the column lists that CamposRecadCTB and CamposRecadCont expose. GravaRecadastro and
 * GravaRecadCont rewrite the saved tables inside one transaction through EmTransacao, and both
 * share InsereContatos. LeContribuinteRecad turns the saved rows into the body that
 * EnviarRecadastro posts after authenticating. The category number comes from the first three
 * characters of the saved category text, so that text must start with a code from
 * ArrayOfCategoriaRecad.
 */
#include "QNRecadUtil.h"

#include "QNClaCon.h"
#include "QNClaHTTP.h"
#include "QNClientCTB.h"
#include "QNLoginClient.h"
#include "QNLoginConst.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QScopeGuard>

namespace {

// Columns of TBRECADCTB as copied into the in-memory table, with the name also used as the title.
// The grid-width slot is 0 throughout, unlike the contacts list below.
const TRegStructDBFTitle VetorRecadCTB[] = {
    {QStringLiteral("CNPJ"), QStringLiteral("C"), 14, 0, 0, QStringLiteral("CNPJ")},
    {QStringLiteral("IE"), QStringLiteral("C"), 14, 0, 0, QStringLiteral("IE")},
    {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 0, QStringLiteral("UF")},
    {QStringLiteral("REGANP"), QStringLiteral("C"), 10, 0, 0, QStringLiteral("REGANP")},
    {QStringLiteral("CATEGORIA"), QStringLiteral("C"), 80, 0, 0, QStringLiteral("CATEGORIA")},
    {QStringLiteral("RAZSOCIAL"), QStringLiteral("C"), 100, 0, 0, QStringLiteral("RAZSOCIAL")},
    {QStringLiteral("ENDERECO"), QStringLiteral("C"), 100, 0, 0, QStringLiteral("ENDERECO")},
    {QStringLiteral("NUMERO"), QStringLiteral("C"), 20, 0, 0, QStringLiteral("NUMERO")},
    {QStringLiteral("COMPLEMENTO"), QStringLiteral("C"), 60, 0, 0, QStringLiteral("COMPLEMENTO")},
    {QStringLiteral("MUNICIPIO"), QStringLiteral("C"), 60, 0, 0, QStringLiteral("MUNICIPIO")},
    {QStringLiteral("BAIRRO"), QStringLiteral("C"), 80, 0, 0, QStringLiteral("BAIRRO")},
    {QStringLiteral("CEP"), QStringLiteral("C"), 8, 0, 0, QStringLiteral("CEP")},
    {QStringLiteral("FONE"), QStringLiteral("C"), 12, 0, 0, QStringLiteral("FONE")},
    {QStringLiteral("EMAIL"), QStringLiteral("C"), 100, 0, 0, QStringLiteral("EMAIL")},
};

// The contacts' columns; the fifth value of each entry is the grid column width and the last is
// the title shown.
const TRegStructDBFTitle VetorRecadCont[] = {
    {QStringLiteral("CPF"), QStringLiteral("C"), 11, 0, 60, QStringLiteral("CPF")},
    {QStringLiteral("NOME"), QStringLiteral("C"), 100, 0, 450, QStringLiteral("Nome")},
    {QStringLiteral("EMAIL"), QStringLiteral("C"), 100, 0, 450, QStringLiteral("Email")},
    {QStringLiteral("FONE"), QStringLiteral("C"), 12, 0, 65, QStringLiteral("Telefone")},
    {QStringLiteral("CARGO"), QStringLiteral("C"), 100, 0, 350, QStringLiteral("Cargo/Função")},
};

// One category: the three-letter code stored at the start of the category text, its description,
// and the number sent to the service.
struct TCategoriaRecad {
    const char* Codigo;
    const char* Descricao;
    const char* Numero;
};

// Descriptions are UTF-8 text and are read with fromUtf8; codes are plain ASCII and are read as
// Latin-1.
const TCategoriaRecad ArrayOfCategoriaRecad[] = {
    {"DIS", "DISTRIBUIDOR DE LÍQUIDOS (Gasoslina, Diesel, Anidro, B100", "3"},
    {"GAS", "DISTRIBUIDOR DE GAS ( GLP, GLGN", "5"},
    {"TRR", "TRANSPORTADOR REVENDEDOR RETALHISTA", "1"},
    {"REF", "REFINARIA, CPQ, UPGN, FORMULADOR", "4"},
    {"IMP", "IMPORTADOR", "2"},
};

// Builds "code description", e.g. "TRR" gives "TRR TRANSPORTADOR REVENDEDOR RETALHISTA". A code
// that is not in the array gives an empty string.
QString TextoCategoria(const char* codigo)
{
    for (const TCategoriaRecad& c : ArrayOfCategoriaRecad)
        if (qstrcmp(c.Codigo, codigo) == 0)
            return QLatin1String(c.Codigo) + u' ' + QString::fromUtf8(c.Descricao);
    return {};
}

const QString SQLInsertRecadCont = QStringLiteral(
    "Insert into TBRECADCONT (CPF, NOME, EMAIL, FONE, CARGO ) values ( :CPF, :NOME, :EMAIL, :FONE, :CARGO ) ");

const QString SQLInsertRecadCTB = QStringLiteral(
    "Insert into TBRECADCTB (CNPJ, IE, UF, REGANP, CATEGORIA, RAZSOCIAL, ENDERECO, NUMERO, COMPLEMENTO, MUNICIPIO, "
    "BAIRRO, CEP, FONE, EMAIL )values ( :CNPJ, :IE, :UF, :REGANP, :CATEGORIA, :RAZSOCIAL, :ENDERECO, :NUMERO, "
    ":COMPLEMENTO, :MUNICIPIO, :BAIRRO, :CEP, :FONE, :EMAIL ) ");

// Empties the table before the query runs, so a failing Open leaves it empty rather than holding
// stale rows.
void Carrega(TVirtualTable& tabela, const QString& select, std::span<const TRegStructDBFTitle> campos)
{
    Ampulheta(true);
    // The guards are destroyed in reverse order, so controls are re-enabled before the hourglass
    // is turned off, including when an exception leaves early.
    const auto restaura = qScopeGuard([] { Ampulheta(false); });
    tabela.EmptyTable();
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(select);
    // Controls are disabled only after Open succeeds, so the matching EnableControls guard is
    // created only when there is something to undo.
    tabela.DisableControls();
    const auto reativa = qScopeGuard([&tabela] { tabela.EnableControls(); });
    for (q.First(); !q.Eof(); q.Next())
        CopiaLinha(tabela, q, campos);
    // Leaves the cursor on the first copied row.
    tabela.First();
}

// The contacts' rows into TBRECADCONT, within the transaction.
void InsereContatos(TFBSQL& sql, TVirtualTable& contatos)
{
    // The caller's current row is restored afterwards. RecNo is not positive for an empty table,
    // so the guard then leaves the cursor alone.
    const int atual = contatos.RecNo();
    const auto volta = qScopeGuard([&contatos, atual] {
        if (atual > 0)
            contatos.SetRecNo(atual);
    });
    // Deletes and re-inserts in the caller's transaction, so a failed insert is committed neither
    // with the deletion nor with the earlier rows.
    sql.Execute(QStringLiteral("DELETE FROM TBRECADCONT"));
    sql.SetSQL(SQLInsertRecadCont);
    for (contatos.First(); !contatos.Eof(); contatos.Next()) {
        TListaParams valores;
        // Every value goes in as a string under the parameter of the same name as the column.
        for (const char* campo : {"CPF", "NOME", "EMAIL", "FONE", "CARGO"})
            valores.append({QLatin1String(campo), contatos.FieldByName(QLatin1String(campo)).AsString()});
        sql.DefineParams(valores);
        sql.Execute();
    }
}

// Runs the work in one transaction; a database error is shown and undoes it.
template <typename TTrabalho>
bool EmTransacao(TTrabalho trabalho)
{
    TFBConexao* con = ClaCon->FPri->GetConnection();
    // Declared outside the try so that, in the catch, sql.SQL() still holds the statement that
    // failed and the error box can show it.
    TFBSQL sql(con);
    try {
        TFBTransacao tra(con);
        tra.StartTransaction();
        sql.SetTransaction(&tra);
        trabalho(sql);
        // The commit is inside the try, so a commit failure is reported and yields false in the
        // same way.
        tra.Commit();
    } catch (const Exception& e) {
        MsgErroDSQL(e.Message(), sql.SQL());
        return false;
    }
    return true;
}

// Guards against an empty result: with no current row every field reads as an empty string.
QString Campo(const TDataSet& ds, const char* nome)
{
    return ds.Eof() ? QString() : ds.FieldByName(QLatin1String(nome)).AsString();
}

} // namespace

std::span<const TRegStructDBFTitle> CamposRecadCTB() { return VetorRecadCTB; }

std::span<const TRegStructDBFTitle> CamposRecadCont() { return VetorRecadCont; }

// TRR and IMP are kept as given. Any other code, REF included, is replaced by GAS or DIS depending
// on the query below.
QString GetTextoCategoriaRecad(const QString& codigo)
{
    if (codigo == u"TRR")
        return TextoCategoria("TRR");
    if (codigo == u"IMP")
        return TextoCategoria("IMP");
    TFBQuery q(ClaCon->FPri->GetConnection());
    // Counts the headers whose annex is 9M, 10M or 11M and whose month is "102025" or "112025"
    // (mmyyyy). A count of 3, for example, gives "GAS ..." and a count of 0 gives "DIS ...".
    q.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM TBHEADER H WHERE H.ANEXO IN (:ANEXO09, :ANEXO10, :ANEXO11) "
                          "AND H.MESANO IN (:MESANO10, :MESANO11)"),
           {{QStringLiteral("ANEXO09"), QStringLiteral("9M")},
            {QStringLiteral("ANEXO10"), QStringLiteral("10M")},
            {QStringLiteral("ANEXO11"), QStringLiteral("11M")},
            {QStringLiteral("MESANO10"), QStringLiteral("102025")},
            {QStringLiteral("MESANO11"), QStringLiteral("112025")}});
    return TextoCategoria(q.FieldByName(QStringLiteral("QTD")).AsInteger() > 0 ? "GAS" : "DIS");
}

// Exact, case-sensitive match on the code alone; LeContribuinteRecad passes the first three
// characters of the category text.
QString GetCodigoCategoriaRecad(const QString& codigo)
{
    for (const TCategoriaRecad& c : ArrayOfCategoriaRecad)
        if (codigo == QLatin1String(c.Codigo))
            return QLatin1String(c.Numero);
    return {};
}

void CarregaRecadCTB(TVirtualTable& tabela)
{
    Carrega(tabela, QStringLiteral("SELECT * FROM TBRECADCTB "), VetorRecadCTB);
}

void CarregaRecadCont(TVirtualTable& tabela)
{
    Carrega(tabela, QStringLiteral("SELECT * FROM TBRECADCONT "), VetorRecadCont);
}

bool GravaRecadCont(TVirtualTable& contatos)
{
    return EmTransacao([&contatos](TFBSQL& sql) { InsereContatos(sql, contatos); });
}

// TBRECADCTB is cleared before the single insert, so it keeps at most the one row given. The
// registration and the contacts are committed together or not at all.
bool GravaRecadastro(const TListaParams& registro, TVirtualTable& contatos)
{
    return EmTransacao([&](TFBSQL& sql) {
        sql.Execute(QStringLiteral("DELETE FROM TBRECADCTB"));
        sql.Execute(SQLInsertRecadCTB, registro);
        InsereContatos(sql, contatos);
    });
}

TContribuinte LeContribuinteRecad()
{
    TContribuinte c;
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBRECADCTB "));
    q.First();
    // Fixed identifier type for the CNPJ-based body.
    c.FtipoIdentificador = 2;
    c.FidContribuinte = Campo(q, "CNPJ");
    c.FinscricaoEstadual = Campo(q, "IE");
    c.FregistroANP = Campo(q, "REGANP");
    c.FrazaoSocial = Campo(q, "RAZSOCIAL");
    c.Femail = Campo(q, "EMAIL");
    c.Ftelefone = Campo(q, "FONE");
    // The three parts are joined after trimming. For example, "Rua A", "10" and an empty
    // complement give "Rua A, 10 " with a trailing blank.
    c.Flogradouro = Trim(Campo(q, "ENDERECO")) + QStringLiteral(", ") + Trim(Campo(q, "NUMERO")) + u' ' +
                    Trim(Campo(q, "COMPLEMENTO"));
    c.Fbairro = Campo(q, "BAIRRO");
    c.Fcidade = Campo(q, "MUNICIPIO");
    c.Fuf = Campo(q, "UF");
    c.Fcep = Campo(q, "CEP");
    // For example, "GAS DISTRIBUIDOR..." gives "GAS", then "5", then 5. An empty or unknown
    // category gives an empty string, which toInt turns into 0.
    c.Fcategoria = GetCodigoCategoriaRecad(Campo(q, "CATEGORIA").left(3)).toInt();

    // Reuses the same query object for the contacts. Each contact is appended in CPF, NOME, CARGO,
    // EMAIL, FONE order.
    q.Open(QStringLiteral("SELECT * FROM TBRECADCONT"));
    for (q.First(); !q.Eof(); q.Next())
        c.FlistContatos.append(
            {Campo(q, "CPF"), Campo(q, "NOME"), Campo(q, "CARGO"), Campo(q, "EMAIL"), Campo(q, "FONE")});
    return c;
}

bool EnviarRecadastro()
{
    // both servers must be known before anything is sent
    if (LoginUser().GetURLToken().isEmpty()) {
        AvisaEnderecoNaoConfigurado(QStringLiteral("Identidade"));
        return false;
    }
    if (LoginUser().GetURLRecad().isEmpty()) {
        AvisaEnderecoNaoConfigurado(QStringLiteral("Recadastro"));
        return false;
    }

    // The saved data is read while the hourglass is on and before authentication, so a database
    // error propagates before any request is made.
    Ampulheta(true);
    auto restaura = qScopeGuard([] { Ampulheta(false); });
    const TContribuinte contribuinte = LeContribuinteRecad();
    TMyRESTLogin login;
    TMyRESTCTB cadastro;
    if (!login.GetAutentica() || login.appPass().FToken.isEmpty()) {
        // The guard is dismissed and the hourglass turned off by hand, so the cursor is normal
        // while the message box is open. The guard still restores it if anything above throws.
        restaura.dismiss();
        Ampulheta(false);
        MsgErro(QStringLiteral("Erro de autenticação com o servidor"));
        return false;
    }
    cadastro.SetappPass(login.appPass());
    cadastro.Setctb(contribuinte);
    // The login's credentials and the body are handed over first; the send happens only here.
    const bool ok = cadastro.PostCTB();
    restaura.dismiss();
    Ampulheta(false);
    if (ok)
        MsgInformacao(QStringLiteral("Cadastro realizado com sucesso!"));
    else
        MsgErro(QStringLiteral("Erro ao enviar pro servidor: ") + cadastro.responseServer());
    return ok;
}
