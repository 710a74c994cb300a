/*
 * Asks the user, in a dialog with no border icons, whether to rewrite an informant database. On OK
 * it runs TClaConverteDetalhe's backup and conversion, compacts the file through TFormGBak and
 * reconnects FDb to the file. Libera switches between waiting for an answer and working: while
 * working, both buttons are disabled, the warning shows, and reject and closeEvent refuse to
 * close. TClaBlotToDet::Execute opens the dialog only when a conversion is needed, and on success
 * reports the elapsed time.
 */
#include "QNAlteraBlobToDet.h"

#include "Firebird.GBak.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TClaConverteDetalhe.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// Labels break lines at "\r" as the program writes them.
QString Linhas(QString texto)
{
    // For example "a\r\rb" becomes "a\n\nb", which shows as an empty line between a and b in a
    // plain-text label.
    texto.replace(u'\r', u'\n');
    return texto;
}
} // namespace

TFormBlobToDet::TFormBlobToDet(TClaApiFDB* db, const QString& arquivo, QWidget* parent)
    : TFormBase(parent), FDb(db), FArquivo(arquivo)
{
    setObjectName(QStringLiteral("FormBlobToDet"));
    setWindowTitle(QStringLiteral("Alteração"));
    // No border icons: only the two buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* v = new QVBoxLayout(this);
    QFont negrito = font();
    negrito.setBold(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(negrito);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(Linhas(QStringLiteral("Houve alterações na estrutura do banco de dados:\r\r") + FArquivo +
                           QStringLiteral("\r\rUma cópia de segurança será gravada na pasta:\r\r") +
                           TClaPath::GetDados() + QStringLiteral("Backup") +
                           QStringLiteral("\r\rSugere-se que seja feita alteração imediatamente.\r\rDeseja continuar?")));
    v->addWidget(Label1);

    LabelAviso = new QLabel(QStringLiteral("NÃO INTERROMPER ESTE PROCESSO E NÃO DESLIGAR O MICRO"), this);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    LabelAviso->setFont(negrito);
    LabelAviso->setAlignment(Qt::AlignCenter);
    // Stays hidden until Libera(false) shows it for the length of the work.
    LabelAviso->hide();
    v->addWidget(LabelAviso);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    botoes->addStretch(1);
    v->addLayout(botoes);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormBlobToDet::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormBlobToDet::reject);
}

void TFormBlobToDet::Libera(bool livre)
{
    ButtonOK->setEnabled(livre);
    ButtonCancelar->setEnabled(livre);
    LabelAviso->setVisible(!livre);
    FExecutando = !livre;
}

void TFormBlobToDet::ButtonOKClick()
{
    Libera(false);
    // Lets the disabled buttons and the shown warning be painted before the long work starts.
    Interacao().ProcessaMensagens();
    bool ok = false;
    try {
        TClaConverteDetalhe conversao(FDb, FArquivo);
        conversao.Status = [this](const QString& texto) {
            StatusBar->showMessage(texto);
            // Processing events on each status text keeps the window repainting during the
            // conversion.
            Interacao().ProcessaMensagens();
        };
        if (!conversao.GravaBackup()) {
            // Nothing was changed: the user may try again or give up.
            FDb->ConectaBanco(FArquivo);
            Libera(true);
            return;
        }
        ok = conversao.Converte();
        if (ok) {
            // FDb is closed so the compaction runs on the file while this connection does not hold
            // it.
            FDb->Close();
            TFormGBak gbak;
            gbak.setWindowTitle(QStringLiteral("Compactar. Aguarde ..."));
            gbak.SetTipoBackup(pCompactar);
            gbak.SetFileNameBco(FArquivo);
            gbak.SetbAutomatic(true);
            ExecutaModal(gbak);
        }
        // Reached both after a success and after a failed conversion, so FDb is always reconnected
        // to the same file.
        FDb->ConectaBanco(FArquivo);
    } catch (const Exception& e) {
        MsgErro(e.Message());
        ok = false;
    }
    StatusBar->clearMessage();
    FExecutando = false;
    // Accepted only when the conversion succeeded. A failure or an exception closes with Rejected,
    // which Execute turns into false. FExecutando is cleared first so the dialog can close again.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void TFormBlobToDet::reject()
{
    if (!FExecutando)
        TFormBase::reject();
}

void TFormBlobToDet::closeEvent(QCloseEvent* evento)
{
    if (FExecutando) {
        evento->ignore();
        return;
    }
    TFormBase::closeEvent(evento);
}

// Uses ClaCon's primary connection, or none when ClaCon is null; with none, Execute returns true
// without asking anything.
TClaBlotToDet::TClaBlotToDet() : TClaBlotToDet(ClaCon ? ClaCon->FPri : nullptr, NomeBancoCTB) {}

TClaBlotToDet::TClaBlotToDet(TClaApiFDB* db, const QString& arquivo) : FDb(db), FArquivo(arquivo) {}

bool TClaBlotToDet::Execute()
{
    // The start time is recorded before the dialog opens.
    VarGlobal.TimeInicial = Now();
    if (!FDb || !TClaConverteDetalhe::PrecisaConverter(*FDb))
        return true;
    int resultado = QDialog::Rejected;
    {
        // The form has its own scope, so it is destroyed before the success message is shown.
        TFormBlobToDet form(FDb, FArquivo);
        resultado = ExecutaModal(form);
    }
    if (resultado != QDialog::Accepted)
        return false;
    MsgInformacao(QStringLiteral("Atualização realizada com sucesso.\r") + GetTempoGasto());
    return true;
}
