/*
 * Tests the CNPJ, CPF and state registration (IE) validators with tables of cases, then with
 * random text. Each table test passes every row to a validator and reports the failing input. The
 * state-rule table pairs valid registrations with invalid twins that differ in one check digit,
 * and adds length and prefix cases. A seeded random run then checks that no input throws, and that
 * blanks around the IE or CPF and punctuation around the CNPJ never change the answer.
 */
#include "QNValida.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// One validator input and whether it must be accepted.
struct CasoDoc {
    const char* texto;
    bool valido;
};

// A state code, a registration number and whether ValidaIE must accept the pair.
struct CasoIE {
    const char* uf;
    const char* ie;
    bool valido;
};

}  // namespace

TEST(ValidaCNPJ, NumericoEAlfanumerico)
{
    const CasoDoc casos[] = {
        {"12345678000195", true},
        {"12.345.678/0001-95", true},     // punctuation is dropped
        {" 12 345 678 0001 95 ", true},
        {"ABCDEFGH000195", true},         // letters count by character code - 48
        {"12ABC34501DE35", true},         // public example of the alphanumeric form
        {"12.ABC.345/01DE-35", true},
        {"12ABC34501DE36", false},
        {"abcdefgh000195", false},        // lower case dropped: 6 characters left
        {"00000000000000", false},        // all equal, although the digits compute to 0
        {"AAAAAAAAAAAAAA", false},
        {"12345678000196", false},
        {"12345678000159", false},
        {"1234567800019", false},
        {"123456780001950", false},
        {"12ABC34501DE3A", false},        // a letter never matches a check digit
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaCNPJ(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(ValidaCPF, DigitosEComprimento)
{
    const CasoDoc casos[] = {
        {"12345678909", true},
        {"  12345678909\t", true},   // trimmed first
        {"11111111111", true},       // equal digits pass when the check digits are right
        {"00000000000", true},
        {"12345678908", false},
        {"12345678919", false},
        {"1234567890A", false},
        {"A2345678909", false},
        {"1234567890", false},
        {"123456789090", false},
        {"123.456.789-09", false},   // punctuation is not dropped here
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaCPF(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(ValidaIE, IsentoParaQualquerUF)
{
    // Exemption words pass for any state argument, even an unknown, empty or lower-case one.
    for (const char* uf : {"SP", "EX", "XX", "", "sp"}) {
        EXPECT_TRUE(ValidaIE(QStringLiteral("  isento "), QString::fromUtf8(uf))) << uf;
        EXPECT_TRUE(ValidaIE(QStringLiteral("ISENTO"), QString::fromUtf8(uf))) << uf;
        EXPECT_TRUE(ValidaIE(QStringLiteral("Isenta"), QString::fromUtf8(uf))) << uf;
        // The test is case-insensitive and checks the trimmed text for the prefix "ISENT", so
        // "Isenta" passes while "ISEN" and a split word fail.
        EXPECT_TRUE(ValidaIE(QStringLiteral("ISENT"), QString::fromUtf8(uf))) << uf;
        EXPECT_FALSE(ValidaIE(QStringLiteral("ISEN"), QString::fromUtf8(uf))) << uf;
        EXPECT_FALSE(ValidaIE(QStringLiteral("I SENTO"), QString::fromUtf8(uf))) << uf;
    }
}

TEST(ValidaIE, UFForaDosVinteESeteEstados)
{
    // The state must be one of the 27 upper-case codes exactly as given: it is not trimmed and not
    // upper-cased, while the IE is trimmed.
    EXPECT_FALSE(ValidaIE(QStringLiteral("123"), QStringLiteral("XX")));
    EXPECT_FALSE(ValidaIE(QStringLiteral("110042490114"), QStringLiteral("EX")));
    EXPECT_FALSE(ValidaIE(QStringLiteral("110042490114"), QStringLiteral("sp")));   // case counts
    EXPECT_FALSE(ValidaIE(QStringLiteral("110042490114"), QStringLiteral(" SP")));  // not trimmed
    EXPECT_TRUE(ValidaIE(QStringLiteral(" 110042490114 "), QStringLiteral("SP")));
}

// Rule examples, registrations computed from each state's rule with one
// check digit changed for the invalid twin, and public test vectors of two
// open-source validators (digits only, their punctuation removed):
//   [G] gammasoft/ie, testes/testes.js (BSD licence)
//   [P] matheuscas/pyIE, st_reg/tests/test_states.py (MIT licence)
TEST(ValidaIE, RegrasDosEstados)
{
    const CasoIE casos[] = {
        // AC
        {"AC", "0123456789001", true},
        {"AC", "0172943648320", true},   {"AC", "0172943648321", false},
        {"AC", "0100482300112", true},   {"AC", "0101038200168", true},   // [G]
        {"AC", "0101491800287", true},   {"AC", "0102277000125", true},   // [G]
        {"AC", "0172030964575", true},   {"AC", "0172030964577", false},  // [P]
        {"AC", "0172030", false},        {"AC", "01720309645755", false}, // [P]
        // AL
        {"AL", "241234565", true},
        {"AL", "247568937", true},       {"AL", "247568930", false},
        {"AL", "241056683", true},                                        // [G]
        {"AL", "240071779", false},      {"AL", "172030964", false},      // [P]
        {"AL", "1720309645", false},                                      // [P]
        // AM
        {"AM", "044858132", true},       {"AM", "044858130", false},
        {"AM", "44858132", true},        // eight characters, zero-filled
        {"AM", "041458710", true},       {"AM", "042209374", true},       // [G]
        {"AM", "044001878", true},       {"AM", "050010476", true},       // [G]
        {"AM", "042254809", true},       {"AM", "100000010", true},       // [G] [P]
        {"AM", "0442542", false},        {"AM", "0444858132", false},
        // AP
        {"AP", "030170007", true},       // N = 3017000: p = 5
        {"AP", "030170011", true},       // N = 3017001: p = 9
        {"AP", "030170071", true},       // v = 11 gives d = 1
        {"AP", "030172839", true},       {"AP", "030172830", false},
        {"AP", "030186058", true},       {"AP", "030186050", false},
        {"AP", "030567122", true},       {"AP", "030567120", false},      // N above 3019022
        {"AP", "030123459", true},       {"AP", "030123456", false},      // [P]
        {"AP", "172030964", false},      {"AP", "0172030", false},        // [P]
        // BA
        {"BA", "12345663", true},        {"BA", "61234557", true},
        {"BA", "123456748", true},       {"BA", "163456793", true},
        {"BA", "25933756", true},        {"BA", "25933750", false},
        {"BA", "74695571", true},        {"BA", "74695570", false},
        {"BA", "057922122", true},       {"BA", "057922120", false},
        {"BA", "198065087", true},       {"BA", "198065080", false},
        {"BA", "12345673", false},       // second digit right, first wrong
        {"BA", "66607504", true},        {"BA", "09392197", true},        // [G]
        {"BA", "74694200", true},        {"BA", "162345651", true},       // [P]
        {"BA", "12345665", false},       {"BA", "61234559", false},       // [P]
        {"BA", "123456749", false},      {"BA", "162345652", false},      // [P]
        {"BA", "0172030", false},        {"BA", "0030964575", false},     // [P]
        // CE
        {"CE", "123456789", true},
        {"CE", "065842391", true},       {"CE", "065842390", false},
        {"CE", "060000015", true},       {"CE", "066875269", true},       // [G]
        {"CE", "069904065", true},       {"CE", "063067633", true},       // [G]
        {"CE", "60000015", true},        // zero-filled to nine
        {"CE", "060000014", false},      {"CE", "1720309645", false},     // [P]
        // DF
        {"DF", "0712345678980", true},   {"DF", "0912345678980", false},
        {"DF", "0716122054432", true},   {"DF", "0716122054430", false},
        {"DF", "0872576795249", true},   {"DF", "0872576795240", false},
        {"DF", "0740132100103", true},   {"DF", "0745770500212", true},   // [G]
        {"DF", "0731778300131", true},                                    // [G]
        {"DF", "0716109443382", true},   {"DF", "0716109443381", false},  // [P]
        {"DF", "063000100195", false},   {"DF", "07161094433822", false}, // [P]
        // ES
        {"ES", "123454455", true},       // only by the alternative rule
        {"ES", "080115624", true},       {"ES", "080115620", false},
        {"ES", "999999990", true},       {"ES", "999999991", false},      // [P]
        {"ES", "0172030", false},                                         // [P]
        // GO
        {"GO", "101031051", true},       {"GO", "101031050", false},      // remainder 1 inside the range
        {"GO", "101200030", true},                                        // remainder 1 outside it
        {"GO", "158106040", true},       {"GO", "158106041", false},
        {"GO", "103010068", true},       {"GO", "100549365", true},       // [G]
        {"GO", "104787910", true},       {"GO", "105143367", true},       // [G]
        {"GO", "113636920", true},       {"GO", "101199961", true},       // [P]
        {"GO", "110010000", true},       {"GO", "113636921", false},      // [P]
        {"GO", "10119996", false},       {"GO", "1011999611", false},     // [P]
        // MA
        {"MA", "123158923", true},       {"MA", "123158920", false},
        {"MA", "120000385", true},       {"MA", "122409892", true},       // [G]
        {"MA", "121043762", true},                                        // [G]
        {"MA", "120000387", false},      {"MA", "172030964", false},      // [P]
        {"MA", "1220309645", false},                                      // [P]
        // MG
        {"MG", "1234567890179", true},   {"MG", "PR1234", true},
        {"MG", "PR12345678", true},      {"MG", "PR123", false},
        {"MG", "PR123456789", false},    {"MG", "PR12A4", false},
        {"MG", "0639916194652", true},   {"MG", "0639916194650", false},
        {"MG", "0639916194662", false},  // first check digit wrong
        {"MG", "0018192630048", true},   {"MG", "7042464220176", true},   // [G]
        {"MG", "0013549440006", true},   {"MG", "4801796120060", true},   // [G]
        {"MG", "123111789", false},
        // MS
        {"MS", "508230810", true},       {"MS", "508230811", false},
        {"MS", "282757961", true},       {"MS", "283304626", true},       // [G]
        {"MS", "280000006", true},       {"MS", "280000008", false},      // [P]
        {"MS", "172030964", false},                                       // [P]
        // MT
        {"MT", "12345678900", true},
        {"MT", "00368967921", true},     {"MT", "00368967920", false},
        {"MT", "00130000019", true},     {"MT", "132233738", true},       // [G]
        {"MT", "131844474", true},       {"MT", "133841120", true},       // [G]
        {"MT", "95192196672", false},    {"MT", "0013000001", false},     // [P]
        {"MT", "101199961110", false},
        // PA
        {"PA", "753844958", true},       {"PA", "753844950", false},
        {"PA", "159999995", true},       {"PA", "159999990", false},      // [P]
        {"PA", "172030964", false},      {"PA", "1520309645", false},     // [P]
        {"PA", "743844958", false},      // prefix 74 is not accepted
        // PB
        {"PB", "167166450", true},       {"PB", "167166451", false},
        {"PB", "060000015", true},       {"PB", "060000014", false},      // [P]
        {"PB", "06000001", false},       {"PB", "0600000151", false},     // [P]
        // PE
        {"PE", "18123456789011", true},  {"PE", "123456797", true},
        {"PE", "18188335367943", true},  {"PE", "18188335367940", false},
        {"PE", "18088335367943", false}, // third character "0": first form refused
        {"PE", "027547973", true},       {"PE", "027547970", false},
        {"PE", "019231024", true},       {"PE", "032141840", true},       // [G]
        {"PE", "046081437", true},       {"PE", "37333941", true},        // [G], zero-filled
        {"PE", "032141830", false},      {"PE", "1520309645", false},     // [P]
        // PI
        {"PI", "12345678901230", true},
        {"PI", "19804267587586", true},  {"PI", "19804267587580", false},
        {"PI", "192188437", true},       {"PI", "192188430", false},
        {"PI", "012345679", true},       {"PI", "193016567", true},       // [G]
        {"PI", "190002522", true},                                        // [G]
        {"PI", "012345670", false},      {"PI", "1572030", false},        // [P]
        // PR
        {"PR", "1234567850", true},      {"PR", "1234567857", false},     // [P]
        {"PR", "9027759006", true},      {"PR", "9027759000", false},
        {"PR", "9057541811", true},                                       // [G]
        {"PR", "15203096458", false},    {"PR", "1572030", false},        // [P]
        // RJ
        {"RJ", "12345674", true},
        {"RJ", "82160418", true},        {"RJ", "82160410", false},
        {"RJ", "78368870", true},        {"RJ", "10008689", true},        // [G]
        {"RJ", "10022002", true},        {"RJ", "10022001", false},       // [P]
        {"RJ", "15203096458", false},                                     // [P]
        // RN
        {"RN", "201234564", true},       {"RN", "2012345670", true},
        {"RN", "201773880", true},       {"RN", "201773881", false},
        {"RN", "2035847494", true},      {"RN", "2035847490", false},
        {"RN", "200400401", true},       {"RN", "200400405", false},      // [P]
        {"RN", "207030", false},         {"RN", "20172030964577", false}, // [P]
        {"RN", "211234564", false},      // prefix 20 required
        // RO
        {"RO", "123456781", true},       {"RO", "ABC456781", true},       // positions 1 to 3 not read
        {"RO", "12345678901231", true},
        {"RO", "101038733", true},       {"RO", "101038730", false},
        {"RO", "00004545029883", true},  {"RO", "00004545029880", false},
        {"RO", "101625213", true},       {"RO", "00000000625213", true},  // [G]
        {"RO", "1234567", false},
        // RR
        {"RR", "241234568", true},
        {"RR", "244552052", true},       {"RR", "244552050", false},
        {"RR", "240061536", true},       {"RR", "240013406", false},      // [P]
        {"RR", "247030", false},         {"RR", "24172030964577", false}, // [P]
        // RS
        {"RS", "1234567897", true},      {"RS", "1234567", false},
        {"RS", "0909553203", true},      {"RS", "0909553200", false},
        {"RS", "909553203", true},       // nine characters, zero-filled
        {"RS", "0240440013", true},      {"RS", "1000270545", true},      // [G]
        {"RS", "4490000757", true},      {"RS", "0963156659", true},      // [G]
        {"RS", "2243658792", true},      {"RS", "2243658791", false},     // [P]
        {"RS", "24172030964577", false},                                  // [P]
        // SC
        {"SC", "123456789", true},       {"SC", "12345678900", true},
        {"SC", "254780210", true},       {"SC", "254780211", false},
        {"SC", "25746063224", true},     {"SC", "25746063220", false},
        {"SC", "251040852", true},       {"SC", "251040858", false},      // [P]
        {"SC", "247030", false},                                          // [P]
        // SE
        {"SE", "5123456789", true},      {"SE", "2123456789", false},
        {"SE", "275075630", true},       {"SE", "275075631", false},
        {"SE", "9159750989", true},      {"SE", "9159750980", false},
        {"SE", "271234563", true},       {"SE", "271234566", false},      // [P]
        {"SE", "247030", false},                                          // [P]
        // SP
        {"SP", "110042490000", true},    {"SP", "P123456785000", true},
        {"SP", "P123456785XYZ", true},   // positions 11 to 13 not read
        {"SP", "167321867606", true},    {"SP", "167321867600", false},
        {"SP", "167321877606", false},   // first check digit wrong
        {"SP", "P077307810000", true},   {"SP", "P077307811000", false},
        {"SP", "114814878119", true},    {"SP", "635391508115", true},    // [G]
        {"SP", "513055578114", true},    {"SP", "P011004243002", true},   // [G]
        {"SP", "110042490114", true},    {"SP", "110042490115", false},   // [P]
        {"SP", "P011004248003", false},  {"SP", "U172030964897", false},  // [P]
        {"SP", "p011004243002", false},  // the prefix compares exactly
        {"SP", "P01100424300", false},
        // TO
        {"TO", "29011234569", true},     {"TO", "29041234569", false},
        {"TO", "29014158510", true},     {"TO", "29014158511", false},
        {"TO", "295799749", true},       {"TO", "295799740", false},
        {"TO", "29010227836", true},     {"TO", "29010227833", false},    // [P]
        {"TO", "06087879999", false},    {"TO", "247030", false},         // [P]
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaIE(QString::fromUtf8(c.ie), QString::fromUtf8(c.uf)), c.valido)
            << c.uf << " " << c.ie;
}

// Kept on purpose: an empty IE passes where the rule fills with zeros, and any
// AM text beginning with 99 passes without a check.
TEST(ValidaIE, CasosTolerantes)
{
    // For CE, MT and PE, empty text is filled with zeros and passes. For the states listed next,
    // empty text is refused.
    for (const char* uf : {"CE", "MT", "PE"})
        EXPECT_TRUE(ValidaIE(QString(), QString::fromUtf8(uf))) << uf;
    for (const char* uf : {"SP", "AC", "RS", "AM", "BA"})
        EXPECT_FALSE(ValidaIE(QString(), QString::fromUtf8(uf))) << uf;
    // For AM any text starting with 99 is accepted without a check, letters after it included.
    EXPECT_TRUE(ValidaIE(QStringLiteral("99"), QStringLiteral("AM")));
    EXPECT_TRUE(ValidaIE(QStringLiteral("99ABC"), QStringLiteral("AM")));
    EXPECT_TRUE(ValidaIE(QStringLiteral("9999999999"), QStringLiteral("AM")));
    // Seven characters are zero-filled to nine for CE, and the result passes, while the same text
    // fails for BA and AC in the table above.
    EXPECT_TRUE(ValidaIE(QStringLiteral("0172030"), QStringLiteral("CE")));
}

TEST(ValidaIE, LetraOndeSeLeDigito)
{
    // A letter or inner blank in a position read as a digit gives false rather than a wrong digit
    // value. Only the blanks around the whole text are trimmed, and the 10 characters left are
    // zero-filled to 11 for MT.
    const CasoIE casos[] = {
        {"SP", "1100424A0000", false}, {"SC", "2510A0852", false},  {"BA", "1234566A", false},
        {"MG", "123456789017X", false}, {"AP", "03017000A", false}, {"GO", "1010310X1", false},
        {"MT", " 2345678903 ", true},  // blanks trimmed, then zero-filled
        {"MT", "12345 78900", false},  {"PE", "18123456789O11", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaIE(QString::fromUtf8(c.ie), QString::fromUtf8(c.uf)), c.valido)
            << c.uf << " " << c.ie;
}

namespace {

// Builds a random test string of 0 to 17 UTF-16 units, about seven in ten drawn from a set that
// looks like registrations and the rest from any 16-bit value.
QString TextoAleatorio(QRandomGenerator& g)
{
    // The set mixes digits, blanks, punctuation and the letters of the exemption word in both
    // cases, so random text often reaches the digit and exemption paths.
    static const char16_t comuns[] = u"0123456789 PRISENTOisento.-/\t";
    QString s;
    const int n = int(g.bounded(18));
    for (int i = 0; i < n; ++i) {
        const quint32 tipo = g.bounded(10);
        // Indexing with size minus 1 keeps the literal's terminating NUL out of the common set.
        if (tipo < 7)
            s += QChar(comuns[g.bounded(quint32(std::size(comuns) - 1))]);
        else
            s += QChar(char16_t(g.bounded(0x10000)));   // lone surrogates and NUL included
    }
    return s;
}

}  // namespace

// Arbitrary text never throws; blanks around the IE or the CPF and
// punctuation inside the CNPJ never change the answer.
TEST(Validadores, TextoArbitrario)
{
    // The 27 state codes plus invalid state arguments (unknown, empty, lower case), so the refusal
    // paths also see random text.
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA",
                                "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX", "", "sp"};
    // A fixed seed makes every run draw the same 200000 strings, so a failure can be reproduced.
    QRandomGenerator g(20240611);
    for (int i = 0; i < 200000; ++i) {
        const QString texto = TextoAleatorio(g);
        const QString uf = QString::fromUtf8(ufs[g.bounded(quint32(std::size(ufs)))]);
        bool ie = false, cnpj = false, cpf = false;
        // ASSERT stops the test at the first failing string instead of reporting up to 200000
        // failures, and qPrintable shows the string that caused it.
        ASSERT_NO_THROW({
            ie = ValidaIE(texto, uf);
            cnpj = ValidaCNPJ(texto);
            cpf = ValidaCPF(texto);
        }) << qPrintable(texto);
        // Each validator must give the same answer for its own padding: blanks and CRLF around the
        // IE, blanks around the CPF, and "./" and "-" around the CNPJ, whose punctuation is
        // dropped.
        ASSERT_EQ(ValidaIE(QStringLiteral(" ") + texto + QStringLiteral("\r\n"), uf), ie)
            << qPrintable(uf) << " " << qPrintable(texto);
        ASSERT_EQ(ValidaCPF(QStringLiteral("  ") + texto + QStringLiteral(" ")), cpf)
            << qPrintable(texto);
        ASSERT_EQ(ValidaCNPJ(QStringLiteral("./") + texto + QStringLiteral("-")), cnpj)
            << qPrintable(texto);
    }
}
