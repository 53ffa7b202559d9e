#!/usr/bin/env python3
"""System calls of a whole tad3 run, counted with strace.

Usage: chamadas.py PROGRAM STRACE

Standard output is buffered and flushed only when the program is about to
wait for the user: a whole run for a count of 100 makes at most as many
write calls to standard output as there are waits, plus a few, whether
standard output is a file or a terminal.
"""
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading

FOLGA = 3  # the last newline after the final wait, and a little room
ENTRADA = b"100\n" + b"c\n" * 300 + b"x"


def rastrear(strace, programa, saida):
    """Runs the program under strace with `saida` as standard output;
    answers the status, the write calls to standard output and stderr."""
    with tempfile.NamedTemporaryFile("w+") as rastro:
        r = subprocess.run(
            [strace, "-f", "-e", "trace=write,writev", "-o", rastro.name, programa],
            input=ENTRADA, stdout=saida, stderr=subprocess.PIPE, timeout=300)
        chamadas = re.findall(r"^(?:\d+\s+)?writev?\(1,", rastro.read(), re.M)
    return r.returncode, len(chamadas), r.stderr


def num_arquivo(strace, programa):
    with tempfile.TemporaryFile() as saida:
        status, chamadas, erro = rastrear(strace, programa, saida)
        saida.seek(0)
        return status, chamadas, erro, saida.read()


def num_terminal(strace, programa):
    mestre, escravo = pty.openpty()
    tela = []

    def ler():  # the screen, read while the program writes
        while True:
            try:
                dados = os.read(mestre, 65536)
            except OSError:
                return
            if not dados:
                return
            tela.append(dados)

    leitor = threading.Thread(target=ler)
    leitor.start()
    try:
        status, chamadas, erro = rastrear(strace, programa, escravo)
    finally:
        os.close(escravo)
        leitor.join(10)
        os.close(mestre)
    return status, chamadas, erro, b"".join(tela)


def main():
    programa, strace = sys.argv[1:3]
    falhas = total = 0
    for nome, rodar in (("arquivo", num_arquivo), ("terminal", num_terminal)):
        status, chamadas, erro, saida = rodar(strace, programa)
        if status != 0 and (b"ptrace" in erro or b"Operation not permitted" in erro):
            print("strace nao pode rastrear aqui: nada a testar")
            return 77
        texto = saida.decode("latin-1")
        esperas = (1 + texto.count('Digite "C" para continuar: ')
                   + texto.count("Pressione qualquer tecla"))
        ok = status == 0 and esperas > 100 and chamadas <= esperas + FOLGA
        print("%s %s: status %d, %d esperas, %d escritas na saida padrao"
              % ("ok" if ok else "FALHOU", nome, status, esperas, chamadas))
        total += 1
        falhas += not ok
    print("%d passed, %d failed" % (total - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
