#pragma once
// The interaction seam on Qt widgets: what the program installs at start-up.
// Every call belongs to the interface thread (ProcessaMensagens does nothing
// elsewhere); a call from another thread is a programming error: fatal in a
// debug build, told on stderr and run on the interface thread in a release
// one. Boxes, choosers and progress windows open above the window that has
// the input (JanelaDeCima).

#include "QNInteracao.h"

// Every file and folder chooser of the program goes through EscolheArquivo.
class TInteracaoQt : public IInteracao {
public:
    void Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto) override;
    bool Pergunta(const QString& titulo, const QString& texto) override;
    QString EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                           const QString& filtro) override;
    bool PedeTexto(const QString& titulo, const QString& rotulo, QString& valor) override;
    void Ampulheta(bool ligada) override;
    void ProcessaMensagens() override;
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override;
    bool AbreNoShell(const QString& caminho) override;
};

class QFileDialog;
class QWidget;

// The file or folder chooser of EscolheArquivo, not yet shown: Qt's own
// dialog (so it speaks Portuguese, dates and sizes in the regional format),
// opening where InicioDaEscolha says, with the field's file name selected.
QFileDialog* CriaDialogoArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                                const QString& filtro, QWidget* pai);

// The window that a new window of the seam opens above: the active window,
// or the active modal dialog when the active one is not above it; a closed
// progress window still on screen stands for the window it was over, and a
// disabled window for the progress window over it. Null when there is none.
QWidget* JanelaDeCima();
// Places a progress window 25 pixels above the bottom edge of JanelaDeCima(),
// centred on it, disables that window and shows the progress window,
// transient for it (centred on the screen when there is none). Answers the
// disabled window, null when none.
QWidget* MostraSobreJanelaAtiva(QWidget* janela);
// Hides the progress window and gives the disabled window its input and focus back.
void DevolveJanelaAtiva(QWidget* janela, QWidget* ativa);
