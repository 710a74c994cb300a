/*
 * Builds the movement-import window and reacts to its controls. When the file field loses focus,
 * or a file is picked with the "..." button, FilenameEditExit checks the file and shows its
 * header. Visualizar shows the file as typed. OK fills a TParamImportacao from ClaCon, VarGlobal
 * and the window, runs TImportacaoCTB with OK disabled, and closes the window only when
 * PassouDaCritica accepts the result of Executa.
 */
#include "TFormImportarCTB.h"

#include "QNClaCon.h"
#include "QNImpCTB.h"
#include "QNInteracao.h"
#include "QNVar.h"
#include "QNViewTxt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormImportarCTB::TFormImportarCTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormImportarCTB"));
    setWindowTitle(QStringLiteral("Importar"));
    // Every child below is created with corpo as its parent; corpo is the widget that holds the
    // body layout c.
    QVBoxLayout* c = CorpoJanelaFixa(this, QSize(584, 272), StatusBar1);
    QWidget* corpo = c->parentWidget();

    Label3 = new QLabel(QStringLiteral("Nome do Arquivo Texto"), corpo);
    c->addWidget(Label3);
    auto* linhaArquivo = new QHBoxLayout;
    FilenameEdit = new QLineEdit(corpo);
    FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
    // The filter lets eventFilter see the field's focus-out, which is how a typed file name gets
    // checked.
    FilenameEdit->installEventFilter(this);
    FilenameEditBotao = new QToolButton(corpo);
    FilenameEditBotao->setText(QStringLiteral("..."));
    // With no focus policy, a click on the button leaves the edit focused, so no focus-out fires
    // and FilenameEditEscolhe has to run the check itself.
    FilenameEditBotao->setFocusPolicy(Qt::NoFocus);
    connect(FilenameEditBotao, &QToolButton::clicked, this, &TFormImportarCTB::FilenameEditEscolhe);
    linhaArquivo->addWidget(FilenameEdit, 1);
    linhaArquivo->addWidget(FilenameEditBotao);
    c->addLayout(linhaArquivo);
    Label3->setBuddy(FilenameEdit);

    CheckBoxExcluir = new QCheckBox(QStringLiteral("Excluir todas Notas Fiscais, Estoques e GNRE"), corpo);
    CheckBoxExcluir->setObjectName(QStringLiteral("CheckBoxExcluir"));
    CheckBoxExcluir->setToolTip(
        QStringLiteral("Para todos os meses de referência existente no registro 40 (Notas Fiscais)"));
    c->addWidget(CheckBoxExcluir);

    LabelHeader = new QLabel(corpo);
    LabelHeader->setObjectName(QStringLiteral("LabelHeader"));
    LabelHeader->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelHeader->setWordWrap(true);
    c->addWidget(LabelHeader, 1);

    auto* botoes = new QHBoxLayout;
    ButtonVisualizar = new QPushButton(QStringLiteral("&Visualizar"), corpo);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), corpo);
    ButtonFechar = new QPushButton(QStringLiteral("&Fechar"), corpo);
    ButtonVisualizar->setObjectName(QStringLiteral("ButtonVisualizar"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonFechar->setObjectName(QStringLiteral("ButtonFechar"));
    // With autoDefault off, none of the buttons becomes the default button when it gains focus.
    for (QPushButton* b : {ButtonVisualizar, ButtonOK, ButtonFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // A stretch at index 0, ahead of the buttons, pushes them to the right edge.
    botoes->insertStretch(0, 1);
    c->addLayout(botoes);
    connect(ButtonVisualizar, &QPushButton::clicked, this, &TFormImportarCTB::ButtonVisualizarClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormImportarCTB::ButtonOKClick);
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormImportarCTB::ButtonFecharClick);

    LabelHeader->clear();
    FilenameEdit->clear();
}

bool TFormImportarCTB::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == FilenameEdit && evento->type() == QEvent::FocusOut) {
        // The cast holds because a FocusOut event is always delivered as a QFocusEvent.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // leaving the window for another one is no exit of the field
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            FilenameEditExit();
    }
    // The event still goes on to the base filter, so the edit handles its focus-out as usual.
    return TFormBase::eventFilter(objeto, evento);
}

void TFormImportarCTB::FilenameEditExit()
{
    // The label is cleared first, so an empty field or a file that fails validation shows no
    // header from an earlier file.
    LabelHeader->clear();
    const QString arquivo = FilenameEdit->text().trimmed();
    // nothing chosen yet: nothing to check
    if (arquivo.isEmpty())
        return;
    if (ValidaArquivoImportacao(arquivo)) {
        QString cabecalho;
        LeCabecalhoArquivo(arquivo, cabecalho);
        // The header comes back with carriage returns as line separators. Turning them into
        // newlines lets the word-wrapping label show one line each. replace also changes cabecalho
        // itself.
        LabelHeader->setText(cabecalho.replace(u'\r', u'\n'));
    }
}

void TFormImportarCTB::FilenameEditEscolhe()
{
    QString inicial = FilenameEdit->text().trimmed();
    const QString escolhido =
        Interacao().EscolheArquivo(TTipoArquivo::Abrir, QStringLiteral("Selecionar Arquivo Texto"), inicial,
                                   QStringLiteral("Arquivo texto (*.txt);;Todosl arquivos (*.*)"));
    // A cancelled dialog gives an empty name, and a path that does not exist is ignored; either
    // way the field keeps its text.
    if (escolhido.isEmpty() || !QFileInfo::exists(escolhido))
        return;
    FilenameEdit->setText(escolhido);
    FilenameEditExit();
}

// The trimmed text goes to the viewer as typed, whether or not it passed the check on exit.
void TFormImportarCTB::ButtonVisualizarClick() { VisualizaArquivoTexto(FilenameEdit->text().trimmed()); }

void TFormImportarCTB::ButtonOKClick()
{
    TParamImportacao p;
    p.Banco = ClaCon->FPri;
    p.BancoTab = ClaCon->FGST;
    p.Informante = VarGlobal.Informante;
    p.Arquivo = FilenameEdit->text().trimmed();
    p.ExcluirMeses = CheckBoxExcluir->isChecked();

    ButtonOK->setEnabled(false);
    // The guard re-enables OK on every way out of this method, including an exception thrown by
    // Executa.
    const auto religa = qScopeGuard([this] { ButtonOK->setEnabled(true); });
    TImportacaoCTB importacao(p);
    // When the critique rejects the file, the window stays open with the same file and option,
    // ready for another try.
    if (TImportacaoCTB::PassouDaCritica(importacao.Executa()))
        close();
}

void TFormImportarCTB::ButtonFecharClick() { close(); }
