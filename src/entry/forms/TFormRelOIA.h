#pragma once
// Listings of the invoice lines of the interstate-operations annexes, read
// from the annex tables of the informant's database, for one period or for
// all, with the export of the grid to a spreadsheet. Nothing is written.
//
// TFormRelOIA is the one pattern; its members differ only in caption, table
// and column list (the table of members is in the .cpp):
//
// | form            | menu item (Relatórios > Operações Interestaduais) | table      |
// |-----------------|---------------------------------------------------|------------|
// | TFormRelOIAII   | Anexo II                                          | TBA2Q2D    |
// | TFormRelOIAIIM  | Anexo II-M                                        | TBA2MQ1D   |
// | TFormRelOIAIV   | Anexo IV                                          | TBA4Q2D    |
// | TFormRelOIA4MB  | Anexo IV-M B                                      | TBA4MBQ1D  |
// | TFormRelOIAX    | Anexo X                                           | TBA10Q1D   |
// | TFormRelOIAXa   | Anexo Xa                                          | TBA10AQ1D  |
// | TFormRelOIA10M  | Anexo X-M                                         | TBA10MQ1D  |
//
// The combo offers "Todos" and each period of the table, oldest first
// ("mm/yyyy"); the grid lists the rows of the choice ordered by the text of
// MESANO (mmyyyy) and the status bar counts them. The rows are read page by
// page as the grid shows them, through the table's index of MESANO, so the
// first ones show at once over a table of any size; the count follows them,
// and the export reads every row.

#include "QNForm.h"
#include "TFBQueryPaginada.h"
#include "TRegStructDBFTitle.h"

#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QStatusBar;
class QToolButton;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;

// What a member differs in.
struct TDefRelOIA {
    QString Caption;
    QString Tabela;
    QList<TRegStructDBFTitle> Campos;
};

class TFormRelOIA : public TFormBase {
    Q_OBJECT
public:
    ~TFormRelOIA() override;

    QComboBox* ComboBoxMesAno;
    QToolButton* SpeedButtonXLS;
    QToolButton* SpeedButtonFechar;
    TDBNavigator* DBNavigator;
    TDBGrid* DBGrid;
    QStatusBar* StatusBar;

    // The grid's dataset: the member's columns, read as the grid shows them.
    TFBQueryPaginada* VT() const { return FVT.get(); }
    TClaDBGrid* ClaDBGrid() const { return FClaDBGrid; }
    const TDefRelOIA& Definicao() const { return FDef; }
    QString TextoStatus() const;

    void ComboBoxMesAnoChange();
    void SpeedButtonXLSClick();
    void SpeedButtonFecharClick();

protected:
    TFormRelOIA(const TDefRelOIA& def, QWidget* parent);
    void FormActivate() override;

private:
    void Carrega();

    const TDefRelOIA& FDef;
    std::unique_ptr<TFBQueryPaginada> FVT;
    TClaDBGrid* FClaDBGrid;
    QLabel* FStatus;
    bool bFirst = true;
};

class TFormRelOIAII : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIAII(QWidget* parent = nullptr);
};

class TFormRelOIAIIM : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIAIIM(QWidget* parent = nullptr);
};

class TFormRelOIAIV : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIAIV(QWidget* parent = nullptr);
};

class TFormRelOIA4MB : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIA4MB(QWidget* parent = nullptr);
};

class TFormRelOIAX : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIAX(QWidget* parent = nullptr);
};

class TFormRelOIAXa : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIAXa(QWidget* parent = nullptr);
};

class TFormRelOIA10M : public TFormRelOIA {
    Q_OBJECT
public:
    explicit TFormRelOIA10M(QWidget* parent = nullptr);
};
