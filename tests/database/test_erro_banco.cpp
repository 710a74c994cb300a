// The engine's common errors as the clerk is told them: each provoked on a
// real database, its kind and Portuguese sentence (the column named when the
// failed statement says which value did not fit), the engine's text after it;
// an error of the program's own stays as it is.

#include "BancoTeste.h"
#include "TErroBanco.h"

#include <cerrno>
#include <functional>
#include <ibase.h>

namespace {

class TErroBancoTeste : public TBancoTeste {
protected:
    void SetUp() override
    {
        TBancoTeste::SetUp();
        Executa("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY)");
        Executa("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI (ID), "
                "UF VARCHAR(2) DEFAULT '' NOT NULL, ALIQ NUMERIC(6,2))");
        Executa("INSERT INTO PAI (ID) VALUES (1)");
        Executa("INSERT INTO T (ID, PAI, UF, ALIQ) VALUES (1, 1, 'MG', 17)");
    }
};

}  // namespace

TEST_F(TErroBancoTeste, CadaErroComumComSuaFraseEOTextoDoMotorDepois)
{
    const QString insere = "INSERT INTO T (ID, PAI, UF, ALIQ) VALUES (:ID, :PAI, :UF, :ALIQ)";
    const struct {
        const char* Nome;
        std::function<void(TFBSQL& cmd)> Provoca;
        TTipoErroBanco Tipo;
        const char* Frase;
    } casos[] = {
        {"texto longo", [&](TFBSQL& cmd) { cmd.Execute(insere, {{"ID", 2}, {"PAI", 1}, {"UF", "MGX"}, {"ALIQ", 1.5}}); },
         TTipoErroBanco::TextoLongo, "O campo UF da tabela T tem 3 caracteres, mais do que os 2 que a coluna aceita."},
        {"número grande",
         [&](TFBSQL& cmd) { cmd.Execute("UPDATE T SET ALIQ = :ALIQ WHERE ID = :ID", {{"ALIQ", 99999999.5}, {"ID", 1}}); },
         TTipoErroBanco::NumeroGrande,
         "O campo ALIQ da tabela T recebeu 99.999.999,5, mais do que os 21.474.836,47 que a coluna aceita."},
        {"chave repetida", [&](TFBSQL& cmd) { cmd.Execute(insere, {{"ID", 1}, {"PAI", 1}, {"UF", "SP"}, {"ALIQ", 1}}); },
         TTipoErroBanco::ChaveRepetida, "Já existe no banco de dados um registro com a mesma chave."},
        {"chave estrangeira",
         [&](TFBSQL& cmd) { cmd.Execute(insere, {{"ID", 3}, {"PAI", 9}, {"UF", "SP"}, {"ALIQ", 1}}); },
         TTipoErroBanco::ChaveEstrangeira,
         "O registro depende de outro que não está no banco de dados, ou outro registro depende dele."},
        {"registro em uso",
         [&](TFBSQL& cmd) {
             // another connection holds the row in a transaction not ended
             TClaApiFDB outro;
             ASSERT_TRUE(outro.ConectaBanco(Arquivo()));
             TFBTransacao tra(outro.GetConnection());
             TFBSQL prende(outro.GetConnection());
             prende.SetTransaction(&tra);
             prende.Execute("UPDATE T SET UF = 'RJ' WHERE ID = 1");
             cmd.Execute("UPDATE T SET UF = 'BA' WHERE ID = 1");
         },
         TTipoErroBanco::Bloqueio, "Os dados estão em uso por outra operação. Aguarde o fim dela e tente novamente."},
        {"outro erro", [&](TFBSQL& cmd) { cmd.Execute("UPDATE T SET ID = NULL"); }, TTipoErroBanco::Outro,
         "O banco de dados recusou a operação."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TFBSQL cmd(Db.GetConnection());
        try {
            c.Provoca(cmd);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(TipoErroBanco(e), c.Tipo);
            const TErroBanco erro = ErroBanco(e, &cmd);
            EXPECT_EQ(erro.Tipo, c.Tipo);
            EXPECT_EQ(erro.Frase, QString::fromUtf8(c.Frase));
            EXPECT_EQ(erro.Motor, e.Message());
            EXPECT_EQ(erro.Texto(), erro.Frase + "\r\rMensagem do banco de dados:\r" + e.Message());
            // without the statement, the sentence of the kind
            if (c.Tipo == TTipoErroBanco::TextoLongo)
                EXPECT_EQ(ErroBanco(e).Frase, "Um texto é mais longo do que o campo do banco de dados aceita.");
        }
    }
    EXPECT_EQ(Db.GetQtdRecord("T"), 1);

    // a full disk is told by the system's error that comes with the engine's
    const EDatabaseError cheio("I/O error during \"write\" operation for file \"x.fdb\"\r\n-Error while trying to write",
                               {isc_io_error, isc_io_write_err}, ENOSPC);
    EXPECT_EQ(ErroBanco(cheio).Frase,
              "Não há espaço livre no disco para gravar o banco de dados. Libere espaço e tente novamente.");
    EXPECT_EQ(TipoErroBanco(EDatabaseError("I/O error", {isc_io_error, isc_io_write_err}, EACCES)),
              TTipoErroBanco::Outro);

    // an error of the program's own is told as it is, with nothing after it
    const TErroBanco proprio = ErroBanco(EConvertError("'x' não é um número"));
    EXPECT_EQ(proprio.Tipo, TTipoErroBanco::Outro);
    EXPECT_EQ(proprio.Texto(), "'x' não é um número");
    EXPECT_EQ(ErroBanco(EDatabaseError("Campo inexistente: X")).Texto(), "Campo inexistente: X");
}
