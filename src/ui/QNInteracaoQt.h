#pragma once
// The interaction seam on Qt widgets: what the program installs at start-up.

#include "QNInteracao.h"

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
