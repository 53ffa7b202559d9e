#!/usr/bin/env python3
"""The built tad3 with stand-ins for C library functions preloaded.

Usage: precarregados.py PROGRAM CLOCK_SHIM POLL_SHIM

CLOCK_SHIM replaces time() with the second given in RELOGIO_FIXO, which
replays how main wires the draws to the clock: the same second must give
the same transcript; two different seconds, different transcripts at a
count of 100; and over a handful of seconds at a count of 2 the first draw
must land on both positions (a program that never seeds its generator, or
whose draw never reaches the last position, fails here).

POLL_SHIM (espera_forjada, asked for "pronta") makes the final wait's
first pselect say that the terminal has input when it has none, as when
another reader took the bytes first: on a non-blocking terminal the read
then finds nothing, and the program must go on waiting for a key; on a
blocking one the read waits for a key, and a TERM meanwhile must end the
program at once, by that signal.
"""
import os
import pty
import select
import subprocess
import sys
import time

RESPOSTAS = b"c\n" * 300 + b"x"


def rodar(programa, precarregar, segundo, contagem):
    ambiente = dict(os.environ, LD_PRELOAD=" ".join(precarregar), RELOGIO_FIXO=str(segundo))
    # A sanitized build wants its own runtime first; the shims do not mind.
    ambiente["ASAN_OPTIONS"] = ambiente.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    r = subprocess.run([programa], input=b"%d\n" % contagem + RESPOSTAS,
                       capture_output=True, timeout=120, env=ambiente)
    if r.returncode != 0:
        raise RuntimeError("segundo %d, contagem %d: status %d %r"
                           % (segundo, contagem, r.returncode, r.stderr[-300:]))
    return r.stdout


def leitura_vazia_na_espera(programa, prontidao, sem_bloqueio=True):
    """The final wait on a terminal of no session of the program's (so no
    job control), its first pselect fooled. Non-blocking: it must not end
    until a key really comes. Blocking: a TERM must end it by TERM, though
    its read is waiting for a key."""
    mestre, escravo = pty.openpty()
    os.set_blocking(escravo, not sem_bloqueio)
    ambiente = dict(os.environ, LD_PRELOAD=prontidao, ESPERA_FORJADA="pronta")
    ambiente["ASAN_OPTIONS"] = ambiente.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    os.write(mestre, b"1\nc\nc\n")
    p = subprocess.Popen([programa], stdin=escravo, stdout=subprocess.PIPE, env=ambiente,
                         start_new_session=True)
    try:
        saida = b""
        fim = time.monotonic() + 30
        while not saida.endswith(b". . . ") and time.monotonic() < fim:
            if select.select([p.stdout], [], [], 1)[0]:
                saida += os.read(p.stdout.fileno(), 65536)
        if not sem_bloqueio:
            p.terminate()
            return p.wait(10) == -15
        time.sleep(0.5)
        esperou = p.poll() is None
        os.write(mestre, b"x")
        return esperou and p.wait(10) == 0
    except subprocess.TimeoutExpired:
        return False
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        os.close(mestre)
        os.close(escravo)


def casos(programa, relogio, prontidao):
    def com_relogio(segundo, contagem):
        return rodar(programa, [relogio], segundo, contagem)

    cem = com_relogio(1000, 100)
    yield "mesmo_segundo_mesma_transcricao", com_relogio(1000, 100) == cem
    yield "segundos_diferentes_transcricoes_diferentes", com_relogio(1001, 100) != cem
    acerto = b"Com chance de 50.000000% o programa acertou que a posicao da string inicial e' 2\n"
    erro = b"Foi removida a string rpMKm jj WCEs\n"
    vistos = set()
    for segundo in range(1, 21):
        saida = com_relogio(segundo, 2)
        vistos.add("acerto" if acerto in saida else "erro" if erro in saida else "nenhum")
    yield "contagem_dois_sorteia_as_duas_posicoes", vistos == {"acerto", "erro"}
    yield "leitura_vazia_na_espera_final", leitura_vazia_na_espera(programa, prontidao)
    yield "term_na_leitura_depois_de_pronta_falsa", leitura_vazia_na_espera(
        programa, prontidao, sem_bloqueio=False)


def main():
    programa, relogio, prontidao = sys.argv[1:4]
    falhas = total = 0
    for nome, ok in casos(programa, relogio, prontidao):
        total += 1
        falhas += not ok
        print("%s %s" % ("ok" if ok else "FALHOU", nome))
    print("%d passed, %d failed" % (total - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
