// The frame of the text reports on a real informant database: the page
// header, landscape pages and the progress window; an empty selection, a
// cancel; the windows: which stay open, the period checked on leaving it,
// the dates of the stock and GNRE windows.

#include "QNClaPath.h"
#include "QNRelCadastro.h"
#include "QNRelOC.h"
#include "QNVar.h"
#include "RelTextoTeste.h"
#include "TDateEdit.h"
#include "TFormRelNF.h"
#include "TFormRelTexto.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture over TRelTextoTeste that adds one helper, so each test inserts only the stock-variation
// rows it needs before running a report or opening a window.
class TRelTexto : public TRelTextoTeste {
protected:
    // Writes one TBVAREST row, with pg going to PERDAGANHO ("P" or "G" in these tests). For
    // example, Variacao("DSL", "092016", 7, "G") stores a row outside period 082016, which a
    // report for 082016 leaves out.
    static void Variacao(const QString& produto, const QString& mesAno, double qtd, const QString& pg)
    {
        Insere("TBVAREST", {{"PRODUTO", produto}, {"MESANO", mesAno}, {"QTD", qtd}, {"PERDAGANHO", pg}});
    }
};

void Ativa(QWidget& w)
{
    // Shows the window and waits for it to be exposed, then activates it and waits until it is
    // active, so that focus moves and clicks reach a live window. A failing ASSERT here returns
    // only from this helper, not from the calling test.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Moves the focus and lets the queued field check run.
void Foca(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // A second pass runs events that were posted while the first pass handled the focus change,
    // before the test reads messages or the focus widget.
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(TRelTexto, CabecalhoPaisagemProgressoELinhas)
{
    Variacao("GSL", "082016", 1500.5, "P");
    Variacao("DSL", "082016", 20, "G");
    Variacao("DSL", "092016", 7, "G");  // another period

    // The definition selects period 082016, so two of the three rows match. That gives two data
    // lines plus a closing rule, and the progress counter reads 2 de 2.
    EXPECT_EQ(ExecutaRelTexto(DefRelVarEstoque("082016")), TResultadoRel::Impresso);

    ASSERT_EQ(Captura.Relatorios.size(), 1);
    const TRelatorioCapturado& r = Captura.Ultimo();
    EXPECT_EQ(r.Titulo(), QString::fromUtf8("Variação de Estoques"));
    // The CNPJ and Inscrição Estadual share the first line, placed at columns 1 and 40. Below them
    // come the company lines, then the column titles between two 80-character rules.
    EXPECT_EQ(r.Cabecalho(), (QStringList{
                                 NasColunas({{1, "CNPJ........: 11.222.333/0001-81"},
                                             {40, QString::fromUtf8("Inscrição Estadual: 110.042.490.114")}}),
                                 QString::fromUtf8("Razão Social: DISTRIBUIDORA PAULISTA LTDA"),
                                 QString::fromUtf8("Endereço....: RUA DAS FLORES, 100 - CAMPINAS - SP CEP: 13010000"),
                                 Traco(80),
                                 QString::fromUtf8("Produto                     Mês/Ano                   Quantidade    Variação"),
                                 Traco(80),
                             }));
    EXPECT_TRUE(r.Tem("/ORIENTATION poLandScape"));
    // The report is landscape and sets no left margin command.
    EXPECT_FALSE(r.Comandos.join('\n').contains("/LEFTMARGIN"));
    // the header goes before the first line; the rows in the database's order
    EXPECT_LT(r.Comandos.indexOf("/ORIENTATION poLandScape"), r.Comandos.indexOf(r.Linhas().value(0)));
    ASSERT_EQ(r.Linhas().size(), 3);
    // GASOLINA is not among the inserted values, so the line gets it from data outside the
    // TBVAREST row. The DSL line is checked only by its code.
    EXPECT_TRUE(r.Linhas()[0].startsWith("GSL GASOLINA"));
    EXPECT_TRUE(r.Linhas()[1].startsWith("DSL"));
    // The last line is an 80-character rule that closes the listing.
    EXPECT_EQ(r.Linhas()[2], Traco(80));

    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Processando ..."));
    EXPECT_TRUE(Roteiro.Progresso.contains(QString::fromUtf8("mensagem:Gerando Relatório ...")));
    EXPECT_TRUE(Roteiro.Progresso.contains("contagem:2 de 2 (100%)")) << Roteiro.Progresso.join('|').toStdString();
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    // The temporary text file used for the report does not remain in the temp directory after
    // printing.
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "QNRelBas.txt"));
}

TEST_F(TRelTexto, SelecaoVaziaSoAvisaEOCanceladoNaoMostra)
{
    // With no rows, the only effect is one message: no progress window opens and nothing is
    // captured.
    EXPECT_EQ(ExecutaRelTexto(DefRelVarEstoque("082016")), TResultadoRel::Vazio);
    EXPECT_EQ(Roteiro.Textos(), QStringList{QString::fromUtf8("Nenhuma Variação de Estoque cadastrado.")});
    EXPECT_TRUE(Roteiro.Progresso.isEmpty());
    EXPECT_TRUE(Captura.Relatorios.isEmpty());

    Variacao("GSL", "082016", 1, "P");
    Variacao("DSL", "082016", 2, "P");
    Roteiro.Limpa();
    Roteiro.CancelaProgressoNaAtualizacao(2);  // at the first row
    // Answers yes to the confirmation "Cancela este processamento?", so the cancel goes through.
    Roteiro.Responde(true);
    EXPECT_EQ(ExecutaRelTexto(DefRelVarEstoque("082016")), TResultadoRel::Cancelado);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Cancela este processamento?"});
    EXPECT_TRUE(Roteiro.Progresso.contains("fechada"));
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "QNRelBas.txt"));
    // The cancel leaves VarGlobal.IsCancelado set. The run that follows shows that this flag does
    // not block the next report.
    EXPECT_TRUE(VarGlobal.IsCancelado);

    // the next report runs normally
    Roteiro.Limpa();
    EXPECT_EQ(ExecutaRelTexto(DefRelVarEstoque("082016")), TResultadoRel::Impresso);
    EXPECT_EQ(Captura.Relatorios.size(), 1);
}

TEST_F(TRelTexto, JanelaFechaDepoisDoRelatorioEFicaAbertaSemEle)
{
    TFormRelVarEstoque f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Variação de Estoques"));
    Ativa(f);
    f.MaskEditMesAno->setText("082016");
    // TextoMesAno reads back the masked text as typed, without separators.
    EXPECT_EQ(TextoMesAno(f.MaskEditMesAno), "082016");

    // empty twice: the message each time, the window open
    f.ButtonOK->click();
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos().size(), 2);
    EXPECT_TRUE(f.isVisible());

    // cancelled: nothing shown, the window open
    Variacao("GSL", "082016", 1, "P");
    Roteiro.Limpa();
    Roteiro.CancelaProgressoNaAtualizacao(2);
    Roteiro.Responde(true);
    // The cancel armed before this click is used up by it. The next click prints, and that closes
    // the window.
    f.ButtonOK->click();
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
    EXPECT_TRUE(f.isVisible());

    f.ButtonOK->click();
    EXPECT_EQ(Captura.Relatorios.size(), 1);
    // The stock-variation window hides once a report has printed, but stays visible after an empty
    // or cancelled run.
    EXPECT_FALSE(f.isVisible());

    // the invoice windows stay open for another selection
    Insere("TBNF", {{"MESANOAPU", "082016"}, {"NUMNF", "1"}, {"CFOP", "1102"}, {"PRODUTO", "62006"}});
    TFormRelNF nf;
    Ativa(nf);
    nf.ButtonOK->click();
    EXPECT_EQ(Captura.Relatorios.size(), 2);
    EXPECT_TRUE(nf.isVisible());
    // The invoice window stays visible after printing, and Cancelar is what hides it.
    nf.ButtonCancelar->click();
    EXPECT_FALSE(nf.isVisible());
}

TEST_F(TRelTexto, PeriodoVerificadoAoSairMenosParaCancelar)
{
    TFormRelOCA3 f;
    Ativa(f);
    Foca(f.MaskEditMesAno);
    // Types only four digits, so the field holds an incomplete period.
    QTest::keyClicks(f.MaskEditMesAno, "0820");
    EXPECT_EQ(TextoMesAno(f.MaskEditMesAno), "0820");
    Foca(f.ButtonOK);
    EXPECT_EQ(Roteiro.Textos(), QStringList{QString::fromUtf8("Mês/Ano inválido!")});
    // Leaving the field for OK shows the message and puts the focus back on the field.
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEditMesAno);

    Foca(f.ButtonCancelar);
    // Moving to Cancelar from the field adds no message, so the check is skipped when leaving
    // toward Cancelar.
    EXPECT_EQ(Roteiro.Textos().size(), 1);

    f.MaskEditMesAno->setText("132016");
    // The field is focused again first, so moving to OK counts as leaving it. Month 13 gets its
    // own message, which names the bad month.
    Foca(f.MaskEditMesAno);
    Foca(f.ButtonOK);
    EXPECT_EQ(Roteiro.Ultimo(), QString::fromUtf8("Mês inválido: 13"));

    // the stock-variation window does not check its period
    TFormRelVarEstoque v;
    Ativa(v);
    Foca(v.MaskEditMesAno);
    Foca(v.ButtonOK);
    // The count stays at 2: leaving this window's empty field adds nothing.
    EXPECT_EQ(Roteiro.Textos().size(), 2);
}

TEST_F(TRelTexto, DatasRequeridasDoEstoqueEDaGNRE)
{
    // Mensagem nullptr means the dates are accepted and the report runs but finds nothing.
    // FocoNoInicio tells which date field must hold the focus after the message. An impossible
    // date, 31/02, gets the same message as an empty start.
    const struct {
        const char* Inicio;
        const char* Fim;
        const char* Mensagem;
        bool FocoNoInicio;
    } casos[] = {
        {"", "31/08/2016", "Data inicial requerida!", true},
        {"31/02/2016", "31/08/2016", "Data inicial requerida!", true},
        {"01/08/2016", "", "Data final requerida!", false},
        // a range whose start is after its end selects nothing
        {"31/08/2016", "01/08/2016", nullptr, false},
    };
    Insere("TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 15)}, {"QTD", 10}});
    // Each table gets one row dated 15/08/2016, inside 01/08 to 31/08. Finding nothing for the
    // reversed range therefore shows that the range is not swapped.
    Insere("TBGNRE", {{"DTEMISSAO", QDate(2016, 8, 15)}, {"NUMERO", "1"}, {"VALOR", 10}});
    for (const bool gnre : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(gnre ? "GNRE " : "Estoque ") + c.Inicio + " a " + c.Fim);
            // A new form is built for each case through the TFormRelDatas base and destroyed at
            // the end of the iteration, so no case sees another's state.
            std::unique_ptr<TFormRelDatas> f;
            if (gnre)
                f = std::make_unique<TFormRelGNRE>();
            else
                f = std::make_unique<TFormRelEstoque>();
            Ativa(*f);
            f->DateEditInic->setText(c.Inicio);
            f->DateEditFim->setText(c.Fim);
            // Cleared after activation, so only messages caused by the click are compared.
            Roteiro.Limpa();
            f->ButtonOK->click();
            QCoreApplication::processEvents();
            if (c.Mensagem) {
                EXPECT_EQ(Roteiro.Textos(), QStringList{c.Mensagem});
                EXPECT_EQ(QApplication::focusWidget(), c.FocoNoInicio ? f->DateEditInic : f->DateEditFim);
            } else {
                EXPECT_EQ(Roteiro.Textos(), QStringList{gnre ? "Nenhuma GNRE cadastrada." : "Nenhum estoque cadastrado."});
            }
            // In every case, rejected or empty, the window stays open, and no report is captured
            // across all eight runs.
            EXPECT_TRUE(f->isVisible());
        }
    }
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
}
