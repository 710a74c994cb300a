/*
 * Keeps a fixed list of database engines and answers lookups against it. Each engine has a folder
 * key, the ODS text it writes and its version. The current engine is the built-in key unless
 * DefineMotorAtual stored another. Tool folders come from DefinePasta overrides before falling
 * back to the program's bin folder plus the key. Both overrides live in file-level statics that
 * every call shares. ODS comparisons compare positions in the list, not version texts, so they
 * depend on the list being ordered oldest first.
 */
#include "TClaMotorFB.h"

#include "QNClaPath.h"

#include <QFileInfo>
#include <QHash>

namespace {
// Empty means there is no override, and GetMotorAtual then returns cMotorAtual.
QString motorDefinido;
// Folder overrides by engine key. DefinePasta removes a key when given an empty folder, so a
// stored value is never empty.
QHash<QString, QString> pastasDefinidas;

// Linear search by key. The pointer refers into the static list of Motores, so it stays valid
// after the call. Returns null for an unknown key.
const TMotorFB* Motor(const QString& chave)
{
    for (const TMotorFB& m : TClaMotorFB::Motores())
        if (chave == QLatin1String(m.Pasta))
            return &m;
    return nullptr;
}

// Index of the ODS text in the list, or -1 when absent. Because the list is oldest first, the
// index also serves as the age rank.
int Posicao(const QString& ods)
{
    const auto& lista = TClaMotorFB::Motores();
    for (int i = 0; i < lista.size(); ++i)
        if (ods == QLatin1String(lista[i].ODS))
            return i;
    return -1;
}
} // namespace

const QList<TMotorFB>& TClaMotorFB::Motores()
{
    // Built on the first call. Its order is what ComparaComAtual measures.
    static const QList<TMotorFB> lista = {
        {"FB257", "11", "2.5"},
        {"FB302", "12", "3.0"},
        {"FB400", "13.0", "4.0"},
        {"FB500", "13.1", "5.0"},
    };
    return lista;
}

QString TClaMotorFB::GetMotorAtual()
{
    return motorDefinido.isEmpty() ? QString::fromLatin1(cMotorAtual) : motorDefinido;
}

QString TClaMotorFB::GetODSAtual()
{
    const TMotorFB* m = Motor(GetMotorAtual());
    // Empty when the current key, which DefineMotorAtual may have set, is not in the list.
    return m ? QString::fromLatin1(m->ODS) : QString();
}

QString TClaMotorFB::GetVersaoAtual()
{
    const TMotorFB* m = Motor(GetMotorAtual());
    return m ? QString::fromLatin1(m->Versao) : QString();
}

QString TClaMotorFB::GetMotorDoODS(const QString& ods)
{
    const int i = Posicao(ods);
    return i < 0 ? QString() : QString::fromLatin1(Motores()[i].Pasta);
}

int TClaMotorFB::ComparaComAtual(const QString& ods)
{
    const int i = Posicao(ods);
    if (i < 0)
        return 1;
    // Example: "11" is index 0 and the current "12" is index 1, giving -1 (older); "13.1" gives 3
    // - 1 = 2. If the current engine's ODS is not in the list, the right side is -1, so every
    // known ODS comes out at least 1.
    return i - Posicao(GetODSAtual());
}

QString TClaMotorFB::GetPasta(const QString& motor)
{
    // An override is used as given and only gains a trailing slash below.
    QString pasta = pastasDefinidas.value(motor);
    if (pasta.isEmpty()) {
        pasta = TClaPath::GetBin() + motor + u'/';
        // Only the current engine falls back to the system folder. Other engines keep a bin path
        // that may be missing.
        if (motor == GetMotorAtual() && !QFileInfo(pasta).isDir())
            pasta = QString::fromLatin1(cPastaSistemaFB);
    }
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

QString TClaMotorFB::GetGBak(const QString& motor) { return GetPasta(motor) + QStringLiteral("gbak"); }

QString TClaMotorFB::GetGStat()
{
    const QString pasta = GetPasta(GetMotorAtual());
    const QString gstat = pasta + QStringLiteral("gstat");
    // Prefers fbstat and takes gstat only when fbstat is absent and gstat exists. Otherwise the
    // fbstat path is returned even when neither file exists.
    if (!QFileInfo::exists(pasta + QStringLiteral("fbstat")) && QFileInfo::exists(gstat))
        return gstat;
    return pasta + QStringLiteral("fbstat");
}

void TClaMotorFB::DefineMotorAtual(const QString& motor) { motorDefinido = motor; }

void TClaMotorFB::DefinePasta(const QString& motor, const QString& pasta)
{
    if (pasta.isEmpty())
        pastasDefinidas.remove(motor);
    else
        pastasDefinidas.insert(motor, pasta);
}
