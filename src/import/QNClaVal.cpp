/*
 * Checks import fields and writes the irregularity lines, and classifies monophasic fuel products
 * and splits their quantities. Every check ends in PrintErro, which formats one fixed-width line,
 * sends it to Imp's report and increments Imp.QtdIrregularidades; a check reports a fault and
 * returns, it does not stop the caller. Numbers pass through three steps: SoCaracteres filters the
 * characters, ConvertePto converts the text, and CabeNaColuna compares the value with the database
 * column size, caching each size in a static map. ExisteProduto prepares its query on first use
 * and remembers each answer. For fuels, the ANP class or the product group selects a division mode
 * and a share, and Divide reads that share for the date from TClaTab and splits the quantity into
 * parts A and B.
 */
#include "QNClaVal.h"

#include "QNCFOP.h"
#include "QNClaTab.h"
#include "QNImpVar.h"
#include "QNNumeric.h"
#include "QNReportBase.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>

TClaVal::TClaVal(TImpVar& imp) : Imp(imp) {}

TClaVal::~TClaVal() = default;

void TClaVal::PrintErro(const QString& spos, const QString& sconteudo, const QString& sirreg)
{
    QString linha = FormataValor(QStringLiteral("#########"), Imp.NumLinha);
    linha += QStringLiteral("   ");
    linha += Imp.TipoRegistro;
    linha += u' ';
    // The position and the content are cut and then padded so the columns line up: "5" prints as
    // "5 ", and "123" prints as "12".
    linha += spos.left(2).leftJustified(2);
    linha += QStringLiteral("  ");
    linha += sconteudo.left(20).leftJustified(20);
    linha += u' ';
    linha += sirreg;
    Imp.ReportImp->LinePrint(linha);
    ++Imp.QtdIrregularidades;
}

void TClaVal::Obrig(const QString& spos, const QString& valor, const QString& sirreg)
{
    // Whitespace-only text counts as missing; the message shows the value untrimmed.
    if (Trim(valor).isEmpty())
        PrintErro(spos, valor, sirreg);
}

void TClaVal::UF(const QString& spos, const QString& valor)
{
    if (!IsUF(valor))
        PrintErro(spos, valor, QStringLiteral("UF inválida ou requerida"));
}

bool TClaVal::SoCaracteres(const QString& valor, bool ponto, bool sinal)
{
    // The empty text passes. "-" is accepted anywhere, not only in front, so "1-2" passes the
    // filter; ConvertePto then decides whether it is a number.
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (ponto && u == u'.') || (sinal && u == u'-')))
            return false;
    }
    return true;
}

void TClaVal::Caracteres(const QString& spos, const QString& valor, bool ponto, bool sinal)
{
    if (!SoCaracteres(valor, ponto, sinal))
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
}

void TClaVal::Numerico(const QString& spos, const QString& valor) { Caracteres(spos, valor, false, false); }

void TClaVal::NumericoPto(const QString& spos, const QString& valor) { Caracteres(spos, valor, true, false); }

void TClaVal::NumericoSinalPto(const QString& spos, const QString& valor) { Caracteres(spos, valor, true, true); }

bool TClaVal::IsNumeroPto(const QString& valor) { return SoCaracteres(valor, true, false); }

bool TClaVal::IsNumeroSinalPto(const QString& valor) { return SoCaracteres(valor, true, true); }

void TClaVal::CHKIE(const QString& ie, const QString& uf, const QString& spos)
{
    if (!ValidaIE(Trim(ie), uf))
        PrintErro(spos, ie, QStringLiteral("IE ") + uf + QStringLiteral(" inválida"));
}

bool TClaVal::DataValida(const QString& sdt) const
{
    TDateTime d = 0;
    // eight digits: what the text below reads
    if (sdt.size() == 8 && FormatSettings.DateSeparator == u'/'
        && std::all_of(sdt.cbegin(), sdt.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // Year from characters 0 to 3, month from 4 and 5, day from 6 and 7; a day 30 in month 02
        // fails TryEncodeDate.
        auto numero = [&sdt](int de, int n) { return QStringView(sdt).sliced(de, n).toInt(); };
        return TryEncodeDate(numero(0, 4), numero(4, 2), numero(6, 2), d);
    }
    // Any other text, such as another length, a non-digit or another separator, is rebuilt as
    // DD/MM/YYYY from the same positions and parsed by the locale parser.
    return TryStrToDate(sdt.mid(6, 2) + u'/' + sdt.mid(4, 2) + u'/' + sdt.mid(0, 4), d);
}

bool TClaVal::ExisteProduto(const QString& produto)
{
    // The cache is keyed by the untrimmed text, so " 1" and "1" are looked up separately.
    const auto it = FProdutos.constFind(produto);
    if (it != FProdutos.constEnd())
        return *it;
    // The first lookup reads the PRODUTO column size and prepares the query once for the life of
    // this object.
    if (!FProduto) {
        TClaStru stru;
        stru.SetEstruTo(QStringLiteral("TBPRDPV"));
        for (const TRecStru& c : stru.Data())
            if (c.Nome == QLatin1String("PRODUTO"))
                FTamanhoProduto = c.Tamanho;
        FProduto = std::make_unique<TFBQuery>(Imp.Ambiente.BancoTab->GetConnection());
        FProduto->SetSQL(QStringLiteral("SELECT PRODUTO FROM TBPRDPV WHERE PRODUTO = :PRODUTO"));
        FProduto->Prepare();
    }
    // a code longer than the column is no stored code (nor a valid value to bind)
    bool existe = false;
    if (Trim(produto).size() <= FTamanhoProduto) {
        FProduto->ParamByName(QStringLiteral("PRODUTO")).SetAsString(Trim(produto));
        FProduto->Open();
        existe = !FProduto->IsEmpty();
        FProduto->Close();
    }
    // Both answers are cached, false included, so each distinct code reaches the database at most
    // once.
    FProdutos.insert(produto, existe);
    return existe;
}

bool TClaVal::ConvertePto(const QString& valor, double& numero)
{
    // Filtering first rejects forms the converter might accept, such as "1e5" or "1,5"; "-3.5"
    // passes the filter and converts.
    if (valor.isEmpty() || !SoCaracteres(valor, true, true))
        return false;
    return TryStrToFloat(valor, numero, u'.');
}

namespace {

// The number of a field whose characters were checked (numerico): an error
// line when they are not digits or it does not convert; false when empty.
bool LeValorPto(TClaVal& v, bool numerico, const QString& spos, const QString& valor, double& numero)
{
    // A bad character is reported even on an otherwise valid number.
    if (!numerico) {
        v.PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    // An empty field returns false without a message; the callers' Obrig reports it when it is
    // required.
    if (valor.isEmpty())
        return false;
    // Digits and points that are still no number, such as "1.2.3" or ".", are reported here.
    if (!TClaVal::ConvertePto(valor, numero)) {
        v.PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    return true;
}

} // namespace

bool TClaVal::ValorPto(const QString& spos, const QString& valor, double& numero)
{
    return LeValorPto(*this, IsNumeroPto(valor), spos, valor, numero);
}

bool TClaVal::ValorSinalPto(const QString& spos, const QString& valor, double& numero)
{
    return LeValorPto(*this, IsNumeroSinalPto(valor), spos, valor, numero);
}

bool TClaVal::CabeNaColuna(const QString& spos, const QString& valor, double numero, const char* tabela,
                           const char* coluna)
{
    struct TLimite {
        long double Escala = 0;  // 10^places; 0: no NUMERIC column of the name
        long double Limite = 0;  // 10^(places + digits before the point)
    };
    // by "TABLE.COLUMN", short enough to be built without allocating
    static std::unordered_map<std::string, TLimite> limites;
    // The key is "TABLE.COLUMN", for example "TBX.QTD".
    std::string chave(tabela);
    chave += '.';
    chave += coluna;
    auto it = limites.find(chave);
    // The structure is read once per key for the whole program, since the map is static. A name
    // with no NUMERIC column is cached with Escala 0 as well.
    if (it == limites.end()) {
        TLimite l;
        TClaStru stru;
        stru.SetEstruTo(QLatin1String(tabela));
        for (const TRecStru& c : stru.Data())
            if (c.Nome == QLatin1String(coluna) && c.Tipo == QLatin1String("N") && c.Tamanho > c.Decimal)
                l = {std::pow(10.0L, c.Decimal), std::pow(10.0L, c.Tamanho)};
        it = limites.emplace(chave, l).first;
    }
    const TLimite& l = it->second;
    // A column that is unknown or not NUMERIC accepts any value.
    if (l.Escala == 0)
        return true;
    // With Tamanho 15 and Decimal 3, 999999999999.9994 × 1000 rounds to 999999999999999 and fits,
    // while 1e12 × 1000 = 1e15 does not. NaN and infinity never fit. long double keeps the product
    // exact enough near the limit.
    if (std::isfinite(numero) && std::fabs(std::round(static_cast<long double>(numero) * l.Escala)) < l.Limite)
        return true;
    PrintErro(spos, valor, QStringLiteral("Valor excede o tamanho do campo"));
    return false;
}

QString TClaVal::TextoNumero(double numero)
{
    if (!std::isfinite(numero))
        return QStringLiteral("0");
    // 15 significant digits: 1234.5 gives "1234.5", but 0.00001 gives "1e-05" and goes through the
    // fixed branch.
    QString t = QString::number(numero, 'g', 15);
    if (t.contains(u'e')) {
        // no exponent: fixed decimals, trailing zeros dropped
        t = QString::number(numero, 'f', 15);
        if (t.contains(u'.')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u'.'))
                t.chop(1);
        }
    }
    // A tiny negative number such as -1e-20 becomes "-0." and then "-0" above; it is written as
    // "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

void TClaVal::MesAno(const QString& spos, const QString& valor, int anoMinimo, const QString& sMenor,
                     const QString& sInvalido)
{
    // A non-digit is reported here and again as sInvalido below, so such a value gets two lines.
    Numerico(spos, valor);
    if (valor.size() == 6 && SoCaracteres(valor, false, false)) {
        const int mes = valor.left(2).toInt();
        // For "129999", month 12 passes and year 9999 is reported as after the current year. The
        // year check and the month check are independent, so both can report.
        const int ano = valor.mid(2).toInt();
        if (ano < anoMinimo)
            PrintErro(spos, valor, sMenor);
        else if (ano > Imp.AnoAtual())
            PrintErro(spos, valor, QStringLiteral("Ano Inválido (maior que ano atual)"));
        if (mes < 1 || mes > 12)
            PrintErro(spos, valor, QStringLiteral("Mes Inválido (01 a 12)"));
    } else {
        PrintErro(spos, valor, sInvalido);
    }
}

void TClaVal::CNPJCPF(const QString& spos, const QString& valor, const QString& sTamanho)
{
    // The empty text is reported as a bad length, so callers with an optional document test for
    // emptiness first.
    if (valor.size() != 14 && valor.size() != 11)
        PrintErro(spos, valor, sTamanho);
    else if (valor.size() == 14 && !ValidaCNPJ(valor))
        PrintErro(spos, valor, QStringLiteral("CNPJ Inválido"));
    else if (valor.size() == 11 && !ValidaCPF(valor))
        PrintErro(spos, valor, QStringLiteral("CPF Inválido"));
}

bool TClaVal::ConteudoLista(const QString& spos, const QString& valor)
{
    for (const QChar c : valor) {
        // Only the first forbidden character is reported; the value gets one line at most.
        if (c == u'@' || c == u'|' || c == u'\r' || c == u'\n') {
            PrintErro(spos, valor, QStringLiteral("Conteúdo inválido."));
            return false;
        }
    }
    return true;
}

// The width 2 is a minimum: 5 gives "05" and 123 gives "123", which PrintErro then cuts to "12".
QString TClaVal::Pos(int posicao) { return QStringLiteral("%1").arg(posicao, 2, 10, QChar(u'0')); }

bool TClaVal::ForaDaTolerancia(double a, double b, double tolerancia)
{
    // The noise is 1e-12 of the larger magnitude, never less than 1e-12. With a = 1000, b =
    // 999.999 and tolerance 0.001, the binary difference slightly exceeds 0.001 but stays within
    // tolerance plus about 1e-9.
    const double ruido = 1e-12 * std::max({std::fabs(a), std::fabs(b), 1.0});
    return std::fabs(a - b) > tolerancia + ruido;
}

// ---------------------------------------------------------------- monophasic products

namespace {

// Classes of the register-45 products.
enum class TClasse45 {
    Nenhuma,
    DieselA,
    DieselOutros,  // marine and other diesel, no biodiesel
    B100,
    DieselB,
    GasolinaAComum,
    GasolinaAPremium,
    GasolinaAviacao,
    GasolinaCComum,
    GasolinaCPremium,
    EtanolAnidro,
};

TClasse45 Classe45(const QString& codigo)
{
    struct TDef {
        TClasse45 Classe;
        std::initializer_list<const char*> Codigos;
    };
    static const TDef classes[] = {
        {TClasse45::DieselA, {"420105001", "420102004", "420102005", "420101004", "420101005", "420107001"}},
        {TClasse45::DieselOutros, {"420201001", "420301002", "420201003"}},
        {TClasse45::B100, {"820101001"}},
        {TClasse45::DieselB,
         {"820101012", "820101013", "820101033", "820101034", "820101026", "820101027", "820101032", "820101003",
          "820101011"}},
        {TClasse45::GasolinaAComum, {"320101001"}},
        {TClasse45::GasolinaAPremium, {"320101002"}},
        {TClasse45::GasolinaAviacao, {"320201001"}},
        {TClasse45::GasolinaCComum,
         {"320102001", "320102002", "320103001", "320103003", "320301002", "320301001", "320103002"}},
        {TClasse45::GasolinaCPremium, {"320102003", "320102005"}},
        {TClasse45::EtanolAnidro, {"810102001", "810102004", "810102003"}},
    };
    // A linear search over the lists; the first match wins, and a code in none of them is Nenhuma.
    for (const TDef& d : classes)
        for (const char* c : d.Codigos)
            if (codigo == QLatin1String(c))
                return d.Classe;
    return TClasse45::Nenhuma;
}

bool NaTabela(const auto& tabela, const QString& codigo)
{
    // Only the first column of each row is compared, exactly.
    for (const auto& linha : tabela)
        if (codigo == QLatin1String(linha[0]))
            return true;
    return false;
}

// How a quantity splits: the fuel itself as part A with the biofuel it
// will take as part B, a blend divided by the share, or a plain part.
enum class TDivisao { Nenhuma, ComAdicao, Mistura, SoA, SoB };
enum class TParticipacao { Nenhuma, Biodiesel, EtanolComum, EtanolPremium };

void Divide(TDivisao divisao, TParticipacao participacao, TDateTime data, double q, double& a, double& b,
            TClaTab* tab)
{
    double s = 0;
    if (participacao != TParticipacao::Nenhuma) {
        // A null tab falls back to the program-wide ClaTab. The tables give percentages, which are
        // turned into a fraction below.
        TClaTab& t = tab ? *tab : *ClaTab;
        switch (participacao) {
        case TParticipacao::Biodiesel: s = t.GetPercBX(QStringLiteral("DSL"), data); break;
        case TParticipacao::EtanolComum: s = t.GetPercAEAC(QStringLiteral("GSL"), data); break;
        case TParticipacao::EtanolPremium: s = t.GetPercAEAC(QStringLiteral("GSP"), data); break;
        case TParticipacao::Nenhuma: break;
        }
        s /= 100;
    }
    switch (divisao) {
    case TDivisao::ComAdicao:
        // The quantity is all part A, and B is the biofuel it will take. With q = 1000 and a share
        // of 0.14, b = 140 / 0.86 ≈ 162.79, so B is 14 % of a + b.
        a = q;
        // a share of 100 % or more has no fuel to be blended into: no part B
        b = s < 1 ? q * s / (1 - s) : 0;
        break;
    case TDivisao::Mistura:
        // A blend is divided by the share: with q = 1000 and a share of 0.14, a = 860 and b = 140.
        a = q * (1 - s);
        b = q * s;
        break;
    case TDivisao::SoA:
        a = q;
        b = 0;
        break;
    case TDivisao::SoB:
        a = 0;
        b = q;
        break;
    case TDivisao::Nenhuma: break;
    }
}

} // namespace

bool TClaVal::IsProdReg45(const QString& aCodProd) { return NaTabela(ArrayOfProdutoReg45, aCodProd); }

bool TClaVal::IsProdReg47(const QString& aCodProd) { return NaTabela(ArrayOfProdutoReg47, aCodProd); }

void TClaVal::GetABPerc45(const QString& aCodProd, const QString& aCFOP, bool& bGetPerc, bool& bGetA, bool& bGetB)
{
    bGetPerc = bGetA = bGetB = false;
    // The CFOP is read only for the blend and biofuel classes; a non-numeric CFOP counts as no
    // entry.
    auto entrada = [&aCFOP] {
        bool ok = false;
        const int cfop = IsNumerico(aCFOP) ? aCFOP.toInt(&ok) : 0;
        return ok && IsCFOPEntrada(cfop);
    };
    switch (Classe45(aCodProd)) {
    case TClasse45::DieselA:
    case TClasse45::GasolinaAComum:
    case TClasse45::GasolinaAPremium:
        bGetA = bGetB = true;
        break;
    case TClasse45::DieselOutros:
    case TClasse45::GasolinaAviacao:
        bGetA = true;
        break;
    case TClasse45::B100:
    case TClasse45::EtanolAnidro:
        bGetB = true;
        bGetPerc = entrada();
        break;
    case TClasse45::DieselB:
    case TClasse45::GasolinaCComum:
    case TClasse45::GasolinaCPremium:
        bGetA = bGetB = true;
        bGetPerc = entrada();
        break;
    case TClasse45::Nenhuma: break;
    }
}

void TClaVal::CalcQtdAB45(const QString& aCodProd, TDateTime aDTEmissao, double aQtd, double& aQtdA, double& aQtdB,
                          TClaTab* tab)
{
    using D = TDivisao;
    using P = TParticipacao;
    D d = D::Nenhuma;
    P p = P::Nenhuma;
    switch (Classe45(aCodProd)) {
    case TClasse45::DieselA: d = D::ComAdicao, p = P::Biodiesel; break;
    case TClasse45::DieselOutros: d = D::SoA; break;
    case TClasse45::B100: d = D::SoB; break;
    case TClasse45::DieselB: d = D::Mistura, p = P::Biodiesel; break;
    case TClasse45::GasolinaAComum: d = D::ComAdicao, p = P::EtanolComum; break;
    case TClasse45::GasolinaAPremium: d = D::ComAdicao, p = P::EtanolPremium; break;
    case TClasse45::GasolinaAviacao: d = D::SoA; break;
    case TClasse45::GasolinaCComum: d = D::Mistura, p = P::EtanolComum; break;
    case TClasse45::GasolinaCPremium: d = D::Mistura, p = P::EtanolPremium; break;
    case TClasse45::EtanolAnidro: d = D::SoB; break;
    // An unknown code returns before Divide, so aQtdA and aQtdB keep whatever the caller put in
    // them.
    case TClasse45::Nenhuma: return;
    }
    Divide(d, p, aDTEmissao, aQtd, aQtdA, aQtdB, tab);
}

void TClaVal::CalcQtdABSigla(const QString& aCodProd, TDateTime aDTEmissao, double aQtd, double& aQtdA,
                             double& aQtdB, TClaTab* tab)
{
    using D = TDivisao;
    using P = TParticipacao;
    static const struct {
        const char* Grupo;
        D Divisao;
        P Participacao;
    } grupos[] = {
        {"DSL", D::ComAdicao, P::Biodiesel},     {"DSM", D::SoA, P::Nenhuma},
        {"BXD", D::Mistura, P::Biodiesel},       {"B00", D::SoB, P::Nenhuma},
        {"GSV", D::SoA, P::Nenhuma},             {"GSP", D::ComAdicao, P::EtanolPremium},
        {"GCP", D::Mistura, P::EtanolPremium},   {"AEA", D::SoB, P::Nenhuma},
        {"GSC", D::Mistura, P::EtanolComum},     {"GSL", D::ComAdicao, P::EtanolComum},
    };
    for (const auto& g : grupos) {
        // The group must match exactly. "DSL", "GSL" and "GSP" are also the keys Divide uses for
        // its share lookups. An unknown group leaves both outputs untouched.
        if (aCodProd == QLatin1String(g.Grupo)) {
            Divide(g.Divisao, g.Participacao, aDTEmissao, aQtd, aQtdA, aQtdB, tab);
            return;
        }
    }
}
