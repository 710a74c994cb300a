#pragma once
// Base of the program's windows and the form runner.

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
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

    // Checks on leaving a field, the one focus controller of the program's
    // windows. The check of a field runs before the focus leaves it for
    // another control of the window: Tab and Shift+Tab (Enter too, which
    // TEnterAsTab turns into Tab), a click on a control that takes the focus,
    // a shortcut of a button. When it fails the focus stays in the field and
    // the key, click or shortcut is swallowed; when it moves the focus itself
    // (to another field) the key, click or shortcut is swallowed too. A focus
    // change the controller does not see coming (a control taking the focus
    // from code) is checked right after it, before the next input, and a
    // failure puts the focus back into the field.
    //
    // No check runs while another one runs (its message boxes and its own
    // focus changes start none), when the focus goes to one of the window's
    // cancel buttons (DefineBotaoCancelar) or to one of the controls given
    // with the check, nor for a field that is disabled or hidden. A field may
    // be a compound control (a group of radio buttons): leaving it means the
    // focus going to a control outside it.
    //
    //     DefineBotaoCancelar(ButtonCancelar);
    //     VerificaSaida(EditNumNF, [this](QWidget* destino) { return Numero(); });
    //     VerificaSaida(EditProduto, [this](QWidget*) { ... }, {ButtonNovaNF});
    //
    // destino: the control taking the focus (nullptr when not known). A
    // check shows its own messages and answers whether the focus may go.
    using TVerificaSaida = std::function<bool(QWidget* destino)>;
    void VerificaSaida(QWidget* campo, TVerificaSaida verifica, const QList<QWidget*>& semVerificarPara = {});
    // The same for a check that answers the text of its failure (empty when
    // it passes): the text goes to the information box. With
    // mesmoParaCancelar it runs also when the focus goes to a cancel button.
    void VerificaAoSair(QWidget* campo, std::function<QString()> verifica, bool mesmoParaCancelar = false);
    void DefineBotaoCancelar(QWidget* botao);
    // Every field check in the order given, without a destination; stops at
    // the first failure with the focus in that field. True when all passed.
    bool VerificaCampos();
    // A check is running.
    bool Verificando() const { return FVerificando; }
    // While a check runs: the control taking the focus (nullptr when not
    // known, and in VerificaCampos).
    QWidget* DestinoDaSaida() const { return FDestino; }

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormCloseQuery(bool& CanClose) {}
    virtual void FormClose(TCloseAction& Action) {}

    void contextMenuEvent(QContextMenuEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TVerificacao {
        QPointer<QWidget> Campo;
        TVerificaSaida Verifica;
        QList<QPointer<QWidget>> SemVerificarPara;
        bool MesmoParaCancelar = false;
    };
    // A focus change seen after it happened, checked before the next input.
    struct TPendente {
        QPointer<QWidget> Campo;
        QPointer<QWidget> Anterior;  // the control that had the focus
        QPointer<QWidget> Destino;
    };
    QWidget* CampoDe(QWidget* controle) const;
    bool DaJanela(QObject* objeto) const;
    // The check of the field holding the focus, before the focus goes to
    // destino; false swallows what would move it.
    bool AntesDeSair(QWidget* destino);
    bool Verifica(QWidget* campo, QWidget* foco, QWidget* destino);
    bool ExecutaPendente();

    int FModalResult = mrNone;
    bool FFechando = false;
    bool FVerificando = false;
    bool FFiltrando = false;
    QList<TVerificacao> FVerificacoes;
    QList<QPointer<QWidget>> FBotoesCancelar;
    TPendente FPendente;
    QPointer<QWidget> FSaidaVista;  // checked before its focus went
    QPointer<QWidget> FDestino;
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

// A button of a window that is never the default button, named for the tests.
QPushButton* CriaBotao(const QString& texto, const QString& nome, QWidget* pai);

// A row of buttons pushed to the right.
QHBoxLayout* LinhaBotoes(std::initializer_list<QPushButton*> botoes);

// Sets the Tab order of a window through its parts in the order given (a part
// is a control or a widget holding controls, such as a band): the controls of
// each part keep the order they have among themselves, and the part's last
// one leads to the first one of the next part. Tab order otherwise follows the
// order in which the controls were made.
void OrdemTab(const QList<QWidget*>& partes);

// The "&Fechar" button of a window (ButtonFechar): never the default button,
// it closes the window with reject.
QPushButton* CriaBotaoFechar(QDialog* janela);

// The width at which a window's caption shows whole in its title bar: the
// caption with the program's name the desktop adds, in bold, with room for
// the bar's icon and buttons.
int LarguraDoTitulo(const QWidget& janela);

// Lays out a fixed-size dialog with only the close box: a body with a margin
// above a status bar without size grip. Answers the body's layout (its
// parentWidget() is the body) and gives back the status bar.
QVBoxLayout* CorpoJanelaFixa(QDialog* janela, const QSize& tamanho, QStatusBar*& barra);
