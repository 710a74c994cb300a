#pragma once
// Number field of the entry forms: shows its value through the display format
// ("##,#0.000" gives 1.234,500) while it has no focus, and the plain number
// while it is edited (1234,5). It takes digits, one decimal comma (a point
// typed becomes the comma), at most DecimalPlaces decimals and, when
// MaxValue is set, no number above it.

#include <QLineEdit>

class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    // The number shown, or the one being typed; 0 when empty.
    double Value() const;
    void SetValue(double valor);

    int DecimalPlaces() const { return FDecimais; }
    void SetDecimalPlaces(int decimais);
    const QString& DisplayFormat() const { return FFormato; }
    void SetDisplayFormat(const QString& formato);
    double MaxValue() const { return FMaximo; }
    void SetMaxValue(double maximo);  // 0: no limit

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void Mostra();
    QString TextoEdicao() const;

    double FValor = 0;
    int FDecimais = 2;
    double FMaximo = 0;
    QString FFormato;
    bool FEditando = false;
};
