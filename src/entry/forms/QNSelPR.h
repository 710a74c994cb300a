#pragma once
// Product picker of the register-40 entry: the products of the reference
// table TBPRDPV but GLN (22450), by description. OK (also a double click)
// answers with the current row in VarGlobal.produto, .descricao and .unidade
// and VarGlobal.SelecionouProduto true; Cancelar empties them and answers
// false.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class QStatusBar;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;

class TFormSelecionarPR : public TFormBase {
    Q_OBJECT
public:
    explicit TFormSelecionarPR(QWidget* parent = nullptr);
    ~TFormSelecionarPR() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;
    TVirtualTable* VT() const { return FVT.get(); }

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<TVirtualTable> FVT;
    TClaDBGrid* FClaDBGrid;
    bool bFirst = true;
};
