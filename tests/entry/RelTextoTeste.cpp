/*
 * Sets up the text report tests. Once per suite, it makes a scratch tree and creates the informant
 * database and the reference-table database from their models. The informant file's name is built
 * from the informant's CNPJ and IE. Before each test it reconnects both databases, empties the
 * listed tables and puts a fixed SP informant in VarGlobal; after each test it closes them and
 * clears VarGlobal again. Insere, NasColunas and Traco help tests write rows and build the report
 * lines they expect.
 */
#include "RelTextoTeste.h"
#include "ModelosBanco.h"

#include "QNClaCon.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TFBComando.h"

// The informant's keys are used twice: in the informant database's file name and in
// VarGlobal.Informante.
const QString CNPJInf = QStringLiteral("11222333000181");
const QString IEInf = QStringLiteral("110042490114");

TArvoreTeste* TRelTextoTeste::FArvore = nullptr;
QString TRelTextoTeste::FArquivo;
QString TRelTextoTeste::FArquivoGST;

namespace {
// Each of these tables is emptied before every test, so no test sees another test's rows.
const char* const Tabelas[] = {"TBNF",     "TBNFGLN", "TBNFGLPGLN", "TBOCPR",  "TBOC",     "TBOCM",
                               "TBFORCLI", "TBA3Q5",  "TBA11Q4",    "TBA3Q23", "TBA11Q12", "TBA11AQ3",
                               "TBHEADER", "TBEST",   "TBESTFO",    "TBGNRE",  "TBVAREST"};
} // namespace

void TRelTextoTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    // If a database creation fails, r.Ultimo() supplies the last recorded message for the
    // assertion output.
    TInteracaoRoteiro r;
    // For example: Raiz() + "11222333000181_110042490114_SP_QUARNCTB.FDB".
    FArquivo = FArvore->Raiz() + CNPJInf + QStringLiteral("_") + IEInf + QStringLiteral("_SP_QUARNCTB.FDB");
    FArquivoGST = FArvore->Raiz() + QStringLiteral("QUARNGST.FDB");
    ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
    ASSERT_TRUE(CriaBancoGSTDoModelo(FArquivoGST)) << r.Ultimo().toStdString();
}

void TRelTextoTeste::TearDownTestSuite()
{
    // The connections are closed only when ClaCon exists.
    if (ClaCon) {
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
    }
    delete FArvore;
    FArvore = nullptr;
}

void TRelTextoTeste::SetUp()
{
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(FArquivoGST));
    for (const char* t : Tabelas)
        ASSERT_TRUE(ClaCon->FPri->RunSql(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
    ZeraVarGlobal();
    TRecInformante& inf = VarGlobal.Informante;
    inf.CNPJ = CNPJInf;
    inf.IE = IEInf;
    inf.UF = QStringLiteral("SP");
    inf.RazSocial = QStringLiteral("DISTRIBUIDORA PAULISTA LTDA");
    inf.Endereco = QStringLiteral("RUA DAS FLORES, 100");
    inf.Municipio = QStringLiteral("CAMPINAS  ");
    inf.CEP = QStringLiteral("13010000");
}

void TRelTextoTeste::TearDown()
{
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();
    ZeraVarGlobal();
}

// Builds one named parameter per column. For example, {{"A",x},{"B",y}} gives "INSERT INTO T (A,
// B) VALUES (:A, :B)", and the values are bound by name.
void TRelTextoTeste::Insere(const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, parametros;
    for (const auto& v : valores) {
        colunas << v.first;
        parametros << u':' + v.first;
    }
    TFBSQL cmd(ClaCon->FPri->GetConnection());
    cmd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))),
                valores);
}

// Pads with blanks up to column-1 before each text; a text that starts at or before the current
// end is appended directly. For example, {(1,"A"),(5,"B")} gives "A   B", with B at index 4.
QString NasColunas(const QList<std::pair<int, QString>>& textos)
{
    QString linha;
    for (const auto& [coluna, texto] : textos) {
        if (linha.size() < coluna - 1)
            linha += QString(coluna - 1 - linha.size(), u' ');
        linha += texto;
    }
    return linha;
}

QString Traco(int n) { return QString(n, u'-'); }
