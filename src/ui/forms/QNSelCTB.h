#pragma once
// "Abrir": the informants known to the parameter database, to pick the one
// to open. OK leaves its CNPJ, IE, UF and company name in VarGlobal.Informante.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class QStatusBar;
class QToolButton;
class TClaDBGrid;
class TDBGrid;

class TFormSelCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormSelCTB(QWidget* parent = nullptr);
    ~TFormSelCTB() override;

    // Fills the list from the parameter database, ordered by company name.
    void InicializarVT();

    TVirtualTable* VT() const { return FVT.get(); }

    TDBGrid* DBGrid;
    TClaDBGrid* ClaDBGrid;
    QToolButton* NavPrimeiro;
    QToolButton* NavAnterior;
    QToolButton* NavProximo;
    QToolButton* NavUltimo;
    QPushButton* ButtonAtualizar;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    void ButtonAtualizarClick();
    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormActivate() override;

private:
    std::unique_ptr<TVirtualTable> FVT;
};
