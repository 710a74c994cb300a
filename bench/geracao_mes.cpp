// The ad-valorem run of a large month: 200,000 register-40 lines (a third
// of them entries from 500 suppliers, the rest exits to 3,000 clients of
// every state) of four products with opening stocks of five suppliers each.
// Times the month's invoices into memory, the register-40 reader, the
// opening-stock reader and annex I (balance, suppliers, quadros, the next
// month's stocks), and the peak memory.
//
// Usage: bench_geracao_mes [lines]

#include "GeracaoBench.h"
#include "QNClaNF.h"
#include "QNContextoGeracao.h"
#include "QNGerarA1.h"
#include "QNGetEstA.h"
#include "QNGetMovReg40.h"
#include "QNListaForCli.h"
#include "QNMesAno.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

const char* const Produtos[] = {"62154", "64475", "64106", "65583"};
const char* const Grupos[] = {"GSL", "DSL", "QAV", "OCB"};

double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

long PicoMB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void Executa(TClaApiFDB& db, const QString& sql, const TListaParams& valores = {})
{
    TFBSQL cmd(db.GetConnection());
    cmd.Execute(sql, valores);
}

void Referencias(TClaApiFDB& gst)
{
    const QDate inicio(2015, 1, 1), fim(2025, 12, 31);
    for (const char* uf : ArrayOfUF)
        for (const char* g : Grupos)
            Executa(gst, "INSERT INTO TBALIQUOTA (UF, PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES (:U, :P, :I, :F, 18)",
                    {{"U", uf}, {"P", g}, {"I", inicio}, {"F", fim}});
    Executa(gst, "INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES ('GSL', :I, :F, 27)",
            {{"I", inicio}, {"F", fim}});
    Executa(gst, "INSERT INTO TBPBX (PRODUTO, DTINICIO, DTFIM, PERCBX) VALUES ('DSL', :I, :F, 10)",
            {{"I", inicio}, {"F", fim}});
    Executa(gst, "INSERT INTO TBPMPF (UF, PRODUTO, DTINICIO, DTFIM, VALOR) VALUES ('RJ', 'GSL', :I, :F, 5)",
            {{"I", inicio}, {"F", fim}});
}

void Movimento(TClaApiFDB& inf, int linhas)
{
    TFBTransacao tra(inf.GetConnection());
    TFBSQL cmd(inf.GetConnection());
    cmd.SetTransaction(&tra);
    cmd.SetSQL("INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, QTD, "
               "VLRPROD, VLRBCST, TIPOINF) VALUES ('032023', :CNPJ, :IE, :UF, :DT, '55', '1', :NUMNF, :CFOP, :PRODUTO, "
               ":QTD, :VLRPROD, :VLRBCST, 1)");
    tra.StartTransaction();
    for (int i = 0; i < linhas; ++i) {
        const bool entrada = i % 3 == 0;
        const QString uf = entrada ? QStringLiteral("SP") : QLatin1String(ArrayOfUF[size_t(i % 27)]);
        const double qtd = 1000 + (i % 97) * 10;
        cmd.DefineParams({{"CNPJ", QString::number(entrada ? 10000000000000LL + i % 500 : 20000000000000LL + i % 3000)},
                          {"IE", "ISENTO"},
                          {"UF", uf},
                          {"DT", QDate(2023, 3, 1 + i % 28)},
                          {"NUMNF", QString::number(i).rightJustified(9, u'0')},
                          {"CFOP", entrada ? "2102" : uf == QLatin1String("MG") ? "5102" : "6102"},
                          {"PRODUTO", Produtos[i % 4]},
                          {"QTD", entrada ? qtd * 2 : qtd},
                          {"VLRPROD", qtd * 4},
                          {"VLRBCST", qtd * 5}});
        cmd.Execute();
        if (i % 50000 == 49999) {
            tra.Commit();
            tra.StartTransaction();
        }
    }
    tra.Commit();
    cmd.SetTransaction(nullptr);
    const QDate abertura(2023, 2, 28);
    for (const char* g : Grupos) {
        Executa(inf, "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST) VALUES (:P, :D, 500000, 2500000)",
                {{"P", g}, {"D", abertura}});
        for (int f = 0; f < 5; ++f)
            Executa(inf, "INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, UFFORNEC) "
                         "VALUES (:P, :D, '1', 100000, :C, 'ISENTO', 'SP')",
                    {{"P", g}, {"D", abertura}, {"C", QString::number(10000000000000LL + f)}});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTemporaryDir pasta;
    try {
        TClaApiFDB inf, gst, temp;
        BancosGeracao(pasta.path() + u'/', inf, gst, temp);
        Referencias(gst);
        Movimento(inf, linhas);
        std::printf("Geração ad valorem de um mês de %d notas (registro 40), 4 produtos\n", linhas);
        std::printf("memória antes: %ld MB\n\n", PicoMB());

        TContextoGeracao ctx(inf, temp);
        ctx.GST = &gst;
        ctx.Informante.CNPJ = "11222333000181";
        ctx.Informante.IE = "0639916194652";
        ctx.Informante.UF = "MG";
        ctx.Informante.Categoria = "DIS";
        ctx.GerarVar.ProdutosA = {"DSL", "DSM", "S10", "GSL", "GSP", "GSV", "GLP", "OCB", "QAV", "QRS", "GPN"};
        PeriodoMesAno("032023", ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
        InicializarVariaveis(ctx.GerarVar, "A", "032023");
        ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(inf);

        QElapsedTimer t;
        double tempos[4] = {};
        t.start();
        ctx.ClaNF = std::make_unique<TClaNF>(ctx);
        ctx.ClaNF->Inicializar("032023");
        tempos[0] = Segundos(t);
        const long picoLoja = PicoMB();
        t.restart();
        TClaGetMovReg40(ctx).GetQtdEntSai();
        tempos[1] = Segundos(t);
        t.restart();
        if (!TClaGetEstA(ctx).Execute())
            throw Exception("estoques recusados");
        tempos[2] = Segundos(t);
        t.restart();
        TClaGerarA1(ctx).Execute();
        tempos[3] = Segundos(t);

        const char* etapas[] = {"notas do mês na memória", "leitura do registro 40", "estoques iniciais",
                                "anexo I (4 instâncias)"};
        for (int i = 0; i < 4; ++i)
            std::printf("%-28s %8.2fs\n", etapas[i], tempos[i]);
        std::printf("\nlinhas de TBA1Q3D: %d\n", temp.GetQtdRecord("TBA1Q3D"));
        std::printf("pico de memória com as notas carregadas: %ld MB; ao fim: %ld MB\n", picoLoja, PicoMB());
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    TFBMotor::Finaliza();
    return 0;
}
