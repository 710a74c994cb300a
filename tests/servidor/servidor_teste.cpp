// The local test server as a program, for trying the client by hand: it
// answers the servlets with success replies (or with the files of a folder)
// and prints every request it gets. It listens on 127.0.0.1 only.
//
//   servidor-teste [--porta N] [--respostas PASTA]
//
// A file NAME in PASTA answers /quarn/servlet/NAME and /download/NAME.

#include "TServidorTeste.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

namespace {

QByteArray Agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1(); }

TCenario Retorno(const QByteArray& elementos)
{
    TCenario c;
    c.Gera = [elementos](const TRequisicaoHTTP&) {
        QByteArray corpo = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<retorno><status>OK</status>" + elementos + "</retorno>\n";
        corpo.replace("$DATA_HORA", Agora());
        corpo.replace("$PROTOCOLO", QByteArray::number(QRandomGenerator::global()->bounded(100000000, 999999999)));
        return TCenario::Xml(corpo);
    };
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 porta = 0;
    QString pastaRespostas;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--porta") && i + 1 < args.size())
            porta = quint16(args[++i].toUInt());
        else if (args[i] == QLatin1String("--respostas") && i + 1 < args.size())
            pastaRespostas = args[++i];
        else {
            std::fprintf(stderr, "uso: servidor-teste [--porta N] [--respostas PASTA]\n");
            return 2;
        }
    }

    TServidorTeste servidor({QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}, porta);
    if (!servidor.Ativo()) {
        std::fprintf(stderr, "não foi possível escutar em 127.0.0.1\n");
        return 1;
    }
    const QString servlet = QStringLiteral("/quarn/servlet/");
    servidor.Define(servlet + "AutenticaUsuario", Retorno({}));
    servidor.Define(servlet + "ConsultaData", Retorno("<data_hora>$DATA_HORA</data_hora>"));
    servidor.Define(servlet + "ConsultaVersoes", Retorno("<versoes><item sistema=\"CTB\" versao=\"" +
                                                          QByteArray(QUARN_VERSAO) + "\" release=\"0\"/></versoes>"));
    servidor.Define(servlet + "ContribConsulta", Retorno("<data_hora>$DATA_HORA</data_hora><ocs/>"));
    servidor.Define(servlet + "ContribAtualizaDataLeitura", Retorno({}));
    servidor.Define(servlet + "ContribEnvio",
                    Retorno("<protocolo>$PROTOCOLO</protocolo><data_hora>$DATA_HORA</data_hora>"));
    if (!pastaRespostas.isEmpty()) {
        for (const QFileInfo& info : QDir(pastaRespostas).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            TCenario c;
            c.Corpo = f.readAll();
            servidor.Define(servlet + info.fileName(), c);
            servidor.Define(QStringLiteral("/download/") + info.fileName(), c);
        }
    }

    servidor.AoRegistrar([](const TRequisicaoHTTP& r) {
        QByteArray linha = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")).toLatin1() + r.Metodo +
                           ' ' + r.Caminho;
        // keys only: the values may hold a password typed by hand
        QByteArrayList chaves;
        for (const auto& [k, v] : r.Consulta())
            chaves << k.toUtf8();
        for (const TParteHTTP& p : r.Partes)
            chaves << (p.NomeArquivo.isEmpty() ? p.Nome : p.Nome + '=' + p.NomeArquivo).toUtf8();
        if (!chaves.isEmpty())
            linha += " [" + chaves.join(", ") + ']';
        std::printf("%s\n", linha.constData());
        std::fflush(stdout);
    });

    QTextStream out(stdout);
    out << "Servidor de teste em " << servidor.Base() << "\n"
        << "CA de teste: " << servidor.ArquivoCA() << "\n\n"
        << "Em quarn-ctb.ini, ao lado do programa:\n"
        << "[Servlet]\nEndereco=" << servidor.Base() << "/quarn/servlet/\n"
        << "[Download]\nEndereco=" << servidor.Base() << "/download/\n"
        << "[TLS]\nCAExtra=" << servidor.ArquivoCA() << "\n\n"
        << "Ctrl+C encerra.\n";
    out.flush();
    return app.exec();
}
