#pragma once
// The printers of the system as the program sees them: whether a default
// printer exists, whether a printer is a dot-matrix one, and RAW jobs sent
// straight to the spooler. The program uses CUPS; tests install their own.

#include <QByteArray>
#include <QString>
#include <memory>

// One printer opened for a RAW job, in the spooler's order: document, page,
// data, end of page, end of document. Destroying it closes the printer.
class ITrabalhoRaw {
public:
    virtual ~ITrabalhoRaw() = default;
    virtual bool IniciaDocumento(const QString& nome) = 0;  // data type RAW
    virtual bool IniciaPagina() = 0;
    virtual bool Escreve(const QByteArray& dados) = 0;
    virtual void TerminaPagina() = 0;
    virtual bool TerminaDocumento() = 0;
    // Drops the job: nothing of it is printed.
    virtual void Cancela() = 0;
    virtual QString Erro() const = 0;
};

class IImpressoras {
public:
    virtual ~IImpressoras() = default;
    // Any failure of the printer layer counts as no printer.
    virtual bool ExistePadrao() = 0;
    virtual bool Matricial(const QString& impressora) = 0;
    // Null when the printer cannot be opened.
    virtual std::unique_ptr<ITrabalhoRaw> AbreImpressora(const QString& impressora) = 0;
};

// The installed printers (CUPS until a test installs its own).
IImpressoras& Impressoras();
// Installs an implementation (not owned; null restores CUPS) and returns the previous one.
IImpressoras* InstalaImpressoras(IImpressoras* novas);
