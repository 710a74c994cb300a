/*
 * TMyReport turns each call into one CR LF-terminated line of a command file: a text line, or a
 * command that starts with a slash, such as "/NEWPAGE". The constructor opens the file, and every
 * later call appends to it in call order, so a margin or font set between text lines takes effect
 * between them. LinePrint and NewPage keep the line and page counters. PrintHeaderQuarn and
 * PrintRodapeQuarn build fixed blocks from VarGlobal.Header and database rows. ExecutePreview
 * closes the file and renders it, either as a PDF or through the one executor that
 * DefineExecutorPreview installs for every report.
 */
#include "QNReportBase.h"

#include "QNAnsi.h"
#include "QNClaCon.h"
#include "QNString.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"
#include "QNMaskUtils.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNReportPDF.h"
#include "QNSysUtils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>

namespace {

// The executor is shared by every report. It is empty until DefineExecutorPreview installs one,
// and while it is empty ExecutePreview does nothing in normal mode.
TExecutorPreview executorPreview;

// A rule of 121 dashes, written as an ordinary text line between the parts of the signatory block.
const QString regra121(121, u'-');


// Pads with blanks to the given length; a longer text stays whole.
QString Completa(const QString& texto, qsizetype tamanho)
{
    // Example: Completa("ab", 5) gives "ab" plus three blanks. With a size of 1 it returns "ab"
    // unchanged, so whatever follows it moves right.
    return texto.size() >= tamanho ? texto : texto + QString(tamanho - texto.size(), u' ');
}

// The error carries the file's name and Qt's last error text for that file. It is returned, and
// the callers throw it.
EInOutError ErroEscrita(const QFile& f)
{
    return EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + f.fileName() + QStringLiteral(": ") +
                                f.errorString());
}

} // namespace

TExecutorPreview DefineExecutorPreview(TExecutorPreview executor)
{
    // The old executor is moved out so the caller can put it back later, for example after a test
    // has used a callback of its own.
    auto anterior = std::move(executorPreview);
    executorPreview = std::move(executor);
    return anterior;
}

TMyReport::TMyReport(QObject* AOwner)
    : QObject(AOwner),
      FFileNameOut(TClaPath::GetTemp() + QStringLiteral("QNRelBas.txt")), FUF(VarGlobal.Informante.UF)
{
    // The file name is fixed, so a file left behind by an earlier report is removed before the new
    // one is created.
    if (QFileInfo::exists(FFileNameOut))
        QFile::remove(FFileNameOut);
    FOut.setFileName(FFileNameOut);
    // When opening fails, the constructor throws, so a TMyReport never exists without an open
    // FOut.
    if (!FOut.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(EACCES, QStringLiteral("Não foi possível criar o arquivo ") + FFileNameOut +
                                      QStringLiteral(": ") + FOut.errorString());
}

TMyReport::~TMyReport()
{
    if (FOut.isOpen())
        FOut.close();
    // The command file is removed even when ExecutePreview never ran.
    QFile::remove(FFileNameOut);
}

void TMyReport::Escreve(const QString& linha)
{
    // Once ExecutePreview has closed the file, any further write throws EBADF instead of dropping
    // the line without notice.
    if (!FOut.isOpen())
        throw EInOutError(EBADF, QStringLiteral("O arquivo ") + FFileNameOut + QStringLiteral(" já foi fechado."));
    // a line break inside the data would start a line of its own
    QString texto = linha;
    // Tabs also become single spaces, so text laid out in character columns keeps its width.
    for (QChar& c : texto)
        if (c.unicode() < 0x20)
            c = u' ';
    QByteArray bytes = StrToAnsi(texto);
    bytes += "\r\n";
    // A short write throws, carrying Qt's error text for the file.
    if (FOut.write(bytes) != bytes.size())
        throw ErroEscrita(FOut);
}

void TMyReport::SetTopMargin(int valor)
{
    // The value is kept for the getter, and the command is written at once. A margin set after
    // some text lines therefore sits after them in the file.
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
    // Only poRetrato writes poPortrait. Every other value writes poLandScape.
    Escreve(valor == poRetrato ? QStringLiteral("/ORIENTATION poPortrait") : QStringLiteral("/ORIENTATION poLandScape"));
}

void TMyReport::LinePrint(const QString& s)
{
    Escreve(s);
    // FContlin counts the text lines written since the last NewPage. Nothing in this file compares
    // it with FMaxContlin.
    ++FContlin;
}

void TMyReport::LinePrintNeg(const QString& s)
{
    // The bold style covers only this line. The style is set back to normal afterwards, whatever
    // style was active before the call.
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
    // The font command reads "Name n; Style s; Size z; Color c". The style and the color are
    // turned into text by FontStyleToStr and ColorToString.
    Escreve(QStringLiteral("/SETFONT Name ") + Name + QStringLiteral("; ") + QStringLiteral("Style ") +
            FontStyleToStr(Style) + QStringLiteral("; ") + QStringLiteral("Size ") + QString::number(Size) +
            QStringLiteral("; ") + QStringLiteral("Color ") + ColorToString(color));
}

void TMyReport::SetFontNormal() { Escreve(QStringLiteral("/SETFONTNORMAL")); }

void TMyReport::SetFontStyleNegrito() { Escreve(QStringLiteral("/SETFONTSTYLENEGRITO")); }

void TMyReport::SetFontStyleNormal() { Escreve(QStringLiteral("/SETFONTSTYLENORMAL")); }

void TMyReport::PrintRodapeQuarn()
{
    // The signatory fields come from the global header, so that header must already hold the
    // current annex before this runs.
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
    // Only the first 30 characters of the municipality are used, and they are trimmed afterwards.
    // A long name therefore cannot by itself push the date far to the right.
    const QString local = QStringLiteral("Local e Data  | ") + Trim(h.Municipio.left(30)) + u'-' + h.UF + u' ' +
                          DateToStr(h.Data) + u' ' + Trim(h.Hora);
    // The place-and-date text is padded to 69 characters, so "|Cargo:" begins at column 70. A
    // longer text pushes it further right.
    LinePrint(Completa(local, 69) + QStringLiteral("|Cargo: ") + h.CargoCT);
    LinePrint(QStringLiteral("Assinatura do |                                                      |Fones: ") + h.Fone);
    LinePrint(QStringLiteral("Responsável   | _____________________________________________________|"));
    LinePrint(regra121);
}

void TMyReport::ExecutePreview()
{
    if (FOut.isOpen()) {
        // Closing flushes the buffered lines. A failure at that point is reported as the same
        // write error that Escreve throws.
        FOut.close();
        if (FOut.error() != QFileDevice::NoError)
            throw ErroEscrita(FOut);
    }
    // When the file is missing, the method returns without an error.
    if (!QFileInfo::exists(FFileNameOut))
        return;

    if (VarGlobal.bDirectPDF) {
        // In batch mode, a blank target name, or ApagaRelPDF returning false, skips the PDF
        // silently.
        if (Trim(VarGlobal.FileNameToPDF).isEmpty() || !ApagaRelPDF())
            return;
        TReportPDF pdf;
        // The PDF renderer reads the closed command file directly. No copy is made on this path.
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
        // The file is copied in blocks of 65536 bytes, and a short write throws.
        const QByteArray bloco = original.read(1 << 16);
        if (copia.write(bloco) != bloco.size())
            throw ErroEscrita(copia);
    }
    copia.close();
    // the preview is a window: on the interface thread, whoever writes the report
    const TPedidoPreview pedido {copia.fileName(), FPage, FUF, FPopupMenu};
    // pedido is captured by reference, so it stays valid only while this call has not returned.
    ChamaNaThreadDaInterface([&pedido] { executorPreview(pedido); });
}

void TMyReport::BlocoParte(const TDataSet* linha, const QString& aCNPJ, const QString& aIE, const QString& aUF,
                           const QString& ufLinha, int aSizeLine)
{
    // A negative width gives an empty rule, which LinePrint writes as a blank line.
    const QString regra(qMax(aSizeLine, 0), u'-');
    // Exactly 11 characters take the CPF mask. Every other length, including an empty one, takes
    // the CNPJ mask.
    QString documento = aCNPJ.size() == 11
                            ? QStringLiteral("CPF.........: ") + FormatMaskText(QStringLiteral("999.999.999-99;0"), aCNPJ)
                            : QStringLiteral("CNPJ........: ") + FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), aCNPJ);
    // "ISENTO", in any mix of upper and lower case, is printed as written. Every other value is
    // formatted by FormataIE for the state aUF.
    const QString ie = aIE.compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0 ? aIE : FormataIE(aUF, aIE);
    // InsereNaColuna adds the IE text to the document line at position 40. The IEST text, when
    // present, goes at position 78.
    InsereNaColuna(documento, 40, QStringLiteral("Inscrição Estadual: ") + ie);
    LinePrint(regra);
    if (linha) {
        // The IEST is optional. A row without that field, or with a blank value, adds nothing.
        if (const TCampo* iest = linha->FindField(QStringLiteral("IEST")); iest && !Trim(iest->AsString()).isEmpty())
            InsereNaColuna(documento, 78, QStringLiteral("Inscrição Estadual ST: ") + Trim(iest->AsString()));
        LinePrint(documento);
        LinePrint(QStringLiteral("Razão Social: ") + linha->FieldByName(QStringLiteral("RAZSOCIAL")).AsString());
        LinePrint(QStringLiteral("Endereço....: ") + Trim(linha->FieldByName(QStringLiteral("ENDERECO")).AsString()) +
                  QStringLiteral(" Municipio: ") + Trim(linha->FieldByName(QStringLiteral("MUNICIPIO")).AsString()) +
                  QStringLiteral(" - ") + ufLinha + QStringLiteral("  CEP: ") +
                  FormatMaskText(QStringLiteral("99999-999;0"), linha->FieldByName(QStringLiteral("CEP")).AsString()));
    } else {
        // Without a row the labels print empty, so the block keeps its five lines (rule, document,
        // name, address, rule) in both branches.
        LinePrint(documento);
        LinePrint(QStringLiteral("Razão Social: "));
        LinePrint(QStringLiteral("Endereço....: "));
    }
    LinePrint(regra);
}

void TMyReport::PrintHeaderQuarn(const QString& aTableName, const QString& aCNPJ, const QString& aIE,
                                 const QString& aUF, int aSizeLine)
{
    // the table name comes from the program's own code; refuse anything else
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // The table name is joined into the SQL text, because it cannot be a parameter. Anything other
    // than letters, digits, "_" and "$", starting with a letter or "_", throws before any query
    // runs.
    if (!identificador.match(aTableName).hasMatch())
        throw EDatabaseError(QStringLiteral("Nome de tabela inválido: ") + aTableName);
    const TRecHeader& h = VarGlobal.Header;
    TFBQuery q(ClaCon->FPri->GetConnection());
    // All eight keys are bound as trimmed parameters. A row matches only when the five
    // annex-header keys and the counterpart's CNPJ, IE and UF all match.
    q.Open(QStringLiteral("SELECT * FROM ") + aTableName +
               QStringLiteral(" X WHERE X.CNPJH = :CNPJH AND X.IEH = :IEH AND X.UFH = :UFH AND X.MESANO = :MESANO"
                              " AND X.ID = :ID AND X.CNPJ = :CNPJ AND X.IE = :IE AND X.UF = :UF"),
           {{QStringLiteral("CNPJH"), Trim(h.CNPJ)},
            {QStringLiteral("IEH"), Trim(h.IE)},
            {QStringLiteral("UFH"), Trim(h.UF)},
            {QStringLiteral("MESANO"), Trim(h.MesAno)},
            {QStringLiteral("ID"), Trim(h.ID)},
            {QStringLiteral("CNPJ"), Trim(aCNPJ)},
            {QStringLiteral("IE"), Trim(aIE)},
            {QStringLiteral("UF"), Trim(aUF)}});
    const bool achou = !q.IsEmpty();
    BlocoParte(achou ? &q : nullptr, aCNPJ, aIE, aUF,
               achou ? q.FieldByName(QStringLiteral("UF")).AsString() : QString(), aSizeLine);
    q.Close();
}

void TMyReport::PrintHeaderQuarn(const QString& aCNPJ, const QString& aIE, const QString& aUF, int aSizeLine)
{
    // The block is built from the row where the shared cursor currently stands, so the caller must
    // position it first. An inactive cursor, or one at Eof, prints the empty block, and aUF serves
    // as the address UF.
    TFBCursor& c = ClaCon->FPri->Cursor();
    const bool achou = c.Active() && !c.Eof();
    BlocoParte(achou ? &c : nullptr, aCNPJ, aIE, aUF, aUF, aSizeLine);
}
