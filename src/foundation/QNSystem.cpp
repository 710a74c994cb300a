/*
 * Pumps interface events for a set time, and checks the host's interfaces for one that is up,
 * running and not loopback, with an IPv4 or IPv6 address.
 */
#include "QNSystem.h"

#include "QNInteracao.h"

#include <QElapsedTimer>
#include <QThread>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

void Aguarda(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        Interacao().ProcessaMensagens();
        const qint64 falta = ms - relogio.elapsed();
        if (falta <= 0)
            break;
        // Sleeps at most 10 ms between event passes, so for ms = 25 the loop sleeps about 10, 10,
        // then 5; an ms of zero or less still runs one pass.
        QThread::msleep(ulong(std::min<qint64>(falta, 10)));
    }
}

bool InternetConectada()
{
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return false;
    bool conectada = false;
    for (ifaddrs* a = lista; a && !conectada; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        const int familia = a->ifa_addr->sa_family;
        conectada = familia == AF_INET || familia == AF_INET6;
    }
    freeifaddrs(lista);
    return conectada;
}
