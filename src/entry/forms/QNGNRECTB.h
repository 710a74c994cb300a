#pragma once
// The GNRE guides of the informant ("GNRE"): a copy of the whole table in
// memory, edited through the guide dialog (TFormGnreMan) and written back
// when the window closes.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class TDBGrid;
class TDBNavigator;
struct TGuiaGNRE;

class TFormManuGNRECTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormManuGNRECTB(QWidget* parent = nullptr);
    ~TFormManuGNRECTB() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonIncluir;
    QPushButton* ButtonAlterar;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonFechar;

    TVirtualTable& VT() { return *FVT; }

    void ButtonIncluirClick();
    void ButtonAlterarClick();
    void ButtonExcluirClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;

private:
    void Escreve(const TGuiaGNRE& guia);

    std::unique_ptr<TVirtualTable> FVT;
    bool FCarregada = false;
};
