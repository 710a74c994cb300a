/*
 * Builds the window for invoices split into parts. It takes the key, CFOP, supplier/client and
 * carrier bands from TFormEntradaNF, lays out its own product and ST bands, and hands all six to
 * DispoeBandas. The constructor is protected and takes comGLP. With it, the product field, its
 * description, the starting value and a GLP row are created, and the n and i rows move one grid
 * row down. The ST band also gains a GLP row on top. Without comGLP those members stay nullptr, as
 * the header sets them, so any code that reads them must check.
 */
#include "QNFormNFPartes.h"

#include "QNEntradaNFPartes.h"
#include "TCurrencyEdit.h"
#include "TRadioGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFormNFPartes::TFormNFPartes(bool comGLP, QWidget* parent) : TFormEntradaNF(parent)
{
    QGroupBox* chave = CriaPanelChave();
    QGroupBox* cfop = CriaPanelCFOP();
    QGroupBox* forCli = CriaPanelForCli();
    QGroupBox* transportador = CriaPanelTransportador();

    auto* produto = new QGroupBox(this);
    produto->setObjectName(QStringLiteral("PanelProduto"));
    auto* grade = new QGridLayout(produto);
    LabelItemNF = CriaRotulo(produto, "LabelItemNF");
    // the fields made in the order they stand, which Tab follows
    int linha = 2;
    // With GLP, row 0 holds the product and its description, row 1 the starting value in column 2,
    // and row 2 the GLP part. linha becomes 3, so the n and i rows go to rows 3 and 4; without GLP
    // they use rows 2 and 3.
    if (comGLP) {
        EditProduto = new QLineEdit(produto);
        EditProduto->setObjectName(QStringLiteral("EditProduto"));
        EditProduto->setFixedWidth(60);
        LabelDescProd = CriaRotulo(produto, "LabelDescProd");
        CEQtd = CriaNumero(produto, "CEQtd");
        CEVlrPartida = CriaNumero(produto, "CEVlrPartida");
        CelulaRotulada(grade, 0, 0, LabelItemNF, EditProduto);
        grade->addWidget(LabelDescProd, 0, 1, 1, 3, Qt::AlignBottom);
        CelulaRotulada(grade, 1, 2, QStringLiteral("Valor de Partida"), CEVlrPartida);
        CEQtdP = CriaNumero(produto, "CEQtdP");
        CEVlrOpeP = CriaNumero(produto, "CEVlrOpeP");
        CEVlrIcmsP = CriaNumero(produto, "CEVlrIcmsP");
        CelulaRotulada(grade, 2, 1, QStringLiteral("Quantidade GLP"), CEQtdP);
        CelulaRotulada(grade, 2, 2, QStringLiteral("Valor OP GLP"), CEVlrOpeP);
        CelulaRotulada(grade, 2, 3, QStringLiteral("ICMS OP GLP"), CEVlrIcmsP);
        linha = 3;
    } else {
        CEQtd = CriaNumero(produto, "CEQtd");
        // Without a product field, the item label stands alone in row 0, column 0. In the GLP
        // branch CelulaRotulada puts it there above EditProduto instead.
        grade->addWidget(LabelItemNF, 0, 0, Qt::AlignBottom);
    }
    // The total quantity sits in row 1, column 1 in both layouts. With GLP it shares that row with
    // the starting value in column 2.
    CelulaRotulada(grade, 1, 1, QStringLiteral("Quantidade Total"), CEQtd);
    LabelQtdn = CriaRotulo(produto, "LabelQtdn");
    CEQtdn = CriaNumero(produto, "CEQtdn");
    CEVlrOpen = CriaNumero(produto, "CEVlrOpen");
    CEVlrIcmsn = CriaNumero(produto, "CEVlrIcmsn");
    CelulaRotulada(grade, linha, 1, LabelQtdn, CEQtdn);
    CelulaRotulada(grade, linha, 2, QStringLiteral("Valor OP GLGNn"), CEVlrOpen);
    CelulaRotulada(grade, linha, 3, QStringLiteral("ICMS OP GLGNn"), CEVlrIcmsn);
    LabelQtdi = CriaRotulo(produto, "LabelQtdi");
    CEQtdi = CriaNumero(produto, "CEQtdi");
    CEVlrOpei = CriaNumero(produto, "CEVlrOpei");
    CEVlrIcmsi = CriaNumero(produto, "CEVlrIcmsi");
    CelulaRotulada(grade, linha + 1, 1, LabelQtdi, CEQtdi);
    CelulaRotulada(grade, linha + 1, 2, QStringLiteral("Valor OP GLGNi"), CEVlrOpei);
    CelulaRotulada(grade, linha + 1, 3, QStringLiteral("ICMS OP GLGNi"), CEVlrIcmsi);
    // Column 1 takes the spare width, so columns 2 and 3 keep their natural size.
    grade->setColumnStretch(1, 1);

    auto* totais = new QGroupBox(this);
    totais->setObjectName(QStringLiteral("PanelTotais"));
    auto* gradeST = new QGridLayout(totais);
    RadioGroupTipoInf = new TRadioGroup(QStringLiteral("Valores Base de Cálculo e ICMS-ST obtidos da NF:"),
                                        TEntradaNFPartes::ItensTipoInf(), totais);
    RadioGroupTipoInf->setObjectName(QStringLiteral("RadioGroupTipoInf"));
    // The radio group spans rows 0 to 2 of column 0, beside the ST rows: three with GLP (GLP, n,
    // i), two without (n, i).
    gradeST->addWidget(RadioGroupTipoInf, 0, 0, 3, 1);
    // linhaST is the first free row: with GLP the n and i rows land on rows 1 and 2, without it on
    // rows 0 and 1.
    int linhaST = 0;
    if (comGLP) {
        CEVlrBCSTp = CriaNumero(totais, "CEVlrBCSTp");
        CEVlrIcmsSTp = CriaNumero(totais, "CEVlrIcmsSTp");
        CelulaRotulada(gradeST, linhaST, 1, QStringLiteral("BC ICMS-ST GLP"), CEVlrBCSTp);
        CelulaRotulada(gradeST, linhaST, 2, QStringLiteral("ICMS-ST GLP"), CEVlrIcmsSTp);
        ++linhaST;
    }
    CEVlrBCSTn = CriaNumero(totais, "CEVlrBCSTn");
    CEVlrIcmsSTn = CriaNumero(totais, "CEVlrIcmsSTn");
    CelulaRotulada(gradeST, linhaST, 1, QStringLiteral("BC ICMS-ST GLGNn"), CEVlrBCSTn);
    CelulaRotulada(gradeST, linhaST, 2, QStringLiteral("ICMS-ST GLGNn"), CEVlrIcmsSTn);
    CEVlrBCSTi = CriaNumero(totais, "CEVlrBCSTi");
    CEVlrIcmsSTi = CriaNumero(totais, "CEVlrIcmsSTi");
    CelulaRotulada(gradeST, linhaST + 1, 1, QStringLiteral("BC ICMS-ST GLGNi"), CEVlrBCSTi);
    CelulaRotulada(gradeST, linhaST + 1, 2, QStringLiteral("ICMS-ST GLGNi"), CEVlrIcmsSTi);
    // Column 0 holds the radio group, so it, not the value columns, takes the spare width.
    gradeST->setColumnStretch(0, 1);
    // The carrier band is listed before the product band here, whereas TFormManuNF passes the
    // product band first.
    DispoeBandas({chave, cfop, forCli, transportador, produto, totais});
}
