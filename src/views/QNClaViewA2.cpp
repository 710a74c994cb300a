/*
 * Prints Annex II in two passes over the same header and detail tables. Quadro 1 first loads the
 * client operations into FOpeCli and then walks the recipients through TQuadroContraparte. For
 * each recipient it prints a subtotal, subtracts that recipient's client operations and prints the
 * remaining total, while four accumulators build the period totals. Client operations that no
 * recipient matched are printed afterwards in their own blocks. Quadro 2 lists the invoices again
 * with freight, destination and plates, and Quadros clears FOpeCli once both quadros are done.
 */
#include "QNClaViewA2.h"

#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

namespace {

const QString MascQ = QStringLiteral("###,###,##0.000");
const QString MascV = QStringLiteral("###,###,##0.00");
const QString MascP = QStringLiteral("##0.0000");
const QString MascA = QStringLiteral("##0.00");

const QString TituloQ1 = QStringLiteral("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO");
const QString TituloQ2 = QStringLiteral("QUADRO 2 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO - Transportador");

// The product comes from the global header, so the captions follow the instance being printed.
QString Produto() { return VarGlobal.Header.Produto; }

// The caption of the fuel-A column: in quadro 1 GSP has its own, in the
// period totals it has the filler.
QString LegendaProduto(bool nosTotais)
{
    const QString p = Produto();
    if (p == u"GSL")
        return QStringLiteral(" Qtd.Gasolina A  ");
    if (p == u"GSP" && !nosTotais)
        return QStringLiteral(" Qtd.Gas.Premium ");
    if (p == u"DSL")
        return QStringLiteral("      Qtd. DIESEL");
    // Any other product, and GSP in the period totals, gets a filler of 17 slashes, the width of
    // the other captions.
    return Replica(u'/', 17);
}

const TColunasRel& ColunasQ1()
{
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),          ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(17),                                ColTxt(18, QStringLiteral("SERIE")),
        ColBarra(22),                                ColData(24, QStringLiteral("DTEMISSAO")),
        ColBarra(35),                                ColTxt(37, QStringLiteral("CFOP")),
        ColBarra(42),                                ColVal(44, QStringLiteral("QTD"), MascQ),
        ColBarra(60),                                ColVal(62, QStringLiteral("QTDGASA"), MascQ),
        ColBarra(78),                                ColVal(83, QStringLiteral("VLRPARTIDA"), MascP),
        ColBarra(92),                                ColVal(95, QStringLiteral("VLRBCST"), MascV),
        ColBarra(110),                               ColVal(113, QStringLiteral("ALIQICMS"), MascA),
        ColBarra(120),                               ColVal(122, QStringLiteral("VLRICMSST"), MascV),
    };
    return c;
}

const TColunasRel& TotaisQ1()
{
    // Keeps the positions of ColunasQ1 from the quantity on, with fillers at the starting price
    // and the rate; these sums are also the only values accumulated per recipient.
    static const TColunasRel c = {
        ColVal(44, QStringLiteral("QTD"), MascQ),     ColBarra(60),
        ColVal(62, QStringLiteral("QTDGASA"), MascQ), ColLit(78, QStringLiteral("| /////////// |")),
        ColVal(95, QStringLiteral("VLRBCST"), MascV), ColLit(110, QStringLiteral("| /////// |")),
        ColVal(122, QStringLiteral("VLRICMSST"), MascV),
    };
    return c;
}

QString CabecalhoQ1()
{
    return QStringLiteral("Nro.NF    | Mod | SE |   Data     | CFOP | Qtd.Combustível |") + LegendaProduto(false) +
           QStringLiteral("| Vlr.Partida | Base Cálculo ST | Alíquota|    ICMS Devido");
}

QString Frete(const TDataSet& r)
{
    // TIPOFRETE "2" prints FOB; every other value prints CIF.
    return r.FieldByName(QStringLiteral("TIPOFRETE")).AsString() == u"2" ? QStringLiteral("2-FOB")
                                                                         : QStringLiteral("1-CIF");
}

QString Destinacao(const TDataSet& r) { return TextoDestinacao(r.FieldByName(QStringLiteral("DESTINACAO")).AsString()); }

const TColunasRel& ColunasQ2()
{
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),  ColBarra(11), ColTxt(13, QStringLiteral("MODELO")), ColBarra(17),
        ColTxt(18, QStringLiteral("SERIE")), ColBarra(22), ColData(24, QStringLiteral("DTEMISSAO")), ColBarra(35),
        ColTxt(37, QStringLiteral("CFOP")),  ColBarra(42), ColFun(44, Frete),                     ColBarra(50),
        ColFun(52, Destinacao),              ColBarra(83), ColTxt(85, QStringLiteral("PLACA1")),
        ColTxt(94, QStringLiteral("PLACA2")), ColTxt(103, QStringLiteral("PLACA3")),
    };
    return c;
}

} // namespace

QString TextoDestinacao(const QString& codigo)
{
    if (codigo == u"1")
        return QStringLiteral("1-Remessa para comercialização");
    if (codigo == u"2")
        return QStringLiteral("2-Transferência");
    if (codigo == u"3")
        return QStringLiteral("3-Remessa para consumo");
    // An unknown code, empty included, gives an empty text.
    return {};
}

TDefViewAnexo TClaViewA2::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = QStringLiteral(
        "ANEXO II - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS REALIZADAS COM COMBUSTÍVEL DERIVADO DE PETRÓLEO");
    d.MaxContlin = 45;
    d.Celulas = {{1, 40, false, QStringLiteral("UF Destinatária do Produto:")},
                 {1, 68, true, h.UFDestino},
                 {1, 78, false, QStringLiteral("Combustível:")},
                 {1, 91, true, GetDescProduto(h.Produto)},
                 {3, 78, false, QStringLiteral("Categoria:")},
                 {3, 89, true, GetDescCategoria(h.Categoria)}};
    return d;
}

// FOpeCli is cleared after both quadros, so a later print reloads it through CarregaOpeCli.
void TClaViewA2::Quadros()
{
    Quadro1();
    Quadro2();
    FOpeCli.clear();
}

void TClaViewA2::CarregaOpeCli()
{
    FOpeCli.clear();
    // Each row is summed into the entry for its trimmed CNPJ, IE and UF, so rows with the same key
    // merge into one total.
    AbreQuadro(FQry, QStringLiteral("TBA2OPECLI"), QStringLiteral("CNPJ, IE, UF"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString cnpj = Trim(FQry.FieldByName(QStringLiteral("CNPJ")).AsString());
        const QString ie = Trim(FQry.FieldByName(QStringLiteral("IE")).AsString());
        const QString uf = Trim(FQry.FieldByName(QStringLiteral("UF")).AsString());
        // A linear search finds the matching entry; a new key is appended and its iterator taken
        // from the end, so the sum below always has a target.
        auto it = std::find_if(FOpeCli.begin(), FOpeCli.end(),
                               [&](const TRecOC& o) { return o.CNPJ == cnpj && o.IE == ie && o.UF == uf; });
        if (it == FOpeCli.end()) {
            TRecOC o;
            o.CNPJ = cnpj;
            o.IE = ie;
            o.UF = uf;
            FOpeCli.append(o);
            it = FOpeCli.end() - 1;
        }
        it->Valores.Soma(TotaisQ1(), FQry);
    }
    FQry.Close();
}

// Prints a recipient's three total lines: the subtotal of its invoices, the client operations
// under its key, and the difference between them. The first matching entry is marked Usado so the
// loop after Executa skips it. For example, a subtotal of 1000 with 300 of client operations
// prints 700 as the recipient total.
void TClaViewA2::TotaisDestinatario(const QString& cnpj, const QString& ie, const QString& uf)
{
    Rel().Regra(135);
    Rel().Linha(MontaLinha(TotaisQ1(), FDest, QStringLiteral("Sub-Total ...............................|")));
    Rel().Regra(135);
    FDest.SomaEm(FSubTotal);

    // A recipient without client operations subtracts an empty total, which is still printed as
    // the (-) line.
    TTotaisRel oc;
    for (TRecOC& o : FOpeCli)
        if (o.CNPJ == cnpj && o.IE == ie && o.UF == uf) {
            o.Usado = true;
            oc = o.Valores;
            break;
        }
    Rel().Regra(135);
    Rel().Linha(MontaLinha(TotaisQ1(), oc, QStringLiteral("(-) Operação Inter.realizadas p/ Dest....|")));
    Rel().Regra(135);
    oc.SomaEm(FOC);
    // The subtraction comes after FDest was added into FSubTotal, so the period subtotal keeps the
    // gross values while FTotal receives the net ones.
    FDest.Subtrai(oc);

    Rel().Regra(135);
    Rel().Linha(MontaLinha(TotaisQ1(), FDest, QStringLiteral("Total do Destinatário ...................|")));
    Rel().Regra(135);
    FDest.SomaEm(FTotal);
    // Cleared so the next recipient's invoice lines start from zero.
    FDest.Zera();
}

void TClaViewA2::Quadro1()
{
    // The four accumulators are members that outlive a call, so they are reset each time the
    // quadro starts.
    FDest.Zera();
    FSubTotal.Zera();
    FOC.Zera();
    FTotal.Zera();
    // Loaded before Executa because each recipient's totals look up its client operations as that
    // recipient's block closes.
    CarregaOpeCli();

    TQuadroContraparte q(Rel(), FQry, QStringLiteral("TBA2Q2H"), QStringLiteral("TBA2Q2D"), 132);
    q.OrdemD = QStringLiteral("TBA2Q2D.NUMNF");
    q.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(135);
        Rel().Negrito(TituloQ1);
    };
    q.Colunas = [&] {
        Rel().Linha(CabecalhoQ1());
        Rel().Regra(132);
    };
    q.NLinha = 0;
    q.LinhaD = [&](const TDataSet& r) {
        Rel().Linha(MontaLinha(ColunasQ1(), r));
        FDest.Soma(TotaisQ1(), r);
    };
    q.NTotais = 9;
    q.TotaisSemLinhas = true;
    // The callback reads the current recipient's key from q at the moment the block closes.
    q.Totais = [&] { TotaisDestinatario(q.CNPJ(), q.IE(), q.UF()); };
    q.Executa();

    // client operations of a destinatário without a row in H, after the
    // last destinatário: its block and totals kept on one page
    for (int i = 0; i < FOpeCli.size(); ++i) {
        // Entries matched during Executa were marked Usado and are skipped here.
        if (FOpeCli[i].Usado)
            continue;
        const TRecOC o = FOpeCli[i];
        Rel().Quebra(7 + 9);
        q.Bloco(o.CNPJ, o.IE, o.UF);
        TotaisDestinatario(o.CNPJ, o.IE, o.UF);
    }

    Rel().Linha();
    Rel().Regra(135);
    // Passing true makes GSP show the filler in this caption, unlike the column header of quadro
    // 1.
    Rel().Linha(QStringLiteral("Totais do Período                        | Qtd.Combustível |") + LegendaProduto(true) +
                QStringLiteral("| /////////// | Base Cálculo ST | /////// |    ICMS Devido"));
    Rel().Regra(135);
    // FSubTotal minus FOC equals FTotal, because each recipient added its gross, its client
    // operations and its net to these three.
    Rel().Linha(MontaLinha(TotaisQ1(), FSubTotal, QStringLiteral("Sub-Total das Operações no período.......|")));
    Rel().Regra(135);
    Rel().Linha(MontaLinha(TotaisQ1(), FOC, QStringLiteral("(-) Operação Inter.realizadas p/ Dest....|")));
    Rel().Regra(135);
    Rel().Linha(MontaLinha(TotaisQ1(), FTotal, QStringLiteral("Total das Operações no período...........|")));
    Rel().Regra(135);
}

void TClaViewA2::Quadro2()
{
    // Reopens the same header and detail tables at a narrower width and with no sums; NTotais is
    // left empty, and each recipient closes with a single rule.
    TQuadroContraparte q(Rel(), FQry, QStringLiteral("TBA2Q2H"), QStringLiteral("TBA2Q2D"), 112);
    q.OrdemD = QStringLiteral("TBA2Q2D.NUMNF");
    q.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(135);
        Rel().Negrito(TituloQ2);
    };
    q.Colunas = [&] {
        Rel().Linha(Celula(QStringLiteral("Nro.NF    | Mod | SE |   Data     | CFOP | Frete | Destinação                     | Placas"),
                           112, false));
        Rel().Regra(112);
    };
    q.NLinha = 0;
    q.LinhaD = [&](const TDataSet& r) { Rel().Linha(MontaLinha(ColunasQ2(), r)); };
    q.NTotais.reset();
    q.Totais = [&] { Rel().Regra(112); };
    q.Executa();
}
