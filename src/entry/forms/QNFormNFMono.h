#pragma once
// Window of the monophasic invoices (registers 45 and 47): the invoice bands
// of TFormEntradaNF, the product band the register builds, the band of the
// ICMS information, the buttons. The product field opens the register's
// picker (TFormEntradaNF::SeletorNoCampo); Localizar opens TFormSelNF4547 on
// the register's table; "% por UF" the editor of the percentages by state of
// origin.

#include "QNFormEntradaNF.h"

class QGridLayout;
class QGroupBox;
class TCurrencyEdit;
class TEntradaNFMono;
class TRadioGroup;

class TFormNFMono : public TFormEntradaNF {
    Q_OBJECT
public:
    QLineEdit* EditProduto;
    QLabel* LabelDescProd;
    TCurrencyEdit* CEQtd;
    TCurrencyEdit* CEAliqAdRem;
    TRadioGroup* RadioGroupInfIcms;

protected:
    explicit TFormNFMono(QWidget* parent = nullptr);

    // The product band with its first two rows (product and description;
    // total quantity and ad rem rate); the register adds its rows from row 2.
    QGroupBox* CriaPanelProduto(QGridLayout*& grade);
    // Lays out the bands and binds the engine. picker: shows the register's
    // product picker; tabela and titulo: those of the search grid.
    void Conclui(TEntradaNFMono& motor, QGroupBox* produto, std::function<void()> picker, const QString& tabela,
                 const QString& titulo);

private:
    TEntradaNFMono* FMotor = nullptr;
};
