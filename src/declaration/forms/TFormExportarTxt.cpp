/*
 * A base dialog that exports one annex of a month to a text file. Anexo III and Anexo VIII
 * specialise it at the end with a caption, a file-name suffix and a factory for the exporter.
 * Leaving the month box validates the month and fills an empty file name with a default. Leaving
 * the name box asks before an existing file is overwritten. OK needs a name and builds a new
 * exporter through FCria. It runs Execute with the month and the name while the buttons are
 * disabled, then acts on the result: Gerado shows the file and closes with mrOk, Cancelado closes
 * with mrCancel, and any other result leaves the dialog open.
 */
#include "TFormExportarTxt.h"

#include "QNCampoMesAno.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "QNViewTxt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormExportarTxt::TFormExportarTxt(const QString& caption, const QString& sufixo, TCriaExportacao cria,
                                   QWidget* parent)
    : TFormBase(parent), FSufixo(sufixo), FCria(std::move(cria))
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    auto* linhaMes = new QHBoxLayout;
    auto* rotuloMes = new QLabel(QStringLiteral("Mês/Ano de Referência:"), this);
    MaskEditMesAno = CriaMaskEditMesAno(this);
    rotuloMes->setBuddy(MaskEditMesAno);
    linhaMes->addWidget(rotuloMes);
    linhaMes->addWidget(MaskEditMesAno);
    linhaMes->addStretch(1);
    v->addLayout(linhaMes);

    auto* rotuloArquivo = new QLabel(QStringLiteral("Nome do arquivo texto"), this);
    v->addWidget(rotuloArquivo);
    auto* linhaArquivo = new QHBoxLayout;
    FilenameEdit = new QLineEdit(this);
    FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
    FilenameEdit->setMinimumWidth(420);
    FilenameEditBotao = new QToolButton(this);
    FilenameEditBotao->setText(QStringLiteral("..."));
    FilenameEditBotao->setFocusPolicy(Qt::NoFocus);
    linhaArquivo->addWidget(FilenameEdit, 1);
    linhaArquivo->addWidget(FilenameEditBotao);
    v->addLayout(linhaArquivo);
    rotuloArquivo->setBuddy(FilenameEdit);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    // With autoDefault off, neither button becomes the dialog's default when it gets focus.
    for (QPushButton* b : {ButtonOK, ButtonCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(FilenameEditBotao, &QToolButton::clicked, this, &TFormExportarTxt::FilenameEditEscolhe);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormExportarTxt::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormExportarTxt::ButtonCancelarClick);
    // Each check runs when focus leaves its box; the lambdas ignore the widget they receive.
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return MaskEditMesAnoExit(); });
    VerificaSaida(FilenameEdit, [this](QWidget*) { return FilenameEditExit(); });
    DefineBotaoCancelar(ButtonCancelar);
    setFixedSize(sizeHint());
}

TFormExportarTxt::~TFormExportarTxt() = default;

QString TFormExportarTxt::MesAno() const { return TextoMesAno(MaskEditMesAno); }

bool TFormExportarTxt::MaskEditMesAnoExit()
{
    // An invalid month returns false and leaves the file name as it is.
    if (!ValidaMesAno(MesAno()))
        return false;
    // Only an empty name is replaced, so a typed name survives. For month 032024 and suffix
    // "_A3.txt", the result is Temp + trimmed CNPJ + "_032024_A3.txt".
    if (StrVazia(FilenameEdit->text()))
        FilenameEdit->setText(TClaPath::GetTemp() + Trim(VarGlobal.Informante.CNPJ) + QStringLiteral("_") +
                              MesAno() + FSufixo);
    return true;
}

bool TFormExportarTxt::FilenameEditExit()
{
    const QString arquivo = Trim(FilenameEdit->text());
    // An empty or new name lets focus leave at once; an existing file needs a Yes.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return true;
    return MsgConfirma(QStringLiteral("Arquivo existente. Reescrevo-o?"));
}

void TFormExportarTxt::FilenameEditEscolhe()
{
    // the save dialog asks before overwriting
    QString escolhido = Interacao().EscolheArquivo(TTipoArquivo::Salvar, QStringLiteral("Localizar arquivo"),
                                                   Trim(FilenameEdit->text()),
                                                   QStringLiteral("Arquivo Texto (*.TXT);;Todos Arquivos (*.*)"));
    if (escolhido.isEmpty())
        return;
    // A chosen name without an extension gets ".txt": "C:/saida/anexo" becomes
    // "C:/saida/anexo.txt".
    if (QFileInfo(escolhido).suffix().isEmpty())
        escolhido += QStringLiteral(".txt");
    FilenameEdit->setText(escolhido);
}

void TFormExportarTxt::ButtonOKClick()
{
    const QString arquivo = Trim(FilenameEdit->text());
    if (arquivo.isEmpty()) {
        MsgInformacao(QStringLiteral("Nome do arquivo texto requerido."));
        FilenameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // r is declared outside the block so that the guard ends with the block. The status bar is
    // cleared and the buttons come back before the viewer opens or the dialog closes.
    TResultadoExportacao r;
    {
        Ampulheta(true);
        ButtonOK->setEnabled(false);
        ButtonCancelar->setEnabled(false);
        const auto fim = qScopeGuard([this] {
            StatusBar->clearMessage();
            ButtonOK->setEnabled(true);
            ButtonCancelar->setEnabled(true);
            Ampulheta(false);
        });
        // Each click builds a new exporter. The unique_ptr is destroyed at the end of this
        // statement, after Execute has returned.
        r = FCria()->Execute(MesAno(), arquivo);
    }
    switch (r) {
    case TResultadoExportacao::Gerado:
        VisualizaArquivoTexto(arquivo);
        SetModalResult(mrOk);
        break;
    case TResultadoExportacao::Cancelado: SetModalResult(mrCancel); break;
    // These results leave the dialog open with its month and name, ready for another OK.
    case TResultadoExportacao::Inexistente:
    case TResultadoExportacao::Falhou: break;
    }
}

void TFormExportarTxt::ButtonCancelarClick() { SetModalResult(mrCancel); }

// Each subclass gives only the caption, the default-name suffix and a factory for its own
// exporter.
TFormExportarA3::TFormExportarA3(QWidget* parent)
    : TFormExportarTxt(QStringLiteral("Exportar Anexo III (Texto)"), QStringLiteral("_A3.txt"),
                       [] { return std::make_unique<TClaExportaA3>(); }, parent)
{
    setObjectName(QStringLiteral("FormExportarA3"));
}

TFormExportarA8::TFormExportarA8(QWidget* parent)
    : TFormExportarTxt(QStringLiteral("Exportar Anexo VIII (Texto)"), QStringLiteral("_A8.txt"),
                       [] { return std::make_unique<TClaExportaA8>(); }, parent)
{
    setObjectName(QStringLiteral("FormExportarA8"));
}
