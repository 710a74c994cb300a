// Upgrade of informant databases of earlier layouts: one case per upgrade
// step, each from a database built by a script of tests/fixtures/database/antigo.
// After the upgrade the file has the tables and indexes of a new file; a
// second run changes nothing.

#include "CatalogoTeste.h"
#include "QNClaCon.h"
#include "QNTabelas.h"
#include "TClaCriTab.h"
#include "TClaStru.h"

#include <functional>

namespace {

// Nome becomes the gtest name through the instantiation below, and Script is a file under
// database/antigo/. Fields left out default to no boxes and no exempted indexes, and a null
// Verifica means only the catalogue is checked.
struct TCasoAtualizacao {
    const char* Nome;
    const char* Script;
    // Tables whose columns end exactly as in a new file.
    QStringList Iguais;
    // Tables that stay beside those of a new file.
    QStringList Extras;
    // Checks of the upgraded file.
    std::function<void(TClaApiFDB& db, const TCatalogo& c)> Verifica;
    // Boxes the run shows (a step that fails and waits for the next run).
    int Caixas = 0;
    // Indexes of a new file that a waiting step has not made yet.
    QStringList SemIndices = {};
};

// Lets gtest print the case's name in failure messages instead of its raw bytes.
void PrintTo(const TCasoAtualizacao& caso, std::ostream* os) { *os << caso.Nome; }

// The column as the catalogue dump writes it.
QString Coluna(const TCatalogo& c, const QString& tabela, const QString& coluna)
{
    // The first word of each catalogue line is the column name, and the whole line is returned,
    // e.g. "UFCONSUMO C2 PT_BR DEFAULT ''". An absent table or column gives "", so the mismatch
    // shows in the expectation.
    for (const QString& linha : c.Colunas.value(tabela)) {
        if (linha.section(u' ', 0, 0) == coluna)
            return linha;
    }
    return QString();
}

QStringList NomesColunas(const TCatalogo& c, const QString& tabela)
{
    // Names keep their catalogue order, so comparisons also check the column order.
    QStringList r;
    for (const QString& linha : c.Colunas.value(tabela))
        r << linha.section(u' ', 0, 0);
    return r;
}

// TBA1Q1 column <- TBOLDA1Q1 column, as the conversion maps them.
const QList<QPair<QString, QString>> MapaTBA1Q1 = {
    {"QTDEI", "QTD1"},         {"QTDAEI", "QTDGASA1"},     {"VMEDEI", "VLRMEDEI"},    {"VBCSTEI", "VLRBCST1"},
    {"QTDENT", "QTD2"},        {"QTDAENT", "QTDGASA2"},    {"VBCSTENT", "VLRBCST2"},  {"QTDCV", "QTDFCV"},
    {"QTDACV", "QTDFCVGASA"},  {"QTDTOTDIS", "QTD3"},      {"QTDATOTDIS", "QTDGASA3"}, {"VBCSTOTDIS", "VLRBCST3"},
    {"MEDPOND", "VLRMEDPOND"}, {"QTDENTDEV", "QTD4"},      {"QTDAENTDEV", "QTDGASA4"}, {"QTDTOTENT", "QTD5"},
    {"QTDATOTENT", "QTDGASA5"}, {"QTDSAI", "QTD6"},        {"QTDASAI", "QTDGASA6"},   {"QTDSAIDEV", "QTD7"},
    {"QTDASAIDEV", "QTDGASA7"}, {"QTDTOTSAI", "QTD8"},     {"QTDATOTSAI", "QTDGASA8"}, {"QTDPERDA", "QTD9"},
    {"QTDAPERDA", "QTDGASA9"}, {"QTDGANHO", "QTD10"},      {"QTDAGANHO", "QTDGASA10"}, {"QTDEF", "QTD11"},
    {"QTDAEF", "QTDGASA11"},   {"VMEDEF", "VLRMEDPOND"},   {"VBCSTEF", "VLRBCST11"},
};

// The old rows of the fixtures: every number is a base plus the column's
// position in the earlier layout.
void VerificaLinhasConvertidas(TClaApiFDB& db)
{
    TClaStru antiga;
    // The structure list of TBOLDA1Q1 gives each old column's position, and the fixtures use that
    // position as the offset added to a row's base.
    antiga.SetEstruTo("TBOLDA1Q1");
    // Answers the index, or -1 if the column is absent. If QTD1 sat at index 5, the base-1000 row
    // would expect 1005 in QTDEI.
    auto posicao = [&antiga](const QString& coluna) {
        for (int i = 0; i < antiga.Data().size(); ++i) {
            if (antiga.Data()[i].Nome == coluna)
                return i;
        }
        return -1;
    };
    TFBQuery q(db.GetConnection());
    // MESANO is text, so "012010" sorts before "022010", matching the order of the linhas array.
    q.Open("SELECT * FROM TBA1Q1 ORDER BY MESANO");
    // Stopping here avoids reading fields of rows that are not there.
    ASSERT_EQ(q.RecordCount(), 2);
    const struct {
        const char* Mesano;
        const char* Id;
        const char* Produto;
        int Base;
    } linhas[] = {{"012010", "0001", "GSL", 1000}, {"022010", "0002", "DSL", 2000}};
    for (const auto& l : linhas) {
        EXPECT_EQ(q.FieldByName("CNPJH").AsString(), "11222333000181");
        EXPECT_EQ(q.FieldByName("IEH").AsString(), "ISENTO");
        EXPECT_EQ(q.FieldByName("UFH").AsString(), "SP");
        EXPECT_EQ(q.FieldByName("MESANO").AsString(), l.Mesano);
        EXPECT_EQ(q.FieldByName("ID").AsString(), l.Id);
        EXPECT_EQ(q.FieldByName("PRODUTO").AsString(), l.Produto);
        // VMEDEF and MEDPOND both map to VLRMEDPOND, so one old column feeds two new ones.
        for (const auto& par : MapaTBA1Q1)
            EXPECT_EQ(q.FieldByName(par.first).AsFloat(), l.Base + posicao(par.second)) << par.first.toStdString();
        q.Next();
    }
}

const TCasoAtualizacao Casos[] = {
    {"TBNFSemUFCONSUMO", "tbnf_sem_ufconsumo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBNF", "UFCONSUMO"), "UFCONSUMO C2 PT_BR DEFAULT ''");
         // Rows that existed before the column was added get '' rather than null, shown as "1|"
         // and by the zero count.
         EXPECT_EQ(LinhasSQL(db, "SELECT NUMNF, UFCONSUMO FROM TBNF ORDER BY NUMNF"), QStringList({"1|", "2|"}));
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBNF WHERE UFCONSUMO IS NULL"), "0");
     }},
    {"TBGNRESemOBS", "tbgnre_sem_obs.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBGNRE", "OBS"), "OBS C10 PT_BR DEFAULT ''");
         EXPECT_EQ(ValorSQL(db, "SELECT NUMERO || '|' || OBS FROM TBGNRE"), "123|");
     }},
    {"TBOCComTIPOENTREGA", "tboc_tipoentrega.sql", {"TBOCPR"}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         // TIPOENTREGA is dropped and VLRICMSBIO is added with 0, while the row's QTD survives.
         EXPECT_FALSE(NomesColunas(c, "TBOC").contains("TIPOENTREGA"));
         EXPECT_EQ(Coluna(c, "TBOC", "VLRICMSBIO"), "VLRICMSBIO N15.2 DEFAULT 0");
         EXPECT_EQ(LinhasSQL(db, "SELECT QTD, VLRICMSBIO FROM TBOC"), QStringList({"5|0"}));
         EXPECT_EQ(ValorSQL(db, "SELECT QTD FROM TBOCPR"), "7");
     }},
    {"TBRECIBOAntigo", "tbrecibo_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         TClaStru s;
         s.SetEstruTo("TBRECIBO");
         QStringList esperadas;
         for (const TRecStru& campo : s.Data())
             esperadas << campo.Nome;
         EXPECT_EQ(NomesColunas(c, "TBRECIBO"), esperadas);  // DADOS39 to DADOS58 appended in order
         // DADOS00 to DADOS58 must all be C150, both the columns the fixture had and those the
         // upgrade added.
         for (int i = 0; i <= 58; ++i) {
             const QString nome = QString("DADOS%1").arg(i, 2, 10, QLatin1Char('0'));
             EXPECT_TRUE(Coluna(c, "TBRECIBO", nome).startsWith(nome + " C150 ")) << Coluna(c, "TBRECIBO", nome).toStdString();
         }
         // Existing content of the first and last old columns is kept.
         EXPECT_EQ(ValorSQL(db, "SELECT DADOS00 || '|' || DADOS38 FROM TBRECIBO"), "PRIMEIRA LINHA|ULTIMA LINHA");
         EXPECT_TRUE(Coluna(c, "TBRECIBO", "PROTOCOLO").startsWith("PROTOCOLO C255 ")) << Coluna(c, "TBRECIBO", "PROTOCOLO").toStdString();
     }},
    {"TBPERCENTSemPERCGLP", "tbpercent_sem_percglp.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBPERCENT", "PERCGLP"), "PERCGLP N16.4 DEFAULT 0");
         EXPECT_EQ(LinhasSQL(db, "SELECT PERCNAC, PERCGLP FROM TBPERCENT"), QStringList({"55,5|0"}));
     }},
    {"TBRECADCTBAntigo", "tbrecadctb_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBRECADCTB", "NUMERO"), "NUMERO C20 PT_BR DEFAULT ''");
         EXPECT_EQ(Coluna(c, "TBRECADCTB", "COMPLEMENTO"), "COMPLEMENTO C60 PT_BR DEFAULT ''");
         EXPECT_EQ(LinhasSQL(db, "SELECT RAZSOCIAL, NUMERO, COMPLEMENTO FROM TBRECADCTB"), QStringList({"POSTO TESTE||"}));
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBRECADCTB WHERE NUMERO IS NULL OR COMPLEMENTO IS NULL"), "0");
     }},
    {"TBHEADERAntigo", "tbheader_antigo.sql", {"TBHEADER"}, {},
     [](TClaApiFDB& db, const TCatalogo&) {
         // Rows keep their values and the new UFDESTINO is empty, except where the third row
         // already had RJ.
         EXPECT_EQ(LinhasSQL(db, "SELECT ID, ANEXO, UFDESTINO, LOCALIDADE FROM TBHEADER ORDER BY ID"),
                   QStringList({"001|I||SANTOS", "002|II||CAMPINAS", "003|III|RJ|SÃO PAULO"}));
     }},
    {"TBA1Q1DoLayoutAnterior", "tba1q1_antigo.sql", {"TBA1Q1"}, {},
     [](TClaApiFDB& db, const TCatalogo&) { VerificaLinhasConvertidas(db); }},
    {"ConversaoDeTBA1Q1Interrompida", "tbolda1q1_interrompido.sql", {"TBA1Q1"}, {},
     [](TClaApiFDB& db, const TCatalogo&) { VerificaLinhasConvertidas(db); }},
    {"TBA2OPECLIComTIPOENTREGA", "tba2opecli_tipoentrega.sql", {"TBA2OPECLI"}, {},
     [](TClaApiFDB& db, const TCatalogo&) { EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA2OPECLI"), "1"); }},
    {"TBA3Q4SemVLRICMSBIO", "tba3q4_sem_vlricmsbio.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBA3Q4", "VLRICMSBIO"), "VLRICMSBIO N15.2 DEFAULT 0");
         EXPECT_EQ(ValorSQL(db, "SELECT VLRICMSBIO FROM TBA3Q4"), "0");
     }},
    {"TBA8Q2eTBA8Q3Antigas", "tba8_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBA8Q2", "TIPOQUADRO"), "TIPOQUADRO C3 PT_BR DEFAULT ''");
         EXPECT_EQ(Coluna(c, "TBA8Q3", "PRODUTO"), "PRODUTO C3 PT_BR DEFAULT ''");
         EXPECT_EQ(ValorSQL(db, "SELECT UF || '|' || TIPOQUADRO FROM TBA8Q2"), "SP|Q2");
         EXPECT_EQ(ValorSQL(db, "SELECT UF || '|' || TIPOQUADRO || '|' || PRODUTO FROM TBA8Q3"), "RJ|Q2|");
     }},
    {"TBA9Q1eTBA9Q3DRecriadas", "tba9_antigo.sql", {"TBA9Q1", "TBA9Q3D"}, {},
     [](TClaApiFDB& db, const TCatalogo&) {
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA9Q1"), "0");
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA9Q3D"), "0");
     }},
    {"PRODUTOAlargado", "produto_estreito.sql", {"TBA10Q1D", "TBA11AQ2", "TBA11AQ3"}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBA10AQ1D", "PRODUTO"), "PRODUTO C5 PT_BR DEFAULT ''");
         EXPECT_EQ(Coluna(c, "TBA10AQ1D", "VLRPARTIDA"), "VLRPARTIDA N14.2 DEFAULT 0");
         EXPECT_EQ(ValorSQL(db, "SELECT PRODUTO || '|' || VLRPARTIDA FROM TBA10AQ1D"), "GLP|0.00");
     }},
    {"IDAlargado", "id_estreito.sql", {"TBA1Q2"}, {"TBA6Q1"},
     [](TClaApiFDB& db, const TCatalogo& c) {
         // ID is widened to C4 and keeps "01", and TBA6Q1 stays as an extra table beside the new
         // file's.
         EXPECT_EQ(Coluna(c, "TBA6Q1", "ID"), "ID C4 PT_BR DEFAULT ''");
         EXPECT_EQ(ValorSQL(db, "SELECT ID FROM TBA6Q1"), "01");
     }},
    {"TBA4MQ1MovidasParaTBA4MAQ1", "tba4mq1_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo&) {
         // Both headers and the detail row are found under the new table names.
         EXPECT_EQ(LinhasSQL(db, "SELECT CNPJ FROM TBA4MAQ1H ORDER BY CNPJ"), QStringList({"33444555000166", "44555666000177"}));
         EXPECT_EQ(LinhasSQL(db, "SELECT CNPJ, QTD FROM TBA4MAQ1D"), QStringList({"33444555000166|12,345"}));
     }},
    {"TBA5MQ123MovidaParaTBA5MAQ123", "tba5mq123_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo&) {
         EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, VLRQ2 FROM TBA5MAQ123"), QStringList({"GLP|10,25"}));
     }},
    {"TBA8MQ22SemPRODUTO", "tba8mq22_sem_produto.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBA8MQ22", "PRODUTO"), "PRODUTO C3 PT_BR DEFAULT ''");
         EXPECT_EQ(ValorSQL(db, "SELECT '[' || PRODUTO || ']' FROM TBA8MQ22"), "[]");
     }},
    {"TBA9MQ2SemMeses0e1", "tba9mq2_antigo.sql", {}, {},
     [](TClaApiFDB& db, const TCatalogo& c) {
         EXPECT_EQ(Coluna(c, "TBA9MQ2", "MESANO0"), "MESANO0 C6 PT_BR DEFAULT ''");
         EXPECT_EQ(Coluna(c, "TBA9MQ2", "PROP1I"), "PROP1I N15.4 DEFAULT 0");
         // Exactly 53 columns: the months 0 and 1 are added without duplicating any.
         EXPECT_EQ(NomesColunas(c, "TBA9MQ2").size(), 53);
         // Old month-2 data is kept, and the added month-0 and month-1 columns hold '' and 0.
         EXPECT_EQ(LinhasSQL(db, "SELECT MESANO2, QTD2, '[' || MESANO0 || ']', QTD0, PROP0I, '[' || MESANO1 || ']', QTD1I, PROP1P FROM TBA9MQ2"),
                   QStringList({"112009|3|[]|0|0|[]|0|0"}));
     }},
    {"TBA10MQ1SemIndiceDaChave", "tba10mq1_antigo.sql", {"TBA10MQ1H", "TBA10MQ1D"}, {}, nullptr},

    // A step that cannot finish waits for the next run and loses nothing.
    {"CopiaDeTBA1Q1QueFalhaMantemATabela", "tba1q1_copia_falha.sql", {}, {"TBOLDA1Q1"},
     [](TClaApiFDB& db, const TCatalogo& c) {
         // The old TBA1Q1 keeps its layout (QTD1) and its row, TBOLDA1Q1 stays empty beside it,
         // and TBA1Q1_PRI_IDX is not yet made.
         EXPECT_TRUE(NomesColunas(c, "TBA1Q1").contains("QTD1"));
         EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, QTD1 FROM TBA1Q1"), QStringList({"PRODUTOLON|1006"}));
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBOLDA1Q1"), "0");
     },
     1, {"TBA1Q1_PRI_IDX"}},
    {"ConversaoDeTBOLDA1Q1QueFalhaMantemAsDuasTabelas", "tbolda1q1_sem_coluna.sql", {"TBA1Q1"}, {"TBOLDA1Q1"},
     [](TClaApiFDB& db, const TCatalogo&) {
         // Neither table loses its row when the conversion cannot run.
         EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, QTDEI FROM TBA1Q1"), QStringList({"XXX|1"}));
         EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, QTD1 FROM TBOLDA1Q1"), QStringList({"GSL|5"}));
     },
     1},
    {"MovimentoDeTBA4MQ1HQueFalhaMantemATabela", "tba4mq1h_outro_layout.sql", {}, {"TBA4MQ1H"},
     [](TClaApiFDB& db, const TCatalogo&) {
         // The old header table keeps its row and the new header stays empty.
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA4MQ1H"), "1");
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA4MAQ1H"), "0");
         EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM TBA4MAQ1D"), "1");
     },
     1},
};

// Combines the program tree, responder and data folder of TCriaBancoTeste with one
// TCasoAtualizacao per test.
class TAtualizaBancoCTB : public TCriaBancoTeste, public ::testing::WithParamInterface<TCasoAtualizacao> {};

}  // namespace

TEST_P(TAtualizaBancoCTB, ChegaAoEsquemaAtualSemPerderLinhas)
{
    const TCasoAtualizacao& caso = GetParam();
    // The informant in the name, 11222333000181/ISENTO/SP, is the one the converted rows carry.
    const QString arquivo = Dados("11222333000181_ISENTO_SP_QUARNCTB.FDB");
    ASSERT_TRUE(CriaBancoDoScript(arquivo, QString("database/antigo/") + caso.Script));

    // Opening an existing file upgrades it, and the call still answers true when a step fails with
    // a box and waits.
    ASSERT_TRUE(CriaBancoCTB(arquivo));
    EXPECT_EQ(Roteiro.Registros.size(), caso.Caixas) << Roteiro.Textos().join("\n").toStdString();
    if (caso.Caixas > 0) {
        // A waiting step's box either carries the "Erro DSQL: " text or starts with "Não foi
        // possível".
        EXPECT_TRUE(Roteiro.Ultimo().contains("\r\rErro DSQL: ") || Roteiro.Ultimo().startsWith("Não foi possível"))
            << Roteiro.Ultimo().toStdString();
    }

    TCatalogo esperado = CatalogoEsperado("database/banco_ctb.txt");
    // Only the indexes of the waiting step are exempted; every other index of a new file is still
    // required.
    for (const QString& i : caso.SemIndices)
        esperado.Indices.remove(i);
    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arquivo));
    const TCatalogo obtido = LeCatalogo(db);
    // QMap keys come sorted, so the expected list with the extras is sorted too before comparing.
    QStringList tabelas = esperado.Colunas.keys() + caso.Extras;
    tabelas.sort();
    EXPECT_EQ(obtido.Colunas.keys(), tabelas);
    EXPECT_EQ(obtido.Indices, esperado.Indices);  // all of them, all active, no other
    // Only the Iguais tables must match column for column; the other changed tables are checked by
    // Verifica.
    for (const QString& t : caso.Iguais)
        EXPECT_EQ(obtido.Colunas.value(t), esperado.Colunas.value(t)) << t.toStdString();
    if (caso.Verifica)
        caso.Verifica(db, obtido);
    // The connection is closed before the second run opens the file again.
    db.Close();

    // Again: the same boxes for a step that waits, nothing else changes.
    Roteiro.Limpa();
    ASSERT_TRUE(CriaBancoCTB(arquivo));
    EXPECT_EQ(Roteiro.Registros.size(), caso.Caixas) << Roteiro.Textos().join("\n").toStdString();
    // The catalogue is read through the file overload. Equal Formatos shows no table's format
    // number rose, so the second run changed no column.
    const TCatalogo segundo = LeCatalogo(arquivo);
    EXPECT_EQ(segundo.Colunas, obtido.Colunas);
    EXPECT_EQ(segundo.Indices, obtido.Indices);
    EXPECT_EQ(segundo.Formatos, obtido.Formatos);
}

// Each case's Nome becomes the test name, so it must stay a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Passos, TAtualizaBancoCTB, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<TCasoAtualizacao>& info) { return std::string(info.param.Nome); });

// Informants of versions before an index was added: the invoice tables
// without the search grids' <table>_BUSCA_IDX, the annex detail tables of the
// interstate listings without <table>_MESANO_IDX; each table with its rows
// and its other indexes. The opening adds them, active, and keeps the rows.
TEST_F(TCriaBancoTeste, InformanteSemOsIndicesNovosGanhaOsNaAbertura)
{
    const struct {
        const char* Indice;  // the name's ending
        QStringList Tabelas;
        const char* Mes;     // the table's period column
    } casos[] = {
        {"_BUSCA_IDX", {"TBNF", "TBNFGLN", "TBNFGLPGLN", "TB45", "TB47"}, "MESANOAPU"},
        {"_MESANO_IDX", {"TBA2Q2D", "TBA2MQ1D", "TBA4Q2D", "TBA4MBQ1D", "TBA10Q1D", "TBA10AQ1D"}, "MESANO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Indice);
        // Each index kind gets its own file, told apart by the suffix in the name.
        const QString arquivo = Dados(QStringLiteral("11222333000181_ISENTO_SP%1_QUARNCTB.FDB").arg(QLatin1String(c.Indice)));
        // A new file is made first, with every index present.
        ASSERT_TRUE(CriaBancoCTB(arquivo));
        {
            TClaApiFDB db;
            ASSERT_TRUE(db.ConectaBanco(arquivo));
            for (const QString& t : c.Tabelas) {
                // The index is dropped, and the first 40 rows of RDB$RELATIONS give 40 rows with
                // distinct NUMNF values from RDB$RELATION_ID.
                ExecutaSQL(db, "DROP INDEX " + t + QLatin1String(c.Indice));
                ExecutaSQL(db, "INSERT INTO " + t + " (" + QLatin1String(c.Mes) + ", CNPJ, IE, UF, NUMNF) "
                               "SELECT FIRST 40 '012010', '11222333000181', 'ISENTO', 'SP', RDB$RELATION_ID FROM RDB$RELATIONS");
            }
            db.Close();
        }
        const TCatalogo esperado = CatalogoEsperado("database/banco_ctb.txt");
        TCatalogo antigo = esperado;
        for (const QString& t : c.Tabelas)
            antigo.Indices.remove(t + QLatin1String(c.Indice));
        // This confirms the file really lacks those indexes before the reopening is tested.
        ASSERT_EQ(LeCatalogo(arquivo).Indices, antigo.Indices);

        // The reopening must add them without a box and keep the 40 rows of each table.
        ASSERT_TRUE(CriaBancoCTB(arquivo));
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        TClaApiFDB db;
        ASSERT_TRUE(db.ConectaBanco(arquivo));
        EXPECT_EQ(LeCatalogo(db).Indices, esperado.Indices);  // all of them, all active
        for (const QString& t : c.Tabelas)
            EXPECT_EQ(ValorSQL(db, "SELECT COUNT(*) FROM " + t), "40") << t.toStdString();
        db.Close();
    }
}

// Reference-table database of earlier versions.

TEST_F(TCriaBancoTeste, TBPRDPVEhRecarregadaSoQuandoNaoTem38Linhas)
{
    QStringList embutidos;
    // Each built-in product is joined as "PRODUTO|DESCRICAO|UNIDADE" and sorted, for comparison
    // with the ordered query.
    for (const auto& p : ArrayOfProduto)
        embutidos << QString::fromUtf8(p[0]) + u'|' + QString::fromUtf8(p[1]) + u'|' + QString::fromUtf8(p[2]);
    embutidos.sort();
    QStringList proprios;
    for (int i = 1; i <= 38; ++i)
        proprios << QString("%1|PRODUTO PRÓPRIO %2|UN").arg(i, 5, 10, QLatin1Char('0')).arg(i);

    const struct {
        const char* Script;
        bool Resultado;
        QStringList Linhas;
        int Caixas;
    } casos[] = {
        {"gst_tbprdpv_37.sql", true, embutidos, 0},
        {"gst_tbprdpv_38.sql", true, proprios, 0},  // 38 rows of any content stay
        {"gst_tbprdpv_39.sql", true, embutidos, 0},
        {"gst_tbprdpv_estreita.sql", false, {}, 1},  // the first INSERT fails: tried again next time
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Script);
        Roteiro.Limpa();
        // Each case gets its own file, QUARNGST1.FDB to QUARNGST4.FDB.
        const QString arquivo = Dados(QString("QUARNGST%1.FDB").arg(++n));
        ASSERT_TRUE(CriaBancoDoScript(arquivo, QString("database/antigo/") + caso.Script));
        EXPECT_EQ(CriaBancoGST(arquivo), caso.Resultado);
        // The shared connection holder must be disconnected afterwards, whether the call succeeded
        // or failed.
        EXPECT_FALSE(ClaCon->FManBco->IsConnected());
        ASSERT_EQ(Roteiro.Registros.size(), caso.Caixas);
        if (caso.Caixas) {
            EXPECT_TRUE(Roteiro.Ultimo().startsWith("O campo DESCRICAO da tabela TBPRDPV tem ")) << Roteiro.Ultimo().toStdString();
            EXPECT_TRUE(Roteiro.Ultimo().contains("\r\rErro DSQL: \rINSERT INTO TBPRDPV")) << Roteiro.Ultimo().toStdString();
        }
        TClaApiFDB db;
        ASSERT_TRUE(db.ConectaBanco(arquivo));
        EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, DESCRICAO, UNIDADE FROM TBPRDPV ORDER BY PRODUTO"), caso.Linhas);
        db.Close();
    }
}

TEST_F(TCriaBancoTeste, NormasComOPrefixoFicamComAGrafiaDaPalavraByteAByte)
{
    const QString arquivo = Dados("QUARNGST.FDB");
    ASSERT_TRUE(CriaBancoDoScript(arquivo, "database/antigo/gst_normas.sql"));
    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arquivo));
    // Record versions are kept so that rows already right can later be shown not to have been
    // rewritten.
    const QStringList versoesMVA2 = LinhasSQL(db, "SELECT NUMERO, RDB$RECORD_VERSION FROM TBMVA2 ORDER BY NUMERO");
    db.Close();

    ASSERT_TRUE(CriaBancoGST(arquivo));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();

    ASSERT_TRUE(db.ConectaBanco(arquivo));
    const TCatalogo c = LeCatalogo(db);
    const TCatalogo esperado = CatalogoEsperado("database/banco_gst.txt");
    EXPECT_EQ(c.Colunas.keys(), esperado.Colunas.keys());
    EXPECT_EQ(c.Indices, esperado.Indices);
    // CONVÊNIO is 8 characters, and with ISO8859_1 each takes one byte, so an OCTET_LENGTH of 8
    // shows the stored bytes are that exact spelling.
    EXPECT_EQ(LinhasSQL(db, "SELECT NUMERO, NORMA, OCTET_LENGTH(NORMA) FROM TBPMPF ORDER BY NUMERO"),
              QStringList({"1|CONVÊNIO|8", "2|CONVÊNIO|8", "3|CONVÊNIO|8", "4|ATO COTEPE|10"}));
    // Spellings that the database's collation takes for the word are fixed too.
    EXPECT_EQ(LinhasSQL(db, "SELECT NUMERO, NORMA, OCTET_LENGTH(NORMA) FROM TBPBX ORDER BY NUMERO"),
              QStringList({"1|CONVÊNIO|8", "2|CONVÊNIO|8"}));
    // RESOLUÇÃO is 9 characters and 9 bytes in ISO8859_1.
    EXPECT_EQ(LinhasSQL(db, "SELECT NUMERO, NORMA, OCTET_LENGTH(NORMA) FROM TBALIQUOTA ORDER BY NUMERO"),
              QStringList({"1|RESOLUÇÃO|9", "2|RESOLUÇÃO|9"}));
    // Already right: not written again.
    EXPECT_EQ(LinhasSQL(db, "SELECT NUMERO, RDB$RECORD_VERSION FROM TBMVA2 ORDER BY NUMERO"), versoesMVA2);
    db.Close();
}
