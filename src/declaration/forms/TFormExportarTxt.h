#pragma once
// "Exportar Anexo III (Texto)" and "Exportar Anexo VIII (Texto)": the month,
// the name of the text file and OK, which runs the export (QNExpTxt.h) and
// shows the file written.

#include "QNExpTxt.h"
#include "QNForm.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

class TFormExportarTxt : public TFormBase {
    Q_OBJECT
public:
    ~TFormExportarTxt() override;

    QLineEdit* MaskEditMesAno;
    QLineEdit* FilenameEdit;
    QToolButton* FilenameEditBotao;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    // The month as mmyyyy.
    QString MesAno() const;
    // Leaving the month: ValidaMesAno, then the default file name when none.
    bool MaskEditMesAnoExit();
    // Leaving the file name: an existing file is overwritten only on Yes.
    bool FilenameEditExit();
    void FilenameEditEscolhe();
    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    using TCriaExportacao = std::function<std::unique_ptr<TClaExportaTxt>()>;
    // sufixo: the end of the default file name ("_A3.txt").
    TFormExportarTxt(const QString& caption, const QString& sufixo, TCriaExportacao cria, QWidget* parent);

private:
    QString FSufixo;
    TCriaExportacao FCria;
};

class TFormExportarA3 : public TFormExportarTxt {
    Q_OBJECT
public:
    explicit TFormExportarA3(QWidget* parent = nullptr);
};

class TFormExportarA8 : public TFormExportarTxt {
    Q_OBJECT
public:
    explicit TFormExportarA8(QWidget* parent = nullptr);
};
