/*
 * Builds Annex V: the title and cells from VarGlobal.Header, then quadros 2 and 3 through a shared
 * helper, quadro 4 and quadro 5. Quadro 4 opens TBA5Q4 once and scans it twice, printing first the
 * own operations (QUADRO 1) and then the clients' (QUADRO 2) with their sums and the period total.
 * Quadro 5 prints two result values from TBA5Q5. CelulasOrigemDestino is declared outside the
 * anonymous namespace so other views can share the header cells.
 */
#include "QNClaViewA5.h"

#include "QNClaViewA3.h"
#include "QNClaViewA4.h"
#include "QNUtilQN.h"

namespace {

const QString MascQ = QStringLiteral("###,###,##0.000");
const QString MascV = QStringLiteral("###,###,##0.00");

const TColunasRel& ColunasQ4()
{
    // VLRBC uses the quantity mask with three decimals, and the proportion shows six decimals.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("UFEMITENTE")),
        ColBarra(9),
        ColMasc(11, QStringLiteral("CNPJ"), QStringLiteral("99.999.999/9999-99;0")),
        ColBarra(30),
        ColVal(32, QStringLiteral("PROPORCAO"), QStringLiteral("##0.000000")),
        ColBarra(43),
        ColVal(45, QStringLiteral("QTDTOTAL"), MascQ),
        ColBarra(61),
        ColVal(63, QStringLiteral("QTDPROP"), MascQ),
        ColBarra(79),
        ColVal(81, QStringLiteral("VLRBC"), MascQ),
        ColBarra(96),
        ColVal(99, QStringLiteral("ALIQICMS"), QStringLiteral("#0.00")),
        ColBarra(106),
        ColVal(108, QStringLiteral("VLRICMS"), MascV),
    };
    return c;
}

QStringList CabecalhoQ4()
{
    return {
        LinhaTitulos({{QStringLiteral("UF"), 8}, {{}, 20}, {QStringLiteral("P R O"), 12},
                      {QStringLiteral("QUANTIDADES"), 35}, {QStringLiteral("ICMS DEVIDO A UF DE ORIGEM"), 42}}),
        LinhaTitulos({{QStringLiteral("DESTINO"), 8}, {QStringLiteral("CNPJ DO Remetente"), 20},
                      {QStringLiteral("P O R"), 12}, {QStringLiteral("-"), 35}, {QStringLiteral("-"), 42}}),
        LinhaTitulos({{{}, 8}, {{}, 20}, {QStringLiteral("Ç Ã O"), 12}, {QStringLiteral("TOTAL"), 17},
                      {QStringLiteral("PROPORCIONAL"), 17}, {QStringLiteral("BASE CALCULO ST"), 16},
                      {QStringLiteral("ALIQUOTA"), 9}, {QStringLiteral("ICMS"), 15}}),
    };
}

// "SOMA" or "Total do Período", dots up to the "|" at 106, the sum at 108.
QString LinhaSoma(const QString& rotulo, double valor)
{
    // The label is padded with dots to 105 characters; "SOMA " becomes "SOMA" followed by 101
    // dots. A longer label is not cut by leftJustified.
    return TLinhaRel(rotulo.leftJustified(105, u'.')).Barra(106).Valor(108, MascV, valor);
}

} // namespace

QList<TCelulaCab> CelulasOrigemDestino(const TRecHeader& h)
{
    return {{1, 36, false, QStringLiteral("UF de Origem:")},
            {1, 50, true, h.UFOrigem},
            {1, 72, false, QStringLiteral("UF de Destino:")},
            {1, 87, true, h.UFDestino},
            {1, 92, false, QStringLiteral("Combustível:")},
            {1, 105, true, GetDescProduto(h.Produto)},
            {3, 80, false, QStringLiteral("Categoria:")},
            {3, 91, true, GetDescCategoria(h.Categoria)}};
}

TDefViewAnexo TClaViewA5::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = TituloAEAB00(QStringLiteral("ANEXO V"), h.Produto);
    d.MaxContlin = 34;
    d.ColunaIE = 36;
    d.Celulas = CelulasOrigemDestino(h);
    d.Rodape = 10;
    return d;
}

void TClaViewA5::Quadros()
{
    Quadros23();
    Quadro4();
    Quadro5();
}

void TClaViewA5::Quadros23()
{
    // Quadros 2 and 3 come from the shared helper, which reads TBA5Q23, with this annex's quadro 3
    // title.
    QuadrosDestinatarioFornecedor(Rel(), FQry, QStringLiteral("TBA5Q23"),
                                  QStringLiteral("QUADRO 3 DADOS DO SUJEITO PASSIVO POR SUBSTITUIÇÃO QUE TIVER "
                                                 "ORIGINALMENTE RETIDO O IMPOSTO DO DIESEL E GASOLINA \"A\""));
}

void TClaViewA5::Quadro4()
{
    auto cabecalho = [&] {
        for (const QString& c : CabecalhoQ4())
            Rel().Linha(c);
        Rel().Regra(121);
    };
    auto parte = [&](const QString& quadro) {
        // Each call scans every row of the open query and keeps only those whose QUADRO matches.
        // The returned sum is the VLRICMS of the printed rows and is 0 when none match.
        double soma = 0;
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (FQry.FieldByName(QStringLiteral("QUADRO")).AsString() != quadro)
                continue;
            Rel().Quebra(0);
            Rel().Linha(MontaLinha(ColunasQ4(), FQry));
            soma += FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        }
        return soma;
    };

    Rel().Linha();
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 4   APURAÇAO DO IMPOSTO DAS OPERAÇOES REALIZADAS NO PERÍODO"));
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 4.1 OPERAÇÕES PRÓPRIAS"));
    Rel().Regra(121);
    cabecalho();
    // Opened once after the 4.1 heading. It stays open across the page break so the 4.2 pass can
    // scan it again, and is closed only after that pass.
    AbreQuadro(FQry, QStringLiteral("TBA5Q4"));
    const double soma41 = parte(QStringLiteral("1"));
    Rel().Regra(121);
    Rel().Linha(LinhaSoma(QStringLiteral("SOMA "), soma41));
    Rel().Regra(121);

    Rel().NovaPagina();
    Rel().Regra(121);
    Rel().Negrito(QStringLiteral("QUADRO 4.2 AQUISIÇOES EFETUADAS POR CLIENTES DO EMITENTE DO RELATÓRIO"));
    Rel().Regra(121);
    cabecalho();
    const double soma42 = parte(QStringLiteral("2"));
    FQry.Close();
    Rel().Quebra(5);
    Rel().Regra(121);
    Rel().Linha(LinhaSoma(QStringLiteral("SOMA "), soma42));
    Rel().Regra(121);
    // The period total is the two parts' sums added, not a separate query.
    Rel().Linha(LinhaSoma(QStringLiteral("Total do Período"), soma41 + soma42));
    Rel().Regra(121);
}

void TClaViewA5::Quadro5()
{
    Rel().Quebra(5);
    Rel().Regra(84);
    Rel().Negrito(QStringLiteral("QUADRO 5 RESULTADO DA APURAÇÃO"));
    Rel().Regra(84);
    AbreQuadro(FQry, QStringLiteral("TBA5Q5"));
    // The two result lines print only when TBA5Q5 has a row. Their dot-padded labels leave each
    // value at column 71.
    if (!FQry.IsEmpty()) {
        Rel().Linha(TLinhaRel(QStringLiteral("5.1 IMPOSTO A SER REPASSADO UF DE ORIGEM............................."))
                        .Valor(71, MascV, FQry.FieldByName(QStringLiteral("VLR51")).AsFloat()));
        Rel().Linha(TLinhaRel(QStringLiteral("5.2 IMPOSTO A SER PROVISIONADO PELA REFINARIA........................"))
                        .Valor(71, MascV, FQry.FieldByName(QStringLiteral("VLR52")).AsFloat()));
    }
    FQry.Close();
    Rel().Regra(84);
}
