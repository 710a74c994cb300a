#pragma once
// The file steps of a generation run, after the copy into the informant's
// database: the destination table of the month and its declaration files,
// the receipt file, the month's archive in Gerados and the stock-variation
// warnings.

#include "QNEtapasGeracao.h"

struct TGerarVar;

class TEtapasArquivosCTB : public IEtapasArquivos {
public:
    // Removes what a run stopped in this step left in Temp and Gerados
    // (ExcluiSobrasArquivos); TClaEncherCTB fills ArrayOfUFDest,
    // TClaGerarXmlCTB writes, zips and enciphers the files and leaves the
    // month's package in ctx.Pacote; false when the writer did not finish
    // (cancelled, or a file, zip or cipher failure after its box). An error
    // raised on the way (a full disk, on the readers' stages too; the
    // database) gives its box, removes the month's files of ArrayOfUFDest
    // and answers false.
    bool GeraArquivos(TContextoGeracao& ctx) override;
    // GerarRecibo with the month's package; the same box and false for an
    // error it raises.
    bool GerarRecibo(TContextoGeracao& ctx) override;
    // ZipArquivosGerados with the month's package, which is dropped after.
    bool ZipArquivosGerados(TContextoGeracao& ctx) override;
    void AvisarVariacaoEstoque(TContextoGeracao& ctx) override;
};

// One box for each product of the work area whose loss, and one for each
// whose gain, is above 0.6 % of its stock available in the month: the
// opening stock plus the entries (for GSL the pure-gasoline entries).
void AvisarVariacaoEstoque(const TGerarVar& gerarVar);
