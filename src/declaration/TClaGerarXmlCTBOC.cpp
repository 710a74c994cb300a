// The client-operations list of the receiver OC: one line per client
// operation of the annex III, V and III-M instances, a 66-character prefix
// followed by a comma-separated record.

#include "TClaGerarXmlCTB.h"

#include "QNCarregaContribuinte.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNXmlDeclaracao.h"
#include "TFBQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// Cuts the text to its width, then pads it with blanks on the right. For example, "SP" at width 2
// stays "SP", and a 16-character CNPJ at width 14 keeps only its first 14 characters.
QString Campo(const QString& texto, int largura) { return texto.left(largura).leftJustified(largura, u' '); }

QString Numero(const TDataSet& q, const char* coluna, int casas)
{
    return FloatToStrPonto(casas, q.FieldByName(QLatin1String(coluna)).AsFloat());
}

QString Texto(const TDataSet& q, const char* coluna) { return q.FieldByName(QLatin1String(coluna)).AsString(); }

// Only an exact "1" or "2" passes. The text is not trimmed, so " 1" or "01" leaves the row out of
// the list.
bool QuadroUmOuDois(const TDataSet& q)
{
    const QString quadro = Texto(q, "QUADRO");
    return quadro == u"1" || quadro == u"2";
}

// Rounds to the nearest cent with llround, so halves go away from zero. For example, 0.1 gives 10.
qint64 Centavos(double valor) { return std::llround(valor * 100.0); }

}  // namespace

// The widths add up to 14+14+2+6+14+14+2 = 66, so the record always starts at character 67.
QString LinhaOC(const QString& CNPJ, const QString& IE, const QString& UF, const QString& MESANO,
                const QString& CNPJDEST, const QString& IEDEST, const QString& UFDEST, const QString& registro)
{
    return Campo(CNPJ, 14) + Campo(IE, 14) + Campo(UF, 2) + Campo(MESANO, 6) + Campo(CNPJDEST, 14) +
           Campo(IEDEST, 14) + Campo(UFDEST, 2) + registro;
}

void AbateVLR55(QList<TRec3>& registros, double vlr55)
{
    // Written as !(vlr55 > 0) so that zero, negatives and NaN all leave the rows untouched.
    if (!(vlr55 > 0))
        return;
    qint64 resta = Centavos(vlr55);
    // Worked example with vlr55 = 150. Row 1 has Dev 100 and Cob 20, so permitido is 80, deduz is
    // 80 and 70 is left. Row 2 has Dev 50 and Cob 60, so permitido is 0. Row 3 has Dev 100 and Cob
    // 0, so permitido is 100, deduz is 70, its Dev becomes 30 and nothing is left.
    for (TRec3& r : registros) {
        const qint64 devido = Centavos(r.VlrIcmsDev);
        const qint64 permitido = std::max<qint64>(0, devido - Centavos(r.VlrIcmsCob));
        const qint64 deduz = std::min(resta, permitido);
        resta -= deduz;
        // Set on every row, even after the deduction is used up. Rows past that point get
        // permitido but deduct 0.
        r.VlrPermitido = double(permitido) / 100.0;
        r.VlrADeduzir = double(deduz) / 100.0;
        // Written back from whole cents, so a row with nothing deducted still loses any fraction
        // below a cent.
        r.VlrIcmsDev = double(devido - deduz) / 100.0;
    }
}

void TClaGerarXmlCTB::GravaLinhaOC(const QString& CNPJ, const QString& IE, const QString& UF, const QString& MESANO,
                                   const QString& CNPJDEST, const QString& IEDEST, const QString& UFDEST,
                                   const QString& registro)
{
    FOut.Linha(LinhaOC(CNPJ, IE, UF, MESANO, CNPJDEST, IEDEST, UFDEST, registro));
}

TFBQuery& TClaGerarXmlCTB::Secao(const QString& tabela)
{
    const QString ordem = OrdemDaSecao(tabela);
    // The statement comes from FQry by its SQL text. ORDER BY is added only when OrdemDaSecao
    // gives an order. It is left open on its first row, and each caller closes it after reading.
    TFBQuery& q = FQry(GetSQLTabelaAnexo(tabela) + (ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem));
    q.DefineParams(GetParamsTabelaAnexo());
    q.Open();
    q.First();
    return q;
}

QStringList TClaGerarXmlCTB::Contraparte(const QString& tabela)
{
    TFBQuery& q = Secao(tabela);
    // Three empty texts by default, so dest[0] to dest[2] can be read even when the table has no
    // row for the instance.
    QStringList r = {QString(), QString(), QString()};
    if (!q.Eof())
        r = {Texto(q, "CNPJDEST"), Texto(q, "IEDEST"), Texto(q, "UFDEST")};
    q.Close();
    return r;
}

void TClaGerarXmlCTB::GravaOperacoesAnexo(const QString& ID)
{
    // An identifier without a TBHEADER row writes no lines. The query is closed at once because
    // only the copy in VarGlobal.Header is read after this. Any annex code other than "3", "5" or
    // "3M" also writes nothing.
    TFBQuery* header = CarregaHeaderDoID(ID);
    if (!header)
        return;
    header->Close();
    const QString& anexo = VarGlobal.Header.Anexo;
    if (anexo == u"3")
        GravaOPECLI();
    else if (anexo == u"5")
        GravaOPECLIAEAB00();
    else if (anexo == u"3M")
        GravaOPECLI3M();
}

void TClaGerarXmlCTB::GravaOPECLI()
{
    const TRecHeader& h = VarGlobal.Header;
    double vlr55 = 0;
    {
        // VLR55 comes only from the first TBA3Q5 row of the instance. With no row it stays 0, and
        // AbateVLR55 then changes nothing.
        TFBQuery& q = Secao(QStringLiteral("TBA3Q5"));
        if (!q.Eof())
            vlr55 = q.FieldByName(QStringLiteral("VLR55")).AsFloat();
        q.Close();
    }
    const QStringList dest = Contraparte(QStringLiteral("TBA3Q23"));

    // All rows are gathered before any line is written, because the deduction is spread over them
    // in read order.
    QList<TRec3> registros;
    TFBQuery& q = Secao(QStringLiteral("TBA3Q4"));
    for (; !q.Eof(); q.Next()) {
        if (!QuadroUmOuDois(q))
            continue;
        auto valor = [&q](const char* coluna) { return q.FieldByName(QLatin1String(coluna)).AsFloat(); };
        TRec3 r;
        r.Produto = Texto(q, "PRODUTO");
        r.QTD = valor("QTDPROP");
        r.QTDGASA = valor("QTDGASA");
        r.VLRMED = valor("VLRMED");
        r.VLRBCST = valor("VLRBCST");
        r.ALIQICMS = valor("ALIQICMS");
        r.VlrIcmsCob = valor("VLRICMSCOB");
        r.VlrIcmsDev = valor("VLRICMSDEV");
        r.VlrIcmsBio = valor("VLRICMSBIO");
        registros << r;
    }
    q.Close();

    AbateVLR55(registros, vlr55);
    for (const TRec3& r : registros) {
        // Quantities have 3 decimals, the average value has 6, and base, rate and ICMS values have
        // 2.
        const QStringList campos = {QStringLiteral("OPECLI"),
                                    h.UFDestino,
                                    r.Produto,
                                    FloatToStrPonto(3, r.QTD),
                                    FloatToStrPonto(3, r.QTDGASA),
                                    FloatToStrPonto(6, r.VLRMED),
                                    FloatToStrPonto(2, r.VLRBCST),
                                    FloatToStrPonto(2, r.ALIQICMS),
                                    FloatToStrPonto(2, r.VlrIcmsCob),
                                    FloatToStrPonto(2, r.VlrIcmsDev),
                                    FloatToStrPonto(2, r.VlrIcmsBio)};
        GravaLinhaOC(h.CNPJ, h.IE, h.UF, h.MesAno, dest[0], dest[1], dest[2], campos.join(u','));
    }
}

void TClaGerarXmlCTB::GravaOPECLIAEAB00()
{
    const TRecHeader& h = VarGlobal.Header;
    const QStringList dest = Contraparte(QStringLiteral("TBA5Q23"));
    // Any product other than exactly "AEA" is written as OPECLIB00.
    const QString tipo = h.Produto == u"AEA" ? QStringLiteral("OPECLIAEA") : QStringLiteral("OPECLIB00");
    TFBQuery& q = Secao(QStringLiteral("TBA5Q4"));
    for (; !q.Eof(); q.Next()) {
        if (!QuadroUmOuDois(q))
            continue;
        const QStringList campos = {tipo,
                                    h.UFOrigem,
                                    Texto(q, "CNPJ"),
                                    Numero(q, "QTDPROP", 3),
                                    Numero(q, "VLRBC", 2),
                                    Numero(q, "ALIQICMS", 2),
                                    Numero(q, "VLRICMS", 2),
                                    Texto(q, "UFEMITENTE")};
        GravaLinhaOC(h.CNPJ, h.IE, h.UF, h.MesAno, dest[0], dest[1], dest[2], campos.join(u','));
    }
    q.Close();
}

void TClaGerarXmlCTB::GravaOPECLI3M()
{
    const TRecHeader& h = VarGlobal.Header;
    const QStringList dest = Contraparte(QStringLiteral("TBA3MQ12"));
    TFBQuery& q = Secao(QStringLiteral("TBA3MQ3"));
    for (; !q.Eof(); q.Next()) {
        // A CNPJ that is blank after trimming falls back to the informant's own CNPJ.
        QString cnpj = Trim(Texto(q, "CNPJ"));
        if (cnpj.isEmpty())
            cnpj = VarGlobal.Informante.CNPJ;
        const QStringList campos = {QStringLiteral("OPECLI3M"),
                                    h.UFDestino,
                                    cnpj,
                                    Texto(q, "PRODUTO"),
                                    Numero(q, "QTDPROP", 3),
                                    Numero(q, "QTDA", 3),
                                    Numero(q, "VLRICMSA", 2),
                                    Numero(q, "QTDB", 3),
                                    Numero(q, "VLRICMSB", 2),
                                    Numero(q, "VLRICMSREP", 2)};
        GravaLinhaOC(h.CNPJ, h.IE, h.UF, h.MesAno, dest[0], dest[1], dest[2], campos.join(u','));
    }
    q.Close();
}
