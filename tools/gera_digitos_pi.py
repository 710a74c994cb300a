#!/usr/bin/env python3
"""Prints the initial values of the block cipher's P-array and S-boxes: the
first 1042 32-bit words of the hexadecimal fraction of pi, as C++ array rows.

Usage: python3 tools/gera_digitos_pi.py > table.txt

pi is computed with Machin's formula in integer arithmetic; the words are
checked against the four values every published table starts and ends with.
"""

PALAVRAS = 18 + 4 * 256
BITS = PALAVRAS * 32 + 64  # guard bits


def arctan_inv(x, escala):
    """arctan(1/x) * 2^escala, by its series."""
    um = 1 << escala
    termo = um // x
    soma = termo
    x2 = x * x
    n = 1
    while termo:
        termo //= x2
        n += 2
        soma += -(termo // n) if (n // 2) % 2 else termo // n
    return soma


def palavras():
    pi = 16 * arctan_inv(5, BITS) - 4 * arctan_inv(239, BITS)
    fracao = pi - (3 << BITS)
    fracao >>= BITS - PALAVRAS * 32
    return [(fracao >> (32 * (PALAVRAS - 1 - i))) & 0xFFFFFFFF for i in range(PALAVRAS)]


def main():
    w = palavras()
    assert w[0] == 0x243F6A88 and w[17] == 0x8979FB1B
    assert w[18] == 0xD1310BA6 and w[-1] == 0x3AC372E6
    for i in range(0, PALAVRAS, 6):
        print("    " + " ".join("0x%08X," % v for v in w[i:i + 6]))


if __name__ == "__main__":
    main()
