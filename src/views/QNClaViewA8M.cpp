/*
 * Prints the quadros of the biofuel annex through Rel(), in a fixed order, with each quadro
 * reopening the shared query FQry, walking its rows and closing it before the next one starts.
 * Quadros 1, 2.1 and 2.2 read their tables by the header key and product, while quadros 3 and 4 go
 * through AbreQuadro and AbreLinhas. Quadro3 runs once for each TLayout3 and builds invoice,
 * supplier and per-state totals in TTot3 and TTotUF. The 3.1 run leaves its period totals in
 * FTotUFPeriodo31 and FTotPeriodo31 so that the 3.2 run can print the combined 3.1 + 3.2 lines.
 * Headings are repeated after a page break whenever Rel().Quebra returns true.
 */
#include "QNClaViewA8M.h"

#include "QNListaCNPJIEUF.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"

namespace {

// Any code other than "0", including an empty one, is shown as imported.
QString Origem(const QString& origemPR) { return origemPR == u"0" ? QStringLiteral("0-Nac") : QStringLiteral("1-Imp"); }

// Reads ORIGEMPR from the row it is given, so it can serve as a column function that MontaLinha
// calls for each printed row.
QString OrigemLinha(const TDataSet& r) { return Origem(r.FieldByName(QStringLiteral("ORIGEMPR")).AsString()); }

const QString TituloQ3 = QStringLiteral("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS (ENTRADAS) DE BIOCOMBUSTÍVEL NO PERÍODO");
// Both labels are padded to the same length so that their closing bars fall in the same column;
// Quadro3 uses them for the real totals and for the all-zero lines.
const QString RotuloRemetente = QStringLiteral("Total do Remetente                        |");
const QString RotuloPeriodo = QStringLiteral("Total do Período                          |");

} // namespace

// The two layouts of quadro 3: pure biofuel (3.1, no fuel quantity, the item
// quantity from QTD) and blended (3.2, both quantities, the item quantity
// from QTDB); "not printed" columns are 0.
struct TClaViewA8M::TLayout3 {
    // Quadro3 compares this with "31" to tell the layouts apart, and it is also passed as the
    // QUADRO filter of TBA8MQ3D.
    const char* Quadro;
    int Largura;
    QString Titulo, Colunas, ColunasZero;
    // These are column positions on the printed line. A Qtd of 0 means the fuel quantity and its
    // bar are left out, and every use checks l.Qtd > 0 before writing them.
    int Qtd, BarraQtd, QtdB, BarraItem, Origem, BarraOrigem, UF, BarraUF, Perc, BarraPerc, QtdItem;
    // Chooses QTDB instead of QTD as the base that each origin percentage is applied to.
    bool ItemDeQtdB;
};

void TClaViewA8M::Quadros()
{
    // Colunas and ColunasZero are identical here; in 3.2 they differ only in the caption of the
    // second quantity.
    static const TLayout3 q31 = {
        "31", 125,
        QStringLiteral("QUADRO 3.1 - RELAÇÃO DOS RECEBIMENTOS DE BIOCOMBUSTÍVEL PURO NO PERÍODO (NOTAS FISCAIS DE ENTRADA)"),
        QStringLiteral("Nro. NF   | Mod |  Se |    Data    | CFOP |    Qtd. Biocombustível | Origem | UF Origem | Perc. "
                       "Origem |  Qtd. Biocombustível"),
        QStringLiteral("Nro. NF   | Mod |  Se |    Data    | CFOP |    Qtd. Biocombustível | Origem | UF Origem | Perc. "
                       "Origem |  Qtd. Biocombustível"),
        0, 0, 52, 68, 70, 77, 83, 89, 95, 104, 107, false};
    static const TLayout3 q32 = {
        "32", 137,
        QStringLiteral("QUADRO 3.2 - RELAÇÃO DOS RECEBIMENTOS DE BIOCOMBUSTÍVEL MISTURADO NO PERÍODO (NOTAS FISCAIS DE "
                       "ENTRADA)"),
        QStringLiteral("NRO. NF   | Mod |  Se |    Data    | CFOP | Qtd. Combustível |       Qtd. B100 | Origem | UF "
                       "Origem | Perc. Origem |  Qtd. Biocombustível"),
        QStringLiteral("NRO. NF   | Mod |  Se |    Data    | CFOP | Qtd. Combustível |Qtd. Biocombust. | Origem | UF "
                       "Origem | Perc. Origem |  Qtd. Biocombustível"),
        46, 62, 64, 80, 82, 89, 95, 101, 107, 116, 119, true};
    // Quadro3(q31) must run before Quadro3(q32), because the 3.2 run reads the 3.1 period totals
    // stored in FTotUFPeriodo31 and FTotPeriodo31. The footer is printed after every quadro.
    Quadro1();
    Quadro21();
    Quadro22();
    Quadro3(q31);
    Quadro3(q32);
    Quadro4();
    Rel().Report().PrintRodapeQuarn();
}

// Quadros 1 and 2 take the product in place of the ID.
void TClaViewA8M::AbrePorProduto(const QString& tabela)
{
    const TRecHeader& h = VarGlobal.Header;
    // Closes any earlier result first, so each quadro can call this without closing FQry itself.
    FQry.Close();
    FQry.Open(QStringLiteral("SELECT * FROM ") + tabela +
                  QStringLiteral(" WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH AND MESANO = :MESANO AND "
                                 "PRODUTO = :PRODUTO"),
              {{QStringLiteral("CNPJH"), h.CNPJ},
               {QStringLiteral("IEH"), h.IE},
               {QStringLiteral("UFH"), h.UF},
               {QStringLiteral("MESANO"), h.MesAno},
               {QStringLiteral("PRODUTO"), h.Produto}});
}

void TClaViewA8M::Quadro1()
{
    AbrePorProduto(QStringLiteral("TBA8MQ1"));
    // When there is no row, quadro 1 prints nothing: no page break, no title and no rule.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    FQry.First();
    Rel().NovaPagina();
    Rel().Linha();
    Rel().Regra(74);
    Rel().Negrito(QStringLiteral("QUADRO 1 - APURAÇÃO DA MOVIMENTAÇÃO DE BIOCOMBUSTÍVEL PURO OU MISTURADO"));
    Rel().Regra(74);
    Rel().Linha(QStringLiteral("Histórico                                          | Qtd de Biocombustível"));
    Rel().Regra(74);
    // Each pair is a label already padded to end in a bar, and the field whose value is printed
    // after it with MascQtdLM.
    LinhasValor({
        {u"Estoque Inicial                                    |", "QTDEI"},
        {u"(+) Recebimentos (Entradas)                        |", "QTDENT"},
        {u"(=) Total disponível no período                    |", "QTDTOTDIS"},
        {u"(+) Recebimentos (Devoluções)                      |", "QTDENTDEV"},
        {u"(=) Total das Entradas (Disponível + Devoluções)   |", "QTDTOTENT"},
        {u"(-) Remessas (Saídas)                              |", "QTDSAI"},
        {u"(-) Remessas (Devoluções)                          |", "QTDSAIDEV"},
        {u"(=) Total das Saídas                               |", "QTDTOTSAI"},
        {u"(-) Perdas                                         |", "QTDPERDA"},
        {u"(+) Ganhos                                         |", "QTDGANHO"},
        {u"(=) Estoque Final                                  |", "QTDEF"},
    }, 0, 56, MascQtdLM);
    FQry.Close();
    Rel().Regra(74);
}

void TClaViewA8M::CabecalhoQ21()
{
    Rel().Linha();
    Rel().Regra(111);
    Rel().Negrito(QStringLiteral("QUADRO 2 - PROPORÇÃO POR UF DE ORIGEM DO BIOCOMBUSTÍVEL"));
    Rel().Regra(111);
    Rel().Negrito(QStringLiteral("QUADRO 2.1 - APURAÇÃO DA PROPORCIONALIDADE DO MÊS POR UF DE ORIGEM"));
    Rel().Regra(111);
    Rel().Linha(QStringLiteral("UF | Origem |     Estoque Inicial |        Recebimentos |    Total Disponível | Proporção |"
                               "       Estoque Final"));
    Rel().Regra(111);
}

void TClaViewA8M::Quadro21()
{
    // Only these value columns are summed into the total line, so the UF and origin text never
    // reach TTotaisRel.
    static const TColunasRel valores = {
        ColBarra(13), ColVal(15, QStringLiteral("QTDEI"), MascQtdLM),   ColBarra(35),
        ColVal(37, QStringLiteral("QTDENT"), MascQtdLM),                ColBarra(57),
        ColVal(59, QStringLiteral("QTDDISP"), MascQtdLM),               ColBarra(79),
        ColVal(83, QStringLiteral("PROPORCAO"), QStringLiteral("##0.00")), ColBarra(91),
        ColVal(93, QStringLiteral("QTDEF"), MascQtdLM),
    };
    // Static, so the columns are built only once. A row is the UF code, a bar and the origin text,
    // placed ahead of the value columns.
    static const TColunasRel linha =
        TColunasRel{ColTxt(1, QStringLiteral("UF")), ColBarra(4), ColFun(6, OrigemLinha)} + valores;
    CabecalhoQ21();
    TTotaisRel soma;
    AbrePorProduto(QStringLiteral("TBA8MQ21"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // When Quebra reports a page break, the quadro heading is printed again before the row.
        if (Rel().Quebra(0))
            CabecalhoQ21();
        Rel().Linha(MontaLinha(linha, FQry));
        soma.Soma(valores, FQry);
    }
    FQry.Close();
    Rel().Regra(111);
    // The total line puts "Total" in the text position and the sums under the same columns that
    // the rows used.
    Rel().Linha(MontaLinha(valores, soma, QStringLiteral("Total")));
    Rel().Regra(111);
}

void TClaViewA8M::CabecalhoQ22()
{
    Rel().Linha();
    Rel().Regra(83);
    Rel().Negrito(QStringLiteral("QUADRO 2.2 - PROPORÇÃO POR UF DE ORIGEM DOS DOIS MESES ANTERIORES"));
    Rel().Regra(83);
    Rel().Linha(QStringLiteral("Mês de Referência  |Segundo Mês Imediatamente Anterior | Mês Imediatamente Anterior"));
    Rel().Regra(83);
    Rel().Linha(QStringLiteral("UF | Origem        |                         Proporção |                  Proporção"));
    Rel().Regra(83);
}

void TClaViewA8M::Quadro22()
{
    static const TColunasRel valores = {
        ColBarra(20), ColVal(48, QStringLiteral("PROPMESSEG"), QStringLiteral("##0.000")), ColBarra(56),
        ColVal(77, QStringLiteral("PROPMESANT"), QStringLiteral("##0.000")),
    };
    static const TColunasRel linha =
        TColunasRel{ColTxt(1, QStringLiteral("UF")), ColBarra(4), ColFun(6, OrigemLinha)} + valores;
    // The result of this break check is not used, because the heading is printed next in either
    // case.
    Rel().Quebra(8);
    CabecalhoQ22();
    TTotaisRel soma;
    AbrePorProduto(QStringLiteral("TBA8MQ22"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Rel().Quebra(0))
            CabecalhoQ22();
        Rel().Linha(MontaLinha(linha, FQry));
        soma.Soma(valores, FQry);
    }
    FQry.Close();
    Rel().Regra(83);
    Rel().Linha(MontaLinha(valores, soma, QStringLiteral("Total")));
    Rel().Regra(83);
}

void TClaViewA8M::CabecalhoRemetente(const TLayout3& l, const QString& cnpj, const QString& ie, const QString& uf)
{
    // The supplier block opens with the header of its TBA8MQ3H key at the layout's width, followed
    // by the layout's column captions.
    Rel().Report().PrintHeaderQuarn(QStringLiteral("TBA8MQ3H"), cnpj, ie, uf, l.Largura);
    Rel().Linha(l.Colunas);
    Rel().Regra(l.Largura);
}

// The invoice line of the current row and one line per origin item (the
// first item on the invoice line itself); the quantities into the totals.
void TClaViewA8M::LinhasNota(const TLayout3& l, TTot3& remetente, TTot3& periodo, TTotUF& ufRemetente,
                             TTotUF& ufPeriodo)
{
    // Reads a numeric field of FQry's current row by its Latin-1 name.
    auto f = [this](const char* c) { return FQry.FieldByName(QLatin1String(c)).AsFloat(); };
    const double qtd = f("QTD"), qtdA = f("QTDA"), qtdB = f("QTDB");
    // Every invoice adds to both the supplier and the period totals, whether or not it has origin
    // items.
    for (TTot3* t : {&remetente, &periodo}) {
        t->Qtd += qtd;
        t->QtdA += qtdA;
        t->QtdB += qtdB;
    }
    // The invoice columns come from ColunasNotaM. The quantities are then placed at the layout's
    // positions, and the fuel quantity is added only when the layout has a column for it.
    TLinhaRel nota(MontaLinha(ColunasNotaM(), FQry));
    if (l.Qtd > 0)
        nota.Valor(l.Qtd, MascQtdM, qtd).Barra(l.BarraQtd);
    nota.Valor(l.QtdB, MascQtdM, qtdB);

    // Execute is given the row's DETALHE text, and the origin items used below are then read from
    // X.
    ClaGetPercUF.Execute(FQry.FieldByName(QStringLiteral("DETALHE")).AsString());
    // Without items, the invoice line is printed alone and no state total changes, although the
    // quantities were already added to the supplier and period totals.
    if (ClaGetPercUF.X.isEmpty()) {
        Rel().Linha(nota);
        return;
    }
    bool primeira = true;
    for (const TRecPerc& item : ClaGetPercUF.X) {
        // For example, in layout 3.2 a QTDB of 2000 with an item of 25 percent gives 2000 * 25 /
        // 100 = 500.
        const double qtdItem = (l.ItemDeQtdB ? qtdB : qtd) * item.Perc / 100;
        // The first item is written onto a copy of the invoice line, so the invoice and its first
        // origin share one printed line; later items start on empty lines.
        TLinhaRel linha = primeira ? nota : TLinhaRel();
        primeira = false;
        linha.Barra(l.BarraItem)
            .Em(l.Origem, Origem(item.OrigemPR))
            .Barra(l.BarraOrigem)
            .Em(l.UF, item.UFOrig)
            .Barra(l.BarraUF)
            .Valor(l.Perc, MascAliqM, item.Perc)
            .Barra(l.BarraPerc)
            .Valor(l.QtdItem, MascQtdLM, qtdItem);
        Rel().Linha(linha);
        // The item's amount goes to the entry with the same state code in both tables: national
        // for origin "0" and imported otherwise. A state code not in the table adds nothing.
        for (TTotUF* tot : {&ufRemetente, &ufPeriodo})
            for (TRecTotUF& e : *tot)
                if (e.UF == item.UFOrig) {
                    (item.OrigemPR == u"0" ? e.NacQtd : e.ImpQtd) += qtdItem;
                    break;
                }
    }
}

// The total lines of a supplier or of the period: one line per state with a
// national amount, then per state with an imported one; the label and the
// sums on the first line only; the closing rule.
void TClaViewA8M::Totais(const TLayout3& l, const QString& rotulo, const TTot3& t, const TTotUF& uf)
{
    bool primeira = true;
    auto linha = [&](const QString& origem, const QString& codigo, double valor) {
        TLinhaRel s;
        if (primeira) {
            s.Em(1, rotulo);
            // Only the first line carries the label and the two quantity sums; later lines have
            // just the origin, the state and the amount.
            if (l.Qtd > 0)
                s.Valor(l.Qtd, MascQtdM, t.Qtd).Barra(l.BarraQtd);
            s.Valor(l.QtdB, MascQtdM, t.QtdB);
        }
        primeira = false;
        s.Barra(l.BarraItem)
            .Em(l.Origem, origem)
            .Barra(l.BarraOrigem)
            .Em(l.UF, codigo)
            .Em(l.BarraUF, QStringLiteral("| //////////// |"))
            .Valor(l.QtdItem, MascQtdLM, valor);
        Rel().Linha(s);
    };
    // National states come first, then imported ones, each group in table order, and states with
    // zero are skipped. If no state has an amount, only the closing rule is printed.
    for (const TRecTotUF& e : uf)
        if (e.NacQtd > 0)
            linha(QStringLiteral("0-Nac"), e.UF, e.NacQtd);
    for (const TRecTotUF& e : uf)
        if (e.ImpQtd > 0)
            linha(QStringLiteral("1-Imp"), e.UF, e.ImpQtd);
    Rel().Regra(l.Largura);
}

void TClaViewA8M::Quadro3(const TLayout3& l)
{
    const bool q31 = QLatin1String(l.Quadro) == u"31";
    TTotUF ufRemetente, ufPeriodo;
    // Both state tables get the same codes in the same order from ArrayOfUF. The combined 3.1 +
    // 3.2 lines rely on this when they pair the entries by index.
    for (int i = 0; i < QtdUF; ++i)
        ufRemetente[i].UF = ufPeriodo[i].UF = QString::fromLatin1(ArrayOfUF[i]);
    TTot3 remetente, periodo;
    // Each supplier with invoices starts on a new page under the quadro titles.
    auto titulos = [&] {
        Rel().NovaPagina();
        Rel().Regra(l.Largura);
        Rel().Negrito(TituloQ3);
        Rel().Regra(l.Largura);
        Rel().Negrito(l.Titulo);
    };

    const TListaParams produto = {{QStringLiteral("PRODUTO"), VarGlobal.Header.Produto}};
    TListaCNPJIEUF lista;
    // The product's suppliers are collected from the header table, ordered by CNPJ, before any
    // detail is read, because FQry is then reused for each supplier's invoices.
    AbreQuadro(FQry, QStringLiteral("TBA8MQ3H"), QStringLiteral("TBA8MQ3H.CNPJ"), QStringLiteral(" AND PRODUTO = :PRODUTO"),
               produto);
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        lista.Add(FQry.FieldByName(QStringLiteral("CNPJ")).AsString(), FQry.FieldByName(QStringLiteral("IE")).AsString(),
                  FQry.FieldByName(QStringLiteral("UF")).AsString());
    FQry.Close();
    const QStringList fornecedores = lista.Lista();
    Rel().Linha();
    // With no supplier, the quadro still prints its titles and zero supplier and period totals,
    // each with a national and an imported line.
    if (fornecedores.isEmpty()) {
        titulos();
        Rel().Regra(l.Largura);
        Rel().Linha(l.ColunasZero);
        Rel().Regra(l.Largura);
        for (const QString& rotulo : {RotuloRemetente, RotuloPeriodo}) {
            for (const QString& origem : {QStringLiteral("0-Nac"), QStringLiteral("1-Imp")}) {
                TLinhaRel s(rotulo);
                if (l.Qtd > 0)
                    s.Valor(l.Qtd, MascQtdM, 0).Barra(l.BarraQtd);
                s.Valor(l.QtdB, MascQtdM, 0)
                    .Barra(l.BarraItem)
                    .Em(l.Origem, origem)
                    .Barra(l.BarraOrigem)
                    .Em(l.BarraUF, QStringLiteral("| //////////// |"))
                    .Valor(l.QtdItem, MascQtdLM, 0);
                Rel().Linha(s);
            }
            Rel().Regra(l.Largura);
        }
        // The 3.1 totals are still zero here and are stored so that the 3.2 run adds zero to them.
        if (q31) {
            FTotUFPeriodo31 = ufPeriodo;
            FTotPeriodo31 = periodo;
        }
        return;
    }
    for (const QString& item : fornecedores) {
        // ChaveDe turns the list entry back into the CNPJ, IE and UF used for the detail query and
        // the supplier header.
        const TChaveM k = ChaveDe(item);
        const QString &cnpj = k.CNPJ, &ie = k.IE, &uf = k.UF;
        // Reads only this supplier's invoices of the product and of this layout's quadro.
        AbreLinhas(QStringLiteral("TBA8MQ3D"), k, QStringLiteral(" AND PRODUTO = :PRODUTO AND QUADRO = :QUADRO"),
                   produto + TListaParams{{QStringLiteral("QUADRO"), QString::fromLatin1(l.Quadro)}});
        if (!FQry.IsEmpty()) {
            titulos();
            CabecalhoRemetente(l, cnpj, ie, uf);
            // The supplier totals are reset before its invoices are added.
            remetente = {};
            for (TRecTotUF& e : ufRemetente)
                e.NacQtd = e.ImpQtd = 0;
            for (FQry.First(); !FQry.Eof(); FQry.Next()) {
                if (Rel().Quebra(0))
                    CabecalhoRemetente(l, cnpj, ie, uf);
                LinhasNota(l, remetente, periodo, ufRemetente, ufPeriodo);
                Rel().Regra(l.Largura);
            }
        }
        FQry.Close();
        // This check runs even for a supplier without invoices. After a break, the supplier header
        // is printed again before its totals.
        if (Rel().Quebra(9))
            CabecalhoRemetente(l, cnpj, ie, uf);
        // Supplier totals are printed only when the supplier's QtdB sum is positive, and are then
        // reset.
        if (remetente.QtdB > 0) {
            Totais(l, RotuloRemetente, remetente, ufRemetente);
            remetente = {};
            for (TRecTotUF& e : ufRemetente)
                e.NacQtd = e.ImpQtd = 0;
        }
    }
    if (periodo.QtdB > 0)
        Totais(l, RotuloPeriodo, periodo, ufPeriodo);
    // The 3.1 run ends here, after storing its period totals for the 3.2 run.
    if (q31) {
        FTotUFPeriodo31 = ufPeriodo;
        FTotPeriodo31 = periodo;
        return;
    }
    // the sum of quadros 3.1 and 3.2 by state
    bool primeira = true;
    // The fixed columns match the positions of the 3.2 layout, because these lines are printed
    // under quadro 3.2.
    auto linha = [&](const QString& origem, const QString& codigo, double valor) {
        TLinhaRel s;
        if (primeira)
            s.Em(1, QStringLiteral("Total do Período (3.1 + 3.2)              | //////////////// |"))
                .Valor(64, MascQtdM, FTotPeriodo31.QtdB + periodo.QtdB);
        primeira = false;
        s.Barra(80)
            .Em(82, origem)
            .Barra(89)
            .Em(95, codigo)
            .Em(101, QStringLiteral("| //////////// |"))
            .Valor(119, MascQtdLM, valor);
        Rel().Linha(s);
    };
    // Adds both runs per state. For example, SP national 300 from 3.1 and 200 from 3.2 print a
    // single line of 500.
    for (int i = 0; i < QtdUF; ++i)
        if (FTotUFPeriodo31[i].NacQtd + ufPeriodo[i].NacQtd > 0)
            linha(QStringLiteral("0-Nac"), ufPeriodo[i].UF, FTotUFPeriodo31[i].NacQtd + ufPeriodo[i].NacQtd);
    for (int i = 0; i < QtdUF; ++i)
        if (FTotUFPeriodo31[i].ImpQtd + ufPeriodo[i].ImpQtd > 0)
            linha(QStringLiteral("1-Imp"), ufPeriodo[i].UF, FTotUFPeriodo31[i].ImpQtd + ufPeriodo[i].ImpQtd);
    // If no state had an amount, one line still carries the label and the combined quantity.
    if (primeira)
        Rel().Linha(TLinhaRel(QStringLiteral("Total do Período (3.1 + 3.2)              | //////////////// |"))
                        .Valor(64, MascQtdM, FTotPeriodo31.QtdB + periodo.QtdB));
    // 137 is the width of layout 3.2.
    Rel().Regra(137);
}

void TClaViewA8M::Quadro4()
{
    const QString titulo4 =
        QStringLiteral("QUADRO 4 - RESUMO DAS REMESSAS DE BIOCOMBUSTÍVEL PURO E MISTURADO NO PERÍODO (SAÍDAS)");
    // One entry per sub-quadro: its table, width and captions, plus the value columns that are
    // both printed and summed.
    const struct {
        const char* Tabela;
        int Largura;
        QString Titulo, Colunas, Total;
        TColunasRel Valores;
    } quadros[] = {
        {"TBA8MQ41", 85,
         QStringLiteral("QUADRO 4.1 - RESUMO DAS REMESSAS DE BIOCOMBUSTÍVEL PURO NO PERÍODO (SAÍDAS)"),
         QStringLiteral("Operações destinadas a Unidade Federada  |Quantidade de Biocombustível"),
         QStringLiteral("Total do Período (4.1)"),
         {ColBarra(42), ColVal(53, QStringLiteral("QTDB"), MascQtdLM)}},
        {"TBA8MQ42", 113,
         QStringLiteral("QUADRO 4.2 - RESUMO DAS REMESSAS DE BIOCOMBUSTÍVEL MISTURADO NO PERÍODO (SAÍDAS)"),
         QStringLiteral("Operações destinadas a Unidade Federada  |    Quantidade de Combustível | Quantidade de "
                        "Biocombustível na Mistura"),
         QStringLiteral("Total do Período (4.2)"),
         {ColBarra(42), ColVal(53, QStringLiteral("QTD"), MascQtdLM), ColBarra(73),
          ColVal(95, QStringLiteral("QTDB"), MascQtdLM)}},
    };
    // Collects the QTDB sums of 4.1 and 4.2 for the closing line; for example, 1.000 and 500 give
    // 1.500.
    double qtdB = 0;
    for (const auto& q : quadros) {
        auto cabecalho = [&] {
            Rel().Regra(q.Largura);
            Rel().Negrito(titulo4);
            Rel().Regra(q.Largura);
            Rel().Negrito(q.Titulo);
            Rel().Regra(q.Largura);
            Rel().Linha(q.Colunas);
            Rel().Regra(q.Largura);
        };
        // The destination state code at column 38 comes before the value columns.
        const TColunasRel linha = TColunasRel{ColTxt(38, QStringLiteral("UF"))} + q.Valores;
        TTotaisRel soma;
        // Rows come ordered by destination state.
        AbreQuadro(FQry, QLatin1String(q.Tabela), QLatin1String(q.Tabela) + QStringLiteral(".UF"),
                   QStringLiteral(" AND PRODUTO = :PRODUTO"), {{QStringLiteral("PRODUTO"), VarGlobal.Header.Produto}});
        Rel().Linha();
        Rel().Quebra(8);
        cabecalho();
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (Rel().Quebra(0))
                cabecalho();
            Rel().Linha(MontaLinha(linha, FQry));
            soma.Soma(q.Valores, FQry);
        }
        FQry.Close();
        // After a break before the total rules, the heading is printed again.
        if (Rel().Quebra(3))
            cabecalho();
        Rel().Regra(q.Largura);
        Rel().Linha(MontaLinha(q.Valores, soma, q.Total));
        Rel().Regra(q.Largura);
        qtdB += soma.Valor(QStringLiteral("QTDB"));
    }
    Rel().Linha(TLinhaRel(QStringLiteral("Total do Período (4.1 + 4.2)       Qtd. Biocombustível Puro e Misturado |"))
                    .Valor(95, MascQtdLM, qtdB));
    // 113 is the width of quadro 4.2, the wider of the two.
    Rel().Regra(113);
}
