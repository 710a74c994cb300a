/*
 * Handles entry of invoices under registers 45 and 47, one row per product line, with the shared
 * work in TEntradaNFMono and the product-specific values in its two subclasses. Checks on leaving
 * each field run in a fixed order: header bands, then the product, then the register's own fields.
 * Leaving a valid product applies its rules and loads any stored row under the key now on screen.
 * OK runs the common line check, then the register's VerificaRegistro and the DETALHE size check,
 * then joins the header, common and register columns into a single save by key. After the save a
 * new invoice starts.
 */
#include "QNEntradaNFMono.h"

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaVal.h"
#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNPercentual.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"

namespace {

// Invoice models this form accepts, passed as the first argument of the TEntradaNF constructor.
const QStringList Modelos = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("22"),
                             QStringLiteral("55"), QStringLiteral("59"), QStringLiteral("65")};

// Exact, untrimmed comparison against each listed code; callers trim the product before calling.
// An empty list gives false.
bool Um(const QString& produto, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (produto == QLatin1String(c))
            return true;
    return false;
}

// A row of a product table whose code equals the trimmed code; nullptr when none.
template <class TTabela>
const typename TTabela::value_type* LinhaProduto(const TTabela& tabela, const QString& codigo)
{
    // Linear scan; the first row whose column 0, trimmed, equals the trimmed code wins, so " 123 "
    // finds a row keyed "123".
    for (const auto& linha : tabela)
        if (Trim(QString::fromUtf8(linha[0])) == Trim(codigo))
            return &linha;
    return nullptr;
}

template <class TTabela>
QString Descricao(const TTabela& tabela, const QString& codigo)
{
    // The caption is column 2 trimmed, then " - ", then column 3. An unknown code gives an empty
    // caption.
    const auto* linha = LinhaProduto(tabela, codigo);
    return linha ? Trim(QString::fromUtf8((*linha)[2])) + QStringLiteral(" - ") + QString::fromUtf8((*linha)[3])
                 : QString();
}

}  // namespace

// The position of each item is the value saved as INFICMS: 0 or 1.
QStringList TEntradaNFMono::ItensInfIcms()
{
    return {QStringLiteral("0 - ICMS cobrado em operação anterior"), QStringLiteral("1 - ICMS cobrado na operação")};
}

QStringList TEntradaNFMono::ItensTipoFrete()
{
    QStringList itens;
    // One "code - name" entry per row of ArrayOfTipoFrete, in table order, built from its first
    // two columns.
    for (const auto& f : ArrayOfTipoFrete)
        itens << QString::fromUtf8(f[0]) + QStringLiteral(" - ") + QString::fromUtf8(f[1]);
    return itens;
}

// FTab receives the tabelas pointer as given, even nullptr. FTabelas falls back to ClaCon->FGST,
// so Tabelas() always has a database to read.
TEntradaNFMono::TEntradaNFMono(TClaApiFDB* banco, TClaApiFDB* tabelas)
    : TEntradaNF(Modelos, ItensTipoFrete(), banco), FTab(tabelas), FTabelas(tabelas ? tabelas : ClaCon->FGST)
{
}

TEntradaNFMono::~TEntradaNFMono() = default;

// The product check goes last, after key, CFOP and carrier. Leaving the product runs ProdutoValido
// first and only then AposProduto, which can load a stored row.
void TEntradaNFMono::SaidasComuns()
{
    SaidasChave();
    SaidasCFOP();
    SaidasTransportador();
    Saida(EditProduto, [this] { return ProdutoValido(); }, [this](const TControleEntrada*) { return AposProduto(); });
}

QDate TEntradaNFMono::Data() const
{
    QDate data;
    DataEmissao(data);
    return data;
}

// The product goes into the key as typed, untrimmed. The same six columns serve as the delete key
// through ChaveExclusao.
TListaParams TEntradaNFMono::Chave() const
{
    return {{QStringLiteral("MODELO"), EditModelo.Texto}, {QStringLiteral("SERIE"), EditSerie.Texto},
            {QStringLiteral("NUMNF"), EditNumNF.Texto},   {QStringLiteral("CNPJ"), EditCNPJ.Texto},
            {QStringLiteral("DTEMISSAO"), Data()},        {QStringLiteral("PRODUTO"), EditProduto.Texto}};
}

// ZeraValores is the register's own clear, so each subclass resets its part fields and captions
// here.
void TEntradaNFMono::Limpa()
{
    TEntradaNF::Limpa();
    Percentuais.Clear();
    RadioGroupInfIcms.Indice = -1;
    EditProduto.Texto.clear();
    LabelDescProd.Texto.clear();
    CEQtd.Valor = CEAliqAdRem.Valor = 0;
    ZeraValores();
}

// A stored INFICMS outside the choice list becomes -1, meaning nothing is chosen, so InfIcmsValida
// and VerificaRegistro ask for it again. For example, 5 against two items gives -1.
void TEntradaNFMono::Carrega(const TDataSet& q)
{
    CarregaCabecalho(q);
    EditProduto.Texto = Trim(q.FieldByName(QStringLiteral("PRODUTO")).AsString());
    CEQtd.Valor = q.FieldByName(QStringLiteral("QTD")).AsFloat();
    CEAliqAdRem.Valor = q.FieldByName(QStringLiteral("ALIQADREM")).AsFloat();
    const int inf = q.FieldByName(QStringLiteral("INFICMS")).AsInteger();
    RadioGroupInfIcms.Indice = inf >= 0 && inf < RadioGroupInfIcms.Itens.size() ? inf : -1;
    CarregaValores(q);
    Percentuais.SetArrayPerc(q.FieldByName(QStringLiteral("DETALHE")).AsString());
}

// ---------------------------------------------------------------- checks on leaving

bool TEntradaNFMono::ProdutoValido()
{
    // Recusa supplies the false result after its message, so an unknown code keeps focus in the
    // product field.
    return ProdutoDoRegistro(EditProduto.Texto) || Recusa(QStringLiteral("Código de Produto inválido"));
}

// The product's rules are applied with limpa=true before the look-up, so the parts it disables are
// zeroed. A row found under the key then overwrites the screen with the stored values. Leaving
// always succeeds, whether or not a row exists, and the query is closed in both cases.
bool TEntradaNFMono::AposProduto()
{
    AplicaProduto(true);
    ExisteNF = Procura(FQry);
    if (ExisteNF)
        Carrega(FQry);
    FQry.Close();
    return true;
}

void TEntradaNFMono::ClicaProduto() { EscolheProduto(MostraSeletorProduto, EditProduto, LabelDescProd); }

// Only zero is refused; a negative quantity passes here.
bool TEntradaNFMono::QtdValida() { return CEQtd.Valor != 0 || Recusa(QStringLiteral("Quantidade requerida!")); }

// A zero rate and an out-of-range rate are checked independently, so one exit can show two
// messages. The range comes from the dated rate table for the product's abbreviation at the
// emission date.
bool TEntradaNFMono::AliqValida()
{
    bool ok = true;
    if (CEAliqAdRem.Valor == 0)
        ok = Recusa(QStringLiteral("Alíqutoa Ad Rem requerida!"));
    double menor = 0, maior = 0;
    // For example, table rates between 1.2000 and 1.5000 accept anything from 1.1000 to 1.6000.
    GetAliqAdRem(LePeriodosAliqAdRem(Tabelas(), SiglaAdRem()), menor, maior, DateTimeFromQDate(Data()));
    // the bounds widened by 0.1; the message names the table's rates
    if (!ValorEntre(CEAliqAdRem.Valor, menor - 0.1, maior + 0.1)) {
        MsgInformacao(MsgFaixaAliqAdRem(menor, maior));
        ok = false;
    }
    return ok;
}

bool TEntradaNFMono::InfIcmsValida()
{
    return RadioGroupInfIcms.Indice >= 0 || Recusa(QStringLiteral("Informação do ICMS na Nota Fiscal requerida"));
}

bool TEntradaNFMono::ComparaIcms(double informado, double calculado)
{
    // Within the 0.03 tolerance the ICMS is accepted silently; outside it the message shows both
    // the typed and the calculated values.
    if (!TClaVal::ForaDaTolerancia(informado, calculado, 0.03))
        return true;
    MsgInformacao(MsgIcmsDivergente(informado, calculado));
    return false;
}

// ---------------------------------------------------------------- buttons

void TEntradaNFMono::OK()
{
    // VerificaLinha receives the product field and the quantity, before the register's checks run.
    // A refusal at any step returns without saving.
    if (!VerificaLinha(&EditProduto, CEQtd))
        return;
    if (!VerificaRegistro())
        return;
    const QString detalhe = Percentuais.GetString();
    // The percentages are serialised first, so a DETALHE too large for its column stops the save
    // before anything is written.
    if (!DetalheCabe(detalhe))
        return;
    TListaParams valores = ValoresCabecalho();
    valores += TListaParams {{QStringLiteral("IE"), EditIE.Texto},
                             {QStringLiteral("UF"), EditUF.Texto},
                             {QStringLiteral("QTD"), CEQtd.Valor},
                             {QStringLiteral("ALIQADREM"), CEAliqAdRem.Valor},
                             {QStringLiteral("INFICMS"), qMax(RadioGroupInfIcms.Indice, 0)},
                             {QStringLiteral("DETALHE"), detalhe}};
    valores += Valores();
    // looked up again: a key changed after the look-up is a new line
    GravaPorChave(Banco(), Tabela(), Chave(), valores);
    MsgInformacao(QStringLiteral("Nota Fiscal gravada com sucesso."));
    // Every save ends the invoice, so the next line starts from an empty form.
    NovaNF();
}

void TEntradaNFMono::Localizar()
{
    // MostraBusca leaves the chosen key in VarGlobal.KeyNF. A cancelled search changes nothing.
    if (!MostraBusca(true))
        return;
    const TKeyNF& k = VarGlobal.KeyNF;
    EditModelo.Texto = k.Modelo;
    EditSerie.Texto = k.Serie;
    EditNumNF.Texto = k.NumNF;
    EditCNPJ.Texto = k.CNPJ;
    DateEditEmissao.Texto = DateToStr(k.DTEmissao);
    EditProduto.Texto = Trim(k.Produto);
    // When no row matches, the key fields keep the chosen key, but the values are not loaded and
    // the key stays unlocked.
    if (!Procura(FQry)) {
        FQry.Close();
        return;
    }
    // The caption is set outside Carrega, because Carrega does not touch LabelDescProd.
    LabelDescProd.Texto = DescricaoProduto(EditProduto.Texto);
    Carrega(FQry);
    FQry.Close();
    ExisteNF = true;
    // the product's rules, as leaving the product field gives them, on the
    // values as stored
    AplicaProduto(false);
    // A stored line keeps its key; changing it would make OK insert a new row instead of updating
    // this one.
    HabilitaChave(false);
    ButtonLocalizar.Habilitado = false;
    ButtonExcluir.Habilitado = true;
    Foca(CEQtd);
}

// ---------------------------------------------------------------- register 45

TEntradaNF45::TEntradaNF45(TClaApiFDB* banco, TClaApiFDB* tabelas) : TEntradaNFMono(banco, tabelas)
{
    // The A and B quantities are derived by AposQtd and are not typed. ButtonPerc starts disabled
    // because bGetPerc is false until a product is applied.
    CEQtdA.Habilitado = CEQtdB.Habilitado = false;
    ButtonPerc.Habilitado = bGetPerc;  // no product yet
    SaidasComuns();
    // Leaving the quantity splits it again into A and B, so the ICMS checks that follow compare
    // against fresh parts.
    Saida(CEQtd, [this] { return QtdValida(); }, [this](const TControleEntrada*) { return AposQtd(); });
    Saida(CEAliqAdRem, [this] { return AliqValida(); });
    Saida(CEVlrIcmsA, [this] { return IcmsAValido(); });
    Saida(CEVlrIcmsB, [this] { return IcmsBValido(); });
    Saida(RadioGroupInfIcms, [this] { return InfIcmsValida(); }, {}, {&ButtonLocalizar});
}

bool TEntradaNF45::ProdutoDoRegistro(const QString& codigo) const { return TClaVal::IsProdReg45(codigo); }

QString TEntradaNF45::SiglaAdRem() const { return GetSiglaProdutoReg45(Trim(EditProduto.Texto)); }

QString TEntradaNF45::DescricaoProduto(const QString& codigo) const
{
    // When SelecionaProdutoReg45 finds the code, the caption is built from the description and
    // unit it leaves in VarGlobal, trimmed description first. Otherwise the caption is empty.
    return SelecionaProdutoReg45(codigo) ? Trim(VarGlobal.descricao) + QStringLiteral(" - ") + VarGlobal.unidade
                                         : QString();
}

bool TEntradaNF45::IsEtanolAnidro(const QString& produto) { return Um(produto, {"810102001", "810102003", "810102004"}); }

// Only the six codes of the first list get 0.3333, and the single code below gets 0.6667; every
// other code gets 1. For example, QtdB 1000 × rate 1.5 × 0.3333 expects an ICMS B of 499.95.
double TEntradaNF45::FatorB(const QString& produto)
{
    if (Um(produto, {"420102004", "420102005", "420105001", "420101004", "420101005", "420107001"}))
        return 0.3333;
    if (produto == QLatin1String("820101001"))
        return 0.6667;
    return 1;
}

QString TEntradaNF45::RotuloA(const QString& produto)
{
    // Codes outside register 45 give no caption; RotuloB then also stays empty.
    if (!TClaVal::IsProdReg45(produto))
        return QString();
    // diesel oils and biodiesel; gasolines and anhydrous ethanol
    const bool diesel = produto.startsWith(u'4') || produto.startsWith(QLatin1String("82"));
    return diesel ? QStringLiteral("DSL - ÓLEO DIESEL A") : QStringLiteral("GSL - GASOLINA A");
}

// Follows RotuloA: the diesel family pairs with biodiesel B100, the gasoline family with anhydrous
// ethanol. For example, "820101001" gives DSL and then B00.
QString TEntradaNF45::RotuloB(const QString& produto)
{
    const QString a = RotuloA(produto);
    if (a.isEmpty())
        return QString();
    return a.startsWith(QLatin1String("DSL")) ? QStringLiteral("B00 - BIODIESEL B100") : QStringLiteral("EAC - ETANOL ANIDRO");
}

void TEntradaNF45::AplicaProduto(bool limpa)
{
    const QString produto = Trim(EditProduto.Texto);
    // GetABPerc45 fills the three flags from the product and CFOP. These flags later decide which
    // ICMS values VerificaRegistro requires and whether percentages are checked.
    TClaVal::GetABPerc45(produto, Trim(EditCFOP.Texto), bGetPerc, bGetA, bGetB);
    CEVlrIcmsA.Habilitado = bGetA;
    // A disabled part loses its quantity as well as its ICMS, but only when limpa is set. A line
    // loaded by Localizar keeps its stored values.
    if (!bGetA && limpa)
        CEQtdA.Valor = CEVlrIcmsA.Valor = 0;
    CEVlrIcmsB.Habilitado = bGetB;
    if (!bGetB && limpa)
        CEQtdB.Valor = CEVlrIcmsB.Valor = 0;
    LabelA.Texto = RotuloA(produto);
    LabelB.Texto = RotuloB(produto);
    ButtonPerc.Habilitado = bGetPerc;
}

void TEntradaNF45::ZeraValores()
{
    LabelA.Texto.clear();
    LabelB.Texto.clear();
    for (TCampoNumero* c : {&CEQtdA, &CEQtdB, &CEVlrIcmsA, &CEVlrIcmsB})
        c->Valor = 0;
}

void TEntradaNF45::CarregaValores(const TDataSet& q)
{
    CEQtdA.Valor = q.FieldByName(QStringLiteral("QTDA")).AsFloat();
    CEQtdB.Valor = q.FieldByName(QStringLiteral("QTDB")).AsFloat();
    CEVlrIcmsA.Valor = q.FieldByName(QStringLiteral("VLRICMSA")).AsFloat();
    CEVlrIcmsB.Valor = q.FieldByName(QStringLiteral("VLRICMSB")).AsFloat();
}

bool TEntradaNF45::AposQtd()
{
    double a = 0, b = 0;
    // The split depends on the product and the emission date and reads the rate tables through
    // FTab. Leaving the quantity always succeeds.
    TClaVal::CalcQtdAB45(Trim(EditProduto.Texto), DateTimeFromQDate(Data()), CEQtd.Valor, a, b, &FTab);
    CEQtdA.Valor = a;
    CEQtdB.Valor = b;
    return true;
}

// A zero ICMS A is accepted only for anhydrous ethanol. Otherwise it is refused, yet the
// comparison against QtdA × rate still runs, and both results must pass. For example, QtdA 1000 ×
// rate 1.2000 expects 1200.00, so 1200.02 passes.
bool TEntradaNF45::IcmsAValido()
{
    const QString produto = Trim(EditProduto.Texto);
    bool ok = true;
    if (CEVlrIcmsA.Valor == 0) {
        if (IsEtanolAnidro(produto))
            return true;
        ok = Recusa(QStringLiteral("Valor do ICMS da Gasolina A ou Óleo Diesel A requerido !"));
    }
    return ComparaIcms(CEVlrIcmsA.Valor, CEQtdA.Valor * CEAliqAdRem.Valor) && ok;
}

bool TEntradaNF45::IcmsBValido()
{
    const QString produto = Trim(EditProduto.Texto);
    // A zero ICMS B is never compared: ethanol accepts it, and any other product is refused.
    if (CEVlrIcmsB.Valor == 0)
        return IsEtanolAnidro(produto) ||
               Recusa(QStringLiteral("Valor do ICMS do Etanol Anidro ou Biodiesel B100 requerido !"));
    return ComparaIcms(CEVlrIcmsB.Valor, CEQtdB.Valor * CEAliqAdRem.Valor * FatorB(produto));
}

void TEntradaNF45::Perc()
{
    // Opens both sections, and only when the product carries a B part and the window has set the
    // editor.
    if (bGetB && MostraPercUF)
        MostraPercUF(Percentuais, LabelB.Texto, true, true);
}

bool TEntradaNF45::VerificaRegistro()
{
    // For anhydrous ethanol both ICMS values are forced to 0 and saved that way. Other products
    // need a nonzero ICMS only for each part the product enables.
    if (!VerificaPeriodo())
        return false;
    if (RadioGroupInfIcms.Indice < 0)
        return Recusa(RadioGroupInfIcms, QStringLiteral("Informação do ICMS na Nota Fiscal requerida"));
    if (CEAliqAdRem.Valor == 0)
        return Recusa(CEAliqAdRem, QStringLiteral("Alíqutoa Ad Rem requerida!"));
    if (IsEtanolAnidro(Trim(EditProduto.Texto))) {
        CEVlrIcmsA.Valor = CEVlrIcmsB.Valor = 0;
    } else {
        if (bGetA && CEVlrIcmsA.Valor == 0)
            return Recusa(CEVlrIcmsA, QStringLiteral("Valor do ICMS da Gasolina A ou Óleo Diesel A requerido !"));
        if (bGetB && CEVlrIcmsB.Valor == 0)
            return Recusa(CEVlrIcmsB, QStringLiteral("Valor do ICMS Etanol Anidro ou Biodiese B100 requerido !"));
    }
    // National plus imported must total 100 by Igual100, whatever share each section holds.
    if (bGetPerc) {
        const double soma = Percentuais.GetTotPercNac() + Percentuais.GetTotPercImp();
        if (!Igual100(soma)) {
            MsgErro(QStringLiteral("Soma dos Percentuais (Nacional + Importado) diferente de 100.00 -> ") + TextoSoma(soma));
            return false;
        }
    }
    return true;
}

TListaParams TEntradaNF45::Valores() const
{
    return {{QStringLiteral("QTDA"), CEQtdA.Valor},
            {QStringLiteral("QTDB"), CEQtdB.Valor},
            {QStringLiteral("VLRICMSA"), CEVlrIcmsA.Valor},
            {QStringLiteral("VLRICMSB"), CEVlrIcmsB.Valor}};
}

// ---------------------------------------------------------------- register 47

TEntradaNF47::TEntradaNF47(TClaApiFDB* banco, TClaApiFDB* tabelas) : TEntradaNFMono(banco, tabelas)
{
    // Each of the three parts gets two checks: its proportion on leaving it, and its ICMS against
    // that proportion.
    SaidasComuns();
    Saida(CEQtd, [this] { return QtdValida(); });
    Saida(CEAliqAdRem, [this] { return AliqValida(); });
    Saida(CEPercGLP, [this] { return ProporcaoValida(CEPercGLP, "GLP"); });
    Saida(CEIcmsGLP, [this] { return IcmsValido(CEPercGLP, CEIcmsGLP); });
    Saida(CEPercGLGNn, [this] { return ProporcaoValida(CEPercGLGNn, "GLGNn"); });
    Saida(CEIcmsGLGNn, [this] { return IcmsValido(CEPercGLGNn, CEIcmsGLGNn); });
    Saida(CEPercGLGNi, [this] { return ProporcaoValida(CEPercGLGNi, "GLGNi"); });
    Saida(CEIcmsGLGNi, [this] { return IcmsValido(CEPercGLGNi, CEIcmsGLGNi); });
    Saida(RadioGroupInfIcms, [this] { return InfIcmsValida(); }, {}, {&ButtonLocalizar});
}

bool TEntradaNF47::ProdutoDoRegistro(const QString& codigo) const { return TClaVal::IsProdReg47(codigo); }

QString TEntradaNF47::SiglaAdRem() const { return GetSiglaProdutoReg47(Trim(EditProduto.Texto)); }

// The caption comes from the row of ArrayOfProdutoReg47 that matches the code.
QString TEntradaNF47::DescricaoProduto(const QString& codigo) const { return Descricao(ArrayOfProdutoReg47, codigo); }

void TEntradaNF47::ZeraValores()
{
    for (TCampoNumero* c : {&CEPercGLP, &CEIcmsGLP, &CEPercGLGNn, &CEIcmsGLGNn, &CEPercGLGNi, &CEIcmsGLGNi})
        c->Valor = 0;
}

void TEntradaNF47::CarregaValores(const TDataSet& q)
{
    CEPercGLP.Valor = q.FieldByName(QStringLiteral("PROPP")).AsFloat();
    CEPercGLGNn.Valor = q.FieldByName(QStringLiteral("PROPN")).AsFloat();
    CEPercGLGNi.Valor = q.FieldByName(QStringLiteral("PROPI")).AsFloat();
    CEIcmsGLP.Valor = q.FieldByName(QStringLiteral("VLRICMSP")).AsFloat();
    CEIcmsGLGNn.Valor = q.FieldByName(QStringLiteral("VLRICMSN")).AsFloat();
    CEIcmsGLGNi.Valor = q.FieldByName(QStringLiteral("VLRICMSI")).AsFloat();
}

bool TEntradaNF47::ProporcaoValida(const TCampoNumero& campo, const char* nome)
{
    // Only a single proportion above 100 is refused here; the sum of the three is checked by
    // VerificaRegistro.
    return !AcimaDe100(campo.Valor) ||
           Recusa(QStringLiteral("Proporção ") + QString::fromLatin1(nome) + QStringLiteral(" (%) inválida!"));
}

bool TEntradaNF47::IcmsValido(const TCampoNumero& proporcao, const TCampoNumero& icms)
{
    // A part with no proportion skips the comparison, whatever ICMS was typed.
    if (proporcao.Valor <= 0)
        return true;
    // For example, qty 1000 × 25/100 × rate 1.4000 gives 350.00. A result under 0.01 counts as 0,
    // so an ICMS of 0 then passes.
    double calculado = CEQtd.Valor * (proporcao.Valor / 100) * CEAliqAdRem.Valor;
    if (calculado < 0.01)
        calculado = 0;
    return ComparaIcms(icms.Valor, calculado);
}

void TEntradaNF47::PercGLGNn()
{
    // Entry only, with GLGNn present and the editor set; only the national section is shown.
    if (IsEntrada() && CEPercGLGNn.Valor > 0 && MostraPercUF)
        MostraPercUF(Percentuais, QStringLiteral("Proporção GLGNn (%)"), true, false);
}

void TEntradaNF47::PercGLGNi()
{
    if (IsEntrada() && CEPercGLGNi.Valor > 0 && MostraPercUF)
        MostraPercUF(Percentuais, QStringLiteral("Proporção GLGNi (%)"), false, true);
}

bool TEntradaNF47::VerificaRegistro()
{
    // The rate is checked before the period here, the reverse of register 45.
    if (CEAliqAdRem.Valor == 0)
        return Recusa(CEAliqAdRem, QStringLiteral("Alíqutoa Ad Rem requerida!"));
    if (!VerificaPeriodo())
        return false;
    if (RadioGroupInfIcms.Indice < 0)
        return Recusa(RadioGroupInfIcms, QStringLiteral("Informação do ICMS na Nota Fiscal requerida"));
    // For example, proportions 60/40/0 pass the sum and then require only the GLP and GLGNn ICMS
    // values. They also require, for an entry, national percentages totalling 100.
    if (!Igual100(CEPercGLP.Valor + CEPercGLGNn.Valor + CEPercGLGNi.Valor))
        return Recusa(CEPercGLP, QStringLiteral("A soma das proporções de GLP, GLGNn e GLGNi é diferente de 100.0!"));
    if (CEPercGLP.Valor > 0 && CEIcmsGLP.Valor == 0)
        return Recusa(CEIcmsGLP, QStringLiteral("Valor do ICMS sobre GLP requerido!"));
    if (CEPercGLGNn.Valor > 0 && CEIcmsGLGNn.Valor == 0)
        return Recusa(CEIcmsGLGNn, QStringLiteral("Valor do ICMS sobre GLGNn requerido!"));
    if (CEPercGLGNi.Valor > 0 && CEIcmsGLGNi.Valor == 0)
        return Recusa(CEIcmsGLGNi, QStringLiteral("Valor do ICMS sobre GLGNi requerido!"));
    if (CEPercGLGNn.Valor > 0 && IsEntrada() && !Igual100(Percentuais.GetTotPercNac()))
        return Recusa(CEPercGLGNn, QStringLiteral("Soma GLGNn (%) por UF <> 100.0"));
    if (CEPercGLGNi.Valor > 0 && IsEntrada() && !Igual100(Percentuais.GetTotPercImp()))
        return Recusa(CEPercGLGNi, QStringLiteral("Soma GLGNi (%) por UF <> 100.0"));
    return true;
}

TListaParams TEntradaNF47::Valores() const
{
    return {{QStringLiteral("PROPP"), CEPercGLP.Valor},     {QStringLiteral("PROPN"), CEPercGLGNn.Valor},
            {QStringLiteral("PROPI"), CEPercGLGNi.Valor},   {QStringLiteral("VLRICMSP"), CEIcmsGLP.Valor},
            {QStringLiteral("VLRICMSN"), CEIcmsGLGNn.Valor}, {QStringLiteral("VLRICMSI"), CEIcmsGLGNi.Valor}};
}
