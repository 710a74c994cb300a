#pragma once
// Month work area of a generation run (GerarVar): the month, its date bounds,
// the products of the family being generated and the totals per product, per
// state and per supplier that the movement and stock readers accumulate and
// the annex generators read and complete.
//
// One TGerarVar lives in the run context (QNContextoGeracao.h); readers and
// generators of both families reach it as Ctx.GerarVar. InicializarVariaveis
// resets it before the ad-valorem runner and again before the monophasic one;
// what it does not reset keeps its value for the whole run (see there).
//
// Per-product arrays follow the fixed order of ProdutosFixos (index 0..9,
// IndiceProdutoFixo); per-state arrays the order of ArrayOfUF (0..27, "EX"
// last). MyReg holds the family's own list, up to twelve products: find a
// product's record with IndiceMyReg.

#include "QNListaForCli.h"
#include "QNVar.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The fixed product order of the per-product and per-state arrays.
inline constexpr std::array<const char*, 10> ProdutosFixos = {"DSL", "S10", "DSM", "GSL", "GSP",
                                                             "GSV", "GLP", "OCB", "QAV", "QRS"};
// Index of a product in ProdutosFixos; -1 for any other code.
int IndiceProdutoFixo(const QString& produto);

// One product of the family being generated. Qtd quantity; QtdA and QtdB the
// two parts of a quantity (ad-valorem: QtdA the pure fuel of the blended
// products; QtdB monophasic only); VIA and VIB the ICMS of the parts
// (monophasic only); VBCST the tax-substitution base; VMed an average value.
struct TMyReg {
    QString Produto;    // product code
    QString Descricao;  // code, blank, description
    // opening stock at DataIni; QtdEITransf the part received by transfer
    double QtdEI = 0, QtdAEI = 0, QtdBEI = 0, VIAEI = 0, VIBEI = 0, VMedEI = 0, VBCSTEI = 0, QtdEITransf = 0;
    // entries of the month; VBCSTEntDev the base of returned entries
    double QtdEnt = 0, QtdAEnt = 0, QtdBEnt = 0, VIAEnt = 0, VIBEnt = 0, VBCSTEnt = 0, VBCSTEntDev = 0;
    // volume correction of the entries (VIACV and VIBCV stay 0)
    double QtdCV = 0, QtdACV = 0, QtdBCV = 0, VIACV = 0, VIBCV = 0;
    // available: opening stock + entries + correction; MedPond the weighted base per unit
    double QtdTotDis = 0, QtdATotDis = 0, QtdBTotDis = 0, VIATotDis = 0, VIBTotDis = 0, VBCSTotDis = 0, MedPond = 0;
    // returned entries
    double QtdEntDev = 0, QtdAEntDev = 0, QtdBEntDev = 0, VIAEntDev = 0, VIBEntDev = 0;
    // available + returned entries
    double QtdTotEnt = 0, QtdATotEnt = 0, QtdBTotEnt = 0, VIATotEnt = 0, VIBTotEnt = 0;
    // exits of the month
    double QtdSai = 0, QtdASai = 0, QtdBSai = 0, VIASai = 0, VIBSai = 0;
    // returned exits
    double QtdSaiDev = 0, QtdASaiDev = 0, QtdBSaiDev = 0, VIASaiDev = 0, VIBSaiDev = 0;
    // exits + returned exits
    double QtdTotSai = 0, QtdATotSai = 0, QtdBTotSai = 0, VIATotSai = 0, VIBTotSai = 0;
    // stock loss and gain of the month
    double QtdPerda = 0, QtdAPerda = 0, QtdBPerda = 0, VIAPerda = 0, VIBPerda = 0;
    double QtdGanho = 0, QtdAGanho = 0, QtdBGanho = 0, VIAGanho = 0, VIBGanho = 0;
    // closing stock at DataFim, the next month's opening stock
    double QtdEF = 0, QtdAEF = 0, QtdBEF = 0, VIAEF = 0, VIBEF = 0, VBCSTEF = 0, VMedEF = 0;
    // entries from suppliers of the categories REF, IMP, FOR and CPQ
    double QtdEntRef = 0, QtdAEntRef = 0, QtdBEntRef = 0, VIAEntRef = 0, VIBEntRef = 0;
    // quantity of the month's client operations
    double QtdOpeCli = 0;
};

// Opening stock of one product, as the stock readers load it.
struct TRegEstIni {
    double Qtd = 0, QtdA = 0, QtdB = 0, QtdTransf = 0, VlrBCST = 0, VlrIcms = 0, VlrIcmsA = 0, VlrIcmsB = 0;
};

// One product in one state.
struct TRegProd {
    double Qtd = 0, QtdA = 0, QtdB = 0;  // exits to the state
    double QtdEntDev = 0, QtdAEntDev = 0, QtdBEntDev = 0, VlrIAEntDev = 0, VlrIBEntDev = 0;  // returned entries
    double QtdSaiDev = 0, QtdASaiDev = 0, QtdBSaiDev = 0, VlrIASaiDev = 0, VlrIBSaiDev = 0;  // returned exits
    double IcmsDev = 0, IcmsCobCli = 0, IcmsDevCli = 0;  // annex II: owed to the state, charged of, owed to clients
    double QtdOCSub = 0, QtdAOCSub = 0, QtdBOCSub = 0;   // client operations to subtract
    double QtdOCAdd = 0, QtdAOCAdd = 0, QtdBOCAdd = 0;   // client operations to add
    double VlrIcmsA = 0, VlrIcmsAOCSub = 0, VlrIcmsB = 0, VlrIcmsBOCSub = 0;
};

// Exits and returns of one state, one TRegProd per product in the fixed order.
struct TMyRegSaiUF {
    QString UF;
    std::array<TRegProd, 10> Produtos;
};

struct TRegEntOC {
    double Qtd = 0, QtdA = 0, QtdB = 0;
};

// Client-operation quantities entered for a state. Nothing fills this table:
// after the reset every UF is empty and every quantity 0.
struct TMyRegEntOCUF {
    QString UF;
    std::array<TRegEntOC, 10> Produtos;
};

struct TQtdPartes {
    double Qtd = 0, QtdA = 0, QtdB = 0;
};

// Exits of one product by kind of destination: transfer, recipient and
// informant both distributors, any other recipient.
struct TRegSaiTipo {
    TQtdPartes TRA, CON, OUT;
};

// Opening stock of one product bought from one supplier.
struct TRegEstFornec {
    QString CNPJ, IE, UF, Produto, TipoIcms;
    double Qtd = 0, QtdA = 0, QtdB = 0, Valor = 0;
};

// GNRE of one state as annex III draws on it.
struct TRegGNREUF {
    QString UF;
    QString sIDAnexo;  // the last instance that drew on the state's balance
    double VlrRec = 0;
    double Saldo = 0;
};

struct TGerarVar {
    QStringList ProdutosA;  // ad-valorem family of the month, in order
    QStringList ProdutosM;  // monophasic family of the month, in order
    std::array<TMyReg, 12> MyReg;
    std::array<TRegEstIni, 12> EstIni;
    std::array<TMyRegSaiUF, 28> MyRegSaiUF;
    std::array<TMyRegEntOCUF, 28> MyRegEntOCUF;
    std::array<TRegSaiTipo, 10> SaiTipo;
    TDateTime DataIni = 0;  // opening-stock date: the previous month's last day, 00:00
    TDateTime DataFim = 0;  // the month's last day, 23:59:59.999
    QString MesAno;         // mmyyyy
    bool TemMovGLN = false;  // no writer: stays false
    bool TemMovGPN = false;  // no writer: stays false
    bool ExisteOC = false;    // the month has client operations in TBOCM
    bool ExisteOCPR = false;  // the month has rows in TBOCPR
    std::array<bool, 10> TemSaida {};
    std::array<bool, 10> TemOC {};
    std::array<double, 4> TotaisA3 {};
    TSelRegForCli SelRegRefBase;
    TSelRegForCli SelRegForCli;
    std::array<TRegGNREUF, 28> GNREUF;
    std::vector<TRegEstFornec> RegEstFornec;
    double PropP = 0, PropN = 0, PropI = 0;  // 0 to 100
    // Clients and suppliers of the informant, built before the runners and
    // freed after them.
    std::unique_ptr<TListaForCli> ListaForCli;

    // The record of a product of the family's list; -1 when it has none.
    int IndiceMyReg(const QString& produto) const;
};

// Resets the work area for a family ("A" ad-valorem, any other text
// monophasic) and a month: MesAno; MyReg and EstIni zeroed, then Produto and
// Descricao of the family's products in list order; RegEstFornec emptied;
// SelRegRefBase and SelRegForCli cleared; MyRegSaiUF, MyRegEntOCUF and SaiTipo
// zeroed, the UF of each MyRegSaiUF set from ArrayOfUF. Nothing else changes:
// DataIni, DataFim, the flags, TotaisA3, GNREUF and the gas proportions keep
// their values (the run zeroes PropP, PropN, PropI once at its start).
void InicializarVariaveis(TGerarVar& gerarVar, const QString& familia, const QString& mesAno);
