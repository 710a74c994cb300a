/*
 * Reads a Firebird database's user schema from its system tables into a TCatalogo. It also builds
 * the expected catalog from a fixture and the program's table structures, in the same text shape,
 * so the two can be compared directly. Columns become lines of name, type tag, collation, NOT NULL
 * and default. Indexes become their table and fields in order, and tables also keep their format
 * number. Helpers create test databases through isql scripts and set up the global connection for
 * creation tests.
 */
#include "CatalogoTeste.h"

#include "FBTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "TClaStru.h"

#include <QFile>

namespace {

// Maps a field's type code to a short tag. Code 37 with length 10 gives C10, 14 gives CHAR plus
// the length, 12 gives D, 261 gives B plus the segment length, and an unlisted code gives T plus
// the code.
QString Tipo(const TCampo& tipo, const TCampo& subTipo, const TCampo& precisao, const TCampo& escala,
             const TCampo& tamanho, const TCampo& segmento)
{
    switch (tipo.AsInteger()) {
    case 37: return QStringLiteral("C%1").arg(tamanho.AsInteger());
    case 14: return QStringLiteral("CHAR%1").arg(tamanho.AsInteger());
    case 7:
    case 8:
    case 16:
        // A non-zero subtype or scale makes the field decimal, shown as precision and the negated
        // scale: precision 15 with scale -2 gives N15.2. Otherwise code 8 is I, and 7 or 16 give
        // INT7 or INT16.
        if (subTipo.AsInteger() != 0 || escala.AsInteger() != 0)
            return QStringLiteral("N%1.%2").arg(precisao.AsInteger()).arg(-escala.AsInteger());
        return tipo.AsInteger() == 8 ? QStringLiteral("I") : QStringLiteral("INT%1").arg(tipo.AsInteger());
    case 12: return QStringLiteral("D");
    case 261: return QStringLiteral("B%1").arg(segmento.AsInteger());
    default: return QStringLiteral("T%1").arg(tipo.AsInteger());
    }
}

}  // namespace

TCatalogo LeCatalogo(TClaApiFDB& db)
{
    TCatalogo c;
    TFBQuery q(db.GetConnection());
    q.Open("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
           "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, F.RDB$SEGMENT_LENGTH, RF.RDB$NULL_FLAG, "
           "RF.RDB$DEFAULT_SOURCE, TRIM(CO.RDB$COLLATION_NAME) "
           "FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
           "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
           "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) "
           "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
    for (; !q.Eof(); q.Next()) {
        QString coluna = q.Fields(1).AsString() + u' '
                         + Tipo(q.Fields(2), q.Fields(3), q.Fields(4), q.Fields(5), q.Fields(6), q.Fields(7));
        // The collation name is added only for code 37 columns, which matches the PT_BR that
        // ColunaEsperada puts in its C columns.
        if (!q.Fields(10).IsNull() && q.Fields(2).AsInteger() == 37)
            coluna += u' ' + q.Fields(10).AsString();
        if (q.Fields(8).AsInteger() == 1)
            coluna += QStringLiteral(" NOT NULL");
        // The default's source text is simplified so that spacing inside the stored clause does
        // not change the line.
        const QString padrao = q.Fields(9).AsString().simplified();
        if (!padrao.isEmpty())
            coluna += u' ' + padrao;
        c.Colunas[q.Fields(0).AsString()] << coluna;
    }
    q.Open("SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), I.RDB$INDEX_INACTIVE, TRIM(S.RDB$FIELD_NAME) "
           "FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
           "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    QMap<QString, QStringList> segmentos;
    QMap<QString, QString> tabela;
    QMap<QString, bool> inativo;
    for (; !q.Eof(); q.Next()) {
        segmentos[q.Fields(0).AsString()] << q.Fields(3).AsString();
        tabela[q.Fields(0).AsString()] = q.Fields(1).AsString();
        inativo[q.Fields(0).AsString()] = q.Fields(2).AsInteger() == 1;
    }
    // Rows arrive one per index segment in field order, so the segments pile up under each index
    // name while the table and inactive flag repeat on every row. For example, an inactive index
    // on T over A and B gives T(A, B) INATIVO.
    for (auto it = segmentos.cbegin(); it != segmentos.cend(); ++it)
        c.Indices[it.key()] = tabela[it.key()] + u'(' + it.value().join(QStringLiteral(", ")) + u')'
                              + (inativo[it.key()] ? QStringLiteral(" INATIVO") : QString());
    q.Open("SELECT TRIM(RDB$RELATION_NAME), RDB$FORMAT FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    for (; !q.Eof(); q.Next())
        c.Formatos[q.Fields(0).AsString()] = q.Fields(1).AsInteger();
    q.Close();
    return c;
}

TCatalogo LeCatalogo(const QString& arquivo)
{
    TClaApiFDB db;
    // Opens its own connection and closes it before returning. A failed connect is reported, but
    // the read still runs.
    EXPECT_TRUE(db.ConectaBanco(arquivo));
    TCatalogo c = LeCatalogo(db);
    db.Close();
    return c;
}

QString ColunaEsperada(const TRecStru& campo)
{
    // Builds the line LeCatalogo would read for a program field: CNPJ of type C with size 14 gives
    // CNPJ C14 PT_BR DEFAULT ''. An unknown type gives the name, a ? and the type, a form Tipo
    // never produces.
    if (campo.Tipo == QLatin1String("C"))
        return QStringLiteral("%1 C%2 PT_BR DEFAULT ''").arg(campo.Nome).arg(campo.Tamanho);
    if (campo.Tipo == QLatin1String("N"))
        return QStringLiteral("%1 N%2.%3 DEFAULT 0").arg(campo.Nome).arg(campo.Tamanho).arg(campo.Decimal);
    if (campo.Tipo == QLatin1String("D"))
        return campo.Nome + QStringLiteral(" D DEFAULT '01/01/0001'");
    return campo.Nome + QStringLiteral(" ?") + campo.Tipo;
}

TCatalogo CatalogoEsperado(const QString& fixture)
{
    TCatalogo c;
    QFile f(Fixture(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << fixture.toStdString();
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // TABELA lines take their columns from the program's structure for that table. INDICE
        // lines give the index name up to the first space and the rest as its text. Both prefixes
        // are seven characters long, and any other line is ignored.
        if (linha.startsWith(QLatin1String("TABELA "))) {
            const QString nome = linha.mid(7).trimmed();
            TClaStru stru;
            stru.SetEstruTo(nome);
            QStringList colunas;
            for (const TRecStru& campo : stru.Data())
                colunas << ColunaEsperada(campo);
            c.Colunas[nome] = colunas;
        } else if (linha.startsWith(QLatin1String("INDICE "))) {
            const QString resto = linha.mid(7).trimmed();
            const qsizetype espaco = resto.indexOf(u' ');
            c.Indices[resto.left(espaco)] = resto.mid(espaco + 1);
        }
    }
    return c;
}

bool CriaBancoSQL(const QString& arquivo, const QString& statements)
{
    bool ok = false;
    // The script creates the database with ISO8859_1 and PT_BR as defaults, runs the statements
    // and commits. If it fails, isql's output is shown.
    const QString saida = Isql(QStringLiteral("SET NAMES UTF8;\nCREATE DATABASE ") + Literal(arquivo)
                                   + QStringLiteral(" DEFAULT CHARACTER SET ISO8859_1 COLLATION PT_BR;\n") + statements
                                   + QStringLiteral("\nCOMMIT;\n"),
                               &ok);
    EXPECT_TRUE(ok) << saida.toStdString();
    return ok;
}

bool CriaBancoDoScript(const QString& arquivo, const QString& fixture)
{
    QFile f(Fixture(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
    return CriaBancoSQL(arquivo, QString::fromUtf8(f.readAll()));
}

QString ValorSQL(TClaApiFDB& db, const QString& select)
{
    const QStringList linhas = LinhasSQL(db, select);
    return linhas.isEmpty() ? QString() : linhas.first();
}

void TCriaBancoTeste::SetUp()
{
    ASSERT_TRUE(Arvore.Valida());
    // The program tree must be valid before the global connection is set up, and TearDown
    // finalizes that connection again.
    InicializaQNClaCon();
}

void TCriaBancoTeste::TearDown() { FinalizaQNClaCon(); }

QString TCriaBancoTeste::Dados(const QString& nome) const { return TClaPath::GetDados() + nome; }
