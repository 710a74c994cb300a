#pragma once
// The server steps of a generation run: the servlet login, the month's client
// operations that other informants declared about this one (into TBOC, TBOCM
// and TBOCPR), the server's date and time, the reference-table package and
// the confirmation of the reading; then the rebuild of the reference tables
// from that package.
//
// Each request goes through a receiving transfer window; a failure has been
// told there, by the reply reader or here, and the step answers false: the
// run stops. The month's stored client operations are replaced only by a
// reply the server gave with status OK, in one transaction.

#include "QNEtapasGeracao.h"

#include <QString>

class TClaApiFDB;
class TMyXML;

class TEtapasServidorCTB : public IEtapasServidor {
public:
    // Login (the installed dialog), "ContribConsulta" for the month,
    // "DownloadControle" for the package, "ContribAtualizaDataLeitura". The
    // server's date and time go to ctx and to VarGlobal (DTServidor,
    // HoraServidor, DTAtuTabela).
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override;
    // Rebuilds the reference-table database from the downloaded package;
    // ctx.GST (ClaCon->FGST when none) is connected again afterwards, to the
    // new tables or, after a failure, to the old ones.
    bool ImportaTabelas(TContextoGeracao& ctx) override;
};

// Replaces the month's client operations (mmyyyy) with the items of a read
// reply (TMyXML::GetOC done): the month's rows of TBOC, TBOCM and TBOCPR are
// deleted and one row is inserted per item of the month whose line kind is
// known, a line repeated in any letter case only once. All or nothing: a
// field that is no number or a value the table refuses raises Exception,
// naming the item, with the tables as they were. Answers the rows inserted.
int GravarOperacoesClientes(TClaApiFDB& banco, const TMyXML& xml, const QString& mesAno);
