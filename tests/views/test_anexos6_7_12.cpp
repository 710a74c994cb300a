// The views of annexes VI, VII and XII, which only older databases hold: the
// tables are created here from the program's schema. Annex VI in both
// layouts (11/2013 and 12/2013) with its state groups, references and the
// footer before quadros 10 to 15; the missing quadro 1 of VI and VII; the
// state groups and quadro 7 of XII.

#include "AnexoTeste.h"
#include "QNClaCon.h"
#include "QNClaViewAnexo.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"

#include <QRegularExpression>

namespace {

// Tests for the report views of annexes 6, 7 and 12. Each test inserts a header and quadro rows
// for a month/year and ID, runs TClaViewAnexo::Execute with the annex code, and then reads the
// captured report by line and by column. SetUp creates each annex table from TClaStru when the
// database lacks it, so every test starts from the same schema. Mostra returns null when the run
// captures no new report, which is how the cases with no quadro 1 are detected. InstanciaA6 builds
// a full annex 6 instance, including rows that the view must group, sort or drop.
const QString S1 = QStringLiteral("12345678000195"), S2 = QStringLiteral("22222222000191");

// Reads a field by its 1-based column. QString::mid counts from 0, hence coluna - 1. Trimming
// removes the padding, so only the value is compared. For example, Em(l, 103, 18) takes characters
// 102 to 119 of l.
QString Em(const QString& linha, int coluna, int largura) { return linha.mid(coluna - 1, largura).trimmed(); }

class AnexosAntigos : public TAnexoTeste {
protected:
    void SetUp() override
    {
        TAnexoTeste::SetUp();
        TClaStru estru;
        // Each table is checked on its own, so a database that already holds some of them gets
        // only the missing ones. Running the CREATE again on an existing table would fail.
        for (const char* t : {"TBA6Q1", "TBA6Q2", "TBA6Q3", "TBA6Q4", "TBA7Q1", "TBA7Q2", "TBA12Q1", "TBA12Q2", "TBA12Q7"})
            if (!ClaCon->FPri->TableExists(QLatin1String(t)))
                Executa(estru.SQLCreate(QLatin1String(t)));
    }
    const TCapturaRel* Mostra(const QString& codigo, const QString& mesAno, const QString& id)
    {
        // Counting the reports first lets Mostra tell a new capture from one left by an earlier
        // call in the same test. Without it, a failed run would return the previous report instead
        // of nullptr.
        const int antes = int(Captura.Relatorios.size());
        // The header of this month/year and ID is loaded before Execute, so the view runs on that
        // instance.
        CarregaHeader(mesAno, id);
        TClaViewAnexo::Execute(codigo);
        return Captura.Relatorios.size() > antes ? &Captura.Ultimo() : nullptr;
    }
    // The razão social is built from the first two digits of the CNPJ. For S1 that gives
    // "DISTRIBUIDORA 12". Together with MESANOREF "072013", the 4.1 line is read back as
    // "DISTRIBUIDORA 12/07/2013/100,00". An empty ref leaves COMUNICREF blank.
    static void Q4(const QString& mesAno, const QString& id, const QString& quadro, const QString& uf,
                   const QString& cnpj, double valor, const QString& ref = {})
    {
        Insere("TBA6Q4", mesAno, id,
               {{"QUADRO", quadro}, {"UF", uf}, {"CNPJ", cnpj}, {"RAZSOCIAL", "DISTRIBUIDORA " + cnpj.left(2)},
                {"IE", "ISENTO"}, {"MESANOREF", "072013"}, {"VLRICMS", valor}, {"COMUNICREF", ref}});
    }
    static void InstanciaA6(const QString& mesAno, const QString& id)
    {
        InsereHeader({mesAno, id, "6", "", "MG"});
        TListaParams q1;
        int i = 0;
        // Each of the 23 quadro 1 columns gets a distinct value, 1000 + i + 0.25, and the
        // pre-increment starts i at 1. VLR111 holds 1001.25, VLR114 holds 1004.25 and VLR116 holds
        // 1006.25. The version test reads the last two as the final sub-totals of the 11/2013 and
        // 12/2013 layouts.
        for (const char* c : {"VLR111", "VLR112", "VLR113", "VLR114", "VLR115", "VLR116", "VLR121", "VLR122", "VLR123",
                              "VLR124", "VLR125", "VLR126", "VLR127", "VLR128", "VLR129", "VLR1210", "VLR1211",
                              "VLR1212", "VLR1213", "VLR13", "VLR131", "VLR132", "VLR133"})
            q1 << qMakePair(QString::fromLatin1(c), TValor(1000.0 + ++i + 0.25));
        Insere("TBA6Q1", mesAno, id, q1);
        Insere("TBA6Q2", mesAno, id, {{"VLR21", 21.5}, {"VLR22", 22.5}, {"VLR23", 23.5}, {"VLR24", 67.5}});
        // The two product rows have VLRTOTICMS of 450 and 200.5. Their sum, 650,50, is the quadro
        // 3 total checked in Anexo6GruposPorEstado.
        Insere("TBA6Q3", mesAno, id,
               {{"PRODUTO", "GSL"}, {"QTD", 1000}, {"VLROPE", 3000}, {"VLRICMS", 300}, {"VLRICMSST", 150}, {"VLRTOTICMS", 450}});
        Insere("TBA6Q3", mesAno, id,
               {{"PRODUTO", "DSL"}, {"QTD", 500}, {"VLROPE", 1500}, {"VLRICMS", 120}, {"VLRICMSST", 80.5}, {"VLRTOTICMS", 200.5}});
        // The quadro 41 rows give BA a Soma of 10,00 and SP one of 100 + 50.25 = 150,25. The 4.1
        // total is 160,25. The XX row adds nothing: 999,99 must appear nowhere.
        Q4(mesAno, id, "41", "SP", S1, 100);
        Q4(mesAno, id, "41", "SP", S2, 50.25);
        Q4(mesAno, id, "41", "BA", S2, 10);
        Q4(mesAno, id, "41", "XX", S2, 999.99);  // no state of the table
        Q4(mesAno, id, "42", "MG", S1, -5);      // sums to less than 0
        // Quadro 43 carries the references REF-B, REF-A and REF-B. Section 4.3 is expected to list
        // them once each and sorted: REF-A, then REF-B.
        Q4(mesAno, id, "43", "RJ", S1, 30, "REF-B");
        Q4(mesAno, id, "43", "RJ", S2, 40, "REF-A");
        Q4(mesAno, id, "43", "RJ", S2, 5, "REF-B");
        // The 20 of this row must come out as the quadro 5 total, 20,00. The 888.88 of the "05"
        // row below must appear nowhere.
        Q4(mesAno, id, " 5 ", "SP", S1, 20);  // blanks around the code
        Q4(mesAno, id, "05", "SP", S1, 888.88);  // matches no code
        // The 7 of quadro 14 is read back both as its SP line and as the total of sub-item 1.3.1.
        Q4(mesAno, id, "10", "SP", S2, 3);
        Q4(mesAno, id, "14", "SP", S1, 7);
    }
};

} // namespace

TEST_F(AnexosAntigos, Anexo6IgualAoArquivoEsperado)
{
    InstanciaA6("122013", "0060");
    const TCapturaRel* r = Mostra("6", "122013", "0060");
    ASSERT_TRUE(r);
    ComparaEsperado(*r, "anexo6_122013.txt");
    // Cell (1, 70) shows the header's UF "MG" with a leading asterisk.
    EXPECT_EQ(r->Celula(1, 70), "*MG");
    EXPECT_EQ(r->Celula(2, 50), "Inscrição Estadual:");
}

TEST_F(AnexosAntigos, Anexo6NasDuasVersoes)
{
    // Two instances with different IDs, one per layout. Only the month/year tells the view which
    // layout to print.
    InstanciaA6("112013", "0061");
    InstanciaA6("122013", "0060");
    const struct {
        const char *MesAno, *ID;
        bool Nova;
        const char* Convenio;
    } casos[] = {{"112013", "0061", false, "Convênio ICMS 03/99"}, {"122013", "0060", true, "Convênio ICMS 110/2007"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.MesAno);
        const TCapturaRel* r = Mostra("6", c.MesAno, c.ID);
        ASSERT_TRUE(r);
        const QStringList t = r->Texto();
        const QString texto = t.join(u'\n');
        // quadro 1: the layout's labels and the value of its last sub-total
        EXPECT_EQ(r->IndiceInicio("1.1.3  REPASSE DE ICMS SOBRE AEAC REMETIDO A OUTRAS UFs. (QUADRO 6.1).") >= 0, !c.Nova);
        EXPECT_EQ(r->IndiceInicio("1.1.6  SUB-TOTAL") >= 0, c.Nova);
        // The old layout's last sub-total is 1.1.4, holding VLR114 = 1.004,25. The new layout's is
        // 1.1.6, holding VLR116 = 1.006,25. The line is 120 wide, and the value sits right-aligned
        // in columns 103 to 120.
        const QString sub = t[r->IndiceInicio(c.Nova ? "1.1.6  SUB-TOTAL" : "1.1.4  SUB-TOTAL")];
        EXPECT_EQ(sub.size(), 120);
        EXPECT_EQ(Em(sub, 103, 18), c.Nova ? "1.006,25" : "1.004,25");
        const int h12 = r->IndiceInicio("1.2    DEDUÇÃO");
        // On a 120-wide line, mid(118) is the last two characters, the currency sign. The 1.2
        // heading is framed by rules of 100 above and below.
        EXPECT_EQ(t[h12].mid(118), "R$");
        EXPECT_EQ(t[h12 - 1], Regra(100));
        EXPECT_EQ(t[h12 + 1], Regra(100));
        // the parts of 4.3, 6.3, 7.3, 9.3 from 12/2013 only
        for (const char* parte : {"4.3 - RELATÓRIOS EXTEMPORÂNEOS", "6.3 - RELATÓRIOS EXTEMPORÂNEOS",
                                  "7.3 - RELATÓRIOS EXTEMPORÂNEOS", "9.3 - RELATÓRIOS EXTEMPORÂNEOS"})
            EXPECT_EQ(r->Indice(QString::fromUtf8(parte)) >= 0, c.Nova) << parte;
        EXPECT_EQ(t.filter(QString::fromUtf8(c.Convenio)).size(), 2);  // quadros 14 and 15
        // the footer before quadro 10
        EXPECT_LT(r->IndiceInicio("Declaro"), r->IndiceInicio("QUADRO 10"));
        // The row of state XX and the row of code "05" are both dropped from either layout.
        EXPECT_FALSE(texto.contains("999,99"));
        EXPECT_FALSE(texto.contains("888,88"));
    }
}

TEST_F(AnexosAntigos, Anexo6GruposPorEstado)
{
    InstanciaA6("122013", "0060");
    const TCapturaRel* r = Mostra("6", "122013", "0060");
    ASSERT_TRUE(r);
    const QStringList t = r->Texto();
    // quadro 3's total
    EXPECT_EQ(Em(t[r->IndiceInicio("TOTAL (A TRANSPORTAR PARA O SUB-ITEM 1.1.1)")], 115, 18), "650,50");
    // 4.1: BA before SP, each with its Soma; the quadro total
    const int q41 = r->Indice("4.1 - OPERAÇÕES COM IMPOSTO RETIDO POR ESTABELECIMENTO DO EMITENTE");
    const int q42 = r->Indice("4.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES");
    // p41 is the slice of lines from the 4.1 title up to, but not including, the 4.2 title.
    const QStringList p41 = t.mid(q41, q42 - q41);
    QStringList estados, somas;
    for (const QString& l : p41) {
        if (l.startsWith("Unidade Federada de Origem: "))
            estados << l.mid(28);
        if (l.startsWith("Soma"))
            somas << Em(l, 102, 18);
    }
    estados.removeDuplicates();  // SP's lines break a page and repeat its heading
    EXPECT_EQ(estados, QStringList({"BA", "SP"}));
    // The Somas follow the state order: BA with 10,00, then SP with 100 + 50.25.
    EXPECT_EQ(somas, QStringList({"10,00", "150,25"}));
    EXPECT_EQ(Em(p41[p41.indexOf(QRegularExpression("^TOTAL \\( A TRANSPORTAR PARA O SUB-ITEM 1.1.2\\).*"))], 102, 18),
              "160,25");
    const QString linha = p41[p41.indexOf(QRegularExpression("^12.345.678/0001-95.*"))];
    EXPECT_EQ(Em(linha, 23, 60) + u'/' + Em(linha, 87, 7) + u'/' + Em(linha, 102, 18), "DISTRIBUIDORA 12/07/2013/100,00");
    // 4.2: the negative state shows its line, no Soma
    const int q43 = r->Indice("4.3 - RELATÓRIOS EXTEMPORÂNEOS");
    const QStringList p42 = t.mid(q42, q43 - q42);
    // The single MG row of quadro 42 sums to -5. It still prints its line, but no Soma line
    // follows it.
    EXPECT_EQ(p42.filter(QRegularExpression("^12.345.678")).size(), 1);
    EXPECT_TRUE(p42.filter(QRegularExpression("^Soma")).isEmpty());
    // 4.3: the references once each, sorted
    const int c43 = t.indexOf(QStringLiteral("COMUNICADO (REFERÊNCIA DA AUTORIZAÇÃO DE REPASSE EMITIDO PELA UF):"), q43);
    ASSERT_GT(c43, 0);
    // The three lines after the comunicado heading must be the two distinct references in order,
    // then a rule of 119.
    EXPECT_EQ(t.mid(c43 + 1, 3), QStringList({"REF-A", "REF-B", Regra(119)}));
    // the code with blanks matches quadro 5; a code without rows has its heading and a zero total
    const int q5 = r->Indice("QUADRO 5 - REPASSE POR OPERAÇÕES REALIZADAS POR IMPORTADORES");
    // The search starts at the quadro 5 title, so a total with the same label earlier in the
    // report cannot match.
    EXPECT_EQ(Em(t[t.indexOf(QRegularExpression("^TOTAL \\( A TRANSPORTAR PARA O ITEM 2.2\\).*"), q5)], 102, 18), "20,00");
    const int q62 = r->Indice("6.2 - OPERAÇÕES COM IMPOSTO RETIDO POR OUTROS CONTRIBUINTES");
    // Quadro 62 has no rows. Its column heading sits two lines under the title, followed by a rule
    // of 119 and a 0,00 total.
    EXPECT_TRUE(t[q62 + 2].startsWith("      C N P J       |")) << t[q62 + 2].toStdString();
    EXPECT_EQ(t[q62 + 3], Regra(119));
    EXPECT_EQ(Em(t[q62 + 4], 102, 18), "0,00");
    // quadro 14: its own columns and a rule of 89
    const int q14 = r->IndiceInicio("QUADRO 14");
    // The search starts at QUADRO 14, so the SP lines of earlier quadros are skipped. Quadro 14
    // puts the CNPJ at 7, the IE at 29, the reference month at 55 and the value at 72.
    const QString l14 = t[t.indexOf(QRegularExpression("^SP  \\|.*"), q14)];
    EXPECT_EQ(Em(l14, 7, 18) + u'/' + Em(l14, 29, 19) + u'/' + Em(l14, 55, 7) + u'/' + Em(l14, 72, 18),
              "12.345.678/0001-95/ISENTO/07/2013/7,00");
    EXPECT_EQ(Em(t[t.indexOf(QRegularExpression("^TOTAL \\( A TRANSPORTAR PARA O SUB-ITEM 1.3.1\\).*"), q14)], 72, 18),
              "7,00");
}

TEST_F(AnexosAntigos, Quadro1AusenteDosAnexos6e7)
{
    // A header with no TBA6Q1 row. The view captures no report and records one error message.
    InsereHeader({"122013", "0062", "6", "", "MG"});
    EXPECT_EQ(Mostra("6", "122013", "0062"), nullptr);
    EXPECT_EQ(Roteiro.Textos(), QStringList("Registro não encontrado Quadro 1 do Anexo 6"));
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);

    // annex VII goes on: its quadros and the footer
    Roteiro.Limpa();
    InsereHeader({"122013", "0070", "7", "", "MG"});
    Insere("TBA7Q2", "122013", "0070", {{"QUADRO", "3"}, {"CNPJ", S1}, {"RAZSOCIAL", "IMPORTADORA"}, {"UF", "SP"}, {"VLRICMS", 12.34}});
    // The code " 4" has a leading blank and a negative value. Its row must not be printed, but the
    // quadro total still shows -2,00.
    Insere("TBA7Q2", "122013", "0070", {{"QUADRO", " 4"}, {"CNPJ", S2}, {"RAZSOCIAL", "USINA"}, {"UF", "GO"}, {"VLRICMS", -2}});
    const TCapturaRel* r = Mostra("7", "122013", "0070");
    ASSERT_TRUE(r);
    EXPECT_EQ(Roteiro.Textos(), QStringList("Registro não encontrado Quadro 1 do Anexo 7"));
    const QStringList t = r->Texto();
    const int q1 = r->Indice("QUADRO 1 - APURAÇÃO DO ICMS DEVIDO");
    // The quadro 1 frame is printed even without a quadro 1 row: a rule of 120, then one of 108.
    EXPECT_EQ(t[q1 + 1], Regra(120));
    EXPECT_EQ(t[q1 + 2], Regra(108));
    // quadro 3 with its row; quadro 4 (negative) without its row but with the total
    const QString l3 = t[r->IndiceInicio("12.345.678/0001-95")];
    EXPECT_EQ(Em(l3, 23, 60) + u'/' + Em(l3, 86, 2) + u'/' + Em(l3, 91, 18), "IMPORTADORA/SP/12,34");
    EXPECT_EQ(r->IndiceInicio("22.222.222/0001-91"), -1);
    EXPECT_EQ(Em(t[r->IndiceInicio("TOTAL (A SER TRANSPORTADO PARA O ITEM 1.4)")], 91, 18), "-2,00");
    // A quadro with no rows still prints its total, as 0,00.
    EXPECT_EQ(Em(t[r->IndiceInicio("TOTAL (A SER TRANSPORTADO PARA O ITEM 1.2)")], 91, 18), "0,00");
    EXPECT_GE(r->IndiceInicio("Declaro"), 0);
    // the heading of quadros 2 to 7: its tab written as a blank, one column
    const QString cab = t[q1 + 5];
    EXPECT_TRUE(cab.startsWith("C N P J             |")) << cab.toStdString();
    // In the heading of quadros 2 to 7, the first "|" must fall at column 21 and the UF column at
    // columns 84 to 89.
    EXPECT_EQ(cab.indexOf(u'|') + 1, 21);
    EXPECT_EQ(cab.mid(83, 6), "| UF |");
}

TEST_F(AnexosAntigos, Anexo7IgualAoArquivoEsperado)
{
    InsereHeader({"122013", "0071", "7", "", "RJ"});
    TListaParams q1;
    // The loop builds the columns VLR11 to VLR110 with i * 11.11, so VLR110 holds 111.10. That is
    // the value expected for item 1.10.
    for (int i = 1; i <= 10; ++i)
        q1 << qMakePair(QStringLiteral("VLR1%1").arg(i == 10 ? QStringLiteral("10") : QString::number(i)), TValor(i * 11.11));
    Insere("TBA7Q1", "122013", "0071", q1);
    Insere("TBA7Q2", "122013", "0071", {{"QUADRO", "2"}, {"CNPJ", S1}, {"RAZSOCIAL", "POSTO"}, {"UF", "RJ"}, {"VLRICMS", 5}});
    Insere("TBA7Q2", "122013", "0071", {{"QUADRO", "2"}, {"CNPJ", S2}, {"RAZSOCIAL", "TRR"}, {"UF", "ES"}, {"VLRICMS", 6.5}});
    const TCapturaRel* r = Mostra("7", "122013", "0071");
    ASSERT_TRUE(r);
    // With a quadro 1 row present, the view records no message.
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    ComparaEsperado(*r, "anexo7.txt");
    const QStringList t = r->Texto();
    EXPECT_EQ(Em(t[r->IndiceInicio("1.10 ICMS A RECOLHER (1.5 + 1.9)")], 103, 18), "111,10");
    // The two quadro 2 rows sum to 5 + 6.5 = 11,50.
    EXPECT_EQ(Em(t[r->IndiceInicio("TOTAL (A SER TRANSPORTADO PARA O ITEM 1.2)")], 91, 18), "11,50");
}

TEST_F(AnexosAntigos, Anexo12GruposQuadro7EArquivoEsperado)
{
    // Annex 12 also takes a product and an origin UF, set here by designated initializers.
    InsereHeader({.MesAno = "082016", .ID = "0120", .Anexo = "12", .Produto = "GLN", .UFDestino = "MG", .UFOrigem = "SP"});
    // Quadro 1 has two GLN rows. The total line adds VLRICMSST, 240 + 2.45 = 242,45, and
    // TOTALICMS, 540 + 5.51 = 545,51, but not the quantity.
    Insere("TBA12Q1", "082016", "0120",
           {{"PRODUTO", "GLN"}, {"QTD", 1000}, {"VLROPE", 2500}, {"VLRICMSPRO", 300}, {"VLRBCST", 3000}, {"VLRICMSST", 240},
            {"TOTALICMS", 540}});
    Insere("TBA12Q1", "082016", "0120",
           {{"PRODUTO", "GLN"}, {"QTD", 10}, {"VLROPE", 25.5}, {"VLRICMSPRO", 3.06}, {"VLRBCST", 30.6}, {"VLRICMSST", 2.45},
            {"TOTALICMS", 5.51}});
    auto q2 = [](const char* quadro, const char* uf, const QString& cnpj, double valor) {
        Insere("TBA12Q2", "082016", "0120",
               {{"PRODUTO", "GLN"}, {"QUADRO", quadro}, {"UF", uf}, {"CNPJ", cnpj}, {"IE", "ISENTO"},
                {"RAZSOCIAL", "DIST " + QString::fromLatin1(uf)}, {"VLRICMS", valor}});
    };
    // Quadro 2 rows by state: BA 40, RJ 5 - 5 = 0 and SP 100 + 10.5 = 110,50. The expected total
    // is 40 + 0 + 110.50 = 150,50. RJ keeps a Soma of 0,00 but prints no heading and no lines.
    q2("2", "SP", S1, 100);
    q2("2", "BA", S2, 40);
    q2("2", "SP", S2, 10.5);
    q2("2", "RJ", S1, 5);
    q2("2", "RJ", S2, -5);  // sums to 0
    q2("4", "MG", S1, 7.25);
    q2("5", "GO", S2, 3);
    q2("6", "PR", S1, 2);
    q2("6", "SC", S2, -2);  // quadro 6 sums to 0
    // Quadro 9 is not part of annex 12's view, so its 999,99 must appear nowhere.
    q2("9", "SP", S1, 999.99);
    // Two quadro 7 rows. Only the first one's VLR1 of 545,51 and VLR53 of 123,45 are shown.
    Insere("TBA12Q7", "082016", "0120", {{"PRODUTO", "GLN"}, {"VLR1", 545.51}, {"VLR53", 123.45}});
    Insere("TBA12Q7", "082016", "0120", {{"PRODUTO", "GLN"}, {"VLR1", 1}, {"VLR53", 2}});
    const TCapturaRel* r = Mostra("12", "082016", "0120");
    ASSERT_TRUE(r);
    ComparaEsperado(*r, "anexo12.txt");
    const QStringList t = r->Texto();
    // quadro 1: no quantity in the total
    const QString total1 = t[r->IndiceInicio("Total ")];
    EXPECT_EQ(Em(total1, 1, 21), "Total");
    EXPECT_EQ(Em(total1, 89, 20) + u'/' + Em(total1, 113, 22), "242,45/545,51");
    // quadro 2: BA, RJ (no heading, no lines), SP in order, and the total
    const int q2i = r->IndiceInicio("QUADRO 2 - ");
    const int q3i = r->IndiceInicio("QUADRO 3 - ");
    const QStringList p2 = t.mid(q2i, q3i - q2i);
    EXPECT_EQ(p2.filter(QRegularExpression("^Unidade Federada")),
              QStringList({"Unidade Federada de Origem: BA", "Unidade Federada de Origem: SP"}));
    QStringList somas;
    for (const QString& l : p2.filter(QRegularExpression("^Soma")))
        somas << Em(l, 89, 22);
    EXPECT_EQ(somas, QStringList({"40,00", "0,00", "110,50"}));
    EXPECT_EQ(p2.filter("DIST RJ").size(), 0);
    EXPECT_EQ(Em(p2[p2.indexOf(QRegularExpression("^TOTAL \\(A TRANSPORTAR PARA O SUB-ITEM 7.2\\).*"))], 89, 22), "150,50");
    // quadro 6 sums to 0: no lines; the row of quadro 9 nowhere
    EXPECT_EQ(t.filter(QRegularExpression("^(PR|SC)   \\|")).size(), 0);
    EXPECT_EQ(t.filter(QRegularExpression("^GO   \\|")).size(), 1);
    EXPECT_FALSE(t.join(u'\n').contains("999,99"));
    // quadro 7 from the first row
    const int q7 = r->Indice("QUADRO 7 - APURAÇÃO DO ICMS DEVIDO");
    EXPECT_EQ(Em(t[q7 + 2], 96, 22), "545,51");
    // Index 93, which is column 94, is the "|" just before the quadro 7 value column.
    EXPECT_EQ(t[q7 + 2][93], u'|');
    EXPECT_EQ(Em(t[q7 + 12], 96, 22), "123,45");
}

TEST_F(AnexosAntigos, LoteSegueDepoisDoAnexo6SemQuadro1)
{
    // A lot with one annex 6 that has no quadro 1 (0062) and one complete annex 6 (0063). Three
    // messages are expected: the missing-record error, the unsaved PDF for 0062, and the lot
    // notice. The PDF of 0063 must still hold its title, its 4.1 total and its reference.
    InsereHeader({"122013", "0062", "6", "", "MG"});
    InstanciaA6("122013", "0063");
    const QStringList textos = ImprimeTodosPeloMenu();
    ASSERT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos[0], "Registro não encontrado Quadro 1 do Anexo 6");
    EXPECT_TRUE(textos[1].contains(QStringLiteral("ID0062_Anexo6_MG.pdf: o arquivo não foi gravado."))) << textos[1].toStdString();
    EXPECT_EQ(textos[2], SoAvisoDoLote().first());
    const QString a6 = TextoPdfAnexo("122013_ID0063_Anexo6_MG");
    for (const char* l : {"ANEXO VI - DEMONSTRATIVO DO RECOLHIMENTO DO ICMS SUBSTITUIÇÃO TRIBUTÁRIA",
                          "TOTAL ( A TRANSPORTAR PARA O SUB-ITEM 1.1.2) | 160,25", "REF-A"})
        EXPECT_TRUE(a6.contains(QString::fromUtf8(l))) << l << "\n" << a6.toStdString();
}
