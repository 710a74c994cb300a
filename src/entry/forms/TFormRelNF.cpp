/*
 * Builds the filter panels of the invoice text reports for registers 40, 41 and 42. TFormRelNFBase
 * adds the filters for the month/year, invoice type, product, CNPJ and state. Relatorio turns them
 * into a TFiltroRelNF and hands it to DefRelNF, which returns the report definition for the
 * register. Only register 40 gets a product combo. The other registers show their fixed product
 * text as a label.
 */
#include "TFormRelNF.h"

#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TFormRelNFBase::TFormRelNFBase(TRegistroNF registro, const QString& caption, const QString& produtos,
                               QWidget* parent)
    : TFormRelTexto(caption, parent), ComboBoxProduto(nullptr), FRegistro(registro)
{
    MaskEditMesAno = CriaMaskEditMesAno(this);
    MaskEditMesAno->setToolTip(QStringLiteral("Filtrar"));
    Filtros->addRow(QStringLiteral("Mês/Ano Apuração"), MaskEditMesAno);

    RadioGroupTipoNF = new QGroupBox(QStringLiteral("Nota Fiscal"), this);
    RadioGroupTipoNF->setObjectName(QStringLiteral("RadioGroupTipoNF"));
    FTipoNF = new QButtonGroup(this);
    auto* itens = new QHBoxLayout(RadioGroupTipoNF);
    const QString textos[] = {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Todas")};
    // The button ids 0, 1 and 2 are the indexes TipoNFIndex returns and Relatorio casts to
    // TTipoNFRel.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(textos[i], RadioGroupTipoNF);
        FTipoNF->addButton(r, i);
        itens->addWidget(r);
    }
    // Entrada starts checked, so TipoNFIndex returns a real id rather than -1.
    SetTipoNFIndex(0);
    Filtros->addRow(RadioGroupTipoNF);

    if (registro == TRegistroNF::Reg40) {
        ComboBoxProduto = new QComboBox(this);
        ComboBoxProduto->setObjectName(QStringLiteral("ComboBoxProduto"));
        ComboBoxProduto->addItem(QStringLiteral("Todos"));
        for (const auto& p : ArrayOfProduto)
            ComboBoxProduto->addItem(QString::fromUtf8(p[0]) + u' ' + QString::fromUtf8(p[1]) + u' ' +
                                     QString::fromUtf8(p[2]));
        ComboBoxProduto->setCurrentIndex(0);
        Filtros->addRow(QStringLiteral("Produto"), ComboBoxProduto);
    } else {
        Filtros->addRow(QStringLiteral("Produto"), new QLabel(produtos, this));
    }

    MaskEditCNPJ = new QLineEdit(this);
    MaskEditCNPJ->setObjectName(QStringLiteral("MaskEditCNPJ"));
    MaskEditCNPJ->setToolTip(QStringLiteral("Filtrar"));
    MaskEditCNPJ->setMaxLength(255);
    Filtros->addRow(QStringLiteral("CNPJ"), MaskEditCNPJ);

    ComboBoxUF = new QComboBox(this);
    ComboBoxUF->setObjectName(QStringLiteral("ComboBoxUF"));
    ComboBoxUF->addItem(QStringLiteral("Todas"));
    for (const char* uf : ArrayOfUF)
        if (QLatin1String(uf) != QLatin1String("EX"))
            ComboBoxUF->addItem(QLatin1String(uf) + QStringLiteral(" - ") + GetNomeUF(QLatin1String(uf)));
    ComboBoxUF->setCurrentIndex(0);
    Filtros->addRow(QStringLiteral("Unidade Federada"), ComboBoxUF);
}

int TFormRelNFBase::TipoNFIndex() const { return FTipoNF->checkedId(); }

// indice must be 0, 1 or 2; button returns null for any other id.
void TFormRelNFBase::SetTipoNFIndex(int indice) { FTipoNF->button(indice)->setChecked(true); }

bool TFormRelNFBase::Relatorio(TDefRelTexto& def)
{
    TFiltroRelNF filtro;
    filtro.MesAno = TextoMesAno(MaskEditMesAno);
    filtro.Tipo = TTipoNFRel(TipoNFIndex());
    // For a chosen product, the first five characters of its text go to filtro.Produto.
    if (ComboBoxProduto && ComboBoxProduto->currentIndex() > 0)
        filtro.Produto = ComboBoxProduto->currentText().left(5);
    // The CNPJ goes as typed, empty meaning no filter.
    filtro.CNPJ = MaskEditCNPJ->text();
    if (ComboBoxUF->currentIndex() > 0)
        filtro.UF = ComboBoxUF->currentText().left(2);
    def = DefRelNF(FRegistro, filtro);
    // Always true: every combination of filters yields a report definition.
    return true;
}

// The product label text is empty because register 40 shows the combo instead.
TFormRelNF::TFormRelNF(QWidget* parent) : TFormRelNFBase(TRegistroNF::Reg40, QStringLiteral("Nota Fiscal"), {}, parent)
{
}

TFormRelNFGLN::TFormRelNFGLN(QWidget* parent)
    : TFormRelNFBase(TRegistroNF::Reg41, QStringLiteral("Nota Fiscal GLN - Gás Liquefeito de Gás Natural"),
                     QStringLiteral("22450 GLN GÁS LIQUEFEITO DE GÁS NATURAL"), parent)
{
}

TFormRelNFGLPGLN::TFormRelNFGLPGLN(QWidget* parent)
    : TFormRelNFBase(TRegistroNF::Reg42, QStringLiteral("Nota Fiscal GLP /  GLN "),
                     QStringLiteral("22500 e 22501 -   GLP / GLN "), parent)
{
}
