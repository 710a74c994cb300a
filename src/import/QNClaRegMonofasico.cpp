/*
 * Builds the FVT layout of a monophasic invoice record and fills its shared part. LeNota reads
 * positions 2 to 18 into the string fields and derives the numeric CFOP, and ValidaNota checks
 * them. LeOrigens reads the origin triples into FTexto, and NovaLinhaNota appends a row from these
 * fields before the subclass sets its own columns and posts. GravarBco inserts every column except
 * NUMLINHA through the key index the subclass supplies. LeNota must run before the CFOP tests and
 * Guarda, which read the CFOP it parsed.
 */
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
    // Field 0 is NUMLINHA, and the 17 columns of inicio take indices 1 to 17. The record's own
    // columns follow, then INFICMS, UFCONSUMO and DETALHE.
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
    // Padding only lengthens: "123" becomes "000000123", and a longer number is kept as read.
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
    // These are reset on each line so a line never carries the previous line's origin list,
    // consumption state or quantity.
    FUFConsumo.clear();
    FTexto.clear();
    FQtd = 0;
    // Only a text that passes IsNumerico is converted; a failed toInt sets FCfop back to 0.
    FCfop = IsNumerico(FCFOP) ? FCFOP.toInt(&FCfopInteiro) : 0;
    if (!FCfopInteiro)
        FCfop = 0;
}

bool TClaRegMonofasico::Entrada() const { return FCfopInteiro && IsCFOPEntrada(FCfop); }

bool TClaRegMonofasico::DevolucaoEntrada() const { return FCfopInteiro && IsCFOPDevolucaoEntrada(FCfop); }

bool TClaRegMonofasico::Armazenagem() const { return FCfopInteiro && IsCFOPArmazenagem(FCfop); }

bool TClaRegMonofasico::Guarda(bool qtdOk) const
{
    // For example, "510" fails on length, and a storage CFOP is refused even with a valid
    // quantity.
    return FCFOP.size() == 4 && FCfopInteiro && !Armazenagem() && qtdOk;
}

void TClaRegMonofasico::ValidaNota()
{
    TClaVal& v = Val();

    ValidaInicioNota(FMesAnoApu, FCNPJ, FIE, FUF, FsDTEmissao, FModelo, FNumNF, FCFOP);
    if (Armazenagem())
        v.PrintErro(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP de Armazenamento inválido"));

    // Freight and carrier.
    v.Obrig(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete"));
    bool freteValido = false;
    // The frete type is matched as exact text against the first entry of each row of
    // ArrayOfTipoFrete.
    for (const auto& linha : ArrayOfTipoFrete)
        freteValido = freteValido || FTipoFrete == QLatin1String(linha[0]);
    if (!freteValido)
        v.PrintErro(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete inválido"));
    // The carrier CNPJ/CPF and state are optional and are checked only when present.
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
    // A triple starts while its origin and state positions exist. With inicio 20 and 25 fields, it
    // reads 20-22 and 23-25. With 24 fields, the second triple has no percent, which is reported
    // at 25 and ends the list.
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
        // The percent is parsed only when the list check accepts it; a comma decimal such as
        // "12,5" reads as 12.5.
        if (v.ConteudoLista(TClaVal::Pos(p + 2), o.Percentual) && !o.Percentual.isEmpty()) {
            QString texto = o.Percentual;
            texto.replace(u',', u'.');
            if (!TClaVal::ConvertePto(texto, o.Valor)) {
                o.Valor = 0;
                v.PrintErro(TClaVal::Pos(p + 2), o.Percentual, QStringLiteral("Conteúdo não numérico"));
            }
        }
        // Every triple is kept and listed, even one with reported errors.
        linhas << o.Origem + u'|' + o.UF + u'|' + o.Percentual;
        itens << o;
    }
    FTexto = linhas.join(QStringLiteral("\r\n"));
    // The trimmed length is what gets checked, because NovaLinhaNota stores the trimmed text.
    const qsizetype tamanho = Trim(FTexto).size();
    if (tamanho > TamanhoDetalhe)
        v.PrintErro(TClaVal::Pos(inicio), QString::number(tamanho) + QStringLiteral(" caracteres"),
                    QStringLiteral("Lista de UF de Origem maior que %1 caracteres").arg(TamanhoDetalhe));
    return itens;
}

void TClaRegMonofasico::NovaLinhaNota(TDateTime dtemissao)
{
    NovaLinha();
    // The order matches FVT fields 1 to 16. The null entry stands at DTEMISSAO (field 5), which is
    // set as a date below.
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
    const std::unique_ptr<TClaKey45> chaves = CriaChaves();
    TDefGravacao def;
    def.Tabela = FTabela;
    def.Caption = QStringLiteral("Importando Registro Tipo ") + Tipo() + QStringLiteral(" ...");
    // The loop starts at 1 so NUMLINHA is not inserted; all the other columns, named as FVT names
    // them, are written.
    for (int campo = 1; campo < FVT.FieldCount(); ++campo)
        def.Insere << FVT.Field(campo).Nome;
    return GravaSubstituindo(*chaves, def);
}
