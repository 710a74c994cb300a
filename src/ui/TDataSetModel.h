#pragma once
// The rows of an in-memory dataset (a buffered query or an in-memory table)
// as a Qt table model, shown through a list of columns. Each column names a
// field and carries its title, width, alignment and display format. Without
// columns of its own the model shows every field of the dataset.

#include "TDataSetMem.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QPointer>

#include <memory>
#include <vector>

class TDataSetModel;

// Text of a value: as a grid shows it (exibicao: the edit mask laid over a
// text) or as the field's own text (the text as stored). Numbers follow the
// display format when there is one, dates too; a null value is empty.
QString TextoDoValor(const TValor& valor, TTipoCampo tipo, const QString& displayFormat,
                     const QString& editMask, bool exibicao);

struct TColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Negrito = false;
};

// Arrow drawn in a column title after its text.
enum class TSetaTitulo { Nenhuma, Ascendente, Descendente };

class TColumn {
public:
    const QString& FieldName() const { return FFieldName; }
    // The field of the dataset, nullptr when the dataset is closed or lacks it.
    TCampo* Field() const;

    const TColumnTitle& Title() const { return FTitle; }
    void SetTitleCaption(const QString& texto);
    void SetTitleAlignment(Qt::Alignment alinhamento);
    void SetTitleNegrito(bool negrito);

    int Width() const { return FWidth; }  // 0: the grid chooses
    void SetWidth(int largura);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visivel);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alinhamento);

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& formato);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& mascara);

    TSetaTitulo Seta() const { return FSeta; }
    void SetSeta(TSetaTitulo seta);

    // The items offered when the cell is edited in place; empty: free text.
    const QStringList& PickList() const { return FPickList; }
    void SetPickList(const QStringList& itens) { FPickList = itens; }

    int Index() const;
    TDataSetModel* Model() const { return FModel; }

private:
    friend class TDataSetModel;
    TColumn(TDataSetModel* model, const QString& fieldName) : FModel(model), FFieldName(fieldName) {}
    void Muda(bool soTitulo);

    TDataSetModel* FModel;
    QString FFieldName;
    TColumnTitle FTitle;
    int FWidth = 0;
    bool FVisible = true;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    QString FDisplayFormat;
    QString FEditMask;
    TSetaTitulo FSeta = TSetaTitulo::Nenhuma;
    QStringList FPickList;
};

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;

    void SetDataSet(TDataSetMem* dataSet);
    TDataSetMem* DataSet() const { return FDataSet; }
    bool Ativo() const { return FDataSet && FDataSet->Active(); }

    // Columns. The first AddColumn replaces the default columns; ClearColumns
    // goes back to them.
    int ColumnCount() const { return int(FColunas.size()); }
    TColumn& Columns(int indice) const { return *FColunas.at(size_t(indice)); }
    TColumn& AddColumn(const QString& fieldName);
    void ClearColumns();
    TColumn* ColumnByFieldName(const QString& nome) const;
    bool ColunasProprias() const { return FProprias; }

    // Text of a cell as shown.
    QString TextoCelula(int linha, int coluna) const;
    // Text of a field in a row, with the format of the column that shows it
    // (or the field's own display format).
    QString TextoCampo(int linha, const TCampo& campo, bool exibicao) const;

    // Rows read so far; a dataset that reads as it is shown reads on when
    // the view asks (fetchMore).
    int rowCount(const QModelIndex& pai = {}) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;
    // Rows read on are being added (the current row stays where it was).
    bool Acrescentando() const { return FAcrescentando; }
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    // Cells edited in place (dgEditing): the text typed goes into the row's
    // field, read as the field's kind (dates dd/mm/yyyy, numbers with a
    // decimal comma); a text that is no date or number changes nothing.
    void SetEditavel(bool editavel) { FEditavel = editavel; }
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    // Width or visibility of a column changed.
    void ColunaAlterada(int coluna);
    // The columns were rebuilt (or the rows reset).
    void ColunasRefeitas();
    // The rows are about to be read again (before ColunasRefeitas).
    void LinhasRelidas();

private:
    friend class TColumn;
    void ColunaMudou(TColumn* coluna, bool soTitulo);
    void Reinicia();
    void MontaColunasPadrao();
    void Desliga();

    QPointer<TDataSetMem> FDataSet;
    std::vector<std::unique_ptr<TColumn>> FColunas;
    bool FProprias = false;
    bool FEditavel = false;
    bool FAcrescentando = false;
    int FLinhas = 0;
    QList<QMetaObject::Connection> FConexoes;
};
