#pragma once
// Window of the movement import: the file, the option to purge the file's
// invoice months first, the file's header, a look at the file and OK, which
// runs the import (QNImpCTB) with its progress windows and report preview.

#include "QNForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

class TFormImportarCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormImportarCTB(QWidget* parent = nullptr);

    QLabel* Label3;
    QLineEdit* FilenameEdit;
    QToolButton* FilenameEditBotao;
    QCheckBox* CheckBoxExcluir;
    QLabel* LabelHeader;
    QPushButton* ButtonVisualizar;
    QPushButton* ButtonOK;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar1;

    void FilenameEditExit();
    void FilenameEditEscolhe();
    void ButtonVisualizarClick();
    void ButtonOKClick();
    void ButtonFecharClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
