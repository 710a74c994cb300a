/*
 * Builds the register-47 entry screen on TFormNFMono: a product panel whose grid gets one row for
 * each of GLP, GLGNn and GLGNi, each row holding a proportion edit and an ICMS edit. Only the two
 * GLGN rows get a "% por UF" button, and each button passes its click to FMotor through Evento.
 * Conclui then finishes the form with the motor, the panel, a picker that opens TFormSelPR47
 * modally, and the table and search titles.
 */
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
    // Column 1 takes the labelled proportion and column 2 the labelled ICMS, so a row reads
    // proportion, ICMS, then an optional button in column 3.
    const auto parte = [&](int linha, const char* proporcao, const char* icms, const QString& rotulo,
                           TCurrencyEdit*& campoProporcao, TCurrencyEdit*& campoIcms) {
        campoProporcao = CriaNumero(produto, proporcao);
        campoIcms = CriaNumero(produto, icms);
        CelulaRotulada(grade, linha, 1, rotulo, campoProporcao);
        CelulaRotulada(grade, linha, 2, QStringLiteral("Valor do ICMS"), campoIcms);
    };
    // made row by row: Tab goes along each row
    const auto percentuais = [&](int linha, const char* nome) {
        QPushButton* botao = CriaBotao(produto, nome, QStringLiteral("% por UF"));
        // Column 3 follows the two labelled cells of the same row.
        grade->addWidget(botao, linha, 3, Qt::AlignBottom);
        return botao;
    };
    // GLP gets no per-state button; only rows 3 and 4 get one.
    parte(2, "CEPercGLP", "CEIcmsGLP", QStringLiteral("Proporção GLP (%)"), CEPercGLP, CEIcmsGLP);
    parte(3, "CEPercGLGNn", "CEIcmsGLGNn", QStringLiteral("Proporção GLGNn (%)"), CEPercGLGNn, CEIcmsGLGNn);
    ButtonPercGLGNn = percentuais(3, "ButtonPercGLGNn");
    parte(4, "CEPercGLGNi", "CEIcmsGLGNi", QStringLiteral("Proporção GLGNi (%)"), CEPercGLGNi, CEIcmsGLGNi);
    ButtonPercGLGNi = percentuais(4, "ButtonPercGLGNi");
    connect(ButtonPercGLGNn, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.PercGLGNn(); }); });
    connect(ButtonPercGLGNi, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.PercGLGNi(); }); });
    Conclui(FMotor, produto,
            [this] {
                // The picker lives on the stack, so it is destroyed when the modal call returns
                // and the lambda ends.
                TFormSelPR47 seletor(this);
                ExecutaModal(seletor);
            },
            QStringLiteral("TB47"), QStringLiteral("Localizar Nota Fiscal Tributação Monofásica (Registro 47)"));
}

TFormNF47::~TFormNF47() = default;
