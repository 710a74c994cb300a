/*
 * Checks and loads the month's opening stocks for the ad-valorem run, stopping at the first
 * problem after one message box. Execute first has ConferirEstoques compare each checked group's
 * TBEST stock with its TBESTFO breakdown. LerEstoqueInicial then fills GerarVar.EstIni in MyReg
 * order. Finally the breakdown rows of every product with a nonzero opening quantity, GPN
 * excepted, are appended to GerarVar.RegEstFornec, and diesel also folds in the scaled B02 and BXD
 * breakdowns as DSL rows.
 */
#include "QNGetEstA.h"

#include "QNClaTab.h"
#include "QNContextoGeracao.h"
#include "QNGetMovReg40.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <cstdlib>

namespace {

// Groups whose stock is not compared with its breakdown by supplier.
bool SemConferencia(const QString& grupo) { return TextoEm(grupo, {"AEA", "GSC", "BXD", "GLN", "GPN", "B00"}); }

// Tolerance of the comparison, in thousandths of the unit.
constexpr qint64 Tolerancia = 50;

} // namespace

// FData is the date part of the run's start and the key date of every stock query below.
TClaGetEstA::TClaGetEstA(TContextoGeracao& ctx) : FCtx(ctx), FData(QDateFromDateTime(ctx.GerarVar.DataIni)) {}

bool TClaGetEstA::Execute()
{
    // The consistency check runs before anything is loaded, so a failing month leaves EstIni and
    // RegEstFornec untouched by this class.
    if (!ConferirEstoques())
        return false;
    TGerarVar& g = FCtx.GerarVar;
    for (int i = 0; i < int(g.MyReg.size()); ++i) {
        const TMyReg& r = g.MyReg[size_t(i)];
        // LerEstoqueInicial runs for every product. A missing TBEST row is an error only when the
        // product had entries, exits or client operations; otherwise its EstIni entry keeps
        // whatever it held.
        if (!LerEstoqueInicial(r.Produto, i) && (r.QtdEnt > 0 || r.QtdSai > 0 || r.QtdOpeCli > 0)) {
            MsgInformacao(QStringLiteral("Produto: ") + GetDescProduto(r.Produto)
                          + QStringLiteral("\r\rFavor digitar o estoque inicial."));
            return false;
        }
    }
    TFBQuery q(FCtx.Pri.GetConnection());
    for (int i = 0; i < int(g.MyReg.size()); ++i) {
        const QString produto = g.MyReg[size_t(i)].Produto;
        // EstIni[i] is indexed in step with MyReg[i]. Products with zero opening quantity, and
        // GPN, need no supplier breakdown.
        if (g.EstIni[size_t(i)].Qtd == 0 || produto == QLatin1String("GPN"))
            continue;
        q.Open(QStringLiteral("SELECT TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, UFFORNEC FROM TBESTFO "
                              "WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
               {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DATA"), FData}});
        // A stocked product with no breakdown rows stops the run, and rows already pushed for
        // earlier products stay in RegEstFornec.
        if (q.IsEmpty()) {
            q.Close();
            MsgInformacao(QStringLiteral("Produto: ") + produto + u' ' + GetDescProduto(produto)
                          + QStringLiteral("\r\rFavor digitar os estoques iniciais por Fornecedor"));
            return false;
        }
        for (; !q.Eof(); q.Next()) {
            TRegEstFornec e;
            e.Produto = produto;
            e.TipoIcms = q.Fields(0).AsString();
            e.Qtd = q.Fields(1).AsFloat();
            e.CNPJ = q.Fields(2).AsString();
            e.IE = q.Fields(3).AsString();
            e.UF = q.Fields(4).AsString();
            g.RegEstFornec.push_back(e);
        }
        q.Close();
        // DSL's own rows are already in the list here, so the B02 and BXD rows can merge into
        // them.
        if (produto == QLatin1String("DSL")) {
            SomarEstoqueFornecedor(QStringLiteral("B02"), FData);
            SomarEstoqueFornecedor(QStringLiteral("BXD"), FData);
        }
    }
    return true;
}

bool ConfereDistribuicaoFornecedores(TClaApiFDB& banco, const QString& produto, const QDate& data)
{
    TFBQuery q(banco.GetConnection());
    const TListaParams chave {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DATA"), data}};
    // exact thousandths: the tolerance holds the same on both sides
    q.Open(QStringLiteral("SELECT QTD FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"), chave);
    // A missing TBEST row counts as stock 0, which the estoque > 0 test below never rejects.
    const qint64 estoque = q.IsEmpty() ? 0 : q.Fields(0).AsEscalado(3);
    q.Close();
    q.Open(QStringLiteral("SELECT QTD FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"), chave);
    qint64 soma = 0;
    for (; !q.Eof(); q.Next())
        soma += q.Fields(0).AsEscalado(3);
    q.Close();
    // Worked case: stock 10.000 is 10000 and a breakdown of 9.940 sums to 9940, so the difference
    // of 60 exceeds 50 and the box shows 0.060. At 9.960 the difference is 40 and passes.
    const qint64 diferenca = std::llabs(estoque - soma);
    if (estoque > 0 && diferenca > Tolerancia) {
        MsgInformacao(QStringLiteral("Produto: ") + GetDescProduto(produto) + QStringLiteral("\r\rValores divergentes em: ")
                      + FormataQuantidade(double(diferenca) / 1000) + QStringLiteral("\r\rQuantidade em Estoque = ")
                      + FormataQuantidade(double(estoque) / 1000)
                      + QStringLiteral("\r\rSoma da distribuição por Fornecedor = ")
                      + FormataQuantidade(double(soma) / 1000));
        return false;
    }
    return true;
}

bool TClaGetEstA::ConferirEstoques()
{
    // Only the first element of each ArrayOfGrupoProduto entry, the group code, is used, and the
    // loop stops at the first mismatch.
    for (const auto& grupoProduto : ArrayOfGrupoProduto) {
        const QString grupo = QLatin1String(grupoProduto[0]);
        if (!SemConferencia(grupo) && !ConfereDistribuicaoFornecedores(FCtx.Pri, grupo, FData))
            return false;
    }
    return true;
}

bool TClaGetEstA::LerEstoqueInicial(const QString& produto, int i)
{
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT QTD, QTDTRANSF, VLRBCST FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
           {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DATA"), FData}});
    const bool achou = !q.IsEmpty();
    if (achou) {
        TRegEstIni& e = FCtx.GerarVar.EstIni[size_t(i)];
        e.Qtd = q.Fields(0).AsFloat();
        // Part A equals the whole quantity for gasoline or diesel and is 0 for every other
        // product.
        e.QtdA = IsGasolinaOuDiesel(produto) ? e.Qtd : 0;
        e.QtdTransf = q.Fields(1).AsFloat();
        e.VlrBCST = q.Fields(2).AsFloat();
    }
    q.Close();
    return achou;
}

void TClaGetEstA::SomarEstoqueFornecedor(const QString& origem, const QDate& data)
{
    // B02 rows are scaled by 0.98 and BXD rows by 1 minus the table's BX percentage at the date;
    // for example, 12 percent gives 0.88.
    const double fator = origem == QLatin1String("B02")
                             ? 0.98
                             : 1 - FCtx.Tab().GetPercBX(QStringLiteral("BXD"), DateTimeFromQDate(data)) / 100;
    std::vector<TRegEstFornec>& lista = FCtx.GerarVar.RegEstFornec;
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, UFFORNEC FROM TBESTFO "
                          "WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
           {{QStringLiteral("PRODUTO"), origem}, {QStringLiteral("DATA"), data}});
    for (; !q.Eof(); q.Next()) {
        const QString tipo = q.Fields(0).AsString();
        const double qtd = q.Fields(1).AsFloat() * fator;
        const QString cnpj = q.Fields(2).AsString();
        const QString ie = q.Fields(3).AsString();
        const QString uf = q.Fields(4).AsString();
        // A row merges into a DSL entry with the same ICMS type, CNPJ, IE and UF, and its Valor is
        // reset to 0. Either way the source code is dropped, so B02 and BXD quantities appear only
        // under DSL.
        auto it = std::find_if(lista.begin(), lista.end(), [&](const TRegEstFornec& e) {
            return e.TipoIcms == tipo && e.CNPJ == cnpj && e.IE == ie && e.UF == uf && e.Produto == QLatin1String("DSL");
        });
        if (it != lista.end()) {
            it->Qtd += qtd;
            it->Valor = 0;
        } else {
            TRegEstFornec e;
            e.Produto = QStringLiteral("DSL");
            e.TipoIcms = tipo;
            e.CNPJ = cnpj;
            e.IE = ie;
            e.UF = uf;
            e.Qtd = qtd;
            lista.push_back(e);
        }
    }
    q.Close();
}
