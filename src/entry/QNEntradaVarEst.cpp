/*
 * Keeps one stock-variation row per product group and period. When the period field is left,
 * AposPeriodo fills the quantity and loss/gain from the stored row. OK writes them back by the
 * same product-and-period key that Chave builds. Limpa empties every field and puts the focus back
 * on the product list.
 */
#include "QNEntradaVarEst.h"

#include "QNClaCon.h"
#include "QNGravaChave.h"
#include "QNMesAno.h"
#include "QNTabelas.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

TEntradaVarEstoque::TEntradaVarEstoque(TClaApiFDB* banco) : FBanco(banco ? banco : ClaCon->FPri)
{
    // Each item is the group's code, a space and its name; Produto takes back the first three
    // characters of the chosen item as the stored PRODUTO.
    for (const auto& g : ArrayOfGrupoProduto)
        ComboBoxPR.Itens << QString::fromUtf8(g[0]) + u' ' + QString::fromUtf8(g[1]);
    BotoesCancelar = {&ButtonCancelar, &ButtonFechar};
    Saida(ComboBoxPR, [this] { return !Produto().isEmpty() || Recusa(QStringLiteral("Produto requerido.")); });
    // Once the period is accepted, AposPeriodo reads the row of the chosen product and that
    // period.
    Saida(MaskEditMesAno, [this] { return ValidaMesAno(MaskEditMesAno.Texto); },
          [this](const TControleEntrada*) { return AposPeriodo(); });
    Saida(ComboBoxPerdaGanho,
          [this] { return ComboBoxPerdaGanho.Indice >= 0 || Recusa(QStringLiteral("Perda / Ganho requerido!")); });
}

void TEntradaVarEstoque::Limpa()
{
    MaskEditMesAno.Texto.clear();
    CEQTD.Valor = 0;
    ComboBoxPerdaGanho.Indice = -1;
    ComboBoxPR.Indice = -1;
    Foca(ComboBoxPR);
}

TListaParams TEntradaVarEstoque::Chave() const
{
    return {{QStringLiteral("PRODUTO"), Produto()}, {QStringLiteral("MESANO"), MaskEditMesAno.Texto}};
}

bool TEntradaVarEstoque::AposPeriodo()
{
    TFBQuery q(FBanco->GetConnection());
    // With no stored row, the quantity and loss/gain keep what is on screen, and the period is
    // still accepted.
    if (LeChave(q, QStringLiteral("TBVAREST"), Chave())) {
        CEQTD.Valor = q.FieldByName(QStringLiteral("QTD")).AsFloat();
        // A stored "P", blanks trimmed, shows as Perda (index 0); any other value shows as Ganho.
        ComboBoxPerdaGanho.Indice = Trim(q.FieldByName(QStringLiteral("PERDAGANHO")).AsString()) == QLatin1String("P") ? 0 : 1;
    }
    return true;
}

void TEntradaVarEstoque::OK()
{
    if (!VerificaCampos())
        return;
    // PERDAGANHO stores the first letter of the chosen item, "P" or "G", which AposPeriodo maps
    // back.
    GravaPorChave(*FBanco, QStringLiteral("TBVAREST"), Chave(),
                  {{QStringLiteral("QTD"), CEQTD.Valor},
                   {QStringLiteral("PERDAGANHO"), ComboBoxPerdaGanho.Escolhido().left(1)}});
    Limpa();
}
