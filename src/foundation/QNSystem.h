#pragma once
// Environment tests: waiting while the interface stays alive, and whether a
// network connection exists.

// Keeps the interface processing its events until ms milliseconds have passed.
void Aguarda(int ms);

// True when a network interface other than loopback is up with an address.
bool InternetConectada();
