/*
 * Turns edit masks written as "mask;literals;blank" into Qt input masks and adds focus and click
 * rules to masked line edits. MascaraQt translates the mask characters and PosicoesQt marks which
 * displayed positions take input; TMaskEdit keeps both so Texto can drop literals and blanks when
 * the mask asks. TFocoMascara, installed once per field through RegrasDeFoco, selects the whole
 * text when the field is entered by keyboard or by its first click, and keeps later clicks from
 * placing the cursor past what was typed.
 */
#include "TMaskEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QValidator>

#include <utility>

namespace {

// Typed text into a letter case.
class TValidadorCaixa : public QValidator {
public:
    TValidadorCaixa(TEditCharCase caixa, QObject* parent) : QValidator(parent), FCaixa(caixa) {}
    State validate(QString& texto, int&) const override
    {
        // Every edit is accepted once turned into the chosen case, so the case holds as each
        // character is typed.
        texto = FCaixa == TEditCharCase::ecUpperCase ? texto.toUpper() : texto.toLower();
        return Acceptable;
    }

private:
    TEditCharCase FCaixa;
};

bool EntradaQt(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb").contains(c); }

// Where what is typed into a masked field stops: the first position that
// takes a character after the last one that holds one.
int FimDoDigitado(const QLineEdit* campo)
{
    const QString mascara = campo->inputMask();
    const QList<bool> posicoes = TMaskEdit::PosicoesQt(mascara);
    // The mask's last character is taken as the blank, which holds for masks ending in ";" and a
    // blank, as MascaraQt builds them.
    const QChar branco = mascara.isEmpty() ? QChar(u' ') : mascara.back();
    const QString mostrado = campo->displayText();
    qsizetype fim = 0;
    for (qsizetype i = 0; i < mostrado.size() && i < posicoes.size(); ++i)
        if (posicoes[i] && mostrado[i] != branco)
            fim = i + 1;
    // Example with "99/99/9999;_" showing "12/__/____": the last filled input is at 1, so fim is
    // 2, then the "/" is skipped and 3 is returned.
    while (fim < posicoes.size() && !posicoes[fim])
        ++fim;
    return int(fim);
}

// The focus rules of a masked field (TMaskEdit.h), a child of the field.
class TFocoMascara : public QObject {
public:
    explicit TFocoMascara(QLineEdit* campo) : QObject(campo) { campo->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* campo = static_cast<QLineEdit*>(objeto);
        switch (evento->type()) {
        case QEvent::FocusIn:
            // the focus came from another control, or with a window in which
            // the program had put it on the field
            if (std::exchange(FComFoco, true) || campo->inputMask().isEmpty())
                break;
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason) {
                FPeloClique = true;  // once the click has put the cursor
                break;
            }
            // the field first (Tab puts the cursor at its first position)
            static_cast<QObject*>(campo)->event(evento);
            campo->selectAll();
            return true;
        case QEvent::FocusOut:
            // the window's focus went to another control; its own popups and
            // the window losing the activation leave it on the field
            if (campo->window()->focusWidget() != campo)
                FComFoco = FPeloClique = false;
            break;
        case QEvent::MouseButtonRelease:
            // A drag selection cancels the pending select-all, the first click after entering
            // selects everything, and later clicks past the typed text move the cursor back to its
            // end.
            if (campo->inputMask().isEmpty() || campo->hasSelectedText())
                FPeloClique = false;
            else if (std::exchange(FPeloClique, false))
                campo->selectAll();
            else if (campo->cursorPosition() > FimDoDigitado(campo))
                campo->setCursorPosition(FimDoDigitado(campo));
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool FComFoco = false;
    bool FPeloClique = false;
};

void RegrasDeFoco(QLineEdit* campo)
{
    // A second call finds the existing filter, so filters never stack on one field.
    for (const QObject* filho : campo->children())
        if (dynamic_cast<const TFocoMascara*>(filho))
            return;
    new TFocoMascara(campo);
}

} // namespace

void AplicaMascaraQt(QLineEdit* campo, const QString& mascaraQt)
{
    campo->setInputMask(mascaraQt);
    RegrasDeFoco(campo);
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) { RegrasDeFoco(this); }

QList<bool> TMaskEdit::PosicoesQt(const QString& mascaraQt)
{
    QList<bool> posicoes;
    const qsizetype separador = mascaraQt.lastIndexOf(u';');
    const QString corpo = separador < 0 ? mascaraQt : mascaraQt.left(separador);
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        // An escaped character is a literal taking one position; "<", ">" and "!" take none.
        if (c == u'\\') {
            ++i;
            posicoes.append(false);
        } else if (c != u'<' && c != u'>' && c != u'!') {
            posicoes.append(EntradaQt(c));
        }
    }
    return posicoes;
}

QString TMaskEdit::MascaraQt(const QString& mascara)
{
    const QStringList partes = mascara.split(u';');
    const QString m = partes.value(0);
    if (m.isEmpty())
        return {};
    QString qt;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        switch (c.unicode()) {
        // Digit classes swap between the two notations, L/l become A/a, A/a become N/n and C/c
        // become X/x.
        case u'0': qt += u'9'; break;  // required digit
        case u'9': qt += u'0'; break;  // optional digit
        case u'#': qt += u'#'; break;
        case u'L': qt += u'A'; break;
        case u'l': qt += u'a'; break;
        case u'A': qt += u'N'; break;
        case u'a': qt += u'n'; break;
        case u'C': qt += u'X'; break;
        case u'c': qt += u'x'; break;
        case u'>':
        case u'<': qt += c; break;
        case u'!': break;
        case u'_': qt += u' '; break;
        case u'\\':
            if (i + 1 < m.size()) {
                qt += u'\\';
                qt += m[++i];
            }
            break;
        default:
            // A literal Qt would read as a mask character is escaped, so "x" becomes "\x".
            if (EntradaQt(c) || QStringLiteral("<>![]{}\\").contains(c))
                qt += u'\\';
            qt += c;
        }
    }
    const QString branco = partes.value(2);
    // The blank defaults to "_": "00/00/0000;1;_" becomes "99/99/9999;_".
    return qt + u';' + (branco.isEmpty() ? QChar(u'_') : branco[0]);
}

void TMaskEdit::SetEditMask(const QString& mascara)
{
    // The value is read under the old mask and written back under the new one, so changing masks
    // keeps the text.
    const QString valor = Texto();
    FMascara = mascara;
    const QStringList partes = mascara.split(u';');
    // A second part of "0" keeps literals out of the value, so Texto returns only typed
    // characters.
    FSemLiterais = partes.value(1) == u"0";
    FBranco = partes.value(2).isEmpty() ? QChar(u'_') : partes.value(2)[0];
    const QString qt = MascaraQt(mascara);
    FPosicoes = PosicoesQt(qt);
    setInputMask(qt);
    SetTexto(valor);
}

void TMaskEdit::SetCharCase(TEditCharCase caixa)
{
    FCaixa = caixa;
    // The previous validator is deleted before being replaced, and ecNormal leaves none; the text
    // is rewritten so it takes the new case.
    delete validator();
    setValidator(caixa == TEditCharCase::ecNormal ? nullptr : new TValidadorCaixa(caixa, this));
    SetTexto(Texto());
}

QString TMaskEdit::Texto() const
{
    if (inputMask().isEmpty() || !FSemLiterais)
        return text();
    const QString mostrado = displayText();
    QString valor;
    // Only input positions holding a non-blank character are kept: "12/34/5678" shown gives
    // "12345678".
    for (qsizetype i = 0; i < mostrado.size() && i < FPosicoes.size(); ++i)
        if (FPosicoes[i] && mostrado[i] != FBranco)
            valor += mostrado[i];
    return valor;
}

void TMaskEdit::SetTexto(const QString& valor)
{
    // The case is applied here too because text set with setText does not pass through the
    // validator.
    switch (FCaixa) {
    case TEditCharCase::ecUpperCase: setText(valor.toUpper()); break;
    case TEditCharCase::ecLowerCase: setText(valor.toLower()); break;
    default: setText(valor);
    }
}
