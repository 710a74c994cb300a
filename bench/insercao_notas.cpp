// Bulk load of a wide invoice table (the 28 columns and 9 indexes of the
// register-40 invoices): 200,000 rows inserted through one prepared INSERT
// with named parameters, in transactions of 50,001 rows, with the table's
// indexes off and on; then read back. The same insert done by isql-fb from a
// script of literal INSERT statements gives the reference.
//
// Then the data layer's insert loop alone against the engine's object API on
// rows built beforehand (the same values, already in the engine's form for
// the raw loop), the two alternated over some rounds on fresh tables: the
// median ratio and its range.
//
// Usage: bench_insercao_notas [rows] [rounds]

#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBMotor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every column is NOT NULL with a default, and text columns use the PT_BR collation.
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

// Each entry is appended to "CREATE INDEX " in Prepara, and each index covers a single column.
const char* const Indices[] = {"TBNF_MEANOAPU_IDX ON TBNF (MESANOAPU)", "TBNF_NUMNF_IDX ON TBNF (NUMNF)",
                               "TBNF_MODELO_IDX ON TBNF (MODELO)",       "TBNF_SERIE_IDX ON TBNF (SERIE)",
                               "TBNF_CNPJ_IDX ON TBNF (CNPJ)",           "TBNF_IE_IDX ON TBNF (IE)",
                               "TBNF_UF_IDX ON TBNF (UF)",               "TBNF_DTEMISSAO_IDX ON TBNF (DTEMISSAO)",
                               "TBNF_PRODUTO_IDX ON TBNF (PRODUTO)"};

// The order must match the values Linha returns, because both insert loops bind by position and
// the isql script pairs these names with Linha's literals.
const QStringList Colunas = {"MESANOAPU", "CNPJ",    "IE",      "UF",        "DTEMISSAO", "MODELO",     "SERIE",
                             "NUMNF",     "CFOP",    "UFCONSUMO", "TIPOFRETE", "CNPJFRETE", "UFFRETE",  "PLACA1",
                             "PLACA2",    "PLACA3",  "PRODUTO", "QTD",       "VLRPROD",   "QTDGASA",    "TIPOINF",
                             "VLRPARTIDA", "TABALIQ", "VLRBCST", "VLRICMSST", "TABVLRBCST", "TABICMSST"};

// Rows cycle through these lists by i, so values repeat with periods of 8 and 6.
const char* const UFs[] = {"MG", "SP", "RJ", "BA", "GO", "PR", "RS", "SC"};
const char* const Produtos[] = {"11001", "11002", "12001", "22001", "31001", "41001"};

// One invoice line, as values in column order.
QList<TValor> Linha(int i)
{
    // Worked through for i = 5: month 2 gives "022024" and the date 2024-02-06; qtd is 1005.625
    // and vlr is about 5462.66. CNPJ is 10000000000005, UF is PR, SERIE is "3", NUMNF is
    // "000000005" and CFOP is "5102" because i is odd. UFCONSUMO is MG, UFFRETE is SP, PLACA1 is
    // ABC0005, PRODUTO is 41001, TIPOINF is 1 and TABALIQ is 18.0.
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

// Gives a value as SQL literal text for the isql script. Text is quoted with inner quotes doubled,
// so a'b becomes 'a''b'. Dates are quoted in ISO form, such as '2024-02-06'. Reals get four
// decimals, so 5462.6555625 becomes 5462.6556.
QString Literal(const TValor& v)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Texto: return u'\'' + QString(v.TextoBruto()).replace(u'\'', QStringLiteral("''")) + u'\'';
    case TValor::TTipo::Data: return u'\'' + v.AsDate().toString(Qt::ISODate) + u'\'';
    case TValor::TTipo::Real: return QString::number(v.RealBruto(), 'f', 4);
    default: return v.AsString();
    }
}

// Converts the elapsed nanoseconds to seconds; for example, 2,500,000,000 ns becomes 2.5.
double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The file name is kept with the connection, so the file can be handed to isql-fb or the object
// API after Db is closed.
struct TBanco {
    TClaApiFDB Db;
    QString Arquivo;
};

// A failure to connect or to create the table throws; the index statements that follow are run one
// by one.
void Prepara(TBanco& b, const QString& arquivo, bool indicesAtivos)
{
    b.Arquivo = arquivo;
    if (!b.Db.ConectaBanco(arquivo) || !b.Db.RunSql(CriaTabela))
        throw Exception("não foi possível criar " + arquivo);
    for (const char* ind : Indices)
        b.Db.RunSql(QStringLiteral("CREATE INDEX ") + ind);
    // With indicesAtivos false, the table starts with its indexes off and the caller switches them
    // on later.
    if (!indicesAtivos)
        b.Db.SetIndiceTable("TBNF", false);
}

// Our insert: one prepared statement, named parameters, a commit after
// every 50,001 rows as the import does; linha(i) gives row i.
template <class TLinha>
double InsereNosso(TBanco& b, int linhas, TLinha linha)
{
    // The timer starts before Prepare, so preparing the statement is part of the measured time.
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
    std::vector<TParametro*> params;
    for (const QString& c : Colunas)
        params.push_back(&cmd.ParamByName(c));
    int contador = 0;
    for (int i = 0; i < linhas; ++i) {
        // With Linha, the returned row is a temporary whose life the const reference extends to
        // the end of the iteration. With the pronta lambda, it is the stored row itself.
        const QList<TValor>& l = linha(i);
        // Binds by position: value c goes to the parameter named Colunas[c].
        for (qsizetype c = 0; c < l.size(); ++c)
            params[size_t(c)]->SetValue(l[c]);
        cmd.Execute();
        // Same commit rule as the import: the counter passes 50,000 on the 50,001st row.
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
    // Writing the script is not timed; only the isql-fb run is.
    const QString script = pasta + "/insercao.sql";
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception("não foi possível gravar " + script);
    const QString inicio = "INSERT INTO TBNF (" + Colunas.join(", ") + ") VALUES (";
    for (int i = 0; i < linhas; ++i) {
        QStringList valores;
        for (const TValor& v : Linha(i))
            valores << Literal(v);
        // One line per row. The text goes through TextoParaBanco, and the -ch option below tells
        // isql-fb the script's character set.
        f.write(TextoParaBanco(inicio + valores.join(", ") + ");\n"));
        // Commits after rows 50,000, 100,000 and so on. The final COMMIT below closes any
        // remainder; for 200,000 rows it follows directly after the fourth.
        if ((i + 1) % 50000 == 0)
            f.write("COMMIT;\n");
    }
    f.write("COMMIT;\n");
    f.close();
    QProcess p;
    p.setProcessEnvironment(TFBMotor::AmbienteFerramentas());
    // Errors are merged into standard output, so readAll below captures them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    // -q is quiet, -b stops at the first error, -ch sets ISO8859_1, -u gives the user and -i the
    // script. The timing includes starting isql-fb and its connection.
    p.start(isql, {"-q", "-b", "-ch", "ISO8859_1", "-u", TFBMotor::Usuario(), "-i", script, arquivo});
    p.waitForFinished(-1);
    const double s = Segundos(t);
    if (p.exitCode() != 0)
        throw Exception("isql-fb falhou: " + QString::fromLocal8Bit(p.readAll().left(2000)));
    return s;
}


// A value in the engine's form: the bytes of a text, a scaled integer or a day.
struct TCampoBruto {
    // Texto holds the bytes of a VARCHAR. Inteiro holds either a scaled numeric or a date as a day
    // count.
    std::string Texto;
    long long Inteiro = 0;
};

// The rows in the engine's form for the columns of the statement.
std::vector<std::vector<TCampoBruto>> LinhasBrutas(const std::vector<QList<TValor>>& linhas,
                                                   const std::vector<unsigned>& tipos, const std::vector<int>& escalas)
{
    // The conversion to the engine's form is done here, before InsereBruto starts its timer.
    std::vector<std::vector<TCampoBruto>> r;
    r.reserve(linhas.size());
    for (const QList<TValor>& l : linhas) {
        std::vector<TCampoBruto> campos(size_t(l.size()));
        for (qsizetype c = 0; c < l.size(); ++c) {
            TCampoBruto& f = campos[size_t(c)];
            const TValor& v = l[c];
            // tipos has the nullable bit already cleared, so these cases match the plain SQL type
            // codes.
            switch (tipos[size_t(c)]) {
            case SQL_VARYING: f.Texto = TextoParaBanco(v.AsString()).toStdString(); break;
            // QDate's Julian day minus 2400001 gives the engine's day count from 17 November 1858;
            // for example, 2024-01-01 (Julian day 2460311) becomes 60310.
            case SQL_TYPE_DATE: f.Inteiro = v.AsDate().toJulianDay() - 2400001; break;
            // Passes the number of decimals, which is the negated scale; for example,
            // NUMERIC(14,2) has scale −2, so 2 is passed.
            default: f.Inteiro = v.AsEscalado(-escalas[size_t(c)]); break;
            }
        }
        r.push_back(std::move(campos));
    }
    return r;
}

// The engine's object API alone: one prepared INSERT, the message filled
// from the rows, a commit after every 50,001 rows.
double InsereBruto(const QString& arquivo, const std::vector<QList<TValor>>& linhas)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    // ThrowStatusWrapper turns any error status from these calls into a thrown Firebird exception.
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, TFBMotor::Usuario().toLatin1().constData());
    // The connection character set matches the one the isql script is run with.
    dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
    IAttachment* att = master->getDispatcher()->attachDatabase(&st, arquivo.toLocal8Bit().constData(),
                                                               dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    // One positional ? per column, so the message fields follow Colunas order just as Linha's
    // values do.
    const QByteArray sql = ("INSERT INTO TBNF (" + Colunas.join(", ") + ") VALUES (" + QStringList(Colunas.size(), "?").join(", ")
                            + ")")
                               .toLatin1();
    // A read-committed, record-version, no-wait write transaction.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    ITransaction* tra = att->startTransaction(&st, sizeof(tpb), tpb);
    // Prepared with SQL dialect 3.
    IStatement* stmt = att->prepare(&st, tra, 0, sql.constData(), 3, 0);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    const unsigned n = meta->getCount(&st);
    std::vector<unsigned> tipos(n), offsets(n), nulos(n);
    std::vector<int> escalas(n);
    for (unsigned i = 0; i < n; ++i) {
        // Clearing the low bit removes the nullable flag, so SQL_VARYING and SQL_VARYING+1 are
        // handled alike.
        tipos[i] = meta->getType(&st, i) & ~1u;
        offsets[i] = meta->getOffset(&st, i);
        nulos[i] = meta->getNullOffset(&st, i);
        escalas[i] = meta->getScale(&st, i);
    }
    // The buffer starts zeroed and the null indicators are never written, so every field is sent
    // as not null.
    std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
    const std::vector<std::vector<TCampoBruto>> brutas = LinhasBrutas(linhas, tipos, escalas);
    // This first transaction serves only the prepare and the conversion, and is committed before
    // timing starts.
    tra->commit(&st);

    QElapsedTimer t;
    t.start();
    tra = att->startTransaction(&st, sizeof(tpb), tpb);
    int contador = 0;
    for (const std::vector<TCampoBruto>& l : brutas) {
        for (unsigned i = 0; i < n; ++i) {
            unsigned char* p = buf.data() + offsets[i];
            const TCampoBruto& f = l[i];
            switch (tipos[i]) {
            case SQL_VARYING: {
                // A VARCHAR in the message is a two-byte length followed by the bytes; for
                // example, "55" is written as length 2 then '5','5'.
                const unsigned short tam = static_cast<unsigned short>(f.Texto.size());
                std::memcpy(p, &tam, 2);
                std::memcpy(p + 2, f.Texto.data(), tam);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = static_cast<ISC_DATE>(f.Inteiro);
                std::memcpy(p, &d, sizeof(d));
                break;
            }
            // Dialect-3 numerics map by precision: NUMERIC(1,0) arrives as SQL_SHORT, NUMERIC(6,2)
            // as SQL_LONG, and NUMERIC(10,4) or wider as 64-bit in the default branch. memcpy
            // avoids unaligned stores.
            case SQL_SHORT: { const short v = static_cast<short>(f.Inteiro); std::memcpy(p, &v, sizeof(v)); break; }
            case SQL_LONG: { const int v = static_cast<int>(f.Inteiro); std::memcpy(p, &v, sizeof(v)); break; }
            default: std::memcpy(p, &f.Inteiro, sizeof(f.Inteiro)); break;
            }
        }
        // Executes with the filled input message and no output message.
        stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
        // Same 50,001-row transactions as the data layer's loop, so the two compare like for like.
        if (++contador > 50000) {
            tra->commit(&st);
            tra = att->startTransaction(&st, sizeof(tpb), tpb);
            contador = 0;
        }
    }
    tra->commit(&st);
    // Timing stops after the last commit; freeing the statement and detaching are not counted.
    const double s = Segundos(t);
    stmt->free(&st);
    meta->release();
    att->detach(&st);
    st.dispose();
    return s;
}

// Sorts its own copy and returns the element at size/2, the upper middle for an even count.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicaFormatosRegionais();
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int rodadas = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir pasta;
    // An empty result means isql-fb is not on PATH, and the reference columns then print as 0.
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    try {
        std::printf("Inserção de %d notas (28 colunas, 9 índices), transações de 50.001 linhas\n", linhas);
        std::printf("motor: %s\n\n", TFBMotor::PastaRaiz().isEmpty() ? "Super (padrão)" : "SuperClassic (raiz própria)");
        std::printf("%-22s %12s %12s %12s\n", "", "nosso (l/s)", "isql (l/s)", "razão");

        // The first pass loads with indexes off, the second with them on, each into its own file.
        for (bool ativos : {false, true}) {
            TBanco nosso;
            Prepara(nosso, pasta.filePath(ativos ? "nosso_on.fdb" : "nosso_off.fdb"), ativos);
            // Passing Linha builds each row inside the timed loop.
            const double tNosso = InsereNosso(nosso, linhas, Linha);
            double reativa = 0;
            // Switching the indexes back on is timed separately and is not part of tNosso.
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
                // The connection is closed before isql-fb opens the same file.
                ref.Db.Close();
                tIsql = InsereIsql(isql, ref.Arquivo, pasta.path(), linhas);
            }
            // Rows per second; for example, 200,000 rows in 4 s gives 50,000.
            const double rNosso = linhas / tNosso;
            const double rIsql = tIsql > 0 ? linhas / tIsql : 0;
            std::printf("%-22s %12.0f %12.0f %12.2f\n", ativos ? "índices ativos" : "índices desligados", rNosso, rIsql,
                        rIsql > 0 ? rNosso / rIsql : 0.0);
            if (!ativos)
                std::printf("%-22s %11.2fs\n", "  reativar os índices", reativa);

            // Reading back is measured only on the table loaded with its indexes on.
            if (ativos) {
                // Reading back: the cursor over every row, the buffered query over a month.
                QElapsedTimer t;
                t.start();
                TFBCursor& c = nosso.Db.Cursor();
                // Summing the text lengths of every field makes each value actually be read; soma
                // is printed modulo 10 only.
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
                // Month 1 is the rows with i % 4 == 0, so a quarter of the table, for example
                // 50,000 of 200,000.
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

        // The data layer's loop against the object API, rows built beforehand.
        std::vector<QList<TValor>> prontas;
        prontas.reserve(size_t(linhas));
        for (int i = 0; i < linhas; ++i)
            prontas.push_back(Linha(i));
        // Returns a reference, so InsereNosso reads the stored row without building or copying
        // one.
        auto pronta = [&prontas](int i) -> const QList<TValor>& { return prontas[size_t(i)]; };
        std::printf("\ninserção de linhas prontas: camada de dados x API do motor, %d rodadas alternadas\n", rodadas);
        std::printf("%-22s %8s %8s %8s\n", "", "nossa", "API", "razão");
        for (bool ativos : {false, true}) {
            std::vector<double> razoes;
            for (int rodada = 0; rodada < rodadas; ++rodada) {
                // For example, rounds give "off_0.fdb", "off_1.fdb" and so on, so every round
                // starts on fresh files.
                const QString sufixo = QStringLiteral("%1_%2.fdb").arg(ativos ? "on" : "off").arg(rodada);
                TBanco nosso, bruto;
                Prepara(nosso, pasta.filePath("pronto_" + sufixo), ativos);
                Prepara(bruto, pasta.filePath("api_" + sufixo), ativos);
                // Closed because InsereBruto makes its own attachment to the file.
                bruto.Db.Close();
                double tNosso = 0, tBruto = 0;
                // Even rounds run the object API first and odd rounds the data layer first.
                if (rodada % 2 == 0) {
                    tBruto = InsereBruto(bruto.Arquivo, prontas);
                    tNosso = InsereNosso(nosso, linhas, pronta);
                } else {
                    tNosso = InsereNosso(nosso, linhas, pronta);
                    tBruto = InsereBruto(bruto.Arquivo, prontas);
                }
                if (nosso.Db.GetQtdRecord("TBNF") != linhas)
                    throw Exception("contagem errada");
                // A ratio above 1 means the data layer's loop was slower than the object API.
                razoes.push_back(tNosso / tBruto);
                std::printf("%-22s %7.2fs %7.2fs %8.2f\n", ativos ? "índices ativos" : "índices desligados", tNosso, tBruto,
                            tNosso / tBruto);
            }
            // Sorted here for front and back, the range; Mediana sorts its own copy.
            std::sort(razoes.begin(), razoes.end());
            std::printf("%s: razão mediana %.2f (de %.2f a %.2f)\n", ativos ? "índices ativos" : "índices desligados",
                        Mediana(razoes), razoes.front(), razoes.back());
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    TFBMotor::Finaliza();
    return 0;
}
