#pragma once
// The windows of the text reports: a fixed dialog with the report's filters,
// OK and Cancelar, and an empty status bar. OK checks the filters and runs
// the report (ExecutaRelTexto: empty message, progress with Cancelar,
// preview); the window closes after a printed report, except the invoice
// windows (TFormRelNF.h), and stays open after an empty selection or a
// cancel, so that the user can try again.
//
// Members of this file:
//
// | form                 | caption                                                      | filters         |
// |----------------------|--------------------------------------------------------------|-----------------|
// | TFormRelOCA5         | Relatório Operações Realizadas por Clientes -  Anexo V       | period, checked |
// | TFormRelOCA3         | Relatório Operações Realizadas por Clientes - Anexo III      | period, checked |
// | TFormRelOCA3M        | Relatório Operações Realizadas por Clientes - Anexo III-M    | period, checked |
// | TFormRelQ5A3         | Relatório - Quadro 5 Anexo III                               | period, checked |
// | TFormRelQ4A11        | Relatório - Quadro 4 Anexo XI                                | period, checked |
// | TFormRelQ3A11A       | Relatório - Quadro 3 Anexo 11A                               | period, checked |
// | TFormRelVarEstoque   | Variação de Estoques                                         | period          |
// | TFormRelForCli       | Relatório Cliente / Fornecedor                               | none            |
// | TFormRelEstoque      | Estoques                                                     | dates, supplier |
// | TFormRelGNRE         | G N R E                                                      | dates           |
//
// A checked period is tested when the focus leaves it (unless it goes to
// Cancelar): a refused one shows why and keeps the focus. The window opens
// in its first filter; Tab goes from the last filter to OK and Cancelar.

#include "QNCampoMesAno.h"
#include "QNForm.h"
#include "QNRelTexto.h"

#include <functional>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TDateEdit;

class TFormRelTexto : public TFormBase {
    Q_OBJECT
public:
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    TFormRelTexto(const QString& caption, QWidget* parent);
    // The report of the filters; false, after its message, stops OK.
    virtual bool Relatorio(TDefRelTexto& def) = 0;
    // The window stays open after a printed report.
    virtual bool FicaAberto() const { return false; }
    // The window closes after a report cancelled in its progress window.
    virtual bool FechaAoCancelar() const { return false; }
    void showEvent(QShowEvent* evento) override;

    QFormLayout* Filtros;  // one row per label and filter

private:
    bool FFocoInicial = false;
};

// ---------------------------------------------------------------- one period

struct TDefFormRelMesAno {
    QString Caption;
    bool Verifica;  // the period is checked on leaving it
    std::function<TDefRelTexto(const QString& mesAno)> Relatorio;
};

class TFormRelMesAno : public TFormRelTexto {
    Q_OBJECT
public:
    QLineEdit* MaskEditMesAno;

protected:
    TFormRelMesAno(const TDefFormRelMesAno& def, QWidget* parent);
    bool Relatorio(TDefRelTexto& def) override;

private:
    const TDefFormRelMesAno& FDef;
};

class TFormRelOCA5 : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelOCA5(QWidget* parent = nullptr);
};

class TFormRelOCA3 : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelOCA3(QWidget* parent = nullptr);
};

class TFormRelOCA3M : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelOCA3M(QWidget* parent = nullptr);
};

class TFormRelQ5A3 : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelQ5A3(QWidget* parent = nullptr);
};

class TFormRelQ4A11 : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelQ4A11(QWidget* parent = nullptr);
};

class TFormRelQ3A11A : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelQ3A11A(QWidget* parent = nullptr);

protected:
    bool FechaAoCancelar() const override { return true; }
};

class TFormRelVarEstoque : public TFormRelMesAno {
    Q_OBJECT
public:
    explicit TFormRelVarEstoque(QWidget* parent = nullptr);
};

// ---------------------------------------------------------------- the register

class TFormRelForCli : public TFormRelTexto {
    Q_OBJECT
public:
    explicit TFormRelForCli(QWidget* parent = nullptr);

protected:
    bool Relatorio(TDefRelTexto& def) override;
};

// ---------------------------------------------------------------- a date range

class TFormRelDatas : public TFormRelTexto {
    Q_OBJECT
public:
    TDateEdit* DateEditInic;
    TDateEdit* DateEditFim;

protected:
    TFormRelDatas(const QString& caption, QWidget* parent);
    // The two dates; "Data inicial requerida!" or "Data final requerida!" and
    // the focus in the field when one is no date.
    bool Datas(QDate& inicio, QDate& fim);
};

class TFormRelEstoque : public TFormRelDatas {
    Q_OBJECT
public:
    explicit TFormRelEstoque(QWidget* parent = nullptr);
    QCheckBox* CheckBoxByFornec;

protected:
    bool Relatorio(TDefRelTexto& def) override;
};

class TFormRelGNRE : public TFormRelDatas {
    Q_OBJECT
public:
    explicit TFormRelGNRE(QWidget* parent = nullptr);

protected:
    bool Relatorio(TDefRelTexto& def) override;
};
