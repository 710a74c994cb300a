/*
 * Builds the invoice report definition for registers 40, 41 and 42 from one table of members
 * indexed by the register's enum value. DefRelNF takes the member's table, header, rule width and
 * fixed product condition. It then adds a WHERE condition and a bound value for each filter that
 * is set, and picks the Linhas callback for the register. Each invoice prints as a block of
 * fixed-column lines ending in a rule. Register 40 reads product descriptions through a cache
 * shared by the callback's copies, so each code is queried once per definition.
 */
#include "QNRelNF.h"

#include "QNClaCon.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QHash>

#include <memory>

namespace {

// Lines of one invoice; the layouts below are the member's.
using TLinhasNF = std::function<void(const TDataSet&, QStringList&)>;

// One member per register, in TRegistroNF order, because DefRelNF indexes Membros by the enum's
// value.
struct TMembroRelNF {
    // The table named in the report's SELECT.
    QString Tabela;
    QString CondicaoProduto;   // the gas registers' fixed product codes
    // Appended to the title built from the filter's type; it is empty for registers 40 and 41.
    QString SufixoTitulo;
    // The same width as the rule that ends each invoice block: 84 for TBNF and 145 for the gas
    // registers.
    int Regra = 0;
    QStringList Cabecalho;
};

const QString MascaraQ = MascaraQtd;
const QString MascaraM = MascaraValor;

QString Texto(const TDataSet& r, const char* campo) { return r.FieldByName(QLatin1String(campo)).AsString(); }
int Inteiro(const TDataSet& r, const char* campo) { return r.FieldByName(QLatin1String(campo)).AsInteger(); }

// ---------------------------------------------------------------- register 40

const QStringList CabecalhoNF = {
    QStringLiteral("Mes/Ano  Nro.NF      Mod  Ser     Emissao CFOP               CNPJ UF   Insc.Estadual"),
    QStringLiteral("Frete                                 CNPJ    UF    Placas"),
    QStringLiteral("Produto"),
    QStringLiteral("                          Quantidade           Vlr.Produto        Qtd.Gasolina A"),
    QStringLiteral("Origem Informação             Vlr.BC              Vlr.Icms"),
};

const TLayoutLinha NF1 = {
    ColunaMesAno(1, "MESANOAPU"), ColunaCampo(10, "NUMNF"), ColunaCampo(22, "MODELO"),
    ColunaCampo(27, "SERIE"),     ColunaData(32, "DTEMISSAO"), ColunaCampo(43, "CFOP"),
    ColunaMascara(48, "CNPJ", MascaraCNPJ), ColunaCampo(67, "UF"), ColunaCampo(71, "IE"),
};
const TLayoutLinha NF2 = {
    ColunaCalculo(1, [](const TDataSet& r) {
        // TIPOFRETE "1" prints 1-Remetente; any other value prints 2-Destinatário.
        return Texto(r, "TIPOFRETE") == QLatin1String("1") ? QStringLiteral("1-Remetente")
                                                            : QStringLiteral("2-Destinatário");
    }),
    ColunaMascara(25, "CNPJFRETE", MascaraCNPJ), ColunaCampo(47, "UFFRETE"), ColunaCampo(53, "PLACA1"),
    ColunaCampo(63, "PLACA2"), ColunaCampo(73, "PLACA3"),
};
const TLayoutLinha NF4 = {
    ColunaValor(18, "QTD", MascaraQ), ColunaValor(41, "VLRPROD", MascaraM), ColunaValor(62, "QTDGASA", MascaraQ),
};
const TLayoutLinha NF5 = {
    ColunaCalculo(1, [](const TDataSet& r) {
        // Only TIPOINF 0 and 1 have labels; any other value leaves the column empty.
        switch (Inteiro(r, "TIPOINF")) {
        case 0: return QStringLiteral("Inf.Conplementar");
        case 1: return QStringLiteral("Quadro Calc.Imp.");
        default: return QString();
        }
    }),
    ColunaValor(19, "VLRBCST", MascaraM), ColunaValor(41, "VLRICMSST", MascaraM),
};

// The product of line 3: the code, then the description and unit of the
// reference product table when it has the code; one read per code.
class TProdutosNF {
public:
    // A code seen before returns its cached text without a query. A code missing from TBPRDPV is
    // cached too, as the bare code, so it is also read only once.
    QString Linha(const QString& produto)
    {
        auto i = FLinhas.constFind(produto);
        if (i != FLinhas.constEnd())
            return *i;
        QString linha = produto;
        FQry.Open(QStringLiteral("SELECT DESCRICAO, UNIDADE FROM TBPRDPV WHERE PRODUTO = :PRODUTO"),
                  {{QStringLiteral("PRODUTO"), produto}});
        if (!FQry.IsEmpty()) {
            // The trimmed description follows a space. Unit L or KG adds a readable suffix, and
            // any other unit adds nothing.
            linha += u' ' + Trim(FQry.FieldByName(QStringLiteral("DESCRICAO")).AsString());
            const QString unidade = Trim(FQry.FieldByName(QStringLiteral("UNIDADE")).AsString());
            if (unidade == QLatin1String("L"))
                linha += QStringLiteral(" [Litros]");
            else if (unidade == QLatin1String("KG"))
                linha += QStringLiteral(" [Quilos]");
        }
        // The query is closed before returning so the next uncached code can reopen it.
        FQry.Close();
        FLinhas.insert(produto, linha);
        return linha;
    }

private:
    // Reads the reference-table database (FGST), not the connection the report's own SQL runs on.
    TFBQuery FQry {ClaCon->FGST->GetConnection()};
    QHash<QString, QString> FLinhas;
};

// Each call creates a new cache, so descriptions are cached per report definition and shared by
// every copy of the returned callback.
TLinhasNF LinhasNF()
{
    auto produtos = std::make_shared<TProdutosNF>();
    return [produtos](const TDataSet& r, QStringList& l) {
        // Six lines per invoice: NF1, NF2, the product text, NF4, NF5, then an 84-character rule
        // matching the member's Regra.
        l << MontaLinha(NF1, r) << MontaLinha(NF2, r) << produtos->Linha(Texto(r, "PRODUTO")) << MontaLinha(NF4, r)
          << MontaLinha(NF5, r) << RegraRel(84);
    };
}

// ---------------------------------------------------------------- registers 41 and 42

const QString CabecalhoGas1 = QStringLiteral(
    "Mes/Ano  Nro.NF      Mod  Ser     Emissao CFOP                CNPJ  UF   Insc.Estadual  Frete               "
    "CNPJ   UF  Placas");

// The first line of every register 41 and 42 invoice, under CabecalhoGas1.
const TLayoutLinha Gas1 = {
    ColunaMesAno(1, "MESANOAPU"),
    ColunaCampo(10, "NUMNF"),
    ColunaCampo(22, "MODELO"),
    ColunaCampo(27, "SERIE"),
    ColunaData(32, "DTEMISSAO"),
    ColunaCampo(43, "CFOP"),
    ColunaMascara(49, "CNPJ", MascaraCNPJ),
    ColunaCampo(69, "UF"),
    ColunaCampo(73, "IE"),
    ColunaCalculo(89,
                  [](const TDataSet& r) {
                      return Texto(r, "TIPOFRETE") == QLatin1String("1") ? QStringLiteral("1-Rem")
                                                                          : QStringLiteral("2-Des");
                  }),
    ColunaMascara(96, "CNPJFRETE", MascaraCNPJ),
    ColunaCampo(116, "UFFRETE"),
    ColunaCalculo(120,
                  [](const TDataSet& r) {
                      // Each plate is trimmed and the three are joined with single spaces, so
                      // blank plates leave trailing spaces. For example, ABC1234 with two blanks
                      // prints "ABC1234" plus two spaces.
                      return Trim(Texto(r, "PLACA1")) + u' ' + Trim(Texto(r, "PLACA2")) + u' ' +
                             Trim(Texto(r, "PLACA3"));
                  }),
};

const TLayoutLinha GLN2 = {
    ColunaValor(1, "QTD", MascaraQ),       ColunaValor(22, "QTDN", MascaraQ),      ColunaValor(43, "VLROPEN", MascaraM),
    ColunaValor(63, "VLRICMSN", MascaraM), ColunaValor(83, "QTDI", MascaraQ),      ColunaValor(104, "VLROPEI", MascaraM),
    ColunaValor(124, "VLRICMSI", MascaraM),
};
const TLayoutLinha GLN3 = {
    ColunaCalculo(1, [](const TDataSet& r) {
        // Unlike NF5, only TIPOINF 1 prints the tax table label here; 0 and every other value
        // print Inf.Conplementar.
        return Inteiro(r, "TIPOINF") == 1 ? QStringLiteral("Quadro Calc.Imp.") : QStringLiteral("Inf.Conplementar");
    }),
    ColunaValor(23, "VLRBCSTN", MascaraM), ColunaValor(43, "VLRICMSSTN", MascaraM),
    ColunaValor(63, "VLRBCSTI", MascaraM), ColunaValor(84, "VLRICMSSTI", MascaraM),
};

const TLayoutLinha GLP2 = {
    ColunaCampo(1, "PRODUTO"),
    ColunaCalculo(8,
                  [](const TDataSet& r) {
                      const QString p = Trim(Texto(r, "PRODUTO"));
                      // Only the two codes the TBNFGLPGLN member selects get a name; any other
                      // code prints empty.
                      if (p == QLatin1String("22500"))
                          return QStringLiteral("GLP/GLN (até 13 kg)");
                      if (p == QLatin1String("22501"))
                          return QStringLiteral("GLP/GLN (outros)");
                      return QString();
                  }),
    ColunaValor(33, "VLRPARTIDA", MascaraM),
    ColunaValor(54, "QTD", MascaraQ),
    ColunaCalculo(77,
                  [](const TDataSet& r) {
                      // Any nonzero TIPOINF counts as the tax table here.
                      return Inteiro(r, "TIPOINF") != 0 ? QStringLiteral("Quadro Cálculo do Imposto")
                                                        : QStringLiteral("Informações Complementares");
                  }),
};

// One part (GLP, GLGNn, GLGNi) of a register-42 invoice.
TLayoutLinha ParteGLP(const QString& rotulo, const QString& p)
{
    // Field names are built from the suffix. For example, p "N" gives QTDN, VLROPEN, VLRICMSN,
    // VLRBCSTN and VLRICMSSTN.
    return {ColunaTexto(1, rotulo),
            ColunaValor(10, "QTD" + p, MascaraQ),
            ColunaValor(33, "VLROPE" + p, MascaraM),
            ColunaValor(55, "VLRICMS" + p, MascaraM),
            ColunaValor(77, "VLRBCST" + p, MascaraM),
            ColunaValor(100, "VLRICMSST" + p, MascaraM)};
}
// The three part lines of a register 42 invoice, one each for GLP, GLGNn and GLGNi.
const TLayoutLinha GLP3 = ParteGLP(QStringLiteral("GLP"), QStringLiteral("P"));
const TLayoutLinha GLP4 = ParteGLP(QStringLiteral("GLGNn"), QStringLiteral("N"));
const TLayoutLinha GLP5 = ParteGLP(QStringLiteral("GLGNi"), QStringLiteral("I"));

// ---------------------------------------------------------------- members

const TMembroRelNF Membros[] = {
    {QStringLiteral("TBNF"), QString(), QString(), 84, CabecalhoNF},
    {QStringLiteral("TBNFGLN"), QStringLiteral("PRODUTO = '22450' "), QString(), 145,
     {CabecalhoGas1,
      QStringLiteral("   Quantidade Total     Quantidade GLGNn      Valor OP GLGNn       ICMS OP GLGNn     Quantidade "
                     "GLGNi      Valor OP GLGNi       ICMS OP GLGNi"),
      QStringLiteral("Origem Informação       BC ICMS-ST GLGNn       ICMS-ST GLGNn    BC ICMS-ST GLGNi        ICMS-ST "
                     "GLGNi")}},
    {QStringLiteral("TBNFGLPGLN"), QStringLiteral("PRODUTO IN ('22500', '22501') "), QStringLiteral(" GLP/GLN "), 145,
     {CabecalhoGas1,
      QStringLiteral("Produto                              Valor Partida      Quantidade Total    Origem"),
      QStringLiteral("Tipo              Quantidade              Valor OP            Valor Icms            BC ICMS ST "
                     "              ICMS ST")}},
};

// Todas falls through to the plain title. The suffix is appended in every case.
QString Titulo(TTipoNFRel tipo, const QString& sufixo)
{
    switch (tipo) {
    case TTipoNFRel::Entrada: return QStringLiteral("Nota Fiscal de Entrada") + sufixo;
    case TTipoNFRel::Saida: return QStringLiteral("Nota Fiscal de Saida") + sufixo;
    case TTipoNFRel::Todas: break;
    }
    return QStringLiteral("Nota Fiscal") + sufixo;
}

} // namespace

TDefRelTexto DefRelNF(TRegistroNF registro, const TFiltroRelNF& filtro)
{
    // The member is indexed by the enum value, so Membros must stay in TRegistroNF order.
    const TMembroRelNF& m = Membros[int(registro)];
    TDefRelTexto def;
    def.Titulo = Titulo(filtro.Tipo, m.SufixoTitulo);
    def.Regra = m.Regra;
    def.Cabecalho = m.Cabecalho;
    def.MensagemVazio = QStringLiteral("Nenhuma Nota Fiscal cadastrada.");

    QStringList condicoes;
    // The period and CNPJ filters are tested with StrVazia, while the product and UF filters are
    // tested with isEmpty.
    if (!StrVazia(filtro.MesAno)) {
        condicoes << QStringLiteral("MESANOAPU = :MESANOAPU");
        def.Valores.append({QStringLiteral("MESANOAPU"), filtro.MesAno});
    }
    // Set only for registers 41 and 42; it is literal SQL rather than a bound value.
    if (!m.CondicaoProduto.isEmpty())
        condicoes << m.CondicaoProduto;
    // Todas adds no CFOP condition.
    if (filtro.Tipo == TTipoNFRel::Entrada)
        condicoes << QStringLiteral("CAST(CFOP AS INTEGER) <= 4999");
    else if (filtro.Tipo == TTipoNFRel::Saida)
        condicoes << QStringLiteral("CAST(CFOP AS INTEGER) >= 5000");
    // Only register 40 applies the product filter. For registers 41 and 42, the fixed codes above
    // decide the product.
    if (registro == TRegistroNF::Reg40 && !filtro.Produto.isEmpty()) {
        condicoes << QStringLiteral("PRODUTO = :PRODUTO");
        def.Valores.append({QStringLiteral("PRODUTO"), filtro.Produto});
    }
    if (!StrVazia(filtro.CNPJ)) {
        // a text longer than the column selects nothing instead of failing
        condicoes << QStringLiteral("CNPJ = CAST(:CNPJ AS VARCHAR(255))");
        def.Valores.append({QStringLiteral("CNPJ"), filtro.CNPJ});
    }
    if (!filtro.UF.isEmpty()) {
        condicoes << QStringLiteral("UF = :UF");
        def.Valores.append({QStringLiteral("UF"), filtro.UF});
    }
    // Example: register 41 with a period set, type Saida and no other filters gives SELECT * FROM
    // TBNFGLN WHERE MESANOAPU = :MESANOAPU AND PRODUTO = '22450'  AND CAST(CFOP AS INTEGER) >=
    // 5000 ORDER BY NUMNF. The double space comes from the condition's own trailing space.
    def.Sql = QStringLiteral("SELECT * FROM ") + m.Tabela;
    if (!condicoes.isEmpty())
        def.Sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    def.Sql += QStringLiteral(" ORDER BY NUMNF");

    // Every TRegistroNF value has a case, so Linhas is always set.
    switch (registro) {
    case TRegistroNF::Reg40:
        def.Linhas = LinhasNF();
        break;
    case TRegistroNF::Reg41:
        def.Linhas = [](const TDataSet& r, QStringList& l) {
            // Register 41 prints Gas1, GLN2 and GLN3, one under each of its three header lines,
            // then a 145-character rule.
            l << MontaLinha(Gas1, r) << MontaLinha(GLN2, r) << MontaLinha(GLN3, r) << RegraRel(145);
        };
        break;
    case TRegistroNF::Reg42:
        def.Linhas = [](const TDataSet& r, QStringList& l) {
            // Register 42 prints Gas1, GLP2, then the three part lines GLP, GLGNn and GLGNi, which
            // all sit under the last header line, then the rule.
            l << MontaLinha(Gas1, r) << MontaLinha(GLP2, r) << MontaLinha(GLP3, r) << MontaLinha(GLP4, r)
              << MontaLinha(GLP5, r) << RegraRel(145);
        };
        break;
    }
    return def;
}
