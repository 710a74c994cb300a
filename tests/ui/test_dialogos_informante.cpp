// The informant pick list, the delete confirmation and the dated backup copy
// of the program tree.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNCopiaSeg.h"
#include "QNExcInf.h"
#include "QNProcArquivos.h"
#include "QNSelCTB.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaStru.h"
#include "TClaZF.h"
#include "TDBGrid.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Shorthand for literals with accented characters such as "Razão Social".
QString U(const char* s) { return QString::fromUtf8(s); }

// An informant database holding only its TBID row, under the program's name.
QString CriaInformante(const QString& cnpj, const QString& ie, const QString& uf, const QString& razao,
                       const QString& categoria = QStringLiteral("DIS"))
{
    // The path comes from GetNomeBancoCTB for the same CNPJ, IE and UF, so it is the name that the
    // pick list's rebuild reports in its status messages.
    const QString arquivo = GetNomeBancoCTB(cnpj, ie, uf);
    TClaApiFDB db;
    EXPECT_TRUE(db.ConectaBanco(arquivo));
    TClaStru stru;
    // The table is created from the structure definitions in TClaStru, so its columns are the ones
    // the dialogs read.
    EXPECT_TRUE(db.RunSql(stru.SQLCreate(QStringLiteral("TBID"))));
    // Only the keys, the name and the category vary. The address, contact and CPF values are
    // fixed, and the delete dialog test reads MANAUS and the CPF back from them.
    EXPECT_TRUE(db.RunSql(QStringLiteral("INSERT INTO TBID (CNPJ, IE, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, "
                                         "CEP, FONE, EMAIL, CATEGORIA, CONTATO, CARGOCT, CPFCT, RGCT, UFRGCT) VALUES "
                                         "(:C, :I, :U, :R, 'RUA A', 'CENTRO', 'MANAUS', '69000000', '9233334444', "
                                         "'A@B.COM', :CAT, 'ANA', 'GERENTE', '52998224725', 'RG1', 'AM')"),
                          {{QStringLiteral("C"), cnpj},
                           {QStringLiteral("I"), ie},
                           {QStringLiteral("U"), uf},
                           {QStringLiteral("R"), razao},
                           {QStringLiteral("CAT"), categoria}}));
    // Closed so the file is not held open when a dialog or the backup copy opens it later.
    db.Close();
    return arquivo;
}

// The values of a field in the table's current order.
QStringList Coluna(const TVirtualTable& vt, const QString& campo)
{
    QStringList r;
    // The field index is looked up once. Rows are read by position from 0 to RecordCount-1, so the
    // list follows the table's current sort and not the order of insertion.
    const int c = vt.FieldByName(campo).Index();
    for (int i = 0; i < vt.RecordCount(); ++i)
        r << vt.ValorEm(i, c).AsString();
    return r;
}

// SetUp needs a valid temporary program tree and clears the globals. TearDown closes both
// connections a test may open on ClaCon and clears the globals again, so VarGlobal.Informante does
// not carry over to the next test. Roteiro, while it lives, records message boxes in Registros and
// answers questions from the answers queued with Responde.
class TDialogosTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        ZeraVarGlobal();
    }
    void TearDown() override
    {
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
        ZeraVarGlobal();
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

// ---------------------------------------------------------------- pick list

TEST_F(TDialogosTeste, ListaDeInformantesOrdenadaPeloNomeEReordenadaPeloTitulo)
{
    // Created out of name order, so the expected sort by RAZSOCIAL is really done by the dialog.
    CriaInformante("33000167000101", "110042490114", "SP", "POSTO ZETA");
    CriaInformante("11222333000181", "044858132", "AM", "ALFA COMBUSTIVEIS");
    CriaInformante("11444777000161", "85000002", "RJ", "MEIO DISTRIBUIDORA");

    TFormSelCTB f;
    EXPECT_EQ(f.windowTitle(), "Abrir");
    EXPECT_EQ(f.size(), QSize(894, 572));
    // nothing in the parameter database yet
    f.InicializarVT();
    EXPECT_EQ(f.VT()->RecordCount(), 0);
    EXPECT_EQ(f.StatusBar->currentMessage(), "0 registros.");
    Ativa(f);
    f.ButtonOK->click();
    EXPECT_EQ(f.ModalResult(), mrNone);  // no row to open
    EXPECT_TRUE(f.isVisible());

    // Atualizar rebuilds the list from the files in Dados, with its progress here
    QStringList status;
    // Every status message is collected, because the bar ends on the row count and the per-file
    // messages in between would be lost.
    QObject::connect(f.StatusBar, &QStatusBar::messageChanged, [&status](const QString& t) { status << t; });
    f.ButtonAtualizar->click();
    Processa();
    EXPECT_FALSE(status.filter(GetNomeBancoCTB("11222333000181", "044858132", "AM")).isEmpty())
        << status.join(" | ").toStdString();
    // StatusBarParam is expected to be empty again once the rebuild is over.
    EXPECT_FALSE(StatusBarParam);
    EXPECT_EQ(f.StatusBar->currentMessage(), "3 registros.");
    EXPECT_EQ(Coluna(*f.VT(), "RAZSOCIAL"), QStringList({"ALFA COMBUSTIVEIS", "MEIO DISTRIBUIDORA", "POSTO ZETA"}));
    EXPECT_EQ(f.VT()->RecNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.DBGrid);
    // The rebuild must show no message box; on failure the last one is printed.
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();

    // the columns
    ASSERT_EQ(f.DBGrid->ColumnCount(), 4);
    const char* titulos[] = {"UF", "CNPJ", "IE", "Razão Social"};
    const int larguras[] = {50, 150, 100, 550};  // the CNPJ column as wide as its mask
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.DBGrid->Columns(i).Title().Caption, U(titulos[i]));
        EXPECT_EQ(f.DBGrid->Columns(i).Width(), larguras[i]);
    }

    // a title click re-sorts; a second one reverses
    f.DBGrid->TitleClick(0);
    EXPECT_EQ(Coluna(*f.VT(), "UF"), QStringList({"AM", "RJ", "SP"}));
    f.DBGrid->TitleClick(0);
    EXPECT_EQ(Coluna(*f.VT(), "UF"), QStringList({"SP", "RJ", "AM"}));

    // the navigator
    f.NavUltimo->click();
    EXPECT_EQ(f.VT()->RecNo(), 3);
    f.NavAnterior->click();
    EXPECT_EQ(f.VT()->RecNo(), 2);
    EXPECT_EQ(f.NavPrimeiro->toolTip(), "Primeiro registro");
    EXPECT_EQ(f.NavUltimo->toolTip(), U("Último registro"));

    // OK: an informant holding only the four fields of the chosen row
    VarGlobal.Informante.Email = "VELHO@X";
    VarGlobal.Informante.Municipio = "VELHA";
    f.ButtonOK->click();
    ASSERT_EQ(f.ModalResult(), mrOk);
    const TRecInformante& i = VarGlobal.Informante;
    EXPECT_EQ(i.CNPJ, "11444777000161");
    EXPECT_EQ(i.IE, "85000002");
    EXPECT_EQ(i.UF, "RJ");
    EXPECT_EQ(i.RazSocial, "MEIO DISTRIBUIDORA");
    EXPECT_TRUE(i.Email.isEmpty() && i.Municipio.isEmpty() && i.Categoria.isEmpty());

    // a fresh dialog: the list the rebuild left, by name; a double click acts as OK
    TFormSelCTB g;
    g.InicializarVT();
    EXPECT_EQ(g.StatusBar->currentMessage(), "3 registros.");
    Ativa(g);
    // Zero-based index 2 is the third row. A new dialog is sorted by name again, so that row is
    // POSTO ZETA.
    const QPoint terceira = g.DBGrid->visualRect(g.DBGrid->model()->index(2, 0)).center();
    QTest::mouseClick(g.DBGrid->viewport(), Qt::LeftButton, {}, terceira);
    EXPECT_EQ(g.VT()->RecNo(), 3);
    QTest::mouseDClick(g.DBGrid->viewport(), Qt::LeftButton, {}, terceira);
    // Lets the double click's handler run before the result is read.
    Processa();
    ASSERT_EQ(g.ModalResult(), mrOk);
    EXPECT_EQ(VarGlobal.Informante.RazSocial, "POSTO ZETA");

    TFormSelCTB h;
    h.InicializarVT();
    Ativa(h);
    h.ButtonCancelar->click();
    EXPECT_EQ(h.ModalResult(), mrCancel);
}

// ---------------------------------------------------------------- delete confirmation

TEST_F(TDialogosTeste, ExclusaoMostraOInformanteEPedeDuasConfirmacoes)
{
    // The category stored as "TRR" is expected to select the combo's third item (index 2) once the
    // form is shown.
    const QString arquivo = CriaInformante("11222333000181", "044858132", "AM", "ALFA", "TRR");
    // The delete form reads the informant from the database open on ClaCon->FPri. Before Ativa the
    // combo has no selection.
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(arquivo));

    TFormExcluirInformante f;
    EXPECT_EQ(f.windowTitle(), U("Identificação do Informante"));
    EXPECT_EQ(f.ComboBoxCategoria->count(), 3);
    EXPECT_EQ(f.ComboBoxCategoria->currentIndex(), -1);
    Ativa(f);
    EXPECT_EQ(f.EditRazSocial->text(), "ALFA");
    EXPECT_EQ(f.EditCNPJ->text(), "11222333000181");
    EXPECT_EQ(f.EditIE->text(), "044858132");
    EXPECT_EQ(f.EditUF->text(), "AM");
    EXPECT_EQ(f.EditMunicipio->text(), "MANAUS");
    EXPECT_EQ(f.EditCPFCT->text(), "52998224725");
    EXPECT_EQ(f.ComboBoxCategoria->currentIndex(), 2);
    EXPECT_FALSE(f.EditCNPJ->isEnabled() || f.EditIE->isEnabled() || f.EditUF->isEnabled());
    // After loading, the form leaves no query open on the connection.
    EXPECT_FALSE(ClaCon->FPri->Query().Active());

    const QStringList perguntas = {"Exclui este Informante?", "Tem certeza que deseja excluir este Informante?"};
    // A No to the first question ends there with one question. Yes then No asks both and keeps the
    // window open with no result. Two Yes answers give mrOk. FaltouResposta at 0 means no question
    // was left without a queued answer.
    Roteiro.Responde(false);
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), perguntas.mid(0, 1));
    EXPECT_TRUE(f.isVisible());
    Roteiro.Limpa();
    Roteiro.Responde(true);
    Roteiro.Responde(false);
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), perguntas);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    Roteiro.Limpa();
    Roteiro.Responde(true);
    Roteiro.Responde(true);
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), perguntas);
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);

    // another category and then no row: no selection, empty edits, still two questions
    ASSERT_TRUE(ClaCon->FPri->RunSql("UPDATE TBID SET CATEGORIA = 'XYZ'"));
    TFormExcluirInformante g;
    Ativa(g);
    EXPECT_EQ(g.ComboBoxCategoria->currentIndex(), -1);
    g.ButtonCancelar->click();
    EXPECT_EQ(g.ModalResult(), mrCancel);

    // With no row the edits are empty and the key fields can be edited, yet OK still asks both
    // questions.
    ASSERT_TRUE(ClaCon->FPri->RunSql("DELETE FROM TBID"));
    TFormExcluirInformante h;
    Ativa(h);
    EXPECT_TRUE(h.EditCNPJ->text().isEmpty() && h.EditRazSocial->text().isEmpty());
    EXPECT_TRUE(h.EditCNPJ->isEnabled());
    Roteiro.Limpa();
    Roteiro.Responde(true);
    Roteiro.Responde(true);
    h.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), perguntas);
    EXPECT_EQ(h.ModalResult(), mrOk);
}

// ---------------------------------------------------------------- backup copy

// HOME pointed at a temporary folder while the object lives.
class THomeTeste {
public:
    // HOME is saved and pointed at the temporary folder. The destructor writes the saved value
    // back.
    THomeTeste() : FAnterior(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(FDir.path())); }
    ~THomeTeste() { qputenv("HOME", FAnterior); }
    QString Pasta() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    QByteArray FAnterior;
};

// Records whether a database connection was open when the progress window came up.
class TRoteiroBancos : public TInteracaoRoteiro {
public:
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        // Read at the moment the copy creates its progress window. It starts as true, so the check
        // after a copy only passes if that window was created while both connections were closed.
        ConectadoNaCopia = ClaCon->FPri->IsConnected() || ClaCon->FGST->IsConnected();
        ++Copias;
        return TInteracaoRoteiro::CriaProgresso();
    }
    bool ConectadoNaCopia = true;
    int Copias = 0;
};

// The names in an archive, read back by the archive code.
QStringList Conteudo(const QString& zip)
{
    // The archive is extracted into a temporary folder and the listed names are sorted for
    // comparison. An unreadable archive gives a marker entry that matches no expected list.
    QTemporaryDir dir;
    TClaZF zf;
    zf.SetFileNameZip(zip);
    zf.SetBaseDir(dir.path());
    zf.SetCreateDirs(true);
    if (!zf.ExecUnZip())
        return {QStringLiteral("<ilegível>")};
    QStringList nomes = zf.Files();
    nomes.sort();
    return nomes;
}

TEST(CopiaSeguranca, NomeDoArquivoPeloDia)
{
    // The name carries day, month and four-digit year, zero-padded. A fraction of a day does not
    // change the date used.
    EXPECT_EQ(GetNomeCopiaSeguranca(EncodeDate(2024, 3, 5)), "copia_quarn_ctb_05032024.zip");
    EXPECT_EQ(GetNomeCopiaSeguranca(EncodeDate(2025, 12, 31) + 0.99), "copia_quarn_ctb_31122025.zip");
    // With no argument the name uses today's date.
    EXPECT_EQ(GetNomeCopiaSeguranca(), GetNomeCopiaSeguranca(Date()));
}

TEST_F(TDialogosTeste, CopiaDeSegurancaDaArvoreForaDela)
{
    TRoteiroBancos roteiro;
    THomeTeste home;
    const QString informante = CriaInformante("11222333000181", "044858132", "AM", "ALFA");
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(informante));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST()));
    QDir().mkpath(TClaPath::GetDoc());
    QTemporaryDir destino;
    const QString nome = GetNomeCopiaSeguranca();

    TFormCopiaSeg f;
    EXPECT_EQ(f.windowTitle(), U("Cópia de Segurança"));
    // The default folder is built under HOME, which THomeTeste points into its temporary folder.
    EXPECT_EQ(f.DirectoryEdit->text(), home.Pasta() + "/Backup_QUARN/");
    EXPECT_EQ(f.Label2->text(), U("Pasta onde o arquivo ") + nome + U(" será gravado"));
    Ativa(f);
    EXPECT_EQ(QApplication::focusWidget(), f.DirectoryEdit);

    // a blank folder: refused on leaving, and at OK without leaving
    f.DirectoryEdit->setText("  ");
    f.ButtonOK->setFocus(Qt::TabFocusReason);
    Processa();
    EXPECT_EQ(roteiro.Ultimo(), "Drive e pasta requerido.");
    EXPECT_EQ(QApplication::focusWidget(), f.DirectoryEdit);
    roteiro.Limpa();
    f.ButtonOK->click();
    EXPECT_EQ(roteiro.Textos(), QStringList {"Drive e pasta requerido."});

    // a folder inside the program tree, also through a link: refused, nothing written
    const QString link = destino.path() + "/atalho";
    // A link into the tree's Doc folder means "link/sub" can only be refused once the link is
    // followed. "Backup/novo" does not exist yet and must not be created.
    ASSERT_TRUE(QFile::link(QDir::cleanPath(Arvore.Raiz() + "Doc"), link));
    for (const QString& pasta : {Arvore.Raiz(), Arvore.Raiz() + "Backup/novo", link + "/sub"}) {
        roteiro.Limpa();
        f.DirectoryEdit->setText(pasta);
        f.ButtonOK->click();
        ASSERT_EQ(roteiro.Registros.size(), 1) << pasta.toStdString();
        EXPECT_TRUE(roteiro.Ultimo().startsWith(U("A cópia de segurança não pode ser gravada na pasta do programa")));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.ButtonOK->isEnabled());
    }
    EXPECT_FALSE(QFileInfo::exists(Arvore.Raiz() + "Backup"));
    EXPECT_FALSE(QFileInfo::exists(Arvore.Raiz() + nome));
    // Refused folders never reach the copy, so no progress window was opened.
    EXPECT_EQ(roteiro.Copias, 0);

    // a new folder without a final "/": created, the name after one "/"
    const QString pasta = destino.path() + "/copias/dia";
    f.DirectoryEdit->setText(pasta);
    roteiro.Limpa();
    f.ButtonOK->click();
    Processa();
    const QString zip = pasta + "/" + nome;
    EXPECT_EQ(f.sZipName, zip);
    EXPECT_EQ(f.DirectoryEdit->text(), zip);
    EXPECT_EQ(roteiro.Textos(), QStringList {U("Arquivo zip criado com sucesso:\r") + zip});
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(roteiro.Copias, 1);
    EXPECT_FALSE(roteiro.ConectadoNaCopia);  // the databases were closed while copied
    EXPECT_TRUE(ClaCon->FPri->IsConnected());
    EXPECT_TRUE(ClaCon->FGST->IsConnected());
    const QString dados = QFileInfo(informante).fileName();
    // The archive holds the ini file and both databases, with paths relative to the tree root.
    EXPECT_EQ(Conteudo(zip), QStringList({"Bin/quarn-ctb.ini", "Dados/" + dados, "Dados/QUARNGST.FDB"}));
    EXPECT_TRUE(f.StatusBar->currentMessage().isEmpty());

    // again the same day, with a final "/": the archive is replaced by the new tree
    QFile novo(Arvore.Raiz() + "Doc/novo.txt");
    ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
    novo.write("x");
    novo.close();
    TFormCopiaSeg g;
    Ativa(g);
    g.DirectoryEdit->setText(pasta + "/");
    roteiro.Limpa();
    g.ButtonOK->click();
    EXPECT_EQ(g.sZipName, zip);
    EXPECT_EQ(roteiro.Textos(), QStringList {U("Arquivo zip criado com sucesso:\r") + zip});
    EXPECT_EQ(Conteudo(zip), QStringList({"Bin/quarn-ctb.ini", "Dados/" + dados, "Dados/QUARNGST.FDB", "Doc/novo.txt"}));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList {nome});

    // cancelled in the progress window: no archive, no message, the databases back
    TFormCopiaSeg h;
    Ativa(h);
    h.DirectoryEdit->setText(pasta);
    roteiro.Limpa();
    // The progress window is cancelled at its first update: no archive or hidden leftover remains,
    // bCancel is set, the result is mrCancel and both databases are connected again.
    roteiro.CancelaProgressoNaAtualizacao(1);
    h.ButtonOK->click();
    Processa();
    EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Ultimo().toStdString();
    EXPECT_TRUE(h.bCancel);
    EXPECT_EQ(h.ModalResult(), mrCancel);
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(ClaCon->FPri->IsConnected());
    EXPECT_TRUE(ClaCon->FGST->IsConnected());
}

// Moving focus to Cancelar skips the blank-folder check. Cancel then closes with mrCancel without
// having copied, and the default folder is never created.
TEST_F(TDialogosTeste, CopiaDeSegurancaCancelarSemCopiaEmAndamentoFecha)
{
    THomeTeste home;
    TFormCopiaSeg f;
    Ativa(f);
    f.DirectoryEdit->clear();
    f.ButtonCancelar->setFocus(Qt::TabFocusReason);  // no check towards Cancelar
    Processa();
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    f.ButtonCancelar->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_FALSE(f.bCancel);
    EXPECT_FALSE(QFileInfo::exists(home.Pasta() + "/Backup_QUARN"));
}

}  // namespace
