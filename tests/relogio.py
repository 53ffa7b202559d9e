#!/usr/bin/env python3
"""How the built tad3 wires its draws to the clock, with the clock fixed.

Usage: relogio.py PROGRAM SHIM

SHIM is a shared library that replaces time() with the second given in
RELOGIO_FIXO; it is preloaded into the program. The same second must give
the same transcript; two different seconds, different transcripts at a
count of 100; and over a handful of seconds at a count of 2 the first draw
must land on both positions (a program that never seeds its generator, or
whose draw never reaches the last position, fails here).
"""
import os
import subprocess
import sys

RESPOSTAS = b"c\n" * 300 + b"x"


def rodar(programa, shim, segundo, contagem):
    ambiente = dict(os.environ, LD_PRELOAD=shim, RELOGIO_FIXO=str(segundo))
    # A sanitized build wants its own runtime first; the shim does not mind.
    ambiente["ASAN_OPTIONS"] = ambiente.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    r = subprocess.run([programa], input=b"%d\n" % contagem + RESPOSTAS,
                       capture_output=True, timeout=120, env=ambiente)
    if r.returncode != 0:
        raise RuntimeError("segundo %d, contagem %d: status %d %r"
                           % (segundo, contagem, r.returncode, r.stderr[-300:]))
    return r.stdout


def casos(programa, shim):
    yield "mesmo_segundo_mesma_transcricao", (
        rodar(programa, shim, 1000, 100) == rodar(programa, shim, 1000, 100))
    yield "segundos_diferentes_transcricoes_diferentes", (
        rodar(programa, shim, 1000, 100) != rodar(programa, shim, 1001, 100))
    acerto = b"Com chance de 50.000000% o programa acertou que a posicao da string inicial e' 2\n"
    erro = b"Foi removida a string rpMKm jj WCEs\n"
    vistos = set()
    for segundo in range(1, 21):
        saida = rodar(programa, shim, segundo, 2)
        vistos.add("acerto" if acerto in saida else "erro" if erro in saida else "nenhum")
    yield "contagem_dois_sorteia_as_duas_posicoes", vistos == {"acerto", "erro"}


def main():
    programa, shim = sys.argv[1], sys.argv[2]
    falhas = total = 0
    for nome, ok in casos(programa, shim):
        total += 1
        falhas += not ok
        print("%s %s" % ("ok" if ok else "FALHOU", nome))
    print("%d passed, %d failed" % (total - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
