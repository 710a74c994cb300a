#pragma once
// Scripted responder: records every text shown to the user and answers the
// questions from a queue. When the queue is empty a question is answered
// with the default and counted in FaltouResposta, so a test can fail on it.
// Like the program's, it belongs to the interface thread: a call from another
// thread (ProcessaMensagens aside) fails the running test.

#include "QNInteracao.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QVariant>
#include <functional>

class TInteracaoRoteiro : public IInteracao {
public:
    struct TRegistro {
        TTipoMensagem Tipo;
        QString Titulo;
        QString Texto;
    };

    TInteracaoRoteiro();
    ~TInteracaoRoteiro() override;

    // Answers, consumed in order by Pergunta (bool), EscolheArquivo and PedeTexto (text).
    void Responde(bool sim) { FRespostas.enqueue(sim); }
    void RespondeTexto(const QString& texto) { FRespostas.enqueue(texto); }
    // The user presses Cancelar in a progress window at its n-th redraw (1-based).
    void CancelaProgressoNaAtualizacao(int n) { FCancelaEm = n; }
    // Called as each progress window appears, with its caption (what the
    // work had done by then).
    std::function<void(const QString& caption)> AoMostrar;

    QList<TRegistro> Registros;   // every box and question, in order
    QStringList Progresso;        // captions, messages and counts of progress windows
    int FaltouResposta = 0;
    int Ampulhetas = 0;
    QStringList AbertosNoShell;
    bool ShellAbre = true;        // what AbreNoShell answers
    bool RespostaPadrao = false;

    QStringList Textos() const;   // the texts of Registros
    QString Ultimo() const;       // the last text, empty when none
    void Limpa();

    void Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto) override;
    bool Pergunta(const QString& titulo, const QString& texto) override;
    QString EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                           const QString& filtro) override;
    bool PedeTexto(const QString& titulo, const QString& rotulo, QString& valor) override;
    void Ampulheta(bool ligada) override;
    void ProcessaMensagens() override {}
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override;
    bool AbreNoShell(const QString& caminho) override;

private:
    friend class TJanelaProgressoRoteiro;
    QQueue<QVariant> FRespostas;
    int FCancelaEm = 0;
    IInteracao* FAnterior = nullptr;
};

// True on the interface thread; elsewhere the running test fails, naming
// the call (for the test stand-ins of the program's windows).
bool ChamadaNaInterface(const char* chamada);

// Runs trabalho on a thread of its own while the calling (interface) thread
// runs its event loop, so that the worker's forwarded calls are answered.
void EmThreadTrabalhadora(const std::function<void()>& trabalho);
