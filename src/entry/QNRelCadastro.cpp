/*
 * Builds the text report definitions for the register listings. Each DefRel function fills a
 * TDefRelTexto with a title, a rule width, header lines, an empty-result message, SQL with bound
 * values, and a Linhas callback that turns each selected row into report lines. Layouts are lists
 * of columns at fixed character positions, filled by MontaLinha from a field, a mask or a computed
 * text. The stock report by supplier keeps one shared query inside its callback and reopens it for
 * each stock row.
 */
#include "QNRelCadastro.h"

#include "QNClaCon.h"
#include "QNMaskUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <memory>

namespace {

// Reads a field of the current row as text; the computed columns use it.
QString Texto(const TDataSet& r, const char* campo) { return r.FieldByName(QLatin1String(campo)).AsString(); }

// Shared by Estoque and VarEstoque, it prints the product's description in place of its code.
const TColunaLinha DescProduto = ColunaCalculo(1, [](const TDataSet& r) { return GetDescProduto(Texto(r, "PRODUTO")); });

// Four lines per client or supplier, one under each of the four header lines of DefRelForCli.
const QList<TLayoutLinha> ForCli = {
    {ColunaMascara(1, "CNPJ", MascaraCNPJ), ColunaCampo(22, "UF"), ColunaCampo(27, "IE"), ColunaCampo(44, "RAZSOCIAL")},
    {ColunaCampo(1, "ENDERECO"), ColunaCampo(64, "BAIRRO")},
    {ColunaCampo(1, "MUNICIPIO"), ColunaCampo(44, "CEP"), ColunaCampo(64, "IEST")},
    {ColunaCampo(1, "EMAIL"), ColunaCampo(64, "CATEGORIA")},
};

const TLayoutLinha Estoque = {
    DescProduto, ColunaData(55, "DTESTOQUE"), ColunaValor(72, "QTD", MascaraQtd), ColunaValor(95, "VLRBCST", MascaraValor),
};

const TLayoutLinha EstoqueFornecedor = {
    ColunaMascara(1, "CNPJFORNEC", MascaraCNPJ),
    ColunaCampo(24, "UFFORNEC"),
    ColunaCampo(29, "IEFORNEC"),
    ColunaValor(72, "QTD", MascaraQtd),
    ColunaCalculo(110,
                  [](const TDataSet& r) {
                      // TIPOICMS "1" prints COM; any other value, including an empty one, prints
                      // SEM.
                      return Texto(r, "TIPOICMS") == QLatin1String("1") ? QStringLiteral("COM") : QStringLiteral("SEM");
                  }),
};

// The informant's own CNPJ and IE open every line.
const TLayoutLinha GNRE = {
    ColunaCalculo(1, [](const TDataSet&) { return FormatMaskText(MascaraCNPJ, VarGlobal.Informante.CNPJ); }),
    ColunaCalculo(20, [](const TDataSet&) { return VarGlobal.Informante.IE; }),
    ColunaData(35, "DTEMISSAO"),
    ColunaCampo(49, "UFSUBST"),
    ColunaCampo(55, "UFFAVOR"),
    ColunaCampo(58, "BANCO"),
    ColunaCampo(65, "AGENCIA"),
    ColunaCampo(76, "NUMERO"),
    ColunaValor(92, "VALOR", MascaraValor),
    ColunaData(111, "DTVENCTO"),
    ColunaMesAno(122, "MESANOREF"),
};

const TLayoutLinha VarEstoque = {
    DescProduto,
    ColunaCampo(29, "MESANO"),
    ColunaValor(46, "QTD", MascaraQtd),
    ColunaCalculo(69,
                  [](const TDataSet& r) {
                      // Any PERDAGANHO other than "P", including an empty one, prints Ganho.
                      return Texto(r, "PERDAGANHO") == QLatin1String("P") ? QStringLiteral("Perda") : QStringLiteral("Ganho");
                  }),
};

// The values bind the >= :INICIO and <= :FIM conditions, so both end dates are included.
TListaParams Intervalo(const QDate& inicio, const QDate& fim)
{
    return {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}};
}

} // namespace

TDefRelTexto DefRelForCli()
{
    TDefRelTexto def;
    def.Titulo = QStringLiteral("Cliente / Fornecedor");
    def.Regra = 132;
    def.Cabecalho = {
        QStringLiteral("CNPJ                 UF   Insc. Estadual   Razão Social"),
        QStringLiteral("Endereço                                                       Bairro"),
        QStringLiteral("Municipio                                  CEP            IE ST"),
        QStringLiteral("Email                                                          Categoria"),
    };
    def.MensagemVazio = QStringLiteral("Nenhum Cliente / Fornecedor cadastrado.");
    def.Sql = QStringLiteral("SELECT * FROM TBFORCLI ORDER BY RAZSOCIAL");
    // Each client gets its four lines followed by a 132-character rule that separates it from the
    // next client.
    def.Linhas = [](const TDataSet& r, QStringList& l) {
        for (const TLayoutLinha& layout : ForCli)
            l << MontaLinha(layout, r);
        l << RegraRel(132);
    };
    return def;
}

TDefRelTexto DefRelEstoque(const QDate& inicio, const QDate& fim, bool porFornecedor)
{
    TDefRelTexto def;
    def.Titulo = QStringLiteral("Estoques");
    def.Regra = 112;
    def.Cabecalho = {QStringLiteral("Produto                                                     Data                "
                                    "Quantidade             Vlr BC-ST")};
    // The supplier header line is added only when the split is printed, so the header matches the
    // lines each row produces.
    if (porFornecedor)
        def.Cabecalho << QStringLiteral("CNPJ                   UF   Insc.Estadual                                       "
                                        "Quantidade      Com/Sem Retenção");
    def.MensagemVazio = QStringLiteral("Nenhum estoque cadastrado.");
    def.Sql = QStringLiteral("SELECT * FROM TBEST WHERE DTESTOQUE >= :INICIO AND DTESTOQUE <= :FIM "
                             "ORDER BY PRODUTO, DTESTOQUE");
    def.Valores = Intervalo(inicio, fim);
    if (!porFornecedor) {
        def.Linhas = [](const TDataSet& r, QStringList& l) { l << MontaLinha(Estoque, r); };
        return def;
    }
    // The query sits behind a shared_ptr, so every copy of the callback uses this one query. It is
    // opened for each stock row and closed again.
    auto fornecedores = std::make_shared<TFBQuery>(ClaCon->FPri->GetConnection());
    def.Linhas = [fornecedores](const TDataSet& r, QStringList& l) {
        l << MontaLinha(Estoque, r);
        TFBQuery& q = *fornecedores;
        // A stock row's supplier split is matched on both its product and its date.
        q.Open(QStringLiteral("SELECT * FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DTESTOQUE"),
               {{QStringLiteral("PRODUTO"), Texto(r, "PRODUTO")},
                {QStringLiteral("DTESTOQUE"), r.FieldByName(QStringLiteral("DTESTOQUE")).AsDate()}});
        for (q.First(); !q.Eof(); q.Next())
            l << MontaLinha(EstoqueFornecedor, q);
        // The query is closed after every stock row, and the next row reopens it with its own
        // product and date.
        q.Close();
        // The rule follows the supplier lines, so a stock row and its split form one block. The
        // plain report adds no rule per row.
        l << RegraRel(112);
    };
    return def;
}

TDefRelTexto DefRelGNRE(const QDate& inicio, const QDate& fim)
{
    TDefRelTexto def;
    def.Titulo = QStringLiteral("G N R E");
    def.Regra = 132;
    def.Cabecalho = {QStringLiteral("              CNPJ  Insc.Estadual       Data UFSub UFFav Banco     Agencia          "
                                    "Numero              Valor   DT.Vecto Referencia")};
    def.MensagemVazio = QStringLiteral("Nenhuma GNRE cadastrada.");
    def.Sql = QStringLiteral("SELECT * FROM TBGNRE WHERE DTEMISSAO >= :INICIO AND DTEMISSAO <= :FIM "
                             "ORDER BY DTEMISSAO, NUMERO");
    def.Valores = Intervalo(inicio, fim);
    def.Linhas = [](const TDataSet& r, QStringList& l) { l << MontaLinha(GNRE, r); };
    // The closing rule appears once, after all guides, not after each guide.
    def.Final = {RegraRel(132)};
    return def;
}

TDefRelTexto DefRelVarEstoque(const QString& mesAno)
{
    TDefRelTexto def;
    def.Titulo = QStringLiteral("Variação de Estoques");
    def.Regra = 80;
    def.Cabecalho = {QStringLiteral("Produto                     Mês/Ano                   Quantidade    Variação")};
    def.MensagemVazio = QStringLiteral("Nenhuma Variação de Estoque cadastrado.");
    def.Sql = QStringLiteral("SELECT * FROM TBVAREST WHERE MESANO = :MESANO");
    // Only the one period is listed. The SQL has no ORDER BY, so the database decides the row
    // order.
    def.Valores = {{QStringLiteral("MESANO"), mesAno}};
    def.Linhas = [](const TDataSet& r, QStringList& l) { l << MontaLinha(VarEstoque, r); };
    def.Final = {RegraRel(80)};
    return def;
}
