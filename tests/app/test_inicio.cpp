/*
 * Google Test cases for the main program window and the start-up helpers around it, run under Qt.
 * Most cases first build a TArvoreTeste, so paths and global VarGlobal values are set relative to
 * a test tree. They then create a TMainFormCTB and check its title, its global state, which
 * actions are enabled and how disabled toolbar buttons are drawn. Modal dialogs are caught through
 * DefineExecucaoModal, which takes a callback and returns the previous one, so each case puts the
 * old one back. Other cases check the destination code tables, the drop-down button geometry, Qt's
 * Portuguese dialogs, the file chooser's folder memory and the one-copy-per-tree lock.
 */
#include "QNError.h"
#include "QNInicio.h"
#include "QNInteracaoQt.h"
#include "QNMaCTB.h"
#include "SpeedListButton.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "QNForm.h"
#include "QNClaPath.h"
#include "TFBMotor.h"
#include "TInteracaoRoteiro.h"
#include "TTravaPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

TEST(ArrayOfDestino, CinquentaENoveCodigosSemRefinariaIgualAEstado)
{
    // The test splits the 59 entries this way: indices 0 to 26 are a group of 27, indices 27 and
    // 28 stand alone, and indices 29 to 58 are a block of 30.
    ASSERT_EQ(ArrayOfDestino.size(), 59u);
    QSet<QString> estados, todos;
    for (int i = 0; i < 27; ++i)
        estados.insert(ArrayOfDestino[i]);
    for (auto c : ArrayOfDestino)
        todos.insert(c);
    // Each set size equals its entry count, which shows there are no duplicates in the first 27
    // and none in the whole table.
    EXPECT_EQ(estados.size(), 27);
    EXPECT_EQ(todos.size(), 59);
    EXPECT_STREQ(ArrayOfDestino[0], "AC");
    EXPECT_STREQ(ArrayOfDestino[26], "TO");
    EXPECT_STREQ(ArrayOfDestino[27], "EX");
    EXPECT_STREQ(ArrayOfDestino[28], "OC");
    EXPECT_STREQ(ArrayOfDestino[29], "R0");
    EXPECT_STREQ(ArrayOfDestino[58], "RY");
    // Every entry of the last block must start with 'R' and must not repeat any of the first 27.
    for (int i = 29; i < 59; ++i) {
        EXPECT_FALSE(estados.contains(ArrayOfDestino[i])) << ArrayOfDestino[i];
        EXPECT_TRUE(QString(ArrayOfDestino[i]).startsWith('R'));
    }
    // The second table is only checked for length, which must be the same 59.
    EXPECT_EQ(ArrayOfUFDest.size(), 59u);
}

TEST(JanelaPrincipal, AbreComTituloEEstadoInicial)
{
    TArvoreTeste arvore;
    // A leftover CNPJ is planted before the form is built, so the empty check inside shows the
    // constructor clears it.
    VarGlobal.Informante.CNPJ = "sobra de antes";
    {
        TMainFormCTB form;
        form.show();
        EXPECT_EQ(form.windowTitle(), "QUARN CTB Versão " + TClaGetVersao::Get(4));
        EXPECT_TRUE(VarGlobal.Informante.CNPJ.isEmpty());
        EXPECT_EQ(VarGlobal.Header.UF, "MG");
        EXPECT_EQ(VarGlobal.SystemName, "QUARN CTB");
        // The temporary XML path is built under the test tree root.
        EXPECT_EQ(VarGlobal.FileNameXML, arvore.Raiz() + "Temp/temp.xml");
        EXPECT_TRUE(VarGlobal.sServletPath.endsWith("/quarn/servlet/"));
        // The constructor must attach a popup menu to the form, which PopupMenu then returns.
        ASSERT_NE(PopupMenu(&form), nullptr);
        form.close();
    }
}

namespace {
// This is a file-scope pointer because ComMenu is built by ExecutaForm through its default
// constructor, which takes no argument; the test sets it before that call.
QMenu* menuProprio = nullptr;
// SemMenu sets no popup menu of its own, while ComMenu sets menuProprio in its constructor.
struct SemMenu : TFormBase {};
struct ComMenu : TFormBase {
    ComMenu() { SetPopupMenu(this, menuProprio); }
};
} // namespace

TEST(ExecutaForm, DaOMenuDoDonoSoAQuemNaoTem)
{
    QWidget dono;
    QMenu menuDono, proprio;
    SetPopupMenu(&dono, &menuDono);
    menuProprio = &proprio;

    QList<QMenu*> vistos;
    // The replacement runner records each dialog's popup menu and accepts at once, so no window
    // waits for input; the returned previous runner is restored at the end.
    auto anterior = DefineExecucaoModal([&](QDialog& d) {
        vistos << PopupMenu(&d);
        return int(QDialog::Accepted);
    });
    ExecutaForm<SemMenu>(&dono);
    ExecutaForm<ComMenu>(&dono);
    DefineExecucaoModal(anterior);
    // The order is fixed: SemMenu runs first and receives menuDono, then ComMenu runs and keeps
    // proprio.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0], &menuDono);
    EXPECT_EQ(vistos[1], &proprio);
}

TEST(JanelaPrincipal, SemInformanteSoOQueNaoPrecisaDeleFicaLigado)
{
    TArvoreTeste arvore;
    TMainFormCTB form;
    // With no informant open, file creation, opening, exit, the Tabelas menu, help and the popup
    // tools stay enabled; everything else tested here is off.
    EXPECT_FALSE(form.IsOpen());
    EXPECT_TRUE(form.AcaoMenu("Arquivos/Novo")->isEnabled());
    EXPECT_TRUE(form.AcaoMenu("Arquivos/Abrir")->isEnabled());
    EXPECT_TRUE(form.AcaoMenu("Arquivos/Sair")->isEnabled());
    EXPECT_FALSE(form.AcaoMenu("Arquivos/Fechar")->isEnabled());
    EXPECT_FALSE(form.AcaoMenu("Arquivos/Exportar/Anexo III (Texto)")->isEnabled());
    EXPECT_FALSE(form.AcaoMenu("Tabelas/Atualizar Tabelas")->isEnabled());
    EXPECT_TRUE(form.AcaoMenu("Ajuda/Sobre")->isEnabled());
    for (const char* m : {"Contribuinte", "Relatórios", "Anexos"})
        EXPECT_FALSE(form.Menu(m)->menuAction()->isEnabled()) << m;
    EXPECT_TRUE(form.Menu("Tabelas")->menuAction()->isEnabled());
    EXPECT_TRUE(form.AcaoBotao("Novo")->isEnabled());
    EXPECT_TRUE(form.AcaoBotao("Sair")->isEnabled());
    EXPECT_FALSE(form.AcaoBotao("Fechar")->isEnabled());
    EXPECT_FALSE(form.AcaoBotao("Gerar Anexos")->isEnabled());
    EXPECT_FALSE(form.BotaoNotas()->isEnabled());
    EXPECT_TRUE(form.AcaoPopup("Calculadora")->isEnabled());
    EXPECT_TRUE(form.AcaoPopup("Calendário")->isEnabled());
}

namespace {

// How much a button's drawing stands out from the white bar under it: the
// sum of the darkness of its pixels.
double Tinta(QWidget* botao)
{
    // This grabs the parent's pixels over the button's rectangle. qGray gives 0 to 255, so a white
    // pixel adds 0 and a black pixel adds 255; a 30×30 all-black area would sum to 229500.
    const QImage imagem = botao->parentWidget()->grab(botao->geometry()).toImage();
    double tinta = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            tinta += 255 - qGray(imagem.pixel(x, y));
    return tinta;
}

} // namespace

TEST(JanelaPrincipal, BotaoDesligadoDaBarraDesenhadoApagado)
{
    TArvoreTeste arvore;
    TMainFormCTB form;
    form.show();
    auto* barra = form.findChild<QToolBar*>("PanelMenu");
    ASSERT_NE(barra, nullptr);
    // Each button is measured while enabled and while disabled, and then its earlier state is put
    // back.
    for (const char* dica : {"Novo", "Fechar", "Identificação do Informante", "Gerar Anexos", "Enviar Anexos", "Sair"}) {
        SCOPED_TRACE(dica);
        QAction* acao = form.AcaoBotao(QString::fromUtf8(dica));
        QWidget* botao = barra->widgetForAction(acao);
        ASSERT_NE(botao, nullptr);
        const bool antes = acao->isEnabled();
        acao->setEnabled(true);
        const double ligado = Tinta(botao);
        acao->setEnabled(false);
        const double desligado = Tinta(botao);
        acao->setEnabled(antes);
        // The disabled drawing must carry less than 60% of the enabled ink; for example, 10000
        // when enabled means under 6000 when disabled.
        EXPECT_LT(desligado, 0.6 * ligado);
    }
    // The invoice button is a widget rather than an action, so it is toggled directly.
    TSpeedListButton* notas = form.BotaoNotas();
    notas->setEnabled(true);
    const double ligado = Tinta(notas);
    notas->setEnabled(false);
    EXPECT_LT(Tinta(notas), 0.6 * ligado);
}

TEST(TSpeedListButton, ZonaESetaComLargura15)
{
    TSpeedListButton b;
    b.resize(35, 30);
    // Width 35 minus 15 leaves 20, so the zone starts after x 20: x 21 is inside and x 20 is not.
    EXPECT_EQ(b.DropDownWidth(), 15);
    EXPECT_TRUE(b.NaZona(QPoint(21, 5)));
    EXPECT_FALSE(b.NaZona(QPoint(20, 5)));
    // The y value of 15 is half of the height of 30.
    EXPECT_EQ(b.PosicaoSeta(), QPoint(24, 15));  // top row covers x = 24 to 29
}

TEST(TSpeedListButton, ZonaSemMenuNaoAvisa)
{
    TSpeedListButton b;
    b.resize(35, 30);
    b.show();
    int mostrou = 0, escondeu = 0;
    QObject::connect(&b, &TSpeedListButton::OnMenuShow, [&] { ++mostrou; });
    QObject::connect(&b, &TSpeedListButton::OnMenuHide, [&] { ++escondeu; });
    // x 30 lies in the drop-down zone; with no menu attached, neither signal may fire, and the
    // button must end up not pressed.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(mostrou + escondeu, 0);
    EXPECT_EQ(b.DropDownState(), TSpeedListButton::dsUp);
    EXPECT_FALSE(b.isDown());
}

// The standard dialogs speak Portuguese: Qt's own texts come from its
// translations, loaded at start.
TEST(TraducaoQt, DialogosPadraoEmPortugues)
{
    // Every check below depends on this install succeeding.
    ASSERT_TRUE(InstalaTraducaoQt());
    // Gathers the window title and the text of every push button and label into one list that can
    // be searched.
    const auto textos = [](const QWidget& w) {
        QStringList t{w.windowTitle()};
        for (auto* b : w.findChildren<QPushButton*>())
            t << b->text();
        for (auto* l : w.findChildren<QLabel*>())
            t << l->text();
        return t;
    };
    QFileDialog arquivo(nullptr, "Selecionar");
    // The non-native dialog is forced so that Qt's own widgets, and with them its translated
    // texts, are present to inspect.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList doArquivo = textos(arquivo);
    for (const char* t : {"&Abrir", "Cancelar", "Procurar em:", "&Nome do arquivo:", "Arquivos do tipo:"})
        EXPECT_TRUE(doArquivo.contains(QString::fromUtf8(t))) << t << ": " << doArquivo.join(" | ").toStdString();

    QMessageBox caixa(QMessageBox::Question, "T", "x", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QStringList daCaixa = textos(caixa);
    for (const char* t : {"&Sim", "&Não", "Cancelar"})
        EXPECT_TRUE(daCaixa.contains(QString::fromUtf8(t))) << t;

    QPrintDialog impressao;
    const QStringList daImpressao = textos(impressao);
    EXPECT_EQ(impressao.windowTitle(), "Imprimir");
    EXPECT_TRUE(daImpressao.contains("&Imprimir")) << daImpressao.join(" | ").toStdString();
}

// The file chooser the program shows speaks Portuguese throughout (a
// folder's type, the column titles), writes dates and sizes the Brazilian way,
// opens at home the first time and in the folder chosen last afterwards.
TEST(TraducaoQt, EscolhedorDeArquivoEmPortuguesNaPastaCerta)
{
    ASSERT_TRUE(InstalaTraducaoQt());
    TArvoreTeste arvore;
    QTemporaryDir casa;
    // HOME is pointed at a temporary folder so the first chooser opens there; the old value is
    // restored at the end.
    const QByteArray homeAnterior = qgetenv("HOME");
    qputenv("HOME", casa.path().toUtf8());
    // Clears the remembered folder so the first chooser starts at home.
    EsquecePastaEscolhida();
    const QString c = QDir(casa.path()).absolutePath();
    QDir(c).mkpath("Declaracoes");
    for (const QString& nome : {c + "/mov.txt", c + "/Declaracoes/fev.txt"}) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1536 bytes is 1.5 × 1024, which the size column is expected to show with a decimal comma
        // as "1,5 kB".
        f.write(QByteArray(1536, 'x'));
        f.flush();
        // A fixed modification time lets the date column be compared with an exact string.
        f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime);
    }

    TInteracaoQt qt;
    QString aberta, tipoDaPasta, data, tamanho;
    QStringList titulos;
    // EscolheArquivo blocks inside the modal chooser, so this zero-delay timer runs once that loop
    // is active and drives the dialog from within.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        // closed whatever fails below
        const auto fecha = qScopeGuard([dialogo] {
            if (dialogo->isVisible())
                dialogo->reject();
        });
        aberta = dialogo->directory().absolutePath();
        ASSERT_EQ(aberta, c);
        auto* lista = dialogo->findChild<QTreeView*>("treeView");
        ASSERT_NE(lista, nullptr);
        const QAbstractItemModel* m = lista->model();
        const auto linha = [&](const QString& nome) {
            for (int r = 0; r < m->rowCount(lista->rootIndex()); ++r)
                if (m->index(r, 0, lista->rootIndex()).data().toString() == nome)
                    return r;
            return -1;
        };
        // The folder model fills in asynchronously, so this waits until both entries are listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return linha("Declaracoes") >= 0 && linha("mov.txt") >= 0; }));
        const auto texto = [&](const QString& nome, int coluna) {
            return m->index(linha(nome), coluna, lista->rootIndex()).data().toString();
        };
        for (int i = 0; i < m->columnCount(lista->rootIndex()); ++i)
            titulos << m->headerData(i, Qt::Horizontal).toString();
        // The columns run 0 name, 1 size, 2 type, 3 date, matching the titles checked later.
        tipoDaPasta = texto("Declaracoes", 2);
        data = texto("mov.txt", 3);
        tamanho = texto("mov.txt", 1);
        // the clerk types the name and presses Abrir
        auto* nome = dialogo->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nome, nullptr);
        // The relative name is resolved against the open folder c, which gives c +
        // "/Declaracoes/fev.txt".
        nome->setText("Declaracoes/fev.txt");
        static_cast<QDialog*>(dialogo)->accept();
    });
    EXPECT_EQ(qt.EscolheArquivo(TTipoArquivo::Abrir, "Selecionar Arquivo Texto", "", "Arquivo texto (*.txt)"),
              c + "/Declaracoes/fev.txt");
    EXPECT_EQ(aberta, c);
    EXPECT_EQ(titulos, QStringList({"Nome", "Tamanho", "Tipo", QString::fromUtf8("Data de modificação")}));
    EXPECT_EQ(tipoDaPasta, "Pasta");
    EXPECT_EQ(data, "05/03/2024 14:07");
    EXPECT_EQ(tamanho, "1,5 kB");

    // the next chooser opens where the last choice was made; a cancel changes nothing
    for (int vez = 0; vez < 2; ++vez) {
        // Both rounds must open in Declaracoes; the second round shows that a cancelled save
        // chooser does not change the remembered folder.
        QTimer::singleShot(0, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            aberta = dialogo->directory().absolutePath();
            dialogo->reject();
        });
        // A cancel returns an empty string.
        EXPECT_TRUE(qt.EscolheArquivo(TTipoArquivo::Salvar, "Localizar arquivo", "", QString()).isEmpty());
        EXPECT_EQ(aberta, c + "/Declaracoes");
    }
    EsquecePastaEscolhida();
    qputenv("HOME", homeAnterior);
}

// One running copy per program tree: a second start on the same tree is
// refused with a box before anything opens; another tree is another matter,
// and a copy that ends (however it ends) lets the next one in.
TEST(TravaArvoreDoPrograma, SegundaCopiaNaMesmaArvoreRecusada)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TTravaPrograma primeira, segunda;
    // The first lock succeeds without any message, and its lock file lies under .quarn-ctb in the
    // tree root.
    ASSERT_TRUE(TravaArvoreDoPrograma(primeira));
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    EXPECT_EQ(primeira.Arquivo(), arvore.Raiz() + ".quarn-ctb/programa.lock");

    // A second lock on the same tree fails and logs exactly one Erro message naming the cleaned
    // tree path.
    EXPECT_FALSE(TravaArvoreDoPrograma(segunda));
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_EQ(roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(roteiro.Ultimo().startsWith("O QUARN CTB já está aberto nesta pasta:\r\r" + QDir::cleanPath(arvore.Raiz())))
        << roteiro.Ultimo().toStdString();

    {
        TArvoreTeste outra;
        TTravaPrograma terceira;
        EXPECT_TRUE(TravaArvoreDoPrograma(terceira));
    }
    // The program folder is pointed back at the first tree's Bin before the relock, because the
    // other tree was in use in between.
    TClaPath::DefinePastaPrograma(arvore.Bin());
    // After the first lock is released, segunda gets the lock and no new message is added.
    primeira.Libera();
    EXPECT_TRUE(TravaArvoreDoPrograma(segunda));
    EXPECT_EQ(roteiro.Registros.size(), 1);

    // The engine's folders lie in the tree too.
    EXPECT_EQ(TFBMotor::PastaDaArvore(), arvore.Raiz() + ".quarn-ctb/firebird");
}
