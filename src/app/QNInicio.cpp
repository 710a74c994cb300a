#include "QNInicio.h"

#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNClaTab.h"
#include "QNError.h"
#include "QNVar.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InicializaUnidades()
{
    AplicaFormatosRegionais();  // QNVar
    InstalaTratamentoFinal();   // QNError
    InicializaQNClaCon();       // QNClaCon
    InicializaQNClaTab();       // QNClaTab
}

void FinalizaUnidades()
{
    FinalizaQNClaTab();    // QNClaTab
    FinalizaQNClaParam();  // QNClaParam
    FinalizaQNClaCon();    // QNClaCon
    TFBMotor::Finaliza();  // the embedded engine, after every connection
    NomeBancoCTB.clear();  // QNClaPath
    ZeraVarGlobal();       // QNVar
}

bool InstalaTraducaoQt()
{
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
    traducao = t;
    return true;
}
