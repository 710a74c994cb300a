/*
 * Prints Annex VII. Quadros prints quadro 1 first: the ten lines of one TBA7Q1 record. It then
 * prints quadros 2 to 7, each a list of counterparts drawn from the one table TBA7Q2 by its QUADRO
 * column. The tables QuadrosA7 and LinhasQ1 hold the fixed titles, total labels and field names.
 * Each quadro opens and closes FQry itself, so the shared query is free again before the next one
 * starts.
 */
#include "QNClaViewA7.h"

#include "QNClaViewA6.h"
#include "QNMaskUtils.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"

namespace {

// Mask for every money column of quadros 2 to 7, the total line included.
const QString MascV = QStringLiteral("###,###,###,##0.00");

// Fixed text of one detail quadro. QuadrosA7 is indexed by quadro number minus 2, so its entries
// must stay in the order 2 to 7.
struct TQuadroA7 {
    const char *Titulo, *Total;
};

const TQuadroA7 QuadrosA7[] = {
    {"QUADRO 2 - REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS / TRRs",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.2)"},
    {"QUADRO 3 - REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.3)"},
    {"QUADRO 4 - REPASSE GLOSADO REFERENTE AQUISIÇÕES DE AEAC OU B100 DE OUTRAS UFs",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.4)"},
    {"QUADRO 5 - DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIRAS / TRRs",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.6)"},
    {"QUADRO 6 - DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.7)"},
    {"QUADRO 7 - DEDUÇÃO GLOSADA REFERENTE REMESSAS DE AEAC OU B100 PARA OUTAS UFs",
     "TOTAL (A SER TRANSPORTADO PARA O ITEM 1.8)"},
};

// Label and TBA7Q1 field name for each line of quadro 1, printed in this order. The values are
// shown as stored; none is computed here.
const std::pair<const char*, const char*> LinhasQ1[] = {
    {"1.1  VALOR PROVISIONADO CONFORME QUADRO 2.4 DO ANEXO VI DO PERÍODO", "VLR11"},
    {"1.2  REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIDORAS/TRRs (QUADRO 2)", "VLR12"},
    {"1.3  REPASSE GLOSADO REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 3)", "VLR13"},
    {"1.4  REPASSE GLOSADO REFERENTE AQUISIÇÕES DE AEAC OU B100 DE OUTRAS UFs (QUADRO 4)", "VLR14"},
    {"1.5  VALOR DA PROVISÃO A SER REPASSADA ( 1.1 - 1.2 - 1.3 - 1.4)", "VLR15"},
    {"1.6  DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR DISTRIBUIRAS / TRRs (QUADRO 5)", "VLR16"},
    {"1.7  DEDUÇÃO GLOSADA REFERENTE OPERAÇÕES REALIZADAS POR IMPORTADORES (QUADRO 6)", "VLR17"},
    {"1.8  DEDUÇÃO GLOSADA REFERENTE REMESSAS DE AEAC OU B100 PARA OUTAS UFs (QUADRO 7)", "VLR18"},
    {"1.9  VALOR DA PROVISÃO PARA DEDUÇÃO GLOSADA (1.6 + 1.7 + 1.8)", "VLR19"},
    {"1.10 ICMS A RECOLHER (1.5 + 1.9)", "VLR110"},
};

} // namespace

TDefViewAnexo TClaViewA7::Definicao() const
{
    return DefinicaoA6A7(
        QStringLiteral("ANEXO VII - DEMONSTRATIVO DO RECOLHIMENTO DO ICMS SUBSTITUIÇÃO TRIBUTÁRIA - PROVISIONADO"));
}

void TClaViewA7::Quadros()
{
    Quadro1();
    for (int q = 2; q <= 7; ++q)
        Quadro(QString::number(q));
}

void TClaViewA7::Quadro1()
{
    Rel().NovaPagina();
    Rel().Linha();
    Rel().Regra(120);
    Rel().Negrito(QStringLiteral("QUADRO 1 - APURAÇÃO DO ICMS DEVIDO"));
    Rel().Regra(120);
    AbreQuadro(FQry, QStringLiteral("TBA7Q1"));
    if (FQry.IsEmpty()) {
        // the quadro keeps its title block; the view goes on
        FQry.Close();
        MsgErro(QStringLiteral("Registro não encontrado Quadro 1 do Anexo 7"));
        return;
    }
    // Every value comes from the record that is current after AbreQuadro, so only one record of
    // TBA7Q1 is ever printed.
    for (const auto& [rotulo, campo] : LinhasQ1)
        Rel().Linha(LinhaPontilhada(QString::fromUtf8(rotulo), FQry.FieldByName(QLatin1String(campo)).AsFloat()));
    FQry.Close();
    Rel().Regra(120);
    Rel().Linha();
}

void TClaViewA7::Quadro(const QString& codigo)
{
    // codigo must be 2 to 7: "2" picks index 0 and "7" picks index 5.
    const TQuadroA7& q = QuadrosA7[codigo.toInt() - 2];
    QStringList linhas;
    double total = 0;
    AbreQuadro(FQry, QStringLiteral("TBA7Q2"));
    // Every quadro reads the whole of TBA7Q2 and keeps only the rows whose trimmed QUADRO equals
    // its own number. Lines and total are built before any printing because whether the rows print
    // depends on the sum.
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Trim(FQry.FieldByName(QStringLiteral("QUADRO")).AsString()) != codigo)
            continue;
        const double valor = FQry.FieldByName(QStringLiteral("VLRICMS")).AsFloat();
        linhas << TLinhaRel(FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), FQry.FieldByName(QStringLiteral("CNPJ")).AsString()))
                      .Barra(21)
                      .Em(23, FQry.FieldByName(QStringLiteral("RAZSOCIAL")).AsString())
                      .Barra(84)
                      .Em(86, FQry.FieldByName(QStringLiteral("UF")).AsString())
                      .Barra(89)
                      .Valor(91, MascV, valor)
                      .Texto();
        total += valor;
    }
    FQry.Close();

    // the tab takes one column (the report writer writes it as a blank)
    const QString colunas = (QStringLiteral("C N P J\t").leftJustified(20) + QStringLiteral("| RAZÃO SOCIAL")).leftJustified(83) +
                            QStringLiteral("| UF |ICMS GLOSADO");
    auto titulo = [&] {
        Rel().TituloQuadro(108, QString::fromUtf8(q.Titulo), {colunas});
    };
    titulo();
    // When the sum is zero or negative, no rows print, only the heading and the total line. For
    // example, rows of 10.00 and -10.00 give a total of 0 and print nothing but that total.
    if (total > 0)
        for (const QString& l : linhas) {
            // When Quebra reports a break before the next line, the heading is printed again so
            // each page opens with its columns.
            if (Rel().Quebra(1))
                titulo();
            Rel().Linha(l);
        }
    // Three lines are asked for so the rule, the total and the closing rule stay together on one
    // page.
    if (Rel().Quebra(3))
        titulo();
    Rel().Regra(108);
    Rel().Linha(TLinhaRel(QString::fromUtf8(q.Total)).Barra(89).Valor(91, MascV, total));
    Rel().Regra(108);
}
