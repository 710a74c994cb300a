/*
 * Turns an exception that no routine caught into a message and decides what the program does next.
 * TQuarnApplication::notify catches whatever an event handler throws and passes it to
 * MyAppException, which reads the active window and focused widget into a TContexto and hands both
 * to Trata. Trata chooses one of three outcomes by the exception's class name, and only for the
 * outcome that ends the program does it write bugreport.txt and show the full text built by
 * TextoRelatorio. The helpers in the anonymous namespace supply the pieces of that text: class
 * name, message, an extra I/O line and an address. InstalaTratamentoFinal covers exceptions that
 * reach std::terminate instead of the event loop.
 */
#include "QNError.h"

#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TErroBanco.h"

#include <QFile>
#include <QWidget>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

const QString Titulo = QStringLiteral("QUARN-CTB");

// Demangles the C++ type name with the Itanium ABI call and falls back to the raw mangled name
// when status is nonzero or no buffer came back.
QString NomeDaClasse(const std::type_info& tipo)
{
    int status = 0;
    char* nome = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &status);
    QString r = QString::fromLatin1(status == 0 && nome ? nome : tipo.name());
    // With a null buffer __cxa_demangle allocates with malloc, so the result is released with
    // free; free of a null pointer does nothing.
    std::free(nome);
    return r;
}

// The checks run from most to least specific, so a database error is recognised before the generic
// Exception message; any other std::exception gives its what() read as UTF-8.
QString MensagemDe(const std::exception& e)
{
    // an engine's error: what it means first, the engine's own text after it
    if (const TErroBanco erro = ErroBanco(e); !erro.Motor.isEmpty())
        return erro.Frase + u'\r' + erro.Tecnico();
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

// Only an EInOutError adds a line, with its code and the system's text for it; every other
// exception gives an empty string, which callers test to leave the line out.
QString LinhaExtra(const std::exception& e)
{
    if (const auto* io = dynamic_cast<const EInOutError*>(&e))
        return QStringLiteral("Erro Nro: %1 - %2").arg(io->ErrorCode).arg(SysErrorMessage(io->ErrorCode));
    return {};
}

QString Endereco(const std::exception& e)
{
    quintptr a = 0;
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        a = ex->Endereco();
    // Only the low 32 bits are shown, as eight uppercase hex digits padded with zeros: 0x1A2B
    // becomes "00001A2B", and an exception that is not an Exception shows "00000000".
    return QStringLiteral("%1").arg(qulonglong(a & 0xFFFFFFFFu), 8, 16, QChar(u'0')).toUpper();
}

// Appends to the file in the program's bin folder and never truncates it; when the file cannot be
// opened the report is skipped without notice.
void GravaBugReport(const QString& texto)
{
    QFile f(TClaPath::GetBin() + QStringLiteral("bugreport.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QString t = texto;
        // The report uses '\r' as its line break for the message box; in the file it becomes '\n',
        // which Text mode writes as the platform's line ending.
        t.replace(u'\r', u'\n');
        f.write((FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Now()) + u'\n' + t + QStringLiteral("\n\n")).toUtf8());
    }
}

} // namespace

QString TClaGetVersao::Get(int partes) { return GetVersaoTexto(partes); }

// Trata compares this name with "EConvertError" and "EUserCanceled", so an Exception's ClassName
// and a demangled C++ name must both spell the class the same way.
QString TExecptionHandler::ClasseErro(const std::exception& e)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->ClassName();
    return NomeDaClasse(typeid(e));
}

QString TExecptionHandler::TextoRelatorio(const std::exception& e, const TContexto& c)
{
    // Every field is followed by a blank line (two '\r'); the I/O line appears only when
    // LinhaExtra gives text.
    const QString rr = QStringLiteral("\r\r");
    QString t = Titulo + QStringLiteral("  Versão: ") + TClaGetVersao::Get(4) + rr;
    t += QStringLiteral("Formulário: ") + c.Formulario + rr;
    t += QStringLiteral("Controle: ") + c.Controle + rr;
    t += QStringLiteral("Tipo Controle: ") + c.TipoControle + rr;
    t += QStringLiteral("Classe Erro: ") + ClasseErro(e) + rr;
    t += QStringLiteral("Mensagem: ") + MensagemDe(e) + rr;
    t += QStringLiteral("Address : ") + Endereco(e) + rr;
    const QString extra = LinhaExtra(e);
    if (!extra.isEmpty())
        t += extra + rr;
    t += QStringLiteral("Favor encaminhar esta tela para o email do Gestor Estadual") + rr;
    t += QStringLiteral("O email do Gestor Estadual está publicado no portal da Secretaria da Fazenda do seu Estado") + rr;
    t += QStringLiteral("O sistema será encerrado.");
    return t;
}

// The case is chosen in order: a conversion error in a date field shows a short box and the
// program goes on; a user's cancel shows nothing and writes nothing; any other error writes the
// file before showing the box and ends the program.
TExecptionHandler::TDesfecho TExecptionHandler::Trata(const std::exception& e, const TContexto& c)
{
    const QString classe = ClasseErro(e);
    // Upper-casing the control's class makes the match case-insensitive, so a focused "TDateEdit"
    // qualifies; TipoControle is empty when nothing had focus.
    if (classe == QStringLiteral("EConvertError") && c.TipoControle.toUpper() == QStringLiteral("TDATEEDIT")) {
        QString t = Titulo + QStringLiteral("  Versão: ") + TClaGetVersao::Get(4) + QStringLiteral("\r\r") +
                    QStringLiteral("Mensagem: ") + MensagemDe(e);
        const QString extra = LinhaExtra(e);
        if (!extra.isEmpty())
            t += QStringLiteral("\r\r") + extra;
        MsgErro(t);
        return TDesfecho::Continua;
    }
    if (classe == QStringLiteral("EUserCanceled"))
        return TDesfecho::Silencio;
    const QString relatorio = TextoRelatorio(e, c);
    GravaBugReport(relatorio);
    MsgErro(relatorio);
    return TDesfecho::Encerra;
}

void TExecptionHandler::MyAppException(const std::exception& e)
{
    // When the active window has no object name its class name is used instead; with no focused
    // widget both control fields stay empty.
    TContexto c;
    if (QWidget* ativa = QApplication::activeWindow())
        c.Formulario = ativa->objectName().isEmpty() ? QString::fromLatin1(ativa->metaObject()->className())
                                                     : ativa->objectName();
    if (QWidget* foco = QApplication::focusWidget()) {
        c.Controle = foco->objectName();
        c.TipoControle = QString::fromLatin1(foco->metaObject()->className());
    }
    // Only the Encerra outcome closes the windows; exit(1) makes the event loop return 1 once
    // control gets back to it.
    if (Trata(e, c) == TDesfecho::Encerra) {
        QApplication::closeAllWindows();
        QCoreApplication::exit(1);
    }
}

TQuarnApplication::TQuarnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuarnApplication::notify(QObject* receptor, QEvent* evento)
{
    try {
        // A thrown exception is reported and the event then counts as not handled (false);
        // anything that is not a std::exception is wrapped in an Exception so it takes the same
        // path.
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        TExecptionHandler::MyAppException(e);
    } catch (...) {
        TExecptionHandler::MyAppException(Exception(QStringLiteral("Erro desconhecido")));
    }
    return false;
}

void InstalaTratamentoFinal()
{
    // Rethrows the pending exception only to read its text; with no exception pending the text
    // stays "Erro fatal". The box is shown only while an application object exists, and _Exit ends
    // the process without running static destructors or atexit handlers.
    std::set_terminate([] {
        QString texto = QStringLiteral("Erro fatal");
        if (auto atual = std::current_exception()) {
            try {
                std::rethrow_exception(atual);
            } catch (const Exception& e) {
                texto = e.ClassName() + QStringLiteral(": ") + e.Message();
            } catch (const std::exception& e) {
                texto = QString::fromUtf8(e.what());
            } catch (...) {
            }
        }
        GravaBugReport(texto);
        if (qApp)
            MsgErro(texto);
        std::_Exit(1);
    });
}
