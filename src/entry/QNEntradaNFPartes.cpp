/*
 * Handles entry of GLP and GLGN invoices under registers 41 and 42, where a total quantity is
 * split into parts. Each part carries its own quantity, operation value, ICMS, ST base and ST
 * ICMS. Colunas pairs each stored column with its field, so Carrega, Limpa and Valores all walk
 * the same list in the same order, and register 42 extends it with the GLP part. OK checks the
 * line, then the period, then the TIPOINF choice, then the register's VerificaPartes, and finally
 * saves by key and starts a new invoice. Register 41 keys by invoice and stores a fixed product;
 * register 42 adds the product, limited to two codes, to the key.
 */
#include "QNEntradaNFPartes.h"

#include "QNClaCon.h"
#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

#include <algorithm>
#include <cmath>

namespace {

// Invoice models this form accepts, passed as the first argument of the TEntradaNF constructor.
const QStringList Modelos = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("22"),
                             QStringLiteral("55")};
// Freight choices passed to the base form as its freight list.
const QStringList Fretes = {QStringLiteral("1 - Emitente"), QStringLiteral("2 - Destinatário")};

}  // namespace

TEntradaNFPartes::TEntradaNFPartes(TClaApiFDB* banco) : TEntradaNF(Modelos, Fretes, banco) {}

QStringList TEntradaNFPartes::ItensTipoInf()
{
    return {QStringLiteral("Informações complementares"), QStringLiteral("Quadro Cálculo do Imposto")};
}

bool TEntradaNFPartes::Excede(double a, double b, double tolerancia)
{
    // The noise term lets differences at the edge of the tolerance pass. For example, with a
    // tolerance of 0.001, 10.0015 exceeds 10 but 10.001 does not.
    const double ruido = 1e-12 * std::max({std::fabs(a), std::fabs(b), 1.0});
    return a - b > tolerancia + ruido;
}

QList<std::pair<QString, TCampoNumero*>> TEntradaNFPartes::Colunas() const
{
    // The const_cast lets a const method hand out writable field pointers, which Limpa and Carrega
    // write through.
    auto* self = const_cast<TEntradaNFPartes*>(this);
    return {{QStringLiteral("QTD"), &self->CEQtd},           {QStringLiteral("QTDN"), &self->CEQtdn},
            {QStringLiteral("QTDI"), &self->CEQtdi},         {QStringLiteral("VLROPEN"), &self->CEVlrOpen},
            {QStringLiteral("VLRICMSN"), &self->CEVlrIcmsn}, {QStringLiteral("VLROPEI"), &self->CEVlrOpei},
            {QStringLiteral("VLRICMSI"), &self->CEVlrIcmsi}, {QStringLiteral("VLRBCSTN"), &self->CEVlrBCSTn},
            {QStringLiteral("VLRICMSSTN"), &self->CEVlrIcmsSTn}, {QStringLiteral("VLRBCSTI"), &self->CEVlrBCSTi},
            {QStringLiteral("VLRICMSSTI"), &self->CEVlrIcmsSTi}};
}

TListaParams TEntradaNFPartes::Valores() const
{
    TListaParams v = ValoresCabecalho();
    for (const auto& [coluna, campo] : Colunas())
        v.append({coluna, campo->Valor});
    // TIPOINF is appended after the column values; an unset choice is stored as 0.
    v.append({QStringLiteral("TIPOINF"), qMax(RadioGroupTipoInf.Indice, 0)});
    return v;
}

TListaParams TEntradaNFPartes::ChaveNota() const
{
    QDate data;
    DataEmissao(data);
    return {{QStringLiteral("MODELO"), EditModelo.Texto},
            {QStringLiteral("SERIE"), EditSerie.Texto},
            {QStringLiteral("NUMNF"), EditNumNF.Texto},
            {QStringLiteral("CNPJ"), EditCNPJ.Texto},
            {QStringLiteral("DTEMISSAO"), data}};
}

// Deletion matches on model, series, number and CNPJ only, without the date or the product.
TListaParams TEntradaNFPartes::ChaveExclusao() const
{
    return {{QStringLiteral("MODELO"), EditModelo.Texto},
            {QStringLiteral("SERIE"), EditSerie.Texto},
            {QStringLiteral("NUMNF"), EditNumNF.Texto},
            {QStringLiteral("CNPJ"), EditCNPJ.Texto}};
}

TListaParams TEntradaNFPartes::ChaveEscolhida(const TKeyNF& k) const
{
    return {{QStringLiteral("MODELO"), k.Modelo},
            {QStringLiteral("SERIE"), k.Serie},
            {QStringLiteral("NUMNF"), k.NumNF},
            {QStringLiteral("CNPJ"), k.CNPJ},
            {QStringLiteral("DTEMISSAO"), QDateFromDateTime(k.DTEmissao)},
            {QStringLiteral("PRODUTO"), k.Produto}};
}

void TEntradaNFPartes::Limpa()
{
    TEntradaNF::Limpa();
    RadioGroupTipoInf.Indice = -1;
    for (const auto& [coluna, campo] : Colunas())
        campo->Valor = 0;
    RotulosGLGN();
}

// The GLGN captions are enabled only for an entry. AposCFOP and Limpa re-evaluate this after the
// CFOP changes or the form clears.
void TEntradaNFPartes::RotulosGLGN() { LabelQtdn.Habilitado = LabelQtdi.Habilitado = IsEntrada(); }

void TEntradaNFPartes::AposCFOP() { RotulosGLGN(); }

void TEntradaNFPartes::Carrega(const TDataSet& q)
{
    CarregaCabecalho(q);
    for (const auto& [coluna, campo] : Colunas())
        campo->Valor = q.FieldByName(coluna).AsFloat();
    const int tipo = q.FieldByName(QStringLiteral("TIPOINF")).AsInteger();
    // A stored choice outside the list becomes -1, so OK asks for it again.
    RadioGroupTipoInf.Indice = tipo >= 0 && tipo < RadioGroupTipoInf.Itens.size() ? tipo : -1;
}

void TEntradaNFPartes::SaidasPartes(const std::function<void()>& produto)
{
    SaidasChave();
    SaidasCFOP();
    SaidasTransportador();
    // The register's product check, if any, is placed between the carrier and the quantity,
    // matching the order of the bands.
    if (produto)
        produto();
    Saida(CEQtd, [this] { return QtdValida(); });
    Saida(RadioGroupTipoInf, [this] { return TipoInfValido(); }, {}, {&ButtonLocalizar});
}

bool TEntradaNFPartes::QtdValida() { return CEQtd.Valor != 0 || Recusa(QStringLiteral("Quantidade requerida!")); }

bool TEntradaNFPartes::TipoInfValido()
{
    return RadioGroupTipoInf.Indice >= 0 ||
           Recusa(QStringLiteral("Valores Base de Cálculo e ICMS-ST obtidos da NF requerido"));
}

void TEntradaNFPartes::OK()
{
    if (!VerificaLinha(nullptr, CEQtd))
        return;
    if (!VerificaPeriodo())
        return;
    // The choice is required here as well as on leaving, because OK can be pressed without leaving
    // the field.
    if (RadioGroupTipoInf.Indice < 0) {
        Recusa(RadioGroupTipoInf,
               QStringLiteral("Marcação do campo \"Valores Base de Cálculo e ICMS-ST obtidos da NF\" requerido."));
        return;
    }
    if (!VerificaPartes())
        return;
    // IE and UF travel in a separate list from the row values.
    GravaPorChave(Banco(), Tabela(), Chave(), Valores(),
                  {{QStringLiteral("IE"), EditIE.Texto}, {QStringLiteral("UF"), EditUF.Texto}});
    NovaNF();
}

void TEntradaNFPartes::Localizar()
{
    if (!MostraBusca(true))
        return;
    // A chosen key with no row leaves the form as it was.
    if (!LeChave(FQry, Tabela(), ChaveEscolhida(VarGlobal.KeyNF))) {
        FQry.Close();
        return;
    }
    Carrega(FQry);
    FQry.Close();
    ExisteNF = true;
    RotulosGLGN();
    // A loaded line is shown as item 1. AposLocalizar then lets register 42 fill its product
    // caption.
    NumItem = 1;
    EscreveItem();
    HabilitaChave(false);
    ButtonLocalizar.Habilitado = false;
    ButtonExcluir.Habilitado = true;
    AposLocalizar();
    Foca(CEQtd);
}

// ---------------------------------------------------------------- register 41

TEntradaNF41::TEntradaNF41(TClaApiFDB* banco) : TEntradaNFPartes(banco)
{
    SaidasPartes();
}

TListaParams TEntradaNF41::Chave() const { return ChaveNota(); }

TListaParams TEntradaNF41::ChaveEscolhida(const TKeyNF& k) const
{
    TListaParams chave = TEntradaNFPartes::ChaveEscolhida(k);
    // A row of register 41 is always saved with product 22450, so its key leaves the product out.
    chave.removeLast();  // every row is of 22450
    return chave;
}

TListaParams TEntradaNF41::Valores() const
{
    return TListaParams {{QStringLiteral("PRODUTO"), QStringLiteral("22450")}} + TEntradaNFPartes::Valores();
}

bool TEntradaNF41::VerificaPartes()
{
    // At least one GLGN quantity must be positive.
    if (CEQtdn.Valor <= 0 && CEQtdi.Valor <= 0)
        return Recusa(CEQtd, QStringLiteral("Favor preencher uma quantidade de GLGNn ou GLGNi."));
    // only a sum of the parts above the total is refused
    if (Excede(CEQtdn.Valor + CEQtdi.Valor, CEQtd.Valor, 0.001))
        return Recusa(CEQtd, QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi."));
    return true;
}

// ---------------------------------------------------------------- register 42

TEntradaNF42::TEntradaNF42(TClaApiFDB* banco, TClaApiFDB* tabelas)
    : TEntradaNFPartes(banco), FTabelas(tabelas ? tabelas : ClaCon->FGST)
{
    // The product is checked on leaving, before the quantity.
    SaidasPartes([this] { Saida(EditProduto, [this] { return ProdutoValido(); }, {}, {&ButtonNovaNF}); });
}

QList<std::pair<QString, TCampoNumero*>> TEntradaNF42::Colunas() const
{
    auto* self = const_cast<TEntradaNF42*>(this);
    return TEntradaNFPartes::Colunas() + QList<std::pair<QString, TCampoNumero*>> {
        {QStringLiteral("QTDP"), &self->CEQtdP},           {QStringLiteral("VLRPARTIDA"), &self->CEVlrPartida},
        {QStringLiteral("VLROPEP"), &self->CEVlrOpeP},     {QStringLiteral("VLRICMSP"), &self->CEVlrIcmsP},
        {QStringLiteral("VLRBCSTP"), &self->CEVlrBCSTp},   {QStringLiteral("VLRICMSSTP"), &self->CEVlrIcmsSTp}};
}

TListaParams TEntradaNF42::Chave() const
{
    return ChaveNota() + TListaParams {{QStringLiteral("PRODUTO"), EditProduto.Texto}};
}

void TEntradaNF42::Limpa()
{
    TEntradaNFPartes::Limpa();
    EditProduto.Texto.clear();
    LabelDescProd.Texto.clear();
}

void TEntradaNF42::Carrega(const TDataSet& q)
{
    TEntradaNFPartes::Carrega(q);
    EditProduto.Texto = Trim(q.FieldByName(QStringLiteral("PRODUTO")).AsString());
}

bool TEntradaNF42::ProdutoValido()
{
    const QString codigo = Trim(EditProduto.Texto);
    // Only these two codes are accepted, after trimming. The caption is set here, since
    // ProdutoValido has no after-step of its own.
    if (codigo == QLatin1String("22500"))
        LabelDescProd.Texto = QStringLiteral("GLP/GLN (até 13 kg)");
    else if (codigo == QLatin1String("22501"))
        LabelDescProd.Texto = QStringLiteral("GLP/GLN (outros)");
    else {
        MsgErro(QStringLiteral("Código deve ser: \r22500 -> GLP/GLN (até 13 kg)\r22501 -> GLP/GLN (outros)"));
        return false;
    }
    return true;
}

// A stored line gets its caption from the product table read through FTabelas.
void TEntradaNF42::AposLocalizar() { LabelDescProd.Texto = DescricaoPRDPV(*FTabelas, EditProduto.Texto); }

bool TEntradaNF42::VerificaPartes()
{
    if (CEQtdP.Valor <= 0 && CEQtdn.Valor <= 0 && CEQtdi.Valor <= 0)
        return Recusa(CEQtdP, QStringLiteral("Favor preencher uma quantidade de GLP ou GLGNn ou GLGNi."));
    // the total must equal the sum of the parts, on both sides
    const double soma = CEQtdP.Valor + CEQtdn.Valor + CEQtdi.Valor;
    // The sum must match the total in both directions. For example, total 100 with parts summing
    // to 99.998 is refused, because the total exceeds the sum by 0.002.
    if (Excede(soma, CEQtd.Valor, 0.001) || Excede(CEQtd.Valor, soma, 0.001))
        return Recusa(CEQtd,
                      QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLP + GLGNn + GLGNi."));
    return true;
}
