/*
 * Converts each listed table that keeps its list in TEXTO into one whose list is in DETALHE.
 * Converte reopens the database with the right to read external files in Temp and hands each table
 * to ConverteTabela, which sets the per-table fields (FTableName, FSizeDetalhe, FFileNameTxt,
 * FQtd, FClaStru) that Altera, Dump and Recarrega then read. Altera works out the columns to carry
 * from the program's layout and the catalogue. An empty table is altered at once. Otherwise Dump
 * writes every row as a fixed-width line, and Recarrega maps that file as an external table,
 * checks its counts and reloads the table in one transaction. Failures are raised up to
 * ConverteTabela, which tells the user and names the backup copy.
 */
#include "TClaConverteDetalhe.h"

#include "QNClaGauge.h"
#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TFBAcessoExterno.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Name of the external table over the dump file; a leftover from an earlier run is dropped before
// it is created again.
const QString TabelaExterna = QStringLiteral("TBTEMPTXT");

// Turns the hourglass on for its lifetime and off again even when the reload raises.
struct TAmpulheta {
    TAmpulheta() { Ampulheta(true); }
    ~TAmpulheta() { Ampulheta(false); }
};

// Cuts or pads with blanks so every field takes exactly largura bytes, as the CHAR columns of the
// external table need; "AB" at width 4 gives "AB  ", and "ABCDE" at 4 gives "ABCD".
QByteArray Ajusta(QByteArray bytes, int largura)
{
    if (bytes.size() > largura)
        bytes.truncate(largura);
    else if (bytes.size() < largura)
        bytes.append(QByteArray(largura - bytes.size(), ' '));
    return bytes;
}

// Fixed-point text of a scaled integer, zeros on the left up to the width,
// the sign first.
QByteArray Numero(qint64 valor, int decimais, int largura)
{
    const bool negativo = valor < 0;
    // Taking the magnitude in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 absoluto = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    QByteArray texto;
    if (decimais > 0) {
        // Worked case: valor -12345, decimais 2, largura 8 gives absoluto 12345 and texto
        // "123.45". That leaves zeros = 8 - 6 - 1 = 1, so the result is "-0123.45". A value of 5
        // gives "0.05", since the remainder is padded to two digits.
        const quint64 potencia = quint64(Potencia10(decimais));
        texto = QByteArray::number(absoluto / potencia) + '.' +
                QByteArray::number(absoluto % potencia).rightJustified(decimais, '0');
    } else {
        texto = QByteArray::number(absoluto);
    }
    // A value with no room left, sign included, raises instead of being cut.
    const qsizetype zeros = largura - texto.size() - (negativo ? 1 : 0);
    if (zeros < 0)
        throw EConvertError(QStringLiteral("O valor %1 não cabe em %2 posições").arg(QString::fromLatin1(texto)).arg(largura));
    return (negativo ? QByteArray("-") : QByteArray()) + QByteArray(zeros, '0') + texto;
}

} // namespace

// Tamanho is both the VARCHAR width given to a new DETALHE column and the fixed width of the
// DETALHE field in the dump.
const QList<TTabelaDetalhe>& TabelasDetalhe()
{
    static const QList<TTabelaDetalhe> tabelas = {
        {QStringLiteral("TB45"), 1024},      {QStringLiteral("TB47"), 1024},
        {QStringLiteral("TB45UF"), 1024},    {QStringLiteral("TB47UF"), 1024},
        {QStringLiteral("TBPRUF"), 1024},    {QStringLiteral("TBA4MAQ1D"), 4096},
        {QStringLiteral("TBA8MQ3D"), 1024},  {QStringLiteral("TBA9MQ4D"), 2048},
        {QStringLiteral("TBA10MQ1D"), 4096},
    };
    return tabelas;
}

// Only the two ends are trimmed, so inner blanks and empty lines stay. Example: "  x\r\n\r\ny "
// becomes "x@@y", an empty item between the two.
QString ListaDoTexto(const QString& texto)
{
    const QString t = Trim(texto);
    if (t.isEmpty())
        return QString();
    QString lista;
    lista.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'\r') {
            lista += u'@';
            // A CR followed by LF counts as one break, not two.
            if (i + 1 < t.size() && t.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            lista += u'@';
        } else {
            lista += c;
        }
    }
    return lista;
}

QString DetalheDaLinha(const QString& texto, const QString& detalheAtual, int largura)
{
    QString lista = ListaDoTexto(texto);
    // A row that already had its list in DETALHE and none in TEXTO keeps it.
    if (lista.isEmpty())
        lista = TrimRight(detalheAtual);
    // The cut is in characters; Ajusta later cuts the encoded bytes to the same width.
    return lista.left(largura);
}

TClaConverteDetalhe::TClaConverteDetalhe(TClaApiFDB* db, const QString& arquivo) : FDb(db), FArquivo(arquivo) {}

TClaConverteDetalhe::~TClaConverteDetalhe() = default;

bool TClaConverteDetalhe::PrecisaConverter(TClaApiFDB& db)
{
    // Answers true at the first listed table that exists without DETALHE; the rest are not looked
    // at.
    for (const TTabelaDetalhe& t : TabelasDetalhe()) {
        if (db.TableExists(t.Nome) && !db.FieldExists(t.Nome, QStringLiteral("DETALHE")))
            return true;
    }
    return false;
}

QString TClaConverteDetalhe::GetPastaBackup() { return TClaPath::GetDados() + QStringLiteral("Backup/"); }

// The copy keeps the database's file name inside the Backup folder.
QString TClaConverteDetalhe::GetArquivoBackup() const { return GetPastaBackup() + QFileInfo(FArquivo).fileName(); }

bool TClaConverteDetalhe::GravaBackup()
{
    // The database is closed before the copy, so this object no longer holds the file while it is
    // read.
    FDb->Close();
    const QString destino = GetArquivoBackup();
    QDir().mkpath(GetPastaBackup());
    // QFile::copy writes a temporary file and renames it when complete, so a
    // failed copy never stands in the folder as the backup.
    if (QFileInfo::exists(destino) || QFile::copy(FArquivo, destino))
        return true;
    MsgErro(QStringLiteral("Não foi possível gravar a cópia de segurança do banco de dados:\r\r") + destino +
            QStringLiteral("\r\rO banco de dados não foi alterado."));
    return false;
}

bool TClaConverteDetalhe::Converte()
{
    const QString temp = TClaPath::GetTemp();
    FDb->Close();
    bool conectado = false;
    {
        // The right to read Temp lasts only while acesso lives, so the connection has to be opened
        // inside this block.
        TFBAcessoExterno acesso;
        if (!acesso.Permite(FArquivo, temp)) {
            MsgErro(QStringLiteral("Não foi possível permitir ao banco de dados a leitura de arquivos da pasta ") +
                    temp + QStringLiteral(":\r\r") + acesso.Erro() +
                    QStringLiteral("\r\rO banco de dados não foi alterado."));
            return false;
        }
        // A connection that raises (an unreadable structure, a file that cannot be created) is
        // shown to the user and ends as false.
        try {
            conectado = FDb->ConectaBanco(FArquivo);
        } catch (const Exception& e) {
            MsgErro(e.Message());
        }
        // The connection keeps the right it was opened with; no other gets it.
    }
    if (!conectado)
        return false;
    bool ok = true;
    // Tables converted before a failing one keep their new layout; the ones after it are not
    // tried.
    for (const TTabelaDetalhe& t : TabelasDetalhe()) {
        if (!ConverteTabela(t.Nome, t.Tamanho)) {
            ok = false;
            break;
        }
    }
    // The connection is closed whichever way the loop ended.
    FDb->Close();
    return ok;
}

bool TClaConverteDetalhe::ConverteTabela(const QString& nome, int largura)
{
    FTableName = nome;
    FSizeDetalhe = largura;
    FFileNameTxt = TClaPath::GetTemp() + nome + QStringLiteral(".txt");
    // FQtd is reset so that a failure before the count never shows the previous table's number.
    FQtd = 0;
    try {
        if (!FDb->TableExists(nome))
            return true;
        // Without TEXTO there is nothing to carry: a table that already has
        // DETALHE, or has neither, is left as it is.
        if (!FDb->FieldExists(nome, QStringLiteral("TEXTO")))
            return true;
        // A table with both TEXTO and DETALHE is converted too. Its rows with blank TEXTO keep
        // their current DETALHE (DetalheDaLinha).
        Altera(nome, largura, FDb->FieldExists(nome, QStringLiteral("DETALHE")));
    } catch (const Exception& e) {
        // On failure the dump file and the structure go and the status line is cleared; Recarrega
        // has already restored the table's layout.
        QFile::remove(FFileNameTxt);
        FClaStru.reset();
        MostraStatus(QString());
        MsgErro(QStringLiteral("Erro na alteração da tabela ") + nome + QStringLiteral(":\r\r") + e.Message() +
                QStringLiteral("\r\rOs registros da tabela foram mantidos, com o conteúdo de TEXTO."
                               "\rCópia de segurança do banco de dados:\r") + GetArquivoBackup());
        return false;
    }
    FClaStru.reset();
    QFile::remove(FFileNameTxt);
    return true;
}

void TClaConverteDetalhe::Altera(const QString& nome, int largura, bool temDetalhe)
{
    // A count of zero takes the short path below: no dump, only the two ALTERs.
    FQtd = FDb->GetQtdRecord(nome);
    FClaStru = std::make_unique<TClaStru>();
    FClaStru->SetEstruTo(nome);

    // The columns to carry, with the width of their field in the dump: those
    // of the list that the table has, then any other column of the table
    // (an older layout), typed from the catalogue. A text is as wide as its
    // column; a number has room for its sign and decimal point, so that
    // every value of the column fits.
    struct TColunaBanco {
        QString Nome;
        int Tipo, Escala, Precisao, Caracteres;
    };
    QList<TColunaBanco> existentes;
    {
        // Type code, scale, precision and character length of each column of the table, in column
        // order.
        TFBQuery q(FDb->GetConnection());
        q.Open(QStringLiteral("SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, "
                              "F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "WHERE RF.RDB$RELATION_NAME = CAST(:T AS VARCHAR(63)) ORDER BY RF.RDB$FIELD_POSITION"),
               {{QStringLiteral("T"), nome}});
        for (q.First(); !q.Eof(); q.Next())
            existentes.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger(),
                               q.Fields(3).AsInteger(), q.Fields(4).AsInteger()});
    }
    const auto noBanco = [&](const QString& coluna) -> const TColunaBanco* {
        for (const TColunaBanco& c : existentes)
            if (c.Nome == coluna)
                return &c;
        return nullptr;
    };
    const auto larguraCampo = [](QChar tipo, int tamanho) {
        return tipo == u'N' ? tamanho + 2 : tipo == u'I' ? std::max(tamanho, 10) + 1 : tipo == u'D' ? 10 : tamanho;
    };
    QList<TColuna> colunas;
    // TEXTO and DETALHE start as already taken, so neither is carried as an ordinary column; Dump
    // reads them separately.
    QStringList levadas = {QStringLiteral("TEXTO"), QStringLiteral("DETALHE")};
    for (const TRecStru& c : FClaStru->Data()) {
        const TColunaBanco* b = noBanco(c.Nome);
        if (levadas.contains(c.Nome) || !b)
            continue;
        const QChar tipo = c.Tipo.isEmpty() ? QChar(u'C') : c.Tipo.at(0);
        // A text column is widened to its catalogue length when that is larger, so no stored value
        // is cut in the dump.
        const int tamanho = tipo == u'C' ? std::max(c.Tamanho, b->Caracteres) : c.Tamanho;
        colunas.append({c.Nome, tipo, larguraCampo(tipo, tamanho), c.Decimal});
        levadas << c.Nome;
    }
    for (const TColunaBanco& b : std::as_const(existentes)) {
        if (levadas.contains(b.Nome))
            continue;
        // CHAR, VARCHAR; SMALLINT, INTEGER, BIGINT (NUMERIC when scaled); DATE
        QChar tipo;
        int tamanho = 0;
        int decimais = 0;
        if (b.Tipo == 14 || b.Tipo == 37) {
            tipo = u'C';
            tamanho = b.Caracteres;
        } else if (b.Tipo == 7 || b.Tipo == 8 || b.Tipo == 16) {
            // Precision 0 falls back to 19 digits. A scale of -2 gives type N with 2 decimals,
            // while scale 0 gives type I.
            tipo = b.Escala < 0 ? u'N' : u'I';
            decimais = -b.Escala;
            tamanho = b.Precisao > 0 ? b.Precisao : 19;
        } else if (b.Tipo == 12) {
            tipo = u'D';
        } else {
            // Any other type (a blob, for one) stops the table before anything in it has changed.
            throw EDatabaseError(QStringLiteral("A coluna %1 é de um tipo que a alteração não sabe levar.").arg(b.Nome));
        }
        colunas.append({b.Nome, tipo, larguraCampo(tipo, tamanho), decimais});
    }

    if (FQtd == 0) {
        // An empty table that already has DETALHE only loses TEXTO.
        if (!temDetalhe)
            Executa(QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" ADD DETALHE VARCHAR (%1) DEFAULT '' ").arg(largura));
        Executa(QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" DROP TEXTO"));
        return;
    }

    const int linhas = Dump(colunas, temDetalhe);
    // Hook run once the dump file is complete and before the reload reads it.
    if (AposDump)
        AposDump(FFileNameTxt);
    TAmpulheta ampulheta;
    Recarrega(colunas, linhas, temDetalhe);
    // The rows are in place with their lists: TEXTO goes. A failure here
    // leaves a column of nulls beside DETALHE, told by RunSql's own box.
    FDb->RunSql(QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" DROP TEXTO"));
    MostraStatus(QString());
}

QByteArray TClaConverteDetalhe::Campo(const TColuna& coluna, const TValor& valor) const
{
    // Nulls of numbers and dates travel as blanks and come back as nulls.
    switch (coluna.Tipo.unicode()) {
    case u'N':
    case u'I':
        if (valor.IsNull())
            return QByteArray(coluna.Largura, ' ');
        // Scaled numerics travel as integers with their decimals restored by Numero; integers, and
        // numerics without decimals, go as plain large integers.
        return Numero(coluna.Tipo == u'N' && coluna.Decimal > 0 ? valor.AsEscalado(coluna.Decimal) : valor.AsLargeInt(),
                      coluna.Tipo == u'N' ? coluna.Decimal : 0, coluna.Largura);
    case u'D': {
        const QDate d = valor.AsDate();
        if (!d.isValid())
            return QByteArray(coluna.Largura, ' ');
        // Written month/day/year in 10 characters, the width larguraCampo gives dates.
        return QByteArray::number(d.month()).rightJustified(2, '0') + '/' +
               QByteArray::number(d.day()).rightJustified(2, '0') + '/' +
               QByteArray::number(d.year()).rightJustified(4, '0');
    }
    default:
        // Texts go in the database's byte encoding, cut or padded to the column's width.
        return Ajusta(TextoParaBanco(valor.AsString()), coluna.Largura);
    }
}

int TClaConverteDetalhe::Dump(const QList<TColuna>& colunas, bool temDetalhe)
{
    QFile::remove(FFileNameTxt);
    QFile arquivo(FFileNameTxt);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(0, arquivo.errorString() + QStringLiteral(": ") + FFileNameTxt);

    TClaGauge gauge(FQtd, QString(),
                    QStringLiteral("Criando TXT: ") + FTableName + QStringLiteral(" : ") + QString::number(FQtd) +
                        QStringLiteral(" registros"));
    gauge.SetVisibleButtonCancelar(false);

    // The SELECT list is the carried columns in their order, then TEXTO, then DETALHE when
    // present, so posTexto is TEXTO's index.
    QStringList campos;
    for (const TColuna& c : colunas)
        campos << c.Nome;
    campos << QStringLiteral("TEXTO");
    if (temDetalhe)
        campos << QStringLiteral("DETALHE");
    const int posTexto = int(colunas.size());

    TFBCursor cursor(FDb->GetConnection());
    cursor.Open(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FTableName);
    int linhas = 0;
    QByteArray bloco;
    const auto grava = [&] {
        if (arquivo.write(bloco) != bloco.size())
            throw EInOutError(0, arquivo.errorString() + QStringLiteral(": ") + FFileNameTxt);
        bloco.clear();
    };
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        for (int i = 0; i < posTexto; ++i)
            bloco += Campo(colunas.at(i), cursor.Fields(i).Value());
        const QString detalhe = DetalheDaLinha(cursor.Fields(posTexto).AsString(),
                                               temDetalhe ? cursor.Fields(posTexto + 1).AsString() : QString(),
                                               FSizeDetalhe);
        bloco += Ajusta(TextoParaBanco(detalhe), FSizeDetalhe);
        // Each line ends with the flag F and CR LF, the FLAGFIM and CRLF columns of the external
        // table.
        bloco += "F\r\n";
        ++linhas;
        gauge.Atualiza(1);
        // Lines are gathered and written in blocks of about 1 MiB; a short write raises.
        if (bloco.size() >= (1 << 20))
            grava();
    }
    cursor.Close();
    // Writes what is left after the last full block.
    grava();
    if (!arquivo.flush())
        throw EInOutError(0, arquivo.errorString() + QStringLiteral(": ") + FFileNameTxt);
    arquivo.close();
    return linhas;
}

void TClaConverteDetalhe::Recarrega(const QList<TColuna>& colunas, int linhas, bool temDetalhe)
{
    const QString& nome = FTableName;
    MostraStatus(QStringLiteral("Gravando ") + nome + QStringLiteral("  ") +
                 Trim(FormatFloat(QStringLiteral("###,###,###"), linhas)) + QStringLiteral(" registros"));

    if (FDb->TableExists(TabelaExterna))
        Executa(QStringLiteral("DROP TABLE ") + TabelaExterna);
    // The canonical path needs the file to exist, as it does after Dump; single quotes are doubled
    // for the SQL literal.
    QString caminho = QFileInfo(FFileNameTxt).canonicalFilePath();
    caminho.replace(u'\'', QStringLiteral("''"));
    QString sql = QStringLiteral("CREATE TABLE ") + TabelaExterna + QStringLiteral(" EXTERNAL FILE '") + caminho +
                  QStringLiteral("' (");
    for (const TColuna& c : colunas)
        sql += c.Nome + QStringLiteral("  CHAR(%1), ").arg(c.Largura);
    sql += QStringLiteral("DETALHE  CHAR(%1), FLAGFIM  CHAR(01), CRLF  CHAR(02) ) ").arg(FSizeDetalhe);
    Executa(sql);

    bool adicionou = false;
    bool desligados = false;
    try {
        // Every dumped line must come back, each ending where it should,
        // before the table is touched.
        {
            TFBQuery q(FDb->GetConnection());
            // Total lines and lines whose FLAGFIM holds F; both must match the number dumped.
            q.Open(QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN FLAGFIM = 'F' THEN 1 END) FROM ") + TabelaExterna);
            const qint64 total = q.Fields(0).AsLargeInt();
            const qint64 marcadas = q.Fields(1).AsLargeInt();
            q.Close();
            if (total != linhas || marcadas != linhas)
                throw EDatabaseError(QStringLiteral("O arquivo %1 devolveu %2 registros (%3 completos) de %4 gravados.")
                                         .arg(FFileNameTxt).arg(total).arg(marcadas).arg(linhas));
        }
        if (!temDetalhe) {
            Executa(QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" ADD DETALHE VARCHAR (%1) DEFAULT '' ").arg(FSizeDetalhe));
            adicionou = true;
        }

        QStringList destino;
        QStringList origem;
        for (const TColuna& c : colunas) {
            destino << c.Nome;
            // Texts lose the blanks that padded them to their width; a blank
            // number or date was a null.
            origem << (c.Tipo == u'C' ? QStringLiteral("TRIM(TRAILING FROM %1)").arg(c.Nome)
                                      : QStringLiteral("NULLIF(TRIM(%1), '')").arg(c.Nome));
        }
        destino << QStringLiteral("DETALHE");
        origem << QStringLiteral("TRIM(TRAILING FROM DETALHE)");

        // The table's indexes go off before the delete and insert; desligados records this so the
        // catch can switch them back on.
        FDb->HabilitaIndicesFromTable(false, nome);
        desligados = true;
        TFBTransacao tra(FDb->GetConnection());
        TFBSQL cmd(FDb->GetConnection());
        cmd.SetTransaction(&tra);
        tra.StartTransaction();
        cmd.Execute(QStringLiteral("DELETE FROM ") + nome);
        // The delete must remove exactly the dumped rows; any other count means the table and the
        // file differ, and the transaction is undone.
        if (cmd.RowsAffected() != linhas)
            throw EDatabaseError(QStringLiteral("A tabela %1 tinha %2 registros; %3 foram gravados no arquivo.")
                                     .arg(nome).arg(cmd.RowsAffected()).arg(linhas));
        cmd.Execute(QStringLiteral("INSERT INTO ") + nome + QStringLiteral(" (") + destino.join(QStringLiteral(", ")) +
                    QStringLiteral(") SELECT ") + origem.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    TabelaExterna);
        // Every line of the file must come back as a row before the commit.
        if (cmd.RowsAffected() != linhas)
            throw EDatabaseError(QStringLiteral("%1 de %2 registros foram gravados de volta na tabela %3.")
                                     .arg(cmd.RowsAffected()).arg(linhas).arg(nome));
        tra.Commit();
    } catch (...) {
        // The transaction (rolled back by its destructor) leaves the rows as
        // they were: put the table's layout back too, so that the next
        // opening converts it again.
        try {
            if (desligados)
                FDb->HabilitaIndicesFromTable(true, nome);
        } catch (...) {
        }
        try {
            if (FDb->TableExists(TabelaExterna))
                Executa(QStringLiteral("DROP TABLE ") + TabelaExterna);
        } catch (...) {
        }
        try {
            if (adicionou)
                Executa(QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" DROP DETALHE"));
        } catch (...) {
        }
        // The first error is raised again, after the cleanup errors have been swallowed.
        throw;
    }

    // The rows are in place: what is left does not touch them, and a failure
    // is told without undoing the reload.
    try {
        FDb->HabilitaIndicesFromTable(true, nome);
    } catch (const Exception& e) {
        MsgErro(QStringLiteral("Erro ao reativar os índices da tabela ") + nome + QStringLiteral(":\r\r") + e.Message());
    }
    // RunSql shows its own box if the drop fails; the converted rows stay.
    FDb->RunSql(QStringLiteral("DROP TABLE ") + TabelaExterna);
}

void TClaConverteDetalhe::Executa(const QString& sql)
{
    // The error raised carries the engine's message followed by the statement that failed.
    TFBSQL cmd(FDb->GetConnection());
    try {
        cmd.Execute(sql);
    } catch (const Exception& e) {
        throw EDatabaseError(e.Message() + QStringLiteral("\r") + sql);
    }
}

void TClaConverteDetalhe::MostraStatus(const QString& texto)
{
    // The status callback is optional; without it messages are dropped.
    if (Status)
        Status(texto);
}
