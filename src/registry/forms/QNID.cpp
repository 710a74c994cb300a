#include "QNID.h"
#include "QNMostraTBID.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "QNVar.h"
#include "TClaCriTab.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Typed text goes in upper case.
class TMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

bool Vazio(const QLineEdit* edit) { return Trim(edit->text()).isEmpty(); }

bool SoLetrasEDigitos(const QString& texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

const QString SQLInsert = QStringLiteral(
    "INSERT INTO TBID ( CNPJ, IE, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, FONE, EMAIL, CATEGORIA, CONTATO, "
    "CARGOCT, CPFCT, RGCT, UFRGCT) VALUES (:P01, :P02, :P03, :P04, :P05, :P06, :P07, :P08, :P09, :P10,         "
    ":P11, :P12, :P13, :P14, :P15, :P16) ");

const QString SQLUpdate = QStringLiteral(
    "UPDATE TBID SET RAZSOCIAL = :P03, ENDERECO = :P04, BAIRRO = :P05, MUNICIPIO = :P06, CEP = :P08, FONE = :P09, "
    "EMAIL = :P10, CATEGORIA = :P11, CONTATO = :P12, CARGOCT = :P13, CPFCT = :P14, RGCT = :P15, UFRGCT = :P16 "
    "where CNPJ = :P01 and IE = :P02 and UF = :P07 ");

}  // namespace

TFormIDCont::TFormIDCont(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormIDCont"));
    setWindowTitle(QStringLiteral("Identificação do Informante"));

    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    v->addLayout(grade);
    int linha = 0;
    auto edit = [&](const QString& nome, const QString& rotulo, int tamanho, bool maiusculas) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(tamanho);
        if (maiusculas)
            e->setValidator(new TMaiusculas(e));
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(e);
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
        return e;
    };
    EditCNPJ = edit(QStringLiteral("EditCNPJ"), QStringLiteral("CNPJ"), 14, true);
    EditUF = edit(QStringLiteral("EditUF"), QStringLiteral("UF"), 2, true);
    EditIE = edit(QStringLiteral("EditIE"), QStringLiteral("Inscrição Estadual"), 14, true);
    EditRazSocial = edit(QStringLiteral("EditRazSocial"), QStringLiteral("Razão Social"), 60, true);
    EditEndereco = edit(QStringLiteral("EditEndereco"), QStringLiteral("Endereço"), 60, true);
    EditBairro = edit(QStringLiteral("EditBairro"), QStringLiteral("Bairro"), 15, true);
    EditCep = edit(QStringLiteral("EditCep"), QStringLiteral("CEP"), 8, false);
    EditMunicipio = edit(QStringLiteral("EditMunicipio"), QStringLiteral("Município"), 40, true);
    EditFone = edit(QStringLiteral("EditFone"), QStringLiteral("Telefone"), 12, false);
    EditEmail = edit(QStringLiteral("EditEmail"), QStringLiteral("Endereço Eletrônico ( Email)"), 60, true);
    ComboBoxCategoria = new QComboBox(this);
    ComboBoxCategoria->setObjectName(QStringLiteral("ComboBoxCategoria"));
    for (const auto& c : ArrayOfCategoriaCTB)
        ComboBoxCategoria->addItem(QString::fromUtf8(c[0]) + u' ' + QString::fromUtf8(c[1]));
    ComboBoxCategoria->setCurrentIndex(-1);
    grade->addWidget(new QLabel(QStringLiteral("Categoria"), this), linha, 0);
    grade->addWidget(ComboBoxCategoria, linha++, 1);
    EditContato = edit(QStringLiteral("EditContato"), QStringLiteral("Responsável"), 28, true);
    EditCargoCT = edit(QStringLiteral("EditCargoCT"), QStringLiteral("Cargo"), 28, true);
    EditCPFCT = edit(QStringLiteral("EditCPFCT"), QStringLiteral("CPF"), 11, true);
    EditRGCT = edit(QStringLiteral("EditRGCT"), QStringLiteral("Cédula de Identidade"), 14, true);
    EditUFRGCT = edit(QStringLiteral("EditUFRGCT"), QStringLiteral("UF"), 2, true);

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

void TFormIDCont::CarregaInformante() { MostraTBID(*this); }

bool TFormIDCont::VerificaObrigatorios()
{
    const QString cep = EditCep->text();
    const QString fone = EditFone->text();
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
    if (bIsNovoID) {
        if (!CriaInformante())
            return;
    } else if (!GravaTBID(SQLUpdate)) {
        return;
    }
    LimpaInformante();
    TRecInformante& inf = VarGlobal.Informante;
    inf.CNPJ = Trim(EditCNPJ->text());
    inf.IE = Trim(EditIE->text());
    inf.RazSocial = Trim(EditRazSocial->text());
    inf.Municipio = Trim(EditMunicipio->text());
    inf.Endereco = Trim(EditEndereco->text());
    inf.Bairro = Trim(EditBairro->text());
    inf.UF = Trim(EditUF->text());
    inf.CEP = Trim(EditCep->text());
    inf.Fone = Trim(EditFone->text());
    inf.Contato = Trim(EditContato->text());
    inf.Email = Trim(EditEmail->text());
    inf.Categoria = ComboBoxCategoria->currentText().left(3);
    inf.CargoCT = Trim(EditCargoCT->text());
    inf.CPFCT = Trim(EditCPFCT->text());
    inf.RGCT = Trim(EditRGCT->text());
    inf.UFRGCT = Trim(EditUFRGCT->text());
    SetModalResult(mrOk);
}

void TFormIDCont::ButtonCancelarClick() { SetModalResult(mrCancel); }

bool TFormIDCont::CriaInformante()
{
    const QString nome = GetNomeBancoCTB(EditCNPJ->text(), EditIE->text(), EditUF->text());
    if (nome.isEmpty()) {
        // Not a file name of the data folder: the field checks keep this from
        // happening, and nothing is created if it does.
        QLineEdit* campo = SoLetrasEDigitos(Trim(EditCNPJ->text())) ? EditIE : EditCNPJ;
        MsgInformacao(campo == EditIE ? QStringLiteral("Inscrição Estadual inválida!") : QStringLiteral("CNPJ inválido!"));
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (QFileInfo::exists(nome)) {
        MsgInformacao(QStringLiteral("Contribuinte já existente."));
        SetModalResult(mrCancel);
        return false;
    }

    const TBarraStatus status = [this](const QString& texto) {
        StatusBar->showMessage(texto);
        Interacao().ProcessaMensagens();
    };
    ClaCon->FPri->Close();
    bool ok = false;
    try {
        ok = CriaBancoCTB(nome, status) && ClaCon->FPri->ConectaBanco(nome) && GravaTBID(SQLInsert);
    } catch (const Exception& e) {
        MsgErro(e.Message());
    }
    StatusBar->clearMessage();
    if (!ok) {
        // A half-made informant would pass for an existing one: it goes.
        ClaCon->FPri->Close();
        ClaCon->FManBco->Close();
        QFile::remove(nome);
        MsgErro(QStringLiteral("Erro na criação do banco de dados."));
        return false;
    }
    NomeBancoCTB = nome;
    return true;
}

bool TFormIDCont::GravaTBID(const QString& sql)
{
    const QString categoria = ComboBoxCategoria->currentText().left(3);
    return ClaCon->FPri->RunSql(sql, {
                                         {QStringLiteral("P01"), EditCNPJ->text()},
                                         {QStringLiteral("P02"), EditIE->text()},
                                         {QStringLiteral("P03"), TiraAcentos(EditRazSocial->text())},
                                         {QStringLiteral("P04"), TiraAcentos(EditEndereco->text())},
                                         {QStringLiteral("P05"), TiraAcentos(EditBairro->text())},
                                         {QStringLiteral("P06"), TiraAcentos(EditMunicipio->text())},
                                         {QStringLiteral("P07"), EditUF->text()},
                                         {QStringLiteral("P08"), EditCep->text()},
                                         {QStringLiteral("P09"), EditFone->text()},
                                         {QStringLiteral("P10"), EditEmail->text()},
                                         {QStringLiteral("P11"), categoria},
                                         {QStringLiteral("P12"), EditContato->text()},
                                         {QStringLiteral("P13"), EditCargoCT->text()},
                                         {QStringLiteral("P14"), EditCPFCT->text()},
                                         {QStringLiteral("P15"), EditRGCT->text()},
                                         {QStringLiteral("P16"), EditUFRGCT->text()},
                                     });
}
