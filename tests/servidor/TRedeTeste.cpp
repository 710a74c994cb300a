/*
 * Points the program's settings at a local TServidorTeste and swaps in two hooks for the lifetime
 * of a TRedeTeste: a connection check that always reports the network as up, and a factory whose
 * transfer windows record what they show in the shared Janelas. The constructor installs the hooks
 * and keeps the previous ones, and the destructor puts those back. The settings file is written
 * directly through QSettings, and VarGlobal.sServletPath is set to the same servlet address.
 */
#include "TRedeTeste.h"

#include "QNConfig.h"
#include "QNInteracao.h"
#include "QNVar.h"
#include "TInteracaoRoteiro.h"

#include <QObject>
#include <QSettings>
#include <QTimer>
#include <memory>

namespace {

// Like the program's window, it belongs to the interface thread: a call
// from another thread fails the test.
class TJanelaGravada : public IJanelaTransferencia {
public:
    explicit TJanelaGravada(TJanelasGravadas& g) : G(g) { ChamadaNaInterface("IJanelaTransferencia"); }
    void Mostra(const QString& caption) override
    {
        if (ChamadaNaInterface("IJanelaTransferencia::Mostra"))
            G.Eventos << QStringLiteral("mostra:") + caption;
    }
    void SetBarra(qint64 posicao, qint64 maximo) override
    {
        if (!ChamadaNaInterface("IJanelaTransferencia::SetBarra"))
            return;
        G.Eventos << QStringLiteral("barra:%1/%2").arg(posicao).arg(maximo);
        // The counter increments before the comparison, so it first equals 1 and a
        // CancelaNaAtualizacao of 0 never matches. With a value of 3, the third bar update
        // schedules the press.
        if (++G.Atualizacoes == G.CancelaNaAtualizacao && FAoCancelar)
            // pressed while the transfer runs, as a click comes from the event loop
            QTimer::singleShot(0, &FContexto, [this] {
                G.Eventos << QStringLiteral("cancelar");
                FAoCancelar();
            });
    }
    void SetPaineis(const QString& tempoEst, const QString& taxa) override
    {
        if (!ChamadaNaInterface("IJanelaTransferencia::SetPaineis"))
            return;
        G.TempoEst = tempoEst;
        G.Taxa = taxa;
        // Only non-empty remaining-time texts are kept in Tempos, while TempoEst and Taxa always
        // hold the last values, even empty ones.
        if (!tempoEst.isEmpty())
            G.Tempos << tempoEst;
    }
    void SetAoCancelar(std::function<void()> handler) override
    {
        if (ChamadaNaInterface("IJanelaTransferencia::SetAoCancelar"))
            FAoCancelar = std::move(handler);
    }
    void Esconde() override
    {
        if (ChamadaNaInterface("IJanelaTransferencia::Esconde"))
            G.Eventos << QStringLiteral("esconde");
    }

private:
    TJanelasGravadas& G;
    std::function<void()> FAoCancelar;
    QObject FContexto;
};

} // namespace

void ApontaConfiguracao(const TServidorTeste& servidor)
{
    QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Servlet/Endereco"), servidor.Base() + QStringLiteral("/quarn/servlet/"));
    s.setValue(QStringLiteral("Download/Endereco"), servidor.Base() + QStringLiteral("/download/"));
    s.setValue(QStringLiteral("Identidade/Endereco"), servidor.Base());
    s.setValue(QStringLiteral("Recadastro/Endereco"), servidor.Base());
    s.setValue(QStringLiteral("Cep/Endereco"), servidor.Base() + QStringLiteral("/ws/"));
    s.setValue(QStringLiteral("TLS/CAExtra"), servidor.ArquivoCA());
    s.sync();
    VarGlobal.sServletPath = servidor.Base() + QStringLiteral("/quarn/servlet/");
}

TRedeTeste::TRedeTeste(const QStringList& nomes) : Servidor(nomes)
{
    ApontaConfiguracao(Servidor);
    // The hook setters return the hook they replace, which is kept to be restored in the
    // destructor.
    FConexaoAnterior = DefineVerificaConexao([] { return true; });
    // Every window the factory makes writes into the same Janelas, so one test sees the events of
    // all its transfers.
    FJanelaAnterior = DefineJanelaTransferencia([this] { return std::make_unique<TJanelaGravada>(Janelas); });
}

TRedeTeste::~TRedeTeste()
{
    DefineVerificaConexao(FConexaoAnterior);
    DefineJanelaTransferencia(FJanelaAnterior);
}

QByteArray Retorno(const QByteArray& elementos, const QByteArray& codificacao)
{
    // The encoding is only declared, not applied to the elements. For example, Retorno("<a/>")
    // yields the UTF-8 declaration, a newline, "<retorno><a/></retorno>" and a final newline.
    return "<?xml version=\"1.0\" encoding=\"" + codificacao + "\"?>\n<retorno>" + elementos + "</retorno>\n";
}
