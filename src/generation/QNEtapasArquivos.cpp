/*
 * Runs the file steps of a run, each wrapped by SemExcecao. SemExcecao turns any exception into a
 * message box, removes the month's files, and returns false. GeraArquivos starts the XML writer
 * before the receivers are filled. GerarRecibo sums the month's header rows per receiver and annex
 * code into the receipt. AvisarVariacaoEstoque warns about large stock losses and gains.
 */
#include "QNEtapasArquivos.h"

#include "QNContextoGeracao.h"
#include "QNGerarVar.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TClaGerarXmlCTB.h"
#include "TRecibo.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

namespace {

// A step that raised (a full disk, a file or database error, also on the
// writer threads) ends the run with a box and false; the month's files it
// left half made are removed.
template <class F>
bool SemExcecao(F passo)
{
    QString erro;
    try {
        // A step that returns normally passes its own answer through unchanged; only the exception
        // paths fall through to the cleanup below.
        return passo();
    } catch (const Exception& e) {
        erro = e.Message();
    } catch (const std::exception& e) {
        erro = QString::fromLocal8Bit(e.what());
    }
    // Every file name recorded for any receiver is removed, not only the files of the failing
    // step.
    for (const TRecUFDest& d : ArrayOfUFDest)
        for (const QString* nome : {&d.FileNameTXT, &d.FileNameZIP, &d.FileNamePGP})
            if (!nome->isEmpty())
                QFile::remove(*nome);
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
        // Antecipa must come before encher.Execute: the writer attaches while the receivers are
        // being filled.
        xml.Antecipa();
        TClaEncherCTB encher(&ctx.Pri);
        encher.Execute(mes);
        // Only a Gerado result counts as success; any other result returns false without running
        // the cleanup in SemExcecao.
        return xml.Execute() == TResultadoGerarXml::Gerado;
    });
}

bool TEtapasArquivosCTB::GerarRecibo(TContextoGeracao& ctx)
{
    return SemExcecao([&ctx] { return ::GerarRecibo(ctx.Pri, ctx.GerarVar.MesAno, ctx.Informante); });
}

bool TEtapasArquivosCTB::ZipArquivosGerados(TContextoGeracao& ctx) { return ::ZipArquivosGerados(ctx.GerarVar.MesAno); }

void TEtapasArquivosCTB::AvisarVariacaoEstoque(TContextoGeracao& ctx) { ::AvisarVariacaoEstoque(ctx.GerarVar); }

bool GerarRecibo(TClaApiFDB& banco, const QString& mesAno, const TRecInformante& informante)
{
    Ampulheta(true);
    // The guard turns the hourglass off on every exit, including exceptions raised by the database
    // or file calls.
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    const QString arquivo = GetNomeArquivoRecibo(mesAno);

    // annex code of each identifier of the month, by its number
    QHash<int, QString> codigos;
    int total = 0;
    {
        TFBCursor q(banco.GetConnection());
        q.Open(QStringLiteral("SELECT ID, ANEXO FROM TBHEADER WHERE MESANO = :MESANO"),
               {{QStringLiteral("MESANO"), mesAno}});
        for (; !q.Eof(); q.Next()) {
            bool ok = false;
            const int n = Trim(q.Fields(0).AsString()).toInt(&ok);
            if (ok)
                codigos[n] = Trim(q.Fields(1).AsString());
            // Every header row counts toward the total, including a row whose ID is not a number
            // and so gets no code.
            ++total;
        }
        q.Close();
    }

    TRecibo recibo;
    for (int i = 0; i < QtdDestinos; ++i) {
        TRecUFDest& d = ArrayOfUFDest[size_t(i)];
        // Receivers with no annexes get no CRC, size, counters or receipt line.
        if (d.TotalAnexo < 1)
            continue;
        // For a package whose name starts with OC, the declared file is the text file and not the
        // enciphered one.
        const bool oc = QFileInfo(d.FileNamePGP).fileName().startsWith(QStringLiteral("OC"));
        const QString declarado = oc ? d.FileNameTXT : d.FileNamePGP;
        // from the deflate made for the package while the file was written
        uint32_t crc = 0;
        int64_t tamanho = 0;
        // The CRC and size are reused from the deflate pass when available; otherwise they are
        // computed by reading the file again.
        if (CrcDeflateArquivo(declarado, crc, tamanho)) {
            d.SCRC32 = TextoCRC(crc);
            d.nSize = tamanho;
        } else {
            d.SCRC32 = GetCRCArquivo(declarado);
            d.nSize = GetTamanhoArquivo(declarado);
        }
        // The counters are reset first, so a second run does not add to the previous counts.
        for (int32_t TRecUFDest::*contador : ContadoresRecibo)
            d.*contador = 0;
        for (const QString& ID : d.Anexos) {
            bool ok = false;
            const int n = Trim(ID).toInt(&ok);
            if (!ok)
                continue;
            const QString codigo = codigos.value(n);
            // Each identifier increments the counter whose code in CodigosRecibo equals its annex
            // code.
            for (int c = 0; c < QtdCodigosRecibo; ++c)
                if (codigo == QLatin1String(CodigosRecibo[size_t(c)]))
                    ++(d.*ContadoresRecibo[size_t(c)]);
        }
        recibo.DADOS[size_t(i)] = LinhaDadosRecibo(d);
    }

    recibo.MESANO = mesAno;
    recibo.TOTALANEXO = total;
    recibo.CNPJ = informante.CNPJ;
    recibo.IE = informante.IE;
    recibo.RAZSOCIAL = informante.RazSocial;
    recibo.ENDERECO = informante.Endereco;
    recibo.BAIRRO = informante.Bairro;
    recibo.MUNICIPIO = informante.Municipio;
    recibo.UF = informante.UF;
    recibo.CEP = informante.CEP;
    recibo.FONE = informante.Fone;
    recibo.CATEGORIA = informante.Categoria;
    recibo.CONTATO = informante.Contato;
    recibo.DTTRANS = EncodeDate(1900, 1, 1);
    recibo.VERSAO = GetVersaoTexto(3);
    SalvarReciboDat(recibo, arquivo);
    return true;
}

void AvisarVariacaoEstoque(const TGerarVar& gerarVar)
{
    for (const TMyReg& r : gerarVar.MyReg) {
        // Example: opening stock 1000 plus entries 9000 gives a base of 10000; a loss of 61 is
        // 0.61%, which is above 0.6, so a box appears.
        const double base = r.QtdEI + (r.Produto == QLatin1String("GSL") ? r.QtdATotEnt : r.QtdTotEnt);
        // A base of zero or less is skipped, which also avoids dividing by it.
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
