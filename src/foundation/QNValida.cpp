/*
 * Validates the check digits of CNPJ, CPF and state IE numbers. ValidaIE trims the IE and accepts
 * any text starting with "ISENT" in any ASCII case. Otherwise it looks up the exact two-letter
 * state code in RegrasIE and runs that state's rule; an unknown code answers false. Each rule
 * checks the length and any prefixes, pads with leading zeros where shorter numbers are allowed,
 * and reads digits by 1-based position through TLeitor to build weighted sums. The M functions
 * turn those sums into check digits, and TLeitor's sticky error flag makes the final Confere fail
 * after any bad read.
 */
#include "QNValida.h"

#include "QNSysUtils.h"

#include <initializer_list>

namespace {

// Reads a registration by 1-based positions. A position outside the text or a
// character other than 0-9 where a digit is read spoils the whole reading.
class TLeitor {
public:
    explicit TLeitor(const QString& texto) : FTexto(texto) {}

    // A bad position or character sets the flag and yields 0, so the calling sum still completes
    // and the error shows up later in Confere or Erro.
    int Digito(int pos)
    {
        if (pos < 1 || pos > FTexto.size()) {
            FErro = true;
            return 0;
        }
        // Positions are 1-based, so pos - 1 is the index into the text.
        const char16_t c = FTexto.at(pos - 1).unicode();
        if (c < u'0' || c > u'9') {
            FErro = true;
            return 0;
        }
        return c - u'0';
    }

    // Weighted sum of the positions from `inicio` on, one weight per position.
    int Soma(int inicio, std::initializer_list<int> pesos)
    {
        int soma = 0;
        int pos = inicio;
        for (const int peso : pesos)
            soma += Digito(pos++) * peso;
        return soma;
    }

    // The digit at `pos` equals `esperado` and nothing read so far was bad.
    bool Confere(int pos, int esperado)
    {
        // The digit is read before FErro is tested, so a bad character at pos itself also fails
        // the check.
        const int lido = Digito(pos);
        return !FErro && lido == esperado;
    }

    bool Erro() const { return FErro; }

private:
    QString FTexto;
    bool FErro = false;
};

// Example: a sum of 105 leaves 6 and gives 5, while a sum of 100 leaves 1 and gives 0.
int M11(int s)
{
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

int M11ES(int s)
{
    // Same as M11 except that remainder 1 gives 5 instead of 0.
    const int r = s % 11;
    if (r == 0)
        return 0;
    return r == 1 ? 5 : 11 - r;
}

int M11X10(int s)
{
    // Example: s = 23 gives 230 % 11 = 10, which becomes 0.
    const int r = (s * 10) % 11;
    return r == 10 ? 0 : r;
}

int M11V(int s)
{
    // Example: s = 22 gives 11, which becomes 1, and s = 23 gives 10, which becomes 0.
    const int v = 11 - s % 11;
    return v <= 9 ? v : v - 10;
}

int M11R(int s)
{
    // The remainder itself is the digit, with 10 written as 0; for example, 21 gives 0.
    const int r = s % 11;
    return r == 10 ? 0 : r;
}

int M10(int s)
{
    // Example: 37 gives 3, and 40 gives 0.
    const int r = s % 10;
    return r == 0 ? 0 : 10 - r;
}

int M9(int s) { return s % 9; }

QString Completa(const QString& t, int n)
{
    // Text already at or above n characters is returned unchanged, so over-long input fails later
    // on the length check instead.
    return t.size() >= n ? t : QString(n - t.size(), u'0') + t;
}

bool ComecaCom(const QString& t, std::initializer_list<const char16_t*> prefixos)
{
    for (const char16_t* p : prefixos)
        if (t.startsWith(QStringView(p)))
            return true;
    return false;
}

// 9 characters, the 9th the M11 digit of the first eight with weights 9..2.
bool RegraNoveDigitos(const QString& t)
{
    if (t.size() != 9)
        return false;
    TLeitor l(t);
    return l.Confere(9, M11(l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2})));
}

// Two M11 digits at 12 and 13 (AC and DF).
bool RegraAC(const QString& t)
{
    if (t.size() != 13)
        return false;
    TLeitor l(t);
    return l.Confere(12, M11(l.Soma(1, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})))
        && l.Confere(13, M11(l.Soma(1, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaAL(const QString& t)
{
    // A nine-digit number starting with "24" whose check digit uses M11X10 rather than M11.
    if (t.size() != 9 || !t.startsWith(u"24"))
        return false;
    TLeitor l(t);
    return l.Confere(9, M11X10(l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaAM(const QString& t)
{
    // Any text starting with "99" is accepted with no further check.
    if (t.startsWith(u"99"))
        return true;
    if (t.size() != 8 && t.size() != 9)
        return false;
    return RegraNoveDigitos(Completa(t, 9));
}

bool ValidaAP(const QString& t)
{
    if (t.size() != 9 || !t.startsWith(u"03"))
        return false;
    TLeitor l(t);
    // The first eight digits form a number whose range chooses the extra addend p and the digit d
    // used when the result is 11. Above 3019022, both stay 0.
    int n = 0;
    for (int pos = 1; pos <= 8; ++pos)
        n = n * 10 + l.Digito(pos);
    int p = 0, d = 0;
    if (n < 3017001) {
        p = 5;
        d = 0;
    } else if (n <= 3019022) {
        p = 9;
        d = 1;
    }
    const int s = p + l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2});
    int v = 11 - s % 11;
    if (v == 10)
        v = 0;
    else if (v == 11)
        v = d;
    return l.Confere(9, v);
}

// The second check digit comes first; the first is computed over the base
// followed by the computed second one.
bool ValidaBA(const QString& t)
{
    if (t.size() != 8 && t.size() != 9)
        return false;
    TLeitor l(t);
    const bool oito = t.size() == 8;
    // For eight characters the selector is the first digit, and for nine the second. The values 6,
    // 7 and 9 switch both check digits from M10 to M11.
    const int seletor = l.Digito(oito ? 1 : 2);
    const bool modulo11 = seletor == 6 || seletor == 7 || seletor == 9;
    const auto digito = [modulo11](int s) { return modulo11 ? M11(s) : M10(s); };
    if (oito) {
        const int dv2 = digito(l.Soma(1, {7, 6, 5, 4, 3, 2}));
        if (!l.Confere(8, dv2))
            return false;
        // In the eight-character form, position 8 is checked over digits 1-6, then position 7 over
        // digits 1-6 plus the computed second digit weighted 2.
        return l.Confere(7, digito(l.Soma(1, {8, 7, 6, 5, 4, 3}) + dv2 * 2));
    }
    const int dv2 = digito(l.Soma(1, {8, 7, 6, 5, 4, 3, 2}));
    if (!l.Confere(9, dv2))
        return false;
    return l.Confere(8, digito(l.Soma(1, {9, 8, 7, 6, 5, 4, 3}) + dv2 * 2));
}

bool ValidaCE(const QString& t)
{
    // Up to nine characters are padded with leading zeros and must then pass the common nine-digit
    // rule.
    return t.size() <= 9 && RegraNoveDigitos(Completa(t, 9));
}

bool ValidaDF(const QString& t)
{
    return ComecaCom(t, {u"07", u"08"}) && RegraAC(t);
}

bool ValidaES(const QString& t)
{
    if (t.size() != 9)
        return false;
    // The common nine-digit rule is tried first, and the two-digit M11ES form only when it fails.
    if (RegraNoveDigitos(t))
        return true;
    TLeitor l(t);
    return l.Confere(8, M11ES(l.Soma(1, {8, 7, 6, 5, 4, 3, 2})))
        && l.Confere(9, M11ES(l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaGO(const QString& t)
{
    if (t.size() != 9)
        return false;
    TLeitor l(t);
    const int r = l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int dv;
    if (r == 0) {
        dv = 0;
    } else if (r == 1) {
        int n = 0;
        for (int pos = 1; pos <= 8; ++pos)
            n = n * 10 + l.Digito(pos);
        // This applies only when the remainder is 1: the digit is 1 when the first eight digits
        // fall inside this range and 0 otherwise.
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    } else {
        dv = 11 - r;
    }
    return l.Confere(9, dv);
}

bool ValidaMA(const QString& t)
{
    return t.startsWith(u"12") && RegraNoveDigitos(t);
}

bool ValidaMG(const QString& t)
{
    // Numbers with the "PR" prefix carry no check digit: four to eight digits after the prefix,
    // each 0-9.
    if (t.startsWith(u"PR")) {
        const QString resto = t.mid(2);
        if (resto.size() < 4 || resto.size() > 8)
            return false;
        TLeitor l(resto);
        for (int pos = 1; pos <= resto.size(); ++pos)
            l.Digito(pos);
        return !l.Erro();
    }
    if (t.size() != 13)
        return false;
    // First digit: a "0" goes in after the third character; weights 1, 2, 1,
    // 2...; a product above 9 counts as the product minus 9.
    TLeitor base(t.left(3) + u'0' + t.mid(3, 8));
    int soma = 0;
    for (int pos = 1; pos <= 12; ++pos) {
        const int produto = base.Digito(pos) * (pos % 2 == 1 ? 1 : 2);
        soma += produto > 9 ? produto - 9 : produto;
    }
    if (base.Erro())
        return false;
    TLeitor l(t);
    return l.Confere(12, M10(soma))
        && l.Confere(13, M11(l.Soma(1, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaMS(const QString& t)
{
    return ComecaCom(t, {u"28", u"50"}) && RegraNoveDigitos(t);
}

bool ValidaMT(const QString& t)
{
    if (t.size() > 11)
        return false;
    TLeitor l(Completa(t, 11));
    // Up to 11 characters are padded to 11, and the check digit at position 11 covers the ten
    // before it.
    return l.Confere(11, M11(l.Soma(1, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaPA(const QString& t)
{
    return ComecaCom(t, {u"15", u"75", u"76", u"77", u"78", u"79"}) && RegraNoveDigitos(t);
}

bool ValidaPE(const QString& t)
{
    // The 14-character form is tried first. If its M11V digit fails, the length test below rejects
    // the number, so there is no fallback.
    if (t.size() == 14 && t.startsWith(u"18") && t.at(2) != u'0') {
        TLeitor l(t);
        if (l.Confere(14, M11V(l.Soma(1, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}))))
            return true;
    }
    if (t.size() > 9)
        return false;
    TLeitor l(Completa(t, 9));
    // Padded to nine characters, the number carries two M11 digits: position 8 covers digits 1-7
    // and position 9 covers digits 1-8.
    return l.Confere(8, M11(l.Soma(1, {8, 7, 6, 5, 4, 3, 2})))
        && l.Confere(9, M11(l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaPI(const QString& t)
{
    if (t.size() == 14) {
        TLeitor l(t);
        return l.Confere(13, M11(l.Soma(1, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})))
            && l.Confere(14, M11(l.Soma(1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    }
    return RegraNoveDigitos(t);
}

bool ValidaPR(const QString& t)
{
    if (t.size() != 10)
        return false;
    TLeitor l(t);
    return l.Confere(9, M11(l.Soma(1, {3, 2, 7, 6, 5, 4, 3, 2})))
        && l.Confere(10, M11(l.Soma(1, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

bool ValidaRJ(const QString& t)
{
    if (t.size() != 8)
        return false;
    TLeitor l(t);
    return l.Confere(8, M11(l.Soma(1, {2, 7, 6, 5, 4, 3, 2})));
}

bool ValidaRN(const QString& t)
{
    if (!t.startsWith(u"20"))
        return false;
    TLeitor l(t);
    if (t.size() == 9)
        return l.Confere(9, M11X10(l.Soma(1, {9, 8, 7, 6, 5, 4, 3, 2})));
    if (t.size() == 10)
        return l.Confere(10, M11X10(l.Soma(1, {10, 9, 8, 7, 6, 5, 4, 3, 2})));
    return false;
}

bool ValidaRO(const QString& t)
{
    TLeitor l(t);
    // In the nine-character form only positions 4-8 are weighted, so the first three characters
    // are never read.
    if (t.size() == 9)
        return l.Confere(9, M11V(l.Soma(4, {6, 5, 4, 3, 2})));
    if (t.size() == 14)
        return l.Confere(14, M11V(l.Soma(1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return false;
}

bool ValidaRR(const QString& t)
{
    if (t.size() != 9)
        return false;
    TLeitor l(t);
    // The check digit is the plain remainder mod 9 of ascending weights 1..8.
    return l.Confere(9, M9(l.Soma(1, {1, 2, 3, 4, 5, 6, 7, 8})));
}

bool ValidaRS(const QString& t)
{
    if (t.size() < 8 || t.size() > 10)
        return false;
    // Eight to ten characters are padded to ten, and the digit at position 10 covers positions
    // 1-9.
    TLeitor l(Completa(t, 10));
    return l.Confere(10, M11(l.Soma(1, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaSC(const QString& t)
{
    if (t.size() == 11) {
        TLeitor l(t);
        return l.Confere(11, M11(l.Soma(1, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    }
    return RegraNoveDigitos(t);
}

bool ValidaSE(const QString& t)
{
    if (t.size() == 10)
        return ComecaCom(t, {u"1", u"5", u"8", u"9"}) && RegraNoveDigitos(t.mid(1));
    return RegraNoveDigitos(t);
}

bool ValidaSP(const QString& t)
{
    // Numbers starting with "P" are 13 characters long; positions 2-9 are weighted and the digit
    // sits at position 10.
    if (t.startsWith(u'P')) {
        if (t.size() != 13)
            return false;
        TLeitor l(t);
        return l.Confere(10, M11R(l.Soma(2, {1, 3, 4, 5, 6, 7, 8, 10})));
    }
    if (t.size() != 12)
        return false;
    TLeitor l(t);
    if (!l.Confere(9, M11R(l.Soma(1, {1, 3, 4, 5, 6, 7, 8, 10}))))
        return false;
    // The second check covers all of positions 1-11, including the digit at position 9.
    return l.Confere(12, M11R(l.Soma(1, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ValidaTO(const QString& t)
{
    if (t.size() == 11) {
        // Positions 3-4 hold the type, which must be 01, 02, 03 or 99; they are left out of the
        // weighted sum.
        const QString tipo = t.mid(2, 2);
        if (tipo != u"01" && tipo != u"02" && tipo != u"03" && tipo != u"99")
            return false;
        TLeitor l(t);
        int soma = l.Digito(1) * 9 + l.Digito(2) * 8;
        soma += l.Soma(5, {7, 6, 5, 4, 3, 2});
        return l.Confere(11, M11(soma));
    }
    return RegraNoveDigitos(t);
}

using TRegraIE = bool (*)(const QString&);

struct TRegraUF {
    const char16_t* UF;
    TRegraIE Regra;
};

// Codes are upper-case and matched exactly by ValidaIE. AC and PB point directly at shared rules.
constexpr TRegraUF RegrasIE[] = {
    {u"AC", RegraAC},   {u"AL", ValidaAL}, {u"AM", ValidaAM}, {u"AP", ValidaAP},
    {u"BA", ValidaBA},  {u"CE", ValidaCE}, {u"DF", ValidaDF}, {u"ES", ValidaES},
    {u"GO", ValidaGO},  {u"MA", ValidaMA}, {u"MG", ValidaMG}, {u"MS", ValidaMS},
    {u"MT", ValidaMT},  {u"PA", ValidaPA}, {u"PB", RegraNoveDigitos},
    {u"PE", ValidaPE},  {u"PI", ValidaPI}, {u"PR", ValidaPR}, {u"RJ", ValidaRJ},
    {u"RN", ValidaRN},  {u"RO", ValidaRO}, {u"RR", ValidaRR}, {u"RS", ValidaRS},
    {u"SC", ValidaSC},  {u"SE", ValidaSE}, {u"SP", ValidaSP}, {u"TO", ValidaTO},
};

bool IsIsento(const QString& t)
{
    // Only the first five characters are compared, with a-z folded to upper case, so "ISENTO",
    // "isenta" and "Isento de IE" all pass.
    static constexpr char16_t isent[] = u"ISENT";
    if (t.size() < 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        char16_t c = t.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c != isent[i])
            return false;
    }
    return true;
}

}  // namespace

bool ValidaCNPJ(const QString& cnpj)
{
    QString chave;
    for (const QChar c : cnpj) {
        const char16_t u = c.unicode();
        // Digits and upper-case letters are kept and everything else is dropped, so
        // "12.345.678/0001-95" becomes 14 characters. Lower-case letters are dropped too.
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            chave += c;
    }
    if (chave.size() != 14)
        return false;
    // All 14 characters being the same, for example "00000000000000", is rejected, because such a
    // number would otherwise pass the check.
    if (chave.count(chave.at(0)) == 14)
        return false;

    // Each character counts as its code minus 48: a digit gives its own value and "A" gives 17.
    // Because dv is always 0-9, positions 13 and 14 must be digits to pass.
    const auto valor = [&chave](int pos) { return chave.at(pos - 1).unicode() - 48; };
    const auto dv = [](int s) {
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    static constexpr int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int s1 = 0;
    for (int i = 0; i < 12; ++i)
        s1 += valor(i + 1) * pesos1[i];
    int s2 = 0;
    for (int i = 0; i < 13; ++i)
        s2 += valor(i + 1) * pesos2[i];
    return valor(13) == dv(s1) && valor(14) == dv(s2);
}

bool ValidaCPF(const QString& cpf)
{
    const QString t = Trim(cpf);
    if (t.size() != 11)
        return false;
    TLeitor l(t);
    // Only digits 1-9 go through TLeitor; positions 10 and 11 are compared as characters below, so
    // a non-digit there simply fails.
    const int s1 = l.Soma(1, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    if (l.Erro())
        return false;
    const int dv1 = s1 % 11 < 2 ? 0 : 11 - s1 % 11;
    // The second sum reuses the first nine digits with weights 11..3 and adds the computed first
    // digit with weight 2.
    const int s2 = l.Soma(1, {11, 10, 9, 8, 7, 6, 5, 4, 3}) + 2 * dv1;
    const int dv2 = s2 % 11 < 2 ? 0 : 11 - s2 % 11;
    return t.at(9) == QChar(u'0' + dv1) && t.at(10) == QChar(u'0' + dv2);
}

bool ValidaIE(const QString& ie, const QString& uf)
{
    const QString t = Trim(ie);
    // The exemption check comes before the state lookup, so an exempt text passes even for an
    // unknown state.
    if (IsIsento(t))
        return true;
    for (const TRegraUF& r : RegrasIE)
        if (uf == QStringView(r.UF))
            return r.Regra(t);
    return false;
}
