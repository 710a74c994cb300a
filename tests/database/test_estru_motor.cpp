// Every CREATE TABLE statement of the column lists, run by the engine in a
// scratch database through isql-fb; the catalogue must then hold each table
// with its columns in list order, of the listed kinds, sizes and defaults.

#include "TClaStru.h"
#include "TInteracaoRoteiro.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds one isql-fb script that creates a scratch database, runs the CREATE TABLE text of every
// table in the three column-list classes plus a hand-made TBTIPOS, commits, and then queries the
// catalogue. RodaIsql feeds that script to the tool and collects its exit code and both streams.
// Esperado turns each listed column into the pipe-separated line the catalogue query prints for
// it, so expected and obtained can be compared as string lists keyed by table. The constraint
// query must come back empty, and the interaction script must record no message.
struct TSaidaIsql {
    bool Terminou = false;
    int Codigo = -1;
    QString Saida;
    QString Erros;
};

// Runs a script through isql-fb on the embedded engine: argument list, no
// shell, script on stdin, our own lock folder, always as SYSDBA.
TSaidaIsql RodaIsql(const QString& script, const QString& pastaLock)
{
    // On both early returns Terminou stays false and Codigo stays -1, so the caller's assertion on
    // Terminou fails and prints the reason left in Erros.
    TSaidaIsql r;
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        r.Erros = QStringLiteral("isql-fb não encontrado (pacote firebird3.0-utils)");
        return r;
    }
    QProcess p;
    // Starts from the whole system environment, sends the engine's lock files to the given folder,
    // and drops ISC_USER and ISC_PASSWORD so that only the -user argument sets who connects.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), pastaLock);
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!p.waitForStarted(10000)) {
        r.Erros = p.errorString();
        return r;
    }
    // The script is sent as Latin-1 to match the SET NAMES ISO8859_1 at its head; closing the
    // write channel ends the input, so isql-fb reaches the end of the script and exits.
    p.write(script.toLatin1());
    p.closeWriteChannel();
    // The whole script gets three minutes; on a timeout Terminou is false, but the exit code and
    // whatever output exists are still read.
    r.Terminou = p.waitForFinished(180000);
    r.Codigo = p.exitCode();
    r.Saida = QString::fromLatin1(p.readAllStandardOutput());
    r.Erros = QString::fromLatin1(p.readAllStandardError());
    return r;
}

// What the catalogue should say of a column, in the layout of the query below.
QString Esperado(const QString& tabela, const TRecStru& c)
{
    // For a kind other than C, N or D both parts stay empty, so the line ends right after the
    // name, as in "T|X||".
    QString tipo, padrao;
    if (c.Tipo == "C") {
        // Example: kind C with Tamanho 14 gives "37|0|14|0|0|0", with the length in the third
        // slot, a default of '' and a null flag of 0.
        tipo = QStringLiteral("37|0|%1|0|0|0").arg(c.Tamanho);
        padrao = QStringLiteral("DEFAULT ''|0");
    } else if (c.Tipo == "N") {
        // The stored code follows the precision: Tamanho 4 gives 7, 9 gives 8, 10 gives 16. The
        // scale is the negated Decimal, so Tamanho 6 with Decimal 2 gives "8|1|0|6|-2|0".
        const int armazenado = c.Tamanho <= 4 ? 7 : c.Tamanho <= 9 ? 8 : 16;
        tipo = QStringLiteral("%1|1|0|%2|%3|0").arg(armazenado).arg(c.Tamanho).arg(-c.Decimal);
        padrao = QStringLiteral("DEFAULT 0|0");
    } else if (c.Tipo == "D") {
        tipo = QStringLiteral("12|0|0|0|0|0");
        padrao = QStringLiteral("DEFAULT '01/01/0001'|0");
    }
    return tabela + "|" + c.Nome + "|" + tipo + "|" + padrao;
}

// The first SELECT prints one COL line per user-table column, ordered by table and then position,
// with nulls turned into 0 or empty so every line has the same fields. The second prints one CON
// line per constraint on a user table, leaving out TBTIPOS, whose columns carry NOT NULL by
// design.
const char* ConsultaCatalogo = R"(
SET HEADING OFF;
SELECT 'COL|' || TRIM(r.RDB$RELATION_NAME) || '|' || TRIM(r.RDB$FIELD_NAME) || '|' ||
       f.RDB$FIELD_TYPE || '|' || COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || '|' ||
       COALESCE(f.RDB$CHARACTER_LENGTH, 0) || '|' || COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' ||
       COALESCE(f.RDB$FIELD_SCALE, 0) || '|' || COALESCE(f.RDB$SEGMENT_LENGTH, 0) || '|' ||
       COALESCE(TRIM(CAST(r.RDB$DEFAULT_SOURCE AS VARCHAR(200))), '') || '|' ||
       COALESCE(r.RDB$NULL_FLAG, 0)
  FROM RDB$RELATION_FIELDS r
  JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE
  JOIN RDB$RELATIONS t ON t.RDB$RELATION_NAME = r.RDB$RELATION_NAME
 WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0
 ORDER BY r.RDB$RELATION_NAME, r.RDB$FIELD_POSITION;
SELECT 'CON|' || TRIM(c.RDB$RELATION_NAME) || '|' || TRIM(c.RDB$CONSTRAINT_TYPE)
  FROM RDB$RELATION_CONSTRAINTS c
  JOIN RDB$RELATIONS t ON t.RDB$RELATION_NAME = c.RDB$RELATION_NAME
 WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND c.RDB$RELATION_NAME <> 'TBTIPOS';
)";

} // namespace

TEST(TClaStruMotor, TodoCreateTableEhAceitoPeloMotor)
{
    TInteracaoRoteiro roteiro;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // RodaIsql expects the lock folder to exist already.
    ASSERT_TRUE(QDir(dir.path()).mkpath("lock"));
    const QString banco = dir.filePath("estru.fdb");

    const QStringList tabelas = TClaStruG::Tabelas() + TClaStruA::Tabelas() + TClaStruM::Tabelas();
    QMap<QString, QStringList> esperado;
    QString script = QStringLiteral(
                         "SET NAMES ISO8859_1;\n"
                         "CREATE DATABASE '%1' USER 'SYSDBA' "
                         "DEFAULT CHARACTER SET ISO8859_1 COLLATION PT_BR;\n")
                         .arg(banco);
    TClaStru stru;
    // Data() is read right after SQLCreate(t) as the column list of t, so each table's expected
    // lines keep list order.
    for (const QString& t : tabelas) {
        script += stru.SQLCreate(t) + ";\n";
        for (const TRecStru& c : stru.Data())
            esperado[t].append(Esperado(t, c));
    }

    // The kinds and the Obs clause that no list uses today.
    auto campo = [](const char* nome, const char* tipo, int tam, const char* obs) {
        TRecStru c;
        c.Nome = nome;
        c.Tipo = tipo;
        c.Tamanho = tam;
        c.Obs = obs;
        return c;
    };
    script += TextoSQLCreate("TBTIPOS", {campo("A", "I", 0, ""), campo("B", "I", 0, "NOT NULL"),
                                         campo("C", "B", 80, ""), campo("D", "C", 14, "NOT NULL")}) +
              ";\n";
    esperado["TBTIPOS"] = QStringList{"TBTIPOS|A|8|0|0|0|0|0|DEFAULT 0|0",
                                      "TBTIPOS|B|8|0|0|0|0|0||1",
                                      "TBTIPOS|C|261|1|0|0|0|80||0",
                                      "TBTIPOS|D|37|0|14|0|0|0||1"};

    // The catalogue query runs in the same isql session, after the COMMIT.
    script += QLatin1String("COMMIT;\n") + QLatin1String(ConsultaCatalogo);

    const TSaidaIsql r = RodaIsql(script, dir.filePath("lock"));
    ASSERT_TRUE(r.Terminou) << qPrintable(r.Erros);
    // Besides a zero exit code, stderr must be empty, so a single rejected statement fails the
    // test.
    EXPECT_EQ(r.Erros.trimmed(), QString());
    EXPECT_EQ(r.Codigo, 0);

    QMap<QString, QStringList> obtido;
    QStringList restricoes;
    // Lines are trimmed before the prefix check. The COL prefix is then cut off, and the first
    // field left, the table name, becomes the key.
    for (const QString& linha : r.Saida.split('\n')) {
        const QString l = linha.trimmed();
        if (l.startsWith("COL|")) {
            const QString s = l.mid(4);
            obtido[s.section('|', 0, 0)].append(s);
        } else if (l.startsWith("CON|")) {
            restricoes.append(l);
        }
    }
    // One key per listed table plus TBTIPOS; a table name repeated across the lists would fold
    // into one key and change the count.
    EXPECT_EQ(obtido.size(), tabelas.size() + 1);
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(obtido.value(it.key()), it.value()) << qPrintable(it.key());
    // no primary key, no constraint (TBTIPOS has its two NOT NULL on purpose)
    EXPECT_TRUE(restricoes.isEmpty()) << qPrintable(restricoes.join('\n'));
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}
