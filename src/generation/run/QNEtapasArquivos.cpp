#include "QNEtapasArquivos.h"

#include "QNContextoGeracao.h"
#include "QNGerarVar.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaEncherCTB.h"
#include "TClaGerarXmlCTB.h"
#include "TPacoteMes.h"
#include "TRecibo.h"

namespace {

// A step that raised (a full disk, a file or database error, also on the
// readers' stages) ends the run with a box and false; the month's files it
// left half made are removed.
template <class F>
bool SemExcecao(F passo)
{
    QString erro;
    try {
        return passo();
    } catch (const Exception& e) {
        erro = e.Message();
    } catch (const std::exception& e) {
        erro = QString::fromLocal8Bit(e.what());
    }
    ExcluiArquivosDestinos();
    MsgErro(QStringLiteral("Os anexos foram gravados, mas os arquivos da declaração não puderam ser criados.\r\r") +
            erro + QStringLiteral("\r\rGere os anexos deste mês novamente antes de transmiti-los."));
    return false;
}

}  // namespace

bool TEtapasArquivosCTB::GeraArquivos(TContextoGeracao& ctx)
{
    return SemExcecao([&ctx] {
        const QString mes = ctx.GerarVar.MesAno;
        // what a run stopped in this step left behind goes first
        ExcluiSobrasArquivos();
        // the readers attach while the receivers are filled
        TClaGerarXmlCTB xml(mes, &ctx.Pri);
        xml.Antecipa();
        TClaEncherCTB encher(&ctx.Pri);
        encher.Execute(mes);
        const bool gerado = xml.Execute() == TResultadoGerarXml::Gerado;
        ctx.Pacote = xml.TomaPacote();
        return gerado;
    });
}

bool TEtapasArquivosCTB::GerarRecibo(TContextoGeracao& ctx)
{
    return SemExcecao(
        [&ctx] { return ::GerarRecibo(ctx.Pri, ctx.GerarVar.MesAno, ctx.Informante, ctx.Pacote.get()); });
}

bool TEtapasArquivosCTB::ZipArquivosGerados(TContextoGeracao& ctx)
{
    const bool ok = ::ZipArquivosGerados(ctx.GerarVar.MesAno, ctx.Pacote.get());
    ctx.Pacote.reset();
    return ok;
}

void TEtapasArquivosCTB::AvisarVariacaoEstoque(TContextoGeracao& ctx) { ::AvisarVariacaoEstoque(ctx.GerarVar); }

void AvisarVariacaoEstoque(const TGerarVar& gerarVar)
{
    for (const TMyReg& r : gerarVar.MyReg) {
        const double base = r.QtdEI + (r.Produto == QLatin1String("GSL") ? r.QtdATotEnt : r.QtdTotEnt);
        if (!(base > 0))
            continue;
        if (r.QtdPerda > 0 && r.QtdPerda / base * 100 > 0.6)
            MsgInformacao(QStringLiteral("Atenção: Variação de Estoque Perda superior a 0,6%\r\r"
                                         "do estoque disponível no período"));
        if (r.QtdGanho > 0 && r.QtdGanho / base * 100 > 0.6)
            MsgInformacao(QStringLiteral("Atenção: Variação de Estoque Ganho superior a 0,6%\r\r"
                                         "do estoque disponível no período"));
    }
}
