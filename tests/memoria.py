#!/usr/bin/env python3
"""Whole runs of tad3 under valgrind's memcheck.

Usage: memoria.py PROGRAM VALGRIND

For a count of 1 and of 100, with piped answers: no memcheck error,
every heap block freed at the normal end, and the same number of heap
blocks allocated for both counts (the program allocates a fixed set of
objects at start, whatever the count).
"""
import re
import subprocess
import sys
import tempfile


def rodar(valgrind, programa, entrada):
    with tempfile.NamedTemporaryFile("w+") as relato:
        r = subprocess.run(
            [valgrind, "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=all",
             "--errors-for-leak-kinds=all", "--log-file=" + relato.name, programa],
            input=entrada, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
        texto = relato.read()
    return r.returncode, texto


def main():
    programa, valgrind = sys.argv[1:3]
    problemas = []
    blocos = {}
    for contagem in (1, 100):
        entrada = b"%d\n" % contagem + b"c\n" * 300 + b"x"
        status, texto = rodar(valgrind, programa, entrada)
        uso = re.search(r"total heap usage: ([\d,]+) allocs, ([\d,]+) frees", texto)
        if status != 0:
            problemas.append("contagem %d: status %d\n%s" % (contagem, status, texto))
        if "All heap blocks were freed" not in texto:
            problemas.append("contagem %d: memoria nao liberada\n%s" % (contagem, texto))
        if uso is None:
            problemas.append("contagem %d: sem resumo do heap\n%s" % (contagem, texto))
            continue
        blocos[contagem] = int(uso.group(1).replace(",", ""))
        print("contagem %d: %d blocos alocados" % (contagem, blocos[contagem]))
    if len(blocos) == 2 and blocos[1] != blocos[100]:
        problemas.append("blocos alocados: %d para 1, %d para 100" % (blocos[1], blocos[100]))
    for p in problemas:
        print("FALHOU: " + p)
    print("%d passed, %d failed" % (0 if problemas else 1, 1 if problemas else 0))
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
