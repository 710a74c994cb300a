/*
 * Maintains TBFORCLI rows in two stages, switched by IsGetKey. In the key stage the user types
 * CNPJ, UF and IE, or picks a row through Localizar; in the data stage the other fields are edited
 * and saved. The exit checks on CNPJ and UF look up rows matching the key typed so far, and the
 * form is filled when exactly one matches. Leaving a valid IE asks for confirmation and then runs
 * ButtonOKClick. OK checks everything again, then either reads the record and enters the data
 * stage, or saves and returns to the key stage. Excluir refuses rows that any TBNF note
 * references.
 */
#include "QNManuFC.h"

#include "QNClaCon.h"
#include "QNMsg.h"
#include "QNSelFC.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNVar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormManuForCli::TFormManuForCli(QWidget* parent) : TFormBaseForCli(parent)
{
    setObjectName(QStringLiteral("FormManuForCli"));
    // Each button goes into the base class's button bar. autoDefault is off so that a focused
    // button does not become the default for Enter.
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        FBotoes->addWidget(b);
        return b;
    };
    ButtonOK = botao("ButtonOK", QStringLiteral("OK"));
    ButtonLocalizar = botao("ButtonLocalizar", QStringLiteral("Localizar"));
    ButtonCancelar = botao("ButtonCancelar", QStringLiteral("Cancelar"));
    ButtonExcluir = botao("ButtonExcluir", QStringLiteral("Excluir"));
    ButtonFechar = botao("ButtonFechar", QStringLiteral("Fechar"));
    // Tab continues from the last base field through the buttons in bar order.
    setTabOrder(ComboBoxCategoria, ButtonOK);
    setTabOrder(ButtonOK, ButtonLocalizar);
    setTabOrder(ButtonLocalizar, ButtonCancelar);
    setTabOrder(ButtonCancelar, ButtonExcluir);
    setTabOrder(ButtonExcluir, ButtonFechar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormManuForCli::ButtonOKClick);
    connect(ButtonLocalizar, &QPushButton::clicked, this, &TFormManuForCli::ButtonLocalizarClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormManuForCli::ButtonCancelarClick);
    connect(ButtonExcluir, &QPushButton::clicked, this, &TFormManuForCli::ButtonExcluirClick);
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { close(); });

    // The key fields are not checked on the way to Cancelar, Localizar or
    // Fechar; razão social, endereço and CEP not towards Cancelar or Fechar;
    // categoria and município always.
    VerificaAoSair(EditCNPJ, [this] { return SaidaCNPJ(); });
    VerificaAoSair(EditUF, [this] { return SaidaUF(); });
    VerificaAoSair(EditIE, [this] { return SaidaIE(); });
    VerificaAoSair(EditRazSocial, [this] {
        return DeveVerificar({ButtonCancelar, ButtonFechar}) ? ChecaRazSocial() : QString();
    });
    VerificaAoSair(EditEndereco, [this] {
        return DeveVerificar({ButtonCancelar, ButtonFechar}) ? ChecaEndereco() : QString();
    });
    VerificaAoSair(EditCep, [this] {
        return DeveVerificar({ButtonCancelar, ButtonFechar}) ? ChecaCep() : QString();
    });
    VerificaCategoriaEMunicipio();

    Inicia();
}

TFormManuForCli::~TFormManuForCli() = default;

void TFormManuForCli::AoMudarEtapa()
{
    // The row count is read again on every stage change, so Localizar is enabled only while
    // TBFORCLI has rows.
    QtdRec = ClaCon->FPri->GetQtdRecord(QStringLiteral("TBFORCLI"));
    ButtonLocalizar->setEnabled(QtdRec > 0);
    // Cancelar and Excluir work only in the data stage.
    ButtonCancelar->setEnabled(!IsGetKey);
    ButtonExcluir->setEnabled(!IsGetKey);
}

void TFormManuForCli::PreencheSeUnico(const QString& sql, const TListaParams& valores)
{
    FQry.Open(sql, valores);
    // Zero or several matches fill nothing. For example, a CNPJ with rows in two states fills the
    // form only once the UF narrows it to one row.
    if (FQry.RecordCount() == 1)
        PreencheDe(FQry);
    FQry.Close();
}

QString TFormManuForCli::SaidaCNPJ()
{
    // No check runs while focus heads to Cancelar, Localizar or Fechar, so the user can leave a
    // bad CNPJ in order to search, cancel or close.
    if (!DeveVerificar({ButtonCancelar, ButtonLocalizar, ButtonFechar}))
        return QString();
    const QString erro = ChecaCNPJ();
    if (!erro.isEmpty())
        return erro;
    LimpaCampos(mCNPJ);
    PreencheSeUnico(QStringLiteral("SELECT * FROM TBFORCLI WHERE CNPJ = :CNPJ"),
                    {{QStringLiteral("CNPJ"), EditCNPJ->text()}});
    return QString();
}

QString TFormManuForCli::SaidaUF()
{
    if (!DeveVerificar({ButtonCancelar, ButtonLocalizar, ButtonFechar}))
        return QString();
    const QString erro = ChecaUF();
    if (!erro.isEmpty())
        return erro;
    LimpaCampos(mCNPJUF);
    PreencheSeUnico(QStringLiteral("SELECT * FROM TBFORCLI WHERE CNPJ = :CNPJ AND UF = :UF"),
                    {{QStringLiteral("CNPJ"), EditCNPJ->text()}, {QStringLiteral("UF"), EditUF->text()}});
    return QString();
}

QString TFormManuForCli::SaidaIE()
{
    // EditUF is also exempt, so the user can go back and correct the UF before the IE is checked.
    if (!DeveVerificar({ButtonCancelar, ButtonLocalizar, ButtonFechar, EditUF}))
        return QString();
    const QString ie = EditIE->text();
    if (Trim(ie).isEmpty())
        return QStringLiteral("Inscrição Estadual requerida!");
    // An IE starting with "PR" skips validation, the record read and the confirmation, and it is
    // accepted on leaving.
    if (ie.startsWith(QStringLiteral("PR")))
        return QString();
    if (!IEValida(true))
        return QStringLiteral("Inscrição Estadual inválida!");
    LimpaCampos(mChave);
    LeRegistro(EditCNPJ->text(), EditIE->text(), EditUF->text());
    // Confirming goes straight to ButtonOKClick, which repeats the key checks and enters the data
    // stage. Declining puts focus back on IE.
    if (MsgConfirma(QStringLiteral("Confirma a identificação CNPJ/CPF, UF e IE?")))
        ButtonOKClick();
    else
        EditIE->setFocus(Qt::OtherFocusReason);
    return QString();
}

void TFormManuForCli::ButtonOKClick()
{
    auto falha = [](const QString& texto, QWidget* campo) {
        MsgInformacao(texto);
        campo->setFocus(Qt::OtherFocusReason);
    };

    // The key, in both stages. The checks made on leaving the fields come
    // again here: the button may be pressed before they ran.
    if (Trim(EditCNPJ->text()).isEmpty())
        return falha(QStringLiteral("CNPJ requerido!"), EditCNPJ);
    if (const QString erro = ChecaCNPJ(); !erro.isEmpty())
        return falha(erro, EditCNPJ);
    if (Trim(EditUF->text()).isEmpty())
        return falha(QStringLiteral("UF requerida!"), EditUF);
    if (const QString erro = ChecaUF(); !erro.isEmpty())
        return falha(erro, EditUF);
    if (Trim(EditIE->text()).isEmpty())
        return falha(QStringLiteral("Inscrição Estadual requerida!"), EditIE);
    // OK has no "PR" exception: such an IE must pass IEValida here, or the form stays in the key
    // stage.
    if (!IEValida(true))
        return falha(QStringLiteral("Inscrição Estadual inválida!"), EditIE);

    // Key stage: read the row for the key, whether it exists or not, switch to the data stage and
    // start at razão social.
    if (IsGetKey) {
        LeRegistro(EditCNPJ->text(), EditIE->text(), EditUF->text());
        DefineEtapa(false);
        EditRazSocial->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (Trim(EditRazSocial->text()).isEmpty())
        return falha(QStringLiteral("Razão Social requerida!"), EditRazSocial);
    if (Trim(EditEndereco->text()).isEmpty())
        return falha(QStringLiteral("Endereco requerido!"), EditEndereco);
    const QString cep = EditCep->text();
    if (Trim(cep).isEmpty())
        return falha(QStringLiteral("CEP requerido!"), EditCep);
    // The CEP must be exactly 8 characters before IsNumerico is asked. "1234567" fails on length.
    if (cep.length() != 8)
        return falha(QStringLiteral("CEP inválido!"), EditCep);
    if (!IsNumerico(cep))
        return falha(QStringLiteral("CEP deve ser numérico!"), EditCep);
    if (Trim(EditMunicipio->text()).isEmpty())
        return falha(QStringLiteral("Município requerido!"), EditMunicipio);
    // An index of -1 means no category is selected.
    if (ComboBoxCategoria->currentIndex() < 0)
        return falha(QStringLiteral("Categoria requerido!"), ComboBoxCategoria);

    // After saving, the fields are cleared and the form returns to the key stage for the next
    // entry.
    Grava(EditCNPJ->text(), EditIE->text(), EditUF->text());
    LimpaCampos(mNada);
    DefineEtapa(true);
}

void TFormManuForCli::ButtonLocalizarClick()
{
    LimpaCampos(mNada);
    // The selection dialog is destroyed at the end of this block, before Inicia runs.
    int resultado;
    {
        TFormSelForCli sel(this);
        resultado = ExecutaModal(sel);
    }
    // Back from a window opened over this one: as when shown.
    Inicia();
    if (resultado != mrOk)
        return;
    // The pick is copied from the global that the selection dialog filled. The stage changes only
    // if LeRegistro reports that it read the row.
    const TSelRegForCli pick = VarGlobal.SelRegForCli;
    if (LeRegistro(pick.CNPJ, pick.IE, pick.UF)) {
        DefineEtapa(false);
        EditRazSocial->setFocus(Qt::OtherFocusReason);
    }
}

void TFormManuForCli::ButtonCancelarClick()
{
    LimpaCampos(mNada);
    DefineEtapa(true);
}

void TFormManuForCli::ButtonExcluirClick()
{
    const TListaParams chave {{QStringLiteral("CNPJ"), EditCNPJ->text()},
                              {QStringLiteral("IE"), EditIE->text()},
                              {QStringLiteral("UF"), EditUF->text()}};
    // FIRST(1) stops at the first matching note, because only existence matters.
    FQry.Open(QStringLiteral("SELECT FIRST(1) CNPJ FROM TBNF WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"), chave);
    const bool temNota = !FQry.IsEmpty();
    FQry.Close();
    if (temNota) {
        MsgInformacao(QStringLiteral("Exclusão indevida. Existe Nota Fiscal para este registro."));
        return;
    }
    if (!MsgConfirma(QStringLiteral("Confirma exclusão do registro?")))
        return;
    TFBSQL cmd(ClaCon->FPri->GetConnection());
    // The key was captured from the edits before the confirmation prompt, and the same values both
    // guard the delete and drive it.
    cmd.Execute(QStringLiteral("DELETE FROM TBFORCLI WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"), chave);
    LimpaCampos(mNada);
    DefineEtapa(true);
}
