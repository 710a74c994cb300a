/*
 * Shows one month of an annex IX-M quadro 3 table in a grid, exports it to a spreadsheet and
 * prints it. A TDefRelA9MQ3 gives the caption, the table, the columns and the print routine. The
 * constructor lists the table's months in a combo, newest first. Carrega fills an in-memory table
 * with that month's rows on first activation and on every month change. Printing fills
 * VarGlobal.Header from the informant and the chosen month before the definition's routine writes
 * the body.
 */
#include "TFormRelA9MQ3.h"

#include "FlexCel.DSXls.h"
#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNClaViewA9MQ3.h"
#include "QNProcArquivos.h"
#include "QNReportBase.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TFBQuery.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

// A text column of display width 90.
TRegStructDBFTitle C(const QString& nome, int tamanho, const QString& titulo)
{
    return {nome, QStringLiteral("C"), tamanho, 0, 90, titulo};
}

// A numeric column of display width 120.
TRegStructDBFTitle N(const QString& nome, int tamanho, int decimais, const QString& titulo)
{
    return {nome, QStringLiteral("N"), tamanho, decimais, 120, titulo};
}

// The key columns come first in both reports; each definition appends its own numeric columns.
const QList<TRegStructDBFTitle> Chaves = {
    C("CNPJH", 14, "CNPJ Informante"), C("IEH", 14, "IE Informante"), C("UFH", 2, "UF Inf"),
    C("MESANO", 6, "Mês/Ano"),          C("ID", 4, "ID"),              C("PRODUTO", 3, "Produto"),
    C("ORIGEMPR", 1, "Origem PR"),      C("UF", 2, "UF"),
};

// The annex's own page checks need a page: the view's 54 lines.
constexpr int LinhasPorPagina = 54;

// The definitions live at namespace scope because the form holds FDef by reference.
const TDefRelA9MQ3 Def31 = {
    QStringLiteral("Relatório - Anexo 9 M Quadro 3.1"), QStringLiteral("TBA9MQ31"),
    Chaves + QList<TRegStructDBFTitle>{N("QTDEI", 16, 3, "Qtd EI"), N("QTDENT", 16, 3, "Qtd Ent"),
                                       N("QTDDISP", 16, 3, "Qtd Disp"), N("PROPORCAO", 10, 4, "Proporção"),
                                       N("QTDEF", 16, 3, "Qtd EF")},
    [](TMyReport& r) { ImprimirQuadro31A9M(r, {false, true}); },
};

const TDefRelA9MQ3 Def32 = {
    QStringLiteral("Relatório - Anexo 9 M Quadro 3.2"), QStringLiteral("TBA9MQ32"),
    Chaves + QList<TRegStructDBFTitle>{N("PROPMESSEG", 10, 4, "Prop. Mês Seg."), N("PROPMESANT", 10, 4, "Prop. Mês Ant")},
    [](TMyReport& r) { ImprimirQuadro32A9M(r, {false, false}); },
};

QToolButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    return b;
}

} // namespace

TFormRelA9MQ3::TFormRelA9MQ3(const TDefRelA9MQ3& def, QWidget* parent) : TFormBase(parent), FDef(def)
{
    setWindowTitle(FDef.Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1045, 689);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    ComboBoxMesAno = new QComboBox(this);
    ComboBoxMesAno->setObjectName(QStringLiteral("ComboBoxMesAno"));
    ComboBoxMesAno->setToolTip(QStringLiteral("Selecionar Mês e Aneo de Referência"));
    ComboBoxMesAno->setMaxVisibleItems(25);
    topo->addWidget(ComboBoxMesAno);
    SpeedButtonXLS = Botao(this, "SpeedButtonXLS", QStringLiteral("XLS"));
    SpeedButtonXLS->setToolTip(QStringLiteral("Exportar XLS"));
    topo->addWidget(SpeedButtonXLS);
    SpeedButtonImprimir = Botao(this, "SpeedButtonImprimir", QStringLiteral("&Imprimir"));
    topo->addWidget(SpeedButtonImprimir);
    SpeedButtonFechar = Botao(this, "SpeedButtonFechar", QStringLiteral("&Fechar"));
    topo->addWidget(SpeedButtonFechar);
    DBNavigator = new TDBNavigator(this);
    topo->addWidget(DBNavigator);
    topo->addStretch(1);
    layout->addLayout(topo);
    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    layout->addWidget(DBGrid, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    CriaVirtualTable(FVT, FDef.Campos);
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);

    // The months of the table, newest first.
    std::map<QString, QString> meses;  // yyyymm -> "mm/yyyy"
    // Uses the main connection's shared query and closes it before and after use.
    TFBQuery& q = ClaCon->FPri->Query();
    q.Close();
    q.Open(QStringLiteral("SELECT DISTINCT MESANO FROM ") + FDef.Tabela);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString mesAno = q.FieldByName(QStringLiteral("MESANO")).AsString();
        // MESANO is "mmyyyy"; keying by "yyyymm" makes the map sort by date. E.g. "032024" keys
        // "202403" and shows "03/2024". A month read twice collapses to one entry.
        meses[mesAno.mid(2, 4) + mesAno.left(2)] = mesAno.left(2) + u'/' + mesAno.mid(2, 4);
    }
    q.Close();
    // Reverse iteration puts the newest month first.
    for (auto i = meses.rbegin(); i != meses.rend(); ++i)
        ComboBoxMesAno->addItem(i->second);
    ComboBoxMesAno->setCurrentIndex(ComboBoxMesAno->count() > 0 ? 0 : -1);

    // Connected only after filling, so adding the first item, which makes it current, does not
    // load before the window is activated.
    connect(ComboBoxMesAno, &QComboBox::currentIndexChanged, this, &TFormRelA9MQ3::ComboBoxMesAnoChange);
    connect(SpeedButtonXLS, &QToolButton::clicked, this, &TFormRelA9MQ3::SpeedButtonXLSClick);
    connect(SpeedButtonImprimir, &QToolButton::clicked, this, &TFormRelA9MQ3::SpeedButtonImprimirClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormRelA9MQ3::SpeedButtonFecharClick);
}

TFormRelA9MQ3::~TFormRelA9MQ3()
{
    DBNavigator->SetDataSet(nullptr);
    DBGrid->SetDataSet(nullptr);
}

void TFormRelA9MQ3::FormActivate()
{
    // Only the first activation loads; later ones keep the data until the month changes.
    if (bFirst) {
        bFirst = false;
        Carrega();
    }
}

void TFormRelA9MQ3::ComboBoxMesAnoChange() { Carrega(); }

QString TFormRelA9MQ3::MesAno() const
{
    const QString t = ComboBoxMesAno->currentText();
    // "03/2024" gives "03" + "2024" = "032024"; an empty combo gives an empty string.
    return t.mid(0, 2) + t.mid(3, 4);
}

void TFormRelA9MQ3::Carrega()
{
    {
        FVT->DisableControls();
        // The guard re-enables the controls on every exit, including the early return below.
        const auto religa = qScopeGuard([this] { FVT->EnableControls(); });
        FVT->EmptyTable();
        // With no months the grid is left empty and keeps its focus as it was.
        if (ComboBoxMesAno->count() == 0)
            return;
        TFBCursor& c = ClaCon->FPri->Cursor();
        c.Close();
        c.Open(QStringLiteral("SELECT * FROM ") + FDef.Tabela + QStringLiteral(" WHERE MESANO = :MESANO"),
               {{QStringLiteral("MESANO"), MesAno()}});
        for (c.First(); !c.Eof(); c.Next())
            CopiaLinha(*FVT, c, FDef.Campos);
        c.Close();
        FVT->First();
        // The grid and navigator are rebound on each load, which also covers the first one.
        DBGrid->SetDataSet(FVT.get());
        DBNavigator->SetDataSet(FVT.get());
        FClaDBGrid->SetUseSort(false);
        FClaDBGrid->AtualizarDisplayNames(FDef.Campos);
    }
    DBGrid->setFocus();
}

void TFormRelA9MQ3::SpeedButtonXLSClick() { TClaDSXls::DataSetToXls(windowTitle(), FVT.get(), true); }

void TFormRelA9MQ3::SpeedButtonImprimirClick()
{
    const TRecInformante& inf = VarGlobal.Informante;
    TRecHeader& h = VarGlobal.Header;
    // The page header must hold the informant and the chosen month before FDef.Imprime reads
    // VarGlobal.Header.
    h.CNPJ = inf.CNPJ;
    h.IE = inf.IE;
    h.UF = inf.UF;
    h.MesAno = MesAno();

    TMyReport r;
    // 54 lines per page, the same count the annex's own page checks use.
    r.SetMaxContlin(LinhasPorPagina);
    r.SetTitle(QStringLiteral("ANEXO IX-M - RELATÓRIO DA MOVIMENTAÇÃO DE GÁS LIQUEFEITO DE PETRÓLEO E DERIVADO DE GÁS "
                              "NATURAL REALIZADA POR DISTRIBUIDORA"));
    r.HeaderClear();
    r.HeaderAdd(LinhaDocumento(inf.CNPJ, inf.IE, inf.UF));
    r.HeaderAdd(QStringLiteral("Razão Social: ") + inf.RazSocial);
    r.HeaderAdd(QStringLiteral("Endereço....: ") + inf.Endereco + QStringLiteral(" - ") + Trim(inf.Municipio) +
                QStringLiteral(" - ") + inf.UF + QStringLiteral(" CEP: ") + inf.CEP);
    r.HeaderAdd(QStringLiteral("Mês/Ano.....: ") + ComboBoxMesAno->currentText());
    r.HeaderAdd(Replica(u'-', 138));
    r.SetOrientation(poPaisagem);
    r.SetLeftMargin(1000);
    r.SetRightMargin(1000);
    FDef.Imprime(r);
    // Starts a new page when fewer than 9 lines remain. E.g. with 54 as the maximum, a count of 46
    // gives 54 < 55 and breaks, but a count of 45 gives 54 < 54 and does not.
    if (r.MaxContlin() < r.Contlin() + 9)
        r.NewPage();
    r.ExecutePreview();
}

void TFormRelA9MQ3::SpeedButtonFecharClick() { close(); }

TFormRelA9MQ31::TFormRelA9MQ31(QWidget* parent) : TFormRelA9MQ3(Def31, parent) {}
TFormRelA9MQ32::TFormRelA9MQ32(QWidget* parent) : TFormRelA9MQ3(Def32, parent) {}
