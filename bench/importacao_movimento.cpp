// Import of a movement file of 200,000 invoice lines (record 40) with 2,000
// clients and suppliers (record 20), the invoices also naming 1,000 clients
// stored before: the critique, the consistency checks and
// the save into an informant database whose invoice table carries 10 indexes.
// The same invoice rows are then bulk inserted through the data-access layer
// (one prepared INSERT, transactions of 50,001 rows, indexes off and on) into
// a second database of the same schema, as the reference. A second import of
// the same file shows the replacement of stored lines (key index and deletes).
//
// Then the import (critique and save, and a second import of the same file)
// is compared with the floor program bench_piso_importacao, the two
// alternated over some rounds, each on fresh databases: the median ratio and
// its range.
//
// Usage: bench_importacao_movimento [lines] [rounds]

#include "MovimentoBench.h"
#include "QNAnsi.h"
#include "QNClaPath.h"
#include "QNImpCTB.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <sys/resource.h>

namespace {

// CPU seconds (user and system) of this process or of its finished children.
double CPU(int quem)
{
    // getrusage with RUSAGE_SELF covers this process; with RUSAGE_CHILDREN it covers only children
    // already waited for, so a child's time shows up only after waitForFinished returns.
    rusage u {};
    getrusage(quem, &u);
    // Adds user and system time as seconds plus microseconds; for example, user 1 s 500000 µs and
    // system 0 s 250000 µs give 1.75.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wall-clock and CPU seconds of one run, so that each ratio against the floor can be taken on both
// measures.
struct TTempo {
    double Parede = 0, CPU = 0;
};

// The reference: the same invoice rows through one prepared INSERT.
double InsercaoDireta(TClaApiFDB& db, int notas, int partes)
{
    // Column order here is the order of the parameter pointers in p below, so p[k] is the k-th
    // name in this list. The per-row values are read from the row at an offset of one, as p[k]
    // takes n[k+1].
    const QStringList colunas = {"MESANOAPU", "CNPJ",   "IE",     "UF",      "DTEMISSAO", "MODELO",
                                 "SERIE",     "NUMNF",  "CFOP",   "TIPOFRETE", "CNPJFRETE", "UFFRETE",
                                 "PLACA1",    "PLACA2", "PLACA3", "PRODUTO", "QTD",       "VLRPROD",
                                 "QTDGASA",   "TIPOINF", "VLRBCST", "VLRICMSST", "VLRPARTIDA", "TABALIQ",
                                 "TABVLRBCST", "TABICMSST", "UFCONSUMO"};
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << u':' + c;
    // Rows are built before the timer starts, so building them is not counted in the reference
    // time.
    std::vector<QStringList> linhas;
    linhas.reserve(size_t(notas));
    for (int i = 0; i < notas; ++i)
        linhas.push_back(Nota(i, partes));
    QElapsedTimer t;
    t.start();
    // Indexes are switched off for the load and back on after it, and both switches fall inside
    // the timed span.
    db.SetIndiceTable(QStringLiteral("TBNF"), false);
    {
        TFBTransacao tra(db.GetConnection());
        TFBSQL cmd(db.GetConnection());
        cmd.SetTransaction(&tra);
        cmd.SetSQL(QStringLiteral("INSERT INTO TBNF ( ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ( ")
                   + marcas.join(QStringLiteral(", ")) + u')');
        cmd.Prepare();
        std::vector<TParametro*> p;
        for (const QString& c : colunas)
            p.push_back(&cmd.ParamByName(c));
        // VLRPARTIDA, TABALIQ, TABVLRBCST and TABICMSST (p[22] to p[25]) and UFCONSUMO (p[26]) are
        // set once here and never changed in the loop, so every row gets the same values for them.
        for (int i = 22; i < 26; ++i)
            p[size_t(i)]->SetAsFloat(0);
        p[26]->SetAsString(QString());
        tra.StartTransaction();
        int contador = 0;
        for (const QStringList& n : linhas) {
            p[0]->SetAsString(n[1]);
            p[1]->SetAsString(n[2]);
            p[2]->SetAsString(n[3]);
            p[3]->SetAsString(n[4]);
            // The row holds the date as yyyyMMdd text; for example, "20240315" becomes 15 March
            // 2024.
            p[4]->SetAsDate(QDate::fromString(n[5], QStringLiteral("yyyyMMdd")));
            p[5]->SetAsString(n[6]);
            p[6]->SetAsString(n[7]);
            // Pads the number to nine characters; "123" becomes "000000123". A longer value is
            // left as it is, because rightJustified does not truncate by default.
            p[7]->SetAsString(n[8].rightJustified(9, u'0'));
            p[8]->SetAsString(n[9]);
            p[9]->SetAsString(n[10]);
            p[10]->SetAsString(n[11]);
            p[11]->SetAsString(n[12]);
            p[12]->SetAsString(n[13]);
            p[13]->SetAsString(n[14]);
            p[14]->SetAsString(n[15]);
            p[15]->SetAsString(n[16]);
            p[16]->SetAsFloat(n[17].toDouble());
            p[17]->SetAsFloat(n[18].toDouble());
            // QTDGASA is derived from the quantity; for example, 1000 becomes 730.
            p[18]->SetAsFloat(n[17].toDouble() * 0.73);
            p[19]->SetAsInteger(n[20].toInt());
            p[20]->SetAsFloat(0);
            p[21]->SetAsFloat(0);
            cmd.Execute();
            // The count passes 50,000 only on the 50,001st execute, so each transaction holds
            // 50,001 rows. The commit after the loop saves the rest, for example 200,000 − 3 ×
            // 50,001 = 49,997 rows.
            if (++contador > 50000) {
                tra.Commit();
                tra.StartTransaction();
                contador = 0;
            }
        }
        tra.Commit();
    }
    db.SetIndiceTable(QStringLiteral("TBNF"), true);
    return Segundos(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A missing argument gives 200,000 rows; text that is not a number gives 0.
    const int notas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int partes = 2000;
    // Rounds are held to at least 1, so the median below always has at least one ratio to index.
    const int rodadas = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    // Everything is created under this directory, and QTemporaryDir deletes it when main returns.
    QTemporaryDir pasta;
    try {
        const QString raiz = pasta.path() + u'/';
        QDir().mkpath(raiz + QStringLiteral("Bin"));
        TClaPath::DefinePastaPrograma(raiz + QStringLiteral("Bin/"));
        QDir().mkpath(raiz + QStringLiteral("Tabelas"));
        // Writes a two-line CFOP table file into the Tabelas folder next to the program folder set
        // above.
        GravaLinhas(raiz + QStringLiteral("Tabelas/TABCFOP.TXT"),
              {QStringLiteral("5102|Venda de mercadoria"), QStringLiteral("6102|Venda de mercadoria")});

        // inf receives the import, gst holds the tables passed to the import as BancoTab, and ref
        // takes the direct insert.
        TClaApiFDB inf, gst, ref;
        if (!inf.ConectaBanco(raiz + QStringLiteral("inf.fdb")) || !gst.ConectaBanco(raiz + QStringLiteral("gst.fdb"))
            || !ref.ConectaBanco(raiz + QStringLiteral("ref.fdb")))
            throw Exception(QStringLiteral("bancos não criados"));
        CriaTabelas(inf, false);
        CriaTabelas(ref, true);
        CriaTabelasReferencia(gst);
        CadastraClientes(inf, partes);

        const QString arquivo = raiz + QStringLiteral("movimento.txt");
        GravaArquivo(arquivo, notas, partes);
        // Counts the entries of Indices whose statement text contains " ON TBNF ", which is the
        // number of indexes on the invoice table.
        const auto indicesTBNF = std::count_if(std::begin(Indices), std::end(Indices), [](const char* i) {
            return QLatin1String(i).contains(QLatin1String(" ON TBNF "));
        });
        std::printf("Importação de %d notas (registro 40) e %d clientes (registro 20), %d clientes já gravados; "
                    "TBNF com %d índices\n",
                    notas, partes, Cadastrados, int(indicesTBNF));
        std::printf("arquivo: %.1f MB; memória antes da importação: %ld MB\n\n",
                    double(QFileInfo(arquivo).size()) / 1048576.0, PicoMB());

        TParamImportacao p;
        p.Banco = &inf;
        p.BancoTab = &gst;
        p.Informante.CNPJ = CNPJInf;
        p.Informante.IE = IEInf;
        p.Informante.UF = QStringLiteral("MG");
        p.Arquivo = arquivo;

        // Per pass: [0] critique, [1] save, [2] their sum. Pass 0 imports into the empty table and
        // pass 1 imports the same file again.
        double tempos[2][3] = {};
        for (int rodada = 0; rodada < 2; ++rodada) {
            TImportacaoCTB imp(p);
            // Each pass needs the order CriaRegistros, CriticaArquivo, GravaImportacao,
            // LiberaRegistros. Only the critique and the save are timed.
            imp.CriaRegistros();
            QElapsedTimer t;
            t.start();
            if (imp.CriticaArquivo() != TResultadoImp::Limpo)
                throw Exception(QStringLiteral("crítica encontrou irregularidades"));
            tempos[rodada][0] = Segundos(t);
            t.restart();
            if (imp.GravaImportacao() != TResultadoImp::Gravado)
                throw Exception(QStringLiteral("gravação não concluída"));
            tempos[rodada][1] = Segundos(t);
            tempos[rodada][2] = tempos[rodada][0] + tempos[rodada][1];
            imp.LiberaRegistros();
            // Checked after both passes: the second import must leave notas rows, so it replaces
            // lines rather than adding them.
            if (inf.GetQtdRecord(QStringLiteral("TBNF")) != notas)
                throw Exception(QStringLiteral("contagem errada em TBNF"));
        }
        // Read after the two imports and before the direct insert.
        const long pico = PicoMB();

        const double direta = InsercaoDireta(ref, notas, partes);
        if (ref.GetQtdRecord(QStringLiteral("TBNF")) != notas)
            throw Exception(QStringLiteral("contagem errada na inserção direta"));

        std::printf("%-34s %9s %9s %9s %9s\n", "", "crítica", "gravação", "total", "razão");
        // The ratio is import time over direct insert time; for example, a 6.00 s total against
        // 2.00 s gives 3.00.
        std::printf("%-34s %8.2fs %8.2fs %8.2fs %9.2f\n", "importação (tabela vazia)", tempos[0][0], tempos[0][1],
                    tempos[0][2], tempos[0][2] / direta);
        std::printf("%-34s %8.2fs %8.2fs %8.2fs %9.2f\n", "reimportação (substitui as linhas)", tempos[1][0],
                    tempos[1][1], tempos[1][2], tempos[1][2] / direta);
        std::printf("%-34s %9s %9s %8.2fs %9.2f\n", "inserção direta das mesmas notas", "", "", direta, 1.0);
        std::printf("\npico de memória da importação: %ld MB\n", pico);

        // Against the floor: the import and a plain program on the engine's
        // object API (bench_piso_importacao), alternated, each on fresh files.
        const QString piso = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_piso_importacao");
        // Without the floor program beside this executable, the comparison is skipped and the
        // program still ends with 0.
        if (!QFileInfo::exists(piso)) {
            std::printf("\n%s não encontrado: sem a comparação com o piso\n", qPrintable(piso));
        } else {
            // Index 0 holds first-import wall ratios, 1 holds second-import wall ratios, 2 and 3
            // hold the same pair on CPU time.
            std::vector<double> razoes[4];
            std::printf("\n%-8s %12s %14s %9s %14s   %s\n", "rodada", "importação", "reimportação", "piso", "razões",
                        "CPU: importação, reimportação, piso");
            for (int rodada = 0; rodada < rodadas; ++rodada) {
                // Fresh database files per round, named by the round number, such as inf0.fdb and
                // piso0.fdb.
                const QString nomeInf = raiz + QStringLiteral("inf%1.fdb").arg(rodada);
                const QString nomePiso = raiz + QStringLiteral("piso%1.fdb").arg(rodada);
                {
                    TClaApiFDB novo, chao;
                    if (!novo.ConectaBanco(nomeInf) || !chao.ConectaBanco(nomePiso))
                        throw Exception(QStringLiteral("bancos da rodada não criados"));
                    CriaTabelas(novo, false);
                    CriaTabelas(chao, false);
                    CadastraClientes(novo, partes);
                }
                auto rodaPiso = [&] {
                    QProcess proc;
                    proc.setProcessEnvironment(TFBMotor::AmbienteFerramentas());
                    // The baseline includes earlier children, so the difference counts only the
                    // floor process waited for in between.
                    const double cpu = CPU(RUSAGE_CHILDREN);
                    QElapsedTimer t;
                    t.start();
                    proc.start(piso, {nomePiso, arquivo});
                    proc.waitForFinished(-1);
                    const TTempo r {Segundos(t), CPU(RUSAGE_CHILDREN) - cpu};
                    // Output is split on spaces and field 1 must equal notas after trimming; for
                    // example, "x 200000\n" passes when notas is 200000.
                    const QStringList saida = QString::fromLocal8Bit(proc.readAllStandardOutput()).split(u' ');
                    if (proc.exitCode() != 0 || saida.value(1).trimmed().toInt() != notas)
                        throw Exception(QStringLiteral("piso: ") + QString::fromLocal8Bit(proc.readAllStandardError()));
                    return r;
                };
                auto rodaImportacao = [&](TClaApiFDB& banco) {
                    // A copy of the shared parameters, so only the target database changes. The
                    // gst tables, the informant and the file stay the same.
                    TParamImportacao pr = p;
                    pr.Banco = &banco;
                    TImportacaoCTB imp(pr);
                    const double cpu = CPU(RUSAGE_SELF);
                    QElapsedTimer t;
                    t.start();
                    // A single call covers the whole import; anything other than Gravado ends the
                    // run with an error.
                    if (imp.Executa() != TResultadoImp::Gravado)
                        throw Exception(QStringLiteral("importação da rodada não gravada"));
                    return TTempo {Segundos(t), CPU(RUSAGE_SELF) - cpu};
                };
                TTempo chao, primeira, segunda;
                TClaApiFDB banco;
                if (!banco.ConectaBanco(nomeInf))
                    throw Exception(QStringLiteral("banco da rodada não conectado"));
                // Even rounds run the floor first and odd rounds run it after the two imports, so
                // neither side always comes first.
                if (rodada % 2 == 0)
                    chao = rodaPiso();
                primeira = rodaImportacao(banco);
                segunda = rodaImportacao(banco);
                if (rodada % 2 != 0)
                    chao = rodaPiso();
                // A ratio above 1 means the import was slower than the floor, on wall time here
                // and on CPU time below.
                razoes[0].push_back(primeira.Parede / chao.Parede);
                razoes[1].push_back(segunda.Parede / chao.Parede);
                razoes[2].push_back(primeira.CPU / chao.CPU);
                razoes[3].push_back(segunda.CPU / chao.CPU);
                std::printf("%-8d %11.2fs %13.2fs %8.2fs %6.2f %6.2f   %6.2fs %6.2fs %6.2fs\n", rodada + 1,
                            primeira.Parede, segunda.Parede, chao.Parede, primeira.Parede / chao.Parede,
                            segunda.Parede / chao.Parede, primeira.CPU, segunda.CPU, chao.CPU);
            }
            const char* const nomes[] = {"importação", "reimportação", "importação (CPU)", "reimportação (CPU)"};
            for (int i = 0; i < 4; ++i) {
                std::vector<double>& r = razoes[i];
                // After sorting, index size/2 is the median. With 3 rounds it is index 1; with 4
                // it is index 2, the upper of the two middle values.
                std::sort(r.begin(), r.end());
                std::printf("%s / piso: mediana %.2f (de %.2f a %.2f)\n", nomes[i], r[r.size() / 2], r.front(),
                            r.back());
            }
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    TFBMotor::Finaliza();
    return 0;
}
