/*
 * Downloads a file of the download area and shows a progress window that exists only between the
 * transfer's start and end callbacks. TFormGaugeSendFile owns the window and its cancel
 * confirmation. TMyDownLoad creates the gauge once the size is known, feeds it the meter's rate
 * and remaining time, and destroys it when the transfer ends. Without the gauge the callbacks are
 * cleared and an hourglass is shown instead.
 */
#include "TMyDownLoad.h"

#include "QNConfig.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"


void TFormGaugeSendFile::Init(qint64 nMax, const QString& sCaption, const QString& sTaxa, const QString& sTempoEst)
{
    FMaximo = nMax;
    FIsCancelado = false;
    FJanela = CriaJanelaTransferencia();
    FJanela->SetAoCancelar([this] { Cancelar(); });
    FJanela->Mostra(sCaption);
    FJanela->SetBarra(0, nMax);
    FJanela->SetPaineis(sTempoEst, sTaxa);
    Interacao().ProcessaMensagens();
}

void TFormGaugeSendFile::Atualiza(qint64 nProgress, const QString& sTempoEst, const QString& sTaxa)
{
    if (!FJanela)
        return;
    FJanela->SetBarra(nProgress, FMaximo);
    FJanela->SetPaineis(sTempoEst, sTaxa);
}

void TFormGaugeSendFile::Finalize()
{
    if (!FJanela)
        return;
    if (!FIsCancelado)
        FJanela->SetBarra(FMaximo, FMaximo);
    FJanela->Esconde();
    // Dropping the window makes later Atualiza and Finalize calls do nothing.
    FJanela.reset();
}

void TFormGaugeSendFile::Cancelar()
{
    if (!MsgConfirma(QStringLiteral("Cancela este processamento?")))
        return;
    FIsCancelado = true;
    // Both flags are set: the local one keeps Finalize from filling the bar, and the global one is
    // the flag the progress callback checks.
    VarGlobal.IsCancelado = true;
    if (AoCancelar)
        AoCancelar();
}

TMyDownLoad::TMyDownLoad(QObject* owner) : QObject(owner), HTTP(new TClaHTTP(this)) {}

TMyDownLoad::~TMyDownLoad() = default;

bool TMyDownLoad::DownLoadExe(const QString& FileOrig, const QString& FileDest)
{
    const QString base = Trim(TClaConfig::Valor(QStringLiteral("Download/Endereco")));
    if (base.isEmpty()) {
        AvisaEnderecoNaoConfigurado(QStringLiteral("Download"));
        return false;
    }
    FileToDown = FileOrig;
    // a cancel of an earlier operation must not stop this one
    VarGlobal.IsCancelado = false;
    if (bShowGauge) {
        HTTP->AoIniciar = [this](qint64 tamanho) {
            Medidor.Inicia(tamanho);
            // The gauge is created only once the size is known, so the bar's maximum is the
            // meter's total.
            FGauge = std::make_unique<TFormGaugeSendFile>();
            FGauge->AoCancelar = [this] { HTTP->Cancela(); };
            FGauge->Init(Medidor.TotBytesToTransfer, QStringLiteral("Recebendo informações DPV"), QString(), QString());
        };
        HTTP->AoProgredir = [this](qint64 bytes) {
            Medidor.Progride(bytes);
            if (VarGlobal.IsCancelado)
                HTTP->Cancela();
            else if (FGauge)
                FGauge->Atualiza(bytes, Medidor.TempoEst, Medidor.Taxa);
        };
        HTTP->AoTerminar = [this] {
            Medidor.Termina();
            if (FGauge)
                FGauge->Finalize();
            FGauge.reset();
            Interacao().ProcessaMensagens();
        };
    } else {
        // Clearing the callbacks stops those of an earlier gauge run on this object from creating
        // a window.
        HTTP->AoIniciar = nullptr;
        HTTP->AoProgredir = nullptr;
        HTTP->AoTerminar = nullptr;
        Interacao().Ampulheta(true);
    }

    const bool ok = HTTP->BaixaArquivo(base + FileOrig, FileDest);
    // The error box is shown only in gauge mode; without the gauge the caller gets only false.
    if (!ok && bShowGauge) {
        Interacao().Ampulheta(false);
        AvisaErroDownload(FileOrig, HTTP->Erro);
    }
    Interacao().Ampulheta(false);
    return ok;
}
