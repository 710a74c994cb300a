#pragma once
// First reader of the monophasic run: adds the month's register-45 lines
// (the run's copy of TB45, ctx.NotasM, else one of its own) to the product
// totals of GerarVar.MyReg by CFOP class (entries, entries from producers,
// returned sales, exits, returned purchases), then the month's client operations
// (TBOCM) to QtdOpeCli. Lines of products outside the month's list (B00,
// AEA, codes not in the ANP table) add nothing; a CFOP that is not all
// digits counts as 0, an entry.

class TContextoGeracao;

class TClaGetMovReg45 {
public:
    explicit TClaGetMovReg45(TContextoGeracao& ctx);

    // A month without register-45 lines reads nothing, client operations
    // included. A cancel stops the walk at the current line; the client
    // operations are still added.
    void Execute();

private:
    void LerOperacoesClientes();

    TContextoGeracao& FCtx;
};
