#include "QNSinais.h"

#include "TFBMotor.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int Sinais[] = {SIGINT, SIGTERM};

// Write end (for the handler and the engine's thread) and read end.
std::atomic<int> escrita{-1};
int leitura = -1;
struct sigaction anteriores[2];

void Avisa()
{
    const int fd = escrita.load();
    if (fd >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    }
}

void Tratador(int)
{
    const int salvo = errno;
    Avisa();
    errno = salvo;
}

// Asked by the engine before it shuts down; a nonzero answer stops it.
int ConfirmaEncerramentoFB(const int motivo, const int, void*)
{
    if (motivo != fb_shutrsn_signal)
        return 0;
    Avisa();
    return 1;
}

void RegistraNoMotor()
{
    static bool registrado = false;
    if (registrado)
        return;
    try {
        TFBMotor::Inicia();  // the engine's settings come before any client call
    } catch (...) {
        return;  // the first database action tells why
    }
    ISC_STATUS status[20] = {};
    registrado = fb_shutdown_callback(status, ConfirmaEncerramentoFB, fb_shut_confirmation, nullptr) == 0;
}

} // namespace

TSinaisEncerramento::TSinaisEncerramento(QObject* owner) : QObject(owner)
{
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, par) != 0)
        return;
    leitura = par[1];
    escrita.store(par[0]);
    FNotificador = new QSocketNotifier(leitura, QSocketNotifier::Read, this);
    connect(FNotificador, &QSocketNotifier::activated, this, &TSinaisEncerramento::Le);

    struct sigaction acao {};
    acao.sa_handler = Tratador;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(Sinais[i], &acao, &anteriores[i]);
    RegistraNoMotor();
}

TSinaisEncerramento::~TSinaisEncerramento()
{
    if (!FNotificador)
        return;
    // Given back only where ours still stands (the engine chains it otherwise).
    for (int i = 0; i < 2; ++i) {
        struct sigaction atual {};
        if (::sigaction(Sinais[i], nullptr, &atual) == 0 && atual.sa_handler == Tratador)
            ::sigaction(Sinais[i], &anteriores[i], nullptr);
    }
    const int fd = escrita.exchange(-1);
    ::close(fd);
    delete FNotificador;
    ::close(leitura);
    leitura = -1;
}

void TSinaisEncerramento::Le()
{
    char buffer[16];
    bool recebido = false;
    while (::read(leitura, buffer, sizeof(buffer)) > 0)
        recebido = true;
    if (recebido)
        emit Encerrar();
}
