/*
 * Builds the fixture shared by the import tests: line constants and comma-field helpers, two
 * template databases made once per run and one per-test setup. The informant template holds every
 * general table plus a CNPJ index on TBNF. The reference template holds the product list, the
 * ethanol and biodiesel shares and two ad-rem periods. SetUp copies both templates into the test's
 * program tree, connects to them, installs a fixed informant and clock, and swaps the report
 * preview for a lambda that captures the report's command file in Relatorio. The report helpers
 * parse that capture into irregularity lines, and TearDown restores the global informant and the
 * preview executor saved in SetUp.
 */
#include "ImpTeste.h"

#include "QNAnsi.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>

const QString CNPJInf = QStringLiteral("11222333000181");
const QString IEInf = QStringLiteral("0639916194652");
const QString CNPJSP = QStringLiteral("11444777000161");
const QString IESP = QStringLiteral("110042490000");

const QString L10 = QStringLiteral("10,11222333000181,0639916194652,MG,DISTRIBUIDORA TESTE LTDA");
const QString L20 = QStringLiteral("20,11444777000161,110042490000,,POSTO PAULISTA LTDA,RUA A 10,CENTRO,SAO PAULO,SP,"
                                   "01001000,posto@exemplo.com.br,PRV");
const QString L40 = QStringLiteral("40,012016,11444777000161,110042490000,SP,20160115,55,1,123,6102,1,,,ABC1234,,,"
                                   "62154,1000.000,3500.00,0,0,0.00,0.00");
const QString L45 = QStringLiteral("45,012016,11444777000161,110042490000,SP,20160115,55,1,456,6652,1,,,ABC1234,,,"
                                   "820101034,1000.000,0,0,1.0000,900.00,100.00,1");
const QString L47 = QStringLiteral("47,012016,11444777000161,110042490000,SP,20160115,55,1,789,6652,1,,,ABC1234,,,"
                                   "210203001,1000.000,100,0,0,1.0000,1000.00,0,0,1");

// Splits on every comma with no quoting, so a value that holds a comma adds fields. A position
// past the end pads with empty fields: Troca("a,b", 4, "x") gives "a,b,,x". The position is
// 1-based and must be at least 1.
QString Troca(const QString& linha, int posicao, const QString& valor)
{
    QStringList campos = linha.split(u',');
    while (campos.size() < posicao)
        campos << QString();
    campos[posicao - 1] = valor;
    return campos.join(u',');
}

// Pads first and then cuts, so ComCampos("a,b,c", 2) gives "a,b" and ComCampos("a", 3) gives
// "a,,".
QString ComCampos(const QString& linha, int n)
{
    QStringList campos = linha.split(u',');
    while (campos.size() < n)
        campos << QString();
    return campos.mid(0, n).join(u',');
}

// Counts the non-blank lines by their trimmed first field. QMap keys come out in ascending text
// order, so {L10, L40} yields "90,<CNPJInf>,10,1,40,1,90,1,99,3". The total after 99 counts every
// line, blank ones included, plus the trailer.
QString Trailer(const QStringList& linhas)
{
    QMap<QString, int> tipos;
    for (const QString& l : linhas)
        if (!l.trimmed().isEmpty())
            ++tipos[l.section(u',', 0, 0).trimmed()];
    // The trailer counts itself, both under type 90 and in the total.
    ++tipos[QStringLiteral("90")];
    QString t = QStringLiteral("90,") + CNPJInf;
    for (auto it = tipos.cbegin(); it != tipos.cend(); ++it)
        t += QStringLiteral(",%1,%2").arg(it.key()).arg(it.value());
    return t + QStringLiteral(",99,%1").arg(linhas.size() + 1);
}

// Throws on the first table that fails to be created; tables created before it stay on the
// database.
void CriaTabelasGerais(TClaApiFDB& banco)
{
    for (const QString& tabela : TClaStruG::Tabelas()) {
        TClaStru stru;
        if (!banco.RunSql(stru.SQLCreate(tabela)))
            throw Exception(QStringLiteral("tabela não criada: ") + tabela);
    }
}

namespace {

// Databases made once per run and copied for each test.
struct TModelos {
    // QTemporaryDir deletes the directory when it is destroyed. As a function-local static, it
    // lasts until the program exits, so every test can copy from it.
    QTemporaryDir Dir;
    QString Inf, GST;

    TModelos()
    {
        Inf = Dir.path() + QStringLiteral("/inf.fdb");
        GST = Dir.path() + QStringLiteral("/gst.fdb");
        {
            TClaApiFDB db;
            db.ConectaBanco(Inf);
            CriaTabelasGerais(db);
            // Tests later check that this index is still active after a save, a cancel or an
            // error, through IndiceAtivo("TBNF_CNPJ_IDX").
            db.RunSql(QStringLiteral("CREATE INDEX TBNF_CNPJ_IDX ON TBNF (CNPJ)"));
            db.Close();
        }
        TClaApiFDB db;
        db.ConectaBanco(GST);
        // Only these four reference tables exist in this template. Unlike CriaTabelasGerais,
        // failures of RunSql here are not checked.
        for (const char* t : {"TBPRDPV", "TBPAEAC", "TBPBX", "TBALIQADREM"}) {
            TClaStru stru;
            db.RunSql(stru.SQLCreate(QLatin1String(t)));
        }
        // Each description is cut to its first 60 characters before the insert.
        for (const auto& p : ArrayOfProduto)
            db.RunSql(QStringLiteral("INSERT INTO TBPRDPV (PRODUTO, DESCRICAO, UNIDADE) VALUES (:P, :D, :U)"),
                      {{QStringLiteral("P"), QString::fromUtf8(p[0])},
                       {QStringLiteral("D"), QString::fromUtf8(p[1]).left(60)},
                       {QStringLiteral("U"), QString::fromUtf8(p[2])}});
        db.RunSql(QStringLiteral("DELETE FROM TBPRDPV WHERE PRODUTO = '22450'"));
        for (const auto& [produto, perc] : {std::pair {"GSL", 27.0}, std::pair {"GSP", 25.0}})
            db.RunSql(QStringLiteral("INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES (:P, :I, :F, :V)"),
                      {{QStringLiteral("P"), QString::fromLatin1(produto)},
                       {QStringLiteral("I"), QDate(2015, 3, 16)},
                       {QStringLiteral("F"), QDate(2099, 12, 31)},
                       {QStringLiteral("V"), perc}});
        db.RunSql(QStringLiteral("INSERT INTO TBPBX (PRODUTO, DTINICIO, DTFIM, PERCBX) VALUES ('DSL', :I, :F, 10)"),
                  {{QStringLiteral("I"), QDate(2015, 3, 16)}, {QStringLiteral("F"), QDate(2099, 12, 31)}});
        // Two ad-rem periods of every monophasic product: 1.0 to March 2016, 1.1 after.
        QSet<QString> siglas {QStringLiteral("GPN")};
        for (const auto& p : ArrayOfProdutoReg45)
            siglas.insert(QString::fromUtf8(p[1]));
        for (const QString& s : std::as_const(siglas))
            for (const auto& [inicio, fim, aliquota] : {std::tuple {QDate(2015, 1, 1), QDate(2016, 3, 31), 1.0},
                                                        std::tuple {QDate(2016, 4, 1), QDate(2099, 12, 31), 1.1}})
                db.RunSql(QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) "
                                         "VALUES (:P, :I, :F, :A)"),
                          {{QStringLiteral("P"), s}, {QStringLiteral("I"), inicio}, {QStringLiteral("F"), fim},
                           {QStringLiteral("A"), aliquota}});
        db.Close();
    }
};

// Built on the first call, which is the first SetUp; C++ makes this one-time initialisation
// thread-safe, and later tests reuse the same files.
const TModelos& Modelos()
{
    static TModelos modelos;
    return modelos;
}

} // namespace

// An ASSERT failure here ends SetUp early. QFile::copy refuses to overwrite an existing file, so
// each test relies on a fresh Arvore root.
void TImpTeste::SetUp()
{
    ASSERT_TRUE(Arvore.Valida());
    // Saved so TearDown can put back the global informant that the lines below replace.
    FInformante = VarGlobal.Informante;
    const TModelos& m = Modelos();
    const QString inf = Arvore.Raiz() + QStringLiteral("inf.fdb");
    const QString gst = Arvore.Raiz() + QStringLiteral("gst.fdb");
    ASSERT_TRUE(QFile::copy(m.Inf, inf));
    ASSERT_TRUE(QFile::copy(m.GST, gst));
    ASSERT_TRUE(Banco.ConectaBanco(inf));
    ASSERT_TRUE(BancoTab.ConectaBanco(gst));
    QDir().mkpath(Arvore.Raiz() + QStringLiteral("Tabelas"));
    // The CFOP table comes from the build tree, relative to QUARN_BIN_DIR, into the test tree's
    // Tabelas folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/../Tabelas/TABCFOP.TXT"),
                            Arvore.Raiz() + QStringLiteral("Tabelas/TABCFOP.TXT")));

    TRecInformante inf0;
    inf0.CNPJ = CNPJInf;
    inf0.IE = IEInf;
    inf0.UF = QStringLiteral("MG");
    inf0.RazSocial = QStringLiteral("DISTRIBUIDORA TESTE LTDA");
    VarGlobal.Informante = inf0;

    Param.Banco = &Banco;
    Param.BancoTab = &BancoTab;
    Param.Informante = inf0;
    // A fixed instant, so every run of the import reads the same clock.
    Param.Relogio = [] { return EncodeDate(2016, 8, 15) + EncodeTime(10, 20, 30, 0); };
    Param.Arquivo = Arvore.Raiz() + QStringLiteral("movimento.txt");
    // Each preview reads the report's command file into Relatorio, empty when the file can't be
    // opened, and counts itself in Previews. The executor it replaces is kept in FAnterior for
    // TearDown.
    FAnterior = DefineExecutorPreview([this](const TPedidoPreview& p) {
        QFile f(p.Arquivo);
        Relatorio = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        ++Previews;
    });
}

void TImpTeste::TearDown()
{
    DefineExecutorPreview(FAnterior);
    VarGlobal.Informante = FInformante;
    Banco.Close();
    BancoTab.Close();
}

// Repointing Param.Arquivo makes the next Executa read this file. Each line goes through StrToAnsi
// and ends in CR LF, the last one included.
void TImpTeste::GravaArquivo(const QStringList& linhas, const QString& nome)
{
    Param.Arquivo = Arvore.Raiz() + nome;
    QFile f(Param.Arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : linhas)
        f.write(StrToAnsi(l) + "\r\n");
}

// The trailer is built over r, which already starts with L10, so its counts include the header
// line.
QStringList TImpTeste::ComMoldura(const QStringList& linhas)
{
    QStringList r {L10};
    r << linhas;
    r << Trailer(r);
    return r;
}

TResultadoImp TImpTeste::Importa(const QStringList& linhas)
{
    GravaArquivo(linhas);
    return Executa();
}

// Relatorio is cleared first, so a run that shows no report leaves it empty instead of holding the
// previous one. Each call makes a new TImportacaoCTB on the current Param.
TResultadoImp TImpTeste::Executa()
{
    Relatorio.clear();
    TImportacaoCTB imp(Param);
    return imp.Executa();
}

// Lines that start with '/' are the report's commands and are dropped. The empty piece left by the
// final CR LF is removed.
QStringList TImpTeste::LinhasRelatorio() const
{
    QStringList r;
    for (const QString& l : AnsiToStr(Relatorio).split(QStringLiteral("\r\n")))
        if (!l.startsWith(u'/'))
            r << l;
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// Stops at the first empty line, the one that separates the irregularities from the summary. It
// reads fixed columns: the line number in the first 9 characters, the type at 12, the position at
// 15, the content at 19 (20 wide) and the description from 40.
QList<TIrregularidade> TImpTeste::Irregularidades() const
{
    QList<TIrregularidade> r;
    for (const QString& l : LinhasRelatorio()) {
        if (l.isEmpty())
            break;
        TIrregularidade i;
        i.Linha = l.left(9).trimmed().toInt();
        i.Tipo = l.mid(12, 2);
        i.Pos = l.mid(15, 2).trimmed();
        i.Conteudo = l.mid(19, 20).trimmed();
        i.Descricao = l.mid(40);
        r << i;
    }
    return r;
}

QStringList TImpTeste::Resumos() const
{
    QStringList r;
    for (const TIrregularidade& i : Irregularidades())
        r << i.Resumo();
    return r;
}

// Yields an empty string when the query returns no row. Only the first column of the first row is
// read.
QString TImpTeste::Valor(const QString& sql, const TListaParams& params)
{
    TFBQuery q(Banco.GetConnection());
    q.Open(sql, params);
    const QString v = q.IsEmpty() ? QString() : q.Fields(0).AsString();
    q.Close();
    return v;
}

// The table name is appended straight into the SQL text.
int TImpTeste::Conta(const QString& tabela)
{
    return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}
