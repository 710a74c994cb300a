#pragma once
// One client or supplier of the informant's TBFORCLI, loaded by its key
// (CNPJ, IE and UF) for the entry forms and reports.

#include "TFBQuery.h"

#include <QString>

class TClaApiFDB;

class TClaForCli {
public:
    // banco: the informant's database; nullptr = ClaCon->FPri.
    explicit TClaForCli(TClaApiFDB* banco = nullptr);
    ~TClaForCli();
    TClaForCli(const TClaForCli&) = delete;
    TClaForCli& operator=(const TClaForCli&) = delete;

    // Loads the first row whose CNPJ, IE and UF equal the trimmed texts into
    // the properties and answers true; false leaves every property empty.
    bool Find(const QString& aCNPJ, const QString& aIE, const QString& aUF);

    const QString& CNPJ() const { return FCNPJ; }
    const QString& IE() const { return FIE; }
    const QString& IEST() const { return FIEST; }
    const QString& RazSocial() const { return FRazSocial; }
    const QString& Endereco() const { return FEndereco; }
    const QString& Bairro() const { return FBairro; }
    const QString& Municipio() const { return FMunicipio; }
    const QString& UF() const { return FUF; }
    const QString& CEP() const { return FCEP; }
    const QString& Email() const { return FEmail; }
    const QString& Categoria() const { return FCategoria; }

private:
    void Limpa();

    QString FCNPJ, FIE, FIEST, FRazSocial, FEndereco, FBairro, FMunicipio, FUF, FCEP, FEmail, FCategoria;
    TFBQuery FQry;
};
