/*
 * Prints annex VI from the TBA6 tables. Quadros runs Quadro1 first, because it sets FPeriodo from
 * the header's MesAno. FPeriodo then chooses, at one cut-off, three things: the quadro 1 line
 * table, the list of section codes and the legal note of the transfer quadros. Each Secao scans
 * all of TBA6Q4 and keeps the rows of its code. It groups them by state and prints the states in
 * ArrayOfUF order, with state sums and a quadro total. When quadro 1 is empty, Quadros stops and
 * calls Interrompe.
 */
#include "QNClaViewA6.h"

#include "QNMaskUtils.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <QMap>
#include <QSet>

#include <span>

namespace {

// Masks for money with two decimals and for quantities with three, both grouped in thousands.
const QString MascV = QStringLiteral("###,###,###,##0.00");
const QString MascQ = QStringLiteral("###,###,###,##0.000");

// A line of quadro 1: its label and field, or a heading (no field); a rule
// of 100 after it when asked.
struct TLinhaQ1 {
    const char* Rotulo;
    // Null marks a heading: Quadro1 then prints the label with R$ at column 119 instead of a
    // dotted value.
    const char* Campo;
    bool Regra;
};

const char* const Cabecalho11 = "1.1    VALOR DEVIDO POR OPERAÇÕES COM IMPOSTO RETIDO";
const char* const Cabecalho12 = "1.2    DEDUÇÃO";

// Newer quadro 1 layout, which adds the extemporaneous items. The same field name means a
// different item in each table: VLR113 is 1.1.3 extemporaneous here but 1.1.3 AEAC in the older
// one.
const TLinhaQ1 LinhasQ1De122013[] = {
    {Cabecalho11, nullptr, false},
    {"1.1.1  ICMS OPERAÇÕES PRÓPRIAS E RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - OPERAÇÕES PRÓPRIAS (QUADRO 3).", "VLR111", false},
    {"1.1.2  REPASSE DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 4.1)", "VLR112", false},
    {"1.1.3  REPASSE DE ICMS DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 4.3)", "VLR113", false},
    {"1.1.4  REPASSE DE ICMS SOBRE AEAC OU B100 REMETIDO A OUTRAS UFs. (QUADRO 6.1)", "VLR114", false},
    {"1.1.5  REPASSE DE ICMS SOBRE AEAC OU B100 DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 6.3)", "VLR115", false},
    {"1.1.6  SUB-TOTAL (1.1.1 + 1.1.2 + 1.1.3 + 1.1.4 + 1.1.5)", "VLR116", true},
    {Cabecalho12, nullptr, true},
    {"1.2.1  ICMS S/OP. REALIZADAS POR DISTRIBUIDORAS/TRRs A SER REPASSADO A OUTRAS UFs (QUADRO 7.1)", "VLR121", false},
    {"1.2.2  DEDUÇÃO DE ICMS DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 7.3)", "VLR122", false},
    {"1.2.3  ICMS A SER REPASSADO SOBRE AEAC OU B100 RECEBIDO DE OUTRAS UFs (QUADRO 9.1)", "VLR123", false},
    {"1.2.4  DEDUÇÃO DE ICMS SOBRE AEAC OU B100 DECORRENTE DE RELATÓRIOS EXTEMPORÂNEOS (QUADRO 9.3)", "VLR124", false},
    {"1.2.5  PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 7.2)", "VLR125", false},
    {"1.2.6  PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 8)", "VLR126", false},
    {"1.2.7  PROVISÃO PARA REPASSE SOBRE AEAC OU B100 RECEBIDO DE OUTRAS UFs (QUADRO 9.2)", "VLR127", true},
    {"1.2.8  SUBTOTAL DAS DEDUÇÕES (1.2.1 + ... + 1.2.7)", "VLR128", true},
    {"1.2.9  ICMS RESSARCIDO A DISTRIBUIDORAS (QUADRO 10)", "VLR129", false},
    {"1.2.10 ICMS RESSARCIDO A TRRs (QUADRO 11)", "VLR1210", false},
    {"1.2.11 ICMS RESSARCIDO A IMPORTADORES (QUADRO 12)", "VLR1211", false},
    {"1.2.12 ICMS RESSARCIDO A OUTROS CONTRIBUINTES (QUADRO 13)", "VLR1212", true},
    {"1.2.13 SUBTOTAL DOS RESSARCIMENTOS (1.2.9 + ... + 1.2.12)", "VLR1213", true},
    {"1.3    ICMS DEVIDO [1.1.6 - (1.2.8 + 1.2.13)]", "VLR13", true},
    {"1.3.1  DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (QUADRO 14)", "VLR131", false},
    {"1.3.2  DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (QUADRO 15)", "VLR132", false},
    {"1.3.3  ICMS A RECOLHER (1.3 - 1.3.1) OU (1.3 + 1.3.2)", "VLR133", true},
};

// Older quadro 1 layout, with 21 lines against 25 in the newer one. Its subtotal is 1.1.4, and
// ICMS due is taken from 1.1.4, 1.2.6 and 1.2.11.
const TLinhaQ1 LinhasQ1Ate112013[] = {
    {Cabecalho11, nullptr, false},
    {"1.1.1  ICMS OPERAÇÕES PRÓPRIAS E RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - OPERAÇÕES PRÓPRIAS (QUADRO 3).", "VLR111", false},
    {"1.1.2  REPASSE DE ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 4.1)", "VLR112", false},
    {"1.1.3  REPASSE DE ICMS SOBRE AEAC REMETIDO A OUTRAS UFs. (QUADRO 6.1)", "VLR113", false},
    {"1.1.4  SUB-TOTAL (1.1.1 + 1.1.2 + 1.1.3)", "VLR114", true},
    {Cabecalho12, nullptr, true},
    {"1.2.1  ICMS S/OP. REALIZADAS POR DISTRIBUIDORAS/TRRs A SER REPASSADO A OUTRAS UFs (QUADRO 7.1)", "VLR121", false},
    {"1.2.2  ICMS A SER REPASSADO SOBRE AEAC RECEBIDO DE OUTRAS UFs (QUADRO 9.1)", "VLR122", false},
    {"1.2.3  PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 7.2)", "VLR123", false},
    {"1.2.4  PROVISÃO PARA REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 8)", "VLR124", false},
    {"1.2.5  PROVISÃO PARA REPASSE SOBRE AEAC RECEBIDO DE OUTRAS UFs (QUADRO 9.2)", "VLR125", true},
    {"1.2.6  SUBTOTAL DOS REPASSES (1.2.1 + ... + 1.2.5)", "VLR126", true},
    {"1.2.7  ICMS RESSARCIDO A DISTRIBUIDORAS (QUADRO 10)", "VLR127", false},
    {"1.2.8  ICMS RESSARCIDO A TRRs (QUADRO 11)", "VLR128", false},
    {"1.2.9  ICMS RESSARCIDO A IMPORTADORES (QUADRO 12)", "VLR129", false},
    {"1.2.10 ICMS RESSARCIDO A OUTROS CONTRIBUINTES (QUADRO 13)", "VLR1210", true},
    {"1.2.11 SUBTOTAL DOS RESSARCIMENTOS (1.2.7 + ... + 1.2.10)", "VLR1211", true},
    {"1.3    ICMS DEVIDO [1.1.4 - (1.2.6 + 1.2.11)]", "VLR13", true},
    {"1.3.1  DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (QUADRO 14)", "VLR131", false},
    {"1.3.2  DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO (QUADRO 15)", "VLR132", false},
    {"1.3.3  ICMS A RECOLHER (1.3 - 1.3.1) OU (1.3 + 1.3.2)", "VLR133", true},
};

// A quadro code of TBA6Q4: its title lines, its total label, the caption
// of its value column and the heading of a state.
struct TSecaoA6 {
    const char* Codigo;
    QList<const char*> Titulos;
    const char* Total;
    // Null for 14 and 15. Their column header is CabecalhoTransferencia, which does not use this
    // caption.
    const char* Valor;
    // Null for codes 10 to 15, so Secao prints no state heading line for them.
    const char* Estado;
};

// Holds one entry per code that Quadros may request. Each code must appear only once, because
// SecaoDe returns the first match.
const TSecaoA6 Secoes[] = {
    {"41",
     {"QUADRO 4 - REPASSE POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS / TRRs",
      "4.1 - OPERAÇÕES COM IMPOSTO RETIDO POR ESTABELECIMENTO DO EMITENTE"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.1.2)", "ICMS A REPASSAR", "Unidade Federada de Origem: "},
    {"42", {"4.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 2.1)",
     "ICMS A PROVISIONAR", "Unidade Federada de Origem: "},
    {"43", {"4.3 - RELATÓRIOS EXTEMPORÂNEOS"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 1.1.3)", "ICMS A REPASSAR",
     "Unidade Federada de Origem: "},
    {"5", {"QUADRO 5 - REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 2.2)",
     "ICMS A PROVISIONAR", "Unidade Federada de Origem: "},
    {"61",
     {"QUADRO 6 - REPASSE POR REMESSA DE AEAC OU DE B100 PARA OUTRAS UFs",
      "6.1 - OPERAÇOES COM IMPOSTO RETIDO POR ESTABELECIMENTO DO EMITENTE"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.1.4)", "ICMS A REPASSAR", "Unidade Federada Destinatária: "},
    {"62", {"6.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 2.3)",
     "ICMS A PROVISIONAR", "Unidade Federada Destinatária: "},
    {"63", {"6.3 - RELATÓRIOS EXTEMPORÂNEOS"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 1.1.5)", "ICMS A REPASSAR",
     "Unidade Federada Destinatária: "},
    {"71",
     {"QUADRO 7 - DEDUÇÃO POR OPERAÇÕES REALIZADAS POR DISTRIBUIDORAs / TRRs",
      "7.1 - OPERAÇOES COM IMPOSTO RETIDO POR ESTABELECIMENTO DO EMITENTE"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.1)", "ICMS A REPASSAR", "Unidade Federada Destinatária: "},
    {"72", {"7.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES"}, "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.5)",
     "ICMS A PROVISIONAR", "Unidade Federada Destinatária: "},
    {"73", {"7.3 - RELATÓRIOS EXTEMPORÂNEOS"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 1.2.2)", "ICMS A REPASSAR",
     "Unidade Federada Destinatária: "},
    {"8", {"QUADRO 8 - DEDUÇAO POR OPERAÇÕES REALIZADAS POR IMPORTADORES"}, "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.6)",
     "ICMS A PROVISIONAR", "Unidade Federada Destinatária: "},
    {"91",
     {"QUADRO 9 - DEDUÇÃO POR RECEBIMENTO DE AEAC OU B100 DE OUTRAS UFs",
      "9.1 - OPERAÇOES COM IMPOSTO RETIDO POR ESTABELECIMENTO DO EMITENTE"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.3)", "ICMS A REPASSAR", "Unidade Federada Remetente: "},
    {"92", {"9.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 1.2.7)",
     "ICMS A PROVISIONAR", "Unidade Federada Remetente: "},
    {"93", {"9.3 - RELATÓRIOS EXTEMPORÂNEOS"}, "TOTAL ( A TRANSPORTAR PARA O ITEM 1.2.4)", "ICMS A REPASSAR",
     "Unidade Federada de Origem: "},
    {"10", {"QUADRO 10 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A DISTRIBUIDORAS"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.9)", "ICMS RESSARCIDO", nullptr},
    {"11", {"QUADRO 11 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A TRRs"}, "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.10)",
     "ICMS RESSARCIDO", nullptr},
    {"12", {"QUADRO 12 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A IMPORTADORES"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.11)", "ICMS RESSARCIDO", nullptr},
    {"13", {"QUADRO 13 - DEDUÇÃO POR RESSARCIMENTO EFETUADO A OUTROS CONTRIBUINTES"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.2.12)", "ICMS RESSARCIDO", nullptr},
    {"14", {"QUADRO 14 - DEDUÇÃO TRANSFERIDA DE OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.3.1)", nullptr, nullptr},
    {"15", {"QUADRO 15 - DEDUÇÃO TRANSFERIDA PARA OUTRO ESTABELECIMENTO DO SUJEITO PASSIVO"},
     "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.3.2)", nullptr, nullptr},
};

// Searches the entries in order. An unknown code falls back to the first entry, so its rows would
// print under the titles of quadro 4.1.
const TSecaoA6& SecaoDe(const QString& codigo)
{
    for (const TSecaoA6& s : Secoes)
        if (codigo == QLatin1String(s.Codigo))
            return s;
    return Secoes[0];
}

// Codes 14 and 15 use the narrower transfer layout, 89 wide: UF, CNPJ, state registration,
// reference and value.
bool Transferencia(const QString& codigo) { return codigo == u"14" || codigo == u"15"; }
// The extemporaneous-report codes. Only these read COMUNICREF and list the communications under
// each state's sum.
bool Extemporaneo(const QString& codigo)
{
    return codigo == u"43" || codigo == u"63" || codigo == u"73" || codigo == u"93";
}
// True for codes 41 and above and for codes 5 to 8, which are quadros 4 to 9. Examples: "92" gives
// 92, true; "5" gives 5, true; "13" gives 13, false.
bool DosQuadros4a9(const QString& codigo)
{
    const int n = codigo.toInt();
    return n >= 41 || (n >= 5 && n <= 8);
}

const QString CabecalhoTransferencia =
    QStringLiteral("UF  |  C N P J            | INSCRIÇÃO ESTADUAL  |  MES/ANO REF. |                   VALOR");

} // namespace

// Shared by annexes VI and VII. The cells read VarGlobal.Header, so the header must be loaded
// before the definition is built.
TDefViewAnexo DefinicaoA6A7(const QString& titulo)
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = titulo;
    d.MaxContlin = 34;
    d.ColunaIE = 50;
    d.Celulas = {{1, 40, false, QStringLiteral("UF Destinatária do Relatório:")},
                 {1, 70, true, h.UFDestino},
                 {3, 80, false, QStringLiteral("Categoria:")},
                 {3, 91, true, GetDescCategoria(h.Categoria)}};
    return d;
}

QString LinhaPontilhada(const QString& rotulo, double valor)
{
    // leftJustified does not truncate, so a label longer than 100 characters stays whole. The
    // value is placed at 103 either way.
    return TLinhaRel(rotulo.leftJustified(100, u'.')).Valor(103, MascV, valor);
}

TDefViewAnexo TClaViewA6::Definicao() const
{
    TDefViewAnexo d =
        DefinicaoA6A7(QStringLiteral("ANEXO VI - DEMONSTRATIVO DO RECOLHIMENTO DO ICMS SUBSTITUIÇÃO TRIBUTÁRIA"));
    d.Rodape.reset();  // before quadros 10 to 15
    return d;
}

void TClaViewA6::Quadros()
{
    // Quadro1 sets FPeriodo, which both the code list below and Secao depend on. On a missing
    // quadro 1 it has already called MsgErro.
    if (!Quadro1()) {
        Interrompe();
        return;
    }
    Quadro2();
    Quadro3();
    // The newer list adds the extemporaneous codes 43, 63, 73 and 93. The order of the list is the
    // print order.
    const QStringList codigos =
        FPeriodo > 201311
            ? QStringList{"41", "42", "43", "5", "61", "62", "63", "71", "72", "73", "8", "91", "92", "93"}
            : QStringList{"41", "42", "5", "61", "62", "71", "72", "8", "91", "92"};
    for (const QString& c : codigos)
        Secao(c);
    // The footer goes before the reimbursement and transfer quadros. Those six codes print in both
    // layouts.
    Rel().Rodape(10);
    for (const char* c : {"10", "11", "12", "13", "14", "15"})
        Secao(QLatin1String(c));
}

bool TClaViewA6::Quadro1()
{
    Rel().NovaPagina();
    Rel().Regra(120);
    Rel().Negrito(QStringLiteral("QUADRO 1 - APURAÇÃO DO ICMS DEVIDO"));
    Rel().Regra(120);
    AbreQuadro(FQry, QStringLiteral("TBA6Q1"));
    if (FQry.IsEmpty()) {
        FQry.Close();
        MsgErro(QStringLiteral("Registro não encontrado Quadro 1 do Anexo 6"));
        return false;
    }
    const QString& mesAno = VarGlobal.Header.MesAno;
    // MesAno holds the month in its first two characters and the year in the next four.
    // Year*100+month makes periods compare as integers in calendar order, so the cut-off is a
    // plain >.
    FPeriodo = mesAno.mid(2, 4).toInt() * 100 + mesAno.left(2).toInt();
    const bool nova = FPeriodo > 201311;
    // std::span lets the two arrays, which differ in length, feed one loop.
    const auto linhas = nova ? std::span<const TLinhaQ1>(LinhasQ1De122013) : std::span<const TLinhaQ1>(LinhasQ1Ate112013);
    for (const TLinhaQ1& l : linhas) {
        const QString rotulo = QString::fromUtf8(l.Rotulo);
        if (l.Campo)
            Rel().Linha(LinhaPontilhada(rotulo, FQry.FieldByName(QLatin1String(l.Campo)).AsFloat()));
        else
            Rel().Linha(TLinhaRel(rotulo).Em(119, QStringLiteral("R$")));
        // The rule comes after the line, so Regra true closes a group such as a subtotal.
        if (l.Regra)
            Rel().Regra(100);
    }
    FQry.Close();
    return true;
}

void TClaViewA6::Quadro2()
{
    // The zeros stay when TBA6Q2 is empty, so quadro 2 still prints, with 0.00 values.
    double v[4] = {0, 0, 0, 0};
    AbreQuadro(FQry, QStringLiteral("TBA6Q2"));
    if (!FQry.IsEmpty())
        for (int i = 0; i < 4; ++i)
            v[i] = FQry.FieldByName(QStringLiteral("VLR2%1").arg(i + 1)).AsFloat();
    FQry.Close();
    Rel().Negrito(QStringLiteral("QUADRO 2 - APURAÇÃO DO ICMS PROVISIONADO"));
    Rel().Regra(100);
    Rel().Linha(LinhaPontilhada(QStringLiteral("2.1    ICMS SOBRE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 4.2)"), v[0]));
    Rel().Linha(LinhaPontilhada(QStringLiteral("2.2    ICMS SOBRE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 5)"), v[1]));
    Rel().Linha(LinhaPontilhada(QStringLiteral("2.3    ICMS SOBRE REMESSAS DE AEAC PARA OUTRAS UFs (QUADRO 6.2)"), v[2]));
    Rel().Linha(LinhaPontilhada(QStringLiteral("2.4    ICMS PROVISIONADO (2.1 + 2.2 + 2.3)"), v[3]));
    Rel().Regra(100);
}

void TClaViewA6::Quadro3()
{
    // Each column starts just after a bar of the header built in bloco. Moving a bar means
    // changing both this table and that bar list.
    static const TColunasRel colunas = {
        ColTxt(1, QStringLiteral("PRODUTO")),          ColBarra(28),
        ColVal(30, QStringLiteral("QTD"), MascQ),      ColBarra(50),
        ColVal(52, QStringLiteral("VLROPE"), MascV),   ColBarra(71),
        ColVal(73, QStringLiteral("VLRICMS"), MascV),  ColBarra(92),
        ColVal(94, QStringLiteral("VLRICMSST"), MascV), ColBarra(113),
        ColVal(115, QStringLiteral("VLRTOTICMS"), MascV),
    };
    // Prints the title and the column header. It runs at the start and again whenever Quebra(4)
    // returns true, so each page of rows begins with a header.
    auto bloco = [&] {
        Rel().Linha();
        Rel().TituloQuadro(132, QStringLiteral("QUADRO 3 - OPERAÇÕES REALIZADAS PELO EMITENTE DO RELATÓRIO"),
                           {LinhaBarras({QStringLiteral("PRODUTO"), QStringLiteral("QUANTIDADE"),
                                         QStringLiteral("VLR DA OPERAÇÃO"), QStringLiteral("ICMS PROPRIO"),
                                         QStringLiteral("ICMS-ST"), QStringLiteral("TOTAL DO ICMS")},
                                        {28, 50, 71, 92, 113}, 132)});
    };
    Rel().NovaPagina();
    bloco();
    AbreQuadro(FQry, QStringLiteral("TBA6Q3"));
    // With no rows, only the header and a blank line print, and there is no total line.
    if (!FQry.IsEmpty()) {
        double total = 0;
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            Rel().Linha(MontaLinha(colunas, FQry));
            // Only VLRTOTICMS is totalled; the other columns get no total.
            total += FQry.FieldByName(QStringLiteral("VLRTOTICMS")).AsFloat();
            // The check runs after each row. If it fires after the last row, the header is printed
            // on the new page just before the total.
            if (Rel().Quebra(4))
                bloco();
        }
        Rel().Regra(132);
        // Only the total-ICMS column carries a value; slashes fill the ICMS-ST column.
        Rel().Linha(TLinhaRel(QStringLiteral("TOTAL (A TRANSPORTAR PARA O SUB-ITEM 1.1.1)"))
                        .Em(92, QStringLiteral("|///////////////////"))
                        .Barra(113)
                        .Valor(115, MascV, total));
        Rel().Regra(132);
    }
    FQry.Close();
    Rel().Linha();
}

void TClaViewA6::Secao(const QString& codigo)
{
    const TSecaoA6& s = SecaoDe(codigo);
    const bool transf = Transferencia(codigo);
    // Rule width is 89 for transfers and 119 for the rest. State headings and state sums use 119
    // in every case.
    const int w = transf ? 89 : 119;
    const QString colunas =
        transf ? CabecalhoTransferencia
               : LinhaBarras({QStringLiteral("C N P J"), QStringLiteral("RAZÃO SOCIAL"), QStringLiteral("MES/ANO REF."),
                              QString::fromUtf8(s.Valor)},
                             {21, 84, 100}, 119);
    // Reprinted at every page break inside a state, so each page names its state. Codes without
    // Estado get only the column line.
    auto cabecalhoEstado = [&](const QString& uf) {
        if (s.Estado) {
            Rel().Linha(QString::fromUtf8(s.Estado) + uf);
            Rel().Regra(119);
        }
        Rel().Linha(colunas);
        Rel().Regra(w);
    };

    Rel().Quebra(9);
    Rel().Regra(w);
    if (transf) {
        Rel().Negrito(QString::fromUtf8(s.Titulos[0]));
        // Transfer quadros print only their first title, then a legal note that switches at the
        // same cut-off as quadro 1.
        Rel().Negrito(FPeriodo > 201311
                          ? QStringLiteral("            POR SUBSTITUIÇÃO(§ 6° da Cláusula vigésima segunda do Convênio ICMS 110/2007)")
                          : QStringLiteral("            POR SUBSTITUIÇÃO(§ 5° da Cláusula décima primeira do Convênio ICMS 03/99)"));
        Rel().Regra(w);
    } else
        for (const char* t : s.Titulos) {
            Rel().Negrito(QString::fromUtf8(t));
            Rel().Regra(w);
        }

    // the rows of the code, per state in the order read
    QMap<QString, QList<std::pair<QString, double>>> porUF;
    // Communication references per state, kept in a set so a reference repeated on several rows
    // prints once. Filled only for extemporaneous codes.
    QMap<QString, QSet<QString>> referencias;
    AbreQuadro(FQry, QStringLiteral("TBA6Q4"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        // The table is read whole and filtered here on the trimmed QUADRO, so each Secao call
        // scans every row of TBA6Q4.
        if (Trim(FQry.FieldByName(QStringLiteral("QUADRO")).AsString()) != codigo)
            continue;
        const QString uf = FQry.FieldByName(QStringLiteral("UF")).AsString();
        const QString cnpj = FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), FQry.FieldByName(QStringLiteral("CNPJ")).AsString());
        const QString ref = FormatMaskText(QStringLiteral("99/9999;0"), FQry.FieldByName(QStringLiteral("MESANOREF")).AsString());
        const double valor = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        // The line is built now and printed later in ArrayOfUF order. Its value is stored with it,
        // so state sums need no second read.
        const QString linha =
            transf ? TLinhaRel(uf).Barra(5).Em(7, cnpj).Barra(27).Em(29, FQry.FieldByName(QStringLiteral("IE")).AsString())
                         .Barra(49).Em(55, ref).Barra(65).Valor(72, MascV, valor)
                   : TLinhaRel(cnpj).Barra(21).Em(23, FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString())
                         .Barra(84).Em(87, ref).Barra(100).Valor(102, MascV, valor);
        porUF[uf].append({linha, valor});
        if (Extemporaneo(codigo)) {
            const QString comunicado = Trim(FQry.FieldByName(QStringLiteral("COMUNICREF")).AsString());
            if (!comunicado.isEmpty())
                referencias[uf].insert(comunicado);
        }
    }
    FQry.Close();

    double totalQuadro = 0;
    // States print in ArrayOfUF order, not in the order read. A UF missing from that list is
    // collected but never printed or counted in totalQuadro.
    for (const char* sigla : ArrayOfUF) {
        const QString uf = QLatin1String(sigla);
        const auto linhas = porUF.value(uf);
        if (linhas.isEmpty())
            continue;
        double totalUF = 0;
        cabecalhoEstado(uf);
        for (const auto& [l, valor] : linhas) {
            // Room is checked before each row, and a break reprints the state heading and the
            // column line.
            if (Rel().Quebra(5))
                cabecalhoEstado(uf);
            Rel().Linha(l);
            totalUF += valor;
        }
        totalQuadro += totalUF;
        // Room is checked again before the sum. A break reprints the heading even when no Soma
        // line follows.
        if (Rel().Quebra(4))
            cabecalhoEstado(uf);
        // State sums appear only for quadros 4 to 9, and only when positive. A state netting to
        // zero or less shows no Soma line, yet its rows still count toward the quadro total.
        if (totalUF > 0 && DosQuadros4a9(codigo)) {
            Rel().Regra(119);
            Rel().Linha(TLinhaRel(QStringLiteral("Soma")).Barra(100).Valor(102, MascV, totalUF));
            Rel().Regra(119);
            if (Extemporaneo(codigo)) {
                Rel().Linha(QStringLiteral("COMUNICADO (REFERÊNCIA DA AUTORIZAÇÃO DE REPASSE EMITIDO PELA UF):"));
                // Sorted so the listed order does not depend on row order.
                QStringList refs = referencias.value(uf).values();
                refs.sort();
                for (const QString& r : refs)
                    Rel().Linha(r);
                Rel().Regra(119);
            }
        }
    }

    // An empty quadro repeats its column line so the total has columns above it. A quadro whose
    // rows sum to exactly zero also takes this path.
    if (totalQuadro == 0)
        Rel().Linha(colunas);
    Rel().Regra(w);
    // The total follows the row layout: for transfers the value is at 72 after a bar at 65,
    // otherwise at 102 after a bar at 100.
    Rel().Linha(transf ? TLinhaRel(QString::fromUtf8(s.Total)).Barra(65).Valor(72, MascV, totalQuadro).Texto()
                       : TLinhaRel(QString::fromUtf8(s.Total)).Barra(100).Valor(102, MascV, totalQuadro).Texto());
    Rel().Regra(w);
}
