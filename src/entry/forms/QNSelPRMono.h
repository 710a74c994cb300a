#pragma once
// Product pickers of the monophasic invoices: the products of the register-45
// table (TFormSelPR45, 34 rows) or of the register-47 table (TFormSelPR47, 4
// rows), by ANP code. OK (also a double click or Enter) answers with the
// current row in VarGlobal.produto, .descricao and .unidade and
// VarGlobal.SelecionouProduto true; Cancelar empties them and answers false.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <array>
#include <memory>

class QPushButton;
class QStatusBar;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;

class TFormSelPRMono : public TFormBase {
    Q_OBJECT
public:
    ~TFormSelPRMono() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;
    TVirtualTable* VT() const { return FVT.get(); }

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    // linhas: code, abbreviation, description and unit of each product.
    TFormSelPRMono(const char* nome, const QString& titulo, const QList<std::array<QString, 4>>& linhas,
                   QWidget* parent);
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::unique_ptr<TVirtualTable> FVT;
    TClaDBGrid* FClaDBGrid;
    QList<std::array<QString, 4>> FLinhas;
    bool bFirst = true;
};

class TFormSelPR45 : public TFormSelPRMono {
    Q_OBJECT
public:
    explicit TFormSelPR45(QWidget* parent = nullptr);
};

class TFormSelPR47 : public TFormSelPRMono {
    Q_OBJECT
public:
    explicit TFormSelPR47(QWidget* parent = nullptr);
};
