#pragma once
// Text field with the program's edit masks ("mask;s;b", see QNMaskUtils.h)
// and a letter case. The mask is shown and enforced while typing; with
// s = "0" the value (Texto) is what was typed into the mask's positions,
// without its literals or blank positions.

#include <QLineEdit>

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Sets or (empty) removes the mask; the value stays as far as it fits.
    void SetEditMask(const QString& mascara);
    const QString& EditMask() const { return FMascara; }

    // Typed and assigned text goes into this letter case.
    void SetCharCase(TEditCharCase caixa);
    TEditCharCase CharCase() const { return FCaixa; }

    // The value: with a ";0" mask the characters in its positions, otherwise
    // the text as shown.
    QString Texto() const;
    // Puts the value into the field (in the field's letter case; with a
    // ";0" mask, its characters fill the mask's positions in order).
    void SetTexto(const QString& valor);

    // The Qt input mask of a program mask ("" for none).
    static QString MascaraQt(const QString& mascara);

private:
    QString FMascara;
    bool FSemLiterais = false;
    QList<bool> FPosicoes;  // per shown character: a position of the value
    QChar FBranco = u'_';
    TEditCharCase FCaixa = TEditCharCase::ecNormal;
};
