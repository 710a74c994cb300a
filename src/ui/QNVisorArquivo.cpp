/*
 * Draws a text file as a grid of fixed-width cells in a scroll area, reading only the lines on
 * screen from its TClaArquivoTexto. The vertical scroll value is the top line and the horizontal
 * one the left column, and AtualizaBarras keeps their ranges in step with the file, the viewport
 * and the font. The caret and the anchor are line and column positions, equal when nothing is
 * selected; caret moves go through Ajusta and SetCaret, which scroll the caret into view, repaint
 * and emit PosicaoMudou. Keys and the mouse drive SetCaret, and Shift or a drag keeps the anchor
 * so the selection extends.
 */
#include "QNVisorArquivo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// Scroll bars take int: a value past INT_MAX becomes INT_MAX and a negative one 0.
int ParaInt(qint64 v) { return int(std::clamp<qint64>(v, 0, INT_MAX)); }

// Control characters (tab, form feed...) take one blank cell on screen.
QString ParaTela(QString s)
{
    for (QChar& c : s)
        if (c.unicode() < 0x20)
            c = u' ';
    return s;
}

} // namespace

TVisorArquivo::TVisorArquivo(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent fills the whole viewport with the Base colour itself.
    viewport()->setAutoFillBackground(false);
    AtualizaBarras();
}

bool TVisorArquivo::Abre(const QString& nome, const TClaArquivoTexto::TProgresso& progresso)
{
    const bool ok = FArquivo.Abre(nome, progresso);
    // Position and scrolling reset even when the open fails, and PosicaoMudou fires either way so
    // the status line refreshes.
    FCaret = FAncora = TPos{};
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    AtualizaBarras();
    viewport()->update();
    emit PosicaoMudou();
    return ok;
}

void TVisorArquivo::Fecha()
{
    FArquivo.Fecha();
    FCaret = FAncora = TPos{};
    AtualizaBarras();
    viewport()->update();
}

// At least 1, so the divisions by line height or cell width elsewhere never divide by zero.
int TVisorArquivo::AlturaLinha() const { return std::max(1, fontMetrics().height()); }

int TVisorArquivo::LarguraCaractere() const
{
    // The cell width is that of 'X'; with a monospaced font every character fills one cell.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('X')));
}

int TVisorArquivo::LinhasVisiveis() const { return std::max(1, viewport()->height() / AlturaLinha()); }

int TVisorArquivo::ColunasVisiveis() const { return std::max(1, viewport()->width() / LarguraCaractere()); }

qint64 TVisorArquivo::PrimeiraLinha() const { return verticalScrollBar()->value(); }

void TVisorArquivo::AtualizaBarras()
{
    const int linhas = LinhasVisiveis();
    // The range ends where the last line sits at the bottom: 100 lines with 30 visible give 0 to
    // 70, and a file shorter than the window gives 0 to 0. The horizontal range allows one column
    // past the longest line, for the caret after its last character.
    verticalScrollBar()->setRange(0, ParaInt(FArquivo.Linhas() - linhas));
    verticalScrollBar()->setPageStep(linhas);
    verticalScrollBar()->setSingleStep(1);
    const int colunas = ColunasVisiveis();
    horizontalScrollBar()->setRange(0, ParaInt(FArquivo.MaiorLinha() + 1 - colunas));
    horizontalScrollBar()->setPageStep(colunas);
    horizontalScrollBar()->setSingleStep(1);
}

TVisorArquivo::TPos TVisorArquivo::Ajusta(TPos pos) const
{
    // In an empty file every position becomes 0,0; otherwise the column may equal the line length,
    // the spot after the last character.
    if (FArquivo.Linhas() == 0)
        return {};
    pos.Linha = std::clamp<qint64>(pos.Linha, 0, FArquivo.Linhas() - 1);
    pos.Coluna = std::clamp<qint64>(pos.Coluna, 0, FArquivo.TamanhoLinha(pos.Linha));
    return pos;
}

void TVisorArquivo::SetCaret(const TPos& pos, bool estende)
{
    FCaret = Ajusta(pos);
    // Without estende the anchor follows the caret and any selection collapses.
    if (!estende)
        FAncora = FCaret;
    GaranteVisivel();
    viewport()->update();
    emit PosicaoMudou();
}

void TVisorArquivo::Seleciona(const TPos& ancora, const TPos& caret)
{
    // The anchor is clamped first, then the caret moves with the anchor kept.
    FAncora = Ajusta(ancora);
    SetCaret(caret, true);
}

void TVisorArquivo::GaranteVisivel()
{
    const qint64 topo = verticalScrollBar()->value();
    const int linhas = LinhasVisiveis();
    if (FCaret.Linha < topo)
        verticalScrollBar()->setValue(ParaInt(FCaret.Linha));
    else if (FCaret.Linha >= topo + linhas)
        verticalScrollBar()->setValue(ParaInt(FCaret.Linha - linhas + 1));
    const qint64 esquerda = horizontalScrollBar()->value();
    const int colunas = ColunasVisiveis();
    if (FCaret.Coluna < esquerda)
        horizontalScrollBar()->setValue(ParaInt(FCaret.Coluna));
    else if (FCaret.Coluna >= esquerda + colunas)
        horizontalScrollBar()->setValue(ParaInt(FCaret.Coluna - colunas + 1));
}

TVisorArquivo::TPos TVisorArquivo::PosicaoNoPonto(const QPoint& ponto) const
{
    const int lh = AlturaLinha();
    const int cw = LarguraCaractere();
    // A point above the viewport picks the line before the top, so dragging upward scrolls up;
    // adding half a cell puts a click on the right half of a character after it.
    const qint64 linha = verticalScrollBar()->value() + (ponto.y() < 0 ? -1 : ponto.y() / lh);
    const qint64 coluna = horizontalScrollBar()->value() + (ponto.x() < 0 ? 0 : (ponto.x() + cw / 2) / cw);
    return Ajusta({linha, coluna});
}

void TVisorArquivo::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    const int lh = AlturaLinha();
    const int cw = LarguraCaractere();
    const int ascendente = fontMetrics().ascent();
    const qint64 topo = verticalScrollBar()->value();
    const qint64 esquerda = horizontalScrollBar()->value();
    // Two columns past the visible count are read, so a cell cut by the right edge is still drawn.
    const int colunas = ColunasVisiveis() + 2;
    const TPos ini = InicioSelecao();
    const TPos fim = FimSelecao();
    const bool selecao = TemSelecao();

    for (int r = 0; r * lh < viewport()->height(); ++r) {
        const qint64 linha = topo + r;
        if (linha >= FArquivo.Linhas())
            break;
        const int y = r * lh;
        const QString texto = ParaTela(FArquivo.Linha(linha, esquerda, colunas));
        p.setPen(pal.color(QPalette::WindowText));
        // The visible text is drawn once, and any selected part is painted again on top in the
        // highlight colours.
        p.drawText(0, y + ascendente, texto);
        if (selecao && linha >= ini.Linha && linha <= fim.Linha) {
            // a selected line break shows as one more cell
            qint64 a = linha == ini.Linha ? ini.Coluna : 0;
            qint64 b = linha == fim.Linha ? fim.Coluna : FArquivo.TamanhoLinha(linha) + 1;
            // Columns are shifted into the scrolled view: a selection from column 5 with the view
            // starting at column 8 begins at cell 0.
            a = std::max(a, esquerda) - esquerda;
            b = std::min<qint64>(b - esquerda, colunas);
            if (b > a) {
                const QRect faixa(int(a) * cw, y, int(b - a) * cw, lh);
                p.fillRect(faixa, pal.color(QPalette::Highlight));
                p.setPen(pal.color(QPalette::HighlightedText));
                p.drawText(int(a) * cw, y + ascendente, texto.mid(a, b - a));
            }
        }
    }
    // The caret shows while focused, or always in an empty file, as a 2-pixel bar drawn only when
    // it lies inside the viewport.
    if (hasFocus() || FArquivo.Linhas() == 0) {
        const qint64 x = (FCaret.Coluna - esquerda) * cw;
        const qint64 y = (FCaret.Linha - topo) * lh;
        if (x >= 0 && x < viewport()->width() && y >= 0 && y < viewport()->height())
            p.fillRect(QRect(int(x), int(y), 2, lh), pal.color(QPalette::WindowText));
    }
}

void TVisorArquivo::keyPressEvent(QKeyEvent* evento)
{
    const bool estende = evento->modifiers() & Qt::ShiftModifier;
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    TPos pos = FCaret;
    switch (evento->key()) {
    case Qt::Key_Up:
        // Up and Down keep the column; Ajusta later clamps it to the new line's length.
        --pos.Linha;
        break;
    case Qt::Key_Down:
        ++pos.Linha;
        break;
    case Qt::Key_Left:
        // At column 0 Left wraps to the end of the previous line, and Right at a line's end wraps
        // to the start of the next.
        if (pos.Coluna > 0)
            --pos.Coluna;
        else if (pos.Linha > 0)
            pos = {pos.Linha - 1, FArquivo.TamanhoLinha(pos.Linha - 1)};
        break;
    case Qt::Key_Right:
        if (pos.Coluna < FArquivo.TamanhoLinha(pos.Linha))
            ++pos.Coluna;
        else if (pos.Linha + 1 < FArquivo.Linhas())
            pos = {pos.Linha + 1, 0};
        break;
    case Qt::Key_PageUp:
        // Caret and view move by a page together, so the caret keeps its row on screen.
        pos.Linha -= LinhasVisiveis();
        verticalScrollBar()->setValue(ParaInt(verticalScrollBar()->value() - LinhasVisiveis()));
        break;
    case Qt::Key_PageDown:
        pos.Linha += LinhasVisiveis();
        verticalScrollBar()->setValue(ParaInt(verticalScrollBar()->value() + LinhasVisiveis()));
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the file's start; Ctrl+End, below, to the end of its last line.
        pos = ctrl ? TPos{} : TPos{pos.Linha, 0};
        break;
    case Qt::Key_End:
        if (ctrl)
            pos.Linha = FArquivo.Linhas() - 1;
        pos.Coluna = FArquivo.TamanhoLinha(pos.Linha);
        break;
    default:
        // Other keys go to the base class without moving the caret.
        QAbstractScrollArea::keyPressEvent(evento);
        return;
    }
    if (pos.Linha < 0)
        pos.Linha = 0;
    // a column past a shorter line stays at that line's end
    pos = Ajusta(pos);
    SetCaret(pos, estende);
    evento->accept();
}

void TVisorArquivo::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        SetCaret(PosicaoNoPonto(evento->position().toPoint()),
                 evento->modifiers() & Qt::ShiftModifier);
    else
        QAbstractScrollArea::mousePressEvent(evento);
}

void TVisorArquivo::mouseMoveEvent(QMouseEvent* evento)
{
    // A drag with the left button held keeps the anchor and extends the selection.
    if (evento->buttons() & Qt::LeftButton)
        SetCaret(PosicaoNoPonto(evento->position().toPoint()), true);
}

void TVisorArquivo::mouseReleaseEvent(QMouseEvent* evento) { evento->accept(); }

void TVisorArquivo::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    // A new size changes the visible rows and columns, so the scroll ranges are recomputed.
    AtualizaBarras();
}

void TVisorArquivo::changeEvent(QEvent* evento)
{
    QAbstractScrollArea::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) {
        // The viewport paints with its own font, so the new font is copied to it; ranges depend on
        // the cell size.
        viewport()->setFont(font());
        AtualizaBarras();
        viewport()->update();
    }
}

void TVisorArquivo::focusInEvent(QFocusEvent* evento)
{
    QAbstractScrollArea::focusInEvent(evento);
    // Repaints so the caret appears when focus arrives; focusOutEvent repaints to hide it.
    viewport()->update();
}

void TVisorArquivo::focusOutEvent(QFocusEvent* evento)
{
    QAbstractScrollArea::focusOutEvent(evento);
    viewport()->update();
}
