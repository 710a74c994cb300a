// A generation killed halfway, in steps run as separate processes by
// tools/mata_geracao.sh:
//   prepara <pasta> [lines]  a program tree in <pasta> with an informant of
//                            MG and two movement files of 05/2023,
//                            movimento1.txt and movimento2.txt (the same
//                            invoices, other quantities); generates the month from the first, the
//                            second and the first again, keeping what each
//                            run left in every annex table (execucoes.txt);
//                            the month then holds the first run
//   gera <pasta> <file>      imports the movement file and generates the
//                            month as the program does, the server steps
//                            scripted; prints "COPIANDO" when the copy into
//                            the informant's database begins and "ARQUIVOS"
//                            when the declaration files step begins
//   verifica <pasta>         opens the informant as the program does and
//                            checks that the month of every annex table holds
//                            the rows of one run, the same run in every
//                            table, that no index is left off, and that gfix
//                            finds no error that a sweep does not clear (its
//                            warnings, pages a killed transaction took and
//                            never linked, are shown);
//                            prints "execução 1" or "execução 2"
// The exit code of verifica tells the result (0: the month is whole).

#include "GeracaoBench.h"
#include "MovimentoBench.h"
#include "QNClaAtuBase.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNGeracao.h"
#include "QNImpCTB.h"
#include "QNReportBase.h"
#include "TClaCriTab.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

const QString Mes = QStringLiteral("052023");

QString Banco() { return TClaPath::GetDados() + QStringLiteral("inf.fdb"); }
QString BancoTab() { return TClaPath::GetDados() + QStringLiteral("gst.fdb"); }
QString Execucoes(const QString& raiz) { return raiz + QStringLiteral("execucoes.txt"); }

void Copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw Exception(QStringLiteral("não foi possível copiar ") + de);
}

void Conecta()
{
    if (!ClaCon->FPri->ConectaBanco(Banco()) || !ClaCon->FGST->ConectaBanco(BancoTab()))
        throw Exception(QStringLiteral("bancos não conectados"));
}

// Imports the movement file and generates the month; true when generated.
bool Gera(const QString& arquivo)
{
    {
        TImportacaoCTB imp(ImportacaoBench(arquivo));
        if (imp.Executa() != TResultadoImp::Gravado)
            throw Exception(QStringLiteral("importação não gravada: ") + arquivo);
    }
    TParamGeracao pg = GeracaoBench(Mes);
    pg.StatusBar = [](const QString& texto) {
        if (texto == QLatin1String("Atualizando base de dados ..."))
            std::printf("COPIANDO\n");
        else if (texto == QLatin1String("Preparando arquivos. Aguarde ..."))
            std::printf("ARQUIVOS\n");
        std::fflush(stdout);
    };
    TGeracaoAnexos geracao(pg);
    const TResultadoGeracao r = geracao.Executa();
    std::printf(r == TResultadoGeracao::Gerado ? "GERADO\n" : "NAO GERADO (%d)\n", int(r));
    return r == TResultadoGeracao::Gerado;
}

// What the month holds in each annex table: its row count and a sum of the
// rows' hashes (the same rows in any order give the same text).
std::map<QString, QString> Conteudo(TClaApiFDB& db)
{
    std::map<QString, QString> r;
    for (const char* t : ArrayOfTabAnexo) {
        TFBQuery q(db.GetConnection());
        q.Open(QStringLiteral("SELECT * FROM ") + QLatin1String(t) + QStringLiteral(" WHERE MESANO = :M"),
               {{QStringLiteral("M"), Mes}});
        qint64 linhas = 0;
        quint64 soma = 0;
        for (; !q.Eof(); q.Next(), ++linhas) {
            QStringList campos;
            for (int i = 0; i < q.FieldCount(); ++i)
                campos << (q.Fields(i).IsNull() ? QStringLiteral("<nulo>") : q.Fields(i).AsString());
            const QByteArray h = QCryptographicHash::hash(campos.join(u'|').toUtf8(), QCryptographicHash::Sha1);
            quint64 v = 0;
            std::memcpy(&v, h.constData(), sizeof(v));
            soma += v;
        }
        q.Close();
        r[QLatin1String(t)] = QStringLiteral("%1:%2").arg(linhas).arg(soma, 16, 16, QChar(u'0'));
    }
    return r;
}

int Prepara(const QString& raiz, int linhas)
{
    if (!CriaBancoCTB(Banco()) || !CriaBancoGST(BancoTab()))
        throw Exception(QStringLiteral("bancos não criados"));
    Conecta();
    ReferenciasMes(*ClaCon->FGST);
    ClaCon->FPri->RunSql(QStringLiteral("INSERT INTO TBIE (IEMG, IESP) VALUES (:MG, :SP)"),
                         {{QStringLiteral("MG"), IEInf}, {QStringLiteral("SP"), QString::fromLatin1(IESP)}});
    TMesBench m;
    m.MesAno = Mes;
    m.Linhas40 = linhas;
    for (int i = 1; i <= 2; ++i) {
        m.Escala = i == 1 ? 1 : 1.25;
        GravaMes(raiz + QStringLiteral("movimento%1.txt").arg(i), m, *ClaCon->FGST);
    }
    // the first movement, the second, the first again
    const int ordem[] = {1, 2, 1};
    std::map<QString, QString> execucao[3];
    for (int k = 0; k < 3; ++k) {
        if (!Gera(raiz + QStringLiteral("movimento%1.txt").arg(ordem[k])))
            throw Exception(QStringLiteral("geração do movimento %1 não concluída").arg(ordem[k]));
        execucao[k] = Conteudo(*ClaCon->FPri);
    }
    // the same movement gives the same rows
    QStringList instaveis;
    for (const auto& [tabela, c] : execucao[0])
        if (c != execucao[2][tabela])
            instaveis << tabela + u' ' + c + u' ' + execucao[2][tabela];
    if (!instaveis.isEmpty())
        std::printf("%s\n", qPrintable(instaveis.join(u'\n')));
    if (execucao[0] != execucao[2])
        throw Exception(QStringLiteral("duas gerações do mesmo movimento deixaram linhas diferentes"));
    QFile f(Execucoes(raiz));
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("não foi possível gravar ") + f.fileName());
    int diferentes = 0;
    for (const auto& [tabela, um] : execucao[0]) {
        f.write(QStringLiteral("%1|%2|%3\n").arg(tabela, um, execucao[1][tabela]).toUtf8());
        diferentes += um != execucao[1][tabela];
    }
    std::printf("%d tabelas de anexos diferem entre as duas execuções\n", diferentes);
    return 0;
}

// gfix on a file: its output, empty when it found nothing.
QString Gfix(const QStringList& argumentos, const QString& arquivo = Banco())
{
    QProcess p;
    p.setProcessEnvironment(TFBMotor::AmbienteFerramentas());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), argumentos + QStringList {QStringLiteral("-user"), TFBMotor::Usuario(), arquivo});
    if (!p.waitForFinished(600000))
        return QStringLiteral("gfix não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && saida.isEmpty()))
        return QStringLiteral("gfix falhou (código %1)").arg(p.exitCode());
    return saida;
}

// The errors of a validation's summary ("Number of index page errors : 2"),
// each "kind: count"; a text that is no summary is an error itself. Its
// warnings (pages a killed transaction had taken and never linked, which
// only cost space) go to avisos.
QStringList ErrosValidacao(const QString& saida, QStringList& avisos)
{
    QStringList erros;
    static const QRegularExpression linha(QStringLiteral("Number of (.+) (errors|warnings)\\s*:\\s*(\\d+)"));
    for (QString l : saida.split(u'\n', Qt::SkipEmptyParts)) {
        l = l.trimmed();
        if (l.isEmpty() || l == QLatin1String("Summary of validation errors"))
            continue;
        const QRegularExpressionMatch m = linha.match(l);
        if (!m.hasMatch())
            erros << l;
        else if (m.captured(3).toInt() > 0)
            (m.captured(2) == QLatin1String("errors") ? erros : avisos) << m.captured(1) + QStringLiteral(": ") + m.captured(3);
    }
    return erros;
}

int Verifica(const QString& raiz)
{
    QFile f(Execucoes(raiz));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("execucoes.txt não encontrado"));
    std::map<QString, QStringList> execucoes;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) {
            const QStringList c = QString::fromUtf8(l).split(u'|');
            execucoes[c[0]] = c.mid(1);
        }
    qsizetype antes = 0;
    {
        TClaApiFDB inf;
        if (!inf.ConectaBanco(Banco()))
            throw Exception(QStringLiteral("banco não conectado"));
        antes = inf.IndicesInativos().size();
    }
    // the opening of an informant by the program
    if (!CriaBancoCTB(Banco()))
        throw Exception(QStringLiteral("o informante não abre"));
    Conecta();
    const std::map<QString, QString> mes = Conteudo(*ClaCon->FPri);
    const QStringList inativos = ClaCon->FPri->IndicesInativos();
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();

    // each table holds one run's rows; every table the same run
    bool podeSer[2] = {true, true};
    QStringList estranhas;
    for (const auto& [tabela, conteudo] : mes) {
        const QStringList& e = execucoes[tabela];
        for (int i = 0; i < 2; ++i)
            podeSer[i] = podeSer[i] && conteudo == e.value(i);
        if (conteudo != e.value(0) && conteudo != e.value(1))
            estranhas << tabela;
    }
    int execucao = podeSer[0] ? 1 : podeSer[1] ? 2 : 0;
    // an error of the index pages that a killed garbage collection left
    // goes with a sweep; a copy is swept, as the program never sweeps the
    // informant (a sweep after a kill can show the killed run's rows)
    QStringList avisos;
    QStringList erros = ErrosValidacao(Gfix({QStringLiteral("-v"), QStringLiteral("-full")}), avisos);
    const bool varreu = !erros.isEmpty();
    if (varreu) {
        const QString varrido = raiz + QStringLiteral("varrido.fdb");
        Copia(Banco(), varrido);
        const QString varredura = Gfix({QStringLiteral("-sweep")}, varrido);
        avisos.clear();
        erros = ErrosValidacao(Gfix({QStringLiteral("-v"), QStringLiteral("-full")}, varrido), avisos);
        QFile::remove(varrido);
        if (!varredura.isEmpty())
            erros.prepend(varredura);
    }
    QString gfix = erros.isEmpty() ? (varreu ? QStringLiteral("erros que a varredura limpou") : QStringLiteral("sem erros"))
                                   : QStringLiteral("ERROS: ") + erros.join(QStringLiteral(", "));
    if (!avisos.isEmpty())
        gfix += QStringLiteral(" (avisos: ") + avisos.join(QStringLiteral(", ")) + u')';
    std::printf("mês: %s; índices desligados: %lld antes da abertura, %lld depois; gfix: %s\n",
                execucao ? qPrintable(QStringLiteral("execução %1").arg(execucao))
                         : qPrintable(QStringLiteral("MISTURADO (%1 tabelas de nenhuma execução)").arg(estranhas.size())),
                qint64(antes), qint64(inativos.size()), qPrintable(gfix));
    if (!estranhas.isEmpty())
        std::printf("  tabelas com linhas de nenhuma execução: %s\n", qPrintable(estranhas.join(u' ')));
    return execucao && inativos.isEmpty() && erros.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: %s prepara|gera|verifica <pasta> [linhas|arquivo]\n", argv[0]);
        return 2;
    }
    const QString raiz = QDir(args[2]).absolutePath() + u'/';
    // the settings and tables of the built program tree
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../root/");
    QDir().mkpath(raiz + QStringLiteral("Bin"));
    QDir().mkpath(raiz + QStringLiteral("Tabelas"));
    int r = 2;
    TInteracaoBench interacao;
    PreviewNoErroPadrao();
    try {
        if (args[1] == QLatin1String("prepara")) {
            Copia(programa + QStringLiteral("Bin/quarn-ctb.ini"), raiz + QStringLiteral("Bin/quarn-ctb.ini"));
            Copia(programa + QStringLiteral("Tabelas/TABCFOP.TXT"), raiz + QStringLiteral("Tabelas/TABCFOP.TXT"));
        }
        TClaPath::DefinePastaPrograma(raiz + QStringLiteral("Bin/"));
        TClaConfig::DefineArquivo(raiz + QStringLiteral("Bin/quarn-ctb.ini"));
        InicializaQNClaCon();
        if (args[1] == QLatin1String("prepara"))
            r = Prepara(raiz, args.size() > 3 ? args[3].toInt() : 60000);
        else if (args[1] == QLatin1String("gera") && args.size() > 3) {
            Conecta();
            r = Gera(args[3]) ? 0 : 1;
        } else if (args[1] == QLatin1String("verifica"))
            r = Verifica(raiz);
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
        ClaCon->FTemp->Close();
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        r = 3;
    }
    FinalizaQNClaCon();
    TFBMotor::Finaliza();
    return r;
}
