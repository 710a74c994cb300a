// The road from the main window for the monophasic annexes: Anexos >
// Consultar shows an instance in the preview, Anexos > Imprimir writes its
// PDF, whose text holds the report's lines.

#include "AnexoMTeste.h"
#include "ApoioJanelas.h"
#include "QNConsAnexoCTB.h"
#include "QNImprimirAnexo.h"
#include "QNMaCTB.h"
#include "TFormRelA9MQ3.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QToolButton>

namespace {

class EstradaAnexosM : public TAnexoMTeste {
protected:
    void Mes()
    {
        // TBID is emptied so the informant row inserted next, with UF MG, is the only one.
        Executa("DELETE FROM TBID");
        Executa("INSERT INTO TBID (CNPJ, IE, RAZSOCIAL, UF) VALUES (:C, :I, 'DISTRIBUIDORA EXEMPLO LTDA', 'MG')",
                {{"C", CNPJInf}, {"I", IEInf}});
        InsereHeader({.MesAno = "082023", .ID = "0001", .Anexo = "1M", .Produto = "GSL"});
        // Quadro 1 splits 1000 entered into 730 and 270. At MEDPOND 1.4086, 730 gives 1028.278 and
        // 270 gives 380.322, which round to the detail row's VLRICMSA 1028.28 and VLRICMSB 380.32.
        Insere("TBA1MQ1", "082023", "0001",
               {{"PRODUTO", "GSL"}, {"QTDENT", 1000}, {"QTDAENT", 730}, {"QTDBENT", 270}, {"VIAENT", 1028.3},
                {"VIBENT", 380.33}, {"MEDPOND", 1.4086}});
        Insere("TBA1MQ2", "082023", "0001",
               {{"CNPJ", "12345678000195"}, {"TIPOICMS", "1"}, {"QTDENT", 1000}, {"PROPORCAO", 100}});
        Insere("TBA1MQ3H", "082023", "0001",
               {{"CNPJ", "12345678000195"}, {"IE", "110042490114"}, {"UF", "SP"}, {"RAZSOCIAL", "REFINARIA PAULISTA SA"}});
        Insere("TBA1MQ3D", "082023", "0001",
               {{"CNPJ", "12345678000195"}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", "4321"},
                {"MODELO", "55"}, {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 10))}, {"CFOP", "2652"},
                {"PRODNF", "320102001"}, {"PRODUTO", "GSL"}, {"QTD", 1000}, {"QTDA", 730}, {"QTDB", 270},
                {"ALIQADREM", 1.4086}, {"VLRICMSA", 1028.28}, {"VLRICMSB", 380.32}});
        // The quadro 4 row for RJ should print as "RJ | 400,000 | 292,000".
        Insere("TBA1MQ4", "082023", "0001", {{"UF", "RJ"}, {"PRODUTO", "GSL"}, {"QTD", 400}, {"QTDA", 292}});
    }
};

} // namespace

TEST_F(EstradaAnexosM, ConsultarEImprimirPeloMenu)
{
    Mes();
    TMainFormCTB janela;
    VarGlobal.Informante.CNPJ = CNPJInf;
    VarGlobal.Informante.IE = IEInf;
    VarGlobal.Informante.UF = UFInf;
    ASSERT_TRUE(janela.AbrirInformante());
    QAction* consultar = janela.AcaoMenu("Anexos/Consultar");
    QAction* imprimir = janela.AcaoMenu("Anexos/Imprimir");
    ASSERT_TRUE(consultar && imprimir);

    // Only the consult and print windows are driven here; any other modal dialog just gets
    // Rejected.
    TModalRoteiro modal([&](QDialog& d) {
        if (auto* f = dynamic_cast<TFormConsAnexoCTB*>(&d)) {
            Ativa(*f);
            // Only ID 0001 exists in this month, so one view is opened and one report is captured.
            f->VT()->Locate("ID", TValor(QStringLiteral("0001")));
            f->SpeedButtonVerAnexo->click();
        } else if (auto* f = dynamic_cast<TFormImprimirAnexo*>(&d)) {
            Ativa(*f);
            f->SpeedButtonMarcarTodos->click();
            f->SpeedButtonPDF->click();
        }
        return int(QDialog::Rejected);
    });
    consultar->trigger();
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    EXPECT_EQ(Captura.Relatorios[0].Comandos[0],
              QStringLiteral("/TITLE ANEXO I-M RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO"));

    // Printing marks all rows, so the single 1M instance is written as a PDF named with its code
    // and product.
    imprimir->trigger();
    EXPECT_EQ(Roteiro.Textos(), QStringList("Arquivos PDF foram gravados em: " + Home.PastaPDF()));
    const QString nome = Home.PastaPDF() + CNPJInf + "_" + IEInf + "_MG_082023_";
    const QString a1m = TextoPdf(nome + "ID0001_Anexo1M__GSL.pdf").join(u'\n');
    for (const char* linha : {
             "ANEXO I-M RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO",
             "QUADRO 1 - APURAÇÃO DA ALÍQUOTA AD REM MÉDIA PONDERADA",
             "(+) Recebimentos (Entradas) | 1.000,000 | 730,000 | 270,000 | ////////// | 1.028,30 | 380,33",
             "Alíquota Ad Rem Média Ponderada | 0,000 | 0,000 | 0,000 | 1,4086 | 0,00 | 0,00",
             "4321 | 55 | 1 | 10/08/2023 | 2652 | 1.000,000 | 730,000 | 270,000 | 1,4086 | 1.028,28 | 380,32",
             "RJ | 400,000 | 292,000",
         })
        EXPECT_TRUE(a1m.contains(QString::fromUtf8(linha))) << linha << "\n" << a1m.toStdString();
}

// The 9M quadro 3 reports are reached from the Relatórios menu, not from the annex list.
TEST_F(EstradaAnexosM, QuadrosTresDoAnexo9MPeloMenu)
{
    Mes();
    // The TBA9MQ32 row is stored under ID 0005, which has no header in Mes; the 3.2 report still
    // shows it.
    Insere("TBA9MQ32", "082023", "0005", {{"UF", "PR"}, {"ORIGEMPR", "0"}, {"PROPMESSEG", 70}, {"PROPMESANT", 65.5}});
    TMainFormCTB janela;
    VarGlobal.Informante.CNPJ = CNPJInf;
    VarGlobal.Informante.IE = IEInf;
    VarGlobal.Informante.UF = UFInf;
    ASSERT_TRUE(janela.AbrirInformante());
    QStringList janelas;
    TModalRoteiro modal([&](QDialog& d) {
        janelas << d.windowTitle();
        // Each report window prints once and is then closed by returning Rejected.
        if (auto* f = dynamic_cast<TFormRelA9MQ3*>(&d)) {
            Ativa(*f);
            f->SpeedButtonImprimir->click();
        }
        return int(QDialog::Rejected);
    });
    // Both items must exist and be enabled. They are triggered in order, so the second captured
    // report belongs to quadro 3.2.
    for (const char* item : {"Relatórios/Quadro 3.1 - Anexo 9M", "Relatórios/Quadro 3.2 - Anexo 9M"}) {
        QAction* a = janela.AcaoMenu(QString::fromUtf8(item));
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
    }
    EXPECT_EQ(janelas, QStringList({"Relatório - Anexo 9 M Quadro 3.1", "Relatório - Anexo 9 M Quadro 3.2"}));
    ASSERT_EQ(Captura.Relatorios.size(), 2);
    // PROPMESSEG 70 prints as 70,00 and PROPMESANT 65.5 as 65,50, under UF PR.
    EXPECT_TRUE(Captura.Relatorios[1].Texto().contains("PR                |                            70,00   |                    65,50"));
}
