/*
 * Builds the month's opening stocks for the monophasic run, split into fossil part A and biofuel
 * part B with their ICMS. Execute checks every listed product except GPN against its supplier
 * breakdown. CalcularEstoque then fills EstIni[i] for each MyReg[i] from LerParte reads of TBEST.
 * Finally LerFornecedores appends supplier rows to RegEstFornec for products with a nonzero
 * opening quantity. Products with a SegundoCodigo combine the stocks and breakdowns of both codes.
 */
#include "QNGetEstM.h"

#include "QNClaTab.h"
#include "QNClaVal.h"
#include "QNContextoGeracao.h"
#include "QNGetEstA.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <algorithm>

namespace {

// v over a and b in proportion; 0 and 0 unless (a + b) x v > 0.
void Proporcional(double v, double a, double b, double& va, double& vb)
{
    va = 0;
    vb = 0;
    if ((a + b) * v > 0) {
        // Example: v 100, a 80, b 20 gives va 80 and vb 20.
        va = v * a / (a + b);
        vb = v * b / (a + b);
    }
}

} // namespace

TClaGetEstM::TClaGetEstM(TContextoGeracao& ctx) : FCtx(ctx), FData(QDateFromDateTime(ctx.GerarVar.DataIni)) {}

QString TClaGetEstM::SegundoCodigo(const QString& produto)
{
    if (produto == QLatin1String("DSL"))
        return QStringLiteral("BXD");
    if (produto == QLatin1String("GSL"))
        return QStringLiteral("GSC");
    if (produto == QLatin1String("GSP"))
        return QStringLiteral("GCP");
    return {};
}

bool TClaGetEstM::Execute()
{
    TGerarVar& g = FCtx.GerarVar;
    // Empty product codes and GPN skip the check, and the first mismatch ends the run before any
    // stock is computed.
    for (const TMyReg& r : g.MyReg)
        if (!r.Produto.isEmpty() && r.Produto != QLatin1String("GPN")
            && !ConfereDistribuicaoFornecedores(FCtx.Pri, r.Produto, FData))
            return false;
    for (int i = 0; i < int(g.MyReg.size()); ++i)
        if (!CalcularEstoque(i))
            return false;
    for (int i = 0; i < int(g.MyReg.size()); ++i) {
        const QString& produto = g.MyReg[size_t(i)].Produto;
        if (g.EstIni[size_t(i)].Qtd != 0 && produto != QLatin1String("GPN"))
            LerFornecedores(produto);
    }
    return true;
}

TClaGetEstM::TParte TClaGetEstM::LerParte(const QString& codigo)
{
    TParte p;
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT QTD, VLRICMS FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
           {{QStringLiteral("PRODUTO"), codigo}, {QStringLiteral("DATA"), FData}});
    // A missing row leaves Q and V at 0, and CalcQtdABSigla still derives A and B from that Q for
    // the code at the run's start date.
    if (!q.IsEmpty()) {
        p.Q = q.Fields(0).AsFloat();
        p.V = q.Fields(1).AsFloat();
    }
    q.Close();
    TClaVal::CalcQtdABSigla(codigo, FCtx.GerarVar.DataIni, p.Q, p.A, p.B, &FCtx.Tab());
    return p;
}

bool TClaGetEstM::CalcularEstoque(int i)
{
    TGerarVar& g = FCtx.GerarVar;
    const TMyReg& r = g.MyReg[size_t(i)];
    const QString& produto = r.Produto;
    TRegEstIni& e = g.EstIni[size_t(i)];
    // The entry is reset first, so every early return leaves zeros in the fields not set below.
    e = TRegEstIni {};
    if (produto.isEmpty())
        return true;

    // GPN is all part A, quantity and ICMS alike.
    if (produto == QLatin1String("GPN")) {
        const TParte p = LerParte(produto);
        e.Qtd = p.Q;
        e.QtdA = p.Q;
        e.VlrIcms = p.V;
        e.VlrIcmsA = p.V;
        return true;
    }
    // DSM and GSV have no second code, so their own A and B split the ICMS proportionally.
    if (produto == QLatin1String("DSM") || produto == QLatin1String("GSV")) {
        const TParte p = LerParte(produto);
        e.Qtd = p.Q;
        e.QtdA = p.A;
        e.QtdB = p.B;
        e.VlrIcms = p.V;
        Proporcional(p.V, p.A, p.B, e.VlrIcmsA, e.VlrIcmsB);
        return true;
    }
    const QString segundo = SegundoCodigo(produto);
    // A product without a split rule keeps a zero stock and fails only when it had entries, exits
    // or client operations.
    if (segundo.isEmpty()) {
        if (r.QtdEnt > 0 || r.QtdSai > 0 || r.QtdOpeCli > 0) {
            MsgInformacao(QStringLiteral("Produto: ") + GetDescProduto(produto)
                          + QStringLiteral("\r\rFavor digitar o estoque inicial."));
            return false;
        }
        return true;
    }

    // Quantities and ICMS of the product and its second code are summed. The ICMS parts are split
    // per code and then added.
    const TParte p1 = LerParte(produto);
    const TParte p2 = LerParte(segundo);
    e.Qtd = p1.Q + p2.Q;
    e.QtdA = p1.A + p2.A;
    e.QtdB = p1.B + p2.B;
    e.VlrIcms = p1.V + p2.V;
    double va1 = 0, vb1 = 0, va2 = 0, vb2 = 0;
    if (produto == QLatin1String("DSL")) {
        // the biodiesel added to pure diesel weighs 0.3333 of its volume
        const double peso = p1.A + 0.3333 * p1.B;
        if (p1.V > 0 && peso != 0) {
            va1 = p1.V * p1.A / peso;
            vb1 = p1.V * 0.3333 * p1.B / peso;
        }
    } else {
        Proporcional(p1.V, p1.A, p1.B, va1, vb1);
    }
    Proporcional(p2.V, p2.A, p2.B, va2, vb2);
    e.VlrIcmsA = va1 + va2;
    e.VlrIcmsB = vb1 + vb2;
    return true;
}

void TClaGetEstM::LerFornecedores(const QString& produto)
{
    {
        TFBQuery q(FCtx.Pri.GetConnection());
        q.Open(QStringLiteral("SELECT FIRST 1 QTD FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
               {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DATA"), FData}});
        // A missing breakdown only shows a box; the reading goes on and Execute still answers
        // true.
        const bool vazio = q.IsEmpty();
        q.Close();
        if (vazio)
            MsgInformacao(QStringLiteral("Produto: ") + produto + u' ' + GetDescProduto(produto)
                          + QStringLiteral("\r\rFavor digitar os estoques iniciais por Fornecedor"));
    }
    SomarFornecedores(produto);
    const QString segundo = SegundoCodigo(produto);
    // The second code's rows keep their own Produto, so they stay apart from the first code's rows
    // in RegEstFornec.
    if (!segundo.isEmpty())
        SomarFornecedores(segundo);
}

void TClaGetEstM::SomarFornecedores(const QString& codigo)
{
    std::vector<TRegEstFornec>& lista = FCtx.GerarVar.RegEstFornec;
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT CNPJFORNEC, IEFORNEC, UFFORNEC, TIPOICMS, QTD FROM TBESTFO "
                          "WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
           {{QStringLiteral("PRODUTO"), codigo}, {QStringLiteral("DATA"), FData}});
    for (; !q.Eof(); q.Next()) {
        TRegEstFornec f;
        f.CNPJ = q.Fields(0).AsString();
        f.IE = q.Fields(1).AsString();
        f.UF = q.Fields(2).AsString();
        f.Produto = codigo;
        f.TipoIcms = q.Fields(3).AsString();
        f.Qtd = q.Fields(4).AsFloat();
        // Rows merge only when CNPJ, IE, UF, product code and ICMS type all match. The quantity is
        // added to the match; a new key is appended.
        auto it = std::find_if(lista.begin(), lista.end(), [&f](const TRegEstFornec& e) {
            return e.CNPJ == f.CNPJ && e.IE == f.IE && e.UF == f.UF && e.Produto == f.Produto
                   && e.TipoIcms == f.TipoIcms;
        });
        if (it != lista.end())
            it->Qtd += f.Qtd;
        else
            lista.push_back(f);
    }
    q.Close();
}
