/*
 * List of TBPERCENT rows on TFormListaMemoria, keyed by MESANO and loaded into FVT by
 * CarregaPercEnt on the first show. Incluir and Alterar open TFormPercEntMan, which writes the row
 * itself, so this form only reloads after mrOk. Excluir deletes the stored row and then only the
 * row in memory.
 */
#include "QNPercEnt.h"

#include "QNClaCon.h"
#include "QNFormEntrada.h"
#include "QNGravaPercEnt.h"
#include "QNMsg.h"
#include "QNPercEntMan.h"
#include "QNProcArquivos.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QPushButton>
#include <QVBoxLayout>

TFormPercEnt::TFormPercEnt(QWidget* parent)
    : TFormListaMemoria("FormPercEnt", QStringLiteral("GLN - Percentual de Entradas"), CamposPercEnt(),
                        QStringLiteral("MESANO"), parent)
{
    resize(820, 420);
}

void TFormPercEnt::FormShow()
{
    if (bFirst)
        Carrega();
    bFirst = false;
}

void TFormPercEnt::Carrega() { CarregaPercEnt(*ClaCon->FPri, *FVT); }

void TFormPercEnt::ButtonIncluirClick()
{
    TFormPercEntMan dialogo(this);
    if (ExecutaModal(dialogo) == mrOk)
        Carrega();
}

void TFormPercEnt::ButtonAlterarClick()
{
    if (FVT->IsEmpty())
        return;
    TFormPercEntMan dialogo(this);
    // The fields are passed in TPercEnt order: period, quantity, then the GLP, national and
    // imported shares.
    dialogo.Define({FVT->FieldByName(QStringLiteral("MESANO")).AsString(),
                    FVT->FieldByName(QStringLiteral("QTDENT")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCGLP")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCNAC")).AsFloat(),
                    FVT->FieldByName(QStringLiteral("PERCIMP")).AsFloat()});
    if (ExecutaModal(dialogo) == mrOk)
        Carrega();
}

void TFormPercEnt::ButtonExcluirClick()
{
    if (!MsgConfirma(QStringLiteral("Excluir este registro?")) || FVT->IsEmpty())
        return;
    // The grid row is removed only when the database delete reports success, and there is no
    // reload.
    if (ExcluiPercEnt(*ClaCon->FPri, FVT->FieldByName(QStringLiteral("MESANO")).AsString()))
        FVT->Delete();
}
