/*
 * Builds two families of text reports for one mmyyyy period: the client operations of annexes V,
 * III and III-M (DefRelOC) and the quadros of annexes III, XI and 11A (DefRelQuadro). Each takes
 * its member from a table indexed by the enum value and selects every row of that member's table
 * for the bound period. An operation block starts with a CNPJ, UF and IE line completed with the
 * client's name and category from TClaForCli, followed by the member's layouts. TLinhaQuadro
 * builds each quadro line with two further queries per row.
 */
#include "QNRelOC.h"

#include "QNClaCon.h"
#include "QNClaForCli.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <cmath>
#include <memory>

namespace {

QString Texto(const TDataSet& r, const char* campo) { return r.FieldByName(QLatin1String(campo)).AsString(); }
// Reads a field as a number for the computed difference column.
double Numero(const TDataSet& r, const char* campo) { return r.FieldByName(QLatin1String(campo)).AsFloat(); }

// ---------------------------------------------------------------- client operations

// The rates' mask has no decimal point: its "," only groups thousands, so a
// rate prints whole, in at least three digits, right-aligned in six
// characters (17.00 as "   017").
const QString MascaraAliq = QStringLiteral("##0,00");

// The first line of every operation, before its client's name and category.
const TLayoutLinha OC1 = {ColunaMascara(1, "CNPJ", MascaraCNPJ), ColunaCampo(21, "UF"), ColunaCampo(25, "IE")};

// The second line of annex V rows, under TBOCPR's single extra header line.
const TLayoutLinha OCPR2 = {
    ColunaCampo(1, "PRODUTO"),          ColunaCampo(10, "MESANO"),          ColunaMascara(19, "CNPJ", MascaraCNPJ),
    ColunaValor(39, "QTD", MascaraQtd), ColunaValor(60, "VLRBC", MascaraValor), ColunaValor(83, "ALIQICMS", MascaraAliq),
    ColunaValor(92, "VLRICMS", MascaraValor),
};

// Sits at column 21 in both OC2 and OCM2, between UFDEST and QTD.
const TColunaLinha DescProduto = ColunaCalculo(21, [](const TDataSet& r) { return GetDescProduto(Texto(r, "PRODUTO")); });

const TLayoutLinha OC2 = {
    ColunaCampo(1, "MESANO"), ColunaCampo(10, "UFDEST"), DescProduto, ColunaValor(53, "QTD", MascaraQtd),
    ColunaValor(76, "QTDGASA", MascaraQtd),
};
const TLayoutLinha OC3 = {
    ColunaValor(21, "VLRMED", QStringLiteral("##0.000000")),
    ColunaValor(36, "VLRBCST", MascaraValor),
    ColunaValor(66, "ALIQICMS", MascaraAliq),
    ColunaValor(77, "VLRICMSCOB", MascaraValor),
    ColunaValor(97, "VLRICMSDEV", MascaraValor),
    ColunaCalculo(117,
                  [](const TDataSet& r) {
                      // Prints the gap between ICMS charged and owed without its sign: charged
                      // 100.00 and owed 130.00 print 30.00, and so does the reverse.
                      return FormataValor(MascaraValor, std::fabs(Numero(r, "VLRICMSCOB") - Numero(r, "VLRICMSDEV")));
                  }),
};

const TLayoutLinha OCM2 = {
    ColunaCampo(1, "MESANO"), ColunaCampo(10, "UFDEST"), DescProduto, ColunaValor(53, "QTD", MascaraQtd),
    ColunaValor(77, "ALIQADREM", QStringLiteral("##0.0000")),
};
const TLayoutLinha OCM3 = {
    ColunaValor(21, "QTDA", MascaraQtd),         ColunaValor(43, "VLRICMSA", MascaraValor),
    ColunaValor(64, "QTDB", MascaraQtd),         ColunaValor(85, "VLRICMSB", MascaraValor),
    ColunaValor(107, "VLRICMSREP", MascaraValor),
};

struct TMembroOC {
    QString Tabela;
    QString Titulo;
    // The width of the rule under the header and of the rule after each block.
    int Regra;
    QString Mensagem;  // of the progress window
    // The second and third header lines; an empty Cabecalho3 (annex V) is left out.
    QString Cabecalho2, Cabecalho3;
    QList<const TLayoutLinha*> Linhas;  // after the first
};

// DefRelOC indexes this table by int(rel), so the entries must follow the enum's order.
const TMembroOC MembrosOC[] = {
    {QStringLiteral("TBOCPR"), QStringLiteral("Operação Realizada por Cliente - Anexo V"), 132, QString(),
     QStringLiteral("Mes/Ano  CNPJ Remetente               Quantidade              Vlr BC   Alíquota             Vlr ICMS"),
     QString(), {&OCPR2}},
    {QStringLiteral("TBOC"), QStringLiteral("Operação Realizada por Cliente - Anexo III"), 134,
     QStringLiteral("Gerando Relatório ..."),
     QStringLiteral("Mes/Ano  UF Dest    Produto                                  Quantidade       Qtd.Gasolina \"A\""),
     QStringLiteral("                    Valor Médio             Vlr BC ST          Alíquota       Vlr ICMS Cobrado     "
                    "Vlr ICMS Devido           Diferença"),
     {&OC2, &OC3}},
    {QStringLiteral("TBOCM"), QStringLiteral("Operação Realizada por Cliente - Anexo III-M"), 134, QString(),
     QStringLiteral("Mes/Ano  UF Dest    Produto                                  Quantidade   Aliq AdRem"),
     QStringLiteral("                                  Qtd A           Vlr Icms A                 Qtd B           Vlr Icms "
                    "B         Vlr ICMS Rep"),
     {&OCM2, &OCM3}},
};

// ---------------------------------------------------------------- quadros

struct TMembroQuadro {
    QString Tabela;
    // The table that holds each ID's addressee row.
    QString TabelaDestinatario;
    QString Titulo;
    QString MensagemVazio;
    // Item lines printed at the top of the header, above the ruled column headings.
    QStringList Itens;
    QString Cabecalho1, Cabecalho2;
    // Field names of the four value columns, placed from column 91 at steps of 15 characters.
    QStringList Valores;
};

// The third member's first heading is padded to 88 characters before its "|".
const TMembroQuadro MembrosQuadro[] = {
    {QStringLiteral("TBA3Q5"), QStringLiteral("TBA3Q23"), QStringLiteral("Quadro 5 - Anexo III - Mês/Ano: "),
     QStringLiteral("Nenhum Anexo III encontrado."),
     {QStringLiteral("5.4 IMPOSTO A SER RESSARCIDO"), QStringLiteral("5.5 IMPOSTO A SER COMPLEMENTADO"),
      QStringLiteral("5.6 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE EM FAVOR DA UF DE DESTINO"),
      QStringLiteral("5.7 VALOR A SER COMPLEMENTADO (5.5 - 5.6)")},
     QStringLiteral("    Quadro 2 - Anexo III - Destinatário do Relatório                                    | Quadro V - "
                    "Anexo III                                       "),
     QStringLiteral("ID  CNPJ               Insc.Estadual  UF Razão Social                        |UF Destino|       Item "
                    "5.4       Item 5.5       Item 5.6       Item 5.7"),
     {QStringLiteral("VLR54"), QStringLiteral("VLR55"), QStringLiteral("VLR56"), QStringLiteral("VLR57")}},
    {QStringLiteral("TBA11Q4"), QStringLiteral("TBA11Q12"), QStringLiteral("Quadro 4 - Anexo XI - Mês/Ano: "),
     QStringLiteral("Nenhum Anexo XI encontrado."),
     {QStringLiteral("4.6 IMPOSTO A SER RESSARCIDO"), QStringLiteral("4.7 VALOR A SER COMPLEMENTADO"),
      QStringLiteral("4.8 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE A FAVOR DA UF DE DESTINO"),
      QStringLiteral("4.9 VALOR A SER COMPLEMENTADO (4.7 - 4.8)")},
     QStringLiteral("    Quadro 2 - Anexo XI - Destinatário do Relatório                                     | Quadro 4 - "
                    "Anexo XI                                        "),
     QStringLiteral("ID  CNPJ               Insc.Estadual  UF Razão Social                        |UF Destino|       Item "
                    "4.6       Item 4.7       Item 4.8       Item 4.9"),
     {QStringLiteral("VLR46"), QStringLiteral("VLR47"), QStringLiteral("VLR48"), QStringLiteral("VLR49")}},
    {QStringLiteral("TBA11AQ3"), QStringLiteral("TBA11AQ1"), QStringLiteral("Quadro 3 - Anexo 11A - Mês/Ano: "),
     QStringLiteral("Nenhum Anexo XI encontrado."),
     {QStringLiteral("3.6 IMPOSTO A SER RESSARCIDO"), QStringLiteral("3.7 IMPOSTO A SER COMPLEMENTADO"),
      QStringLiteral("3.8 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE A FAVOR DA UF DE DESTINO"),
      QStringLiteral("3.9 VALOR A SER COMPLEMENTADO (3.7 - 3.8)")},
     QStringLiteral("    Quadro 1 - Anexo 11 A - Destinatário do Relatório").leftJustified(88) +
         QStringLiteral("| Quadro 3 - Anexo 11A"),
     QStringLiteral("ID  CNPJ               Insc.Estadual  UF Razão Social                        |UF Destino|       Item "
                    "3.6       Item 3.7       Item 3.8       Item 3.9"),
     {QStringLiteral("VLR36"), QStringLiteral("VLR37"), QStringLiteral("VLR38"), QStringLiteral("VLR39")}},
};

// Starts at column 5, after the ID that opens the line; the name is cut to 35 characters.
const TLayoutLinha Destinatario = {
    ColunaMascara(5, "CNPJDEST", MascaraCNPJ),
    ColunaCampo(24, "IEDEST"),
    ColunaCampo(39, "UFDEST"),
    ColunaCalculo(42, [](const TDataSet& d) { return Texto(d, "RZDEST").left(35); }),
};

// The line of one annex instance: its ID, its addressee and its destination
// state, looked up by the period and the ID, and the quadro's four values.
class TLinhaQuadro {
public:
    // Creates one value column per field of Valores with the thousands mask: 91, 106, 121 and 136
    // for four fields.
    TLinhaQuadro(const TMembroQuadro& m, const QString& mesAno) : FMembro(m), FMesAno(mesAno)
    {
        int coluna = 91;
        for (const QString& campo : m.Valores) {
            FValores << ColunaValor(coluna, campo, QStringLiteral("###,###,##0.00"));
            coluna += 15;
        }
    }

    QString Linha(const TDataSet& r)
    {
        // Both lookups are keyed by the report's period and the row's ID.
        const QString id = Texto(r, "ID");
        const TListaParams chave = {{QStringLiteral("MESANO"), FMesAno}, {QStringLiteral("ID"), id}};
        FQry.Open(QStringLiteral("SELECT UFDESTINO FROM TBHEADER WHERE MESANO = :MESANO AND ID = :ID"), chave);
        // An ID with no TBHEADER row prints an empty destination state.
        const QString ufDestino = FQry.IsEmpty() ? QString() : Texto(FQry, "UFDESTINO");
        FQry.Close();

        QString linha = id;
        FQry.Open(QStringLiteral("SELECT * FROM ") + FMembro.TabelaDestinatario +
                      QStringLiteral(" WHERE MESANO = :MESANO AND ID = :ID"),
                  chave);
        // Without an addressee row, the line keeps only the ID before the separators.
        if (!FQry.IsEmpty())
            linha = MontaLinha(Destinatario, FQry, linha);
        FQry.Close();
        // The "|" at columns 78 and 89 frame the destination state placed at column 83.
        InsereNaColuna(linha, 78, QStringLiteral("|"));
        InsereNaColuna(linha, 83, ufDestino);
        InsereNaColuna(linha, 89, QStringLiteral("|"));
        // The value columns come last, from column 91 onwards, after the second separator.
        return MontaLinha(FValores, r, linha);
    }

private:
    // Refers into the static MembrosQuadro table, which outlives this object.
    const TMembroQuadro& FMembro;
    QString FMesAno;
    TLayoutLinha FValores;
    // A single query on the main connection, reused for both lookups and closed after each one.
    TFBQuery FQry {ClaCon->FPri->GetConnection()};
};

} // namespace

TDefRelTexto DefRelOC(TRelOC rel, const QString& mesAno)
{
    // MembrosOC is indexed by int(rel), so its order must follow TRelOC.
    const TMembroOC& m = MembrosOC[int(rel)];
    TDefRelTexto def;
    def.Titulo = m.Titulo;
    def.Regra = m.Regra;
    def.Cabecalho = {QStringLiteral("CNPJ                UF  Insc. Estadual  Razão Social                                 "
                                    "                 Categoria"),
                     m.Cabecalho2};
    if (!m.Cabecalho3.isEmpty())
        def.Cabecalho << m.Cabecalho3;
    // Only annex III has a progress message; for the other two it is empty.
    def.MensagemProgresso = m.Mensagem;
    def.MensagemVazio = QStringLiteral("Nenhuma Operação cadastrada.");
    def.Sql = QStringLiteral("SELECT * FROM ") + m.Tabela + QStringLiteral(" WHERE MESANO = :MESANO");
    def.Valores = {{QStringLiteral("MESANO"), mesAno}};
    auto forCli = std::make_shared<TClaForCli>();
    // m refers into the static MembrosOC table, so capturing it by reference outlives the
    // callback. All copies of the callback share the TClaForCli.
    def.Linhas = [&m, forCli](const TDataSet& r, QStringList& l) {
        QString linha = MontaLinha(OC1, r);
        // The client is looked up by trimmed CNPJ, IE and UF. If it is not found, the line keeps
        // only those three columns.
        if (forCli->Find(Trim(Texto(r, "CNPJ")), Trim(Texto(r, "IE")), Trim(Texto(r, "UF")))) {
            InsereNaColuna(linha, 41, forCli->RazSocial());
            // The name goes at column 41, and the category description, cut to 30 characters, at
            // column 103.
            InsereNaColuna(linha, 103, GetDescricaoCategoria(forCli->Categoria()).left(30));
        }
        l << linha;
        for (const TLayoutLinha* layout : m.Linhas)
            l << MontaLinha(*layout, r);
        // Each block ends with a rule as wide as the member's Regra.
        l << RegraRel(m.Regra);
    };
    return def;
}

TDefRelTexto DefRelQuadro(TRelQuadro rel, const QString& mesAno)
{
    const TMembroQuadro& m = MembrosQuadro[int(rel)];
    TDefRelTexto def;
    // MesAnoComBarra's text of the period is appended to the title.
    def.Titulo = m.Titulo + MesAnoComBarra(mesAno);
    def.Regra = 138;
    // The header is the four item lines, then the two column headings, each set between
    // 149-character rules. RegraAposCabecalho is off because the header already ends with its own
    // rule.
    def.Cabecalho = m.Itens;
    def.Cabecalho << RegraRel(149) << m.Cabecalho1 << RegraRel(149) << m.Cabecalho2 << RegraRel(149);
    def.RegraAposCabecalho = false;
    def.MargemEsquerda = 1500;
    def.MensagemVazio = m.MensagemVazio;
    def.Sql = QStringLiteral("SELECT * FROM ") + m.Tabela + QStringLiteral(" WHERE MESANO = :MESANO");
    def.Valores = {{QStringLiteral("MESANO"), mesAno}};
    // One TLinhaQuadro per definition keeps its query and value layout for all rows, and every
    // copy of the callback shares it.
    auto linha = std::make_shared<TLinhaQuadro>(m, mesAno);
    def.Linhas = [linha](const TDataSet& r, QStringList& l) { l << linha->Linha(r); };
    // A single 149-character rule closes the listing; quadro rows have no rule of their own.
    def.Final = {RegraRel(149)};
    return def;
}
