#pragma once
// The month reports of annex IX-M quadro 3: the rows of TBA9MQ31 (the
// proportions of the month by state of origin) or of TBA9MQ32 (those of the
// two months before) of one month, whatever the annex ID, in a grid, to a
// spreadsheet, and printed as the annex's quadro 3.1 or 3.2 pages under a
// page header of the open informant. One pattern, two members:
//
// | form           | menu item (Relatórios)  | table    |
// |----------------|-------------------------|----------|
// | TFormRelA9MQ31 | Quadro 3.1 - Anexo 9M   | TBA9MQ31 |
// | TFormRelA9MQ32 | Quadro 3.2 - Anexo 9M   | TBA9MQ32 |

#include "QNForm.h"
#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <QList>

#include <memory>

class QComboBox;
class QToolButton;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;
class TMyReport;

struct TDefRelA9MQ3 {
    QString Caption;
    QString Tabela;
    QList<TRegStructDBFTitle> Campos;
    void (*Imprime)(TMyReport&);
};

class TFormRelA9MQ3 : public TFormBase {
    Q_OBJECT
public:
    ~TFormRelA9MQ3() override;

    QComboBox* ComboBoxMesAno;
    QToolButton* SpeedButtonXLS;
    QToolButton* SpeedButtonImprimir;
    QToolButton* SpeedButtonFechar;
    TDBNavigator* DBNavigator;
    TDBGrid* DBGrid;

    TVirtualTable* VT() const { return FVT.get(); }
    TClaDBGrid* ClaDBGrid() const { return FClaDBGrid; }

    void ComboBoxMesAnoChange();
    void SpeedButtonXLSClick();
    // The report of the chosen month, in the preview.
    void SpeedButtonImprimirClick();
    void SpeedButtonFecharClick();

protected:
    TFormRelA9MQ3(const TDefRelA9MQ3& def, QWidget* parent);
    void FormActivate() override;

private:
    void Carrega();
    // "mmyyyy" of the combo's "mm/yyyy"; empty when nothing is chosen.
    QString MesAno() const;

    const TDefRelA9MQ3& FDef;
    std::unique_ptr<TVirtualTable> FVT;
    TClaDBGrid* FClaDBGrid;
    bool bFirst = true;
};

class TFormRelA9MQ31 : public TFormRelA9MQ3 {
    Q_OBJECT
public:
    explicit TFormRelA9MQ31(QWidget* parent = nullptr);
};

class TFormRelA9MQ32 : public TFormRelA9MQ3 {
    Q_OBJECT
public:
    explicit TFormRelA9MQ32(QWidget* parent = nullptr);
};
