// The number fields of every entry window store what the clerk typed into
// them, however the focus came to the field: each window with a stored line
// brought into it (or the line being typed, where the window loads none), a
// number field reached in each way the focus can come (TModoFoco), a number
// typed and the line saved, then the stored value read back.

#include "ApoioJanelas.h"
#include "EntradaTeste.h"
#include "QNDivisaoEstoque.h"
#include "QNEstFor.h"
#include "QNEstPR.h"
#include "QNFormSelNF.h"
#include "QNGNREMan.h"
#include "QNGravaPercEnt.h"
#include "QNNF.h"
#include "QNNF45.h"
#include "QNNF47.h"
#include "QNNFGLN.h"
#include "QNNFGLPGLN.h"
#include "QNPRUF.h"
#include "QNPercEntMan.h"
#include "QNPercUF.h"
#include "QNSelEst.h"
#include "QNVarEst.h"
#include "TCurrencyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// One entry window: opened with its line, the field changed, the save, and
// the value stored.
struct TJanelaNumero {
    // Becomes the first part of each test name, through the instantiation at the end of this file.
    const char* Nome;
    // It also inserts any rows the window needs before it opens.
    std::function<std::unique_ptr<QDialog>()> Abre;  // shown and active, the line in it
    // The objectName of the TCurrencyEdit to be focused and typed into.
    const char* Campo;
    // Written with a decimal comma; the test turns it into a double by changing the comma to a
    // dot, so "2500,5" is 2500.5.
    const char* Digitado;
    std::function<void(QDialog&)> Grava;
    // It reads the value back from the table through Um, or from the window's own object when the
    // window does not write to the database itself.
    std::function<QString(QDialog&)> Gravado;
    // Values read from tables come back with a comma ("2500,5"), while QString::number gives a dot
    // ("99.1").
    const char* Esperado;
};

// The search windows of the invoice forms answer with their first line.
int EscolheNaBusca(QDialog& d)
{
    // The search window is modal and opened by Localizar, so it must be made active before its OK
    // is pressed. The ModalResult returned is the answer TModalRoteiro gives for the modal window.
    Ativa(d);
    if (auto* nf = qobject_cast<TFormSelNFBase*>(&d)) {
        nf->ButtonOKClick();
        return nf->ModalResult();
    }
    if (auto* est = qobject_cast<TFormSelEstoque*>(&d)) {
        est->ButtonOKClick();
        return est->ModalResult();
    }
    // Any other window fails the test and is cancelled, so the caller's window stays without a
    // line.
    ADD_FAILURE() << "unexpected window " << d.objectName().toStdString();
    return int(mrCancel);
}

// A click as the mouse gives it: through the window, before the control.
void Clica(QWidget* controle)
{
    // mapTo gives the control's centre in window coordinates, so the click lands on the control by
    // position. Processa then runs the posted events before the test goes on.
    QWidget* janela = controle->window();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, controle->mapTo(janela, controle->rect().center()));
    Processa();
}

// The window with the first stored line brought by Localizar.
template <class TJanela>
std::unique_ptr<QDialog> Localizada()
{
    // Opens the window, presses Localizar and takes the first line of the search, so the window
    // shows a stored line before the field is focused.
    auto f = std::make_unique<TJanela>();
    Ativa(*f);
    {
        // While m lives, modal windows are answered by EscolheNaBusca. The inner block ends it
        // before the window is activated again.
        TModalRoteiro m(&EscolheNaBusca);
        Clica(f->ButtonLocalizar);
    }
    // The window is made active again after the search window has closed, so that focus can be
    // brought into it.
    Ativa(*f);
    return f;
}

// Presses ButtonOK directly through click(), without going through the mouse as Clica does.
void ClicaOK(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click(); }

// Each test parameter is an index into Janelas paired with a way of bringing the focus.
class TFocoNumeros : public TEntradaTeste,
                     public ::testing::WithParamInterface<std::tuple<int, TModoFoco>> {
protected:
    void SetUp() override
    {
        TEntradaTeste::SetUp();
        // Every test gets an ad rem rate of 1.2 for "B100" and "GPN" before its window opens; the
        // NF45 and NF47 rows below store the same rate.
        for (const char* sigla : {"B100", "GPN"})
            InsereAliqAdRem(sigla, 1.2);
    }

    // Runs a select and joins its rows with '/'. Linhas separates columns with '|', so two rows of
    // two columns read as "0|400/1|600".
    static QString Um(const char* select)
    {
        const QStringList l = Linhas(QString::fromLatin1(select));
        return l.join(u'/');
    }

public:
    // Static, so the instantiation can count the windows before any fixture exists.
    static const std::vector<TJanelaNumero>& Janelas();
};

const std::vector<TJanelaNumero>& TFocoNumeros::Janelas()
{
    // The table is built once, on the first call. Its lambdas run again in each test, so every
    // test inserts its own rows.
    static const std::vector<TJanelaNumero> janelas = {
        {"NF40",
         [] {
             InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 5000);
             return Localizada<TFormManuNF>();
         },
         "CEVlrProd", "2500,5", &ClicaOK, [](QDialog&) { return Um("SELECT VLRPROD FROM TBNF"); }, "2500,5"},
        {"NF41",
         [] {
             // Inserts the line the window's search will find, with every column the window reads.
             Executa(QStringLiteral(
                 "INSERT INTO TBNFGLN (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, QTD, "
                 "QTDN, VLROPEN, TIPOINF) VALUES ('032024', '11444777000161', 'ISENTO', 'MG', '2024-03-05', '55', "
                 "'1', '000100000', '5102', '22450', 10, 10, 5, 0)"));
             return Localizada<TFormManuNFGLN>();
         },
         "CEVlrOpen", "321,09", &ClicaOK, [](QDialog&) { return Um("SELECT VLROPEN FROM TBNFGLN"); }, "321,09"},
        {"NF42",
         [] {
             Executa(QStringLiteral(
                 "INSERT INTO TBNFGLPGLN (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, "
                 "QTD, QTDP, QTDN, QTDI, VLROPEP, TIPOINF) VALUES ('042024', '11444777000161', 'ISENTO', 'MG', "
                 "'2024-04-05', '55', '1', '000000077', '1102', '22501', 100, 50, 30, 20, 7, 1)"));
             return Localizada<TFormManuNFGLPGLN>();
         },
         "CEVlrOpeP", "1234,56", &ClicaOK, [](QDialog&) { return Um("SELECT VLROPEP FROM TBNFGLPGLN"); }, "1234,56"},
        {"NF45",
         [] {
             Executa(QStringLiteral(
                 "INSERT INTO TB45 (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, TIPOFRETE, "
                 "PRODUTO, QTD, QTDB, ALIQADREM, VLRICMSB, INFICMS) VALUES ('042024', '11444777000161', 'ISENTO', "
                 "'MG', '2024-04-15', '55', '1', '000000005', '5102', '1', '820101001', 1000, 1000, 1.2, 800.04, 0)"));
             // The stored VLRICMSB is 800.04; typing "800,06" must replace it, not be appended to
             // it.
             return Localizada<TFormNF45>();
         },
         "CEVlrIcmsB", "800,06", &ClicaOK, [](QDialog&) { return Um("SELECT VLRICMSB FROM TB45"); }, "800,06"},
        {"NF47",
         [] {
             Executa(QStringLiteral(
                 "INSERT INTO TB47 (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, TIPOFRETE, "
                 "PRODUTO, QTD, ALIQADREM, PROPP, PROPN, VLRICMSP, VLRICMSN, INFICMS) VALUES ('042024', "
                 "'11444777000161', 'ISENTO', 'MG', '2024-04-15', '55', '1', '000000005', '5102', '1', "
                 "'210203003', 100, 1.2, 50, 50, 60, 60, 1)"));
             return Localizada<TFormNF47>();
         },
         "CEIcmsGLP", "60,02", &ClicaOK, [](QDialog&) { return Um("SELECT VLRICMSP FROM TB47"); }, "60,02"},
        {"EstoquePorProduto",
         [] {
             // Stock of 1000 for "OCB" on 31/03/2023, with a BC-ST of 4500 that the typed 4600,25
             // replaces.
             Executa(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST) VALUES ('OCB', '2023-03-31', "
                                    "1000, 4500)"));
             return Localizada<TFormEstoquePR>();
         },
         "CEBCST", "4600,25", &ClicaOK, [](QDialog&) { return Um("SELECT VLRBCST FROM TBEST"); }, "4600,25"},
        {"EstoquePorFornecedor",
         [] {
             InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"),
                          QStringLiteral("DIS"));
             Executa(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST) VALUES ('OCB', '2023-03-31', "
                                    "1000, 4500)"));
             // Splits the 1000 in stock across two rows of the same supplier: 700 of TIPOICMS "1"
             // and 300 of "0".
             Executa(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, CNPJFORNEC, IEFORNEC, UFFORNEC, "
                                    "TIPOICMS, QTD) VALUES ('OCB', '2023-03-31', '11444777000161', 'ISENTO', 'MG', "
                                    ":T, :Q)"),
                     {{"T", QStringLiteral("1")}, {"Q", 700}});
             Executa(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, CNPJFORNEC, IEFORNEC, UFFORNEC, "
                                    "TIPOICMS, QTD) VALUES ('OCB', '2023-03-31', '11444777000161', 'ISENTO', 'MG', "
                                    ":T, :Q)"),
                     {{"T", QStringLiteral("0")}, {"Q", 300}});
             // The window is given *divisao, so divisao is deleted only when the window is
             // destroyed, through the connection below.
             auto* divisao = new TDivisaoEstoque(*ClaCon->FPri,
                                                 TLinhaEstoque {QStringLiteral("OCB"), QDate(2023, 3, 31), 1000});
             divisao->Carrega(VarGlobal.Informante);
             auto f = std::make_unique<TFormEstoqueByFornec>(*divisao,
                                                             FornecedoresEstoque(*ClaCon->FPri, VarGlobal.Informante));
             QObject::connect(f.get(), &QObject::destroyed, [divisao] { delete divisao; });
             Ativa(*f);
             // The supplier and its 600 of ICMS are chosen before the window is returned. The 400
             // typed without ICMS then brings the total to 1000, the stock, and the expected rows
             // are "0|400/1|600".
             f->ComboBoxFornec->setCurrentIndex(1);
             f->CEQTDComIcms->SetValue(600);
             return std::unique_ptr<QDialog>(std::move(f));
         },
         "CEQTDSemIcms", "400",
         [](QDialog& d) {
             // Adicionar puts the supplier's quantities into the split before OK saves it.
             auto& f = static_cast<TFormEstoqueByFornec&>(d);
             f.ButtonAdicionarClick();
             f.ButtonOKClick();
         },
         [](QDialog&) { return Um("SELECT TIPOICMS, QTD FROM TBESTFO ORDER BY TIPOICMS"); }, "0|400/1|600"},
        {"VariacaoDeEstoque", [] { return JanelaVariacao(QStringLiteral("032024")); },
         "CEQTD", "55,5", &ClicaOK, [](QDialog&) { return Um("SELECT QTD FROM TBVAREST"); }, "55,5"},
        {"GNRE", [] { return JanelaGNRE(QStringLiteral("032024"), QDate(2024, 3, 10)); },
         "CEValor", "99,1", &ClicaOK,
         [](QDialog& d) { return QString::number(static_cast<TFormGnreMan&>(d).Guia().Valor); }, "99.1"},
        {"PercentualDeEntradas",
         [] {
             // The line has 60 national and 40 imported. Typing 55 over the national percentage
             // leaves the imported one, so "55|40" is expected.
             auto f = std::make_unique<TFormPercEntMan>();
             f->Define({QStringLiteral("032024"), 1000, 0, 60, 40});
             Ativa(*f);
             return std::unique_ptr<QDialog>(std::move(f));
         },
         "CEPercNac", "55", [](QDialog& d) { static_cast<TFormPercEntMan&>(d).ButtonOKClick(); },
         [](QDialog&) { return Um("SELECT PERCNAC, PERCIMP FROM TBPERCENT"); }, "55|40"},
        {"PercentualMensalPorUF",
         [] {
             // Stored row for "032024" and "GLGNn" with 500, which the typed 750,125 replaces.
             Executa(QStringLiteral("INSERT INTO TBPRUF (MESANO, PRODUTO, QTD, DETALHE) VALUES ('032024', 'GLGNn', "
                                    "500, '0|SP|100')"));
             auto f = std::make_unique<TFormPRUF>();
             Ativa(*f);
             f->MaskEditMesAno->setText(QStringLiteral("032024"));
             // The items start with the product code, so MatchStartsWith finds "GLGNn". activated
             // is emitted by hand because setCurrentIndex does not emit it, and the window loads
             // the stored row on that signal.
             f->ComboBox->setCurrentIndex(f->ComboBox->findText(QStringLiteral("GLGNn"), Qt::MatchStartsWith));
             emit f->ComboBox->activated(f->ComboBox->currentIndex());
             return std::unique_ptr<QDialog>(std::move(f));
         },
         "CEQtd", "750,125", [](QDialog& d) { static_cast<TFormPRUF&>(d).ButtonOKClick(); },
         [](QDialog&) { return Um("SELECT QTD FROM TBPRUF"); }, "750,125"},
        {"PercentuaisPorUF",
         [] {
             // SP and MG begin at 40 and 60. The 62,5 typed for SP is read from the window itself,
             // and QString::number prints it as "62.5".
             auto f = std::make_unique<TFormPercUF>();
             f->SetPerc(QStringLiteral("0"), QStringLiteral("SP"), 40);
             f->SetPerc(QStringLiteral("0"), QStringLiteral("MG"), 60);
             Ativa(*f);
             return std::unique_ptr<QDialog>(std::move(f));
         },
         "CESPA", "62,5", &ClicaOK,
         [](QDialog& d) { return QString::number(static_cast<TFormPercUF&>(d).Perc(QStringLiteral("0"), QStringLiteral("SP"))); },
         "62.5"},
    };
    return janelas;
}

}  // namespace

TEST_P(TFocoNumeros, GuardaODigitado)
{
    const TJanelaNumero& j = Janelas().at(std::get<0>(GetParam()));
    const TModoFoco modo = std::get<1>(GetParam());
    std::unique_ptr<QDialog> janela = j.Abre();
    // Abre must give back a window that is shown; otherwise the focus cannot be brought into it.
    ASSERT_TRUE(janela && janela->isVisible());
    auto* campo = janela->findChild<TCurrencyEdit*>(QString::fromLatin1(j.Campo));
    ASSERT_NE(campo, nullptr);
    // On failure the name of the widget that has the focus is printed, to show where the focus
    // went instead.
    ASSERT_TRUE(TrazFoco(campo, modo)) << "focus on "
                                       << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                       : QString()).toStdString();
    // Ctrl+A selects the stored value so that the typed text replaces it; for NF40 the 5000
    // becomes 2500,5.
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, QString::fromLatin1(j.Digitado));
    // The value must already match while the field still has the focus, before the field is left.
    EXPECT_EQ(campo->Value(), QString::fromLatin1(j.Digitado).replace(u',', u'.').toDouble());
    // Tab leaves the field. The next checks require that the focus moved and that leaving did not
    // change the number; the field's text is printed on failure.
    QTest::keyClick(campo, Qt::Key_Tab);
    Processa();
    EXPECT_NE(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->Value(), QString::fromLatin1(j.Digitado).replace(u',', u'.').toDouble()) << campo->text().toStdString();
    j.Grava(*janela);
    // The messages the window showed are printed on failure, since a refused save appears among
    // them.
    EXPECT_EQ(j.Gravado(*janela), QString::fromLatin1(j.Esperado)) << Roteiro.Textos().join(" / ").toStdString();
}

// Every window is combined with every entry of ModosFoco; the tests are named "Nome_mode", such as
// "NF40_" followed by NomeModoFoco's name for the mode.
INSTANTIATE_TEST_SUITE_P(
    Janelas, TFocoNumeros,
    ::testing::Combine(::testing::Range(0, int(TFocoNumeros::Janelas().size())), ::testing::ValuesIn(ModosFoco)),
    [](const ::testing::TestParamInfo<TFocoNumeros::ParamType>& info) {
        // at() takes the window by the index that Range gave, the same index the test reads.
        return std::string(TFocoNumeros::Janelas().at(std::get<0>(info.param)).Nome) + "_" +
               NomeModoFoco(std::get<1>(info.param));
    });
