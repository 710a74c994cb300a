// The form base: life-cycle hooks, modal results and the field checks made
// when the user leaves a field.

#include "ApoioJanelas.h"
#include "QNForm.h"
#include "QNMsg.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// OK sets mrOk only when VerificaCampos passes. Cancelar is declared the cancel button, so moving
// focus to it runs no check. The hooks append to Eventos in the order they are called. PodeFechar
// and Acao let the test choose what the close query and the close action answer.
class TFormRegistro : public TFormBase {
public:
    TFormRegistro()
    {
        auto* v = new QVBoxLayout(this);
        Cnpj = new QLineEdit(this);
        Nome = new QLineEdit(this);
        Ok = new QPushButton("OK", this);
        Cancelar = new QPushButton("Cancelar", this);
        for (QWidget* w : std::initializer_list<QWidget*> {Cnpj, Nome, Ok, Cancelar})
            v->addWidget(w);
        connect(Ok, &QPushButton::clicked, this, [this] {
            if (VerificaCampos())
                SetModalResult(mrOk);
        });
        connect(Cancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
        DefineBotaoCancelar(Cancelar);
        // A check returns the text to show; an empty string means the field passes.
        VerificaAoSair(Cnpj, [this] { return Cnpj->text().isEmpty() ? QStringLiteral("Informe o CNPJ.") : QString(); });
        VerificaAoSair(Nome, [this] { return Nome->text().isEmpty() ? QStringLiteral("Informe o nome.") : QString(); });
    }

    QLineEdit *Cnpj, *Nome;
    QPushButton *Ok, *Cancelar;
    QStringList Eventos;
    bool PodeFechar = true;
    TCloseAction Acao = TCloseAction::caHide;

protected:
    void FormShow() override { Eventos << "show"; }
    void FormActivate() override { Eventos << "activate"; }
    void FormCloseQuery(bool& CanClose) override
    {
        Eventos << "closequery";
        CanClose = PodeFechar;
    }
    void FormClose(TCloseAction& Action) override
    {
        Eventos << "close";
        Action = Acao;
    }
};

}  // namespace

TEST(TFormBase, GanchosEResultadoModal)
{
    TFormRegistro f;
    Ativa(f);
    EXPECT_EQ(f.Eventos, QStringList({"show", "activate"}));

    // a refused close keeps the window open, without a result
    f.PodeFechar = false;
    f.SetModalResult(mrOk);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    f.PodeFechar = true;
    // With caNone the close query passes but the close action keeps the window shown. Eventos
    // after show and activate then reads: closequery from the refused SetModalResult, then
    // closequery and close from close().
    f.Acao = TCloseAction::caNone;
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Eventos.mid(2), QStringList({"closequery", "closequery", "close"}));

    f.Acao = TCloseAction::caHide;
    f.SetModalResult(mrYes);
    EXPECT_FALSE(f.isVisible());
    // The same value is also what result() returns.
    EXPECT_EQ(f.ModalResult(), mrYes);
    EXPECT_EQ(f.result(), mrYes);

    // shown again: the result starts empty; closing any other way leaves none
    f.Eventos.clear();
    Ativa(f);
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(f.Eventos.first(), "show");
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(f.Eventos, QStringList({"show", "activate", "closequery", "close"}));

    // run modally: the result comes back from the runner
    QTimer::singleShot(0, &f, [&] { f.SetModalResult(mrRetry); });
    EXPECT_EQ(ExecutaModal(f), mrRetry);
    QTimer::singleShot(0, &f, [&] { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_EQ(ExecutaModal(f), mrNone);
    QTimer::singleShot(0, &f, [&] { f.Cancelar->click(); });
    EXPECT_EQ(ExecutaModal(f), mrCancel);
}

TEST(TFormBase, VerificaOCampoAoSairMenosParaCancelar)
{
    TInteracaoRoteiro r;
    TFormRegistro f;
    Ativa(f);
    Foca(f.Cnpj);
    ASSERT_EQ(QApplication::focusWidget(), f.Cnpj);

    // leaving an empty field: its text in the information box, focus back in it
    Foca(f.Nome);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(r.Registros[0].Texto, "Informe o CNPJ.");
    EXPECT_EQ(QApplication::focusWidget(), f.Cnpj);

    // towards Cancelar: no check
    Foca(f.Cancelar);
    EXPECT_EQ(r.Registros.size(), 1);

    // a good value passes
    f.Cnpj->setText("12345678000195");
    Foca(f.Cnpj);
    Foca(f.Nome);
    EXPECT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.Nome);

    // OK tests every field again in order and stops at the first failure
    f.Cnpj->clear();
    f.Ok->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(r.Ultimo(), "Informe o CNPJ.");
    EXPECT_EQ(QApplication::focusWidget(), f.Cnpj);
    f.Cnpj->setText("1");
    f.Ok->click();
    EXPECT_EQ(r.Ultimo(), "Informe o nome.");
    f.Nome->setText("POSTO");
    const int caixas = r.Registros.size();
    f.Ok->click();
    EXPECT_EQ(r.Registros.size(), caixas);
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_FALSE(f.isVisible());
}

namespace {

// A window whose number field refuses "12A"; leaving the name field for
// OK puts the focus into the number field.
class TFormFoco : public TFormBase {
public:
    // VerificaSaida checks receive the widget focus is going to and keep focus when they return
    // false. Numero records each destination in Destinos. Nome has two checks: the text check, and
    // one that sends focus to Numero when the destination is OK and the text is "VAI".
    TFormFoco()
    {
        auto* v = new QVBoxLayout(this);
        Numero = new QLineEdit(this);
        Nome = new QLineEdit(this);
        Ok = new QPushButton("&OK", this);
        Cancelar = new QPushButton("&Cancelar", this);
        for (QWidget* w : std::initializer_list<QWidget*> {Numero, Nome, Ok, Cancelar})
            v->addWidget(w);
        for (QPushButton* b : {Ok, Cancelar})
            b->setAutoDefault(false);
        connect(Ok, &QPushButton::clicked, this, [this] { ++CliquesOk; });
        connect(Cancelar, &QPushButton::clicked, this, [this] { ++CliquesCancelar; });
        DefineBotaoCancelar(Cancelar);
        VerificaSaida(Numero, [this](QWidget* destino) {
            Destinos << destino;
            if (Numero->text() != "12A")
                return true;
            MsgInformacao("Conteúdo inválido.");
            // a focus change inside a check starts no other check
            Nome->setFocus();
            return false;
        });
        VerificaAoSair(Nome, [this] { return Nome->text().isEmpty() ? QStringLiteral("Informe o nome.") : QString(); });
        VerificaSaida(Nome, [this](QWidget* destino) {
            if (destino == Ok && Nome->text() == "VAI")
                Numero->setFocus();
            return true;
        });
    }
    QLineEdit *Numero, *Nome;
    QPushButton *Ok, *Cancelar;
    int CliquesOk = 0, CliquesCancelar = 0;
    QList<QWidget*> Destinos;
};

void CliqueNaJanela(TFormBase& f, QWidget* w)
{
    // The click is sent to the window at the button's centre, so it is routed the way a real click
    // is, not handed straight to the button.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, w->mapTo(&f, w->rect().center()));
}

}  // namespace

TEST(TFormBase, VerificacaoFalhaPrendeOFocoEEngoleOCliqueOuATecla)
{
    const struct {
        const char* Nome;
        std::function<void(TFormFoco&, QPushButton*)> Vai;
        bool Clica;  // what reaches the button clicks it
    } entradas[] = {
        {"clique", [](TFormFoco& f, QPushButton* b) { CliqueNaJanela(f, b); }, true},
        {"clique entregue ao botao", [](TFormFoco& f, QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }, true},
        {"atalho", [](TFormFoco& f, QPushButton* b) {
             // The wait gives the click started by the shortcut time to arrive before the counts
             // are read.
             QTest::keyClick(&f, b == f.Ok ? Qt::Key_O : Qt::Key_C, Qt::AltModifier);
             QTest::qWait(200);
         }, true},
    };
    for (const auto& e : entradas) {
        SCOPED_TRACE(e.Nome);
        TInteracaoRoteiro r;
        TFormFoco f;
        Ativa(f);
        f.Numero->setText("12A");
        f.Numero->setFocus();
        QCoreApplication::processEvents();

        // A failing check shows its box once, keeps focus in Numero and swallows the click. The
        // only destination recorded is Ok.
        e.Vai(f, f.Ok);
        QCoreApplication::processEvents();
        EXPECT_EQ(r.Textos(), QStringList {"Conteúdo inválido."});
        EXPECT_EQ(QApplication::focusWidget(), f.Numero);
        EXPECT_EQ(f.CliquesOk, 0);
        EXPECT_EQ(f.Destinos, QList<QWidget*> {f.Ok});

        // towards Cancelar: no check, the click goes through
        e.Vai(f, f.Cancelar);
        QCoreApplication::processEvents();
        EXPECT_EQ(r.Textos().size(), 1);
        EXPECT_EQ(f.CliquesCancelar, 1);
        EXPECT_EQ(f.Destinos.size(), 1);

        // a good value lets the click through
        f.Numero->setText("12");
        f.Numero->setFocus();
        QCoreApplication::processEvents();
        e.Vai(f, f.Ok);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.CliquesOk, 1);
        EXPECT_EQ(r.Textos().size(), 1);
    }
}

TEST(TFormBase, TabVerificaAntesDeMoverOFocoEUmaVerificacaoQueMoveOFocoFica)
{
    TInteracaoRoteiro r;
    TFormFoco f;
    Ativa(f);
    f.Numero->setText("12A");
    f.Numero->setFocus();
    // Tab runs the check before focus moves, with Nome as the destination.
    QTest::keyClick(f.Numero, Qt::Key_Tab);
    EXPECT_EQ(r.Textos(), QStringList {"Conteúdo inválido."});
    EXPECT_EQ(QApplication::focusWidget(), f.Numero);
    EXPECT_EQ(f.Destinos, QList<QWidget*> {f.Nome});

    f.Numero->setText("1");
    QTest::keyClick(f.Numero, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Nome);
    // Shift+Tab out of the empty Nome runs Nome's text check, and focus stays in Nome.
    QTest::keyClick(f.Nome, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(r.Textos(), QStringList({"Conteúdo inválido.", "Informe o nome."}));
    EXPECT_EQ(QApplication::focusWidget(), f.Nome);

    // a check that puts the focus elsewhere: the click on OK is spent on it
    f.Nome->setText("VAI");
    CliqueNaJanela(f, f.Ok);
    EXPECT_EQ(QApplication::focusWidget(), f.Numero);
    EXPECT_EQ(f.CliquesOk, 0);
    EXPECT_EQ(r.Textos().size(), 2);
}
