#!/usr/bin/env python3
"""Writes the CFOP table and its description document from one list.

Usage: python3 tools/cfop/gera_cfop.py [source list] [resources folder]

Defaults: tools/cfop/cfop.txt and resources/ of this repository. Writes
  <resources>/Tabelas/TABCFOP.TXT  code|description, one code a line
  <resources>/Doc/tabcfop.RTF      families and groups in bold headings,
                                   each code in bold with its description
both in Windows-1252 with CR LF line ends. The written files are committed;
the build only copies them. Running the script again on the same list leaves
them unchanged.

Source lines (UTF-8; "#" lines and blank lines are skipped):
  =NNNN|title   a family of codes (document only)
  +NNNN|title   a group of codes (document only)
  NNNN|text     a code and its description
A code is four digits; a description holds no "|" (the field separator) and
no "%" (the table reader decodes %XX escapes). Codes must be unique.
"""

import os
import re
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def le_lista(caminho):
    itens = []  # (kind, code, text): kind "=", "+" or ""
    vistos = set()
    with open(caminho, encoding="utf-8") as f:
        for n, linha in enumerate(f, 1):
            linha = linha.rstrip("\r\n")
            if not linha.strip() or linha.startswith("#"):
                continue
            m = re.fullmatch(r"([=+]?)(\d{4})\|(.+)", linha)
            if not m:
                sys.exit(f"{caminho}:{n}: linha fora do formato: {linha!r}")
            tipo, codigo, texto = m.groups()
            texto = texto.strip()
            if "|" in texto or "%" in texto:
                sys.exit(f"{caminho}:{n}: descrição com '|' ou '%': {texto!r}")
            try:
                texto.encode("cp1252")
            except UnicodeEncodeError:
                sys.exit(f"{caminho}:{n}: caractere fora do Windows-1252: {texto!r}")
            if codigo in vistos:
                sys.exit(f"{caminho}:{n}: código repetido: {codigo}")
            vistos.add(codigo)
            itens.append((tipo, codigo, texto))
    return itens


def tabela(itens):
    linhas = ["; CFOP - Código Fiscal de Operações e Prestações"]
    linhas += [f"{c}|{t}" for tipo, c, t in itens if not tipo]
    return "\r\n".join(linhas) + "\r\n"


def rtf_texto(texto):
    saida = []
    for ch in texto:
        if ch in "\\{}":
            saida.append("\\" + ch)
        elif ord(ch) < 128:
            saida.append(ch)
        else:
            saida.append("\\'%02x" % ch.encode("cp1252")[0])
    return "".join(saida)


def documento(itens):
    pontuado = lambda c: c[0] + "." + c[1:]
    linhas = [
        r"{\rtf1\ansi\ansicpg1252\deff0\deflang1046{\fonttbl{\f0\fswiss\fcharset0 Arial;}}",
        r"\viewkind4\uc1\pard\qc\b\f0\fs24 "
        + rtf_texto("CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - CFOP")
        + r"\b0\fs20\par",
        r"\pard\par",
    ]
    for tipo, c, t in itens:
        if tipo == "=":
            linhas.append(r"\par")
            linhas.append(r"{\b\fs22 " + pontuado(c) + " - " + rtf_texto(t) + r"}\par")
        elif tipo == "+":
            linhas.append(r"\par")
            linhas.append(r"{\b " + pontuado(c) + " - " + rtf_texto(t) + r"}\par")
        else:
            linhas.append(r"{\b " + c + "} - " + rtf_texto(t) + r"\par")
    linhas.append("}")
    return "\r\n".join(linhas) + "\r\n"


def grava(caminho, texto):
    os.makedirs(os.path.dirname(caminho), exist_ok=True)
    with open(caminho, "wb") as f:
        f.write(texto.encode("cp1252"))


def main():
    fonte = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RAIZ, "tools", "cfop", "cfop.txt")
    destino = sys.argv[2] if len(sys.argv) > 2 else os.path.join(RAIZ, "resources")
    itens = le_lista(fonte)
    grava(os.path.join(destino, "Tabelas", "TABCFOP.TXT"), tabela(itens))
    grava(os.path.join(destino, "Doc", "tabcfop.RTF"), documento(itens))
    print(f"{sum(1 for i in itens if not i[0])} códigos")


if __name__ == "__main__":
    main()
