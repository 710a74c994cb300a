/*
 * Supports the generation tests. The informant, work and reference database templates are built
 * once per process by the program's own creation routines, and each test works on copies of them,
 * so every test starts from the same state. SetUp copies the informant template and records the
 * informant. Contexto and Gst copy the work and reference templates when a test asks for them.
 * TearDown drops the run and context before closing the connections. The scripted step classes
 * record each call in Chamadas and return the flags the test set; Param wires them into a
 * TGeracaoAnexos run.
 */
#include "GeracaoTeste.h"

#include "ModelosBanco.h"
#include "TesteSQL.h"
#include "QNClaCon.h"
#include "QNClaNF.h"
#include "QNClaPath.h"
#include "QNEtapasArquivos.h"
#include "QNGerarA0.h"
#include "QNMesAno.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TClaCriTab.h"
#include "TClaZF.h"
#include "TFBQuery.h"

#include <QFile>
#include <QTemporaryDir>

// The informant's CNPJ and MG registration, shared by SetUp and AnexosComOperacaoCliente so the
// rows the runner writes carry the same key as the informant.
const QString CNPJInf = QStringLiteral("11222333000181");
const QString IEInf = QStringLiteral("0639916194652");

namespace {

// The databases every test starts from, made once per build of the program.
struct TModelos {
    // Paths of the template files; the constructor throws if any of them comes back empty.
    QString Inf, Temp, Gst;

    TModelos()
    {
        // Its Ultimo() text goes into the exception when a template could not be created.
        TInteracaoRoteiro r;
        // test copies: no disk flush per write
        const auto semEscritaForcada = [](bool (*cria)(const QString&, const TBarraStatus&)) {
            return [cria](const QString& arquivo) {
                TFBConexao::CreateDatabase(arquivo);
                TFBConexao::DefineEscritaForcada(arquivo, false);
                return cria(arquivo, TBarraStatus());
            };
        };
        Inf = ModeloDoPrograma(QStringLiteral("geracao_inf.fdb"), semEscritaForcada(CriaBancoCTB));
        // The work template is not wrapped, so CriaBancoAnexos gets only the path, with no
        // CreateDatabase or forced-write step before it.
        Temp = ModeloDoPrograma(QStringLiteral("geracao_temp.fdb"),
                                [](const QString& arquivo) { return CriaBancoAnexos(arquivo); });
        // CriaBancoGST takes no status bar, so a lambda adapts it to the wrapper's signature.
        Gst = ModeloDoPrograma(QStringLiteral("geracao_gst.fdb"), semEscritaForcada([](const QString& a, const TBarraStatus&) {
                                   return CriaBancoGST(a);
                               }));
        if (Inf.isEmpty() || Temp.isEmpty() || Gst.isEmpty())
            throw Exception(QStringLiteral("modelos não criados: ") + r.Ultimo());
    }
};

const TModelos& Modelos()
{
    // A function-local static is built on the first call only, so the templates are created once
    // per process. If the constructor throws, the next call tries again.
    static TModelos modelos;
    return modelos;
}

} // namespace

// A fixed date, so headers written by the scripted server and by Contexto carry a known server
// date.
TDateTime DataServidor() { return EncodeDate(2023, 4, 10); }

// Records the call first. When Aceita is false it returns false and changes nothing. Otherwise it
// deletes the month's rows from the three client-operation tables in the informant database, then
// sets the server date and time as a server would.
bool TServidorRoteiro::ReceberOperacoesClientes(TContextoGeracao& ctx)
{
    Chamadas << QStringLiteral("ReceberOperacoesClientes");
    if (!Aceita)
        return false;
    // a server without client operations for the month
    for (const char* t : {"TBOC", "TBOCM", "TBOCPR"}) {
        TFBSQL cmd(ctx.Pri.GetConnection());
        cmd.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE MESANO = :M"),
                    {{QStringLiteral("M"), ctx.GerarVar.MesAno}});
    }
    ctx.DTServidor = DataServidor();
    ctx.HoraServidor = QStringLiteral("10:20:30");
    return true;
}

bool TServidorRoteiro::ImportaTabelas(TContextoGeracao&)
{
    Chamadas << QStringLiteral("ImportaTabelas");
    return AceitaTabelas;
}

// Collects the non-empty Produto of each MyReg entry and records them joined by commas. For
// example, products "GSL", "" and "DSL" are recorded as "GSL,DSL". It then runs Acao, or succeeds
// when no Acao is set.
bool TExecutorRoteiro::Execute(TContextoGeracao& ctx)
{
    QStringList produtos;
    for (const TMyReg& r : ctx.GerarVar.MyReg)
        if (!r.Produto.isEmpty())
            produtos << r.Produto;
    Familias << produtos.join(u',');
    return Acao ? Acao(ctx) : true;
}

// Each file step records its name and returns the flag the test set.
bool TArquivosRoteiro::GeraArquivos(TContextoGeracao&)
{
    Chamadas << QStringLiteral("GeraArquivos");
    return Gera;
}

bool TArquivosRoteiro::GerarRecibo(TContextoGeracao&)
{
    Chamadas << QStringLiteral("GerarRecibo");
    return Recibo;
}

bool TArquivosRoteiro::ZipArquivosGerados(TContextoGeracao&)
{
    Chamadas << QStringLiteral("ZipArquivosGerados");
    return Zip;
}

// Only records the call, since this step returns nothing.
void TArquivosRoteiro::AvisarVariacaoEstoque(TContextoGeracao&) { Chamadas << QStringLiteral("AvisarVariacaoEstoque"); }

void TGeracaoTeste::SetUp()
{
    // In gtest a fatal ASSERT in SetUp stops SetUp, and the test body does not run.
    ASSERT_TRUE(Arvore.Valida());
    // a run copies the work database from the template, as after its first run
    ASSERT_TRUE(ModeloBancoAnexosNaPasta(TClaPath::GetTemp()));
    const TModelos& m = Modelos();
    const QString inf = Arvore.Raiz() + QStringLiteral("inf.fdb");
    // The informant template is copied, never opened directly, so one test's writes cannot reach
    // the next test.
    ASSERT_TRUE(QFile::copy(m.Inf, inf));
    ASSERT_TRUE(Pri().ConectaBanco(inf));

    // Globals are reset before the informant is filled. The record is kept in Informante for
    // Contexto and Param, and is also copied into VarGlobal.
    ZeraVarGlobal();
    Informante.CNPJ = CNPJInf;
    Informante.IE = IEInf;
    Informante.UF = QStringLiteral("MG");
    Informante.RazSocial = QStringLiteral("DISTRIBUIDORA TESTE LTDA");
    Informante.Endereco = QStringLiteral("RUA DAS FLORES 10");
    Informante.Bairro = QStringLiteral("CENTRO");
    Informante.Municipio = QStringLiteral("BELO HORIZONTE");
    Informante.CEP = QStringLiteral("30110000");
    Informante.Fone = QStringLiteral("3133334444");
    Informante.Contato = QStringLiteral("ANA SILVA");
    Informante.Email = QStringLiteral("ANA@TESTE.COM");
    Informante.Categoria = QStringLiteral("DIS");
    Informante.CargoCT = QStringLiteral("GERENTE");
    Informante.CPFCT = QStringLiteral("52998224725");
    Informante.RGCT = QStringLiteral("1234567");
    Informante.UFRGCT = QStringLiteral("MG");
    VarGlobal.Informante = Informante;
    // Stores the MG registration from IEInf alongside fixed SP and PR registrations.
    Executa(Pri(), QStringLiteral("INSERT INTO TBIE (IEMG, IESP, IEPR) VALUES (:MG, '110042490114', '1234567850')"),
            {{QStringLiteral("MG"), IEInf}});
}

void TGeracaoTeste::TearDown()
{
    // The run and context are released before the connections they were built on are closed, then
    // globals are reset for the next test.
    Geracao.reset();
    Ctx.reset();
    Temp().Close();
    Pri().Close();
    ClaCon->FGST->Close();
    ZeraVarGlobal();
}

void TGeracaoTeste::Executa(TClaApiFDB& db, const QString& sql, const TListaParams& valores)
{
    TFBSQL cmd(db.GetConnection());
    cmd.Execute(sql, valores);
}

// Delegates to LinhasSQL on this database's connection, with the same named parameters.
QStringList TGeracaoTeste::Linhas(TClaApiFDB& db, const QString& sql, const TListaParams& valores)
{
    return LinhasSQL(db.GetConnection(), sql, valores);
}

// The UF columns are bound as empty strings when not given.
void TGeracaoTeste::Header(TClaApiFDB& db, const QString& mes, const QString& id, const QString& anexo,
                           const QString& ufOrigem, const QString& ufDestino)
{
    Executa(db,
            QStringLiteral("INSERT INTO TBHEADER (MESANO, ID, ANEXO, UFORIGEM, UFDESTINO) VALUES (:M, :I, :A, :O, :D)"),
            {{QStringLiteral("M"), mes},
             {QStringLiteral("I"), id},
             {QStringLiteral("A"), anexo},
             {QStringLiteral("O"), ufOrigem},
             {QStringLiteral("D"), ufDestino}});
}

void TGeracaoTeste::ForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao,
                           const QString& categoria)
{
    // Address, district, city and CEP are fixed, so only the identifying columns vary between
    // tests.
    Executa(*ClaCon->FPri,
            QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP, CATEGORIA) "
                           "VALUES (:C, :I, :U, :R, 'RUA A 1', 'CENTRO', 'CAMPINAS', '13010000', :K)"),
            {{QStringLiteral("C"), cnpj},
             {QStringLiteral("I"), ie},
             {QStringLiteral("U"), uf},
             {QStringLiteral("R"), razao},
             {QStringLiteral("K"), categoria}});
}

TContextoGeracao& TGeracaoTeste::Contexto(const QString& mes)
{
    // QFile::copy does not overwrite, so the old file is closed and removed first. Every call
    // therefore starts from an empty work database, even within one test, and it throws if the
    // copy or connection fails.
    const QString temp = Arvore.Raiz() + QStringLiteral("temp.fdb");
    Temp().Close();
    QFile::remove(temp);
    if (!QFile::copy(Modelos().Temp, temp) || !Temp().ConectaBanco(temp))
        throw Exception(QStringLiteral("banco de trabalho não preparado"));
    Ctx = std::make_unique<TContextoGeracao>(Pri(), Temp());
    Ctx->Informante = Informante;
    Ctx->DTServidor = DataServidor();
    Ctx->HoraServidor = QStringLiteral("10:20:30");
    // The month is given as MMYYYY, as in the default "032023".
    Ctx->GerarVar.MesAno = mes;
    return *Ctx;
}

TParamGeracao TGeracaoTeste::Param(const QString& mes)
{
    TParamGeracao p;
    p.Banco = &Pri();
    p.BancoTemp = &Temp();
    p.Informante = Informante;
    p.MesAno = mes;
    // Status lines are collected in Status, and the clock is fixed at 10/04/2023 10:00:00.
    p.StatusBar = [this](const QString& t) { Status << t; };
    p.Relogio = [] { return EncodeDate(2023, 4, 10) + EncodeTime(10, 0, 0, 0); };
    // The steps are shared with the fixture, so tests set flags before the run and read Chamadas
    // and Familias after it.
    p.Etapas.Servidor = Servidor;
    p.Etapas.AnexosA = ExecutorA;
    p.Etapas.AnexosM = ExecutorM;
    p.Etapas.Arquivos = Arquivos;
    return p;
}

TResultadoGeracao TGeracaoTeste::GeraComArquivos(const QString& mes, std::shared_ptr<IEtapasArquivos> arquivos)
{
    TParamGeracao p = Param(mes);
    // A null argument selects the program's TEtapasArquivosCTB.
    p.Etapas.Arquivos = arquivos ? std::move(arquivos) : std::make_shared<TEtapasArquivosCTB>();
    // Geracao keeps the run alive after the call, until TearDown.
    Geracao = std::make_unique<TGeracaoAnexos>(p);
    return Geracao->Executa();
}

QStringList TGeracaoTeste::DesempacotaMes(const QString& pacote, const QString& pasta)
{
    TClaZF zf;
    zf.SetFileNameZip(pacote);
    zf.SetBaseDir(pasta + u'/');
    zf.SetPassWord(GetSenhaPacote());
    zf.SetShowGauge(false);
    // Returns an empty list when unpacking fails.
    return zf.ExecUnZip() ? zf.Files() : QStringList();
}

std::function<bool(TContextoGeracao&)> AnexosComOperacaoCliente()
{
    return [](TContextoGeracao& ctx) {
        const QString mes = ctx.GerarVar.MesAno;
        TClaGerarA0(ctx).GerarAnexo0(QStringLiteral("MG"));
        // A new ID is taken before it is read, so all three rows share it.
        ctx.ClaID.Add();
        const TListaParams chave = {{QStringLiteral("M"), mes},
                                    {QStringLiteral("ID"), ctx.ClaID.GetStrID()},
                                    {QStringLiteral("C"), CNPJInf},
                                    {QStringLiteral("I"), IEInf}};
        // Annex 3 header for GSL from MG to SP; the two rows after it hold receiver
        // 99888777000166/SP and a quantity of 1500.
        ExecutaSQL(ctx.Temp,
                   QStringLiteral("INSERT INTO TBHEADER (MESANO, ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJ, IE, UF) "
                                  "VALUES (:M, :ID, '3', 'GSL', 'MG', 'SP', :C, :I, 'MG')"),
                   chave);
        ExecutaSQL(ctx.Temp,
                   QStringLiteral("INSERT INTO TBA3Q23 (CNPJH, IEH, UFH, MESANO, ID, CNPJFOR, CNPJDEST, IEDEST, UFDEST) "
                                  "VALUES (:C, :I, 'MG', :M, :ID, '', '99888777000166', '123', 'SP')"),
                   chave);
        ExecutaSQL(ctx.Temp,
                   QStringLiteral("INSERT INTO TBA3Q4 (CNPJH, IEH, UFH, MESANO, ID, QUADRO, PRODUTO, QTDPROP) "
                                  "VALUES (:C, :I, 'MG', :M, :ID, '1', 'GSL', 1500)"),
                   chave);
        return true;
    };
}

TResultadoGeracao TGeracaoTeste::Gera(const QString& mes)
{
    Geracao = std::make_unique<TGeracaoAnexos>(Param(mes));
    return Geracao->Executa();
}

TClaApiFDB& TGeracaoTeste::Gst()
{
    TClaApiFDB& gst = *ClaCon->FGST;
    // Connects only when not yet connected, so rows added through Referencia in the same test
    // survive repeated calls.
    if (!gst.IsConnected()) {
        const QString arquivo = Arvore.Raiz() + QStringLiteral("gst.fdb");
        QFile::remove(arquivo);
        if (!QFile::copy(Modelos().Gst, arquivo) || !gst.ConectaBanco(arquivo))
            throw Exception(QStringLiteral("banco de tabelas não preparado"));
    }
    return gst;
}

// Builds the column list and ":name" placeholders from the pair names, in order. For example,
// {{"A",1},{"B",2}} becomes INSERT INTO T (A, B) VALUES (:A, :B).
void TGeracaoTeste::Insere(TClaApiFDB& db, const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, parametros;
    for (const auto& v : valores) {
        colunas << v.first;
        parametros << u':' + v.first;
    }
    Executa(db, QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) + u')',
            valores);
}

// Given pairs replace a default column of the same name or are appended. For example,
// {{"QTD",500}} keeps every default but stores QTD 500 instead of 1000.
void TGeracaoTeste::NF40(const QString& mes, const TListaParams& valores)
{
    TListaParams linha {{QStringLiteral("MESANOAPU"), mes},
                        {QStringLiteral("CNPJ"), QStringLiteral("11444777000161")},
                        {QStringLiteral("IE"), QStringLiteral("110042490114")},
                        {QStringLiteral("UF"), QStringLiteral("SP")},
                        {QStringLiteral("DTEMISSAO"), QDate(2023, 3, 20)},
                        {QStringLiteral("MODELO"), QStringLiteral("55")},
                        {QStringLiteral("SERIE"), QStringLiteral("1")},
                        {QStringLiteral("NUMNF"), QStringLiteral("1")},
                        {QStringLiteral("CFOP"), QStringLiteral("1102")},
                        {QStringLiteral("PRODUTO"), QStringLiteral("62154")},
                        {QStringLiteral("QTD"), 1000},
                        {QStringLiteral("VLRBCST"), 0},
                        {QStringLiteral("TIPOINF"), 0}};
    for (const auto& v : valores) {
        // Matches the column name exactly, by plain string equality.
        auto it = std::find_if(linha.begin(), linha.end(), [&v](const auto& c) { return c.first == v.first; });
        if (it != linha.end())
            it->second = v.second;
        else
            linha.append(v);
    }
    Insere(*ClaCon->FPri, QStringLiteral("TBNF"), linha);
}

void TGeracaoTeste::Referencia(const QString& tabela, const TListaParams& valores)
{
    TListaParams linha = valores;
    // The validity dates are appended after the given columns.
    linha.append({QStringLiteral("DTINICIO"), QDate(2015, 1, 1)});
    linha.append({QStringLiteral("DTFIM"), QDate(2025, 12, 31)});
    Insere(*ClaCon->FGST, tabela, linha);
}

TContextoGeracao& TGeracaoTeste::ContextoA(const QString& mes) { return ContextoFamilia(mes, QStringLiteral("A")); }

TContextoGeracao& TGeracaoTeste::ContextoM(const QString& mes) { return ContextoFamilia(mes, QStringLiteral("M")); }

TContextoGeracao& TGeracaoTeste::ContextoFamilia(const QString& mes, const QString& familia)
{
    // Connects the reference database before the work database is recreated. The month's families,
    // period and variables are set on ctx before ClaNF is built and initialised on it.
    Gst();
    TContextoGeracao& ctx = Contexto(mes);
    ProdutosDoMes(mes, ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
    PeriodoMesAno(mes, ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
    InicializarVariaveis(ctx.GerarVar, familia, mes);
    ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(Pri());
    ctx.ClaNF = std::make_unique<TClaNF>(ctx);
    ctx.ClaNF->Inicializar(mes);
    return ctx;
}
