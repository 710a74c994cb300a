/*
 * Turns stored annex rows into text records. Each record type is a table of column descriptors,
 * and Campo formats one column of the current row by its TForma. TClaExportaTxt::Execute resets
 * the run state, opens a QSaveFile and calls the virtual ExportarMes. ExportarMes walks the header
 * rows and writes each record through Grava, which counts it under its type. Execute then appends
 * one count line per type, through LinhaContagem, and commits the file. Annex III joins its fields
 * with no separator; annex VIII puts "|" between them.
 */
#include "QNExpTxt.h"

#include "QNAnsi.h"
#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaGauge.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <span>

namespace {

// Campo picks the formatting of a column by this value; only Zeros, ComSinal and Ponto use the
// decimals.
enum class TForma : char {
    Bruto,      // the column's text as it is (numbers and dates in the regional format)
    Direita,    // text right-aligned in Largura, cut to it
    AAAAMMDD,   // a date as yyyymmdd
    Zeros,      // number with zeros in front up to Largura, a minus sign after them
    ComSinal,   // the absolute value as Zeros, then "N" or "P"
    Ponto,      // number with a point and Decimais decimals
};

// Nome is the column looked up with FieldByName. Largura matters only for Direita, Zeros and
// ComSinal, which is why the Ponto fields leave it at 0.
struct TCampoTxt {
    const char* Nome;
    TForma Forma;
    int Largura = 0;
    int Decimais = 0;
};

using TForma::AAAAMMDD;
using TForma::Bruto;
using TForma::ComSinal;
using TForma::Direita;
using TForma::Ponto;
using TForma::Zeros;

// Annex III: fixed-width records.

constexpr TCampoTxt A3HD[] = {
    {"MESANO", Bruto},          {"UFDESTINO", Bruto},     {"ID", Bruto},          {"FONE", Direita, 12},
    {"CONTATO", Direita, 40},   {"CARGOCT", Direita, 40}, {"CPFCT", Direita, 11}, {"RGCT", Direita, 14},
    {"UFRGCT", Direita, 2},     {"LOCALIDADE", Direita, 40}, {"DATA", AAAAMMDD},  {"UFORIGEM", Direita, 2},
    {"CATEGORIA", Direita, 3},
};

// These fields are read from the same TBHEADER row as A3HD.
constexpr TCampoTxt A3Q1[] = {
    {"CATEGORIA", Direita, 3}, {"CNPJ", Direita, 14},   {"IE", Direita, 14},
    {"RAZSOCIAL", Direita, 60}, {"ENDERECO", Direita, 60}, {"BAIRRO", Direita, 30},
    {"MUNICIPIO", Direita, 40}, {"CEP", Direita, 8},     {"UF", Direita, 2},
};

// A3Q2 and A3Q3 both read the first row of TBA3Q23, so their column names must exist in that one
// table.
constexpr TCampoTxt A3Q2[] = {
    {"CNPJDEST", Direita, 14}, {"IEDEST", Direita, 14},     {"RZDEST", Direita, 60},  {"ENDDEST", Direita, 60},
    {"BAIRRODEST", Direita, 30}, {"MUNDEST", Direita, 40}, {"CEPDEST", Direita, 8}, {"UFDEST", Direita, 2},
};

constexpr TCampoTxt A3Q3[] = {
    {"CNPJFOR", Direita, 14},   {"IEFOR", Direita, 14},  {"RZFOR", Direita, 60},  {"ENDFOR", Direita, 60},
    {"BAIRROFOR", Direita, 30}, {"MUNFOR", Direita, 40}, {"CEPFOR", Direita, 8}, {"UFFOR", Direita, 2},
};

// A ComSinal field takes one character more than its Largura, the "N" or "P" letter. For example,
// QTDTOTAL at -12.5 is written as the zero-padded 12.500 and then "N".
constexpr TCampoTxt A3Q4[] = {
    {"QUADRO", Direita, 1},        {"CNPJ", Direita, 14},        {"PRODUTO", Direita, 3},
    {"PROPORCAO", Zeros, 12, 6},   {"QTDTOTAL", ComSinal, 15, 3}, {"QTDPROP", ComSinal, 15, 3},
    {"QTDGASA", ComSinal, 15, 3},  {"VLRMED", Zeros, 15, 6},     {"VLRBCST", ComSinal, 15, 2},
    {"ALIQICMS", Zeros, 5, 2},     {"VLRICMSCOB", ComSinal, 15, 2}, {"VLRICMSDEV", ComSinal, 15, 2},
};

// The nine totals come from the first TBA3Q5 row only.
constexpr TCampoTxt A3Q5[] = {
    {"VLR51", ComSinal, 15, 2}, {"VLR52", ComSinal, 15, 2}, {"VLR53", ComSinal, 15, 2},
    {"VLR54", ComSinal, 15, 2}, {"VLR55", ComSinal, 15, 2}, {"VLR56", ComSinal, 15, 2},
    {"VLR57", ComSinal, 15, 2}, {"VLR58", ComSinal, 15, 2}, {"VLR59", ComSinal, 15, 2},
};

// Annex VIII: "|"-separated records; texts, dates and the QTD of A8Q4D as
// the columns give them.

constexpr TCampoTxt A8HD[] = {
    {"MESANO", Bruto},    {"ID", Bruto},        {"ANEXO", Bruto},     {"PRODUTO", Bruto},  {"UFORIGEM", Bruto},
    {"CNPJFOR", Bruto},   {"IEFOR", Bruto},     {"UFDESTINO", Bruto}, {"UFOUTRAS", Bruto}, {"CNPJ", Bruto},
    {"IE", Bruto},        {"IEST", Bruto},      {"RAZSOCIAL", Bruto}, {"ENDERECO", Bruto}, {"BAIRRO", Bruto},
    {"MUNICIPIO", Bruto}, {"UF", Bruto},        {"CEP", Bruto},       {"EMAIL", Bruto},    {"CATEGORIA", Bruto},
    {"FONE", Bruto},      {"CONTATO", Bruto},   {"CARGOCT", Bruto},   {"CPFCT", Bruto},    {"RGCT", Bruto},
    {"UFRGCT", Bruto},    {"LOCALIDADE", Bruto}, {"DATA", Bruto},     {"HORA", Bruto},     {"ORIGEMANXO", Bruto},
};

// These are the key columns at the start of every annex VIII section record. The macro is
// undefined once the tables are built.
#define QN_CHAVE_A8 {"CNPJH", Bruto}, {"IEH", Bruto}, {"UFH", Bruto}, {"MESANO", Bruto}, {"ID", Bruto}

// Each number is written by FloatToStrPonto with the decimals listed here, for example 3 for
// quantities and 2 or 4 for values.
constexpr TCampoTxt A8Q1[] = {
    QN_CHAVE_A8,
    {"PRODUTO", Bruto},
    {"QTDEI", Ponto, 0, 3},
    {"VLRMEDIOEI", Ponto, 0, 2},
    {"BCEI", Ponto, 0, 2},
    {"ALIQMEDEI", Ponto, 0, 2},
    {"VLRICMSEI", Ponto, 0, 2},
    {"QTDENT", Ponto, 0, 3},
    {"BCENT", Ponto, 0, 2},
    {"ICMSENT", Ponto, 0, 2},
    {"TOTQTDENT", Ponto, 0, 3},
    {"TOTBCENT", Ponto, 0, 2},
    {"TOTICMSENT", Ponto, 0, 2},
    {"VLRMEDPOND", Ponto, 0, 4},
    {"ALIQMEDPOND", Ponto, 0, 2},
    {"QTDSAI", Ponto, 0, 3},
    {"QTDSAIMIST", Ponto, 0, 3},
    {"TOTQTDSAI", Ponto, 0, 3},
    {"QTDGANHO", Ponto, 0, 3},
    {"QTDPERDA", Ponto, 0, 3},
    {"QTDEF", Ponto, 0, 3},
    {"VLRMEDEF", Ponto, 0, 4},
    {"ALIQMEDEF", Ponto, 0, 2},
    {"VLRICMSEF", Ponto, 0, 2},
};

constexpr TCampoTxt A8Q2[] = {
    QN_CHAVE_A8,           {"UF", Bruto},           {"TIPO", Bruto},
    {"CNPJ", Bruto},       {"QTDGASC", Ponto, 0, 3}, {"QTDGASA", Ponto, 0, 3},
    {"QTDAEAMIST", Ponto, 0, 3},
};

constexpr TCampoTxt A8Q3[] = {
    QN_CHAVE_A8,
    {"UF", Bruto},
    {"QTDAEAMIST", Ponto, 0, 3},
    {"QTDPROP", Ponto, 0, 3},
    {"VLRMEDIO", Ponto, 0, 2},
    {"VLRBC", Ponto, 0, 2},
    {"ALIQMEDIA", Ponto, 0, 2},
    {"VLRICMS", Ponto, 0, 2},
};

constexpr TCampoTxt A8Q4H[] = {
    QN_CHAVE_A8,          {"CNPJ", Bruto},      {"IE", Bruto}, {"RAZSOCIAL", Bruto}, {"ENDERECO", Bruto},
    {"BAIRRO", Bruto},    {"MUNICIPIO", Bruto}, {"UF", Bruto}, {"CEP", Bruto},
};

constexpr TCampoTxt A8Q4D[] = {
    QN_CHAVE_A8,
    {"CNPJ", Bruto},
    {"IE", Bruto},
    {"UF", Bruto},
    {"DTEMISSAO", Bruto},
    {"MODELO", Bruto},
    {"SERIE", Bruto},
    {"NUMNF", Bruto},
    {"CFOP", Bruto},
    {"QTD", Bruto},
    {"VLRUNIT", Ponto, 0, 2},
    {"VLROPE", Ponto, 0, 2},
    {"VLRBCST", Ponto, 0, 2},
    {"ALIQICMS", Ponto, 0, 2},
    {"VLRICMSST", Ponto, 0, 2},
    {"TIPOFRETE", Bruto},
    {"CNPJFRETE", Bruto},
    {"UFFRETE", Bruto},
    {"PLACA1", Bruto},
    {"PLACA2", Bruto},
    {"PLACA3", Bruto},
};

constexpr TCampoTxt A8Q6[] = {QN_CHAVE_A8, {"UF", Bruto}, {"TIPO", Bruto}, {"QTDAEA", Ponto, 0, 3}};

#undef QN_CHAVE_A8

// Secao is both the record type and, with "TB" in front, the table read by GravarQuadro. Campos is
// a view over one of the constexpr arrays above.
struct TSecaoA8 {
    const char* Secao;
    std::span<const TCampoTxt> Campos;
};

// This order is the order in which the sections of each instance are written. GravarQuadro also
// finds a section's fields here by its name.
const TSecaoA8 SecoesA8[] = {
    {"A8Q1", A8Q1}, {"A8Q2", A8Q2}, {"A8Q3", A8Q3}, {"A8Q4H", A8Q4H}, {"A8Q4D", A8Q4D}, {"A8Q6", A8Q6},
};

// The value rounded to the places written, half away from zero, from the
// column's exact decimal: 1.234550 at 4 places gives 1.2346.
double Valor(const TCampo& campo, int decimais)
{
    // AsEscalado gives the integer of the value times 10^decimais, so dividing by the same power
    // gives the rounded value back as a double.
    return double(campo.AsEscalado(decimais)) / double(Potencia10(decimais));
}

QString Campo(const TDataSet& q, const TCampoTxt& c)
{
    // The column is fetched by the descriptor's name before any formatting, for every form.
    const TCampo& campo = q.FieldByName(QLatin1String(c.Nome));
    switch (c.Forma) {
    case Bruto: return campo.AsString();
    case Direita: return AlinhaDireita(campo.AsString(), c.Largura);
    case AAAAMMDD: return FormatDateTime(QStringLiteral("yyyymmdd"), campo.AsDateTime());
    case Zeros: return FloatToStrZeros(c.Largura, c.Decimais, Valor(campo, c.Decimais));
    // The sign is taken after rounding. At 2 places, -0.004 rounds to 0, which gives "P" and not
    // "N".
    case ComSinal: {
        const double v = Valor(campo, c.Decimais);
        return FloatToStrZeros(c.Largura, c.Decimais, std::fabs(v)) + GetSinal(v);
    }
    case Ponto: return FloatToStrPonto(c.Decimais, Valor(campo, c.Decimais));
    }
    // This is reached only for a TForma value outside the listed cases.
    return QString();
}

// The sequence number, the type and the fields, each after the separator.
QString Registro(int seq, const QString& tipo, const TDataSet& q, std::span<const TCampoTxt> campos,
                 const QString& separador)
{
    // The record starts with the sequence padded to 4 digits. Sequence 7 of type A3HD gives
    // "0007A3HD…"; with Barra it gives "0007|A8HD|…".
    QString linha = StrZero(seq, 4) + separador + tipo;
    for (const TCampoTxt& c : campos) {
        linha += separador;
        linha += Campo(q, c);
    }
    return linha;
}

// This is an empty, default-constructed QString, so annex III fields follow each other directly.
const QString SemSeparador;
const QString Barra = QStringLiteral("|");

}  // namespace

QString GetSinal(double valor) { return valor < 0 ? QStringLiteral("N") : QStringLiteral("P"); }

// ---------------------------------------------------------------------------

TClaExportaTxt::TClaExportaTxt(const QStringList& tipos, const QString& caption, TClaApiFDB* banco)
    : FBanco(banco ? banco : ClaCon->FPri),
      FCaption(caption),
      FQry(FBanco->GetConnection()),
      FCursor(FBanco->GetConnection()),
      FTipos(tipos)
{
}

// Both prepared-query caches are released here before the members are destroyed.
TClaExportaTxt::~TClaExportaTxt()
{
    FCursor.Clear();
    FQry.Clear();
}

// The line goes out in the ANSI encoding with CR LF. A closed file or a short write throws
// EInOutError, which Execute catches, and then the temporary file is discarded. The count goes up
// only after a full write.
void TClaExportaTxt::Grava(const QString& tipo, const QString& linha)
{
    QByteArray bytes = StrToAnsi(linha);
    bytes += "\r\n";
    if (!FArquivo.isOpen() || FArquivo.write(bytes) != bytes.size())
        throw EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + FArquivo.fileName() +
                                   QStringLiteral(": ") + FArquivo.errorString());
    ++FContagem[tipo];
}

TResultadoExportacao TClaExportaTxt::Execute(const QString& mesAno, const QString& arquivo)
{
    // a flag left by an earlier cancel must not throw this file away
    VarGlobal.IsCancelado = false;
    // The month, the sequence and the counts are reset on every call, so each run starts numbering
    // at 1.
    FMesAno = mesAno;
    FSequencia = 0;
    FContagem.clear();

    // QSaveFile writes to a temporary file, and the target name changes only when commit succeeds.
    FArquivo.setFileName(arquivo);
    if (!FArquivo.open(QIODevice::WriteOnly)) {
        MsgErro(QStringLiteral("ReWrite - Erro ao abrir o arquivo para gravar: ") + arquivo + QStringLiteral("\r\r") +
                FArquivo.errorString());
        return TResultadoExportacao::Falhou;
    }
    try {
        ExportarMes();
        // A cancel that happens during ExportarMes leaves no file: cancelWriting followed by
        // commit discards the temporary file.
        if (VarGlobal.IsCancelado) {
            FArquivo.cancelWriting();
            FArquivo.commit();  // drops the temporary file
            return TResultadoExportacao::Cancelado;
        }
        // A count line is written for every type in FTipos, even at zero. It is counted under its
        // own "C…" type, for example "C3HD", so the A types' counts do not change.
        for (const QString& tipo : FTipos) {
            const QString contagem = LinhaContagem(tipo, FContagem.value(tipo));
            Grava(QStringLiteral("C") + tipo.mid(1), contagem);
        }
        // A failed commit throws into the catch below. By then the file is already closed, so
        // isOpen keeps that path from cancelling a second time.
        if (!FArquivo.commit())
            throw EInOutError(EIO, QStringLiteral("Erro ao gravar o arquivo ") + arquivo + QStringLiteral(": ") +
                                       FArquivo.errorString());
    } catch (const Exception& e) {
        if (FArquivo.isOpen()) {
            FArquivo.cancelWriting();
            FArquivo.commit();
        }
        MsgErro(QStringLiteral("Erro ao gerar o arquivo texto: ") + arquivo + QStringLiteral("\r\r") + e.Message());
        return TResultadoExportacao::Falhou;
    }
    // The file is already committed at this point. A month with no header record keeps a file that
    // holds only the count lines and is reported as Inexistente.
    if (Contagem(FTipos.first()) == 0) {
        MsgInformacao(QStringLiteral("Anexo inexistente para Mês/Ano: ") + mesAno);
        return TResultadoExportacao::Inexistente;
    }
    MsgInformacao(QStringLiteral("Arquivo texto gerado com sucesso: \r\r") + arquivo);
    return TResultadoExportacao::Gerado;
}

// ---------------------------------------------------------------------------

TClaExportaA3::TClaExportaA3(TClaApiFDB* banco)
    : TClaExportaTxt({QStringLiteral("A3HD"), QStringLiteral("A3Q1"), QStringLiteral("A3Q2"), QStringLiteral("A3Q3"),
                      QStringLiteral("A3Q4"), QStringLiteral("A3Q5")},
                     QStringLiteral("Exportando Anexos III ... "), banco)
{
}

QString TClaExportaA3::LinhaContagem(const QString& tipo, int contagem) const
{
    // The type loses its leading letter and takes a "C" in its place, then the count padded to 10
    // digits: 1 record of A3HD gives "C3HD0000000001".
    return QStringLiteral("C") + tipo.mid(1) + StrZero(contagem, 10);
}

void TClaExportaA3::ExportarMes()
{
    // Only the month's annex III headers are read, in ID order, and the progress bar is sized to
    // their number.
    TFBQuery h(FBanco->GetConnection());
    h.Open(QStringLiteral("SELECT * FROM TBHEADER WHERE ANEXO = '3' AND MESANO = :MESANO ORDER BY ID"),
           {{QStringLiteral("MESANO"), FMesAno}});
    TClaGauge gauge(h.RecordCount(), FCaption, QString());
    for (h.First(); !h.Eof() && !VarGlobal.IsCancelado; h.Next()) {
        // The sequence grows for every header row, even when GravarAnexoIIITxt finds no matching
        // row and writes nothing. CarregaHeader runs before the write because GravarAnexoIIITxt
        // takes its key from VarGlobal.Header.
        ++FSequencia;
        CarregaHeader(h);
        GravarAnexoIIITxt(FSequencia);
        gauge.Atualiza();
    }
}

void TClaExportaA3::GravarAnexoIIITxt(int seq)
{
    const TRecHeader& hd = VarGlobal.Header;
    // FQry returns the prepared query cached for this SQL text. Close comes before DefineParams so
    // that the reopen runs with the new key.
    TFBQuery& h = FQry(QStringLiteral("SELECT * FROM TBHEADER WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF "
                                      "AND MESANO = :MESANO AND ID = :ID AND ANEXO = '3'"));
    h.Close();
    h.DefineParams({{QStringLiteral("CNPJ"), hd.CNPJ},
                    {QStringLiteral("IE"), hd.IE},
                    {QStringLiteral("UF"), hd.UF},
                    {QStringLiteral("MESANO"), hd.MesAno},
                    {QStringLiteral("ID"), hd.ID}});
    h.Open();
    h.First();
    if (h.Eof())
        return;
    Grava(QStringLiteral("A3HD"), Registro(seq, QStringLiteral("A3HD"), h, A3HD, SemSeparador));
    Grava(QStringLiteral("A3Q1"), Registro(seq, QStringLiteral("A3Q1"), h, A3Q1, SemSeparador));

    // This opens the cached query of one section table with the catalogue's SQL and parameters,
    // positions it on its first row and returns a reference into FQry.
    auto secao = [this](const char* tabela) -> TFBQuery& {
        TFBQuery& q = FQry(GetSQLTabelaAnexo(QLatin1String(tabela)));
        q.Close();
        q.DefineParams(GetParamsTabelaAnexo());
        q.Open();
        q.First();
        return q;
    };
    TFBQuery& q23 = secao("TBA3Q23");
    if (q23.Eof())
        return;
    Grava(QStringLiteral("A3Q2"), Registro(seq, QStringLiteral("A3Q2"), q23, A3Q2, SemSeparador));
    Grava(QStringLiteral("A3Q3"), Registro(seq, QStringLiteral("A3Q3"), q23, A3Q3, SemSeparador));

    TFBQuery& q4 = secao("TBA3Q4");
    // Without A3Q4 rows the function returns here, so A3Q5 is not written even if TBA3Q5 has a
    // row.
    if (q4.Eof())
        return;
    for (; !q4.Eof(); q4.Next())
        Grava(QStringLiteral("A3Q4"), Registro(seq, QStringLiteral("A3Q4"), q4, A3Q4, SemSeparador));

    TFBQuery& q5 = secao("TBA3Q5");
    if (!q5.Eof())
        Grava(QStringLiteral("A3Q5"), Registro(seq, QStringLiteral("A3Q5"), q5, A3Q5, SemSeparador));
}

// ---------------------------------------------------------------------------

TClaExportaA8::TClaExportaA8(TClaApiFDB* banco)
    : TClaExportaTxt({QStringLiteral("A8HD"), QStringLiteral("A8Q1"), QStringLiteral("A8Q2"), QStringLiteral("A8Q3"),
                      QStringLiteral("A8Q4H"), QStringLiteral("A8Q4D"), QStringLiteral("A8Q6")},
                     QStringLiteral("Exportando Anexos VIII ... "), banco)
{
}

QString TClaExportaA8::LinhaContagem(const QString& tipo, int contagem) const
{
    // The count is written without padding after a "|": 12 lines of A8Q1 give "C8Q1|12".
    return QStringLiteral("C") + tipo.mid(1) + Barra + QString::number(contagem);
}

void TClaExportaA8::ExportarMes()
{
    // every header row advances the progress; those of the month's annex
    // VIII are written
    TFBQuery h(FBanco->GetConnection());
    // Every header row is read, whatever its month and annex, so the progress bar counts them all.
    // The filter applies inside the loop.
    h.Open(QStringLiteral("SELECT * FROM TBHEADER ORDER BY ID"));
    TClaGauge gauge(h.RecordCount(), FCaption, QString());
    for (h.First(); !h.Eof() && !VarGlobal.IsCancelado; h.Next()) {
        CarregaHeader(h);
        gauge.Atualiza();
        // Only matching rows reach GravarAnexo. Here the sequence counts the instances written,
        // unlike annex III, where it counts the header rows read.
        if (VarGlobal.Header.MesAno == FMesAno && VarGlobal.Header.Anexo == u"8")
            GravarAnexo(h);
    }
}

void TClaExportaA8::GravarAnexo(const TDataSet& header)
{
    ++FSequencia;
    // The A8HD fields come from the header row under the cursor of ExportarMes.
    Grava(QStringLiteral("A8HD"), Registro(FSequencia, QStringLiteral("A8HD"), header, A8HD, Barra));
    for (const TSecaoA8& s : SecoesA8)
        GravarQuadro(QLatin1String(s.Secao));
}

void TClaExportaA8::GravarQuadro(const QString& secao)
{
    const auto it = std::find_if(std::begin(SecoesA8), std::end(SecoesA8),
                                 [&secao](const TSecaoA8& s) { return secao == QLatin1String(s.Secao); });
    // A name that is not in SecoesA8 writes nothing.
    if (it == std::end(SecoesA8))
        return;
    // the rows of this instance only: its ID is part of the key
    TFBCursor& q = FCursor(GetSQLTabelaAnexo(QStringLiteral("TB") + secao));
    // Each section line carries the FSequencia of its A8HD line, so all the lines of one instance
    // share one number.
    q.DefineParams(GetParamsTabelaAnexo());
    q.Open();
    for (; !q.Eof(); q.Next())
        Grava(secao, Registro(FSequencia, secao, q, it->Campos, Barra));
    // The cursor is closed so that the next instance can open the same cached statement with its
    // own parameters.
    q.Close();
}
