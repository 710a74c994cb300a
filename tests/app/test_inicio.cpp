#include "QNError.h"
#include "QNInicio.h"
#include "QNMaCTB.h"
#include "SpeedListButton.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "QNForm.h"
#include "QNClaPath.h"
#include "TFBMotor.h"
#include "TInteracaoRoteiro.h"
#include "TTravaPrograma.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

TEST(ArrayOfDestino, CinquentaENoveCodigosSemRefinariaIgualAEstado)
{
    ASSERT_EQ(ArrayOfDestino.size(), 59u);
    QSet<QString> estados, todos;
    for (int i = 0; i < 27; ++i)
        estados.insert(ArrayOfDestino[i]);
    for (auto c : ArrayOfDestino)
        todos.insert(c);
    EXPECT_EQ(estados.size(), 27);
    EXPECT_EQ(todos.size(), 59);
    EXPECT_STREQ(ArrayOfDestino[0], "AC");
    EXPECT_STREQ(ArrayOfDestino[26], "TO");
    EXPECT_STREQ(ArrayOfDestino[27], "EX");
    EXPECT_STREQ(ArrayOfDestino[28], "OC");
    EXPECT_STREQ(ArrayOfDestino[29], "R0");
    EXPECT_STREQ(ArrayOfDestino[58], "RY");
    for (int i = 29; i < 59; ++i) {
        EXPECT_FALSE(estados.contains(ArrayOfDestino[i])) << ArrayOfDestino[i];
        EXPECT_TRUE(QString(ArrayOfDestino[i]).startsWith('R'));
    }
    EXPECT_EQ(ArrayOfUFDest.size(), 59u);
}

TEST(JanelaPrincipal, AbreComTituloEEstadoInicial)
{
    TArvoreTeste arvore;
    VarGlobal.Informante.CNPJ = "sobra de antes";
    {
        TMainFormCTB form;
        form.show();
        EXPECT_EQ(form.windowTitle(), "QUARN CTB Versão " + TClaGetVersao::Get(4));
        EXPECT_TRUE(VarGlobal.Informante.CNPJ.isEmpty());
        EXPECT_EQ(VarGlobal.Header.UF, "MG");
        EXPECT_EQ(VarGlobal.SystemName, "QUARN CTB");
        EXPECT_EQ(VarGlobal.FileNameXML, arvore.Raiz() + "Temp/temp.xml");
        EXPECT_TRUE(VarGlobal.sServletPath.endsWith("/quarn/servlet/"));
        ASSERT_NE(PopupMenu(&form), nullptr);
        form.close();
    }
}

namespace {
QMenu* menuProprio = nullptr;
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
    auto anterior = DefineExecucaoModal([&](QDialog& d) {
        vistos << PopupMenu(&d);
        return int(QDialog::Accepted);
    });
    ExecutaForm<SemMenu>(&dono);
    ExecutaForm<ComMenu>(&dono);
    DefineExecucaoModal(anterior);
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0], &menuDono);
    EXPECT_EQ(vistos[1], &proprio);
}

TEST(JanelaPrincipal, SemInformanteSoOQueNaoPrecisaDeleFicaLigado)
{
    TArvoreTeste arvore;
    TMainFormCTB form;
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
        EXPECT_LT(desligado, 0.6 * ligado);
    }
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
    EXPECT_EQ(b.DropDownWidth(), 15);
    EXPECT_TRUE(b.NaZona(QPoint(21, 5)));
    EXPECT_FALSE(b.NaZona(QPoint(20, 5)));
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
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(mostrou + escondeu, 0);
    EXPECT_EQ(b.DropDownState(), TSpeedListButton::dsUp);
    EXPECT_FALSE(b.isDown());
}

// The standard dialogs speak Portuguese: Qt's own texts come from its
// translations, loaded at start.
TEST(TraducaoQt, DialogosPadraoEmPortugues)
{
    ASSERT_TRUE(InstalaTraducaoQt());
    const auto textos = [](const QWidget& w) {
        QStringList t{w.windowTitle()};
        for (auto* b : w.findChildren<QPushButton*>())
            t << b->text();
        for (auto* l : w.findChildren<QLabel*>())
            t << l->text();
        return t;
    };
    QFileDialog arquivo(nullptr, "Selecionar");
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

// One running copy per program tree: a second start on the same tree is
// refused with a box before anything opens; another tree is another matter,
// and a copy that ends (however it ends) lets the next one in.
TEST(TravaArvoreDoPrograma, SegundaCopiaNaMesmaArvoreRecusada)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TTravaPrograma primeira, segunda;
    ASSERT_TRUE(TravaArvoreDoPrograma(primeira));
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    EXPECT_EQ(primeira.Arquivo(), arvore.Raiz() + ".quarn-ctb/programa.lock");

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
    TClaPath::DefinePastaPrograma(arvore.Bin());
    primeira.Libera();
    EXPECT_TRUE(TravaArvoreDoPrograma(segunda));
    EXPECT_EQ(roteiro.Registros.size(), 1);

    // The engine's folders lie in the tree too.
    EXPECT_EQ(TFBMotor::PastaDaArvore(), arvore.Raiz() + ".quarn-ctb/firebird");
}
