// The text reports from the main window: each line of the "Relatórios" menu
// opens its window; OK shows the report in the preview window, whose PDF
// button writes the report's PDF.

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNReportPreview.h"
#include "QNReportUtil.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TDateEdit.h"
#include "TFormRelNF.h"
#include "TFormRelTexto.h"
#include "TInteracaoRoteiro.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Extracts a PDF's text with pdftotext, keeping the layout, as UTF-8 written to standard output.
// It waits at most 60 seconds and returns whatever output there was, which is empty if the tool is
// missing or fails.
QString TextoPdf(const QString& arquivo)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", arquivo, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Inserts one row with named parameters taken from the column names: {{"CNPJ", x}, {"IE", y}} into
// TBID runs INSERT INTO TBID (CNPJ, IE) VALUES (:CNPJ, :IE). The ASSERT only leaves this helper,
// but the failure still marks the test.
void Linha(const QString& tabela, const TListaParams& valores)
{
    QStringList colunas, parametros;
    for (const auto& v : valores) {
        colunas << v.first;
        parametros << ":" + v.first;
    }
    ASSERT_TRUE(ClaCon->FPri->RunSql(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(", "), parametros.join(", ")), valores));
}

// Note-fiscal report windows carry their own month field. Any other window passed here must be a
// TFormRelMesAno, or the reference cast throws std::bad_cast. The value 082016 matches the
// MESANOAPU and MESANO values the test inserts.
void Periodo(TFormRelTexto& f)
{
    if (auto* nf = dynamic_cast<TFormRelNFBase*>(&f))
        nf->MaskEditMesAno->setText("082016");
    else
        dynamic_cast<TFormRelMesAno&>(f).MaskEditMesAno->setText("082016");
}

// Sets the first and last day of August 2016, the month that holds the dated rows.
void Datas(TFormRelTexto& f)
{
    auto& d = dynamic_cast<TFormRelDatas&>(f);
    d.DateEditInic->setText("01/08/2016");
    d.DateEditFim->setText("31/08/2016");
}

} // namespace

TEST(MenuRelatoriosTexto, CadaLinhaMostraSeuRelatorioQueViraPdf)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    ZeraVarGlobal();
    TMainFormCTB form;
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "110042490114";
    VarGlobal.Informante.UF = "SP";
    ASSERT_TRUE(form.AbrirInformante()) << roteiro.Textos().join('\n').toStdString();
    // The text reports also need the GST database at the program's path, so it is created and
    // connected here.
    ASSERT_TRUE(CriaBancoGST(TClaPath::GetFileNameBcoGST()));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST()));
    Linha("TBID", {{"CNPJ", "11222333000181"}, {"IE", "110042490114"}, {"UF", "SP"}, {"RAZSOCIAL", "DISTRIBUIDORA PAULISTA"}});
    CarregaContribuinte();

    // A date inside the period every filter sets, so the dated rows fall within the report.
    const QDate agosto(2016, 8, 10);
    // These rows supply the values the table expects to find in the PDFs, such as "ALFA POSTOS",
    // "GUIA77" and "NF40".
    Linha("TBFORCLI", {{"CNPJ", "44555666000199"}, {"IE", "0620001234"}, {"UF", "MG"}, {"RAZSOCIAL", "ALFA POSTOS"}});
    Linha("TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", agosto}, {"QTD", 1000}});
    Linha("TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", agosto}, {"TIPOICMS", "1"}, {"QTD", 1000}});
    Linha("TBGNRE", {{"DTEMISSAO", agosto}, {"NUMERO", "GUIA77"}, {"VALOR", 10}});
    Linha("TBNF", {{"MESANOAPU", "082016"}, {"NUMNF", "NF40"}, {"CFOP", "1102"}, {"PRODUTO", "62006"}});
    Linha("TBNFGLN", {{"MESANOAPU", "082016"}, {"NUMNF", "NF41"}, {"CFOP", "1102"}, {"PRODUTO", "22450"}});
    Linha("TBNFGLPGLN", {{"MESANOAPU", "082016"}, {"NUMNF", "NF42"}, {"CFOP", "1102"}, {"PRODUTO", "22500"}});
    Linha("TBOCPR", {{"MESANO", "082016"}, {"CNPJ", "44555666000199"}, {"IE", "0620001234"}, {"UF", "MG"}});
    Linha("TBOC", {{"MESANO", "082016"}, {"CNPJ", "44555666000199"}, {"IE", "0620001234"}, {"UF", "MG"}});
    Linha("TBOCM", {{"MESANO", "082016"}, {"CNPJ", "44555666000199"}, {"IE", "0620001234"}, {"UF", "MG"}});
    Linha("TBVAREST", {{"PRODUTO", "DSL"}, {"MESANO", "082016"}, {"QTD", 5}, {"PERDAGANHO", "P"}});
    Linha("TBA3Q5", {{"MESANO", "082016"}, {"ID", "0031"}});
    Linha("TBA11Q4", {{"MESANO", "082016"}, {"ID", "0041"}});
    Linha("TBA11AQ3", {{"MESANO", "082016"}, {"ID", "0051"}});

    const struct {
        const char* Linha;
        // Filtros fills in the window before OK is pressed. A null entry means OK is pressed with
        // the window's own defaults.
        std::function<void(TFormRelTexto&)> Filtros;
        const char* Titulo;
        const char* Dado;
    } linhas[] = {
        {"Cliente / Fornecedor", nullptr, "Cliente / Fornecedor", "ALFA POSTOS"},
        {"Estoques",
         [](TFormRelTexto& f) {
             Datas(f);
             // Estoques runs with CheckBoxByFornec checked on top of the dates, and its PDF must
             // contain "COM".
             dynamic_cast<TFormRelEstoque&>(f).CheckBoxByFornec->setChecked(true);
         },
         "Estoques", "COM"},
        {"G N R E", Datas, "G N R E", "GUIA77"},
        {"Notas Fiscais/Demais Produtos", Periodo, "Nota Fiscal de Entrada", "NF40"},
        {"Notas Fiscais/GLN - Gás Liquefeito de Gás Natural", Periodo, "Nota Fiscal de Entrada", "NF41"},
        {"Notas Fiscais/GLP / GLN", Periodo, "Nota Fiscal de Entrada GLP/GLN", "NF42"},
        {"Operações Realizadas por Clientes/AEAC e B100 - Anexo V", Periodo,
         "Operação Realizada por Cliente - Anexo V", "ALFA POSTOS"},
        {"Operações Realizadas por Clientes/Demais Produtos - Anexo III", Periodo,
         "Operação Realizada por Cliente - Anexo III", "ALFA POSTOS"},
        {"Operações Realizadas por Clientes/Demais Produtos - Anexo III-M", Periodo,
         "Operação Realizada por Cliente - Anexo III-M", "ALFA POSTOS"},
        {"Variação de Estoques", Periodo, "Variação de Estoques", "Perda"},
        {"Quadro 5 - Anexo III", Periodo, "Quadro 5 - Anexo III - Mês/Ano: 08/2016", "0031"},
        {"Quadro 4 - Anexo XI", Periodo, "Quadro 4 - Anexo XI - Mês/Ano: 08/2016", "0041"},
        {"Quadro 3 - Anexo XIa", Periodo, "Quadro 3 - Anexo 11A - Mês/Ano: 08/2016", "0051"},
    };

    // The current preview executor is swapped for an empty one and put back after the loop.
    const TExecutorPreview executor = DefineExecutorPreview({});
    InstalaPreviewRelatorio();
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.Linha);
        // The records, shell openings and previous PDF are cleared, so each line is judged only on
        // what it produced itself.
        roteiro.Limpa();
        roteiro.AbertosNoShell.clear();
        QFile::remove(GetArquivoRelPDF());
        QAction* acao = form.AcaoMenu(QStringLiteral("Relatórios/") + QString::fromUtf8(l.Linha));
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled());
        int janelas = 0, previews = 0;
        const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
            // The preview window writes the PDF through its PDF button and is then rejected. Every
            // other dialog is the report's own window.
            if (auto* preview = qobject_cast<TFormReportPreview*>(&d)) {
                ++previews;
                preview->findChild<QToolButton*>("SpeedButtonPDF")->click();
                return int(QDialog::Rejected);
            }
            ++janelas;
            auto& f = dynamic_cast<TFormRelTexto&>(d);
            f.show();
            if (l.Filtros)
                l.Filtros(f);
            f.ButtonOK->click();
            // If OK left the window open, Cancelar closes it so the run ends; the preview count
            // below then shows the failure.
            if (f.isVisible())
                f.ButtonCancelar->click();
            return f.result();
        });
        acao->trigger();
        DefineExecucaoModal(anterior);
        EXPECT_EQ(janelas, 1);
        EXPECT_EQ(previews, 1);
        // The written PDF must have been opened through the shell exactly once.
        EXPECT_EQ(roteiro.AbertosNoShell, QStringList{GetArquivoRelPDF()});
        const QString texto = TextoPdf(GetArquivoRelPDF());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(l.Titulo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(l.Dado))) << texto.toStdString();
        EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Textos().join('\n').toStdString();
    }
    // Restores the preview executor and closes the GST connection before the form is closed.
    DefineExecutorPreview(executor);
    ClaCon->FGST->Close();
    form.Fechar();
}
