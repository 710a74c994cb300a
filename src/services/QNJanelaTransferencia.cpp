/*
 * Chooses the progress window each transfer gets and builds the texts it shows.
 * CriaJanelaTransferencia calls the installed factory on the interface thread. When asked from
 * another thread it wraps that window in TJanelaEncaminhada, and it falls back to TJanelaInvisivel
 * when no factory is installed or the factory gives nothing. TMedidorTransferencia times a
 * transfer from Inicia on, and its Progride fills TempoEst and Taxa through TextoTempoRestante and
 * TextoTaxa.
 */
#include "QNJanelaTransferencia.h"

#include "QNInteracao.h"
#include "QNSysUtils.h"

#include <algorithm>

namespace {

TFabricaJanelaTransferencia fabricaJanela;

// Every call does nothing, so code running a transfer never has to test whether a window exists.
class TJanelaInvisivel : public IJanelaTransferencia {
public:
    void Mostra(const QString&) override {}
    void SetBarra(qint64, qint64) override {}
    void SetPaineis(const QString&, const QString&) override {}
    void SetAoCancelar(std::function<void()>) override {}
    void Esconde() override {}
};

// The window of a transfer run by a worker: made, worked and freed on the
// interface thread; the worker's calls wait while its Cancelar handler runs.
class TJanelaEncaminhada : public IJanelaTransferencia {
public:
    explicit TJanelaEncaminhada(std::unique_ptr<IJanelaTransferencia> janela) : FJanela(std::move(janela)) {}
    // The wrapped window was made on the interface thread and is destroyed there as well.
    ~TJanelaEncaminhada() override { ChamaNaThreadDaInterface([this] { FJanela.reset(); }); }

    void Mostra(const QString& caption) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->Mostra(caption); });
    }
    void SetBarra(qint64 posicao, qint64 maximo) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetBarra(posicao, maximo); });
    }
    void SetPaineis(const QString& tempoEst, const QString& taxa) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetPaineis(tempoEst, taxa); });
    }
    void SetAoCancelar(std::function<void()> handler) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetAoCancelar(SobPausaEncaminhadas(std::move(handler))); });
    }
    void Esconde() override
    {
        ChamaNaThreadDaInterface([&] { FJanela->Esconde(); });
    }

private:
    std::unique_ptr<IJanelaTransferencia> FJanela;
};

// Format's "%f": two decimals, the regional decimal comma, no grouping.
QString Fixo2(double valor) { return FloatToStrF(valor, TFloatFormat::ffFixed, 15, 2); }

} // namespace

TFabricaJanelaTransferencia DefineJanelaTransferencia(TFabricaJanelaTransferencia fabrica)
{
    // After the swap the parameter holds the previous factory, which is returned. Installing an
    // empty function makes later windows invisible.
    std::swap(fabricaJanela, fabrica);
    return fabrica;
}

std::unique_ptr<IJanelaTransferencia> CriaJanelaTransferencia()
{
    if (!fabricaJanela)
        return std::make_unique<TJanelaInvisivel>();
    if (!NaThreadDaInterface())
        return std::make_unique<TJanelaEncaminhada>(ExecutaNaThreadDaInterface([] { return CriaJanelaTransferencia(); }));
    if (auto janela = fabricaJanela())
        return janela;
    return std::make_unique<TJanelaInvisivel>();
}

void TMedidorTransferencia::Inicia(qint64 tamanho)
{
    STime.start();
    // A zero or negative size falls back to BytesToTransfer, 0 unless set, which leaves the total
    // unknown and the remaining-time text empty.
    TotBytesToTransfer = tamanho > 0 ? tamanho : BytesToTransfer;
    AverageSpeed = 0;
}

void TMedidorTransferencia::Progride(qint64 bytes)
{
    // Before Inicia the timer is invalid, and in the first millisecond no time has elapsed. In
    // both cases the rate keeps its last value.
    const double segundos = STime.isValid() ? double(STime.elapsed()) / 1000.0 : 0.0;
    if (segundos > 0)
        AverageSpeed = double(bytes) / 1024.0 / segundos;
    TempoEst = TextoTempoRestante(bytes, TotBytesToTransfer, AverageSpeed);
    Taxa = TextoTaxa(AverageSpeed);
}

void TMedidorTransferencia::Termina()
{
    // Only the rate and the fallback size are reset; TempoEst and Taxa keep the last texts.
    AverageSpeed = 0;
    BytesToTransfer = 0;
}

QString TextoTempoRestante(qint64 bytes, qint64 total, double averageSpeed)
{
    if (averageSpeed <= 0 || total <= 0)
        return {};
    // a crawling rate would overflow the seconds: hold them at a huge count
    const double resto = std::min(double(total - bytes) / 1024.0 / averageSpeed, 1e15);
    const qint64 r = qint64(resto);
    // Example: 3725 seconds gives h 1, m 2, s 5, shown as " 1 hor  2 min  5 seg  ".
    const qint64 h = r / 3600, m = (r / 60) % 60, s = r % 60;
    QString texto = QStringLiteral("Tempo restante estimado ");
    if (h > 0)
        texto += QString::asprintf("%2lld hor %2lld min %2lld seg  ", h, m, s);
    else if (m > 0)
        texto += QString::asprintf("%2lld min %2lld seg  ", m, s);
    else if (s > 0)
        texto += QString::asprintf("%2lld seg  ", s);
    // MB above 1 MiB, else KB. A total of 1536 bytes shows as 1.50 KB, with the regional decimal
    // sign.
    if (total > 1048576)
        texto += QStringLiteral("(%1 MB de %2 MB copiados)").arg(Fixo2(bytes / 1048576.0), Fixo2(total / 1048576.0));
    else
        texto += QStringLiteral("(%1 KB de %2 KB copiados)").arg(Fixo2(bytes / 1024.0), Fixo2(total / 1024.0));
    return texto;
}

QString TextoTaxa(double averageSpeed)
{
    return FormatFloat(QStringLiteral("Taxa de Transferência : 0.00 KB/Seg"), averageSpeed);
}
