#pragma once
// Helpers of the window tests: a modal runner that plays the user, fake
// printers that record RAW jobs, and PDF text by page.

#include "ApoioJanelas.h"
#include "QNImpressoras.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

class TImpressorasTeste : public IImpressoras {
public:
    TImpressorasTeste() { FAnterior = InstalaImpressoras(this); }
    ~TImpressorasTeste() override { InstalaImpressoras(FAnterior); }

    bool Padrao = true;
    bool EhMatricial = false;
    bool DocumentoOk = true;
    bool PaginaOk = true;
    QStringList Eventos;
    QByteArray Dados;

    bool ExistePadrao() override { return Padrao; }
    bool Matricial(const QString& impressora) override
    {
        Eventos << QStringLiteral("matricial?") + impressora;
        return EhMatricial;
    }
    std::unique_ptr<ITrabalhoRaw> AbreImpressora(const QString& impressora) override
    {
        Eventos << QStringLiteral("abre:") + impressora;
        return std::make_unique<TTrabalho>(*this);
    }

private:
    class TTrabalho : public ITrabalhoRaw {
    public:
        explicit TTrabalho(TImpressorasTeste& dono) : FDono(dono) {}
        ~TTrabalho() override { FDono.Eventos << QStringLiteral("fecha"); }
        bool IniciaDocumento(const QString& nome) override
        {
            FDono.Eventos << QStringLiteral("documento:") + nome;
            return FDono.DocumentoOk;
        }
        bool IniciaPagina() override
        {
            FDono.Eventos << QStringLiteral("pagina");
            return FDono.PaginaOk;
        }
        bool Escreve(const QByteArray& dados) override
        {
            FDono.Dados += dados;
            return true;
        }
        void TerminaPagina() override { FDono.Eventos << QStringLiteral("fim da pagina"); }
        bool TerminaDocumento() override
        {
            FDono.Eventos << QStringLiteral("fim do documento");
            return true;
        }
        void Cancela() override { FDono.Eventos << QStringLiteral("cancela"); }
        QString Erro() const override { return QStringLiteral("impressora desligada"); }

    private:
        TImpressorasTeste& FDono;
    };
    IImpressoras* FAnterior = nullptr;
};

// The print dialog answered OK for a PDF file, or for the printer it offers
// (none here, as QPrinter knows only the system's printers), with the
// selection as range when asked.
inline TExecucaoModal ImprimeEm(const QString& pdf, bool selecao = false, int* vezes = nullptr)
{
    return [=](QDialog& d) {
        auto* dialogo = qobject_cast<QPrintDialog*>(&d);
        if (!dialogo)
            return int(QDialog::Rejected);
        if (vezes)
            ++*vezes;
        QPrinter* p = dialogo->printer();
        if (!pdf.isEmpty()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPageSize(QPageSize(QPageSize::A4));
        }
        if (selecao)
            p->setPrintRange(QPrinter::Selection);
        return int(QDialog::Accepted);
    };
}

// Text of each page of a PDF (pdftotext); empty when the tool is missing.
inline QStringList PaginasPdf(const QString& pdf)
{
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (ferramenta.isEmpty())
        return {};
    QProcess p;
    p.start(ferramenta, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}
