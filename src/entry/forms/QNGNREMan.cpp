/*
 * Implements the dialog for one GNRE guide. The constructor lays out nine labelled fields and the
 * reference-product group, Define fills them from a TGuiaGNRE, and Guia reads them back into a new
 * one. Dates travel as dd/MM/yyyy text in masked line edits and are converted with QDate in both
 * directions. OK and Cancelar only set the modal result; what happens to Guia() is the caller's
 * choice.
 */
#include "QNGNREMan.h"

#include "QNCampoMaiusculo.h"
#include "QNFormEntrada.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TCurrencyEdit.h"
#include "TMaskEdit.h"
#include "TRadioGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The same mask goes on both date fields and to Texto, which takes the typed text back out of it.
const QString MascaraData = QStringLiteral("!99/99/9999;1;_");

QLineEdit* Edit(QWidget* dono, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

// Strips the mask from the displayed text and trims it. An incompletely typed date gives text that
// QDate::fromString cannot parse, so the date comes back invalid.
QString Texto(const QLineEdit* e, const QString& mascara) { return Trim(TextoDaMascara(mascara, e->displayText())); }

}  // namespace

TFormGnreMan::TFormGnreMan(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormGnreMan"));
    setWindowTitle(QStringLiteral("GNRE"));
    // no close box: it closes through its buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = CriaMaskEditMesAno(this);
    DateEditEmissao = Edit(this, "DateEditEmissao", 10);
    AplicaMascaraQt(DateEditEmissao, MascaraQt(MascaraData));
    DateEditVencto = Edit(this, "DateEditVencto", 10);
    AplicaMascaraQt(DateEditVencto, MascaraQt(MascaraData));
    EditBANCO = Edit(this, "EditBANCO", 5);
    EditAgencia = Edit(this, "EditAgencia", 7);
    EditNumero = Edit(this, "EditNumero", 15);
    CEValor = CriaNumero(this, "CEValor");
    EditUFSubst = Edit(this, "EditUFSubst", 2);
    EditUFFavor = Edit(this, "EditUFFavor", 2);
    CampoMaiusculo(EditUFSubst, 2);
    CampoMaiusculo(EditUFFavor, 2);
    LinhasRotuladas(grade, {{"Mês/Ano Referência", MaskEditMesAno},
                            {"Data de Emissão:", DateEditEmissao},
                            {"Data de Vencimento", DateEditVencto},
                            {"Banco", EditBANCO},
                            {"Agência:", EditAgencia},
                            {"Número:", EditNumero},
                            {"Valor", CEValor},
                            {"UF Substituta", EditUFSubst},
                            {"UF Favorecida", EditUFFavor}});
    v->addLayout(grade);
    RadioGroupProdRef = new TRadioGroup(QStringLiteral("Produto Referência"),
                                        {QStringLiteral("GLGN"), QStringLiteral("Demais Produtos"), QStringLiteral("GPN")},
                                        this);
    RadioGroupProdRef->setObjectName(QStringLiteral("RadioGroupProdRef"));
    v->addWidget(RadioGroupProdRef);
    CriaBotoesOKCancelar(this, v, ButtonOK, ButtonCancelar);

    // The period is checked on leaving unless the focus is going to Cancelar, so the dialog can
    // still be abandoned with a bad period.
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return MesAnoValidoOuErro(MaskEditMesAno); }, {ButtonCancelar});
    // Each state field must hold a valid UF. Otherwise an error is shown and the check returns
    // false.
    for (QLineEdit* uf : {EditUFSubst, EditUFFavor})
        VerificaSaida(uf, [uf](QWidget*) {
            if (IsUF(Trim(uf->text())))
                return true;
            MsgErro(QStringLiteral("UF inválida"));
            return false;
        });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // The dialog starts with value 0 and no product chosen (-1), the same as a default TGuiaGNRE.
    CEValor->SetValue(0);
    RadioGroupProdRef->SetItemIndex(-1);
}

void TFormGnreMan::Define(const TGuiaGNRE& g)
{
    // MesAno is stored as plain text and is put back into the period mask's layout.
    MaskEditMesAno->setText(TextoParaMascara(QStringLiteral("99/9999;0;_"), g.MesAno));
    // An invalid date, or one in year 1 or earlier, shows as an empty field rather than as a date.
    const auto data = [](const QDate& d) { return d.isValid() && d.year() > 1 ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    DateEditEmissao->setText(data(g.Emissao));
    DateEditVencto->setText(data(g.Vencimento));
    EditBANCO->setText(g.Banco);
    EditAgencia->setText(g.Agencia);
    EditNumero->setText(g.Numero);
    CEValor->SetValue(g.Valor);
    EditUFSubst->setText(g.UFSubst);
    EditUFFavor->setText(g.UFFavor);
    // -1 leaves no product selected.
    RadioGroupProdRef->SetItemIndex(g.Produto);
}

TGuiaGNRE TFormGnreMan::Guia() const
{
    TGuiaGNRE g;
    g.MesAno = TextoMesAno(MaskEditMesAno);
    // An incomplete or empty date field gives an invalid QDate here.
    g.Emissao = QDate::fromString(Texto(DateEditEmissao, MascaraData), QStringLiteral("dd/MM/yyyy"));
    g.Vencimento = QDate::fromString(Texto(DateEditVencto, MascaraData), QStringLiteral("dd/MM/yyyy"));
    g.Banco = EditBANCO->text();
    g.Agencia = EditAgencia->text();
    g.Numero = EditNumero->text();
    g.Valor = CEValor->Value();
    g.UFSubst = EditUFSubst->text();
    g.UFFavor = EditUFFavor->text();
    // ItemIndex is -1 when no product was chosen.
    g.Produto = RadioGroupProdRef->ItemIndex();
    return g;
}
