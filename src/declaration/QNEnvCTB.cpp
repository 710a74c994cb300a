/*
 * Transmits one period as a fixed chain of checks, each with its own TResultadoEnvio and stopping
 * at the first that fails: annexes in TBHEADER, the period archive, the receipt file, an earlier
 * receipt, login and the deadline. Only then is the archive unpacked into Temp and its files
 * posted. On a protocol reply, the receipt is stored and printed, and the archive and receipt file
 * are deleted. ChkReciboExistente, EnviarArquivos and GravarImprimirRecibo pass results through
 * Protocolo, HoraTrans, DTTrans, FileNameToSend and sTempRecDat, so they depend on that order. The
 * database is FParam.Banco, or ClaCon->FPri when it is null.
 */
#include "QNEnvCTB.h"

#include "QNCatalogoAnexos.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNImprimirRecibo.h"
#include "QNMsg.h"
#include "QNPrazoEnvio.h"
#include "QNProcArquivos.h"
#include "QNServlet.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TClaLogin.h"
#include "TClaZF.h"
#include "TFormHTTP.h"
#include "TMyXML.h"
#include "TPacoteMes.h"
#include "TRecibo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString CR = QStringLiteral("\r");

// The annex codes that make a period sendable.
constexpr auto AnexosEnviados = CampoDosAnexos<&TAnexoCatalogo::Enviado, &TAnexoCatalogo::Codigo>();

// Protocols compare as numbers of any length; one that is not all digits
// counts below every number.
bool ProtocoloMaior(const QString& a, const QString& b)
{
    const auto numero = [](const QString& p, QString& digitos) {
        if (!IsNumerico(p))
            return false;
        digitos = p;
        // Leading zeros go but one digit stays, so "007" becomes "7" and "000" becomes "0".
        while (digitos.size() > 1 && digitos.startsWith(u'0'))
            digitos.remove(0, 1);
        return true;
    };
    QString da, db;
    const bool na = numero(a, da), nb = numero(b, db);
    // When only one side is numeric, that side is greater; when neither is, neither is greater.
    if (na != nb)
        return na;
    if (!na)
        return false;
    // A longer digit string is the greater number; at equal length, character order of digits is
    // numeric order, so "100" beats "99" and "13" beats "12".
    return da.size() != db.size() ? da.size() > db.size() : da > db;
}

// The file lies in the folder itself and is a plain file, not a link.
bool ArquivoNaPasta(const QString& arquivo, const QString& pasta)
{
    const QFileInfo f(arquivo);
    // Canonical paths resolve links and ".." parts, so a file whose real folder is not the folder
    // itself fails.
    return f.exists() && f.isFile() && !f.isSymLink()
           && QDir(f.absolutePath()).canonicalPath() == QDir(pasta).canonicalPath();
}

} // namespace

TEnvioCTB::TEnvioCTB(const TParamEnvio& param) : FParam(param) {}

TClaApiFDB& TEnvioCTB::Banco() const { return FParam.Banco ? *FParam.Banco : *ClaCon->FPri; }

bool TEnvioCTB::FechaJanela(TResultadoEnvio r)
{
    // The window stays open only for these two results, which the user can correct in it; every
    // other result closes it.
    return r != TResultadoEnvio::SemTipoEnvio && r != TResultadoEnvio::SemRecibo;
}

TResultadoEnvio TEnvioCTB::Executa()
{
    const QString mes = FParam.MesAno;
    if (FParam.TipoEnvio == TTipoEnvio::Nenhum) {
        MsgInformacao(QStringLiteral("Informar se é envio normal ou retificadora"));
        return TResultadoEnvio::SemTipoEnvio;
    }

    // Each TBHEADER row of the period whose trimmed ANEXO is a sendable code adds one; only a
    // non-zero total matters.
    int anexos = 0;
    {
        TFBCursor q(Banco().GetConnection());
        q.Open(QStringLiteral("SELECT ANEXO, DATA FROM TBHEADER WHERE MESANO = :MESANO"), {{QStringLiteral("MESANO"), mes}});
        for (; !q.Eof(); q.Next()) {
            // DTGeracao ends with the DATA of the last row read, whatever its annex.
            VarGlobal.DTGeracao = q.Fields(1).AsDateTime();
            const QString anexo = Trim(q.Fields(0).AsString());
            for (const char* a : AnexosEnviados)
                anexos += anexo == QLatin1String(a);
        }
        q.Close();
    }
    if (anexos == 0) {
        MsgInformacao(QStringLiteral("Anexo inexistente para Mês/Ano: ") + mes);
        return TResultadoEnvio::SemAnexos;
    }
    const QString pacote = NomePacoteMes(mes);
    if (!QFileInfo::exists(pacote)) {
        MsgInformacao(QStringLiteral("Favor gerar os Anexos."));
        return TResultadoEnvio::SemPacote;
    }
    // Kept in a member because GravarImprimirRecibo reads this file and the success path deletes
    // it.
    sTempRecDat = GetNomeArquivoRecibo(mes);
    if (!QFileInfo::exists(sTempRecDat)) {
        MsgErro(QStringLiteral("Arquivo não encontrado: ") + sTempRecDat);
        return TResultadoEnvio::SemRecibo;
    }
    // This may turn a Normal sending into Retificadora; the question comes before login and the
    // deadline check.
    if (!ChkReciboExistente())
        return TResultadoEnvio::NaoRetificar;
    if (!ExecutaLogin())
        return TResultadoEnvio::SemLogin;
    if (!VerificarPrazoEnvio(mes, FParam.Banco, FParam.BancoTab))
        return TResultadoEnvio::ForaDoPrazo;

    FileNameToSend.clear();
    // Armed before Descompacta, so unpacked files are deleted on every return from here on,
    // including a rejected unpack that already filled part of the list.
    const auto limpa = qScopeGuard([this] {
        for (const QString& f : FileNameToSend)
            if (QFileInfo::exists(f))
                QFile::remove(f);
    });
    if (!Descompacta(pacote)) {
        MsgErro(QStringLiteral("Ocorreu uma exceção na descompactação do arquivo: ") + pacote);
        return TResultadoEnvio::ErroDescompactacao;
    }
    if (!EnviarArquivos())
        return TResultadoEnvio::ErroEnvio;
    GravarImprimirRecibo();
    // Deleted only after GravarImprimirRecibo has read the receipt file.
    QFile::remove(sTempRecDat);
    QFile::remove(pacote);
    return TResultadoEnvio::Enviado;
}

bool TEnvioCTB::Descompacta(const QString& pacote)
{
    const QString temp = TClaPath::GetTemp();
    TClaZF zf;
    zf.SetFileNameZip(pacote);
    zf.SetBaseDir(temp);
    zf.SetPassWord(GetSenhaPacote());
    zf.SetShowGauge(true);
    if (!zf.ExecUnZip())
        return false;
    // every entry was written into Temp under its name alone; only those are posted
    for (const QString& entrada : zf.Files()) {
        // Only the file name of each entry is kept; entries whose name starts with "XX" are
        // unpacked but not posted.
        const QString nome = QFileInfo(entrada).fileName();
        if (!nome.isEmpty() && !nome.startsWith(QStringLiteral("XX")))
            FileNameToSend << temp + nome;
    }
    // A single listed file that is not a plain file directly in Temp fails the whole step, so
    // nothing is posted then.
    for (const QString& f : FileNameToSend)
        if (!ArquivoNaPasta(f, temp))
            return false;
    return true;
}

bool TEnvioCTB::ChkReciboExistente()
{
    // Cleared first, so a period without receipts leaves them empty, which EnviarArquivos reads as
    // a first sending.
    Protocolo.clear();
    HoraTrans.clear();
    DTTrans = 0;
    struct TAnterior {
        QString Protocolo, Hora;
        TDateTime Data = 0;
    };
    QList<TAnterior> anteriores;
    {
        TFBCursor q(Banco().GetConnection());
        q.Open(QStringLiteral("SELECT PROTOCOLO, HORATRANS, DTTRANS FROM TBRECIBO WHERE MESANO = :MESANO ORDER BY ID"),
               {{QStringLiteral("MESANO"), FParam.MesAno}});
        for (; !q.Eof(); q.Next())
            anteriores.append({Trim(q.Fields(0).AsString()), Trim(q.Fields(1).AsString()), q.Fields(2).AsDateTime()});
        q.Close();
    }
    if (anteriores.isEmpty())
        return true;
    // Starts at the lowest ID and moves only to a strictly greater protocol. For rows "5", "12",
    // "012", it picks "12", because "012" equals it.
    const TAnterior* ultimo = &anteriores.first();
    for (const TAnterior& a : anteriores)
        if (ProtocoloMaior(a.Protocolo, ultimo->Protocolo))
            ultimo = &a;
    Protocolo = ultimo->Protocolo;
    HoraTrans = ultimo->Hora;
    DTTrans = ultimo->Data;

    // Already a rectification: no question is asked.
    if (FParam.TipoEnvio == TTipoEnvio::Retificadora)
        return true;
    if (!MsgConfirma(QStringLiteral("Existe um recibo de transmissão para este período.") + CR + CR +
                     QStringLiteral("Protocolo Nro: ") + Protocolo + QStringLiteral(" Data: ") + DateToStr(DTTrans) +
                     QStringLiteral(" Hora: ") + HoraTrans + CR + CR +
                     QStringLiteral("Deseja transmitir novamente como retificação?")))
        return false;
    // After a Yes, the caller sees the change through TipoEnvio().
    FParam.TipoEnvio = TTipoEnvio::Retificadora;
    return true;
}

bool TEnvioCTB::EnviarArquivos()
{
    // A Normal sending still counts as a rectification when an earlier protocol was found; this
    // must be computed before the clearing below.
    const bool retifica = FParam.TipoEnvio == TTipoEnvio::Retificadora
                          || (FParam.TipoEnvio == TTipoEnvio::Normal && !Protocolo.isEmpty());
    // nothing of an earlier sending may pass for this one's
    Protocolo.clear();
    HoraTrans.clear();
    DTTrans = 0;

    const QString servlet = NomeServlet(TServlet::ContribEnvio);
    {
        TFormHTTP form;
        form.Tipo = QStringLiteral("ENVIAR");
        TDadosServlet dados;
        dados.MesAno = FParam.MesAno;
        // The servlet receives "1" for a rectification and "0" otherwise.
        dados.Retificacao = retifica ? QStringLiteral("1") : QStringLiteral("0");
        for (const auto& [nome, valor] : CamposServlet(TServlet::ContribEnvio, dados))
            form.mpfAddFormField(nome, valor);
        for (const QString& arquivo : FileNameToSend)
            form.mpfAddFile(arquivo);
        form.ShowForm();
        // Finalize runs before the result is tested, so it happens on failure too.
        const bool ok = form.Postmpf(servlet);
        form.Finalize();
        if (!ok)
            return false;
    }

    TMyXML xml;
    // A failed status or a missing protocol returns with Protocolo empty, so GravarImprimirRecibo
    // stores nothing.
    if (!xml.GetStatus(servlet) || !xml.GetProtocolo())
        return false;
    const QString protocolo = Trim(xml.Protocolo);
    if (protocolo.isEmpty()) {
        MsgErro(QStringLiteral("Não consegui ler protocolo em XML.Document: ") + servlet);
        return false;
    }
    Protocolo = protocolo;
    // Date and time are optional. Only text starting in dd/mm/yyyy hh:mm:ss form, with a valid
    // date in its first 10 characters, sets DTTrans and HoraTrans (the 8 characters after the
    // space). Otherwise both stay cleared while the protocol is kept.
    if (const TNoXML* no = xml.XMLDoc.Filho(QStringLiteral("data_hora"))) {
        static const QRegularExpression forma(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d \\d\\d:\\d\\d:\\d\\d"));
        const QString dataHora = no->Texto();
        TDateTime data = 0;
        if (forma.match(dataHora).hasMatch() && TryStrToDate(dataHora.left(10), data)) {
            DTTrans = data;
            HoraTrans = dataHora.mid(11, 8);
        }
    }
    return true;
}

void TEnvioCTB::GravarImprimirRecibo()
{
    // No protocol means no transmission to record.
    if (StrVazia(Protocolo))
        return;
    TRecibo recibo;
    // The receipt file's fields are read first, and the three transmission fields then overwrite
    // what it held.
    LerReciboDat(recibo, sTempRecDat);
    recibo.PROTOCOLO = Protocolo;
    recibo.DTTRANS = DTTrans;
    recibo.HORATRANS = HoraTrans;
    QString ID;
    GravarRecibo(recibo, ID, &Banco());

    TFBQuery q(Banco().GetConnection());
    // Reading by the new ID and the protocol prints only the row just stored; an empty result
    // prints nothing.
    q.Open(QStringLiteral("SELECT * FROM TBRECIBO WHERE ID = :ID AND PROTOCOLO = :PROTOCOLO"),
           {{QStringLiteral("ID"), ID}, {QStringLiteral("PROTOCOLO"), Protocolo}});
    if (!q.IsEmpty())
        ImprimirRecibo(q);
    q.Close();
}
