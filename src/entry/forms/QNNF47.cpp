#include "QNNF47.h"

#include "QNSelPRMono.h"
#include "TCurrencyEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TFormNF47::TFormNF47(QWidget* parent) : TFormNFMono(parent)
{
    setObjectName(QStringLiteral("FormNF47"));
    setWindowTitle(QStringLiteral("GLP e GLG Tributação Monofásica Registro 47"));
    QGridLayout* grade = nullptr;
    QGroupBox* produto = CriaPanelProduto(grade);
    // filled only by the picker or a stored line
    EditProduto->setReadOnly(true);
    const auto parte = [&](int linha, const char* proporcao, const char* icms, const QString& rotulo,
                           TCurrencyEdit*& campoProporcao, TCurrencyEdit*& campoIcms) {
        campoProporcao = CriaNumero(produto, proporcao);
        campoIcms = CriaNumero(produto, icms);
        CelulaRotulada(grade, linha, 1, rotulo, campoProporcao);
        CelulaRotulada(grade, linha, 2, QStringLiteral("Valor do ICMS"), campoIcms);
    };
    parte(2, "CEPercGLP", "CEIcmsGLP", QStringLiteral("Proporção GLP (%)"), CEPercGLP, CEIcmsGLP);
    parte(3, "CEPercGLGNn", "CEIcmsGLGNn", QStringLiteral("Proporção GLGNn (%)"), CEPercGLGNn, CEIcmsGLGNn);
    parte(4, "CEPercGLGNi", "CEIcmsGLGNi", QStringLiteral("Proporção GLGNi (%)"), CEPercGLGNi, CEIcmsGLGNi);
    ButtonPercGLGNn = new QPushButton(QStringLiteral("% por UF"), produto);
    ButtonPercGLGNn->setObjectName(QStringLiteral("ButtonPercGLGNn"));
    ButtonPercGLGNi = new QPushButton(QStringLiteral("% por UF"), produto);
    ButtonPercGLGNi->setObjectName(QStringLiteral("ButtonPercGLGNi"));
    for (QPushButton* b : {ButtonPercGLGNn, ButtonPercGLGNi})
        b->setAutoDefault(false);
    grade->addWidget(ButtonPercGLGNn, 3, 3, Qt::AlignBottom);
    grade->addWidget(ButtonPercGLGNi, 4, 3, Qt::AlignBottom);
    connect(ButtonPercGLGNn, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.PercGLGNn(); }); });
    connect(ButtonPercGLGNi, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.PercGLGNi(); }); });
    Conclui(FMotor, produto,
            [this] {
                TFormSelPR47 seletor(this);
                ExecutaModal(seletor);
            },
            QStringLiteral("TB47"), QStringLiteral("Localizar Nota Fiscal Tributação Monofásica (Registro 47)"));
}

TFormNF47::~TFormNF47() = default;
