/*
 * Runs the monophasic family of a month. Execute builds one TNotasMesM on its stack, adopts into
 * it the lines the ad-valorem runner started reading (ctx.NotasMAntecipadas), and lends it to the
 * readers and generators through ctx.NotasM. Scope guards clear that pointer and ctx.ClaNF on
 * every return. Each member's gate is checked against the month and TemGPN before the member runs.
 */
#include "QNGerarAnexoM.h"

#include "QNGerarA10M.h"
#include "QNGerarA11M.h"
#include "QNGerarA1M.h"
#include "QNGerarA2M.h"
#include "QNGerarA3M.h"
#include "QNGerarA4MA.h"
#include "QNGerarA4MB.h"
#include "QNGerarA5MA.h"
#include "QNGerarA5MB.h"
#include "QNGerarA8M.h"
#include "QNGerarA9M.h"
#include "QNGerarAnexoA.h"
#include "QNClaNF.h"
#include "QNContextoGeracao.h"
#include "QNGetEstM.h"
#include "QNGetMovReg45.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "TClaApiFDB.h"

#include <QScopeGuard>

std::vector<TMembroAnexoM> MembrosAnexoM()
{
    using P = TPortaoAnexoM;
    return {
        {QStringLiteral("Gerar Anexo I-M"), P::Sempre, Gera<TClaGerarA1M>, "1M"},
        {QStringLiteral("Gerar Anexo II-M"), P::Sempre, Gera<TClaGerarA2M>, "2M"},
        {QStringLiteral("Gerar Anexo III-M"), P::Sempre, Gera<TClaGerarA3M>, "3M"},
        {QStringLiteral("Gerar Anexo VIII-M"), P::Sempre,
         [](TContextoGeracao& ctx) {
             // One object runs twice, for "B00" and then "AEA", both under the member's code 8M.
             TClaGerarA8M a8m(ctx);
             a8m.Execute(QStringLiteral("B00"));
             a8m.Execute(QStringLiteral("AEA"));
         },
         "8M"},
        {QStringLiteral("Gerar Anexo IV-M"), P::Sempre, Gera<TClaGerarA4MA>, "4MA"},
        {QStringLiteral("Gerar Anexo IV-M"), P::Sempre, Gera<TClaGerarA4MB>, "4MB"},
        {QStringLiteral("Gerar Anexo V-M"), P::Sempre,
         [](TContextoGeracao& ctx) {
             TClaGerarA5MA a5(ctx);
             for (const char* produto : {"DSL", "GSL", "GSP"})
                 a5.Execute(QLatin1String(produto));
         },
         "5MA"},
        {QStringLiteral("Gerar Anexo V-M"), P::Sempre,
         [](TContextoGeracao& ctx) { TClaGerarA5MB(ctx).Execute(QStringLiteral("AEA")); }, "5MB"},
        {QStringLiteral("Gerar Anexo IX-M"), P::GPN,
         [](TContextoGeracao& ctx) { TClaGerarA9M(ctx).Execute(QStringLiteral("GPN")); }, "9M"},
        {QStringLiteral("Gerar Anexo X-M"), P::Antes052025, Gera<TClaGerarA10M>, "10M"},
        {QStringLiteral("Gerar Anexo X-M"), P::Desde052025, Gera<TClaGerarA10MV2>, "10M"},
        {QString(), P::Sempre, Gera<TClaGerarA11M>, "11M"},
        {QStringLiteral("Gerar Anexo XI-M-AJ"), P::Desde042025, Gera<TClaGerarA11MAJ>, "11MAJ"},
    };
}

TClaGerarAnexoM::TClaGerarAnexoM(std::vector<TMembroAnexoM> membros) : FMembros(std::move(membros)) {}

bool TClaGerarAnexoM::TemGPN(TContextoGeracao& ctx) const
{
    const QString& categoria = ctx.Informante.Categoria;
    if (categoria != QLatin1String("DIS") && categoria != QLatin1String("IMP"))
        return false;
    // Any TB47 row, of any month, passes the gate before the GPN opening stock is looked at.
    // Without a GPN entry in MyReg (index -1), the gate fails.
    if (ctx.Pri.RecordExists(QStringLiteral("TB47")))
        return true;
    const int i = ctx.GerarVar.IndiceMyReg(QStringLiteral("GPN"));
    return i >= 0 && ctx.GerarVar.MyReg[size_t(i)].QtdEI > 0;
}

bool TClaGerarAnexoM::Execute(TContextoGeracao& ctx)
{
    const QString& mes = ctx.GerarVar.MesAno;
    const TLeiturasExecucao leituras(ctx);
    ctx.ClaNF = std::make_unique<TClaNF>(ctx);
    const auto libera = qScopeGuard([&ctx] { ctx.ClaNF.reset(); });
    // The monophasic annexes read registers 45 and 47 only, through the
    // store's cursors: its in-memory registers 40 to 42 are not loaded. The
    // readers and generators walk one copy of the month's lines.
    TNotasMesM notas(ctx);
    // taken by the first reader, under its window; cancelled, the lines are
    // not waited for: the readers below read none
    if (ctx.Cancelado())
        ctx.NotasMAntecipadas.reset();
    else
        notas.Adota(std::move(ctx.NotasMAntecipadas));
    ctx.NotasM = &notas;
    // Declared after notas, this guard runs first on return, so ctx.NotasM is cleared before the
    // object it points to is destroyed.
    const auto solta = qScopeGuard([&ctx] { ctx.NotasM = nullptr; });
    TClaGetMovReg45(ctx).Execute();
    if (!TClaGetEstM(ctx).Execute())
        return false;

    for (const TMembroAnexoM& m : FMembros) {
        if (ctx.Cancelado())
            break;
        // Example: "042025" gives -1, so the first X-M layout runs; "052025" and later months do
        // not give -1, so TClaGerarA10MV2 runs instead.
        const int desde052025 = CompararMesAno(mes, QStringLiteral("052025"));
        switch (m.Portao) {
        case TPortaoAnexoM::Sempre:
        case TPortaoAnexoM::Desde042025: break;
        case TPortaoAnexoM::GPN:
            if (!TemGPN(ctx))
                continue;
            break;
        case TPortaoAnexoM::Antes052025:
            if (desde052025 != -1)
                continue;
            break;
        case TPortaoAnexoM::Desde052025:
            if (desde052025 == -1)
                continue;
            break;
        }
        if (!m.Status.isEmpty())
            ctx.Status(m.Status);
        // The XI-M-AJ text is shown before this test, so for "032025" the line reads "Gerar Anexo
        // XI-M-AJ" although the generator is skipped.
        if (m.Portao == TPortaoAnexoM::Desde042025 && CompararMesAno(mes, QStringLiteral("042025")) == -1)
            continue;
        m.Gera(ctx);
    }
    return true;
}
