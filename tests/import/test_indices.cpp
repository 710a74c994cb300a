// The indexes a save switched off, on again after it: a rebuild that fails
// once the rows are committed (a full disk, the table in use) leaves the
// month stored and the indexes to the next opening of the informant; without
// a thread to be had the rebuild runs on the save's own.

#include "RegistroTeste.h"

#include "TClaCriTab.h"
#include "TDiscoProprio.h"
#include "TFBQuery.h"
#include "TPoolEsgotado.h"

#include <functional>

namespace {

// Runs an action when the first progress window with the given caption
// closes (the save's window closes before its commit).
class TAoFecharJanela : public TInteracaoRoteiro {
public:
    TAoFecharJanela(const QString& caption, std::function<void()> acao) : FAlvo(caption), FAcao(std::move(acao)) {}
    bool Fechou = false;

    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        return std::make_unique<TJanela>(*this, TInteracaoRoteiro::CriaProgresso());
    }

private:
    class TJanela : public IJanelaProgresso {
    public:
        TJanela(TAoFecharJanela& dono, std::unique_ptr<IJanelaProgresso> janela) : FDono(dono), FJanela(std::move(janela)) {}
        void Mostra(const QString& caption, const QString& mensagem) override
        {
            FCaption = caption;
            FJanela->Mostra(caption, mensagem);
        }
        void SetMensagem(const QString& mensagem) override { FJanela->SetMensagem(mensagem); }
        void SetContagem(const QString& texto, int percentual) override { FJanela->SetContagem(texto, percentual); }
        void SetBotaoCancelarVisivel(bool visivel) override { FJanela->SetBotaoCancelarVisivel(visivel); }
        void SetAoCancelar(std::function<void()> handler) override { FJanela->SetAoCancelar(std::move(handler)); }
        void Esconde() override { FJanela->Esconde(); }
        void Fecha() override
        {
            FJanela->Fecha();
            if (FCaption == FDono.FAlvo && !FDono.Fechou) {
                FDono.Fechou = true;
                FDono.FAcao();
            }
        }

    private:
        TAoFecharJanela& FDono;
        std::unique_ptr<IJanelaProgresso> FJanela;
        QString FCaption;
    };

    QString FAlvo;
    std::function<void()> FAcao;
};

const QString Sucesso = QStringLiteral("Importação realizada com sucesso!");
const QString Janela40 = QStringLiteral("Importando Registro Tipo 40 ...");

} // namespace

class TIndicesTeste : public TImpTeste {
protected:
    // The month's record 20 and n invoices of record 40, numbered 1 to n,
    // then the lines given.
    static QStringList Mes(int n, const QStringList& mais = {})
    {
        QStringList linhas {L20};
        for (int i = 1; i <= n; ++i)
            linhas << Troca(L40, 9, QString::number(i));
        return ComMoldura(linhas + mais);
    }
    // The stored invoices: their count and the sum of their numbers.
    QString NotasGravadas() { return Valor(QStringLiteral("SELECT COUNT(*) || '|' || SUM(CAST(NUMNF AS INTEGER)) FROM TBNF")); }
    static QString NotasDoMes(qint64 n) { return QStringLiteral("%1|%2").arg(n).arg(n * (n + 1) / 2); }
    // The indexes of TBNF that are off.
    QStringList InativosTBNF()
    {
        QStringList r;
        for (const QString& i : Banco.IndicesInativos())
            if (i.startsWith(QStringLiteral("TBNF_")))
                r << i;
        return r;
    }
};

// The informant's disk fills while the indexes of the month's invoices are
// rebuilt after their commit: the box says that the lines are stored and
// that the indexes come back at the next opening, the import goes on to its
// end, and the next opening (with room again) switches them on. Run in a
// process of its own, with a disk of its own.
TEST_F(TIndicesTeste, DiscoCheioAoReligarOsIndicesDepoisDaGravacao)
{
    if (!NoFilho()) {
        RodaComDiscoProprio(540);
        return;
    }
    const int notas = 50000;
    TDiscoProprio disco;
    ASSERT_NO_FATAL_FAILURE(disco.Monta(Arvore.Raiz() + QStringLiteral("disco")));
    // an informant made as the program makes it
    const QString arquivo = Arvore.Raiz() + QStringLiteral("disco/cheio.fdb");
    Banco.Close();
    ASSERT_TRUE(CriaBancoCTB(arquivo) && Banco.ConectaBanco(arquivo));
    ASSERT_TRUE(InativosTBNF().isEmpty());
    GravaArquivo(Mes(notas));

    // full from the end of the inserts on: the commit writes pages the file
    // already holds, the rebuilt indexes need new ones
    TAoFecharJanela cheio(Janela40, [&] { disco.Limita(64 * 1024); });
    EXPECT_EQ(TImpTeste::Executa(), TResultadoImp::Gravado);
    disco.Limita(0);
    ASSERT_TRUE(cheio.Fechou);
    ASSERT_EQ(cheio.Textos().size(), 2) << cheio.Textos().join(QStringLiteral("\n")).toStdString();
    const QString caixa = cheio.Textos()[0];
    EXPECT_TRUE(caixa.startsWith(QStringLiteral(
        "As linhas do Registro Tipo 40 foram gravadas.\r\rNão há espaço livre no disco para religar os índices da "
        "tabela TBNF. Eles serão religados na próxima abertura do informante: libere espaço no disco antes disso.\r\r"
        "Mensagem do banco de dados:\r")))
        << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("No space left on device"))) << caixa.toStdString();
    EXPECT_EQ(cheio.Textos()[1], Sucesso);
    EXPECT_EQ(NotasGravadas(), NotasDoMes(notas));
    EXPECT_FALSE(InativosTBNF().isEmpty());

    // the next opening
    Banco.Close();
    cheio.Limpa();
    ASSERT_TRUE(CriaBancoCTB(arquivo) && Banco.ConectaBanco(arquivo));
    EXPECT_TRUE(cheio.Textos().isEmpty()) << cheio.Textos().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Banco.IndicesInativos().isEmpty());
    EXPECT_EQ(NotasGravadas(), NotasDoMes(notas));
}

// Another attachment writes the table, not yet committed, when the rebuild
// begins: the indexes cannot go on (the table is in use). After a save that
// went through the box says that its lines are stored; after one the engine
// refused (the guard's rebuild in its destructor) it says only what became of
// the indexes, and the save's own box follows.
TEST_F(TIndicesTeste, TabelaEmUsoAoReligarOsIndices)
{
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("ALTER TABLE TBNF ADD CONSTRAINT TBNF_QTD_TESTE CHECK (QTD < 5000)")));
    const QString indices = QStringLiteral("Os índices da tabela TBNF não puderam ser religados. Eles serão religados na "
                                           "próxima abertura do informante.\r\rMensagem do banco de dados:\r");
    struct {
        const char* Caso;
        QStringList Linhas;
        TResultadoImp Resultado;
        QStringList Caixas;  // the start of each box
        int Notas;
    } const casos[] = {
        {"gravada", Mes(3), TResultadoImp::Gravado,
         {QStringLiteral("As linhas do Registro Tipo 40 foram gravadas.\r\r") + indices, Sucesso}, 3},
        {"recusada", Mes(3, {Troca(Troca(L40, 9, QStringLiteral("4")), 18, QStringLiteral("6000"))}),
         TResultadoImp::ErroGravacao, {indices, QStringLiteral("O banco de dados recusou a operação.")}, 0},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(Banco.RunSql(QStringLiteral("DELETE FROM TBNF")));
        TClaApiFDB outro;
        ASSERT_TRUE(outro.ConectaBanco(Banco.GetConnection()->Database()));
        TFBTransacao escrita(outro.GetConnection());
        TFBSQL insere(outro.GetConnection());
        TAoFecharJanela emUso(Janela40, [&] {
            escrita.StartTransaction();
            insere.SetTransaction(&escrita);
            insere.Execute(QStringLiteral("INSERT INTO TBNF (MESANOAPU, NUMNF, PRODUTO) VALUES ('022016', '1', '62154')"));
        });
        EXPECT_EQ(Importa(c.Linhas), c.Resultado) << c.Caso;
        ASSERT_TRUE(emUso.Fechou) << c.Caso;
        ASSERT_EQ(emUso.Textos().size(), c.Caixas.size()) << c.Caso << ": " << emUso.Textos().join(u'\n').toStdString();
        for (qsizetype i = 0; i < c.Caixas.size(); ++i)
            EXPECT_TRUE(emUso.Textos()[i].startsWith(c.Caixas[i])) << c.Caso << ": " << emUso.Textos()[i].toStdString();
        EXPECT_EQ(Conta(QStringLiteral("TBNF")), c.Notas) << c.Caso;
        EXPECT_EQ(InativosTBNF(), QStringList {QStringLiteral("TBNF_CNPJ_IDX")}) << c.Caso;

        // once the other work ends, the opening's check switches them on
        escrita.Rollback();
        emUso.Limpa();
        EXPECT_TRUE(ReligaIndicesDesligados(Banco)) << c.Caso;
        EXPECT_TRUE(InativosTBNF().isEmpty()) << c.Caso;
        EXPECT_TRUE(emUso.Textos().isEmpty()) << c.Caso;
    }
}

// No thread to be had for the rebuild side by side: the save's own thread
// switches every index on, after a save that went through and after one the
// engine refused (where the guard's rebuild runs in its destructor).
TEST_F(TIndicesTeste, SemThreadsOsIndicesVoltamNaThreadDaGravacao)
{
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("CREATE INDEX TBNF_TESTE_IDX ON TBNF (NUMNF)")));
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("ALTER TABLE TBNF ADD CONSTRAINT TBNF_QTD_TESTE CHECK (QTD < 5000)")));
    struct {
        const char* Caso;
        QStringList Linhas;
        TResultadoImp Resultado;
        QString Caixa;  // the start of the only box
        int Notas;
    } const casos[] = {
        {"gravada", Mes(4), TResultadoImp::Gravado, Sucesso, 4},
        {"recusada", Mes(4, {Troca(Troca(L40, 9, QStringLiteral("5")), 18, QStringLiteral("6000"))}), TResultadoImp::ErroGravacao, QStringLiteral("O banco de dados recusou a operação."), 0},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(Banco.RunSql(QStringLiteral("DELETE FROM TBNF")));
        Roteiro.Limpa();
        {
            TPoolEsgotado esgotado;
            EXPECT_EQ(Importa(c.Linhas), c.Resultado) << c.Caso;
        }
        ASSERT_EQ(Roteiro.Textos().size(), 1) << c.Caso << ": " << Roteiro.Textos().join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(Roteiro.Ultimo().startsWith(c.Caixa)) << c.Caso << ": " << Roteiro.Ultimo().toStdString();
        EXPECT_EQ(Conta(QStringLiteral("TBNF")), c.Notas) << c.Caso;
        EXPECT_TRUE(InativosTBNF().isEmpty()) << c.Caso;
    }
}
