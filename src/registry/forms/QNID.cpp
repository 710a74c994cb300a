/*
 * Collects and checks the identification of an informant, then either creates that informant's
 * database or updates the open one. The constructor builds the fields and registers the checks
 * made on leaving each field. FormShow loads the stored informant unless bIsNovoID is set.
 * ButtonOKClick runs the required-field table and the field checks again, then writes through
 * TClaInformante (Cria for a new informant, Atualiza otherwise). It closes with mrOk only after a
 * successful write, once the trimmed values are copied into VarGlobal.Informante.
 */
#include "QNID.h"

#include "QNCamposInformante.h"
#include "QNClaCon.h"
#include "QNInformante.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "QNVar.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Trims first, so a field holding only spaces counts as empty.
bool Vazio(const QLineEdit* edit) { return Trim(edit->text()).isEmpty(); }

// True only for ASCII digits and letters, so accented letters, spaces and punctuation fail: "12A"
// passes, "12-3" fails. An empty text passes.
bool SoLetrasEDigitos(const QString& texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

}  // namespace

TFormIDCont::TFormIDCont(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormIDCont"));
    setWindowTitle(QStringLiteral("Identificação do Informante"));

    auto* v = new QVBoxLayout(this);
    using C = TCamposInformante;
    // Each entry gives a field and a length; Categoria is given length 0.
    FCampos = new TCamposInformante({{C::cCNPJ, 14, true},
                                     {C::cUF, 2, true},
                                     {C::cIE, 14, true},
                                     {C::cRazSocial, 60, true},
                                     {C::cEndereco, 60, true},
                                     {C::cBairro, 15, true},
                                     {C::cCep, 8, false},
                                     {C::cMunicipio, 40, true},
                                     {C::cFone, 12, false},
                                     {C::cEmail, 60, true},
                                     {C::cCategoria, 0, false},
                                     {C::cContato, 28, true},
                                     {C::cCargoCT, 28, true},
                                     {C::cCPFCT, 11, true},
                                     {C::cRGCT, 14, true},
                                     {C::cUFRGCT, 2, true}},
                                    this);
    LigaCamposInformante(*this, *FCampos);
    v->addWidget(FCampos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormIDCont::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormIDCont::ButtonCancelarClick);
    DefineBotaoCancelar(ButtonCancelar);

    // Checks on leaving a field; OK runs them again, in this order. A locked
    // field (the identity of an open informant) is not checked.
    VerificaAoSair(EditCNPJ, [this]() -> QString {
        const QString t = Trim(EditCNPJ->text());
        // The order of the tests picks the message: empty, then not 14 characters ("CNPJ
        // inválido!"), then a failed check digit ("CNPJ inválido." with a period).
        if (!EditCNPJ->isEnabled())
            return {};
        if (t.isEmpty())
            return QStringLiteral("CNPJ requerido!");
        if (t.size() != 14)
            return QStringLiteral("CNPJ inválido!");
        if (!ValidaCNPJ(t))
            return QStringLiteral("CNPJ inválido.");
        return {};
    });
    VerificaAoSair(EditUF, [this]() -> QString {
        const QString t = Trim(EditUF->text());
        if (!EditUF->isEnabled())
            return {};
        if (t.isEmpty())
            return QStringLiteral("UF Requerida");
        if (!IsUF(t))
            return QStringLiteral("UF inválida!");
        return {};
    });
    VerificaAoSair(EditIE, [this]() -> QString {
        // ValidaIE is given the UF field's current text, so the result depends on the UF typed at
        // that moment.
        const QString t = Trim(EditIE->text());
        if (!EditIE->isEnabled())
            return {};
        if (t.isEmpty())
            return QStringLiteral("Inscrição Estadual requerida!");
        // an exempt informant is not accepted; the IE also names the
        // informant's database file, so it holds letters and digits only
        if (t.toUpper().startsWith(QStringLiteral("IS")) || !ValidaIE(t, Trim(EditUF->text()))
            || !SoLetrasEDigitos(t))
            return QStringLiteral("Inscrição Estadual inválida!");
        return {};
    });
    VerificaAoSair(EditRazSocial, [this]() -> QString {
        if (Vazio(EditRazSocial))
            return QStringLiteral("Razão Social requerida!");
        // Accents are stripped only when the check passes, and the field's text is replaced in
        // place.
        EditRazSocial->setText(TiraAcentos(EditRazSocial->text()));
        return {};
    });
    VerificaAoSair(EditEndereco, [this]() -> QString {
        if (Vazio(EditEndereco))
            return QStringLiteral("Endereço requerido!");
        EditEndereco->setText(TiraAcentos(EditEndereco->text()));
        return {};
    });
    VerificaAoSair(EditCep, [this]() -> QString {
        const QString t = EditCep->text();
        if (Vazio(EditCep))
            return QStringLiteral("CEP requerido!");
        // A numeric text of the wrong length gets the length message; anything not numeric gets
        // the other one. For example, "1234567" gives the 8-positions message and "12345-67" the
        // numeric one. The text is not trimmed here, although Vazio trims it.
        if (IsNumerico(t) && t.size() != 8)
            return QStringLiteral("CEP deve ter 8 posições numéricas.");
        if (!IsNumerico(t))
            return QStringLiteral("CEP deve ser numérico!");
        return {};
    });
    VerificaAoSair(
        EditMunicipio,
        [this]() -> QString { return Vazio(EditMunicipio) ? QStringLiteral("Município requerido!") : QString(); }, true);
    VerificaAoSair(
        ComboBoxCategoria,
        [this]() -> QString {
            // An index below 0 means no item is chosen.
            return ComboBoxCategoria->currentIndex() < 0 ? QStringLiteral("Categoria requerida!") : QString();
        },
        true);
    VerificaAoSair(EditContato, [this]() -> QString {
        return Vazio(EditContato) ? QStringLiteral("Nome do responsável para contato requerido!") : QString();
    });
    VerificaAoSair(EditCargoCT, [this]() -> QString {
        return Vazio(EditCargoCT) ? QStringLiteral("Cargo/Função requerido!") : QString();
    });
    VerificaAoSair(EditCPFCT, [this]() -> QString {
        // Unlike CNPJ, UF and IE, this check does not skip a disabled field.
        const QString t = Trim(EditCPFCT->text());
        if (t.isEmpty())
            return QStringLiteral("CPF requerido!");
        if (t.size() != 11)
            return QStringLiteral("CPF inválido!");
        if (!ValidaCPF(t))
            return QStringLiteral("CPF inválido.");
        return {};
    });
}

TFormIDCont::~TFormIDCont() = default;

void TFormIDCont::FormShow()
{
    // Read once per showing: a message box that takes the focus away and back
    // must not bring back the stored values over what the user typed.
    if (!bIsNovoID)
        CarregaInformante();
}

void TFormIDCont::CarregaInformante()
{
    TRecInformante inf;
    // If Le returns false, the fields keep whatever they held.
    if (TClaInformante::Le(*ClaCon->FPri, inf))
        FCampos->Mostra(inf);
}

bool TFormIDCont::VerificaObrigatorios()
{
    // CEP and Fone are tested untrimmed, so surrounding spaces fail the length or numeric tests.
    const QString cep = EditCep->text();
    const QString fone = EditFone->text();
    // Every test is computed when the array is built, but only the first failure in array order is
    // reported. Fone, RG and the RG's UF are required only here, not on leaving a field. A CEP of
    // "1234" passes the empty test and stops at "CEP inválido!".
    const struct {
        bool Falha;
        QWidget* Campo;
        const char16_t* Texto;
    } testes[] = {
        {EditCNPJ->isEnabled() && Vazio(EditCNPJ), EditCNPJ, u"CNPJ requerido!"},
        {EditUF->isEnabled() && Vazio(EditUF), EditUF, u"UF requerido!"},
        {EditIE->isEnabled() && Vazio(EditIE), EditIE, u"Inscrição Estadual requerida!"},
        {Vazio(EditRazSocial), EditRazSocial, u"Razão Social requerida!"},
        {Vazio(EditEndereco), EditEndereco, u"Endereco requerido!"},
        {Vazio(EditCep), EditCep, u"CEP requerido!"},
        {cep.size() != 8, EditCep, u"CEP inválido!"},
        {!IsNumerico(cep), EditCep, u"CEP deve ser numérico!"},
        {Vazio(EditMunicipio), EditMunicipio, u"Município requerido!"},
        {Vazio(EditFone), EditFone, u"Fone requerido!"},
        {!IsNumerico(fone), EditFone, u"Fone deve ser numérico!"},
        {Trim(ComboBoxCategoria->currentText()).isEmpty(), ComboBoxCategoria, u"Categoria requerido!"},
        {Vazio(EditContato), EditContato, u"Responsável requerido!"},
        {Vazio(EditCargoCT), EditCargoCT, u"Cargo rquerido!"},
        {Vazio(EditCPFCT), EditCPFCT, u"CPF do Responsável requerido!"},
        {Vazio(EditRGCT), EditRGCT, u"RG do Responsável requerido!"},
        {Vazio(EditUFRGCT), EditUFRGCT, u"UF do RG do Responsável requerido!"},
    };
    for (const auto& t : testes) {
        // Stops at the first failure, shows its message and focuses its field, so later failures
        // stay unreported until the next OK.
        if (t.Falha) {
            MsgInformacao(QString::fromUtf16(t.Texto));
            t.Campo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TFormIDCont::ButtonOKClick()
{
    // The default button may fire without the focus leaving the field being
    // typed, so the checks made on leaving a field run again here.
    if (!VerificaObrigatorios() || !VerificaCampos())
        return;
    // Taken once, so the write and the copy below use the same values.
    const TRecInformante digitado = FCampos->Digitado();
    if (bIsNovoID) {
        // Any failed write returns without a modal result, so the dialog stays open. The one
        // exception is CriaInformante on an existing file, which sets mrCancel.
        if (!CriaInformante(digitado))
            return;
    } else if (!TClaInformante::Atualiza(*ClaCon->FPri, digitado)) {
        return;
    }
    // The typed texts, trimmed (accents kept until the row is read again).
    LimpaInformante();
    TRecInformante& inf = VarGlobal.Informante;
    for (QString TRecInformante::*c :
         {&TRecInformante::CNPJ, &TRecInformante::IE, &TRecInformante::RazSocial, &TRecInformante::Municipio,
          &TRecInformante::Endereco, &TRecInformante::Bairro, &TRecInformante::UF, &TRecInformante::CEP,
          &TRecInformante::Fone, &TRecInformante::Contato, &TRecInformante::Email, &TRecInformante::CargoCT,
          &TRecInformante::CPFCT, &TRecInformante::RGCT, &TRecInformante::UFRGCT})
        inf.*c = Trim(digitado.*c);
    // Categoria is copied as it is, not trimmed like the texts above.
    inf.Categoria = digitado.Categoria;
    // Reached only after a successful create or update.
    SetModalResult(mrOk);
}

void TFormIDCont::ButtonCancelarClick() { SetModalResult(mrCancel); }

bool TFormIDCont::CriaInformante(const TRecInformante& digitado)
{
    // The name is built from the untrimmed CNPJ, IE and UF texts; an empty result means no usable
    // name.
    const QString nome = GetNomeBancoCTB(EditCNPJ->text(), EditIE->text(), EditUF->text());
    if (nome.isEmpty()) {
        // Not a file name of the data folder: the field checks keep this from
        // happening, and nothing is created if it does.
        QLineEdit* campo = SoLetrasEDigitos(Trim(EditCNPJ->text())) ? EditIE : EditCNPJ;
        MsgInformacao(campo == EditIE ? QStringLiteral("Inscrição Estadual inválida!") : QStringLiteral("CNPJ inválido!"));
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An informant whose file already exists is not overwritten, and the dialog is cancelled
    // instead.
    if (QFileInfo::exists(nome)) {
        MsgInformacao(QStringLiteral("Contribuinte já existente."));
        SetModalResult(mrCancel);
        return false;
    }

    // Shows each progress text and processes pending events, so the status bar repaints while Cria
    // works.
    const TBarraStatus status = [this](const QString& texto) {
        StatusBar->showMessage(texto);
        Interacao().ProcessaMensagens();
    };
    const bool ok = TClaInformante::Cria(*ClaCon->FPri, nome, digitado, status);
    // Cleared whether or not Cria succeeded.
    StatusBar->clearMessage();
    if (ok)
        NomeBancoCTB = nome;
    return ok;
}
