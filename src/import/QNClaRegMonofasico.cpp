#include "QNClaRegMonofasico.h"

#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaKey45.h"
#include "QNClaVal.h"
#include "QNString.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"

#include <iterator>
#include <optional>
#include <vector>

namespace {

using T = TTabelaImp::TTipo;

// Width of DETALHE in the invoice tables.
constexpr int TamanhoDetalhe = 1024;

} // namespace

TClaRegMonofasico::TClaRegMonofasico(TImpVar& imp, const QString& tipo, const QString& tabela,
                                     std::initializer_list<TDefCampoImp> campos)
    : TClaReg(imp, tipo), FTabela(tabela)
{
    static const TDefCampoImp inicio[] = {
        {"MESANOAPU", T::Texto, 6},  {"CNPJ", T::Texto, 14},      {"IE", T::Texto, 14},
        {"UF", T::Texto, 2},         {"DTEMISSAO", T::Data},      {"MODELO", T::Texto, 2},
        {"SERIE", T::Texto, 3},      {"NUMNF", T::Texto, 9},      {"CFOP", T::Texto, 4},
        {"TIPOFRETE", T::Texto, 1},  {"CNPJFRETE", T::Texto, 14}, {"UFFRETE", T::Texto, 2},
        {"PLACA1", T::Texto, 7},     {"PLACA2", T::Texto, 7},     {"PLACA3", T::Texto, 7},
        {"PRODUTO", T::Texto, 9},    {"QTD", T::Numero}};
    static const TDefCampoImp fim[] = {
        {"INFICMS", T::Inteiro}, {"UFCONSUMO", T::Texto, 2}, {"DETALHE", T::Texto, TamanhoDetalhe}};
    auto adiciona = [this](const TDefCampoImp* de, const TDefCampoImp* ate) {
        for (const TDefCampoImp* c = de; c != ate; ++c)
            FVT.AddField(QString::fromLatin1(c->Nome), c->Tipo, c->Tamanho);
    };
    FVT.AddField(QStringLiteral("NUMLINHA"), T::Inteiro);
    adiciona(std::begin(inicio), std::end(inicio));
    adiciona(campos.begin(), campos.end());
    adiciona(std::begin(fim), std::end(fim));
    FVT.Open();
}

void TClaRegMonofasico::Clear()
{
    TClaReg::Clear();
    for (QString* s : {&FMesAnoApu, &FCNPJ, &FIE, &FUF, &FsDTEmissao, &FModelo, &FSerie, &FNumNF, &FCFOP, &FTipoFrete,
                       &FCNPJFrete, &FUFFrete, &FPlaca1, &FPlaca2, &FPlaca3, &FProduto, &FsQtd, &FUFConsumo, &FTexto})
        s->clear();
    FQtd = 0;
    FCfop = 0;
    FCfopInteiro = false;
}

void TClaRegMonofasico::LeNota()
{
    FMesAnoApu = Campo(2);
    FCNPJ = Campo(3);
    FIE = Campo(4);
    FUF = Campo(5);
    FsDTEmissao = Campo(6);
    FModelo = Campo(7);
    FSerie = Campo(8);
    FNumNF = Campo(9).rightJustified(9, u'0');
    FCFOP = Campo(10);
    FTipoFrete = Campo(11);
    FCNPJFrete = Campo(12);
    FUFFrete = Campo(13);
    FPlaca1 = Campo(14);
    FPlaca2 = Campo(15);
    FPlaca3 = Campo(16);
    FProduto = Campo(17);
    FsQtd = Campo(18);
    if (FsQtd.isEmpty())
        FsQtd = QStringLiteral("0");
    FUFConsumo.clear();
    FTexto.clear();
    FQtd = 0;
    FCfop = IsNumerico(FCFOP) ? FCFOP.toInt(&FCfopInteiro) : 0;
    if (!FCfopInteiro)
        FCfop = 0;
}

bool TClaRegMonofasico::Entrada() const { return FCfopInteiro && IsCFOPEntrada(FCfop); }

bool TClaRegMonofasico::DevolucaoEntrada() const { return FCfopInteiro && IsCFOPDevolucaoEntrada(FCfop); }

bool TClaRegMonofasico::Armazenagem() const { return FCfopInteiro && IsCFOPArmazenagem(FCfop); }

bool TClaRegMonofasico::Guarda(bool qtdOk) const
{
    return FCFOP.size() == 4 && FCfopInteiro && !Armazenagem() && qtdOk;
}

void TClaRegMonofasico::ValidaNota()
{
    TClaVal& v = Val();

    // Month of assessment.
    v.Obrig(QStringLiteral("02"), FMesAnoApu, QStringLiteral("Mes/Ano de Apuração"));
    v.MesAno(QStringLiteral("02"), FMesAnoApu, 2001, QStringLiteral("Ano Inválido (menor que 2001)"),
             QStringLiteral("Mes/Ano Inválido"));

    // Counterpart.
    v.Obrig(QStringLiteral("03"), FCNPJ, QStringLiteral("CNPJ/CPF requerido "));
    v.CNPJCPF(QStringLiteral("03"), FCNPJ, QStringLiteral("CNPJ/CPF Inválido"));
    v.Obrig(QStringLiteral("04"), FIE, QStringLiteral("IE requerida ou ISENTO"));
    v.CHKIE(FIE, FUF, QStringLiteral("04"));
    v.Obrig(QStringLiteral("05"), FUF, QStringLiteral("UF requerida"));
    v.UF(QStringLiteral("05"), FUF);

    // Invoice.
    if (!v.DataValida(FsDTEmissao))
        v.PrintErro(QStringLiteral("06"), FsDTEmissao, QStringLiteral("Data Inválida ou Requerida!"));
    v.Obrig(QStringLiteral("07"), FModelo, QStringLiteral("Modelo requerido"));
    v.Numerico(QStringLiteral("09"), FNumNF);

    v.Obrig(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP requerida"));
    if (!FCFOP.isEmpty() && FCFOP[0] != u'0' && !Imp.ExisteCFOP(FCFOP))
        v.PrintErro(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP inválido"));
    if (Armazenagem())
        v.PrintErro(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP de Armazenamento inválido"));

    // Freight and carrier.
    v.Obrig(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete"));
    bool freteValido = false;
    for (const auto& linha : ArrayOfTipoFrete)
        freteValido = freteValido || FTipoFrete == QLatin1String(linha[0]);
    if (!freteValido)
        v.PrintErro(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete inválido"));
    if (!FCNPJFrete.isEmpty())
        v.CNPJCPF(QStringLiteral("12"), FCNPJFrete, QStringLiteral("Tamanho CNPJ/CPF Inválido"));
    if (!FUFFrete.isEmpty() && !IsUF(FUFFrete))
        v.PrintErro(QStringLiteral("13"), FUFFrete, QStringLiteral("UF do frete Inválido"));
}

QList<TClaRegMonofasico::TOrigem> TClaRegMonofasico::LeOrigens(int inicio)
{
    TClaVal& v = Val();
    QList<TOrigem> itens;
    QStringList linhas;
    const int n = QtdCampos();
    for (int p = inicio; n >= p + 1; p += 3) {
        if (n < p + 2) {
            v.PrintErro(TClaVal::Pos(p + 2), QString(),
                        QStringLiteral("Campo Percentual da UF de Origem não encontrado."));
            break;
        }
        TOrigem o;
        o.Origem = Campo(p);
        o.UF = Campo(p + 1);
        o.Percentual = Campo(p + 2);
        v.Obrig(TClaVal::Pos(p), o.Origem, QStringLiteral("Campo Origem do Produto requerido"));
        v.Obrig(TClaVal::Pos(p + 1), o.UF, QStringLiteral("Campo UF de Origem do Produto requerido"));
        v.Obrig(TClaVal::Pos(p + 2), o.Percentual, QStringLiteral("Campo Percentual da UF de Origem requerido"));
        v.ConteudoLista(TClaVal::Pos(p), o.Origem);
        v.ConteudoLista(TClaVal::Pos(p + 1), o.UF);
        if (v.ConteudoLista(TClaVal::Pos(p + 2), o.Percentual) && !o.Percentual.isEmpty()) {
            QString texto = o.Percentual;
            texto.replace(u',', u'.');
            if (!TClaVal::ConvertePto(texto, o.Valor)) {
                o.Valor = 0;
                v.PrintErro(TClaVal::Pos(p + 2), o.Percentual, QStringLiteral("Conteúdo não numérico"));
            }
        }
        linhas << o.Origem + u'|' + o.UF + u'|' + o.Percentual;
        itens << o;
    }
    FTexto = linhas.join(QStringLiteral("\r\n"));
    const qsizetype tamanho = Trim(FTexto).size();
    if (tamanho > TamanhoDetalhe)
        v.PrintErro(TClaVal::Pos(inicio), QString::number(tamanho) + QStringLiteral(" caracteres"),
                    QStringLiteral("Lista de UF de Origem maior que %1 caracteres").arg(TamanhoDetalhe));
    return itens;
}

void TClaRegMonofasico::NovaLinhaNota(TDateTime dtemissao)
{
    NovaLinha();
    const QString* textos[] = {&FMesAnoApu, &FCNPJ,     &FIE,       &FUF,     nullptr,  &FModelo,
                               &FSerie,     &FNumNF,    &FCFOP,     &FTipoFrete, &FCNPJFrete, &FUFFrete,
                               &FPlaca1,    &FPlaca2,   &FPlaca3,   &FProduto};
    for (int i = 0; i < int(std::size(textos)); ++i)
        if (textos[i])
            FVT.SetTexto(i + 1, *textos[i]);
    FVT.SetData(Cpo("DTEMISSAO"), dtemissao);
    FVT.SetNumero(Cpo("QTD"), FQtd);
    FVT.SetTexto(Cpo("UFCONSUMO"), FUFConsumo);
    FVT.SetTexto(Cpo("DETALHE"), Trim(FTexto));
}

TFimGravacao TClaRegMonofasico::GravarBco()
{
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;
    TFBConexao* con = Banco().GetConnection();
    std::optional<TIndicesDesligados> indices;  // on again after everything below is gone
    const int cpoModelo = Cpo("MODELO"), cpoSerie = Cpo("SERIE"), cpoNumNF = Cpo("NUMNF"), cpoCNPJ = Cpo("CNPJ"),
              cpoDT = Cpo("DTEMISSAO"), cpoProduto = Cpo("PRODUTO");

    // Stored lines of the file's keys go first.
    {
        const std::unique_ptr<TClaKey45> chaves = CriaChaves();
        if (!chaves->LoadKeys(Banco(), TClaKey::PeriodosDe(FVT, cpoDT)))
            return TFimGravacao::Cancelado;
        TFBTransacao tra(con);
        TFBSQL apaga(con);
        apaga.SetTransaction(&tra);
        apaga.SetSQL(QStringLiteral("DELETE FROM ") + FTabela
                     + QStringLiteral(" WHERE MODELO = :MODELO AND SERIE = :SERIE AND NUMNF = :NUMNF AND "
                                      "CNPJ = :CNPJ AND DTEMISSAO = :DTEMISSAO AND PRODUTO = :PRODUTO"));
        tra.StartTransaction();
        TLoteGravacao lote(tra);
        if (chaves->Count() > 0) {
            apaga.Prepare();
            for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
                const TDateTime dt = FVT.Data(pos, cpoDT);
                if (chaves->Existe(Trim(FVT.AsString(pos, cpoModelo)), Trim(FVT.AsString(pos, cpoSerie)),
                                   Trim(FVT.AsString(pos, cpoNumNF)), Trim(FVT.AsString(pos, cpoCNPJ)), dt,
                                   Trim(FVT.AsString(pos, cpoProduto)))) {
                    apaga.ParamByName(QStringLiteral("MODELO")).SetAsString(FVT.AsString(pos, cpoModelo));
                    apaga.ParamByName(QStringLiteral("SERIE")).SetAsString(FVT.AsString(pos, cpoSerie));
                    apaga.ParamByName(QStringLiteral("NUMNF")).SetAsString(FVT.AsString(pos, cpoNumNF));
                    apaga.ParamByName(QStringLiteral("CNPJ")).SetAsString(FVT.AsString(pos, cpoCNPJ));
                    apaga.ParamByName(QStringLiteral("DTEMISSAO")).SetAsDate(QDateFromDateTime(dt));
                    apaga.ParamByName(QStringLiteral("PRODUTO")).SetAsString(FVT.AsString(pos, cpoProduto));
                    Executa(apaga);
                }
                lote.Conta();
            }
        }
        lote.Fim();
        apaga.UnPrepare();
    }

    indices.emplace(Banco(), FTabela);
    bool cancelado = false;
    {
        QStringList colunas, marcas;
        for (int campo = 1; campo < FVT.FieldCount(); ++campo) {
            colunas << FVT.Field(campo).Nome;
            marcas << u':' + FVT.Field(campo).Nome;
        }
        TFBTransacao tra(con);
        TFBSQL insere(con);
        insere.SetTransaction(&tra);
        insere.SetSQL(QStringLiteral("INSERT INTO ") + FTabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
                      + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')');
        insere.Prepare();
        std::vector<TParametro*> params;
        for (const QString& c : std::as_const(colunas))
            params.push_back(&insere.ParamByName(c));

        tra.StartTransaction();
        TLoteGravacao lote(tra);
        TClaGauge gauge(FVT.RecordCount(), QStringLiteral("Importando Registro Tipo ") + Tipo() + QStringLiteral(" ..."),
                        QString());
        for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
            gauge.Atualiza(1);
            if (Cancelou(gauge)) {
                cancelado = true;
                break;
            }
            for (size_t i = 0; i < params.size(); ++i) {
                const int campo = int(i) + 1;
                switch (FVT.Field(campo).Tipo) {
                case T::Texto: params[i]->SetAsString(FVT.AsString(pos, campo)); break;
                case T::Data: params[i]->SetAsDate(QDateFromDateTime(FVT.Data(pos, campo))); break;
                case T::Numero: params[i]->SetAsFloat(FVT.Numero(pos, campo)); break;
                case T::Inteiro: params[i]->SetAsInteger(FVT.Inteiro(pos, campo)); break;
                }
            }
            Executa(insere);
            lote.Conta();
        }
        lote.Fim();
        insere.UnPrepare();
    }
    indices->Religa();
    return cancelado ? TFimGravacao::Cancelado : TFimGravacao::Gravado;
}
