// Text exports of annexes III and VIII: a month with two instances of each
// compared byte for byte with the expected files, instances with missing
// sections, a month without annexes, Cancelar, a flag left set, failures that
// keep the file already there, and the export window.

#include "ApoioJanelas.h"
#include "DeclaracaoTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNExpTxt.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFormExportarTxt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds a TBA3Q23 row with fixed receiver and supplier details; only the receiver CNPJ, its name
// and the supplier CNPJ vary.
TLinha Q23(const char* id, const char* cnpjDest, const char* rzDest, const char* cnpjFor)
{
    return {"TBA3Q23",
            id,
            {{"CNPJDEST", cnpjDest},
             {"IEDEST", "81234567"},
             {"RZDEST", rzDest},
             {"ENDDEST", "AV. BRASIL, 500"},
             {"BAIRRODEST", "CAJU"},
             {"MUNDEST", "RIO DE JANEIRO"},
             {"UFDEST", "RJ"},
             {"CEPDEST", "20931000"},
             {"CNPJFOR", cnpjFor},
             {"IEFOR", ""},
             {"RZFOR", "REFINARIA DUQUE DE CAXIAS"},
             {"ENDFOR", "ROD. WASHINGTON LUIZ, KM 113"},
             {"BAIRROFOR", "CAMPOS ELÍSEOS"},
             {"MUNFOR", "DUQUE DE CAXIAS"},
             {"UFFOR", "RJ"},
             {"CEPFOR", "25225010"}}};
}

// Builds a TBA3Q4 row of quadro 4 from text values. Negatives, long decimals and very large
// amounts reach the export as written, so the expected file pins their formatting. VLRICMSBIO is
// always 77.77.
TLinha Q4(const char* id, const char* cnpj, const char* produto, const char* proporcao, const char* qtdTotal,
          const char* qtdProp, const char* qtdGasA, const char* vlrMed, const char* bcst, const char* aliq,
          const char* cob, const char* dev)
{
    return {"TBA3Q4",
            id,
            {{"QUADRO", "4"},
             {"CNPJ", cnpj},
             {"PRODUTO", produto},
             {"PROPORCAO", proporcao},
             {"QTDTOTAL", qtdTotal},
             {"QTDPROP", qtdProp},
             {"QTDGASA", qtdGasA},
             {"VLRMED", vlrMed},
             {"VLRBCST", bcst},
             {"ALIQICMS", aliq},
             {"VLRICMSCOB", cob},
             {"VLRICMSDEV", dev},
             {"VLRICMSBIO", "77.77"}}};
}

// Builds a TBA8Q4D note row in which only the note number, the quantity and the operation value
// vary.
TLinha Q4D(const char* id, const char* numnf, const char* qtd, const char* vlrope)
{
    return {"TBA8Q4D",
            id,
            {{"CNPJ", "44555666000177"},
             {"IE", "0620012345678"},
             {"UF", "MG"},
             {"DTEMISSAO", "2016-08-15"},
             {"MODELO", "55"},
             {"SERIE", "1"},
             {"NUMNF", numnf},
             {"CFOP", "6652"},
             {"QTD", qtd},
             {"VLRUNIT", "2.35"},
             {"VLROPE", vlrope},
             {"VLRBCST", "4100.8"},
             {"ALIQICMS", "18"},
             {"VLRICMSST", "738.14"},
             {"TIPOFRETE", "1"},
             {"CNPJFRETE", "55666777000188"},
             {"UFFRETE", "SP"},
             {"PLACA1", "ABC1D23"},
             {"PLACA2", ""},
             {"PLACA3", ""}}};
}

TLinha Q6(const char* id, const char* uf, const char* tipo, const char* qtd)
{
    return {"TBA8Q6", id, {{"UF", uf}, {"TIPO", tipo}, {"QTDAEA", qtd}}};
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray LeBytes(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList LinhasDe(const QString& arquivo)
{
    // Latin-1 keeps each byte as one character, so line widths count bytes.
    QStringList r = QString::fromLatin1(LeBytes(arquivo)).split(QStringLiteral("\r\n"));
    // Drops the empty piece after the final CRLF, so only records are left. A missing or empty
    // file gives an empty list.
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

void Grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    // On failure the ASSERT only leaves this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Months of the suite's database, filled once:
// 082016: annex I 0001, annex III 0002 (GSL) and 0003 (DSL), annex VIII 0004
//         (B00) and 0005 (AEA), each with section rows of its own;
// 072016: annex VIII 0001 with rows, never part of the August file;
// 092016: annex III 0001 without TBA3Q23, annex III 0002 with TBA3Q23 and
//         TBA3Q5 but no TBA3Q4, annex VIII 0003 without section rows.
class ExportaTxtTeste : public DeclaracaoTeste {
protected:
    // Runs once for the suite. It connects to the suite's database, sets the informant, writes the
    // three months, then closes the connection and clears the globals. Tests that need the
    // informant set it again, as Janela does.
    static void SetUpTestSuite()
    {
        DeclaracaoTeste::SetUpTestSuite();
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
        VarGlobal.Informante.CNPJ = "11222333000181";
        VarGlobal.Informante.IE = "110042490114";
        VarGlobal.Informante.UF = "SP";
        // Identificacao() supplies the header's sixth field. Some headers override its fields,
        // such as FONE and CATEGORIA for 0003 and ORIGEMANXO for 0005.
        Mes("072016", {{"8", "0001", "B00", "SP", "", Identificacao()}}, {});
        // The TBA8Q6 rows are written through LinhasQ6 so that the failure test can put them back
        // after recreating the table.
        LinhasQ6();
        // Instance 0002 gets two TBA3Q23 rows; the second is named so that its absence from the
        // expected file is easy to spot.
        Mes("082016",
            {{"1", "0001", "GSL", "SP", "", Identificacao()},
             {"3", "0002", "GSL", "SP", "RJ", Identificacao()},
             {"3", "0003", "DSL", "PR", "MG", Identificacao({{"FONE", ""}, {"CATEGORIA", "TRR"}})},
             {"8", "0004", "B00", "SP", "", Identificacao()},
             {"8", "0005", "AEA", "SP", "", Identificacao({{"ORIGEMANXO", "M"}})}},
            {Q23("0002", "33444555000166", "DISTRIBUIDORA RIO LTDA", "ABC"),
             Q23("0002", "99888777000166", "SEGUNDA LINHA NAO EXPORTADA", "XYZ"),
             Q4("0002", "33444555000166", "GSL", "0.753421", "10000", "7534.21", "5500.123", "3.456789", "-12.5", "18",
                "0", "1234.56"),
             Q4("0002", "ABC", "GSL", "-0.5", "-3.2", "0", "0.001", "0", "0", "7", "-0.01", "99999999999.99"),
             {"TBA3Q5",
              "0002",
              {{"VLR51", "1.11"},
               {"VLR52", "-2.22"},
               {"VLR53", "0"},
               {"VLR54", "1000000.5"},
               {"VLR55", "0.05"},
               {"VLR56", "-0.05"},
               {"VLR57", "123.45"},
               {"VLR58", "0"},
               {"VLR59", "-9876543.21"}}},
             Q23("0003", "22333444000155", "POSTO MINEIRO LTDA", "33000167000101"),
             Q4("0003", "22333444000155", "DSL", "1", "2000", "2000", "1900", "2.999999", "5998", "12", "100", "719.76"),
             {"TBA8Q1",
              "0004",
              {{"PRODUTO", "B00"},
               {"QTDEI", "1000.5"},
               {"VLRMEDIOEI", "2.5"},
               {"BCEI", "2501.25"},
               {"ALIQMEDEI", "12"},
               {"VLRICMSEI", "300.15"},
               {"QTDENT", "2000"},
               {"BCENT", "5000.1"},
               {"ICMSENT", "600.01"},
               {"TOTQTDENT", "3000.5"},
               {"TOTBCENT", "7501.35"},
               {"TOTICMSENT", "900.16"},
               {"VLRMEDPOND", "1.234567"},
               {"ALIQMEDPOND", "12.005"},
               {"QTDSAI", "2500"},
               {"QTDSAIMIST", "0"},
               {"TOTQTDSAI", "2500"},
               {"QTDGANHO", "-3.2"},
               {"QTDPERDA", "0"},
               {"QTDEF", "497.3"},
               {"VLRMEDEF", "2.51"},
               {"BCEF", "99"},
               {"ALIQMEDEF", "12"},
               {"VLRICMSEF", "149.79"}}},
             {"TBA8Q2",
              "0004",
              {{"UF", "SP"},
               {"TIPOQUADRO", "Q2"},
               {"TIPO", "SAIDA"},
               {"CNPJ", "44555666000177"},
               {"QTDGASC", "1500.5"},
               {"QTDGASA", "1095.365"},
               {"QTDAEAMIST", "405.135"}}},
             {"TBA8Q3",
              "0004",
              {{"UF", "MG"},
               {"PRODUTO", "B00"},
               {"TIPOQUADRO", "Q3"},
               {"QTDAEAMIST", "405.135"},
               {"QTDPROP", "400"},
               {"VLRMEDIO", "2.345678"},
               {"VLRBC", "938.27"},
               {"ALIQMEDIA", "12"},
               {"VLRICMS", "-112.59"}}},
             {"TBA8Q4H",
              "0004",
              {{"CNPJ", "44555666000177"},
               {"IE", "0620012345678"},
               {"RAZSOCIAL", "POSTO DAS GERAIS LTDA"},
               {"ENDERECO", "RUA DA BAHIA, 1000"},
               {"BAIRRO", "CENTRO"},
               {"MUNICIPIO", "BELO HORIZONTE"},
               {"UF", "MG"},
               {"CEP", "30160011"}}},
             Q4D("0004", "000000101", "1500.5", "3526.18"),
             Q4D("0004", "000000102", "2000", "4700"),
             {"TBA8Q1", "0005", {{"PRODUTO", "AEA"}, {"QTDEI", "10"}, {"QTDGANHO", "0.0005"}}},
             Q4D("0005", "000000201", "0.125", "0.29")});
        // Instance 0001 has TBA3Q4 and TBA3Q5 rows but no TBA3Q23 row. InstanciasSemQuadros shows
        // that none of these rows reach the file.
        Mes("092016",
            {{"3", "0001", "GSL", "SP", "RJ", Identificacao()},
             {"3", "0002", "GSL", "SP", "MG", Identificacao()},
             {"8", "0003", "AEA", "SP", "", Identificacao()}},
            {{"TBA3Q4", "0001", {{"CNPJ", "1"}}},
             {"TBA3Q5", "0001", {{"VLR51", "1"}}},
             Q23("0002", "33444555000166", "DISTRIBUIDORA RIO LTDA", "ABC"),
             {"TBA3Q5", "0002", {{"VLR51", "1"}}}});
        ClaCon->FPri->Close();
        ZeraVarGlobal();
    }

    // The TBA8Q6 rows of July and August.
    static void LinhasQ6()
    {
        // Mes with no headers only adds section rows to a month already written.
        Mes("072016", {}, {Q6("0001", "SP", "ENT", "999")});
        Mes("082016", {},
            {Q6("0004", "SP", "ENT", "1000"), Q6("0005", "SP", "SAI", "405.135"), Q6("0005", "RJ", "SAI", "0.001")});
    }

    // Output files go under the tree root, away from the fixture files they are compared with.
    QString Saida(const QString& nome) const { return FArvore->Raiz() + nome; }
};

// The success message, followed by the file path.
const char* const Sucesso = "Arquivo texto gerado com sucesso: \r\r";

}  // namespace

// Annex III: 2 header rows of the month; annex VIII: every header row of the
// database advances the progress.
TEST_F(ExportaTxtTeste, MesIgualAoArquivoEsperado)
{
    // For each export: how to create the exporter, the expected fixture file, and the caption and
    // final count the progress must show.
    struct TCaso {
        std::function<std::unique_ptr<TClaExportaTxt>()> Cria;
        const char* Esperado;
        const char* Caption;
        const char* Contagem;
    };
    const TCaso casos[] = {
        {[] { return std::make_unique<TClaExportaA3>(); }, "anexo3_082016.txt", "Exportando Anexos III ... ", "2 de 2"},
        {[] { return std::make_unique<TClaExportaA8>(); }, "anexo8_082016.txt", "Exportando Anexos VIII ... ", "9 de 9"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Esperado);
        Roteiro.Limpa();
        const QString arquivo = Saida(c.Esperado);
        ASSERT_EQ(c.Cria()->Execute("082016", arquivo), TResultadoExportacao::Gerado);
        EXPECT_EQ(Roteiro.Textos(), QStringList{Sucesso + arquivo});
        // Compared byte for byte with the fixture, CRLFs and Latin-1 text included.
        EXPECT_EQ(LeBytes(arquivo), LeBytes(Fixture(QStringLiteral("declaration/") + c.Esperado)));
        EXPECT_TRUE(Roteiro.Progresso.contains(QStringLiteral("caption:") + c.Caption));
        EXPECT_TRUE(Roteiro.Progresso.contains(QStringLiteral("contagem:%1 (100%)").arg(c.Contagem)))
            << Roteiro.Progresso.join(" | ").toStdString();
    }

    // every annex III record at its width
    const QHash<QString, int> largura = {{"A3HD", 192}, {"A3Q1", 239}, {"A3Q2", 236}, {"A3Q3", 236},
                                         {"A3Q4", 154}, {"A3Q5", 152}, {"C3", 14}};
    // The record type sits at columns 4 to 7, after the four-character ID. Count lines start with
    // C3. An unknown type gives width -1, so any such line fails.
    for (const QString& l : LinhasDe(Saida("anexo3_082016.txt"))) {
        const QString tipo = l.startsWith("C3") ? QStringLiteral("C3") : l.mid(4, 4);
        EXPECT_EQ(l.size(), largura.value(tipo, -1)) << l.toStdString();
    }
}

// An instance without its TBA3Q23 row gives A3HD and A3Q1 only; one without
// TBA3Q4 rows has no A3Q5 either; an annex VIII instance without section rows
// gives its A8HD only.
TEST_F(ExportaTxtTeste, InstanciasSemQuadros)
{
    const QString a3 = Saida("a3_092016.txt");
    ASSERT_EQ(TClaExportaA3().Execute("092016", a3), TResultadoExportacao::Gerado);
    QStringList tipos;
    for (const QString& l : LinhasDe(a3))
        tipos << (l.startsWith("C3") ? l : l.left(8));
    // 0001 stops after A3Q1 although it has TBA3Q4 and TBA3Q5 rows. 0002 stops after A3Q3 although
    // it has a TBA3Q5 row. Each count line is the type followed by ten zero-padded digits,
    // counting the records written: HD 2, Q1 2, Q2 1, Q3 1, Q4 0, Q5 0.
    EXPECT_EQ(tipos, QStringList({"0001A3HD", "0001A3Q1", "0002A3HD", "0002A3Q1", "0002A3Q2", "0002A3Q3",
                                  "C3HD0000000002", "C3Q10000000002", "C3Q20000000001", "C3Q30000000001",
                                  "C3Q40000000000", "C3Q50000000000"}));

    const QString a8 = Saida("a8_092016.txt");
    ASSERT_EQ(TClaExportaA8().Execute("092016", a8), TResultadoExportacao::Gerado);
    const QStringList linhas = LinhasDe(a8);
    ASSERT_EQ(linhas.size(), 8);
    // Annex VIII records are separated by pipes, not laid out at fixed widths like annex III.
    EXPECT_TRUE(linhas[0].startsWith("0001|A8HD|092016|0003|8|AEA|")) << linhas[0].toStdString();
    // C8HD counts the single header; every section count is 0.
    EXPECT_EQ(linhas.mid(1), QStringList({"C8HD|1", "C8Q1|0", "C8Q2|0", "C8Q3|0", "C8Q4H|0", "C8Q4D|0", "C8Q6|0"}));
}

// The message names the month as typed; the file holds the count lines only.
// The month goes into the statement as a value.
TEST_F(ExportaTxtTeste, MesSemAnexos)
{
    for (const QString mes : {QString("102016"), QString("1'OR'1")}) {
        SCOPED_TRACE(mes.toStdString());
        Roteiro.Limpa();
        const QString a3 = Saida("a3_vazio.txt");
        EXPECT_EQ(TClaExportaA3().Execute(mes, a3), TResultadoExportacao::Inexistente);
        // Even without annexes the file is written with all counts at zero, and the result is
        // Inexistente, not Gerado.
        EXPECT_EQ(LinhasDe(a3), QStringList({"C3HD0000000000", "C3Q10000000000", "C3Q20000000000", "C3Q30000000000",
                                             "C3Q40000000000", "C3Q50000000000"}));
        const QString a8 = Saida("a8_vazio.txt");
        EXPECT_EQ(TClaExportaA8().Execute(mes, a8), TResultadoExportacao::Inexistente);
        EXPECT_EQ(LinhasDe(a8), QStringList({"C8HD|0", "C8Q1|0", "C8Q2|0", "C8Q3|0", "C8Q4H|0", "C8Q4D|0", "C8Q6|0"}));
        // One message per export: two for each month, with the month exactly as passed.
        EXPECT_EQ(Roteiro.Textos(), QStringList(2, "Anexo inexistente para Mês/Ano: " + mes));
    }
}

// Cancelar adds no file and keeps the one already there; a flag left set by
// an earlier cancel does not stop the next export.
TEST_F(ExportaTxtTeste, CancelarEFlagAnterior)
{
    const QString arquivo = Saida("cancelado.txt");
    // Content already there, which the cancelled exports must leave untouched.
    Grava(arquivo, "anterior\r\n");
    for (int exportacao = 0; exportacao < 2; ++exportacao) {
        SCOPED_TRACE(exportacao);
        Roteiro.Limpa();
        Roteiro.CancelaProgressoNaAtualizacao(2);  // at the first row
        // Answers Yes to the confirmation that the cancel puts up.
        Roteiro.Responde(true);  // "Cancela este processamento?"
        std::unique_ptr<TClaExportaTxt> exp;
        if (exportacao == 0)
            exp = std::make_unique<TClaExportaA3>();
        else
            exp = std::make_unique<TClaExportaA8>();
        EXPECT_EQ(exp->Execute("082016", arquivo), TResultadoExportacao::Cancelado);
        EXPECT_EQ(Roteiro.Textos(), QStringList{"Cancela este processamento?"});
        EXPECT_EQ(LeBytes(arquivo), "anterior\r\n");
        // Besides the file itself, no other file whose name starts with "cancelado.txt" is left in
        // the folder.
        EXPECT_EQ(QDir(FArvore->Raiz()).entryList({"cancelado.txt*"}, QDir::Files), QStringList{"cancelado.txt"});
    }

    // The cancels leave VarGlobal.IsCancelado set; the export below must still run to the end and
    // match the fixture.
    ASSERT_TRUE(VarGlobal.IsCancelado);
    Roteiro.Limpa();
    EXPECT_EQ(TClaExportaA8().Execute("082016", arquivo), TResultadoExportacao::Gerado);
    EXPECT_EQ(LeBytes(arquivo), LeBytes(Fixture("declaration/anexo8_082016.txt")));
}

// A file that cannot be opened, and a read that fails halfway: an error box,
// and the file already there stays as it was.
TEST_F(ExportaTxtTeste, FalhasMantemOArquivoAnterior)
{
    const QString semPasta = Saida("nao/existe/a3.txt");
    // The folder does not exist, so the file cannot be opened: the result is Falhou, with exactly
    // one error message.
    EXPECT_EQ(TClaExportaA3().Execute("082016", semPasta), TResultadoExportacao::Falhou);
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("ReWrite - Erro ao abrir o arquivo para gravar: " + semPasta))
        << Roteiro.Ultimo().toStdString();

    const QString arquivo = Saida("falha.txt");
    Grava(arquivo, "anterior\r\n");
    // Dropping TBA8Q6 makes the read fail after the export has started. The scope guard recreates
    // the table and its rows even if an assertion ends the test early.
    ASSERT_TRUE(ClaCon->FPri->RunSql("DROP TABLE TBA8Q6"));
    const auto recria = qScopeGuard([] {
        TClaStru stru;
        ClaCon->FPri->RunSql(stru.SQLCreate("TBA8Q6"));
        LinhasQ6();
    });
    Roteiro.Limpa();
    EXPECT_EQ(TClaExportaA8().Execute("082016", arquivo), TResultadoExportacao::Falhou);
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro ao gerar o arquivo texto: " + arquivo))
        << Roteiro.Ultimo().toStdString();
    // The failed export leaves the old content in place and no other file named after it.
    EXPECT_EQ(LeBytes(arquivo), "anterior\r\n");
    EXPECT_EQ(QDir(FArvore->Raiz()).entryList({"falha.txt*"}, QDir::Files), QStringList{"falha.txt"});
}

// The window: the month checked on leaving it and the default name, the
// question about an existing file, an empty name, and OK.
TEST_F(ExportaTxtTeste, Janela)
{
    // Set again because the suite setup cleared the globals and the default file name starts with
    // the CNPJ.
    VarGlobal.Informante.CNPJ = "11222333000181";
    QStringList vistos;
    // Every modal dialog is recorded by class name and closed as Rejected, so nothing blocks the
    // test.
    TModalRoteiro modal([&](QDialog& d) {
        vistos << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    TFormExportarA8 form;
    EXPECT_EQ(form.windowTitle(), "Exportar Anexo VIII (Texto)");
    form.MaskEditMesAno->setText("13/2016");
    // An invalid month keeps the focus: the message names the month, and no default file name is
    // filled in.
    EXPECT_FALSE(form.MaskEditMesAnoExit());
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Mês inválido: 13"});
    EXPECT_TRUE(form.FilenameEdit->text().isEmpty());

    form.MaskEditMesAno->setText("08/2016");
    EXPECT_TRUE(form.MaskEditMesAnoExit());
    // The default name is the temp folder, then the CNPJ, then "_MMYYYY_A8.txt".
    const QString padrao = TClaPath::GetTemp() + "11222333000181_082016_A8.txt";
    EXPECT_EQ(form.FilenameEdit->text(), padrao);

    // an existing file is overwritten only on Yes
    Grava(padrao, "x");
    Roteiro.Limpa();
    Roteiro.Responde(false);
    // No keeps the focus in the field and Yes lets it go; the same question is asked both times.
    EXPECT_FALSE(form.FilenameEditExit());
    Roteiro.Responde(true);
    EXPECT_TRUE(form.FilenameEditExit());
    EXPECT_EQ(Roteiro.Textos(), QStringList(2, "Arquivo existente. Reescrevo-o?"));

    // A name of blanks counts as no name.
    form.FilenameEdit->setText("  ");
    Roteiro.Limpa();
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nome do arquivo texto requerido."});
    EXPECT_EQ(form.ModalResult(), mrNone);

    // a month without annexes keeps the window open
    form.MaskEditMesAno->setText("10/2016");
    form.FilenameEdit->setText(padrao);
    Roteiro.Limpa();
    // The month is checked on OK too. The message shows it as digits ("102016"), the window stays
    // open, and no dialog appears.
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Anexo inexistente para Mês/Ano: 102016"});
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_TRUE(vistos.isEmpty());

    // written: the file is shown and the window closes
    form.MaskEditMesAno->setText("08/2016");
    Roteiro.Limpa();
    // On success the message names the file, TFormViewText is shown once, and the window closes
    // with mrOk.
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{Sucesso + padrao});
    EXPECT_EQ(vistos, QStringList{"TFormViewText"});
    EXPECT_EQ(form.ModalResult(), mrOk);
    // The window's export gives the same bytes as calling TClaExportaA8 directly.
    EXPECT_EQ(LeBytes(padrao), LeBytes(Fixture("declaration/anexo8_082016.txt")));
}
