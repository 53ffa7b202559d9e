#!/usr/bin/env python3
"""Runs tad3_bench and prints each figure as a ratio to its alternative.

Usage: razoes.py BUILD_DIR [ROUNDS]

The machine is noisy, so the figures are paired: each round runs every
benchmark (both sides of each pair close together in time) and gives one
ratio per pair; the table shows the median of the rounds' ratios and
their spread (25th and 75th percentiles).
"""
import json
import os
import platform
import statistics
import subprocess
import sys

PARES = [
    ("Lista_Encher", "Vetor_Encher", "encher com as 100 frases"),
    ("Lista_Localizar", "Vetor_Localizar", "Localizar cada uma das 100"),
    ("Lista_Buscar", "Vetor_Buscar", "Buscar as 100 posicoes"),
    ("Lista_RemoverFrente", "Vetor_RemoverFrente", "copiar a lista cheia e esvaziar com Remover(0)"),
    ("Execucao", "Piso", "execucao completa em processo, contagem 100"),
]


def maquina():
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            for linha in f:
                if linha.startswith("model name"):
                    cpu = linha.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d nucleos, %s" % (cpu, os.cpu_count() or 0, platform.platform())


def rodada(programa):
    """One run of every benchmark: the median of 3 repetitions of each."""
    r = subprocess.run(
        [programa, "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_min_time=0.05", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    return {b["run_name"]: b["real_time"] for b in json.loads(r.stdout)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def main():
    programa = os.path.join(sys.argv[1], "bench", "tad3_bench")
    rodadas = [rodada(programa) for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 9)]
    print("maquina: " + maquina())
    print("%-50s %10s %10s %8s %15s" % ("trabalho", "tad3 (ns)", "outro (ns)", "razao", "quartis"))
    for nosso, outro, nome in PARES:
        razoes = [r[nosso] / r[outro] for r in rodadas]
        q1, _, q3 = statistics.quantiles(razoes, n=4)
        print("%-50s %10.0f %10.0f %8.2f %7.2f-%-7.2f" % (
            nome, statistics.median(r[nosso] for r in rodadas),
            statistics.median(r[outro] for r in rodadas), statistics.median(razoes), q1, q3))


if __name__ == "__main__":
    main()
