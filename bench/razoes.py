#!/usr/bin/env python3
"""Runs tad3_bench and prints each figure as a ratio to its alternative.

Usage: razoes.py BUILD_DIR
"""
import json
import os
import platform
import subprocess
import sys

PARES = [
    ("Lista_Encher", "Vetor_Encher", "encher com as 100 frases"),
    ("Lista_Localizar", "Vetor_Localizar", "Localizar cada uma das 100"),
    ("Lista_Buscar", "Vetor_Buscar", "Buscar as 100 posicoes"),
    ("Lista_RemoverFrente", "Vetor_RemoverFrente", "copiar a lista cheia e esvaziar com Remover(0)"),
    ("Execucao", "Piso", "execucao completa, contagem 100, contra o piso"),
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


def main():
    programa = os.path.join(sys.argv[1], "bench", "tad3_bench")
    r = subprocess.run(
        [programa, "--benchmark_format=json", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    dados = json.loads(r.stdout)
    medianas = {
        b["run_name"]: b["real_time"] for b in dados["benchmarks"] if b.get("aggregate_name") == "median"
    }
    print("maquina: " + maquina())
    print("%-50s %12s %12s %8s" % ("trabalho", "tad3 (ns)", "outro (ns)", "razao"))
    for nosso, outro, nome in PARES:
        a, b = medianas[nosso], medianas[outro]
        print("%-50s %12.0f %12.0f %8.2f" % (nome, a, b, a / b))


if __name__ == "__main__":
    main()
