#pragma once
// The invoice report windows of registers 40, 41 and 42: period (not
// checked), entry / exit / all, the product (register 40; the gas registers
// show their fixed codes instead), the counterpart's CNPJ and the state. The
// window keeps its filters and stays open after a report.

#include "QNRelNF.h"
#include "TFormRelTexto.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

class TFormRelNFBase : public TFormRelTexto {
    Q_OBJECT
public:
    QLineEdit* MaskEditMesAno;
    QGroupBox* RadioGroupTipoNF;   // "Entrada", "Saída", "Todas"
    QComboBox* ComboBoxProduto;    // register 40 only; nullptr otherwise
    QLineEdit* MaskEditCNPJ;
    QComboBox* ComboBoxUF;

    int TipoNFIndex() const;
    void SetTipoNFIndex(int indice);

protected:
    TFormRelNFBase(TRegistroNF registro, const QString& caption, const QString& produtos, QWidget* parent);
    bool Relatorio(TDefRelTexto& def) override;
    bool FicaAberto() const override { return true; }

private:
    TRegistroNF FRegistro;
    QButtonGroup* FTipoNF;
};

class TFormRelNF : public TFormRelNFBase {
    Q_OBJECT
public:
    explicit TFormRelNF(QWidget* parent = nullptr);
};

class TFormRelNFGLN : public TFormRelNFBase {
    Q_OBJECT
public:
    explicit TFormRelNFGLN(QWidget* parent = nullptr);
};

class TFormRelNFGLPGLN : public TFormRelNFBase {
    Q_OBJECT
public:
    explicit TFormRelNFGLPGLN(QWidget* parent = nullptr);
};
