#include "ServicosTeste.h"

#include "QNClaPath.h"
#include "QNVar.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace {

class TJanelaGravada : public IJanelaTransferencia {
public:
    explicit TJanelaGravada(TJanelasGravadas& g) : G(g) {}
    void Mostra(const QString& caption) override { G.Eventos << QStringLiteral("mostra:") + caption; }
    void SetBarra(qint64 posicao, qint64 maximo) override
    {
        G.Eventos << QStringLiteral("barra:%1/%2").arg(posicao).arg(maximo);
        if (++G.Atualizacoes == G.CancelaNaAtualizacao && FAoCancelar)
            // pressed while the transfer runs, as a click comes from the event loop
            QTimer::singleShot(0, &FContexto, FAoCancelar);
    }
    void SetPaineis(const QString& tempoEst, const QString& taxa) override
    {
        G.TempoEst = tempoEst;
        G.Taxa = taxa;
        if (!tempoEst.isEmpty())
            G.Tempos << tempoEst;
    }
    void SetAoCancelar(std::function<void()> handler) override { FAoCancelar = std::move(handler); }
    void Esconde() override { G.Eventos << QStringLiteral("esconde"); }

private:
    TJanelasGravadas& G;
    std::function<void()> FAoCancelar;
    QObject FContexto;
};

} // namespace

TServicosTeste::TServicosTeste()
{
    ZeraVarGlobal();
    Servidor.ApontaConfiguracao();
    VarGlobal.FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml");
    FConexaoAnterior = DefineVerificaConexao([] { return true; });
    FJanelaAnterior = DefineJanelaTransferencia([this] { return std::make_unique<TJanelaGravada>(Janelas); });
}

TServicosTeste::~TServicosTeste()
{
    DefineVerificaConexao(FConexaoAnterior);
    DefineJanelaTransferencia(FJanelaAnterior);
    ZeraVarGlobal();
}

QString TServicosTeste::Temp(const QString& nome) const { return TClaPath::GetTemp() + nome; }

void TServicosTeste::EsperaSemEndereco(const QString& segredo) const
{
    for (const QString& texto : Textos()) {
        EXPECT_FALSE(texto.contains(QStringLiteral("127.0.0.1"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QString::number(Servidor.Porta()))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("servlet/"))) << texto.toStdString();
        if (!segredo.isEmpty()) {
            EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
        }
    }
}

QByteArray Retorno(const QByteArray& elementos, const QByteArray& codificacao)
{
    return "<?xml version=\"1.0\" encoding=\"" + codificacao + "\"?>\n<retorno>" + elementos + "</retorno>\n";
}
