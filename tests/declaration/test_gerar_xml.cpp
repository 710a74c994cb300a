// Declaration files of a month: the XML document of each receiver and the
// client-operations list, compared byte for byte with the expected files;
// their zips, enciphered files and the month's package; Cancelar; the
// client-operations lines and the month picker.

#include "DeclaracaoTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNCripto.h"
#include "QNProcArquivos.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TClaEncherCTB.h"
#include "TClaGerarXmlCTB.h"
#include "TPacoteMes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Tests of the month's declaration run: each test stores a month's headers and table rows through
// the fixture (Mes, Encher), runs TClaGerarXmlCTB, mostly through Gera, and then inspects what is
// left in Temp. The XML and client-operations files are compared byte for byte with golden
// fixtures or searched for exact CRLF-terminated lines. ConfereZips and ConferePacote then check
// the zip, the enciphered file and the month-package entry of every receiver with attachments.
// SetUp empties Temp first, so the file counts taken with NoTemp belong to the current run alone.
const char* const InfCNPJ = "11222333000181";
// With InfCNPJ, this forms part of every data file name built by Arquivo and is the informant key
// of each GNRE row.
const char* const InfIE = "110042490114";

// Builds a TBGNRE row for the informant with only the reference month, the favoured state and the
// value varying; MesDoAnexo0 relies on the favoured state to decide which receiver's file gets the
// row.
TLinha Gnre(const char* mesRef, const char* favor, const char* valor)
{
    return {"TBGNRE",
            "",
            {{"CNPJ", InfCNPJ},
             {"IE", InfIE},
             {"UF", "SP"},
             {"DTEMISSAO", "2016-09-10"},
             {"UFSUBST", "SP"},
             {"UFFAVOR", favor},
             {"BANCO", "001"},
             {"AGENCIA", "1234-5"},
             {"NUMERO", "000123"},
             {"VALOR", valor},
             {"DTVENCTO", "2016-09-09"},
             {"MESANOREF", mesRef}}};
}

// Builds a TBNF row from a fixed MG counterpart; callers pass a nine-digit number so tests can
// find the row by its exact NUMNF="..." attribute.
TLinha NotaFiscal(const char* mes, const char* numero)
{
    return {"TBNF",
            "",
            {{"MESANOAPU", mes},
             {"CNPJ", "44555666000177"},
             {"IE", "0620012345678"},
             {"UF", "MG"},
             {"DTEMISSAO", "2016-09-15"},
             {"MODELO", "55"},
             {"SERIE", "1"},
             {"NUMNF", numero},
             {"CFOP", "6652"},
             {"PRODUTO", "62154"},
             {"QTD", "15000"},
             {"VLRPROD", "61875.3"},
             {"QTDGASA", "10950"},
             {"TIPOINF", "1"},
             {"VLRPARTIDA", "4.1234"}}};
}

// Returns an empty array when the file cannot be opened, so callers asserting non-empty content
// also catch a missing file.
QByteArray LeBytes(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data file of a receiver of the month.
QString Arquivo(const char* codigo, const char* mes)
{
    // For example, Arquivo("RJ", "082016") ends in "RJ11222333000181_110042490114_SP_082016.xml";
    // only the "OC" client-operations list takes ".txt".
    return TClaPath::GetTemp() + codigo + InfCNPJ + "_" + InfIE + "_SP_" + mes +
           (qstrcmp(codigo, "OC") == 0 ? ".txt" : ".xml");
}

QStringList NoTemp(const QString& filtro)
{
    // Only plain files are listed, sorted by name, so folders in Temp never count toward the
    // totals the tests compare.
    return QDir(TClaPath::GetTemp()).entryList({filtro}, QDir::Files, QDir::Name);
}

// The base declaration fixture plus an informant name and category, an emptied Temp, and the last
// run's package kept in Pacote for ConferePacote.
class GerarXmlTeste : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        VarGlobal.Informante.RazSocial = "POSTO BOA VIAGEM LTDA";
        VarGlobal.Informante.Categoria = "DIS";
        // Files from earlier tests are removed (subfolders stay) so that counts of *.xml, *.zip
        // and *.pgp measure this run only.
        QDir temp(TClaPath::GetTemp());
        for (const QString& f : temp.entryList(QDir::Files))
            temp.remove(f);
    }

    // The run's package is kept for ConferePacote.
    TResultadoGerarXml Gera(const QString& mes)
    {
        // The month's data is filled before the generator for that month is constructed.
        Encher(mes);
        TClaGerarXmlCTB x(mes);
        const TResultadoGerarXml r = x.Execute();
        // The expectation ties the two outcomes together: a package is handed over exactly when
        // the run reports Gerado.
        Pacote = x.TomaPacote();
        EXPECT_EQ(Pacote != nullptr, r == TResultadoGerarXml::Gerado);
        return r;
    }
    std::unique_ptr<TPacoteMes> Pacote;

    // Every zip of Temp opens with the settings' password and holds its data
    // file alone; only the client-operations list is zipped without one; each
    // enciphered file deciphers to its zip.
    static void ConfereZips()
    {
        // An empty password would make the wrong-password check below meaningless, hence the
        // assertion.
        const QString senha = TClaConfig::Valor("Zip/SenhaPacote");
        ASSERT_FALSE(senha.isEmpty());
        TChaveBF chave;
        // One key, made from the configured files key, serves to decipher every receiver's file.
        GeraChaveMD5(chave, TClaConfig::Valor("Cifra/ChaveArquivos"));
        int zips = 0;
        for (const TRecUFDest& d : ArrayOfUFDest) {
            // A receiver with no attachments must leave no zip behind.
            if (d.TotalAnexo <= 0) {
                EXPECT_FALSE(QFileInfo::exists(d.FileNameZIP)) << d.UF.toStdString();
                continue;
            }
            ++zips;
            // Each receiver extracts into its own folder, removed first so leftovers from an
            // earlier run cannot satisfy the checks.
            const QString pasta = FArvore->Raiz() + "unzip_" + d.UF;
            QDir(pasta).removeRecursively();
            QString saida;
            EXPECT_EQ(Roda("unzip", {"-P", senha, "-o", d.FileNameZIP, "-d", pasta}, &saida), 0) << saida.toStdString();
            // The zip must hold exactly one file, named like the data file, whose bytes match it
            // exactly.
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QFileInfo(d.FileNameTXT).fileName()});
            EXPECT_EQ(LeBytes(pasta + "/" + QFileInfo(d.FileNameTXT).fileName()), LeBytes(d.FileNameTXT));
            const bool semSenha = d.UF == "OC";
            // Extraction with the wrong password "outra" succeeds only for OC, whose zip has no
            // password, and fails for every other receiver.
            EXPECT_EQ(Roda("unzip", {"-P", "outra", "-o", d.FileNameZIP, "-d", pasta + "_errada"}) == 0, semSenha)
                << d.UF.toStdString();
            const QString decifrado = FArvore->Raiz() + "decifrado_" + d.UF;
            // Called with false to decipher the PGP into a separate file, which must equal the zip
            // byte for byte.
            CifraArquivoBF(d.FileNamePGP, decifrado, chave, false);
            EXPECT_EQ(LeBytes(decifrado), LeBytes(d.FileNameZIP)) << d.UF.toStdString();
        }
        // The zips in Temp number exactly the receivers with attachments, so no stray zip
        // survives.
        EXPECT_EQ(NoTemp("*.zip").size(), zips);
    }

    // The month package holds each destination's file as it stands on disk
    // (its PGP; the client-operations list as text). The run's package keeps
    // the deflate of the list's text, whose CRC and size are the file's
    // while the file is as written (inalterados), and none once it changed;
    // nothing half enciphered is left.
    void ConferePacote(const QString& mes, bool inalterados)
    {
        // A leftover .tmp file would be a half-enciphered file.
        EXPECT_TRUE(NoTemp("*.tmp").isEmpty());
        ASSERT_TRUE(Pacote);
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0)
                continue;
            // The declared file is OC's text file for OC and the PGP for every other receiver.
            const QString& arquivo = ArquivoDeclarado(d);
            EXPECT_EQ(arquivo, d.UF == "OC" ? d.FileNameTXT : d.FileNamePGP);
            uint32_t crc = 0;
            int64_t tamanho = 0;
            // The run's package holds a CRC entry only for OC's list and only while that file is
            // unchanged; Crc must report presence exactly in that case.
            const bool guardado = d.UF == "OC" && inalterados;
            ASSERT_EQ(Pacote->Crc(arquivo, crc, tamanho), guardado) << arquivo.toStdString();
            if (guardado) {
                // The stored CRC, in TextoCRC's text form, and the stored size must both match the
                // file as it now is on disk.
                EXPECT_EQ(TextoCRC(crc), GetCRCArquivo(arquivo)) << arquivo.toStdString();
                EXPECT_EQ(tamanho, QFileInfo(arquivo).size()) << arquivo.toStdString();
            }
        }
        // Builds the month package under NomePacoteMes(mes), then extracts it with GetSenhaPacote
        // into a freshly cleared folder.
        ASSERT_TRUE(ZipArquivosGerados(mes, Pacote.get()));
        const QString pasta = FArvore->Raiz() + "pacote_" + mes;
        QDir(pasta).removeRecursively();
        QString saida;
        ASSERT_EQ(Roda("unzip", {"-P", GetSenhaPacote(), "-o", NomePacoteMes(mes), "-d", pasta}, &saida), 0)
            << saida.toStdString();
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0)
                continue;
            // Each entry must equal the file's current bytes, so after the files were altered the
            // package carries the altered content rather than the deflate kept from the run.
            const QString arquivo = d.UF == "OC" ? d.FileNameTXT : d.FileNamePGP;
            const QByteArray esperado = LeBytes(arquivo);
            ASSERT_FALSE(esperado.isEmpty()) << arquivo.toStdString();
            EXPECT_EQ(LeBytes(pasta + "/" + QFileInfo(arquivo).fileName()), esperado) << arquivo.toStdString();
        }
    }

    // An empty read fails first, so a missing output is never compared with the golden file as if
    // it were an empty one.
    static void ConfereGolden(const QString& arquivo, const QString& esperado)
    {
        const QByteArray lido = LeBytes(arquivo);
        ASSERT_FALSE(lido.isEmpty()) << arquivo.toStdString();
        EXPECT_EQ(lido, LeBytes(Fixture("declaration/" + esperado))) << esperado.toStdString();
    }
};

}  // namespace

// Two annex-0 identifiers for RJ and MG, a GNRE favouring RJ in the month, a GNRE of an earlier
// reference month and an invoice; Destinos lists the states sorted with their identifiers.
TEST_F(GerarXmlTeste, MesDoAnexo0)
{
    Mes("082016",
        {{"0", "0001", "", "", "RJ", Identificacao()}, {"0", "0002", "", "", "MG", Identificacao()}},
        {Gnre("082016", "RJ", "1500.25"), Gnre("072016", "RJ", "9.99"), NotaFiscal("082016", "000000101")});

    ASSERT_EQ(Gera("082016"), TResultadoGerarXml::Gerado);
    EXPECT_EQ(Destinos(), "MG=0002 RJ=0001");
    ConfereGolden(Arquivo("RJ", "082016"), "anexo0_RJ.xml");
    // the GNRE only in the file of its favoured state, the invoices only in
    // the own state's, which gets no file this month
    const QByteArray mg = LeBytes(Arquivo("MG", "082016"));
    // MG's file still holds its receiver element, closed with CRLF, but carries no GNRE and no
    // invoice.
    EXPECT_TRUE(mg.contains("UFDESTINO=\"MG\" />\r\n")) << mg.constData();
    EXPECT_FALSE(mg.contains("TBGNRE"));
    EXPECT_FALSE(mg.contains("TBNF"));
    // Only RJ and MG get XML files; SP, the own state, gets none.
    EXPECT_EQ(NoTemp("*.xml").size(), 2);
    ConfereZips();
    EXPECT_EQ(NoTemp("*.pgp").size(), 2);
    // Nothing may be logged, and the progress caption must have been shown.
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Gerando Arquivo para transmissão ... "));
}

// The annex I month of the golden file anexo1_SP.xml.
std::vector<TLinha> LinhasDoAnexoI()
{
    return {{"TBA1Q1",
          "0001",
          {{"PRODUTO", "GSL"}, {"QTDEI", "1234.5"}, {"QTDAEI", "901.185"}, {"VMEDEI", "4.12"}, {"QTDENT", "0.001"},
           {"MEDPOND", "4.1234"}, {"QTDEF", "-15.25"}}},
         {"TBA1Q2",
          "0001",
          {{"PRODUTO", "GSL"}, {"CNPJ", "33000167000101"}, {"IE", "108119504115"}, {"UF", "SP"}, {"TIPOICMS", "R"},
           {"QTDENT", "30000"}, {"PROPORCAO", "0.123456"}}},
         {"TBA1Q3H",
          "0001",
          {{"PRODUTO", "GSL"}, {"CNPJ", "33000167000101"}, {"RAZSOCIAL", "PETROLEO BRASILEIRO S A PETROBRAS"},
           {"UF", "SP"}}},
         {"TBA1Q3D",
          "0001",
          {{"CNPJ", "33000167000101"}, {"UF", "SP"}, {"DTEMISSAO", "2016-09-02"}, {"NUMNF", "123456"},
           {"CFOP", "1652"}, {"PRODNF", "62154"}, {"PRODUTO", "GSL"}, {"QTD", "30000"}, {"QTDGASA", "21900"},
           {"VLRBCST", "123750.5"}, {"ALIQICMS", "25"}, {"VLRICMSST", "30937.63"}}},
         {"TBA1Q4", "0001", {{"UF", "RJ"}, {"TIPO", "SAIDA"}, {"PRODUTO", "GSL"}, {"QTD", "15000"}}},
         {"TBA1Q4", "0001", {{"UF", "SP"}, {"TIPO", "SAIDA"}, {"PRODUTO", "GSL"}, {"QTD", "5000"}}},
         {"TBA1Q4", "0002", {{"UF", "BA"}, {"PRODUTO", "GSL"}}},
         Gnre("092016", "SP", "320"),
         Gnre("092016", "RJ", "1500.25"),
         NotaFiscal("092016", "000000201"),
         NotaFiscal("092016", "000000202"),
         NotaFiscal("082016", "000000199"),
         {"TB45",
          "",
          {{"MESANOAPU", "092016"}, {"CNPJ", "44555666000177"}, {"UF", "MG"}, {"DTEMISSAO", "2016-09-20"},
           {"PRODUTO", "210203001"}, {"QTD", "13000"}, {"ALIQADREM", "1.2571"}, {"DETALHE", "1|2|MG\r\n3|4|RJ"}}}};
}

TEST_F(GerarXmlTeste, MesComAnexoI)
{
    Mes("092016", {{"1", "0001", "GSL", "", "", Identificacao()}}, LinhasDoAnexoI());

    ASSERT_EQ(Gera("092016"), TResultadoGerarXml::Gerado);
    EXPECT_EQ(Destinos(), "RJ=0001 SP=0001");
    ConfereGolden(Arquivo("SP", "092016"), "anexo1_SP.xml");
    const QByteArray rj = LeBytes(Arquivo("RJ", "092016"));
    // RJ's file keeps the TBA1Q4 section and the GNRE favouring RJ, but none of the SP-favoured
    // GNREs or own-state month tables in the list below.
    EXPECT_TRUE(rj.contains("      <ROW TIPO = \"TBA1Q4\">\r\n")) << rj.constData();
    EXPECT_TRUE(rj.contains("UFFAVOR=\"RJ\"")) << rj.constData();
    EXPECT_FALSE(rj.contains("UFFAVOR=\"SP\""));
    for (const char* tabela : {"\"TBNF\"", "\"TBNFGLN\"", "\"TBNFGLPGLN\"", "\"TB45\"", "\"TB47\""})
        EXPECT_FALSE(rj.contains(tabela)) << tabela;
    // the instance read once is written alike into both files
    auto anexos = [](const QByteArray& xml) {
        // Cuts from "  <ANEXOS>" up to, but not including, "  </ANEXOS>", so the two files can be
        // compared by their instance parts alone.
        const qsizetype i = xml.indexOf("  <ANEXOS>");
        return xml.mid(i, xml.indexOf("  </ANEXOS>") - i);
    };
    const QByteArray sp = LeBytes(Arquivo("SP", "092016"));
    EXPECT_TRUE(anexos(rj).contains("TBA1Q3D"));
    EXPECT_EQ(anexos(rj), anexos(sp));
    ConfereZips();
}

// The rows of a section come in the order a run writes them, whatever the
// order the database keeps them in: the golden month stored backwards gives
// the same file, and each kind of section takes its own order.
TEST_F(GerarXmlTeste, SecoesNaOrdemDaGeracao)
{
    // the month's invoices keep the order the import gave them
    std::vector<TLinha> linhas = LinhasDoAnexoI();
    // stable_partition moves the TBA rows to the front, keeping the relative order within each
    // group; reversing only that range stores the annex rows backwards while the invoices keep
    // their import order.
    const auto secoes = std::stable_partition(linhas.begin(), linhas.end(),
                                              [](const TLinha& l) { return QByteArray(l.Tabela).startsWith("TBA"); });
    std::reverse(linhas.begin(), secoes);
    // The first month's rows are deleted before they are stored again in the new order; the 082016
    // invoices go too because LinhasDoAnexoI inserts one again.
    for (const char* tabela : {"TBHEADER", "TBA1Q1", "TBA1Q2", "TBA1Q3H", "TBA1Q3D", "TBA1Q4"})
        Executa(ClaCon->FPri, QStringLiteral("DELETE FROM %1 WHERE MESANO = '092016'").arg(QLatin1String(tabela)));
    Executa(ClaCon->FPri, "DELETE FROM TBGNRE WHERE MESANOREF = '092016'");
    for (const char* tabela : {"TBNF", "TB45"})
        Executa(ClaCon->FPri, QStringLiteral("DELETE FROM %1 WHERE MESANOAPU IN ('082016', '092016')").arg(QLatin1String(tabela)));
    Mes("092016", {{"1", "0001", "GSL", "", "", Identificacao()}}, linhas);
    ASSERT_EQ(Gera("092016"), TResultadoGerarXml::Gerado);
    // Matching the same golden file shows the written order does not depend on the stored order.
    ConfereGolden(Arquivo("SP", "092016"), "anexo1_SP.xml");

    // counterparts as "CNPJ|IE|UF" compared by codes without letter case (a
    // CNPJ before the CPF that is its prefix); suppliers by codes, letter
    // case counting; states in table order with EX last, the own state's
    // exits as transfers, consumption, others; annex VIII's exits by kind,
    // then by state
    struct TEsperada {
        const char* Tabela;
        const char* ID;
        TColunas Colunas;
    };
    const std::vector<TEsperada> esperadas = {
        {"TBA1Q2", "0001", {{"CNPJ", "33000167000101"}, {"IE", "B1"}, {"TIPOICMS", "R"}}},
        {"TBA1Q2", "0001", {{"CNPJ", "33000167000101"}, {"IE", "a1"}, {"TIPOICMS", "N"}}},
        {"TBA1Q2", "0001", {{"CNPJ", "33000167000101"}, {"IE", "a1"}, {"TIPOICMS", "R"}}},
        {"TBA1Q3H", "0001", {{"CNPJ", "12345678901234"}, {"IE", "ISENTO"}, {"UF", "SP"}}},
        {"TBA1Q3H", "0001", {{"CNPJ", "12345678901"}, {"IE", "a1"}, {"UF", "RJ"}}},
        {"TBA1Q3H", "0001", {{"CNPJ", "12345678901"}, {"IE", "B1"}, {"UF", "RJ"}}},
        {"TBA1Q4", "0001", {{"UF", "AC"}}},
        {"TBA1Q4", "0001", {{"UF", "ES"}}},
        {"TBA1Q4", "0001", {{"UF", "SP"}, {"TIPO", "TRA"}}},
        {"TBA1Q4", "0001", {{"UF", "SP"}, {"TIPO", "CON"}}},
        {"TBA1Q4", "0001", {{"UF", "SP"}, {"TIPO", "OUT"}}},
        {"TBA1Q4", "0001", {{"UF", "TO"}}},
        {"TBA1Q4", "0001", {{"UF", "EX"}}},
        {"TBA8Q6", "0002", {{"UF", ""}, {"TIPO", "TRANSF"}}},
        {"TBA8Q6", "0002", {{"UF", ""}, {"TIPO", "CONGEN"}}},
        {"TBA8Q6", "0002", {{"UF", ""}, {"TIPO", "OUTRAS"}}},
        {"TBA8Q6", "0002", {{"UF", "BA"}, {"TIPO", ""}}},
        {"TBA8Q6", "0002", {{"UF", "EX"}, {"TIPO", ""}}},
    };
    // stored in another order: every third row first, then the others backwards
    std::vector<TLinha> guardadas;
    // With 18 expected rows, the stored order is indices 0, 3, 6, 9, 12, 15, and then 17, 16, 14,
    // 13, 11, 10, 8, 7, 5, 4, 2, 1.
    for (size_t i = 0; i < esperadas.size(); i += 3)
        guardadas.push_back({esperadas[i].Tabela, esperadas[i].ID, esperadas[i].Colunas});
    for (size_t i = esperadas.size(); i-- > 0;)
        if (i % 3 != 0)
            guardadas.push_back({esperadas[i].Tabela, esperadas[i].ID, esperadas[i].Colunas});
    Mes("012017", {{"1", "0001", "GSL", "", "", Identificacao()}, {"8", "0002", "", "", "", Identificacao()}},
        guardadas);
    ASSERT_EQ(Gera("012017"), TResultadoGerarXml::Gerado);
    const QByteArray sp = LeBytes(Arquivo("SP", "012017"));
    // Each expected row is looked for after the previous match, so a match for all of them proves
    // they are written in this order.
    qsizetype desde = 0;
    for (const auto& [tabela, id, colunas] : esperadas) {
        QByteArray atributos;
        for (const auto& [coluna, valor] : colunas)
            atributos += QByteArray(coluna) + "=\"" + valor + "\" ";
        qsizetype linha = desde;
        for (;;) {
            // The eight-space indent selects data rows; the section openers sit at six spaces.
            linha = sp.indexOf("        <ROW ", linha + 1);
            // Running out of rows means the expected row is missing or comes too early; the
            // message prints the whole file.
            ASSERT_GT(linha, 0) << tabela << " " << atributos.constData() << "\n" << sp.constData();
            const QByteArray texto = sp.mid(linha, sp.indexOf("\r\n", linha) - linha);
            const QByteArray secao = "<ROW TIPO = \"" + QByteArray(tabela) + "\">";
            // The closest "<ROW TIPO = " before the row must be this table's own opener, so a
            // matching row in another section is skipped.
            bool todos = sp.lastIndexOf("<ROW TIPO = ", linha) == sp.lastIndexOf(secao, linha);
            for (const auto& [coluna, valor] : colunas)
                todos = todos && texto.contains(" " + QByteArray(coluna) + "=\"" + valor + "\" ");
            if (todos)
                break;
        }
        desde = linha;
    }
}

// The own state's month tables are read on threads of their own while the
// other files are written: their sections come in table order, and the box
// of a column they cannot read is shown by the writer.
TEST_F(GerarXmlTeste, TabelasDoMesLidasAParte)
{
    // Two annex-0 receivers and own-state rows in TBNF and TB47; dropping PLACA3 makes TB47 lose a
    // column the run expects.
    Mes("052019", {{"0", "0001", "", "", "RJ", Identificacao()}, {"0", "0002", "", "", "SP", Identificacao()}},
        {NotaFiscal("052019", "000000301"),
         NotaFiscal("052019", "000000302"),
         {"TB47", "", {{"MESANOAPU", "052019"}, {"CNPJ", "44555666000177"}, {"NUMNF", "000000303"}, {"PLACA3", "ABC1234"}}}});
    Executa(ClaCon->FPri, "ALTER TABLE TB47 DROP PLACA3");
    // The scope guard restores the column even when an assertion returns early, so later tests
    // find TB47 whole.
    const auto repoe = qScopeGuard([] { Executa(ClaCon->FPri, "ALTER TABLE TB47 ADD PLACA3 VARCHAR(7)"); });

    ASSERT_EQ(Gera("052019"), TResultadoGerarXml::Gerado);
    // Exactly one informative message must be logged, naming the procedure, the tag and the
    // missing field.
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("\rProcedure UniQueryToXml\rTag = TB47\rFieldName = PLACA3"))
        << Roteiro.Ultimo().toStdString();
    const QByteArray sp = LeBytes(Arquivo("SP", "052019"));
    const qsizetype nf = sp.indexOf("      <ROW TIPO = \"TBNF\">\r\n");
    const qsizetype tb47 = sp.indexOf("      <ROW TIPO = \"TB47\">\r\n");
    ASSERT_GT(nf, 0) << sp.constData();
    // The TB47 section follows the last invoice, and the invoices keep their order.
    EXPECT_GT(tb47, sp.indexOf("NUMNF=\"000000302\""));
    EXPECT_LT(sp.indexOf("NUMNF=\"000000301\""), sp.indexOf("NUMNF=\"000000302\""));
    // PLACA2 followed directly by PRODUTO shows the missing column is left out while the other
    // empty columns are still written as "".
    EXPECT_TRUE(sp.mid(tb47).contains("NUMNF=\"000000303\" CFOP=\"\" TIPOFRETE=\"\" CNPJFRETE=\"\" UFFRETE=\"\" "
                                      "PLACA1=\"\" PLACA2=\"\" PRODUTO=\"\""))
        << sp.mid(tb47).constData();
    EXPECT_TRUE(sp.endsWith("      </ROW>\r\n</DADOS>\r\n"));
    EXPECT_FALSE(LeBytes(Arquivo("RJ", "052019")).contains("TBNF"));
    ConfereZips();
}

// A month table longer than the parts the read-ahead hands over (and than
// what it holds ahead) comes whole and in the order the rows are stored.
TEST_F(GerarXmlTeste, TabelaDoMesMaiorQueAsPartesLidasAFrente)
{
    Mes("072019", {{"0", "0001", "", "", "RJ", Identificacao()}, {"0", "0002", "", "", "SP", Identificacao()}}, {});
    // 24000 invoices whose NUMNF is K*7919 mod 24000, padded to nine digits. K=3 gives 000023757
    // and K=4 gives 000007676, so the stored order is not the numeric order; since 7919 shares no
    // factor with 24000, every number is distinct.
    Executa(ClaCon->FPri,
            "EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < 24000) DO BEGIN "
            "INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, MODELO, SERIE, NUMNF, CFOP, PRODUTO, QTD) "
            "VALUES ('072019', '44555666000177', '0620012345678', 'MG', '55', '1', "
            "LPAD(MOD(:K * 7919, 24000), 9, '0'), '6652', '62154', :K); K = K + 1; END END");

    ASSERT_EQ(Gera("072019"), TResultadoGerarXml::Gerado);
    const QByteArray sp = LeBytes(Arquivo("SP", "072019"));
    const qsizetype inicio = sp.indexOf("      <ROW TIPO = \"TBNF\">\r\n");
    ASSERT_GT(inicio, 0);
    const qsizetype fim = sp.indexOf("      </ROW>\r\n", inicio);
    // 5 << 20 is 5 MiB, so the section must span more than one part.
    ASSERT_GT(fim, inicio + (5 << 20));  // more than one part
    const QByteArray secao = sp.mid(inicio, fim - inicio);
    // every row, as stored: K = 0, 1, 2 ... gave these numbers
    const QByteArray chave = " NUMNF=\"";
    QList<QByteArray> numeros;
    // Collects the nine characters after each ` NUMNF="`, in file order.
    for (qsizetype p = secao.indexOf(chave); p >= 0; p = secao.indexOf(chave, p + 1))
        numeros << secao.mid(p + chave.size(), 9);
    ASSERT_EQ(numeros.size(), 24000);
    for (int k = 0; k < 24000; ++k)
        ASSERT_EQ(numeros[k], QByteArray::number(qint64(k) * 7919 % 24000).rightJustified(9, '0')) << k;
    EXPECT_TRUE(sp.endsWith("      </ROW>\r\n</DADOS>\r\n"));
    ConfereZips();
}

// Instances and a month table of several parts each, of different sizes, in
// several files, the parts' buffers going round among the readers, the writer
// and the disk: each file holds every row of its instances once, in order,
// and an instance in two files is alike in both.
TEST_F(GerarXmlTeste, PartesGrandesEmVariosArquivos)
{
    // instance: its state, its rows (about 450 bytes each) and the first
    // digit of their NUMNF
    struct TInstancia {
        const char* ID;
        const char* UFDestino;
        int Linhas;
        char Digito;
    };
    // At about 450 bytes a row, 0001 comes to about 5.4 MB and 0002 to about 9 MB, above the 4 <<
    // 20 and 8 << 20 bounds checked below; 0003 is about 0.7 MB.
    const TInstancia instancias[] = {
        {"0001", "RJ", 12000, '1'},  // in SP's and RJ's files
        {"0002", "SP", 20000, '2'},  // in SP's file alone
        {"0003", "MG", 1500, '3'},   // under one part
        {"0004", "RJ", 3, '4'},
    };
    std::vector<TCabecalho> cabecalhos;
    for (const TInstancia& i : instancias)
        cabecalhos.push_back({"2", i.ID, "GSL", "", i.UFDestino, Identificacao()});
    Mes("032020", cabecalhos, {});
    // NUMNF is the instance digit followed by K padded to eight digits, so digit '1' with K=7
    // gives "100000007" and the first digit tells which instance a row belongs to.
    for (const TInstancia& i : instancias)
        Executa(ClaCon->FPri,
                QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < %1) DO BEGIN "
                               "INSERT INTO TBA2Q2D (CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, MODELO, SERIE, NUMNF, "
                               "CFOP, PRODNF, PRODUTO, QTD, QTDGASA, VLRPARTIDA, VLRBCST, ALIQICMS, VLRICMSST) "
                               "VALUES ('%2', '%3', 'SP', '032020', '%4', '33000167000101', '108119504115', 'SP', "
                               "'55', '1', '%5' || LPAD(:K, 8, '0'), '1652', '62154', 'GSL', :K + 0.125, 730.365, "
                               "4.1234, 123750.5, 25, 30937.63); K = K + 1; END END")
                    .arg(i.Linhas)
                    .arg(QLatin1String(InfCNPJ), QLatin1String(InfIE), QLatin1String(i.ID))
                    .arg(QChar::fromLatin1(i.Digito)));
    // 15000 own-state invoices with digit 9, which must show up only in SP's file.
    Executa(ClaCon->FPri,
            "EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < 15000) DO BEGIN "
            "INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, MODELO, SERIE, NUMNF, CFOP, PRODUTO, QTD) "
            "VALUES ('032020', '44555666000177', '0620012345678', 'MG', '55', '1', "
            "'9' || LPAD(:K, 8, '0'), '6652', '62154', :K); K = K + 1; END END");

    ASSERT_EQ(Gera("032020"), TResultadoGerarXml::Gerado);
    // SP receives every instance, while each other state receives only the instances destined to
    // it.
    EXPECT_EQ(Destinos(), "MG=0003 RJ=0001,0004 SP=0001,0002,0003,0004");
    // the NUMNF of a file's rows by their first digit, in file order
    auto numeros = [](const QByteArray& xml) {
        std::map<char, QList<QByteArray>> r;
        const QByteArray chave = " NUMNF=\"";
        for (qsizetype p = xml.indexOf(chave); p >= 0; p = xml.indexOf(chave, p + 1))
            r[xml.at(p + chave.size())] << xml.mid(p + chave.size(), 9);
        return r;
    };
    auto esperados = [](char digito, int linhas) {
        QList<QByteArray> r;
        for (int k = 0; k < linhas; ++k)
            r << digito + QByteArray::number(k).rightJustified(8, '0');
        return r;
    };
    auto anexo = [](const QByteArray& xml, const char* id) {
        // Finds the instance through its ID attribute, then cuts from the "    <ANEXO>" before it
        // up to the next "    </ANEXO>".
        const qsizetype i = xml.indexOf(" ID=\"" + QByteArray(id) + "\" ");
        const qsizetype inicio = xml.lastIndexOf("    <ANEXO>", i);
        return xml.mid(inicio, xml.indexOf("    </ANEXO>", i) - inicio);
    };
    std::map<QString, QByteArray> arquivos;
    for (const char* uf : {"SP", "RJ", "MG"})
        arquivos[uf] = LeBytes(Arquivo(uf, "032020"));
    for (const auto& [uf, xml] : arquivos) {
        ASSERT_TRUE(xml.endsWith("</DADOS>\r\n")) << uf.toStdString();
        std::map<char, QList<QByteArray>> lidos = numeros(xml);
        for (const TInstancia& i : instancias) {
            // The expected set follows the Destinos rule: SP holds every instance, and any other
            // file holds only the instances destined to its state.
            const bool noArquivo = uf == "SP" || uf == QLatin1String(i.UFDestino);
            EXPECT_EQ(lidos[i.Digito], noArquivo ? esperados(i.Digito, i.Linhas) : QList<QByteArray>())
                << uf.toStdString() << " " << i.ID;
        }
        EXPECT_EQ(lidos['9'], uf == "SP" ? esperados('9', 15000) : QList<QByteArray>()) << uf.toStdString();
    }
    // the large ones take several parts of 4 MB
    EXPECT_GT(anexo(arquivos["SP"], "0001").size(), 4 << 20);
    EXPECT_GT(anexo(arquivos["SP"], "0002").size(), 8 << 20);
    EXPECT_EQ(anexo(arquivos["RJ"], "0001"), anexo(arquivos["SP"], "0001"));
    EXPECT_EQ(anexo(arquivos["RJ"], "0004"), anexo(arquivos["SP"], "0004"));
    EXPECT_EQ(anexo(arquivos["MG"], "0003"), anexo(arquivos["SP"], "0003"));
    ConfereZips();
}

TEST_F(GerarXmlTeste, ListaDeOperacoesComClientes)
{
    // A TBA?Q23 row with an empty supplier and an MG destination, shared by several identifiers
    // below.
    const TColunas semFornecedor = {{"CNPJFOR", ""}, {"CNPJDEST", "44555666000177"}, {"IEDEST", "0620012345678"},
                                    {"UFDEST", "MG"}};
    Mes("102016",
        {{"3", "0001", "GSL", "SP", "MG", Identificacao()},
         {"5", "0002", "AEA", "PR", "SP", Identificacao()},
         {"5", "0003", "B00", "PR", "SP", Identificacao()},
         {"3M", "0004", "GLP", "SP", "RJ", Identificacao()},
         {"3", "0005", "DSL", "SP", "BA", Identificacao()}},
        {{"TBA3Q23", "0001", semFornecedor},
         {"TBA3Q23", "0001", {{"CNPJFOR", ""}, {"CNPJDEST", "99888777000166"}, {"UFDEST", "GO"}}},
         {"TBA3Q4",
          "0001",
          {{"QUADRO", "1"}, {"CNPJ", "44555666000177"}, {"PRODUTO", "GSL"}, {"QTDPROP", "1000.5"},
           {"QTDGASA", "730.365"}, {"VLRMED", "4.123456"}, {"VLRBCST", "4125.37"}, {"ALIQICMS", "18"},
           {"VLRICMSCOB", "100"}, {"VLRICMSDEV", "160"}, {"VLRICMSBIO", "0.5"}}},
         {"TBA3Q4", "0001", {{"QUADRO", "3"}, {"PRODUTO", "GSL"}, {"QTDPROP", "1"}, {"VLRICMSDEV", "999"}}},
         {"TBA3Q4",
          "0001",
          {{"QUADRO", "2"}, {"PRODUTO", "S10"}, {"QTDPROP", "20"}, {"VLRICMSCOB", "50"}, {"VLRICMSDEV", "120"}}},
         {"TBA3Q5", "0001", {{"VLR55", "100"}}},
         {"TBA5Q23", "0002", {{"CNPJFOR", ""}, {"CNPJDEST", "12312312000112"}, {"IEDEST", "9012345678"},
                              {"UFDEST", "PR"}}},
         {"TBA5Q4",
          "0002",
          {{"QUADRO", "1"}, {"CNPJ", "77888999000100"}, {"UFEMITENTE", "PR"}, {"QTDPROP", "5000"},
           {"VLRBC", "12500.4"}, {"ALIQICMS", "12"}, {"VLRICMS", "1500.05"}}},
         {"TBA5Q4", "0002", {{"QUADRO", "3"}, {"CNPJ", "77888999000100"}, {"QTDPROP", "1"}}},
         {"TBA5Q4", "0002", {{"QUADRO", "2"}, {"CNPJ", "77888999000100"}, {"UFEMITENTE", "SP"}, {"VLRICMS", "-3"}}},
         {"TBA5Q23", "0003", {{"CNPJFOR", " "}, {"CNPJDEST", "12312312000112"}, {"UFDEST", "PR"}}},
         {"TBA5Q4", "0003", {{"QUADRO", "1"}, {"CNPJ", "77888999000100"}, {"QTDPROP", "700"}}},
         {"TBA3MQ12", "0004", semFornecedor},
         {"TBA3MQ3",
          "0004",
          {{"QUADRO", "1"}, {"CNPJ", ""}, {"PRODUTO", "GLP"}, {"QTDPROP", "10"}, {"QTDA", "6"}, {"VLRICMSA", "1.5"},
           {"QTDB", "4"}, {"VLRICMSB", "1"}, {"VLRICMSREP", "2.5"}}},
         {"TBA3MQ3", "0004", {{"QUADRO", "3"}, {"CNPJ", "55666777000188"}, {"PRODUTO", "GLP"}}},
         // an annex III whose rows are all of quadro 3: no line
         {"TBA3Q23", "0005", semFornecedor},
         {"TBA3Q4", "0005", {{"QUADRO", "3"}, {"PRODUTO", "DSL"}, {"QTDPROP", "1"}}}});

    ASSERT_EQ(Gera("102016"), TResultadoGerarXml::Gerado);
    // Pins the order in which entry 28 lists its identifiers, which differs from the identifiers'
    // numeric order.
    EXPECT_EQ(ArrayOfUFDest[28].Anexos.join(","), "0001,0005,0004,0002,0003");
    ConfereGolden(Arquivo("OC", "102016"), "operacoes_OC.txt");
    ConfereZips();
    // First check of the package, taken while every file is still exactly as the run wrote it.
    ConferePacote("102016", true);

    // files changed after they were made go into the package as they are now
    ASSERT_EQ(Gera("102016"), TResultadoGerarXml::Gerado);
    int mudados = 0;
    for (const TRecUFDest& d : ArrayOfUFDest) {
        if (d.TotalAnexo <= 0)
            continue;
        QFile f(d.UF == "OC" ? d.FileNameTXT : d.FileNamePGP);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("outro");
        ++mudados;
    }
    EXPECT_GE(mudados, 2);
    // The package must now carry the changed bytes, and the run's package must keep no CRC entry
    // for them.
    ConferePacote("102016", false);
}

TEST_F(GerarXmlTeste, CancelarNoMeio)
{
    // Headers without identification rows and a single GNRE favouring MG.
    Mes("082017", {{"0", "0001", "", "", "RJ"}, {"0", "0002", "", "", "MG"}}, {Gnre("082017", "MG", "1")});
    // Cancel is requested at the second progress update, and the confirmation question is answered
    // yes.
    Roteiro.CancelaProgressoNaAtualizacao(2);  // the first redraw is the empty window
    Roteiro.Responde(true);

    EXPECT_EQ(Gera("082017"), TResultadoGerarXml::Cancelado);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Cancela este processamento?"});
    // MG comes first and is dropped half made; RJ never opened
    EXPECT_EQ(NoTemp("*"), QStringList{});
}

TEST_F(GerarXmlTeste, ArquivoQueNaoAbre)
{
    // Two annex-0 receivers and no rows; a folder is then created at MG's file path so the file
    // cannot be opened for writing.
    Mes("082018", {{"0", "0001", "", "", "RJ"}, {"0", "0002", "", "", "MG"}}, {});
    Encher("082018");
    ASSERT_TRUE(QDir().mkpath(Arquivo("MG", "082018")));

    TClaGerarXmlCTB x("082018");
    EXPECT_EQ(x.Execute(), TResultadoGerarXml::ErroArquivo);
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    // The single message starts with the ReWrite error text followed by MG's path.
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("ReWrite - Erro ao abrir o arquivo para gravar: " + Arquivo("MG", "082018")));
    // the other receiver is written; nothing is zipped
    EXPECT_TRUE(LeBytes(Arquivo("RJ", "082018")).endsWith("</DADOS>\r\n"));
    EXPECT_TRUE(NoTemp("*.zip").isEmpty());
    EXPECT_TRUE(NoTemp("*.pgp").isEmpty());
}

TEST_F(GerarXmlTeste, SemArquivosOuSemCabecalho)
{
    // A month with no data still ends as Gerado but writes nothing.
    Encher("012040");
    {
        // The first generator is destroyed before the second one is built.
        TClaGerarXmlCTB x("012040");
        EXPECT_EQ(x.Execute(), TResultadoGerarXml::Gerado);
    }
    EXPECT_TRUE(NoTemp("*").isEmpty());

    // an identifier without its header row leaves the ANEXOS element empty
    AddAnexoDestino("RJ", "0099");
    TClaGerarXmlCTB x("012040");
    EXPECT_EQ(x.Execute(), TResultadoGerarXml::Gerado);
    // The file still ends with an empty ANEXOS element after the informant, and nothing is logged.
    EXPECT_TRUE(LeBytes(Arquivo("RJ", "012040")).endsWith("</INFORMANTE>\r\n  <ANEXOS>\r\n  </ANEXOS>\r\n</DADOS>\r\n"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(GerarXmlTeste, ValoresEscapadosELidosPorUmLeitorXml)
{
    // Annex VIII with a corporate name holding &, <, >, spaces and quotes, and DETALHE values with
    // quotes, <, > and non-ASCII letters.
    Mes("112016", {{"8", "0001", "", "", "", Identificacao({{"RAZSOCIAL", "A&B <POSTO> \"X\""}})}},
        {{"TB45", "", {{"MESANOAPU", "112016"}, {"DETALHE", "a\"b<c"}}},
         {"TB47", "", {{"MESANOAPU", "112016"}, {"DETALHE", "ação>1&2"}}}});
    ASSERT_EQ(Gera("112016"), TResultadoGerarXml::Gerado);

    const QByteArray bytes = LeBytes(Arquivo("SP", "112016"));
    // Attribute values are escaped as XML entities, a quote as &quot; and < as &lt;.
    EXPECT_TRUE(bytes.contains(" DETALHE=\"a&quot;b&lt;c\" ")) << bytes.constData();
    // RAZSOCIAL is percent-encoded instead: & becomes %26, a space %20, < %3C, > %3E and a quote
    // %22.
    EXPECT_TRUE(bytes.contains(" RAZSOCIAL=\"A%26B%20%3CPOSTO%3E%20%22X%22\" "));
    for (const char c : bytes)
        ASSERT_GE(int(c), 0) << "byte beyond ASCII";

    // A standard XML reader must parse the file without error and return both DETALHE values
    // unchanged, the non-ASCII one included.
    QXmlStreamReader xml(bytes);
    QStringList detalhes;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().hasAttribute("DETALHE"))
            detalhes << xml.attributes().value("DETALHE").toString();
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(detalhes, QStringList({"a\"b<c", "ação>1&2"}));
}

TEST_F(GerarXmlTeste, ComboDosMeses)
{
    // Months are stored out of order, 11/2030, then 01/2031, then 12/2030, so the combo has to
    // sort them.
    Mes("112030", {{"0", "0001"}}, {});
    Mes("012031", {{"0", "0001"}, {"0", "0002"}}, {});
    Mes("122030", {{"0", "0001"}}, {});

    // Stands for the window's combo: the items and the selection.
    struct TCombo {
        QStringList Itens{"Todos"};
        int Atual = -1;
        void addItems(const QStringList& l) { Itens << l; }
        void setCurrentIndex(int i) { Atual = i; }
    } combo;
    PreencheComboMesAno(&combo);
    const QStringList& itens = combo.Itens;
    ASSERT_GE(itens.size(), 4);
    EXPECT_EQ(combo.Atual, 0);
    EXPECT_EQ(itens.mid(0, 4), QStringList({"Todos", "01/2031", "12/2030", "11/2030"}));
    // newest first, each period once
    for (int i = 2; i < itens.size(); ++i)
        EXPECT_LT(itens[i].mid(3) + itens[i].left(2), itens[i - 1].mid(3) + itens[i - 1].left(2)) << i;
}

TEST(LinhaOC, PrefixoDe66Caracteres)
{
    // Fields fill fixed widths of 14, 14, 2, 6, 14, 14 and 2 characters, padded with spaces, 66 in
    // all, before the free text. The second argument "123456789012345" is cut to 14 characters,
    // and "M" becomes "M ".
    const QString linha = LinhaOC("12345678901", "123456789012345", "SP", "082016", "44555666000177", "", "M",
                                  "OPECLI,MG,GSL");
    EXPECT_EQ(linha, "12345678901   12345678901234SP08201644555666000177              M OPECLI,MG,GSL");
    EXPECT_EQ(linha.indexOf("OPECLI"), 66);
    // With every field empty, the prefix is still 66 spaces.
    EXPECT_EQ(LinhaOC("", "", "", "", "", "", "", "X"), QString(66, ' ') + "X");
    // Over-long fields are cut to their width: "SPX" becomes "SP", "0820161" becomes "082016", and
    // a 15-digit first field keeps 14 digits.
    EXPECT_EQ(LinhaOC("123456789012345", "", "SPX", "0820161", "", "", "", "X").left(37),
              "12345678901234              SP082016 ");
}

TEST(AbateVLR55, DeducaoEspalhadaNaOrdem)
{
    // One case: VLR55, each row's due and covered ICMS, and the expected deduction and resulting
    // due value of each row.
    struct TCaso {
        double VLR55;
        std::vector<std::pair<double, double>> DevCob;  // VlrIcmsDev, VlrIcmsCob
        std::vector<double> Deducoes;
        std::vector<double> Devidos;
    };
    // Each row deducts up to dev minus cob, in order, until VLR55 runs out. For 100 with (160,100)
    // and (120,50), the rows deduct 60 and then the remaining 40, leaving 100 and 80. A row whose
    // cob exceeds dev deducts 0. A zero or negative VLR55 deducts nothing, and an empty list stays
    // empty.
    const TCaso casos[] = {
        {100, {{160, 100}, {120, 50}}, {60, 40}, {100, 80}},
        {50, {{10, 15}, {40, 10}}, {0, 30}, {10, 10}},
        {0, {{160, 100}}, {0}, {160}},
        {-10, {{160, 100}}, {0}, {160}},
        {0.3, {{0.1, 0}, {0.2, 0}, {5, 0}}, {0.1, 0.2, 0}, {0, 0, 5}},
        {1000, {}, {}, {}},
    };
    for (const TCaso& c : casos) {
        QList<TRec3> regs;
        for (const auto& [dev, cob] : c.DevCob) {
            TRec3 r;
            r.VlrIcmsDev = dev;
            r.VlrIcmsCob = cob;
            regs << r;
        }
        AbateVLR55(regs, c.VLR55);
        ASSERT_EQ(regs.size(), qsizetype(c.Deducoes.size()));
        for (qsizetype i = 0; i < regs.size(); ++i) {
            // Exact equality also checks the 0.3 case, where 0.1 and 0.2 are deducted and leave
            // exactly 0.
            EXPECT_EQ(regs[i].VlrADeduzir, c.Deducoes[size_t(i)]) << c.VLR55 << " " << i;
            EXPECT_EQ(regs[i].VlrIcmsDev, c.Devidos[size_t(i)]) << c.VLR55 << " " << i;
        }
    }
}
