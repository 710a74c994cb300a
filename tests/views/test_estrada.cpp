// The road from the main window: an informant whose month holds annex 0 and
// annex I; Anexos > Consultar shows both in the preview, Anexos > Imprimir
// writes one PDF per marked row, whose text holds the report's lines.

#include "ApoioJanelas.h"
#include "AnexoTeste.h"
#include "QNConsAnexoCTB.h"
#include "QNImprimirAnexo.h"
#include "QNMaCTB.h"
#include "QNVar.h"

#include <QAction>
#include <QDate>
#include <QPushButton>

namespace {

// EstradaAnexos adds only Mes, which fills one informant month for both tests of the road.
class EstradaAnexos : public TAnexoTeste {
protected:
    void Mes()
    {
        // TBID is emptied first, so the informant row inserted next, with UF MG, is the only one.
        Executa("DELETE FROM TBID");
        Executa("INSERT INTO TBID (CNPJ, IE, RAZSOCIAL, UF) VALUES (:C, :I, 'DISTRIBUIDORA EXEMPLO LTDA', 'MG')",
                {{"C", CNPJInf}, {"I", IEInf}});
        // The annex 0 header carries destination RJ, which the report prints as "RJ - Rio de
        // Janeiro".
        InsereHeader({.MesAno = "082016", .ID = "0001", .Anexo = "0", .UFDestino = "RJ"});
        InsereHeader({.MesAno = "082016", .ID = "0002", .Anexo = "1", .Produto = "GSL"});
        // These values come back in Brazilian format in the PDF: QTDAEI 750.5 prints as 750,500,
        // VMEDEI 2.35 as 2,350000 and VBCSTEI 1763.68 as 1.763,68.
        Insere("TBA1Q1", "082016", "0002",
               {{"PRODUTO", "GSL"}, {"QTDEI", 1000}, {"QTDAEI", 750.5}, {"VMEDEI", 2.35}, {"VBCSTEI", 1763.68}});
        Insere("TBA1Q2", "082016", "0002",
               {{"CNPJ", "12345678000195"}, {"TIPOICMS", "1"}, {"QTDEI", 750.5}, {"PROPORCAO", 100}});
        Insere("TBA1Q3H", "082016", "0002",
               {{"CNPJ", "12345678000195"}, {"IE", "110042490114"}, {"UF", "SP"}, {"RAZSOCIAL", "REFINARIA PAULISTA SA"}});
        Insere("TBA1Q3D", "082016", "0002",
               {{"CNPJ", "12345678000195"}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", "4321"},
                {"MODELO", "55"}, {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2016, 8, 10))}, {"CFOP", "2652"},
                {"PRODNF", "64100"}, {"PRODUTO", "GSL"}, {"QTD", 5000}, {"QTDGASA", 3650}, {"VLRBCST", 18000.5},
                {"ALIQICMS", 18}, {"VLRICMSST", 3240.09}});
        Insere("TBA1Q4", "082016", "0002", {{"UF", "RJ"}, {"PRODUTO", "GSL"}, {"QTD", 4000}, {"QTDGASA", 2920}});
    }
};

} // namespace

TEST_F(EstradaAnexos, ConsultarEImprimirPeloMenu)
{
    Mes();
    TMainFormCTB janela;
    VarGlobal.Informante.CNPJ = CNPJInf;
    VarGlobal.Informante.IE = IEInf;
    VarGlobal.Informante.UF = UFInf;
    // Opening the informant must succeed before the Anexos menu actions and the Consultar Anexos
    // button are checked as enabled.
    ASSERT_TRUE(janela.AbrirInformante());
    QAction* consultar = janela.AcaoMenu("Anexos/Consultar");
    QAction* imprimir = janela.AcaoMenu("Anexos/Imprimir");
    ASSERT_TRUE(consultar && imprimir);
    EXPECT_TRUE(consultar->isEnabled());
    EXPECT_TRUE(imprimir->isEnabled());
    EXPECT_TRUE(janela.AcaoBotao("Consultar Anexos")->isEnabled());

    QStringList janelas;
    // For each modal dialog it is handed, the responder records the title, drives the form, and
    // returns Rejected so the dialog closes the way a cancel would.
    TModalRoteiro modal([&](QDialog& d) {
        janelas << d.windowTitle();
        if (auto* f = dynamic_cast<TFormConsAnexoCTB*>(&d)) {
            Ativa(*f);
            // Each ID is located and viewed in turn, giving two previews in the order 0001 then
            // 0002.
            for (const char* id : {"0001", "0002"}) {
                f->VT()->Locate("ID", TValor(QString::fromLatin1(id)));
                f->SpeedButtonVerAnexo->click();
            }
        } else if (auto* f = dynamic_cast<TFormImprimirAnexo*>(&d)) {
            Ativa(*f);
            f->SpeedButtonMarcarTodos->click();
            f->SpeedButtonPDF->click();
        }
        return int(QDialog::Rejected);
    });
    consultar->trigger();
    // The first report is annex 0 and the second is annex I, matching the order of the clicks
    // above.
    ASSERT_EQ(Captura.Relatorios.size(), 2);
    EXPECT_TRUE(Captura.Relatorios[0].Texto().contains(
        "SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA RJ - Rio de Janeiro"));
    EXPECT_EQ(Captura.Relatorios[1].Comandos[0],
              QStringLiteral("/TITLE ANEXO I - RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO"));
    EXPECT_EQ(Captura.Relatorios[1].Celula(1, 53), "*GSL GASOLINA");

    // In the print window every row is marked and the PDF batch runs, which ends with one message
    // naming the PDF folder.
    imprimir->trigger();
    EXPECT_EQ(janelas, QStringList({"Consultar Anexos", "Imprimir Anexos"}));
    EXPECT_EQ(Roteiro.Textos(), QStringList("Arquivos PDF foram gravados em: " + Home.PastaPDF()));
    const QString nome = Home.PastaPDF() + CNPJInf + "_" + IEInf + "_MG_082016_";
    const QString a0 = TextoPdf(nome + "ID0001_Anexo0_.pdf").join(u'\n');
    const QString a1 = TextoPdf(nome + "ID0002_Anexo1__GSL.pdf").join(u'\n');
    EXPECT_TRUE(a0.contains("SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA RJ - Rio de Janeiro")) << a0.toStdString();
    // Each expected line is passed through simplified() before the search, so its padding, kept
    // here for reading, becomes single spaces; the PDF text must then hold the line with single
    // spaces.
    for (const char* linha : {
             "ANEXO I - RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO",
             "QUADRO 1 - APURAÇÃO DA MÉDIA PONDERADA DO VALOR DA BASE DE CÁLCULO",
             "Estoque Inicial                   | /////////////////// |             750,500 |       2,350000 |           1.763,68",
             "12.345.678/0001-95  | SEM  |             750,500 |               0,000 |               0,000 |  100,000000 |               0,000",
             "4321      | 55  | 1   | 10/08/2016 | 2652 |       5.000,000 |       3.650,000 |       18.000,50 |     18,00 |       3.240,09",
             "A UNIDADE FEDERADA RJ              |           4.000,000 |           2.920,000",
             "GSL GASOLINA",
         })
        EXPECT_TRUE(a1.contains(QString::fromUtf8(linha).simplified())) << linha << "\n" << a1.toStdString();
}
