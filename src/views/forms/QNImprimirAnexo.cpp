#include "QNImprimirAnexo.h"

#include "QNClaDBGrid.h"
#include "QNClaViewAnexo.h"
#include "QNImprimeAnexos.h"
#include "QNInteracao.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// USAR, then the listed fields; the supplier columns narrower.
std::vector<TRegStructDBFTitle> CamposImpressao()
{
    // One character wide, 50 pixels, titled "Listar", and always the first column.
    std::vector<TRegStructDBFTitle> campos{
        {QStringLiteral("USAR"), QStringLiteral("C"), 1, 0, 50, QStringLiteral("Listar")}};
    for (TRegStructDBFTitle c : CamposAnexo()) {
        // Each entry is a copy, so the wider supplier columns leave the CamposAnexo entries
        // unchanged.
        if (c.Nome == u"CNPJFOR" || c.Nome == u"IEFOR")
            c.Width = 120;
        campos.push_back(c);
    }
    return campos;
}

// Pesquisa reads the annex code as the character at position 6, so every name must keep the
// six-character "Anexo " prefix: "Anexo 8" gives "8".
const QStringList TiposImpressao = {QStringLiteral("Anexo 0"), QStringLiteral("Anexo 1"), QStringLiteral("Anexo 2"),
                                    QStringLiteral("Anexo 3"), QStringLiteral("Anexo 4"), QStringLiteral("Anexo 5"),
                                    QStringLiteral("Anexo 8")};

} // namespace

TFormImprimirAnexo::TFormImprimirAnexo(QWidget* parent)
    : TFormListaAnexos(QStringLiteral("Imprimir Anexos"), CamposImpressao(), TiposImpressao, parent)
{
    setObjectName(QStringLiteral("FormImprimirAnexo"));
    // USAR is drawn as a check box that is ticked when its value is "S".
    ClaDBGrid->SetDrawCheckBox(QStringLiteral("USAR"), QStringLiteral("S"));
    SpeedButtonMarcarTodos = Botao(QStringLiteral("SpeedButtonMarcarTodos"), QStringLiteral("&Marcar Todos"));
    SpeedButtonDesmarcarTodos = Botao(QStringLiteral("SpeedButtonDesmarcarTodos"), QStringLiteral("&Desmarcar Todos"));
    SpeedButtonVisualizar = Botao(QStringLiteral("SpeedButtonVisualizar"), QStringLiteral("&Visualizar"));
    SpeedButtonPDF = Botao(QStringLiteral("SpeedButtonPDF"), QStringLiteral("&PDF"));
    SpeedButtonCancelar = Botao(QStringLiteral("SpeedButtonCancelar"), QStringLiteral("&Fechar"));
    connect(SpeedButtonMarcarTodos, &QPushButton::clicked, this, &TFormImprimirAnexo::SpeedButtonMarcarTodosClick);
    connect(SpeedButtonDesmarcarTodos, &QPushButton::clicked, this, &TFormImprimirAnexo::SpeedButtonDesmarcarTodosClick);
    connect(SpeedButtonVisualizar, &QPushButton::clicked, this, &TFormImprimirAnexo::SpeedButtonVisualizarClick);
    connect(SpeedButtonPDF, &QPushButton::clicked, this, &TFormImprimirAnexo::SpeedButtonPDFClick);
    connect(SpeedButtonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Only the column of the click is passed on; the row is the table's current one.
    connect(DBGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { DBGridCellClick(i.column()); });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormImprimirAnexo::SpeedButtonVisualizarClick);
}

void TFormImprimirAnexo::Pesquisa()
{
    // Conditions are collected first, so with no filter the SQL has no WHERE at all.
    QStringList partes;
    TListaParams params;
    if (const QString m = MesAnoEscolhido(); !m.isEmpty()) {
        partes << QStringLiteral(" TBHEADER.MESANO = :MESANO");
        params << qMakePair(QStringLiteral("MESANO"), TValor(m));
    }
    if (ComboBoxTipoAnexo->currentIndex() > 0) {
        partes << QStringLiteral(" TBHEADER.ANEXO = :ANEXO");
        // Example: "Anexo 3" binds ANEXO = "3".
        params << qMakePair(QStringLiteral("ANEXO"), TValor(ComboBoxTipoAnexo->currentText().mid(6, 1)));
    }
    if (const QString p = ProdutoEscolhido(); !p.isEmpty()) {
        partes << QStringLiteral(" TBHEADER.PRODUTO = :PRODUTO");
        params << qMakePair(QStringLiteral("PRODUTO"), TValor(p));
    }
    QString sql = QStringLiteral("SELECT TBHEADER.* FROM TBHEADER");
    if (!partes.isEmpty())
        sql += QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
    // Every loaded row starts with USAR set to "N", so any filter change or new search clears all
    // marks.
    CarregaListaAnexos(*FVT, sql, params, {{QStringLiteral("USAR"), QStringLiteral("N")}});
    // Ordered by MESANO then ID, with sorting by title clicks turned off.
    MostraLista(QStringLiteral("MESANO;ID"), false);
    MostraContagem();
}

void TFormImprimirAnexo::MostraContagem()
{
    StatusBar->showMessage(QString::number(FVT->RecordCount()) + QStringLiteral(" registros."));
}

void TFormImprimirAnexo::DBGridCellClick(int coluna)
{
    // On an empty table, an out-of-range column or any column other than USAR, nothing is edited
    // and the grid is only repainted.
    if (!FVT->IsEmpty() && coluna >= 0 && coluna < DBGrid->ColumnCount() &&
        DBGrid->Columns(coluna).FieldName() == u"USAR") {
        TCampo& usar = FVT->FieldByName(QStringLiteral("USAR"));
        // Any value other than "S", an empty one included, becomes "S".
        const QString novo = usar.AsString() == u"S" ? QStringLiteral("N") : QStringLiteral("S");
        FVT->Edit();
        usar.SetAsString(novo);
        FVT->Post();
    }
    DBGrid->viewport()->update();
    Interacao().ProcessaMensagens();
}

void TFormImprimirAnexo::Marca(const QString& valor)
{
    Ampulheta(true);
    // Paired with EnableControls below.
    FVT->DisableControls();
    // The loop runs with no index set. The previous one, such as MESANO;ID, is restored afterwards
    // so the list keeps its order.
    const QString indice = FVT->IndexFieldNames();
    FVT->SetIndexFieldNames(QString());
    // Every row, from the first to Eof, is set to the same value.
    for (FVT->First(); !FVT->Eof(); FVT->Next()) {
        FVT->Edit();
        FVT->FieldByName(QStringLiteral("USAR")).SetAsString(valor);
        FVT->Post();
    }
    FVT->SetIndexFieldNames(indice);
    FVT->EnableControls();
    Ampulheta(false);
}

void TFormImprimirAnexo::SpeedButtonVisualizarClick()
{
    Ampulheta(true);
    DBGrid->viewport()->update();
    const QString codigo = CopiaLinhaAtual();
    TClaViewAnexo::Execute(codigo);
    Ampulheta(false);
}

void TFormImprimirAnexo::SpeedButtonPDFClick()
{
    Ampulheta(true);
    FVT->DisableControls();
    TResultadoLotePDF r;
    {
        // The guard turns the controls back on even when GravaAnexosPDF leaves by an exception.
        const auto religa = qScopeGuard([this] { FVT->EnableControls(); });
        r = GravaAnexosPDF(*FVT, [this](const QString& arquivo) { StatusBar->showMessage(arquivo); });
    }
    // The cursor returns to the first row before the grid is repainted and the count is shown
    // again.
    FVT->First();
    DBGrid->viewport()->update();
    MostraContagem();
    Ampulheta(false);
    // The batch result is reported only after the hourglass is off.
    AvisaLoteAnexosPDF(r);
}
