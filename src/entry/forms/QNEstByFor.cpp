/*
 * A stock list whose OK opens the split by supplier for the current stock. The supplier list is
 * read on the first show only and is reused for every split opened afterwards. The list's current
 * row is put back after the split dialog closes.
 */
#include "QNEstByFor.h"

#include "QNClaCon.h"
#include "QNEstFor.h"
#include "QNVar.h"

TFormEstoqueBy::TFormEstoqueBy(QWidget* parent)
    : TFormListaEstoque("FormEstoqueBy", QStringLiteral("Estoque por Fornecedor"), true, true, parent)
{
}

void TFormEstoqueBy::FormShow()
{
    // the supplier lines, once per opening
    if (!FLidos)
        FFornecedores = FornecedoresEstoque(*ClaCon->FPri, VarGlobal.Informante);
    FLidos = true;
    TFormListaEstoque::FormShow();
}

void TFormEstoqueBy::ButtonOKClick()
{
    TLinhaEstoque linha;
    if (!Linha(linha))
        return;
    // The record number is kept here so the row can be restored once the split dialog is gone.
    const int atual = Query().RecNo();
    {
        TDivisaoEstoque divisao(*ClaCon->FPri, linha);
        divisao.Carrega(VarGlobal.Informante);
        TFormEstoqueByFornec split(divisao, FFornecedores, this);
        ExecutaModal(split);
    }
    Query().SetRecNo(atual);
}
