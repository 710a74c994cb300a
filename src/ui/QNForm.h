#pragma once
// Base of the program's windows and the form runner.

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <functional>

class QPushButton;
class QStatusBar;
class QVBoxLayout;

// Modal results: what closed a window. mrNone is QDialog::Rejected and mrOk
// QDialog::Accepted.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

// What closing a window does: caNone keeps it open; caHide and caFree close
// it (the form runner frees every window it ran).
enum class TCloseAction { caNone, caHide, caFree };

// A window of the program. Like every window it may carry a popup menu; the
// form runner gives it the owner's when it has none.
//
// Life cycle, for the derived windows: the constructor does the creation
// work; FormShow runs each time the window is shown, FormActivate each time
// it becomes the active window; closing asks FormCloseQuery, then FormClose,
// which may keep the window open. SetModalResult with anything but mrNone
// closes the window with that result (through the same two hooks); closing it
// any other way (Esc, the close box, reject) leaves mrNone.
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    int ModalResult() const { return FModalResult; }
    void SetModalResult(int resultado);

    void done(int resultado) override;

    // Field checks. The check of a field runs when the user leaves it for
    // another control of the window, unless that control is one of the
    // window's cancel buttons (DefineBotaoCancelar). A check answers the text
    // of its failure, or an empty text: the text goes to the information box
    // and the focus back into the field. With mesmoParaCancelar the check
    // runs also when the focus moves to a cancel button.
    void VerificaAoSair(QWidget* campo, std::function<QString()> verifica, bool mesmoParaCancelar = false);
    void DefineBotaoCancelar(QWidget* botao);
    // Every field check in the order given; stops at the first failure, shows
    // it and puts the focus into that field. True when all passed.
    bool VerificaCampos();

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormCloseQuery(bool& CanClose) {}
    virtual void FormClose(TCloseAction& Action) {}

    void contextMenuEvent(QContextMenuEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TVerificacao {
        QPointer<QWidget> Campo;
        std::function<QString()> Verifica;
        bool MesmoParaCancelar = false;
    };
    void VerificaAgora(QWidget* campo, bool paraCancelar);
    bool Falhou(const TVerificacao& v);

    int FModalResult = mrNone;
    bool FFechando = false;
    bool FVerificando = false;
    QList<TVerificacao> FVerificacoes;
    QList<QPointer<QWidget>> FBotoesCancelar;
};

// Popup menu of a window (any QWidget: the main window has one too).
QMenu* PopupMenu(const QWidget* janela);
void SetPopupMenu(QWidget* janela, QMenu* menu);

// Runs a window modally and answers its result. Tests replace the runner with
// one that plays the user and closes the window.
using TExecucaoModal = std::function<int(QDialog&)>;
TExecucaoModal DefineExecucaoModal(TExecucaoModal execucao);
int ExecutaModal(QDialog& janela);

// Creates a window of the class, gives it the owner's popup menu when it has
// none, shows it modally and frees it (also when showing it raised an error).
// The modal result is not used.
template <typename TForm>
void ExecutaForm(QWidget* owner)
{
    TForm form;
    if (!PopupMenu(&form) && owner)
        SetPopupMenu(&form, PopupMenu(owner));
    ExecutaModal(form);
}

// Gives the window a sizeable border with minimise and maximise, maximised.
void MaximizaForm(QWidget* janela);

// The "&Fechar" button of a window (ButtonFechar): never the default button,
// it closes the window with reject.
QPushButton* CriaBotaoFechar(QDialog* janela);

// Lays out a fixed-size dialog with only the close box: a body with a margin
// above a status bar without size grip. Answers the body's layout (its
// parentWidget() is the body) and gives back the status bar.
QVBoxLayout* CorpoJanelaFixa(QDialog* janela, const QSize& tamanho, QStatusBar*& barra);
