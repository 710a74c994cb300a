/*
 * Implements a modal text-file viewer window around a TVisorArquivo: the constructor builds a
 * menu, a tool-button bar that mirrors the menu actions, the viewer and a status line. The file
 * named in FTxt opens on the first show through a queued call, or at once through Inicialize, and
 * a slow open shows a cancellable progress window counted in megabytes. Search, go-to-line and
 * printing read lines and byte offsets from the viewer's TClaArquivoTexto and move the caret or
 * selection back through the viewer, whose position signal refreshes the status line. Printing
 * either paints pages through QPainter or sends a raw byte stream to a printer the printer list
 * marks as dot-matrix; both paths share LinhaImpressa and the page-break test.
 */
#include "QNViewTxt.h"

#include "QNClaGauge.h"
#include "QNFind.h"
#include "QNImpressora.h"
#include "QNImpressoras.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// Default wait in milliseconds; being static, a change applies to every viewer opened afterwards.
int TFormViewText::EsperaProgressoMs = 500;

namespace {

// Printed lines are cut to this many bytes, in both the graphic and the raw path.
constexpr int MaxCaracteresLinha = 2048;
constexpr int Margem = 200;  // device units from the top and the left edge
// Shared by the open dialog in Inicialize and the save dialog in MenuItemSalvarClick.
const QString FiltroTexto = QStringLiteral("Arquivo Texto (*.TXT);;Qualquer Arquivo (*.*)");

// True for a line whose first byte is one of the two page-break markers; an empty line is never a
// break. Both print paths start a new page in place of printing such a line.
bool QuebraPagina(const QByteArray& linha)
{
    return !linha.isEmpty() && (linha[0] == '\x0C' || linha[0] == '\x1F');
}

// Fixed font for graphic printing, independent of the zoom or font chosen on screen.
QFont FonteImpressao()
{
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Copies the file through a temporary one that replaces the target only
// when complete; a copy onto the source itself fails.
bool CopiaArquivo(const QString& origem, const QString& destino)
{
    const QFileInfo infoDestino(destino);
    // The destination folder is created first, so saving into a new folder works; a failure to
    // create it stops the copy.
    if (!QDir().mkpath(infoDestino.absolutePath()))
        return false;
    // canonicalFilePath is compared only when the target exists, and it resolves links and
    // relative parts, so another name for the source file is refused too.
    if (infoDestino.exists() &&
        infoDestino.canonicalFilePath() == QFileInfo(origem).canonicalFilePath())
        return false;
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    // Reads 1 MB at a time; an empty read before the end, or a short write, discards the temporary
    // file so the target keeps its old content.
    while (!entrada.atEnd()) {
        const QByteArray bloco = entrada.read(1024 * 1024);
        if (bloco.isEmpty() || saida.write(bloco) != bloco.size()) {
            saida.cancelWriting();
            return false;
        }
    }
    // commit puts the completed temporary file in place of the target; its result is the result of
    // the whole copy.
    return saida.commit();
}

} // namespace

TFormViewText::TFormViewText(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormViewText"));
    setWindowTitle(QStringLiteral("Visualizar Arquivo Texto"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // Gives the size the window takes when the user restores it from maximized.
    resize(900, 600);

    // Kept for the window's life, so the last text and options stay for Localizar Próxima and the
    // next Localizar.
    FindDlg = new TFormFindDlg(this);

    MainMenu = new QMenuBar(this);
    MenuItemLocalizar = MainMenu->addMenu(QStringLiteral("&Localizar"));
    MenuItemFind = MenuItemLocalizar->addAction(QStringLiteral("&Localiza"));
    MenuItemFind->setShortcut(Qt::Key_F2);
    MenuItemFindNext = MenuItemLocalizar->addAction(QStringLiteral("&Próxima"));
    MenuItemFindNext->setShortcut(Qt::Key_F3);
    MenuItemGotoLine = MenuItemLocalizar->addAction(QStringLiteral("&Vai para Linha ..."));
    MenuItemGotoLine->setShortcut(Qt::Key_F4);
    QMenu* zoom = MainMenu->addMenu(QStringLiteral("&Zoom"));
    MenuItemZoomin = zoom->addAction(QStringLiteral("&Aproximar (Zoom in)"));
    MenuItemZoomin->setShortcut(Qt::Key_F7);
    MenuItemZoomout = zoom->addAction(QStringLiteral("A&fastar (Zoom out)"));
    MenuItemZoomout->setShortcut(Qt::Key_F8);
    MenuItemImprimir = MainMenu->addAction(QStringLiteral("&Imprimir"));
    MenuItemSalvar = MainMenu->addAction(QStringLiteral("&Salvar"));
    MenuItemFont = MainMenu->addAction(QStringLiteral("F&onte"));
    MenuItemFechar = MainMenu->addAction(QStringLiteral("&Fechar"));
    for (QAction* a : {MenuItemFind, MenuItemFindNext, MenuItemGotoLine, MenuItemZoomin, MenuItemZoomout})
        addAction(a);  // shortcuts work while the menus are closed

    // Enabled states are recomputed each time the Localizar menu opens, as well as after opening a
    // file and after each find.
    connect(MenuItemLocalizar, &QMenu::aboutToShow, this, &TFormViewText::MenuItemLocalizarClick);
    connect(MenuItemFind, &QAction::triggered, this, &TFormViewText::MenuItemFindClick);
    connect(MenuItemFindNext, &QAction::triggered, this, &TFormViewText::MenuItemFindNextClick);
    connect(MenuItemGotoLine, &QAction::triggered, this, &TFormViewText::MenuItemGotoLineClick);
    connect(MenuItemZoomin, &QAction::triggered, this, &TFormViewText::MenuItemZoominClick);
    connect(MenuItemZoomout, &QAction::triggered, this, &TFormViewText::MenuItemZoomoutClick);
    connect(MenuItemImprimir, &QAction::triggered, this, &TFormViewText::MenuItemImprimirClick);
    connect(MenuItemSalvar, &QAction::triggered, this, &TFormViewText::MenuItemSalvarClick);
    connect(MenuItemFont, &QAction::triggered, this, &TFormViewText::MenuItemFontClick);
    // Fechar closes through reject, so a modal run of the window ends as Rejected.
    connect(MenuItemFechar, &QAction::triggered, this, &QDialog::reject);

    // Speed buttons run the menu's actions and follow their enabled state.
    PanelMenu = new QWidget(this);
    auto* barra = new QHBoxLayout(PanelMenu);
    barra->setContentsMargins(2, 2, 2, 2);
    auto botao = [&](const char* nome, const QString& texto, QAction* acao) {
        auto* b = new QToolButton(PanelMenu);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(texto);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, acao, &QAction::trigger);
        // Only changes after the button is made are followed; the call at the end of the
        // constructor sets the first state of the find buttons, while the zoom and font actions
        // never change and their buttons stay enabled.
        connect(acao, &QAction::changed, b, [b, acao] { b->setEnabled(acao->isEnabled()); });
        barra->addWidget(b);
        return b;
    };
    SpeedButtonLocalizar = botao("SpeedButtonLocalizar", QStringLiteral("Localizar"), MenuItemFind);
    SpeedButtonLocalizarNext =
        botao("SpeedButtonLocalizarNext", QStringLiteral("Localizar Próxima"), MenuItemFindNext);
    SpeedButtonGotoLine = botao("SpeedButtonGotoLine", QStringLiteral("Vai para linha"), MenuItemGotoLine);
    SpeedButtonAumentar = botao("SpeedButtonAumentar", QStringLiteral("Aproximar"), MenuItemZoomin);
    SpeedButtonDiminuir = botao("SpeedButtonDiminuir", QStringLiteral("Afastar"), MenuItemZoomout);
    SpeedButtonFont = botao("SpeedButtonFont", QStringLiteral("Tipo de Letra"), MenuItemFont);
    barra->addStretch();

    Viewer = new TVisorArquivo(this);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    // Every caret or selection move in the viewer refreshes the status line.
    connect(Viewer, &TVisorArquivo::PosicaoMudou, this, &TFormViewText::MostraStatus);

    StatusBar = new QStatusBar(this);
    FStatus = new QLabel(StatusBar);
    StatusBar->addWidget(FStatus, 1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->setMenuBar(MainMenu);
    v->addWidget(PanelMenu);
    v->addWidget(Viewer, 1);
    v->addWidget(StatusBar);

    // With no file open Linhas() is 0, so find, find-next and go-to-line start disabled.
    MenuItemLocalizarClick();
}

QString TFormViewText::TextoStatus() const { return FStatus->text(); }

void TFormViewText::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    // bFirst makes the opening run on the first show only; later shows keep the file and position.
    if (bFirst) {
        bFirst = false;
        // after the window has painted
        QMetaObject::invokeMethod(this, &TFormViewText::PrimeiraAtivacao, Qt::QueuedConnection);
    }
}

void TFormViewText::PrimeiraAtivacao()
{
    // FAberto is already true when Inicialize opened the file, so only a name set directly in FTxt
    // is opened here; a failed open closes the window through reject.
    if (!FAberto && !AbreArquivo()) {
        reject();
        return;
    }
    Viewer->SetCaret({0, 0});
    MostraStatus();
    activateWindow();
    Viewer->setFocus();
}

bool TFormViewText::Inicialize(const QString& FileName)
{
    QString nome = FileName;
    if (nome.isEmpty()) {
        // An empty name asks the user; cancelling returns false and leaves FTxt unchanged.
        nome = Interacao().EscolheArquivo(TTipoArquivo::Abrir, QStringLiteral("Abrir"), QString(), FiltroTexto);
        if (nome.isEmpty())
            return false;
    }
    FTxt = nome;
    return AbreArquivo();
}

bool TFormViewText::AbreArquivo()
{
    // Ampulheta(true) and Ampulheta(false) bracket the open, including the progress phase.
    Ampulheta(true);
    setWindowTitle(QStringLiteral("Visualizar Arquivo: ") + FTxt);

    // A large file shows a progress window, counted in megabytes, with Cancelar.
    constexpr qint64 MB = 1024 * 1024;
    std::unique_ptr<TClaGauge> gauge;
    qint64 contados = 0;
    QElapsedTimer relogio;
    relogio.start();
    // Called by the loader with bytes read and total; returning false asks it to stop. The gauge
    // appears only when the open is unfinished and has run EsperaProgressoMs; its step count is
    // the total in megabytes rounded up, so 2.5 MB gives 3 steps.
    auto progresso = [&](qint64 lidos, qint64 total) {
        if (!gauge && lidos < total && relogio.elapsed() >= EsperaProgressoMs)
            gauge = std::make_unique<TClaGauge>((total + MB - 1) / MB, QStringLiteral("Visualizar Arquivo Texto"),
                                                QStringLiteral("Abrindo ") + QFileInfo(FTxt).fileName() +
                                                    QStringLiteral(" ..."));
        if (!gauge)
            return true;
        // Advances by the whole megabytes crossed since the last call: at 3.2 MB after a call at
        // 1.9 MB, feitos is 3 and contados 1, so the gauge moves 2.
        const qint64 feitos = lidos / MB;
        gauge->Atualiza(int(feitos - contados));
        contados = feitos;
        return !gauge->IsCancelado();
    };
    FAberto = Viewer->Abre(FTxt, progresso);
    // The progress window closes before any error message shows.
    gauge.reset();
    Ampulheta(false);
    if (!FAberto) {
        // An empty error with an existing file is taken as a stop without an error, and no message
        // is shown.
        if (!Viewer->Arquivo().Erro().isEmpty() || !QFileInfo(FTxt).isFile())
            MsgErro(QStringLiteral("Erro abrindo o arquivo: ") + FTxt + QStringLiteral("\r") +
                    Viewer->Arquivo().Erro());
        return false;
    }
    // The same monospaced font as graphic printing, so printed and shown columns match at the
    // start.
    QFont fonte(QStringLiteral("Courier New"), 10);
    fonte.setStyleHint(QFont::TypeWriter);
    Viewer->setFont(fonte);
    QPalette paleta = Viewer->palette();
    // Text takes the window's text colour, and paintEvent draws lines with WindowText.
    paleta.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    Viewer->setPalette(paleta);
    // Refreshes the find states now that the file has lines.
    MenuItemLocalizarClick();
    return true;
}

void TFormViewText::MostraStatus()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const auto caret = Viewer->Caret();
    FStatus->setText(QStringLiteral("Linha: ") + br.toString(qlonglong(caret.Linha + 1)) +
                     QStringLiteral("  Coluna: ") + QString::number(caret.Coluna + 1));
}

// Also called after opening and after each Localizar, so the states match the file and the last
// search text even while the menu is closed.
void TFormViewText::MenuItemLocalizarClick()
{
    const bool linhas = Viewer->Linhas() > 0;
    MenuItemFind->setEnabled(linhas);
    MenuItemGotoLine->setEnabled(linhas);
    MenuItemFindNext->setEnabled(linhas && !FindDlg->Texto().isEmpty());
}

bool TFormViewText::Procura(bool geral, bool paraTras)
{
    const QString texto = FindDlg->Texto();
    const TClaArquivoTexto& arq = Viewer->Arquivo();
    qint64 de;
    if (geral)
        de = paraTras ? arq.Tamanho() : 0;
    else
        de = arq.Deslocamento(paraTras ? Viewer->InicioSelecao() : Viewer->FimSelecao());
    Ampulheta(true);
    const qint64 achado = arq.Procura(texto, de, paraTras);
    Ampulheta(false);
    if (achado < 0)
        return false;
    const TVisorArquivo::TPos ini = arq.PosicaoDe(achado);
    // The match is selected on its own line, as many columns long as the search text.
    const TVisorArquivo::TPos fim{ini.Linha, ini.Coluna + texto.size()};
    // Going back puts the caret at the match start, and the next backward search begins from the
    // selection start.
    if (paraTras)
        Viewer->Seleciona(fim, ini);
    else
        Viewer->Seleciona(ini, fim);
    return true;
}

void TFormViewText::MenuItemFindClick()
{
    // The last text is preselected so typing replaces it.
    FindDlg->Edit1->selectAll();
    FindDlg->Edit1->setFocus();
    // A cancelled dialog or an empty text shows nothing; only a search that finds nothing is
    // reported.
    if (ExecutaModal(*FindDlg) == QDialog::Accepted && !FindDlg->Texto().isEmpty() &&
        !Procura(FindDlg->Geral(), FindDlg->ParaTras()))
        MsgInformacao(QStringLiteral("Texto '") + FindDlg->Texto() + QStringLiteral("' não encontrado."));
    MenuItemLocalizarClick();
}

void TFormViewText::MenuItemFindNextClick()
{
    // Always continues from the current selection, never from the whole file, in the direction
    // last chosen in the dialog.
    if (FindDlg->Texto().isEmpty())
        return;
    if (!Procura(false, FindDlg->ParaTras()))
        MsgInformacao(QStringLiteral("Texto '") + FindDlg->Texto() + QStringLiteral("' não encontrado"));
}

void TFormViewText::MenuItemGotoLineClick()
{
    const qint64 linhas = Viewer->Linhas();
    QString valor;
    if (!Interacao().PedeTexto(QStringLiteral("Vai para linha"),
                               QStringLiteral("Número da Linha (1 até ") + QString::number(linhas) +
                                   QStringLiteral(")"),
                               valor))
        return;
    bool ok = false;
    const qlonglong n = valor.trimmed().toLongLong(&ok);
    if (!ok || linhas == 0)
        return;
    // The typed 1-based number becomes the viewer's 0-based line, at column 0.
    Viewer->SetCaret({std::clamp<qint64>(n, 1, linhas) - 1, 0});
}

void TFormViewText::MenuItemZoominClick()
{
    QFont f = Viewer->font();
    // No upper bound here; zooming out stops at 1 point.
    f.setPointSize(f.pointSize() + 1);
    Viewer->setFont(f);
}

void TFormViewText::MenuItemZoomoutClick()
{
    QFont f = Viewer->font();
    if (f.pointSize() > 1) {
        f.setPointSize(f.pointSize() - 1);
        Viewer->setFont(f);
    }
}

void TFormViewText::MenuItemFontClick()
{
    QFontDialog dialogo(Viewer->font(), this);
    // Only monospaced fonts are offered, as the viewer lays text out in cells as wide as one
    // character.
    dialogo.setOption(QFontDialog::MonospacedFonts);
    if (ExecutaModal(dialogo) == QDialog::Accepted)
        Viewer->setFont(dialogo.currentFont());
}

void TFormViewText::MenuItemSalvarClick()
{
    const QString destino = Interacao().EscolheArquivo(
        TTipoArquivo::Salvar, QStringLiteral("Selecione o Arquivo Texto para Gravar"), QString(), FiltroTexto);
    if (destino.isEmpty())
        return;
    Ampulheta(true);
    // The copy is taken from the file on disk, not from the screen; without an open file ok is
    // false and the error message shows.
    const bool ok = FAberto && CopiaArquivo(FTxt, destino);
    Ampulheta(false);
    if (ok)
        Interacao().Mensagem(TTipoMensagem::Aviso, QStringLiteral("Aviso"),
                             QStringLiteral("Arquivo gravado com sucesso!\r\r") + destino);
    else
        MsgErro(QStringLiteral("Erro Salvando Arquivo: ") + destino + QStringLiteral("\r") +
                QStringLiteral("Verifique se há espaço suficiente em disco."));
}

// A printed line: at most 2048 characters; in a selection the first line has
// blanks before the start column and the last one ends at the end column.
QByteArray TFormViewText::LinhaImpressa(qint64 linha, bool selecao) const
{
    // Always read from column 0; the selection's columns are applied afterwards.
    QByteArray r = Viewer->Arquivo().LinhaBytes(linha, 0, MaxCaracteresLinha);
    if (!selecao)
        return r;
    const auto fim = Viewer->FimSelecao();
    const auto ini = Viewer->InicioSelecao();
    // Truncating before blanking keeps both steps right when the selection starts and ends on one
    // line: columns 3 to 10 give three blanks and then seven characters.
    if (linha == fim.Linha && fim.Coluna < r.size())
        r.truncate(fim.Coluna);
    if (linha == ini.Linha)
        for (qint64 i = 0; i < std::min<qint64>(ini.Coluna, r.size()); ++i)
            r[i] = ' ';
    return r;
}

void TFormViewText::MenuItemImprimirClick()
{
    if (!FAberto)
        return;
    // Nothing is printed when ExisteImpressoraPadrao reports false.
    if (!ExisteImpressoraPadrao())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FTxt);
    QPrintDialog dialogo(&printer, this);
    // Printing the selection is offered only when there is one, and page ranges are turned off, so
    // either the whole file or the selection prints.
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, Viewer->TemSelecao());
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (ExecutaModal(dialogo) != QDialog::Accepted)
        return;

    const bool selecao = Viewer->TemSelecao() && printer.printRange() == QPrinter::Selection;
    const qint64 primeira = selecao ? Viewer->InicioSelecao().Linha : 0;
    // An empty file gives ultima -1, so neither print loop runs.
    const qint64 ultima = selecao ? Viewer->FimSelecao().Linha : Viewer->Linhas() - 1;
    // Raw output goes only to a real printer the list marks as dot-matrix; printing to a file
    // always takes the graphic path.
    const bool matricial = printer.outputFileName().isEmpty() && Impressoras().Matricial(printer.printerName());
    if (matricial)
        ImprimeRaw(printer.printerName(), primeira, ultima, selecao);
    else
        ImprimeGrafico(printer, primeira, ultima, selecao);
}

void TFormViewText::ImprimeGrafico(QPrinter& printer, qint64 primeira, qint64 ultima, bool selecao)
{
    // One gauge step per line, checked for Cancelar before each line.
    TClaGauge gauge(ultima - primeira + 1, QString(), QStringLiteral("Imprimindo ..."));
    Ampulheta(true);
    // A fixed 600 dpi makes Margem of 200 units a third of an inch from the top and left.
    printer.setResolution(600);
    QPainter p;
    if (!p.begin(&printer)) {
        Ampulheta(false);
        MsgErro(QStringLiteral("Erro iniciando a impressão em ") +
                (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
        return;
    }
    p.setFont(FonteImpressao());
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const int altura = fm.height();
    // The page height in device units; a line whose bottom passes it moves to the next page.
    const int fundo = printer.height();
    int y = Margem;
    bool cancelado = false;
    for (qint64 i = primeira; i <= ultima; ++i) {
        gauge.Atualiza(1);
        if (gauge.IsCancelado()) {
            cancelado = true;
            break;
        }
        const QByteArray linha = LinhaImpressa(i, selecao);
        if (QuebraPagina(linha)) {
            printer.newPage();
            y = Margem;
            continue;
        }
        // a line that would run past the paper goes to a new page
        if (y + altura > fundo && y > Margem) {
            printer.newPage();
            y = Margem;
        }
        QString texto = TClaArquivoTexto::Decodifica(linha);
        // Tabs become eight blanks, not tab stops, and other control characters one blank each.
        texto.replace(u'\t', QStringLiteral("        "));
        for (QChar& c : texto)
            if (c.unicode() < 0x20)
                c = u' ';
        p.drawText(Margem, y + fm.ascent(), texto);
        y += altura;
    }
    // A cancelled run is aborted before the painter ends, so the partial job is not finished
    // normally.
    if (cancelado)
        printer.abort();
    p.end();
    Ampulheta(false);
}

void TFormViewText::ImprimeRaw(const QString& impressora, qint64 primeira, qint64 ultima, bool selecao)
{
    auto erro = [&](const QString& detalhe) {
        MsgErro(QStringLiteral("Erro imprimindo em ") + impressora +
                (detalhe.isEmpty() ? QString() : QStringLiteral("\r") + detalhe));
    };
    // Each failure after IniciaDocumento ends or cancels the document it started before reporting.
    std::unique_ptr<ITrabalhoRaw> trabalho = Impressoras().AbreImpressora(impressora);
    if (!trabalho) {
        erro(QString());
        return;
    }
    if (!trabalho->IniciaDocumento(QStringLiteral("Document"))) {
        erro(trabalho->Erro());
        return;
    }
    if (!trabalho->IniciaPagina()) {
        // The error text is read before ending the document, then reported.
        const QString motivo = trabalho->Erro();
        trabalho->TerminaDocumento();
        erro(motivo);
        return;
    }
    TClaGauge gauge(ultima - primeira + 1, QString(), QStringLiteral("Imprimindo ..."));
    Ampulheta(true);
    // reset, cancel line, quality mode 0, normal width
    QByteArray dados("\x1B\x40\x18\x1B\x78\x00\x12", 7);
    bool ok = true;
    // Bytes are gathered and sent in chunks of at least 64 KB; a failed write ends the loop.
    for (qint64 i = primeira; i <= ultima && ok; ++i) {
        gauge.Atualiza(1);
        if (gauge.IsCancelado())
            break;
        const QByteArray linha = LinhaImpressa(i, selecao);
        if (QuebraPagina(linha))
            dados += '\x0C';
        else
            dados += linha + "\n\r";
        if (dados.size() >= 64 * 1024) {
            ok = trabalho->Escreve(dados);
            dados.clear();
        }
    }
    // The remaining bytes are sent unless a write failed or the user cancelled.
    if (ok && !gauge.IsCancelado() && !dados.isEmpty())
        ok = trabalho->Escreve(dados);
    Ampulheta(false);
    // Failure or Cancelar cancels the job; only a write failure is reported, a cancel stays
    // silent.
    if (!ok || gauge.IsCancelado()) {
        const QString motivo = trabalho->Erro();
        trabalho->Cancela();
        if (!ok)
            erro(motivo);
        return;
    }
    trabalho->TerminaPagina();
    if (!trabalho->TerminaDocumento())
        erro(trabalho->Erro());
}

void VisualizaArquivoTexto(const QString& FileName)
{
    // A missing file is reported here and no window is made.
    if (!QFileInfo(FileName).isFile()) {
        MsgInformacao(QStringLiteral("Arquivo ") + FileName + QStringLiteral(" não encontrado!"));
        return;
    }
    TFormViewText form;
    // Set directly, so the file opens on the first activation, after the window has painted.
    form.FTxt = FileName;
    ExecutaModal(form);
}
