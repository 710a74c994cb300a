#pragma once
// Shows the open informant's TBID row in a form that has the identification
// edits (the identification form and the deletion dialog); the key edits are
// then locked.

#include "QNClaCon.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

#include <QComboBox>
#include <QLineEdit>

template <class TForm>
void MostraTBID(TForm& f)
{
    TFBQuery& q = ClaCon->FPri->Query();
    q.Open(QStringLiteral("SELECT * FROM TBID"));
    if (!q.IsEmpty()) {
        auto texto = [&q](const char* campo) { return q.FieldByName(QLatin1String(campo)).AsString(); };
        f.EditIE->setText(texto("IE"));
        f.EditCNPJ->setText(texto("CNPJ"));
        f.EditUF->setText(texto("UF"));
        f.EditRazSocial->setText(texto("RAZSOCIAL"));
        f.EditEndereco->setText(texto("ENDERECO"));
        f.EditBairro->setText(texto("BAIRRO"));
        f.EditMunicipio->setText(texto("MUNICIPIO"));
        f.EditCep->setText(texto("CEP"));
        f.EditFone->setText(texto("FONE"));
        f.EditEmail->setText(texto("EMAIL"));
        f.EditContato->setText(texto("CONTATO"));
        f.EditCargoCT->setText(texto("CARGOCT"));
        f.EditCPFCT->setText(texto("CPFCT"));
        f.EditRGCT->setText(texto("RGCT"));
        f.EditUFRGCT->setText(texto("UFRGCT"));
        f.ComboBoxCategoria->setCurrentIndex(IndiceCategoriaInformante(texto("CATEGORIA")));
        f.EditCNPJ->setEnabled(false);
        f.EditIE->setEnabled(false);
        f.EditUF->setEnabled(false);
    }
    q.Close();
}
