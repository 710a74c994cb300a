#include "QNClaReg42.h"

#include "QNClaKey42.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNString.h"

#include <array>

namespace {

using T = TTabelaImp::TTipo;

// The values after the total quantity: position, text, FVT field and the
// text of a missing value.
struct TValor42 {
    int Pos;
    QString TClaReg42::*Texto;
    const char* Campo;
    const char* Requerido;
};

const TValor42 Valores[] = {
    {19, &TClaReg42::FsQtdP, "QTDP", "Quantidade GLP requerido"},
    {20, &TClaReg42::FsQtdn, "QTDN", "Quantidade GLGNn requerido"},
    {21, &TClaReg42::FsQtdI, "QTDI", "Quantidade GLGNi requerido"},
    {22, &TClaReg42::FsVlrPartida, "VLRPARTIDA", "Valor de Partida requerido"},
    {23, &TClaReg42::FsVlrOpeP, "VLROPEP", "Valor OP GLP"},
    {24, &TClaReg42::FsVlrIcmsP, "VLRICMSP", "Valor ICMS GLP"},
    {25, &TClaReg42::FsVlrOPeN, "VLROPEN", "Valor OP GLGNn"},
    {26, &TClaReg42::FsVlrIcmsN, "VLRICMSN", "Valor ICMS GLGNn"},
    {27, &TClaReg42::FsVlrOpeI, "VLROPEI", "Valor OP GLGNi"},
    {28, &TClaReg42::FsVlrIcmsI, "VLRICMSI", "Valor ICMS GLGNi"},
    // 29: TIPOINF
    {30, &TClaReg42::FsVlrVSSTP, "VLRBCSTP", " Valor BC ST GLP"},
    {31, &TClaReg42::FsVlrIcmsSTP, "VLRICMSSTP", "Valor ICMS ST GLP"},
    {32, &TClaReg42::FsVlrVSSTN, "VLRBCSTN", "Valor BC ST GLGNn"},
    {33, &TClaReg42::FsVlrIcmsSTN, "VLRICMSSTN", "Valor ICMS ST GLGNn"},
    {34, &TClaReg42::FsVlrVSSTI, "VLRBCSTI", "Valor BC ST GLGNi"},
    {35, &TClaReg42::FsVlrIcmsSTI, "VLRICMSSTI", "Valor ICMS ST GLGNi"},
};
constexpr int PosTipoInf = 29;
constexpr size_t IdxQtdP = 0, IdxQtdn = 1, IdxQtdI = 2;

} // namespace

TClaReg42::TClaReg42(TImpVar& imp) : TClaRegNota(imp, QStringLiteral("42"))
{
    CriaTabelaNota({{"PRODUTO", T::Texto, 5}, {"QTD", T::Numero},        {"QTDP", T::Numero},
                    {"QTDN", T::Numero},      {"QTDI", T::Numero},       {"VLRPARTIDA", T::Numero},
                    {"VLROPEP", T::Numero},   {"VLRICMSP", T::Numero},   {"VLROPEN", T::Numero},
                    {"VLRICMSN", T::Numero},  {"VLROPEI", T::Numero},    {"VLRICMSI", T::Numero},
                    {"VLRBCSTP", T::Numero},  {"VLRICMSSTP", T::Numero}, {"VLRBCSTN", T::Numero},
                    {"VLRICMSSTN", T::Numero}, {"VLRBCSTI", T::Numero},  {"VLRICMSSTI", T::Numero},
                    {"TIPOINF", T::Inteiro},  {"UFCONSUMO", T::Texto, 2}});
    FCpoProduto = FVT.FieldIndex(QStringLiteral("PRODUTO"));
    FCpoQtd = FVT.FieldIndex(QStringLiteral("QTD"));
    for (const TValor42& c : Valores)
        FCpoValores.push_back(FVT.FieldIndex(QLatin1String(c.Campo)));
    FCpoTipoInf = FVT.FieldIndex(QStringLiteral("TIPOINF"));
    FCpoUFConsumo = FVT.FieldIndex(QStringLiteral("UFCONSUMO"));
    Clear();
}

void TClaReg42::Clear()
{
    TClaRegNota::Clear();
    for (QString* s : {&FProduto, &FsQtd, &FsQtdP, &FsQtdn, &FsQtdI, &FsVlrPartida, &FsVlrOpeP, &FsVlrIcmsP, &FsVlrOPeN,
                       &FsVlrIcmsN, &FsVlrOpeI, &FsVlrIcmsI, &FTipoInf, &FsVlrVSSTP, &FsVlrIcmsSTP, &FsVlrVSSTN,
                       &FsVlrIcmsSTN, &FsVlrVSSTI, &FsVlrIcmsSTI, &FUFConsumo})
        s->clear();
}

void TClaReg42::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    const int n = QtdCampos();
    if (n != 35 && n != 36)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 35 e 36"));

    LeCamposNota();
    FProduto = Campo(17);
    FsQtd = Campo(18);
    for (const TValor42& c : Valores)
        this->*c.Texto = Campo(c.Pos);
    FTipoInf = Campo(PosTipoInf);
    FUFConsumo = Campo(36);

    const TCFOPNota cfop = ValidaCamposNota();

    v.Obrig(QStringLiteral("17"), FProduto, QStringLiteral(" Código do Produto requerido"));
    v.Numerico(QStringLiteral("17"), FProduto);
    const QString produto = Trim(FProduto);
    if (produto != QLatin1String("22500") && produto != QLatin1String("22501"))
        v.PrintErro(QStringLiteral("17"), FProduto, QStringLiteral("Produto Inválido."));

    bool numeros = true;
    auto valor = [&](int pos, const QString& texto, const char* requerido, double& numero) {
        const QString spos = TClaVal::Pos(pos);
        v.Obrig(spos, texto, QString::fromUtf8(requerido));
        numero = 0;
        const bool ok = v.ValorPto(spos, texto, numero);
        numeros = numeros && ok;
        return ok;
    };

    double qtd = 0;
    if (valor(18, FsQtd, "Quantidade total requerido", qtd) && qtd == 0)
        v.PrintErro(QStringLiteral("18"), FsQtd, QStringLiteral("Quantidade total requerido."));
    std::array<double, std::size(Valores)> numero {};
    size_t i = 0;
    for (; i < std::size(Valores) && Valores[i].Pos < PosTipoInf; ++i)
        valor(Valores[i].Pos, this->*Valores[i].Texto, Valores[i].Requerido, numero[i]);

    v.Numerico(QStringLiteral("29"), FTipoInf);
    if (FTipoInf != QLatin1String("0") && FTipoInf != QLatin1String("1"))
        v.PrintErro(QStringLiteral("29"), FTipoInf, QStringLiteral("Valores da BCST e ICMSST obtidos na NF."));
    bool tipoInfOk = false;
    const int tipoInf = IsNumerico(FTipoInf) ? FTipoInf.toInt(&tipoInfOk) : 0;

    for (; i < std::size(Valores); ++i)
        valor(Valores[i].Pos, this->*Valores[i].Texto, Valores[i].Requerido, numero[i]);

    if (FCFOP == QLatin1String("6667"))
        v.Obrig(QStringLiteral("36"), FUFConsumo, QStringLiteral("UF de consumo requerida"));

    const double qtdp = numero[IdxQtdP], qtdn = numero[IdxQtdn], qtdi = numero[IdxQtdI];
    if (qtdp <= 0 && qtdn <= 0 && qtdi <= 0)
        v.PrintErro(QStringLiteral("--"), FsQtdn,
                    QStringLiteral("Favor preencher uma quantidade de GLP ou GLGNn ou GLGNi."));
    if (SomaExcede(qtdp + qtdn + qtdi, qtd, 0.001))
        v.PrintErro(QStringLiteral("--"), FsQtd,
                    QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi."));

    if (!cfop.Inteiro || cfop.Armazenagem || !numeros || !tipoInfOk)
        return;
    NovaLinha();
    GravaCamposNota(AAAAMMDDToDate(FsDTEmissao));
    FVT.SetTexto(FCpoProduto, FProduto);
    FVT.SetNumero(FCpoQtd, qtd);
    for (size_t j = 0; j < std::size(Valores); ++j)
        FVT.SetNumero(FCpoValores[j], numero[j]);
    FVT.SetInteiro(FCpoTipoInf, tipoInf);
    FVT.SetTexto(FCpoUFConsumo, FUFConsumo);
    FVT.Post();
}

int TClaReg42::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO; PRODUTO");
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {33, "NUMNF"}, {41, "MODELO"}, {46, "SERIE"},
                   {51, "DTEMISSAO"}, {63, "IE"}, {79, "UF"}, {83, "PRODUTO"}};
    def.Regra = 96;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF  Produto");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg42::GravarBco()
{
    TClaKey42 chaves;
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBNFGLPGLN");
    def.Caption = QStringLiteral("Importando Registro Tipo 42 ...");
    def.Insere = Colunas("MESANOAPU CNPJ IE UF DTEMISSAO MODELO SERIE NUMNF CFOP UFCONSUMO TIPOFRETE CNPJFRETE "
                         "UFFRETE PLACA1 PLACA2 PLACA3 PRODUTO QTD QTDP QTDN QTDI VLRPARTIDA VLROPEP VLRICMSP "
                         "VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTP VLRICMSSTP VLRBCSTN VLRICMSSTN "
                         "VLRBCSTI VLRICMSSTI");
    def.Atualiza = Colunas("MESANOAPU CFOP TIPOFRETE CNPJFRETE UFFRETE PLACA1 PLACA2 PLACA3 QTD QTDP QTDN QTDI "
                           "VLRPARTIDA VLROPEP VLRICMSP VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTP "
                           "VLRICMSSTP VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI UFCONSUMO");
    return GravaNotas(chaves, def);
}
