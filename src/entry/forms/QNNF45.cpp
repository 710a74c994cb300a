/*
 * Builds the register-45 window on TFormNFMono. It fills two rows (A and B) of quantity and ICMS
 * value in the product grid that CriaPanelProduto returns and adds the "% por UF" button. Finally
 * it passes FMotor, the panel, the product selector, the table name TB45 and the search caption to
 * Conclui.
 */
#include "QNNF45.h"

#include "QNSelPRMono.h"
#include "TCurrencyEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormNF45::TFormNF45(QWidget* parent) : TFormNFMono(parent)
{
    setObjectName(QStringLiteral("FormNF45"));
    setWindowTitle(QStringLiteral("Nota Fiscal Tributação Monofásica Registro 45"));
    // CriaPanelProduto sets grade through the reference; this constructor uses rows 2 and 3 of it.
    QGridLayout* grade = nullptr;
    QGroupBox* produto = CriaPanelProduto(grade);
    LabelA = CriaRotulo(produto, "LabelA");
    CEQtdA = CriaNumero(produto, "CEQtdA");
    // Both quantities are read-only and only the ICMS values are typed.
    CEQtdA->setReadOnly(true);
    CEVlrIcmsA = CriaNumero(produto, "CEVlrIcmsA");
    LabelB = CriaRotulo(produto, "LabelB");
    CEQtdB = CriaNumero(produto, "CEQtdB");
    CEQtdB->setReadOnly(true);
    CEVlrIcmsB = CriaNumero(produto, "CEVlrIcmsB");
    ButtonPerc = new QPushButton(QStringLiteral("% por UF"), produto);
    ButtonPerc->setObjectName(QStringLiteral("ButtonPerc"));
    // With autoDefault off, Enter in the window does not press this button.
    ButtonPerc->setAutoDefault(false);
    grade->addWidget(LabelA, 2, 0, Qt::AlignBottom);
    CelulaRotulada(grade, 2, 1, QStringLiteral("Quantidade"), CEQtdA);
    CelulaRotulada(grade, 2, 2, QStringLiteral("Valor do ICMS"), CEVlrIcmsA);
    grade->addWidget(LabelB, 3, 0, Qt::AlignBottom);
    CelulaRotulada(grade, 3, 1, QStringLiteral("Quantidade"), CEQtdB);
    CelulaRotulada(grade, 3, 2, QStringLiteral("Valor do ICMS"), CEVlrIcmsB);
    grade->addWidget(ButtonPerc, 3, 3, Qt::AlignBottom);
    // The percentage action runs through Evento rather than calling FMotor directly.
    connect(ButtonPerc, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.Perc(); }); });
    Conclui(FMotor, produto,
            [this] {
                TFormSelPR45 seletor(this);
                ExecutaModal(seletor);
            },
            QStringLiteral("TB45"), QStringLiteral("Localizar Nota Fiscal Tributação Monofásica (Registro 45)"));
}

TFormNF45::~TFormNF45() = default;
