/*
 * Building blocks of the annex views. They cover fixed-column text lines and title rows, and
 * column tables that turn a data row or running totals into a line. They also open an annex
 * table's instance query and set up the report frame with its common header cells. A view's
 * Execute builds TRelAnexo from its definition, lets Quadros print, then adds the footer and shows
 * the report; the query and report are released on every exit. TQuadroContraparte prints a detail
 * table grouped by counterpart, calling its optional callbacks for the opening, the column titles,
 * each line and the totals.
 */
#include "QNRelAnexo.h"

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNMaskUtils.h"
#include "QNNumeric.h"
#include "QNReportCabAnexo.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaStru.h"

#include <QMap>

// ---------------------------------------------------------------- lines

TLinhaRel& TLinhaRel::Em(int coluna, const QString& texto)
{
    // A column below 1 is taken as 1.
    InsereNaColuna(FTexto, uint16_t(qMax(coluna, 1)), texto);
    return *this;
}

TLinhaRel& TLinhaRel::Valor(int coluna, const QString& mascara, double valor)
{
    return Em(coluna, FormataValor(mascara, valor));
}

// Cuts the text to the width and pads with spaces on the side away from the alignment.
// Celula("AB", 5, true) gives three spaces then AB, and "ABCDE" at width 3 gives ABC.
QString Celula(const QString& texto, int largura, bool direita)
{
    const QString t = texto.left(largura);
    const QString brancos(largura - t.size(), u' ');
    return direita ? brancos + t : t + brancos;
}

QString CelulaCentro(const QString& texto, int largura)
{
    const QString t = texto.left(largura);
    const int livre = largura - int(t.size());
    // An odd leftover space goes to the right: "AB" at width 5 gives one space, AB, then two
    // spaces.
    return QString(livre / 2, u' ') + t + QString(livre - livre / 2, u' ');
}

QString LinhaTitulos(const QList<TSlotTitulo>& celulas)
{
    QStringList partes;
    for (const TSlotTitulo& s : celulas)
        partes << (s.Texto == u"-" ? QString(s.Largura, u'-') : CelulaCentro(s.Texto, s.Largura));
    return partes.join(u'|');
}

// barras are 1-based ascending columns where bars fall, and each cell spans the gap before its
// bar. With bars 5 and 10 and width 15, the cells are 4, 4 and 5 wide, and the bars land at 5 and
// 10. Missing legends print blank.
QString LinhaBarras(const QStringList& legendas, const QList<int>& barras, int largura)
{
    QList<TSlotTitulo> celulas;
    int inicio = 1;
    for (int i = 0; i < barras.size(); ++i) {
        celulas << TSlotTitulo{legendas.value(i), barras[i] - inicio};
        inicio = barras[i] + 1;
    }
    if (largura >= inicio)
        celulas << TSlotTitulo{legendas.value(int(barras.size())), largura - inicio + 1};
    QString l = LinhaTitulos(celulas);
    // When the width ends at or before the last bar (bars 5 and 10, width 10), there is no last
    // cell, and the closing bar keeps column 10.
    if (largura < inicio)
        l += u'|';
    return l;
}

// ---------------------------------------------------------------- column tables

namespace {

QString TextoColuna(const TColRel& c, const TDataSet& linha)
{
    switch (c.Tipo) {
    case TTipoColRel::Literal:
        return c.Formato;
    case TTipoColRel::Texto:
        return c.CalculoTexto ? c.CalculoTexto(linha) : linha.FieldByName(c.Campo).AsString();
    case TTipoColRel::Valor:
        return FormataValor(c.Formato, c.Calculo ? c.Calculo(linha) : linha.FieldByName(c.Campo).AsFloat());
    case TTipoColRel::Data:
        return DateToStr(linha.FieldByName(c.Campo).AsDateTime());
    case TTipoColRel::Mascara:
        return FormatMaskText(c.Formato, linha.FieldByName(c.Campo).AsString());
    }
    return {};
}

} // namespace

void TTotaisRel::Soma(const TColunasRel& colunas, const TDataSet& linha)
{
    for (const TColRel& c : colunas)
        if (c.Tipo == TTipoColRel::Valor && !c.Campo.isEmpty())
            Soma(c.Campo, linha.FieldByName(c.Campo).AsFloat());
}

void TTotaisRel::Subtrai(const TTotaisRel& t)
{
    for (auto i = t.FValores.cbegin(); i != t.FValores.cend(); ++i)
        FValores[i.key()] -= i.value();
}

void TTotaisRel::SomaEm(TTotaisRel& destino) const
{
    for (auto i = FValores.cbegin(); i != FValores.cend(); ++i)
        destino.Soma(i.key(), i.value());
}

QString MontaLinha(const TColunasRel& colunas, const TDataSet& linha, const QString& inicio)
{
    TLinhaRel l(inicio);
    for (const TColRel& c : colunas)
        l.Em(c.Coluna, TextoColuna(c, linha));
    return l;
}

QString MontaLinha(const TColunasRel& colunas, const TTotaisRel& totais, const QString& inicio)
{
    TLinhaRel l(inicio);
    for (const TColRel& c : colunas) {
        // A totals line prints only Literal and Valor columns; text, date and mask columns stay
        // blank.
        if (c.Tipo == TTipoColRel::Literal)
            l.Em(c.Coluna, c.Formato);
        else if (c.Tipo == TTipoColRel::Valor)
            l.Valor(c.Coluna, c.Formato, totais.Valor(c.Campo));
    }
    return l;
}

// ---------------------------------------------------------------- the instance query

namespace {

bool TabelaDeAnexo(const QString& tabela)
{
    static const QStringList tabelas = TClaStruA::Tabelas() + TClaStruM::Tabelas();
    return tabelas.contains(tabela);
}

// The instance query of the table, the extra conditions and the order.
QString SQLQuadro(const QString& tabela, const QString& ordem, const QString& filtro)
{
    // Any table outside the annex lists is rejected before its name reaches the SQL. filtro is
    // appended right after the base query, so the callers here start theirs with " AND ".
    if (!TabelaDeAnexo(tabela))
        throw EDatabaseError(QStringLiteral("Tabela de anexo desconhecida: ") + tabela);
    QString sql = GetSQLTabelaAnexo(tabela) + filtro;
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    return sql;
}

} // namespace

void AbreQuadro(TFBQuery& q, const QString& tabela, const QString& ordem, const QString& filtro,
                const TListaParams& params)
{
    q.Close();
    // The instance parameters come first and the caller's follow.
    q.Open(SQLQuadro(tabela, ordem, filtro), GetParamsTabelaAnexo() + params);
}

// ---------------------------------------------------------------- the report

QList<TCelulaCab> CelulasComuns(const TRecHeader& h, int colunaIE)
{
    // Row and column positions of the label/value pairs that head every annex. The period prints
    // as its first two characters, a slash, then the next four: 082016 gives 08/2016. The IE value
    // sits 20 columns after colunaIE.
    return {
        {1, 1, false, QStringLiteral("Período.....:")},
        {1, 15, true, h.MesAno.mid(0, 2) + u'/' + h.MesAno.mid(2, 4)},
        {1, 26, false, QStringLiteral("ID:")},
        {1, 30, true, h.ID},
        {2, 1, false, QStringLiteral("CNPJ........:")},
        {2, 15, true, FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), h.CNPJ)},
        {2, colunaIE, false, QStringLiteral("Inscrição Estadual:")},
        {2, colunaIE + 20, true, FormataIE(h.UF, h.IE)},
        {3, 1, false, QStringLiteral("Razão Social:")},
        {3, 15, false, h.RazSocial},
        {4, 1, false, QStringLiteral("Endereço....:")},
        {4, 15, false,
         Trim(h.Endereco) + QStringLiteral(" - ") + Trim(h.Municipio) + QStringLiteral(" - ") + h.UF +
             QStringLiteral(" CEP: ") + FormatMaskText(QStringLiteral("99999-999;0"), h.CEP)},
    };
}

TRelAnexo::TRelAnexo(const TDefViewAnexo& def) : FReport(std::make_unique<TMyReport>())
{
    const TRecHeader& h = VarGlobal.Header;
    FReport->SetMaxContlin(def.MaxContlin);
    // A null title keeps the report's own title, while an empty non-null title is set.
    if (!def.Titulo.isNull())
        FReport->SetTitle(def.Titulo);
    FReport->SetUF(h.UF);
    FReport->SetOrientation(poPaisagem);
    if (def.MargemEsquerda)
        FReport->SetLeftMargin(*def.MargemEsquerda);
    if (def.MargemDireita)
        FReport->SetRightMargin(*def.MargemDireita);
    if (def.TamanhoFonte > 0)
        FReport->SetFont(QStringLiteral("Courier New"), 0, def.TamanhoFonte, clBlack);
    FReport->HeaderClear();
    // The shared header holder is cleared so cells from the previous report do not carry over. The
    // common cells go in before the definition's own.
    ClaCabAnexo.Clear();
    for (const TCelulaCab& c : CelulasComuns(h, def.ColunaIE) + def.Celulas)
        ClaCabAnexo.Add(c.Linha, c.Coluna, c.Negrito, c.Texto);
}

TRelAnexo::~TRelAnexo() = default;

void TRelAnexo::Linhas(int n)
{
    for (int i = 0; i < n; ++i)
        Linha();
}

void TRelAnexo::Regra(int largura, QChar c) { Linha(Replica(c, largura)); }

void TRelAnexo::TituloQuadro(int largura, const QString& titulo, const QStringList& cabecalho)
{
    Regra(largura);
    Negrito(titulo);
    Regra(largura);
    for (const QString& l : cabecalho)
        Linha(l);
    Regra(largura);
}

void TRelAnexo::LinhasRotulo(const QList<TLinhaRotuloRel>& linhas, const TDataSet& linha)
{
    for (const TLinhaRotuloRel& l : linhas)
        if (l.Imprime)
            Linha(MontaLinha(l.Colunas, linha, l.Rotulo));
}

bool TRelAnexo::Quebra(int n)
{
    // A new page starts when n more lines would pass MaxContlin. With MaxContlin 60 and Contlin
    // 58, n = 3 breaks (61) but n = 2 does not (60).
    if (!(FReport->MaxContlin() < FReport->Contlin() + n))
        return false;
    FReport->NewPage();
    return true;
}

void TRelAnexo::Rodape(int n)
{
    Quebra(n);
    FReport->PrintRodapeQuarn();
}

// ---------------------------------------------------------------- a view

TViewAnexo::TViewAnexo() : FQry(ClaCon->FPri->GetConnection()) {}

TViewAnexo::~TViewAnexo() = default;

void TViewAnexo::Execute()
{
    const TDefViewAnexo def = Definicao();
    FRel = std::make_unique<TRelAnexo>(def);
    FInterrompida = false;
    try {
        Quadros();
        // When Quadros sets FInterrompida, neither the footer nor the report is shown.
        if (!FInterrompida) {
            if (def.Rodape)
                FRel->Rodape(*def.Rodape);
            FRel->Mostra();
        }
    } catch (...) {
        FQry.Close();
        FRel.reset();
        throw;
    }
    FQry.Close();
    FRel.reset();
}

// ---------------------------------------------------------------- counterpart quadros

TQuadroContraparte::TQuadroContraparte(TRelAnexo& rel, TFBQuery& qry, const QString& tabelaH,
                                       const QString& tabelaD, int largura)
    : FRel(rel), FQry(qry), FTabelaH(tabelaH), FTabelaD(tabelaD), FLargura(largura)
{
}

QStringList TQuadroContraparte::Contrapartes()
{
    // ordered and kept once without regard to letter case; the first spelling stays
    QMap<QString, QString> lista;
    AbreQuadro(FQry, FTabelaH, QStringLiteral("CNPJ"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString cnpj = Trim(FQry.FieldByName(QStringLiteral("CNPJ")).AsString());
        const QString ie = Trim(FQry.FieldByName(QStringLiteral("IE")).AsString());
        const QString uf = Trim(FQry.FieldByName(QStringLiteral("UF")).AsString());
        if (cnpj.isEmpty() && ie.isEmpty() && uf.isEmpty())
            continue;
        const QString item = cnpj + u'|' + ie + u'|' + uf;
        // The key joins the three values with "|" before upper-casing, so the list comes back
        // sorted by that whole string.
        const QString chave = item.toUpper();
        if (!lista.contains(chave))
            lista.insert(chave, item);
    }
    FQry.Close();
    return lista.values();
}

void TQuadroContraparte::Bloco(const QString& cnpj, const QString& ie, const QString& uf)
{
    // Uses the informant cursor, so FQry stays on the detail row being printed. The cursor holds
    // the counterpart's header rows only while PrintHeaderQuarn runs.
    TFBCursor& c = ClaCon->FPri->Cursor();
    c.Close();
    c.Open(SQLQuadro(FTabelaH, {}, QStringLiteral(" AND CNPJ = :CNPJ AND IE = :IE AND UF = :UF")),
           GetParamsTabelaAnexo() + TListaParams{{QStringLiteral("CNPJ"), cnpj},
                                                 {QStringLiteral("IE"), ie},
                                                 {QStringLiteral("UF"), uf}});
    FRel.Report().PrintHeaderQuarn(cnpj, ie, uf, FLargura);
    c.Close();
    if (Colunas)
        Colunas();
}

void TQuadroContraparte::Executa()
{
    for (const QString& item : Contrapartes()) {
        const QStringList partes = item.split(u'|');
        FCNPJ = partes[0];
        FIE = partes[1];
        FUF = partes[2];
        const QString &cnpj = FCNPJ, &ie = FIE, &uf = FUF;
        AbreQuadro(FQry, FTabelaD, OrdemD, QStringLiteral(" AND CNPJ = :CNPJ AND IE = :IE AND UF = :UF") + FiltroD,
                   TListaParams{{QStringLiteral("CNPJ"), cnpj}, {QStringLiteral("IE"), ie}, {QStringLiteral("UF"), uf}} +
                       ParamsD);
        bool vazio = FQry.IsEmpty();
        // With ExigeLinhaImpressa and an Imprime filter, a counterpart whose rows all fail the
        // filter counts as empty. The scan stops at the first row that passes.
        if (!vazio && ExigeLinhaImpressa && Imprime) {
            vazio = true;
            for (FQry.First(); vazio && !FQry.Eof(); FQry.Next())
                vazio = !Imprime(FQry);
        }
        // Empty counterparts are skipped unless TotaisSemLinhas is set, in which case only Totais
        // runs for them, without Abertura or header.
        if (vazio && !TotaisSemLinhas)
            continue;
        if (!vazio) {
            if (Abertura)
                Abertura();
            Bloco(cnpj, ie, uf);
        }
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (Imprime && !Imprime(FQry))
                continue;
            // A page break before a line reprints the counterpart header and column titles, but
            // Abertura runs once per counterpart.
            if (FRel.Quebra(NLinha))
                Bloco(cnpj, ie, uf);
            if (LinhaD)
                LinhaD(FQry);
        }
        // Totals get their own room check of NTotais lines and reprint the header on a new page.
        if (NTotais && FRel.Quebra(*NTotais))
            Bloco(cnpj, ie, uf);
        if (Totais)
            Totais();
    }
    FQry.Close();
}
