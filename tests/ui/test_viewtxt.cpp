/*
 * Drives the text-file viewer form through scripted dialogs and answers to check opening,
 * searching, going to a line, zoom and font, saving a copy and printing. Each test builds a
 * TInteracaoRoteiro that records messages and supplies answers, and a TModalRoteiro that runs in
 * place of each modal dialog. Most tests open a file with Inicialize, then call the menu handlers
 * directly and inspect the viewer's caret, selection, status text and enabled actions. The
 * printing tests use TImpressorasTeste, which records printer events and the raw bytes sent. The
 * large-file fixture writes one big file per suite to exercise the progress window.
 */
#include "ApoioUI.h"
#include "QNFind.h"
#include "QNViewTxt.h"
#include "TInteracaoRoteiro.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Open failures are not checked. The path is returned so a call can be used inline where a file
// name is expected.
QString Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    return caminho;
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Shows the window as its caller would and lets its first activation run.
void Ativa(TFormViewText& form)
{
    form.show();
    QCoreApplication::processEvents();
}

// The find dialog answered OK with a text and options.
TExecucaoModal Localiza(const QString& texto, bool paraTras = false, bool geral = false)
{
    return [=](QDialog& d) {
        auto* f = qobject_cast<TFormFindDlg*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        f->Edit1->setText(texto);
        (paraTras ? f->RadioButton2 : f->RadioButton1)->setChecked(true);
        f->CheckBox2->setChecked(geral);
        return int(QDialog::Accepted);
    };
}

const QByteArray Pequeno = "primeira linha\r\n"
                           "segunda com A\xC7\xC3O\r\n"
                           "terceira\r\n"
                           "quarta com a\xE7\xE3o\r\n"
                           "quinta";

} // namespace

TEST(VisualizaArquivoTexto, ArquivoAusenteAvisaENadaAbre)
{
    TInteracaoRoteiro r;
    int modais = 0;
    // Counts every modal dialog, so the test can show that none opens for a missing file.
    TModalRoteiro modal([&](QDialog&) { return ++modais, int(QDialog::Accepted); });
    VisualizaArquivoTexto(QStringLiteral("/nao/existe/RELATO.TXT"));
    EXPECT_EQ(modais, 0);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(r.Ultimo(), "Arquivo /nao/existe/RELATO.TXT não encontrado!");
}

// The dialog is inspected inside the modal callback because VisualizaArquivoTexto runs it modally
// and returns only after it closes.
TEST(VisualizaArquivoTexto, AbreOArquivoNaPrimeiraAtivacao)
{
    QTemporaryDir dir;
    const QString nome = Grava(dir.filePath("RELATO.TXT"), Pequeno);
    TInteracaoRoteiro r;
    QString titulo, status;
    qint64 linhas = -1;
    bool findNext = true;
    TModalRoteiro modal([&](QDialog& d) {
        auto& form = dynamic_cast<TFormViewText&>(d);
        EXPECT_EQ(form.FTxt, nome);
        Ativa(form);
        titulo = form.windowTitle();
        linhas = form.Viewer->Linhas();
        status = form.TextoStatus();
        findNext = form.MenuItemFindNext->isEnabled();
        EXPECT_TRUE(form.MenuItemFind->isEnabled());
        EXPECT_TRUE(form.MenuItemGotoLine->isEnabled());
        EXPECT_EQ(form.Viewer->font().family(), "Courier New");
        EXPECT_EQ(form.Viewer->font().pointSize(), 10);
        return int(QDialog::Accepted);
    });
    VisualizaArquivoTexto(nome);
    EXPECT_EQ(titulo, "Visualizar Arquivo: " + nome);
    // Five lines, even though "quinta" has no trailing CRLF.
    EXPECT_EQ(linhas, 5);
    // The status is 1-based, while TPos is 0-based.
    EXPECT_EQ(status, "Linha: 1  Coluna: 1");
    EXPECT_FALSE(findNext);  // no search text yet
    EXPECT_TRUE(r.Registros.isEmpty());
}

TEST(ViewText, ArquivoVazioDeixaLocalizarEIrParaLinhaDesabilitados)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TFormViewText form;
    // An empty file still opens, and the form still shows, but every search and go-to action stays
    // disabled because there are no lines.
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("vazio.txt"), {})));
    Ativa(form);
    EXPECT_EQ(form.Viewer->Linhas(), 0);
    EXPECT_FALSE(form.MenuItemFind->isEnabled());
    EXPECT_FALSE(form.MenuItemFindNext->isEnabled());
    EXPECT_FALSE(form.MenuItemGotoLine->isEnabled());
    EXPECT_FALSE(form.SpeedButtonLocalizar->isEnabled());
    EXPECT_FALSE(form.SpeedButtonGotoLine->isEnabled());
    EXPECT_EQ(form.TextoStatus(), "Linha: 1  Coluna: 1");
    EXPECT_TRUE(form.isVisible());
}

TEST(ViewText, InicializeSemNomePerguntaOArquivo)
{
    QTemporaryDir dir;
    const QString nome = Grava(dir.filePath("escolhido.txt"), Pequeno);
    TInteracaoRoteiro r;
    {
        TFormViewText form;
        r.RespondeTexto(QString());  // the user cancels the choice
        // An empty name makes Inicialize ask for the file. An empty answer counts as cancelling,
        // so it returns false and loads nothing.
        EXPECT_FALSE(form.Inicialize(QString()));
        EXPECT_EQ(form.Viewer->Linhas(), 0);
    }
    TFormViewText form;
    r.RespondeTexto(nome);
    ASSERT_TRUE(form.Inicialize(QString()));
    EXPECT_EQ(form.FTxt, nome);
    // With a name chosen, the file is loaded inside Inicialize itself, before any activation.
    EXPECT_EQ(form.Viewer->Linhas(), 5);
    form.Viewer->SetCaret({3, 2});
    Ativa(form);
    EXPECT_EQ(form.Viewer->Linhas(), 5);
    EXPECT_EQ(form.TextoStatus(), "Linha: 1  Coluna: 1");
    // FaltouResposta counts prompts that found no scripted answer. Zero shows that each question
    // asked was answered.
    EXPECT_EQ(r.FaltouResposta, 0);

    // a file that cannot be read is reported and the viewer stays closed
    TFormViewText outro;
    r.Limpa();
    // Only the answers cleared by Limpa are reset here. A path that does not exist yields an Erro
    // message that begins with the path.
    EXPECT_FALSE(outro.Inicialize(dir.filePath("sumiu.txt")));
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(r.Ultimo().startsWith("Erro abrindo o arquivo: " + dir.filePath("sumiu.txt")));
}

TEST(ViewText, LocalizaEmFrenteParaTrasEGeral)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), Pequeno)));
    Ativa(form);
    using P = TVisorArquivo::TPos;
    {
        TModalRoteiro modal(Localiza(QString::fromUtf8("AÇÃO")));
        form.MenuItemFindClick();
    }
    // "segunda com " is 12 characters, so the match starts at column 12 of line index 1. The
    // four-letter word ends at 16, and the status shows the caret after it, 1-based, as column 17.
    EXPECT_EQ(form.Viewer->InicioSelecao(), (P{1, 12}));
    EXPECT_EQ(form.Viewer->FimSelecao(), (P{1, 16}));
    EXPECT_EQ(form.TextoStatus(), "Linha: 2  Coluna: 17");
    // A successful search stores the text, which enables Find Next both in the menu and on its
    // tool button.
    EXPECT_TRUE(form.MenuItemFindNext->isEnabled());
    EXPECT_TRUE(form.SpeedButtonLocalizarNext->isEnabled());

    form.MenuItemFindNextClick();
    // Find Next continues after the current match and finds the lower-case form at line index 3.
    // "quarta com " is 11 characters.
    EXPECT_EQ(form.Viewer->InicioSelecao(), (P{3, 11}));
    EXPECT_TRUE(r.Registros.isEmpty());
    form.MenuItemFindNextClick();
    EXPECT_EQ(r.Ultimo(), QString::fromUtf8("Texto 'AÇÃO' não encontrado"));
    EXPECT_EQ(form.Viewer->InicioSelecao(), (P{3, 11}));

    // backward from the caret, then from the whole text
    {
        TModalRoteiro modal(Localiza(QStringLiteral("linha"), true));
        form.MenuItemFindClick();
    }
    EXPECT_EQ(form.Viewer->InicioSelecao(), (P{0, 9}));
    EXPECT_EQ(form.Viewer->Caret(), (P{0, 9}));
    {
        TModalRoteiro modal(Localiza(QStringLiteral("QUINTA"), false, true));
        // The caret is placed after "quinta", so a forward search from it alone could not match.
        // The whole-text option finds the match at column 0 anyway, and "QUINTA" matching "quinta"
        // shows the search ignores case.
        form.Viewer->SetCaret({4, 6});
        form.MenuItemFindClick();
    }
    EXPECT_EQ(form.Viewer->InicioSelecao(), (P{4, 0}));
    r.Limpa();
    {
        TModalRoteiro modal(Localiza(QStringLiteral("inexistente")));
        form.MenuItemFindClick();
    }
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(r.Ultimo(), "Texto 'inexistente' não encontrado.");
}

TEST(ViewText, VaiParaLinhaIgnoraTextoQueNaoENumero)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), Pequeno)));
    Ativa(form);
    // The number typed is 1-based: "4" puts the caret at line index 3, column 0.
    r.RespondeTexto(QStringLiteral("4"));
    form.MenuItemGotoLineClick();
    EXPECT_EQ(form.Viewer->Caret(), (TVisorArquivo::TPos{3, 0}));
    // Text that is not a number and a cancelled prompt both leave the caret where it was.
    r.RespondeTexto(QStringLiteral("quatro"));
    form.MenuItemGotoLineClick();
    EXPECT_EQ(form.Viewer->Caret(), (TVisorArquivo::TPos{3, 0}));
    r.Responde(false);  // Cancel
    form.MenuItemGotoLineClick();
    EXPECT_EQ(form.Viewer->Caret(), (TVisorArquivo::TPos{3, 0}));
    // A line past the end is clamped to the last line, index 4.
    r.RespondeTexto(QStringLiteral("99"));
    form.MenuItemGotoLineClick();
    EXPECT_EQ(form.Viewer->Caret(), (TVisorArquivo::TPos{4, 0}));
    EXPECT_EQ(r.FaltouResposta, 0);
}

TEST(ViewText, ZoomEFonte)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), Pequeno)));
    // The viewer starts at 10 points, as the first-activation test checks. Each zoom step changes
    // the size by one point: 10 → 11 → 12, then back to 11.
    form.MenuItemZoominClick();
    form.MenuItemZoominClick();
    EXPECT_EQ(form.Viewer->font().pointSize(), 12);
    form.MenuItemZoomoutClick();
    EXPECT_EQ(form.Viewer->font().pointSize(), 11);

    bool monoespacada = false;
    TModalRoteiro modal([&](QDialog& d) {
        auto* f = qobject_cast<QFontDialog*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        // The font dialog is opened limited to monospaced fonts, starting from the viewer's
        // current size.
        monoespacada = f->testOption(QFontDialog::MonospacedFonts);
        EXPECT_EQ(f->currentFont().pointSize(), 11);
        f->setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 14));
        return int(QDialog::Accepted);
    });
    form.MenuItemFontClick();
    EXPECT_TRUE(monoespacada);
    EXPECT_EQ(form.Viewer->font().pointSize(), 14);
}

TEST(ViewText, SalvaCopiaCriandoAPastaESubstituindo)
{
    QTemporaryDir dir;
    const QString origem = Grava(dir.filePath("a.txt"), Pequeno);
    TInteracaoRoteiro r;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(origem));

    // Neither "nova" nor "pasta" exists yet, so saving must create both folders.
    const QString destino = dir.filePath("nova/pasta/copia.txt");
    r.RespondeTexto(destino);
    form.MenuItemSalvarClick();
    EXPECT_EQ(Le(destino), Pequeno);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Aviso);
    EXPECT_EQ(r.Ultimo(), "Arquivo gravado com sucesso!\r\r" + destino);

    // The existing destination is longer than the source. Reading back exactly Pequeno shows the
    // file is replaced whole, with no old tail left behind.
    Grava(destino, "outro conteúdo mais longo que o original, para ver a substituição inteira");
    r.Limpa();
    r.RespondeTexto(destino);
    form.MenuItemSalvarClick();
    EXPECT_EQ(Le(destino), Pequeno);

    // onto the file being shown: refused, and the file stays whole
    r.Limpa();
    // Saving onto the file being shown is refused with the same disk-space message as a failed
    // write, and the source stays byte-for-byte intact.
    r.RespondeTexto(origem);
    form.MenuItemSalvarClick();
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(r.Ultimo(),
              "Erro Salvando Arquivo: " + origem + "\rVerifique se há espaço suficiente em disco.");
    EXPECT_EQ(Le(origem), Pequeno);

    r.Limpa();
    // An empty answer to the file prompt cancels the save silently.
    r.RespondeTexto(QString());  // Cancel
    form.MenuItemSalvarClick();
    EXPECT_TRUE(r.Registros.isEmpty());
}

TEST(ViewTextImpressao, SemImpressoraPadraoNadaAcontece)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    // TImpressorasTeste stands in for the printers while it lives. With no default printer set,
    // printing stops before any print dialog opens and no PDF is written.
    TImpressorasTeste impressoras;
    impressoras.Padrao = false;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), Pequeno)));
    int dialogos = 0;
    TModalRoteiro modal(ImprimeEm(dir.filePath("x.pdf"), false, &dialogos));
    form.MenuItemImprimirClick();
    EXPECT_EQ(dialogos, 0);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(r.Ultimo(), "Impressora padrão não definida!");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.pdf")));
}

TEST(ViewTextImpressao, GraficaUmaPaginaPorSecaoEContinuaOQueNaoCabe)
{
    // A line starting with form feed (\x0C) opens a new printed page. The text after \x1F on its
    // line does not appear in the output. The 150 lines after "SECAO TRES" are more than one page
    // holds, so they flow onto further pages.
    QByteArray dados = "SECAO UM\r\nlinha dois\r\n\x0C\r\nSECAO DOIS\r\n\x1F" "descartada\r\nSECAO TRES\r\n";
    for (int i = 1; i <= 150; ++i)
        dados += "continua " + QByteArray::number(i) + "\r\n";
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TImpressorasTeste impressoras;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), dados)));
    const QString pdf = dir.filePath("saida.pdf");
    TModalRoteiro modal(ImprimeEm(pdf));
    form.MenuItemImprimirClick();
    EXPECT_TRUE(r.Registros.isEmpty()) << r.Ultimo().toStdString();
    EXPECT_TRUE(r.Progresso.contains("mensagem:Imprimindo ..."));
    // Graphic printing to a PDF never opens the raw printer.
    EXPECT_FALSE(impressoras.Eventos.contains("abre:"));

    const QStringList paginas = PaginasPdf(pdf);
    // PaginasPdf returns nothing when the text-extraction tool is missing, so the page checks are
    // skipped rather than failed.
    if (paginas.isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    ASSERT_GE(paginas.size(), 4);
    EXPECT_TRUE(paginas[0].contains("SECAO UM"));
    EXPECT_TRUE(paginas[0].contains("linha dois"));
    EXPECT_FALSE(paginas[0].contains("SECAO DOIS"));
    EXPECT_TRUE(paginas[1].contains("SECAO DOIS"));
    EXPECT_FALSE(paginas[1].contains("SECAO TRES"));
    EXPECT_FALSE(paginas.join(u'\f').contains("descartada"));
    EXPECT_TRUE(paginas[2].contains("SECAO TRES"));
    EXPECT_FALSE(paginas[2].contains("continua 150"));
    EXPECT_TRUE(paginas.last().contains("continua 150"));
}

TEST(ViewTextImpressao, RawEmMatricialComSelecao)
{
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TImpressorasTeste impressoras;
    // A printer reported as dot-matrix makes printing send raw bytes instead of drawing pages.
    impressoras.EhMatricial = true;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(Grava(dir.filePath("a.txt"), "0123456789\r\nabcdefghij\r\nXYZ\r\n")));
    // The fixed prefix that raw printing sends before the text, as this test expects it.
    const QByteArray inicio("\x1B\x40\x18\x1B\x78\x00\x12", 7);

    // a selection from column 5 of line 1 to column 4 of line 2
    form.Viewer->Seleciona({0, 4}, {1, 3});
    {
        // The second argument makes the print dialog print only the selection.
        TModalRoteiro modal(ImprimeEm(QString(), true));
        form.MenuItemImprimirClick();
    }
    EXPECT_TRUE(r.Registros.isEmpty()) << r.Ultimo().toStdString();
    // Columns before the selection start on the first line are sent as spaces, four here for
    // columns 0–3. The second line stops before column 3, and each line ends with LF CR.
    EXPECT_EQ(impressoras.Dados, inicio + "    456789\n\rabc\n\r");
    // The event order a successful raw job records: printer check, open, document, one page, page
    // end, document end, close.
    EXPECT_EQ(impressoras.Eventos,
              QStringList({"matricial?", "abre:", "documento:Document", "pagina",
                           "fim da pagina", "fim do documento", "fecha"}));

    // the whole file when the range is not the selection
    impressoras.Dados.clear();
    {
        TModalRoteiro modal(ImprimeEm(QString()));
        form.MenuItemImprimirClick();
    }
    // When the range is not the selection, every line of the file is sent whole.
    EXPECT_EQ(impressoras.Dados, inicio + "0123456789\n\rabcdefghij\n\rXYZ\n\r");
}

TEST(ViewTextImpressao, RawQuebraDePaginaLinhaLongaEFalhas)
{
    QByteArray longa(3000, 'L');
    QTemporaryDir dir;
    TInteracaoRoteiro r;
    TImpressorasTeste impressoras;
    impressoras.EhMatricial = true;
    TFormViewText form;
    ASSERT_TRUE(form.Inicialize(
        Grava(dir.filePath("a.txt"), "Pre\xE7o\r\n\x0C" "cabecalho\r\n" + longa + "\r\n\x1F\r\nfim")));
    {
        TModalRoteiro modal(ImprimeEm(QString()));
        form.MenuItemImprimirClick();
    }
    const QByteArray inicio("\x1B\x40\x18\x1B\x78\x00\x12", 7);
    // The form-feed line sends only its form feed, so "cabecalho" is dropped. The 3000-byte line
    // is cut to its first 2048 bytes. The \x1F line also comes out as a form feed. The non-ASCII
    // byte in the first line passes through unchanged.
    EXPECT_EQ(impressoras.Dados, inicio + "Pre\xE7o\n\r\x0C" + longa.left(2048) + "\n\r\x0C" "fim\n\r");

    // the document cannot start: nothing is sent and the user is told
    impressoras.Dados.clear();
    impressoras.Eventos.clear();
    // When the document cannot start, no page is begun and no bytes are sent, but the printer is
    // still closed. The message ends with the test printer's error text.
    impressoras.DocumentoOk = false;
    {
        TModalRoteiro modal(ImprimeEm(QString()));
        form.MenuItemImprimirClick();
    }
    EXPECT_TRUE(impressoras.Dados.isEmpty());
    EXPECT_FALSE(impressoras.Eventos.contains("pagina"));
    EXPECT_EQ(impressoras.Eventos.last(), "fecha");
    EXPECT_TRUE(r.Ultimo().startsWith("Erro imprimindo em "));
    EXPECT_TRUE(r.Ultimo().endsWith("\rimpressora desligada"));

    // the page cannot start: the document is ended
    impressoras.Eventos.clear();
    impressoras.DocumentoOk = true;
    // When the page cannot start, the document is still ended before the printer closes, with no
    // "fim da pagina" event.
    impressoras.PaginaOk = false;
    {
        TModalRoteiro modal(ImprimeEm(QString()));
        form.MenuItemImprimirClick();
    }
    EXPECT_TRUE(impressoras.Dados.isEmpty());
    EXPECT_EQ(impressoras.Eventos, QStringList({"matricial?", "abre:", "documento:Document", "pagina",
                                                "fim do documento", "fecha"}));

    // Cancelar in the progress window drops the job
    impressoras.Eventos.clear();
    impressoras.PaginaOk = true;
    r.Limpa();
    // At the second progress update the scripted user presses Cancelar and answers yes to the
    // confirmation. The job is cancelled after its page began, and nothing is sent.
    r.CancelaProgressoNaAtualizacao(2);
    r.Responde(true);
    {
        TModalRoteiro modal(ImprimeEm(QString()));
        form.MenuItemImprimirClick();
    }
    EXPECT_TRUE(impressoras.Dados.isEmpty());
    EXPECT_EQ(impressoras.Eventos, QStringList({"matricial?", "abre:", "documento:Document", "pagina",
                                                "cancela", "fecha"}));
    EXPECT_EQ(r.Textos(), QStringList({"Cancela este processamento?"}));
}

// A file of some 30 MB and 500,000 lines, written once for the suite.
class ViewTextGrande : public ::testing::Test {
protected:
    // Runs once for the suite. The file is written in chunks of about 1 MiB rather than held whole
    // in memory. Each line has a zero-padded seven-digit number and 0–48 trailing dots ((i % 17) *
    // 3), so line lengths vary.
    static void SetUpTestSuite()
    {
        FDir = new QTemporaryDir;
        FNome = FDir->filePath("grande.txt");
        QFile f(FNome);
        f.open(QIODevice::WriteOnly);
        QByteArray bloco;
        for (int i = 1; i <= Linhas; ++i) {
            bloco += "Registro " + QByteArray::number(i).rightJustified(7, '0') +
                     " CNPJ 12345678000199 valor 1.234,56 " + QByteArray((i % 17) * 3, '.');
            if (i == 400000)
                bloco += " a\xE7\xE3o final";
            bloco += "\r\n";
            if (bloco.size() > 1 << 20) {
                f.write(bloco);
                bloco.clear();
            }
        }
        f.write(bloco);
    }
    static void TearDownTestSuite()
    {
        delete FDir;
        FDir = nullptr;
    }
    // The tests set the progress delay to zero so the progress window appears at once. Restoring
    // it here keeps later tests at the usual 500 ms.
    void TearDown() override { TFormViewText::EsperaProgressoMs = 500; }

    static constexpr int Linhas = 500000;
    static inline QTemporaryDir* FDir = nullptr;
    static inline QString FNome;
};

TEST_F(ViewTextGrande, AbreComProgressoLocalizaEVaiParaLinha)
{
    TFormViewText::EsperaProgressoMs = 0;
    TInteracaoRoteiro r;
    TFormViewText form;
    // Setting FTxt directly and activating the form loads the file through the first-activation
    // path, with progress.
    form.FTxt = FNome;
    Ativa(form);
    ASSERT_EQ(form.Viewer->Linhas(), Linhas);
    EXPECT_TRUE(r.Progresso.contains("caption:Visualizar Arquivo Texto"));
    EXPECT_TRUE(r.Progresso.contains("fechada"));
    EXPECT_TRUE(r.Registros.isEmpty());

    r.RespondeTexto(QStringLiteral("123456"));
    form.MenuItemGotoLineClick();
    EXPECT_EQ(form.TextoStatus(), "Linha: 123.456  Coluna: 1");
    EXPECT_TRUE(form.Viewer->Arquivo().Linha(123455).startsWith("Registro 0123456 CNPJ"));
    EXPECT_LE(form.Viewer->PrimeiraLinha(), 123455);
    EXPECT_GT(form.Viewer->PrimeiraLinha() + form.Viewer->LinhasVisiveis(), 123455);

    {
        TModalRoteiro modal(Localiza(QString::fromUtf8("AÇÃO FINAL")));
        form.MenuItemFindClick();
    }
    // The only accented match is on line index 399999. The status prefix confirms the line,
    // 1-based, with formatting.
    EXPECT_EQ(form.Viewer->Caret().Linha, 399999);
    EXPECT_TRUE(form.TextoStatus().startsWith("Linha: 400.000  Coluna: "));
    {
        TModalRoteiro modal(Localiza(QStringLiteral("Registro 0000002"), true));
        form.MenuItemFindClick();
    }
    EXPECT_EQ(form.Viewer->Caret(), (TVisorArquivo::TPos{1, 0}));
}

TEST_F(ViewTextGrande, CancelarNaAberturaFechaAJanela)
{
    TFormViewText::EsperaProgressoMs = 0;
    TInteracaoRoteiro r;
    // Cancelling while the file loads closes the form as rejected and leaves the viewer empty.
    r.CancelaProgressoNaAtualizacao(2);
    r.Responde(true);
    TFormViewText form;
    form.FTxt = FNome;
    Ativa(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Viewer->Linhas(), 0);
    EXPECT_EQ(r.Textos(), QStringList({"Cancela este processamento?"}));
}
