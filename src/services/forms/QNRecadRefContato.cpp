/*
 * Contact-person dialog with five fields and two buttons. The three free functions drive the
 * telephone mask. The event filter removes the mask on focus, the first activation sets it from
 * the loaded digits, and the exit check sets it again by the count of digits. Cadastrar runs one
 * validator per field, in the order of the fields, and closes with mrOk only when all of them
 * pass. Cancelar closes with mrCancel.
 */
#include "QNRecadRefContato.h"

#include "QNMsg.h"
#include "QNRecadValida.h"
#include "QNString.h"
#include "TMaskEdit.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString MascaraFone11 = QStringLiteral("(99) 9 9999-9999;0;_");
const QString MascaraFone10 = QStringLiteral("(99) 9999-9999;0;_");

// The count of digits picks the mask, and an empty string means no mask. Example: "1234567890" has
// 10 digits and gets MascaraFone10; 9 or 12 digits get none.
QString MascaraFonePara(const QString& digitos)
{
    if (digitos.size() == 11)
        return MascaraFone11;
    if (digitos.size() == 10)
        return MascaraFone10;
    return {};
}

} // namespace

void MascaraFoneEntra(TMaskEdit* fone)
{
    // Without the mask any text can be typed while the field has the focus; MascaraFoneSai puts a
    // mask back when the focus leaves.
    fone->SetEditMask(QString());
    // after the field's own handling of the focus
    QTimer::singleShot(0, fone, [fone] { fone->selectAll(); });
}

void MascaraFoneAtiva(TMaskEdit* fone)
{
    const QString digitos = SomenteNumeros(fone->Texto());
    const QString mascara = MascaraFonePara(digitos);
    fone->SetEditMask(mascara);
    // The text is rewritten only when a mask applies, so a loaded value with another count of
    // digits stays as it was, unmasked.
    if (!mascara.isEmpty())
        fone->SetTexto(digitos);
}

bool MascaraFoneSai(TMaskEdit* fone)
{
    const QString digitos = SomenteNumeros(fone->Texto());
    // An empty field passes here; SpeedButtonOKClick still runs ValidaFoneRecad on it.
    if (digitos.isEmpty())
        return true;
    const QString mascara = MascaraFonePara(digitos);
    if (mascara.isEmpty()) {
        MsgInformacao(QStringLiteral("Número inválido"));
        return false;
    }
    fone->SetEditMask(mascara);
    fone->SetTexto(digitos);
    return true;
}

TFormRecadRefContato::TFormRecadRefContato(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormRecadRefContato"));
    setWindowTitle(QStringLiteral("Contato / Responsável"));
    // CustomizeWindowHint with only the title hint gives a title bar without the close and other
    // system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* v = new QVBoxLayout(this);
    auto* ferramentas = new QHBoxLayout;
    SpeedButtonOK = new QPushButton(QStringLiteral("Cadastrar"), this);
    SpeedButtonOK->setObjectName(QStringLiteral("SpeedButtonOK"));
    SpeedButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    SpeedButtonCancelar->setObjectName(QStringLiteral("SpeedButtonCancelar"));
    // The buttons never take the focus, so a click leaves it in the field being edited. With
    // autoDefault off, Enter in a field does not press them.
    for (QPushButton* b : {SpeedButtonOK, SpeedButtonCancelar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        ferramentas->addWidget(b);
    }
    ferramentas->addStretch();
    v->addLayout(ferramentas);

    auto* campos = new QFormLayout;
    // A size of 0 keeps the field's default maximum length; caixa sets the case the field forces
    // on what is typed.
    auto edit = [&](const char* nome, const QString& rotulo, int tamanho, TEditCharCase caixa) {
        auto* e = new TMaskEdit(this);
        e->setObjectName(QLatin1String(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        e->SetCharCase(caixa);
        campos->addRow(rotulo, e);
        return e;
    };
    MaskEditCPF = edit("MaskEditCPF", QStringLiteral("CPF"), 0, TEditCharCase::ecNormal);
    MaskEditCPF->SetEditMask(QStringLiteral("999.999.999-99;0;_"));
    // the widths of the TBRECADCONT columns
    EditNome = edit("EditNome", QStringLiteral("Nome"), 100, TEditCharCase::ecUpperCase);
    EditEmail = edit("EditEmail", QStringLiteral("Endereço Eletrônico ( Email)"), 100, TEditCharCase::ecLowerCase);
    EditCargo = edit("EditCargo", QStringLiteral("Cargo"), 100, TEditCharCase::ecNormal);
    MaskEditFone = edit("MaskEditFone", QStringLiteral("Telefone"), 0, TEditCharCase::ecNormal);
    // The filter catches the telephone field's FocusIn so that MascaraFoneEntra removes the mask.
    MaskEditFone->installEventFilter(this);
    VerificaSaida(MaskEditFone, [this](QWidget*) { return MascaraFoneSai(MaskEditFone); });
    v->addLayout(campos);
    setMinimumWidth(560);

    connect(SpeedButtonOK, &QPushButton::clicked, this, &TFormRecadRefContato::SpeedButtonOKClick);
    connect(SpeedButtonCancelar, &QPushButton::clicked, this, &TFormRecadRefContato::SpeedButtonCancelarClick);
}

TFormRecadRefContato::~TFormRecadRefContato() = default;

bool TFormRecadRefContato::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == MaskEditFone && evento->type() == QEvent::FocusIn)
        MascaraFoneEntra(MaskEditFone);
    return TFormBase::eventFilter(objeto, evento);
}

void TFormRecadRefContato::FormActivate()
{
    // Only the first activation formats the telephone, so coming back to the dialog does not
    // reformat a value being edited.
    if (FAtivado)
        return;
    FAtivado = true;
    MascaraFoneAtiva(MaskEditFone);
}

void TFormRecadRefContato::SpeedButtonOKClick()
{
    // One check per field. The first failure shows its message, moves the focus to that field and
    // leaves the dialog open.
    const struct {
        bool (*Valida)(const QString&);
        TMaskEdit* Campo;
        const char* Requerido;
    } checagens[] = {
        {ValidaCPFRecad, MaskEditCPF, "CPF requerido!"},
        {ValidaNomeRecad, EditNome, "Nome requerido!"},
        {ValidaEmailRecad, EditEmail, "Email requerido!"},
        {ValidaCargoRecad, EditCargo, "Cargo/Função requerido!"},
        {ValidaFoneRecad, MaskEditFone, "Telefone requerido!"},
    };
    for (const auto& c : checagens) {
        if (!c.Valida(c.Campo->Texto())) {
            MsgInformacao(QString::fromUtf8(c.Requerido));
            c.Campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // This is reached only after all five validators accepted their fields.
    SetModalResult(mrOk);
}

void TFormRecadRefContato::SpeedButtonCancelarClick() { SetModalResult(mrCancel); }
