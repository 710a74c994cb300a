/*
 * Implements the opening-stock engine and the helpers its pick list and filters share. The period
 * drives the form: leaving it computes the stock date, zeroes the values and rebuilds the product
 * list from TipoEst; leaving the product reads any stored TBEST row into the number fields;
 * picking a product sets which fields are usable through HabilitaPorProduto. OK, Excluir and
 * Localizar all work on the key made of Produto() and the date derived from the period, and OK and
 * Excluir end by emptying the form with Limpa.
 */
#include "QNEntradaEstoque.h"

#include "QNClaCon.h"
#include "QNGravaChave.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"

namespace {

// The product groups of the monophasic regime, as this form lists them.
inline constexpr TTabelaTexto<2, 14> ArrayOfGrupoProdutoMono = {{
    {{"AEA", "ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL"}},
    {{"GSC", "GASOLINA C"}},
    {{"GCP", "GASOLINA C PREMIUM"}},
    {{"GSL", "GASOLINA A"}},
    {{"GSP", "GASOLINA PREMIUM"}},
    {{"GSV", "GASOLINA AVIAÇÃO"}},
    {{"OCB", "ÓLEO COMBUSTÍVEL"}},
    {{"QAV", "QUEROSENE AVIAÇÃO"}},
    {{"QRS", "QUEROSENE"}},
    {{"B00", "BIODIESEL B100"}},
    {{"BXD", "ÓLEO DIESEL B"}},
    {{"DSL", "ÓLEO DIESEL A"}},
    {{"DSM", "DIESEL MARÍTIMO"}},
    {{"GPN", "GLP/GLGN"}},
}};

// Each row becomes its code, a blank and its description, both read as UTF-8, e.g. "GSC GASOLINA
// C".
template <class TTabela>
QStringList Itens(const TTabela& tabela)
{
    QStringList itens;
    for (const auto& linha : tabela)
        itens << QString::fromUtf8(linha[0]) + u' ' + QString::fromUtf8(linha[1]);
    return itens;
}

// An exact, case-sensitive match against each listed code.
bool Um(const QString& codigo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

}  // namespace

TTipoEst TipoEstDoPeriodo(const QString& mesAno)
{
    // For example "042023" gives pNormal and "052023" gives pMono1.
    return CompararMesAno(mesAno, QStringLiteral("052023")) < 0 ? pNormal : pMono1;
}

QStringList ProdutosEstoque(TTipoEst tipo)
{
    switch (tipo) {
    case pNormal:
        return Itens(ArrayOfGrupoProduto);
    case pMono1:
        return Itens(ArrayOfGrupoProdutoMono);
    // pIgnorado and pMono2 leave the combo with no items.
    default:
        return {};
    }
}

// The filters always offer the 18 groups of pNormal, whatever the period.
QStringList FiltroProdutosEstoque() { return QStringList {QStringLiteral("Todos")} + Itens(ArrayOfGrupoProduto); }

QDate DataDoEstoque(const QString& mesAno)
{
    // A text that is no period gives a null QDate; AposProduto tests isValid on it.
    if (!ErroMesAno(mesAno).isEmpty())
        return QDate();
    // For example "052023" goes to "042023" and gives 30/04/2023.
    return QDateFromDateTime(MesAnoToFimDoMes(MesAnoAnterior(mesAno)));
}

bool ExcluiEstoque(TClaApiFDB& banco, const QString& produto, const QDate& data)
{
    // Both deletes use the same key; the split rows go first, then the stock row.
    const TListaParams chave {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DTESTOQUE"), data}};
    return EmUmaTransacao(banco, [&](TFBSQL& cmd) {
        cmd.Execute(QStringLiteral("DELETE FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DTESTOQUE"), chave);
        cmd.Execute(QStringLiteral("DELETE FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DTESTOQUE"), chave);
    });
}

// A nullptr banco falls back to the primary connection.
TEntradaEstoque::TEntradaEstoque(TClaApiFDB* banco) : FBanco(banco ? banco : ClaCon->FPri)
{
    // The date is derived from the period and only shown.
    DTEstoque.Habilitado = false;
    BotoesCancelar = {&ButtonCancelar};
    // Going to Localizar runs neither the period check nor its action.
    Saida(MaskEditMesAno, [this] { return ValidaMesAno(MaskEditMesAno.Texto); },
          [this](const TControleEntrada*) { return AposPeriodo(); }, {&ButtonLocalizar});
    Saida(ComboBoxPR, [this] { return ProdutoValido(); }, [this](const TControleEntrada*) { return AposProduto(); },
          {&ButtonLocalizar});
    // A pick passes true, so the values the rule covers are zeroed on every pick.
    ComboBoxPR.AoEscolher = [this] { HabilitaPorProduto(true); };
}

// For example "gsc gasolina c" gives "GSC"; an empty choice gives an empty code.
QString TEntradaEstoque::Produto() const { return Trim(ComboBoxPR.Escolhido()).left(3).toUpper(); }

void TEntradaEstoque::Limpa()
{
    TipoEst = pIgnorado;
    MaskEditMesAno.Texto.clear();
    DTEstoque.Texto.clear();
    // With no items, no product can be chosen until the period is left again.
    ComboBoxPR.Itens.clear();
    ComboBoxPR.Indice = -1;
    for (TCampoNumero* c : {&CEQTD, &CEBCST, &CEQTDTransf, &CEAliqMedia, &CEVlrIcms})
        c->Valor = 0;
    Foca(MaskEditMesAno);
}

void TEntradaEstoque::DefineLista(const QString& mesAno)
{
    TipoEst = TipoEstDoPeriodo(mesAno);
    ComboBoxPR.Itens = ProdutosEstoque(TipoEst);
    ComboBoxPR.Indice = -1;
}

bool TEntradaEstoque::AposPeriodo()
{
    // This action runs only after ValidaMesAno passed, so the date here comes from a valid period.
    DTEstoque.Texto = DateToStr(DateTimeFromQDate(DataDoEstoque(MaskEditMesAno.Texto)));
    for (TCampoNumero* c : {&CEQTD, &CEBCST, &CEQTDTransf, &CEAliqMedia, &CEVlrIcms})
        c->Valor = 0;
    // DefineLista also resets the choice, so the product must be picked again for the new period.
    DefineLista(MaskEditMesAno.Texto);
    return true;
}

void TEntradaEstoque::Habilita(bool transf, bool aliq, bool icms)
{
    // Each caption is enabled and disabled with its field.
    LabelQTDTransf.Habilitado = CEQTDTransf.Habilitado = transf;
    LabelAliqMedia.Habilitado = CEAliqMedia.Habilitado = aliq;
    LabelVlrIcms.Habilitado = CEVlrIcms.Habilitado = icms;
}

void TEntradaEstoque::HabilitaPorProduto(bool zera)
{
    const QString codigo = Produto();
    bool zeraValores = zera;
    // In this branch the values are kept even when zera is true. Codes of the monophasic list not
    // named here, such as "OCB" or "QRS", fall to the else branch and get only the transfer field.
    if (TipoEst == pMono1 && Um(codigo, {"B00", "BXD", "DSL", "DSM", "GPN", "AEA", "GSC", "GCP", "GSP", "GSL", "GSV"})) {
        // monophasic products have no ST base
        LabelBCST.Habilitado = CEBCST.Habilitado = false;
        Habilita(true, false, true);
        zeraValores = false;
    } else {
        LabelBCST.Habilitado = CEBCST.Habilitado = true;
        // Under pNormal, AEA and B00 get all three fields, GLN gets none, every other code only
        // the transfer field.
        if (TipoEst == pNormal && Um(codigo, {"AEA", "B00"}))
            Habilita(true, true, true);
        else if (TipoEst == pNormal && codigo == QLatin1String("GLN"))
            Habilita(false, false, false);
        else
            Habilita(true, false, false);
    }
    if (zeraValores)
        CEQTDTransf.Valor = CEAliqMedia.Valor = CEVlrIcms.Valor = 0;
}

bool TEntradaEstoque::ProdutoValido()
{
    // Recusa returns false, so an empty code fails after its message.
    return !Produto().isEmpty() || Recusa(QStringLiteral("Produto requerido."));
}

bool TEntradaEstoque::AposProduto()
{
    const QDate data = DataDoEstoque(MaskEditMesAno.Texto);
    // Without a valid date nothing is read and leaving the field still succeeds.
    if (!data.isValid())
        return true;
    TFBQuery q(FBanco->GetConnection());
    // When no row exists the fields keep their values, which leaving the period zeroed.
    if (LeChave(q, QStringLiteral("TBEST"), {{QStringLiteral("PRODUTO"), Produto()}, {QStringLiteral("DTESTOQUE"), data}})) {
        CEQTD.Valor = q.FieldByName(QStringLiteral("QTD")).AsFloat();
        CEBCST.Valor = q.FieldByName(QStringLiteral("VLRBCST")).AsFloat();
        CEQTDTransf.Valor = q.FieldByName(QStringLiteral("QTDTRANSF")).AsFloat();
        CEAliqMedia.Valor = q.FieldByName(QStringLiteral("ALIQMEDIA")).AsFloat();
        CEVlrIcms.Valor = q.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
    }
    return true;
}

void TEntradaEstoque::OK()
{
    // Only the checks run here, not the actions after them, so the values are those the fields
    // hold now.
    if (!VerificaCampos())
        return;
    const QString codigo = Produto();
    GravaPorChave(*FBanco, QStringLiteral("TBEST"),
                  {{QStringLiteral("PRODUTO"), codigo}, {QStringLiteral("DTESTOQUE"), DataDoEstoque(MaskEditMesAno.Texto)}},
                  {{QStringLiteral("QTD"), CEQTD.Valor},
                   {QStringLiteral("VLRBCST"), CEBCST.Valor},
                   {QStringLiteral("QTDTRANSF"), CEQTDTransf.Valor},
                   {QStringLiteral("ALIQMEDIA"), Um(codigo, {"AEA", "B00"}) ? CEAliqMedia.Valor : 0.0},
                   {QStringLiteral("VLRICMS"), CEVlrIcms.Valor}});
    Limpa();
}

void TEntradaEstoque::Excluir()
{
    if (!MsgConfirma(QStringLiteral("Exclui este estoque?")))
        return;
    ExcluiEstoque(*FBanco, Produto(), DataDoEstoque(MaskEditMesAno.Texto));
    Limpa();
}

void TEntradaEstoque::Localizar()
{
    // With an empty table, HabilitaPorProduto does not run.
    if (FBanco->GetQtdRecord(QStringLiteral("TBEST")) == 0) {
        MsgInformacao(QStringLiteral("Nenhum registro cadastrado."));
        return;
    }
    TLinhaEstoque linha;
    // An unset MostraLocalizar counts as no pick.
    const bool escolheu = MostraLocalizar && MostraLocalizar(linha);
    if (escolheu) {
        // The stored date is the last day of the month before the period, so the period is the
        // month after it: 30/04/2023 gives "052023".
        MaskEditMesAno.Texto = MesAnoPosterior(DateToMesAno(DateTimeFromQDate(linha.Data)));
        DefineLista(MaskEditMesAno.Texto);
        // Items match by their first three characters; no match leaves the index at -1, as
        // DefineLista set it.
        for (int i = 0; i < ComboBoxPR.Itens.size(); ++i)
            if (ComboBoxPR.Itens.at(i).left(3) == Trim(linha.Produto)) {
                ComboBoxPR.Indice = i;
                break;
            }
        DTEstoque.Texto = DateToStr(DateTimeFromQDate(linha.Data));
        CEQTD.Valor = linha.Qtd;
        CEBCST.Valor = linha.VlrBCST;
        CEQTDTransf.Valor = linha.QtdTransf;
        CEAliqMedia.Valor = linha.AliqMedia;
        CEVlrIcms.Valor = linha.VlrIcms;
    }
    // After a pick, false keeps the loaded values; with no pick, the values the rule covers are
    // zeroed.
    HabilitaPorProduto(!escolheu);
}
