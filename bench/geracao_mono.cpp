// The first monophasic annexes of a large month: 200,000 register-45 lines
// of diesel, marine diesel and gasoline (a third of them entries from 40
// suppliers of both ICMS types, the rest exits to 3,000 clients of every
// state) and 5,000 client operations. Times the month's readers, the
// runner's copy of the month's lines, annex I-M and annexes II-M and III-M,
// which walk every other state, and the peak memory.
//
// Usage: bench_geracao_mono [lines]

#include "GeracaoBench.h"
#include "MovimentoBench.h"
#include "QNClaNF.h"
#include "QNContextoGeracao.h"
#include "QNGerarA1M.h"
#include "QNGerarA2M.h"
#include "QNGerarA3M.h"
#include "QNGetEstM.h"
#include "QNGetMovReg45.h"
#include "QNListaForCli.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const char* const CodigosANP[] = {"420105001", "420201001", "320102001"};

// Fills month 062023 with the given number of TB45 lines, then 5,000 TBOCM lines, all through one
// command and one transaction. The transaction is committed every 50,000 lines, and the last
// partial batch is committed at the end together with the client operations.
void Movimento(TClaApiFDB& inf, int linhas)
{
    TFBTransacao tra(inf.GetConnection());
    TFBSQL cmd(inf.GetConnection());
    cmd.SetTransaction(&tra);
    cmd.SetSQL("INSERT INTO TB45 (MESANOAPU, CNPJ, IE, UF, UFCONSUMO, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, "
               "QTD, QTDA, QTDB, ALIQADREM, VLRICMSA, INFICMS) VALUES ('062023', :CNPJ, 'ISENTO', :UF, '', :DT, '55', "
               "'1', :NUMNF, :CFOP, :PRODUTO, :QTD, :QTDA, :QTDB, 1.2, :ICMSA, :INF)");
    tra.StartTransaction();
    for (int i = 0; i < linhas; ++i) {
        const bool entrada = i % 3 == 0;
        const QString uf = entrada ? QStringLiteral("SP") : QLatin1String(ArrayOfUF[size_t(i % 27)]);
        // i % 97 runs from 0 to 96, so qtd goes from 1000 to 1960 in steps of 10. For example, i =
        // 100 gives 1030, with A at 906.4 and B at 123.6.
        const double qtd = 1000 + (i % 97) * 10;
        const double qtdA = qtd * 0.88;
        // Entries double all three quantities, but ICMSA always uses the undoubled qtdA. INF flips
        // every three lines, so consecutive entries (i = 0, 3, 6…) alternate between 0 and 1.
        // Exits to MG, the informant's state, get CFOP 5102, and every other state gets 6102.
        cmd.DefineParams({{"CNPJ", CNPJ(entrada ? 100000000000LL + i % 40 : 200000000000LL + i % 3000)},
                          {"UF", uf},
                          {"DT", QDate(2023, 6, 1 + i % 28)},
                          {"NUMNF", QString::number(i).rightJustified(9, u'0')},
                          {"CFOP", entrada ? "2102" : uf == QLatin1String("MG") ? "5102" : "6102"},
                          {"PRODUTO", CodigosANP[i % 3]},
                          {"QTD", entrada ? qtd * 2 : qtd},
                          {"QTDA", entrada ? qtdA * 2 : qtdA},
                          {"QTDB", entrada ? (qtd - qtdA) * 2 : qtd - qtdA},
                          {"ICMSA", qtdA * 1.2},
                          {"INF", (i / 3) % 2}});
        cmd.Execute();
        // i = 49999 is the 50,000th line, so this commits after each full block of 50,000.
        if (i % 50000 == 49999) {
            tra.Commit();
            tra.StartTransaction();
        }
    }
    cmd.SetSQL("INSERT INTO TBOCM (MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, QTDB, "
               "VLRICMSB, VLRICMSREP) VALUES ('062023', :CNPJ, 'ISENTO', :UF, :UFDEST, :PRODUTO, 100, 88, 1.2, "
               "105.6, 12, 4.8, 110.4)");
    for (int i = 0; i < 5000; ++i) {
        // The origin state changes on every line and the destination changes every 27 lines. The
        // first 729 lines therefore cover every one of the 27 × 27 pairs. Odd i gets DSL and even
        // i gets GSL.
        cmd.DefineParams({{"CNPJ", CNPJ(300000000000LL + i % 700)},
                          {"UF", ArrayOfUF[size_t(i % 27)]},
                          {"UFDEST", ArrayOfUF[size_t((i / 27) % 27)]},
                          {"PRODUTO", i % 2 ? "DSL" : "GSL"}});
        cmd.Execute();
    }
    tra.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    // A non-numeric argument gives toInt() = 0, so no TB45 lines are written.
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTemporaryDir pasta;
    try {
        TClaApiFDB inf, gst, temp;
        BancosGeracao(pasta.path() + u'/', inf, gst, temp);
        Movimento(inf, linhas);
        std::printf("Geração monofásica de um mês de %d notas (registro 45) e 5.000 operações de clientes\n", linhas);
        std::printf("memória antes: %ld MB\n\n", PicoMB());

        TContextoGeracao ctx(inf, temp);
        ctx.GST = &gst;
        ctx.Informante.CNPJ = CNPJInf;
        ctx.Informante.IE = IEInf;
        ctx.Informante.UF = "MG";
        ctx.Informante.Categoria = "DIS";
        ctx.GerarVar.ProdutosM = {"DSL", "DSM", "GPN", "GSL", "GSP", "GSV"};
        PeriodoMesAno("062023", ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
        InicializarVariaveis(ctx.GerarVar, "M", "062023");
        ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(inf);

        std::unique_ptr<TNotasMesM> notas;
        // The stages run in array order. The fourth stage sets ctx.NotasM before the three annex
        // stages run. An exception stops the remaining stages and goes to the handler, which exits
        // with 1.
        const std::pair<const char*, std::function<void()>> etapas[] = {
            {"notas do mês na memória",
             [&] {
                 ctx.ClaNF = std::make_unique<TClaNF>(ctx);
                 ctx.ClaNF->Inicializar("062023");
             }},
            {"leitura do registro 45", [&] { TClaGetMovReg45(ctx).Execute(); }},
            {"estoques iniciais",
             [&] {
                 if (!TClaGetEstM(ctx).Execute())
                     throw Exception("estoques recusados");
             }},
            // as the runner: one copy of the month's lines for the generators
            {"cópia das notas 45 e 47",
             [&] {
                 // notas lives outside the lambda so the copy survives into the annex stages.
                 notas = std::make_unique<TNotasMesM>(ctx);
                 ctx.NotasM = notas.get();
                 notas->VT45();
                 notas->VT47();
             }},
            {"anexo I-M", [&] { TClaGerarA1M(ctx).Execute(); }},
            {"anexo II-M", [&] { TClaGerarA2M(ctx).Execute(); }},
            {"anexo III-M", [&] { TClaGerarA3M(ctx).Execute(); }},
        };
        for (const auto& [nome, etapa] : etapas) {
            QElapsedTimer t;
            t.start();
            etapa();
            std::printf("%-28s %8.2fs\n", nome, Segundos(t));
        }
        // Both counts are read from the temporary database that the annexes wrote to.
        std::printf("\nlinhas de TBA2MQ1D: %d; instâncias de III-M: %d\n", temp.GetQtdRecord("TBA2MQ1D"),
                    temp.GetQtdRecord("TBA3MQ4"));
        std::printf("pico de memória: %ld MB\n", PicoMB());
        // ctx was declared before notas, so notas is destroyed first. Clearing the pointer keeps
        // ctx from holding a dangling address while it is destroyed.
        ctx.NotasM = nullptr;
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    // By this point the connections declared inside the try block have already been destroyed.
    TFBMotor::Finaliza();
    return 0;
}
