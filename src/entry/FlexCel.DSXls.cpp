/*
 * Copies the informant's identification from VarGlobal into a job and runs it. The job opens a
 * workbook and checks that the work file is free. It writes the title, the informant block and the
 * dataset, then saves and shows the sheet. An EInOutError from the workbook ends in an error
 * message.
 */
#include "FlexCel.DSXls.h"

#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"

void TClaDSXls::DataSetToXls(const QString& aTitle, TDataSetMem* ADataSet, bool abshow)
{
    TClaExec job;
    job.FDataSet = ADataSet;
    job.FTitle = aTitle;
    // FCPF is not set here and stays empty, so Write2String leaves the CPF pair out of the block.
    job.FUF = VarGlobal.Informante.UF;
    job.FCNPJ = VarGlobal.Informante.CNPJ;
    job.FIE = VarGlobal.Informante.IE;
    job.FRazSocial = VarGlobal.Informante.RazSocial;
    job.FbShow = abshow;
    job.Execute();
}

void TClaExec::Execute()
{
    if (!FDataSet)
        return;
    try {
        // The constructor can throw EInOutError too, and the catch below takes it.
        TClaXlsApi api;
        if (api.FileExcelEmUso(api.GetFileNameExcel()))
            return;
        api.PrintTitle(1, 1, FTitle);
        QList<TRecFX> bloco = {
            {QStringLiteral("UF"), FUF},
            {QStringLiteral("CNPJ"), FCNPJ},
            {QStringLiteral("CPF"), FCPF},
            {QStringLiteral("Inscrição Estadual"), FIE},
            {QStringLiteral("Nome Empresarial"), FRazSocial},
        };
        // The extra pairs follow the five fixed ones, in the same two rows.
        bloco += FX;
        api.Write2String(3, bloco);
        // a cancelled export leaves no file behind: the workbook is dropped
        if (api.ExportarDataSet(*FDataSet, 6))
            api.Show();
    } catch (const EInOutError& e) {
        MsgErro(e.Message());
    }
}
