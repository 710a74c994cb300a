// The consult and print windows: filters, order, counts, the header copy,
// the view of a row, the marks and the PDF batch with its cancel, its failures
// and file names made from stored values.

#include "ApoioJanelas.h"
#include "AnexoTeste.h"
#include "QNClaDBGrid.h"
#include "QNClaViewAnexo.h"
#include "QNConsAnexoCTB.h"
#include "QNImprimeAnexos.h"
#include "QNImprimirAnexo.h"
#include "QNUtilQN.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// The Formularios helpers read the windows' virtual table row by row, and each one that moves the
// cursor leaves it on the first row.
class Formularios : public TAnexoTeste {
protected:
    // Eleven instances of two months: codes that sort as text, the
    // monophasic codes, products.
    void Meses()
    {
        // Eleven headers over two months, all with destination SP. The codes mix 0, 1, 2, 10 and
        // 11 with 1M, 4M, 4MA and 11MAJ, so ordering by text differs from numeric order.
        const char* linhas[][4] = {
            {"022023", "0001", "0", ""},    {"022023", "0002", "2", "GSL"}, {"022023", "0003", "10", "GPN"},
            {"022023", "0004", "1M", "DSL"}, {"022023", "0005", "4M", "DSL"}, {"022023", "0006", "4MA", "DSL"},
            {"022023", "0007", "11MAJ", "GPN"}, {"022023", "0008", "1", "GSL"}, {"012024", "0001", "11", "GPN"},
            {"012024", "0002", "1", "DSL"},  {"012024", "0003", "1", "GSL"},
        };
        for (const auto& l : linhas)
            InsereHeader({.MesAno = l[0], .ID = l[1], .Anexo = l[2], .Produto = l[3], .UFDestino = "SP"});
    }
    static QStringList Lista(const TFormListaAnexos& f)
    {
        // Each row becomes "MESANO ANEXO ID", read from First to Eof. The helper then returns to
        // First so later calls start from a known row.
        QStringList r;
        TVirtualTable& vt = *f.VT();
        for (vt.First(); !vt.Eof(); vt.Next())
            r << vt.FieldByName("MESANO").AsString() + u' ' + vt.FieldByName("ANEXO").AsString() + u' ' +
                     vt.FieldByName("ID").AsString();
        vt.First();
        return r;
    }
    static QStringList Itens(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // The lookup uses the compound key MESANO;ID, and it returns false when no row matches both
    // values.
    static bool Vai(TFormListaAnexos& f, const QString& mesAno, const QString& id)
    {
        return f.VT()->Locate("MESANO;ID", QList<TValor>{mesAno, id});
    }
    static QStringList Marcas(const TFormListaAnexos& f)
    {
        QStringList r;
        TVirtualTable& vt = *f.VT();
        for (vt.First(); !vt.Eof(); vt.Next())
            r << vt.FieldByName("ID").AsString() + u'=' + vt.FieldByName("USAR").AsString();
        vt.First();
        return r;
    }
    // PDF files anywhere under HOME.
    QStringList Pdfs() const
    {
        // Each path is made relative to HOME: mid drops the folder and its separator. The list is
        // sorted so the comparison does not depend on the order the directory is walked.
        QStringList r;
        QDirIterator it(Home.Pasta(), {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next().mid(Home.Pasta().size() + 1);
        r.sort();
        return r;
    }
};

// A responder that presses Cancelar in the batch's own progress window when
// it shows the count given, and answers Yes to the question.
class TRoteiroCancela : public TInteracaoRoteiro {
public:
    // Responde(true) makes this responder answer Yes, so the batch's cancel question is accepted.
    explicit TRoteiroCancela(const QString& contagem) : FContagem(contagem) { Responde(true); }
    // Each progress window the batch asks for is the base one wrapped in TJanela, which gets its
    // own copy of the count to cancel at.
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        return std::make_unique<TJanela>(TInteracaoRoteiro::CriaProgresso(), FContagem);
    }

private:
    class TJanela : public IJanelaProgresso {
    public:
        TJanela(std::unique_ptr<IJanelaProgresso> base, QString contagem)
            : FBase(std::move(base)), FContagem(std::move(contagem))
        {
        }
        // The caption is kept so that cancel fires only in the window titled "Processando ...".
        void Mostra(const QString& c, const QString& m) override
        {
            FCaption = c;
            FBase->Mostra(c, m);
        }
        void SetMensagem(const QString& m) override { FBase->SetMensagem(m); }
        void SetContagem(const QString& t, int p) override
        {
            // The base gets the count first, so it is shown before the cancel. Clearing FContagem
            // before calling the handler makes the cancel fire once even if the same count comes
            // again.
            FBase->SetContagem(t, p);
            if (FCaption == u"Processando ..." && t == FContagem && FAoCancelar) {
                FContagem.clear();
                FAoCancelar();
            }
        }
        void SetBotaoCancelarVisivel(bool v) override { FBase->SetBotaoCancelarVisivel(v); }
        void SetAoCancelar(std::function<void()> h) override
        {
            // A copy of the handler is kept here before the original is moved into the base, so
            // both this wrapper and the base can call it.
            FAoCancelar = h;
            FBase->SetAoCancelar(std::move(h));
        }
        void Esconde() override { FBase->Esconde(); }
        void Fecha() override { FBase->Fecha(); }

    private:
        std::unique_ptr<IJanelaProgresso> FBase;
        QString FContagem, FCaption;
        std::function<void()> FAoCancelar;
    };
    QString FContagem;
};

} // namespace

// Without any header, the consult window must not open; the user gets one warning instead, with \r
// between its two sentences.
TEST_F(Formularios, ConsultaSemAnexosAvisaENaoAbre)
{
    QStringList abertas;
    TModalRoteiro modal([&](QDialog& d) {
        abertas << d.windowTitle();
        return int(QDialog::Rejected);
    });
    AbreConsultaAnexos(nullptr);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(Roteiro.Textos(), QStringList("Nenhum Anexo encontrado.\rFavor executar procedimento Gerar Anexo."));

    Roteiro.Limpa();
    // A single header is enough for the window to open, and no message is shown.
    InsereHeader({.MesAno = "022023", .ID = "0001", .Anexo = "0"});
    AbreConsultaAnexos(nullptr);
    EXPECT_EQ(abertas, QStringList("Consultar Anexos"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(Formularios, ConsultaFiltraOrdenaEConta)
{
    Meses();
    TFormConsAnexoCTB f;
    Ativa(f);
    EXPECT_EQ(Itens(f.ComboBoxMesAno), QStringList({"Todos", "01/2024", "02/2023"}));
    EXPECT_EQ(f.ComboBoxTipoAnexo->count(), 33);
    EXPECT_EQ(f.ComboBoxPR->count(), 19);
    // The product list shows code and name with a trailing space, here at index 5; index 10 is
    // GSL, as used below.
    EXPECT_EQ(f.ComboBoxPR->itemText(5), "DSL DIESEL ");
    EXPECT_FALSE(f.SpeedButtonXML->isEnabled());

    // the period text first (January 2024 before February 2023), then the code as text
    EXPECT_EQ(Lista(f), QStringList({"012024 1 0002", "012024 1 0003", "012024 11 0001", "022023 0 0001",
                                     "022023 1 0008", "022023 10 0003", "022023 11MAJ 0007", "022023 1M 0004",
                                     "022023 2 0002", "022023 4M 0005", "022023 4MA 0006"}));
    // The status bar counts the rows currently in the list.
    EXPECT_EQ(f.StatusBar->currentMessage(), "11 Anexos.");
    int visiveis = 0;
    for (int i = 0; i < f.DBGrid->ColumnCount(); ++i)
        visiveis += f.DBGrid->Columns(i).Visible();
    EXPECT_EQ(visiveis, 8);

    // one code only, and the filters joined by AND
    f.ComboBoxTipoAnexo->setCurrentText("Anexo IV-M");
    // "Anexo IV-M" selects code 4M only, not 4MA, so the code filter matches the whole code.
    EXPECT_EQ(Lista(f), QStringList("022023 4M 0005"));
    f.ComboBoxTipoAnexo->setCurrentText("Anexo I");
    EXPECT_EQ(Lista(f), QStringList({"012024 1 0002", "012024 1 0003", "022023 1 0008"}));
    f.ComboBoxMesAno->setCurrentText("01/2024");
    f.ComboBoxPR->setCurrentIndex(10);  // GSL
    EXPECT_EQ(Lista(f), QStringList("012024 1 0003"));
    f.ComboBoxTipoAnexo->setCurrentText("Anexo XI-M-AJ");
    EXPECT_TRUE(Lista(f).isEmpty());
    EXPECT_EQ(f.StatusBar->currentMessage(), "0 Anexos.");

    // Clearing resets all three lists to index 0, so their sum is 0 and all eleven rows come back.
    f.SpeedButtonLimparFiltros->click();
    EXPECT_EQ(f.ComboBoxMesAno->currentIndex() + f.ComboBoxTipoAnexo->currentIndex() + f.ComboBoxPR->currentIndex(), 0);
    EXPECT_EQ(Lista(f).size(), 11);
}

TEST_F(Formularios, ConsultaMostraALinhaEscolhida)
{
    Meses();
    // keys and codes with blanks around, a destination of two double quotes
    InsereHeader({.MesAno = "032024", .ID = "0009", .Anexo = "0", .UFDestino = "\"\""});
    TFormConsAnexoCTB f;
    Ativa(f);
    ASSERT_TRUE(Vai(f, "032024", "0009"));
    // the name a PDF made from the preview takes, while the preview is open
    QString arquivoDuranteAView;
    // The preview executor is swapped to record FileNameToPDF while the preview is open. The
    // previous executor is returned and restored right after the click.
    const auto anterior =
        DefineExecutorPreview([&](const TPedidoPreview&) { arquivoDuranteAView = VarGlobal.FileNameToPDF; });
    f.SpeedButtonVerAnexo->click();
    DefineExecutorPreview(anterior);
    EXPECT_EQ(VarGlobal.Header.UFDestino, "");
    EXPECT_EQ(VarGlobal.Header.Anexo, "0");
    EXPECT_EQ(arquivoDuranteAView, Home.PastaPDF() + CNPJInf + "_" + IEInf + "_MG_032024_ID0009_Anexo0_.pdf");
    // The PDF name is set only while the view runs and is empty once it has closed.
    EXPECT_TRUE(VarGlobal.FileNameToPDF.isEmpty());

    // Enter on the grid shows the current row; a code without a view of this
    // build shows nothing and says nothing
    ASSERT_TRUE(Vai(f, "022023", "0008"));
    // Enter on the grid does what the view button does for the current row.
    QTest::keyClick(f.DBGrid, Qt::Key_Return);
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    EXPECT_TRUE(Captura.Ultimo().Comandos[0].startsWith("/TITLE ANEXO I - "));
    ASSERT_TRUE(Vai(f, "022023", "0007"));
    // 0007 is 11MAJ, whose view shows nothing without its row: no report is added and no message
    // is shown.
    f.SpeedButtonVerAnexoClick();
    EXPECT_EQ(Captura.Relatorios.size(), 1);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(Formularios, ImprimirMarcaELista)
{
    Meses();
    TFormImprimirAnexo f;
    Ativa(f);
    EXPECT_EQ(Itens(f.ComboBoxTipoAnexo),
              QStringList({"Todos", "Anexo 0", "Anexo 1", "Anexo 2", "Anexo 3", "Anexo 4", "Anexo 5", "Anexo 8"}));
    EXPECT_EQ(f.StatusBar->currentMessage(), "11 registros.");
    // month text, then ID
    EXPECT_EQ(Lista(f).mid(0, 4), QStringList({"012024 11 0001", "012024 1 0002", "012024 1 0003", "022023 0 0001"}));
    // Column 0 is the USAR mark, and sorting by the grid is off, so the order stays on MESANO then
    // ID. In this window 11 0001 comes before 1 0002, while the consult window sorts by code.
    EXPECT_EQ(f.DBGrid->Columns(0).FieldName(), "USAR");
    EXPECT_FALSE(f.ClaDBGrid->UseSort());

    // only code 1: not 10, 11 or 1M
    f.ComboBoxTipoAnexo->setCurrentText("Anexo 1");
    EXPECT_EQ(Lista(f), QStringList({"012024 1 0002", "012024 1 0003", "022023 1 0008"}));
    EXPECT_EQ(f.StatusBar->currentMessage(), "3 registros.");

    // a click on the mark column turns the current row's mark; other columns do not
    ASSERT_TRUE(Vai(f, "012024", "0003"));
    // Only a click on column 0 flips the mark; the click on column 2 leaves 0003 marked.
    f.DBGridCellClick(0);
    f.DBGridCellClick(2);
    EXPECT_EQ(Marcas(f), QStringList({"0002=N", "0003=S", "0008=N"}));
    ASSERT_TRUE(Vai(f, "012024", "0003"));
    f.DBGridCellClick(0);
    EXPECT_EQ(Marcas(f), QStringList({"0002=N", "0003=N", "0008=N"}));
    f.SpeedButtonMarcarTodos->click();
    EXPECT_EQ(Marcas(f), QStringList({"0002=S", "0003=S", "0008=S"}));
    // Marking all rows keeps the index on MESANO;ID.
    EXPECT_EQ(f.VT()->IndexFieldNames(), "MESANO;ID");
    f.SpeedButtonDesmarcarTodos->click();
    EXPECT_EQ(Marcas(f), QStringList({"0002=N", "0003=N", "0008=N"}));
    // a new search starts unmarked
    f.SpeedButtonMarcarTodos->click();
    // Clearing the filters runs a new search, whose rows all start unmarked, even right after
    // marking all.
    f.SpeedButtonLimparFiltros->click();
    EXPECT_EQ(Marcas(f).filter("=S").size(), 0);
}

TEST_F(Formularios, LoteCanceladoNoSegundoDeTres)
{
    InsereHeader({.MesAno = "082016", .ID = "0001", .Anexo = "0", .UFDestino = "SP"});
    InsereHeader({.MesAno = "082016", .ID = "0002", .Anexo = "0", .UFDestino = "RJ"});
    InsereHeader({.MesAno = "082016", .ID = "0003", .Anexo = "0", .UFDestino = "BA"});
    // roteiro answers the batch's question and records its messages, and it cancels when the
    // progress window shows "2 de 3".
    TRoteiroCancela roteiro("2 de 3");
    TFormImprimirAnexo f;
    Ativa(f);
    f.SpeedButtonMarcarTodos->click();
    f.SpeedButtonPDF->click();

    const QString nome = CNPJInf + "_" + IEInf + "_MG_082016_ID%1_Anexo0_.pdf";
    // The cancel accepted at "2 de 3" still leaves the second file written; the third is never
    // made.
    EXPECT_EQ(Pdfs(), QStringList({"RelAnexoPDF/" + nome.arg("0001"), "RelAnexoPDF/" + nome.arg("0002")}));
    // Only 0001 loses its mark; 0002 and 0003 keep S.
    EXPECT_EQ(Marcas(f), QStringList({"0001=N", "0002=S", "0003=S"}));
    EXPECT_EQ(roteiro.Textos(),
              QStringList({"Cancela este processamento?", "Arquivos PDF foram gravados em: " + Home.PastaPDF()}));
    EXPECT_TRUE(TextoPdf(Home.PastaPDF() + nome.arg("0002"))
                    .filter("SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA RJ - Rio de Janeiro")
                    .size() == 1);
}

TEST_F(Formularios, LoteSegueDepoisDeUmaLinhaQuebradaENomesFicamNaPasta)
{
    InsereHeader({.MesAno = "082016", .ID = "0001", .Anexo = "0", .UFDestino = "SP"});
    // a period that is no period: annex I fails in its quadro 1
    InsereHeader({.MesAno = "0A2016", .ID = "0002", .Anexo = "1", .Produto = "GSL"});
    Insere("TBA1Q1", "0A2016", "0002", {{"PRODUTO", "GSL"}});
    // stored values that would lead out of the PDF folder
    InsereHeader({.MesAno = "082016", .ID = "0003", .Anexo = "0", .IE = "../../../x", .UF = "/."});
    // a code without a view: no file, no message
    InsereHeader({.MesAno = "082016", .ID = "0004", .Anexo = "13", .Produto = "DSL", .UFDestino = "SP"});
    // Four rows. 0001 prints. 0002, under period 0A2016, fails in quadro 1. 0003 stores IE
    // "../../../x" and UF "/.". 0004 has code 13, which has no view and produces no file and no
    // message.
    TFormImprimirAnexo f;
    Ativa(f);
    f.SpeedButtonMarcarTodos->click();
    f.SpeedButtonPDF->click();

    // For 0003, the header's IE and UF replace IEInf and MG, and each dot and slash becomes "_".
    // The separator plus "../../../" gives ten underscores before x. Then separator, "/." and
    // separator give four before 082016, so the file stays in RelAnexoPDF.
    EXPECT_EQ(Pdfs(), QStringList({"RelAnexoPDF/" + CNPJInf + "_" + IEInf + "_MG_082016_ID0001_Anexo0_.pdf",
                                   "RelAnexoPDF/" + CNPJInf + "__________x____082016_ID0003_Anexo0_.pdf"}));
    // Written and skipped rows become N, and the failed 0002 stays S. 0A2016 sorts after 082016
    // because 'A' comes after '8' as text, so 0002 is listed last.
    EXPECT_EQ(Marcas(f), QStringList({"0001=N", "0003=N", "0004=N", "0002=S"}));
    // Two messages: first an error naming the failed file followed by a colon, then the folder
    // message.
    ASSERT_EQ(Roteiro.Registros.size(), 2);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Registros[0].Texto.startsWith("Não foi possível gravar estes arquivos PDF:\r\r" + CNPJInf +
                                                      "_" + IEInf + "_MG_0A2016_ID0002_Anexo1__GSL.pdf: "))
        << Roteiro.Registros[0].Texto.toStdString();
    EXPECT_EQ(Roteiro.Registros[1].Texto, "Arquivos PDF foram gravados em: " + Home.PastaPDF());
}
