// The local test server as a program, for trying the client by hand: it
// answers the servlets with success replies (or with the files of a folder),
// the token, health and registration requests of the registration service
// and the CEP 01001-000, and prints every request it gets (the passwords it
// carries masked). It listens on
// 127.0.0.1 only.
//
//   servidor-teste [--porta N] [--pasta-ca PASTA] [--respostas PASTA] [--operacoes ARQUIVO] [--falha FALHA]
//
// The test CA is kept in --pasta-ca (by default quarn-ctb/servidor-teste
// under the user's cache folder), so that the program, told to trust it once,
// trusts the server after every restart; with the same --porta the addresses
// stay the same too.
//
// A file NAME in PASTA answers /quarn/servlet/NAME and /download/NAME.
// ARQUIVO: a client-operations list (the program's OC file); ContribConsulta
// answers an informant with the lines of which it is the client.
// FALHA: every servlet misbehaves: laco, porta, http or vazia (see
// DefineFalhaServlets).

#include "TRespostasPadrao.h"
#include "TServidorTeste.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 porta = 0;
    QString pastaCA = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                          .filePath(QStringLiteral("quarn-ctb/servidor-teste"));
    TOpcoesRespostas opcoes;
    QString falha;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--porta") && i + 1 < args.size())
            porta = quint16(args[++i].toUInt());
        else if (args[i] == QLatin1String("--pasta-ca") && i + 1 < args.size())
            pastaCA = args[++i];
        else if (args[i] == QLatin1String("--respostas") && i + 1 < args.size())
            opcoes.PastaRespostas = args[++i];
        else if (args[i] == QLatin1String("--operacoes") && i + 1 < args.size())
            opcoes.ArquivoOperacoes = args[++i];
        else if (args[i] == QLatin1String("--falha") && i + 1 < args.size())
            falha = args[++i];
        else {
            std::fprintf(stderr, "uso: servidor-teste [--porta N] [--pasta-ca PASTA] [--respostas PASTA] "
                                 "[--operacoes ARQUIVO] [--falha laco|porta|http|vazia]\n");
            return 2;
        }
    }

    TServidorTeste servidor({QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}, porta, pastaCA);
    if (!servidor.Ativo()) {
        std::fprintf(stderr, "não foi possível escutar em 127.0.0.1 com a CA de teste de %s\n", qPrintable(pastaCA));
        return 1;
    }
    if (!DefineRespostasPadrao(servidor, opcoes)) {
        std::fprintf(stderr, "não foi possível ler as respostas ou as operações\n");
        return 1;
    }
    // a second server with a CA of its own, which the program is not told of
    std::unique_ptr<TServidorTeste> naoConfiavel;
    if (!falha.isEmpty()) {
        naoConfiavel = std::make_unique<TServidorTeste>();
        if (!DefineFalhaServlets(servidor, falha, *naoConfiavel)) {
            std::fprintf(stderr, "falha desconhecida: %s\n", qPrintable(falha));
            return 2;
        }
    }

    servidor.AoRegistrar([](const TRequisicaoHTTP& r) {
        const QByteArray linha = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")).toLatin1() + r.Resumo();
        std::printf("%s\n", linha.constData());
        std::fflush(stdout);
    });

    QTextStream out(stdout);
    out << "Servidor de teste em " << servidor.Base() << "\n"
        << "CA de teste: " << servidor.ArquivoCA() << " (a mesma a cada início)\n\n"
        << "Em quarn-ctb.ini, ao lado do programa:\n"
        << "[Servlet]\nEndereco=" << servidor.Base() << "/quarn/servlet/\n"
        << "[Download]\nEndereco=" << servidor.Base() << "/download/\n"
        << "[Identidade]\nEndereco=" << servidor.Base() << "\n"
        << "[Recadastro]\nEndereco=" << servidor.Base() << "\n"
        << "[Cep]\nEndereco=" << servidor.Base() << "/ws/\n"
        << "[TLS]\nCAExtra=" << servidor.ArquivoCA() << "\n\n"
        << "CEP conhecido: 01001-000\n\n"
        << "Ctrl+C encerra.\n";
    out.flush();
    return app.exec();
}
