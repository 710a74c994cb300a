/*
 * Starts and stops the program's units, locks the program folder against a second running copy,
 * and installs Qt's Portuguese texts. InicializaUnidades runs before the application object exists
 * and FinalizaUnidades at the end; TravaArvoreDoPrograma must succeed before anything is opened,
 * and InstalaTraducaoQt needs the application object to parent its translators.
 */
#include "QNInicio.h"

#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNClaTab.h"
#include "QNError.h"
#include "QNMemoria.h"
#include "QNMsg.h"
#include "QNVar.h"
#include "TFBMotor.h"
#include "TTravaPrograma.h"

#include <QDir>
#include <QFileInfo>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InicializaUnidades()
{
    ConfiguraAlocador();        // QNMemoria
    AplicaFormatosRegionais();  // QNVar
    // The terminate handler is in place before the connection and table units start, so a failure
    // while they start is still reported.
    InstalaTratamentoFinal();   // QNError
    InicializaQNClaCon();       // QNClaCon
    InicializaQNClaTab();       // QNClaTab
}

bool TravaArvoreDoPrograma(TTravaPrograma& trava)
{
    const QString raiz = TClaPath::GetApp();
    // This path serves only the message: an empty root becomes the current directory, made
    // absolute with native separators; the lock itself is taken on the raw root.
    const QString pasta =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(raiz.isEmpty() ? QStringLiteral(".") : raiz).absoluteFilePath()));
    switch (trava.Adquire(raiz)) {
    case TTravaPrograma::TResultado::Adquirida: return true;
    case TTravaPrograma::TResultado::EmUso:
        MsgErro(QStringLiteral("O QUARN CTB já está aberto nesta pasta:\r\r") + pasta
                + QStringLiteral("\r\rDuas cópias do programa na mesma pasta danificariam os bancos de dados. "
                                 "Use a cópia que já está aberta, ou feche-a antes de abrir o programa de novo."));
        return false;
    // A lock that could not be made falls through to the message below, which names the lock file
    // and the system's error text.
    case TTravaPrograma::TResultado::Erro: break;
    }
    MsgErro(QStringLiteral("Não foi possível criar o arquivo de trava do programa:\r\r") + trava.Arquivo() + QStringLiteral("\r\r")
            + trava.Erro() + QStringLiteral("\r\rO programa precisa poder gravar na sua pasta."));
    return false;
}

void FinalizaUnidades()
{
    FinalizaQNClaTab();    // QNClaTab
    FinalizaQNClaParam();  // QNClaParam
    FinalizaQNClaCon();    // QNClaCon
    // The engine is finalized after the parameter and connection units have closed their work with
    // it; the global names and variables are cleared last.
    TFBMotor::Finaliza();  // the embedded engine, after every connection
    NomeBancoCTB.clear();  // QNClaPath
    ZeraVarGlobal();       // QNVar
}

namespace {

// Texts that Qt 6 asks for under a new context while the installed catalogue
// still holds them under Qt 5's: the type column of the file chooser
// ("Folder", "Drive", "File").
class TTraducaoMovida : public QTranslator {
public:
    TTraducaoMovida(const QTranslator& qt, QObject* dono) : QTranslator(dono), FQt(qt) {}

    // Reporting non-empty makes Qt consult this translator although it loads no file of its own.
    bool isEmpty() const override { return false; }

    QString translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const override
    {
        // Any other context gives an empty string, so Qt moves on to the next installed
        // translator.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        return FQt.translate("QFileDialog", texto, desambiguacao, n);
    }

private:
    // A reference to the loaded catalogue, which is also this object's parent and so is deleted
    // with it, never before it.
    const QTranslator& FQt;
};

} // namespace

bool InstalaTraducaoQt()
{
    // The static pointer makes a second call return true without loading again; a failed load
    // leaves it null, so a later call tries once more.
    static QTranslator* traducao = nullptr;
    if (traducao)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Qt searches translators in the reverse order of installation, so the redirecting one,
    // installed last, is asked first and falls back to the catalogue for every other context.
    QCoreApplication::installTranslator(new TTraducaoMovida(*t, t));
    traducao = t;
    return true;
}
