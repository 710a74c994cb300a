#include "QNInteracao.h"

namespace {

class TJanelaProgressoMuda : public IJanelaProgresso {
public:
    void Mostra(const QString&, const QString&) override {}
    void SetMensagem(const QString&) override {}
    void SetContagem(const QString&, int) override {}
    void SetBotaoCancelarVisivel(bool) override {}
    void SetAoCancelar(std::function<void()>) override {}
    void Esconde() override {}
    void Fecha() override {}
};

// Until something else is installed: shows nothing and answers No.
class TInteracaoMuda : public IInteracao {
public:
    void Mensagem(TTipoMensagem, const QString&, const QString&) override {}
    bool Pergunta(const QString&, const QString&) override { return false; }
    QString EscolheArquivo(TTipoArquivo, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    bool PedeTexto(const QString&, const QString&, QString&) override { return false; }
    void Ampulheta(bool) override {}
    void ProcessaMensagens() override {}
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        return std::make_unique<TJanelaProgressoMuda>();
    }
    bool AbreNoShell(const QString&) override { return false; }
};

TInteracaoMuda muda;
IInteracao* atual = &muda;

} // namespace

IInteracao& Interacao() { return *atual; }

IInteracao* InstalaInteracao(IInteracao* nova)
{
    IInteracao* anterior = atual;
    atual = nova ? nova : &muda;
    return anterior;
}
