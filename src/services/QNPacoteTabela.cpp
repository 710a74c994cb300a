/*
 * Updates the reference tables. AtualizarTabelas logs in, downloads the package and calls
 * ImportaTabelas. That unzips the pipe-separated files into Temp, builds a new database
 * QUARNGST_NOVO.FDB from them and renames it over the live one. Pacote drives each step: table
 * names, file names, column order and type, and load order. A failure while building deletes the
 * new file and the previous tables stay in use; the unpacked files are deleted on every exit of
 * ImportaTabelas.
 */
#include "QNPacoteTabela.h"

#include "QNClaCon.h"
#include "QNClaParser.h"
#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TErroBanco.h"
#include "TClaLogin.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>

namespace {

// A table of the package: its file and its columns in field order, each a
// text unless marked ":D" (date) or ":N" (number). In load order.
struct TDefPacote {
    const char* Tabela;
    const char* Arquivo;
    const char* Colunas;
};

const TDefPacote Pacote[] = {
    {"TBALIQUOTA", "tbaliquota.txt", "NORMA NUMERO ANO UF PRODUTO DTINICIO:D DTFIM:D ALIQUOTA:N"},
    {"TBMVA2", "tbmva_prod_nacional.txt", "NORMA NUMERO ANO UF DTINICIO:D DTFIM:D PRODUTO VALORINT:N VALOREXT:N"},
    {"TBMVA3", "tbmva_importador.txt", "NORMA NUMERO ANO UF DTINICIO:D DTFIM:D PRODUTO VALORINT:N VALOREXT:N"},
    {"TBPAEAC", "tbpercentual_alccol_eac.txt", "NORMA NUMERO ANO DTINICIO:D DTFIM:D PERCAEAC:N PRODUTO"},
    {"TBPBX", "tbpercentual_biodiesel.txt", "NORMA NUMERO ANO DTINICIO:D DTFIM:D PERCBX:N PRODUTO"},
    {"TBPMPF", "tbpmp_consumidor_final.txt", "NORMA NUMERO ANO UF DTINICIO:D DTFIM:D PRODUTO VALOR:N"},
    {"TBPRAZOS", "tbprazo_transmissao.txt", "MESANO TRRDIA CTB1DIA CTB2DIA IMPDIA REF1DIA REF2DIA"},
    {"TBABPRAZOS", "tbabprazo_transmissao.txt", "CNPJ IE UF RAZSOCIAL CATEGORIA MESANO DTINICIAL:D DTFINAL:D"},
    {"TBPRDPV", "tbprdpv.txt", "PRODUTO DESCRICAO UNIDADE"},
    {"TBREDUCAOBC", "tbreducao_base_calc.txt", "NORMA NUMERO ANO UF PRODUTO DTINICIO:D DTFIM:D REDUCAO:N"},
    {"TBREFBASE", "tbrefinarias_bases.txt",
     "CODIGO CNPJ IE SIGLA RAZSOCIAL TITULO ENDERECO BAIRRO MUNICIPIO UF CEP EMAIL"},
    {"TBVMED", "tbvalor_medio.txt", "UF PRODUTO DTINICIO:D DTFIM:D VLRMEDIO:N"},
    {"TBFCV", "tbfcv.txt", "UF DTINICIO:D DTFIM:D FATORDSL:N FATORGSL:N"},
    {"TBPRANPMO", "tbpranpmo.txt", "PRODUTO SIGLA DESCRICAO UNIDADE"},
    {"TBALIQADREM", "tbaliqadrem.txt",
     "NORMA NUMERO ANO PRODUTO DESCRICAO UNIDADE DTINICIO:D DTFIM:D ALIQUOTA:N"},
};

const TDefPacote* DefPacote(const QString& tabela)
{
    // Exact, case-sensitive match against the package's table names; nullptr for any other table.
    for (const TDefPacote& d : Pacote)
        if (tabela == QLatin1String(d.Tabela))
            return &d;
    return nullptr;
}

struct TColuna {
    QString Nome;
    QChar Tipo;  // 'T', 'D' or 'N'
};

QList<TColuna> Colunas(const TDefPacote& d)
{
    QList<TColuna> colunas;
    for (const QString& c : QString::fromLatin1(d.Colunas).split(u' ')) {
        const qsizetype p = c.indexOf(u':');
        // Only the character after the colon is read: "DTINICIO:D" gives {"DTINICIO", 'D'}, and
        // "NORMA" gives {"NORMA", 'T'}.
        colunas.append(p < 0 ? TColuna{c, u'T'} : TColuna{c.left(p), c.at(p + 1)});
    }
    return colunas;
}

// The unpacked files of the package in Temp.
void ApagaArquivosPacote()
{
    for (const TDefPacote& d : Pacote)
        QFile::remove(GetArquivoPacoteTabela(QLatin1String(d.Tabela)));
}

// Builds the reference-table database in the file from the unpacked package.
// A failure raises; a box may have been shown already.
void ConstroiBanco(const QString& arquivo)
{
    if (!CriaBancoGST(arquivo))
        throw Exception(QStringLiteral("Não foi possível criar o banco de dados ") + arquivo);
    TClaApiFDB banco;
    if (!banco.ConectaBanco(arquivo))
        throw Exception(QStringLiteral("Não foi possível conectar o banco de dados ") + arquivo);
    for (const TDefPacote& d : Pacote) {
        const QString tabela = QLatin1String(d.Tabela);
        // Any rows already in the new file are cleared. Each table's indexes are set off before
        // the load and on again only after the commit.
        banco.RunSql(QStringLiteral("DELETE FROM ") + tabela);
        banco.SetIndiceTable(tabela, false);
    }
    {
        // Every table loads in one transaction, and any failed row throws before Commit.
        TFBTransacao tra(banco.GetConnection());
        tra.StartTransaction();
        banco.SQL().SetTransaction(&tra);
        // Declared after tra, so it runs first on leaving the block, also on a throw: the SQL
        // object never keeps a pointer to a destroyed transaction.
        const auto solta = qScopeGuard([&banco] { banco.SQL().SetTransaction(nullptr); });
        for (const TDefPacote& d : Pacote)
            CarregaTabelaPacote(banco, QLatin1String(d.Tabela), GetArquivoPacoteTabela(QLatin1String(d.Tabela)));
        tra.Commit();
    }
    for (const TDefPacote& d : Pacote)
        banco.SetIndiceTable(QLatin1String(d.Tabela), true);
    // Closed so that ImportaTabelas can rename the file.
    banco.Close();
}

} // namespace

QString GetArquivoPacoteTabela(const QString& tabela)
{
    const TDefPacote* d = DefPacote(tabela);
    // Temp folder plus the package file name; empty for a table outside the package.
    return d ? TClaPath::GetTemp() + QLatin1String(d->Arquivo) : QString();
}

void CarregaTabelaPacote(TClaApiFDB& banco, const QString& tabela, const QString& arquivo)
{
    const TDefPacote* d = DefPacote(tabela);
    // An unknown table or a missing file loads nothing and raises nothing. ImportaTabelas deletes
    // old files first, so a file missing from the package leaves its table empty.
    if (!d || !QFileInfo::exists(arquivo))
        return;
    Ampulheta(true);
    // Restores the cursor on every exit, including the EErroPacote thrown below.
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    const QList<TColuna> colunas = Colunas(*d);
    QStringList nomes, parametros;
    for (const TColuna& c : colunas) {
        nomes << c.Nome;
        parametros << u':' + c.Nome;
    }
    TFBSQL& sql = banco.SQL();
    // Example for TBPRDPV: "INSERT INTO TBPRDPV (PRODUTO, DESCRICAO, UNIDADE) VALUES (:PRODUTO,
    // :DESCRICAO, :UNIDADE)".
    sql.SetSQL(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) + u')');
    sql.Prepare();
    const auto desprepara = qScopeGuard([&sql] { sql.UnPrepare(); });
    TClaParser parser;
    // Fields are split on "|" and taken by position, so each file's field order must match its
    // column list.
    parser.ResetFile(arquivo, u'|');
    while (parser.GetNextLine()) {
        try {
            // Field i goes to column i; fields past the column count are never read.
            for (int i = 0; i < colunas.size(); ++i) {
                TParametro& p = sql.ParamByName(colunas[i].Nome);
                if (colunas[i].Tipo == u'D')
                    p.SetAsDate(QDateFromDateTime(parser.GetDate(i)));
                else if (colunas[i].Tipo == u'N')
                    p.SetAsFloat(parser.GetDouble(i));
                else
                    p.SetAsString(parser.GetString(i));
            }
            sql.Execute();
        } catch (const Exception& e) {
            // A conversion or insert failure on any row becomes EErroPacote, naming table, file,
            // line number and line text, then the engine's sentence; the technical text travels
            // separately.
            const TErroBanco erro = ErroBanco(e, &sql);
            throw EErroPacote(QStringLiteral("Tabela %1, arquivo %2, linha %3: %4\r")
                                      .arg(tabela, QFileInfo(arquivo).fileName())
                                      .arg(parser.NumLinha())
                                      .arg(parser.Linha()) +
                                  erro.Frase,
                              erro.Tecnico());
        }
    }
    parser.CloseFile();
}

bool ImportaTabelas()
{
    // files of an earlier package must not stand in for missing ones
    ApagaArquivosPacote();
    // Removes the unpacked files on every return, whether the import succeeded or failed.
    const auto apaga = qScopeGuard(&ApagaArquivosPacote);
    if (!UnZipTabelas())
        return false;

    const QString banco = TClaPath::GetFileNameBcoGST();
    const QString novo = TClaPath::GetDados() + QStringLiteral("QUARNGST_NOVO.FDB");
    const QString mantidas = QStringLiteral("\r\rAs tabelas anteriores continuam em uso.");
    // Removes a new file left behind by an earlier failed run before building.
    QFile::remove(novo);
    try {
        ConstroiBanco(novo);
    } catch (const Exception& e) {
        ClaCon->FManBco->Close();
        QFile::remove(novo);
        // what went wrong in Portuguese first, the engine's text last
        QString frase, tecnico;
        // EErroPacote already carries its sentence and technical text; any other exception is
        // translated by ErroBanco.
        if (const auto* pacote = dynamic_cast<const EErroPacote*>(&e)) {
            frase = pacote->Message();
            tecnico = pacote->Tecnico;
        } else {
            const TErroBanco erro = ErroBanco(e);
            frase = erro.Frase;
            tecnico = erro.Tecnico();
        }
        MsgErro(QStringLiteral("Erro ao atualizar as tabelas:\r") + frase + mantidas +
                (tecnico.isEmpty() ? QString() : QStringLiteral("\r\r") + tecnico));
        return false;
    }
    // The live database is closed so that its file can be replaced.
    ClaCon->FGST->Close();
    // On POSIX systems the rename replaces the old database in one step. If it fails, errno's text
    // goes into the box and the old file stays in use.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(banco).constData()) != 0) {
        const QString erro = SysErrorMessage(errno);
        QFile::remove(novo);
        MsgErro(QStringLiteral("Erro ao atualizar as tabelas:\rNão foi possível substituir o arquivo ") + banco +
                QStringLiteral(": ") + erro + mantidas);
        return false;
    }
    return true;
}

void AtualizarTabelas()
{
    if (!ExecutaLogin() || !BaixaTabelas())
        return;
    // The table date takes the server's date only when the query succeeds.
    if (ConsultaDataServidor())
        VarGlobal.DTAtuTabela = VarGlobal.DTServidor;
    // Only success shows a box here; every failure path of ImportaTabelas shows its own error box.
    if (ImportaTabelas())
        MsgInformacao(QStringLiteral("Tabelas atualizadas com sucesso."));
}
