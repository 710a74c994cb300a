#include "QNClaReg41.h"

#include "QNClaKey41.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNString.h"

#include <array>

namespace {

using T = TTabelaImp::TTipo;

// The values after the total quantity: position, text, FVT field and the
// text of a missing value.
struct TValor41 {
    int Pos;
    QString TClaReg41::*Texto;
    const char* Campo;
    const char* Requerido;
};

const TValor41 Valores[] = {
    {18, &TClaReg41::FsQtdn, "QTDN", "Quantidade GLGNn"},
    {19, &TClaReg41::FsQtdi, "QTDI", "Quantidade GLGNi"},
    {20, &TClaReg41::FsVlrOpen, "VLROPEN", "Valor OP GLGNn"},
    {21, &TClaReg41::FsVlrIcmsn, "VLRICMSN", "Valor ICMS OP GLGNn"},
    {22, &TClaReg41::FsVlrOpei, "VLROPEI", "Valor OP GLGNi"},
    {23, &TClaReg41::FsVlrIcmsi, "VLRICMSI", "Valor ICMS OP GLGNi"},
    // 24: TIPOINF
    {25, &TClaReg41::FsVlrBCSTn, "VLRBCSTN", "Valor BC ICMS-ST GLGNn"},
    {26, &TClaReg41::FsVlrIcmsSTn, "VLRICMSSTN", "Valor BC ICMS-ST GLGNn"},
    {27, &TClaReg41::FsVlrBCSTi, "VLRBCSTI", "Valor BC ICMS-ST GLGNi"},
    {28, &TClaReg41::FsVlrIcmsSTi, "VLRICMSSTI", "Valor BC ICMS-ST GLGNi"},
};
constexpr int PosTipoInf = 24;
constexpr size_t IdxQtdn = 0, IdxQtdi = 1;

} // namespace

TClaReg41::TClaReg41(TImpVar& imp) : TClaRegNota(imp, QStringLiteral("41"))
{
    CriaTabelaNota({{"QTD", T::Numero},        {"QTDN", T::Numero},       {"VLROPEN", T::Numero},
                    {"VLRICMSN", T::Numero},   {"QTDI", T::Numero},       {"VLROPEI", T::Numero},
                    {"VLRICMSI", T::Numero},   {"VLRBCSTN", T::Numero},   {"VLRICMSSTN", T::Numero},
                    {"VLRBCSTI", T::Numero},   {"VLRICMSSTI", T::Numero}, {"TIPOINF", T::Inteiro},
                    {"UFCONSUMO", T::Texto, 2}});
    FCpoQtd = FVT.FieldIndex(QStringLiteral("QTD"));
    for (const TValor41& c : Valores)
        FCpoValores.push_back(FVT.FieldIndex(QLatin1String(c.Campo)));
    FCpoTipoInf = FVT.FieldIndex(QStringLiteral("TIPOINF"));
    FCpoUFConsumo = FVT.FieldIndex(QStringLiteral("UFCONSUMO"));
    Clear();
}

void TClaReg41::Clear()
{
    TClaRegNota::Clear();
    for (QString* s : {&FsQtd, &FsQtdn, &FsQtdi, &FsVlrOpen, &FsVlrIcmsn, &FsVlrOpei, &FsVlrIcmsi, &FTipoInf,
                       &FsVlrBCSTn, &FsVlrIcmsSTn, &FsVlrBCSTi, &FsVlrIcmsSTi, &FUFConsumo})
        s->clear();
}

void TClaReg41::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    if (QtdCampos() != 29)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 29"));

    LeCamposNota();
    FsQtd = Campo(17);
    for (const TValor41& c : Valores)
        this->*c.Texto = Campo(c.Pos);
    FTipoInf = Campo(PosTipoInf);
    FUFConsumo = Campo(29);

    const TCFOPNota cfop = ValidaCamposNota();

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
    if (valor(17, FsQtd, "Quantidade do Produto requerido", qtd) && qtd == 0)
        v.PrintErro(QStringLiteral("17"), FsQtd, QStringLiteral("Quantidade do Produto requerida."));
    std::array<double, std::size(Valores)> numero {};
    size_t i = 0;
    for (; i < std::size(Valores) && Valores[i].Pos < PosTipoInf; ++i)
        valor(Valores[i].Pos, this->*Valores[i].Texto, Valores[i].Requerido, numero[i]);

    v.Numerico(QStringLiteral("24"), FTipoInf);
    if (FTipoInf != QLatin1String("0") && FTipoInf != QLatin1String("1"))
        v.PrintErro(QStringLiteral("24"), FTipoInf, QStringLiteral("Valores da BCST e ICMSST obtidos na NF."));
    bool tipoInfOk = false;
    const int tipoInf = IsNumerico(FTipoInf) ? FTipoInf.toInt(&tipoInfOk) : 0;

    for (; i < std::size(Valores); ++i)
        valor(Valores[i].Pos, this->*Valores[i].Texto, Valores[i].Requerido, numero[i]);

    if (FCFOP == QLatin1String("6667"))
        v.Obrig(QStringLiteral("29"), FUFConsumo, QStringLiteral("UF de consumo requerida"));

    const double qtdn = numero[IdxQtdn], qtdi = numero[IdxQtdi];
    if (qtdn <= 0 && qtdi <= 0)
        v.PrintErro(QStringLiteral("17"), FsQtdn, QStringLiteral("Favor preencher uma quantidade de GLGNn ou GLGNi."));
    if (SomaExcede(qtdn + qtdi, qtd, 0.001))
        v.PrintErro(QStringLiteral("17"), FsQtd,
                    QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi."));

    if (!cfop.Inteiro || cfop.Armazenagem || !numeros || !tipoInfOk)
        return;
    NovaLinha();
    GravaCamposNota(AAAAMMDDToDate(FsDTEmissao));
    FVT.SetNumero(FCpoQtd, qtd);
    for (size_t j = 0; j < std::size(Valores); ++j)
        FVT.SetNumero(FCpoValores[j], numero[j]);
    FVT.SetInteiro(FCpoTipoInf, tipoInf);
    FVT.SetTexto(FCpoUFConsumo, FUFConsumo);
    FVT.Post();
}

int TClaReg41::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO");
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {33, "NUMNF"}, {41, "MODELO"},
                   {46, "SERIE"},   {51, "DTEMISSAO"}, {63, "IE"}, {79, "UF"}};
    def.Regra = 80;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg41::GravarBco()
{
    TClaKey41 chaves;
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBNFGLN");
    def.Caption = QStringLiteral("Importando Registro Tipo 41 ...");
    def.Insere = Colunas("MESANOAPU CNPJ IE UF DTEMISSAO MODELO SERIE NUMNF CFOP UFCONSUMO TIPOFRETE CNPJFRETE "
                         "UFFRETE PLACA1 PLACA2 PLACA3 PRODUTO QTD QTDN QTDI VLROPEN VLRICMSN VLROPEI VLRICMSI "
                         "TIPOINF VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI");
    def.Atualiza = Colunas("PRODUTO MESANOAPU CFOP TIPOFRETE CNPJFRETE UFFRETE PLACA1 PLACA2 PLACA3 QTD QTDN QTDI "
                           "VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI "
                           "UFCONSUMO");
    def.Fixos = {{QStringLiteral("PRODUTO"), QStringLiteral("22450")}};
    return GravaNotas(chaves, def);
}
