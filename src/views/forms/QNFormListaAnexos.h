#pragma once
// The frame of the annex consult and print windows: the month, annex and
// product filters with "Limpar Filtros", the grid over the in-memory table of
// listed TBHEADER rows with its navigator, a row of buttons and the status
// bar. The first activation and every filter change run the window's search.

#include "QNForm.h"
#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <memory>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QStatusBar;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;

class TFormListaAnexos : public TFormBase {
    Q_OBJECT
public:
    ~TFormListaAnexos() override;

    TVirtualTable* VT() const { return FVT.get(); }

    QComboBox* ComboBoxMesAno;
    QComboBox* ComboBoxTipoAnexo;
    QComboBox* ComboBoxPR;
    QPushButton* SpeedButtonLimparFiltros;
    TDBGrid* DBGrid;
    TClaDBGrid* ClaDBGrid;
    TDBNavigator* DBNavigator;
    QStatusBar* StatusBar;

    void SpeedButtonLimparFiltrosClick();

protected:
    // campos: the fields of VT and of the grid; tiposAnexo: the annex combo
    // after "Todos".
    TFormListaAnexos(const QString& caption, std::vector<TRegStructDBFTitle> campos, const QStringList& tiposAnexo,
                     QWidget* parent);

    // Rebuilds VT from the filters.
    virtual void Pesquisa() = 0;
    void FormActivate() override;

    // The chosen month as MMYYYY, the product code; empty for "Todos".
    QString MesAnoEscolhido() const;
    QString ProdutoEscolhido() const;
    // After VT is filled: its order, first row, the hidden fields, sorting by
    // title clicks, titles and widths, the focus on the grid.
    void MostraLista(const QString& indice, bool ordenaPorTitulo);
    QPushButton* Botao(const QString& nome, const QString& texto);
    // The current row into VarGlobal.Header (cleared when the list is empty);
    // answers its annex code, empty for an empty list.
    QString CopiaLinhaAtual();

    std::unique_ptr<TVirtualTable> FVT;
    std::vector<TRegStructDBFTitle> FCampos;
    bool bFirst = true;

private:
    QHBoxLayout* FBotoes;
};
