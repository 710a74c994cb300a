// The substitute registrations window: the one TBIE row shown, checked on
// leaving each state's field, inserted or rewritten on OK.

#include "InformanteTeste.h"
#include "QNIE.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Takes its database setup and the Roteiro, Linhas and Executa helpers from TInformanteTeste.
class TIESubstitutaTeste : public TInformanteTeste {};

// The 27 state codes in alphabetical order. The column list, the 27-value split and the expected
// values in the first test all follow this order.
const char* const Estados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Builds 'IEAC,IEAL,…,IETO', so a SELECT returns the 27 columns in Estados order.
QString ColunasTBIE()
{
    QStringList c;
    for (const char* uf : Estados)
        c << QStringLiteral("IE") + QString::fromLatin1(uf);
    return c.join(u',');
}

}  // namespace

TEST_F(TIESubstitutaTeste, VazioMostraSoOProprioEstadoEOKInsereUmaLinhaMostradaDeNovo)
{
    {
        TFormIESubstituta f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Inscrição Estadual Substituta"));
        for (const char* uf : Estados) {
            QLineEdit* e = f.Edit(QString::fromLatin1(uf));
            ASSERT_TRUE(e) << uf;
            EXPECT_EQ(e->objectName(), QStringLiteral("Edit") + QString::fromLatin1(uf));
            EXPECT_EQ(e->maxLength(), 14);
            // SP's edit is disabled and already holds 110042490114 before activation; every other
            // state's edit is enabled and empty.
            if (QLatin1String(uf) == QLatin1String("SP")) {
                EXPECT_FALSE(e->isEnabled());
                EXPECT_EQ(e->text(), "110042490114");
            } else {
                EXPECT_TRUE(e->isEnabled()) << uf;
                EXPECT_EQ(e->text(), "") << uf;
            }
        }
        // A code outside the 27 has no edit, so Edit returns null.
        EXPECT_EQ(f.Edit("EX"), nullptr);

        Ativa(f);
        // typed text turns upper case
        Foca(f.Edit("RJ"));
        QTest::keyClicks(f.Edit("RJ"), "isento");
        EXPECT_EQ(f.Edit("RJ")->text(), "ISENTO");
        f.Edit("MG")->setText("0623079040081");
        // The leading space survives OK and the read-back, so neither the form nor the column
        // trims it.
        f.Edit("PR")->setText(" 1234567850");  // saved as it stands
        f.ButtonOK->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    }
    // Linhas joins each row's values with '|', hence the split and the count of 27.
    const QStringList linhas = Linhas("SELECT " + ColunasTBIE() + " FROM TBIE");
    ASSERT_EQ(linhas.size(), 1);
    const QStringList v = linhas[0].split(u'|');
    ASSERT_EQ(v.size(), 27);
    for (int i = 0; i < 27; ++i) {
        const QString uf = Estados[i];
        // Only the four states given values come back non-empty; every other column reads as empty
        // text.
        const QString esperado = uf == "SP"   ? "110042490114"
                                 : uf == "RJ" ? "ISENTO"
                                 : uf == "MG" ? "0623079040081"
                                 : uf == "PR" ? " 1234567850"
                                              : "";
        EXPECT_EQ(v[i], esperado) << uf.toStdString();
    }

    // shown again as saved
    TFormIESubstituta f;
    EXPECT_EQ(f.Edit("RJ")->text(), "ISENTO");
    EXPECT_EQ(f.Edit("MG")->text(), "0623079040081");
    EXPECT_EQ(f.Edit("PR")->text(), " 1234567850");
    EXPECT_EQ(f.Edit("AC")->text(), "");
}

TEST_F(TIESubstitutaTeste, OKReescreveALinhaEOProprioEstadoRecebeAIEDoInformante)
{
    // X''Y is the SQL spelling of X'Y. The table's 'OUTRA' for SP is not what the form shows or
    // saves.
    Executa("INSERT INTO TBIE (IEAC, IESP, IETO) VALUES ('0100000000000', 'OUTRA', 'X''Y')");
    TFormIESubstituta f;
    EXPECT_EQ(f.Edit("AC")->text(), "0100000000000");
    EXPECT_EQ(f.Edit("TO")->text(), "X'Y");
    EXPECT_EQ(f.Edit("SP")->text(), "110042490114");  // whatever the table held

    // Clearing AC stores an empty value, which is why the read-back row begins with '|'.
    f.Edit("AC")->clear();
    f.Edit("MG")->setText("50%'_");  // odd text is data
    f.ButtonOK->click();
    // One row remains after OK, so the existing row was rewritten rather than a second one added.
    // The quote, % and _ come back unchanged.
    EXPECT_EQ(Linhas("SELECT IEAC, IEMG, IESP, IETO FROM TBIE"), QStringList({"|50%'_|110042490114|X'Y"}));
}

TEST_F(TIESubstitutaTeste, SaidaDoCampoConfereAIEDoEstadoMenosParaCancelar)
{
    TFormIESubstituta f;
    Ativa(f);

    struct TCaso {
        const char* UF;
        const char* IE;
        bool Aceita;
    };
    // The MG and PR pairs differ only in the last digit, so the check digit decides. For RJ both
    // ISENTO and ISENTA pass, and an empty or blank BA passes too.
    const TCaso casos[] = {
        {"AC", "123", false},
        {"MG", "0623079040081", true},
        {"MG", "0623079040082", false},
        {"RJ", "ISENTO", true},
        {"RJ", "ISENTA", true},
        {"BA", "", true},
        {"BA", "   ", true},
        {"PR", "1234567850", true},
        {"PR", "1234567851", false},
    };
    for (const TCaso& c : casos) {
        QLineEdit* e = f.Edit(c.UF);
        Foca(e);
        e->setText(c.IE);
        // A mark is taken instead of clearing, so only the messages raised by this leave are
        // compared.
        const int marca = Roteiro.Registros.size();
        Foca(f.Edit("TO"));
        if (c.Aceita) {
            EXPECT_EQ(TextosDesde(Roteiro, marca), QStringList()) << c.UF << " " << c.IE;
            EXPECT_EQ(QApplication::focusWidget(), f.Edit("TO"));
        } else {
            EXPECT_EQ(TextosDesde(Roteiro, marca), QStringList({QStringLiteral("Inscrição Estadual inválida!")}))
                << c.UF << " " << c.IE;
            EXPECT_EQ(Roteiro.Registros.last().Tipo, TTipoMensagem::Informacao);
            EXPECT_EQ(QApplication::focusWidget(), e);
        }
        // Emptied so that this field, which keeps focus after a refusal, can be left by the next
        // case without a message.
        e->clear();
    }

    // towards Cancelar: no message; Cancelar writes nothing
    Foca(f.Edit("MG"));
    f.Edit("MG")->setText("999");
    const int marca = Roteiro.Registros.size();
    // Leaving toward Cancelar skips the check, so no message is added.
    Foca(f.ButtonCancelar);
    EXPECT_EQ(Roteiro.Registros.size(), marca);
    f.ButtonCancelar->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_TRUE(Linhas("SELECT * FROM TBIE").isEmpty());
}

TEST_F(TIESubstitutaTeste, OKGravaUmaIERecusadaNaSaidaComoDigitada)
{
    TFormIESubstituta f;
    Ativa(f);
    Foca(f.Edit("MG"));
    f.Edit("MG")->setText("999");
    Foca(f.Edit("MS"));
    ASSERT_EQ(Roteiro.Ultimo(), QStringLiteral("Inscrição Estadual inválida!"));
    // OK does not repeat the leave check in this window, so the refused 999 is saved as typed.
    f.ButtonOK->click();
    EXPECT_EQ(Linhas("SELECT IEMG FROM TBIE"), QStringList({"999"}));
}
