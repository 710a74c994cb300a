#include "QNPrazoEnvio.h"

#include "QNClaCon.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"

#include <cmath>

namespace {

const QString CR = QStringLiteral("\r");

// The day-list column of each deadline category.
const char* const ColunasPrazo[][2] = {
    {"TRR", "TRRDIA"}, {"CTB1", "CTB1DIA"}, {"CTB2", "CTB2DIA"},
    {"IMP", "IMPDIA"}, {"REF1", "REF1DIA"}, {"REF2", "REF2DIA"},
};

// A null pointer falls back to the application's connection: FPri for the informant data, FGST for
// the deadline table.
TClaApiFDB& Pri(TClaApiFDB* banco) { return banco ? *banco : *ClaCon->FPri; }
TClaApiFDB& GST(TClaApiFDB* banco) { return banco ? *banco : *ClaCon->FGST; }

TListaParams ChaveInformante(const QString& mesAno)
{
    const TRecInformante& inf = VarGlobal.Informante;
    return {{QStringLiteral("MESANO"), mesAno},
            {QStringLiteral("CNPJ"), inf.CNPJ},
            {QStringLiteral("IE"), inf.IE},
            {QStringLiteral("UF"), inf.UF}};
}

// Annex rows are matched on their header key columns CNPJH, IEH and UFH against the current
// informant.
const QString CondicaoInformante =
    QStringLiteral(" WHERE MESANO = :MESANO AND CNPJH = :CNPJ AND IEH = :IE AND UFH = :UF");

int Conta(TClaApiFDB& db, const QString& sql, const TListaParams& valores)
{
    TFBQuery q(db.GetConnection());
    q.Open(sql, valores);
    // Returns the first column of the first row, or 0 when the query returns no row.
    const int n = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    q.Close();
    return n;
}

// Flooring drops the time of day, so two moments of the same day compare equal.
TDateTime Dia(TDateTime data) { return std::floor(data); }

} // namespace

bool VerificarPrazoEnvio(const QString& mesAno, TClaApiFDB* banco, TClaApiFDB* bancoTab)
{
    // The date is reset before the query, so a value from an earlier check cannot be used if the
    // query fails.
    VarGlobal.DTServidor = 0;
    if (!ConsultaDataServidor())
        return false;
    // the declaration counts as generated on the server's day
    VarGlobal.DTGeracao = VarGlobal.DTServidor;
    if (!ChkMesAnoEnvio(mesAno) || !ChkDataGeracao())
        return false;
    const QString codigo = GetCodigoPrazo(mesAno, banco);
    // These days are fetched only for the message below; ChkDiaPrazo reads them again itself.
    const QString dias = GetDiasPrazo(mesAno, codigo, bancoTab);
    if (ChkDiaPrazo(mesAno, codigo, bancoTab))
        return true;
    MsgInformacao(QStringLiteral("Data de entrega fora do prazo.") + CR + CR + QStringLiteral("Data do Servidor: ") +
                  DateToStr(VarGlobal.DTServidor) + CR + CR +
                  QStringLiteral("O período para entrega dos arquivos é nos dias ") + dias + QStringLiteral(" de ") +
                  mesAno.left(2) + u'/' + mesAno.mid(2, 4) + CR + CR + QStringLiteral("Arquivos não transmitidos."));
    return false;
}

QString GetCodigoPrazo(const QString& mesAno, TClaApiFDB* banco)
{
    const QString categoria = VarGlobal.Informante.Categoria;
    if (categoria == QLatin1String("IMP") || categoria == QLatin1String("TRR"))
        return categoria;
    if (GetQtdAnexoI(mesAno, banco) > 0)
        return ExisteAnexoIQ2Tipo0(mesAno, banco) ? QStringLiteral("CTB1") : QStringLiteral("CTB2");
    return categoria == QLatin1String("DIS") ? QStringLiteral("CTB2") : QStringLiteral("CTB1");
}

QString GetDiasPrazo(const QString& mesAno, const QString& codigo, TClaApiFDB* bancoTab)
{
    QString coluna;
    for (const auto& c : ColunasPrazo)
        if (codigo == QLatin1String(c[0]))
            coluna = QLatin1String(c[1]);
    // An unknown code returns empty text without querying, and ChkDiaPrazo then finds no day.
    if (coluna.isEmpty())
        return {};
    // the column comes from the table above
    TFBQuery q(GST(bancoTab).GetConnection());
    q.Open(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM TBPRAZOS WHERE MESANO = :MESANO"),
           {{QStringLiteral("MESANO"), mesAno}});
    const QString dias = q.IsEmpty() ? QString() : Trim(q.Fields(0).AsString());
    q.Close();
    return dias;
}

bool ChkDiaPrazo(const QString& mesAno, const QString& codigo, TClaApiFDB* bancoTab)
{
    const QString dias = Trim(GetDiasPrazo(mesAno, codigo, bancoTab));
    const QString posterior = MesAnoPosterior(mesAno);
    const int mes = posterior.left(2).toInt();
    const int ano = posterior.mid(2, 4).toInt();
    // two-digit days one character apart; the last position is never read alone
    for (int p = 0; p + 1 < dias.size(); p += 3) {
        const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
        if (!digito(dias[p]) || !digito(dias[p + 1]))
            continue;
        TDateTime data = 0;
        if (TryEncodeDate(ano, mes, dias.mid(p, 2).toInt(), data) && data == Dia(VarGlobal.DTServidor))
            return true;
    }
    return false;
}

bool ChkMesAnoEnvio(const QString& mesAno)
{
    const QString esperado = MesAnoPosterior(mesAno);
    const QString servidor = DateToMesAno(VarGlobal.DTServidor);
    // The server date is compared in the same mmyyyy form as the reference month.
    if (esperado == servidor)
        return true;
    MsgInformacao(QStringLiteral("Mês/Ano de referência ") + mesAno.left(2) + u'/' + mesAno.mid(2, 4) +
                  QStringLiteral(" inválido para transmissão.") + CR + CR + QStringLiteral("Data do servidor ") +
                  DateToStr(VarGlobal.DTServidor));
    return false;
}

bool ChkDataGeracao()
{
    if (Dia(VarGlobal.DTGeracao) == Dia(VarGlobal.DTServidor))
        return true;
    MsgInformacao(QStringLiteral("O arquivo deve ser gerado na mesma data de transmissão.") + CR + CR +
                  QStringLiteral("Favor gerar novamente os anexos"));
    return false;
}

int GetQtdAnexoI(const QString& mesAno, TClaApiFDB* banco)
{
    TClaApiFDB& db = Pri(banco);
    const TListaParams chave = ChaveInformante(mesAno);
    return Conta(db, QStringLiteral("SELECT COUNT(*) AS QTD FROM TBA1Q1") + CondicaoInformante, chave) +
           Conta(db, QStringLiteral("SELECT COUNT(*) AS QTD FROM TBA1MQ1") + CondicaoInformante, chave);
}

bool ExisteAnexoIQ2Tipo0(const QString& mesAno, TClaApiFDB* banco)
{
    TClaApiFDB& db = Pri(banco);
    const TListaParams chave = ChaveInformante(mesAno);
    // The search stops at the first table that holds a row of type '0'.
    for (const char* tabela : {"TBA1Q2", "TBA1MQ2"})
        if (Conta(db,
                  QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + QLatin1String(tabela) + CondicaoInformante +
                      QStringLiteral(" AND TIPOICMS = '0'"),
                  chave) > 0)
            return true;
    return false;
}
