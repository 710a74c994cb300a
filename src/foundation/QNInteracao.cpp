#include "QNInteracao.h"

#include "QNClaPath.h"

#include <QDir>
#include <QFileInfo>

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

QString ultimaPasta;

bool PastaExiste(const QString& pasta) { return QDir::isAbsolutePath(pasta) && QFileInfo(pasta).isDir(); }

bool MesmaPasta(const QString& a, const QString& b)
{
    const QString x = QFileInfo(a).canonicalFilePath();
    return !x.isEmpty() && x == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString InicioDaEscolha(TTipoArquivo tipo, const QString& inicial)
{
    const QString texto = inicial.trimmed();
    QString pasta, nome;
    if (tipo == TTipoArquivo::Pasta) {
        pasta = texto;
    } else if (texto.contains(u'/')) {
        pasta = QFileInfo(texto).path();
        nome = QFileInfo(texto).fileName();
    } else {
        nome = texto;
    }
    if (!PastaExiste(pasta) || MesmaPasta(pasta, TClaPath::GetTemp()))
        pasta = PastaExiste(ultimaPasta) ? ultimaPasta : QDir::homePath();
    pasta = QDir::cleanPath(pasta);
    return nome.isEmpty() ? pasta : QDir(pasta).filePath(nome);
}

void GuardaPastaEscolhida(TTipoArquivo tipo, const QString& escolhido)
{
    if (escolhido.isEmpty())
        return;
    ultimaPasta = tipo == TTipoArquivo::Pasta ? QFileInfo(escolhido).absoluteFilePath()
                                              : QFileInfo(escolhido).absolutePath();
}

void EsquecePastaEscolhida() { ultimaPasta.clear(); }

IInteracao& Interacao() { return *atual; }

IInteracao* InstalaInteracao(IInteracao* nova)
{
    IInteracao* anterior = atual;
    atual = nova ? nova : &muda;
    return anterior;
}
