/*
 * The table of every program window for the tests that open them all. Each entry holds the class
 * name as text, the caption of the button the window is worked through, and a factory. Most
 * entries use the default constructor through Cria. A few need setup first: a stock division, a
 * stored receipt, a text file, an informant database name or a report path. ComandoDe finds that
 * button, or a menu item, by its caption with "&" removed. The fixture creates the test tree and
 * both databases, so any factory that touches ClaCon->FPri or VarGlobal must run after SetUp.
 */
#include "JanelasPrograma.h"

#include "ModelosBanco.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNVar.h"

#include "Firebird.GBak.h"
#include "FlexCel.GetVersao.h"
#include "QNAboutCTB.h"
#include "QNAlteraBlobToDet.h"
#include "QNAvisoCTB2.h"
#include "QNConsAnexoCTB.h"
#include "QNConsTabela.h"
#include "QNCopiaSeg.h"
#include "QNDivisaoEstoque.h"
#include "QNEstByFor.h"
#include "QNEstFor.h"
#include "QNEstPR.h"
#include "QNExcInf.h"
#include "QNExcluirEst.h"
#include "QNFind.h"
#include "QNFormTransferencia.h"
#include "QNGNRECTB.h"
#include "QNGNREMan.h"
#include "QNID.h"
#include "QNIE.h"
#include "QNImprimirAnexo.h"
#include "QNLocalizarMun.h"
#include "QNMaCTB.h"
#include "QNManuFC.h"
#include "QNNF.h"
#include "QNNF45.h"
#include "QNNF47.h"
#include "QNNFGLN.h"
#include "QNNFGLPGLN.h"
#include "QNNewFC.h"
#include "QNPRUF.h"
#include "QNPRUFSel.h"
#include "QNPercEnt.h"
#include "QNPercEntMan.h"
#include "QNPercUF.h"
#include "QNPrazCo.h"
#include "QNReBaCo.h"
#include "QNRecadCTB.h"
#include "QNRecadRefContato.h"
#include "QNReportPreview.h"
#include "QNSelCTB.h"
#include "QNSelEst.h"
#include "QNSelFC.h"
#include "QNSelNF.h"
#include "QNSelPR.h"
#include "QNSelPRMono.h"
#include "QNTabDPV.h"
#include "QNVarEst.h"
#include "QNVerRTF.h"
#include "QNViewTxt.h"
#include "TFormBancoZip.h"
#include "TFormEnviarCTB.h"
#include "TFormExcluirAnexos.h"
#include "TFormExportarTxt.h"
#include "TFormGerarAnexo.h"
#include "TFormImportarCTB.h"
#include "TFormLogin.h"
#include "TFormRecibosCTB.h"
#include "TFormRelA9MQ3.h"
#include "TFormRelNF.h"
#include "TFormRelOIA.h"
#include "TFormRelTexto.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenuBar>

namespace {

// A default-constructed TForm with no parent, owned by the caller.
template <typename TForm>
std::unique_ptr<QWidget> Cria()
{
    return std::make_unique<TForm>();
}

// The stock split by supplier, over a stock of its own that lives as long as
// the window.
std::unique_ptr<QWidget> CriaEstoqueByFornec()
{
    // A fixed stock line: one product, one date and 1000 units.
    TLinhaEstoque estoque;
    estoque.Produto = QStringLiteral("42030");
    estoque.Data = QDate(2024, 4, 30);
    estoque.Qtd = 1000;
    // Built on the informant connection. The window receives only a reference, so something else
    // must keep the division alive.
    auto divisao = std::make_shared<TDivisaoEstoque>(*ClaCon->FPri, estoque);
    auto janela = std::make_unique<TFormEstoqueByFornec>(
        *divisao, FornecedoresEstoque(*ClaCon->FPri, VarGlobal.Informante));
    // The empty lambda holds a copy of the shared pointer until the window is destroyed, which
    // keeps the division alive exactly that long.
    QObject::connect(janela.get(), &QObject::destroyed, [divisao] {});
    return janela;
}

// The receipts, over one stored receipt (without one the window closes).
std::unique_ptr<QWidget> CriaRecibos()
{
    // EXPECT rather than ASSERT, so the window is still built and returned when the insert fails.
    EXPECT_TRUE(ClaCon->FPri->RunSql("INSERT INTO TBRECIBO (ID, MESANO) VALUES ('0041', '012023')"));
    return std::make_unique<TFormRecibosCTB>();
}

// The text viewer over a small file (without one it closes).
std::unique_ptr<QWidget> CriaViewText()
{
    // The file lies in the temp directory; FTxt is set after construction, before the window is
    // shown.
    const QString arquivo = TClaPath::GetTemp() + "texto.txt";
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("linha\n");
    f.close();
    auto janela = std::make_unique<TFormViewText>();
    janela->FTxt = arquivo;
    return janela;
}


// #classe turns the class name into text, so Classe matches the C++ name that the checking test
// compares against.
#define JANELA(classe, botao) {#classe, botao, &Cria<classe>}

// Grouped in the menu order. Entries that need setup use a braced TJanela with their own factory
// instead of JANELA.
const TJanela Janelas[] = {
    JANELA(TMainFormCTB, "Sair"),
    JANELA(TFormAboutCTB, "OK"),
    JANELA(TFormAvisoCTB2, "Fechar"),
    // Arquivos
    JANELA(TFormIDCont, "OK"),
    JANELA(TFormSelCTB, "OK"),
    JANELA(TFormExportarA3, "OK"),
    JANELA(TFormExportarA8, "OK"),
    JANELA(TFormExportaBanco, "OK"),
    JANELA(TFormImportaBanco, "OK"),
    JANELA(TFormImportarCTB, "OK"),
    JANELA(TFormGBak, "Fechar"),
    JANELA(TFormCopiaSeg, "OK"),
    JANELA(TFormExcluirInformante, "OK"),
    JANELA(TFormExcluirAnexos, "OK"),
    {"TFormBlobToDet", "OK", [] { return std::make_unique<TFormBlobToDet>(ClaCon->FPri, GetNomeBancoCTB("11222333000181", "110042490114", "SP")); }},
    // Contribuinte
    JANELA(TFormIESubstituta, "OK"),
    JANELA(TFormManuForCli, "OK"),
    JANELA(TFormNewForCli, "OK"),
    JANELA(TFormSelForCli, "OK"),
    JANELA(TFormNF45, "OK"),
    JANELA(TFormNF47, "OK"),
    JANELA(TFormManuNFGLN, "OK"),
    JANELA(TFormManuNFGLPGLN, "OK"),
    JANELA(TFormManuNF, "OK"),
    JANELA(TFormSelNF, "OK"),
    JANELA(TFormSelNFGLN, "OK"),
    JANELA(TFormSelNFGLPGLN, "OK"),
    JANELA(TFormSelNF4547, "OK"),
    JANELA(TFormSelecionarPR, "OK"),
    JANELA(TFormSelPR45, "OK"),
    JANELA(TFormSelPR47, "OK"),
    JANELA(TFormPercUF, "OK"),
    JANELA(TFormManuGNRECTB, "Fechar"),
    JANELA(TFormGnreMan, "OK"),
    JANELA(TFormEstoquePR, "OK"),
    JANELA(TFormEstoqueBy, "Fechar"),
    {"TFormEstoqueByFornec", "OK", &CriaEstoqueByFornec},
    JANELA(TFormSelEstoque, "OK"),
    JANELA(TFormVariacaoEstoque, "OK"),
    JANELA(TFormExcluirEstoque, "OK"),
    JANELA(TFormPercEnt, "Fechar"),
    JANELA(TFormPercEntMan, "OK"),
    JANELA(TFormPRUFSel, "Fechar"),
    JANELA(TFormPRUF, "OK"),
    JANELA(TFormRecadCTB, "Cadastrar"),
    JANELA(TFormRecadRefContato, "Cadastrar"),
    JANELA(TFormLocalizarMunicipio, "OK"),
    JANELA(TFormLogin, "OK"),
    JANELA(TFormTransferencia, "Cancelar"),
    // Tabelas
    JANELA(TFormConsultaTabDpv, "Fechar"),
    JANELA(TFormTabAliqCons, "Fechar"),
    JANELA(TFormFCVCons, "Fechar"),
    JANELA(TFormMVA2Cons, "Fechar"),
    JANELA(TFormMVA3Cons, "Fechar"),
    JANELA(TFormPMPFCons, "Fechar"),
    JANELA(TFormTabPercAEACCons, "Fechar"),
    JANELA(TFormTabPercBXCons, "Fechar"),
    JANELA(TFormPrazoCon, "Fechar"),
    JANELA(TFormTabRedBCCons, "Fechar"),
    JANELA(TFormRefBaseCons, "Fechar"),
    JANELA(TFormTabVlrMedCons, "Fechar"),
    JANELA(TFormPRANPMoCons, "Fechar"),
    JANELA(TFormAliqAdRemCons, "Fechar"),
    // Relatórios
    JANELA(TFormRelForCli, "OK"),
    JANELA(TFormRelEstoque, "OK"),
    JANELA(TFormRelGNRE, "OK"),
    JANELA(TFormRelNFGLN, "OK"),
    JANELA(TFormRelNFGLPGLN, "OK"),
    JANELA(TFormRelNF, "OK"),
    JANELA(TFormRelOIAII, "Fechar"),
    JANELA(TFormRelOIAIIM, "Fechar"),
    JANELA(TFormRelOIAIV, "Fechar"),
    JANELA(TFormRelOIA4MB, "Fechar"),
    JANELA(TFormRelOIAX, "Fechar"),
    JANELA(TFormRelOIAXa, "Fechar"),
    JANELA(TFormRelOIA10M, "Fechar"),
    JANELA(TFormRelOCA5, "OK"),
    JANELA(TFormRelOCA3, "OK"),
    JANELA(TFormRelOCA3M, "OK"),
    JANELA(TFormRelVarEstoque, "OK"),
    JANELA(TFormRelQ5A3, "OK"),
    JANELA(TFormRelQ4A11, "OK"),
    JANELA(TFormRelQ3A11A, "OK"),
    JANELA(TFormRelA9MQ31, "Fechar"),
    JANELA(TFormRelA9MQ32, "Fechar"),
    JANELA(TFormGetVersaoExcel, "OK"),
    {"TFormReportPreview", "Fechar", [] { return std::make_unique<TFormReportPreview>(TClaPath::GetTemp() + "rel.txt"); }},
    // Anexos
    JANELA(TFormGerarAnexo, "OK"),
    JANELA(TFormConsAnexoCTB, "Fechar"),
    JANELA(TFormImprimirAnexo, "Fechar"),
    JANELA(TFormEnviarCTB, "OK"),
    {"TFormRecibosCTB", "OK", &CriaRecibos},
    // Ajuda and the text viewers
    JANELA(TFormViewRTF, "Fechar"),
    JANELA(TFormLocalizarRTF, "Localizar próxima"),
    {"TFormViewText", "Fechar", &CriaViewText},
    JANELA(TFormFindDlg, "OK"),
};

#undef JANELA

// Removes every "&": "&Fechar" becomes "Fechar".
QString SemAtalho(QString texto) { return texto.remove(u'&'); }

}  // namespace

// A view over a static array, valid for the whole program.
std::span<const TJanela> JanelasDoPrograma() { return Janelas; }

TComando ComandoDe(QWidget& janela, const QString& texto)
{
    // window() == &janela skips buttons that belong to nested top-level windows, such as dialogs
    // the window owns.
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>())
        if (b->window() == &janela && SemAtalho(b->text()) == texto)
            return {b, b->rect()};
    // Menu bars are searched only when no button matched. The first matching action wins, with its
    // geometry within the bar.
    for (QMenuBar* barra : janela.findChildren<QMenuBar*>())
        for (QAction* a : barra->actions())
            if (SemAtalho(a->text()) == texto)
                return {barra, barra->actionGeometry(a)};
    // Neither found: Dono stays null and Area stays empty.
    return {};
}


void TJanelasPrograma::SetUp()
{
    QDir().mkpath(Arvore.Raiz() + "Tabelas");
    // ASSERT ends SetUp at once, so no later step runs without the CFOP table in place.
    ASSERT_TRUE(QFile::copy(Fixture("entry/TABCFOP.TXT"), Arvore.Raiz() + "Tabelas/TABCFOP.TXT"));
    // Cleared before the informant is set, so no earlier test leaves values behind.
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "110042490114";
    VarGlobal.Informante.UF = "SP";
    // Built from the same CNPJ, IE and UF as VarGlobal.Informante; the two must agree for the
    // windows to find their database.
    const QString informante = GetNomeBancoCTB("11222333000181", "110042490114", "SP");
    // On failure, the messages collected by Roteiro are printed with the assertion.
    ASSERT_TRUE(CriaBancoCTBDoModelo(informante)) << Roteiro.Textos().join('\n').toStdString();
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(informante));
    ASSERT_TRUE(CriaBancoGSTDoModelo(TClaPath::GetFileNameBcoGST()));
    // Both connections stay open for the whole test and are closed in TearDown.
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST()));
}

void TJanelasPrograma::TearDown()
{
    // Both are closed so the next test's SetUp connects to freshly created databases.
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();
}
