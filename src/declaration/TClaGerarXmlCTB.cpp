/*
 * Writes the month's declaration files for the receivers ArrayOfUFDest holds, then builds their
 * archives and enciphers them. Execute opens one read transaction, starts a read-ahead
 * (TLeituraAntecipada) of the instances and own-state month tables in file order, and writes each
 * receiver's text through FOut, deflating it while it is written and flushing it to disk in the
 * background; a confirmed cancel stops reader, deflates and writes together. An instance found in
 * several files is read once and shared as a deflated piece through FAnexosProntos until
 * FAnexosPendentes shows its last file. The texts' deflates end in a TPacoteMes that TomaPacote
 * hands out after a run that generated its files.
 */
#include "TClaGerarXmlCTB.h"

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaGauge.h"
#include "QNCripto.h"
#include "QNMemoria.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNXmlDeclaracao.h"
#include "TClaApiFDB.h"
#include "TDeflateParalelo.h"
#include "TFBQuery.h"
#include "TLeituraAntecipada.h"
#include "TPacoteMes.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

TClaGerarXmlCTB::TClaGerarXmlCTB(const QString& mesAno, TClaApiFDB* banco)
    : FBanco(banco ? banco : ClaCon->FPri),
      FMesAno(mesAno),
      FLeitura(FBanco->GetConnection()),
      FQry(FBanco->GetConnection()),
      FCursor(FBanco->GetConnection())
{
}

TClaGerarXmlCTB::~TClaGerarXmlCTB()
{
    // The read-ahead is stopped before its connections are dropped, then the prepared statements
    // are released.
    FAntecipada.reset();
    FConexoes.reset();
    FCursor.Clear();
    FQry.Clear();
}

void TClaGerarXmlCTB::Antecipa()
{
    // Opens the reading connections to FBanco's database, as many as ConexoesLeitura() gives;
    // Execute calls this when it was not done beforehand and drops them when it ends, so each run
    // opens them anew.
    FConexoes = std::make_unique<TConexoesLeitura>(FBanco->GetConnection()->Database(), ConexoesLeitura());
}

// Moves the package out: a second call, or one after a run that did not generate its files, yields
// null.
std::unique_ptr<TPacoteMes> TClaGerarXmlCTB::TomaPacote() { return std::move(FPacote); }

TResultadoGerarXml TClaGerarXmlCTB::Execute()
{
    Ampulheta(true);
    auto ampulheta = qScopeGuard([] { Ampulheta(false); });
    FPacote.reset();
    const TRecInformante& inf = VarGlobal.Informante;
    int64_t total = 0;
    FAnexosPendentes.clear();
    // FAnexosPendentes counts, per identifier, the non-OC files that hold it: an instance in 3
    // state files starts at 3.
    for (const TRecUFDest& d : ArrayOfUFDest) {
        total += d.TotalAnexo;
        if (d.TotalAnexo > 0 && d.UF != u"OC")
            for (const QString& ID : d.Anexos)
                ++FAnexosPendentes[ID];
    }
    FAnexosProntos.clear();
    // Cleared on every exit, errors included, so the shared texts are not held past the run.
    const auto libera = qScopeGuard([this] {
        FAnexosProntos.clear();
        FAnexosPendentes.clear();
    });

    // The texts first. Each one's archive deflate is made while it is
    // written, by the computations of the tasks kit, and its bytes go to
    // disk in the background. A confirmed Cancelar stops all three at once:
    // the texts of a cancelled run are not kept. The readers' parts, the
    // writer's and the disk's buffers go round among them.
    TBuffersGrandes buffers;
    std::stop_source parada;
    std::vector<std::pair<QString, std::shared_ptr<TDeflateParalelo>>> deflates;
    // Declared before semFundo, so the guard detaches FOut, closing any file open in the
    // background there, before fundo's destructor waits and drops errors.
    TGravacaoEmFundo fundo(parada.get_token(), &buffers);
    FOut.EmFundo(&fundo);
    const auto semFundo = qScopeGuard([this] { FOut.EmFundo(nullptr); });
    bool falhou = false;
    {
        FLeitura.StartTransaction();
        FQry.SetTransaction(&FLeitura);
        FCursor.SetTransaction(&FLeitura);
        // on an exception the transaction is rolled back with nothing written
        const auto solta = qScopeGuard([this] {
            FQry.SetTransaction(nullptr);
            FCursor.SetTransaction(nullptr);
            if (FLeitura.Active())
                FLeitura.Rollback();
        });
        // the instances and the own state's month tables are read ahead, in
        // the order the files take them, while the files are assembled
        if (!FConexoes)
            Antecipa();
        FAntecipada = std::make_unique<TLeituraAntecipada>(*FBanco->GetConnection(), *FConexoes, FMesAno, inf,
                                                           parada.get_token(), &buffers);
        // Guards run in reverse order, so the readers stop and their connections close before
        // solta rolls back on an error.
        const auto fimLeitura = qScopeGuard([this] {
            FAntecipada.reset();
            FConexoes.reset();
        });
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0 || d.UF == u"OC")
                continue;
            for (const QString& ID : d.Anexos)
                FAntecipada->AcrescentaAnexo(ID);
            if (d.UF == inf.UF)
                for (const char* tabela : TabelasDoMes)
                    FAntecipada->AcrescentaTabela(QLatin1String(tabela));
        }
        // The headers are read in the shared transaction before the reader threads start.
        FAntecipada->LeCabecalhos(FBanco->GetConnection(), &FLeitura);
        FAntecipada->Inicia(int(LeitoresAnexos()));
        TClaGauge gauge(total, QStringLiteral("Gerando Arquivo para transmissão ... "), QString());
        // A confirmed cancel raises the stop request seen by the readers, every deflate and the
        // background writes.
        gauge.AoCancelar([&parada] { parada.request_stop(); });
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0)
                continue;
            // Abre has already shown its error box; the other files are still written and the run
            // returns ErroArquivo at the end.
            if (!FOut.Abre(d.FileNameTXT)) {
                falhou = true;
                continue;
            }
            const auto deflate = std::make_shared<TDeflateParalelo>(parada.get_token());
            FOut.Comprime(deflate);
            GravaArquivo(d, gauge);
            // Closed before the cancel check, so even a cancelled file is closed; its deflate is
            // neither concluded nor kept.
            FOut.Fecha();
            if (VarGlobal.IsCancelado)
                break;
            deflate->Conclui();
            deflates.emplace_back(d.FileNameTXT, deflate);
        }
        // Only reads were made, so committing after a cancel loses nothing.
        FLeitura.Commit();
    }
    FOut.EmFundo(nullptr);
    // Waits for every queued write and close; the first write error raises here, after FOut no
    // longer refers to fundo.
    fundo.Espera();
    if (VarGlobal.IsCancelado) {
        // A cancelled run's texts are removed.
        ExcluiArquivosDestinos();
        return TResultadoGerarXml::Cancelado;
    }
    if (falhou)
        return TResultadoGerarXml::ErroArquivo;
    // each deflate stands for its text as written
    auto textos = std::make_unique<TPacoteMes>();
    // Each deflate is stored under the name of the text it was made from.
    for (auto& [arquivo, deflate] : deflates)
        textos->Guarda(arquivo, std::move(deflate));

    // Then the archives, and their encipherment.
    if (!ZipCadaArquivoGerado(textos.get(), &buffers))
        return TResultadoGerarXml::ErroZip;
    if (!CriptografaAnexos())
        return TResultadoGerarXml::ErroCifra;
    // the package keeps the deflates of the files it declares: of the
    // client-operations list, its text
    for (const TRecUFDest& d : ArrayOfUFDest)
        if (d.TotalAnexo > 0 && ArquivoDeclarado(d) != d.FileNameTXT)
            textos->Guarda(d.FileNameTXT, nullptr);
    FPacote = std::move(textos);
    return TResultadoGerarXml::Gerado;
}

void TClaGerarXmlCTB::GravaArquivo(const TRecUFDest& d, TClaGauge& gauge)
{
    const TRecInformante& inf = VarGlobal.Informante;
    // OC's .txt text gets no XML wrapper; every .xml file gets DADOS around its content.
    const bool xml = QFileInfo(d.FileNameTXT).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    if (xml) {
        FOut.Linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        FOut.Linha(QStringLiteral("<DADOS>"));
    }
    if (d.UF == u"OC") {
        for (const QString& ID : d.Anexos) {
            if (VarGlobal.IsCancelado)
                break;
            GravaOperacoesAnexo(ID);
            gauge.Atualiza(1);
        }
    } else {
        FOut.Linha(QStringLiteral("<INFORMANTE>"));
        FOut.Linha(QStringLiteral("  <ROW ") + AtributoXml(QStringLiteral("CNPJ"), inf.CNPJ) +
                   AtributoXml(QStringLiteral("IE"), inf.IE) + AtributoXml(QStringLiteral("UF"), inf.UF) +
                   AtributoXml(QStringLiteral("RAZSOCIAL"), CodificaURL(inf.RazSocial)) +
                   AtributoXml(QStringLiteral("CATEGORIA"), inf.Categoria) +
                   AtributoXml(QStringLiteral("MESANO"), FMesAno) + AtributoXml(QStringLiteral("UFDESTINO"), d.UF) +
                   QStringLiteral("/>"));
        FOut.Linha(QStringLiteral("</INFORMANTE>"));
        FOut.Linha(QStringLiteral("  <ANEXOS>"));
        for (const QString& ID : d.Anexos) {
            if (VarGlobal.IsCancelado)
                break;
            GravaAnexoXml(ID);
            gauge.Atualiza(1);
        }
        FOut.Linha(QStringLiteral("  </ANEXOS>"));
        if (!VarGlobal.IsCancelado)
            GravaGnreXml(d.UF);
        // Only the informant's own state file gets the month tables, after the GNRE rows, as bytes
        // the read-ahead already prepared.
        if (d.UF == inf.UF)
            for (const char* tabela : TabelasDoMes)
                if (!VarGlobal.IsCancelado)
                    FAntecipada->Pega(true, QLatin1String(tabela), [this](const QByteArray& p) { FOut.Bytes(p); });
    }
    if (xml)
        FOut.Linha(QStringLiteral("</DADOS>"));
}

TFBQuery* TClaGerarXmlCTB::CarregaHeaderDoID(const QString& ID)
{
    const TRecInformante& inf = VarGlobal.Informante;
    // Null when no header row matches the instance; its fields are loaded only when one does.
    TFBQuery* q = AbreHeaderDaInstancia(FQry, FMesAno, ID, inf.CNPJ, inf.IE, inf.UF);
    if (q)
        CarregaHeader(*q);
    return q;
}

void TClaGerarXmlCTB::GravaAnexoXml(const QString& ID)
{
    // an instance in several files (annex I goes to every state) is written
    // out once and deflated once; its text is dropped after its last file
    if (const auto pronto = FAnexosProntos.constFind(ID); pronto != FAnexosProntos.constEnd()) {
        FOut.Peca(*pronto);
        if (--FAnexosPendentes[ID] <= 0) {
            // its buffer goes round again once written and deflated
            FAntecipada->Devolve((*pronto)->SoltaTexto());
            FAnexosProntos.remove(ID);
        }
        return;
    }
    // value() gives 0 for an identifier not counted, so such an instance is also streamed straight
    // into the file.
    if (FAnexosPendentes.value(ID) <= 1) {
        // its only file: as it is read
        FAntecipada->Pega(false, ID, [this](const QByteArray& p) { FOut.Bytes(p); });
        FAnexosPendentes.remove(ID);
        return;
    }
    QByteArray texto;
    // When the text cannot be had, nothing is written and the count is left alone, so a later file
    // of the instance tries the read again.
    if (!FAntecipada->Pega(false, ID, texto))
        return;
    --FAnexosPendentes[ID];
    // The piece is deflated once and its deflate shared by every file that holds it.
    const auto peca = std::make_shared<TPecaDeflate>(texto);
    FOut.Peca(peca);
    FAnexosProntos.insert(ID, peca);
}

void TClaGerarXmlCTB::GravaGnreXml(const QString& uf)
{
    TFBCursor& q = FCursor(QStringLiteral("SELECT * FROM TBGNRE WHERE MESANOREF = :MESANO AND UFFAVOR = :UF"));
    q.DefineParams({{QStringLiteral("MESANO"), FMesAno}, {QStringLiteral("UF"), uf}});
    q.Open();
    // With no rows for the state, nothing is written, not even the table's element.
    if (q.Eof())
        q.Close();
    else
        UniQueryToXml(QStringLiteral("TBGNRE"), q, FOut);
}

QStringList ListaMesAnoHeader(TClaApiFDB* banco, const QString& separador, TOrdemMeses ordem)
{
    TFBQuery q((banco ? banco : ClaCon->FPri)->GetConnection());
    q.Open(QStringLiteral("SELECT DISTINCT MESANO FROM TBHEADER"));
    QStringList anoMes;  // yyyymm sorts the periods
    for (q.First(); !q.Eof(); q.Next()) {
        const QString m = Trim(q.Fields(0).AsString());
        // mmyyyy becomes yyyymm, so a plain string sort is chronological.
        anoMes << m.mid(2) + m.left(2);
    }
    q.Close();
    if (ordem == TOrdemMeses::RecentesPrimeiro)
        std::sort(anoMes.begin(), anoMes.end(), std::greater<>());
    else
        std::sort(anoMes.begin(), anoMes.end());
    QStringList r;
    for (const QString& p : anoMes)
        r << p.right(2) + separador + p.left(p.size() - 2);
    return r;
}

