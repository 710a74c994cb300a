/*
 * Handles record 80 lines, each describing a GNRE. Valida checks the positions and posts one row
 * to FVT when the value is numeric text and the emission date is valid. ChkRepetidos lists lines
 * with the same CNPJ, GNRE number and emission date. GravarBco writes FVT to TBGNRE, keyed by
 * CNPJ, bank, agency, number and emission date; it updates the other seven columns of a matching
 * row or inserts a new one. The constructor reads the stored width of TBGNRE.AGENCIA once, for the
 * agency check in Valida.
 */
#include "QNClaReg80.h"

#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNValida.h"
#include "TClaStru.h"

namespace {

using T = TTabelaImp::TTipo;

enum {
    CpoCNPJ = 1, CpoIE, CpoDT, CpoUFSubst, CpoUFFavor, CpoBanco, CpoAgencia, CpoNumero, CpoValor, CpoDTVencto,
    CpoMesAnoRef, CpoObs
};

} // namespace

TClaReg80::TClaReg80(TImpVar& imp) : TClaRegAtualiza(imp, QStringLiteral("80"))
{
    CriaTabela({{"CNPJ", T::Texto, 14},
                {"IE", T::Texto, 14},
                {"DTEMISSAO", T::Data},
                {"UFSUBST", T::Texto, 2},
                {"UFFAVOR", T::Texto, 2},
                {"BANCO", T::Texto, 5},
                {"AGENCIA", T::Texto, 10},
                {"NUMERO", T::Texto, 15},
                {"VALOR", T::Numero},
                {"DTVENCTO", T::Data},
                {"MESANOREF", T::Texto, 6},
                {"OBS", T::Texto, 10}});
    // If TBGNRE has no AGENCIA column, FTamanhoAgencia stays 0 and every non-empty agency is
    // reported.
    TClaStru stru;
    stru.SetEstruTo(QStringLiteral("TBGNRE"));
    for (const TRecStru& c : stru.Data())
        if (c.Nome == QLatin1String("AGENCIA"))
            FTamanhoAgencia = c.Tamanho;
    Clear();
}

void TClaReg80::Clear()
{
    TClaRegAtualiza::Clear();
    for (QString* s : {&FCNPJ, &FIE, &FsDTEmissao, &FUFSubst, &FUFFavor, &FBanco, &FAgencia, &FNumero, &FsValor,
                       &FsDTVencto, &FMesAnoRef, &FObs})
        s->clear();
}

void TClaReg80::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    const int n = QtdCampos();
    // Both twelve and thirteen fields are accepted; any other count is reported and reading
    // continues.
    if (n != 12 && n != 13)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 12 e 13"));
    FCNPJ = Campo(2);
    FIE = Campo(3);
    FsDTEmissao = Campo(4);
    FUFSubst = Campo(5);
    FUFFavor = Campo(6);
    FBanco = Campo(7);
    FAgencia = Campo(8);
    FNumero = Campo(9);
    FsValor = Campo(10);
    FsDTVencto = Campo(11);
    FMesAnoRef = Campo(12);
    FObs = Campo(13);

    v.Obrig(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ/MF requerido "));
    if (!ValidaCNPJ(FCNPJ))
        v.PrintErro(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ Inválido"));

    v.Obrig(QStringLiteral("03"), FIE, QStringLiteral("Inscrição Estadual requerida"));
    // The IE is checked against the substitute state of position 05.
    v.CHKIE(FIE, FUFSubst, QStringLiteral("03"));

    // The result is kept because an invalid emission date keeps the line out of FVT.
    const bool emissaoOk = v.DataValida(FsDTEmissao);
    if (!emissaoOk)
        v.PrintErro(QStringLiteral("04"), FsDTEmissao, QStringLiteral("Data Inválida ou Requerida!"));

    v.Obrig(QStringLiteral("05"), FUFSubst, QStringLiteral("UF requerida"));
    v.UF(QStringLiteral("05"), FUFSubst);
    v.Obrig(QStringLiteral("06"), FUFFavor, QStringLiteral("UF requerida"));
    v.UF(QStringLiteral("06"), FUFFavor);

    v.Obrig(QStringLiteral("07"), FBanco, QStringLiteral("Código do Banco requerido"));
    v.Obrig(QStringLiteral("08"), FAgencia, QStringLiteral("Código da Agencia requerido"));
    // the stored column is narrower than the file's field
    if (FAgencia.size() > FTamanhoAgencia)
        v.PrintErro(QStringLiteral("08"), FAgencia, QStringLiteral("Conteúdo inválido."));
    v.Obrig(QStringLiteral("09"), FNumero, QStringLiteral("Numero Autenticação requerido"));

    v.Obrig(QStringLiteral("10"), FsValor, QStringLiteral("Valor requerido"));
    double valor = 0;
    // The column-size check runs only when the value parses.
    if (v.ValorPto(QStringLiteral("10"), FsValor, valor))
        v.CabeNaColuna(QStringLiteral("10"), FsValor, valor, "TBGNRE", "VALOR");

    // An invalid due date is reported but does not block posting.
    if (!v.DataValida(FsDTVencto))
        v.PrintErro(QStringLiteral("11"), FsDTVencto, QStringLiteral("Data Inválida ou Requerida!"));

    v.Obrig(QStringLiteral("12"), FMesAnoRef, QStringLiteral("Mês Ano requerido "));
    v.MesAno(QStringLiteral("12"), FMesAnoRef, 2002, QStringLiteral("Ano Inválido (menor que 2002)"),
             QStringLiteral("Mês/Ano Inválido"));

    // The observation is stored as normalized, so " gln " is checked and saved as "GLN"; an empty
    // observation is allowed.
    FObs = Trim(FObs).toUpper();
    if (!FObs.isEmpty() && FObs != QLatin1String("GLN") && FObs != QLatin1String("GPN"))
        v.PrintErro(QStringLiteral("13"), FObs, QStringLiteral("Observação deve ser branco, GLN ou GPN"));

    // Errors in bank, agency, state or month are only reported; the value text and the emission
    // date alone decide whether the row is posted.
    if (!TClaVal::IsNumeroPto(FsValor) || !emissaoOk)
        return;
    NovaLinha();
    FVT.SetTexto(CpoCNPJ, FCNPJ);
    FVT.SetTexto(CpoIE, FIE);
    FVT.SetData(CpoDT, AAAAMMDDToDate(FsDTEmissao));
    FVT.SetTexto(CpoUFSubst, FUFSubst);
    FVT.SetTexto(CpoUFFavor, FUFFavor);
    FVT.SetTexto(CpoBanco, FBanco);
    FVT.SetTexto(CpoAgencia, FAgencia);
    FVT.SetTexto(CpoNumero, FNumero);
    FVT.SetNumero(CpoValor, valor);
    FVT.SetData(CpoDTVencto, AAAAMMDDToDate(FsDTVencto));
    FVT.SetTexto(CpoMesAnoRef, FMesAnoRef);
    FVT.SetTexto(CpoObs, FObs);
    FVT.Post();
}

int TClaReg80::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("CNPJ; NUMERO; DTEMISSAO");
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {34, "DTEMISSAO"}, {46, "BANCO"}, {54, "AGENCIA"}, {63, "NUMERO"}};
    def.Regra = 77;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ             DT.Emissão  Banco   Agência  Número GNRE");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg80::GravarBco()
{
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBGNRE");
    def.Caption = QStringLiteral("Importando Registro Tipo 80");
    // The duplicate check orders by CNPJ, number and emission date only, while the save key also
    // includes bank and agency.
    def.Chave = Colunas("CNPJ BANCO AGENCIA NUMERO DTEMISSAO");
    def.Atualiza = Colunas("IE UFSUBST UFFAVOR VALOR DTVENCTO MESANOREF OBS");
    def.Insere = Colunas("CNPJ IE DTEMISSAO UFSUBST UFFAVOR BANCO AGENCIA NUMERO VALOR DTVENCTO MESANOREF OBS");
    return GravaAtualizando(def);
}
