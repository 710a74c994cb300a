/*
 * Holds the client settings of the token and registration requests. Each getter reads the settings
 * file when it is called, so a change there is seen on the next call. The single TLoginUser lives
 * in a function-local static and is made on first use.
 */
#include "QNLoginConst.h"

#include "QNConfig.h"
#include "QNVar.h"

#include <memory>

namespace {

std::unique_ptr<TLoginUser>& Global()
{
    static std::unique_ptr<TLoginUser> instancia;
    return instancia;
}

// Reads "<grupo>/Endereco" with surrounding white space removed.
QString Endereco(const char* grupo) { return TClaConfig::Valor(QLatin1String(grupo) + QStringLiteral("/Endereco")).trimmed(); }

} // namespace

TLoginUser::TLoginUser() : FServer(ModoVersao != 0 ? TServer::pProd : TServer::pHomologacao) {}

QString TLoginUser::GetGrantType() const { return QStringLiteral("client_credentials"); }

QString TLoginUser::GetClientId() const { return QStringLiteral("quarn-desktop"); }

QString TLoginUser::GetClientSec() const { return TClaConfig::Valor(QStringLiteral("Rest/SegredoCliente")); }

QString TLoginUser::GetURLToken() const
{
    QString base = Endereco("Identidade");
    if (base.isEmpty())
        return {};
    // Trailing slashes are dropped so that exactly one slash joins the path: "x//" gives
    // "x/realms/intranet/…".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/realms/intranet/protocol/openid-connect/token");
}

QString TLoginUser::GetURLRecad() const { return Endereco("Recadastro"); }

TLoginUser& LoginUser()
{
    // First use creates the instance; later calls keep it until RecriaLoginUser replaces it.
    if (!Global())
        RecriaLoginUser();
    return *Global();
}

void RecriaLoginUser() { Global() = std::make_unique<TLoginUser>(); }
