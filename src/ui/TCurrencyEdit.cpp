/*
 * Number field whose text switches between a formatted form without focus and a plain form while
 * edited, with Value reading the number back from whatever text is shown. Mostra writes the text
 * and keeps it in FTextoValor, so Value returns the stored FValor while the text is untouched and
 * parses the text once it differs. Every keystroke passes through the validator below, which
 * checks it against the field's decimal places and maximum.
 */
#include "TCurrencyEdit.h"

#include "QNSysUtils.h"

#include <QApplication>
#include <QFocusEvent>
#include <QValidator>

namespace {

class TValidadorNumero : public QValidator {
public:
    TValidadorNumero(const TCurrencyEdit* edit) : QValidator(const_cast<TCurrencyEdit*>(edit)), FEdit(edit) {}

    State validate(QString& texto, int&) const override
    {
        // A typed point becomes the comma, so either key gives the decimal separator.
        texto.replace(u'.', u',');
        int virgulas = 0, decimais = 0;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if (c == u'-' && i == 0)
                continue;
            if (c == u',') {
                if (++virgulas > 1 || FEdit->DecimalPlaces() == 0)
                    return Invalid;
                continue;
            }
            // isDigit also accepts digits of other scripts; the code-point test keeps only ASCII 0
            // to 9.
            if (!c.isDigit() || c.unicode() > '9')
                return Invalid;
            // Counts digits after the comma: with 2 decimal places, "1,234" is refused at its
            // third decimal.
            if (virgulas && ++decimais > FEdit->DecimalPlaces())
                return Invalid;
        }
        double valor = 0;
        // Text that does not parse yet, such as "" or "-", passes; only a parsed number above a
        // positive maximum is refused.
        if (FEdit->MaxValue() > 0 && TryStrToFloat(texto, valor, u',') && valor > FEdit->MaxValue())
            return Invalid;
        return Acceptable;
    }

private:
    const TCurrencyEdit* FEdit;
};

}  // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TValidadorNumero(this));
    Mostra();
}

double TCurrencyEdit::Value() const
{
    const QString t = text();
    // Untouched text returns the stored number exactly, with nothing lost to the rounding of the
    // display format.
    if (t == FTextoValor)
        return FValor;
    // typed (a point typed became the comma) or formatted: the thousands
    // separators left out
    QString numero = Trim(t);
    numero.remove(FormatSettings.ThousandSeparator);
    double valor = 0;
    // Empty text, a lone "-" or text that does not parse give 0.
    if (numero.isEmpty() || numero == QLatin1String("-") || !TryStrToFloat(numero, valor, u','))
        return 0;
    return valor;
}

void TCurrencyEdit::SetValue(double valor)
{
    FValor = valor;
    Mostra();
}

void TCurrencyEdit::SetDecimalPlaces(int decimais)
{
    // The current text is read into FValor first, so a number typed but not yet stored survives
    // the redisplay.
    FValor = Value();
    FDecimais = decimais;
    Mostra();
}

void TCurrencyEdit::SetDisplayFormat(const QString& formato)
{
    FValor = Value();
    FFormato = formato;
    Mostra();
}

void TCurrencyEdit::SetMaxValue(double maximo) { FMaximo = maximo; }

QString TCurrencyEdit::TextoEdicao() const
{
    // The edit form has no thousands separators: with 3 decimals the format is "0.000".
    return FormatFloat(FDecimais > 0 ? QStringLiteral("0.") + QString(FDecimais, u'0') : QStringLiteral("0"), FValor);
}

void TCurrencyEdit::Mostra()
{
    // With no display format set, ",0." plus one zero per decimal place groups the thousands.
    const QString formato = FFormato.isEmpty() ? QStringLiteral(",0.") + QString(FDecimais, u'0') : FFormato;
    FTextoValor = FEditando ? TextoEdicao() : FormatFloat(formato, FValor);
    setText(FTextoValor);
}

void TCurrencyEdit::focusInEvent(QFocusEvent* evento)
{
    // A focus-in while already editing leaves the text and the user's selection alone.
    if (!FEditando) {
        FValor = Value();
        FEditando = true;
        Mostra();
        selectAll();
    }
    QLineEdit::focusInEvent(evento);
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    // a popup of the field's own leaves it the focus widget
    if (FEditando && QApplication::focusWidget() != this) {
        FValor = Value();
        FEditando = false;
        Mostra();
    }
}
