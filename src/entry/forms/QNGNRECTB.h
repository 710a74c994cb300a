#pragma once
// The GNRE guides of the informant ("GNRE"): a copy of the whole table in
// memory, edited through the guide dialog (TFormGnreMan) or in the grid's
// cells, and written back when the window closes.

#include "QNFormEntrada.h"

struct TGuiaGNRE;

class TFormManuGNRECTB : public TFormListaMemoria {
    Q_OBJECT
public:
    explicit TFormManuGNRECTB(QWidget* parent = nullptr);

    void ButtonIncluirClick() override;
    void ButtonAlterarClick() override;
    void ButtonExcluirClick() override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;

private:
    void Escreve(const TGuiaGNRE& guia);

    bool FCarregada = false;
};
