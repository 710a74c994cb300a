/*
 * A dialog with one ZIP file name that exports to that file or imports from it, the direction
 * fixed at construction in FExportar and chosen by the two subclasses at the end, which only add a
 * caption and an object name. The box starts as the Temp folder plus NomePacoteBanco(), and the
 * tool button opens a save or an open chooser to match the direction. OK trims the name and checks
 * it in NomeAceito. Only an accepted name reaches Executa, which runs ExportaBancoZip or
 * ImportaBancoZip with both buttons off and the wait cursor on. The dialog then closes with mrOk.
 */
#include "TFormBancoZip.h"

#include "QNBancoZip.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormBancoZip::TFormBancoZip(const QString& caption, bool exportar, QWidget* parent)
    : TFormBase(parent), FExportar(exportar)
{
    setWindowTitle(caption);
    // A fixed-size dialog with no resize or maximize hints; setFixedSize at the end takes its size
    // from sizeHint once every widget is in the layout.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Nome do arquivo ZIP"), this);
    v->addWidget(Label1);
    auto* linha = new QHBoxLayout;
    FilenameEdit = new QLineEdit(this);
    FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
    FilenameEdit->setMinimumWidth(420);
    FilenameEdit->setText(TClaPath::GetTemp() + NomePacoteBanco());
    FilenameEditBotao = new QToolButton(this);
    FilenameEditBotao->setText(QStringLiteral("..."));
    // The button never takes keyboard focus, so Tab moves from the box straight to the buttons.
    FilenameEditBotao->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(FilenameEdit, 1);
    linha->addWidget(FilenameEditBotao);
    v->addLayout(linha);
    Label1->setBuddy(FilenameEdit);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(FilenameEditBotao, &QToolButton::clicked, this, &TFormBancoZip::FilenameEditEscolhe);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormBancoZip::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    DefineBotaoCancelar(ButtonCancelar);
    setFixedSize(sizeHint());
}

TFormBancoZip::~TFormBancoZip() = default;

void TFormBancoZip::FormActivate() { FilenameEdit->setFocus(); }

void TFormBancoZip::FilenameEditEscolhe()
{
    // the save dialog asks before overwriting
    QString escolhido = Interacao().EscolheArquivo(FExportar ? TTipoArquivo::Salvar : TTipoArquivo::Abrir,
                                                   QStringLiteral("Nome do Arquivo ZIP"), Trim(FilenameEdit->text()),
                                                   QStringLiteral("Arquivo ZIP (*.zip);;Todos Arquivos (*.*)"));
    // An empty result means the chooser was dismissed, and the box keeps its text.
    if (escolhido.isEmpty())
        return;
    // Only an export gets the extension added: "C:/dados/base" becomes "C:/dados/base.zip", while
    // "base.bak" and any name chosen for import stay as they are.
    if (FExportar && QFileInfo(escolhido).suffix().isEmpty())
        escolhido += QStringLiteral(".zip");
    FilenameEdit->setText(escolhido);
}

bool TFormBancoZip::NomeAceito(const QString& arquivo)
{
    if (arquivo.isEmpty()) {
        MsgInformacao(QStringLiteral("Nome do arquivo texto requerido."));
        return false;
    }
    if (FExportar) {
        // Exporting over an existing file needs a Yes here; No returns false and the dialog stays
        // open. Importing needs the file to exist.
        if (QFileInfo::exists(arquivo) &&
            !MsgConfirma(arquivo + QStringLiteral("\rArquivo existente. Regravar?")))
            return false;
    } else if (!QFileInfo::exists(arquivo)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + arquivo);
        return false;
    }
    return true;
}

void TFormBancoZip::ButtonOKClick()
{
    const QString arquivo = Trim(FilenameEdit->text());
    // A rejected name puts focus back in the box and leaves the dialog open for another try.
    if (!NomeAceito(arquivo)) {
        FilenameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // If Executa raises, the exception leaves this method before SetModalResult, so the dialog
    // does not close with mrOk.
    Executa(arquivo);
    SetModalResult(mrOk);
}

void TFormBancoZip::Executa(const QString& arquivo)
{
    Ampulheta(true);
    ButtonOK->setEnabled(false);
    ButtonCancelar->setEnabled(false);
    // The guard restores the buttons and the cursor when Executa returns and also when it raises.
    const auto fim = qScopeGuard([this] {
        ButtonOK->setEnabled(true);
        ButtonCancelar->setEnabled(true);
        Ampulheta(false);
    });
    if (FExportar) {
        ExportaBancoZip(arquivo);
    } else {
        QString importado;
        ImportaBancoZip(arquivo, importado);
    }
}

TFormExportaBanco::TFormExportaBanco(QWidget* parent)
    : TFormBancoZip(QStringLiteral("Exportar Base de Dados"), true, parent)
{
    setObjectName(QStringLiteral("FormExportaBanco"));
}

TFormImportaBanco::TFormImportaBanco(QWidget* parent)
    : TFormBancoZip(QStringLiteral("Importar Base de Dados"), false, parent)
{
    setObjectName(QStringLiteral("FormImportaBanco"));
}
