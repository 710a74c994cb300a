/*
 * Chooses, from an annex code and the period in VarGlobal.Header, the view class that shows that
 * annex, and runs it. ViewDe scans the Views table in order and returns the first row whose code
 * matches and whose period limits admit the header period. NomeView reports that row's class name.
 * Executa runs the row's function and turns a std::exception into text, and Execute adds the error
 * box on top. The header must be filled before any call, because both the period choice and the
 * views read it.
 */
#include "QNClaViewAnexo.h"

#include "QNClaViewA0.h"
#include "QNClaViewA1.h"
#include "QNClaViewA2.h"
#include "QNClaViewA3.h"
#include "QNClaViewA4.h"
#include "QNClaViewA5.h"
#include "QNClaViewA6.h"
#include "QNClaViewA7.h"
#include "QNClaViewA8.h"
#include "QNClaViewA9.h"
#include "QNClaViewA10.h"
#include "QNClaViewA11.h"
#include "QNClaViewA12.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"

#include "QNClaViewA10M.h"
#include "QNClaViewA11M.h"
#include "QNClaViewA1M.h"
#include "QNClaViewA2M.h"
#include "QNClaViewA3M.h"
#include "QNClaViewA4MA.h"
#include "QNClaViewA4MB.h"
#include "QNClaViewA5MA.h"
#include "QNClaViewA5MB.h"
#include "QNClaViewA6M.h"
#include "QNClaViewA7M.h"
#include "QNClaViewA8M.h"
#include "QNClaViewA9M.h"

namespace {

// The view lives on the stack, so it is destroyed as soon as Execute returns or throws.
template <typename TView>
void Roda()
{
    TView view;
    view.Execute();
}

// One row per code (and period) in the order of comparison. Periods: a row
// with Antes takes the header periods before it, a row with APartir the
// periods from it on. A view of this build runs through &Roda<its class>.
struct TDefView {
    const char* Codigo;
    const char* Classe;
    void (*Executa)();  // null: the view is not part of this build
    const char* Antes = nullptr;
    const char* APartir = nullptr;
};

// Order matters because ViewDe takes the first match. For codes 3, 8 and 10M, one period is the
// Antes of one row and the APartir of the next, so the two rows meet without gap or overlap. Codes
// 4M and 5M run the same classes as 4MA and 5MA.
const TDefView Views[] = {
    {"0", "TClaViewA0", &Roda<TClaViewA0>},
    {"1", "TClaViewA1", &Roda<TClaViewA1>},
    {"2", "TClaViewA2", &Roda<TClaViewA2>},
    {"3", "TClaViewA3Ver1", &Roda<TClaViewA3Ver1>, "082016"},
    {"3", "TClaViewA3Ver2", &Roda<TClaViewA3Ver2>, nullptr, "082016"},
    {"4", "TClaViewA4", &Roda<TClaViewA4>},
    {"5", "TClaViewA5", &Roda<TClaViewA5>},
    {"6", "TClaViewA6", &Roda<TClaViewA6>},
    {"7", "TClaViewA7", &Roda<TClaViewA7>},
    {"8", "TClaViewA8Ver1", &Roda<TClaViewA8Ver1>, "082016"},
    {"8", "TClaViewA8Ver2", &Roda<TClaViewA8Ver2>, nullptr, "082016"},
    {"9", "TClaViewA9", &Roda<TClaViewA9>},
    {"10", "TClaViewA10", &Roda<TClaViewA10>},
    {"11", "TClaViewA11", &Roda<TClaViewA11>},
    {"12", "TClaViewA12", &Roda<TClaViewA12>},
    {"9A", "TClaViewA9A", &Roda<TClaViewA9A>},
    {"10A", "TClaViewA10A", &Roda<TClaViewA10A>},
    {"11A", "TClaViewA11A", &Roda<TClaViewA11A>},
    {"1M", "TClaViewA1M", &Roda<TClaViewA1M>},
    {"2M", "TClaViewA2M", &Roda<TClaViewA2M>},
    {"3M", "TClaViewA3M", &Roda<TClaViewA3M>},
    {"4M", "TClaViewA4MA", &Roda<TClaViewA4MA>},
    {"4MA", "TClaViewA4MA", &Roda<TClaViewA4MA>},
    {"4MB", "TClaViewA4MB", &Roda<TClaViewA4MB>},
    {"5M", "TClaViewA5MA", &Roda<TClaViewA5MA>},
    {"5MA", "TClaViewA5MA", &Roda<TClaViewA5MA>},
    {"5MB", "TClaViewA5MB", &Roda<TClaViewA5MB>},
    {"6M", "TClaViewA6M", &Roda<TClaViewA6M>},
    {"7M", "TClaViewA7M", &Roda<TClaViewA7M>},
    {"8M", "TClaViewA8M", &Roda<TClaViewA8M>},
    {"9M", "TClaViewA9M", &Roda<TClaViewA9M>},
    {"10M", "TClaViewA10M", &Roda<TClaViewA10M>, "032025"},
    {"10M", "TClaViewA10MV2", &Roda<TClaViewA10MV2>, nullptr, "032025"},
    {"11M", "TClaViewA11M", &Roda<TClaViewA11M>},
    {"11MAJ", "TClaViewA11MAJ", &Roda<TClaViewA11MAJ>},
};

const TDefView* ViewDe(const QString& codigo)
{
    for (const TDefView& v : Views) {
        if (codigo != QLatin1String(v.Codigo))
            continue;
        const QString& mesAno = VarGlobal.Header.MesAno;
        // The row is kept only when the header period compares as -1, that is before Antes. Header
        // 072016 against 082016 takes TClaViewA3Ver1, while 082016 itself skips it.
        if (v.Antes && CompararMesAno(mesAno, QLatin1String(v.Antes)) != -1)
            continue;
        // The row is dropped only when the header period is before APartir, so the limit itself
        // belongs here: 082016 takes TClaViewA3Ver2.
        if (v.APartir && CompararMesAno(mesAno, QLatin1String(v.APartir)) == -1)
            continue;
        return &v;
    }
    return nullptr;
}

// Uses the Message of an Exception, and otherwise the what() text decoded with the local 8-bit
// codec.
QString TextoErro(const std::exception& e)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

QString TClaViewAnexo::NomeView(const QString& aAnexo)
{
    const TDefView* v = ViewDe(aAnexo);
    return v ? QString::fromLatin1(v->Classe) : QString();
}

TClaViewAnexo::TResultado TClaViewAnexo::Executa(const QString& aAnexo, QString& erro)
{
    // Cleared first, so a string reused by the caller carries no earlier failure text after
    // SemView or Executada.
    erro.clear();
    try {
        // ViewDe is inside the try, so a period comparison that throws a std::exception also ends
        // as Falhou with its text.
        const TDefView* v = ViewDe(aAnexo);
        if (!v || !v->Executa)
            return TResultado::SemView;
        v->Executa();
        return TResultado::Executada;
    } catch (const std::exception& e) {
        erro = TextoErro(e);
    }
    return TResultado::Falhou;
}

bool TClaViewAnexo::Execute(const QString& aAnexo)
{
    QString erro;
    // Only Falhou opens the box, and SemView stays silent.
    if (Executa(aAnexo, erro) == TResultado::Falhou)
        MsgErro(QStringLiteral("Não foi possível mostrar o Anexo ") + aAnexo + QStringLiteral(" ID ") +
                VarGlobal.Header.ID + QStringLiteral(":\r\r") + erro);
    return false;
}
