/*
 * Seven listings of the interstate-operations annex tables share one window, which differs only by
 * the TDefRelOIA it is built with: a caption, a table and an ordered column list. The constructor
 * fills the period combo from the table's distinct MESANO values and hands one paged query, FVT,
 * to the grid and the navigator. The first activation and each later combo change call Carrega,
 * which rebuilds the SELECT from the definition's columns, reopens FVT and then writes the row
 * count to the status bar. The XLS button exports that same dataset, so it follows the period on
 * screen.
 */
#include "TFormRelOIA.h"

#include "FlexCel.DSXls.h"
#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNInteracao.h"
#include "QNNumeric.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

// ---------------------------------------------------------------- members

TRegStructDBFTitle C(const QString& nome, int tamanho, const QString& titulo, int largura)
{
    // A character column: type "C" and no decimals, in the order the struct is built: name, type,
    // size, decimals, grid width, title.
    return {nome, QStringLiteral("C"), tamanho, 0, largura, titulo};
}

// A numeric column with its decimals; QTD below, for example, is 16 digits with 3 of them decimal.
TRegStructDBFTitle N(const QString& nome, int tamanho, int decimais, const QString& titulo, int largura)
{
    return {nome, QStringLiteral("N"), tamanho, decimais, largura, titulo};
}

// Columns shared by several annexes; each definition lists them in its own order, which becomes
// the SELECT and grid order.
const TRegStructDBFTitle CNPJH = C("CNPJH", 14, "CNPJH", 120);
const TRegStructDBFTitle IEH = C("IEH", 14, "IEH", 100);
const TRegStructDBFTitle UFH = C("UFH", 2, "UFH", 50);
const TRegStructDBFTitle MESANO = C("MESANO", 6, "Mês/Ano", 60);
const TRegStructDBFTitle ID = C("ID", 4, "ID", 60);
const TRegStructDBFTitle CNPJ = C("CNPJ", 14, "CNPJ", 120);
const TRegStructDBFTitle IE = C("IE", 14, "IE", 100);
const TRegStructDBFTitle UF = C("UF", 2, "UF", 50);
// Written out because neither helper makes a date: type "D", with size and decimals 0.
const TRegStructDBFTitle DTEMISSAO = {"DTEMISSAO", "D", 0, 0, 150, "Emissão"};
const TRegStructDBFTitle NUMNF = C("NUMNF", 9, "Nro NF", 60);
const TRegStructDBFTitle MODELO = C("MODELO", 2, "Modelo", 60);
const TRegStructDBFTitle SERIE = C("SERIE", 3, "Série", 60);
const TRegStructDBFTitle CFOP = C("CFOP", 4, "CFOP", 60);
const TRegStructDBFTitle QTD = N("QTD", 16, 3, "Quantidade", 150);
// Two columns both named PRODUTO; only the size differs, 3 here and 5 for the X and Xa tables.
const TRegStructDBFTitle PRODUTO3 = C("PRODUTO", 3, "Produto", 60);
const TRegStructDBFTitle PRODUTO5 = C("PRODUTO", 5, "Produto", 60);
const TRegStructDBFTitle FRETE = C("FRETE", 1, "Frete", 60);

// The six freight columns, appended after the fixed columns of annexes II and IV.
const QList<TRegStructDBFTitle> Frete = {
    C("TIPOFRETE", 1, "Tipo Frete", 60), C("CNPJFRETE", 14, "CNPJ Frete", 120), C("UFFRETE", 2, "UF Frete", 60),
    C("PLACA1", 7, "Placa 1", 60),       C("PLACA2", 7, "Placa 2", 60),        C("PLACA3", 7, "Placa 3", 60),
};

// The eight columns of one part (P, N or I) of the annex X and Xa lines.
QList<TRegStructDBFTitle> Parte(const QString& p)
{
    // The names and titles are built by appending the part letter: Parte("N") gives PROPN, QTDN …
    // ICMSDESN, titled "Proporção N" and so on.
    return {
        N("PROP" + p, 15, 4, "Proporção " + p, 150),  N("QTD" + p, 16, 3, "Quantidade " + p, 150),
        N("VLROPE" + p, 15, 2, "Vlr Ope " + p, 150),  N("ALIQINT" + p, 6, 2, "Aliq Int " + p, 90),
        N("BCSTDEST" + p, 15, 2, "BC ST Dest " + p, 150), N("ALIQDEST" + p, 6, 2, "Aliq Dest " + p, 90),
        N("ICMSORI" + p, 15, 2, "Icms Ori " + p, 150), N("ICMSDES" + p, 15, 2, "Icms Dest " + p, 150),
    };
}

QString Caption(const char* anexo)
{
    // Caption("II") gives the window title ending in "Anexo II".
    return QStringLiteral("Relatório Operações Interestaudais - Anexo ") + QLatin1String(anexo);
}

// The first list is spelled as a QList because a braced list cannot be the left operand of
// operator+; the result is the 21 fixed columns, then 6 freight, then DESTINACAO: 28 in all.
const TDefRelOIA DefII = {
    Caption("II"), "TBA2Q2D",
    QList<TRegStructDBFTitle> {CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP,
                               C("PRODNF", 5, "Produto NF", 60), PRODUTO3, QTD,
                               N("QTDGASA", 16, 3, "Qtd. Gas A", 150), N("VLRPARTIDA", 10, 4, "Vlr Partida", 150),
                               N("VLRBCST", 14, 2, "Vlr BC ST", 150), N("ALIQICMS", 6, 2, "Aliq Icms", 90),
                               N("VLRICMSST", 14, 2, "Vlr Icmws ST", 150)} +
        Frete + QList<TRegStructDBFTitle> {C("DESTINACAO", 1, "Destinacao", 60)},
};

// No concatenation here, so a plain braced list is enough; NUMNF comes before MODELO, unlike in
// DefII.
const TDefRelOIA DefIIM = {
    Caption("II-M"), "TBA2MQ1D",
    {CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, NUMNF, MODELO, SERIE, CFOP,
     C("PRODNF", 9, "Produto NF", 60), PRODUTO3, QTD, N("QTDA", 16, 3, "Qtd. A", 150),
     N("ALIQADREM", 10, 4, "Aliq Icms", 90), N("VLRICMSA", 14, 2, "Vlr Icmws A", 150),
     N("QTDB", 16, 3, "Qtd. B", 150), N("VLRICMSB", 14, 2, "Vlr Icmws B", 150),
     N("VLRICMSREP", 14, 2, "Vlr Icmws Rep", 150)},
};

// 19 fixed columns plus the 6 freight columns: 25.
const TDefRelOIA DefIV = {
    Caption("IV"), "TBA4Q2D",
    QList<TRegStructDBFTitle> {CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, QTD,
                               N("VLRUNIT", 10, 4, "Vlr Unitário", 150), N("VLROPE", 14, 2, "Vlr Ope", 150),
                               N("VLRBCST", 14, 2, "Vlr BC ST", 150), N("ALIQICMS", 6, 2, "Aliq Icms", 90),
                               N("VLRICMSST", 14, 2, "Vlr Icmws ST", 150)} +
        Frete,
};

const TDefRelOIA Def4MB = {
    Caption("IV-M B"), "TBA4MBQ1D",
    {CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, NUMNF, MODELO, SERIE, CFOP, PRODUTO3, QTD,
     N("ALIQADREM", 10, 4, "Aliq Icms", 90), N("PROPICMS", 10, 4, "Prop Icms", 90),
     N("VLRICMSREP", 14, 2, "Vlr Icms Rep", 150)},
};

// The table holds five-digit product codes: a column of three would cut them.
const TDefRelOIA DefX = {
    Caption("X"), "TBA10Q1D",
    QList<TRegStructDBFTitle> {CNPJH, IEH, UFH, MESANO, ID, PRODUTO5, CNPJ, IE, UF, NUMNF, MODELO, SERIE, DTEMISSAO,
                               CFOP, FRETE, C("DEST", 1, "Dest", 60), QTD} +
        Parte("N") + Parte("I"),
};

// 17 fixed columns plus three parts of 8 (P, N, I): 41 columns, against 33 for DefX, which has
// only N and I.
const TDefRelOIA DefXa = {
    Caption("Xa"), "TBA10AQ1D",
    QList<TRegStructDBFTitle> {CNPJH, IEH, UFH, MESANO, ID, PRODUTO5, CNPJ, IE, UF, NUMNF, MODELO, SERIE, DTEMISSAO,
                               CFOP, FRETE, QTD, N("VLRPARTIDA", 15, 2, "Vlr Partida", 150)} +
        Parte("P") + Parte("N") + Parte("I"),
};

const TDefRelOIA Def10M = {
    Caption("X-M"), "TBA10MQ1D",
    {CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, NUMNF, MODELO, SERIE, CFOP,
     C("CATEGORIA", 3, "Categoria", 60), PRODUTO3, QTD, N("PROPP", 10, 4, "Prop P", 150),
     N("PROPN", 10, 4, "Prop N", 150), N("PROPI", 10, 4, "Prop I", 150)},
};

} // namespace

// ---------------------------------------------------------------- the pattern

TFormRelOIA::TFormRelOIA(const TDefRelOIA& def, QWidget* parent) : TFormBase(parent), FDef(def)
{
    setWindowTitle(FDef.Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The window opens maximized so that the wide column lists have room.
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(6, 6, 6, 0);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    ComboBoxMesAno = new QComboBox(this);
    ComboBoxMesAno->setObjectName(QStringLiteral("ComboBoxMesAno"));
    ComboBoxMesAno->setMaxVisibleItems(25);
    topo->addWidget(ComboBoxMesAno);
    SpeedButtonXLS = new QToolButton(this);
    SpeedButtonXLS->setObjectName(QStringLiteral("SpeedButtonXLS"));
    SpeedButtonXLS->setText(QStringLiteral("XLS"));
    SpeedButtonXLS->setToolTip(QStringLiteral("Exportar XLS"));
    topo->addWidget(SpeedButtonXLS);
    SpeedButtonFechar = new QToolButton(this);
    SpeedButtonFechar->setObjectName(QStringLiteral("SpeedButtonFechar"));
    SpeedButtonFechar->setText(QStringLiteral("&Fechar"));
    topo->addWidget(SpeedButtonFechar);
    DBNavigator = new TDBNavigator(this);
    topo->addWidget(DBNavigator);
    // The stretch keeps the combo and buttons packed to the left.
    topo->addStretch(1);
    layout->addLayout(topo);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // Stretch factor 1: the grid takes all the spare height.
    layout->addWidget(DBGrid, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    FStatus = new QLabel(StatusBar);
    StatusBar->addWidget(FStatus, 1);
    layout->addWidget(StatusBar);

    // Periods of the table, oldest first.
    std::map<QString, QString> periodos;  // yyyymm -> "mm/yyyy"
    // Each stored value is mmyyyy; keying the map by yyyymm makes its order chronological and
    // merges duplicates. For example, "032023" becomes the key "202303" with the text "03/2023".
    for (const QString& mesAno : ClaCon->FPri->ValoresDistintos(FDef.Tabela, QStringLiteral("MESANO")))
        periodos[mesAno.mid(2, 4) + mesAno.left(2)] = mesAno.left(2) + u'/' + mesAno.mid(2, 4);
    ComboBoxMesAno->addItem(QStringLiteral("Todos"));
    for (const auto& [chave, texto] : periodos)
        ComboBoxMesAno->addItem(texto);
    ComboBoxMesAno->setCurrentIndex(0);

    // FVT owns the query; the grid and the navigator get only its raw pointer, which the
    // destructor takes back.
    FVT = std::make_unique<TFBQueryPaginada>(ClaCon->FPri->GetConnection());
    DBGrid->SetDataSet(FVT.get());
    DBNavigator->SetDataSet(FVT.get());
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);

    // Connected only after the combo is filled, so filling it never triggers Carrega; the first
    // load waits for FormActivate.
    connect(ComboBoxMesAno, &QComboBox::currentIndexChanged, this, &TFormRelOIA::ComboBoxMesAnoChange);
    connect(SpeedButtonXLS, &QToolButton::clicked, this, &TFormRelOIA::SpeedButtonXLSClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormRelOIA::SpeedButtonFecharClick);
}

TFormRelOIA::~TFormRelOIA()
{
    // The members, FVT among them, are destroyed right after this body, but the child grid and
    // navigator only later in the QWidget destructor; detaching here keeps them from holding a
    // freed dataset in between.
    DBNavigator->SetDataSet(nullptr);
    DBGrid->SetDataSet(nullptr);
}

QString TFormRelOIA::TextoStatus() const { return FStatus->text(); }

void TFormRelOIA::FormActivate()
{
    // Only the first activation loads; returning to the window later keeps the current period and
    // row.
    if (bFirst) {
        bFirst = false;
        Carrega();
    }
}

// Each change reloads from scratch, including the count.
void TFormRelOIA::ComboBoxMesAnoChange() { Carrega(); }

void TFormRelOIA::Carrega()
{
    // The SELECT lists exactly the definition's columns in their order, e.g. "SELECT CNPJH, IEH, …
    // DESTINACAO FROM TBA2Q2D" for annex II.
    QStringList colunas;
    for (const TRegStructDBFTitle& c : FDef.Campos)
        colunas << c.Nome;
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FDef.Tabela;
    TListaParams valores;
    const QString escolha = ComboBoxMesAno->currentText();
    if (escolha != QLatin1String("Todos")) {
        sql += QStringLiteral(" WHERE MESANO = :MESANO");
        // The combo text "03/2023" gives mid(0,2) "03" and mid(3,4) "2023": the parameter
        // "032023", the stored mmyyyy form.
        valores.append({QStringLiteral("MESANO"), escolha.mid(0, 2) + escolha.mid(3, 4)});
    }
    {
        // The grid is not refreshed during the reopen; the scope guard re-enables it even if Open
        // throws.
        FVT->DisableControls();
        const auto religa = qScopeGuard([this] { FVT->EnableControls(); });
        // the order of the text mmyyyy, walked in the table's index of
        // MESANO: the rows of a period keep the order they are stored in
        FVT->Open(sql, valores, QStringLiteral("MESANO"));
        FClaDBGrid->SetUseSort(false);
        FClaDBGrid->AtualizarDisplayNames(FDef.Campos);
        // Positions the grid on the first row of the new result.
        FVT->First();
    }
    DBGrid->setFocus();
    // the first rows on the screen before the count, which reads every row
    // in the database
    FStatus->clear();
    // Excluding user input lets the grid paint while no click or combo change can start another
    // Carrega before the count below finishes.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // "##0": a mask of "#" alone would show no digit for an empty table
    FStatus->setText(Trim(FormataValor(QStringLiteral("###,###,##0"), FVT->Total())) + QStringLiteral(" registros."));
    Interacao().ProcessaMensagens();
}

// The file takes the window title and the grid's own dataset, so it has the columns and period on
// screen.
void TFormRelOIA::SpeedButtonXLSClick() { TClaDSXls::DataSetToXls(windowTitle(), FVT.get(), true); }

void TFormRelOIA::SpeedButtonFecharClick() { close(); }

// FDef is a reference, so each form needs a definition that outlives it; these are all
// namespace-scope constants.
TFormRelOIAII::TFormRelOIAII(QWidget* parent) : TFormRelOIA(DefII, parent) {}
TFormRelOIAIIM::TFormRelOIAIIM(QWidget* parent) : TFormRelOIA(DefIIM, parent) {}
TFormRelOIAIV::TFormRelOIAIV(QWidget* parent) : TFormRelOIA(DefIV, parent) {}
TFormRelOIA4MB::TFormRelOIA4MB(QWidget* parent) : TFormRelOIA(Def4MB, parent) {}
TFormRelOIAX::TFormRelOIAX(QWidget* parent) : TFormRelOIA(DefX, parent) {}
TFormRelOIAXa::TFormRelOIAXa(QWidget* parent) : TFormRelOIA(DefXa, parent) {}
TFormRelOIA10M::TFormRelOIA10M(QWidget* parent) : TFormRelOIA(Def10M, parent) {}
