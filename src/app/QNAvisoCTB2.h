#pragma once
#include "QNForm.h"

class QPlainTextEdit;

// Notice to the users about the web platform and the registrations it needs.
class TFormAvisoCTB2 : public TFormBase {
    Q_OBJECT
public:
    explicit TFormAvisoCTB2(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
};
