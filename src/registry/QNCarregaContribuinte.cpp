/*
 * Loads the open informant and the current annex header into VarGlobal. Builds the query for one
 * annex instance, keyed by the header's fields. Works out the ad-rem rate range of a product on a
 * given date from the periods in TBALIQADREM.
 */
#include "QNCarregaContribuinte.h"

#include "QNClaCon.h"
#include "QNInformante.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <cmath>
#include <utility>

void CarregaContribuinte()
{
    // The informant is cleared before the read, so when Le finds no row VarGlobal.Informante stays
    // as LimpaInformante leaves it.
    LimpaInformante();
    TRecInformante inf;
    if (!TClaInformante::Le(*ClaCon->FPri, inf))
        return;
    // Only CNPJ, IE and RazSocial are trimmed; the other fields are stored as read.
    inf.CNPJ = Trim(inf.CNPJ);
    inf.IE = Trim(inf.IE);
    inf.RazSocial = Trim(inf.RazSocial);
    VarGlobal.Informante = inf;
}

void CarregaHeader(const TDataSet& query)
{
    auto texto = [&query](const char* campo) { return query.FieldByName(QLatin1String(campo)).AsString(); };
    TRecHeader& h = VarGlobal.Header;
    h.MesAno = texto("MESANO");
    h.ID = texto("ID");
    h.Anexo = Trim(texto("ANEXO"));
    h.Produto = texto("PRODUTO");
    h.UFOrigem = texto("UFORIGEM");
    h.UFDestino = texto("UFDESTINO");
    h.UFOutras = texto("UFOUTRAS");
    h.CNPJ = texto("CNPJ");
    h.IE = texto("IE");
    h.IEST = texto("IEST");
    h.RazSocial = texto("RAZSOCIAL");
    h.Endereco = texto("ENDERECO");
    h.Bairro = texto("BAIRRO");
    h.Municipio = texto("MUNICIPIO");
    h.UF = texto("UF");
    h.CEP = texto("CEP");
    h.Email = texto("EMAIL");
    h.Categoria = texto("CATEGORIA");
    h.Fone = texto("FONE");
    h.Contato = texto("CONTATO");
    h.CargoCT = texto("CARGOCT");
    h.CPFCT = texto("CPFCT");
    h.RGCT = texto("RGCT");
    h.UFRGCT = texto("UFRGCT");
    h.Local = texto("LOCALIDADE");
    h.Data = query.FieldByName(QStringLiteral("DATA")).AsDateTime();
    h.Hora = texto("HORA");
}

QString GetSQLTabelaAnexo(const QString& tabela)
{
    QString lida = tabela;
    // Quadros 2 and 3 of annexes III and V are read from one combined table, and every other name
    // passes through unchanged. Example: "TBA5Q3" gives SELECT * FROM TBA5Q23 WHERE ….
    if (tabela == u"TBA3Q2" || tabela == u"TBA3Q3")
        lida = QStringLiteral("TBA3Q23");
    else if (tabela == u"TBA5Q2" || tabela == u"TBA5Q3")
        lida = QStringLiteral("TBA5Q23");
    return QStringLiteral("SELECT * FROM ") + lida
           + QStringLiteral(" WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH AND MESANO = :MESANO AND ID = :ID");
}

TListaParams GetParamsTabelaAnexo()
{
    const TRecHeader& h = VarGlobal.Header;
    return {{QStringLiteral("CNPJH"), h.CNPJ},
            {QStringLiteral("IEH"), h.IE},
            {QStringLiteral("UFH"), h.UF},
            {QStringLiteral("MESANO"), h.MesAno},
            {QStringLiteral("ID"), h.ID}};
}

void GetAliqAdRem(const QString& produto, double& menor, double& maior, TDateTime data)
{
    // This overload reads the periods from ClaCon->FGST on every call. To test many dates, read
    // them once with LePeriodosAliqAdRem and call the list overload.
    GetAliqAdRem(LePeriodosAliqAdRem(*ClaCon->FGST, produto), menor, maior, data);
}

QList<TPeriodoAliqAdRem> LePeriodosAliqAdRem(TClaApiFDB& banco, const QString& produto)
{
    QList<TPeriodoAliqAdRem> r;
    // A query of its own: the shared one may be in use by the caller.
    TFBQuery q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT DTINICIO, DTFIM, ALIQUOTA FROM TBALIQADREM WHERE TRIM(PRODUTO) = :PRODUTO "
                          "ORDER BY DTINICIO"),
           {{QStringLiteral("PRODUTO"), Trim(produto)}});
    for (q.First(); !q.Eof(); q.Next())
        r.append({q.FieldByName(QStringLiteral("DTINICIO")).AsDateTime(),
                  q.FieldByName(QStringLiteral("DTFIM")).AsDateTime(),
                  q.FieldByName(QStringLiteral("ALIQUOTA")).AsFloat()});
    q.Close();
    return r;
}

void GetAliqAdRem(const QList<TPeriodoAliqAdRem>& periodos, double& menor, double& maior, TDateTime data)
{
    menor = 0;
    maior = 0;
    // Dropping the time part lets a date with an hour still match a period that ends on that day.
    // Example: 45000.75 becomes 45000, which matches Fim = 45000.
    const double dia = std::floor(data);
    for (qsizetype i = 0; i < periodos.size(); ++i) {
        // The first period that covers the day wins, in list order, which is DTINICIO order when
        // the list comes from LePeriodosAliqAdRem.
        if (periodos[i].Inicio <= dia && dia <= periodos[i].Fim) {
            maior = periodos[i].Aliquota;
            // the period before it; the first one stands for itself
            menor = periodos[i > 0 ? i - 1 : 0].Aliquota;
            break;
        }
    }
    // Example: a previous rate of 0.10 and a current rate of 0.07 give the range 0.07..0.10.
    if (menor > maior)
        std::swap(menor, maior);
}
