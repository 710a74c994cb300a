#include "QNClaViewA10.h"

#include "QNClaViewA2.h"

#include "QNClaViewA9.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"

struct TLayoutA10 {
    // True selects the three-part Xa layout, which has its own line shapes in LinhasNota and
    // Totais.
    bool Tres;
    QString Titulo, TituloQ1, TabelaH, TabelaD;
    int MaxContlin, TamanhoFonte, ColunaIE;
    QList<TCelulaCab> Celulas;  // the destination state's value is added
    int Regra;
    QStringList Cabecalho;
};

namespace {

// The part letter is appended to each name, so "QTD" is read as QTDN and QTDI, and also QTDP for
// Xa.
const char* const CamposSomados[] = {"QTD", "VLROPE", "BCSTDEST", "ICMSORI", "ICMSDES"};
const char* const CamposMantidos[] = {"PROP", "ALIQINT", "ALIQDEST"};

const TLayoutA10& LayoutA10()
{
    // Rules are 147 wide. The heading bars at 24, 31, 42, 77 and the others line up with the bars
    // that ParteX prints.
    static const TLayoutA10 l = {
        false,
        QStringLiteral("ANEXO X - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM GÁS LIQUEFEITO DERIVADO DE GÁS NATURAL "
                       "REALIZADAS POR DISTRIBUIDORA"),
        QStringLiteral("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO (EXCETO PARA NÃO CONTRIBUINTES)"),
        QStringLiteral("TBA10Q1H"),
        QStringLiteral("TBA10Q1D"),
        45,
        0,
        40,
        {{1, 40, false, QStringLiteral("Combustível: GLN")},
         {1, 61, false, QStringLiteral("UF Destino: ")},
         {1, 73, true, {}},
         {1, 79, false, QStringLiteral("Categoria:")}},
        147,
        {LinhaBarras({QStringLiteral("Nro.NF"), QStringLiteral("Data"), QStringLiteral("CFOP"), QStringLiteral("Frete"),
                      QStringLiteral("Qtd.GLP+GLGNn+GLGNi(KG)"), QStringLiteral("Destinação")},
                     {11, 24, 31, 42, 77}, 147),
         LinhaBarras({{}, QStringLiteral("Tipo"), QStringLiteral("Prop.(%)"), QStringLiteral("Quantidade(KG)"),
                      QStringLiteral("Vlr da Operação"), QStringLiteral("Alíq.Int."), QStringLiteral("BC ST Destino"),
                      QStringLiteral("Alíq.Dest"), QStringLiteral("ICMS Próp.Origem"), QStringLiteral("ICMS ST Destino")},
                     {24, 31, 42, 59, 77, 87, 104, 114, 132}, 147)},
    };
    return l;
}

const TLayoutA10& LayoutA10A()
{
    // These are shared by the first heading line. The second line adds a bar at 95, the one
    // ParteXa prints between proportion and quantity.
    static const QList<int> barras = {24, 31, 39, 61, 78, 84, 113, 130, 139, 156, 165};
    static const TLayoutA10 l = {
        true,
        QStringLiteral("ANEXO Xa - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM GLP E GLGN REALIZADAS POR DISTRIBUIDORA"),
        QStringLiteral("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO"),
        QStringLiteral("TBA10AQ1H"),
        QStringLiteral("TBA10AQ1D"),
        52,
        7,
        37,
        {{1, 37, false, QStringLiteral("Combustível:")},
         {1, 50, false, QStringLiteral("GPN (GLP/GLGN)")},
         {1, 68, false, QStringLiteral("UF Destino: ")},
         {1, 80, true, {}},
         {1, 86, false, QStringLiteral("Categoria:")}},
        197,
        {LinhaBarras({QStringLiteral("Nota Fiscal"), {}, {}, QStringLiteral("Quantidade Total"), QStringLiteral("Valor de"),
                      {}, {}, QStringLiteral("Valor da"), QStringLiteral("Aliq."), QStringLiteral("BC IMS ST"),
                      QStringLiteral("Aliq."), QStringLiteral("ICMS Devido")},
                     barras, 197),
         LinhaBarras({QStringLiteral("-"), QStringLiteral("CFOP"), QStringLiteral("Frete"), QStringLiteral("Qtd.GLP+GLGNn+GLGNi"),
                      QStringLiteral("Partida"), QStringLiteral("Tipo"), QStringLiteral("Proporção"),
                      QStringLiteral("Quantidade (KG)"), QStringLiteral("Operação"), QStringLiteral("Inter"),
                      QStringLiteral("Destino"), QStringLiteral("Dest."), QStringLiteral("-")},
                     {24, 31, 39, 61, 78, 84, 95, 113, 130, 139, 156, 165}, 197),
         LinhaBarras({QStringLiteral("Nro.NF"), QStringLiteral("Data"), {}, {}, QStringLiteral("(KG)"), {}, {}, {},
                      QStringLiteral("Própria"), {}, {}, {}, QStringLiteral("Prório Origem"),
                      QStringLiteral("ICMS ST Destino")},
                     {11, 24, 31, 39, 61, 78, 84, 113, 130, 139, 156, 165, 182}, 197)},
    };
    return l;
}

// Annex X: the part line of an invoice, from column 24.
TLinhaRel ParteX(QChar p, double prop, double qtd, double ope, double aliqInt, double bc, double aliqDest, double ori,
                 double des)
{
    // Its bars (42, 59, 77, 87, 104, 114, 132) are the ones in the second heading line of annex X.
    return TLinhaRel()
        .Em(24, QStringLiteral("| (") + p.toLower() + QStringLiteral(")  |"))
        .Valor(33, MascP, prop)
        .Barra(42)
        .Valor(43, MascS3, qtd)
        .Barra(59)
        .Valor(62, MascS2, ope)
        .Barra(77)
        .Valor(80, MascR, aliqInt)
        .Barra(87)
        .Valor(89, MascS2, bc)
        .Barra(104)
        .Valor(106, MascR, aliqDest)
        .Barra(114)
        .Valor(117, MascS2, ori)
        .Barra(132)
        .Valor(134, MascS2, des);
}

// Annex Xa: a part line from column 78 onto the line given; a filler text
// in place of the values that the GLP part has not; bc at its column.
void ParteXa(TLinhaRel& l, const QString& marca, const QString& prop, const QString& qtd, const QString& ope,
             const QString& aliqInt, const QString& bc, int colunaBC, const QString& aliqDest, const QString& ori,
             const QString& des)
{
    l.Em(78, marca)
        .Em(86, prop)
        .Barra(95)
        .Em(97, qtd)
        .Barra(113)
        .Em(115, ope)
        .Barra(130)
        .Em(132, aliqInt)
        .Barra(139)
        .Em(colunaBC, bc)
        .Barra(156)
        .Em(158, aliqDest)
        .Barra(165)
        .Em(167, ori)
        .Barra(182)
        .Em(184, des);
}

QString V(const QString& mascara, double valor) { return FormataValor(mascara, valor); }

} // namespace

// Only "2" is FOB. Any other value, including an empty one, prints as CIF.
QString FreteGas(const QString& frete) { return frete == u"2" ? QStringLiteral("2-FOB") : QStringLiteral("1-CIF"); }

TClaViewA10::TClaViewA10() : TClaViewA10Base(LayoutA10()) {}
TClaViewA10A::TClaViewA10A() : TClaViewA10Base(LayoutA10A()) {}

TDefViewAnexo TClaViewA10Base::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = FLayout.Titulo;
    d.MaxContlin = FLayout.MaxContlin;
    d.TamanhoFonte = FLayout.TamanhoFonte;
    d.ColunaIE = FLayout.ColunaIE;
    d.Celulas = FLayout.Celulas;
    // In both layouts the only bold cell is the blank one after "UF Destino: ", so that cell
    // receives the destination state.
    for (TCelulaCab& c : d.Celulas)
        if (c.Negrito)
            c.Texto = h.UFDestino;
    // The category value goes 11 columns after the last cell: 79+11=90 for X and 86+11=97 for Xa.
    const int colCategoria = d.Celulas.last().Coluna + 11;
    d.Celulas << TCelulaCab{1, colCategoria, true, GetDescCategoria(h.Categoria)};
    d.Rodape = 11;
    return d;
}

void TClaViewA10Base::LinhasNota(const TDataSet& r)
{
    auto v = [&](const QString& campo) { return r.FieldByName(campo).AsFloat(); };
    auto t = [&](const char* campo) { return r.FieldByName(QLatin1String(campo)).AsString(); };
    const QString data = DateToStr(r.FieldByName(QStringLiteral("DTEMISSAO")).AsDateTime());
    if (!FLayout.Tres) {
        Rel().Linha(TLinhaRel(t("NUMNF"))
                        .Barra(11)
                        .Em(13, data)
                        .Barra(24)
                        .Em(26, t("CFOP"))
                        .Barra(31)
                        .Em(36, FreteGas(t("FRETE")))
                        .Barra(42)
                        .Valor(57, MascL3, v(QStringLiteral("QTD")))
                        .Barra(77)
                        .Em(79, TextoDestinacao(t("DEST"))));
        for (QChar p : {u'N', u'I'}) {
            // Appends the part letter to the field name, so "PROP" with N reads PROPN.
            auto c = [&](const char* campo) { return v(QLatin1String(campo) + p); };
            Rel().Linha(ParteX(p, c("PROP"), c("QTD"), c("VLROPE"), c("ALIQINT"), c("BCSTDEST"), c("ALIQDEST"), c("ICMSORI"),
                               c("ICMSDES")));
        }
    } else {
        for (QChar p : {u'P', u'N', u'I'}) {
            auto c = [&](const char* campo) { return v(QLatin1String(campo) + p); };
            TLinhaRel l;
            if (p == u'N')
                l = TLinhaRel(t("NUMNF"))
                        .Barra(11)
                        .Em(13, data)
                        .Barra(24)
                        .Em(26, t("CFOP"))
                        .Barra(31)
                        .Em(33, FreteGas(t("FRETE")))
                        .Barra(39)
                        .Valor(41, MascS3, v(QStringLiteral("QTD")))
                        .Barra(61)
                        .Valor(63, MascS2, v(QStringLiteral("VLRPARTIDA")));
            else
                l.Barra(11).Barra(24).Barra(31).Barra(39).Barra(61);
            // The GLP part has no operation value, internal rate or origin ICMS, so slashes are
            // printed in those places.
            const bool glp = p == u'P';
            ParteXa(l, QStringLiteral("| (") + p.toLower() + QStringLiteral(") |"), V(MascP, c("PROP")), V(MascS3, c("QTD")),
                    glp ? QStringLiteral("//////////////") : V(MascS2, c("VLROPE")),
                    glp ? QStringLiteral("//////") : V(MascR, c("ALIQINT")), V(MascS2, c("BCSTDEST")), 142,
                    V(MascR, c("ALIQDEST")), glp ? QStringLiteral("//////////////") : V(MascS2, c("ICMSORI")),
                    V(MascS2, c("ICMSDES")));
            Rel().Linha(l);
        }
    }
    // With this rule each invoice takes four lines in both layouts (1+2+1 for X, 3+1 for Xa),
    // which matches NLinha.
    Rel().Regra(FLayout.Regra);
}

void TClaViewA10Base::Totais(const QString& rotulo, const TTotaisRel& t)
{
    auto v = [&](const char* campo, QChar p) { return t.Valor(QLatin1String(campo) + p); };
    if (!FLayout.Tres) {
        Rel().Linha(TLinhaRel()
                        .Em(24, QStringLiteral("|/////////////////|"))
                        .Valor(57, MascL3, t.Valor(QStringLiteral("QTD")))
                        .Em(77, u'|' + QString(70, u'/')));
        // The label goes on the N line. The proportion and rate columns are slashed because totals
        // carry none in annex X.
        for (QChar p : {u'N', u'I'})
            Rel().Linha(TLinhaRel(p == u'N' ? rotulo : QString())
                            .Em(24, QStringLiteral("| (") + p.toLower() + QStringLiteral(")  |//////////|"))
                            .Valor(43, MascS3, v("QTD", p))
                            .Barra(59)
                            .Valor(62, MascS2, v("VLROPE", p))
                            .Em(77, QStringLiteral("|/////////|"))
                            .Valor(89, MascS2, v("BCSTDEST", p))
                            .Em(104, QStringLiteral("|/////////|"))
                            .Valor(117, MascS2, v("ICMSORI", p))
                            .Barra(132)
                            .Valor(134, MascS2, v("ICMSDES", p)));
        return;
    }
    for (QChar p : {u'P', u'N', u'I'}) {
        TLinhaRel l;
        if (p == u'N')
            l = TLinhaRel(rotulo).Barra(39).Valor(41, MascS3, t.Valor(QStringLiteral("QTD"))).Barra(61);
        else
            l.Barra(39).Barra(61);
        const bool glp = p == u'P';
        ParteXa(l, QStringLiteral("| (") + p.toLower() + QStringLiteral(") |"), V(MascP, v("PROP", p)),
                V(MascS3, v("QTD", p)), glp ? QStringLiteral("//////////////") : V(MascS2, v("VLROPE", p)),
                glp ? QStringLiteral("//////") : V(MascR, v("ALIQINT", p)), V(MascS2, v("BCSTDEST", p)), 141,
                V(MascR, v("ALIQDEST", p)), glp ? QStringLiteral("//////////////") : V(MascS2, v("ICMSORI", p)),
                V(MascS2, v("ICMSDES", p)));
        Rel().Linha(l);
    }
    // Adds one field over the given part letters. For example, QTD over "PNI" gives
    // QTDP+QTDN+QTDI.
    auto soma = [&](const char* campo, const QString& partes) {
        double s = 0;
        for (QChar p : partes)
            s += v(campo, p);
        return s;
    };
    TLinhaRel total;
    total.Barra(39).Barra(61);
    // The value, operation and ICMS columns are added over all three parts, except that operation
    // value and origin ICMS leave out P, which has none. Proportion and rates are replaced with
    // slashes.
    ParteXa(total, QStringLiteral("|Total|"), QStringLiteral("////////"), V(MascS3, soma("QTD", QStringLiteral("PNI"))),
            V(MascS2, soma("VLROPE", QStringLiteral("NI"))), QStringLiteral("//////"),
            V(MascS2, soma("BCSTDEST", QStringLiteral("PNI"))), 141, QStringLiteral("//////"),
            V(MascS2, soma("ICMSORI", QStringLiteral("NI"))), V(MascS2, soma("ICMSDES", QStringLiteral("PNI"))));
    Rel().Linha(total);
}

void TClaViewA10Base::Quadros()
{
    const TLayoutA10& l = FLayout;
    const QString partes = l.Tres ? QStringLiteral("PNI") : QStringLiteral("NI");
    TTotaisRel destinatario, periodo;
    TQuadroContraparte q(Rel(), FQry, l.TabelaH, l.TabelaD, l.Regra);
    // Invoices are listed in NUMNF order within each recipient.
    q.OrdemD = l.TabelaD + QStringLiteral(".NUMNF");
    q.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(l.Regra);
        Rel().Negrito(l.TituloQ1);
        Rel().Negrito(QString(l.Regra, u'-'));
    };
    q.Colunas = [&] {
        for (const QString& c : l.Cabecalho)
            Rel().Linha(c);
        Rel().Regra(l.Regra);
    };
    q.NLinha = 4;
    q.LinhaD = [&](const TDataSet& r) {
        LinhasNota(r);
        // The invoice quantity is summed once per invoice, apart from the per-part quantities
        // below.
        destinatario.Soma(QStringLiteral("QTD"), r.FieldByName(QStringLiteral("QTD")).AsFloat());
        for (QChar p : partes) {
            for (const char* c : CamposSomados)
                destinatario.Soma(QLatin1String(c) + p, r.FieldByName(QLatin1String(c) + p).AsFloat());
            // annex Xa keeps the proportion and the rates of the last invoice
            for (const char* c : CamposMantidos)
                destinatario.Define(QLatin1String(c) + p, r.FieldByName(QLatin1String(c) + p).AsFloat());
        }
    };
    q.NTotais = 11;
    q.TotaisSemLinhas = !l.Tres;
    q.Totais = [&] {
        if (!l.Tres)
            Rel().Regra(l.Regra);
        Totais(l.Tres ? QStringLiteral("Total do Destinatário") : QStringLiteral("Total do Destinatario"), destinatario);
        Rel().Regra(l.Regra);
        // The kept fields are copied into periodo and then zeroed before SomaEm, so proportions
        // and rates are not added across recipients. For example, PROPN of 40 and then 60 leaves
        // periodo at 60, not 100.
        for (QChar p : partes)
            for (const char* c : CamposMantidos) {
                periodo.Define(QLatin1String(c) + p, destinatario.Valor(QLatin1String(c) + p));
                destinatario.Define(QLatin1String(c) + p, 0);
            }
        destinatario.SomaEm(periodo);
        destinatario.Zera();
    };
    q.Executa();
    // The period total is printed once, after the last recipient.
    Totais(QStringLiteral("Total do Período"), periodo);
    Rel().Regra(l.Regra);
}
