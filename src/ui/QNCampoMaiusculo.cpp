/*
 * Sets the field's length and rewrites each user edit in upper case, keeping the cursor where it
 * was.
 */
#include "QNCampoMaiusculo.h"

#include <QLineEdit>

void CampoMaiusculo(QLineEdit* edit, int tamanho)
{
    edit->setMaxLength(tamanho);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        // textEdited is not emitted by setText, so the rewrite does not trigger itself.
        if (maiusculo == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    });
}
