#include "TMaskEdit.h"

#include <QValidator>

namespace {

// Typed text into a letter case.
class TValidadorCaixa : public QValidator {
public:
    TValidadorCaixa(TEditCharCase caixa, QObject* parent) : QValidator(parent), FCaixa(caixa) {}
    State validate(QString& texto, int&) const override
    {
        texto = FCaixa == TEditCharCase::ecUpperCase ? texto.toUpper() : texto.toLower();
        return Acceptable;
    }

private:
    TEditCharCase FCaixa;
};

bool EntradaQt(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb").contains(c); }

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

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
            if (EntradaQt(c) || QStringLiteral("<>![]{}\\").contains(c))
                qt += u'\\';
            qt += c;
        }
    }
    const QString branco = partes.value(2);
    return qt + u';' + (branco.isEmpty() ? QChar(u'_') : branco[0]);
}

void TMaskEdit::SetEditMask(const QString& mascara)
{
    const QString valor = Texto();
    FMascara = mascara;
    const QStringList partes = mascara.split(u';');
    FSemLiterais = partes.value(1) == u"0";
    FBranco = partes.value(2).isEmpty() ? QChar(u'_') : partes.value(2)[0];
    const QString qt = MascaraQt(mascara);
    FPosicoes.clear();
    const QString corpo = qt.left(qt.lastIndexOf(u';'));
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        if (c == u'\\') {
            ++i;
            FPosicoes.append(false);
        } else if (c != u'<' && c != u'>' && c != u'!') {
            FPosicoes.append(EntradaQt(c));
        }
    }
    setInputMask(qt);
    SetTexto(valor);
}

void TMaskEdit::SetCharCase(TEditCharCase caixa)
{
    FCaixa = caixa;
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
    for (qsizetype i = 0; i < mostrado.size() && i < FPosicoes.size(); ++i)
        if (FPosicoes[i] && mostrado[i] != FBranco)
            valor += mostrado[i];
    return valor;
}

void TMaskEdit::SetTexto(const QString& valor)
{
    switch (FCaixa) {
    case TEditCharCase::ecUpperCase: setText(valor.toUpper()); break;
    case TEditCharCase::ecLowerCase: setText(valor.toLower()); break;
    default: setText(valor);
    }
}
