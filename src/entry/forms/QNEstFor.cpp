/*
 * Edits one TDivisaoEstoque supplied by the caller. The caller's divisao is held by reference and
 * must outlive the dialog. The read-only fields at the top show the stock. The supplier combo and
 * the two quantity fields add a part through Adiciona. The grid shows FDivisao.Partes through the
 * in-memory table FVTEst, which Mostra rebuilds after every change. OK hands the result to Grava
 * and closes only when Grava accepts it.
 */
#include "QNEstFor.h"

#include "QNFormEntrada.h"
#include "QNManuFC.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order of these entries is the order of the values in Mostra's AppendRecord, and it must stay
// in step with it. The third entry, CNPJ, is the column given the edit mask below.
const TRegStructDBFTitle CamposVTEst[] = {
    {QStringLiteral("QTDCI"), QStringLiteral("N"), 0, 3, 110, QStringLiteral("Quantidade\nCom Icms")},
    {QStringLiteral("QTDSI"), QStringLiteral("N"), 0, 3, 110, QStringLiteral("Quantidade\nSem Icms")},
    {QStringLiteral("CNPJ"), QStringLiteral("C"), 14, 0, 130, QStringLiteral("CNPJ")},
    {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 30, QStringLiteral("UF")},
    {QStringLiteral("IE"), QStringLiteral("C"), 14, 0, 110, QStringLiteral("Insc.Estadual")},
    {QStringLiteral("RAZSOCIAL"), QStringLiteral("C"), 50, 0, 300, QStringLiteral("Razão Social")},
};


}  // namespace

TFormEstoqueByFornec::TFormEstoqueByFornec(TDivisaoEstoque& divisao, const QList<TFornecedorEstoque>& fornecedores,
                                           QWidget* parent)
    : TFormBase(parent), FDivisao(divisao), FFornecedores(fornecedores)
{
    setObjectName(QStringLiteral("FormEstoqueByFornec"));
    setWindowTitle(QStringLiteral("Estoque por Fornecedor"));
    CriaVirtualTable(FVTEst, CamposVTEst);
    auto* v = new QVBoxLayout(this);

    auto* estoque = new QHBoxLayout;
    EditProduto = new QLineEdit(this);
    EditProduto->setObjectName(QStringLiteral("EditProduto"));
    DTEstoque = new QLineEdit(this);
    DTEstoque->setObjectName(QStringLiteral("DTEstoque"));
    DTEstoque->setFixedWidth(90);
    CEQTDEst = CriaNumero(this, "CEQTDEst");
    CEQTDEst->SetDecimalPlaces(3);
    CEVlrBCST = CriaNumero(this, "CEVlrBCST");
    // The stock fields are for display only. The split itself is edited through the supplier
    // group.
    for (QWidget* w : std::initializer_list<QWidget*> {EditProduto, DTEstoque, CEQTDEst, CEVlrBCST})
        w->setEnabled(false);
    Rotulado(estoque, QStringLiteral("Produto:"), EditProduto, 1);
    Rotulado(estoque, QStringLiteral("Data do Estoque"), DTEstoque);
    Rotulado(estoque, QStringLiteral("Quantidade"), CEQTDEst);
    Rotulado(estoque, QStringLiteral("Valor BC-ST"), CEVlrBCST);
    v->addLayout(estoque);

    auto* grupo = new QGroupBox(QStringLiteral("Fornecedor"), this);
    auto* linhaFornec = new QHBoxLayout(grupo);
    ComboBoxFornec = new QComboBox(grupo);
    ComboBoxFornec->setObjectName(QStringLiteral("ComboBoxFornec"));
    ComboBoxFornec->setFont(QFont(QStringLiteral("Courier New")));
    // Combo item i is FFornecedores[i]. ButtonAdicionarClick relies on this to map the current
    // index back to a supplier.
    for (const TFornecedorEstoque& f : FFornecedores)
        ComboBoxFornec->addItem(f.Texto);
    CEQTDComIcms = CriaNumero(grupo, "CEQTDComIcms");
    CEQTDSemIcms = CriaNumero(grupo, "CEQTDSemIcms");
    for (TCurrencyEdit* e : {CEQTDComIcms, CEQTDSemIcms})
        e->SetDecimalPlaces(3);
    ButtonAdicionar = CriaBotao(grupo, "ButtonAdicionar", QStringLiteral("&Adicionar"));
    ButtonLimpar = CriaBotao(grupo, "ButtonLimpar", QStringLiteral("&Limpar"));
    linhaFornec->addWidget(ComboBoxFornec, 1);
    Rotulado(linhaFornec, QStringLiteral("Com retenção do ICMS"), CEQTDComIcms);
    Rotulado(linhaFornec, QStringLiteral("Sem retenção do ICMS"), CEQTDSemIcms);
    linhaFornec->addWidget(ButtonAdicionar, 0, Qt::AlignBottom);
    linhaFornec->addWidget(ButtonLimpar, 0, Qt::AlignBottom);
    v->addWidget(grupo);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetOptions(dgRowSelect);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->SetDataSet(FVTEst.get());
    for (const TRegStructDBFTitle& c : CamposVTEst) {
        TColumn& coluna = DBGrid->AddColumn(c.Nome);
        coluna.SetTitleCaption(c.Title);
        coluna.SetWidth(c.Width);
        if (c.Tipo == QLatin1String("N"))
            coluna.SetDisplayFormat(QStringLiteral("##,##0.000"));
    }
    // Column 2 is CNPJ, following the order of CamposVTEst. The mask punctuates its 14 digits.
    DBGrid->Columns(2).SetEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    v->addWidget(DBGrid, 1);

    auto* botoes = new QHBoxLayout;
    ButtonFornecedor = CriaBotao(this, "ButtonFornecedor", QStringLiteral("F&ornecedor"));
    ButtonExcluir = CriaBotao(this, "ButtonExcluir", QStringLiteral("&Excluir"));
    ButtonCancelar = CriaBotao(this, "ButtonCancelar", QStringLiteral("&Cancelar"));
    ButtonOK = CriaBotao(this, "ButtonOK", QStringLiteral("&OK"));
    botoes->addWidget(ButtonFornecedor);
    botoes->addWidget(ButtonExcluir);
    botoes->addStretch();
    botoes->addWidget(ButtonCancelar);
    botoes->addWidget(ButtonOK);
    v->addLayout(botoes);

    connect(ButtonAdicionar, &QPushButton::clicked, this, &TFormEstoqueByFornec::ButtonAdicionarClick);
    connect(ButtonLimpar, &QPushButton::clicked, this, &TFormEstoqueByFornec::ZeraVar);
    connect(ButtonExcluir, &QPushButton::clicked, this, &TFormEstoqueByFornec::ButtonExcluirClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormEstoqueByFornec::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(ButtonFornecedor, &QPushButton::clicked, this, [this] {
        TFormManuForCli manutencao(this);
        ExecutaModal(manutencao);
    });

    const TLinhaEstoque& e = FDivisao.Estoque();
    EditProduto->setText(GetDescProduto(e.Produto));
    DTEstoque->setText(e.Data.toString(QStringLiteral("dd/MM/yyyy")));
    CEQTDEst->SetValue(e.Qtd);
    CEVlrBCST->SetValue(e.VlrBCST);
    // The entry fields start cleared, and Mostra fills the grid with the parts divisao already
    // holds.
    ZeraVar();
    Mostra();
    resize(900, 480);
}

// The grid is a child widget, so it is destroyed after the FVTEst member. It is detached here so
// it never points at a destroyed table.
TFormEstoqueByFornec::~TFormEstoqueByFornec() { DBGrid->SetDataSet(nullptr); }

void TFormEstoqueByFornec::ZeraVar()
{
    // Index -1 leaves no supplier chosen. Adicionar then passes a null supplier to Adiciona.
    ComboBoxFornec->setCurrentIndex(-1);
    CEQTDComIcms->SetValue(0);
    CEQTDSemIcms->SetValue(0);
}

void TFormEstoqueByFornec::Mostra()
{
    // The current row number is kept and clamped to 1..count after the rebuild. For example,
    // deleting row 3 of 3 leaves 2 rows and selects row 2.
    const int atual = FVTEst->RecNo();
    FVTEst->EmptyTable();
    for (const TParteEstoque& p : FDivisao.Partes)
        FVTEst->AppendRecord({p.QtdCI, p.QtdSI, p.CNPJ, p.UF, p.IE, p.RazSocial});
    // An empty table gets no record number set.
    if (FVTEst->RecordCount() > 0)
        FVTEst->SetRecNo(qBound(1, atual, FVTEst->RecordCount()));
}

void TFormEstoqueByFornec::ButtonAdicionarClick()
{
    const int i = ComboBoxFornec->currentIndex();
    // An out-of-range index becomes a null supplier, and Adiciona decides whether that is
    // accepted. When Adiciona refuses, focus goes to the combo if no supplier was chosen,
    // otherwise to the quantity with ICMS.
    const TFornecedorEstoque* fornecedor = i >= 0 && i < FFornecedores.size() ? &FFornecedores[i] : nullptr;
    if (!FDivisao.Adiciona(fornecedor, CEQTDComIcms->Value(), CEQTDSemIcms->Value())) {
        (fornecedor ? static_cast<QWidget*>(CEQTDComIcms) : ComboBoxFornec)->setFocus();
        return;
    }
    // The grid is rebuilt before the entry is cleared, so the new part shows at once.
    Mostra();
    ZeraVar();
}

void TFormEstoqueByFornec::ButtonExcluirClick()
{
    // The confirmation is asked even on an empty grid, and nothing is removed then. RecNo is
    // 1-based, while Remove takes the 0-based index into Partes.
    if (!MsgConfirma(QStringLiteral("Confirma exclusão?")) || FVTEst->RecordCount() == 0)
        return;
    FDivisao.Remove(FVTEst->RecNo() - 1);
    Mostra();
}

void TFormEstoqueByFornec::ButtonOKClick()
{
    // When Grava refuses, the dialog stays open with the split as it was.
    if (FDivisao.Grava())
        SetModalResult(mrOk);
}
