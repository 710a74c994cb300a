/*
 * Answers dated lookups of one value from five reference tables, keyed by product and, for three
 * of them, by state. Consulta sends each getter either to Periodos or to ConsultaData. Periodos
 * reads every row of a key once into FMemoria and then picks the day in memory. ConsultaData runs
 * a one-row SELECT for each date. Both build their SQL with SQLConsulta, cut their arguments with
 * Argumento and reuse the statements that Prepara creates lazily, one per table in FLeituras and
 * one in FConsultas. InicializaQNClaTab and FinalizaQNClaTab create and free the global ClaTab.
 */
#include "QNClaTab.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

// Null until InicializaQNClaTab runs, and null again after FinalizaQNClaTab.
TClaTab* ClaTab = nullptr;

namespace {

// Width the text arguments are compared in. No reference column is that
// wide, so a longer argument matches nothing.
constexpr int TamArgumento = 255;

// The table, the column read and whether the table has UF, in TTabela order.
struct TDefConsulta {
    const char* Tabela;
    const char* Coluna;
    bool TemUF;
};

// Indexed directly by TTabela, so entry k must describe table k. A new table needs an enum value
// and an entry at the same position here.
constexpr TDefConsulta Consultas[] = {
    {"TBPMPF", "VALOR", true},    {"TBALIQUOTA", "ALIQUOTA", true}, {"TBPAEAC", "PERCAEAC", false},
    {"TBPBX", "PERCBX", false},   {"TBREDUCAOBC", "REDUCAO", true},
};

// The SELECT of a table's rows for a product (and state); with a date, the
// latest row valid on it (:DATA bounds both inclusive); without, every row,
// latest DTINICIO first. %1 is the width of the text arguments.
QString SQLConsulta(const TDefConsulta& d, bool comData)
{
    // With a date, only the value is selected and FIRST 1 keeps the latest valid row. Without a
    // date, the bounds come first, so Periodos reads them as fields 0 and 1 and the value as field
    // 2.
    QString sql = QStringLiteral("SELECT ") + QLatin1String(comData ? "FIRST 1 " : "DTINICIO, DTFIM, ")
                  + QLatin1String(d.Coluna) + QStringLiteral(" FROM ") + QLatin1String(d.Tabela)
                  + QStringLiteral(" WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(%1))");
    if (d.TemUF)
        sql += QStringLiteral(" AND UF = CAST(:UF AS VARCHAR(%1))");
    if (comData)
        sql += QStringLiteral(" AND DTINICIO <= :DATA AND DTFIM >= :DATA");
    // arg replaces every %1. For example, TBPBX without a date gives "SELECT DTINICIO, DTFIM,
    // PERCBX FROM TBPBX WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(255)) ORDER BY DTINICIO DESC".
    return sql.arg(TamArgumento) + QStringLiteral(" ORDER BY DTINICIO DESC");
}


// The argument as compared: the collation ignores trailing blanks, so they
// are dropped; false when it cannot equal any column value.
bool Argumento(const QString& valor, QString& comparado)
{
    qsizetype n = valor.size();
    // Only spaces are dropped, and only at the end: "GSL  " becomes "GSL", while "  GSL" stays as
    // it is.
    while (n > 0 && valor.at(n - 1) == u' ')
        --n;
    // The length is checked after trimming, so 250 characters followed by trailing spaces still
    // pass.
    if (n > TamArgumento)
        return false;
    comparado = valor.left(n);
    return true;
}

}  // namespace

// memoriza fixes the path for the object's whole life: remembered rows when true, a SELECT per
// date when false.
TClaTab::TClaTab(TClaApiFDB* banco, bool memoriza) : FBanco(banco), FMemoriza(memoriza) {}

TClaTab::~TClaTab()
{
    // The statements go before the connection link.
    for (auto* lista : {&FConsultas, &FLeituras})
        for (auto& q : *lista)
            q.reset();
}

TClaApiFDB* TClaTab::Banco() const
{
    // An explicit database wins. Otherwise ClaCon is looked up on every call, so it may be set
    // after construction.
    if (FBanco)
        return FBanco;
    if (!ClaCon)
        throw EDatabaseError(QStringLiteral("Banco de dados de tabelas não definido"));
    return ClaCon->FGST;
}

void TClaTab::AoDesconectar()
{
    // The statements are kept but unprepared, so Prepara prepares them again on their next use.
    // The remembered rows are dropped, so the next lookup of each key reads the table again.
    for (auto* lista : {&FConsultas, &FLeituras})
        for (auto& q : *lista)
            if (q)
                q->UnPrepare();
    FMemoria.clear();
}

// Has the same effect as a disconnection, without touching the connection itself.
void TClaTab::Reinicia() { AoDesconectar(); }

TFBQuery& TClaTab::Prepara(std::unique_ptr<TFBQuery>& q, const QString& sql)
{
    // The query is created on first use, with the connection current at that moment. The SQL is
    // set only here, so a slot keeps the text it was first built with.
    if (!q) {
        q = std::make_unique<TFBQuery>(Connection());
        q->SetSQL(sql);
    }
    // Closing first lets the same statement be opened again after an earlier read.
    q->Close();
    // Prepares again after AoDesconectar has unprepared the statement, without building a new
    // query.
    if (!q->Prepared())
        q->Prepare();
    return *q;
}

TClaTab::TResposta TClaTab::Consulta(TTabela tabela, const QString& produto, const QString& uf, TDateTime data)
{
    // Follows the database's connection: a new one drops what was kept.
    TFBConexao* conexao = Banco()->GetConnection();
    // Every statement created so far is moved to the new connection. Those not yet created take it
    // from Connection() in Prepara.
    if (conexao != Connection()) {
        SetConnection(conexao);
        for (auto* lista : {&FConsultas, &FLeituras})
            for (auto& q : *lista)
                if (q)
                    q->SetConnection(conexao);
    }
    // Only the day counts; the time of the emission is ignored on both paths.
    const QDate dia = QDateFromDateTime(data);
    if (!FMemoriza)
        return ConsultaData(tabela, produto, uf, dia);
    const qint64 juliano = dia.toJulianDay();
    TResposta r;
    // Periods arrive latest DTINICIO first, so the first one that contains the day gives the same
    // answer as the dated SELECT. For example, rows [100, 500] = 10 and [300, 500] = 12 are listed
    // second-row first, so day 350 gets 12.
    for (const TPeriodo& p : Periodos(tabela, produto, uf)) {
        if (p.Inicio <= juliano && p.Fim >= juliano) {
            r.Achou = true;
            r.Valor = p.Valor;
            break;
        }
    }
    // When no period covers the day, Achou stays false and Valor stays 0, and the getters return
    // that 0.
    return r;
}

const std::vector<TClaTab::TPeriodo>& TClaTab::Periodos(TTabela tabela, const QString& produto, const QString& uf)
{
    const TDefConsulta& d = Consultas[tabela];
    // Tables without UF leave the state out of the key, so every state shares one entry.
    const TChave chave {tabela, produto, d.TemUF ? uf : QString()};
    if (const auto it = FMemoria.find(chave); it != FMemoria.end())
        return it->second;
    // The entry is created before reading. A key with no rows, or whose arguments cannot match, is
    // remembered as empty and not queried again.
    std::vector<TPeriodo>& periodos = FMemoria[chave];
    QString prod, sigla;
    // uf is checked even for tables without UF; the getters of those tables pass an empty one.
    if (!Argumento(produto, prod) || !Argumento(uf, sigla))
        return periodos;
    TFBQuery& q = Prepara(FLeituras[tabela], SQLConsulta(d, false));
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsString(prod);
    if (d.TemUF)
        q.ParamByName(QStringLiteral("UF")).SetAsString(sigla);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        // a row without bounds is valid on no date, as in the SELECT
        if (q.Fields(0).IsNull() || q.Fields(1).IsNull())
            continue;
        // Bounds are kept as Julian day numbers, so Consulta compares plain integers.
        periodos.push_back({q.Fields(0).AsDate().toJulianDay(), q.Fields(1).AsDate().toJulianDay(), q.Fields(2).AsFloat()});
    }
    q.Close();
    // The reference points into FMemoria. std::map entries do not move when others are inserted,
    // so it stays valid until the map is cleared.
    return periodos;
}

TClaTab::TResposta TClaTab::ConsultaData(TTabela tabela, const QString& produto, const QString& uf, const QDate& dia)
{
    TResposta r;
    QString prod, sigla;
    // Same argument rule as Periodos: an argument that cannot match gives "not found" without
    // running any query.
    if (!Argumento(produto, prod) || !Argumento(uf, sigla))
        return r;
    const TDefConsulta& d = Consultas[tabela];
    TFBQuery& q = Prepara(FConsultas[tabela], SQLConsulta(d, true));
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsString(prod);
    if (d.TemUF)
        q.ParamByName(QStringLiteral("UF")).SetAsString(sigla);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(dia);
    q.Open();
    // IsEmpty is enough because FIRST 1 returns at most the latest row.
    if (!q.IsEmpty()) {
        r.Achou = true;
        r.Valor = q.Fields(0).AsFloat();
    }
    q.Close();
    return r;
}

double TClaTab::GetPMPF(const QString& produto, const QString& uf, TDateTime dtemissao)
{
    return Consulta(tPMPF, produto, uf, dtemissao).Valor;
}

QString TClaTab::GetTipoVlrPartida(TDateTime dtemissao, const QString& prodnf, const QString& uf)
{
    // The invoice product is trimmed before GetGrupoProduto maps it to a group.
    QString grupo = GetGrupoProduto(Trim(prodnf));
    if (grupo == QLatin1String("BD2") || grupo == QLatin1String("B00"))
        grupo = QStringLiteral("DSL");
    // The result depends on Achou, not on the value, so a TBPMPF row with VALOR 0 still gives
    // "PMPF".
    return Consulta(tPMPF, grupo, uf, dtemissao).Achou ? QStringLiteral("PMPF") : QStringLiteral("MVA");
}

double TClaTab::GetAliquotaInterna(const QString& uf, const QString& produto, TDateTime dtemissao)
{
    return Consulta(tAliquota, produto, uf, dtemissao).Valor;
}

double TClaTab::GetPercAEAC(const QString& produto, TDateTime dtemissao)
{
    return Consulta(tPAEAC, produto, QString(), dtemissao).Valor;
}

double TClaTab::GetPercBX(const QString& produto, TDateTime dtemissao)
{
    return Consulta(tPBX, produto, QString(), dtemissao).Valor;
}

double TClaTab::GetRedBC(const QString& produto, const QString& uf, TDateTime dtemissao)
{
    return Consulta(tRedBC, produto, uf, dtemissao).Valor;
}

double TClaTab::GetQtdGasA(const QString& prodnf, double qtd, TDateTime dtemissao)
{
    // The codes are compared exactly as given, with no trimming. For example, 1000 with PERCAEAC
    // 27 gives 1000 * (1 - 0.27) = 730. With no row the share is 0 and qtd comes back unchanged.
    if (prodnf == QLatin1String("62154") || prodnf == QLatin1String("62155"))
        return qtd * (1 - GetPercAEAC(QStringLiteral("GSL"), dtemissao) / 100);
    if (prodnf == QLatin1String("62456"))
        return qtd * (1 - GetPercAEAC(QStringLiteral("GSP"), dtemissao) / 100);
    return qtd;
}

double TClaTab::GetQtdDiesel(const QString& prodnf, double qtd, TDateTime dtemissao)
{
    if (prodnf == QLatin1String("64475") || prodnf == QLatin1String("64440"))
        return qtd * (1 - GetPercBX(QStringLiteral("DSL"), dtemissao) / 100);
    if (prodnf == QLatin1String("64491") || prodnf == QLatin1String("64483"))
        return qtd * (1 - GetPercBX(QStringLiteral("S10"), dtemissao) / 100);
    return qtd;
}

void InicializaQNClaTab()
{
    // A second call keeps the first instance. That instance reads ClaCon->FGST and remembers rows.
    if (!ClaTab)
        ClaTab = new TClaTab;
}

void FinalizaQNClaTab()
{
    // delete on a null pointer does nothing, so finalization may run without initialization.
    delete ClaTab;
    ClaTab = nullptr;
}
