#include "QNClaTab.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

TClaTab* ClaTab = nullptr;

namespace {

// The column read and the statement of each table, in TTabela order.
struct TDefConsulta {
    const char* Coluna;
    const char* SQL;
};

// %1 is the width of the text arguments; :DATA bounds are both inclusive.
constexpr TDefConsulta Consultas[] = {
    {"VALOR", "SELECT FIRST 1 VALOR FROM TBPMPF "
              "WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(%1)) AND UF = CAST(:UF AS VARCHAR(%1)) "
              "AND DTINICIO <= :DATA AND DTFIM >= :DATA ORDER BY DTINICIO DESC"},
    {"ALIQUOTA", "SELECT FIRST 1 ALIQUOTA FROM TBALIQUOTA "
                 "WHERE UF = CAST(:UF AS VARCHAR(%1)) AND PRODUTO = CAST(:PRODUTO AS VARCHAR(%1)) "
                 "AND DTINICIO <= :DATA AND DTFIM >= :DATA ORDER BY DTINICIO DESC"},
    {"PERCAEAC", "SELECT FIRST 1 PERCAEAC FROM TBPAEAC "
                 "WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(%1)) "
                 "AND DTINICIO <= :DATA AND DTFIM >= :DATA ORDER BY DTINICIO DESC"},
    {"PERCBX", "SELECT FIRST 1 PERCBX FROM TBPBX "
               "WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(%1)) "
               "AND DTINICIO <= :DATA AND DTFIM >= :DATA ORDER BY DTINICIO DESC"},
    {"REDUCAO", "SELECT FIRST 1 REDUCAO FROM TBREDUCAOBC "
                "WHERE PRODUTO = CAST(:PRODUTO AS VARCHAR(%1)) AND UF = CAST(:UF AS VARCHAR(%1)) "
                "AND DTINICIO <= :DATA AND DTFIM >= :DATA ORDER BY DTINICIO DESC"},
};

// Width the text arguments are compared in. No reference column is that
// wide, so a longer argument matches nothing.
constexpr int TamArgumento = 255;

// The argument as compared: the collation ignores trailing blanks, so they
// are dropped; false when it cannot equal any column value.
bool Argumento(const QString& valor, QString& comparado)
{
    qsizetype n = valor.size();
    while (n > 0 && valor.at(n - 1) == u' ')
        --n;
    if (n > TamArgumento)
        return false;
    comparado = valor.left(n);
    return true;
}

}  // namespace

TClaTab::TClaTab(TClaApiFDB* banco) : FBanco(banco)
{
    for (int i = 0; i < QtdTabelas; ++i) {
        FConsultas[i] = std::make_unique<TFBQuery>();
        FConsultas[i]->SetSQL(QString::fromLatin1(Consultas[i].SQL).arg(TamArgumento));
    }
}

TClaTab::~TClaTab()
{
    // The statements go before the connection link.
    for (auto& q : FConsultas)
        q.reset();
}

TClaApiFDB* TClaTab::Banco() const
{
    if (FBanco)
        return FBanco;
    if (!ClaCon)
        throw EDatabaseError(QStringLiteral("Banco de dados de tabelas não definido"));
    return ClaCon->FGST;
}

void TClaTab::AoDesconectar()
{
    for (auto& q : FConsultas)
        if (q)
            q->UnPrepare();
    FMemoria.clear();
}

void TClaTab::Reinicia() { AoDesconectar(); }

TClaTab::TResposta TClaTab::Consulta(TTabela tabela, const QString& produto, const QString& uf, TDateTime data)
{
    // Follows the database's connection: a new one drops what was kept.
    TFBConexao* conexao = Banco()->GetConnection();
    if (conexao != Connection()) {
        SetConnection(conexao);
        for (auto& q : FConsultas)
            q->SetConnection(conexao);
    }

    const QDate dia = QDateFromDateTime(data);
    const TChave chave{tabela, produto, uf, dia.toJulianDay()};
    if (const auto it = FMemoria.find(chave); it != FMemoria.end())
        return it->second;

    TResposta r;
    QString prod, sigla;
    if (!Argumento(produto, prod) || !Argumento(uf, sigla)) {
        FMemoria.emplace(chave, r);
        return r;
    }
    TFBQuery& q = *FConsultas[tabela];
    q.Close();
    if (!q.Prepared())
        q.Prepare();
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsString(prod);
    if (TParametro* p = q.Params().FindParam(QStringLiteral("UF")))
        p->SetAsString(sigla);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(dia);
    q.Open();
    if (!q.IsEmpty()) {
        r.Achou = true;
        r.Valor = q.FieldByName(QString::fromLatin1(Consultas[tabela].Coluna)).AsFloat();
    }
    q.Close();
    FMemoria.emplace(chave, r);
    return r;
}

double TClaTab::GetPMPF(const QString& produto, const QString& uf, TDateTime dtemissao)
{
    return Consulta(tPMPF, produto, uf, dtemissao).Valor;
}

QString TClaTab::GetTipoVlrPartida(TDateTime dtemissao, const QString& prodnf, const QString& uf)
{
    QString grupo = GetGrupoProduto(Trim(prodnf));
    if (grupo == QLatin1String("BD2") || grupo == QLatin1String("B00"))
        grupo = QStringLiteral("DSL");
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
    if (!ClaTab)
        ClaTab = new TClaTab;
}

void FinalizaQNClaTab()
{
    delete ClaTab;
    ClaTab = nullptr;
}
