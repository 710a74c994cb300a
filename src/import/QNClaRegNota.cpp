#include "QNClaRegNota.h"

#include "QNCFOP.h"
#include "QNClaKey.h"
#include "QNClaVal.h"
#include "QNString.h"
#include "QNUtilQN.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using T = TTabelaImp::TTipo;

} // namespace

void TClaRegNota::Clear()
{
    TClaReg::Clear();
    for (QString* s : {&FMesAnoApu, &FCNPJ, &FIE, &FUF, &FsDTEmissao, &FModelo, &FSerie, &FNumNF, &FCFOP, &FTipoFrete,
                       &FCNPJFrete, &FUFFrete, &FPlaca1, &FPlaca2, &FPlaca3})
        s->clear();
}

void TClaRegNota::CriaTabelaNota(std::initializer_list<TDefCampoImp> campos)
{
    static const TDefCampoImp Nota[] = {
        {"MESANOAPU", T::Texto, 6},  {"CNPJ", T::Texto, 14},      {"IE", T::Texto, 14},     {"UF", T::Texto, 2},
        {"DTEMISSAO", T::Data},      {"MODELO", T::Texto, 2},     {"SERIE", T::Texto, 3},   {"NUMNF", T::Texto, 9},
        {"CFOP", T::Texto, 4},       {"TIPOFRETE", T::Texto, 1},  {"CNPJFRETE", T::Texto, 14},
        {"UFFRETE", T::Texto, 2},    {"PLACA1", T::Texto, 7},     {"PLACA2", T::Texto, 7},  {"PLACA3", T::Texto, 7}};
    static_assert(std::size(Nota) == CpoProximo - 1);
    FVT.AddField(QStringLiteral("NUMLINHA"), T::Inteiro);
    for (const TDefCampoImp& c : Nota)
        FVT.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    for (const TDefCampoImp& c : campos)
        FVT.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    FVT.Open();
}

void TClaRegNota::LeCamposNota()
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
}

TClaRegNota::TCFOPNota TClaRegNota::ValidaCamposNota()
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
    TCFOPNota cfop;
    cfop.Codigo = IsNumerico(FCFOP) ? FCFOP.toInt(&cfop.Inteiro) : 0;
    cfop.Armazenagem = cfop.Inteiro && IsCFOPArmazenagem(cfop.Codigo);
    if (cfop.Armazenagem)
        v.PrintErro(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP de Armazenamento inválido"));

    // Freight.
    v.Obrig(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete"));
    if (FTipoFrete != QLatin1String("1") && FTipoFrete.compare(QLatin1String("2")) > 0)
        v.PrintErro(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete inválido"));
    if (!FCNPJFrete.isEmpty())
        v.CNPJCPF(QStringLiteral("12"), FCNPJFrete, QStringLiteral("Tamanho CNPJ/CPF Inválido"));
    if (!FUFFrete.isEmpty() && !IsUF(FUFFrete))
        v.PrintErro(QStringLiteral("13"), FUFFrete, QStringLiteral("UF do frete Inválido"));
    return cfop;
}

void TClaRegNota::GravaCamposNota(TDateTime dtemissao)
{
    FVT.SetTexto(CpoMesAno, FMesAnoApu);
    FVT.SetTexto(CpoCNPJ, FCNPJ);
    FVT.SetTexto(CpoIE, FIE);
    FVT.SetTexto(CpoUF, FUF);
    FVT.SetData(CpoDT, dtemissao);
    FVT.SetTexto(CpoModelo, FModelo);
    FVT.SetTexto(CpoSerie, FSerie);
    FVT.SetTexto(CpoNumNF, FNumNF);
    FVT.SetTexto(CpoCFOP, FCFOP);
    FVT.SetTexto(CpoTipoFrete, FTipoFrete);
    FVT.SetTexto(CpoCNPJFrete, FCNPJFrete);
    FVT.SetTexto(CpoUFFrete, FUFFrete);
    FVT.SetTexto(CpoPlaca1, FPlaca1);
    FVT.SetTexto(CpoPlaca2, FPlaca2);
    FVT.SetTexto(CpoPlaca3, FPlaca3);
}

bool TClaRegNota::SomaExcede(double soma, double total, double tolerancia)
{
    return soma > total && TClaVal::ForaDaTolerancia(soma, total, tolerancia);
}

TFimGravacao TClaRegNota::GravaNotas(TClaKey& chaves, TDefAtualiza def)
{
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;
    if (!chaves.LoadKeys(Banco(), TClaKey::PeriodosDe(FVT, CpoDT)))
        return TFimGravacao::Cancelado;
    def.Chave = Colunas("MODELO SERIE NUMNF CNPJ IE UF PRODUTO DTEMISSAO");
    return GravaAtualizando(def, [&](int pos) {
        return chaves.Count() > 0
               && chaves.Existe({FVT.AsString(pos, CpoModelo), FVT.AsString(pos, CpoSerie), FVT.AsString(pos, CpoNumNF),
                                 FVT.AsString(pos, CpoCNPJ)},
                                FVT.Data(pos, CpoDT));
    });
}
