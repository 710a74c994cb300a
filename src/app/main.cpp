/*
 * Starts the program. It points fontconfig at the shipped fonts.conf, sets up the units and the
 * mode numbers, then builds the application and installs the Qt interaction, report preview,
 * dialogs and DNS resolver inside one scope. The main window runs only when the program lock is
 * taken, and SIGINT or SIGTERM reach its EncerraPorSinal through TSinaisEncerramento. The
 * interaction and resolver are cleared before that scope ends, and FinalizaUnidades runs only
 * after the application is gone.
 */
#include "Firebird.GBak.h"
#include "FlexCel.GetVersao.h"
#include "QNError.h"
#include "QNFormTransferencia.h"
#include "QNInicio.h"
#include "QNInteracaoQt.h"
#include "QNMaCTB.h"
#include "QNReportPreview.h"
#include "QNSinais.h"
#include "QNUtil.h"
#include "QNValidEmail.h"
#include "QNVar.h"
#include "TFormLogin.h"
#include "TTravaPrograma.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    // Reports are laid out for Courier New: use the font alias shipped beside the program.
    const QString fontes = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/fonts.conf");
    // A FONTCONFIG_FILE already set by the user is kept; the shipped file is used only when it
    // exists beside the executable.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && QFileInfo::exists(fontes))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(fontes));

    InicializaUnidades();
    ModoVersao = 1;
    ModuloSistema = 1;

    int resultado = 0;
    {
        TQuarnApplication app(argc, argv);
        QApplication::setApplicationName(GetTituloSistema());
        AplicaFormatosRegionais();
        InstalaTraducaoQt();
        TInteracaoQt interacao;
        InstalaInteracao(&interacao);
        InstalaPreviewRelatorio();
        InstalaFormGBak();
        InstalaFormTransferencia();
        InstalaFormGetVersaoExcel();
        InstalaFormLogin();
        const auto resolvedorDNS = CriaResolvedorDNSSistema();
        DefineResolvedorDNS(resolvedorDNS.get());

        TTravaPrograma trava;
        // When the lock is not taken, no window is built and the exit code is 1.
        if (TravaArvoreDoPrograma(trava)) {
            TMainFormCTB form;
            // Declared after the form, so it is destroyed first: the signal handlers are given
            // back before the window goes.
            TSinaisEncerramento sinais;
            QObject::connect(&sinais, &TSinaisEncerramento::Encerrar, &form, &TMainFormCTB::EncerraPorSinal);
            form.show();
            resultado = app.exec();
        } else {
            resultado = 1;
        }
        // Cleared while interacao and resolvedorDNS still live, because both are destroyed when
        // this scope closes.
        InstalaInteracao(nullptr);
        DefineResolvedorDNS(nullptr);
    }
    FinalizaUnidades();
    return resultado;
}
