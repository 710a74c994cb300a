/*
 * The screen layout for TEntradaEstoque. Each widget's object name matches a control of the
 * engine, so Liga can find it and bind it. OK, Excluir and Localizar go through Evento: the screen
 * is read into the engine before each action and shown again after it. The engine's Localizar hook
 * opens the TFormSelEstoque pick list.
 */
#include "QNEstPR.h"

#include "QNSelEst.h"
#include "TCurrencyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormEstoquePR::TFormEstoquePR(QWidget* parent) : TFormEntrada(parent)
{
    setObjectName(QStringLiteral("FormEstoquePR"));
    setWindowTitle(QStringLiteral("Estoque por Produto"));
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = new QLineEdit(this);
    MaskEditMesAno->setObjectName(QStringLiteral("MaskEditMesAno"));
    MaskEditMesAno->setFixedWidth(80);
    DTEstoque = new QLineEdit(this);
    DTEstoque->setObjectName(QStringLiteral("DTEstoque"));
    DTEstoque->setFixedWidth(90);
    DTEstoque->setToolTip(QStringLiteral("Último dia do mês"));
    ComboBoxPR = new QComboBox(this);
    ComboBoxPR->setObjectName(QStringLiteral("ComboBoxPR"));
    ComboBoxPR->setMaxVisibleItems(15);
    ComboBoxPR->setMinimumWidth(320);
    CEQTD = CriaNumero(this, "CEQTD");
    CEBCST = CriaNumero(this, "CEBCST");
    CEQTDTransf = CriaNumero(this, "CEQTDTransf");
    CEAliqMedia = CriaNumero(this, "CEAliqMedia");
    CEVlrIcms = CriaNumero(this, "CEVlrIcms");
    // Each row puts its label in column 0 as the buddy of its field, and the field in column 1,
    // left-aligned.
    const auto linha = [&](int i, QLabel* rotulo, QWidget* campo) {
        rotulo->setBuddy(campo);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(campo, i, 1, Qt::AlignLeft);
    };
    linha(0, new QLabel(QStringLiteral("Mês/Ano de Referência:"), this), MaskEditMesAno);
    linha(1, new QLabel(QStringLiteral("Data do Estoque"), this), DTEstoque);
    linha(2, new QLabel(QStringLiteral("Produto:"), this), ComboBoxPR);
    linha(3, new QLabel(QStringLiteral("Quantidade"), this), CEQTD);
    // These labels start empty. Their texts come from the engine's controls of the same names, if
    // it has them, through TFormEntrada::Mostra.
    linha(4, CriaRotulo(this, "LabelBCST"), CEBCST);
    linha(5, CriaRotulo(this, "LabelQTDTransf"), CEQTDTransf);
    linha(6, CriaRotulo(this, "LabelAliqMedia"), CEAliqMedia);
    linha(7, CriaRotulo(this, "LabelVlrIcms"), CEVlrIcms);
    v->addLayout(grade);

    auto* botoes = new QHBoxLayout;
    ButtonOK = CriaBotao(this, "ButtonOK", QStringLiteral("&OK"));
    ButtonExcluir = CriaBotao(this, "ButtonExcluir", QStringLiteral("&Excluir"));
    ButtonLocalizar = CriaBotao(this, "ButtonLocalizar", QStringLiteral("&Localizar"));
    ButtonCancelar = CriaBotao(this, "ButtonCancelar", QStringLiteral("&Cancelar"));
    for (QPushButton* b : {ButtonOK, ButtonExcluir, ButtonLocalizar, ButtonCancelar})
        botoes->addWidget(b);
    v->addLayout(botoes);

    // The hook returns true only when the pick list ends with OK and Linha fills the chosen row.
    FMotor.MostraLocalizar = [this](TLinhaEstoque& escolhida) {
        TFormSelEstoque sel(this);
        return ExecutaModal(sel) == mrOk && sel.Linha(escolhida);
    };
    connect(ButtonOK, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.OK(); }); });
    connect(ButtonExcluir, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.Excluir(); }); });
    connect(ButtonLocalizar, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.Localizar(); }); });
    // Cancelar does not go through Evento, so nothing typed is read into the engine.
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Inicia runs through Evento when the window is shown, so its initial state is shown at once.
    AoMostrar([this] { FMotor.Inicia(); });
    // Liga comes last because it finds the widgets by name, so every named widget must already
    // exist. Liga also makes the first Mostra call.
    Liga(FMotor);
}

TFormEstoquePR::~TFormEstoquePR() = default;
