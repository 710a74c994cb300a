// One-time rewrite of the text-blob lists into DETALHE, on a database of the
// earlier layout built by an SQL script.

#include "ApoioJanelas.h"
#include "FBTeste.h"
#include "Firebird.GBak.h"
#include "QNAlteraBlobToDet.h"
#include "QNClaPath.h"
#include "QNForm.h"
#include "QNSysUtils.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaConverteDetalhe.h"
#include "TClaStru.h"
#include "TFBAcessoExterno.h"
#include "TFBQuery.h"
#include "TInteracaoRoteiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

const QStringList Nove = {"TB45", "TB47", "TB45UF", "TB47UF", "TBPRUF", "TBA4MAQ1D", "TBA8MQ3D", "TBA9MQ4D", "TBA10MQ1D"};

QString Script() { return QString::fromUtf8(LeArquivo(Fixture("database/banco_texto_blob.sql"))); }

// The rows of a table as sorted texts: every column of its list but DETALHE,
// and TEXTO when asked; texts without the blanks after them.
QStringList Linhas(TClaApiFDB& db, const QString& tabela, bool comTexto = false)
{
    TClaStru stru;
    stru.SetEstruTo(tabela);
    QStringList colunas;
    for (const TRecStru& c : stru.Data())
        if (c.Nome != "DETALHE")
            colunas << c.Nome;
    if (comTexto)
        colunas << "TEXTO";
    TFBQuery q(db.GetConnection());
    q.Open("SELECT " + colunas.join(", ") + " FROM " + tabela);
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList v;
        for (int i = 0; i < q.FieldCount(); ++i)
            v << (q.Fields(i).IsNull() ? QStringLiteral("<nulo>") : TrimRight(q.Fields(i).AsString()));
        linhas << v.join(u'|');
    }
    q.Close();
    linhas.sort();
    return linhas;
}

QString Valor(TClaApiFDB& db, const QString& select)
{
    TFBQuery q(db.GetConnection());
    q.Open(select);
    const QString v = q.IsEmpty() ? QStringLiteral("<vazio>") : q.Fields(0).IsNull() ? QStringLiteral("<nulo>") : q.Fields(0).AsString();
    q.Close();
    return v;
}

// Two images of a database file hold the same pages, byte for byte, apart
// from the engine's own record of transactions (header page, transaction
// inventory pages), which every attachment that reads anything updates.
::testing::AssertionResult MesmasPaginas(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.size() < 20)
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    const int pagina = quint8(a[16]) | (quint8(a[17]) << 8);
    if (pagina < 1024 || a.size() % pagina != 0)
        return ::testing::AssertionFailure() << "page size " << pagina;
    qsizetype comparadas = 0;
    for (qsizetype p = 0; p < a.size(); p += pagina) {
        const char tipo = a[p];
        if (tipo == 1 || tipo == 3)  // header, transaction inventory
            continue;
        ++comparadas;
        if (QByteArrayView(a.constData() + p, pagina) != QByteArrayView(b.constData() + p, pagina))
            return ::testing::AssertionFailure() << "page " << p / pagina << " (type " << int(tipo) << ") differs";
    }
    if (comparadas < a.size() / pagina / 2)
        return ::testing::AssertionFailure() << "only " << comparadas << " pages compared";
    return ::testing::AssertionSuccess();
}

// Plays the user: OK or Cancelar in the question; lets the compaction run.
struct TUsuario {
    TUsuario(bool ok, const QString& banco) : OK(ok)
    {
        Anterior = DefineExecucaoModal([this, banco](QDialog& d) {
            if (auto* g = dynamic_cast<TFormGBak*>(&d)) {
                Compactacoes++;
                Titulo = g->windowTitle();
                const int r = RodaAteFechar(*g);
                Compactou = g->bResultado();
                return r;
            }
            auto& f = dynamic_cast<TFormBlobToDet&>(d);
            Perguntas++;
            f.show();
            Pergunta = f.Label1->text();
            AvisoAntes = f.LabelAviso->isVisible();
            // the file as it is while the user reads the question
            ArquivoNaPergunta = LeArquivo(banco);
            QObject::connect(f.StatusBar, &QStatusBar::messageChanged, [this](const QString& m) { Status << m; });
            (OK ? f.ButtonOK : f.ButtonCancelar)->click();
            return f.result();
        });
    }
    ~TUsuario() { DefineExecucaoModal(Anterior); }

    bool OK;
    int Perguntas = 0;
    int Compactacoes = 0;
    bool Compactou = false;
    bool AvisoAntes = true;
    QString Pergunta;
    QString Titulo;
    QByteArray ArquivoNaPergunta;
    QStringList Status;
    TExecucaoModal Anterior;
};

class BlobDetalhe : public ::testing::Test {
protected:
    // The program tree under a folder with blanks and accents, as a user's
    // desktop may be.
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        TClaPath::DefinePastaPrograma(Arvore.Raiz() + "Área de Trabalho/QUARN CTB/Bin/");
        Banco = TClaPath::GetDados() + "11222333000181_123456789_SP.FDB";
        ASSERT_TRUE(CriaBanco(Banco, Script()));
        ASSERT_TRUE(Db.ConectaBanco(Banco));
    }

    QString Backup() const { return TClaPath::GetDados() + "Backup/11222333000181_123456789_SP.FDB"; }

    bool TemColuna(const QString& tabela, const QString& coluna) { return Db.FieldExists(tabela, coluna); }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TClaApiFDB Db;
    QString Banco;
};

} // namespace

TEST(ListaDoTexto, UmItemPorLinha)
{
    const struct {
        QString Texto;
        QString Lista;
    } casos[] = {
        {"a\r\nb\r\nc", "a@b@c"},
        {"a\nb\rc", "a@b@c"},
        {"", ""},
        {"  \r\n \t ", ""},
        {"\r\n  x|1  \r\n\r\ny|2 \r\n", "x|1  @@y|2"},
        {"a\r\rb", "a@@b"},
        {"só|1,5", "só|1,5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ListaDoTexto(c.Texto), c.Lista) << c.Texto.toStdString();
    EXPECT_EQ(DetalheDaLinha("a\r\nb", "velho", 3), "a@b");
    EXPECT_EQ(DetalheDaLinha("abcdef", "", 4), "abcd");
    EXPECT_EQ(DetalheDaLinha("", "p@q   ", 10), "p@q");  // a list already in DETALHE stays
}

TEST_F(BlobDetalhe, ConverteAsNoveTabelasCompactaEGuardaOBackup)
{
    // Windows-1252 text through the dump: accents and the euro sign.
    ASSERT_TRUE(Db.RunSql("INSERT INTO TB45 (MESANOAPU, CNPJ, NUMNF, IE, TEXTO) VALUES ('032016', '1', '000000009', :IE, :T)",
                          {{"IE", "AÇÃO"}, {"T", QString("preço|€ 1,5\r\nré")}}));
    QMap<QString, QStringList> antes;
    for (const QString& t : Nove)
        antes[t] = Linhas(Db, t);
    ASSERT_EQ(antes["TB47"].size(), 2500);
    const QByteArray original = [&] { Db.Close(); return LeArquivo(Banco); }();

    bool resultado = false;
    {
        TUsuario usuario(true, Banco);
        TClaBlotToDet conversao(&Db, Banco);
        resultado = conversao.Execute();
        EXPECT_EQ(usuario.Perguntas, 1);
        EXPECT_FALSE(usuario.AvisoAntes);
        EXPECT_EQ(usuario.Pergunta, "Houve alterações na estrutura do banco de dados:\n\n" + Banco +
                                        "\n\nUma cópia de segurança será gravada na pasta:\n\n" + TClaPath::GetDados() +
                                        "Backup\n\nSugere-se que seja feita alteração imediatamente.\n\nDeseja continuar?");
        EXPECT_EQ(usuario.Compactacoes, 1);
        EXPECT_EQ(usuario.Titulo, "Compactar. Aguarde ...");
        EXPECT_TRUE(usuario.Compactou);
        EXPECT_TRUE(usuario.Status.contains("Gravando TB47  2.500 registros")) << usuario.Status.join("\n").toStdString();
    }
    ASSERT_TRUE(resultado) << Roteiro.Textos().join("\n").toStdString();
    ASSERT_EQ(Roteiro.Registros.size(), 1) << Roteiro.Textos().join("\n").toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Atualização realizada com sucesso.\rTempo Gasto: "));
    EXPECT_TRUE(Roteiro.Progresso.join("\n").contains("Criando TXT: TB47 : 2500 registros"));
    EXPECT_TRUE(Db.IsConnected());

    for (const QString& t : Nove) {
        EXPECT_TRUE(TemColuna(t, "DETALHE")) << t.toStdString();
        EXPECT_FALSE(TemColuna(t, "TEXTO")) << t.toStdString();
        // numbers, dates and nulls as they were; texts without padding
        EXPECT_EQ(Linhas(Db, t), antes[t]) << t.toStdString();
    }
    const auto detalhe = [&](const QString& tabela, const QString& numnf) {
        return Valor(Db, "SELECT DETALHE FROM " + tabela + " WHERE NUMNF = '" + numnf + "'");
    };
    EXPECT_EQ(detalhe("TB45", "000000001"), "a@b@c");
    EXPECT_EQ(detalhe("TB45", "000000002"), "");
    EXPECT_EQ(detalhe("TB45", "000000003"), "");
    EXPECT_EQ(detalhe("TB45", "000000004"), "x|1.000|2@@y|3");
    EXPECT_EQ(detalhe("TB45", "000000005"), "uma linha");
    EXPECT_EQ(detalhe("TB45", "000000009"), "preço|€ 1,5@ré");
    EXPECT_EQ(Valor(Db, "SELECT IE FROM TB45 WHERE NUMNF = '000000009'"), "AÇÃO");
    EXPECT_EQ(detalhe("TB47", "000000007"), "L7|14@M|7");
    EXPECT_EQ(detalhe("TB47", "000002500"), "L2500|5000@M|2500");
    QString longa;
    for (int i = 0; i < 250; ++i)
        longa += (i ? "@" : "") + QString("abcd");
    EXPECT_EQ(detalhe("TB45UF", "000000010"), longa.left(1024));
    EXPECT_EQ(detalhe("TB45UF", "000000011"), "p|1@q|2");
    EXPECT_EQ(detalhe("TB47UF", "000000020"), "r|1@s|2");
    EXPECT_EQ(detalhe("TBA4MAQ1D", "000000030"), "A4|1@A4|2");
    EXPECT_EQ(detalhe("TBA9MQ4D", "000000050"), "A9|1@A9|2@A9|3");
    EXPECT_EQ(detalhe("TBA10MQ1D", "000000060"), "A10|1");
    // the exact values, beyond their screen form
    EXPECT_EQ(Valor(Db, "SELECT CAST(QTD AS VARCHAR(30)) || ' ' || CAST(QTDA AS VARCHAR(30)) || ' ' || INFICMS FROM TB45 WHERE NUMNF = '000000002'"),
              "9999999999999.999 -9999999999999.999 -9");
    EXPECT_EQ(Valor(Db, "SELECT DTEMISSAO FROM TB45 WHERE NUMNF = '000000001'"), "31/01/2016");
    EXPECT_EQ(Valor(Db, "SELECT DTEMISSAO FROM TB45 WHERE NUMNF = '000000003'"), "01/01/0001");
    EXPECT_EQ(Valor(Db, "SELECT DTEMISSAO FROM TB45 WHERE NUMNF = '000000005'"), "<nulo>");
    EXPECT_EQ(Valor(Db, "SELECT '[' || IE || ']' FROM TB45UF WHERE NUMNF = '000000010'"), "[ISENTO]");
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('TB45', 'TB47') AND RDB$INDEX_INACTIVE = 1"), "0");
    EXPECT_EQ(Valor(Db, "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TB47_NUMNF'").trimmed(), "TB47_NUMNF");
    EXPECT_FALSE(Db.TableExists("TBTEMPTXT"));

    // the backup copy is the file as it was; no dump file is left behind
    EXPECT_TRUE(MesmasPaginas(LeArquivo(Backup()), original));
    EXPECT_TRUE(QDir(TClaPath::GetTemp()).entryList(QDir::Files).isEmpty()) << QDir(TClaPath::GetTemp()).entryList(QDir::Files).join(" ").toStdString();
    // the engine's setting for this file went with the conversion
    EXPECT_FALSE(QString::fromUtf8(LeArquivo(TFBAcessoExterno::ArquivoConfiguracao()))
                     .contains(QFileInfo(Banco).canonicalFilePath()));

    // once done, every later opening goes straight on
    {
        TUsuario usuario(true, Banco);
        EXPECT_TRUE(TClaBlotToDet(&Db, Banco).Execute());
        EXPECT_EQ(usuario.Perguntas, 0);
    }
}

TEST_F(BlobDetalhe, CancelarDeixaOArquivoIntacto)
{
    Db.Close();
    const QByteArray antes = LeArquivo(Banco);
    ASSERT_TRUE(Db.ConectaBanco(Banco));
    {
        TUsuario usuario(false, Banco);
        EXPECT_FALSE(TClaBlotToDet(&Db, Banco).Execute());
        EXPECT_EQ(usuario.Perguntas, 1);
        EXPECT_EQ(usuario.Compactacoes, 0);
        // nothing is written from the question on
        EXPECT_TRUE(LeArquivo(Banco) == usuario.ArquivoNaPergunta);
    }
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Db.IsConnected());
    Db.Close();
    EXPECT_TRUE(MesmasPaginas(LeArquivo(Banco), antes));
    EXPECT_FALSE(QFileInfo::exists(Backup()));
    EXPECT_TRUE(QDir(TClaPath::GetTemp()).entryList(QDir::Files).isEmpty());
}

// A row that cannot be written back stops the reload half-way: the table keeps
// every row and its TEXTO, the user is told where the backup is, and the
// next opening converts what is left.
TEST_F(BlobDetalhe, FalhaNaRecargaMantemAsLinhas)
{
    Db.Close();
    bool ok = false;
    const QString saida = Isql("CREATE EXCEPTION ERRO_TESTE 'linha recusada';\n"
                               "SET TERM ^ ;\n"
                               "CREATE TRIGGER TB47_RECUSA FOR TB47 BEFORE INSERT AS BEGIN\n"
                               "  IF (NEW.NUMNF = '000001777') THEN EXCEPTION ERRO_TESTE;\n"
                               "END^\n"
                               "SET TERM ; ^\nCOMMIT;\n",
                               &ok, Banco);
    ASSERT_TRUE(ok) << saida.toStdString();
    ASSERT_TRUE(Db.ConectaBanco(Banco));
    const QStringList tb47 = Linhas(Db, "TB47", true);
    const QStringList tb45uf = Linhas(Db, "TB45UF", true);

    {
        TUsuario usuario(true, Banco);
        EXPECT_FALSE(TClaBlotToDet(&Db, Banco).Execute());
        EXPECT_EQ(usuario.Compactacoes, 0);
    }
    ASSERT_EQ(Roteiro.Registros.size(), 1) << Roteiro.Textos().join("\n").toStdString();
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro na alteração da tabela TB47:\r\r")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().contains("linha recusada"));
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("Cópia de segurança do banco de dados:\r" + Backup()));
    EXPECT_TRUE(QFileInfo::exists(Backup()));
    EXPECT_TRUE(Db.IsConnected());

    EXPECT_EQ(Linhas(Db, "TB47", true), tb47);
    EXPECT_TRUE(TemColuna("TB47", "TEXTO"));
    EXPECT_FALSE(TemColuna("TB47", "DETALHE"));
    EXPECT_EQ(Valor(Db, "SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TB47_NUMNF'"), "0");
    EXPECT_FALSE(Db.TableExists("TBTEMPTXT"));
    EXPECT_TRUE(QDir(TClaPath::GetTemp()).entryList(QDir::Files).isEmpty());
    // the table before it is done; those after it wait
    EXPECT_TRUE(TemColuna("TB45", "DETALHE"));
    EXPECT_FALSE(TemColuna("TB45", "TEXTO"));
    EXPECT_EQ(Linhas(Db, "TB45UF", true), tb45uf);
    EXPECT_FALSE(TemColuna("TB45UF", "DETALHE"));

    // Once the cause is gone, the next opening finishes the work and keeps
    // the first backup copy.
    const QByteArray primeiraCopia = LeArquivo(Backup());
    ASSERT_TRUE(Db.RunSql("DROP TRIGGER TB47_RECUSA"));
    Roteiro.Limpa();
    {
        TUsuario usuario(true, Banco);
        EXPECT_TRUE(TClaBlotToDet(&Db, Banco).Execute()) << Roteiro.Textos().join("\n").toStdString();
    }
    for (const QString& t : Nove)
        EXPECT_FALSE(TemColuna(t, "TEXTO")) << t.toStdString();
    EXPECT_EQ(Valor(Db, "SELECT DETALHE FROM TB47 WHERE NUMNF = '000001777'"), "L1777|3554@M|1777");
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM TB47"), "2500");
    EXPECT_TRUE(LeArquivo(Backup()) == primeiraCopia);
}

// A dump that does not give back every row leaves the table untouched.
TEST_F(BlobDetalhe, ArquivoIncompletoNaoTocaATabela)
{
    const QStringList tb45 = Linhas(Db, "TB45", true);
    TClaConverteDetalhe conversao(&Db, Banco);
    conversao.AposDump = [](const QString& arquivo) {
        QByteArray dados = LeArquivo(arquivo);
        dados.chop(dados.size() / 5);  // the last of the five lines gone
        GravaArquivo(arquivo, dados);
    };
    EXPECT_FALSE(conversao.Converte());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().contains("devolveu 4 registros (4 completos) de 5 gravados")) << Roteiro.Ultimo().toStdString();
    ASSERT_TRUE(Db.ConectaBanco(Banco));
    EXPECT_EQ(Linhas(Db, "TB45", true), tb45);
    EXPECT_FALSE(TemColuna("TB45", "DETALHE"));
}

// Tables already in the current layout, or missing, are passed over; a table
// with TEXTO and no rows changes layout only; a table with a column less or
// more than its list keeps what it has.
TEST_F(BlobDetalhe, LayoutsDiferentes)
{
    TClaStru stru;
    ASSERT_TRUE(Db.RunSql("ALTER TABLE TB47UF DROP UFCONSUMO, ADD OBSVELHA VARCHAR(20), ADD VLRVELHO NUMERIC(9,2), "
                          "ADD DTVELHA DATE, ADD QTDVELHA INTEGER"));
    ASSERT_TRUE(Db.RunSql("UPDATE TB47UF SET OBSVELHA = 'nota antiga', VLRVELHO = -1234567.89, "
                          "DTVELHA = '2010-12-25', QTDVELHA = -2147483648"));
    ASSERT_TRUE(Db.RunSql("DROP TABLE TBA8MQ3D"));
    ASSERT_TRUE(Db.RunSql("DROP TABLE TBA9MQ4D"));
    ASSERT_TRUE(Db.RunSql(stru.SQLCreate("TBA9MQ4D")));
    ASSERT_TRUE(Db.RunSql("INSERT INTO TBA9MQ4D (NUMNF, QTD, DETALHE) VALUES ('1', 2.5, 'p@q')"));
    {
        TUsuario usuario(true, Banco);
        EXPECT_TRUE(TClaBlotToDet(&Db, Banco).Execute()) << Roteiro.Textos().join("\n").toStdString();
    }
    EXPECT_FALSE(Db.TableExists("TBA8MQ3D"));
    EXPECT_EQ(Valor(Db, "SELECT DETALHE || ' ' || QTD FROM TBA9MQ4D"), "p@q 2.500");
    EXPECT_TRUE(TemColuna("TBPRUF", "DETALHE"));
    EXPECT_FALSE(TemColuna("TBPRUF", "TEXTO"));
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM TBPRUF"), "0");
    EXPECT_EQ(Valor(Db, "SELECT DETALHE FROM TBA10MQ1D"), "A10|1");
    EXPECT_EQ(Valor(Db, "SELECT DETALHE || ' ' || OBSVELHA || ' ' || VLRVELHO || ' ' || DTVELHA || ' ' || QTDVELHA "
                        "|| ' ' || QTD FROM TB47UF"),
              "r|1@s|2 nota antiga -1234567.89 2010-12-25 -2147483648 250.750");
    EXPECT_FALSE(TemColuna("TB47UF", "UFCONSUMO"));

    // nothing left to do: no question
    Roteiro.Limpa();
    TUsuario usuario(true, Banco);
    EXPECT_TRUE(TClaBlotToDet(&Db, Banco).Execute());
    EXPECT_EQ(usuario.Perguntas, 0);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST(AcessoExterno, CaminhoQueAConfiguracaoNaoAceita)
{
    TArvoreTeste arvore;
    const QString pasta = arvore.Raiz() + "Temp {x}";
    QDir().mkpath(pasta);
    GravaArquivo(arvore.Raiz() + "a.fdb", "x");
    TFBAcessoExterno acesso;
    EXPECT_FALSE(acesso.Permite(arvore.Raiz() + "a.fdb", pasta));
    EXPECT_TRUE(acesso.Erro().contains("caracteres")) << acesso.Erro().toStdString();
    EXPECT_FALSE(acesso.Permite(arvore.Raiz() + "nenhum.fdb", arvore.Raiz()));
    EXPECT_TRUE(acesso.Erro().startsWith("Arquivo ou pasta não encontrado")) << acesso.Erro().toStdString();

    // a valid entry is written, and gone once released
    ASSERT_TRUE(acesso.Permite(arvore.Raiz() + "a.fdb", arvore.Raiz()));
    const QString canonico = QFileInfo(arvore.Raiz() + "a.fdb").canonicalFilePath();
    EXPECT_TRUE(QString::fromUtf8(LeArquivo(TFBAcessoExterno::ArquivoConfiguracao())).contains("= \"" + canonico + "\""));
    acesso.Libera();
    EXPECT_FALSE(QString::fromUtf8(LeArquivo(TFBAcessoExterno::ArquivoConfiguracao())).contains(canonico));
}
