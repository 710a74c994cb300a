/*
 * Shows a fixed-size dialog with a close button, the database's folder and file name, a log and a
 * status bar, and runs a backup and restore through TClaGBak once, when first shown. The run sends
 * each log line to the memo and each progress text to the status bar. While it runs, FExecutando
 * makes reject and closeEvent refuse to close, and the close button is disabled. InstalaFormGBak
 * registers a converter that runs this window for an older database file and lets it close by
 * itself when done.
 */
#include "Firebird.GBak.h"

#include "TClaMigra.h"
#include "TClaMotorFB.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TFormGBak::TFormGBak(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormGBak"));
    setWindowTitle(QStringLiteral("Compactar Banco (Backup e Restore)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* topo = new QWidget(this);
    auto* h = new QHBoxLayout(topo);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), topo);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setFlat(true);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    h->addWidget(BtnFechar);
    auto* aviso = new QLabel(QStringLiteral("NÃO INTERROMPER ESTE PROCESSO E NÃO DESLIGAR O MICRO"), topo);
    QFont negrito = aviso->font();
    negrito.setBold(true);
    aviso->setFont(negrito);
    h->addWidget(aviso, 1, Qt::AlignCenter);
    v->addWidget(topo);

    auto* arquivo = new QWidget(this);
    auto* g = new QGridLayout(arquivo);
    g->addWidget(new QLabel(QStringLiteral("Localização"), arquivo), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Arquivo"), arquivo), 0, 1);
    EditLocalizacao = new QLineEdit(arquivo);
    EditArquivo = new QLineEdit(arquivo);
    // These fields only show the path, so they are made read-only and disabled.
    for (QLineEdit* e : {EditLocalizacao, EditArquivo}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    g->addWidget(EditLocalizacao, 1, 0);
    g->addWidget(EditArquivo, 1, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(arquivo);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(Memo, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);
}

void TFormGBak::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    // bFirst keeps a later show from starting a second run.
    if (bFirst) {
        bFirst = false;
        // The work starts once the window is on the screen.
        QTimer::singleShot(0, this, &TFormGBak::Inicia);
    }
}

void TFormGBak::Inicia()
{
    // Only pCompactar has work here; with any other type FbResultado keeps its false default.
    if (FTipoBackup == pCompactar)
        FbResultado = Compactacao();
    if (FbAutomatic)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool TFormGBak::Compactacao()
{
    // Set before anything else so that reject and closeEvent refuse to close for the whole run.
    FExecutando = true;
    Memo->clear();
    BtnFechar->setEnabled(false);
    const QFileInfo info(FFileNameBco);
    EditLocalizacao->setText(info.path());
    EditArquivo->setText(info.fileName());
    // Cursor at 0 shows the start of a long path instead of its end.
    EditLocalizacao->setCursorPosition(0);
    EditArquivo->setCursorPosition(0);

    TClaGBak gbak;
    gbak.ODS = FODS;
    gbak.Log = [this](const QString& linha) { Memo->appendPlainText(linha); };
    gbak.Status = [this](const QString& texto) { StatusBar->showMessage(texto); };
    const bool ok = gbak.Executa(FFileNameBco);
    // Whatever ODS the run ends with is kept, so the caller reads it through ODS().
    FODS = gbak.ODS;

    BtnFechar->setEnabled(true);
    Memo->setFocus();
    FExecutando = false;
    return ok;
}

void TFormGBak::reject()
{
    if (!FExecutando)
        TFormBase::reject();
}

void TFormGBak::closeEvent(QCloseEvent* evento)
{
    if (FExecutando) {
        evento->ignore();
        return;
    }
    TFormBase::closeEvent(evento);
}

void InstalaFormGBak()
{
    // The converter gets the file name and its ODS; SetbAutomatic(true) makes the window close by
    // itself once the run ends.
    TClaMigra::DefineConversor([](const QString& filename, const QString& ods) {
        TFormGBak form;
        form.SetODS(ods);
        form.setWindowTitle(QStringLiteral("Atualizando versão do Banco Firebird para ") +
                            TClaMotorFB::GetVersaoAtual() + QStringLiteral(". Aguarde ..."));
        form.SetTipoBackup(pCompactar);
        form.SetFileNameBco(filename);
        form.SetbAutomatic(true);
        ExecutaModal(form);
    });
}
