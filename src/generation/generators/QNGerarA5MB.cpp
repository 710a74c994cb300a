/*
 * Writes an annex V-M part B instance for each annex IV-M part B header of the month in the work
 * database, summing that header's detail rows into one quantity and one ICMS amount. Execute first
 * collects every sum into FRecs. FQryTemp walks the headers, and a second query is reopened for
 * each header with that header's keys. Instances are written only after both queries are closed.
 * The origin comes from the header, and the destination is the informant's state.
 */
#include "QNGerarA5MB.h"

#include "QNString.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"

TClaGerarA5MB::TClaGerarA5MB(TContextoGeracao& ctx) : TGeradorAnexo(ctx), FQryTemp(ctx.Temp.GetConnection()) {}

void TClaGerarA5MB::Execute(const QString& /*aProduto*/)
{
    FRecs.clear();
    FQryTemp.Open(QStringLiteral("SELECT CNPJ, IE, UF, MESANO, ID, UFORIGEM FROM TBHEADER "
                                 "WHERE MESANO = :MESANO AND ANEXO = :ANEXO ORDER BY ID"),
                  {{QStringLiteral("MESANO"), Ctx.GerarVar.MesAno}, {QStringLiteral("ANEXO"), QStringLiteral("4MB")}});
    TFBQuery d(Ctx.Temp.GetConnection());
    d.SetSQL(QStringLiteral("SELECT QTD, VLRICMSREP FROM TBA4MBQ1D WHERE CNPJH = :CNPJ AND IEH = :IE AND UFH = :UF "
                            "AND MESANO = :MESANO AND ID = :ID"));
    // Each header's key fields are trimmed and bound as the detail query's parameters. A header
    // with no detail rows still yields a record of zeros, and that record is written too.
    for (FQryTemp.First(); !FQryTemp.Eof(); FQryTemp.Next()) {
        const auto valor = [this](const char* coluna) {
            return Trim(FQryTemp.FieldByName(QLatin1String(coluna)).AsString());
        };
        d.DefineParams({{QStringLiteral("CNPJ"), valor("CNPJ")},
                        {QStringLiteral("IE"), valor("IE")},
                        {QStringLiteral("UF"), valor("UF")},
                        {QStringLiteral("MESANO"), valor("MESANO")},
                        {QStringLiteral("ID"), valor("ID")}});
        d.Open();
        TRec r;
        r.UFOrigem = FQryTemp.FieldByName(QStringLiteral("UFORIGEM")).AsString();
        r.UFDestino = Ctx.Informante.UF;
        for (d.First(); !d.Eof(); d.Next()) {
            r.Qtd += d.Fields(0).AsFloat();
            r.VlrIcms += d.Fields(1).AsFloat();
        }
        d.Close();
        // FRecs follows the headers' ORDER BY ID, and the instances are written in that order.
        FRecs.push_back(r);
    }
    FQryTemp.Close();
    for (const TRec& r : FRecs)
        GravarInstancia(r);
}

void TClaGerarA5MB::GravarInstancia(const TRec& r)
{
    TInstanciaAnexo instancia(*this);
    TSelRegForCli& refinaria = Ctx.GerarVar.SelRegRefBase;
    // Fills the shared SelRegRefBase with the refinery of the informant's state. It then serves as
    // the header's supplier and as both the DEST and FOR parties of quadros 1 and 2.
    GetRefinariaUF(Ctx.Informante.UF, refinaria, Ctx.GerarVar.MesAno);
    GravaHeader({.Anexo = QStringLiteral("5MB"), .Produto = QStringLiteral("AEA"), .UFOrigem = r.UFOrigem,
                 .UFDestino = r.UFDestino, .CNPJFor = refinaria.CNPJ, .IEFor = refinaria.IE});

    TGravadorQuadro& q12 = Quadro(QStringLiteral("TBA5MBQ12"));
    q12.Novo();
    GravaParte(q12, QStringLiteral("DEST"), refinaria);
    GravaParte(q12, QStringLiteral("FOR"), refinaria);
    q12.Grava();

    TGravadorQuadro& q3 = Quadro(QStringLiteral("TBA5MBQ3"));
    q3.Novo();
    // One row carries the whole instance. At proportion 100, QTDPROP equals QTDTOTAL, so the
    // prorated quantity is the full sum of the detail rows.
    q3[QStringLiteral("QUADRO")].SetAsString(QStringLiteral("1"));
    q3[QStringLiteral("CNPJREMET")].SetAsString(QStringLiteral("00000000000000"));
    q3[QStringLiteral("CNPJCLI")].SetAsString(QStringLiteral("00000000000000"));
    q3[QStringLiteral("PROPORCAO")].SetAsFloat(100);
    q3[QStringLiteral("QTDTOTAL")].SetAsFloat(r.Qtd);
    q3[QStringLiteral("QTDPROP")].SetAsFloat(r.Qtd);
    q3[QStringLiteral("VLRICMS")].SetAsFloat(r.VlrIcms);
    q3.Grava();

    TGravadorQuadro& q4 = Quadro(QStringLiteral("TBA5MBQ4"));
    q4.Novo();
    // the total of quadro 3, its one row
    q4[QStringLiteral("VLR41")].SetAsFloat(r.VlrIcms);
    // VLR42 repeats the amount and VLR43 is 0: an ICMS of 500.00 writes 500.00, 500.00 and 0.
    q4[QStringLiteral("VLR42")].SetAsFloat(r.VlrIcms);
    q4[QStringLiteral("VLR43")].SetAsFloat(0);
    q4.Grava();
}
