#pragma once
// The period field of the windows: "99/9999" typed as mm/yyyy, read as
// mmyyyy.

#include <QString>

class QLineEdit;
class QWidget;

// The field, named MaskEditMesAno, wide enough for the mask.
QLineEdit* CriaMaskEditMesAno(QWidget* parent);
// The text without the "/" and the blanks of the mask: mmyyyy when complete.
QString TextoMesAno(const QLineEdit* edit);
// The hint of the period fields.
QString DicaMesAno();
