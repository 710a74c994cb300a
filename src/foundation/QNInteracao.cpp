#include "QNInteracao.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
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
thread_local IInteracao* daThread = nullptr;

// A window made on the interface thread, worked and freed there.
class TJanelaProgressoEncaminhada : public IJanelaProgresso {
public:
    explicit TJanelaProgressoEncaminhada(std::unique_ptr<IJanelaProgresso> janela) : FJanela(std::move(janela)) {}
    ~TJanelaProgressoEncaminhada() override { ChamaNaThreadDaInterface([this] { FJanela.reset(); }); }

    void Mostra(const QString& caption, const QString& mensagem) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->Mostra(caption, mensagem); });
    }
    void SetMensagem(const QString& mensagem) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetMensagem(mensagem); });
    }
    void SetContagem(const QString& texto, int percentual) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetContagem(texto, percentual); });
    }
    void SetBotaoCancelarVisivel(bool visivel) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetBotaoCancelarVisivel(visivel); });
    }
    void SetAoCancelar(std::function<void()> handler) override
    {
        ChamaNaThreadDaInterface([&] { FJanela->SetAoCancelar(std::move(handler)); });
    }
    void Esconde() override
    {
        ChamaNaThreadDaInterface([&] { FJanela->Esconde(); });
    }
    void Fecha() override
    {
        ChamaNaThreadDaInterface([&] { FJanela->Fecha(); });
    }

private:
    std::unique_ptr<IJanelaProgresso> FJanela;
};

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

IInteracao& Interacao() { return daThread ? *daThread : *atual; }

IInteracao* InstalaInteracao(IInteracao* nova)
{
    IInteracao* anterior = atual;
    atual = nova ? nova : &muda;
    return anterior;
}

bool NaThreadDaInterface()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void ChamaNaThreadDaInterface(const std::function<void()>& f)
{
    if (NaThreadDaInterface()) {
        f();
        return;
    }
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                f();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro)
        std::rethrow_exception(erro);
}

// A forwarder calls the implementation installed for the program, never a
// thread's own: on the interface thread it calls straight through.
void TInteracaoEncaminhada::Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto)
{
    ChamaNaThreadDaInterface([&] { atual->Mensagem(tipo, titulo, texto); });
}

bool TInteracaoEncaminhada::Pergunta(const QString& titulo, const QString& texto)
{
    return ExecutaNaThreadDaInterface([&] { return atual->Pergunta(titulo, texto); });
}

QString TInteracaoEncaminhada::EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                                              const QString& filtro)
{
    return ExecutaNaThreadDaInterface([&] { return atual->EscolheArquivo(tipo, titulo, inicial, filtro); });
}

bool TInteracaoEncaminhada::PedeTexto(const QString& titulo, const QString& rotulo, QString& valor)
{
    return ExecutaNaThreadDaInterface([&] { return atual->PedeTexto(titulo, rotulo, valor); });
}

void TInteracaoEncaminhada::Ampulheta(bool ligada)
{
    ChamaNaThreadDaInterface([&] { atual->Ampulheta(ligada); });
}

void TInteracaoEncaminhada::ProcessaMensagens()
{
    if (NaThreadDaInterface())
        atual->ProcessaMensagens();
}

std::unique_ptr<IJanelaProgresso> TInteracaoEncaminhada::CriaProgresso()
{
    if (NaThreadDaInterface())
        return atual->CriaProgresso();
    return std::make_unique<TJanelaProgressoEncaminhada>(
        ExecutaNaThreadDaInterface([] { return atual->CriaProgresso(); }));
}

bool TInteracaoEncaminhada::AbreNoShell(const QString& caminho)
{
    return ExecutaNaThreadDaInterface([&] { return atual->AbreNoShell(caminho); });
}

TEncaminhaInteracao::TEncaminhaInteracao() : FAnterior(daThread) { daThread = &FEncaminhada; }

TEncaminhaInteracao::~TEncaminhaInteracao() { daThread = FAnterior; }
