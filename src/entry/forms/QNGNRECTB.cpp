/*
 * Implements the GNRE maintenance list on TFormListaMemoria, whose in-memory table FVT holds the
 * rows. FormShow loads it once from the primary connection, the Incluir, Alterar and Excluir
 * buttons change it, and FormClose rewrites the stored table from it. Incluir and Alterar both go
 * through the TFormGnreMan dialog and share Escreve. Escreve copies a TGuiaGNRE into the current
 * row and posts it, so FVT must already be in append or edit state.
 */
#include "QNGNRECTB.h"

#include "QNClaCon.h"
#include "QNFormEntrada.h"
#include "QNGNREMan.h"
#include "QNGravaGNRE.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QPushButton>
#include <QVBoxLayout>

TFormManuGNRECTB::TFormManuGNRECTB(QWidget* parent)
    : TFormListaMemoria("FormManuGNRECTB", QStringLiteral("GNRE"), CamposGNRE(), QStringLiteral("MESANOREF"), parent)
{
    // cells are changed in place too, the states from a list
    DBGrid->SetOptions(dgTitleClick | dgEditing);
    // The last entry of ArrayOfUF is left out, the same as in the search window's state combo.
    QStringList estados;
    for (int i = 0; i < QtdUF - 1; ++i)
        estados << QString::fromLatin1(ArrayOfUF[std::size_t(i)]);
    // Both state columns offer the same pick list when edited in the grid.
    for (const char* campo : {"UFSUBST", "UFFAVOR"})
        DBGrid->ColumnByFieldName(QString::fromLatin1(campo))->SetPickList(estados);
    resize(900, 450);
}

void TFormManuGNRECTB::Escreve(const TGuiaGNRE& g)
{
    const auto texto = [this](const char* campo, const QString& valor) {
        FVT->FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    };
    texto("MESANOREF", g.MesAno);
    FVT->FieldByName(QStringLiteral("DTEMISSAO")).SetValue(TValor(g.Emissao));
    FVT->FieldByName(QStringLiteral("DTVENCTO")).SetValue(TValor(g.Vencimento));
    texto("BANCO", g.Banco);
    texto("AGENCIA", g.Agencia);
    texto("NUMERO", g.Numero);
    FVT->FieldByName(QStringLiteral("VALOR")).SetValue(g.Valor);
    texto("UFSUBST", g.UFSubst);
    texto("UFFAVOR", g.UFFavor);
    // OBS holds the text ObsGNRE gives for the product index; ButtonAlterarClick turns it back
    // into an index with IndiceObsGNRE.
    texto("OBS", ObsGNRE(g.Produto));
    // Post ends the Append or Edit begun by the caller.
    FVT->Post();
}

void TFormManuGNRECTB::ButtonIncluirClick()
{
    TFormGnreMan dialogo(this);
    if (ExecutaModal(dialogo) != mrOk)
        return;
    FVT->Append();
    Escreve(dialogo.Guia());
}

void TFormManuGNRECTB::ButtonAlterarClick()
{
    // With no rows there is nothing to change, and no dialog is shown.
    if (FVT->IsEmpty())
        return;
    TGuiaGNRE g;
    // Text fields are trimmed before they reach the dialog.
    g.MesAno = Trim(FVT->FieldByName(QStringLiteral("MESANOREF")).AsString());
    g.Emissao = FVT->FieldByName(QStringLiteral("DTEMISSAO")).AsDate();
    g.Vencimento = FVT->FieldByName(QStringLiteral("DTVENCTO")).AsDate();
    g.Banco = Trim(FVT->FieldByName(QStringLiteral("BANCO")).AsString());
    g.Agencia = Trim(FVT->FieldByName(QStringLiteral("AGENCIA")).AsString());
    g.Numero = Trim(FVT->FieldByName(QStringLiteral("NUMERO")).AsString());
    g.Valor = FVT->FieldByName(QStringLiteral("VALOR")).AsFloat();
    g.UFSubst = Trim(FVT->FieldByName(QStringLiteral("UFSUBST")).AsString());
    g.UFFavor = Trim(FVT->FieldByName(QStringLiteral("UFFAVOR")).AsString());
    g.Produto = IndiceObsGNRE(FVT->FieldByName(QStringLiteral("OBS")).AsString());
    TFormGnreMan dialogo(this);
    dialogo.Define(g);
    // On cancel FVT is never put in edit state, so the row is left as it was.
    if (ExecutaModal(dialogo) != mrOk)
        return;
    FVT->Edit();
    Escreve(dialogo.Guia());
}

void TFormManuGNRECTB::ButtonExcluirClick()
{
    // The confirmation is asked first; the row is deleted only if the answer is yes and the table
    // has rows.
    if (MsgConfirma(QStringLiteral("Excluir este registro?")) && !FVT->IsEmpty())
        FVT->Delete();
}

void TFormManuGNRECTB::FormShow()
{
    // The table is loaded only on the first show; a reload on a later show would discard the edits
    // made since.
    if (FCarregada)
        return;
    CarregaGNRE(*ClaCon->FPri, *FVT);
    FCarregada = true;
}

void TFormManuGNRECTB::FormClose(TCloseAction& Action)
{
    // the table is written anew at every close, never from a copy not read
    if (FCarregada)
        RegravaGNRE(*ClaCon->FPri, *FVT, VarGlobal.Informante);
}
