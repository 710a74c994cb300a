/*
 * Builds the register-40 invoice window. It uses the key, CFOP and supplier/client bands from
 * TFormEntradaNF, a product band laid out in one horizontal row, the carrier band and an ST band.
 * It then wires the engine FMotor through its selector callbacks and Liga. The radio items come
 * from FMotor.RadioGroupTipoInf.Itens. This works because FMotor is a member and is therefore
 * built before the constructor body runs.
 */
#include "QNNF.h"

#include "QNSelNF.h"
#include "QNSelPR.h"
#include "TCurrencyEdit.h"
#include "TRadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFormManuNF::TFormManuNF(QWidget* parent) : TFormEntradaNF(parent)
{
    setObjectName(QStringLiteral("FormManuNF"));
    setWindowTitle(QStringLiteral("Nota Fiscal"));
    QGroupBox* chave = CriaPanelChave();
    QGroupBox* cfop = CriaPanelCFOP();
    QGroupBox* forCli = CriaPanelForCli();

    auto* produto = new QGroupBox(this);
    produto->setObjectName(QStringLiteral("PanelProduto"));
    auto* linhaProduto = new QHBoxLayout(produto);
    LabelItemNF = CriaRotulo(produto, "LabelItemNF");
    EditProduto = new QLineEdit(produto);
    EditProduto->setObjectName(QStringLiteral("EditProduto"));
    EditProduto->setFixedWidth(60);
    LabelDescProd = CriaRotulo(produto, "LabelDescProd");
    CEQtd = CriaNumero(produto, "CEQtd");
    LabelVlrProd = CriaRotulo(produto, "LabelVlrProd");
    CEVlrProd = CriaNumero(produto, "CEVlrProd");
    LabelQtdGasA = CriaRotulo(produto, "LabelQtdGasA");
    CEQtdGasA = CriaNumero(produto, "CEQtdGasA");
    // The quantity beside LabelQtdGasA is shown, not typed.
    CEQtdGasA->setReadOnly(true);
    auto* item = new QVBoxLayout;
    item->addWidget(LabelItemNF);
    item->addWidget(EditProduto);
    linhaProduto->addLayout(item);
    // The description takes the spare width of the row, aligned to the bottom with the edits.
    linhaProduto->addWidget(LabelDescProd, 1, Qt::AlignBottom);
    Rotulado(linhaProduto, QStringLiteral("Quantidade"), CEQtd);
    auto* valor = new QVBoxLayout;
    valor->addWidget(LabelVlrProd);
    valor->addWidget(CEVlrProd);
    linhaProduto->addLayout(valor);
    auto* pura = new QVBoxLayout;
    pura->addWidget(LabelQtdGasA);
    pura->addWidget(CEQtdGasA);
    linhaProduto->addLayout(pura);

    QGroupBox* transportador = CriaPanelTransportador();

    auto* totais = new QGroupBox(this);
    totais->setObjectName(QStringLiteral("PanelTotais"));
    auto* linhaTotais = new QHBoxLayout(totais);
    RadioGroupTipoInf = new TRadioGroup(QStringLiteral("Valores Base de Cálculo e ICMS-ST obtidos da NF:"),
                                        FMotor.RadioGroupTipoInf.Itens, totais);
    RadioGroupTipoInf->setObjectName(QStringLiteral("RadioGroupTipoInf"));
    LabelVlrBCST = CriaRotulo(totais, "LabelVlrBCST");
    CEVlrBCST = CriaNumero(totais, "CEVlrBCST");
    LabelVlrIcmsST = CriaRotulo(totais, "LabelVlrIcmsST");
    CEVlrIcmsST = CriaNumero(totais, "CEVlrIcmsST");
    linhaTotais->addWidget(RadioGroupTipoInf, 1);
    // Each ST value is a column, label above edit, with a stretch pushing both to the top.
    for (auto [rotulo, campo] : {std::pair<QLabel*, QWidget*> {LabelVlrBCST, CEVlrBCST}, {LabelVlrIcmsST, CEVlrIcmsST}}) {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(rotulo);
        coluna->addWidget(campo);
        coluna->addStretch();
        linhaTotais->addLayout(coluna);
    }
    DispoeBandas({chave, cfop, forCli, produto, transportador, totais});

    // The engine calls these to open the selectors. The modal result of either dialog is not read
    // here.
    FMotor.MostraSeletorProduto = [this] {
        TFormSelecionarPR seletor(this);
        ExecutaModal(seletor);
    };
    FMotor.MostraLocalizar = [this] {
        TFormSelNF sel(this);
        ExecutaModal(sel);
    };
    // The product field's selector action goes to FMotor.ClicaProduto, which in turn may call
    // MostraSeletorProduto.
    SeletorNoCampo(EditProduto, [this] { FMotor.ClicaProduto(); });
    // Liga comes last, after every widget and both callbacks exist.
    Liga(FMotor);
}

TFormManuNF::~TFormManuNF() = default;
