#pragma once
// The split of one stock by supplier: the stock on top, the supplier with
// its quantities with and without ICMS retention, the split in a grid. OK
// saves the split when it adds up to the stock.

#include "QNDivisaoEstoque.h"
#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCurrencyEdit;
class TDBGrid;

class TFormEstoqueByFornec : public TFormBase {
    Q_OBJECT
public:
    TFormEstoqueByFornec(TDivisaoEstoque& divisao, const QList<TFornecedorEstoque>& fornecedores,
                         QWidget* parent = nullptr);
    ~TFormEstoqueByFornec() override;

    QLineEdit* EditProduto;
    QLineEdit* DTEstoque;
    TCurrencyEdit* CEQTDEst;
    TCurrencyEdit* CEVlrBCST;
    QComboBox* ComboBoxFornec;
    TCurrencyEdit* CEQTDComIcms;
    TCurrencyEdit* CEQTDSemIcms;
    QPushButton* ButtonAdicionar;
    QPushButton* ButtonLimpar;
    TDBGrid* DBGrid;
    QPushButton* ButtonFornecedor;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonCancelar;
    QPushButton* ButtonOK;

    TVirtualTable& VTEst() { return *FVTEst; }

    void ZeraVar();
    void ButtonAdicionarClick();
    void ButtonExcluirClick();
    void ButtonOKClick();

private:
    void Mostra();

    TDivisaoEstoque& FDivisao;
    QList<TFornecedorEstoque> FFornecedores;
    std::unique_ptr<TVirtualTable> FVTEst;
};
