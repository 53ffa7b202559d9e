#!/usr/bin/env python3
"""Whole-process cost of tad3 against the floor, paired run by run.

Usage: processo.py TAD3 PISO [PAIRS]

For a count of 1 and of 100 it runs tad3 (answers from a file, output to
a file) and then the floor program PISO, a C program that reads the
transcript tad3 has just written and writes it again with one write per
wait; then again, A B A B ... Each pair gives a ratio of wall times
(spawn to exit); the table shows the median ratio and its spread (the
25th and 75th percentiles), since this machine is noisy.
"""
import os
import statistics
import sys
import tempfile
import time


def cronometrar(programa, entrada, saida):
    """Wall time of one run, from spawn to exit, in seconds."""
    with open(entrada, "rb") as e, open(saida, "wb") as s:
        inicio = time.perf_counter()
        pid = os.posix_spawn(programa, [programa], os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, e.fileno(), 0),
                                           (os.POSIX_SPAWN_DUP2, s.fileno(), 1)])
        _, status = os.waitpid(pid, 0)
        fim = time.perf_counter()
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s terminou com %d" % (programa, os.waitstatus_to_exitcode(status)))
    return fim - inicio


def medir(tad3, piso, contagem, pares, pasta):
    respostas = os.path.join(pasta, "respostas")
    transcricao = os.path.join(pasta, "transcricao")
    copia = os.path.join(pasta, "copia")
    with open(respostas, "wb") as f:
        f.write(b"%d\n" % contagem + b"c\n" * 300 + b"x")
    razoes, tempos_a, tempos_b = [], [], []
    for _ in range(pares):
        a = cronometrar(tad3, respostas, transcricao)
        b = cronometrar(piso, transcricao, copia)
        razoes.append(a / b)
        tempos_a.append(a)
        tempos_b.append(b)
    with open(transcricao, "rb") as t, open(copia, "rb") as c:
        if t.read() != c.read():
            raise SystemExit("o piso nao escreveu a mesma transcricao")
    quartis = statistics.quantiles(razoes, n=4)
    return statistics.median(tempos_a), statistics.median(tempos_b), statistics.median(razoes), quartis


def main():
    tad3, piso = sys.argv[1], sys.argv[2]
    pares = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    print("%-40s %10s %10s %8s %15s" % ("processo inteiro", "tad3 (us)", "piso (us)", "razao", "quartis"))
    with tempfile.TemporaryDirectory() as pasta:
        for contagem in (1, 100):
            a, b, razao, (q1, _, q3) = medir(tad3, piso, contagem, pares, pasta)
            print("%-40s %10.0f %10.0f %8.2f %7.2f-%-7.2f"
                  % ("contagem %d, saida num arquivo" % contagem, a * 1e6, b * 1e6, razao, q1, q3))


if __name__ == "__main__":
    main()
