/*
 * Connects the printer layer declared in the header to CUPS. TImpressorasCups answers questions
 * about destinations and hands out TTrabalhoCups objects. Each of those carries one raw job
 * through four steps: create the job, start its document, write to it, finish it. A job object
 * keeps its id, whether its document is open and whether it has ended. That lets a job left
 * unfinished, or one without a document, be cancelled instead of waiting in the queue. Impressoras
 * answers whatever InstalaImpressoras installed, else one CUPS implementation.
 */
#include "QNImpressoras.h"

#include <cups/cups.h>

namespace {

// Every failing step copies cupsLastErrorString into FErro for Erro. The UTF-8 names are kept
// because the job name is used again when the document starts.
class TTrabalhoCups : public ITrabalhoRaw {
public:
    explicit TTrabalhoCups(const QString& impressora) : FImpressora(impressora.toUtf8()) {}
    // A created job that was never finished or cancelled, for instance because the caller stopped
    // after an error, is cancelled so it does not stay queued.
    ~TTrabalhoCups() override
    {
        if (FJob > 0 && !FTerminado)
            Cancela();
    }

    bool IniciaDocumento(const QString& nome) override
    {
        FNome = nome.toUtf8();
        // An id of zero or less means CUPS refused the job; the document name becomes the job
        // title.
        FJob = cupsCreateJob(CUPS_HTTP_DEFAULT, FImpressora.constData(), FNome.constData(), 0, nullptr);
        if (FJob <= 0) {
            FErro = QString::fromUtf8(cupsLastErrorString());
            return false;
        }
        return true;
    }

    bool IniciaPagina() override
    {
        // the job carries one document of raw bytes, bypassing every filter
        const http_status_t st = cupsStartDocument(CUPS_HTTP_DEFAULT, FImpressora.constData(), FJob,
                                                   FNome.constData(), CUPS_FORMAT_RAW, 1);
        // Only HTTP_STATUS_CONTINUE means the spooler awaits data; Escreve and TerminaDocumento go
        // by this flag.
        FDocumentoAberto = st == HTTP_STATUS_CONTINUE;
        if (!FDocumentoAberto)
            FErro = QString::fromUtf8(cupsLastErrorString());
        return FDocumentoAberto;
    }

    bool Escreve(const QByteArray& dados) override
    {
        if (!FDocumentoAberto)
            return false;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), size_t(dados.size())) ==
            HTTP_STATUS_CONTINUE)
            return true;
        FErro = QString::fromUtf8(cupsLastErrorString());
        return false;
    }

    void TerminaPagina() override {}

    bool TerminaDocumento() override
    {
        if (FJob <= 0)
            return false;
        if (!FDocumentoAberto) {
            // a job without its document would wait in the queue
            Cancela();
            return false;
        }
        // Both flags change before the CUPS call, so the destructor does not cancel the job even
        // when finishing fails.
        FDocumentoAberto = false;
        FTerminado = true;
        // IPP status codes above the successful range mean the document was rejected.
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, FImpressora.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            FErro = QString::fromUtf8(cupsLastErrorString());
            return false;
        }
        return true;
    }

    void Cancela() override
    {
        if (FJob <= 0)
            return;
        if (FDocumentoAberto) {
            FDocumentoAberto = false;
            cupsFinishDocument(CUPS_HTTP_DEFAULT, FImpressora.constData());
        }
        cupsCancelJob2(CUPS_HTTP_DEFAULT, FImpressora.constData(), FJob, 0);
        FTerminado = true;
    }

    QString Erro() const override { return FErro; }

private:
    QByteArray FImpressora;
    QByteArray FNome;
    QString FErro;
    int FJob = 0;
    bool FDocumentoAberto = false;
    bool FTerminado = false;
};

class TImpressorasCups : public IImpressoras {
public:
    bool ExistePadrao() override
    {
        // A null name asks for the default destination; the returned copy has to be freed.
        cups_dest_t* padrao = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!padrao)
            return false;
        cupsFreeDests(1, padrao);
        return true;
    }

    // CUPS tells no colours nor font technology. A queue without a driver
    // passes the bytes to the device, which is how a dot-matrix printer is set
    // up; the 9- and 24-pin drivers that come with CUPS are ESC/P printers too.
    bool Matricial(const QString& impressora) override
    {
        const QByteArray nome = impressora.toUtf8();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.isEmpty() ? nullptr : nome.constData(),
                                             nullptr);
        if (!dest)
            return false;
        const QString modelo = QString::fromUtf8(
            cupsGetOption("printer-make-and-model", dest->num_options, dest->options));
        cupsFreeDests(1, dest);
        // A queue reporting no model counts as dot-matrix, as does any model whose text contains
        // Raw, 9-Pin or 24-Pin in any letter case.
        return modelo.isEmpty() || modelo.contains(QLatin1String("Raw"), Qt::CaseInsensitive) ||
               modelo.contains(QLatin1String("9-Pin"), Qt::CaseInsensitive) ||
               modelo.contains(QLatin1String("24-Pin"), Qt::CaseInsensitive);
    }

    std::unique_ptr<ITrabalhoRaw> AbreImpressora(const QString& impressora) override
    {
        if (impressora.isEmpty())
            return nullptr;
        return std::make_unique<TTrabalhoCups>(impressora);
    }
};

IImpressoras* instaladas = nullptr;

} // namespace

IImpressoras& Impressoras()
{
    static TImpressorasCups cups;
    // The static CUPS object lives for the whole program, so the reference stays valid after a
    // test uninstalls its own.
    return instaladas ? *instaladas : cups;
}

IImpressoras* InstalaImpressoras(IImpressoras* novas)
{
    IImpressoras* anterior = instaladas;
    instaladas = novas;
    return anterior;
}
