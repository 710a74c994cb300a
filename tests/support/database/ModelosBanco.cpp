/*
 * Each helper passes CopiaModelo three things: a template name, a function that builds that
 * template with the program's own creation routine, and the destination file or folder.
 */
#include "ModelosBanco.h"

#include "QuarnTeste.h"
#include "TClaCriTab.h"

#include <QDir>
#include <QFile>

bool CriaBancoCTBDoModelo(const QString& arquivo)
{
    return CopiaModelo(QStringLiteral("informante.fdb"), [](const QString& c) { return CriaBancoCTB(c); }, arquivo);
}

bool CriaBancoGSTDoModelo(const QString& arquivo)
{
    return CopiaModelo(QStringLiteral("tabelas.fdb"), [](const QString& c) { return CriaBancoGST(c); }, arquivo);
}

bool ModeloBancoAnexosNaPasta(const QString& pasta)
{
    // the folder of the template alone, under the name the program gives it
    const auto cria = [](const QString& c) {
        const QString banco = c + QStringLiteral("/anexos.fdb");
        // The database file is made inside the folder and then removed again; the && chain stops
        // at the first step that fails and makes the build of the template fail.
        return QDir().mkpath(c) && CriaBancoAnexos(banco) && QFile::remove(banco);
    };
    return CopiaModelo(QStringLiteral("modelo_anexos"), cria, pasta);
}
