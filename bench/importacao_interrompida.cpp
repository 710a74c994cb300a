// A re-import killed halfway, in three steps run as separate processes by
// tools/mata_importacao.sh:
//   prepara <pasta> [lines]  a program tree in <pasta> with an informant whose
//                            month holds the lines of antigo.txt, and the
//                            same keys with other quantities in novo.txt
//   importa <pasta> <file>   imports the file as the program does; prints
//                            "GRAVANDO" when the save begins
//   esvazia <pasta>          deletes the stored invoices (the next import
//                            then inserts every line, with the indexes off)
//   verifica <pasta> [lines] [vazio]
//                            opens the informant as the program does and
//                            checks that its invoices are all of one file (or
//                            none, when "vazio" is given) and that no index is
//                            left off
// The exit code of verifica tells the result (0: nothing lost).

#include "MovimentoBench.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNImpCTB.h"
#include "TClaCriTab.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int Partes = 2000;
constexpr double AcrescimoNovo = 100000;  // every quantity of novo.txt is above it

QString Banco(const QString&) { return TClaPath::GetDados() + QStringLiteral("inf.fdb"); }
QString BancoTab(const QString&) { return TClaPath::GetDados() + QStringLiteral("gst.fdb"); }

TParamImportacao Parametros(TClaApiFDB& inf, TClaApiFDB& gst, const QString& arquivo)
{
    TParamImportacao p;
    p.Banco = &inf;
    p.BancoTab = &gst;
    p.Informante.CNPJ = CNPJInf;
    p.Informante.IE = IEInf;
    p.Informante.UF = QStringLiteral("MG");
    p.Arquivo = arquivo;
    return p;
}

int Prepara(const QString& raiz, int notas)
{
    GravaLinhas(TClaPath::GetTabelas() + QStringLiteral("TABCFOP.TXT"),
                {QStringLiteral("5102|Venda de mercadoria"), QStringLiteral("6102|Venda de mercadoria")});
    if (!CriaBancoCTB(Banco(raiz)))
        throw Exception(QStringLiteral("banco do informante não criado"));
    TClaApiFDB inf, gst;
    if (!inf.ConectaBanco(Banco(raiz)) || !gst.ConectaBanco(BancoTab(raiz)))
        throw Exception(QStringLiteral("bancos não conectados"));
    CriaTabelasReferencia(gst);
    CadastraClientes(inf, Partes);
    GravaArquivo(raiz + QStringLiteral("antigo.txt"), notas, Partes);
    GravaArquivo(raiz + QStringLiteral("novo.txt"), notas, Partes, AcrescimoNovo);
    TImportacaoCTB imp(Parametros(inf, gst, raiz + QStringLiteral("antigo.txt")));
    if (imp.Executa() != TResultadoImp::Gravado)
        throw Exception(QStringLiteral("importação de antigo.txt não concluída"));
    std::printf("%d notas gravadas de antigo.txt\n", inf.GetQtdRecord(QStringLiteral("TBNF")));
    return 0;
}

int Importa(const QString& raiz, const QString& arquivo)
{
    TClaApiFDB inf, gst;
    if (!inf.ConectaBanco(Banco(raiz)) || !gst.ConectaBanco(BancoTab(raiz)))
        throw Exception(QStringLiteral("bancos não conectados"));
    TImportacaoCTB imp(Parametros(inf, gst, arquivo));
    imp.CriaRegistros();
    if (imp.CriticaArquivo() != TResultadoImp::Limpo)
        throw Exception(QStringLiteral("crítica encontrou irregularidades"));
    std::printf("GRAVANDO\n");
    std::fflush(stdout);
    const TResultadoImp r = imp.GravaImportacao();
    imp.LiberaRegistros();
    std::printf(r == TResultadoImp::Gravado ? "GRAVADO\n" : "NAO GRAVADO\n");
    return r == TResultadoImp::Gravado ? 0 : 1;
}

int Esvazia(const QString& raiz)
{
    TClaApiFDB inf;
    if (!inf.ConectaBanco(Banco(raiz)) || !inf.RunSql(QStringLiteral("DELETE FROM TBNF")))
        throw Exception(QStringLiteral("notas não excluídas"));
    return 0;
}

int Verifica(const QString& raiz, int notas, bool vazioAceito)
{
    qsizetype antes = 0;
    {
        TClaApiFDB inf;
        if (!inf.ConectaBanco(Banco(raiz)))
            throw Exception(QStringLiteral("banco não conectado"));
        antes = inf.IndicesInativos().size();
    }
    // the opening of an informant by the program
    if (!CriaBancoCTB(Banco(raiz)))
        throw Exception(QStringLiteral("o informante não abre"));
    TClaApiFDB inf;
    if (!inf.ConectaBanco(Banco(raiz)))
        throw Exception(QStringLiteral("banco não conectado"));
    TFBQuery q(inf.GetConnection());
    q.Open(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(IIF(QTD >= :N, 1, 0)), 0) FROM TBNF"),
           {{QStringLiteral("N"), AcrescimoNovo}});
    const qint64 total = q.Fields(0).AsLargeInt();
    const qint64 novas = q.Fields(1).AsLargeInt();
    q.Close();
    const QStringList inativos = inf.IndicesInativos();
    std::printf("notas: %lld (de novo.txt %lld, de antigo.txt %lld); índices desligados: %lld antes da abertura, "
                "%lld depois\n",
                total, novas, total - novas, qint64(antes), qint64(inativos.size()));
    const bool inteiro = (total == notas && (novas == 0 || novas == total)) || (vazioAceito && total == 0);
    return inteiro && inativos.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: %s prepara|importa|esvazia|verifica <pasta> [linhas|arquivo] [vazio]\n", argv[0]);
        return 2;
    }
    const QString raiz = QDir(args[2]).absolutePath() + u'/';
    QDir().mkpath(raiz + QStringLiteral("Bin"));
    TClaPath::DefinePastaPrograma(raiz + QStringLiteral("Bin/"));
    InicializaQNClaCon();
    int r = 2;
    try {
        const QString modo = args[1];
        const int notas = args.size() > 3 && modo != QLatin1String("importa") ? args[3].toInt() : 200000;
        if (modo == QLatin1String("prepara"))
            r = Prepara(raiz, notas);
        else if (modo == QLatin1String("importa") && args.size() > 3)
            r = Importa(raiz, args[3]);
        else if (modo == QLatin1String("esvazia"))
            r = Esvazia(raiz);
        else if (modo == QLatin1String("verifica"))
            r = Verifica(raiz, notas, args.value(4) == QLatin1String("vazio"));
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        r = 3;
    }
    FinalizaQNClaCon();
    TFBMotor::Finaliza();
    return r;
}
