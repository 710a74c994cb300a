// The login dialog against the local HTTPS server: its guards, a refusal, the
// values sent and kept, and the saved login: rows of earlier versions, the
// password kept outside the database and read again by a new start.

#include "ServicosTeste.h"

#include "QNClaCon.h"
#include "QNCofreSenha.h"
#include "QNCripto.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFormLogin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

namespace {

// Drives the login dialog against the test server of TServicosTeste, with an informant filled in
// and a TBLOGIN table created in a fresh ctb.fdb. Each test presses OK through Confirma, then
// checks the ModalResult, the messages Roteiro captured, the requests the server recorded,
// VarGlobal and the stored rows. Rows are written in the shape earlier versions left them,
// ciphered with the program's own login cipher through Cifra. Reinicia wipes the globals and
// reconnects to stand for a new start of the program.
const QString Servlet = QStringLiteral("/quarn/servlet/");

QString Cifra(const QString& texto)
{
    QString r;
    CriptografaLogin(texto, r);
    return r;
}

QString Decifra(const QString& texto)
{
    QString r;
    DescriptografaLogin(texto, r);
    return r;
}

// Gives the permission bits of a path, such as 0600 for a file only its owner reads and writes. It
// gives -1 when stat fails, so a missing file never matches an expected mode.
int Modo(const QString& caminho)
{
    struct stat st{};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TLoginTeste : public TServicosTeste {
protected:
    // The constructor ends with the server accepting logins through Aceita, so a test that wants a
    // refusal must redefine AutenticaUsuario after it.
    TLoginTeste()
    {
        VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
        VarGlobal.Informante.IE = QStringLiteral("044858132");
        VarGlobal.Informante.UF = QStringLiteral("AM");
        VarGlobal.Informante.Categoria = QStringLiteral("TRR");
        Banco = Arvore.Raiz() + QStringLiteral("ctb.fdb");
        EXPECT_TRUE(ClaCon->FPri->ConectaBanco(Banco));
        TClaStru stru;
        EXPECT_TRUE(ClaCon->FPri->RunSql(stru.SQLCreate(QStringLiteral("TBLOGIN"))));
        Aceita();
    }
    ~TLoginTeste() override { ClaCon->FPri->Close(); }

    void Aceita() { Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>"))); }

    void GravaLinha(const QString& login, const QString& senha)
    {
        ASSERT_TRUE(ClaCon->FPri->RunSql("INSERT INTO TBLOGIN (LOGIN, PASSWORD) VALUES (:L, :S)",
                                         {{"L", login}, {"S", senha}}));
    }
    // The rows of TBLOGIN as stored, "LOGIN|PASSWORD".
    QStringList Linhas()
    {
        TFBQuery q(ClaCon->FPri->GetConnection());
        q.Open("SELECT LOGIN, PASSWORD FROM TBLOGIN");
        QStringList linhas;
        for (; !q.Eof(); q.Next())
            linhas << q.Fields(0).AsString() + u'|' + q.Fields(1).AsString();
        return linhas;
    }
    // OK pressed with these texts.
    int Confirma(TFormLogin& form, const QString& login, const QString& senha, bool salvar = true)
    {
        form.EditLogin->setText(login);
        form.EditSenha->setText(senha);
        form.CheckBoxSalvarLogin->setChecked(salvar);
        form.ButtonOKClick();
        // mrNone means the dialog stayed open, and mrOk means it accepted.
        return form.ModalResult();
    }
    // A new start of the program on the same informant.
    void Reinicia()
    {
        // ZeraVarGlobal clears the globals, so the informant, the XML file name and the server
        // settings are set again before the database is reopened.
        ZeraVarGlobal();
        VarGlobal.FileNameXML = Temp(QStringLiteral("temp.xml"));
        VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
        VarGlobal.Informante.IE = QStringLiteral("044858132");
        VarGlobal.Informante.UF = QStringLiteral("AM");
        ApontaConfiguracao(Servidor);
        ClaCon->FPri->Close();
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(Banco));
    }
    // Reads the last recorded request, so at least one request must have been made before it is
    // called.
    QString SenhaEnviada() const { return Servidor.Requisicoes().last().ValorConsulta(QStringLiteral("senha")); }

    QString Banco;
};

} // namespace

TEST_F(TLoginTeste, SemLoginOuSenhaAvisaEFicaAberto)
{
    TFormLogin form;
    form.show();
    // a first login finds nothing saved
    EXPECT_TRUE(form.EditLogin->text().isEmpty());
    EXPECT_TRUE(form.EditSenha->text().isEmpty());
    EXPECT_TRUE(form.CheckBoxSalvarLogin->isChecked());
    EXPECT_EQ(form.EditSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EditLogin->maxLength(), 20);
    EXPECT_EQ(form.EditSenha->maxLength(), 20);

    const struct {
        const char* Login;
        const char* Senha;
        const char* Texto;
        QLineEdit* Foco;
    } casos[] = {
        {"", "s3nha", "Login requerido", form.EditLogin},
        {" \t ", "s3nha", "Login requerido", form.EditLogin},
        {"usuario", "", "Senha requerida", form.EditSenha},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        Roteiro.Limpa();
        // Focus is placed on the login box first, so focus on EditSenha afterwards can only come
        // from the dialog moving it to the empty field.
        form.EditSenha->setFocus();
        form.EditLogin->setFocus();
        // A login made only of blanks is refused as empty. Each case ends with mrNone, one
        // information message and focus on the field at fault.
        EXPECT_EQ(Confirma(form, c.Login, c.Senha), mrNone);
        EXPECT_EQ(Textos(), QStringList{c.Texto});
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
        EXPECT_EQ(form.focusWidget(), c.Foco);
    }
    // None of the guarded cases reaches the server or fills the kept password.
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
    EXPECT_TRUE(VarGlobal.Senha.isEmpty());
}

TEST_F(TLoginTeste, RecusaDoServidorDeixaODialogoAbertoParaOutraTentativa)
{
    Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>Falha na autenticacao</status>")));
    TFormLogin form;
    form.show();
    EXPECT_EQ(Confirma(form, "usuario", "errada"), mrNone);
    EXPECT_EQ(Textos(), QStringList{"Servlet AutenticaUsuario enviou o erro:\r\rFalha na autenticacao\r\r"
                                    "Verificar se CNPJ, Inscrição Estadual, Unidade Federada,\r\rLogin ou Senha "
                                    "estão corretos"});
    EXPECT_TRUE(VarGlobal.Senha.isEmpty());
    EXPECT_TRUE(Linhas().isEmpty());

    // The refused dialog is still usable: once the accepting answer is restored, a second OK on
    // the same form succeeds.
    Aceita();
    EXPECT_EQ(Confirma(form, "usuario", "certa"), mrOk);
    EXPECT_EQ(VarGlobal.Senha, "certa");
    EsperaSemEndereco(QStringLiteral("certa"));
}

TEST_F(TLoginTeste, RespostaVaziaDoServidorAvisaEDeixaODialogoAberto)
{
    Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Vazia());
    TFormLogin form;
    form.show();
    EXPECT_EQ(Confirma(form, "usuario", "certa"), mrNone);
    EXPECT_EQ(Textos(), QStringList{"Erro Servlet AutenticaUsuario\r\rO servidor DPV respondeu sem nenhum conteúdo "
                                    "(resposta vazia). Tente mais tarde."});
    EXPECT_TRUE(VarGlobal.Senha.isEmpty());
    EsperaSemEndereco(QStringLiteral("certa"));
}

TEST_F(TLoginTeste, EnviaAparadoGuardaComoDigitadoESoSalvaComACaixaMarcada)
{
    // A saved row is put in first so the test can show that an unchecked box leaves it untouched.
    GravaLinha(Cifra("anterior"), QString());
    const QStringList antes = Linhas();
    {
        TFormLogin form;
        EXPECT_EQ(Confirma(form, " usuario ", " s3nha ", false), mrOk);
    }
    // The query carries the login and password trimmed, while VarGlobal keeps them with their
    // spaces.
    EXPECT_EQ(Servidor.Requisicoes().last().ConsultaBruta,
              "cnpj=11222333000181&ie=044858132&uf=AM&categoria=1&login=usuario&senha=s3nha");
    EXPECT_EQ(VarGlobal.Login, " usuario ");
    EXPECT_EQ(VarGlobal.Senha, " s3nha ");
    EXPECT_EQ(Linhas(), antes);  // box cleared: the saved login stays as it was

    TFormLogin form;
    EXPECT_TRUE(VarGlobal.Senha.isEmpty());  // a new dialog forgets the last password
    // With the box checked, the save replaces the earlier row. One row remains, its login
    // deciphers to the text with spaces kept, and its password column is empty.
    EXPECT_EQ(Confirma(form, " usuario ", " s3nha "), mrOk);
    const QStringList depois = Linhas();
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(Decifra(depois[0].section(u'|', 0, 0)), " usuario ");
    EXPECT_EQ(depois[0].section(u'|', 1), QString());
    EXPECT_TRUE(Textos().isEmpty());
}

// What the test server prints of a request: the query and the form as sent,
// the password values masked whatever their case or encoding.
TEST_F(TLoginTeste, ResumoDaRequisicaoSemSenha)
{
    TFormLogin form;
    ASSERT_EQ(Confirma(form, "usuario", "S3nh@ 1", false), mrOk);
    const TRequisicaoHTTP login = Servidor.Requisicoes().last();
    // The record holds the real value, and only Resumo masks it.
    EXPECT_EQ(login.ValorConsulta("senha"), "S3nh@ 1");  // the record keeps it
    EXPECT_EQ(login.Resumo(), "GET " + Servlet.toUtf8() +
                                  "AutenticaUsuario?cnpj=11222333000181&ie=044858132&uf=AM&categoria=1&login=usuario"
                                  "&senha=***");

    TRequisicaoHTTP token;
    token.Metodo = "POST";
    token.Caminho = "/token";
    // A percent-escaped key and a mixed-case Password key are both masked, while versao passes
    // through. In the form body only client_secret is masked, and Formulario must be filled from
    // the body before Resumo is asked.
    token.ConsultaBruta = "SEN%48A=x1&Password=x2&versao=1";
    token.Corpo = "grant_type=client_credentials&client_id=quarn&client_secret=x3%2B";
    token.Formulario = DecodificaFormulario(token.Corpo);
    EXPECT_EQ(token.Resumo(), "POST /token?SEN%48A=***&Password=***&versao=1 "
                              "[grant_type=client_credentials&client_id=quarn&client_secret=***]");
}

TEST_F(TLoginTeste, LinhaAntigaLidaENovaGravacaoSoFicaForaDoBanco)
{
    const QString senha = QStringLiteral("a&b+c%");
    // The password is stored ciphered in the database, as earlier versions did. Its characters &,
    // + and % must be percent-encoded when sent.
    GravaLinha(Cifra("antigo"), Cifra(senha));
    {
        TFormLogin form;
        form.show();
        EXPECT_EQ(form.EditLogin->text(), "antigo");
        EXPECT_EQ(form.EditSenha->text(), senha);
        // With both boxes filled from the saved row, focus starts on OK.
        EXPECT_EQ(form.focusWidget(), form.ButtonOK);
        form.ButtonOKClick();
        EXPECT_EQ(form.ModalResult(), mrOk);
    }
    EXPECT_EQ(SenhaEnviada(), senha);
    // a&b+c% goes out as a%26b%2Bc%25.
    EXPECT_TRUE(Servidor.Requisicoes().last().ConsultaBruta.endsWith("&login=antigo&senha=a%26b%2Bc%25"));

    // the database keeps the login only; the password sits in files of the user alone
    const QStringList linhas = Linhas();
    ASSERT_EQ(linhas.size(), 1);
    // The PASSWORD column is emptied by the save, so the row ends with the separator.
    EXPECT_TRUE(linhas[0].endsWith(u'|'));
    const QString pasta = GetPastaSenhas();
    EXPECT_EQ(pasta, QDir::cleanPath(Arvore.Raiz() + "config"));
    // The folder is 0700, it holds exactly two files, each is 0600, and neither contains the
    // password as plain UTF-8.
    EXPECT_EQ(Modo(pasta), 0700);
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    EXPECT_EQ(arquivos, (QStringList{"chave", "ctb.senha"}));
    for (const QString& a : arquivos) {
        EXPECT_EQ(Modo(pasta + u'/' + a), 0600) << a.toStdString();
        EXPECT_FALSE(Le(pasta + u'/' + a).contains(senha.toUtf8()));
    }

    // After the simulated new start, the dialog reads the password back from those files and sends
    // it unchanged.
    Reinicia();
    TFormLogin form;
    EXPECT_EQ(form.EditLogin->text(), "antigo");
    EXPECT_EQ(form.EditSenha->text(), senha);
    form.ButtonOKClick();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(SenhaEnviada(), senha);
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TLoginTeste, SalvoIlegivelDeixaAsCaixasVaziasSemAviso)
{
    const QString cofre = Arvore.Raiz() + "config/ctb.senha";
    // In every case the dialog opens with empty boxes, the save box checked and no message,
    // whether the database row or the files outside it cannot be used.
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
    } casos[] = {
        {"login que não é Base64", [&] { GravaLinha("não é base64!", Cifra("x")); }},
        {"senha antiga danificada", [&] { GravaLinha(Cifra("antigo"), "QUJD"); }},
        {"senha ausente do cofre", [&] { GravaLinha(Cifra("antigo"), QString()); }},
        {"cofre adulterado",
         [&] {
             GravaLinha(Cifra("usuario"), QString());
             ASSERT_TRUE(GravaSenhaSalva("ctb", "ctb|usuario", "s3nha"));
             QByteArray b = Le(cofre);
             // XOR with 1 flips the lowest bit of the last byte of the password file.
             b[b.size() - 1] = char(b[b.size() - 1] ^ 1);
             QFile f(cofre);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(b);
         }},
        {"cofre de outro login",
         [&] {
             // The password is saved for ctb|usuario while the row names outro.
             GravaLinha(Cifra("outro"), QString());
             ASSERT_TRUE(GravaSenhaSalva("ctb", "ctb|usuario", "s3nha"));
         }},
        {"chave trocada",
         [&] {
             GravaLinha(Cifra("usuario"), QString());
             ASSERT_TRUE(GravaSenhaSalva("ctb", "ctb|usuario", "s3nha"));
             QFile f(Arvore.Raiz() + "config/chave");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Thirty-two bytes overwrite the key file after the password was saved with the
             // previous key.
             f.write(QByteArray(32, 'k'));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The table and the config folder are cleared so no case sees what the one before saved.
        ASSERT_TRUE(ClaCon->FPri->RunSql("DELETE FROM TBLOGIN"));
        QDir(Arvore.Raiz() + "config").removeRecursively();
        c.Prepara();
        TFormLogin form;
        EXPECT_TRUE(form.EditLogin->text().isEmpty());
        EXPECT_TRUE(form.EditSenha->text().isEmpty());
        EXPECT_TRUE(form.CheckBoxSalvarLogin->isChecked());
    }
    EXPECT_TRUE(Textos().isEmpty());

    // the user types again and the save replaces what could not be read
    TFormLogin form;
    // Typing a new password saves over what could not be read, and a restart reads it back.
    EXPECT_EQ(Confirma(form, "usuario", "nova"), mrOk);
    Reinicia();
    TFormLogin outra;
    EXPECT_EQ(outra.EditSenha->text(), "nova");
}
