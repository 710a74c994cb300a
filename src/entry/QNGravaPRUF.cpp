/*
 * Reads, checks, saves and deletes the TBPRUF row of one period and product. Its DETALHE column
 * holds the state percentages as the text of a TClaPercUF. Saving deletes the row and inserts it
 * again in one transaction, so a failure brings back the old row. The fixed Produtos table
 * supplies both the list items and the descriptions.
 */
#include "QNGravaPRUF.h"

#include "QNClaPercUF.h"
#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNPercentual.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

namespace {

// ItensPRUF pads each code to 7 characters, so even the longest code, five characters, is followed
// by two blanks before the description.
const char* const Produtos[][2] = {
    {"AEA", "ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL"},
    {"B00", "BIODIESEL B100"},
    {"GLGNn", "GÁS LIQUEFEITO DE GÁS NATURAL Nacional"},
    {"GLGNi", "GÁS LIQUEFEITO DE GÁS NATURAL Importado"},
};

// The parameter names equal the column names, so the same list serves the SELECT, the DELETE and
// the INSERT.
TListaParams Chave(const QString& mesAno, const QString& produto)
{
    return {{QStringLiteral("MESANO"), mesAno}, {QStringLiteral("PRODUTO"), produto}};
}

}  // namespace

QString DescricaoPRUF(const QString& codigo)
{
    // The code is compared exactly, without trimming, so "AEA " finds nothing.
    for (const auto& p : Produtos)
        if (codigo == QLatin1String(p[0]))
            return QString::fromUtf8(p[1]);
    return QString();
}

QStringList ItensPRUF()
{
    QStringList itens;
    for (const auto& p : Produtos)
        itens << QString::fromLatin1(p[0]).leftJustified(7) + QString::fromUtf8(p[1]);
    return itens;
}

bool LePRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto, double& qtd, TClaPercUF& perc)
{
    // The percentages are cleared first, so a period with no stored row shows none from an earlier
    // read; qtd is left as it was.
    perc.Clear();
    TFBQuery q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT QTD, DETALHE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
           Chave(mesAno, produto));
    if (q.IsEmpty())
        return false;
    qtd = q.FieldByName(QStringLiteral("QTD")).AsFloat();
    perc.SetArrayPerc(q.FieldByName(QStringLiteral("DETALHE")).AsString());
    return true;
}

bool VerificaPRUF(const QString& produto, double qtd, const TClaPercUF& perc)
{
    if (Trim(produto).isEmpty()) {
        MsgErro(QStringLiteral("Selecionar produto"));
        return false;
    }
    // Only exactly zero is refused; a negative quantity passes.
    if (qtd == 0) {
        MsgErro(QStringLiteral("Quantidade requerida."));
        return false;
    }
    const double soma = perc.GetTotPercNac() + perc.GetTotPercImp();
    // The sum is judged cut to hundredths, so 99.999 fails while 100.004 passes.
    if (!Truncado100(soma)) {
        MsgErro(QStringLiteral("Soma dos Percentuais (Nacional + Importado) diferente de 100.00 -> ") + TextoSoma(soma));
        return false;
    }
    // The text checked is the same GetString value that GravaPRUF stores.
    return DetalheCabe(perc.GetString());
}

bool GravaPRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto, double qtd, const TClaPercUF& perc)
{
    return EmUmaTransacao(banco, [&](TFBSQL& cmd) {
        // Deleting before inserting makes the save work the same whether or not the row existed.
        cmd.Execute(QStringLiteral("DELETE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
                    Chave(mesAno, produto));
        cmd.Execute(QStringLiteral("INSERT INTO TBPRUF (MESANO, PRODUTO, QTD, DETALHE) VALUES (:MESANO, :PRODUTO, :QTD, "
                                   ":DETALHE)"),
                    Chave(mesAno, produto) + TListaParams {{QStringLiteral("QTD"), qtd},
                                                           {QStringLiteral("DETALHE"), perc.GetString()}});
    });
}

bool ExcluiPRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto)
{
    // Deleting a row that does not exist still answers true; only an engine error gives false.
    return EmUmaTransacao(banco, [&](TFBSQL& cmd) {
        cmd.Execute(QStringLiteral("DELETE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
                    Chave(mesAno, produto));
    });
}
