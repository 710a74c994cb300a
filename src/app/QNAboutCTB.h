#pragma once
#include "QNForm.h"

class QLabel;

// "Sobre": title, maker, module and version.
class TFormAboutCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormAboutCTB(QWidget* parent = nullptr);
    QLabel* LabelVersao;
};
