/*
 * Tests the RTF reader and the viewer form on a fixture table of fiscal codes. TLeitorRTF::Carrega
 * fills a QTextDocument and returns whether the input was RTF. The ViewRTF fixture shows a
 * TFormViewRTF over the same file, with TInteracaoRoteiro recording the messages it raises, and
 * drives its start text, find dialog, saving and printing.
 */
#include "ApoioUI.h"
#include "QNClaPath.h"
#include "QNLeitorRTF.h"
#include "QNVerRTF.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Reads a whole file as bytes; a file that cannot be opened reads as empty.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each block's text in order, so empty paragraphs appear as empty strings and the paragraph count
// is compared too.
QStringList Blocos(const QTextDocument& doc)
{
    QStringList r;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        r << b.text();
    return r;
}

// Format of the character at the start of the first occurrence of a text.
QTextCharFormat FormatoDe(QTextDocument& doc, const QString& texto)
{
    QTextCursor c = doc.find(texto);
    if (c.isNull())
        return {};
    // charFormat reports the character before the cursor, so the cursor moves one past the match
    // start to read the first matched character.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

QString Cfop() { return Fixture(QStringLiteral("ui/tabcfop.rtf")); }

} // namespace

TEST(LeitorRTF, TextoDosParagrafosComAcentosEscapesEUnicode)
{
    QTextDocument doc;
    ASSERT_TRUE(TLeitorRTF::Carrega(Le(Cfop()), doc));
    const QStringList esperados = {
        QString::fromUtf8("CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES"),
        QString(),
        QString::fromUtf8("1.000 - ENTRADAS OU AQUISIÇÕES DE SERVIÇOS DO ESTADO"),
        QString::fromUtf8("Classificam-se, neste grupo, as operações em que o estabelecimento remetente esteja "
                          "localizado na mesma unidade da Federação do destinatário."),
        QString::fromUtf8("1.100 - COMPRAS PARA INDUSTRIALIZAÇÃO"),
        QString::fromUtf8("1.101 - Compra para industrialização"),
        QString(),
        QString::fromUtf8("5.000 - SAÍDAS OU PRESTAÇÕES DE SERVIÇOS PARA O ESTADO"),
        QString::fromUtf8("5.102 - Venda de mercadoria adquirida ou recebida de terceiros"),
        QString::fromUtf8("Nota: uso de — travessão, {chaves} e \\barra\ttabulado\u2028quebra"),
        QString::fromUtf8("5.656 - Venda de combustível"),
        QStringLiteral("Fim do documento"),
        QString(),
    };
    // The Nota entry expects a tab and a U+2028 separator inside one block, so that break does not
    // start a paragraph; the list ends with an empty last block.
    EXPECT_EQ(Blocos(doc), esperados);
    // nothing of the font table, the colour table, the information, the
    // header, the picture or the unknown starred destination
    const QString tudo = doc.toPlainText();
    for (const char* fora : {"Arial", "Courier", "Msftedit", "Tabela CFOP", "oculto", "aparece", "0102"})
        EXPECT_FALSE(tudo.contains(QLatin1String(fora))) << fora;
}

TEST(LeitorRTF, FormatosDeCaracteresEParagrafos)
{
    QTextDocument doc;
    ASSERT_TRUE(TLeitorRTF::Carrega(Le(Cfop()), doc));
    const QTextCharFormat titulo = FormatoDe(doc, QStringLiteral("FISCAL"));
    EXPECT_EQ(titulo.fontWeight(), QFont::Bold);
    EXPECT_EQ(titulo.fontPointSize(), 12.0);
    EXPECT_EQ(titulo.fontFamilies().toStringList(), QStringList({"Arial"}));
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);

    EXPECT_EQ(FormatoDe(doc, QStringLiteral("5.102")).fontWeight(), QFont::Bold);
    const QTextCharFormat corpo = FormatoDe(doc, QStringLiteral("Classificam"));
    EXPECT_EQ(corpo.fontWeight(), QFont::Normal);
    EXPECT_EQ(corpo.fontPointSize(), 10.0);
    // Block 3 expects a margin of exactly 284 / 15.0, block 4 a margin back at zero with left
    // alignment, so paragraph settings do not carry over.
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().leftMargin(), 284 / 15.0);
    EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().leftMargin(), 0.0);
    EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().alignment(), Qt::AlignLeft);

    EXPECT_TRUE(FormatoDe(doc, QStringLiteral("Nota")).fontItalic());
    // The italic ends inside the Nota paragraph, and the blue comes from the colour table.
    EXPECT_FALSE(FormatoDe(doc, QStringLiteral("uso")).fontItalic());
    EXPECT_EQ(FormatoDe(doc, QStringLiteral("uso")).foreground().color(), QColor(0, 0, 255));
    const QTextCharFormat courier = FormatoDe(doc, QStringLiteral("5.656"));
    EXPECT_EQ(courier.fontFamilies().toStringList(), QStringList({"Courier New"}));
    EXPECT_EQ(courier.fontPointSize(), 8.0);
    EXPECT_EQ(FormatoDe(doc, QStringLiteral("combust")).fontPointSize(), 8.0);
    EXPECT_TRUE(FormatoDe(doc, QStringLiteral("Fim")).fontUnderline());
    EXPECT_FALSE(FormatoDe(doc, QStringLiteral("documento")).fontUnderline());
}

TEST(LeitorRTF, UnicodeComSubstitutosEGrupos)
{
    QTextDocument doc;
    // \uc2 skips two stand-ins; a negative \u is read as unsigned; a group end stops the
    // skipping; binary data may hold braces
    ASSERT_TRUE(TLeitorRTF::Carrega("{\\rtf1\\ansi{\\uc2 a\\u-3913??b}{\\u8364 ?}\\'80{\\u233}"
                                    "{\\pict{\\bin4 }{\\}}}x}", doc));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("a\uF0B7b€€éx"));
    // a text that is not RTF is shown as it is
    EXPECT_FALSE(TLeitorRTF::Carrega("Tabela sem formata\xE7\xE3o\r\nlinha 2", doc));
    // Carrega returns false yet fills the document: bytes E7 and E3 become ç and ã, and CR LF one
    // line break.
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Tabela sem formatação\nlinha 2"));
}

// Members are built in declaration order, so FArvore and FRoteiro exist before the form and
// outlive it; FRoteiro's Registros hold the messages shown.
class ViewRTF : public ::testing::Test {
protected:
    void Ativa()
    {
        FForm.setWindowTitle(QString::fromUtf8("Código Fiscal de Operações e Prestações"));
        FForm.FileNameRTF = Cfop();
        FForm.show();
        QCoreApplication::processEvents();
    }
    QString Selecionado() const { return FForm.Editor->textCursor().selectedText(); }

    TArvoreTeste FArvore;
    TInteracaoRoteiro FRoteiro;
    TFormViewRTF FForm;
};

TEST_F(ViewRTF, AbreNoTextoInicialEGuardaAPosicaoNasAtivacoes)
{
    FForm.StartText = QStringLiteral("5.102");
    Ativa();
    EXPECT_EQ(Selecionado(), "5.102");
    EXPECT_TRUE(FForm.Editor->isReadOnly());
    EXPECT_FALSE(FForm.Editor->document()->isModified());
    // 5.102 is the ninth block, and the cursor after the five-character selection sits at column
    // 6.
    EXPECT_EQ(FForm.TextoStatus(), "Linha:   9  Coluna:   6");

    // the user moves on; hiding and showing again keeps the place
    FForm.Editor->moveCursor(QTextCursor::End);
    const int fim = FForm.Editor->textCursor().position();
    FForm.hide();
    FForm.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FForm.Editor->textCursor().position(), fim);
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());
}

TEST_F(ViewRTF, TextoInicialAusenteAbreNoComeco)
{
    FForm.StartText = QStringLiteral("9.999");
    Ativa();
    EXPECT_TRUE(Selecionado().isEmpty());
    EXPECT_EQ(FForm.Editor->textCursor().position(), 0);
    EXPECT_EQ(FForm.TextoStatus(), "Linha:   1  Coluna:   1");
    // the start text is searched with case
    TFormViewRTF outro;
    outro.FileNameRTF = Cfop();
    outro.StartText = QStringLiteral("venda de mercadoria");
    outro.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(outro.Editor->textCursor().selectedText().isEmpty());
}

TEST_F(ViewRTF, LocalizarEProxima)
{
    Ativa();
    FForm.SpeedButtonLocalizarClick();
    EXPECT_TRUE(FForm.FindDialog->isVisible());
    FForm.FindDialog->EditTexto->setText(QString::fromUtf8("operações"));
    FForm.FindDialog->ButtonLocalizar->click();
    EXPECT_EQ(Selecionado(), QString::fromUtf8("OPERAÇÕES"));
    FForm.FindDialog->ButtonLocalizar->click();
    EXPECT_EQ(Selecionado(), QString::fromUtf8("operações"));
    EXPECT_EQ(FForm.TextoStatus(), "Linha:   4  Coluna:  42");

    FForm.FindDialog->CheckBoxMaiusculas->setChecked(true);
    FForm.FindDialog->ButtonLocalizar->click();
    // With case on, no further lower-case match follows, so one warning is recorded and the
    // selection stays.
    ASSERT_EQ(FRoteiro.Registros.size(), 1);
    EXPECT_EQ(FRoteiro.Registros[0].Tipo, TTipoMensagem::Aviso);
    EXPECT_EQ(FRoteiro.Ultimo(), QString::fromUtf8("Texto \"operações\" não encontrado."));
    EXPECT_EQ(Selecionado(), QString::fromUtf8("operações"));

    FForm.FindDialog->CheckBoxMaiusculas->setChecked(false);
    FForm.FindDialog->RadioButtonAcima->setChecked(true);
    FForm.SpeedButtonLocProximoClick();
    EXPECT_EQ(Selecionado(), QString::fromUtf8("OPERAÇÕES"));
    FForm.SpeedButtonLocProximoClick();  // nothing above: a beep, no box
    EXPECT_EQ(Selecionado(), QString::fromUtf8("OPERAÇÕES"));
    EXPECT_EQ(FRoteiro.Registros.size(), 1);
    FForm.FindDialog->reject();
}

TEST_F(ViewRTF, SalvarGravaODocumentoNaPastaTemp)
{
    Ativa();
    const QString destino = TClaPath::GetTemp() + QStringLiteral("copia");
    // RespondeTexto answers the save prompt; the test expects .rtf added to the name and a
    // byte-for-byte copy of the fixture.
    FRoteiro.RespondeTexto(destino);
    FForm.SpeedButtonSalvarClick();
    EXPECT_EQ(Le(destino + ".rtf"), Le(Cfop()));
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());

    FRoteiro.RespondeTexto(TClaPath::GetTemp() + QStringLiteral("sem/pasta/x.rtf"));
    FForm.SpeedButtonSalvarClick();
    ASSERT_EQ(FRoteiro.Registros.size(), 1);
    EXPECT_EQ(FRoteiro.Registros[0].Tipo, TTipoMensagem::Erro);
}

TEST_F(ViewRTF, ImprimeODocumento)
{
    Ativa();
    const QString pdf = TClaPath::GetTemp() + QStringLiteral("cfop.pdf");
    QString titulo;
    // Instead of the print dialog running, the script keeps the printer's document name and prints
    // to the PDF path through ImprimeEm.
    TModalRoteiro modal([&](QDialog& d) {
        auto* dialogo = qobject_cast<QPrintDialog*>(&d);
        if (dialogo)
            titulo = dialogo->printer()->docName();
        return ImprimeEm(pdf)(d);
    });
    FForm.SpeedButtonImprimirClick();
    EXPECT_EQ(titulo, Cfop());
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    const QStringList paginas = PaginasPdf(pdf);
    // An empty page list skips the text checks; the PDF's nonzero size was already checked.
    if (paginas.isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8("CÓDIGO FISCAL DE OPERAÇÕES")));
    EXPECT_TRUE(paginas.join(u'\f').contains(QString::fromUtf8("5.656 - Venda de combustível")));
}
