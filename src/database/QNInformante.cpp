/*
 * Maps an informant record to and from the TBID row through one column table, Colunas, which both
 * the reader and the writer walk. Linhas runs a SELECT on the connection's query and copies each
 * column it finds by name into the record field that the entry points to. Grava turns the same
 * table into the parameters P01 to P16 for the INSERT or UPDATE text. Cria closes the connection,
 * creates the file, reconnects and inserts, and deletes the file if any of these steps fails.
 */
#include "QNInformante.h"

#include "QNClaCon.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

#include <QFile>

namespace {

// Each parameter number is the entry's position in Colunas: P07 is UF, the seventh entry.
// Reordering Colunas changes which value each placeholder receives.
const QString SQLInsert = QStringLiteral(
    "INSERT INTO TBID ( CNPJ, IE, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, FONE, EMAIL, CATEGORIA, CONTATO, "
    "CARGOCT, CPFCT, RGCT, UFRGCT) VALUES (:P01, :P02, :P03, :P04, :P05, :P06, :P07, :P08, :P09, :P10,         "
    ":P11, :P12, :P13, :P14, :P15, :P16) ");

// P01, P02 and P07 select the row and the other thirteen are set. Grava binds all sixteen names
// for both statements.
const QString SQLUpdate = QStringLiteral(
    "UPDATE TBID SET RAZSOCIAL = :P03, ENDERECO = :P04, BAIRRO = :P05, MUNICIPIO = :P06, CEP = :P08, FONE = :P09, "
    "EMAIL = :P10, CATEGORIA = :P11, CONTATO = :P12, CARGOCT = :P13, CPFCT = :P14, RGCT = :P15, UFRGCT = :P16 "
    "where CNPJ = :P01 and IE = :P02 and UF = :P07 ");

// The columns of TBID with their field of the record, in the order of the
// statements' parameters P01 to P16. The identity columns are in every
// informant's TBID; a file of an older layout may lack others.
struct TColunaTBID {
    const char* Nome;
    // The record member that this column is read into and written from.
    QString TRecInformante::*Campo;
    // This applies only on writing; Linhas reads the text back as it is stored.
    bool SemAcentos;
    // If an identity column is missing, Linhas raises an error; if another column is missing, its
    // field stays empty.
    bool Identidade;
};

const TColunaTBID Colunas[] = {
    {"CNPJ", &TRecInformante::CNPJ, false, true},
    {"IE", &TRecInformante::IE, false, true},
    {"RAZSOCIAL", &TRecInformante::RazSocial, true, true},
    {"ENDERECO", &TRecInformante::Endereco, true, false},
    {"BAIRRO", &TRecInformante::Bairro, true, false},
    {"MUNICIPIO", &TRecInformante::Municipio, true, false},
    {"UF", &TRecInformante::UF, false, true},
    {"CEP", &TRecInformante::CEP, false, false},
    {"FONE", &TRecInformante::Fone, false, false},
    {"EMAIL", &TRecInformante::Email, false, false},
    {"CATEGORIA", &TRecInformante::Categoria, false, false},
    {"CONTATO", &TRecInformante::Contato, false, false},
    {"CARGOCT", &TRecInformante::CargoCT, false, false},
    {"CPFCT", &TRecInformante::CPFCT, false, false},
    {"RGCT", &TRecInformante::RGCT, false, false},
    {"UFRGCT", &TRecInformante::UFRGCT, false, false},
};

bool Grava(TClaApiFDB& banco, const QString& sql, const TRecInformante& inf)
{
    TListaParams valores;
    int n = 0;
    for (const TColunaTBID& c : Colunas) {
        const QString& texto = inf.*c.Campo;
        // Example: the third entry gets the name "P03" (n padded to two digits with zeros) and the
        // RazSocial text without accents.
        valores.append({QStringLiteral("P%1").arg(++n, 2, 10, QChar(u'0')), c.SemAcentos ? TiraAcentos(texto) : texto});
    }
    return banco.RunSql(sql, valores);
}

}  // namespace

QList<TRecInformante> TClaInformante::Linhas(TClaApiFDB& banco)
{
    TFBQuery& q = banco.Query();
    q.Close();
    q.Open(QStringLiteral("SELECT * FROM TBID"));
    QList<TRecInformante> linhas;
    for (; !q.Eof(); q.Next()) {
        TRecInformante inf;
        for (const TColunaTBID& c : Colunas) {
            // FindField answers null for a column the file lacks, so a file of an older layout is
            // read without an error.
            const TCampo* campo = q.FindField(QLatin1String(c.Nome));
            if (!campo && c.Identidade)
                campo = &q.FieldByName(QLatin1String(c.Nome));  // raises: not an informant's TBID
            if (campo)
                inf.*c.Campo = campo->AsString();
        }
        linhas.append(inf);
    }
    q.Close();
    return linhas;
}

bool TClaInformante::Le(TClaApiFDB& banco, TRecInformante& inf)
{
    const QList<TRecInformante> linhas = Linhas(banco);
    // value(0) gives a default record when the list is empty, which is how inf ends up empty.
    inf = linhas.value(0);
    return !linhas.isEmpty();
}

bool TClaInformante::Insere(TClaApiFDB& banco, const TRecInformante& inf) { return Grava(banco, SQLInsert, inf); }

bool TClaInformante::Atualiza(TClaApiFDB& banco, const TRecInformante& inf) { return Grava(banco, SQLUpdate, inf); }

bool TClaInformante::Cria(TClaApiFDB& banco, const QString& arquivo, const TRecInformante& inf,
                          const TBarraStatus& status)
{
    banco.Close();
    bool ok = false;
    try {
        // The steps short-circuit, so a failed step skips the rest. An exception from any step is
        // shown and leaves ok false.
        ok = CriaBancoCTB(arquivo, status) && banco.ConectaBanco(arquivo) && Insere(banco, inf);
    } catch (const Exception& e) {
        MsgErro(e.Message());
    }
    if (!ok) {
        // A half-made informant would pass for an existing one: it goes.
        banco.Close();
        // The other connection reached through ClaCon is closed as well before the file is
        // removed.
        ClaCon->FManBco->Close();
        QFile::remove(arquivo);
        MsgErro(QStringLiteral("Erro na criação do banco de dados."));
    }
    return ok;
}
