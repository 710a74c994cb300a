/*
 * Runs one servlet transfer through TClaHTTP and keeps a progress window in step with it. The
 * constructor wires the transfer's start, progress and end callbacks to the meter and to the bar
 * position and panels; MostraBarra pushes these to the window only when ShowForm created one. Form
 * fields and file parts accumulate in mpfSource for Postmpf. GetHTTP and Postmpf write the reply
 * into FileNameXML through SalvaResposta, which also checks that it is well-formed XML. The global
 * cancel flag is shared by the window's Cancelar and the progress callback, which aborts the
 * transfer once the flag is set.
 */
#include "TFormHTTP.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TMyXML.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>

namespace {
const QString CR = QStringLiteral("\r");
// A success status with nothing in it: the caller has nothing to read.
const QString RespostaVazia = QStringLiteral("O servidor DPV respondeu sem nenhum conteúdo (resposta vazia). "
                                             "Tente mais tarde.");
}

TFormHTTP::TFormHTTP(QObject* owner)
    : QObject(owner), HTTP(new TClaHTTP(this)), mpfSource(new QHttpMultiPart(QHttpMultiPart::FormDataType, this))
{
    // Removing the old reply at creation keeps a reply to an earlier request from being read as
    // this one's.
    FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml");
    QFile::remove(FileNameXML);
    HTTP->AoIniciar = [this](qint64 tamanho) {
        Medidor.Inicia(tamanho);
        // The bar's maximum comes from the meter after Inicia, and the position restarts at zero
        // for each transfer.
        FMaximo = Medidor.TotBytesToTransfer;
        FPosicao = 0;
        MostraBarra();
    };
    HTTP->AoProgredir = [this](qint64 bytes) {
        Medidor.Progride(bytes);
        // The flag is checked after the meter has counted the bytes, and a cancel returns before
        // the bar moves.
        if (VarGlobal.IsCancelado) {
            HTTP->Cancela();
            return;
        }
        FPosicao = bytes;
        FPanelTempoEst = Medidor.TempoEst;
        FPanelTaxaTransf = Medidor.Taxa;
        MostraBarra();
    };
    HTTP->AoTerminar = [this] { Medidor.Termina(); };
}

TFormHTTP::~TFormHTTP() = default;

void TFormHTTP::MostraBarra()
{
    if (!FJanela)
        return;
    FJanela->SetBarra(FPosicao, FMaximo);
    FJanela->SetPaineis(FPanelTempoEst, FPanelTaxaTransf);
}

QByteArray TFormHTTP::TipoMIME(const QString& fileName)
{
    static const QList<QPair<QString, QByteArray>> tipos = {
        {QStringLiteral("txt"), QByteArrayLiteral("text/plain")},
        {QStringLiteral("xml"), QByteArrayLiteral("text/xml")},
        {QStringLiteral("zip"), QByteArrayLiteral("application/zip")},
        {QStringLiteral("pgp"), QByteArrayLiteral("application/pgp-encrypted")},
        {QStringLiteral("pdf"), QByteArrayLiteral("application/pdf")},
    };
    // Only the last suffix counts, case-insensitively: "Dados.XML" gives text/xml, while
    // "a.tar.gz" and a name without a suffix give application/octet-stream.
    const QString extensao = QFileInfo(fileName).suffix().toLower();
    for (const auto& [ext, tipo] : tipos)
        if (ext == extensao)
            return tipo;
    return QByteArrayLiteral("application/octet-stream");
}

void TFormHTTP::mpfAddFormField(const QString& name, const QString& value)
{
    QHttpPart parte;
    // The name goes into the header as UTF-8 between quotes, unescaped.
    parte.setRawHeader("Content-Disposition", "form-data; name=\"" + name.toUtf8() + '"');
    parte.setBody(value.toUtf8());
    mpfSource->append(parte);
}

void TFormHTTP::mpfAddFile(const QString& fileName)
{
    // Parented to the multipart body, so the file stays open until the body that streams it during
    // the POST is destroyed.
    auto* arquivo = new QFile(fileName, mpfSource);
    if (!arquivo->open(QIODevice::ReadOnly)) {
        // Only the first failure is kept, and Postmpf then refuses to send the body at all.
        if (FFalhaParte.isEmpty())
            FFalhaParte = QStringLiteral("Não foi possível ler o arquivo ") + fileName + QStringLiteral(": ") +
                          arquivo->errorString();
        delete arquivo;
        return;
    }
    QHttpPart parte;
    parte.setRawHeader("Content-Disposition",
                       "form-data; name=\"file\"; filename=\"" + QFileInfo(fileName).fileName().toUtf8() + '"');
    parte.setRawHeader("Content-Type", TipoMIME(fileName));
    parte.setBodyDevice(arquivo);
    mpfSource->append(parte);
}

void TFormHTTP::ShowForm()
{
    VarGlobal.IsCancelado = false;
    FJanela = CriaJanelaTransferencia();
    FJanela->SetAoCancelar([this] { Cancelar(); });
    FJanela->Mostra(Tipo == QLatin1String("ENVIAR") ? QStringLiteral("Transmitindo as informações à DPV")
                                                     : QStringLiteral("Recebendo informações da DPV"));
    MostraBarra();
    // Lets the window appear before the blocking transfer call that follows.
    Interacao().ProcessaMensagens();
}

void TFormHTTP::Finalize()
{
    if (!FJanela)
        return;
    if (!VarGlobal.IsCancelado) {
        // A cancelled transfer keeps the bar where it stopped; otherwise the bar is shown full.
        FPosicao = FMaximo;
        MostraBarra();
    }
    FJanela->Esconde();
}

void TFormHTTP::Cancelar()
{
    // Nothing changes when the user declines the confirmation.
    if (!MsgConfirma(QStringLiteral("Cancela este processamento?")))
        return;
    VarGlobal.IsCancelado = true;
    HTTP->Cancela();
}

bool TFormHTTP::PodeEnviar()
{
    if (!ConexaoDisponivel()) {
        MsgInformacao(QStringLiteral("Internet não conectada"));
        return false;
    }
    if (Trim(VarGlobal.sServletPath).isEmpty()) {
        AvisaEnderecoNaoConfigurado(QStringLiteral("Servlet"));
        return false;
    }
    // a cancel of an earlier operation must not stop this one
    VarGlobal.IsCancelado = false;
    return true;
}

bool TFormHTTP::SalvaResposta()
{
    // the bytes as received: the reader honours the encoding they declare
    QFile arquivo(FileNameXML);
    // A short write or a failed flush counts as a failure, so a truncated reply never reaches the
    // XML check.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(HTTP->Resposta) != HTTP->Resposta.size() || !arquivo.flush()) {
        MsgErro(QStringLiteral("Não foi possível gravar o arquivo: ") + FileNameXML);
        return false;
    }
    arquivo.close();
    // The empty text makes IsValidXML read FileNameXML instead.
    if (!IsValidXML(QString(), FileNameXML)) {
        MsgInformacao(QStringLiteral("Arquivo: ") + FileNameXML + CR +
                      QStringLiteral("Respota (XML) enviado pelo Servidor DPV inválido. Tente mais tarde."));
        return false;
    }
    return true;
}

bool TFormHTTP::GetHTTP(const QString& sServlet, const QString& sParam)
{
    if (!PodeEnviar())
        return false;
    // The address is the servlet path, the servlet name and the parameters joined as given, with
    // no separator added.
    if (!HTTP->Get(VarGlobal.sServletPath + sServlet + sParam)) {
        MsgInformacao(QStringLiteral("Erro Servlet ") + sServlet + CR + CR + HTTP->Erro);
        return false;
    }
    if (HTTP->Resposta.isEmpty()) {
        MsgInformacao(QStringLiteral("Erro Servlet ") + sServlet + CR + CR + RespostaVazia);
        return false;
    }
    return SalvaResposta();
}

bool TFormHTTP::DownLoad(const QString& sServlet, const QString& sParam, const QString& FileDest)
{
    if (!PodeEnviar())
        return false;
    const bool ok = HTTP->BaixaArquivo(VarGlobal.sServletPath + sServlet + sParam, FileDest);
    if (!ok)
        AvisaErroDownload(FileDest, HTTP->Erro);
    return ok;
}

bool TFormHTTP::Postmpf(const QString& sServlet)
{
    if (!PodeEnviar())
        return false;
    // Deleting the earlier reply first means that a failed POST leaves no reply file behind for a
    // later read.
    QFile::remove(FileNameXML);
    const QString erroConexao = QStringLiteral("Erro ao conectar com Servidor DPV: ") + CR + CR;
    if (!FFalhaParte.isEmpty()) {
        MsgErro(erroConexao + FFalhaParte);
        return false;
    }
    if (!HTTP->Post(VarGlobal.sServletPath + sServlet, mpfSource, {{"Content-Encoding", "multipart/form-data"}})) {
        MsgErro(erroConexao + HTTP->Erro);
        return false;
    }
    if (HTTP->Resposta.isEmpty()) {
        MsgErro(erroConexao + RespostaVazia);
        return false;
    }
    return SalvaResposta();
}
