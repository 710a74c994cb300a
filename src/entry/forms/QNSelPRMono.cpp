#include "QNSelPRMono.h"

#include "QNClaDBGrid.h"
#include "QNFormEntrada.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const TRegStructDBFTitle Campos[] = {
    {QStringLiteral("CODIGOANP"), QStringLiteral("C"), 9, 0, 110, QStringLiteral("Código ANP")},
    {QStringLiteral("SIGLA"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Sigla")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 320, QStringLiteral("Descrição")},
    {QStringLiteral("UNIDADE"), QStringLiteral("C"), 3, 0, 60, QStringLiteral("Unidade")},
};

template <class TTabela>
QList<std::array<QString, 4>> Linhas(const TTabela& tabela)
{
    QList<std::array<QString, 4>> linhas;
    for (const auto& p : tabela)
        linhas.append({QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                       QString::fromUtf8(p[3])});
    return linhas;
}

}  // namespace

TFormSelPRMono::TFormSelPRMono(const char* nome, const QString& titulo, const QList<std::array<QString, 4>>& linhas,
                               QWidget* parent)
    : TFormBase(parent), FLinhas(linhas)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    CriaVirtualTable(FVT, Campos);
    auto* v = new QVBoxLayout(this);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetOptions(dgRowSelect);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->installEventFilter(this);
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    connect(DBGrid, &TDBGrid::doubleClicked, this, &TFormSelPRMono::ButtonOKClick);
    v->addWidget(DBGrid, 1);
    const TRodapeSelecao rodape = CriaRodapeSelecao(this, v, FVT.get());
    DBNavigator = rodape.Navegador;
    ButtonOK = rodape.OK;
    ButtonCancelar = rodape.Cancelar;
    StatusBar = rodape.Status;
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelPRMono::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormSelPRMono::ButtonCancelarClick);
    resize(620, 450);
}

TFormSelPRMono::~TFormSelPRMono()
{
    delete DBGrid;
    DBNavigator->SetDataSet(nullptr);
    FVT->Close();
}

void TFormSelPRMono::FormShow()
{
    if (!bFirst)
        return;
    bFirst = false;
    FVT->EmptyTable();
    for (const auto& l : FLinhas)
        FVT->AppendRecord({l[0], l[1], l[2], l[3]});
    DBGrid->SetDataSet(FVT.get());
    FClaDBGrid->SetUseSort(false);
    FClaDBGrid->AtualizarDisplayNames(Campos);
    FVT->SetIndexFieldNames(QStringLiteral("CODIGOANP"));
    FVT->First();
    DBGrid->setFocus();
    StatusBar->showMessage(Trim(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(FVT->RecordCount()))
                           + QStringLiteral(" registros."));
}

bool TFormSelPRMono::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the grid is OK.
    if (objeto == DBGrid && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ButtonOKClick();
            return true;
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

void TFormSelPRMono::ButtonOKClick()
{
    const bool linha = FVT->Active() && !FVT->IsEmpty();
    VarGlobal.produto = linha ? FVT->FieldByName(QStringLiteral("CODIGOANP")).AsString() : QString();
    VarGlobal.descricao = linha ? FVT->FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString();
    VarGlobal.unidade = linha ? FVT->FieldByName(QStringLiteral("UNIDADE")).AsString() : QString();
    VarGlobal.SelecionouProduto = true;
    SetModalResult(mrOk);
}

void TFormSelPRMono::ButtonCancelarClick()
{
    VarGlobal.produto.clear();
    VarGlobal.descricao.clear();
    VarGlobal.unidade.clear();
    VarGlobal.SelecionouProduto = false;
    SetModalResult(mrCancel);
}

TFormSelPR45::TFormSelPR45(QWidget* parent)
    : TFormSelPRMono("FormSelPR45", QStringLiteral("Selecionar Produto Registro 45"), Linhas(ArrayOfProdutoReg45),
                     parent)
{
}

TFormSelPR47::TFormSelPR47(QWidget* parent)
    : TFormSelPRMono("FormSelPR47", QStringLiteral("Selecionar Produto Registro 47"), Linhas(ArrayOfProdutoReg47),
                     parent)
{
}
