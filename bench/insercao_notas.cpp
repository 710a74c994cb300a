// Bulk load of a wide invoice table (the 28 columns and 9 indexes of the
// register-40 invoices): 200,000 rows inserted through one prepared INSERT
// with named parameters, in transactions of 50,001 rows, with the table's
// indexes off and on; then read back. The same insert done by isql-fb from a
// script of literal INSERT statements gives the reference.
//
// Usage: bench_insercao_notas [rows]

#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const CriaTabela =
    "CREATE TABLE TBNF (MESANOAPU VARCHAR(6) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "CNPJ VARCHAR(14) DEFAULT '' NOT NULL COLLATE PT_BR, IE VARCHAR(14) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "UF VARCHAR(2) DEFAULT '' NOT NULL COLLATE PT_BR, DTEMISSAO DATE DEFAULT '01/01/0001' NOT NULL, "
    "MODELO VARCHAR(2) DEFAULT '' NOT NULL COLLATE PT_BR, SERIE VARCHAR(3) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "NUMNF VARCHAR(9) DEFAULT '' NOT NULL COLLATE PT_BR, CFOP VARCHAR(4) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "UFCONSUMO VARCHAR(2) DEFAULT '' NOT NULL COLLATE PT_BR, TIPOFRETE VARCHAR(1) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "CNPJFRETE VARCHAR(14) DEFAULT '' NOT NULL COLLATE PT_BR, UFFRETE VARCHAR(2) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "PLACA1 VARCHAR(7) DEFAULT '' NOT NULL COLLATE PT_BR, PLACA2 VARCHAR(7) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "PLACA3 VARCHAR(7) DEFAULT '' NOT NULL COLLATE PT_BR, PRODUTO VARCHAR(5) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "QTD NUMERIC(16,3) DEFAULT 0 NOT NULL, VLRPROD NUMERIC(14,2) DEFAULT 0 NOT NULL, "
    "QTDGASA NUMERIC(16,3) DEFAULT 0 NOT NULL, TIPOINF NUMERIC(1,0) DEFAULT 0 NOT NULL, "
    "VLRPARTIDA NUMERIC(10,4) DEFAULT 0 NOT NULL, TABALIQ NUMERIC(6,2) DEFAULT 0 NOT NULL, "
    "VLRBCST NUMERIC(14,2) DEFAULT 0 NOT NULL, VLRICMSST NUMERIC(14,2) DEFAULT 0 NOT NULL, "
    "TABVLRBCST NUMERIC(14,2) DEFAULT 0 NOT NULL, TABICMSST NUMERIC(14,2) DEFAULT 0 NOT NULL)";

const char* const Indices[] = {"TBNF_MEANOAPU_IDX ON TBNF (MESANOAPU)", "TBNF_NUMNF_IDX ON TBNF (NUMNF)",
                               "TBNF_MODELO_IDX ON TBNF (MODELO)",       "TBNF_SERIE_IDX ON TBNF (SERIE)",
                               "TBNF_CNPJ_IDX ON TBNF (CNPJ)",           "TBNF_IE_IDX ON TBNF (IE)",
                               "TBNF_UF_IDX ON TBNF (UF)",               "TBNF_DTEMISSAO_IDX ON TBNF (DTEMISSAO)",
                               "TBNF_PRODUTO_IDX ON TBNF (PRODUTO)"};

const QStringList Colunas = {"MESANOAPU", "CNPJ",    "IE",      "UF",        "DTEMISSAO", "MODELO",     "SERIE",
                             "NUMNF",     "CFOP",    "UFCONSUMO", "TIPOFRETE", "CNPJFRETE", "UFFRETE",  "PLACA1",
                             "PLACA2",    "PLACA3",  "PRODUTO", "QTD",       "VLRPROD",   "QTDGASA",    "TIPOINF",
                             "VLRPARTIDA", "TABALIQ", "VLRBCST", "VLRICMSST", "TABVLRBCST", "TABICMSST"};

const char* const UFs[] = {"MG", "SP", "RJ", "BA", "GO", "PR", "RS", "SC"};
const char* const Produtos[] = {"11001", "11002", "12001", "22001", "31001", "41001"};

// One invoice line, as values in column order.
QList<TValor> Linha(int i)
{
    const int mes = 1 + i % 4;
    const double qtd = 1000.0 + (i % 997) * 1.125;
    const double vlr = qtd * 5.4321;
    return {QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) + "2024",
            QString::number(10000000000000LL + i % 5000),
            QString::number(100000000 + i % 5000),
            UFs[i % 8],
            QDate(2024, mes, 1 + i % 28),
            "55",
            QString::number(1 + i % 3),
            QString::number(i).rightJustified(9, u'0'),
            i % 2 ? "5102" : "6102",
            UFs[(i / 8) % 8],
            "1",
            QString::number(20000000000000LL + i % 300),
            UFs[(i / 3) % 8],
            QStringLiteral("ABC%1").arg(i % 10000, 4, 10, QChar(u'0')),
            "",
            "",
            Produtos[i % 6],
            qtd,
            vlr,
            qtd * 0.73,
            i % 2,
            5.4321,
            i % 3 ? 18.0 : 12.0,
            vlr * 1.3,
            vlr * 0.18,
            vlr * 1.31,
            vlr * 0.19};
}

QString Literal(const TValor& v)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Texto: return u'\'' + QString(v.TextoBruto()).replace(u'\'', QStringLiteral("''")) + u'\'';
    case TValor::TTipo::Data: return u'\'' + v.AsDate().toString(Qt::ISODate) + u'\'';
    case TValor::TTipo::Real: return QString::number(v.RealBruto(), 'f', 4);
    default: return v.AsString();
    }
}

double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

struct TBanco {
    TClaApiFDB Db;
    QString Arquivo;
};

void Prepara(TBanco& b, const QString& arquivo, bool indicesAtivos)
{
    b.Arquivo = arquivo;
    if (!b.Db.ConectaBanco(arquivo) || !b.Db.RunSql(CriaTabela))
        throw Exception("não foi possível criar " + arquivo);
    for (const char* ind : Indices)
        b.Db.RunSql(QStringLiteral("CREATE INDEX ") + ind);
    if (!indicesAtivos)
        b.Db.SetIndiceTable("TBNF", false);
}

// Our insert: one prepared statement, named parameters, a commit after
// every 50,001 rows as the import does.
double InsereNosso(TBanco& b, int linhas)
{
    TFBTransacao tra(b.Db.GetConnection());
    TFBSQL cmd(b.Db.GetConnection());
    cmd.SetTransaction(&tra);
    QStringList marcas;
    for (const QString& c : Colunas)
        marcas << u':' + c;
    cmd.SetSQL("INSERT INTO TBNF ( " + Colunas.join(", ") + ") VALUES (" + marcas.join(", ") + ")");
    QElapsedTimer t;
    t.start();
    cmd.Prepare();
    tra.StartTransaction();
    QList<TParametro*> params;
    for (const QString& c : Colunas)
        params << &cmd.ParamByName(c);
    int contador = 0;
    for (int i = 0; i < linhas; ++i) {
        const QList<TValor> l = Linha(i);
        for (int c = 0; c < l.size(); ++c)
            params[c]->SetValue(l[c]);
        cmd.Execute();
        if (++contador > 50000) {
            tra.Commit();
            tra.StartTransaction();
            contador = 0;
        }
    }
    tra.Commit();
    return Segundos(t);
}

// The same rows through isql-fb from a script, committing every 50,000.
double InsereIsql(const QString& isql, const QString& arquivo, const QString& pasta, int linhas)
{
    const QString script = pasta + "/insercao.sql";
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception("não foi possível gravar " + script);
    const QString inicio = "INSERT INTO TBNF (" + Colunas.join(", ") + ") VALUES (";
    for (int i = 0; i < linhas; ++i) {
        QStringList valores;
        for (const TValor& v : Linha(i))
            valores << Literal(v);
        f.write(TextoParaBanco(inicio + valores.join(", ") + ");\n"));
        if ((i + 1) % 50000 == 0)
            f.write("COMMIT;\n");
    }
    f.write("COMMIT;\n");
    f.close();
    QProcess p;
    p.setProcessEnvironment(TFBMotor::AmbienteFerramentas());
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(isql, {"-q", "-b", "-ch", "ISO8859_1", "-u", TFBMotor::Usuario(), "-i", script, arquivo});
    p.waitForFinished(-1);
    const double s = Segundos(t);
    if (p.exitCode() != 0)
        throw Exception("isql-fb falhou: " + QString::fromLocal8Bit(p.readAll().left(2000)));
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTemporaryDir pasta;
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    try {
        std::printf("Inserção de %d notas (28 colunas, 9 índices), transações de 50.001 linhas\n", linhas);
        std::printf("motor: %s\n\n", TFBMotor::PastaRaiz().isEmpty() ? "Super (padrão)" : "SuperClassic (raiz própria)");
        std::printf("%-22s %12s %12s %12s\n", "", "nosso (l/s)", "isql (l/s)", "razão");

        for (bool ativos : {false, true}) {
            TBanco nosso;
            Prepara(nosso, pasta.filePath(ativos ? "nosso_on.fdb" : "nosso_off.fdb"), ativos);
            const double tNosso = InsereNosso(nosso, linhas);
            double reativa = 0;
            if (!ativos) {
                QElapsedTimer t;
                t.start();
                nosso.Db.SetIndiceTable("TBNF", true);
                reativa = Segundos(t);
            }
            if (nosso.Db.GetQtdRecord("TBNF") != linhas)
                throw Exception("contagem errada");

            double tIsql = 0;
            if (!isql.isEmpty()) {
                TBanco ref;
                Prepara(ref, pasta.filePath(ativos ? "isql_on.fdb" : "isql_off.fdb"), ativos);
                ref.Db.Close();
                tIsql = InsereIsql(isql, ref.Arquivo, pasta.path(), linhas);
            }
            const double rNosso = linhas / tNosso;
            const double rIsql = tIsql > 0 ? linhas / tIsql : 0;
            std::printf("%-22s %12.0f %12.0f %12.2f\n", ativos ? "índices ativos" : "índices desligados", rNosso, rIsql,
                        rIsql > 0 ? rNosso / rIsql : 0.0);
            if (!ativos)
                std::printf("%-22s %11.2fs\n", "  reativar os índices", reativa);

            if (ativos) {
                // Reading back: the cursor over every row, the buffered query over a month.
                QElapsedTimer t;
                t.start();
                TFBCursor& c = nosso.Db.Cursor();
                c.Open("SELECT * FROM TBNF");
                qint64 soma = 0;
                int lidas = 0;
                for (; !c.Eof(); c.Next()) {
                    for (int k = 0; k < c.FieldCount(); ++k)
                        soma += c.Fields(k).AsString().size();
                    ++lidas;
                }
                c.Close();
                const double tCursor = Segundos(t);
                t.restart();
                TFBQuery& q = nosso.Db.Query();
                q.Open("SELECT * FROM TBNF WHERE MESANOAPU = :MES", {{"MES", "012024"}});
                const int mes = q.RecordCount();
                for (q.First(); !q.Eof(); q.Next())
                    soma += q.FieldByName("QTD").AsEscalado(3) % 7;
                q.Close();
                const double tQuery = Segundos(t);
                std::printf("\nleitura pelo cursor:   %d linhas, %.0f linhas/s\n", lidas, lidas / tCursor);
                std::printf("leitura pela query:    %d linhas de um mês, %.0f linhas/s (%lld)\n", mes, mes / tQuery,
                            static_cast<long long>(soma % 10));
            }
        }
        if (isql.isEmpty())
            std::printf("\nisql-fb não encontrado: sem referência.\n");
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    TFBMotor::Finaliza();
    return 0;
}
