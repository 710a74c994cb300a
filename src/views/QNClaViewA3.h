#pragma once
// Annex III: the summary of the interstate operations of a petroleum-derived
// fuel for one destination state. Quadros 2 and 3 the recipient and the
// supplier (TBA3Q23), quadro 4 the tax of the operations, 4.1 own and 4.2
// by the informant's clients (TBA3Q4), quadro 5 the result (TBA3Q5).
// Two layouts, before and from 08/2016: one view fed its layout table.

#include "QNRelAnexo.h"

struct TLayoutA3;

class TClaViewA3 : public TViewAnexo {
protected:
    explicit TClaViewA3(const TLayoutA3& layout) : FLayout(layout) {}
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadros23();
    void Quadro4();
    void Quadro5();

    const TLayoutA3& FLayout;
};

// Periods before 08/2016.
class TClaViewA3Ver1 : public TClaViewA3 {
public:
    TClaViewA3Ver1();
};

// From 08/2016: the biofuel ICMS column, footnotes, quadro 4.2 on a new page.
class TClaViewA3Ver2 : public TClaViewA3 {
public:
    TClaViewA3Ver2();
};

// The three lines of a party (CNPJ with its IE at column 40, name, address)
// from the row's columns with the suffix (DEST, FOR), or the labels alone
// without a row; annexes III, V, XI and XIa.
QStringList LinhasParte(const TDataSet* linha, const QString& sufixo);
// A party quadro: its title between rules of 134, the three lines, a rule.
void QuadroParte(TRelAnexo& rel, const QString& titulo, const TDataSet* linha, const QString& sufixo);
// Quadros 2 and 3 of annexes III and V on a new page: the recipient and the
// supplier of the table's row (the labels alone without one).
void QuadrosDestinatarioFornecedor(TRelAnexo& rel, TFBQuery& q, const QString& tabela, const QString& tituloQ3);
