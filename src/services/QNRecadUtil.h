#pragma once
// The registration of the establishment: its category text and number, the
// tables TBRECADCTB (one row) and TBRECADCONT (one row per contact person) of
// the informant's database (ClaCon->FPri) with their in-memory copies, and
// the send to the registration service.

#include "QNCadTypes.h"
#include "TDataSetMem.h"
#include "TParametro.h"
#include "TRegStructDBFTitle.h"

#include <QString>

#include <span>

// Columns of the in-memory registration table (those of TBRECADCTB) and of
// the contacts table, with the contacts grid's titles and widths.
std::span<const TRegStructDBFTitle> CamposRecadCTB();
std::span<const TRegStructDBFTitle> CamposRecadCont();

// Text of the category field: code, a blank and the description. TRR and IMP
// as they are; any other code is GAS when the informant's database holds an
// annex 9M, 10M or 11M of 10/2025 or 11/2025, otherwise DIS.
QString GetTextoCategoriaRecad(const QString& codigo);
// The category number sent ("1" TRR, "2" IMP, "3" DIS, "4" REF, "5" GAS);
// empty for any other code.
QString GetCodigoCategoriaRecad(const QString& codigo);

// Empty the in-memory table and fill it with the saved rows.
void CarregaRecadCTB(TVirtualTable& tabela);
void CarregaRecadCont(TVirtualTable& tabela);

// Rewrites TBRECADCONT with the rows of the contacts table, in their order.
bool GravaRecadCont(TVirtualTable& contatos);
// Replaces the saved registration by the one given (TBRECADCTB's columns by
// name) and the contacts by the rows of the table, in one transaction. A
// database error is shown ("Erro DSQL: ...") and leaves the saved data as it
// was; false then.
bool GravaRecadastro(const TListaParams& registro, TVirtualTable& contatos);

// The registration body built from the saved tables (the first TBRECADCTB
// row; empty values when there is none).
TContribuinte LeContribuinteRecad();

// Sends the saved registration: token, health check, post. Tells the outcome
// in a box ("Cadastro realizado com sucesso!", "Erro de autenticação com o
// servidor", "Erro ao enviar pro servidor: " and the reason); true when the
// service accepted it. An address missing from the settings is told and
// nothing is sent.
bool EnviarRecadastro();
