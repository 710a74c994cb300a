/*
 * Builds the read-only windows that show reference tables. TFormConsBase is the frame: a warning,
 * a hidden filter panel, the grid, a navigator and a status bar. On its first non-spontaneous show
 * it fits the grid's columns into the window with MostraTodasAsColunas. TFormConsTabela is driven
 * by one TDefConsTabela record: its UF and product combos build a parameterised SELECT, and the
 * rows are copied into the in-memory table FVT and sorted there by the record's order.
 * TFormConsCampos loads a whole table once, from a TDefConsCampos record. Each concrete window
 * only passes its record.
 */
#include "QNConsTabela.h"

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNNumeric.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TFBQuery.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// ---------------------------------------------------------------- members

const char* const ProdutosAliquota[] = {
    "Todos",
    "AEA ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL",
    "B00 BIODIESEL B100",
    "DSL DIESEL ",
    "DSM DIESEL MARÍTIMO",
    "S10 DIESEL S10",
    "GSL GASOLINA A",
    "GSP GASOLINA PREMIUM",
    "GSV GASOLINA AVIAÇÃO",
    "GLP GÁS LIQUEFEITO DE PETRÓLEO",
    "OCB ÓLEO COMBUSTÍVEL",
    "QAV QUEROSENE AVIAÇÃO",
    "QRS QUEROSENE",
    "GPN GLP/GLGN",
};

const char* const ProdutosMVA2[] = {"Todos", "DSL DIESEL", "GSL GASOLINA", "GLP GLP", "OLC ÓLEO COMBUSTÍVEL"};
const char* const ProdutosMVA3[] = {"Todos", "DSL DIESEL", "GSL GASOLINA", "GLP GLP", "QAV QUEROSENE AVIAÇÃO"};

// The PMPF window cuts to 4 characters, so "AEHC" keeps its fourth letter while "DSL DIESEL" still
// gives "DSL".
const char* const ProdutosPMPF[] = {
    "Todos",
    "AEHC ÁLCOOL ETÍLICO HIDRATADO CARBURANTE",
    "DSL DIESEL",
    "DSM DIESEL MARÍTIMO",
    "S10 DIESEL S10",
    "GLP GÁS LIQ. PETRÓLEO",
    "GSL GASOLINA C",
    "GSP GASOLINA PREMIUM",
    "OCB ÓLEO COMBUSTÍVEL",
    "QAV QUEROSENE AVIACAO",
    "P13 GLP/GLN (até 13 kg",
    "GPN GLP/GLN (outros)",
};

const char* const ProdutosRedBC[] = {
    "Todos",
    "AEA ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL",
    "B00 BIODIESEL B100",
    "DSL DIESEL ",
    "DSM DIESEL MARÍTIMO",
    "S10 DIESEL S10",
    "GSL GASOLINA A",
    "GSP GASOLINA PREMIUM",
    "GSV GASOLINA AVIAÇÃO",
    "GLN GÁS LIQUEFEITO DE GÁS NATURAL",
    "GLP GÁS LIQUEFEITO DE PETRÓLEO",
    "OCB ÓLEO COMBUSTÍVEL",
    "QAV QUEROSENE AVIAÇÃO",
    "QRS QUEROSENE",
    "P13 GLP/GLN (até 13 kg)",
    "GPN GLP/GLGN (outros)",
};

const char* const ProdutosAEAC[] = {"GSL GASOLINA", "GSP GASOLINA PREMIUM"};
const char* const ProdutosVlrMed[] = {"Todos", "AEA ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL", "B00 BIODIESEL B100"};

// Turns the UTF-8 literals used in titles into QString.
QString U(const char* texto) { return QString::fromUtf8(texto); }

// Each entry gives name, type letter, size, decimals, a further number and the title. MontaColunas
// uses the size for text widths and the decimals for the number format, and skips any column whose
// title is empty.
const TRegStructDBFTitle CamposAliquota[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"UF", "C", 2, 0, 0, "UF"},
    {"PRODUTO", "C", 3, 0, 0, "Produto"},
    {"DTINICIO", "D", 0, 0, 0, "Data Inicial"},
    {"DTFIM", "D", 0, 0, 0, "Data Final"},
    {"ALIQUOTA", "N", 0, 2, 0, U("Alíquota")},
};

// FCV has no product, norm or number columns and no filter combos; it is sorted by UF in memory.
const TRegStructDBFTitle CamposFCV[] = {
    {"UF", "C", 2, 0, 0, "UF"},
    {"DTINICIO", "D", 0, 0, 0, "Data Inicial"},
    {"DTFIM", "D", 0, 0, 0, "Data Final"},
    {"FATORDSL", "N", 0, 4, 0, "Fator Diesel"},
    {"FATORGSL", "N", 0, 4, 0, "Fator Gasolina"},
};

// The MVA2 titles repeat the column names.
const TRegStructDBFTitle CamposMVA2[] = {
    {"NORMA", "C", 10, 0, 0, "NORMA"},
    {"NUMERO", "C", 5, 0, 0, "NUMERO"},
    {"ANO", "C", 4, 0, 0, "ANO"},
    {"UF", "C", 2, 0, 0, "UF"},
    {"DTINICIO", "D", 0, 0, 0, "DTINICIO"},
    {"DTFIM", "D", 0, 0, 0, "DTFIM"},
    {"PRODUTO", "C", 5, 0, 0, "PRODUTO"},
    {"VALORINT", "N", 0, 2, 0, "VALORINT"},
    {"VALOREXT", "N", 0, 2, 0, "VALOREXT"},
};

const TRegStructDBFTitle CamposMVA3[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"UF", "C", 2, 0, 0, "UF"},
    {"DTINICIO", "D", 0, 0, 0, "DT Inicial"},
    {"DTFIM", "D", 0, 0, 0, "DT Final"},
    {"PRODUTO", "C", 5, 0, 0, "Produto"},
    {"VALORINT", "N", 0, 2, 0, "Op. Interna"},
    {"VALOREXT", "N", 0, 2, 0, "Op. Interestadual"},
};

// No end-date column: the validity start is the date shown.
const TRegStructDBFTitle CamposPMPF[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"UF", "C", 2, 0, 0, "UF"},
    {"DTINICIO", "D", 0, 0, 0, U("DT. Vigência")},
    {"DTFIM", "D", 0, 0, 0, ""},
    {"PRODUTO", "C", 5, 0, 0, "Produto"},
    {"VALOR", "N", 0, 4, 0, "Valor"},
};

const TRegStructDBFTitle CamposRedBC[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"UF", "C", 2, 0, 0, "UF"},
    {"PRODUTO", "C", 3, 0, 0, "Produto"},
    {"DTINICIO", "D", 0, 0, 0, "Data Inicial"},
    {"DTFIM", "D", 0, 0, 0, "Data Final"},
    {"REDUCAO", "N", 0, 4, 0, U("Redução")},
};

const TRegStructDBFTitle CamposAEAC[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"DTINICIO", "D", 0, 0, 0, U("DT Início")},
    {"DTFIM", "D", 0, 0, 0, "DT Fim"},
    {"PERCAEAC", "N", 0, 4, 0, "Percentual (%)"},
};

const TRegStructDBFTitle CamposBX[] = {
    {"NORMA", "C", 10, 0, 0, "Norma"},
    {"NUMERO", "C", 5, 0, 0, U("Número")},
    {"ANO", "C", 4, 0, 0, "Ano"},
    {"DTINICIO", "D", 0, 0, 0, U("DT Início")},
    {"DTFIM", "D", 0, 0, 0, "DT Fim"},
    {"PERCBX", "N", 0, 4, 0, "Percentual (%)"},
    {"PRODUTO", "C", 3, 0, 0, "Produto"},
};

const TRegStructDBFTitle CamposVlrMed[] = {
    {"UF", "C", 2, 0, 0, "UF"},
    {"PRODUTO", "C", 3, 0, 0, "Produto"},
    {"DTINICIO", "D", 0, 0, 0, "Data Inicial"},
    {"DTFIM", "D", 0, 0, 0, "Data Final"},
    {"VLRMEDIO", "N", 0, 4, 0, U("Valor Médio")},
};

// An empty list, so no product combo is created.
const std::span<const char* const> SemProdutos;

// Caption, table, UF box, products, characters of the code, ORDER BY, fields,
// in-memory order, count, grid events, read at creation.
const TDefConsTabela DefAliquota = {"Alíquota Interna", "TBALIQUOTA", true, ProdutosAliquota, 4, "",
                                    CamposAliquota, "DTINICIO DESC", true, true, false};
// TamanhoCodigo 0 is never used, because FCV has no product list.
const TDefConsTabela DefFCV = {"FCV - Fator de Conversão do Volume", "TBFCV", false, SemProdutos, 0, "",
                               CamposFCV, "UF", true, true, false};
// The MVA windows sort in SQL and again in memory, count their rows, and have no title-click
// sorting or custom cell drawing.
const TDefConsTabela DefMVA2 = {"MVA - Produtor Nacional ( Anexo II - Conv.03/99)", "TBMVA2", true, ProdutosMVA2, 4,
                                "UF, PRODUTO, DTINICIO", CamposMVA2, "UF;PRODUTO;DTINICIO DESC", true, false, false};
const TDefConsTabela DefMVA3 = {"MVA - Importador ( Anexo III - Conv.03/99)", "TBMVA3", true, ProdutosMVA3, 4,
                                "UF, PRODUTO, DTINICIO", CamposMVA3, "UF;PRODUTO;DTINICIO DESC", true, false, false};
// Contagem false: the status keeps the update text instead of showing a row count.
const TDefConsTabela DefPMPF = {"PMPF - Preço Médio Ponderado a Consumidor Final", "TBPMPF", true, ProdutosPMPF, 4, "",
                                CamposPMPF, "DTINICIO DESC", false, true, false};
// RedBC codes are cut to 3 characters, so "P13 GLP/GLN (até 13 kg)" gives "P13".
const TDefConsTabela DefRedBC = {"Redução de Base de Cálculo", "TBREDUCAOBC", true, ProdutosRedBC, 3, "",
                                 CamposRedBC, "DTINICIO DESC", false, true, false};
const TDefConsTabela DefAEAC = {"Percentual AEAC - Álcool Etílico Anidro Carburante", "TBPAEAC", false, ProdutosAEAC, 3,
                                "", CamposAEAC, "DTINICIO DESC", false, true, false};
// BX is the only record read at creation. Its constructor then replaces the count Preenche wrote
// with the update text.
const TDefConsTabela DefBX = {"Percentual BX -BIO DIESEL", "TBPBX", false, SemProdutos, 0, "",
                              CamposBX, "DTINICIO DESC", false, true, true};
const TDefConsTabela DefVlrMed = {"Valor Médio", "TBVMED", true, ProdutosVlrMed, 3, "",
                                  CamposVlrMed, "DTINICIO DESC", false, true, false};

const TRegStructDBFTitle CamposPRANPMo[] = {
    {"PRODUTO", "C", 9, 0, 100, "Produto"},
    {"SIGLA", "C", 5, 0, 100, "Sigla"},
    {"DESCRICAO", "C", 60, 0, 400, U("Descrição")},
    {"UNIDADE", "C", 3, 0, 60, "Unidade"},
};

// The validity dates are texts holding the date.
const TRegStructDBFTitle CamposAliqAdRem[] = {
    {"NORMA", "C", 15, 0, 110, "Norma"},
    {"NUMERO", "C", 9, 0, 60, U("Número")},
    {"ANO", "C", 9, 0, 60, "Ano"},
    {"PRODUTO", "C", 5, 0, 70, "Produto"},  // as stored: an abbreviation of five is not cut
    {"DESCRICAO", "C", 60, 0, 320, U("Descrição")},
    {"UNIDADE", "C", 3, 0, 60, "Unidade"},
    {"DTINICIO", "C", 10, 0, 80, "DT Inicial"},
    {"DTFIM", "C", 10, 0, 80, "DT Final"},
    {"ALIQUOTA", "N", 15, 4, 100, U("Alíquota")},
};

const TDefConsCampos DefPRANPMo = {"Produtos ANP Monofásico", "TBPRANPMO", CamposPRANPMo};
const TDefConsCampos DefAliqAdRem = {"Alíquotas Ad Rem", "TBALIQADREM", CamposAliqAdRem};

// Hourglass for the creation of a form, off again however it ends.
struct TAmpulhetaCriacao {
    // Declared at the start of a constructor body, it shows the hourglass for all of it and turns
    // it off even if the body throws.
    TAmpulhetaCriacao() { Ampulheta(true); }
    ~TAmpulhetaCriacao() { Ampulheta(false); }
};

} // namespace

QString TextoAtualizacaoTabelas()
{
    // A DTAtuTabela of 0 or less means there is no update date, and the status stays empty.
    if (VarGlobal.DTAtuTabela > 0)
        return QStringLiteral("Tabelas atualizadas em ") + DateToStr(VarGlobal.DTAtuTabela);
    return QString();
}

void MostraTodasAsColunas(QWidget* janela, QTableView* grade)
{
    QHeaderView* cabecalho = grade->horizontalHeader();
    // what the grid takes besides its columns: frame, row indicator and room
    // for the vertical scroll bar
    const int extra = 2 * grade->frameWidth() +
                      (grade->verticalHeader()->isHidden() ? 0 : grade->verticalHeader()->sizeHint().width()) +
                      grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    // For example, a header of 900, extra 40 and a grid of 780 leave 160 pixels missing.
    const int falta = cabecalho->length() + extra - grade->width();
    if (falta <= 0)
        return;
    const QScreen* tela = janela->screen();
    // the title bar's frame is not known before the window is shown
    const QRect area = tela ? tela->availableGeometry() : janela->geometry();
    // The window only grows, up to the screen's free width less 16. For example, a window of 800
    // on a free width of 900 gives qMin(960, 884) = 884.
    const int largura = qMax(janela->width(), qMin(janela->width() + falta, area.width() - 16));
    // The grid gains what the window gained; in the example, 780 + 84 - 40 = 824 pixels for the
    // columns.
    const int disponivel = grade->width() + largura - janela->width() - extra;
    if (largura > janela->width()) {
        janela->resize(largura, janela->height());
        // The window is centred horizontally in the free area; its vertical position is kept.
        janela->move(area.x() + (area.width() - largura) / 2, janela->y());
    }
    if (cabecalho->length() <= disponivel)
        return;
    // the widest columns narrowed to one width, the lowest that lets all fit
    QList<int> larguras;
    // Hidden columns are left out of the share.
    for (int i = 0; i < cabecalho->count(); ++i)
        if (!cabecalho->isSectionHidden(i))
            larguras << cabecalho->sectionSize(i);
    std::sort(larguras.begin(), larguras.end());
    int teto = 0;
    int antes = 0;  // the narrower columns' widths
    // Walks the widths upward. teto is the even share of what remains among the columns not yet
    // counted, and the walk stops at the first column at least that wide. For example, [100, 100,
    // 200, 500] in 824 gives shares of 206, 241, 312 and then 424 <= 500, so the 500 column
    // becomes 424 and the total is 824.
    for (int k = 0; k < larguras.size(); ++k) {
        teto = (disponivel - antes) / (int(larguras.size()) - k);
        if (teto <= larguras[k])
            break;
        antes += larguras[k];
    }
    // Columns are never cut below 30 pixels, even if they then overflow.
    teto = qMax(teto, 30);
    for (int i = 0; i < cabecalho->count(); ++i)
        if (!cabecalho->isSectionHidden(i) && cabecalho->sectionSize(i) > teto)
            grade->setColumnWidth(i, teto);
}

// ---------------------------------------------------------------- frame

TFormConsBase::TFormConsBase(const QString& caption, QWidget* parent) : TFormBase(parent)
{
    setWindowTitle(caption);
    resize(800, 520);

    auto* layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits at the window's edge.
    layout->setContentsMargins(6, 6, 6, 0);
    LabelAviso = new QLabel(QStringLiteral("Tabela meramente informativa, não substitui o sistema de divulgação oficial."), this);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    QFont f = LabelAviso->font();
    f.setBold(true);
    LabelAviso->setFont(f);
    layout->addWidget(LabelAviso);

    PanelFiltro = new QWidget(this);
    PanelFiltro->setObjectName(QStringLiteral("PanelFiltro"));
    auto* filtro = new QHBoxLayout(PanelFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelFiltro);
    // Stays hidden until a derived window adds filter controls and shows it.
    PanelFiltro->hide();

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    layout->addWidget(DBGrid, 1);

    auto* rodape = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    rodape->addWidget(DBNavigator);
    rodape->addStretch(1);
    ButtonFechar = CriaBotaoFechar(this);
    rodape->addWidget(ButtonFechar);
    layout->addLayout(rodape);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    FStatus = new QLabel(StatusBar);
    // The label takes the whole bar, so SetTextoStatus has room for the full text.
    StatusBar->addWidget(FStatus, 1);
    layout->addWidget(StatusBar);

    SetTextoStatus(TextoAtualizacaoTabelas());
}

TFormConsBase::~TFormConsBase()
{
    // The grid and navigator are child widgets, deleted by the QWidget destructor after members
    // such as FVT are gone. Detaching them here leaves them no pointer to the freed table.
    DBNavigator->SetDataSet(nullptr);
    DBGrid->SetDataSet(nullptr);
}

void TFormConsBase::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    // Spontaneous shows, which come from the window system, do not fit again. The flag runs the
    // fit once, after MontaColunas has given the columns their widths.
    if (!evento->spontaneous() && !FColunasAjustadas) {
        FColunasAjustadas = true;
        MostraTodasAsColunas(this, DBGrid);
    }
}

QString TFormConsBase::TextoStatus() const { return FStatus->text(); }

void TFormConsBase::SetTextoStatus(const QString& texto) { FStatus->setText(texto); }

void TFormConsBase::LigaTabela()
{
    // The grid and the navigator share the one table.
    DBGrid->SetDataSet(FVT.get());
    DBNavigator->SetDataSet(FVT.get());
}

// ---------------------------------------------------------------- the pattern

TFormConsTabela::TFormConsTabela(const TDefConsTabela& def, QWidget* parent)
    : TFormConsBase(QString::fromUtf8(def.Caption), parent), FDef(def)
{
    const TAmpulhetaCriacao ampulheta;
    // Parented to the form, so it is freed with it; it reads on the ClaCon->FGST connection.
    FQuery = new TFBQuery(ClaCon->FGST->GetConnection(), this);

    auto* filtro = static_cast<QHBoxLayout*>(PanelFiltro->layout());
    if (FDef.CaixaUF) {
        filtro->addWidget(new QLabel(QStringLiteral("UF"), PanelFiltro));
        ComboBoxUF = new QComboBox(PanelFiltro);
        ComboBoxUF->setObjectName(QStringLiteral("ComboBoxUF"));
        // Index 0, "Todas", means no UF filter. Other items read like "SP - " followed by
        // GetNomeUF, and Preenche uses their first two characters.
        ComboBoxUF->addItem(QStringLiteral("Todas"));
        // Lists the first 27 entries of ArrayOfUF.
        for (int i = 0; i < 27; ++i) {
            const QString uf = QString::fromUtf8(ArrayOfUF[std::size_t(i)]);
            ComboBoxUF->addItem(uf + QStringLiteral(" - ") + GetNomeUF(uf));
        }
        ComboBoxUF->setCurrentIndex(0);
        filtro->addWidget(ComboBoxUF);
    }
    if (!FDef.Produtos.empty()) {
        filtro->addWidget(new QLabel(QStringLiteral("Produto"), PanelFiltro));
        ComboBoxProduto = new QComboBox(PanelFiltro);
        ComboBoxProduto->setObjectName(QStringLiteral("ComboBoxProduto"));
        for (const char* p : FDef.Produtos)
            ComboBoxProduto->addItem(QString::fromUtf8(p));
        ComboBoxProduto->setCurrentIndex(0);
        ComboBoxProduto->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        filtro->addWidget(ComboBoxProduto);
    }
    filtro->addStretch(1);
    // The panel shows only when at least one combo was created; FCV and BX have none.
    PanelFiltro->setVisible(ComboBoxUF || ComboBoxProduto);

    // FVT gets the record's columns, and LigaTabela shows it before MontaColunas adds the grid
    // columns.
    CriaVirtualTable(FVT, FDef.Campos);
    LigaTabela();
    MontaColunas();
    if (FDef.EventosGrade) {
        DBGrid->SetOptions(DBGrid->Options() | dgTitleClick);
        DBGrid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
        DBGrid->OnDrawColumnCell = [g = DBGrid](TDrawColumnCell& c) {
            DesenhaSetaTituloGrid(*g, c);
            PintaLinhaGrid(*g, c);
        };
        DBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    }

    // Connected after the initial selections, so building the combos triggers no read; each later
    // change reads again.
    for (QComboBox* caixa : {ComboBoxUF, ComboBoxProduto})
        if (caixa)
            connect(caixa, &QComboBox::currentIndexChanged, this, [this] { Preenche(); });

    if (FDef.LeNaCriacao) {
        Preenche();
        // The update text replaces any count that Preenche has just written.
        SetTextoStatus(TextoAtualizacaoTabelas());
    }
}

TFormConsTabela::~TFormConsTabela() = default;

void TFormConsTabela::MontaColunas()
{
    for (const TRegStructDBFTitle& r : FDef.Campos) {
        // An empty title hides the column: PMPF shows DTINICIO but not DTFIM.
        if (r.Title.isEmpty())
            continue;
        TCampo& campo = FVT->FieldByName(r.Nome);
        TColumn& c = DBGrid->AddColumn(r.Nome);
        c.SetTitleCaption(r.Title);
        campo.DisplayLabel = r.Title;
        int largura = 80;
        switch (campo.DataType()) {
        case TTipoCampo::Data:
            campo.DisplayFormat = QStringLiteral("dd/mm/yyyy");
            break;
        case TTipoCampo::Numero:
            // The decimals set the format: 2 gives "##,##0.00" and 4 gives "##,##0.0000".
            campo.DisplayFormat = QStringLiteral("##,##0.") + QString(r.Decimal, u'0');
            c.SetAlignment(Qt::AlignRight);
            c.SetTitleAlignment(Qt::AlignRight);
            largura = 100;
            break;
        default:
            // A text column fits the wider of its title plus one character or size+1 zeros; for
            // example, UF (size 2) fits "UF@" or "000".
            largura = qMax(DBGrid->TextWidth(r.Title + u'@'), DBGrid->TextWidth(QString(r.Tamanho + 1, u'0')));
            break;
        }
        c.SetDisplayFormat(campo.DisplayFormat);
        // never narrower than its title
        c.SetWidth(qMax(largura, DBGrid->horizontalHeader()->sectionSizeHint(c.Index())));
    }
}

void TFormConsTabela::FormShow()
{
    // Records read at creation are not read again on show. The others read on every show, keeping
    // the current combo choices.
    if (!FDef.LeNaCriacao)
        Preenche();
}

void TFormConsTabela::Preenche()
{
    QStringList condicoes;
    TListaParams valores;
    if (ComboBoxUF && ComboBoxUF->currentText() != QStringLiteral("Todas")) {
        condicoes << QStringLiteral("UF = :UF");
        valores.append({QStringLiteral("UF"), ComboBoxUF->currentText().left(2)});
    }
    if (ComboBoxProduto && ComboBoxProduto->currentText() != QStringLiteral("Todos")) {
        condicoes << QStringLiteral("PRODUTO = :PRODUTO");
        // For example, "GSL GASOLINA A" with 4 gives "GSL". Together with UF "SP" the SQL becomes
        // "SELECT * FROM TBALIQUOTA WHERE UF = :UF AND PRODUTO = :PRODUTO".
        valores.append({QStringLiteral("PRODUTO"), Trim(ComboBoxProduto->currentText().left(FDef.TamanhoCodigo))});
    }
    FSQL = QStringLiteral("SELECT * FROM ") + QLatin1String(FDef.Tabela);
    if (!condicoes.isEmpty())
        FSQL += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // An empty OrdemSQL adds no ORDER BY; the order shown then comes only from Ordem, applied in
    // memory.
    if (*FDef.OrdemSQL)
        FSQL += QStringLiteral(" ORDER BY ") + QLatin1String(FDef.OrdemSQL);

    {
        // Controls stay disabled while the rows are replaced; the guard enables them again even if
        // the query throws.
        FVT->DisableControls();
        const auto religa = qScopeGuard([this] { FVT->EnableControls(); });
        FQuery->Close();
        FQuery->Open(FSQL, valores);
        FVT->EmptyTable();
        // The index is cleared for the copy and set again from Ordem once all rows are in.
        FVT->SetIndexFieldNames(QString());
        for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
            CopiaLinha(*FVT, *FQuery, FDef.Campos);
        FQuery->Close();
        FVT->SetIndexFieldNames(QLatin1String(FDef.Ordem));
        FVT->First();
    }
    DBGrid->setFocus();
    if (FDef.Contagem)
        SetTextoStatus(QString::number(FVT->RecordCount()) + QStringLiteral(" registros."));
}

TFormTabAliqCons::TFormTabAliqCons(QWidget* parent) : TFormConsTabela(DefAliquota, parent) {}
TFormFCVCons::TFormFCVCons(QWidget* parent) : TFormConsTabela(DefFCV, parent) {}
TFormMVA2Cons::TFormMVA2Cons(QWidget* parent) : TFormConsTabela(DefMVA2, parent) {}
TFormMVA3Cons::TFormMVA3Cons(QWidget* parent) : TFormConsTabela(DefMVA3, parent) {}
TFormPMPFCons::TFormPMPFCons(QWidget* parent) : TFormConsTabela(DefPMPF, parent) {}
TFormTabRedBCCons::TFormTabRedBCCons(QWidget* parent) : TFormConsTabela(DefRedBC, parent) {}
TFormTabPercAEACCons::TFormTabPercAEACCons(QWidget* parent) : TFormConsTabela(DefAEAC, parent) {}
TFormTabPercBXCons::TFormTabPercBXCons(QWidget* parent) : TFormConsTabela(DefBX, parent) {}
TFormTabVlrMedCons::TFormTabVlrMedCons(QWidget* parent) : TFormConsTabela(DefVlrMed, parent) {}

// ---------------------------------------------------------------- field-list forms

TFormConsCampos::TFormConsCampos(const TDefConsCampos& def, QWidget* parent)
    : TFormConsBase(QString::fromUtf8(def.Caption), parent), FDef(def)
{
    // FVT is only built here; Carrega attaches it to the grid after the first load.
    CriaVirtualTable(FVT, FDef.Campos);
    FClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
}

void TFormConsCampos::FormShow()
{
    // Loads on the first show only; later shows keep the rows already read.
    if (bFirst) {
        bFirst = false;
        Carrega();
    }
}

void TFormConsCampos::Carrega()
{
    // Uses the shared query of ClaCon->FGST and closes it once the rows are copied.
    TFBQuery& q = ClaCon->FGST->Query();
    q.Open(QStringLiteral("SELECT * FROM ") + QLatin1String(FDef.Tabela));
    for (q.First(); !q.Eof(); q.Next())
        CopiaLinha(*FVT, q, FDef.Campos);
    q.Close();

    // Attached after the copy, so the grid gets the full table at once.
    LigaTabela();
    FClaDBGrid->SetUseSort(false);
    FClaDBGrid->AtualizarDisplayNames(FDef.Campos);
    FVT->SetIndexFieldNames(QStringLiteral("PRODUTO"));
    FVT->First();
    DBGrid->setFocus();
    // FormataValor groups the thousands and Trim drops its padding, so 1234 rows show as "1,234
    // registros.".
    SetTextoStatus(Trim(FormataValor(QStringLiteral("###,###,##0"), FVT->RecordCount())) +
                   QStringLiteral(" registros."));
}

TFormPRANPMoCons::TFormPRANPMoCons(QWidget* parent) : TFormConsCampos(DefPRANPMo, parent) {}
TFormAliqAdRemCons::TFormAliqAdRemCons(QWidget* parent) : TFormConsCampos(DefAliqAdRem, parent) {}
