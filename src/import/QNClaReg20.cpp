/*
 * Handles record 20 of the movement file, the counterparts (clients and suppliers) of the
 * informant. Valida checks each 12-field line and appends it to FVT. ChkRepetidos lists lines that
 * repeat the CNPJ, IE and UF key, leaving out foreign ones. GravarBco loads the stored keys first,
 * then walks FVT under a cancellable progress window. A row whose key is already stored updates
 * TBFORCLI, and any other row is inserted, all in one transaction committed only when the walk
 * ends.
 */
#include "QNClaReg20.h"

#include "QNClaGauge.h"
#include "QNClaKey20.h"
#include "QNClaVal.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"

namespace {

using T = TTabelaImp::TTipo;

// The texts of a line, in FVT order after NUMLINHA.
const char* const Colunas[] = {"CNPJ", "IE", "IEST", "RAZSOCIAL", "ENDERECO", "BAIRRO",
                               "MUNICIPIO", "UF", "CEP", "EMAIL", "CATEGORIA"};

} // namespace

TClaReg20::TClaReg20(TImpVar& imp) : TClaReg(imp, QStringLiteral("20"))
{
    CriaTabela({{"CNPJ", T::Texto, 14},
                {"IE", T::Texto, 14},
                {"IEST", T::Texto, 14},
                {"RAZSOCIAL", T::Texto, 60},
                {"ENDERECO", T::Texto, 60},
                {"BAIRRO", T::Texto, 30},
                {"MUNICIPIO", T::Texto, 40},
                {"UF", T::Texto, 2},
                {"CEP", T::Texto, 8},
                {"EMAIL", T::Texto, 60},
                {"CATEGORIA", T::Texto, 3}});
    Clear();
}

void TClaReg20::Clear()
{
    TClaReg::Clear();
    for (QString* s : {&FCNPJ, &FIE, &FIEST, &FRS, &FEndereco, &FBairro, &FMunicipio, &FUF, &FCEP, &FEmail, &FCategoria})
        s->clear();
}

void TClaReg20::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    // A line with another field count is reported against the whole record (field "--"), and its
    // fields are still read.
    if (QtdCampos() != 12)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 12"));
    FCNPJ = Campo(2);
    FIE = Campo(3);
    FIEST = Campo(4);
    FRS = Campo(5);
    FEndereco = Campo(6);
    FBairro = Campo(7);
    FMunicipio = Campo(8);
    FUF = Campo(9);
    FCEP = Campo(10);
    FEmail = Campo(11);
    FCategoria = Campo(12);

    v.Obrig(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ/MF requerido "));
    v.CNPJCPF(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ/CPF Inválido"));
    v.Obrig(QStringLiteral("03"), FIE, QStringLiteral("IE requerida"));
    v.CHKIE(FIE, FUF, QStringLiteral("03"));
    v.Obrig(QStringLiteral("05"), FRS, QStringLiteral("Social requerida"));
    v.Obrig(QStringLiteral("06"), FEndereco, QStringLiteral("Endereço requerido"));
    v.Obrig(QStringLiteral("07"), FBairro, QStringLiteral("Bairro requerido"));
    v.Obrig(QStringLiteral("08"), FMunicipio, QStringLiteral("Município requerido"));
    v.Obrig(QStringLiteral("09"), FUF, QStringLiteral("UF requerida"));
    if (!IsUF(FUF))
        v.PrintErro(QStringLiteral("09"), FUF, QStringLiteral("UF Inválida"));
    v.Obrig(QStringLiteral("10"), FCEP, QStringLiteral("Cep requerido"));
    v.Numerico(QStringLiteral("10"), FCEP);
    v.Obrig(QStringLiteral("12"), FCategoria, QStringLiteral("Categoria requerida"));
    if (!IsCategoria(FCategoria))
        v.PrintErro(QStringLiteral("12"), FCategoria, QStringLiteral("Categoria Inválida"));

    NovaLinha();
    int c = 1;
    // c starts at 1 because NUMLINHA, set by NovaLinha, holds field 0.
    for (const QString* s : {&FCNPJ, &FIE, &FIEST, &FRS, &FEndereco, &FBairro, &FMunicipio, &FUF, &FCEP, &FEmail, &FCategoria})
        FVT.SetTexto(c++, *s);
    FVT.Post();
}

int TClaReg20::ChkRepetidos()
{
    const int uf = FVT.FieldIndex(QStringLiteral("UF"));
    TDefRepetidos def;
    def.Ordem = QStringLiteral("CNPJ; IE; UF");
    def.Colunas = {{5, "NUMLINHA"}, {16, "CNPJ"}, {32, "IE"}, {48, "UF"}, {52, "RAZSOCIAL"}};
    def.Regra = 111;
    def.Cabecalho = QStringLiteral("Reg Nro.Linha  CNPJ            Insc.Estadual   UF  Razão Social");
    def.Cancelavel = false;
    // Rows of state EX are neither compared nor listed, so foreign counterparts that share a key
    // are not reported. The scan cannot be stopped by the user.
    def.Ignora = [this, uf](int pos) { return Trim(FVT.AsString(pos, uf)) == QLatin1String("EX"); };
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg20::GravarBco()
{
    // An empty FVT writes nothing and still counts as saved.
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;
    TClaKey20 chaves;
    // When the stored keys cannot be loaded, the save ends as Cancelado before any transaction is
    // opened.
    if (!chaves.LoadKeys(Banco()))
        return TFimGravacao::Cancelado;

    TFBConexao* con = Banco().GetConnection();
    TFBTransacao tra(con);
    TFBSQL atualiza(con);
    atualiza.SetTransaction(&tra);
    atualiza.SetSQL(QStringLiteral(
        "UPDATE TBFORCLI SET IEST = :IEST, RAZSOCIAL = :RAZSOCIAL, ENDERECO = :ENDERECO, BAIRRO = :BAIRRO, "
        "MUNICIPIO = :MUNICIPIO, CEP = :CEP, EMAIL = :EMAIL, CATEGORIA = :CATEGORIA "
        "WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF"));
    TFBSQL insere(con);
    insere.SetTransaction(&tra);
    insere.SetSQL(QStringLiteral(
        "INSERT INTO TBFORCLI ( CNPJ, IE, IEST, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, EMAIL, CATEGORIA) "
        "VALUES ( :CNPJ, :IE, :IEST, :RAZSOCIAL, :ENDERECO, :BAIRRO, :MUNICIPIO, :UF, :CEP, :EMAIL, :CATEGORIA )"));
    // Both statements are prepared once and reused for every row.
    atualiza.Prepare();
    insere.Prepare();

    const int cnpj = FVT.FieldIndex(QStringLiteral("CNPJ"));
    const int ie = FVT.FieldIndex(QStringLiteral("IE"));
    const int uf = FVT.FieldIndex(QStringLiteral("UF"));
    bool cancelado = false;
    IniciaGravacao(tra);
    TClaGauge gauge(FVT.RecordCount(), QStringLiteral("Importando Registro Tipo 20"), QString());
    for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
        // The gauge moves before the cancel check, so a cancel stops before the row's statement
        // runs.
        gauge.Atualiza(1);
        if (Cancelou(gauge)) {
            cancelado = true;
            break;
        }
        // The key is looked up, trimmed, among the keys loaded before the loop. Rows of the same
        // transaction are not added to it.
        TFBSQL& cmd = chaves.Existe(Trim(FVT.AsString(pos, cnpj)), Trim(FVT.AsString(pos, ie)),
                                    Trim(FVT.AsString(pos, uf)))
                          ? atualiza
                          : insere;
        // Both statements take all 11 names: the UPDATE puts CNPJ, IE and UF in its WHERE clause
        // and the rest in its SET clause.
        for (int c = 0; c < int(std::size(Colunas)); ++c)
            cmd.ParamByName(QLatin1String(Colunas[c])).SetAsString(FVT.AsString(pos, c + 1));
        // An engine error becomes EErroGravacao and leaves the loop without reaching
        // ConcluiGravacao.
        Executa(cmd);
    }
    // The transaction is committed when every row was written and rolled back when the user
    // cancelled.
    return ConcluiGravacao(tra, !cancelado);
}
