#!/usr/bin/env python3
"""System calls of a whole tad3 run, counted with strace.

Usage: chamadas.py PROGRAM

Standard output is buffered and flushed only when the program is about to
wait for the user: a whole run for a count of 100 makes at most as many
write calls to standard output as there are waits, plus a few.
"""
import re
import shutil
import subprocess
import sys
import tempfile

FOLGA = 3  # the last newline after the final wait, and a little room


def main():
    if shutil.which("strace") is None:
        print("strace ausente: nada a testar")
        return 77
    programa = sys.argv[1]
    entrada = b"100\n" + b"c\n" * 300 + b"x"
    with tempfile.NamedTemporaryFile("w+") as rastro, tempfile.TemporaryFile() as saida:
        r = subprocess.run(
            ["strace", "-f", "-e", "trace=write,writev", "-o", rastro.name, programa],
            input=entrada, stdout=saida, stderr=subprocess.PIPE, timeout=300)
        if r.returncode != 0:
            if b"ptrace" in r.stderr or b"Operation not permitted" in r.stderr:
                print("strace nao pode rastrear aqui: nada a testar")
                return 77
            print("FALHOU: status %d: %r" % (r.returncode, r.stderr))
            return 1
        chamadas = re.findall(r"^(?:\d+\s+)?writev?\(1,", rastro.read(), re.M)
        saida.seek(0)
        texto = saida.read().decode("latin-1")
    esperas = 1 + texto.count('Digite "C" para continuar: ') + texto.count("Pressione qualquer tecla")
    print("%d esperas, %d escritas na saida padrao" % (esperas, len(chamadas)))
    ok = esperas > 100 and len(chamadas) <= esperas + FOLGA
    print("%d passed, %d failed" % (ok, not ok))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
