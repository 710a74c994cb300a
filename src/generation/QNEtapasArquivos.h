#pragma once
// The file steps of a generation run, after the copy into the informant's
// database: the destination table of the month and its declaration files,
// the receipt file, the month's archive in Gerados and the stock-variation
// warnings.

#include "QNEtapasGeracao.h"

#include <QString>

class TClaApiFDB;
struct TGerarVar;
struct TRecInformante;

class TEtapasArquivosCTB : public IEtapasArquivos {
public:
    // Removes what a run stopped in this step left in Temp and Gerados
    // (ExcluiSobrasArquivos); TClaEncherCTB fills ArrayOfUFDest,
    // TClaGerarXmlCTB writes, zips and enciphers the files; false when the
    // writer did not finish (cancelled, or a file, zip or cipher failure
    // after its box). An error raised on the way (a full disk, on the
    // writer's threads too; the database) gives its box, removes the
    // month's files of ArrayOfUFDest and answers false.
    bool GeraArquivos(TContextoGeracao& ctx) override;
    // The same box and false for an error raised by the receipt.
    bool GerarRecibo(TContextoGeracao& ctx) override;
    bool ZipArquivosGerados(TContextoGeracao& ctx) override;
    void AvisarVariacaoEstoque(TContextoGeracao& ctx) override;
};

// The receipt of the month (mmyyyy) into its file in Temp (GetNomeArquivoRecibo):
// for each receiver of ArrayOfUFDest with identifiers, the size and CRC-32 of
// its declared file (the enciphered one; for OC its text list) and its
// instances per annex code, read from the month's TBHEADER rows of the
// informant's database; TOTALANEXO is the number of those rows. Sets nSize,
// SCRC32 and the counters of each such receiver. File and database errors
// raise. Always true.
bool GerarRecibo(TClaApiFDB& banco, const QString& mesAno, const TRecInformante& informante);

// One box for each product of the work area whose loss, and one for each
// whose gain, is above 0.6 % of its stock available in the month: the
// opening stock plus the entries (for GSL the pure-gasoline entries).
void AvisarVariacaoEstoque(const TGerarVar& gerarVar);
