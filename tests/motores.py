#!/usr/bin/env python3
"""Correct lists written in other styles, each built with the checker's
driver (conferir/caixa/motor.cpp) and judged against this program's list
as the checker judges a student's (conferir/juiz/lista.py), without the
sandbox: every case must pass. Since this program's list is the
reference, a fault in it shows here as a difference with lists that are
right.

Usage: motores.py REFERENCE_DRIVER NAME=DRIVER...
"""
import os
import secrets
import subprocess
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "conferir", "juiz"))
import lista  # noqa: E402
import roteiro  # noqa: E402


def rodar(motor, casos, primeiro=0):
    return subprocess.run([motor], input=roteiro.roteiro(casos, primeiro), capture_output=True,
                          timeout=120)


def julgar(motor, casos, nossos):
    """The failed cases (notes aside), each with what the checker would
    say of it."""
    def rodar_de(primeiro):
        r = rodar(motor, casos, primeiro)
        return r.stdout, r

    def queda(execucao):
        r = execucao[1]
        return ["parou com status %d: %s" % (r.returncode, r.stderr.decode(errors="replace")[-300:])]

    vereditos = lista.julgar_tudo(casos, nossos, rodar_de, queda)
    return [(v.caso.nome, v.linhas) for v in vereditos if not v.passou and v.caso.tipo == "caso"]


def main():
    semente = secrets.randbits(48)
    casos = roteiro.casos(semente)
    referencia = rodar(sys.argv[1], casos)
    if referencia.returncode != 0:
        print("o motor de referência falhou: %r" % referencia.stderr[-300:])
        return 1
    nossos = lista.ler_nossos(casos, referencia.stdout)
    problemas = 0
    for argumento in sys.argv[2:]:
        nome, motor = argumento.split("=", 1)
        falhas = julgar(motor, casos, nossos)
        print("%s %s" % ("FALHOU" if falhas else "ok", nome))
        for caso, linhas in falhas:
            print("    %s:" % caso)
            for linha in linhas:
                print("        " + linha)
        problemas += bool(falhas)
    if problemas:
        print("(casos sorteados com --semente %d)" % semente)
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
