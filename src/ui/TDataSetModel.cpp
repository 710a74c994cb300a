/*
 * Presents an in-memory dataset as a Qt table model through a list of TColumn objects, turning the
 * dataset's row signals into the model's insert, remove, move, change and reset notifications.
 * TextoDoValor turns a stored value into text, TextoCampo chooses the column's or the field's
 * format for it, and data and headerData serve those texts, alignments and titles to the view.
 * Column setters call Muda, which reaches ColunaMudou so the header, and for changes beyond the
 * title the column's cells, are repainted. setData parses typed text by field type and writes it
 * through the dataset's cursor with Edit and Post.
 */
#include "TDataSetModel.h"

#include "QNMaskUtils.h"
#include "QNSysUtils.h"

// The edit mask is laid only over texts and only for display; numbers take the display format in
// both modes, dates only for display, so the edit text of a date stays in the value's own string
// form.
QString TextoDoValor(const TValor& valor, TTipoCampo tipo, const QString& displayFormat,
                     const QString& editMask, bool exibicao)
{
    if (valor.IsNull())
        return QString();
    switch (tipo) {
    case TTipoCampo::Texto:
    case TTipoCampo::Blob:
        if (exibicao && !editMask.isEmpty())
            return FormatMaskText(editMask, valor.AsString());
        return valor.AsString();
    case TTipoCampo::Inteiro:
    case TTipoCampo::Numero:
        if (!displayFormat.isEmpty())
            return FormatFloat(displayFormat, valor.AsFloat());
        return valor.AsString();
    case TTipoCampo::Data:
    case TTipoCampo::DataHora:
        if (exibicao && !displayFormat.isEmpty())
            return FormatDateTime(displayFormat, valor.AsDateTime());
        return valor.AsString();
    }
    return valor.AsString();
}

// ---------------------------------------------------------------- column

TCampo* TColumn::Field() const
{
    // The field is looked up by name on every call, so a closed dataset or a missing field yields
    // nullptr.
    TDataSetMem* ds = FModel->DataSet();
    return ds && ds->Active() ? ds->FindField(FFieldName) : nullptr;
}

void TColumn::SetTitleCaption(const QString& texto)
{
    if (FTitle.Caption != texto) {
        FTitle.Caption = texto;
        // Title changes (caption, alignment, bold, arrow) pass true so only the header repaints;
        // width, visibility, alignment and formats pass false, which also repaints the cells and
        // emits ColunaAlterada.
        Muda(true);
    }
}

void TColumn::SetTitleAlignment(Qt::Alignment alinhamento)
{
    if (FTitle.Alignment != alinhamento) {
        FTitle.Alignment = alinhamento;
        Muda(true);
    }
}

void TColumn::SetTitleNegrito(bool negrito)
{
    if (FTitle.Negrito != negrito) {
        FTitle.Negrito = negrito;
        Muda(true);
    }
}

void TColumn::SetWidth(int largura)
{
    if (FWidth != largura) {
        FWidth = largura;
        Muda(false);
    }
}

void TColumn::SetVisible(bool visivel)
{
    if (FVisible != visivel) {
        FVisible = visivel;
        Muda(false);
    }
}

void TColumn::SetAlignment(Qt::Alignment alinhamento)
{
    if (FAlignment != alinhamento) {
        FAlignment = alinhamento;
        Muda(false);
    }
}

void TColumn::SetDisplayFormat(const QString& formato)
{
    if (FDisplayFormat != formato) {
        FDisplayFormat = formato;
        Muda(false);
    }
}

void TColumn::SetEditMask(const QString& mascara)
{
    if (FEditMask != mascara) {
        FEditMask = mascara;
        Muda(false);
    }
}

void TColumn::SetSeta(TSetaTitulo seta)
{
    if (FSeta != seta) {
        FSeta = seta;
        Muda(true);
    }
}

// A linear search by address; -1 means the column is no longer in the model, and ColunaMudou then
// ignores the change.
int TColumn::Index() const
{
    for (int i = 0; i < FModel->ColumnCount(); ++i)
        if (&FModel->Columns(i) == this)
            return i;
    return -1;
}

void TColumn::Muda(bool soTitulo) { FModel->ColunaMudou(this, soTitulo); }

// ---------------------------------------------------------------- model

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() { Desliga(); }

void TDataSetModel::Desliga()
{
    for (const QMetaObject::Connection& c : FConexoes)
        disconnect(c);
    FConexoes.clear();
}

void TDataSetModel::SetDataSet(TDataSetMem* dataSet)
{
    if (dataSet == FDataSet)
        return;
    Desliga();
    FDataSet = dataSet;
    if (dataSet) {
        FConexoes << connect(dataSet, &TDataSetMem::Reiniciado, this, &TDataSetModel::Reinicia);
        // When the dataset is destroyed the QPointer already reads null, so Ativo is false and the
        // reset leaves zero rows and, for default columns, none.
        FConexoes << connect(dataSet, &QObject::destroyed, this, &TDataSetModel::Reinicia);
        FConexoes << connect(dataSet, &TDataSetMem::LinhaInserida, this, [this](int pos) {
            beginInsertRows({}, pos, pos);
            ++FLinhas;
            endInsertRows();
        });
        FConexoes << connect(dataSet, &TDataSetMem::LinhasAcrescentadas, this, [this](int primeira, int ultima) {
            // Rows are inserted one batch at a time only when they start right after the rows
            // already known; any gap or overlap resets the whole model. Example: with FLinhas 100,
            // rows 100 to 149 arrive and FLinhas becomes 150.
            if (primeira != FLinhas) {
                Reinicia();
                return;
            }
            // True only while this insert runs, so listeners can tell rows read on from a row
            // inserted by the user.
            FAcrescentando = true;
            beginInsertRows({}, primeira, ultima);
            FLinhas = ultima + 1;
            endInsertRows();
            FAcrescentando = false;
        });
        FConexoes << connect(dataSet, &TDataSetMem::LinhaRemovida, this, [this](int pos) {
            beginRemoveRows({}, pos, pos);
            --FLinhas;
            endRemoveRows();
        });
        FConexoes << connect(dataSet, &TDataSetMem::LinhaAlterada, this, [this](int pos) {
            if (columnCount() > 0)
                emit dataChanged(index(pos, 0), index(pos, columnCount() - 1));
        });
        FConexoes << connect(dataSet, &TDataSetMem::LinhaMovida, this, [this](int de, int para) {
            if (de == para)
                return;
            // beginMoveRows takes the row before which the moved row lands, counted before the
            // move, so moving down needs para + 1: row 2 to row 5 passes 6.
            beginMoveRows({}, de, de, {}, para > de ? para + 1 : para);
            endMoveRows();
        });
    }
    Reinicia();
}

void TDataSetModel::Reinicia()
{
    // Sent before the reset so listeners can drop what they measured on the old rows.
    emit LinhasRelidas();
    beginResetModel();
    FLinhas = Ativo() ? FDataSet->RecordCount() : 0;
    // Only default columns are rebuilt here; columns added with AddColumn survive every reset.
    if (!FProprias)
        MontaColunasPadrao();
    endResetModel();
    emit ColunasRefeitas();
}

void TDataSetModel::MontaColunasPadrao()
{
    // The same fields keep their columns (titles, widths and markers stay).
    QStringList nomes;
    for (const auto& c : FColunas)
        nomes << c->FieldName();
    // Same field names in the same order keep the existing columns; any difference, or a closed
    // dataset, discards them.
    if (Ativo() && !FColunas.empty() && nomes == FDataSet->FieldNames())
        return;
    FColunas.clear();
    if (!Ativo())
        return;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TCampo& campo = FDataSet->Fields(i);
        auto coluna = std::unique_ptr<TColumn>(new TColumn(this, campo.FieldName()));
        coluna->FTitle.Caption = campo.DisplayLabel;
        coluna->FVisible = campo.Visible;
        coluna->FWidth = campo.DisplayWidth;
        const TTipoCampo t = campo.DataType();
        if (t == TTipoCampo::Numero || t == TTipoCampo::Inteiro)
            coluna->FAlignment = Qt::AlignRight;
        FColunas.push_back(std::move(coluna));
    }
}

TColumn& TDataSetModel::AddColumn(const QString& fieldName)
{
    // The whole model is reset because the column count changes; the first AddColumn also drops
    // the default columns.
    beginResetModel();
    if (!FProprias) {
        FColunas.clear();
        FProprias = true;
    }
    FColunas.push_back(std::unique_ptr<TColumn>(new TColumn(this, fieldName)));
    endResetModel();
    emit ColunasRefeitas();
    return *FColunas.back();
}

void TDataSetModel::ClearColumns()
{
    beginResetModel();
    // Clearing own columns brings back default columns built from the dataset's current fields.
    FProprias = false;
    FColunas.clear();
    MontaColunasPadrao();
    endResetModel();
    emit ColunasRefeitas();
}

TColumn* TDataSetModel::ColumnByFieldName(const QString& nome) const
{
    for (const auto& c : FColunas)
        if (c->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void TDataSetModel::ColunaMudou(TColumn* coluna, bool soTitulo)
{
    const int i = coluna->Index();
    if (i < 0)
        return;
    emit headerDataChanged(Qt::Horizontal, i, i);
    if (soTitulo)
        return;
    if (FLinhas > 0)
        emit dataChanged(index(0, i), index(FLinhas - 1, i));
    emit ColunaAlterada(i);
}

QString TDataSetModel::TextoCampo(int linha, const TCampo& campo, bool exibicao) const
{
    if (!Ativo())
        return QString();
    const TColumn* coluna = ColumnByFieldName(campo.FieldName());
    // The column's display format overrides the field's only when not empty; the edit mask comes
    // only from a column, so a field no column shows gets none.
    const QString formato = coluna && !coluna->DisplayFormat().isEmpty() ? coluna->DisplayFormat() : campo.DisplayFormat;
    const QString mascara = coluna ? coluna->EditMask() : QString();
    return TextoDoValor(FDataSet->ValorEm(linha, campo.Index()), campo.DataType(), formato, mascara, exibicao);
}

QString TDataSetModel::TextoCelula(int linha, int coluna) const
{
    if (coluna < 0 || coluna >= ColumnCount())
        return QString();
    const TCampo* campo = Columns(coluna).Field();
    return campo ? TextoCampo(linha, *campo, true) : QString();
}

int TDataSetModel::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : FLinhas; }

bool TDataSetModel::canFetchMore(const QModelIndex& pai) const
{
    return !pai.isValid() && Ativo() && FDataSet->CanFetchMore();
}

void TDataSetModel::fetchMore(const QModelIndex& pai)
{
    if (canFetchMore(pai))
        FDataSet->FetchMore();
}

int TDataSetModel::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : ColumnCount(); }

QVariant TDataSetModel::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= FLinhas || indice.column() >= ColumnCount())
        return {};
    switch (papel) {
    case Qt::DisplayRole:
        return TextoCelula(indice.row(), indice.column());
    case Qt::EditRole: {
        const TCampo* campo = Columns(indice.column()).Field();
        return campo ? TextoCampo(indice.row(), *campo, false) : QString();
    }
    case Qt::TextAlignmentRole:
        // The column sets the horizontal alignment; cells are always centred vertically.
        return QVariant::fromValue(Columns(indice.column()).Alignment() | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // A cell is editable only while editing is on and its column's field exists in the open
    // dataset.
    if (FEditavel && indice.isValid() && indice.column() < ColumnCount() && Columns(indice.column()).Field())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataSetModel::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!FEditavel || papel != Qt::EditRole || !indice.isValid() || indice.row() >= FLinhas ||
        indice.column() >= ColumnCount())
        return false;
    TCampo* campo = Columns(indice.column()).Field();
    if (!campo)
        return false;
    const QString texto = valor.toString();
    TValor novo;
    switch (campo->DataType()) {
    case TTipoCampo::Data: {
        // Blank text gives an invalid QDate that is still stored, while other text that is no
        // dd/MM/yyyy date rejects the edit.
        const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid() && !texto.trimmed().isEmpty())
            return false;
        novo = TValor(data);
        break;
    }
    case TTipoCampo::Numero:
    case TTipoCampo::Inteiro: {
        bool ok = false;
        // Dots are dropped as thousands separators and the comma becomes the decimal point, so
        // "1.234,5" reads 1234.5, stored as 1234 for Inteiro; blank text fails to parse yet passes
        // the check and stores 0.
        const double numero = QString(texto).remove(u'.').replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok && !texto.trimmed().isEmpty())
            return false;
        novo = campo->DataType() == TTipoCampo::Inteiro ? TValor(qint64(numero)) : TValor(numero);
        break;
    }
    default:
        novo = TValor(texto);
        break;
    }
    // RecNo is 1-based, hence row + 1; the edit moves the dataset's current record to the edited
    // row.
    FDataSet->SetRecNo(indice.row() + 1);
    FDataSet->Edit();
    campo->SetValue(novo);
    FDataSet->Post();
    return true;
}

QVariant TDataSetModel::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientacao != Qt::Horizontal || secao < 0 || secao >= ColumnCount())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    const TColumn& c = Columns(secao);
    switch (papel) {
    case Qt::DisplayRole:
        return c.Title().Caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.Title().Alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}
