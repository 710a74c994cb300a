/*
 * Builds the monophasic invoice window. The register makes its product band, usually started with
 * CriaPanelProduto, and passes it with its picker to Conclui. Conclui adds the shared invoice
 * bands and the ICMS band, gives the engine the windows it opens, makes the product field open the
 * picker and binds everything.
 */
#include "QNFormNFMono.h"

#include "QNEntradaNFMono.h"
#include "QNPercUF.h"
#include "QNSelNF.h"
#include "TCurrencyEdit.h"
#include "TRadioGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFormNFMono::TFormNFMono(QWidget* parent) : TFormEntradaNF(parent) {}

// Row 0 holds the product field in column 0 and the description across columns 1 to 3. Row 1 holds
// quantity and rate in columns 1 and 2, leaving column 0 empty. Column 4 stretches, so the columns
// stay packed to the left.
QGroupBox* TFormNFMono::CriaPanelProduto(QGridLayout*& grade)
{
    auto* produto = new QGroupBox(this);
    produto->setObjectName(QStringLiteral("PanelProduto"));
    grade = new QGridLayout(produto);
    EditProduto = new QLineEdit(produto);
    EditProduto->setObjectName(QStringLiteral("EditProduto"));
    EditProduto->setFixedWidth(100);
    LabelDescProd = CriaRotulo(produto, "LabelDescProd");
    CEQtd = CriaNumero(produto, "CEQtd");
    CEAliqAdRem = CriaNumero(produto, "CEAliqAdRem");
    CelulaRotulada(grade, 0, 0, QStringLiteral("Produto"), EditProduto);
    grade->addWidget(LabelDescProd, 0, 1, 1, 3, Qt::AlignBottom);
    CelulaRotulada(grade, 1, 1, QStringLiteral("Quantidade Total"), CEQtd);
    CelulaRotulada(grade, 1, 2, QStringLiteral("Alíquota Ad Rem"), CEAliqAdRem);
    grade->setColumnStretch(4, 1);
    return produto;
}

// Call once, after the product band is built; the bands always stack in the order passed below,
// the product band fifth and the ICMS band last.
void TFormNFMono::Conclui(TEntradaNFMono& motor, QGroupBox* produto, std::function<void()> picker,
                          const QString& tabela, const QString& titulo)
{
    FMotor = &motor;
    QGroupBox* chave = CriaPanelChave();
    QGroupBox* cfop = CriaPanelCFOP();
    QGroupBox* forCli = CriaPanelForCli();
    QGroupBox* transportador = CriaPanelTransportador();
    RadioGroupInfIcms =
        new TRadioGroup(QStringLiteral("Informação do ICMS na Nota Fiscal"), TEntradaNFMono::ItensInfIcms(), this);
    RadioGroupInfIcms->setObjectName(QStringLiteral("RadioGroupInfIcms"));
    DispoeBandas({chave, cfop, forCli, transportador, produto, RadioGroupInfIcms});

    motor.MostraSeletorProduto = std::move(picker);
    // tabela and titulo are captured by value, so they outlive this call; the selection window's
    // result is not looked at here.
    motor.MostraLocalizar = [this, tabela, titulo] {
        TFormSelNF4547 sel(this);
        sel.SetTabela(tabela);
        sel.setWindowTitle(titulo);
        ExecutaModal(sel);
    };
    // Forwards to ExecutaPercUF and returns its result to the engine.
    motor.MostraPercUF = [this](TClaPercUF& t, const QString& caption, bool nac, bool imp) {
        return ExecutaPercUF(t, caption, nac, imp, this);
    };
    // The event filter runs this through Evento, so the engine's ClicaProduto sees the values on
    // the screen.
    SeletorNoCampo(EditProduto, [this] { FMotor->ClicaProduto(); });
    Liga(motor);
}
