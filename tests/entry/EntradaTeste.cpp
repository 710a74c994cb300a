/*
 * Support for the entry-form tests. A global gtest environment builds a tree once per test
 * program, holding the CFOP fixture and two databases made by the program's own model routines.
 * Each test's SetUp points the program folder and configuration file at that tree, connects
 * ClaCon->FPri to the informant database and ClaCon->FGST to the table database, empties the entry
 * and dated reference tables, and resets the globals to an SP informant. The helpers insert rows
 * through named parameters, and the free functions drive an invoice engine's fields and open the
 * GNRE and stock-variation windows already filled.
 */
#include "EntradaTeste.h"
#include "ModelosBanco.h"

#include "ApoioJanelas.h"
#include "QNGNREMan.h"
#include "QNVarEst.h"

#include "QNClaPath.h"
#include "QNConfig.h"
#include "TesteSQL.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>

namespace {

// The informant's tables the entry forms write, emptied before each test.
const char* const TabelasEntrada[] = {"TBNF",  "TBNFGLN", "TBNFGLPGLN", "TB45",     "TB47",      "TBFORCLI",
                                      "TBEST", "TBESTFO", "TBVAREST",   "TBGNRE", "TBPERCENT", "TBPRUF",
                                      "TBOC",  "TBOCPR"};

// The two databases, made by the first test that needs them and kept for the
// rest of the test program, both by the program's own routines.
class TBancosEntrada : public ::testing::Environment {
public:
    // Only the first call builds anything; a non-null Arvore makes every later call return at
    // once, so all tests share one pair of databases.
    void Prepara()
    {
        if (Arvore)
            return;
        Arvore = std::make_unique<TArvoreTeste>();
        QDir().mkpath(Arvore->Raiz() + QStringLiteral("Tabelas"));
        ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("entry/TABCFOP.TXT")),
                                Arvore->Raiz() + QStringLiteral("Tabelas/TABCFOP.TXT")));
        // Messages raised while the databases are created are captured, and the last one is
        // printed if either creation fails.
        TInteracaoRoteiro r;
        Informante = Arvore->Raiz() + QStringLiteral("11222333000181_110042490114_SP_QUARNCTB.FDB");
        Tabelas = Arvore->Raiz() + QStringLiteral("QUARNGST.FDB");
        // ASSERT_* in this void method only returns from it, which is why SetUp checks Arvore
        // again afterwards.
        ASSERT_TRUE(CriaBancoCTBDoModelo(Informante)) << r.Ultimo().toStdString();
        ASSERT_TRUE(CriaBancoGSTDoModelo(Tabelas)) << r.Ultimo().toStdString();
    }
    // Runs once after all tests, releasing the tree and its databases.
    void TearDown() override { Arvore.reset(); }

    std::unique_ptr<TArvoreTeste> Arvore;
    QString Informante, Tabelas;
};

// Registered during static initialisation; gtest takes ownership of the environment, and the
// pointer is kept so that SetUp can call Prepara.
TBancosEntrada* const Bancos =
    static_cast<TBancosEntrada*>(::testing::AddGlobalTestEnvironment(new TBancosEntrada));

}  // namespace

void TEntradaTeste::SetUp()
{
    Bancos->Prepara();
    ASSERT_TRUE(Bancos->Arvore);
    // other tests of the program point the folders at trees of their own
    TClaPath::DefinePastaPrograma(Bancos->Arvore->Bin());
    TClaConfig::DefineArquivo(Bancos->Arvore->Bin() + QStringLiteral("quarn-ctb.ini"));
    // Each test reconnects both databases, because TearDown closes them.
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(Bancos->Informante));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(Bancos->Tabelas));
    // Only these rows are cleared; the databases and their other tables persist between tests.
    for (const char* t : TabelasEntrada)
        Executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // These dated reference tables live in the table database, so they go through ExecutaTab.
    for (const char* t : {"TBPAEAC", "TBPBX", "TBPMPF", "TBALIQADREM"})
        ExecutaTab(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The globals are reset first and then given the SP informant that the entry forms expect.
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
    VarGlobal.Informante.IE = QStringLiteral("110042490114");
    VarGlobal.Informante.UF = QStringLiteral("SP");
}

void TEntradaTeste::TearDown()
{
    // Closing both connections and resetting the globals keeps the next test, including tests
    // using other trees, from inheriting this test's state.
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();
    ZeraVarGlobal();
}

void TEntradaTeste::Executa(const QString& sql, const TListaParams& valores) { ExecutaSQL(*ClaCon->FPri, sql, valores); }

void TEntradaTeste::ExecutaTab(const QString& sql, const TListaParams& valores) { ExecutaSQL(*ClaCon->FGST, sql, valores); }

QStringList TEntradaTeste::Linhas(const QString& select, const TListaParams& valores)
{
    return LinhasSQL(*ClaCon->FPri, select, valores);
}

void TEntradaTeste::InsereForCli(const QString& cnpj, const QString& ie, const QString& uf, const QString& categoria)
{
    Executa(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF, RAZSOCIAL, CATEGORIA) VALUES (:C, :I, :U, :R, :K)"),
            {{"C", cnpj}, {"I", ie}, {"U", uf}, {"R", QStringLiteral("RAZAO ") + cnpj}, {"K", categoria}});
}

void TEntradaTeste::InsereTab(const QString& tabela, const QString& produto, double valor, const QString& uf)
{
    // The value column follows the table: TBPAEAC gives PERCAEAC, TBPBX gives PERCBX, and any
    // other table, such as TBPMPF, gives VALOR.
    const QString coluna = tabela == QLatin1String("TBPAEAC") ? QStringLiteral("PERCAEAC")
                           : tabela == QLatin1String("TBPBX") ? QStringLiteral("PERCBX")
                                                              : QStringLiteral("VALOR");
    // With a UF the statement gains a UF column and :U, for example "INSERT INTO TBPMPF (PRODUTO,
    // UF, DTINICIO, DTFIM, VALOR) VALUES (:P, :U, :I, :F, :V)".
    const QString colunas = uf.isEmpty() ? QStringLiteral("PRODUTO, DTINICIO, DTFIM, ") : QStringLiteral("PRODUTO, UF, DTINICIO, DTFIM, ");
    const QString valores = uf.isEmpty() ? QStringLiteral(":P, :I, :F, :V") : QStringLiteral(":P, :U, :I, :F, :V");
    TListaParams p {{"P", produto}, {"I", QDate(2024, 1, 1)}, {"F", QDate(2024, 12, 31)}, {"V", valor}};
    if (!uf.isEmpty())
        p.append({"U", uf});
    ExecutaTab(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas + coluna
                   + QStringLiteral(") VALUES (") + valores + u')',
               p);
}

void TEntradaTeste::InsereAliqAdRem(const char* sigla, double aliquota)
{
    ExecutaTab(QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES "
                              "(:P, '2024-01-01', '2024-12-31', :A)"),
               {{"P", QString::fromLatin1(sigla)}, {"A", aliquota}});
}

void TEntradaTeste::InsereNF(const QString& numnf, const QDate& data, const QString& produto, double qtd,
                             const QString& cnpj, const QString& ie, const QString& tipofrete, const QString& cfop)
{
    // MESANOAPU is the date as MMyyyy, so 15/04/2024 gives "042024"; UF, model, series, values and
    // TIPOINF are fixed in the statement.
    Executa(QStringLiteral("INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, "
                           "TIPOFRETE, PRODUTO, QTD, VLRPROD, QTDGASA, TIPOINF, VLRBCST, VLRICMSST) VALUES (:M, :C, "
                           ":I, 'MG', :D, '55', '1', :N, :F, :T, :P, :Q, 10, 5, 2, 100, 18)"),
            {{"M", data.toString(QStringLiteral("MMyyyy"))}, {"C", cnpj}, {"I", ie}, {"D", data}, {"N", numnf},
             {"F", cfop}, {"T", tipofrete}, {"P", produto}, {"Q", qtd}});
}

bool Digita(TEntrada& motor, TCampoTexto& campo, const QString& texto, const TControleEntrada* destino)
{
    // The text is typed first, and leaving the field runs its check, whose result is returned.
    campo.Digita(texto);
    return motor.Sai(campo, destino);
}

bool Digita(TEntrada& motor, TCampoNumero& campo, double valor, const TControleEntrada* destino)
{
    // A number field takes its value directly, with no typing, before the same leave check.
    campo.Valor = valor;
    return motor.Sai(campo, destino);
}

void Cabecalho(TEntradaNF& nf, const QString& cfop, const QString& categoria)
{
    // The period is left toward the emission date; the later fields are left with no destination.
    ASSERT_TRUE(Digita(nf, nf.MaskEditMesAno, QStringLiteral("042024"), &nf.DateEditEmissao));
    ASSERT_TRUE(Digita(nf, nf.DateEditEmissao, QStringLiteral("15/04/2024")));
    ASSERT_TRUE(Digita(nf, nf.EditModelo, QStringLiteral("55")));
    // The series is typed without leaving the field, so no check runs for it.
    nf.EditSerie.Digita(QStringLiteral("1"));
    ASSERT_TRUE(Digita(nf, nf.EditNumNF, QStringLiteral("123")));
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, cfop));
    // Only CFOP 6667 asks for the state of consumption, which is typed right after it.
    if (cfop == QLatin1String("6667")) {
        ASSERT_TRUE(Digita(nf, nf.EditUFConsumo, QStringLiteral("MG")));
    }
    TSelRegForCli sel;
    sel.CNPJ = QStringLiteral("11444777000161");
    sel.IE = QStringLiteral("ISENTO");
    sel.UF = QStringLiteral("MG");
    sel.RazSocial = QStringLiteral("POSTO MINAS");
    sel.Categoria = categoria;
    // The counterpart is chosen as if picked from the selection list, not typed.
    nf.EscolheForCli(sel);
}

std::unique_ptr<QDialog> JanelaGNRE(const QString& mesAno, const QDate& emissao)
{
    auto f = std::make_unique<TFormGnreMan>();
    TGuiaGNRE g;
    g.MesAno = mesAno;
    g.Emissao = emissao;
    g.Vencimento = QDate(2024, 3, 20);
    g.Banco = QStringLiteral("001");
    g.Numero = QStringLiteral("NSU1");
    g.Valor = 150.25;
    g.UFSubst = QStringLiteral("MG");
    g.UFFavor = QStringLiteral("MG");
    g.Produto = 1;
    // The guide is loaded into the form before it is shown and activated.
    f->Define(g);
    Ativa(*f);
    return f;
}

std::unique_ptr<QDialog> JanelaVariacao(const QString& mesAno)
{
    auto f = std::make_unique<TFormVariacaoEstoque>();
    Ativa(*f);
    f->ComboBoxPR->setCurrentIndex(f->ComboBoxPR->findText(QStringLiteral("GSL"), Qt::MatchStartsWith));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the form's
    // reaction to a user's choice.
    emit f->ComboBoxPR->activated(f->ComboBoxPR->currentIndex());
    f->MaskEditMesAno->setText(mesAno);
    f->ComboBoxPerdaGanho->setCurrentIndex(0);
    return f;
}
