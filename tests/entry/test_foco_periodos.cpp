// The period and date fields of the windows take what the clerk types
// however the focus came to them: each window with an earlier value in its
// field (the period of a try that found nothing, a stored guide), the field
// reached in each way the focus can come (TModoFoco), the new value typed at
// once and OK clicked; the report printed, or the value stored, is the one
// typed. The report windows also open in their first filter, so that a period
// typed at once lands in it.

#include "ApoioJanelas.h"
#include "EntradaTeste.h"
#include "QNEnterAsTab.h"
#include "QNGNREMan.h"
#include "QNPercEntMan.h"
#include "QNVarEst.h"
#include "RelTextoTeste.h"
#include "TCurrencyEdit.h"
#include "TDateEdit.h"
#include "TFormRelNF.h"
#include "TFormRelTexto.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A click as the mouse gives it: through the window, before the control.
void Clica(QWidget* controle)
{
    QWidget* janela = controle->window();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, controle->mapTo(janela, controle->rect().center()));
    Processa();
}

// Digits typed into the control that has the focus.
void DigitaNoFoco(const char* digitos)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digitos));
}

using TCasoFoco = std::tuple<int, TModoFoco>;

// Every way for every window; Enter only where the field follows another
// field (Enter on a button presses it).
template <class TTabela>
std::vector<TCasoFoco> Casos(const TTabela& janelas)
{
    std::vector<TCasoFoco> casos;
    for (int i = 0; i < int(janelas.size()); ++i)
        for (TModoFoco modo : ModosFoco)
            if (modo != TModoFoco::Enter || janelas[i].EnterChega)
                casos.emplace_back(i, modo);
    return casos;
}

template <class TTeste>
std::string NomeCaso(const ::testing::TestParamInfo<TCasoFoco>& info)
{
    return std::string(TTeste::Janelas().at(std::get<0>(info.param)).Nome) + "_" + NomeModoFoco(std::get<1>(info.param));
}

// ---------------------------------------------------------------- reports

// A report window: its rows of the typed period (March 2024) and of the
// earlier one (April), each with its own amount (3.333,... and 2.222,...),
// and the field with the earlier value.
struct TJanelaRelatorio {
    const char* Nome;
    std::function<std::unique_ptr<TFormRelTexto>()> Cria;
    const char* Campo;
    bool EnterChega;
    std::function<void(double valor, const QDate& dia)> Insere;  // one row of the day's month
    std::function<void(TFormRelTexto&)> Prepara;                 // the earlier value in the field
    const char* Digitado;
};

class TFocoPeriodosRelatorio : public TRelTextoTeste, public ::testing::WithParamInterface<TCasoFoco> {
public:
    static const std::vector<TJanelaRelatorio>& Janelas();

protected:
    static QString Periodo(const QDate& d) { return d.toString(QStringLiteral("MMyyyy")); }

    void Abre(const TJanelaRelatorio& j)
    {
        j.Insere(3333.33, QDate(2024, 3, 15));
        j.Insere(2222.22, QDate(2024, 4, 15));
        FJanela = j.Cria();
        Ativa(*FJanela);
    }

    // The one report printed holds the typed period's row only.
    void ConfereRelatorio()
    {
        EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
        ASSERT_EQ(Captura.Relatorios.size(), 1);
        const QString texto = Captura.Ultimo().Linhas().join(u'\n');
        EXPECT_TRUE(texto.contains(QStringLiteral("3.333,3"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("2.222,2"))) << texto.toStdString();
    }

    std::unique_ptr<TFormRelTexto> FJanela;
};

template <class TForm>
std::function<std::unique_ptr<TFormRelTexto>()> Cria()
{
    return [] { return std::make_unique<TForm>(); };
}

// A period window: the period tried before in its field.
void PeriodoAnterior(TFormRelTexto& f)
{
    f.findChild<QLineEdit*>(QStringLiteral("MaskEditMesAno"))->setText(QStringLiteral("042024"));
}

// A date-range window: from the 1st of March to the end of April, tried
// before.
void DatasAnteriores(TFormRelTexto& f)
{
    auto& d = static_cast<TFormRelDatas&>(f);
    d.DateEditInic->setText(QStringLiteral("01/03/2024"));
    d.DateEditFim->setText(QStringLiteral("30/04/2024"));
}

const std::vector<TJanelaRelatorio>& TFocoPeriodosRelatorio::Janelas()
{
    const auto operacao = [](const char* tabela) {
        return [tabela](double valor, const QDate& dia) {
            Insere(QLatin1String(tabela), {{"MESANO", Periodo(dia)}, {"CNPJ", "44555666000199"}, {"IE", "ISENTO"},
                                           {"UF", "MG"}, {"PRODUTO", "GSL"}, {"QTD", valor}});
        };
    };
    const auto quadro = [](const char* tabela, const char* coluna) {
        return [tabela, coluna](double valor, const QDate& dia) {
            Insere(QLatin1String(tabela), {{"MESANO", Periodo(dia)}, {"ID", "0001"}, {QLatin1String(coluna), valor}});
        };
    };
    static const std::vector<TJanelaRelatorio> janelas = {
        {"OperacoesAnexoV", Cria<TFormRelOCA5>(), "MaskEditMesAno", false, operacao("TBOCPR"), &PeriodoAnterior,
         "032024"},
        {"OperacoesAnexoIII", Cria<TFormRelOCA3>(), "MaskEditMesAno", false, operacao("TBOC"), &PeriodoAnterior,
         "032024"},
        {"OperacoesAnexoIIIM", Cria<TFormRelOCA3M>(), "MaskEditMesAno", false, operacao("TBOCM"), &PeriodoAnterior,
         "032024"},
        {"Quadro5AnexoIII", Cria<TFormRelQ5A3>(), "MaskEditMesAno", false, quadro("TBA3Q5", "VLR54"),
         &PeriodoAnterior, "032024"},
        {"Quadro4AnexoXI", Cria<TFormRelQ4A11>(), "MaskEditMesAno", false, quadro("TBA11Q4", "VLR46"),
         &PeriodoAnterior, "032024"},
        {"Quadro3AnexoXIa", Cria<TFormRelQ3A11A>(), "MaskEditMesAno", false, quadro("TBA11AQ3", "VLR36"),
         &PeriodoAnterior, "032024"},
        {"VariacaoDeEstoques", Cria<TFormRelVarEstoque>(), "MaskEditMesAno", false,
         [](double valor, const QDate& dia) {
             Insere("TBVAREST", {{"PRODUTO", "GSL"}, {"MESANO", Periodo(dia)}, {"QTD", valor}, {"PERDAGANHO", "P"}});
         },
         &PeriodoAnterior, "032024"},
        {"NotasFiscais", Cria<TFormRelNF>(), "MaskEditMesAno", false,
         [](double valor, const QDate& dia) {
             Insere("TBNF", {{"MESANOAPU", Periodo(dia)}, {"NUMNF", QString::number(dia.month())}, {"CFOP", "1102"},
                             {"PRODUTO", "62006"}, {"QTD", valor}});
         },
         &PeriodoAnterior, "032024"},
        {"Estoques", Cria<TFormRelEstoque>(), "DateEditFim", true,
         [](double valor, const QDate& dia) { Insere("TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", dia}, {"QTD", valor}}); },
         &DatasAnteriores, "31032024"},
        {"GNRE", Cria<TFormRelGNRE>(), "DateEditFim", true,
         [](double valor, const QDate& dia) {
             Insere("TBGNRE", {{"DTEMISSAO", dia}, {"NUMERO", QString::number(dia.month())}, {"VALOR", valor}});
         },
         &DatasAnteriores, "31032024"},
    };
    return janelas;
}

TEST_P(TFocoPeriodosRelatorio, ImprimeODigitado)
{
    const TJanelaRelatorio& j = Janelas().at(std::get<0>(GetParam()));
    Abre(j);
    j.Prepara(*FJanela);
    auto* campo = FJanela->findChild<QLineEdit*>(QString::fromLatin1(j.Campo));
    ASSERT_NE(campo, nullptr);
    ASSERT_TRUE(TrazFoco(campo, std::get<1>(GetParam())));
    DigitaNoFoco(j.Digitado);
    Clica(FJanela->ButtonOK);
    ConfereRelatorio();
}

INSTANTIATE_TEST_SUITE_P(Janelas, TFocoPeriodosRelatorio, ::testing::ValuesIn(Casos(TFocoPeriodosRelatorio::Janelas())),
                         &NomeCaso<TFocoPeriodosRelatorio>);

// Opened, the window has the focus in its first filter: the period (or the
// dates) typed at once, Enter to OK, and Enter print it.
TEST_F(TFocoPeriodosRelatorio, AbreNoPrimeiroFiltro)
{
    for (const TJanelaRelatorio& j : Janelas()) {
        SCOPED_TRACE(j.Nome);
        Captura.Relatorios.clear();
        Roteiro.Limpa();
        for (const char* t : {"TBOCPR", "TBOC", "TBOCM", "TBA3Q5", "TBA11Q4", "TBA11AQ3", "TBVAREST", "TBNF", "TBEST",
                              "TBGNRE"})
            ASSERT_TRUE(ClaCon->FPri->RunSql(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        Abre(j);
        QWidget* primeiro = j.EnterChega ? static_cast<QWidget*>(static_cast<TFormRelDatas&>(*FJanela).DateEditInic)
                                         : FJanela->findChild<QWidget*>(QString::fromLatin1(j.Campo));
        EXPECT_EQ(QApplication::focusWidget(), primeiro);
        TEnterAsTab enter;
        if (j.EnterChega) {
            DigitaNoFoco("01032024");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Processa();
        }
        DigitaNoFoco(j.Digitado);
        for (int i = 0; i < 8 && QApplication::focusWidget() != FJanela->ButtonOK; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Processa();
        }
        ASSERT_EQ(QApplication::focusWidget(), FJanela->ButtonOK);
        QTest::keyClick(FJanela->ButtonOK, Qt::Key_Return);
        Processa();
        ConfereRelatorio();
        FJanela.reset();
    }
}

// ---------------------------------------------------------------- entry

// An entry window with a stored value in its field; the value kept by OK.
struct TJanelaEntrada {
    const char* Nome;
    std::function<std::unique_ptr<QDialog>()> Abre;  // shown and active
    const char* Campo;
    bool EnterChega;
    const char* Digitado;
    std::function<void(QDialog&)> Grava;
    std::function<QString(QDialog&)> Gravado;
    const char* Esperado;
};

class TFocoPeriodosEntrada : public TEntradaTeste, public ::testing::WithParamInterface<TCasoFoco> {
public:
    static const std::vector<TJanelaEntrada>& Janelas();
};

std::unique_ptr<QDialog> GuiaDeAbril() { return JanelaGNRE(QStringLiteral("042024"), QDate(2024, 4, 10)); }

void ClicaOK(QDialog& d) { Clica(d.findChild<QPushButton*>(QStringLiteral("ButtonOK"))); }

const std::vector<TJanelaEntrada>& TFocoPeriodosEntrada::Janelas()
{
    static const std::vector<TJanelaEntrada> janelas = {
        {"GNREPeriodo", &GuiaDeAbril, "MaskEditMesAno", false, "032024", &ClicaOK,
         [](QDialog& d) { return static_cast<TFormGnreMan&>(d).Guia().MesAno; }, "032024"},
        {"GNREEmissao", &GuiaDeAbril, "DateEditEmissao", true, "05032024", &ClicaOK,
         [](QDialog& d) { return static_cast<TFormGnreMan&>(d).Guia().Emissao.toString(Qt::ISODate); },
         "2024-03-05"},
        {"PercentualDeEntradas",
         [] {
             // a new month's line, the period written over
             auto f = std::make_unique<TFormPercEntMan>();
             Ativa(*f);
             f->MaskEditMesAno->setText(QStringLiteral("042024"));
             f->CEQtd->SetValue(1000);
             f->CEPercNac->SetValue(60);
             f->CEPercImp->SetValue(40);
             return std::unique_ptr<QDialog>(std::move(f));
         },
         "MaskEditMesAno", false, "032024", [](QDialog& d) { static_cast<TFormPercEntMan&>(d).ButtonOKClick(); },
         [](QDialog&) { return Linhas(QStringLiteral("SELECT MESANO FROM TBPERCENT")).join(u'/'); }, "032024"},
        {"VariacaoDeEstoque",
         [] {
             std::unique_ptr<QDialog> f = JanelaVariacao(QStringLiteral("042024"));
             static_cast<TFormVariacaoEstoque&>(*f).CEQTD->SetValue(55.5);
             return f;
         },
         "MaskEditMesAno", true, "032024", &ClicaOK,
         [](QDialog&) { return Linhas(QStringLiteral("SELECT MESANO FROM TBVAREST")).join(u'/'); }, "032024"},
    };
    return janelas;
}

TEST_P(TFocoPeriodosEntrada, GuardaODigitado)
{
    const TJanelaEntrada& j = Janelas().at(std::get<0>(GetParam()));
    std::unique_ptr<QDialog> janela = j.Abre();
    ASSERT_TRUE(janela && janela->isVisible());
    auto* campo = janela->findChild<QLineEdit*>(QString::fromLatin1(j.Campo));
    ASSERT_NE(campo, nullptr);
    ASSERT_TRUE(TrazFoco(campo, std::get<1>(GetParam())));
    DigitaNoFoco(j.Digitado);
    j.Grava(*janela);
    EXPECT_EQ(j.Gravado(*janela), QString::fromLatin1(j.Esperado)) << Roteiro.Textos().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, TFocoPeriodosEntrada, ::testing::ValuesIn(Casos(TFocoPeriodosEntrada::Janelas())),
                         &NomeCaso<TFocoPeriodosEntrada>);

}  // namespace
