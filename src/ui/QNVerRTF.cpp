/*
 * A read-only viewer for one RTF file, with a non-modal find dialog, a status line and buttons to
 * find, save and print. The form loads the file named by FileNameRTF when it is first shown, so
 * that name and StartText must be set before then. The raw bytes are kept in FConteudo and turned
 * into the editor's document through TLeitorRTF. The find dialog only emits Localizar; the form
 * reads the dialog's edit, check boxes and radio buttons to build each search. Saving writes the
 * raw bytes back unchanged, while printing prints the converted document.
 */
#include "QNVerRTF.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNLeitorRTF.h"
#include "QNMsg.h"
#include "QNUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog never searches by itself: its button only re-emits the Localizar signal, and the
// viewer reads the widgets below when it searches.
TFormLocalizarRTF::TFormLocalizarRTF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Localizar"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Locali&zar:"), this), 0, 0);
    EditTexto = new QLineEdit(this);
    EditTexto->setMinimumWidth(260);
    grade->addWidget(EditTexto, 0, 1, 1, 2);
    CheckBoxPalavra = new QCheckBox(QStringLiteral("Coincidir &palavra inteira"), this);
    CheckBoxMaiusculas = new QCheckBox(QStringLiteral("Diferenciar &maiúsculas e minúsculas"), this);
    grade->addWidget(CheckBoxPalavra, 1, 0, 1, 2);
    grade->addWidget(CheckBoxMaiusculas, 2, 0, 1, 2);
    auto* direcao = new QGroupBox(QStringLiteral("Direção"), this);
    auto* h = new QHBoxLayout(direcao);
    RadioButtonAcima = new QRadioButton(QStringLiteral("A&cima"), direcao);
    RadioButtonAbaixo = new QRadioButton(QStringLiteral("A&baixo"), direcao);
    // Downward is checked first, so a search runs forward until the user picks "Acima".
    RadioButtonAbaixo->setChecked(true);
    h->addWidget(RadioButtonAcima);
    h->addWidget(RadioButtonAbaixo);
    grade->addWidget(direcao, 1, 2, 2, 1);
    auto* botoes = new QVBoxLayout;
    ButtonLocalizar = new QPushButton(QStringLiteral("&Localizar próxima"), this);
    ButtonLocalizar->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(ButtonLocalizar);
    botoes->addWidget(ButtonCancelar);
    botoes->addStretch();
    grade->addLayout(botoes, 0, 3, 3, 1);
    // The find button is enabled only while there is search text; it is called once straight away
    // so that the empty edit starts with the button disabled.
    auto habilita = [this] { ButtonLocalizar->setEnabled(!EditTexto->text().isEmpty()); };
    connect(EditTexto, &QLineEdit::textChanged, this, habilita);
    habilita();
    // Clicking does not accept or close the dialog, so the user can press it again to find the
    // next match.
    connect(ButtonLocalizar, &QPushButton::clicked, this, &TFormLocalizarRTF::Localizar);
    connect(ButtonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormViewRTF::TFormViewRTF(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormViewRTF"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(800, 600);
    // Centres the 800x600 window on the primary screen's available area; with no primary screen
    // the window keeps its default position.
    if (QScreen* tela = QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(2, 2, 2, 2);
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(texto);
        b->setAutoRaise(true);
        // The tool buttons never take keyboard focus, so the editor keeps its cursor and selection
        // while they are used.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    SpeedButtonLocalizar = botao("SpeedButtonLocalizar", QStringLiteral("Localizar"));
    SpeedButtonLocProximo = botao("SpeedButtonLocProximo", QStringLiteral("Localizar próxima"));
    SpeedButtonSalvar = botao("SpeedButtonSalvar", QStringLiteral("Salvar"));
    SpeedButtonImprimir = botao("SpeedButtonImprimir", QStringLiteral("Imprimir"));
    barra->addStretch();
    ButtonFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Not an auto-default button, so pressing Enter does not close the form.
    ButtonFechar->setAutoDefault(false);
    barra->addWidget(ButtonFechar);
    connect(SpeedButtonLocalizar, &QToolButton::clicked, this, &TFormViewRTF::SpeedButtonLocalizarClick);
    connect(SpeedButtonLocProximo, &QToolButton::clicked, this, &TFormViewRTF::SpeedButtonLocProximoClick);
    connect(SpeedButtonSalvar, &QToolButton::clicked, this, &TFormViewRTF::SpeedButtonSalvarClick);
    connect(SpeedButtonImprimir, &QToolButton::clicked, this, &TFormViewRTF::SpeedButtonImprimirClick);
    connect(ButtonFechar, &QPushButton::clicked, this, &QDialog::reject);

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setReadOnly(true);
    // Read-only but selectable, so a search can move the selection and the user can copy text.
    Editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Editor->setUndoRedoEnabled(false);
    Editor->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 8));
    // The status line follows every cursor move, including those made by a search.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TFormViewRTF::MostraStatus);

    StatusBar = new QStatusBar(this);
    FPainel = new QLabel(StatusBar);
    FPainel->setMinimumWidth(120);
    StatusBar->addWidget(FPainel);

    FindDialog = new TFormLocalizarRTF(this);
    connect(FindDialog, &TFormLocalizarRTF::Localizar, this, &TFormViewRTF::FindDialogFind);
    // The status line is refreshed again when the find dialog is closed.
    connect(FindDialog, &QDialog::finished, this, &TFormViewRTF::MostraStatus);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(barra);
    v->addWidget(Editor, 1);
    v->addWidget(StatusBar);
}

QString TFormViewRTF::TextoStatus() const { return FPainel->text(); }

void TFormViewRTF::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    // The file is loaded only on the first show; hiding and showing the form again keeps what is
    // already loaded.
    if (bFirst) {
        bFirst = false;
        Carrega();
    }
}

void TFormViewRTF::Carrega()
{
    // The editor is cleared first, so a file that cannot be opened leaves it empty.
    Editor->clear();
    Editor->setReadOnly(true);
    QFile arquivo(FileNameRTF);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        MsgErro(QStringLiteral("Erro abrindo o arquivo: ") + FileNameRTF + QStringLiteral("\r") +
                arquivo.errorString());
        return;
    }
    FConteudo = arquivo.readAll();
    // The answer of whether the bytes were RTF is ignored; either way the document is filled.
    TLeitorRTF::Carrega(FConteudo, *Editor->document());
    Editor->document()->setModified(false);
    Editor->moveCursor(QTextCursor::Start);
    if (!StartText.isEmpty()) {
        // Searches the whole document from position 0, with case, for the first match; when one is
        // found it becomes the selection, otherwise the cursor stays at the start.
        const QTextCursor achado =
            Editor->document()->find(StartText, 0, QTextDocument::FindCaseSensitively);
        if (!achado.isNull()) {
            Editor->setFocus();
            Editor->setTextCursor(achado);
        }
    }
    MostraStatus();
}

void TFormViewRTF::MostraStatus()
{
    const QTextCursor c = Editor->textCursor();
    // Both numbers are 1-based: a cursor at the start of the third paragraph gives blockNumber 2
    // and positionInBlock 0, shown as "Linha:   3  Coluna:   1".
    FPainel->setText(QString::asprintf("Linha: %3d  Coluna: %3d", c.blockNumber() + 1, c.positionInBlock() + 1));
}

bool TFormViewRTF::LocalizaTexto()
{
    // The flags are read from the dialog on every call, so "Localizar próxima" reuses the last
    // options even when the dialog is closed.
    QTextDocument::FindFlags opcoes;
    if (FindDialog->CheckBoxPalavra->isChecked())
        opcoes |= QTextDocument::FindWholeWords;
    if (FindDialog->CheckBoxMaiusculas->isChecked())
        opcoes |= QTextDocument::FindCaseSensitively;
    if (FindDialog->RadioButtonAcima->isChecked())
        opcoes |= QTextDocument::FindBackward;
    // Searches from the current cursor in the chosen direction and selects the match it finds.
    return Editor->find(FindDialog->EditTexto->text(), opcoes);
}

void TFormViewRTF::FindDialogFind()
{
    const QString texto = FindDialog->EditTexto->text();
    // An empty text is skipped without any message.
    if (!texto.isEmpty() && !LocalizaTexto())
        Interacao().Mensagem(TTipoMensagem::Aviso, QStringLiteral("Aviso"),
                             QStringLiteral("Texto \"") + texto + QStringLiteral("\" não encontrado."));
    MostraStatus();
}

void TFormViewRTF::SpeedButtonLocalizarClick()
{
    const QString selecionado = Editor->textCursor().selectedText();
    if (!selecionado.isEmpty())
        FindDialog->EditTexto->setText(selecionado);
    FindDialog->EditTexto->selectAll();
    // Shown without blocking, so the user can go on working in the viewer while the dialog stays
    // open.
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
    FindDialog->EditTexto->setFocus();
}

void TFormViewRTF::SpeedButtonLocProximoClick()
{
    // With nothing to search for, the find dialog is opened instead.
    if (FindDialog->EditTexto->text().isEmpty()) {
        SpeedButtonLocalizarClick();
        return;
    }
    if (!LocalizaTexto())
        QApplication::beep();
    Editor->setFocus();
    MostraStatus();
}

void TFormViewRTF::SpeedButtonSalvarClick()
{
    QString nome = Interacao().EscolheArquivo(TTipoArquivo::Salvar, QStringLiteral("Salvar arquivo RTF"),
                                              TClaPath::GetTemp(), QStringLiteral("Rich Text Format (*.rft)"));
    if (nome.isEmpty())
        return;
    // A suffix is added only when none was typed: "relatorio" becomes "relatorio.rtf", while
    // "relatorio.txt" is kept as typed.
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".rtf");
    Ampulheta(true);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any existing file unchanged.
    QSaveFile saida(nome);
    const bool ok = saida.open(QIODevice::WriteOnly) && saida.write(FConteudo) == FConteudo.size() &&
                    saida.commit();
    Ampulheta(false);
    if (!ok)
        MsgErro(QStringLiteral("Erro Salvando Arquivo: ") + nome + QStringLiteral("\r") +
                QStringLiteral("Verifique se há espaço suficiente em disco."));
}

void TFormViewRTF::SpeedButtonImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FileNameRTF);
    QPrintDialog dialogo(&printer, this);
    // The option to print only the selection is turned off, so the whole document is printed.
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    // A cancelled print dialog prints nothing.
    if (ExecutaModal(dialogo) != QDialog::Accepted)
        return;
    Ampulheta(true);
    Editor->document()->print(&printer);
    Ampulheta(false);
}
