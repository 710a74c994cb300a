#pragma once
// Number field of the entry forms: shows its value through the display format
// ("##,#0.000" gives 1.234,500) while it has no focus, and the plain number
// while it is edited (1234,5). It takes digits, one decimal comma (a point
// typed becomes the comma), at most DecimalPlaces decimals and, when
// MaxValue is set, no number above it.
//
// The value is always the one the text shows, whatever the state and however
// the focus came or went: the text is read whenever the value is asked for.
// Any focus that reaches the field (mouse, Tab, Enter, set by the program,
// window activation, a popup closing) starts the edit with the whole number
// selected; any focus that leaves it ends the edit, except a popup of the
// field's own (its context menu), during which it stays the focus widget.

#include <QLineEdit>

class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    // The number the text shows; 0 when empty.
    double Value() const;
    void SetValue(double valor);

    int DecimalPlaces() const { return FDecimais; }
    void SetDecimalPlaces(int decimais);
    const QString& DisplayFormat() const { return FFormato; }
    void SetDisplayFormat(const QString& formato);
    double MaxValue() const { return FMaximo; }
    void SetMaxValue(double maximo);  // 0: no limit

    // The plain number is on screen for typing.
    bool Editando() const { return FEditando; }

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    // Puts the value on screen, plain while edited, formatted otherwise.
    void Mostra();
    QString TextoEdicao() const;

    double FValor = 0;
    QString FTextoValor;  // the text FValor was last shown as
    int FDecimais = 2;
    double FMaximo = 0;
    QString FFormato;
    bool FEditando = false;
};
