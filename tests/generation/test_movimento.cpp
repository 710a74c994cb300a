// Products with movement: the matrix of a month, its flags and the negative
// stock refusal.

#include "GeracaoTeste.h"
#include "QNClaMat.h"
#include "QNMesAno.h"

class TMatTeste : public TGeracaoTeste {
protected:
    // The matrix of the month, after its reset like a run does it.
    TClaMat& Mat(const QString& mes)
    {
        TContextoGeracao& ctx = Contexto(mes);
        ProdutosDoMes(mes, ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
        PeriodoMesAno(mes, ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
        // Assigning a new matrix destroys the one from any earlier call, so each call builds from
        // the database as it is now and the reference returned stays valid only until ClaMat is
        // replaced again.
        ctx.ClaMat = std::make_unique<TClaMat>(ctx);
        ctx.ClaMat->Execute(mes);
        return *ctx.ClaMat;
    }
    static QStringList Entradas(const TClaMat& m)
    {
        QStringList r;
        // Each entry becomes "product/annex type/table/flag", e.g. "GPN/A/TBNFGLN/0", so a whole
        // matrix compares as one ordered list.
        for (const TRecMatriz& e : m.Matriz())
            r << e.Produto + u'/' + e.TipoAnxo + u'/' + e.Tabela + u'/' + QString::number(e.FlagNF);
        return r;
    }
};

TEST_F(TMatTeste, EntradasPorPeriodo)
{
    // QStringList equality also checks order, so the matrix's entry order is part of what is
    // tested.
    EXPECT_EQ(Entradas(Mat("042023")),
              (QStringList {"DSL/A/TBNF/0", "DSM/A/TBNF/0", "S10/A/TBNF/0", "GSL/A/TBNF/0", "GSP/A/TBNF/0",
                            "GSV/A/TBNF/0", "GLP/A/TBNF/0", "OCB/A/TBNF/0", "QAV/A/TBNF/0", "QRS/A/TBNF/0",
                            "GPN/A/TBNF/0", "GPN/A/TBNFGLN/0", "GPN/A/TBNFGLPGLN/0"}));
    // an S10 invoice from 06/2023 on: S10 is in no family, yet every TBNF entry sees the month's row
    Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES ('062023', '64301')");
    Executa(Pri(), "INSERT INTO TB45 (MESANOAPU) VALUES ('062023')");
    // In 06/2023 the TBNF-based A entries carry flag 1 while GPN's own tables keep 0, and the M
    // entries name TB45 or TB47.
    EXPECT_EQ(Entradas(Mat("062023")),
              (QStringList {"OCB/A/TBNF/1", "QAV/A/TBNF/1", "QRS/A/TBNF/1", "GPN/A/TBNFGLN/0", "GPN/A/TBNFGLPGLN/0",
                            "DSL/M/TB45/1", "DSM/M/TB45/1", "GPN/M/TB47/0", "GSL/M/TB45/1", "GSP/M/TB45/1",
                            "GSV/M/TB45/1"}));
}

TEST_F(TMatTeste, QueContaComoMovimento)
{
    // Stock counts as movement only at the day before the month, 2023-02-28 for 03/2023, even with
    // quantity zero; stock dated 2023-03-31 or of product B00 does not.
    const struct {
        const char* Caso;
        const char* SQL;
        bool Mov;
    } casos[] = {
        {"nada", nullptr, false},
        {"operação de cliente", "INSERT INTO TBOC (MESANO) VALUES ('032023')", true},
        {"operação de cliente de outro mês", "INSERT INTO TBOC (MESANO) VALUES ('022023')", false},
        {"operação monofásica de cliente", "INSERT INTO TBOCM (MESANO) VALUES ('032023')", false},
        {"operação de cliente por produtor", "INSERT INTO TBOCPR (MESANO) VALUES ('032023')", true},
        {"estoque inicial zero", "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('OCB', '2023-02-28', 0)", true},
        {"estoque de outra data", "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('OCB', '2023-03-31', 5)", false},
        {"estoque de produto fora das famílias", "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('B00', '2023-02-28', 5)", false},
        {"nota de GLN", "INSERT INTO TBNFGLN (MESANOAPU) VALUES ('032023')", true},
    };
    for (const auto& c : casos) {
        // Emptying every movement table first means only the case's own insert decides the result;
        // rows left by earlier cases would otherwise carry over.
        for (const char* t : {"TBOC", "TBOCM", "TBOCPR", "TBEST", "TBNFGLN"})
            Executa(Pri(), QStringLiteral("DELETE FROM ") + QLatin1String(t));
        if (c.SQL)
            Executa(Pri(), QString::fromUtf8(c.SQL));
        // The case name is streamed into the failure message to show which row failed.
        EXPECT_EQ(Mat("032023").ExisteMov(), c.Mov) << c.Caso;
    }
    // The last case's TBNFGLN row is still in the table after the loop, so GPN's TBNFGLN entry has
    // movement here.
    EXPECT_TRUE(Mat("032023").ExisteMov("GPN", "TBNFGLN"));
    EXPECT_FALSE(Mat("032023").ExisteMov("GPN", "TB47"));  // no such entry in 03/2023
}

TEST_F(TMatTeste, EstoqueNegativoListadoPorEntrada)
{
    Executa(Pri(), "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('GPN', '2023-03-31', -2)");
    Executa(Pri(), "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('QAV', '2023-03-31', 1)");
    // GPN has three entries in 04/2023 (TBNF, TBNFGLN, TBNFGLPGLN), hence its line appears three
    // times; QAV's positive stock is not listed.
    EXPECT_TRUE(Mat("042023").EstoqueNegativo());
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8(
                                    "Existem produtos com Estoques negativos: \r\r"
                                    "GPN  Estoque = -2\rGPN  Estoque = -2\rGPN  Estoque = -2\r\r"
                                    "Ajuste os estoques e gere novamente.")});
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    // Messages are cleared so the May check sees only its own output.
    Roteiro.Limpa();
    EXPECT_FALSE(Mat("052023").EstoqueNegativo());  // the April stock is no opening stock of May
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}
