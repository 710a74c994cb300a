/*
 * Shared base of the client and supplier edit windows for TBFORCLI rows. The constructor lays out
 * the key fields (CNPJ, UF, IE) and the data fields in one grid, and leaves FBotoes for the
 * derived windows' buttons. DefineEtapa switches between the key stage and the data stage and then
 * calls AoMudarEtapa, so a derived window can follow the change. LeRegistro fills the data fields
 * from the stored row of a key, each Checa method returns the message for its field, and Grava
 * writes the fields. FQry reads on the ClaCon->FPri connection; Grava uses its own transaction on
 * that same connection.
 */
#include "QNBaseFC.h"

#include "QNCampoMaiusculo.h"
#include "QNClaCon.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "QNValida.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// FQry is bound to the primary connection at construction, so ClaCon must already exist when a
// window is created.
TFormBaseForCli::TFormBaseForCli(QWidget* parent)
    : TFormBase(parent), FQry(ClaCon->FPri->GetConnection())
{
    setWindowTitle(QStringLiteral("Fornecedor / Cliente"));
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);

    int linha = 0;
    // Each call adds a label and its edit as the next grid row, so rows appear in call order. Data
    // labels are collected so DefineEtapa can enable and disable them together with their fields.
    auto campo = [&](const char* nome, const QString& rotulo, int tamanho, bool dado) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(nome));
        // The edit and its length are handed to CampoMaiusculo.
        CampoMaiusculo(edit, tamanho);
        auto* label = new QLabel(rotulo, this);
        label->setBuddy(edit);
        grade->addWidget(label, linha, 0);
        grade->addWidget(edit, linha, 1);
        ++linha;
        if (dado)
            FRotulosDados << label;
        return edit;
    };
    EditCNPJ = campo("EditCNPJ", QStringLiteral("CNPJ / CPF"), 14, false);
    EditCNPJ->setToolTip(QStringLiteral("CNPJ/CPF do Destinatário para NF de \r\nSaída ou Remetente para NF de Entrada"));
    EditUF = campo("EditUF", QStringLiteral("UF"), 2, false);
    EditIE = campo("EditIE", QStringLiteral("Inscrição Estadual"), 14, false);
    EditRazSocial = campo("EditRazSocial", QStringLiteral("Razão Social"), 60, true);
    EditEndereco = campo("EditEndereco", QStringLiteral("Endereço"), 60, true);
    EditBairro = campo("EditBairro", QStringLiteral("Bairro"), 30, true);
    EditCep = campo("EditCep", QStringLiteral("CEP"), 8, true);
    // Only digits can be typed into the CEP; ChecaCep still checks the length.
    EditCep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditCep));
    EditMunicipio = campo("EditMunicipio", QStringLiteral("Município"), 40, true);
    EditEmail = campo("EditEmail", QStringLiteral("Endereço Eletrônico ( Email)"), 60, true);

    // The category combo is the last grid row, and its label is a data label like those that campo
    // marks.
    ComboBoxCategoria = new QComboBox(this);
    ComboBoxCategoria->setObjectName(QStringLiteral("ComboBoxCategoria"));
    auto* rotuloCategoria = new QLabel(QStringLiteral("Categoria"), this);
    rotuloCategoria->setBuddy(ComboBoxCategoria);
    FRotulosDados << rotuloCategoria;
    grade->addWidget(rotuloCategoria, linha, 0);
    grade->addWidget(ComboBoxCategoria, linha, 1);

    QWidget* anterior = nullptr;
    // Chains the tab order in visual order, key fields first.
    for (QWidget* w : std::initializer_list<QWidget*> {EditCNPJ, EditUF, EditIE, EditRazSocial, EditEndereco,
                                                       EditBairro, EditCep, EditMunicipio, EditEmail,
                                                       ComboBoxCategoria}) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }

    FBotoes = new QHBoxLayout;
    // The stretch comes first, so buttons added later by the derived windows sit at the right.
    FBotoes->addStretch();
    principal->addLayout(FBotoes);

    // Inicia fills the list again on every show.
    PreencheCategorias();
}

TFormBaseForCli::~TFormBaseForCli() = default;

void TFormBaseForCli::FormShow() { Inicia(); }

void TFormBaseForCli::Inicia()
{
    // mNada clears the key as well, so every show starts from an empty form.
    LimpaCampos(mNada);
    PreencheCategorias();
    DefineEtapa(true);
}

QString TFormBaseForCli::Categoria() const
{
    // Returns the first three characters of the item, for example "ARM" for "ARM ARMAZENADOR";
    // empty when nothing is selected.
    if (ComboBoxCategoria->currentIndex() < 0)
        return QString();
    return ComboBoxCategoria->currentText().left(3);
}

void TFormBaseForCli::LimpaCampos(TManter manter)
{
    // The TManter values are ordered, so each level keeps the fields of the levels before it.
    // mCNPJ keeps the CNPJ, mCNPJUF also keeps the UF, and mChave also keeps the IE. The data
    // fields and the category are cleared at every level.
    if (manter < mCNPJ)
        EditCNPJ->clear();
    if (manter < mCNPJUF)
        EditUF->clear();
    if (manter < mChave)
        EditIE->clear();
    for (QLineEdit* e : {EditRazSocial, EditEndereco, EditBairro, EditCep, EditMunicipio, EditEmail})
        e->clear();
    ComboBoxCategoria->setCurrentIndex(-1);
}

void TFormBaseForCli::PreencheCategorias()
{
    ComboBoxCategoria->clear();
    for (const auto& c : ArrayOfCategoria)
        ComboBoxCategoria->addItem(QString::fromUtf8(c[0]) + u' ' + QString::fromUtf8(c[1]));
    // No category is preselected, so ChecaCategoria fails until one is picked.
    ComboBoxCategoria->setCurrentIndex(-1);
}

void TFormBaseForCli::DefineEtapa(bool chave)
{
    // IsGetKey is set before AoMudarEtapa, so the hook sees the new stage.
    IsGetKey = chave;
    for (QWidget* w : {EditCNPJ, EditUF, EditIE})
        w->setEnabled(chave);
    for (QWidget* w : std::initializer_list<QWidget*> {EditRazSocial, EditEndereco, EditBairro, EditCep, EditMunicipio,
                                                       EditEmail, ComboBoxCategoria})
        w->setEnabled(!chave);
    // Key labels stay enabled in both stages; only data labels follow their fields.
    for (QLabel* l : std::as_const(FRotulosDados))
        l->setEnabled(!chave);
    AoMudarEtapa();
    // Focus moves only when entering the key stage. Entering the data stage leaves the focus
    // wherever the caller puts it.
    if (chave)
        EditCNPJ->setFocus(Qt::OtherFocusReason);
}

void TFormBaseForCli::PreencheDe(const TDataSet& q)
{
    EditCNPJ->setText(q.FieldByName(QStringLiteral("CNPJ")).AsString());
    EditUF->setText(q.FieldByName(QStringLiteral("UF")).AsString());
    EditIE->setText(q.FieldByName(QStringLiteral("IE")).AsString());
    EditRazSocial->setText(q.FieldByName(QStringLiteral("RAZSOCIAL")).AsString());
    EditEndereco->setText(q.FieldByName(QStringLiteral("ENDERECO")).AsString());
    EditBairro->setText(q.FieldByName(QStringLiteral("BAIRRO")).AsString());
    EditCep->setText(q.FieldByName(QStringLiteral("CEP")).AsString());
    EditMunicipio->setText(q.FieldByName(QStringLiteral("MUNICIPIO")).AsString());
    EditEmail->setText(q.FieldByName(QStringLiteral("EMAIL")).AsString());
    // The category item is chosen by IndiceCategoria from the stored code.
    ComboBoxCategoria->setCurrentIndex(IndiceCategoria(q.FieldByName(QStringLiteral("CATEGORIA")).AsString()));
}

bool TFormBaseForCli::LeRegistro(const QString& cnpj, const QString& ie, const QString& uf)
{
    // The key is matched exactly as passed, with no trimming.
    FQry.Open(QStringLiteral("SELECT * FROM TBFORCLI WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"),
              {{QStringLiteral("CNPJ"), cnpj}, {QStringLiteral("IE"), ie}, {QStringLiteral("UF"), uf}});
    const bool achou = !FQry.IsEmpty();
    // When no row is found, the fields keep what they held.
    if (achou)
        PreencheDe(FQry);
    // FQry is closed in both cases, so it can be opened again for the next key.
    FQry.Close();
    return achou;
}

void TFormBaseForCli::Grava(const QString& cnpj, const QString& ie, const QString& uf)
{
    TFBConexao* con = ClaCon->FPri->GetConnection();
    // The existence check and the write run in the same transaction, which is committed only after
    // Execute.
    TFBTransacao tra(con);
    TFBQuery q(con);
    q.SetTransaction(&tra);
    q.Open(QStringLiteral("SELECT FIRST(1) CNPJ FROM TBFORCLI WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"),
           {{QStringLiteral("CNPJ"), cnpj}, {QStringLiteral("IE"), ie}, {QStringLiteral("UF"), uf}});
    const bool existe = !q.IsEmpty();
    q.Close();

    TFBSQL cmd(con);
    cmd.SetTransaction(&tra);
    // The arguments only choose between UPDATE and INSERT. Every parameter, the key included, is
    // bound from the fields below.
    if (existe)
        cmd.SetSQL(QStringLiteral(
            "UPDATE TBFORCLI SET RAZSOCIAL = :RAZSOCIAL, ENDERECO = :ENDERECO, BAIRRO = :BAIRRO, "
            "MUNICIPIO = :MUNICIPIO, CEP = :CEP, EMAIL = :EMAIL, CATEGORIA = :CATEGORIA "
            "WHERE IE = :IE AND CNPJ = :CNPJ AND UF = :UF"));
    else
        cmd.SetSQL(QStringLiteral(
            "INSERT INTO TBFORCLI (IE, CNPJ, RAZSOCIAL, ENDERECO, BAIRRO, UF, MUNICIPIO, CEP, EMAIL, CATEGORIA) "
            "VALUES (:IE, :CNPJ, :RAZSOCIAL, :ENDERECO, :BAIRRO, :UF, :MUNICIPIO, :CEP, :EMAIL, :CATEGORIA)"));
    cmd.DefineParams({{QStringLiteral("IE"), EditIE->text()},
                      {QStringLiteral("CNPJ"), EditCNPJ->text()},
                      {QStringLiteral("UF"), EditUF->text()},
                      {QStringLiteral("RAZSOCIAL"), EditRazSocial->text()},
                      {QStringLiteral("ENDERECO"), EditEndereco->text()},
                      {QStringLiteral("BAIRRO"), EditBairro->text()},
                      {QStringLiteral("MUNICIPIO"), EditMunicipio->text()},
                      {QStringLiteral("CEP"), EditCep->text()},
                      {QStringLiteral("EMAIL"), EditEmail->text()},
                      {QStringLiteral("CATEGORIA"), Categoria()}});
    cmd.Execute();
    tra.Commit();
}

QString TFormBaseForCli::ChecaCNPJ() const
{
    // The text is trimmed, so surrounding blanks do not count toward the length. Eleven characters
    // are checked as a CPF and fourteen as a CNPJ; any other length, such as 12, is rejected
    // outright.
    const QString texto = Trim(EditCNPJ->text());
    if (texto.isEmpty())
        return QStringLiteral("CNPJ ou CPF requerido!");
    if (texto.length() != 14 && texto.length() != 11)
        return QStringLiteral("CNPJ ou CPF inválido!");
    if (texto.length() == 11 && !ValidaCPF(texto))
        return QStringLiteral("CPF inválido.");
    if (texto.length() == 14 && !ValidaCNPJ(texto))
        return QStringLiteral("CNPJ inválido.");
    return QString();
}

QString TFormBaseForCli::ChecaUF() const
{
    // Emptiness is judged on the trimmed text, but IsUF receives the text as typed.
    if (Trim(EditUF->text()).isEmpty())
        return QStringLiteral("UF Requerida");
    if (!IsUF(EditUF->text()))
        return QStringLiteral("UF inválida!");
    return QString();
}

QString TFormBaseForCli::ChecaRazSocial() const
{
    return Trim(EditRazSocial->text()).isEmpty() ? QStringLiteral("Razão Social requerida!") : QString();
}

QString TFormBaseForCli::ChecaEndereco() const
{
    return Trim(EditEndereco->text()).isEmpty() ? QStringLiteral("Endereço requerido!") : QString();
}

QString TFormBaseForCli::ChecaCep() const
{
    const QString cep = EditCep->text();
    // An empty CEP passes, because the field is optional.
    if (cep.isEmpty())
        return QString();
    // Digits are checked before length, so "1234567" passes IsNumerico and then fails for having
    // seven characters.
    if (!IsNumerico(cep))
        return QStringLiteral("CEP deve ser numérico!");
    if (cep.length() != 8)
        return QStringLiteral("CEP deve ter 8 posições numéricas.");
    return QString();
}

QString TFormBaseForCli::ChecaCategoria() const
{
    return ComboBoxCategoria->currentIndex() < 0 ? QStringLiteral("Categoria requerida!") : QString();
}

QString TFormBaseForCli::ChecaMunicipio() const
{
    return Trim(EditMunicipio->text()).isEmpty() ? QStringLiteral("Município requerido!") : QString();
}

void TFormBaseForCli::VerificaCategoriaEMunicipio()
{
    // With an empty exception list, only a modal window other than this one suppresses the check.
    VerificaAoSair(ComboBoxCategoria, [this] {
        return DeveVerificar({}) ? ChecaCategoria() : QString();
    });
    VerificaAoSair(EditMunicipio, [this] {
        return DeveVerificar({}) ? ChecaMunicipio() : QString();
    });
}

bool TFormBaseForCli::IEValida(bool isento) const
{
    const QString ie = EditIE->text();
    // The comparison ignores case, so "isento" passes too. Without isento, the text goes to
    // ValidaIE like any other.
    if (isento && ie.toUpper() == QStringLiteral("ISENTO"))
        return true;
    return ValidaIE(ie, EditUF->text());
}

bool TFormBaseForCli::DeveVerificar(std::initializer_list<const QWidget*> exceto) const
{
    // Any active modal window other than this form stops the check.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return false;
    // Null entries are skipped. The check is also skipped when the widget DestinoDaSaida returns
    // is one of those given.
    for (const QWidget* w : exceto)
        if (w && w == DestinoDaSaida())
            return false;
    return true;
}
