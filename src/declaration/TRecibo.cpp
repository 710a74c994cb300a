/*
 * Builds, saves, reads back and stores the month's receipt. GerarRecibo counts the month's
 * TBHEADER rows and the annex code of each identifier. It then fills each receiver of
 * ArrayOfUFDest in place with its CRC, size and per-code counts, and writes one data line per
 * receiver. The receipt is saved as ANSI lines in a fixed order that LerReciboDat reads back by
 * line number. GravarRecibo inserts a receipt into TBRECIBO under the next numeric ID.
 * TextosRecibo pairs column names with member pointers, so saving, loading and inserting all walk
 * the same fields in the same order.
 */
#include "TRecibo.h"

#include "QNAnsi.h"
#include "QNClaParser.h"
#include "QNClaCon.h"
#include "QNNumeric.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"
#include "TPacoteMes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>

const std::array<TTextoRecibo, 15> TextosRecibo = {{
    {"MESANO", &TRecibo::MESANO},
    {"CNPJ", &TRecibo::CNPJ},
    {"IE", &TRecibo::IE},
    {"RAZSOCIAL", &TRecibo::RAZSOCIAL},
    {"ENDERECO", &TRecibo::ENDERECO},
    {"BAIRRO", &TRecibo::BAIRRO},
    {"MUNICIPIO", &TRecibo::MUNICIPIO},
    {"UF", &TRecibo::UF},
    {"CEP", &TRecibo::CEP},
    {"FONE", &TRecibo::FONE},
    {"CATEGORIA", &TRecibo::CATEGORIA},
    {"CONTATO", &TRecibo::CONTATO},
    {"PROTOCOLO", &TRecibo::PROTOCOLO},
    {"VERSAO", &TRecibo::VERSAO},
    {"HORATRANS", &TRecibo::HORATRANS},
}};

// Built by the same template with the same first argument as ContadoresRecibo, and GerarRecibo
// relies on index c of both arrays naming the same annex.
const std::array<const char*, QtdCodigosRecibo> CodigosRecibo =
    CampoDosAnexos<&TAnexoCatalogo::Contador, &TAnexoCatalogo::Codigo>();

const std::array<int32_t TRecUFDest::*, QtdCodigosRecibo> ContadoresRecibo =
    CampoDosAnexos<&TAnexoCatalogo::Contador, &TAnexoCatalogo::Contador>();

QString LinhaDadosRecibo(const TRecUFDest& destino)
{
    // Every field is followed by a comma, so the line ends with one. For example, the shape is
    // name,1024,<crc>,3, followed by each counter and a comma. The name loses its directory.
    QString linha = QFileInfo(destino.FileNamePGP).fileName() + u',' + QString::number(destino.nSize) + u',' +
                    destino.SCRC32 + u',' + QString::number(destino.TotalAnexo) + u',';
    for (int32_t TRecUFDest::*contador : ContadoresRecibo)
        linha += QString::number(destino.*contador) + u',';
    return linha;
}

bool LeDadosRecibo(const QString& linha, TDadosRecibo& dados)
{
    dados = TDadosRecibo();
    if (linha.isEmpty())
        return false;
    TClaParser p;
    p.ParseString(linha, u',');
    int total = 0;
    // A missing or non-positive TotalAnexo rejects the line, and dados stays freshly reset.
    if (!TryStrToInt(p.GetString(3), total) || total <= 0)
        return false;
    dados.Arquivo = QFileInfo(p.GetString(0)).fileName();
    dados.Tamanho = p.GetString(1);
    dados.CRC32 = p.GetString(2);
    dados.TotalAnexo = total;
    for (int i = 0; i < QtdCodigosRecibo; ++i)
        dados.Qtd[i] = p.GetInteger(4 + i);
    return true;
}

namespace {

// Zero-padded to two digits; for example, i = 3 gives DADOS03.
QString ColunaDados(int i) { return QStringLiteral("DADOS%1").arg(i, 2, 10, QLatin1Char('0')); }

} // namespace

void SalvarReciboDat(const TRecibo& recibo, const QString& arquivo)
{
    QStringList linhas;
    linhas << QString::number(recibo.TOTALANEXO);
    for (const TTextoRecibo& t : TextosRecibo)
        linhas << recibo.*t.Campo;
    linhas << DateToStr(recibo.DTTRANS);
    for (const QString& d : recibo.DADOS)
        linhas << d;
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += StrToAnsi(l) + "\r\n";

    // Each line ends in CRLF, including the last one, which LerReciboDat drops. If the write
    // fails, the partial file is removed and an exception is thrown with the error text taken
    // before closing.
    QFile::remove(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(EIO, QStringLiteral("Não foi possível criar o arquivo ") + arquivo + QStringLiteral(": ") +
                                   f.errorString());
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    const QString erro = f.errorString();
    f.close();
    if (!ok) {
        QFile::remove(arquivo);
        throw EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + arquivo + QStringLiteral(": ") + erro);
    }
}

void LerReciboDat(TRecibo& recibo, const QString& arquivo)
{
    recibo = TRecibo();
    QFile f(arquivo);
    // A missing file leaves a default receipt and raises no error.
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(EIO, QStringLiteral("Não foi possível abrir o arquivo ") + arquivo + QStringLiteral(": ") +
                                   f.errorString());
    const QByteArray bytes = f.readAll();
    f.close();
    // CRLF is listed first, so that pair counts as one break, not two.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas = AnsiToStr(bytes).split(quebra);
    // the break after the last line opens no line of its own
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // Line numbers start at 1; a line past the end reads as empty, so a short file yields empty
    // fields.
    const auto linha = [&linhas](int n) { return n <= linhas.size() ? linhas.at(n - 1) : QString(); };

    recibo.TOTALANEXO = StrToInt(linha(1));
    int n = 2;
    for (const TTextoRecibo& t : TextosRecibo)
        recibo.*t.Campo = linha(n++);
    recibo.DTTRANS = StrToDate(linha(17));
    for (int i = 0; i < QtdDestinos; ++i)
        recibo.DADOS[i] = linha(18 + i);
}

void GravarRecibo(const TRecibo& recibo, QString& ID, TClaApiFDB* banco)
{
    // A null banco falls back to ClaCon->FPri.
    TClaApiFDB& db = banco ? *banco : *ClaCon->FPri;
    Ampulheta(true);
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    ID.clear();

    TFBQuery q(db.GetConnection());
    // The cast makes the maximum numeric, so "0010" beats "0009". An empty table or a NULL result
    // gives n = 0 and then StrZero(1, 4).
    q.Open(QStringLiteral("SELECT MAX(CAST(ID AS INTEGER)) AS NID FROM TBRECIBO"));
    const qint64 n = q.IsEmpty() || q.Fields(0).IsNull() ? 0 : q.Fields(0).AsLargeInt();
    q.Close();
    ID = StrZero(n + 1, 4);

    // Columns and parameters grow in lockstep, and each parameter takes its column's name, as in
    // (ID, TOTALANEXO, ...) VALUES (:ID, :TOTALANEXO, ...).
    QStringList colunas = {QStringLiteral("ID"), QStringLiteral("TOTALANEXO")};
    TListaParams valores = {{QStringLiteral("ID"), ID}, {QStringLiteral("TOTALANEXO"), int(recibo.TOTALANEXO)}};
    for (const TTextoRecibo& t : TextosRecibo) {
        colunas << QLatin1String(t.Nome);
        valores.append({QLatin1String(t.Nome), recibo.*t.Campo});
    }
    colunas << QStringLiteral("DTTRANS");
    valores.append({QStringLiteral("DTTRANS"), TValor::DataHora(recibo.DTTRANS)});
    for (int i = 0; i < QtdDestinos; ++i) {
        colunas << ColunaDados(i);
        valores.append({ColunaDados(i), recibo.DADOS[i]});
    }
    TFBSQL cmd(db.GetConnection());
    cmd.Execute(QStringLiteral("INSERT INTO TBRECIBO (") + colunas.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (:") + colunas.join(QStringLiteral(", :")) + u')',
                valores);
}

bool GerarRecibo(TClaApiFDB& banco, const QString& mesAno, const TRecInformante& informante, const TPacoteMes* pacote)
{
    Ampulheta(true);
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    const QString arquivo = GetNomeArquivoRecibo(mesAno);

    // annex code of each identifier of the month, by its number
    QHash<int, QString> codigos;
    // total counts every row, including rows whose ID does not parse; only parsed IDs get a code,
    // and a repeated number keeps the last row's code.
    int total = 0;
    {
        TFBCursor q(banco.GetConnection());
        q.Open(QStringLiteral("SELECT ID, ANEXO FROM TBHEADER WHERE MESANO = :MESANO"),
               {{QStringLiteral("MESANO"), mesAno}});
        for (; !q.Eof(); q.Next()) {
            bool ok = false;
            // IDs are trimmed and parsed as integers, so " 12" and "012" share the key 12.
            const int n = Trim(q.Fields(0).AsString()).toInt(&ok);
            if (ok)
                codigos[n] = Trim(q.Fields(1).AsString());
            ++total;
        }
        q.Close();
    }

    TRecibo recibo;
    for (int i = 0; i < QtdDestinos; ++i) {
        // Writes into the global ArrayOfUFDest entry, so its CRC, size and counters stay changed
        // after this call.
        TRecUFDest& d = ArrayOfUFDest[size_t(i)];
        // Skipped receivers keep a default DADOS line.
        if (d.TotalAnexo < 1)
            continue;
        const QString& declarado = ArquivoDeclarado(d);
        // from the deflate made for the package while the file was written
        uint32_t crc = 0;
        int64_t tamanho = 0;
        // Without a package, or when its deflate is stale or failed, the CRC and size are computed
        // from the file on disk.
        if (pacote && pacote->Crc(declarado, crc, tamanho)) {
            d.SCRC32 = TextoCRC(crc);
            d.nSize = tamanho;
        } else {
            d.SCRC32 = GetCRCArquivo(declarado);
            d.nSize = GetTamanhoArquivo(declarado);
        }
        // Counters are reset so that a repeated run does not add to the previous counts.
        for (int32_t TRecUFDest::*contador : ContadoresRecibo)
            d.*contador = 0;
        for (const QString& ID : d.Anexos) {
            bool ok = false;
            const int n = Trim(ID).toInt(&ok);
            // An ID that does not parse is skipped; an ID with no TBHEADER row gets an empty code
            // and adds to no counter.
            if (!ok)
                continue;
            const QString codigo = codigos.value(n);
            for (int c = 0; c < QtdCodigosRecibo; ++c)
                if (codigo == QLatin1String(CodigosRecibo[size_t(c)]))
                    ++(d.*ContadoresRecibo[size_t(c)]);
        }
        recibo.DADOS[size_t(i)] = LinhaDadosRecibo(d);
    }

    recibo.MESANO = mesAno;
    recibo.TOTALANEXO = total;
    recibo.CNPJ = informante.CNPJ;
    recibo.IE = informante.IE;
    recibo.RAZSOCIAL = informante.RazSocial;
    recibo.ENDERECO = informante.Endereco;
    recibo.BAIRRO = informante.Bairro;
    recibo.MUNICIPIO = informante.Municipio;
    recibo.UF = informante.UF;
    recibo.CEP = informante.CEP;
    recibo.FONE = informante.Fone;
    recibo.CATEGORIA = informante.Categoria;
    recibo.CONTATO = informante.Contato;
    recibo.DTTRANS = EncodeDate(1900, 1, 1);
    recibo.VERSAO = GetVersaoTexto(3);
    // SalvarReciboDat throws on an I/O failure, so the function either answers true or throws.
    SalvarReciboDat(recibo, arquivo);
    return true;
}
