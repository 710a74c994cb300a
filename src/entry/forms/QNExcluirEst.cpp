/*
 * A stock list whose OK deletes the current stock after a confirmation that shows its data. The
 * list is then reloaded and the window stays open.
 */
#include "QNExcluirEst.h"

#include "QNClaCon.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

TFormExcluirEstoque::TFormExcluirEstoque(QWidget* parent)
    : TFormListaEstoque("FormExcluirEstoque", QStringLiteral("Selecionar Estoque"), false, false, parent)
{
}

QString PerguntaExclusaoEstoque(const TLinhaEstoque& linha)
{
    // "\r" separates the lines of the question. Quantities and the BC-ST value are shown with
    // three decimals and no padding.
    return QStringLiteral("Produto: ") + GetDescProduto(linha.Produto) + QStringLiteral("\rData Estoque: ")
           + linha.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\rQuantidade: ")
           + Trim(FormataValor(QStringLiteral("##,##0.000"), linha.Qtd)) + QStringLiteral("\rValor BC-ST: ")
           + Trim(FormataValor(QStringLiteral("##,##0.000"), linha.VlrBCST))
           + QStringLiteral("\r\rConfirma exclusão do estoque?");
}

void TFormExcluirEstoque::ButtonOKClick()
{
    TLinhaEstoque linha;
    if (!Linha(linha) || !MsgConfirma(PerguntaExclusaoEstoque(linha)))
        return;
    ExcluiEstoque(*ClaCon->FPri, linha.Produto, linha.Data);
    // The reload removes the deleted stock from the list.
    Carrega();
}
