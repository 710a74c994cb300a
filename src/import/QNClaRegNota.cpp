/*
 * Reads, checks and stores the invoice header that the invoice records share, and runs gas invoice
 * lines through a table-driven layout. CriaTabelaNota must run first: it defines FVT with NUMLINHA
 * at index 0, the fifteen header fields at the indexes TCampoNota names, then the record's own
 * fields. Per line, LeCamposNota fills the F* strings, ValidaCamposNota reports faults through
 * Val() and GravaCamposNota copies the strings into the row NovaLinha started. PreparaNotaGas
 * caches the FVT indexes of a TDefNotaGas once so ValidaNotaGas can use them on every line, and
 * GravaNotas finally writes FVT, matching rows against the loaded key index.
 */
#include "QNClaRegNota.h"

#include "QNCFOP.h"
#include "QNClaKey.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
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
    // These are the same fifteen strings LeCamposNota fills, so a cleared record carries no header
    // text from the previous line.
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
    // Ties the table to the enum: fifteen entries and CpoProximo = 16, so adding a field to one
    // side only stops the build.
    static_assert(std::size(Nota) == CpoProximo - 1);
    // NUMLINHA goes in first so it takes index 0; this is why the enum starts at CpoMesAno = 1 and
    // the i-th entry of Nota lands at index i + 1.
    FVT.AddField(QStringLiteral("NUMLINHA"), T::Inteiro);
    for (const TDefCampoImp& c : Nota)
        FVT.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    // The record's own fields follow from index CpoProximo onward; PreparaNotaGas finds them by
    // name, not by index.
    for (const TDefCampoImp& c : campos)
        FVT.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    FVT.Open();
}

void TClaRegNota::LeCamposNota()
{
    QString* const campos[] = {&FMesAnoApu, &FCNPJ,      &FIE,      &FUF,     &FsDTEmissao,
                               &FModelo,    &FSerie,     &FNumNF,   &FCFOP,   &FTipoFrete,
                               &FCNPJFrete, &FUFFrete,   &FPlaca1,  &FPlaca2, &FPlaca3};
    for (int i = 0; i < int(std::size(campos)); ++i)
        Campo(i + 2, *campos[i]);
    // For example, "123" becomes "000000123"; a number of 9 or more characters is left as it is,
    // never cut.
    if (FNumNF.size() < 9)
        FNumNF = FNumNF.rightJustified(9, u'0');
}

TClaRegNota::TCFOPNota TClaRegNota::ValidaCamposNota()
{
    TClaVal& v = Val();

    ValidaInicioNota(FMesAnoApu, FCNPJ, FIE, FUF, FsDTEmissao, FModelo, FNumNF, FCFOP);
    TCFOPNota cfop;
    // toInt sets Inteiro, so a CFOP that is not numeric, or does not convert, leaves Inteiro false
    // and Codigo 0; ValidaNotaGas then keeps the line out of FVT.
    cfop.Codigo = IsNumerico(FCFOP) ? FCFOP.toInt(&cfop.Inteiro) : 0;
    // A storage CFOP is reported here and also blocks saving the line in ValidaNotaGas.
    cfop.Armazenagem = cfop.Inteiro && IsCFOPArmazenagem(cfop.Codigo);
    if (cfop.Armazenagem)
        v.PrintErro(QStringLiteral("10"), FCFOP, QStringLiteral("CFOP de Armazenamento inválido"));

    // Freight.
    v.Obrig(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete"));
    // "1" passes, and other texts pass only when they sort at or below "2" by UTF-16 code: "2"
    // passes, "3" is reported.
    if (FTipoFrete != QLatin1String("1") && FTipoFrete.compare(QLatin1String("2")) > 0)
        v.PrintErro(QStringLiteral("11"), FTipoFrete, QStringLiteral("Tipo do Frete inválido"));
    // The carrier's document is optional; when it is given, it is checked as a CNPJ or CPF by its
    // length, 14 or 11.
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

// Only a sum above the total counts. With total 100 and tolerance 0.001, a sum of 100.0005 passes,
// 100.002 exceeds, and any sum below 100 never exceeds.
bool TClaRegNota::SomaExcede(double soma, double total, double tolerancia)
{
    return soma > total && TClaVal::ForaDaTolerancia(soma, total, tolerancia);
}

void TClaRegNota::PreparaNotaGas(const TDefNotaGas& def, const char* tabela)
{
    // The layout is kept by pointer, so def must outlive every later ValidaNotaGas call. tabela
    // names the table whose NUMERIC column sizes CabeNaColuna checks.
    FTabelaGas = tabela;
    FGas = &def;
    auto indice = [this](const char* campo) { return FVT.FieldIndex(QLatin1String(campo)); };
    // -1 marks a layout without a product field; the save tests FCpoProduto >= 0 before writing
    // the product.
    FCpoProduto = def.PosProduto > 0 ? indice("PRODUTO") : -1;
    FCpoTotal = indice(def.Total.Campo);
    FCpoNumeros.clear();
    // FCpoNumeros runs parallel to def.Numeros: entry j is the FVT index of number j.
    for (const TNumeroGas& n : def.Numeros)
        FCpoNumeros << indice(n.Campo);
    FCpoTipoInf = indice("TIPOINF");
    FCpoUFConsumo = indice("UFCONSUMO");
}

void TClaRegNota::ValidaNotaGas()
{
    const TDefNotaGas& def = *FGas;
    TClaVal& v = Val();
    // Every line is counted, including one that is later kept out of FVT.
    ++FQtdReg;
    // A wrong field count is reported, but the checks go on and the line can still be saved.
    if (!def.QtdCampos.contains(QtdCampos()))
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QString::fromUtf8(def.TextoQtdCampos));

    LeCamposNota();
    const QString produto = def.PosProduto > 0 ? Campo(def.PosProduto) : QString();
    const QString tipoInfTexto = Campo(def.PosTipoInf);
    const QString ufConsumo = Campo(def.PosUFConsumo);
    const TCFOPNota cfop = ValidaCamposNota();

    if (def.PosProduto > 0) {
        const QString pos = TClaVal::Pos(def.PosProduto);
        v.Obrig(pos, produto, QStringLiteral(" Código do Produto requerido"));
        v.Numerico(pos, produto);
        if (!def.Produtos.contains(Trim(produto)))
            v.PrintErro(pos, produto, QStringLiteral("Produto Inválido."));
    }

    bool numeros = true;
    // Reports a missing value, reads it with "." as separator and checks it against its column. A
    // failure leaves the number at 0 and clears numeros, which keeps the whole line out of FVT.
    auto valor = [&](const TNumeroGas& n, double& numero) {
        const QString pos = TClaVal::Pos(n.Pos);
        const QString texto = Campo(n.Pos);
        v.Obrig(pos, texto, QString::fromUtf8(n.Requerido));
        numero = 0;
        const bool ok = v.ValorPto(pos, texto, numero) && v.CabeNaColuna(pos, texto, numero, FTabelaGas, n.Campo);
        numeros = numeros && ok;
        return ok;
    };

    double total = 0;
    // A zero total is reported only when the total parsed, so an empty total gets only the
    // "required" message.
    if (valor(def.Total, total) && total == 0)
        v.PrintErro(TClaVal::Pos(def.Total.Pos), Campo(def.Total.Pos), QString::fromUtf8(def.TotalZero));
    QList<double> numero(def.Numeros.size(), 0.0);
    qsizetype i = 0;
    // The numbers are read in two passes around TIPOINF so the messages come out in position
    // order; this relies on Numeros being sorted by position.
    for (; i < def.Numeros.size() && def.Numeros[i].Pos < def.PosTipoInf; ++i)
        valor(def.Numeros[i], numero[i]);

    const QString posTipoInf = TClaVal::Pos(def.PosTipoInf);
    v.Numerico(posTipoInf, tipoInfTexto);
    if (tipoInfTexto != QLatin1String("0") && tipoInfTexto != QLatin1String("1"))
        v.PrintErro(posTipoInf, tipoInfTexto, QStringLiteral("Valores da BCST e ICMSST obtidos na NF."));
    bool tipoInfOk = false;
    // tipoInfOk is false for a non-numeric TIPOINF and blocks the save; "2" converts and is saved
    // even though it was reported above.
    const int tipoInf = IsNumerico(tipoInfTexto) ? tipoInfTexto.toInt(&tipoInfOk) : 0;

    for (; i < def.Numeros.size(); ++i)
        valor(def.Numeros[i], numero[i]);

    if (FCFOP == QLatin1String("6667"))
        v.Obrig(TClaVal::Pos(def.PosUFConsumo), ufConsumo, QStringLiteral("UF de consumo requerida"));

    // The parts: QTDN is the text the messages show.
    double soma = 0;
    bool algumaParte = false;
    QString textoQtdn;
    // The first QtdPartes numbers are the parts of the total. textoQtdn stays empty when none of
    // them is QTDN.
    for (qsizetype j = 0; j < def.QtdPartes; ++j) {
        soma += numero[j];
        algumaParte = algumaParte || numero[j] > 0;
        if (qstrcmp(def.Numeros[j].Campo, "QTDN") == 0)
            textoQtdn = Campo(def.Numeros[j].Pos);
    }
    const QString posPartes = QString::fromLatin1(def.PosPartes);
    if (!algumaParte)
        v.PrintErro(posPartes, textoQtdn, QString::fromUtf8(def.TextoSemPartes));
    // For example, parts 60 and 40.5 against a total of 100 sum to 100.5 and are reported; the
    // line is still saved.
    if (SomaExcede(soma, total, 0.001))
        v.PrintErro(posPartes, Campo(def.Total.Pos),
                    QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi."));

    // Only these faults keep the line out: a non-numeric or storage CFOP, a number that failed or
    // did not fit, or a non-numeric TIPOINF. Every other fault is only reported.
    if (!cfop.Inteiro || cfop.Armazenagem || !numeros || !tipoInfOk)
        return;
    NovaLinha();
    GravaCamposNota(AAAAMMDDToDate(FsDTEmissao));
    if (FCpoProduto >= 0)
        FVT.SetTexto(FCpoProduto, produto);
    FVT.SetNumero(FCpoTotal, total);
    // Index j of FCpoNumeros matches index j of def.Numeros, as PreparaNotaGas built it.
    for (qsizetype j = 0; j < def.Numeros.size(); ++j)
        FVT.SetNumero(FCpoNumeros[j], numero[j]);
    FVT.SetInteiro(FCpoTipoInf, tipoInf);
    FVT.SetTexto(FCpoUFConsumo, ufConsumo);
    FVT.Post();
}

TFimGravacao TClaRegNota::GravaNotas(TClaKey& chaves, TDefAtualiza def)
{
    // An empty table writes nothing and counts as written, without loading keys.
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;
    // Only the keys of the periods that FVT's issue dates cover are loaded; a failed load cancels
    // the whole write.
    if (!chaves.LoadKeys(Banco(), TClaKey::PeriodosDe(FVT, CpoDT)))
        return TFimGravacao::Cancelado;
    // The update key also holds IE, UF and PRODUTO, but the existence test below uses only model,
    // series, number and CNPJ with the date.
    def.Chave = Colunas("MODELO SERIE NUMNF CNPJ IE UF PRODUTO DTEMISSAO");
    return GravaAtualizando(def, [&](int pos) {
        // With no keys loaded, every row counts as new.
        return chaves.Count() > 0
               && chaves.Existe({FVT.AsString(pos, CpoModelo), FVT.AsString(pos, CpoSerie), FVT.AsString(pos, CpoNumNF),
                                 FVT.AsString(pos, CpoCNPJ)},
                                FVT.Data(pos, CpoDT));
    });
}
