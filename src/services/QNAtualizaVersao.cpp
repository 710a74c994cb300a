/*
 * Checks whether the server offers a higher version of this program and tells the user.
 * ConsultaVersoesServidor fills VarGlobal.VersaoWeb and ReleaseWeb from the servlet reply, and
 * GetVersaoUsuario fills VersaoUser and ReleaseUser from the running program. VerificaNovaVersao
 * compares the two through VersaoToNumero, which turns a dotted version into one integer. Only
 * major.minor.release takes part in the comparison; the build numbers are stored but never
 * compared.
 */
#include "QNAtualizaVersao.h"

#include "QNClaHTTP.h"
#include "QNMsg.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TFormHTTP.h"
#include "TMyXML.h"

#include <QScopeGuard>

bool ConsultaVersoesServidor()
{
    // Cleared first, so a failed or version-less reply leaves them empty instead of holding an
    // earlier answer.
    VarGlobal.VersaoWeb.clear();
    VarGlobal.ReleaseWeb.clear();
    bool ok;
    {
        Ampulheta(true);
        // The guard calls Ampulheta(false) when this block ends, on every way out of it, before
        // the reply is read.
        const auto fim = qScopeGuard([] { Ampulheta(false); });
        // the request runs unseen
        TFormHTTP form;
        form.Tipo = QStringLiteral("RECEBER");
        ok = form.GetHTTP(NomeServlet(TServlet::ConsultaVersoes), ConsultaServlet(TServlet::ConsultaVersoes));
        form.Finalize();
    }
    if (!ok)
        return false;
    TMyXML xml;
    // When the status check or GetVersoes fails, the fields stay empty from the clearing above,
    // yet the function still returns true.
    if (xml.GetStatus(NomeServlet(TServlet::ConsultaVersoes)) && xml.GetVersoes()) {
        VarGlobal.VersaoWeb = xml.SysCTB.Versao;
        VarGlobal.ReleaseWeb = xml.SysCTB.Release;
    }
    return true;
}

void GetVersaoUsuario()
{
    uint16_t major, minor, release, build;
    GetVersaoPrograma(major, minor, release, build);
    // Major 3, minor 2, release 14 and build 105 give VersaoUser "3.2.14" and ReleaseUser "105".
    VarGlobal.VersaoUser = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
    VarGlobal.ReleaseUser = QString::number(build);
}

std::optional<qint64> VersaoToNumero(const QString& texto)
{
    QString casas[4];
    int livre = 0;
    for (const QString& parte : texto.split(u'.')) {
        if (parte.isEmpty())
            continue;
        if (livre < 4)
            casas[livre++] = parte;
    }
    QString digitos;
    for (int i = 0; i < 4; ++i) {
        for (const QChar c : casas[i])
            if (c < u'0' || c > u'9')
                return std::nullopt;
        // Worked example: "2.10" fills "2", "10", "", "" and gives "002"+"010"+"000"+"0000", so
        // 2.10 ranks above 2.9 ("002009..."), unlike a plain text comparison.
        digitos += casas[i].rightJustified(i < 3 ? 3 : 4, u'0');
    }
    bool ok = false;
    const qint64 numero = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return numero;
}

bool IsVersaoMaior(const QString& a, const QString& b)
{
    const std::optional<qint64> na = VersaoToNumero(a);
    const std::optional<qint64> nb = VersaoToNumero(b);
    return na && nb && *na > *nb;
}

bool VerificaNovaVersao()
{
    if (!ConsultaVersoesServidor())
        return false;
    GetVersaoUsuario();
    // An empty VersaoWeb counts as 0, so it passes this check silently and can never be announced
    // below.
    if (!VersaoToNumero(VarGlobal.VersaoWeb)) {
        MsgInformacao(QStringLiteral("Versão informada pelo servidor inválida: ") + VarGlobal.VersaoWeb);
        return false;
    }
    if (!IsVersaoMaior(VarGlobal.VersaoWeb, VarGlobal.VersaoUser))
        return false;
    MsgInformacao(QStringLiteral("Nova versão do QUARN CTB disponível: ") + VarGlobal.VersaoWeb +
                  QStringLiteral("\rVersão em uso: ") + VarGlobal.VersaoUser +
                  QStringLiteral("\r\rInstale a nova versão."));
    return true;
}

bool VerificaNovaVersaoAoIniciar()
{
    if (Trim(VarGlobal.sServletPath).isEmpty() || !ConexaoDisponivel())
        return false;
    return VerificaNovaVersao();
}
