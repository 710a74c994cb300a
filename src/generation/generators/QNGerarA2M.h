#pragma once
// Annex II-M: the informant's interstate operations with one monophasic
// product and one other state in the month. One instance per state other
// than the informant's ("EX" included) and per product whose exits, client
// operations to subtract and returned sales in the state's record of
// GerarVar.MyRegSaiUF (filled by annex I-M) add up to something: the
// register-45 exits to the state and the returned sales from it, negated
// (TBA2MQ1D), the client operations of the state (TBA2MQ1OC), the header
// and the counterparts (TBA2MQ1H).
//
// The ICMS of part B of a line is the ad rem rate times QTDB, weighted by
// 0.3333 except for gasoline A. A cancel keeps the rows posted and writes
// nothing more.

#include "QNGeradorAnexo.h"

#include <array>
#include <memory>
#include <vector>

struct TRegProd;
class TNotasMesM;
class TTabelaNF;

class TClaGerarA2M : public TGeradorAnexo {
public:
    explicit TClaGerarA2M(TContextoGeracao& ctx);
    ~TClaGerarA2M() override;

    // Every annex II-M instance of the run's month (GerarVar.MesAno).
    void Execute();
    // Whether a state's record holds movement of a product for annex II-M
    // (GLP only before 02/2022); client operations added to the state do
    // not count.
    static bool TemInstancia(const TRegProd& r, const QString& produto, const QString& mesAno);
    // The ICMS of part B of a line: ALIQADREM x QTDB, times 0.3333 unless
    // the ANP code is gasoline A ("320101001", "320101002").
    static double IcmsB(const QString& prodNF, double aliqAdRem, double qtdB);

private:
    // One register-45 line that goes into an instance: its row in the
    // month's copy, in the copy's order.
    struct TLinhaA2M {
        int Linha = 0;
        bool Devolucao = false;  // a returned sale: every value negated
    };
    struct TCampos;

    bool SepararLinhas();
    void GerarInstancia(int u, int p);
    void GravarLinha(const TLinhaA2M& l, const QString& produto, const TCampos& c);
    void GravarOperacoesClientes(const QString& uf, const QString& produto);

    // lines per state and product (28 x 10)
    std::array<std::array<std::vector<TLinhaA2M>, 10>, 28> FLinhas;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
    const TTabelaNF* FVT45 = nullptr;
    std::array<int, 14> FColunas {};  // of ColunasLinha in the copy
};
