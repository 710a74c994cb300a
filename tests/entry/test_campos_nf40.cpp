// The checks on leaving each field of the register-40 invoice entry, as
// tables of cases run on the engine alone: what passes, what the field holds
// after the check, the message shown, and the controls towards which no check
// runs.

#include "EntradaTeste.h"
#include "QNMsg.h"
#include "QNSysUtils.h"

namespace {

// Gives the tests their own fixture name on top of TEntradaTeste.
class TCamposNF40 : public TEntradaTeste {};

struct TCaso {
    // The name of the control, looked up through Controle.
    const char* Campo;
    const char* Texto;
    const char* Respostas;  // "S" yes, "N" no, one per question
    // What Digita is expected to return.
    bool Passa;
    const char* Fica;       // the field's text after the check
    const char* Mensagem;   // the last box; "" none
};

// For each case, builds a fresh form and sets the period text directly, without its check. If a
// CFOP is given, it is typed first and must pass. The queued answers are then reset, one yes or no
// is queued per letter of Respostas, and Texto is typed into the named control. The test then
// compares the result, the field's text, the last message and FaltouResposta (expected to be 0).
// On a refusal the focus must stay on the field.
void Roda(TEntradaTeste& t, TInteracaoRoteiro& roteiro, std::initializer_list<TCaso> casos, const QString& periodo,
          const QString& cfop = QString())
{
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Campo) + " <" + c.Texto + ">");
        TEntradaNF40 nf;
        nf.Inicia();
        nf.MaskEditMesAno.Texto = periodo;
        if (!cfop.isEmpty()) {
            ASSERT_TRUE(Digita(nf, nf.EditCFOP, cfop));
        }
        // The queue is cleared after the CFOP so that its messages are never the Ultimo being
        // compared.
        roteiro.Limpa();
        for (const char* r = c.Respostas; *r; ++r)
            roteiro.Responde(*r == 'S');
        // The static_cast assumes that every named control is a TCampoTexto; the ASSERT only
        // catches a name that is not found.
        auto* campo = static_cast<TCampoTexto*>(nf.Controle(QString::fromLatin1(c.Campo)));
        ASSERT_TRUE(campo);
        EXPECT_EQ(Digita(nf, *campo, QString::fromUtf8(c.Texto)), c.Passa);
        EXPECT_EQ(campo->Texto, QString::fromUtf8(c.Fica));
        EXPECT_EQ(roteiro.Ultimo(), QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(roteiro.FaltouResposta, 0);
        if (!c.Passa) {
            EXPECT_EQ(nf.Foco, campo);
        }
    }
}

}  // namespace

// The period is 04/2024. The model is padded to two digits ("1" becomes "01") and the note number
// to nine. A date in another month, answered "S", takes the period's month; "15/03/2023" asks
// about the month and then the year, so the year question is the last box. "31/03/2024" corrected
// gives 31/04/2024, which April lacks, so the date is refused.
TEST_F(TCamposNF40, ChaveDaNota)
{
    const char* modelo = "Modelo impróprio para Nota Fiscal.\r\rModelos válidos são: 01, 03, 06, 22 e 55";
    const char* mes = "Mês da data diferente do mês de apuração, Deseja corrigir automaticamente ?";
    const char* ano = "Ano da data diferente do ano de apuração, Deseja corrigir automaticamente ?";
    Roda(*this, Roteiro,
         {
             {"EditModelo", "1", "", true, "01", ""},
             {"EditModelo", "59", "", true, "59", ""},
             {"EditModelo", "65", "", true, "65", ""},
             {"EditModelo", "02", "", false, "", modelo},
             {"EditModelo", "", "", false, "", modelo},
             {"EditNumNF", "123", "", true, "000000123", ""},
             {"EditNumNF", " 7", "", true, "000000007", ""},
             {"EditNumNF", "12A", "", false, "12A", "Conteudo inválido."},
             {"EditNumNF", "", "", false, "", "Número da Nota Fiscal requerido!"},
             {"DateEditEmissao", "15/04/2024", "", true, "15/04/2024", ""},
             {"DateEditEmissao", "15/03/2024", "S", true, "15/04/2024", mes},
             {"DateEditEmissao", "15/03/2024", "N", false, "15/03/2024", mes},
             {"DateEditEmissao", "15/04/2023", "S", true, "15/04/2024", ano},
             {"DateEditEmissao", "15/03/2023", "SS", true, "15/04/2024", ano},
             {"DateEditEmissao", "15/04/2023", "N", false, "15/04/2023", ano},
             // the corrected day does not exist in the period's month
             {"DateEditEmissao", "31/03/2024", "S", false, "31/04/2024", "Data inválida ou requerida!"},
             {"DateEditEmissao", "15/04/24  ", "", false, "15/04/24  ", "Digitar a data no formato dd/mm/aaaa"},
             {"DateEditEmissao", "  /  /    ", "", false, "  /  /    ", "Digitar a data no formato dd/mm/aaaa"},
             {"DateEditEmissao", "32/04/2024", "", false, "32/04/2024", "Data inválida ou requerida!"},
             {"EditCNPJTransp", "", "", true, "", ""},
             {"EditCNPJTransp", " 52998224725 ", "", true, "52998224725", ""},
             {"EditCNPJTransp", "11444777000162", "", false, "11444777000162", "CNPJ inválido."},
             {"EditCNPJTransp", "52998224725", "", true, "52998224725", ""},
             {"EditCNPJTransp", "52998224726", "", false, "52998224726", "CPF inválido."},
             {"EditCNPJTransp", "123", "", false, "123", "Este campo não tem 14 dígitos para CNPJ ou 11 para CPF"},
             {"EditUFTransp", "", "", true, "", ""},
             {"EditUFTransp", "sp", "", true, "SP", ""},
             {"EditUFTransp", "XX", "", false, "XX", "UF inválida."},
         },
         QStringLiteral("042024"));
}

// The limit message holds today's date, so it is built at run time. Each period matches its date,
// so no correction question comes before the range check.
TEST_F(TCamposNF40, DataEntreOLimiteEHoje)
{
    const QString hoje = DateToStr(Date());
    const QDate amanha = QDate::currentDate().addDays(1);
    const QString limite = QStringLiteral("A data deve ser posterior a 01/01/2001 e menor que ") + hoje;
    Roda(*this, Roteiro, {{"DateEditEmissao", "31/12/2000", "", false, "31/12/2000", limite.toUtf8().constData()}},
         QStringLiteral("122000"));
    Roda(*this, Roteiro, {{"DateEditEmissao", "01/01/2001", "", true, "01/01/2001", ""}}, QStringLiteral("012001"));
    // Kept in a named array so that the Texto and Fica pointers stay valid while Roda runs.
    const QByteArray texto = amanha.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
    Roda(*this, Roteiro, {{"DateEditEmissao", texto.constData(), "", false, texto.constData(), limite.toUtf8().constData()}},
         amanha.toString(QStringLiteral("MMyyyy")));
    // without a period there is nothing to correct the date to
    Roda(*this, Roteiro, {{"DateEditEmissao", "15/03/2024", "", true, "15/03/2024", ""}}, QString());
}

// An empty, unknown or storage CFOP is refused and the field is emptied. The UF of consumption is
// tested after typing CFOP 6667, which enables that field; an invalid UF keeps its text and a
// valid one is upper-cased.
TEST_F(TCamposNF40, CFOPEUFDeConsumo)
{
    Roda(*this, Roteiro,
         {
             {"EditCFOP", "", "", false, "", "CFOP requerido!"},
             {"EditCFOP", "9999", "", false, "", "CFOP inválido: 9999"},
             {"EditCFOP", "5663", "", false, "", "CFOP de Armazenamento inválido: 5663"},
             {"EditCFOP", "5102", "", true, "5102", ""},
         },
         QStringLiteral("042024"));
    Roda(*this, Roteiro,
         {
             {"EditUFConsumo", "", "", false, "", "UF de consumo requerida."},
             {"EditUFConsumo", "XX", "", false, "XX", "UF inválida."},
             {"EditUFConsumo", "mg", "", true, "MG", ""},
         },
         QStringLiteral("042024"), QStringLiteral("6667"));

    // 6667 opens the UF of consumption and takes the focus into it; another
    // CFOP closes and empties it
    TEntradaNF40 nf;
    nf.Inicia();
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("6667")));
    EXPECT_TRUE(nf.EditUFConsumo.Habilitado);
    EXPECT_EQ(nf.Foco, &nf.EditUFConsumo);
    EXPECT_EQ(nf.LabelDescCFOP.Texto, "Venda de combustivel a consumidor ou usuario final estabelecido em outra UF");
    nf.EditUFConsumo.Texto = QStringLiteral("MG");
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("5102")));
    EXPECT_FALSE(nf.EditUFConsumo.Habilitado);
    EXPECT_EQ(nf.EditUFConsumo.Texto, "");
    // a refused storage CFOP leaves no description
    EXPECT_FALSE(Digita(nf, nf.EditCFOP, QStringLiteral("5663")));
    EXPECT_EQ(nf.LabelDescCFOP.Texto, "");
}

// The period is checked only when leaving towards the date. Towards EditModelo, month 13 passes
// without any message. Towards DateEditEmissao, "132024" is refused for its month, and the
// four-digit "0424" is refused as a month/year.
TEST_F(TCamposNF40, PeriodoSoAoIrParaAData)
{
    TEntradaNF40 nf;
    nf.Inicia();
    EXPECT_TRUE(Digita(nf, nf.MaskEditMesAno, QStringLiteral("132024"), &nf.EditModelo));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_FALSE(Digita(nf, nf.MaskEditMesAno, QStringLiteral("132024"), &nf.DateEditEmissao));
    EXPECT_EQ(Roteiro.Ultimo(), "Mês inválido: 13");
    EXPECT_FALSE(Digita(nf, nf.MaskEditMesAno, QStringLiteral("0424"), &nf.DateEditEmissao));
    EXPECT_EQ(Roteiro.Ultimo(), "Mês/Ano inválido!");
    EXPECT_TRUE(Digita(nf, nf.MaskEditMesAno, QStringLiteral("042024"), &nf.DateEditEmissao));
}

TEST_F(TCamposNF40, ValoresEEscolhas)
{
    TEntradaNF40 nf;
    nf.Inicia();
    // Holds references to the form's own fields, so the loop types into the real controls.
    const struct {
        TCampoNumero& Campo;
        const char* Mensagem;
    } numeros[] = {
        {nf.CEQtd, "Quantidade requerida!"},
        {nf.CEVlrProd, "Valor dos produtos requerido!"},
        {nf.CEVlrBCST, "Base de Cálculo requerido!"},
        {nf.CEVlrIcmsST, "Valor do ICMS requerido!"},
    };
    // Each amount refuses 0 with its own message and accepts 0.001. The queue is cleared in
    // between so that Registros is empty on the pass.
    for (const auto& n : numeros) {
        SCOPED_TRACE(n.Campo.Nome().toStdString());
        EXPECT_FALSE(Digita(nf, n.Campo, 0));
        EXPECT_EQ(Roteiro.Ultimo(), QString::fromUtf8(n.Mensagem));
        Roteiro.Limpa();
        EXPECT_TRUE(Digita(nf, n.Campo, 0.001));
        EXPECT_TRUE(Roteiro.Registros.isEmpty());
    }
    // The default choice of the value source is refused; index 2 passes. A frete index of -1 is
    // refused.
    EXPECT_FALSE(nf.Sai(nf.RadioGroupTipoInf, nullptr));
    EXPECT_EQ(Roteiro.Ultimo(), "Valores Base de Cálculo e ICMS-ST obtidos da NF requerido");
    nf.RadioGroupTipoInf.Indice = 2;
    EXPECT_TRUE(nf.Sai(nf.RadioGroupTipoInf, nullptr));
    nf.ComboBoxTipoFrete.Indice = -1;
    EXPECT_FALSE(nf.Sai(nf.ComboBoxTipoFrete, nullptr));
    EXPECT_EQ(Roteiro.Ultimo(), "Tipo de Frete requerido.");
}

// Leaving towards Cancelar or Fechar runs no check, so model "02" passes; towards Nova NF the
// model is still checked. The product is not checked towards Nova NF, and the value source is not
// checked towards Localizar. Only the refusal towards OK leaves a message after Limpa.
TEST_F(TCamposNF40, SemVerificacaoParaCancelarFecharEOsBotoesDeCadaCampo)
{
    TEntradaNF40 nf;
    nf.Inicia();
    nf.EditModelo.Texto = QStringLiteral("02");
    for (const TControleEntrada* b : {&nf.ButtonCancelar, &nf.ButtonFechar})
        EXPECT_TRUE(nf.Sai(nf.EditModelo, b));
    EXPECT_FALSE(nf.Sai(nf.EditModelo, &nf.ButtonNovaNF));
    // the product not towards Nova NF, the source of the values not towards Localizar
    Roteiro.Limpa();
    nf.EditProduto.Texto = QStringLiteral("22450");
    EXPECT_TRUE(nf.Sai(nf.EditProduto, &nf.ButtonNovaNF));
    EXPECT_TRUE(nf.Sai(nf.RadioGroupTipoInf, &nf.ButtonLocalizar));
    EXPECT_FALSE(nf.Sai(nf.RadioGroupTipoInf, &nf.ButtonOK));
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Valores Base de Cálculo e ICMS-ST obtidos da NF requerido"});
}
