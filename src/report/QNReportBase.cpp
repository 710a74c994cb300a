#include "QNReportBase.h"

#include "QNAnsi.h"
#include "QNMaskUtils.h"

#include "QNClaPath.h"
#include "QNReportPDF.h"
#include "QNSysUtils.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

namespace {

TExecutorPreview executorPreview;

const QString regra121(121, u'-');


// Pads with blanks to the given length; a longer text stays whole.
QString Completa(const QString& texto, qsizetype tamanho)
{
    return texto.size() >= tamanho ? texto : texto + QString(tamanho - texto.size(), u' ');
}

EInOutError ErroEscrita(const QFile& f)
{
    return EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + f.fileName() + QStringLiteral(": ") +
                                f.errorString());
}

} // namespace

TExecutorPreview DefineExecutorPreview(TExecutorPreview executor)
{
    auto anterior = std::move(executorPreview);
    executorPreview = std::move(executor);
    return anterior;
}

TMyReport::TMyReport(QObject* AOwner)
    : QObject(AOwner),
      FFileNameOut(TClaPath::GetTemp() + QStringLiteral("QNRelBas.txt")), FUF(VarGlobal.Informante.UF)
{
    if (QFileInfo::exists(FFileNameOut))
        QFile::remove(FFileNameOut);
    FOut.setFileName(FFileNameOut);
    if (!FOut.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(EACCES, QStringLiteral("Não foi possível criar o arquivo ") + FFileNameOut +
                                      QStringLiteral(": ") + FOut.errorString());
}

TMyReport::~TMyReport()
{
    if (FOut.isOpen())
        FOut.close();
    QFile::remove(FFileNameOut);
}

void TMyReport::Escreve(const QString& linha)
{
    if (!FOut.isOpen())
        throw EInOutError(EBADF, QStringLiteral("O arquivo ") + FFileNameOut + QStringLiteral(" já foi fechado."));
    // a line break inside the data would start a line of its own
    QString texto = linha;
    for (QChar& c : texto)
        if (c.unicode() < 0x20)
            c = u' ';
    QByteArray bytes = StrToAnsi(texto);
    bytes += "\r\n";
    if (FOut.write(bytes) != bytes.size())
        throw ErroEscrita(FOut);
}

void TMyReport::SetTopMargin(int valor)
{
    FTopMargin = valor;
    Escreve(QStringLiteral("/TOPMARGIN ") + QString::number(valor));
}

void TMyReport::SetBottomMargin(int valor)
{
    FBottomMargin = valor;
    Escreve(QStringLiteral("/BOTTOMMARGIN ") + QString::number(valor));
}

void TMyReport::SetLeftMargin(int valor)
{
    FLeftMargin = valor;
    Escreve(QStringLiteral("/LEFTMARGIN ") + QString::number(valor));
}

void TMyReport::SetRightMargin(int valor)
{
    FRightMargin = valor;
    Escreve(QStringLiteral("/RIGHTMARGIN ") + QString::number(valor));
}

void TMyReport::SetTitle(const QString& valor)
{
    FTitle = valor;
    Escreve(QStringLiteral("/TITLE ") + valor);
}

void TMyReport::SetOrientation(TOrientation valor)
{
    FOrientation = valor;
    Escreve(valor == poRetrato ? QStringLiteral("/ORIENTATION poPortrait") : QStringLiteral("/ORIENTATION poLandScape"));
}

void TMyReport::LinePrint(const QString& s)
{
    Escreve(s);
    ++FContlin;
}

void TMyReport::LinePrintNeg(const QString& s)
{
    Escreve(QStringLiteral("/SETFONTSTYLENEGRITO"));
    Escreve(s);
    Escreve(QStringLiteral("/SETFONTSTYLENORMAL"));
    ++FContlin;
}

void TMyReport::HeaderClear() { Escreve(QStringLiteral("/HEADERCLEAR")); }

void TMyReport::HeaderAdd(const QString& s) { Escreve(QStringLiteral("/HEADERADD ") + s); }

void TMyReport::NewPage()
{
    Escreve(QStringLiteral("/NEWPAGE"));
    FContlin = 0;
    ++FPage;
}

void TMyReport::SetFont(const QString& Name, TFontStyles Style, int Size, TColor color)
{
    Escreve(QStringLiteral("/SETFONT Name ") + Name + QStringLiteral("; ") + QStringLiteral("Style ") +
            FontStyleToStr(Style) + QStringLiteral("; ") + QStringLiteral("Size ") + QString::number(Size) +
            QStringLiteral("; ") + QStringLiteral("Color ") + ColorToString(color));
}

void TMyReport::SetFontNormal() { Escreve(QStringLiteral("/SETFONTNORMAL")); }

void TMyReport::SetFontStyleNegrito() { Escreve(QStringLiteral("/SETFONTSTYLENEGRITO")); }

void TMyReport::SetFontStyleNormal() { Escreve(QStringLiteral("/SETFONTSTYLENORMAL")); }

void TMyReport::PrintRodapeQuarn()
{
    const TRecHeader& h = VarGlobal.Header;
    LinePrint(QString());
    LinePrint(regra121);
    LinePrint(QStringLiteral("Declaro, na forma e sob as penas da lei, que as informações contidas |             "
                             "Identificação do Signatário"));
    LinePrint(QStringLiteral("neste relatório são a expressão da verdade e  que  as  mesmas  foram | Nome: ") + h.Contato);
    LinePrint(QStringLiteral("extraídas dos livros e documentos fiscais do contribuinte emitente.  |  CPF: ") +
              FormatMaskText(QStringLiteral("999.999.999-99;0"), h.CPFCT) + QStringLiteral("  RG: ") + h.RGCT +
              QStringLiteral(" UF: ") + h.UFRGCT);
    LinePrint(regra121);
    const QString local = QStringLiteral("Local e Data  | ") + Trim(h.Municipio.left(30)) + u'-' + h.UF + u' ' +
                          DateToStr(h.Data) + u' ' + Trim(h.Hora);
    LinePrint(Completa(local, 69) + QStringLiteral("|Cargo: ") + h.CargoCT);
    LinePrint(QStringLiteral("Assinatura do |                                                      |Fones: ") + h.Fone);
    LinePrint(QStringLiteral("Responsável   | _____________________________________________________|"));
    LinePrint(regra121);
}

void TMyReport::ExecutePreview()
{
    if (FOut.isOpen()) {
        FOut.close();
        if (FOut.error() != QFileDevice::NoError)
            throw ErroEscrita(FOut);
    }
    if (!QFileInfo::exists(FFileNameOut))
        return;

    if (VarGlobal.bDirectPDF) {
        if (Trim(VarGlobal.FileNameToPDF).isEmpty() || !ApagaRelPDF())
            return;
        TReportPDF pdf;
        pdf.SetFileName(FFileNameOut);
        pdf.SetShow(false);
        pdf.Execute();
        return;
    }

    if (!executorPreview)
        return;
    // The preview keeps its own copy: a report started from it may write a new
    // command file while it is open.
    QTemporaryFile copia(TClaPath::GetTemp() + QStringLiteral("QNRelBas-XXXXXX.txt"));
    QFile original(FFileNameOut);
    if (!copia.open() || !original.open(QIODevice::ReadOnly))
        throw EInOutError(EIO, QStringLiteral("Não foi possível copiar o arquivo ") + FFileNameOut);
    while (!original.atEnd()) {
        const QByteArray bloco = original.read(1 << 16);
        if (copia.write(bloco) != bloco.size())
            throw ErroEscrita(copia);
    }
    copia.close();
    executorPreview({copia.fileName(), FPage, FUF, FPopupMenu});
}
