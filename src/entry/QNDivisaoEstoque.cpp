/*
 * Splits a product's stock at one date among suppliers by ICMS type and keeps the split in
 * TBESTFO. Carrega reads the rows into Partes, one part per supplier key (CNPJ, IE, UF). Adiciona
 * and Remove edit the list. Grava checks the sum against the stock quantity, then replaces every
 * row of the product and date in one transaction. FornecedoresEstoque builds the choice list: the
 * informant first, then every TBFORCLI record.
 */
#include "QNDivisaoEstoque.h"

#include "QNClaForCli.h"
#include "QNClaVal.h"
#include "QNGravaChave.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

#include <cmath>

namespace {

// The name is padded or cut to 50 characters, so that the CNPJ, UF and IE start in the same column
// of every entry.
QString Linha(const QString& razSocial, const QString& cnpj, const QString& uf, const QString& ie)
{
    return razSocial.leftJustified(50, u' ', true) + QStringLiteral(" CNPJ ") + cnpj + QStringLiteral(" UF ") + uf
           + QStringLiteral(" IE ") + ie;
}

}  // namespace

QList<TFornecedorEstoque> FornecedoresEstoque(TClaApiFDB& banco, const TRecInformante& informante)
{
    QList<TFornecedorEstoque> lista;
    // The informant comes ahead of the alphabetical suppliers. Keys are trimmed so that they match
    // the trimmed keys of Carrega's parts in Adiciona.
    lista.append({Linha(informante.RazSocial, informante.CNPJ, informante.UF, informante.IE), Trim(informante.CNPJ),
                  Trim(informante.IE), Trim(informante.UF), informante.RazSocial});
    TFBQuery q(banco.GetConnection());
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, RAZSOCIAL FROM TBFORCLI ORDER BY RAZSOCIAL"));
    for (q.First(); !q.Eof(); q.Next()) {
        const QString cnpj = q.FieldByName(QStringLiteral("CNPJ")).AsString();
        const QString ie = q.FieldByName(QStringLiteral("IE")).AsString();
        const QString uf = q.FieldByName(QStringLiteral("UF")).AsString();
        const QString razao = q.FieldByName(QStringLiteral("RAZSOCIAL")).AsString();
        lista.append({Linha(razao, cnpj, uf, ie), Trim(cnpj), Trim(ie), Trim(uf), razao});
    }
    return lista;
}

TDivisaoEstoque::TDivisaoEstoque(TClaApiFDB& banco, const TLinhaEstoque& estoque) : FBanco(banco), FEstoque(estoque) {}

void TDivisaoEstoque::Carrega(const TRecInformante& informante)
{
    Partes.clear();
    TClaForCli forCli(&FBanco);
    TFBQuery q(FBanco.GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DTESTOQUE "
                          "ORDER BY CNPJFORNEC, IEFORNEC, UFFORNEC, TIPOICMS DESC"),
           {{QStringLiteral("PRODUTO"), FEstoque.Produto}, {QStringLiteral("DTESTOQUE"), FEstoque.Data}});
    for (q.First(); !q.Eof(); q.Next()) {
        const QString cnpj = Trim(q.FieldByName(QStringLiteral("CNPJFORNEC")).AsString());
        const QString ie = Trim(q.FieldByName(QStringLiteral("IEFORNEC")).AsString());
        const QString uf = Trim(q.FieldByName(QStringLiteral("UFFORNEC")).AsString());
        TParteEstoque* parte = nullptr;
        // With several rows of the same key and type in TBESTFO, their quantities add up in one
        // part.
        for (TParteEstoque& p : Partes)
            if (p.CNPJ == cnpj && p.IE == ie && p.UF == uf)
                parte = &p;
        if (!parte) {
            TParteEstoque nova {cnpj, ie, uf, QString()};
            // The informant's name comes from the informant, not from TBFORCLI. A key found in
            // neither keeps an empty name.
            if (cnpj == Trim(informante.CNPJ) && ie == Trim(informante.IE) && uf == Trim(informante.UF))
                nova.RazSocial = informante.RazSocial;
            else if (forCli.Find(cnpj, ie, uf))
                nova.RazSocial = forCli.RazSocial();
            Partes.append(nova);
            parte = &Partes.last();
        }
        const double qtd = q.FieldByName(QStringLiteral("QTD")).AsFloat();
        // TIPOICMS "1" goes to QtdCI and any other value to QtdSI. For example, rows of 10 with
        // "1" and 4 with "0" give QtdCI 10 and QtdSI 4.
        if (Trim(q.FieldByName(QStringLiteral("TIPOICMS")).AsString()) == QLatin1String("1"))
            parte->QtdCI += qtd;
        else
            parte->QtdSI += qtd;
    }
}

bool TDivisaoEstoque::Adiciona(const TFornecedorEstoque* fornecedor, double qtdCI, double qtdSI)
{
    if (!fornecedor) {
        MsgInformacao(QStringLiteral("Fornecedor Requerido"));
        return false;
    }
    // One zero quantity is accepted; both zero are not.
    if (qtdCI == 0 && qtdSI == 0) {
        MsgInformacao(QStringLiteral("Quantidade requerida"));
        return false;
    }
    // An existing key has its quantities replaced, not added to, and its name updated.
    for (TParteEstoque& p : Partes)
        if (p.CNPJ == fornecedor->CNPJ && p.IE == fornecedor->IE && p.UF == fornecedor->UF) {
            p.RazSocial = fornecedor->RazSocial;
            p.QtdCI = qtdCI;
            p.QtdSI = qtdSI;
            return true;
        }
    Partes.append({fornecedor->CNPJ, fornecedor->IE, fornecedor->UF, fornecedor->RazSocial, qtdCI, qtdSI});
    return true;
}

void TDivisaoEstoque::Remove(int indice)
{
    // An index out of range is ignored.
    if (indice >= 0 && indice < Partes.size())
        Partes.removeAt(indice);
}

bool TDivisaoEstoque::Verifica() const
{
    // An empty split is accepted, and Grava then only deletes the stored rows.
    if (Partes.isEmpty())
        return true;
    double soma = 0;
    for (const TParteEstoque& p : Partes)
        soma += p.QtdCI + p.QtdSI;
    // When the sum falls outside tolerance 0.05 by TClaVal::ForaDaTolerancia, the message gives
    // the difference, the stock and the sum.
    if (!TClaVal::ForaDaTolerancia(soma, FEstoque.Qtd, 0.05))
        return true;
    MsgInformacao(QStringLiteral("Valores divergentes em: ") + FormataQuantidade(std::fabs(soma - FEstoque.Qtd))
                  + QStringLiteral("\rQuantidade em Estoque = ") + FormataQuantidade(FEstoque.Qtd)
                  + QStringLiteral("\rSomatoria da distribuição = ") + FormataQuantidade(soma));
    return false;
}

bool TDivisaoEstoque::Grava()
{
    if (!Verifica())
        return false;
    // The delete and the inserts share one transaction, so the stored split is replaced whole; the
    // result is EmUmaTransacao's.
    return EmUmaTransacao(FBanco, [this](TFBSQL& cmd) {
        const TListaParams chave {{QStringLiteral("PRODUTO"), FEstoque.Produto},
                                  {QStringLiteral("DTESTOQUE"), FEstoque.Data}};
        cmd.Execute(QStringLiteral("DELETE FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DTESTOQUE"), chave);
        cmd.SetSQL(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, "
                                  "UFFORNEC) VALUES (:PRODUTO, :DTESTOQUE, :TIPOICMS, :QTD, :CNPJFORNEC, :IEFORNEC, "
                                  ":UFFORNEC)"));
        cmd.Prepare();
        // Each part gives up to two rows: TIPOICMS "1" with QtdCI and "0" with QtdSI. A zero
        // quantity writes no row, and Carrega reads it back as 0.
        for (const TParteEstoque& p : Partes)
            for (const auto& [tipo, qtd] : {std::pair {"1", p.QtdCI}, std::pair {"0", p.QtdSI}}) {
                if (qtd == 0)
                    continue;
                cmd.DefineParams(chave + TListaParams {{QStringLiteral("TIPOICMS"), QString::fromLatin1(tipo)},
                                                       {QStringLiteral("QTD"), qtd},
                                                       {QStringLiteral("CNPJFORNEC"), p.CNPJ},
                                                       {QStringLiteral("IEFORNEC"), p.IE},
                                                       {QStringLiteral("UFFORNEC"), p.UF}});
                cmd.Execute();
            }
    });
}
