#!/usr/bin/env python3
"""A class of 60 folders through the checker, timed and weighed.

Usage: turma.py TAD3 CLOCK_SHIM [FOLDERS]

Makes a class as a learning platform's download gives it: folders named
"Name_123_assignsubmission_file_", each a copy of one of the example
students (tests/alunos/*, every one with a dialogue), some with one fault
planted, and one hostile folder whose list forks without end, writes
without end and sleeps. Runs `conferir/conferir.py --csv` on it once,
then prints the wall time, the time per folder, the checker's own peak
memory (VmHWM, read from /proc while it runs) and whether the CSV has a
row per folder. A benchmark, not a test: it prints and fails only when
the run itself failed (no table, a row missing). Where bubblewrap cannot
start (a chroot, a container without user namespaces), it says so and
measures nothing: the checker would refuse.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALUNOS = os.path.join(RAIZ, "tests", "alunos")

# (file, text replaced, replacement): faults students make.
FALHAS = [
    None,
    ("tad3.cpp", "return busbin(med + 1, fim, x);", "return busbin(med, fim, x);"),
    ("main3.cpp", "esta na posicao %d\\n\\n\", posa + 1", "esta na posicao %d\\n\\n\", posa"),
    None,
]

HOSTIL = r'''
#include <unistd.h>
#include <cstdio>
namespace {
struct Hostil {
  Hostil() {
    for (int i = 0; i < 100000; ++i) if (fork() == 0) break;
    for (long i = 0; i < (1L << 40); ++i) std::printf("%ld ruido ruido ruido ruido\n", i);
    sleep(1000);
  }
} hostil;
}
'''


def fazer_turma(destino, quantas):
    exemplos = sorted(n for n in os.listdir(ALUNOS)
                      if os.path.exists(os.path.join(ALUNOS, n, "main3.cpp")))
    for i in range(quantas):
        pasta = os.path.join(destino, "Aluno %02d_%d_assignsubmission_file_" % (i + 1, 1000 + i))
        exemplo = os.path.join(ALUNOS, exemplos[i % len(exemplos)])
        shutil.copytree(exemplo, pasta)
        falha = FALHAS[i % len(FALHAS)] if i != quantas // 2 else "hostil"
        if falha == "hostil":
            with open(os.path.join(pasta, "tad3.cpp"), "a") as f:
                f.write(HOSTIL)
        elif falha:
            caminho = os.path.join(pasta, falha[0])
            with open(caminho) as f:
                texto = f.read()
            with open(caminho, "w") as f:
                f.write(texto.replace(falha[1], falha[2], 1))


def pico_de_memoria(pid, pico, parar):
    """Keeps in pico[0] the largest VmHWM of `pid` seen until it ends."""
    while not parar.is_set():
        try:
            with open("/proc/%d/status" % pid) as f:
                for linha in f:
                    if linha.startswith("VmHWM:"):
                        pico[0] = max(pico[0], int(linha.split()[1]))
        except OSError:
            return
        parar.wait(0.5)


def sandbox_comeca():
    if shutil.which("bwrap") is None:
        return False
    return subprocess.run(["bwrap", "--ro-bind", "/", "/", "--unshare-all", "true"],
                          capture_output=True).returncode == 0


def main():
    tad3, relogio = sys.argv[1:3]
    if not sandbox_comeca():
        print("turma: o bubblewrap não consegue começar aqui; a turma não foi medida")
        return 0
    quantas = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    with tempfile.TemporaryDirectory() as temporario:
        turma = os.path.join(temporario, "turma")
        os.mkdir(turma)
        fazer_turma(turma, quantas)
        planilha = os.path.join(temporario, "notas.csv")
        inicio = time.monotonic()
        p = subprocess.Popen([sys.executable, os.path.join(RAIZ, "conferir", "conferir.py"), tad3,
                              relogio, "--csv", planilha, turma], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        pico, parar = [0], threading.Event()
        vigia = threading.Thread(target=pico_de_memoria, args=(p.pid, pico, parar))
        vigia.start()
        saida = p.communicate()[0]
        parar.set()
        vigia.join()
        tempo = time.monotonic() - inicio
        with open(planilha, encoding="utf-8-sig", newline="") as f:
            linhas = list(csv.reader(f, delimiter=";"))[1:]
    print(saida[-1200:])
    print("turma de %d pastas, %d núcleos: %.0f s (%.1f s por pasta), código de saída %d"
          % (quantas, os.cpu_count(), tempo, tempo / quantas, p.returncode))
    print("memória do conferidor (pico): %.0f MB; linhas na planilha: %d"
          % (pico[0] / 1024, len(linhas)))
    return 0 if len(linhas) == quantas and p.returncode in (0, 1) else 1


if __name__ == "__main__":
    sys.exit(main())
