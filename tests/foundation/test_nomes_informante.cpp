// Texts built from the open informant and the current annex header: report
// document lines, the rate and ICMS messages, the annex PDF and receipt names.

#include "QNClaPath.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "QuarnTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// HOME pointed at a temporary folder while the object lives.
class THomeTeste {
public:
    // The previous HOME is saved before it is pointed at the temporary folder, so the destructor
    // can put it back.
    THomeTeste() : FAnterior(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(FDir.path())); }
    ~THomeTeste() { qputenv("HOME", FAnterior); }
    QString Pasta() const { return FDir.path(); }

private:
    // The destructor body restores HOME before the members are destroyed, so HOME is back before
    // FDir removes the folder.
    QTemporaryDir FDir;
    QByteArray FAnterior;
};

}  // namespace

TEST(NomesInformante, LinhaDocumento)
{
    struct {
        const char *Doc, *IE, *UF, *Esperado;
    } casos[] = {
        {"11222333000181", "062000123", "AM",
         "CNPJ........: 11.222.333/0001-81       Inscrição Estadual: 06.200.012-3"},
        {"52998224725", "110042490114", "SP",
         "CPF.........: 529.982.247-25           Inscrição Estadual: 110.042.490.114"},
        {"11222333000181", "isento", "SP",
         "CNPJ........: 11.222.333/0001-81       Inscrição Estadual: isento"},
    };
    for (const auto& c : casos) {
        const QString linha = LinhaDocumento(U(c.Doc), U(c.IE), U(c.UF));
        EXPECT_EQ(linha, U(c.Esperado));
        // Whatever the document kind and length, the state registration label starts at index 39.
        EXPECT_EQ(linha.indexOf(U("Inscrição")), 39);  // column 40
    }
}

TEST(NomesInformante, MensagensDeAliquotaEIcms)
{
    // Both bounds are printed with four decimals and a decimal comma, in the order given, even
    // when the first is larger.
    EXPECT_EQ(MsgFaixaAliqAdRem(0.1, 0.25), U("Alíqutoa Ad Rem deve estar entre 0,1000 e 0,2500"));
    EXPECT_EQ(MsgFaixaAliqAdRem(12.34567, 1.5), U("Alíqutoa Ad Rem deve estar entre 12,3457 e 1,5000"));
    // The amounts use dot grouping and comma decimals, and each is right-aligned in its own field
    // after a carriage return.
    EXPECT_EQ(MsgIcmsDivergente(1234.5, 1234567.891),
              U("Valores divergentes: \rValor do ICMS Informado:       1.234,50\r"
                "Valor do ICMS Calculado:   1.234.567,89"));
    EXPECT_EQ(MsgIcmsInformadoCalculado(0, 10.5), U("ICMS Informado:           0,00  Calculado:          10,50"));
}

TEST(NomesInformante, ArquivoPdfDoAnexoEReciboDoMes)
{
    TArvoreTeste arvore;
    THomeTeste home;
    // The header is a shared global. It is reset before and after the cases, so they neither
    // inherit values nor leave them behind.
    TRecHeader& h = VarGlobal.Header;
    h = TRecHeader{};
    h.CNPJ = "11222333000181";
    h.IE = "062000123";
    h.UF = "AM";
    // The trailing blank in MesAno must not reach the file name.
    h.MesAno = "032024 ";
    h.ID = "0007";
    h.UFDestino = "MG";
    h.Produto = "GSL";

    const QString pasta = home.Pasta() + "/RelAnexoPDF/";
    // The PDF folder lives under the HOME that THomeTeste redirected, and asking for it creates
    // it.
    EXPECT_EQ(GetDirRelAnexoPDF(), pasta);
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    struct {
        const char *Codigo, *Anexo, *Fim;
    } casos[] = {
        {"1", "1", "_Anexo1_MG_GSL.pdf"},     {"11A", "11A", "_Anexo11A_MG_GSL.pdf"},
        {"4MB", "4MB", "_Anexo4MB_MG_GSL.pdf"}, {"3", "3", "_Anexo3_MG.pdf"},
        {"7M", "7M", "_Anexo7M_MG.pdf"},      {"0", "0", "_Anexo0_.pdf"},
    };
    for (const auto& c : casos) {
        h.Anexo = c.Anexo;
        // The suffix depends on the code: for 1, 11A and 4MB both destination state and product
        // appear, for 3 and 7M only the state, and for 0 neither.
        EXPECT_EQ(GetNomeArquivoPDFAnexo(c.Codigo), pasta + "11222333000181_062000123_AM_032024_ID0007" + c.Fim);
    }
    // A blank or empty code gives no file name at all.
    EXPECT_EQ(GetNomeArquivoPDFAnexo(""), "");
    EXPECT_EQ(GetNomeArquivoPDFAnexo("  "), "");
    h = TRecHeader{};

    // The blanks around CNPJ and IE are dropped. The receipt file sits in the program's Temp
    // folder, with the state as its prefix.
    VarGlobal.Informante.CNPJ = " 11222333000181 ";
    VarGlobal.Informante.IE = "062000123 ";
    VarGlobal.Informante.UF = "AM";
    EXPECT_EQ(GetNomeArquivoRecibo("032024"),
              TClaPath::GetTemp() + "AM11222333000181_062000123_AM_032024recibo.dat");

    // These calls empty the shared informant and selection records.
    LimpaInformante();
    EXPECT_TRUE(VarGlobal.Informante.CNPJ.isEmpty() && VarGlobal.Informante.UF.isEmpty());
    VarGlobal.SelRegForCli.Cep = "1";
    VarGlobal.SelRegForCli.Categoria = "DIS";
    LimpaSelRegForCli();
    EXPECT_TRUE(VarGlobal.SelRegForCli.Cep.isEmpty() && VarGlobal.SelRegForCli.Categoria.isEmpty());
}
