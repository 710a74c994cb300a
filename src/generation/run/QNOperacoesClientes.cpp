/*
 * Fetches a month's client operations from the server, stores them in the work database, then
 * downloads the tables and marks the reading date. Each reply item holds a comma-separated line
 * whose field 0 names its kind. The Operacoes table maps each kind to a target table and, column
 * by column, to a field or a fixed value. GravarOperacoesClientes turns each kind into one
 * prepared insert inside a single transaction.
 */
#include "QNOperacoesClientes.h"

#include "QNClaCon.h"
#include "QNClaParser.h"
#include "QNClaPath.h"
#include "QNContextoGeracao.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNPacoteTabela.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaLogin.h"
#include "TFBComando.h"
#include "TMyXML.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Where a column's value comes from.
enum class TFonte {
    Texto,       // the line's field
    Numero,      // the line's field, "." or "," as decimal sign, empty as 0
    NaoNegativo, // as Numero, 0 when negative
    Fixo,        // the record's fixed text
    Zero,
};

struct TColunaOC {
    const char* Nome;
    TFonte Fonte;
    // Not used by the Fixo and Zero sources.
    int Campo = -1;  // field of the line, numbered from 0 (the kind)
};

// A kind of operation line and the row it makes. Every row begins with
// MESANO, CNPJ, IE, UF: the month and the informant that declared it.
struct TDefOperacao {
    // Compared case-sensitively with field 0 of the line; a kind not listed here is skipped.
    const char* Tipo;
    const char* Tabela;
    // The text stored in Fixo columns, empty for kinds that have none.
    const char* Fixo;
    std::initializer_list<TColunaOC> Colunas;
};

// The AEA and B00 kinds share TBOCPR and the same field layout; only the PRODUTO each fixes tells
// their rows apart. The order of Colunas sets the insert's column order, not the field order:
// VLRICMSBIO (field 10) comes before fields 8 and 9.
const TDefOperacao Operacoes[] = {
    {"OPECLI", "TBOC", "",
     {{"UFDEST", TFonte::Texto, 1},
      {"PRODUTO", TFonte::Texto, 2},
      {"QTD", TFonte::Numero, 3},
      {"QTDGASA", TFonte::Numero, 4},
      {"VLRMED", TFonte::Numero, 5},
      {"VLRBCST", TFonte::Numero, 6},
      {"ALIQICMS", TFonte::Numero, 7},
      {"VLRICMSBIO", TFonte::Numero, 10},
      {"VLRICMSCOB", TFonte::NaoNegativo, 8},
      {"VLRICMSDEV", TFonte::NaoNegativo, 9}}},
    // field 2, the CNPJ of the line, is not kept
    {"OPECLI3M", "TBOCM", "",
     {{"UFDEST", TFonte::Texto, 1},
      {"PRODUTO", TFonte::Texto, 3},
      {"QTD", TFonte::Numero, 4},
      {"QTDA", TFonte::Numero, 5},
      {"ALIQADREM", TFonte::Zero},
      {"VLRICMSA", TFonte::Numero, 6},
      {"QTDB", TFonte::Numero, 7},
      {"VLRICMSB", TFonte::Numero, 8},
      {"VLRICMSREP", TFonte::Numero, 9}}},
    {"OPECLIAEA", "TBOCPR", "AEA",
     {{"PRODUTO", TFonte::Fixo},
      {"UFORIGEM", TFonte::Texto, 1},
      {"CNPJPR", TFonte::Texto, 2},
      {"UFEMITENTE", TFonte::Texto, 7},
      {"QTD", TFonte::Numero, 3},
      {"VLRBC", TFonte::Numero, 4},
      {"ALIQICMS", TFonte::NaoNegativo, 5},
      {"VLRICMS", TFonte::NaoNegativo, 6}}},
    {"OPECLIB00", "TBOCPR", "B00",
     {{"PRODUTO", TFonte::Fixo},
      {"UFORIGEM", TFonte::Texto, 1},
      {"CNPJPR", TFonte::Texto, 2},
      {"UFEMITENTE", TFonte::Texto, 7},
      {"QTD", TFonte::Numero, 3},
      {"VLRBC", TFonte::Numero, 4},
      {"ALIQICMS", TFonte::NaoNegativo, 5},
      {"VLRICMS", TFonte::NaoNegativo, 6}}},
};

// Every table a kind writes to; the month's rows are deleted from each one before storing.
const char* const TabelasOperacoes[] = {"TBOC", "TBOCM", "TBOCPR"};

const TDefOperacao* DefOperacao(const QString& tipo)
{
    for (const TDefOperacao& d : Operacoes)
        if (tipo == QLatin1String(d.Tipo))
            return &d;
    return nullptr;
}

QString TextoInsert(const TDefOperacao& d)
{
    QStringList colunas = {QStringLiteral("MESANO"), QStringLiteral("CNPJ"), QStringLiteral("IE"), QStringLiteral("UF")};
    for (const TColunaOC& c : d.Colunas)
        colunas << QLatin1String(c.Nome);
    QStringList parametros;
    for (const QString& c : colunas)
        parametros << u':' + c;
    // The parameters carry the column names, which PreencheLinha relies on. For OPECLIAEA the text
    // is "INSERT INTO TBOCPR (MESANO, CNPJ, IE, UF, PRODUTO, UFORIGEM, ...) VALUES (:MESANO,
    // :CNPJ, :IE, :UF, :PRODUTO, :UFORIGEM, ...)".
    return QStringLiteral("INSERT INTO ") + QLatin1String(d.Tabela) + QStringLiteral(" (") +
           colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) +
           u')';
}

void PreencheLinha(TFBSQL& sql, const TDefOperacao& d, const TRecOC& oc, const TClaParser& linha)
{
    sql.ParamByName(QStringLiteral("MESANO")).SetAsString(oc.mesano);
    sql.ParamByName(QStringLiteral("CNPJ")).SetAsString(oc.cnpj);
    sql.ParamByName(QStringLiteral("IE")).SetAsString(oc.ie);
    sql.ParamByName(QStringLiteral("UF")).SetAsString(oc.uf);
    for (const TColunaOC& c : d.Colunas) {
        TParametro& p = sql.ParamByName(QLatin1String(c.Nome));
        switch (c.Fonte) {
        case TFonte::Texto: p.SetAsString(linha.GetString(c.Campo)); break;
        case TFonte::Numero: p.SetAsFloat(linha.GetDouble(c.Campo)); break;
        case TFonte::NaoNegativo: {
            const double v = linha.GetDouble(c.Campo);
            // Example: a field of -3.5 stores 0, and 12.0 stores 12.0.
            p.SetAsFloat(v < 0 ? 0.0 : v);
            break;
        }
        case TFonte::Fixo: p.SetAsString(QLatin1String(d.Fixo)); break;
        case TFonte::Zero: p.SetAsFloat(0); break;
        }
    }
}

// A receiving transfer window and the reply read with the servlet's status.
bool PedeServlet(TServlet servlet, const TDadosServlet& dados, TMyXML& xml)
{
    const QString nome = NomeServlet(servlet);
    // The status is read only when the transfer succeeded.
    return ExecutaServlet(nome, ConsultaServlet(servlet, dados)) && xml.GetStatus(nome);
}

} // namespace

int GravarOperacoesClientes(TClaApiFDB& banco, const TMyXML& xml, const QString& mesAno)
{
    TFBConexao* con = banco.GetConnection();
    // The deletes and inserts share this transaction, and an exception from any statement leaves
    // before the commit is reached.
    TFBTransacao tra(con);
    tra.StartTransaction();
    // The month's rows are deleted even when the reply brings none, so the tables then hold
    // nothing for that month.
    for (const char* t : TabelasOperacoes) {
        TFBSQL apaga(con);
        apaga.SetTransaction(&tra);
        apaga.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE MESANO = :MESANO"),
                      {{QStringLiteral("MESANO"), mesAno}});
    }
    // one prepared statement per kind
    std::vector<std::unique_ptr<TFBSQL>> inserts;
    for (const TDefOperacao& d : Operacoes) {
        inserts.push_back(std::make_unique<TFBSQL>(con));
        inserts.back()->SetTransaction(&tra);
        inserts.back()->SetSQL(TextoInsert(d));
        inserts.back()->Prepare();
    }

    QSet<QString> vistas;
    TClaParser linha;
    int gravadas = 0;
    for (int i = 0; i < xml.OC.size(); ++i) {
        const TRecOC& oc = xml.OC[i];
        // an item of another month is not stored and does not hide a later one
        if (oc.mesano != mesAno)
            continue;
        // Duplicates are found by the whole line, case-folded: "OPECLI,SP,..." and "opecli,sp,..."
        // are stored once, and the first one wins.
        const QString chave = oc.script.toCaseFolded();
        if (vistas.contains(chave))
            continue;
        vistas.insert(chave);
        linha.ParseString(oc.script, u',');
        const TDefOperacao* d = DefOperacao(linha.GetString(0));
        // A line of an unknown kind is still marked as seen and is not counted.
        if (!d)
            continue;
        // inserts was filled in the order of Operacoes, so the definition's index there selects
        // its prepared statement.
        TFBSQL& sql = *inserts[d - Operacoes];
        try {
            PreencheLinha(sql, *d, oc, linha);
            sql.Execute();
        } catch (const Exception& e) {
            // Example: a failure on the third of ten items reads "Operação 3 de 10 (<cnpj>): ",
            // then the line and, after a carriage return, the database's message.
            throw Exception(QStringLiteral("Operação %1 de %2 (%3): ").arg(i + 1).arg(xml.OC.size()).arg(oc.cnpj) +
                            oc.script + u'\r' + e.Message());
        }
        ++gravadas;
    }
    tra.Commit();
    // Counts stored rows only: lines of other months, duplicates and unknown kinds are left out.
    return gravadas;
}

bool TEtapasServidorCTB::ReceberOperacoesClientes(TContextoGeracao& ctx)
{
    if (!ExecutaLogin())
        return false;
    const QString mes = ctx.GerarVar.MesAno;
    TDadosServlet dados;
    dados.MesAno = mes;
    {
        // Reading and storing a reply of many operations take their time:
        // once the transfer window closes, the status line says so.
        ctx.Status(QStringLiteral("Atualizando operações de clientes ..."));
        const auto limpa = qScopeGuard([&ctx] { ctx.Status(QString()); });
        // A reply that is not OK, or that cannot be read whole, stops the run:
        // the month must not be computed without its client operations.
        TMyXML xml;
        if (!PedeServlet(TServlet::ContribConsulta, dados, xml) || !xml.GetData() || !xml.GetOC())
            return false;
        try {
            GravarOperacoesClientes(ctx.Pri, xml, mes);
        } catch (const Exception& e) {
            // The status line is cleared here rather than left to the guard, so it does not show
            // the step's text while the box waits.
            ctx.Status(QString());
            MsgErro(QStringLiteral("Erro ao gravar as operações de clientes do mês:\r") + e.Message() +
                    QStringLiteral("\r\rAs operações de clientes do mês ficaram como estavam.\r"
                                   "A geração dos anexos será encerrada."));
            return false;
        }
        // The server's date and time go into the run context and, on the interface thread, into
        // the globals the window reads; DTAtuTabela also takes the server date.
        ctx.DTServidor = xml.Data;
        ctx.HoraServidor = xml.Hora;
        ChamaNaThreadDaInterface([&xml] {
            VarGlobal.DTServidor = xml.Data;
            VarGlobal.HoraServidor = xml.Hora;
            VarGlobal.DTAtuTabela = xml.Data;
        });
    }
    // The tables are downloaded only after the operations were stored. The reading date is updated
    // for the same month only after both, and that request's result is the step's result.
    if (!BaixaTabelas())
        return false;
    TMyXML xml;
    return PedeServlet(TServlet::ContribAtualizaDataLeitura, dados, xml);
}

bool TEtapasServidorCTB::ImportaTabelas(TContextoGeracao& ctx)
{
    // The run context's table database when it is set, else the connection's FGST.
    TClaApiFDB* gst = ctx.GST ? ctx.GST : ClaCon->FGST;
    gst->Close();
    const bool ok = ::ImportaTabelas();
    // The database is reopened only if its file exists after the import, and otherwise stays
    // closed; the import's result is returned either way.
    if (QFileInfo::exists(TClaPath::GetFileNameBcoGST()))
        gst->ConectaBanco(TClaPath::GetFileNameBcoGST());
    return ok;
}
