#pragma once
// First reader of the ad-valorem run: walks the month's register-40 lines
// of the invoice store (ClaNF.VT40), corrects each in memory (table rate,
// pure-fuel quantity QTDGASA, the base of anhydrous ethanol and biodiesel,
// the tax-substitution values) and adds its quantities and bases to the
// product totals of GerarVar.MyReg; then the month's client operations
// (TBOC) to QtdOpeCli. The database keeps its stored values.

#include <QString>

#include <initializer_list>

class TContextoGeracao;
class TTabelaNF;

class TClaGetMovReg40 {
public:
    explicit TClaGetMovReg40(TContextoGeracao& ctx);
    ~TClaGetMovReg40();
    TClaGetMovReg40(const TClaGetMovReg40&) = delete;
    TClaGetMovReg40& operator=(const TClaGetMovReg40&) = delete;

    // The whole reading, with the progress window "Verificando Registro 40";
    // a cancel stops the walk at the current line (the client operations are
    // still added).
    void GetQtdEntSai();
    // First index of MyReg whose Produto equals the group (the empty group
    // finds the first entry past the family's list); -1 when none.
    int IndiceProduto(const QString& grupo) const;

private:
    struct TColunas;
    void AjustarAliquota(int linha, int cfop, const QString& grupo, const QString& destino);
    void AjustarValoresST(int linha, const QString& grupo, const QString& destino);
    void LerOperacoesClientes();

    TContextoGeracao& FCtx;
    TTabelaNF* FVT = nullptr;
    const TColunas* FCol = nullptr;
};

// The integer of a trimmed CFOP text of digits only, else 0.
int CFOPNumerico(const QString& cfop);
// The text equals one of the list's.
bool TextoEm(const QString& texto, std::initializer_list<const char*> lista);
// The producer side of the volume correction: REF, IMP, FOR, CPQ.
bool IsCategoriaProdutor(const QString& categoria);
