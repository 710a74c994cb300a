// Receivers of a month: which annex instances each receiver gets, read from
// informant databases filled with compact tables of TBHEADER and section
// rows; the refinery codes and the built-in refinery establishments.

#include "DeclaracaoTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNVar.h"
#include "TClaCriTab.h"
#include "TClaEncherCTB.h"
#include "TFBQuery.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Fixture for the receiver tests; it adds nothing to DeclaracaoTeste, so every TEST_F below runs
// on that setup.
class EncherTeste : public DeclaracaoTeste {};

// One month's input and the receiver listing expected from it. In Esperado each entry is
// "code=ids" and the ids are listed in the order they were added, as "SP=0003,0004,0001,0002"
// shows. Receivers follow the receiver table's order, not the alphabet, so OC, EX and the R codes
// come after SP.
struct TCaso {
    // Streamed into the failure message, so a failing case is named.
    const char* Nome;
    // TBHEADER rows. Going by the cases, their fields are annex code, ID, product, UFORIGEM and
    // UFDESTINO, in that order; case "4" takes BA from the fourth field.
    std::vector<TCabecalho> Cabecalhos;
    // Section rows: table name, the header ID they belong to, and column/value pairs.
    std::vector<TLinha> Linhas;
    // An empty string means that no receiver gets anything, as in the last case.
    const char* Esperado;
};

const char* const PJ = "33000167000101";  // root of R0
const char* const FOR = "11111111000191";  // a supplier that is no refinery

// The informant is of SP.
const std::vector<TCaso> Casos = {
    {"0: only its UFDESTINO", {{"0", "0001", "", "", "RJ"}, {"0", "0002", "", "", "XX"}}, {}, "RJ=0001"},
    {"1: the UF of its quadro-4 rows",
     {{"1", "0001", "DSL"}},
     {{"TBA1Q4", "0001", {{"UF", "RJ"}}},
      {"TBA1Q4", "0001", {{"UF", "MG"}}},
      {"TBA1Q4", "0001", {{"UF", "RJ"}}},
      {"TBA1Q4", "0002", {{"UF", "BA"}}}},
     "MG=0001 RJ=0001 SP=0001"},
    {"1M", {{"1M", "0001", "DSL"}}, {{"TBA1MQ4", "0001", {{"UF", "PR"}}}}, "PR=0001 SP=0001"},
    {"2, 2M, 10, 10A in the text order of the codes",
     {{"2", "0001", "", "", "RJ"}, {"2M", "0002", "", "", "MG"}, {"10", "0003", "", "", "SP"}, {"10A", "0004", "", "", "BA"}},
     {},
     "BA=0004 MG=0002 RJ=0001 SP=0003,0004,0001,0002"},
    {"3: OC without supplier, else the refinery of CNPJDEST",
     {{"3", "0001", "", "", "MG"}},
     {{"TBA3Q23", "0001", {{"CNPJFOR", "  "}, {"CNPJDEST", PJ}}},
      {"TBA3Q23", "0001", {{"CNPJFOR", FOR}, {"CNPJDEST", "33412081000196"}}},
      {"TBA3Q23", "0001", {{"CNPJFOR", FOR}, {"CNPJDEST", "99999999000199"}}}},
     "MG=0001 SP=0001 OC=0001 R1=0001"},
    {"3M",
     {{"3M", "0001", "", "", "SP"}},
     {{"TBA3MQ12", "0001", {{"CNPJFOR", FOR}, {"CNPJDEST", "41777706000999"}}}},
     "SP=0001 RC=0001"},
    {"4: UFORIGEM, not UFDESTINO", {{"4", "0001", "", "BA", "RJ"}}, {}, "BA=0001 SP=0001"},
    {"4M, 4MA: the states of the month's DETALHE lists",
     {{"4M", "0001", "", "", "RJ"}, {"4MA", "0002", "", "", "RJ"}},
     {{"TBA4MAQ1D", "0001", {{"DETALHE", "x|y|PR@x|y| GO @z"}}},
      {"TBA4MAQ1D", "0009", {{"DETALHE", "x|y|AL"}}},
      {"TBA4MAQ1D", "0001", {{"MESANO", "122099"}, {"DETALHE", "x|y|AM"}}}},
     "AL=0001,0002 GO=0001,0002 PR=0001,0002 RJ=0001,0002 SP=0001,0002"},
    {"4MB: the UF of the month's rows",
     {{"4MB", "0001", "", "", "RJ"}, {"4MB", "0002", "", "", "RJ"}},
     {{"TBA4MBQ1D", "0001", {{"UF", "BA"}}}, {"TBA4MBQ1D", "0009", {{"UF", "CE"}}}},
     "BA=0001,0002 CE=0001,0002 RJ=0001,0002 SP=0001,0002"},
    {"5 from another state: the GSL annex I goes to that state too",
     {{"1", "0001", "GSL"}, {"5", "0002", "", "MG", "RJ"}},
     {{"TBA5Q23", "0002", {{"CNPJFOR", ""}, {"CNPJDEST", PJ}}},
      {"TBA5Q23", "0002", {{"CNPJFOR", ""}, {"CNPJDEST", "12345678000100"}}},
      {"TBA5Q23", "0002", {{"CNPJFOR", FOR}, {"CNPJDEST", "42150391000100"}}}},
     "MG=0002,0001 RJ=0002 SP=0001,0002 OC=0002 R0=0002 R3=0002"},
    {"5 from its own state", {{"1", "0001", "GSL"}, {"5", "0002", "", "SP", "RJ"}}, {}, "RJ=0002 SP=0001,0002"},
    {"5M, 5MA: the refinery of the first row",
     {{"5M", "0001", "", "BA", "RJ"}, {"5MA", "0002", "", "SP", "RJ"}},
     {{"TBA5MAQ123", "0001", {{"CNPJDEST", PJ}}},
      {"TBA5MAQ123", "0001", {{"CNPJDEST", "42150391000100"}}},
      {"TBA5MAQ123", "0002", {{"CNPJDEST", "61632964000147"}}}},
     "BA=0001 RJ=0001,0002 SP=0001,0002 R0=0001 R5=0002"},
    {"5MB",
     {{"5MB", "0001", "", "BA", "RJ"}},
     {{"TBA5MBQ12", "0001", {{"CNPJDEST", "04207640000128"}}}, {"TBA5MBQ12", "0001", {{"CNPJDEST", PJ}}}},
     "BA=0001 RJ=0001 SP=0001 R6=0001"},
    {"8: its own state only", {{"8", "0001", "", "BA", "RJ"}}, {}, "SP=0001"},
    {"8M",
     {{"8M", "0001"}},
     {{"TBA8MQ21", "0001", {{"UF", "RJ"}}}, {"TBA8MQ22", "0001", {{"UF", "RJ"}}}, {"TBA8MQ22", "0001", {{"UF", "MG"}}}},
     "MG=0001 RJ=0001 SP=0001"},
    {"9, 9A: the first quadro-4 row",
     {{"9", "0001"}, {"9A", "0002"}},
     {{"TBA9Q4", "0001", {{"UF", "PR"}}},
      {"TBA9Q4", "0001", {{"UF", "SC"}}},
      {"TBA9AQ4", "0002", {{"UF", "GO"}}},
      {"TBA9AQ4", "0002", {{"UF", "MT"}}}},
     "GO=0002 PR=0001 SP=0001,0002"},
    {"9: the first quadro-4 row in the state table's order, however stored",
     {{"9", "0001"}},
     {{"TBA9Q4", "0001", {{"UF", "EX"}}}, {"TBA9Q4", "0001", {{"UF", "SC"}}}, {"TBA9Q4", "0001", {{"UF", "PR"}}}},
     "PR=0001 SP=0001"},
    {"9M",
     {{"9M", "0001"}},
     {{"TBA9MQ31", "0001", {{"UF", "RJ"}}}, {"TBA9MQ32", "0001", {{"UF", "MG"}}}, {"TBA9MQ5", "0001", {{"UF", "PR"}}}},
     "MG=0001 PR=0001 RJ=0001 SP=0001"},
    {"10M: any receiver code of the month's DETALHE lists",
     {{"10M", "0001", "", "", "RJ"}},
     {{"TBA10MQ1D", "0005", {{"DETALHE", "a|b|R5@a|b|BA@a|b|EX"}}}},
     "BA=0001 RJ=0001 SP=0001 EX=0001 R5=0001"},
    {"11: the refinery of every row",
     {{"11", "0001", "", "", "RJ"}},
     {{"TBA11Q12", "0001", {{"CNPJDEST", PJ}}}, {"TBA11Q12", "0001", {{"CNPJDEST", "61632964000147"}}}},
     "RJ=0001 SP=0001 R0=0001 R5=0001"},
    {"11A: the refinery of the first row",
     {{"11A", "0001", "", "", "RJ"}},
     {{"TBA11AQ1", "0001", {{"CNPJDEST", "03880493000351"}}}, {"TBA11AQ1", "0001", {{"CNPJDEST", PJ}}}},
     "RJ=0001 SP=0001 R9=0001"},
    {"11M, 11MAJ",
     {{"11M", "0001", "", "BA", "RJ"}, {"11MAJ", "0002", "", "MG", "RJ"}},
     {{"TBA11MQ123", "0001", {{"CNPJDEST", "04207640000128"}}},
      {"TBA11MAJQ12", "0002", {{"CNPJDEST", "16974249000138"}}}},
     "BA=0001 MG=0002 RJ=0001,0002 SP=0001,0002 R6=0001 RX=0002"},
    {"codes without receivers", {{"6", "0001", "", "BA", "RJ"}, {"12", "0002", "", "BA", "RJ"}}, {}, ""},
};

}  // namespace

// Runs every case of Casos through Mes, Encher and Destinos and compares the listing with
// Esperado.
TEST_F(EncherTeste, ReceptoresPorCodigoDeAnexo)
{
    for (size_t i = 0; i < Casos.size(); ++i) {
        const TCaso& c = Casos[i];
        // Each case gets its own January: i = 0 gives "012001" and i = 7 gives "012008". No case
        // then sees another case's rows. Rows that carry their own MESANO, such as "122099" in
        // case 4M, fall outside the case's month and add no receiver.
        const QString mes = QStringLiteral("01%1").arg(2001 + int(i));
        // Writes the case's header and section rows under that month.
        Mes(mes, c.Cabecalhos, c.Linhas);
        // Rebuilds the receiver table from that month's headers; Destinos() then renders the table
        // as one string.
        Encher(mes);
        EXPECT_EQ(Destinos(), c.Esperado) << c.Nome;
    }
}

// Encher rebuilds the whole table on each call. Values left behind by an earlier month are
// cleared, and every entry gets its file names from the informant, the month and its own receiver
// code.
TEST_F(EncherTeste, TabelaRefeitaComOsNomesDosArquivos)
{
    Mes("032050", {{"8", "0001"}}, {});
    Encher("032050");
    // Dirties the first entry so that the next Encher must reset it.
    ArrayOfUFDest[0].nSize = 10;
    ArrayOfUFDest[0].SCRC32 = "ABCDEF01";
    ArrayOfUFDest[0].QTDA1 = 3;

    // This month has no headers in this database, so every receiver ends up empty while the file
    // names are still filled in.
    Encher("082016");
    EXPECT_EQ(Destinos(), "");
    const QString temp = TClaPath::GetTemp();
    const QString stem = "11222333000181_110042490114_SP_082016.";
    for (int i = 0; i < QtdDestinos; ++i) {
        const TRecUFDest& d = ArrayOfUFDest[size_t(i)];
        const QString codigo = ArrayOfDestino[size_t(i)];
        EXPECT_EQ(d.UF, codigo);
        // The text file is .txt only for OC; every other receiver gets .xml. The ZIP and PGP names
        // share the same stem.
        EXPECT_EQ(d.FileNameTXT, temp + codigo + stem + (codigo == "OC" ? "txt" : "xml"));
        EXPECT_EQ(d.FileNameZIP, temp + codigo + stem + "zip");
        EXPECT_EQ(d.FileNamePGP, temp + codigo + stem + "pgp");
        EXPECT_EQ(d.nSize, 0);
        EXPECT_TRUE(d.SCRC32.isEmpty());
        EXPECT_EQ(d.QTDA1, 0);
    }
    // Fixed positions in the table: index 25 is SP, 28 is OC and 58 is RY.
    EXPECT_EQ(ArrayOfUFDest[25].FileNameTXT, temp + "SP11222333000181_110042490114_SP_082016.xml");
    EXPECT_EQ(ArrayOfUFDest[28].FileNameTXT, temp + "OC11222333000181_110042490114_SP_082016.txt");
    EXPECT_EQ(ArrayOfUFDest[58].FileNamePGP, temp + "RY11222333000181_110042490114_SP_082016.pgp");
}

TEST_F(EncherTeste, MaisDe500InstanciasParaUmReceptor)
{
    // 1200 instances, each for the own state, half of them for RJ as well.
    Executa(ClaCon->FPri, "INSERT INTO TBHEADER (MESANO, ID, ANEXO, UFDESTINO) "
                          "SELECT '052050', LPAD(N, 4, '0'), IIF(N <= 600, '8', '2'), 'RJ' FROM "
                          "(SELECT ROW_NUMBER() OVER () AS N FROM RDB$RELATIONS A CROSS JOIN RDB$RELATIONS B) "
                          "WHERE N <= 1200");
    // The 1200 headers above come from ROW_NUMBER over RDB$RELATIONS cross-joined with itself. IDs
    // 0001 to 0600 are annex 8 and 0601 to 1200 are annex 2, all with UFDESTINO RJ.
    Encher("052050");
    const TRecUFDest& sp = ArrayOfUFDest[25];
    // SP receives every instance, so this checks that a receiver's list holds more than 500.
    ASSERT_EQ(sp.TotalAnexo, 1200);
    EXPECT_EQ(sp.Anexos.first(), "0601");  // "2" sorts before "8"
    // The IDs are ordered by annex code text, then by ID. Positions 0 to 599 hold 0601 to 1200
    // (annex "2") and positions 600 to 1199 hold 0001 to 0600 (annex "8").
    EXPECT_EQ(sp.Anexos[599], "1200");
    EXPECT_EQ(sp.Anexos[600], "0001");
    EXPECT_EQ(sp.Anexos.last(), "0600");
    // Index 18 receives only the 600 annex-2 instances, through their UFDESTINO.
    EXPECT_EQ(ArrayOfUFDest[18].TotalAnexo, 600);
}

// AddAnexoDestino adds an ID to a receiver only once. 0007 given twice and 0001, which Encher
// already added, yield a single entry each. The unknown code ZZ and an empty code change nothing.
TEST_F(EncherTeste, AddAnexoDestinoSemRepetir)
{
    Mes("062050", {{"2", "0001", "", "", "RJ"}}, {});
    Encher("062050");
    AddAnexoDestino("RJ", "0007", "3");
    AddAnexoDestino("RJ", "0001", "3");
    AddAnexoDestino("RJ", "0007", "3");
    AddAnexoDestino("ZZ", "0008", "3");
    AddAnexoDestino("", "0009", "3");
    EXPECT_EQ(Destinos(), "RJ=0001,0007 SP=0001");
}

// Some codes match on the 8-digit root whatever the branch: 33000167 gives R0 and 41777706 gives
// RC. Others match only on the whole number: 33412081000196 gives R1 but 33412081000197 gives "".
// Strings that are short or empty give "".
TEST(GetCodRefinaria, PorRaizEPorCNPJ)
{
    const std::pair<const char*, const char*> casos[] = {
        {"33000167000101", "R0"}, {"33000167079379", "R0"}, {"42150391000100", "R3"}, {"41777706000141", "RC"},
        {"41777706999999", "RC"}, {"00150046000100", "RQ"}, {"44186763000225", "RM"}, {"33412081000196", "R1"},
        {"16974249000138", "RX"}, {"02857854000971", "RT"}, {"33412081000197", ""},   {"3341208100019", ""},
        {"3300016", ""},          {"", ""},
    };
    for (const auto& [cnpj, codigo] : casos)
        EXPECT_EQ(GetCodRefinaria(cnpj), codigo) << cnpj;
}

// The refinery for a state depends on dated rows. For AM, 33000167079379 holds from 012004 to
// 102022 and 40180943000168 from 112022 to 122035; before 012004 and after 122035 there is none. A
// lowercase state, an unknown state and month 13 find nothing.
TEST(GetRefinariaUF, LinhasDatadas)
{
    // The informant is set to MG for the test and restored at its end.
    const TRecInformante informante = VarGlobal.Informante;
    VarGlobal.Informante.UF = "MG";
    struct Caso {
        const char* uf;
        const char* mes;
        const char* cnpj;  // empty: no row
    };
    const Caso casos[] = {
        {"AM", "102022", "33000167079379"}, {"AM", "112022", "40180943000168"}, {"AM", "122003", ""},
        {"AM", "012004", "33000167079379"}, {"AM", "122035", "40180943000168"}, {"AM", "012036", ""},
        {"PB", "112022", "33000167106872"}, {"PB", "122022", "41777706000141"}, {"PB", "032025", "41777706000141"},
        {"PB", "042025", "33000167111108"}, {"EX", "062020", "33000167009320"}, {"XX", "062020", ""},
        {"am", "062020", ""},               {"AM", "132020", ""},
    };
    for (const Caso& c : casos) {
        TSelRegForCli d;
        // Preloaded so the checks below show what the call does in every case. CNPJ becomes the
        // found value or empty, Endereco and Bairro are always cleared, and Categoria keeps its
        // value.
        d.CNPJ = d.Endereco = d.Bairro = "anterior";
        d.Categoria = "REF";
        // The call returns true exactly when the expected CNPJ is non-empty.
        EXPECT_EQ(GetRefinariaUF(c.uf, d, c.mes), *c.cnpj != 0) << c.uf << " " << c.mes;
        EXPECT_EQ(d.CNPJ, c.cnpj) << c.uf << " " << c.mes;
        EXPECT_TRUE(d.Endereco.isEmpty() && d.Bairro.isEmpty());
        EXPECT_EQ(d.Categoria, "REF");
    }

    TSelRegForCli d;
    // The full record for MT: an establishment located in SP.
    ASSERT_TRUE(GetRefinariaUF("MT", d, "012024"));
    EXPECT_EQ(QStringList({d.CNPJ, d.IE, d.UF, d.RazSocial, d.Municipio, d.Cep}).join("|"),
              "33000167064347|108119504115|SP|PETROLEO BRASILEIRO S A PETROBRAS|PAULINIA|13140000");
    ASSERT_TRUE(GetRefinariaUF("PE", d, "012024"));
    // IE and Cep are compared exactly as returned, the leading space of this IE and the seven
    // digits of this Cep included.
    EXPECT_EQ(d.IE, " 014024128");
    ASSERT_TRUE(GetRefinariaUF("ES", d, "012024"));
    EXPECT_EQ(d.Cep, "2906410");
    VarGlobal.Informante = informante;
}

// GetDadosRefinaria fills d from the origin when the origin is one of the built-in refineries.
// Otherwise it looks up the origin's root in TBREFBASE of the GST database. In both cases it
// leaves Categoria empty.
TEST_F(EncherTeste, DadosDaRefinariaDaContraparte)
{
    const QString gst = FArvore->Raiz() + "QUARNGST.FDB";
    // Roteiro.Ultimo() carries the last message, so a failed creation shows its reason.
    ASSERT_TRUE(CriaBancoGST(gst)) << Roteiro.Ultimo().toStdString();
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(gst));
    // Emptied so that the single row inserted next is the only one a root can match.
    Executa(ClaCon->FGST, "DELETE FROM TBREFBASE");
    Executa(ClaCon->FGST,
            "INSERT INTO TBREFBASE (CODIGO, CNPJ, IE, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP) "
            "VALUES ('01', '12345678000199', '123', 'BASE', 'RUA B, 2', 'CENTRO', 'PAULINIA', 'SP', '13140000')");

    TSelRegForCli origem;
    origem.CNPJ = "42150391000777";
    origem.IE = "IE1";
    origem.UF = "RJ";
    origem.RazSocial = "REFINARIA";
    origem.Endereco = "RUA A";
    origem.Bairro = "B";
    origem.Municipio = "M";
    origem.Cep = "20000000";
    origem.Categoria = "REF";
    TSelRegForCli d;
    // Set to "DIS" before the call; the expected strings show Categoria comes back empty.
    d.Categoria = "DIS";
    ASSERT_TRUE(GetDadosRefinaria(d, origem));
    EXPECT_EQ(QStringList({d.CNPJ, d.IE, d.UF, d.RazSocial, d.Endereco, d.Bairro, d.Municipio, d.Cep, d.Categoria})
                  .join("|"),
              "42150391000777|IE1|RJ|REFINARIA|RUA A|B|M|20000000|");

    // Not a built-in refinery. Its root 12345678 matches the TBREFBASE row, so the base row's data
    // replaces the origin's.
    origem.CNPJ = "12345678000500";
    ASSERT_TRUE(GetDadosRefinaria(d, origem));
    EXPECT_EQ(QStringList({d.CNPJ, d.IE, d.UF, d.RazSocial, d.Endereco, d.Bairro, d.Municipio, d.Cep, d.Categoria})
                  .join("|"),
              "12345678000199|123|SP|BASE|RUA B, 2|CENTRO|PAULINIA|13140000|");

    // A root that holds a quote is a value like any other.
    for (const char* cnpj : {"1234'OR'1'='1", "99999999000100", ""}) {
        origem.CNPJ = cnpj;
        // Preloaded to show that a failed lookup clears CNPJ.
        d.CNPJ = "anterior";
        EXPECT_FALSE(GetDadosRefinaria(d, origem)) << cnpj;
        EXPECT_TRUE(d.CNPJ.isEmpty());
    }
    // None of the calls, the failing ones included, put up any message.
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}
