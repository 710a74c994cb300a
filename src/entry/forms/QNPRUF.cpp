/*
 * Dialog for one stored row of percentages by state, keyed by period and product. Choosing a
 * product calls RegToVar, which loads the stored quantity and FPerc for the period and product on
 * screen. ButtonPercUFClick edits FPerc in TFormPercUF, showing only the sections that product
 * uses. ButtonOKClick checks the row, writes it through GravaPRUF, clears the screen and closes
 * with mrOk. DefineAlteracao preloads and locks a stored row so it can be changed.
 */
#include "QNPRUF.h"

#include "QNClaCon.h"
#include "QNFormEntrada.h"
#include "QNGravaPRUF.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNPercUF.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPRUF::TFormPRUF(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPRUF"));
    setWindowTitle(QStringLiteral("Percentual do Produto por UF de Origem"));
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = CriaMaskEditMesAno(this);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->addItems(ItensPRUF());
    // No product is chosen at first, so Produto() returns an empty string until the user picks
    // one.
    ComboBox->setCurrentIndex(-1);
    CEQtd = CriaNumero(this, "CEQtd");
    CEQtd->SetDecimalPlaces(3);
    CEQtd->SetDisplayFormat(QStringLiteral("##,#0.000"));
    LinhasRotuladas(grade, {{"Mês/Ano", MaskEditMesAno},
                            {"Produto", ComboBox},
                            {" Quantidade (KG) (Estoque Final)", CEQtd}});
    v->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    ButtonPercUF = CriaBotao(this, "ButtonPercUF", QStringLiteral("Percentuais por UF"));
    botoes->addWidget(ButtonPercUF);
    v->addLayout(botoes);
    CriaBotoesOKCancelar(this, botoes, ButtonOK, ButtonCancelar);
    DefineBotaoCancelar(ButtonCancelar);
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return PeriodoValido(); });
    // activated fires only on a user choice, not on setCurrentIndex, so DefineAlteracao calls
    // RegToVar itself.
    connect(ComboBox, &QComboBox::activated, this, &TFormPRUF::RegToVar);
    connect(ButtonPercUF, &QPushButton::clicked, this, &TFormPRUF::ButtonPercUFClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormPRUF::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

QString TFormPRUF::MesAno() const { return TextoMesAno(MaskEditMesAno); }

// The product code is the trimmed first five characters of the item text; for example, an item
// starting "GLGNi" gives "GLGNi".
QString TFormPRUF::Produto() const { return ComboBox->currentIndex() < 0 ? QString() : Trim(ComboBox->currentText().left(5)); }

bool TFormPRUF::PeriodoValido() { return MesAnoValidoOuErro(MaskEditMesAno); }

bool TFormPRUF::DefineAlteracao(const QString& mesAno, const QString& produto, double qtd)
{
    // Items are matched the same way Produto() reads them, and the last matching item wins.
    int item = -1;
    for (int i = 0; i < ComboBox->count(); ++i)
        if (Trim(ComboBox->itemText(i).left(5)) == Trim(produto))
            item = i;
    if (item < 0)
        return false;
    MaskEditMesAno->setText(TextoParaMascara(QStringLiteral("99/9999;0;_"), mesAno));
    ComboBox->setCurrentIndex(item);
    MaskEditMesAno->setEnabled(false);
    ComboBox->setEnabled(false);
    CEQtd->SetValue(qtd);
    // Runs only after the period and product are set, so FPerc, and the quantity if a row is
    // stored, come from the row being changed.
    RegToVar();
    return true;
}

void TFormPRUF::RegToVar()
{
    // qtd starts as the value on screen and is written back only when LePRUF returns true, so an
    // unstored pair keeps what was typed.
    double qtd = CEQtd->Value();
    if (LePRUF(*ClaCon->FPri, MesAno(), Produto(), qtd, FPerc))
        CEQtd->SetValue(qtd);
}

void TFormPRUF::ButtonPercUFClick()
{
    const QString produto = Produto();
    if (produto.isEmpty())
        return;
    // GLGNi shows only the imported section, GLGNn only the national section, and any other
    // product shows both.
    const bool nacional = produto != QLatin1String("GLGNi");
    const bool importado = produto != QLatin1String("GLGNn");
    ExecutaPercUF(FPerc, ComboBox->currentText(), nacional, importado, this);
}

void TFormPRUF::ButtonOKClick()
{
    // OK also refuses a period never checked on leaving
    if (MaskEditMesAno->isEnabled() && !PeriodoValido()) {
        MaskEditMesAno->setFocus();
        return;
    }
    if (!VerificaPRUF(Produto(), CEQtd->Value(), FPerc)) {
        (Produto().isEmpty() ? static_cast<QWidget*>(ComboBox) : CEQtd)->setFocus();
        return;
    }
    if (!GravaPRUF(*ClaCon->FPri, MesAno(), Produto(), CEQtd->Value(), FPerc))
        return;
    // The screen is cleared before the dialog closes with mrOk.
    FPerc.Clear();
    MaskEditMesAno->clear();
    CEQtd->SetValue(0);
    ComboBox->setCurrentIndex(-1);
    MsgInformacao(QStringLiteral("Registro gravado com sucesso."));
    SetModalResult(mrOk);
}
