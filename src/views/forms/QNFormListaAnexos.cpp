#include "QNFormListaAnexos.h"

#include "QNClaDBGrid.h"
#include "QNImprimeAnexos.h"
#include "QNProcArquivos.h"
#include "QNTabelas.h"
#include "TClaGerarXmlCTB.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

TFormListaAnexos::TFormListaAnexos(const QString& caption, std::vector<TRegStructDBFTitle> campos,
                                   const QStringList& tiposAnexo, QWidget* parent)
    : TFormBase(parent), FCampos(std::move(campos))
{
    setWindowTitle(caption);
    resize(900, 560);
    // FCampos is already filled by the initialiser list, so the table gets its fields before the
    // grid is bound to it.
    CriaVirtualTable(FVT, FCampos);

    auto* v = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    // Adds a caption label and a combo to the filter row and returns the combo.
    auto combo = [&](const char* nome, const QString& rotulo) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        filtros->addWidget(new QLabel(rotulo, this));
        filtros->addWidget(c);
        return c;
    };
    ComboBoxMesAno = combo("ComboBoxMesAno", QStringLiteral("Mês/Ano"));
    ComboBoxTipoAnexo = combo("ComboBoxTipoAnexo", QStringLiteral("Anexo"));
    ComboBoxPR = combo("ComboBoxPR", QStringLiteral("Produto"));
    SpeedButtonLimparFiltros = new QPushButton(QStringLiteral("Limpar Filtros"), this);
    SpeedButtonLimparFiltros->setObjectName(QStringLiteral("SpeedButtonLimparFiltros"));
    filtros->addWidget(SpeedButtonLimparFiltros);
    filtros->addStretch();
    v->addLayout(filtros);

    // The navigator and a stretch come first, so the buttons added later by Botao sit after the
    // stretch.
    FBotoes = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    FBotoes->addWidget(DBNavigator);
    FBotoes->addStretch();
    v->addLayout(FBotoes);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetOptions(DBGrid->Options() | dgRowSelect);
    ClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    v->addWidget(DBGrid, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    {
        // Muted so that filling and setting indices fire no currentIndexChanged. The search
        // connections are made only after this block.
        const QSignalBlocker b1(ComboBoxMesAno), b2(ComboBoxTipoAnexo), b3(ComboBoxPR);
        ComboBoxMesAno->addItem(QStringLiteral("Todos"));
        PreencheComboMesAno(ComboBoxMesAno);
        ComboBoxTipoAnexo->addItem(QStringLiteral("Todos"));
        ComboBoxTipoAnexo->addItems(tiposAnexo);
        ComboBoxTipoAnexo->setCurrentIndex(0);
        ComboBoxPR->addItem(QStringLiteral("Todos"));
        for (const auto& g : ArrayOfGrupoProduto)
            ComboBoxPR->addItem(QString::fromUtf8(g[0]) + u' ' + QString::fromUtf8(g[1]));
        ComboBoxPR->setCurrentIndex(0);
    }
    for (QComboBox* c : {ComboBoxMesAno, ComboBoxTipoAnexo, ComboBoxPR})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { Pesquisa(); });
    connect(SpeedButtonLimparFiltros, &QPushButton::clicked, this, &TFormListaAnexos::SpeedButtonLimparFiltrosClick);
}

TFormListaAnexos::~TFormListaAnexos()
{
    // the grid and the navigator go before the table they show
    delete DBGrid;
    delete DBNavigator;
}

QPushButton* TFormListaAnexos::Botao(const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    // Off, so a focused button never becomes the dialog's default and takes the Enter key meant
    // for the grid.
    b->setAutoDefault(false);
    FBotoes->addWidget(b);
    return b;
}

void TFormListaAnexos::FormActivate()
{
    // Only the first activation searches; later activations keep the current list and selection.
    if (!bFirst)
        return;
    bFirst = false;
    Pesquisa();
}

void TFormListaAnexos::SpeedButtonLimparFiltrosClick()
{
    {
        // The three resets happen muted, so they cause one search below rather than up to three.
        const QSignalBlocker b1(ComboBoxMesAno), b2(ComboBoxTipoAnexo), b3(ComboBoxPR);
        ComboBoxMesAno->setCurrentIndex(0);
        ComboBoxTipoAnexo->setCurrentIndex(0);
        ComboBoxPR->setCurrentIndex(0);
    }
    Pesquisa();
}

QString TFormListaAnexos::MesAnoEscolhido() const
{
    if (ComboBoxMesAno->currentIndex() <= 0)
        return {};
    const QString item = ComboBoxMesAno->currentText();
    // Expects items shaped like "03/2024": characters 0-1 give "03", characters 3-6 give "2024",
    // and the result is "032024".
    return item.mid(0, 2) + item.mid(3, 4);
}

QString TFormListaAnexos::ProdutoEscolhido() const
{
    return ComboBoxPR->currentIndex() <= 0 ? QString() : ComboBoxPR->currentText().left(3);
}

void TFormListaAnexos::MostraLista(const QString& indice, bool ordenaPorTitulo)
{
    // The index is set before First, so the grid opens on the first row in that order.
    FVT->SetIndexFieldNames(indice);
    FVT->First();
    DBGrid->SetDataSet(FVT.get());
    DBNavigator->SetDataSet(FVT.get());
    ClaDBGrid->SetFieldsEnabled(CamposOcultosAnexo());
    ClaDBGrid->SetUseSort(ordenaPorTitulo);
    ClaDBGrid->AtualizarDisplayNames(FCampos);
    DBGrid->setFocus();
}

QString TFormListaAnexos::CopiaLinhaAtual()
{
    // With no rows, the header is reset so that callers never act on a row left over from an
    // earlier list.
    if (FVT->IsEmpty()) {
        VarGlobal.Header = TRecHeader{};
        return {};
    }
    CarregaHeaderAnexo(*FVT);
    return VarGlobal.Header.Anexo;
}
