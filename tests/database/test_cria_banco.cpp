// Creation of the informant, reference-table and annex work databases: the
// schema of a new file, and a second run that changes nothing.

#include "CatalogoTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNTabelas.h"
#include "TClaCriTab.h"
#include "TFBComando.h"
#include "TFBQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Compares two schemas table by table and index by index, so a failure
// names what differs.
void ComparaCatalogos(const TCatalogo& obtido, const TCatalogo& esperado)
{
    EXPECT_EQ(obtido.Colunas.keys(), esperado.Colunas.keys());
    for (auto it = esperado.Colunas.cbegin(); it != esperado.Colunas.cend(); ++it)
        EXPECT_EQ(obtido.Colunas.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(obtido.Indices.keys(), esperado.Indices.keys());
    for (auto it = esperado.Indices.cbegin(); it != esperado.Indices.cend(); ++it)
        EXPECT_EQ(obtido.Indices.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace

TEST_F(TCriaBancoTeste, InformanteNovoTemAsTabelasEIndicesDaListaESegundaExecucaoNaoMudaNada)
{
    const QString arquivo = Dados("11222333000181_ISENTO_SP_QUARNCTB.FDB");
    QStringList status;
    const TBarraStatus barra = [&status](const QString& t) { status << t; };

    ASSERT_TRUE(CriaBancoCTB(arquivo, barra));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_FALSE(ClaCon->FManBco->IsConnected());
    EXPECT_TRUE(status.contains("Tabela: TBLOGIN"));
    EXPECT_TRUE(status.contains("Tabela: TBA11MAJQ12"));
    EXPECT_TRUE(status.contains("Verificando ID Tabela: TBA11MQ123"));
    EXPECT_EQ(status.last(), "");  // cleared at the end
    EXPECT_EQ(Roteiro.Ampulhetas, 1);

    const TCatalogo novo = LeCatalogo(arquivo);
    ComparaCatalogos(novo, CatalogoEsperado("database/banco_ctb.txt"));
    // no automatic sweep, also on an informant that had the engine's
    const auto varredura = [&arquivo] {
        TClaApiFDB db;
        return db.ConectaBanco(arquivo) ? LinhasSQL(db, "SELECT MON$SWEEP_INTERVAL FROM MON$DATABASE") : QStringList();
    };
    EXPECT_EQ(varredura(), QStringList {"0"});
    TFBConexao::DefineVarreduraAutomatica(arquivo, 20000);
    ASSERT_EQ(varredura(), QStringList {"20000"});

    status.clear();
    ASSERT_TRUE(CriaBancoCTB(arquivo, barra));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(varredura(), QStringList {"0"});
    EXPECT_FALSE(status.contains("Tabela: TBLOGIN"));  // nothing to create
    const TCatalogo segundo = LeCatalogo(arquivo);
    ComparaCatalogos(segundo, novo);
    EXPECT_EQ(segundo.Formatos, novo.Formatos);  // no column was touched
}

TEST_F(TCriaBancoTeste, TabelaTBGSTNovaComProdutosEIndices)
{
    const QString arquivo = Dados("QUARNGST.FDB");
    ASSERT_TRUE(CriaBancoGST(arquivo));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_FALSE(ClaCon->FManBco->IsConnected());
    const TCatalogo novo = LeCatalogo(arquivo);
    ComparaCatalogos(novo, CatalogoEsperado("database/banco_gst.txt"));

    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arquivo));
    QStringList esperado;
    for (const auto& p : ArrayOfProduto)
        esperado << QString::fromUtf8(p[0]) + u'|' + QString::fromUtf8(p[1]) + u'|' + QString::fromUtf8(p[2]);
    esperado.sort();
    EXPECT_EQ(LinhasSQL(db, "SELECT PRODUTO, DESCRICAO, UNIDADE FROM TBPRDPV ORDER BY PRODUTO"), esperado);
    db.Close();

    ASSERT_TRUE(CriaBancoGST(arquivo));
    const TCatalogo segundo = LeCatalogo(arquivo);
    ComparaCatalogos(segundo, novo);
    EXPECT_EQ(segundo.Formatos, novo.Formatos);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TCriaBancoTeste, BancoDeAnexosRecriadoVazioSemIndices)
{
    const QString arquivo = TClaPath::GetTemp() + "quarntempctb.fdb";
    ASSERT_TRUE(CriaBancoAnexos(arquivo));
    TCatalogo esperado = CatalogoEsperado("database/banco_ctb.txt");
    for (const QString& t : esperado.Colunas.keys()) {
        if (!t.startsWith("TBA") && t != "TBHEADER")
            esperado.Colunas.remove(t);  // no general table
    }
    esperado.Indices.clear();
    ComparaCatalogos(LeCatalogo(arquivo), esperado);
    {
        // a scratch file: forced writes off
        TClaApiFDB db;
        ASSERT_TRUE(db.ConectaBanco(arquivo));
        EXPECT_EQ(LinhasSQL(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), QStringList {"0"});
        db.Close();
    }

    // The work connection holds the file with a row of an earlier run: the
    // next run lets go of it, deletes it and starts empty.
    ASSERT_TRUE(ClaCon->FTemp->ConectaBanco(arquivo));
    ASSERT_TRUE(ClaCon->FTemp->RunSql("INSERT INTO TBHEADER (MESANO, ID) VALUES ('012024', '0001')"));
    ASSERT_TRUE(CriaBancoAnexos(arquivo));
    EXPECT_FALSE(ClaCon->FTemp->IsConnected());
    ASSERT_TRUE(ClaCon->FTemp->ConectaBanco(arquivo));
    EXPECT_EQ(ClaCon->FTemp->GetQtdRecord("TBHEADER"), 0);
    ClaCon->FTemp->Close();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

namespace {

// The annex tables of a new informant's database: what the work database holds.
TCatalogo CatalogoDoBancoDeAnexos()
{
    TCatalogo esperado = CatalogoEsperado("database/banco_ctb.txt");
    for (const QString& t : esperado.Colunas.keys()) {
        if (!t.startsWith("TBA") && t != "TBHEADER")
            esperado.Colunas.remove(t);
    }
    esperado.Indices.clear();
    return esperado;
}

QStringList ModelosDeAnexos()
{
    return QDir(TClaPath::GetTemp()).entryList({"quarnmodeloanexos_*"}, QDir::Files);
}

bool CriadoPorDDL(const QStringList& status) { return status.contains("Tabela: TBHEADER"); }

}  // namespace

// The first run keeps the file it made as a template; the next one copies it
// and gets the same database, left open on the connection it was given.
TEST_F(TCriaBancoTeste, BancoDeAnexosCopiadoDoModeloIgualAoCriadoPorDDL)
{
    const QString arquivo = TClaPath::GetTemp() + "quarntempctb.fdb";
    QStringList status;
    const TBarraStatus barra = [&status](const QString& t) { status << t; };
    ASSERT_TRUE(CriaBancoAnexos(arquivo, barra));
    EXPECT_TRUE(CriadoPorDDL(status));
    ASSERT_EQ(ModelosDeAnexos().size(), 1) << ModelosDeAnexos().join(' ').toStdString();
    const TCatalogo porDDL = LeCatalogo(arquivo);

    TClaApiFDB& temp = *ClaCon->FTemp;
    ASSERT_TRUE(temp.ConectaBanco(arquivo));
    ASSERT_TRUE(temp.RunSql("INSERT INTO TBHEADER (MESANO, ID) VALUES ('012024', '0001')"));
    status.clear();
    ASSERT_TRUE(CriaBancoAnexos(arquivo, barra, &temp));
    EXPECT_FALSE(CriadoPorDDL(status));
    ASSERT_TRUE(temp.IsConnected());
    EXPECT_EQ(QFileInfo(temp.GetConnection()->Database()), QFileInfo(arquivo));
    EXPECT_EQ(temp.GetQtdRecord("TBHEADER"), 0);
    EXPECT_EQ(LinhasSQL(temp, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), QStringList {"0"});
    const TCatalogo copiado = LeCatalogo(temp);
    ComparaCatalogos(copiado, porDDL);
    EXPECT_EQ(copiado.Formatos, porDDL.Formatos);
    ComparaCatalogos(copiado, CatalogoDoBancoDeAnexos());
    temp.Close();
    EXPECT_EQ(ModelosDeAnexos().size(), 1);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

// A template that is damaged, lacks a table or is kept under another
// fingerprint (another program version, other tables) is not used: the file is made by DDL, without a
// box, and a sound template takes the bad one's place.
TEST_F(TCriaBancoTeste, ModeloDanificadoOuDeOutraVersaoNaoEUsadoESubstituido)
{
    const QString arquivo = TClaPath::GetTemp() + "quarntempctb.fdb";
    struct TCaso {
        const char* Nome;
        std::function<void(const QString& modelo)> Estraga;
    };
    const TCaso casos[] = {
        {"bytes que não são um banco",
         [](const QString& modelo) {
             QFile f(modelo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(16384, 'x'));
         }},
        {"cortado ao meio",
         [](const QString& modelo) { ASSERT_TRUE(QFile::resize(modelo, QFileInfo(modelo).size() / 2)); }},
        {"sem uma tabela",
         [](const QString& modelo) {
             TClaApiFDB db;
             ASSERT_TRUE(db.ConectaBanco(modelo));
             ASSERT_TRUE(db.RunSql("DROP TABLE TBA1Q2"));
             db.Close();
         }},
        {"são, mas de outra versão do programa",
         [](const QString& modelo) {
             const QString velho = QFileInfo(modelo).path() + "/quarnmodeloanexos_0000000000000000_"
                                   + QFileInfo(modelo).fileName().section('_', -1);
             ASSERT_TRUE(QFile::rename(modelo, velho));
         }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        for (const QString& m : ModelosDeAnexos())
            QFile::remove(TClaPath::GetTemp() + m);
        ASSERT_TRUE(CriaBancoAnexos(arquivo));
        ASSERT_EQ(ModelosDeAnexos().size(), 1);
        const QString modelo = ModelosDeAnexos().first();
        caso.Estraga(TClaPath::GetTemp() + modelo);

        QStringList status;
        const TBarraStatus barra = [&status](const QString& t) { status << t; };
        ASSERT_TRUE(CriaBancoAnexos(arquivo, barra, ClaCon->FTemp));
        EXPECT_TRUE(CriadoPorDDL(status));
        ComparaCatalogos(LeCatalogo(*ClaCon->FTemp), CatalogoDoBancoDeAnexos());
        ClaCon->FTemp->Close();
        EXPECT_EQ(ModelosDeAnexos(), QStringList {modelo});

        // the new template serves the next run
        status.clear();
        ASSERT_TRUE(CriaBancoAnexos(arquivo, barra));
        EXPECT_FALSE(CriadoPorDDL(status));
        ComparaCatalogos(LeCatalogo(arquivo), CatalogoDoBancoDeAnexos());
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    }
}

TEST_F(TCriaBancoTeste, IndiceQueNaoPodeSerCriadoParaACriacaoEFechaAConexao)
{
    // TBNF without the column NUMNF: its index cannot be made.
    const QString arquivo = Dados("11222333000181_ISENTO_SP_QUARNCTB.FDB");
    ASSERT_TRUE(CriaBancoSQL(arquivo, "CREATE TABLE TBNF (MESANOAPU VARCHAR(6), UFCONSUMO VARCHAR(2));"));
    QStringList status;
    EXPECT_FALSE(CriaBancoCTB(arquivo, [&status](const QString& t) { status << t; }));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("O banco de dados recusou a operação.\r\rErro DSQL: \r"
                                            "CREATE INDEX TBNF_NUMNF_IDX ON TBNF(NUMNF)\r"))
        << Roteiro.Ultimo().toStdString();
    EXPECT_FALSE(ClaCon->FManBco->IsConnected());
    EXPECT_EQ(status.last(), "");
    const TCatalogo c = LeCatalogo(arquivo);
    EXPECT_TRUE(c.Indices.contains("TBNF_MEANOAPU_IDX"));
    EXPECT_FALSE(c.Colunas.contains("TBEST"));  // the later tables are not attempted
    EXPECT_FALSE(c.Colunas.contains("TBHEADER"));
}

// A save that never finished leaves indexes off; opening the informant
// switches them on again. One that cannot be switched on is tried again,
// then shown by name.
TEST_F(TCriaBancoTeste, IndicesDesligadosReligadosAoAbrirOInformante)
{
    const QString arquivo = Dados("11222333000181_ISENTO_SP_QUARNCTB.FDB");
    ASSERT_TRUE(CriaBancoCTB(arquivo));
    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arquivo));
    EXPECT_TRUE(db.IndicesInativos().isEmpty());
    db.SetIndiceTable("TBNF", false);
    db.SetIndiceTable("TB45", false);
    const QStringList desligados = db.IndicesInativos();
    EXPECT_TRUE(desligados.contains("TBNF_CNPJ_IDX")) << desligados.join(' ').toStdString();
    EXPECT_TRUE(desligados.contains("TB45_NUMNF_IDX")) << desligados.join(' ').toStdString();
    db.Close();

    ASSERT_TRUE(CriaBancoCTB(arquivo));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(db.IndicesInativos().isEmpty());

    // An index that cannot go on: unique, over rows written while it was off.
    ASSERT_TRUE(db.RunSql("CREATE UNIQUE INDEX TESTE_UNICO ON TBNF (NUMNF)"));
    db.SetIndiceTable("TBNF", false);
    ASSERT_TRUE(db.RunSql("INSERT INTO TBNF (NUMNF) VALUES ('1')"));
    ASSERT_TRUE(db.RunSql("INSERT INTO TBNF (NUMNF) VALUES ('1')"));
    EXPECT_FALSE(ReligaIndicesDesligados(db, 2));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Não foi possível reativar os índices do banco de dados:\r\rTESTE_UNICO: "))
        << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(db.IndicesInativos(), QStringList {"TESTE_UNICO"});  // the others are on

    ASSERT_TRUE(db.RunSql("DELETE FROM TBNF"));
    Roteiro.Registros.clear();
    EXPECT_TRUE(ReligaIndicesDesligados(db));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_TRUE(db.IndicesInativos().isEmpty());
}
