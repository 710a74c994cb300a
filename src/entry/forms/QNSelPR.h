#pragma once
// Product pickers of the invoice forms: an in-memory list of products read
// at the first showing. OK (also a double click) answers with the current
// row in VarGlobal.produto (the first field), .descricao and .unidade and
// VarGlobal.SelecionouProduto true; Cancelar empties them and answers false.
//
// TFormSelecionarPR lists the products of the reference table TBPRDPV but
// GLN (22450), by description; the monophasic pickers are in QNSelPRMono.

#include "QNForm.h"
#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <functional>
#include <memory>
#include <span>

class QPushButton;
class QStatusBar;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;

struct TDefSelProduto {
    const char* Nome;  // object name of the window
    QString Titulo;
    std::span<const TRegStructDBFTitle> Campos;
    std::function<void(TVirtualTable& linhas)> Carrega;
    QString Ordem;    // the in-memory order of the rows; empty: as read
    bool Ordenacao;   // title clicks sort
    bool EnterOK;     // Enter in the grid acts as OK
    QString Sufixo;   // after the row count in the status bar
};

class TFormSelProduto : public TFormBase {
    Q_OBJECT
public:
    ~TFormSelProduto() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;
    TVirtualTable* VT() const { return FVT.get(); }

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    TFormSelProduto(TDefSelProduto def, QWidget* parent);
    void FormShow() override;

private:
    TDefSelProduto FDef;
    std::unique_ptr<TVirtualTable> FVT;
    TClaDBGrid* FClaDBGrid;
    bool bFirst = true;
};

class TFormSelecionarPR : public TFormSelProduto {
    Q_OBJECT
public:
    explicit TFormSelecionarPR(QWidget* parent = nullptr);
};
