/*
 * Drives the register 40 invoice form, one fuel product line at a time, on top of the shared
 * invoice engine. The constructor wires each field's check on leaving in the window's order.
 * Leaving the product looks the line up: a stored line is loaded and its key locked, otherwise the
 * values are zeroed. The Regra routines open or close the product value, pure quantity and ST
 * fields from the product, the CFOP, an importer counterpart and an interstate MVA partida.
 * FCFOPDosValores records the CFOP the values on screen belong to; Limpa, Carrega and AposCFOP
 * keep it, so an unchanged CFOP never clears them.
 */
#include "QNEntradaNF40.h"

#include "QNCFOP.h"
#include "QNClaCon.h"
#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

namespace {

// The models the model field takes, passed to the shared engine.
const QStringList Modelos = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("22"),
                             QStringLiteral("55"), QStringLiteral("59"), QStringLiteral("65")};
// IndiceTipoFrete picks item 0 for a stored code "1" and item 1 for any other.
const QStringList Fretes = {QStringLiteral("1 - Emitente"), QStringLiteral("2 - Destinatário")};

// The product code ProdutoValido refuses on this form.
const QString GLN = QStringLiteral("22450");

// Exact comparison with no trimming, so callers trim first; an empty list gives false.
bool Um(const QString& produto, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (produto == QLatin1String(c))
            return true;
    return false;
}

}  // namespace

// With no tables given, FTabelas falls back to ClaCon->FGST, while FTab is built from the pointer
// as passed. The pure quantity field starts disabled.
TEntradaNF40::TEntradaNF40(TClaApiFDB* banco, TClaApiFDB* tabelas)
    : TEntradaNF(Modelos, Fretes, banco), FTabelas(tabelas ? *tabelas : *ClaCon->FGST), FTab(tabelas)
{
    CEQtdGasA.Habilitado = false;
    SaidasChave();
    SaidasCFOP();
    Saida(EditProduto, [this] { return ProdutoValido(); },
          [this](const TControleEntrada*) { return AposSairProduto(); }, {&ButtonNovaNF});
    Saida(CEQtd, [this] { return Requerido(CEQtd, "Quantidade requerida!"); });
    // Runs before the quantity's check, so the pure quantity follows each change of the quantity.
    AntesDeVerificar(CEQtd, [this] { CalculaQtdPura(); });
    Saida(CEVlrProd, [this] { return Requerido(CEVlrProd, "Valor dos produtos requerido!"); });
    SaidasTransportador();
    Saida(RadioGroupTipoInf, [this] { return TipoInfValido(); }, {}, {&ButtonLocalizar});
    Saida(CEVlrBCST, [this] { return Requerido(CEVlrBCST, "Base de Cálculo requerido!"); });
    Saida(CEVlrIcmsST, [this] { return Requerido(CEVlrIcmsST, "Valor do ICMS requerido!"); });
}

TEntradaNF40::~TEntradaNF40() = default;

// Products for which RegraST and RegraProduto close the ST fields and keep the product value open.
bool TEntradaNF40::IsAgente(const QString& produto) { return Um(produto, {"99600", "99610", "64432", "64433"}); }

// Caption of the pure quantity field; empty means the product has none, and RegraProduto then
// zeroes it. 64300 gets a caption but no computation in CalculaQtdPura; Grava copies its quantity
// instead.
QString TEntradaNF40::RotuloQtdPura(const QString& produto)
{
    if (produto == QLatin1String("62456"))
        return QStringLiteral("Qtd. Gasolina Premium");
    if (Um(produto, {"64300", "64475", "64440", "64491", "64483"}))
        return QStringLiteral("Quantidade Diesel");
    if (Um(produto, {"62154", "62155"}))
        return QStringLiteral("Qtd. Gasolina \"A\"");
    return QString();
}

// ---------------------------------------------------------------- reset and load

void TEntradaNF40::Inicia()
{
    TEntradaNF::Inicia();
    LabelDescProd.Texto.clear();
}

void TEntradaNF40::Limpa()
{
    TEntradaNF::Limpa();
    EditProduto.Habilitado = true;
    EditProduto.Texto.clear();
    RadioGroupTipoInf.Indice = -1;
    ZeraValores();
    // Cleared so that the next CFOP left counts as a change and may clear the ST values.
    FCFOPDosValores.clear();
    LabelVlrProd.Habilitado = CEVlrProd.Habilitado = true;
    for (TControleEntrada* c : std::initializer_list<TControleEntrada*> {&LabelQtdGasA, &CEQtdGasA, &RadioGroupTipoInf})
        c->Habilitado = false;
    HabilitaST(false);
}

void TEntradaNF40::ZeraValores()
{
    for (TCampoNumero* c : {&CEQtd, &CEVlrProd, &CEVlrBCST, &CEVlrIcmsST, &CEQtdGasA})
        c->Valor = 0;
}

void TEntradaNF40::HabilitaST(bool habilitado)
{
    for (TControleEntrada* c : std::initializer_list<TControleEntrada*> {&LabelVlrBCST, &LabelVlrIcmsST, &CEVlrBCST,
                                                                        &CEVlrIcmsST})
        c->Habilitado = habilitado;
}

// Never returns -1: an empty or unknown code also selects item 1, so the list is always set.
int TEntradaNF40::IndiceTipoFrete(const QString& codigo) const { return codigo == QLatin1String("1") ? 0 : 1; }

// When there is no date, DTEMISSAO goes as an invalid QDate. ChaveExclusao has no date, so Excluir
// matches the rows of that product under any date.
TListaParams TEntradaNF40::Chave() const
{
    QDate data;
    DataEmissao(data);
    return {{QStringLiteral("MODELO"), EditModelo.Texto}, {QStringLiteral("SERIE"), EditSerie.Texto},
            {QStringLiteral("NUMNF"), EditNumNF.Texto},   {QStringLiteral("CNPJ"), EditCNPJ.Texto},
            {QStringLiteral("DTEMISSAO"), data},          {QStringLiteral("PRODUTO"), EditProduto.Texto}};
}

TListaParams TEntradaNF40::ChaveExclusao() const
{
    return {{QStringLiteral("MODELO"), EditModelo.Texto}, {QStringLiteral("SERIE"), EditSerie.Texto},
            {QStringLiteral("NUMNF"), EditNumNF.Texto},   {QStringLiteral("CNPJ"), EditCNPJ.Texto},
            {QStringLiteral("PRODUTO"), EditProduto.Texto}};
}

void TEntradaNF40::Carrega(const TDataSet& q)
{
    CarregaCabecalho(q);
    EditProduto.Texto = q.FieldByName(QStringLiteral("PRODUTO")).AsString();
    CEQtd.Valor = q.FieldByName(QStringLiteral("QTD")).AsFloat();
    CEVlrProd.Valor = q.FieldByName(QStringLiteral("VLRPROD")).AsFloat();
    CEQtdGasA.Valor = q.FieldByName(QStringLiteral("QTDGASA")).AsFloat();
    CEVlrBCST.Valor = q.FieldByName(QStringLiteral("VLRBCST")).AsFloat();
    CEVlrIcmsST.Valor = q.FieldByName(QStringLiteral("VLRICMSST")).AsFloat();
    const int tipo = q.FieldByName(QStringLiteral("TIPOINF")).AsInteger();
    // A stored index outside the list leaves no item chosen; with two items, 5 gives -1.
    RadioGroupTipoInf.Indice = tipo >= 0 && tipo < RadioGroupTipoInf.Itens.size() ? tipo : -1;
    // Marks the loaded values as belonging to this CFOP, so leaving it unchanged keeps them.
    FCFOPDosValores = Trim(EditCFOP.Texto);
}

// ---------------------------------------------------------------- product

bool TEntradaNF40::ProdutoValido()
{
    // Only this code is refused here; whether the code exists is checked in AposSairProduto.
    if (Trim(EditProduto.Texto) != GLN)
        return true;
    MsgErro(QStringLiteral("Para as Notas Fiscais de GLGN deverá ser utilizada a opção GLN – Gás Liquefeito de Gás "
                           "Natural no Menu Nota Fiscal."));
    EditProduto.Texto.clear();
    LabelDescProd.Texto.clear();
    return false;
}

bool TEntradaNF40::DescreveProduto()
{
    // Empty when the code is not in TBPRDPV, and the label is then left as it was.
    const QString descricao = DescricaoPRDPV(FTabelas, EditProduto.Texto);
    if (descricao.isEmpty())
        return false;
    LabelDescProd.Texto = descricao;
    return true;
}

void TEntradaNF40::ClicaProduto() { EscolheProduto(MostraSeletorProduto, EditProduto, LabelDescProd); }

bool TEntradaNF40::AposSairProduto()
{
    // An unknown code opens the picker; when nothing is chosen both fields are cleared and the
    // exit is refused.
    if (!DescreveProduto() && !EscolheProduto(MostraSeletorProduto, EditProduto, LabelDescProd)) {
        EditProduto.Texto.clear();
        LabelDescProd.Texto.clear();
    }
    if (Trim(EditProduto.Texto).isEmpty())
        return false;
    RegraProduto();
    RegraImportador();

    // Carrega also reloads the header from the stored row, and the key bands are locked so the
    // line cannot move to another key.
    if (Procura(FQry)) {
        ExisteNF = true;
        ButtonExcluir.Habilitado = true;
        ButtonLocalizar.Habilitado = false;
        Carrega(FQry);
        HabilitaChave(false);
    } else {
        ExisteNF = false;
        ZeraValores();
        ButtonExcluir.Habilitado = false;
    }
    // Closed on both branches, so FQry is free for the next look-up.
    FQry.Close();
    // True: an importer counterpart keeps what RegraImportador set.
    RegraInterestadual(true);
    return true;
}

void TEntradaNF40::CalculaQtdPura()
{
    const QString produto = Trim(EditProduto.Texto);
    QDate dia;
    // With no date on screen the table look-up gets 0 as its date.
    const TDateTime data = DataEmissao(dia) ? DateTimeFromQDate(dia) : 0;
    // Zeroed first, so a product outside both lists stores no pure quantity.
    CEQtdGasA.Valor = 0;
    if (Um(produto, {"62154", "62155", "62456"}))
        CEQtdGasA.Valor = FTab.GetQtdGasA(produto, CEQtd.Valor, data);
    else if (Um(produto, {"64475", "64440", "64491", "64483"}))
        CEQtdGasA.Valor = FTab.GetQtdDiesel(produto, CEQtd.Valor, data);
}

bool TEntradaNF40::Requerido(const TCampoNumero& campo, const char* texto)
{
    // Passes on any nonzero value; otherwise returns what Recusa returns after showing the
    // message.
    return campo.Valor != 0 || Recusa(QString::fromUtf8(texto));
}

bool TEntradaNF40::TipoInfValido()
{
    return RadioGroupTipoInf.Indice >= 0 ||
           Recusa(QStringLiteral("Valores Base de Cálculo e ICMS-ST obtidos da NF requerido"));
}

// ---------------------------------------------------------------- rules

void TEntradaNF40::AposCFOP()
{
    const QString cfop = Trim(EditCFOP.Texto);
    // Example: values loaded under 1652 and 1652 left again keep them; changed to 5652, a non-ST
    // result clears them.
    RegraST(cfop != FCFOPDosValores);
    FCFOPDosValores = cfop;
}

void TEntradaNF40::RegraST(bool limpa)
{
    // Agent products take this path whatever the CFOP: ST closed, product value open.
    if (IsAgente(Trim(EditProduto.Texto))) {
        LabelVlrProd.Habilitado = CEVlrProd.Habilitado = true;
        RadioGroupTipoInf.Habilitado = false;
        HabilitaST(false);
        if (limpa)
            CEVlrBCST.Valor = CEVlrIcmsST.Valor = 0;
        return;
    }
    int cfop;
    // ST applies when the CFOP is digits and either an entry CFOP or exactly 6667.
    const bool st = CFOPNumero(cfop) && (IsCFOPEntrada(cfop) || cfop == 6667);
    RadioGroupTipoInf.Habilitado = st;
    HabilitaST(st);
    if (!st && limpa)
        CEVlrBCST.Valor = CEVlrIcmsST.Valor = 0;
    const QString codigo = Trim(EditCFOP.Texto);
    // Example: "5656" or "7101" closes the product value; "1652" or "6667" leaves it open.
    LabelVlrProd.Habilitado = CEVlrProd.Habilitado = !codigo.startsWith(u'5') && !codigo.startsWith(u'7');
}

void TEntradaNF40::RegraProduto()
{
    const QString produto = Trim(EditProduto.Texto);
    LabelQtdGasA.Texto = RotuloQtdPura(produto);
    if (LabelQtdGasA.Texto.isEmpty())
        CEQtdGasA.Valor = 0;
    if (IsAgente(produto)) {
        CEVlrBCST.Valor = CEVlrIcmsST.Valor = 0;
        RadioGroupTipoInf.Habilitado = false;
        HabilitaST(false);
        LabelVlrProd.Habilitado = CEVlrProd.Habilitado = true;
    }
}

// Case-sensitive prefix test on the category shown.
bool TEntradaNF40::IsImportador() const { return EditCategoria.Texto.startsWith(QLatin1String("IMP")); }

void TEntradaNF40::RegraImportador()
{
    if (!IsImportador() || !IsEntrada())
        return;
    // An entry from an importer forces item 1, locks the choice and opens the ST fields.
    RadioGroupTipoInf.Indice = 1;
    RadioGroupTipoInf.Habilitado = false;
    HabilitaST(true);
}

void TEntradaNF40::RegraInterestadual(bool soSemImportador)
{
    int cfop;
    // False skips this rule for importer counterparts.
    if (!CFOPNumero(cfop) || !IsCFOPSaidaInterestadual(cfop) || (soSemImportador && IsImportador()))
        return;
    QDate dia;
    const TDateTime data = DataEmissao(dia) ? DateTimeFromQDate(dia) : 0;
    const QString uf = Trim(EditUF.Texto);
    // Only opens the base field, never closes it: the table's type for that date, product and UF
    // must be "MVA", and the counterpart's UF must differ from the informant's.
    if (FTab.GetTipoVlrPartida(data, Trim(EditProduto.Texto), uf) == QLatin1String("MVA") &&
        uf != VarGlobal.Informante.UF)
        LabelVlrBCST.Habilitado = CEVlrBCST.Habilitado = true;
}

// ---------------------------------------------------------------- buttons

void TEntradaNF40::OK()
{
    // Field checks and steps 1 to 7, product and quantity first; the period test follows, as the
    // shared engine requires.
    if (!VerificaLinha(&EditProduto, CEQtd))
        return;
    if (!VerificaPeriodo())
        return;
    // The choice is required only while the list can be used; RegraST, RegraProduto and
    // RegraImportador decide that.
    if (RadioGroupTipoInf.Usavel() && RadioGroupTipoInf.Indice < 0) {
        Recusa(RadioGroupTipoInf,
               QStringLiteral("Marcação do campo \"Valores Base de Cálculo e ICMS-ST obtidos da NF\" requerido."));
        return;
    }
    Grava();

    ButtonNovaNF.Habilitado = true;
    ButtonExcluir.Habilitado = false;
    EditProduto.Texto.clear();
    LabelDescProd.Texto.clear();
    ZeraValores();
    for (TBanda* b : {&PanelChave, &PanelCFOP, &PanelForCli, &PanelTransportador})
        b->Habilitado = false;
    // A stored line that was updated ends the invoice; a new line moves on to the next item under
    // the same locked header.
    if (ExisteNF) {
        NovaNF();
        return;
    }
    ++NumItem;
    EscreveItem();
    EditProduto.Habilitado = true;
    Foca(EditProduto);
}

void TEntradaNF40::Grava()
{
    // For these products the pure quantity stored equals the quantity typed.
    if (Um(Trim(EditProduto.Texto), {"62006", "62448", "64300"}))
        CEQtdGasA.Valor = CEQtd.Valor;
    TListaParams valores = ValoresCabecalho();
    valores += TListaParams {{QStringLiteral("QTD"), CEQtd.Valor},
                             {QStringLiteral("VLRPROD"), CEVlrProd.Valor},
                             {QStringLiteral("QTDGASA"), CEQtdGasA.Valor},
                             {QStringLiteral("VLRBCST"), CEVlrBCST.Valor},
                             {QStringLiteral("VLRICMSST"), CEVlrIcmsST.Valor},
                             {QStringLiteral("VLRPARTIDA"), 0.0},
                             {QStringLiteral("TABALIQ"), 0.0},
                             {QStringLiteral("TABVLRBCST"), 0.0},
                             {QStringLiteral("TABICMSST"), 0.0},
                             {QStringLiteral("TIPOINF"), qMax(RadioGroupTipoInf.Indice, 0)}};
    GravaPorChave(Banco(), Tabela(), Chave(), valores,
                  {{QStringLiteral("IE"), EditIE.Texto}, {QStringLiteral("UF"), EditUF.Texto}});
}

void TEntradaNF40::Localizar()
{
    // False: the search grid opens even when the table has no row.
    if (!MostraBusca(false))
        return;
    const TKeyNF& k = VarGlobal.KeyNF;
    const bool achou = LeChave(FQry, Tabela(),
                               {{QStringLiteral("MODELO"), k.Modelo},
                                {QStringLiteral("SERIE"), k.Serie},
                                {QStringLiteral("NUMNF"), k.NumNF},
                                {QStringLiteral("CNPJ"), k.CNPJ},
                                {QStringLiteral("DTEMISSAO"), QDateFromDateTime(k.DTEmissao)},
                                {QStringLiteral("PRODUTO"), k.Produto}});
    if (!achou) {
        FQry.Close();
        return;
    }
    Limpa();
    ExisteNF = true;
    Carrega(FQry);
    FQry.Close();
    NumItem = 1;
    EscreveItem();
    // Blanks first, so an unknown code shows an empty label and not the previous text.
    LabelDescProd.Texto = QString(50, u' ');
    DescreveProduto();
    HabilitaChave(false);
    // The product is part of the key, so it stays locked on a loaded line; Excluir is enabled
    // instead.
    EditProduto.Habilitado = false;
    ButtonExcluir.Habilitado = true;
    ButtonLocalizar.Habilitado = false;
    // the line shows what is stored: the rules enable its fields, and clear
    // them only when the clerk changes the CFOP or the product
    RegraST(false);
    RegraInterestadual(false);
    Foca(CEQtd);
}
