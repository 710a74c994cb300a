#include "TClaCriTab.h"

#include "QNClaCon.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNTarefas.h"
#include "QNUtil.h"
#include "TClaMotorFB.h"
#include "TFBMotor.h"
#include "TFBQuery.h"
#include "TFBTabela.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

namespace {

TClaApiFDB& Manutencao() { return *ClaCon->FManBco; }

// End of a run on the maintenance connection, however it ends: the
// connection closed, the status line cleared, the hourglass off.
class TFimManutencao {
public:
    explicit TFimManutencao(const TBarraStatus& status) : FStatus(status) { Ampulheta(true); }
    ~TFimManutencao()
    {
        try {
            Manutencao().Close();
        } catch (...) {
        }
        if (FStatus)
            FStatus(QString());
        Ampulheta(false);
    }
    TFimManutencao(const TFimManutencao&) = delete;
    TFimManutencao& operator=(const TFimManutencao&) = delete;

private:
    const TBarraStatus& FStatus;
};

bool MesmoArquivo(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Every connection of the program that holds the file lets go of it.
void FechaConexoesDoArquivo(const QString& arquivo)
{
    EsperaArremates();  // those it detaches in the background
    for (TClaApiFDB* db : {ClaCon->FPri, ClaCon->FGST, ClaCon->FManBco, ClaCon->FTemp}) {
        if (db && db->IsConnected() && MesmoArquivo(db->GetConnection()->Database(), arquivo))
            db->Close();
    }
}

// Column names of a table in their order.
QStringList ColunasDe(TClaApiFDB& db, const QString& tabela)
{
    TFBQuery q(db.GetConnection());
    q.Open(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                          "CAST(:TABELA AS VARCHAR(255)) ORDER BY RDB$FIELD_POSITION"),
           {{QStringLiteral("TABELA"), tabela.toUpper()}});
    QStringList colunas;
    for (; !q.Eof(); q.Next())
        colunas << q.Fields(0).AsString().trimmed();
    return colunas;
}

// The annex tables: the ad-valorem family, then the monophasic one.
bool CriaTabelasAnexos(const TBarraStatus& StatusBar, bool indices)
{
    {
        TClaCriTabA a;
        a.FStatusBar = StatusBar;
        a.FbCriaIndice = indices;
        if (!a.Execute())
            return false;
    }
    TClaCriTabM m;
    m.FStatusBar = StatusBar;
    m.FbCriaIndice = indices;
    return m.Execute();
}

}  // namespace

// ------------------------------------------------------------------ creators

TClaApiFDB& TClaCriTabBase::Banco() { return Manutencao(); }

QStringList TClaCriTabBase::Lista(std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (const char* n : nomes)
        r << QLatin1String(n);
    return r;
}

void TClaCriTabBase::Status(const QString& texto)
{
    if (FStatusBar)
        FStatusBar(texto);
    Interacao().ProcessaMensagens();
}

bool TClaCriTabBase::CriaTabela(const QString& Tabela)
{
    if (Banco().TableExists(Tabela))
        return true;
    Status(QStringLiteral("Tabela: ") + Tabela);
    return Banco().RunSql(FClaStru.SQLCreate(Tabela));
}

bool TClaCriTabBase::CriaIndice(const QString& nome, const QString& tabelaColunas)
{
    if (!FbCriaIndice)
        return true;
    return CriaIndiceSeNaoExiste(nome, tabelaColunas);
}

bool TClaCriTabBase::Indice(const QString& tabela, const QString& coluna)
{
    return CriaIndice(tabela + u'_' + coluna + QStringLiteral("_IDX"), tabela + u'(' + coluna + u')');
}

bool TClaCriTabBase::Indices(const QString& tabela, const QStringList& colunas)
{
    for (const QString& coluna : colunas) {
        if (!Indice(tabela, coluna))
            return false;
    }
    return true;
}

namespace {
const QString ColunasChave = QStringLiteral("(CNPJH, IEH, UFH, MESANO, ID)");
}

bool TClaCriTabBase::Chave(const QString& tabela, const QString& nome)
{
    return CriaIndice(nome.isEmpty() ? tabela + QStringLiteral("_PRI_IDX") : nome, tabela + ColunasChave);
}

bool TClaCriTabBase::ChaveEContraparte(const QString& tabela)
{
    return CriaIndice(tabela + QStringLiteral("_PRI1_IDX"), tabela + ColunasChave)
           && CriaIndice(tabela + QStringLiteral("_PRI2_IDX"), tabela + QStringLiteral("(CNPJ, IE, UF)"));
}

bool TClaCriTabBase::TabelasComChave(const QStringList& tabelas)
{
    for (const QString& tabela : tabelas) {
        if (!CriaTabela(tabela) || !Chave(tabela))
            return false;
    }
    return true;
}

bool TClaCriTabBase::TabelasComChaveEContraparte(const QStringList& tabelas)
{
    for (const QString& tabela : tabelas) {
        if (!CriaTabela(tabela) || !ChaveEContraparte(tabela))
            return false;
    }
    return true;
}

void TClaCriTabBase::AdicionaSeFaltar(const QString& tabela, const QString& coluna, const QString& alter,
                                      const QString& update)
{
    if (Banco().FieldExists(tabela, coluna))
        return;
    if (Banco().RunSql(alter) && !update.isEmpty())
        Banco().RunSql(update);
}

void TClaCriTabBase::RemoveSeExistir(const QString& tabela, const QString& coluna)
{
    if (Banco().FieldExists(tabela, coluna))
        Banco().RunSql(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" DROP ") + coluna);
}

void TClaCriTabBase::VerificaID(const QString& Tabela)
{
    Status(QStringLiteral("Verificando ID Tabela: ") + Tabela);
    if (Banco().TableExists(Tabela) && Banco().FieldExists(Tabela, QStringLiteral("ID")))
        Banco().CheckFieldSizeVarChar(Tabela, QStringLiteral("ID"), QStringLiteral("04"));
}

// ------------------------------------------------------------------ free steps

bool CriaIndiceSeNaoExiste(const QString& nome, const QString& tabelaColunas)
{
    TClaApiFDB& db = Manutencao();
    if (db.IndexExists(nome))
        return true;
    return db.RunSql(QStringLiteral("CREATE INDEX ") + nome + QStringLiteral(" ON ") + tabelaColunas);
}

void DesativaIndicesTB()
{
    TClaApiFDB& db = Manutencao();
    QStringList tabelas;
    TFBQuery& q = db.Query();
    q.Close();
    q.Open(QStringLiteral("SELECT RDB$RELATION_NAME AS FILENAME FROM RDB$RELATIONS where RDB$RELATION_NAME like 'TB%'"));
    for (; !q.Eof(); q.Next())
        tabelas << q.FieldByName(QStringLiteral("FILENAME")).AsString().trimmed();
    q.Close();
    for (const QString& tabela : std::as_const(tabelas))
        db.HabilitaIndicesFromTable(false, tabela);
}

void AjustaNorma(const QString& tabela, const QString& palavra)
{
    TClaApiFDB& db = Manutencao();
    const QString prefixo = palavra.left(4);
    const TListaParams filtro = {{QStringLiteral("PREFIXO"), prefixo}};
    // The distinct values byte for byte: under the database's collation two
    // spellings that differ only in accents, case or trailing blanks would
    // come back as one, and either of them.
    TFBQuery& q = db.Query();
    q.Close();
    q.Open(QStringLiteral("SELECT DISTINCT NORMA COLLATE ISO8859_1 AS NORMA, OCTET_LENGTH(NORMA) AS TAMANHO FROM ")
               + tabela + QStringLiteral(" WHERE SUBSTRING(NORMA FROM 1 FOR 4) = :PREFIXO"),
           filtro);
    const int distintos = q.RecordCount();
    const bool jaAjustado = distintos == 1 && q.FieldByName(QStringLiteral("NORMA")).AsString() == palavra
                            && q.FieldByName(QStringLiteral("TAMANHO")).AsInteger() == TextoParaBanco(palavra).size();
    q.Close();
    if (distintos == 0 || jaAjustado)
        return;
    db.RunSql(QStringLiteral("UPDATE ") + tabela
                  + QStringLiteral(" SET NORMA = :PALAVRA WHERE SUBSTRING(NORMA FROM 1 FOR 4) = :PREFIXO"),
              {{QStringLiteral("PALAVRA"), palavra}, {QStringLiteral("PREFIXO"), prefixo}});
}

void AjustaNormas()
{
    static const char* const tabelas[] = {"TBPMPF", "TBMVA2", "TBMVA3", "TBREDUCAOBC", "TBALIQUOTA", "TBPAEAC", "TBPBX"};
    for (const char* tabela : tabelas) {
        AjustaNorma(QLatin1String(tabela), QStringLiteral("CONVÊNIO"));
        AjustaNorma(QLatin1String(tabela), QStringLiteral("RESOLUÇÃO"));
    }
}

bool CopiaTabela(const QString& origem, const QString& destino)
{
    TClaApiFDB& db = Manutencao();
    QStringList de = ColunasDe(db, origem);
    QStringList para = ColunasDe(db, destino);
    const qsizetype n = std::min(de.size(), para.size());
    de = de.mid(0, n);
    para = para.mid(0, n);
    return db.RunSql(QStringLiteral("INSERT INTO ") + destino + QStringLiteral(" (") + para.join(QStringLiteral(", "))
                     + QStringLiteral(") SELECT ") + de.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + origem);
}

bool MigraTBOLDA1Q1()
{
    // TBA1Q1 column <- TBOLDA1Q1 column. FCV has no place in the current layout.
    static const char* const mapa[][2] = {
        {"QTDEI", "QTD1"},          {"QTDAEI", "QTDGASA1"},     {"VMEDEI", "VLRMEDEI"},
        {"VBCSTEI", "VLRBCST1"},    {"QTDENT", "QTD2"},         {"QTDAENT", "QTDGASA2"},
        {"VBCSTENT", "VLRBCST2"},   {"QTDCV", "QTDFCV"},        {"QTDACV", "QTDFCVGASA"},
        {"QTDTOTDIS", "QTD3"},      {"QTDATOTDIS", "QTDGASA3"}, {"VBCSTOTDIS", "VLRBCST3"},
        {"MEDPOND", "VLRMEDPOND"},  {"QTDENTDEV", "QTD4"},      {"QTDAENTDEV", "QTDGASA4"},
        {"QTDTOTENT", "QTD5"},      {"QTDATOTENT", "QTDGASA5"}, {"QTDSAI", "QTD6"},
        {"QTDASAI", "QTDGASA6"},    {"QTDSAIDEV", "QTD7"},      {"QTDASAIDEV", "QTDGASA7"},
        {"QTDTOTSAI", "QTD8"},      {"QTDATOTSAI", "QTDGASA8"}, {"QTDPERDA", "QTD9"},
        {"QTDAPERDA", "QTDGASA9"},  {"QTDGANHO", "QTD10"},      {"QTDAGANHO", "QTDGASA10"},
        {"QTDEF", "QTD11"},         {"QTDAEF", "QTDGASA11"},    {"VMEDEF", "VLRMEDPOND"},
        {"VBCSTEF", "VLRBCST11"},
    };
    static const char* const chave[] = {"CNPJH", "IEH", "UFH", "MESANO", "ID", "PRODUTO"};

    TClaApiFDB& db = Manutencao();
    const QString tabela = QStringLiteral("TBA1Q1");
    db.HabilitaIndicesFromTable(false, tabela);
    bool ok = false;
    {
        // The old rows replace those of TBA1Q1 all at once, or not at all.
        TFBTransacao tra(db.GetConnection());
        try {
            tra.StartTransaction();
            TFBSQL limpa(db.GetConnection());
            limpa.SetTransaction(&tra);
            limpa.Execute(QStringLiteral("DELETE FROM TBA1Q1"));
            TFBQuery antiga(db.GetConnection());
            antiga.SetTransaction(&tra);
            antiga.Open(QStringLiteral("SELECT * FROM TBOLDA1Q1"));
            TFBTabela nova(db.GetConnection());
            nova.SetTransaction(&tra);
            nova.SetTableName(tabela);
            nova.Open();
            for (; !antiga.Eof(); antiga.Next()) {
                nova.Append();
                for (const char* c : chave)
                    nova.FieldByName(QLatin1String(c)).SetAsString(antiga.FieldByName(QLatin1String(c)).AsString());
                for (const auto& par : mapa)
                    nova.FieldByName(QLatin1String(par[0])).SetAsFloat(antiga.FieldByName(QLatin1String(par[1])).AsFloat());
                nova.Post();
            }
            nova.Close();
            antiga.Close();
            tra.Commit();
            ok = true;
        } catch (const Exception& e) {
            tra.Rollback();
            MsgInformacao(QStringLiteral("Não foi possível converter a tabela TBOLDA1Q1 para TBA1Q1:\r") + e.Message());
        }
    }
    db.HabilitaIndicesFromTable(true, tabela);
    return ok;
}

// ------------------------------------------------------------------ databases

bool ReligaIndicesDesligados(TClaApiFDB& db, int tentativas)
{
    QStringList falhas;
    for (int tentativa = 1; tentativa <= tentativas; ++tentativa) {
        QStringList inativos;
        try {
            inativos = db.IndicesInativos();
        } catch (const Exception& e) {
            falhas = {e.Message()};
            continue;
        }
        falhas.clear();
        for (const QString& indice : std::as_const(inativos)) {
            try {
                db.AtivaIndice(indice);
            } catch (const Exception& e) {
                falhas << indice + QStringLiteral(": ") + e.Message();
            }
        }
        if (falhas.isEmpty())
            return true;
        if (tentativa < tentativas)
            QThread::msleep(250UL * unsigned(tentativa));
    }
    MsgErro(QStringLiteral("Não foi possível reativar os índices do banco de dados:\r\r") + falhas.join(u'\r')
            + QStringLiteral("\r\rOs dados estão intactos, mas importações e consultas ficarão lentas até que os "
                             "índices sejam reativados: feche e abra o informante de novo."));
    return false;
}

bool CriaBancoCTB(const QString& aFilename, const TBarraStatus& StatusBar)
{
    if (!Manutencao().ConectaBanco(aFilename))
        return false;
    TFimManutencao fim(StatusBar);
    {
        TClaCriTabG g;
        g.FStatusBar = StatusBar;
        if (!g.Execute())
            return false;
    }
    if (!CriaTabelasAnexos(StatusBar, true))
        return false;
    // indexes a save that never finished left off (a killed program, a full
    // disk): the database opens without them all the same
    ReligaIndicesDesligados(Manutencao());
    // No automatic sweep. After a killed program the engine's sweep can
    // pass over pages that hold rows of the killed transaction (their
    // pointer page still marks them swept) and then count that transaction
    // as committed: a save that never finished would show. Without a sweep
    // those rows stay invisible and readers clear them.
    try {
        TFBQuery q(Manutencao().GetConnection());
        q.Open(QStringLiteral("SELECT MON$SWEEP_INTERVAL FROM MON$DATABASE"));
        const bool varre = q.Fields(0).AsInteger() != 0;
        q.Close();
        if (varre)
            TFBConexao::DefineVarreduraAutomatica(aFilename, 0);
    } catch (const Exception& e) {
        MsgErroDSQL(e.Message());  // the database opens all the same
    }
    return true;
}

namespace {

// What defines the annex work database: the way it is made, the program and
// engine that make it and the CREATE TABLE text of every annex table. A
// template is used only under the same fingerprint.
QString ImpressaoBancoAnexos()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // raise when CriaBancoDeAnexos or the annex creators (TClaCriTabA,
    // TClaCriTabM) make the file another way than the structures say
    h.addData(QByteArrayLiteral("anexos 1\n"));
    uint16_t versao[4] = {};
    GetVersaoPrograma(versao[0], versao[1], versao[2], versao[3]);
    h.addData(QStringLiteral("%1.%2.%3.%4 %5 %6\n")
                  .arg(versao[0])
                  .arg(versao[1])
                  .arg(versao[2])
                  .arg(versao[3])
                  .arg(TClaMotorFB::GetMotorAtual(), TClaMotorFB::GetODSAtual())
                  .toUtf8());
    // the structures are compiled in: their text is built once
    static const QByteArray tabelas = [] {
        QByteArray texto;
        TClaStru stru;
        for (const QString& tabela : TClaStruA::Tabelas() + TClaStruM::Tabelas())
            texto += (stru.SQLCreate(tabela) + u'\n').toUtf8();
        return texto;
    }();
    h.addData(tabelas);
    return QString::fromLatin1(h.result().toHex().left(16));
}

// The user tables with their column counts and the user indexes with their
// state, as one hash: a whole copy of a file answers as the file does.
QString AssinaturaCatalogo(TFBConexao& con)
{
    TFBQuery q(&con);
    q.Open(QStringLiteral("SELECT R.RDB$RELATION_NAME, (SELECT COUNT(*) FROM RDB$RELATION_FIELDS F "
                          "WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME) FROM RDB$RELATIONS R "
                          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                          "UNION ALL SELECT 'indice ' || RDB$INDEX_NAME, COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (; !q.Eof(); q.Next())
        h.addData((q.Fields(0).AsString().trimmed() + u' ' + q.Fields(1).AsString() + u'\n').toUtf8());
    return QString::fromLatin1(h.result().toHex().left(16));
}

const QString PrefixoModelo = QStringLiteral("quarnmodeloanexos_");

// Template file: <prefix><fingerprint>_<catalogue signature>.fdb
QString AssinaturaDoModelo(const QString& nome)
{
    return nome.section(u'_', -1).section(u'.', 0, 0);
}

// The template copied to arquivo and checked on con: attached, its catalogue
// as when it was kept. On success the file stays attached; else, with no box,
// con is closed and no file is left at arquivo.
bool CopiaDoModelo(const QString& modelo, const QString& arquivo, TFBConexao& con)
{
    if (!QFile::copy(modelo, arquivo))
        return false;
    bool ok = false;
    try {
        con.Disconnect();
        con.SetDatabase(arquivo);
        con.Connect();
        ok = AssinaturaCatalogo(con) == AssinaturaDoModelo(QFileInfo(modelo).fileName());
    } catch (const Exception&) {
        ok = false;
    }
    if (!ok) {
        con.Disconnect();
        QFile::remove(arquivo);
    }
    return ok;
}

// The file just made kept as the template under its fingerprint: copied to a
// name of this process, then renamed, so another instance never sees half a
// file. Templates of other fingerprints go. A template that cannot be kept
// only costs the next run the creation.
void GuardaModelo(const QString& arquivo, const QString& pasta, const QString& impressao, const QString& assinatura)
{
    const QString nome = PrefixoModelo + impressao + u'_' + assinatura + QStringLiteral(".fdb");
    const QString parcial = pasta + nome
                            + QStringLiteral(".%1-%2.tmp")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    if (!QFile::copy(arquivo, parcial))
        return;
    // an instance that got there first kept the same bytes
    if (!QFile::rename(parcial, pasta + nome))
        QFile::remove(parcial);
    const QStringList modelos = QDir(pasta).entryList({PrefixoModelo + QStringLiteral("*.fdb")}, QDir::Files);
    for (const QString& m : modelos) {
        if (m != nome)
            QFile::remove(pasta + m);
    }
}

// The file made by DDL: TBHEADER and the annex tables, forced writes off, no
// index on. The catalogue signature of the result in assinatura (empty when
// it could not be read).
bool CriaBancoDeAnexos(const QString& aFilename, const TBarraStatus& StatusBar, QString& assinatura)
{
    // a scratch file: no disk flush per write, from its first table on
    try {
        TFBConexao::CreateDatabase(aFilename);
        TFBConexao::DefineEscritaForcada(aFilename, false);
    } catch (const Exception& e) {
        MsgErro(QStringLiteral("Não foi possível criar o arquivo: ") + aFilename + u'\r' + e.Message());
        return false;
    }
    // made just now by this engine: nothing to convert
    if (!Manutencao().ConectaBancoCriado(aFilename))
        return false;
    TFimManutencao fim(StatusBar);
    const bool ok = CriaTabelasAnexos(StatusBar, false);
    DesativaIndicesTB();
    // no signature, no template: the file itself is sound
    if (ok) {
        try {
            assinatura = AssinaturaCatalogo(*Manutencao().GetConnection());
        } catch (const Exception&) {
        }
    }
    return ok;
}

}  // namespace

bool CriaBancoAnexos(const QString& aFilename, const TBarraStatus& StatusBar, TClaApiFDB* conexao)
{
    // Every run starts from an empty file: no attachment of the program may
    // keep the old one alive behind its deletion.
    if (QFileInfo::exists(aFilename)) {
        FechaConexoesDoArquivo(aFilename);
        if (!QFile::remove(aFilename)) {
            MsgErro(QStringLiteral("Não foi possível excluir o arquivo: ") + aFilename);
            return false;
        }
    }
    if (conexao)
        conexao->Close();
    const QString pasta = QFileInfo(aFilename).absolutePath() + u'/';
    const QString impressao = ImpressaoBancoAnexos();
    const QStringList modelos =
        QDir(pasta).entryList({PrefixoModelo + impressao + QStringLiteral("_*.fdb")}, QDir::Files);
    for (const QString& modelo : modelos) {
        TFBConexao verifica;
        if (CopiaDoModelo(pasta + modelo, aFilename, conexao ? *conexao->GetConnection() : verifica))
            return true;
        QFile::remove(pasta + modelo);  // damaged: made again below
    }
    QString assinatura;
    if (!CriaBancoDeAnexos(aFilename, StatusBar, assinatura))
        return false;
    if (!assinatura.isEmpty())
        GuardaModelo(aFilename, pasta, impressao, assinatura);
    return !conexao || conexao->ConectaBancoCriado(aFilename);
}

bool CriaBancoGST(const QString& aFilename)
{
    TClaApiFDB& db = Manutencao();
    if (!db.ConectaBanco(aFilename))
        return false;
    const TBarraStatus semStatus;
    TFimManutencao fim(semStatus);
    TClaStru stru;
    if (!stru.CreateTabela(db, QStringLiteral("TBLOGIN")) || !stru.CreateTabela(db, QStringLiteral("TBPRDPV")))
        return false;

    // The built-in product table, whenever the table holds another number of rows.
    if (db.GetQtdRecord(QStringLiteral("TBPRDPV")) != int(ArrayOfProduto.size())) {
        db.RunSql(QStringLiteral("DELETE FROM TBPRDPV"));
        for (const auto& p : ArrayOfProduto) {
            if (!db.RunSql(QStringLiteral("INSERT INTO TBPRDPV (PRODUTO, DESCRICAO, UNIDADE) VALUES (:PRODUTO, :DESCRICAO, :UNIDADE)"),
                           {{QStringLiteral("PRODUTO"), QString::fromUtf8(p[0])},
                            {QStringLiteral("DESCRICAO"), QString::fromUtf8(p[1])},
                            {QStringLiteral("UNIDADE"), QString::fromUtf8(p[2])}}))
                return false;
        }
    }

    struct TTabelaGST {
        const char* Nome;
        QStringList Indices;  // one index per column, named TABLE_COLUMN_IDX
    };
    const QStringList vigencia = {QStringLiteral("PRODUTO"), QStringLiteral("DTINICIO"), QStringLiteral("DTFIM")};
    const QStringList porUF = QStringList {QStringLiteral("UF")} + vigencia;
    const TTabelaGST tabelas[] = {
        {"TBPMPF", porUF},         {"TBALIQUOTA", porUF}, {"TBPAEAC", vigencia},  {"TBPBX", vigencia},
        {"TBREDUCAOBC", vigencia}, {"TBVMED", porUF},     {"TBMVA2", {}},         {"TBMVA3", {}},
        {"TBFCV", {}},             {"TBREFBASE", {}},     {"TBPRAZOS", {QStringLiteral("MESANO")}},
        {"TBABPRAZOS", {}},        {"TBPRANPMO", {}},     {"TBALIQADREM", {}},
    };
    for (const TTabelaGST& t : tabelas) {
        const QString nome = QLatin1String(t.Nome);
        if (!stru.CreateTabela(db, nome))
            return false;
        for (const QString& coluna : t.Indices) {
            if (!CriaIndiceSeNaoExiste(nome + u'_' + coluna + QStringLiteral("_IDX"), nome + u'(' + coluna + u')'))
                return false;
        }
    }
    AjustaNormas();
    return true;
}

bool CriaBancoParam(const QString& aFilename)
{
    TClaApiFDB& db = Manutencao();
    if (!db.ConectaBanco(aFilename))
        return false;
    const TBarraStatus semStatus;
    TFimManutencao fim(semStatus);
    db.CreateTable(QStringLiteral("TBCTB"),
                   QStringLiteral("CREATE TABLE TBCTB (UF            VARCHAR(02) DEFAULT '' , IE            VARCHAR(14) NOT NULL , "
                                  "CNPJ          VARCHAR(14) DEFAULT '' , RAZSOCIAL     VARCHAR(120) DEFAULT ''  ) "));
    db.CreateTable(QStringLiteral("TBLASTCTB"),
                   QStringLiteral("CREATE TABLE TBLASTCTB (UF            VARCHAR(02) DEFAULT '' , IE            VARCHAR(14) NOT NULL , "
                                  "CNPJ          VARCHAR(14) DEFAULT '' , RAZSOCIAL     VARCHAR(120) DEFAULT ''  ) "));
    db.CreateTable(QStringLiteral("TBUFANO"),
                   QStringLiteral("CREATE TABLE TBUFANO (UF         VARCHAR(02) DEFAULT '' , ANO        VARCHAR(04) DEFAULT '' ) "));
    if (db.TableExists(QStringLiteral("TBUFMESANO")))
        db.RunSql(QStringLiteral("DROP TABLE TBUFMESANO"));
    return true;
}
