// A whole month at scale: the movement file of a distributor of MG (see
// GravaMes in MovimentoBench.h) is imported by the program's import, then
// the month is generated as from the menu, with the server steps scripted
// (the month's client operations written, no network): both runners, the
// copy into the informant's database and the declaration files.
//
// Prints, for each size: the import time, the generation time by step (the
// runners' readers and each annex, the copy, the files), the rows written,
// the peak memory and the ratio generation / import. With several rounds
// each size runs on fresh databases that many times, the sizes alternated,
// and the medians are printed.
//
// Usage: bench_geracao_mes [lines40[,lines40...]] [rounds]
//        (default 10000,100000,400000 and 1 round)

#include "GeracaoBench.h"
#include "MovimentoBench.h"
#include "QNClaAtuBase.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNEtapasArquivos.h"
#include "QNEtapasGeracao.h"
#include "QNGeracao.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNImpCTB.h"
#include "QNInteracao.h"
#include "QNReportBase.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TClaStru.h"
#include "TFBConexao.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The figures of one round of one size.
struct TRodada {
    double Importacao = 0;
    double Servidor = 0;      // scripted steps, the product matrix
    double Executor[2] = {};  // A, M: readers and annexes
    std::map<QString, double> Anexos;
    double Copia = 0;
    double Arquivos = 0;  // destination table, declaration files, receipt, archive
    double Geracao = 0;   // from the start of the run to its end
    qint64 Linhas = 0;    // annex rows of the month in the informant's database
    QByteArray Resumo;    // SHA-1 of the declaration texts
    double TempoResumo = 0;  // taken off the generation time
    double CopiaHistorico = -1;  // the copy again over BENCH_HISTORICO earlier months; untimed in the run
    long PicoImportacao = 0, PicoGeracao = 0;
};

// A family's runner timed; each annex of its members timed by its status text.
class TExecutorBench : public IExecutorAnexos {
public:
    TExecutorBench(std::unique_ptr<IExecutorAnexos> executor, double& tempo) : FExecutor(std::move(executor)), FTempo(tempo)
    {
    }
    bool Execute(TContextoGeracao& ctx) override
    {
        QElapsedTimer t;
        t.start();
        const bool r = FExecutor->Execute(ctx);
        FTempo += Segundos(t);
        Fim.start();
        return r;
    }
    QElapsedTimer Fim;  // started when the runner ends

private:
    std::unique_ptr<IExecutorAnexos> FExecutor;
    double& FTempo;
};

template <class TMembro>
std::vector<TMembro> Cronometrados(std::vector<TMembro> membros, std::map<QString, double>& tempos, const char* familia)
{
    for (size_t i = 0; i < membros.size(); ++i) {
        TMembro& m = membros[i];
        if (!m.Gera)
            continue;
        // a member without a status text is named by its place in the table
        const QString nome = QLatin1String(familia)
                             + (m.Status.isEmpty() ? QStringLiteral("membro %1").arg(i + 1) : m.Status.mid(6));
        m.Gera = [gera = m.Gera, nome, &tempos](TContextoGeracao& ctx) {
            QElapsedTimer t;
            t.start();
            gera(ctx);
            tempos[nome] += Segundos(t);
        };
    }
    return membros;
}

class TArquivosBench : public TEtapasArquivosCTB {
public:
    TArquivosBench(TRodada& r, const std::vector<TExecutorBench*>& executores) : FRodada(r), FExecutores(executores) {}
    bool GeraArquivos(TContextoGeracao& ctx) override
    {
        // the copy ran between the last runner and this step
        qint64 menor = -1;
        for (TExecutorBench* e : FExecutores)
            if (e->Fim.isValid() && (menor < 0 || e->Fim.nsecsElapsed() < menor))
                menor = e->Fim.nsecsElapsed();
        FRodada.Copia = menor < 0 ? 0 : double(menor) / 1e9;
        CopiaComHistorico(ctx);
        const bool r = Cronometra([&] { return TEtapasArquivosCTB::GeraArquivos(ctx); });
        // the declaration texts, untimed: the same month must give the same bytes
        QElapsedTimer t;
        t.start();
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const TRecUFDest& d : ArrayOfUFDest) {
            QFile f(d.FileNameTXT);
            if (d.TotalAnexo > 0 && f.open(QIODevice::ReadOnly))
                h.addData(&f);
        }
        FRodada.Resumo = h.result().toHex().left(16);
        FRodada.TempoResumo += Segundos(t);
        return r;
    }
    bool GerarRecibo(TContextoGeracao& ctx) override
    {
        return Cronometra([&] { return TEtapasArquivosCTB::GerarRecibo(ctx); });
    }
    bool ZipArquivosGerados(TContextoGeracao& ctx) override
    {
        return Cronometra([&] { return TEtapasArquivosCTB::ZipArquivosGerados(ctx); });
    }

private:
    // With BENCH_HISTORICO=N the informant gets N more months (the run's rows
    // under other MESANO values) and the run is copied again over them.
    void CopiaComHistorico(TContextoGeracao& ctx)
    {
        const int meses = qEnvironmentVariableIntValue("BENCH_HISTORICO");
        if (meses <= 0)
            return;
        QElapsedTimer total, t;
        total.start();
        t.start();
        for (const char* tabela : ArrayOfTabAnexo) {
            TClaStru stru;
            stru.SetEstruTo(QLatin1String(tabela));
            QStringList cols;
            for (const TRecStru& c : stru.Data())
                cols << c.Nome;
            for (int k = 1; k <= meses; ++k) {
                QStringList sel = cols;
                sel.replace(cols.indexOf(QStringLiteral("MESANO")), QStringLiteral("'%1%2'").arg(k % 12 + 1, 2, 10, QChar(u'0')).arg(2022 - k / 12));
                if (!ctx.Pri.RunSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE MESANO = :M")
                                   .arg(QLatin1String(tabela), cols.join(u','), sel.join(u',')),
                               {{QStringLiteral("M"), ctx.GerarVar.MesAno}}))
                    throw Exception(QStringLiteral("histórico não gravado"));
            }
        }
        std::fprintf(stderr, "histórico de %d meses gravado em %.2fs\n", meses, Segundos(t));
        t.restart();
        TClaAtuBase atualiza(ctx.Pri, ctx.Temp);
        if (!atualiza.Execute(ctx.GerarVar.MesAno))
            throw Exception(QStringLiteral("cópia com histórico falhou"));
        FRodada.CopiaHistorico = Segundos(t);
        FRodada.TempoResumo += Segundos(total);
    }
    template <class F>
    bool Cronometra(F f)
    {
        QElapsedTimer t;
        t.start();
        const bool r = f();
        FRodada.Arquivos += Segundos(t);
        return r;
    }
    TRodada& FRodada;
    std::vector<TExecutorBench*> FExecutores;
};

void Copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw Exception(QStringLiteral("não foi possível copiar ") + de);
}

// The model databases of a size: an informant database with the month
// imported is made in each round (the import is timed), from these.
struct TModelosBench {
    QString Inf, Gst, Arquivo;
};

TRodada Rodada(const QString& raiz, const TModelosBench& modelos, const TMesBench& m)
{
    TRodada r;
    TClaApiFDB& pri = *ClaCon->FPri;
    TClaApiFDB& gst = *ClaCon->FGST;
    pri.Close();
    gst.Close();
    Copia(modelos.Inf, raiz + QStringLiteral("inf.fdb"));
    Copia(modelos.Gst, raiz + QStringLiteral("gst.fdb"));
    if (!pri.ConectaBanco(raiz + QStringLiteral("inf.fdb")) || !gst.ConectaBanco(raiz + QStringLiteral("gst.fdb")))
        throw Exception(QStringLiteral("bancos da rodada não conectados"));
    const TRecInformante inf = InformanteBench();
    VarGlobal.Informante = inf;

    TParamImportacao pi;
    pi.Banco = &pri;
    pi.BancoTab = &gst;
    pi.Informante = inf;
    pi.Arquivo = modelos.Arquivo;
    pi.MostraRelatorio = [](TMyReport& rel) { rel.ExecutePreview(); };
    QElapsedTimer t;
    t.start();
    {
        TImportacaoCTB imp(pi);
        const TResultadoImp ri = imp.Executa();
        if (ri != TResultadoImp::Gravado)
            throw Exception(QStringLiteral("importação não gravada: %1").arg(int(ri)));
    }
    r.Importacao = Segundos(t);
    r.PicoImportacao = PicoMB();

    TParamGeracao pg;
    pg.Banco = &pri;
    pg.BancoTemp = ClaCon->FTemp;
    pg.BancoTab = &gst;
    pg.Informante = inf;
    pg.MesAno = m.MesAno;
    pg.ArquivoTemp = raiz + QStringLiteral("temp.fdb");
    pg.Etapas.Servidor = std::make_shared<TServidorBench>();
    auto a = std::make_shared<TExecutorBench>(
        std::make_unique<TClaGerarAnexoA>(Cronometrados(MembrosAnexoA(), r.Anexos, "A ")), r.Executor[0]);
    auto mm = std::make_shared<TExecutorBench>(
        std::make_unique<TClaGerarAnexoM>(Cronometrados(MembrosAnexoM(), r.Anexos, "M ")), r.Executor[1]);
    pg.Etapas.AnexosA = a;
    pg.Etapas.AnexosM = mm;
    pg.Etapas.Arquivos = std::make_shared<TArquivosBench>(r, std::vector<TExecutorBench*> {a.get(), mm.get()});
    t.restart();
    TGeracaoAnexos geracao(pg);
    const TResultadoGeracao rg = geracao.Executa();
    r.Geracao = Segundos(t) - r.TempoResumo;
    r.PicoGeracao = PicoMB();
    if (rg != TResultadoGeracao::Gerado)
        throw Exception(QStringLiteral("geração não concluída: %1").arg(int(rg)));
    r.Servidor = r.Geracao - r.Executor[0] - r.Executor[1] - r.Copia - r.Arquivos;

    for (const char* tabela : ArrayOfTabAnexo) {
        TFBQuery q(pri.GetConnection());
        q.Open(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE MESANO = :M"),
               {{QStringLiteral("M"), m.MesAno}});
        r.Linhas += q.Fields(0).AsInteger();
        q.Close();
    }
    return r;
}

TModelosBench Modelos(const QString& pasta, const TMesBench& m)
{
    TModelosBench md {pasta + QStringLiteral("inf.fdb"), pasta + QStringLiteral("gst.fdb"),
                      pasta + QStringLiteral("movimento.txt")};
    if (!CriaBancoCTB(md.Inf) || !CriaBancoGST(md.Gst))
        throw Exception(QStringLiteral("bancos modelo não criados"));
    TClaApiFDB gst, inf;
    if (!gst.ConectaBanco(md.Gst) || !inf.ConectaBanco(md.Inf))
        throw Exception(QStringLiteral("bancos modelo não conectados"));
    ReferenciasMes(gst);
    inf.RunSql(QStringLiteral("INSERT INTO TBIE (IEMG, IESP) VALUES (:MG, :SP)"),
               {{QStringLiteral("MG"), IEInf}, {QStringLiteral("SP"), QString::fromLatin1(IESP)}});
    GravaMes(md.Arquivo, m, gst);
    return md;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Imprime(const TMesBench& m, const std::vector<TRodada>& rodadas, const QString& arquivo)
{
    auto med = [&rodadas](auto campo) {
        std::vector<double> v;
        for (const TRodada& r : rodadas)
            v.push_back(campo(r));
        return Mediana(v);
    };
    std::printf("\n== %d linhas do registro 40, %d do 45, %d do 47; %d fornecedores, %d clientes; arquivo %.1f MB "
                "(%zu rodada%s, medianas)\n",
                m.Linhas40, m.Linhas45(), m.Linhas47(), m.Fornecedores(), m.Clientes,
                double(QFileInfo(arquivo).size()) / 1048576.0, rodadas.size(), rodadas.size() > 1 ? "s" : "");
    const double imp = med([](const TRodada& r) { return r.Importacao; });
    const double ger = med([](const TRodada& r) { return r.Geracao; });
    std::printf("%-40s %8.2fs\n", "importação", imp);
    std::printf("%-40s %8.2fs\n", "geração do mês (do início ao fim)", ger);
    std::printf("  %-38s %8.2fs\n", "servidor (roteiro), matriz, banco temp.", med([](const TRodada& r) { return r.Servidor; }));
    for (int f = 0; f < 2; ++f) {
        const char* prefixo = f == 0 ? "A " : "M ";
        std::printf("  %-38s %8.2fs\n", f == 0 ? "executor ad valorem" : "executor monofásico",
                    med([f](const TRodada& r) { return r.Executor[f]; }));
        double anexos = 0;
        for (const auto& [nome, s] : rodadas.front().Anexos) {
            if (!nome.startsWith(QLatin1String(prefixo)))
                continue;
            const double v = med([&nome](const TRodada& r) { return r.Anexos.count(nome) ? r.Anexos.at(nome) : 0.0; });
            anexos += v;
            std::printf("    %-36s %8.2fs\n", qPrintable(nome.mid(2)), v);
        }
        std::printf("    %-36s %8.2fs\n", "leitores (notas, registros, estoques)",
                    med([f](const TRodada& r) { return r.Executor[f]; }) - anexos);
    }
    std::printf("  %-38s %8.2fs\n", "cópia para o banco do informante", med([](const TRodada& r) { return r.Copia; }));
    if (rodadas.front().CopiaHistorico >= 0)
        std::printf("  %-38s %8.2fs\n", "cópia de novo, com histórico", med([](const TRodada& r) { return r.CopiaHistorico; }));
    std::printf("  %-38s %8.2fs\n", "arquivos da declaração", med([](const TRodada& r) { return r.Arquivos; }));
    std::printf("%-40s %9lld\n", "linhas gravadas nos anexos", rodadas.front().Linhas);
    std::printf("%-40s %s\n", "SHA-1 dos textos da declaração", rodadas.front().Resumo.constData());
    std::printf("%-40s %6ld MB (importação: %ld MB)\n", "pico de memória",
                long(med([](const TRodada& r) { return double(r.PicoGeracao); })),
                long(med([](const TRodada& r) { return double(r.PicoImportacao); })));
    std::printf("%-40s %9.2f\n", "geração / importação", ger / imp);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    std::vector<int> tamanhos;
    for (const QString& s : QString::fromLocal8Bit(argc > 1 ? argv[1] : "10000,100000,400000").split(u','))
        tamanhos.push_back(s.toInt());
    const int rodadas = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;

    QTemporaryDir pasta;
    TInteracaoBench interacao;
    DefineExecutorPreview([](const TPedidoPreview& p) {
        QFile f(p.Arquivo);
        if (f.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", f.readAll().left(4000).constData());
    });
    try {
        const QString raiz = pasta.path() + u'/';
        const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../root/");
        QDir().mkpath(raiz + QStringLiteral("Bin"));
        QDir().mkpath(raiz + QStringLiteral("Tabelas"));
        Copia(programa + QStringLiteral("Bin/quarn-ctb.ini"), raiz + QStringLiteral("Bin/quarn-ctb.ini"));
        Copia(programa + QStringLiteral("Tabelas/TABCFOP.TXT"), raiz + QStringLiteral("Tabelas/TABCFOP.TXT"));
        TClaPath::DefinePastaPrograma(raiz + QStringLiteral("Bin/"));
        TClaConfig::DefineArquivo(raiz + QStringLiteral("Bin/quarn-ctb.ini"));
        TFBMotor::DefinePasta(raiz + QStringLiteral("firebird"));
        InicializaQNClaCon();

        std::vector<TMesBench> meses;
        std::vector<TModelosBench> modelos;
        for (int n : tamanhos) {
            TMesBench m;
            m.Linhas40 = n;
            const QString p = raiz + QStringLiteral("modelo%1/").arg(n);
            QDir().mkpath(p);
            meses.push_back(m);
            modelos.push_back(Modelos(p, m));
        }
        std::vector<std::vector<TRodada>> resultados(meses.size());
        for (int rodada = 0; rodada < rodadas; ++rodada) {
            // the sizes alternate, each round in the other order
            for (size_t k = 0; k < meses.size(); ++k) {
                const size_t i = rodada % 2 == 0 ? k : meses.size() - 1 - k;
                resultados[i].push_back(Rodada(raiz, modelos[i], meses[i]));
                std::fprintf(stderr, "rodada %d, %d linhas: importação %.2fs, geração %.2fs\n", rodada + 1,
                             meses[i].Linhas40, resultados[i].back().Importacao, resultados[i].back().Geracao);
            }
        }
        for (size_t i = 0; i < meses.size(); ++i)
            Imprime(meses[i], resultados[i], modelos[i].Arquivo);
        if (meses.size() > 1) {
            std::printf("\n");
            for (size_t i = 1; i < meses.size(); ++i) {
                std::vector<double> a, b;
                for (const TRodada& r : resultados[i - 1])
                    a.push_back(r.Geracao);
                for (const TRodada& r : resultados[i])
                    b.push_back(r.Geracao);
                std::printf("geração %d / %d linhas: %.2f\n", meses[i].Linhas40, meses[i - 1].Linhas40,
                            Mediana(b) / Mediana(a));
            }
        }
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
        ClaCon->FTemp->Close();
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    FinalizaQNClaCon();
    TFBMotor::Finaliza();
    return 0;
}
