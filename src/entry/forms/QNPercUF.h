#pragma once
// Editor of the percentages of a product by state of origin ("Percentual do
// Produto por UF de Origem"): a title, the national section and the imported
// section, each 27 edits (3 rows by 9 columns, alphabetical down the
// columns) with its total. It requires no total; the callers check them.

#include "QNClaPercUF.h"
#include "QNForm.h"

class QLabel;
class QWidget;
class TCurrencyEdit;

class TFormPercUF : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPercUF(QWidget* parent = nullptr);

    // A percentage into the national (origin "0") or imported ("1") edit of
    // the state; any other origin or state is ignored.
    void SetPerc(const QString& aOrigemPR, const QString& aUFOrig, double aPerc);
    double Perc(const QString& aOrigemPR, const QString& aUFOrig) const;
    void Clear();
    void AtualizaTotalA();
    void AtualizaTotalB();

    QLabel* PanelProd;
    QWidget* PanelCabA;
    QLabel* LabelTotA;
    QWidget* PanelPercNac;
    QWidget* PanelCabB;
    QLabel* LabelTotB;
    QWidget* PanelPercImp;
    double FTotA = 0;
    double FTotB = 0;

protected:
    void FormShow() override;

private:
    TCurrencyEdit* Edit(const QString& origem, const QString& uf) const;
    bool bFirst = true;
};

// Opens the editor on the table (Execute1 and Execute2 of the table, one
// behaviour): the caption as title, the sections asked for shown. OK reads
// both sections back, a hidden one too; Cancel leaves the table as it was.
// True after OK.
bool ExecutaPercUF(TClaPercUF& tabela, const QString& aCaption, bool abNac, bool abImp, QWidget* parent = nullptr);
