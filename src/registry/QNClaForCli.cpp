/*
 * Looks up one TBFORCLI row by CNPJ, IE and UF through a single query that is prepared on demand.
 * Find clears the properties, trims the key, opens the query, copies the columns of the row found
 * into the properties and closes the query again.
 */
#include "QNClaForCli.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

TClaForCli::TClaForCli(TClaApiFDB* banco)
    : FQry((banco ? banco : ClaCon->FPri)->GetConnection())
{
    FQry.SetSQL(QStringLiteral(
        "SELECT FIRST(1) TBFORCLI.* FROM TBFORCLI WHERE TBFORCLI.CNPJ = :CNPJ AND TBFORCLI.IE = :IE "
        "AND TBFORCLI.UF = :UF"));
}

TClaForCli::~TClaForCli() = default;

void TClaForCli::Limpa()
{
    for (QString* s : {&FCNPJ, &FIE, &FIEST, &FRazSocial, &FEndereco, &FBairro, &FMunicipio, &FUF, &FCEP,
                       &FEmail, &FCategoria})
        s->clear();
}

bool TClaForCli::Find(const QString& aCNPJ, const QString& aIE, const QString& aUF)
{
    // Clearing first means a false result, early or late, always leaves every property empty.
    Limpa();
    // An earlier query is closed before its parameters are set again.
    FQry.Close();
    const QString cnpj = Trim(aCNPJ), ie = Trim(aIE), uf = Trim(aUF);
    // A key longer than its column matches no row (and would be refused as a
    // parameter of the column's size).
    if (cnpj.length() > 14 || ie.length() > 14 || uf.length() > 2)
        return false;
    // Prepared once; a reconnect of the database unprepares it.
    if (!FQry.Prepared())
        FQry.Prepare();
    FQry.DefineParams({{QStringLiteral("CNPJ"), cnpj}, {QStringLiteral("IE"), ie}, {QStringLiteral("UF"), uf}});
    FQry.Open();
    const bool achou = !FQry.IsEmpty();
    if (achou) {
        auto campo = [this](const char* nome) { return FQry.FieldByName(QString::fromLatin1(nome)).AsString(); };
        FCNPJ = campo("CNPJ");
        FIE = campo("IE");
        FIEST = campo("IEST");
        FRazSocial = campo("RAZSOCIAL");
        FEndereco = campo("ENDERECO");
        FBairro = campo("BAIRRO");
        FMunicipio = campo("MUNICIPIO");
        FUF = campo("UF");
        FCEP = campo("CEP");
        FEmail = campo("EMAIL");
        FCategoria = campo("CATEGORIA");
    }
    // Every column is copied before the close, so the properties outlive it; the closed query
    // holds no open cursor between calls.
    FQry.Close();
    return achou;
}
