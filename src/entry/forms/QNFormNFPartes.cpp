#include "QNFormNFPartes.h"

#include "QNEntradaNFPartes.h"
#include "TCurrencyEdit.h"
#include "TRadioGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

TCurrencyEdit* Numero(QWidget* dono, const char* nome)
{
    auto* edit = new TCurrencyEdit(dono);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setFixedWidth(130);
    return edit;
}

// A caption over a control in a cell of the grid; rotulo is the caption's
// label when the engine writes it.
void Celula(QGridLayout* grade, int linha, int coluna, QLabel* rotulo, QWidget* controle)
{
    auto* celula = new QVBoxLayout;
    rotulo->setBuddy(controle);
    celula->addWidget(rotulo);
    celula->addWidget(controle);
    grade->addLayout(celula, linha, coluna);
}

void Celula(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle)
{
    Celula(grade, linha, coluna, new QLabel(texto, controle->parentWidget()), controle);
}

QLabel* Rotulo(QWidget* dono, const char* nome)
{
    auto* rotulo = new QLabel(dono);
    rotulo->setObjectName(QString::fromLatin1(nome));
    return rotulo;
}

}  // namespace

TFormNFPartes::TFormNFPartes(bool comGLP, QWidget* parent) : TFormEntradaNF(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(CriaPanelChave());
    v->addWidget(CriaPanelCFOP());
    v->addWidget(CriaPanelForCli());
    v->addWidget(CriaPanelTransportador());

    auto* produto = new QGroupBox(this);
    produto->setObjectName(QStringLiteral("PanelProduto"));
    auto* grade = new QGridLayout(produto);
    LabelItemNF = Rotulo(produto, "LabelItemNF");
    CEQtd = Numero(produto, "CEQtd");
    int linha = 2;
    if (comGLP) {
        EditProduto = new QLineEdit(produto);
        EditProduto->setObjectName(QStringLiteral("EditProduto"));
        EditProduto->setFixedWidth(60);
        LabelDescProd = Rotulo(produto, "LabelDescProd");
        CEVlrPartida = Numero(produto, "CEVlrPartida");
        Celula(grade, 0, 0, LabelItemNF, EditProduto);
        grade->addWidget(LabelDescProd, 0, 1, 1, 3, Qt::AlignBottom);
        Celula(grade, 1, 2, QStringLiteral("Valor de Partida"), CEVlrPartida);
        CEQtdP = Numero(produto, "CEQtdP");
        CEVlrOpeP = Numero(produto, "CEVlrOpeP");
        CEVlrIcmsP = Numero(produto, "CEVlrIcmsP");
        Celula(grade, 2, 1, QStringLiteral("Quantidade GLP"), CEQtdP);
        Celula(grade, 2, 2, QStringLiteral("Valor OP GLP"), CEVlrOpeP);
        Celula(grade, 2, 3, QStringLiteral("ICMS OP GLP"), CEVlrIcmsP);
        linha = 3;
    } else {
        grade->addWidget(LabelItemNF, 0, 0, Qt::AlignBottom);
    }
    Celula(grade, 1, 1, QStringLiteral("Quantidade Total"), CEQtd);
    LabelQtdn = Rotulo(produto, "LabelQtdn");
    CEQtdn = Numero(produto, "CEQtdn");
    CEVlrOpen = Numero(produto, "CEVlrOpen");
    CEVlrIcmsn = Numero(produto, "CEVlrIcmsn");
    Celula(grade, linha, 1, LabelQtdn, CEQtdn);
    Celula(grade, linha, 2, QStringLiteral("Valor OP GLGNn"), CEVlrOpen);
    Celula(grade, linha, 3, QStringLiteral("ICMS OP GLGNn"), CEVlrIcmsn);
    LabelQtdi = Rotulo(produto, "LabelQtdi");
    CEQtdi = Numero(produto, "CEQtdi");
    CEVlrOpei = Numero(produto, "CEVlrOpei");
    CEVlrIcmsi = Numero(produto, "CEVlrIcmsi");
    Celula(grade, linha + 1, 1, LabelQtdi, CEQtdi);
    Celula(grade, linha + 1, 2, QStringLiteral("Valor OP GLGNi"), CEVlrOpei);
    Celula(grade, linha + 1, 3, QStringLiteral("ICMS OP GLGNi"), CEVlrIcmsi);
    grade->setColumnStretch(1, 1);
    v->addWidget(produto);

    auto* totais = new QGroupBox(this);
    totais->setObjectName(QStringLiteral("PanelTotais"));
    auto* gradeST = new QGridLayout(totais);
    RadioGroupTipoInf = new TRadioGroup(QStringLiteral("Valores Base de Cálculo e ICMS-ST obtidos da NF:"),
                                        TEntradaNFPartes::ItensTipoInf(), totais);
    RadioGroupTipoInf->setObjectName(QStringLiteral("RadioGroupTipoInf"));
    gradeST->addWidget(RadioGroupTipoInf, 0, 0, 3, 1);
    int linhaST = 0;
    if (comGLP) {
        CEVlrBCSTp = Numero(totais, "CEVlrBCSTp");
        CEVlrIcmsSTp = Numero(totais, "CEVlrIcmsSTp");
        Celula(gradeST, linhaST, 1, QStringLiteral("BC ICMS-ST GLP"), CEVlrBCSTp);
        Celula(gradeST, linhaST, 2, QStringLiteral("ICMS-ST GLP"), CEVlrIcmsSTp);
        ++linhaST;
    }
    CEVlrBCSTn = Numero(totais, "CEVlrBCSTn");
    CEVlrIcmsSTn = Numero(totais, "CEVlrIcmsSTn");
    Celula(gradeST, linhaST, 1, QStringLiteral("BC ICMS-ST GLGNn"), CEVlrBCSTn);
    Celula(gradeST, linhaST, 2, QStringLiteral("ICMS-ST GLGNn"), CEVlrIcmsSTn);
    CEVlrBCSTi = Numero(totais, "CEVlrBCSTi");
    CEVlrIcmsSTi = Numero(totais, "CEVlrIcmsSTi");
    Celula(gradeST, linhaST + 1, 1, QStringLiteral("BC ICMS-ST GLGNi"), CEVlrBCSTi);
    Celula(gradeST, linhaST + 1, 2, QStringLiteral("ICMS-ST GLGNi"), CEVlrIcmsSTi);
    gradeST->setColumnStretch(0, 1);
    v->addWidget(totais);
    v->addLayout(CriaBotoes());
}
