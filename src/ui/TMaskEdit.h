#pragma once
// Text field with the program's edit masks ("mask;s;b", see QNMaskUtils.h)
// and a letter case. The mask is shown and enforced while typing; with
// s = "0" the value (Texto) is what was typed into the mask's positions,
// without its literals or blank positions.
//
// Every masked field of the program (a TMaskEdit, or a QLineEdit given its
// mask through AplicaMascaraQt) takes what is typed however the focus came to
// it: the focus reaching it from another control or with its window (a click,
// Tab, Enter, set by the program, the window's activation, a popup closing)
// selects its whole text, so that what is typed replaces it from the first
// position. A click in the field that has the focus puts the cursor where it
// falls, but never past the end of what is typed. The field's own context
// menu, or its window losing and regaining the activation, leaves the cursor
// and the selection as they were.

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
    // Per shown character of a Qt input mask: whether it is a position that
    // takes a character (not a literal).
    static QList<bool> PosicoesQt(const QString& mascaraQt);

private:
    QString FMascara;
    bool FSemLiterais = false;
    QList<bool> FPosicoes;  // per shown character: a position of the value
    QChar FBranco = u'_';
    TEditCharCase FCaixa = TEditCharCase::ecNormal;
};

// Gives a plain line edit a Qt input mask (empty: none) and the focus rules
// of the masked fields above.
void AplicaMascaraQt(QLineEdit* campo, const QString& mascaraQt);
