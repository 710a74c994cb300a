#!/usr/bin/env python3
"""Generates the column lists of every table (src/database/TClaStru{G,A,M}.cpp)
from the schema document.

Usage: python3 tools/gera_estruturas.py <schema document> [output folder]

The output folder defaults to src/database of this repository. The generated
files are committed; the build never runs this script. Re-running it on the
same document must leave the files unchanged.

The document gives, for each of the three families of tables (general,
ad-valorem annex, monophasic annex), one section headed
"# ...: Schema of the <family> tables". Each table is written as

    **`NAME`** (N columns). Description.
    Columns: COL1 C14, COL2 N16.3, COL3 D, ...

where "key" stands for the five columns of the annex key, listed in the
ad-valorem annex section. Every count the document states (columns of a table,
structures and columns of a family) is checked against what was read; any
difference stops the script without writing.
"""

import os
import re
import sys

FAMILIAS = [
    # (letter, heading words, description for the file header)
    ("G", "general", "general tables"),
    ("A", "ad-valorem annex", "ad-valorem annex tables"),
    ("M", "monophasic annex", "monophasic annex tables"),
]

RE_SECAO = re.compile(r"^# .*: Schema of the (.+) tables\s*$")
RE_TITULO = re.compile(r"^# ")
RE_TABELA = re.compile(r"^\*\*`(\w+)`\*\* \((\d+) columns\)\.")
RE_TOTAL = re.compile(r"(\d+) structures with (\d+) columns")
RE_KEY_LINHA = re.compile(r"^\| (\w+) \| (C\d+|N\d+\.\d+|D) \|")
RE_KEY_TEXTO = re.compile(r"written key below: ([^(]+)\(")
RE_TIPO = re.compile(r"^(?:C(\d+)|N(\d+)\.(\d+)|D)$")


class ErroDocumento(Exception):
    pass


def le_tipo(texto, onde):
    m = RE_TIPO.match(texto)
    if not m:
        raise ErroDocumento(f"{onde}: kind not understood: {texto!r}")
    if texto == "D":
        return ("D", 8, 0)
    if m.group(1) is not None:
        return ("C", int(m.group(1)), 0)
    return ("N", int(m.group(2)), int(m.group(3)))


def le_campos(texto, onde):
    campos = []
    for item in texto.split(", "):
        partes = item.split(" ")
        if len(partes) != 2:
            raise ErroDocumento(f"{onde}: column not understood: {item!r}")
        nome, tipo = partes
        if not re.match(r"^[A-Z][A-Z0-9]*$", nome):
            raise ErroDocumento(f"{onde}: column name not understood: {nome!r}")
        campos.append((nome,) + le_tipo(tipo, onde))
    return campos


def secoes(linhas):
    """Splits the document into {family words: [lines]}."""
    res = {}
    atual = None
    for linha in linhas:
        m = RE_SECAO.match(linha)
        if m:
            atual = m.group(1)
            res[atual] = []
            continue
        if RE_TITULO.match(linha):
            atual = None
            continue
        if atual is not None:
            res[atual].append(linha)
    return res


def le_chave(linhas):
    chave = []
    for linha in linhas:
        m = RE_KEY_LINHA.match(linha)
        if m:
            chave.append((m.group(1),) + le_tipo(m.group(2), "annex key"))
    if len(chave) != 5:
        raise ErroDocumento(f"annex key: {len(chave)} columns found, 5 expected")
    return chave


def confere_chave_texto(linhas, chave, familia):
    for linha in linhas:
        m = RE_KEY_TEXTO.search(linha)
        if m:
            lida = le_campos(m.group(1).strip(), f"{familia}: annex key")
            if lida != chave:
                raise ErroDocumento(f"{familia}: annex key differs from the ad-valorem one")


def le_familia(linhas, palavras, chave):
    tabelas = []
    total = None
    pendente = None
    for i, linha in enumerate(linhas):
        if total is None:
            m = RE_TOTAL.search(linha)
            if m:
                total = (int(m.group(1)), int(m.group(2)))
        m = RE_TABELA.match(linha)
        if m:
            if pendente:
                raise ErroDocumento(f"{pendente[0]}: no column line")
            pendente = (m.group(1), int(m.group(2)))
            continue
        if pendente and linha.startswith("Columns: "):
            nome, qtd = pendente
            texto = linha[len("Columns: "):].rstrip()
            if not texto.endswith("."):
                raise ErroDocumento(f"{nome}: column line does not end with '.'")
            texto = texto[:-1]
            campos = []
            for item in texto.split(", "):
                if item == "key":
                    if chave is None:
                        raise ErroDocumento(f"{nome}: 'key' used before the annex key is known")
                    campos.extend(chave)
                else:
                    campos.extend(le_campos(item, nome))
            if len(campos) != qtd:
                raise ErroDocumento(f"{nome}: {len(campos)} columns read, {qtd} stated")
            nomes = [c[0] for c in campos]
            if len(set(nomes)) != len(nomes):
                raise ErroDocumento(f"{nome}: repeated column name")
            tabelas.append((nome, campos))
            pendente = None
    if pendente:
        raise ErroDocumento(f"{pendente[0]}: no column line")
    if total is None:
        raise ErroDocumento(f"{palavras}: no stated total of structures and columns")
    lidos = (len(tabelas), sum(len(c) for _, c in tabelas))
    if lidos != total:
        raise ErroDocumento(f"{palavras}: read {lidos[0]} structures with {lidos[1]} columns, "
                            f"stated {total[0]} with {total[1]}")
    return tabelas


def gera(letra, descricao, tabelas):
    out = []
    out.append(f"// Column lists of the {descricao}, each in column order.")
    out.append("// Generated by tools/gera_estruturas.py from the schema document: do not edit by")
    out.append("// hand, change the document and run the script again.")
    out.append("")
    out.append('#include "TClaStruDados.h"')
    out.append("")
    out.append("namespace {")
    out.append("")
    for nome, campos in tabelas:
        out.append(f"constexpr TCampoFixo {nome}[] = {{")
        for c in campos:
            out.append(f'    {{"{c[0]}", \'{c[1]}\', {c[2]}, {c[3]}}},')
        out.append("};")
        out.append("")
    out.append(f"constexpr TTabelaFixa Tabelas[] = {{")
    for nome, _ in tabelas:
        out.append(f'    {{"{nome}", {nome}, std::size({nome})}},')
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append(f"std::span<const TTabelaFixa> FamiliaStru{letra}()")
    out.append("{")
    out.append("    return Tabelas;")
    out.append("}")
    out.append("")
    return "\n".join(out)


def main(argv):
    if len(argv) < 2 or len(argv) > 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    destino = argv[2] if len(argv) == 3 else os.path.join(raiz, "src", "database")
    with open(argv[1], encoding="utf-8") as f:
        linhas = f.read().splitlines()
    try:
        sec = secoes(linhas)
        for _, palavras, _ in FAMILIAS:
            if palavras not in sec:
                raise ErroDocumento(f"no section for the {palavras} tables")
        chave = le_chave(sec["ad-valorem annex"])
        confere_chave_texto(sec["monophasic annex"], chave, "monophasic annex")
        familias = []
        vistos = set()
        for letra, palavras, descricao in FAMILIAS:
            tabelas = le_familia(sec[palavras], palavras, chave if letra != "G" else None)
            for nome, _ in tabelas:
                if nome in vistos:
                    raise ErroDocumento(f"{nome}: table listed twice")
                vistos.add(nome)
            familias.append((letra, descricao, tabelas))
    except ErroDocumento as e:
        print(f"gera_estruturas: {e}", file=sys.stderr)
        return 1
    for letra, descricao, tabelas in familias:
        caminho = os.path.join(destino, f"TClaStru{letra}.cpp")
        with open(caminho, "w", encoding="utf-8", newline="\n") as f:
            f.write(gera(letra, descricao, tabelas))
        print(f"{caminho}: {len(tabelas)} tables, {sum(len(c) for _, c in tabelas)} columns")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
