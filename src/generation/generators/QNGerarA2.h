#pragma once
// Annex II: the informant's interstate operations with one product and one
// other state in the month. One instance per state other than the
// informant's (and "EX") and per product whose exits, returned entries and
// client operations with that state add up to something: the exit and
// returned-entry lines of the month (TBA2Q2D), the client operations
// reported for the state (TBA2OPECLI), the counterparts (TBA2Q2H) and the
// header. The instance's ICMS-ST total and the ICMS charged to and returned
// by clients replace IcmsDev, IcmsCobCli and IcmsDevCli of the state's
// record in GerarVar.MyRegSaiUF, where annex III reads them.

#include "QNGeradorAnexo.h"

#include <array>
#include <utility>
#include <vector>

class TClaGerarA2 : public TGeradorAnexo {
public:
    explicit TClaGerarA2(TContextoGeracao& ctx);

    // Every annex II instance of the run's month (GerarVar.MesAno).
    void Execute();
    // Whether a state's record holds movement of a product for annex II
    // (GLP only before 02/2022).
    static bool TemInstancia(const TRegProd& r, const QString& produto, const QString& mesAno);

private:
    // One invoice line of the month and what it is to annex II.
    struct TLinhaA2 {
        int Linha;
        bool Saida;  // an exit; otherwise a returned entry
    };

    // Running sums of an instance: quantity, pure-fuel quantity, ICMS-ST,
    // ICMS charged to and returned by clients.
    struct TSomas {
        double SQ = 0, SGA = 0, SST = 0, SCOB = 0, SDEV = 0;
    };

    void SepararLinhas();
    void GerarInstancia(int uf, int produto);
    void GravarLinha(const TLinhaA2& linha, const QString& uf, const QString& produto, TSomas& s);
    void GravarOperacoesClientes(const QString& uf, const QString& produto, TSomas& s);

    // lines per state and product (28 x 10), in the store's order
    std::array<std::array<std::vector<TLinhaA2>, 10>, 28> FLinhas;
    // columns of the month's lines, found once
    std::vector<std::pair<QString, int>> FTextos;  // copied as they are: (quadro column, line column)
    int FData = -1, FProdNF = -1, FQtd = -1, FQtdGasA = -1, FAliq = -1, FTabBCST = -1, FBCST = -1, FPartida = -1,
        FCNPJ = -1, FIE = -1, FUF = -1, FCFOP = -1;
};
