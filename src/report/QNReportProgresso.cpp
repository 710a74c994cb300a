/*
 * Drives a progress window for long report runs. The constructor clears the global cancel flags,
 * picks a refresh step from the expected total and shows the window. Atualiza counts work and
 * redraws only once per step. A confirmed Cancelar sets VarGlobal.IsCancelado for the caller's
 * loop to see. The destructor shows the final count unless the run was cancelled, and stores the
 * outcome in GaugeIsCancelado.
 */
#include "QNReportProgresso.h"

#include "QNVar.h"

namespace {

// "###,###,##0" with the program's thousands separator.
QString Milhares(qint64 n)
{
    // Digits are grouped in threes from the right: with a dot separator, 1234567 becomes
    // 1.234.567.
    QString digitos = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, FormatSettings.ThousandSeparator);
    return n < 0 ? u'-' + digitos : digitos;
}

} // namespace

TProgressoRel::TProgressoRel(qint64 nMax, const QString& sCaption, const QString& sMessage)
    : FJanela(Interacao().CriaProgresso()), FMaxValue(nMax)
{
    VarGlobal.IsCancelado = false;
    VarGlobal.GaugeIsCancelado = false;
    // The refresh step grows with the total, so a large file is not redrawn on every line; for
    // example, 5000 lines redraw every 100 steps.
    if (nMax <= 100)
        FMaxStep = 1;
    else if (nMax <= 1000)
        FMaxStep = 10;
    else if (nMax <= 10000)
        FMaxStep = 100;
    else if (nMax <= 200000)
        FMaxStep = 1000;
    else if (nMax <= 1000000)
        FMaxStep = 10000;
    else
        FMaxStep = 100000;
    FJanela->SetAoCancelar([this] { Cancelar(); });
    FJanela->SetBotaoCancelarVisivel(true);
    FJanela->Mostra(sCaption.isEmpty() ? QStringLiteral("Processando ...") : sCaption,
                    sMessage.isEmpty() ? QStringLiteral("Aguarde ...") : sMessage);
    Interacao().ProcessaMensagens();
}

TProgressoRel::~TProgressoRel()
{
    if (!FCanceladoJanela)
        FJanela->SetContagem(Milhares(FAcumulador) + QStringLiteral(" de ") + Milhares(FMaxValue), 100);
    // The callback captures this, so it is cleared before the window closes.
    FJanela->SetAoCancelar({});
    FJanela->Fecha();
    VarGlobal.GaugeIsCancelado = FCanceladoJanela;
    Interacao().ProcessaMensagens();
}

void TProgressoRel::Atualiza(int nSize)
{
    FnStep += nSize;
    FAcumulador += nSize;
    if (FnStep < FMaxStep)
        return;
    FnStep = 0;
    // A total of 0 or less always shows 0%.
    const int pct = FMaxValue > 0 ? int(FAcumulador * 100 / FMaxValue) : 0;
    FJanela->SetContagem(Milhares(FAcumulador) + QStringLiteral(" de ") + Milhares(FMaxValue), pct);
    Interacao().ProcessaMensagens();
}

void TProgressoRel::Cancelar()
{
    // An unconfirmed Cancelar leaves the run going.
    if (!Interacao().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Cancela este processamento?")))
        return;
    VarGlobal.IsCancelado = true;
    FCanceladoJanela = true;
    FJanela->Esconde();
}
