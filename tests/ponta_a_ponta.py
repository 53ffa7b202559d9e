#!/usr/bin/env python3
"""End-to-end checks of the built tad3 with piped input.

Usage: ponta_a_ponta.py PROGRAM [--windows] [EMULATOR...]

Each case pipes answers into the program and checks its standard output
byte for byte, its exit status and its standard error. With --windows the
program is a Windows build (run through EMULATOR, e.g. wine): its CRLF line
ends are turned into LF before comparing, and standard error is not read,
since the emulator writes there too. The final wait is the command
interpreter's "pause" there, its own text silenced, so the transcript is
the same as elsewhere.
"""
import os
import re
import select
import subprocess
import sys
import time

PEDE_N = "Digite o numero de elementos desejado para a lista: "
CONFIRMA = '\nDigite "C" para continuar: '
PAUSA = "Pressione qualquer tecla para continuar. . . \n"


def rodar(comando, entrada, windows, **kwargs):
    r = subprocess.run(comando, input=entrada, capture_output=True, timeout=120, **kwargs)
    saida = r.stdout.decode("latin-1")
    if windows:
        saida = saida.replace("\r\n", "\n")
    return r.returncode, saida, r.stderr.decode("latin-1")


def transcricao(nome):
    """A whole run of tests/transcricoes.txt: (the answers typed, and a key
    at the end when the run reaches the final wait; what the program
    writes, the rest of the transcript)."""
    caminho = os.path.join(os.path.dirname(os.path.abspath(__file__)), "transcricoes.txt")
    with open(caminho, encoding="ascii") as f:
        texto = f.read().split("\n== " + nome + "\n", 1)[1].split("\n== ", 1)[0]
    saida = (texto if texto.endswith("\n") else texto + "\n").replace("\\a", "\a")
    entrada = ""
    for prompt in ("lista: ", "continuar: "):
        partes = saida.split(prompt)
        for i in range(1, len(partes)):
            resposta, partes[i] = partes[i].split("\n", 1)
            entrada += resposta + "\n"
        saida = prompt.join(partes)
    if saida.endswith(PAUSA):
        entrada += "x"
    return entrada.encode(), saida


ZERO = transcricao("contagem_zero")
UM = transcricao("contagem_um")
DOIS = transcricao("contagem_dois_erra_uma_vez")
# The draw is random: with a count of 2 it misses "rpMKm jj WCEs" first, or
# hits at once (the unused last answer is then the final key).
DOIS_DE_PRIMEIRA = transcricao("contagem_dois_acerta_de_primeira")[1]

# name, input, expected status, expected output as a regular expression.
# The cases that need more than one run, or more than the output, have
# functions of their own below the table.
CASOS = [
    ("contagem_zero", ZERO[0], 1, re.escape(ZERO[1])),
    ("contagem_negativa_com_crlf", b"-5\r\n\r\nC\r\n", 1, re.escape(ZERO[1])),
    ("contagem_invalida", b"abc\nc\n", 1, re.escape(PEDE_N + "\n\aNumero invalido!" + CONFIRMA)),
    ("entrada_vazia", b"", 1, re.escape(PEDE_N + "\n\aFim da entrada!\n")),
    ("fim_na_insercao", b"2\n", 1, re.escape(
        PEDE_N + "\nLISTA DE FRASES:\nTeste de TADs\n" + CONFIRMA + "\n\aFim da entrada!\n")),
    ("contagem_um", UM[0], 0, re.escape(UM[1])),
    ("contagem_dois", DOIS[0], 0, "(?:%s|%s)" % (re.escape(DOIS[1]), re.escape(DOIS_DE_PRIMEIRA))),
]


def listagens_em_ordem(saida):
    """Every listing of phrases in the output is sorted ignoring case."""
    for bloco in re.findall(r"(?:LISTA DE FRASES|INSERCAO FINALIZADA[^:\n]*):\n((?:[^\n]+\n)*)", saida):
        frases = bloco.splitlines()
        if frases != sorted(frases, key=str.lower):
            return False
    return True


def contagem_cem(comando, windows):
    status, saida, _ = rodar(comando, b"100\n" + b"c\n" * 300 + b"x", windows)
    problemas = []
    if status != 0:
        problemas.append("status %d" % status)
    if "Depois da insercao numero 100,\nA string inicial (\"Teste de TADs\") esta na posicao 78\n" not in saida:
        problemas.append("relato da insercao 100")
    if "\nINSERCAO FINALIZADA:\n" not in saida or "A LISTA ESTA CHEIA" in saida:
        problemas.append("banner")
    if not re.search(r"o programa acertou que a posicao da string inicial e' \d+\ndentre os \d+ elementos", saida):
        problemas.append("anuncio")
    if not listagens_em_ordem(saida):
        problemas.append("listagem fora de ordem")
    return problemas


def saida_cheia(comando):
    """Output that cannot be written: non-zero status, one line on stderr.
    None (skipped) where there is no /dev/full to write to."""
    if not os.path.exists("/dev/full"):
        return None
    with open("/dev/full", "wb") as cheio:
        r = subprocess.run(comando, input=b"1\nc\nc\nx", stdout=cheio, stderr=subprocess.PIPE, timeout=60)
    erro = r.stderr.decode("latin-1")
    problemas = []
    if r.returncode == 0:
        problemas.append("status 0 com a saida cheia")
    if erro.count("\n") != 1 or not erro.endswith("\n"):
        problemas.append("stderr %r" % erro)
    return problemas


def saida_sem_bloqueio_lenta(comando):
    """Standard output a pipe set to O_NONBLOCK whose reader starts late:
    the pipe fills up and the program must wait for room (EAGAIN is no
    failure), then write the whole transcript of a count of 100."""
    leitura, escrita = os.pipe()
    os.set_blocking(escrita, False)
    p = subprocess.Popen(comando, stdin=subprocess.PIPE, stdout=escrita, stderr=subprocess.PIPE)
    os.close(escrita)
    problemas = []
    try:
        p.stdin.write(b"100\n" + b"c\n" * 300 + b"x")
        p.stdin.close()
        time.sleep(0.5)  # long enough for the pipe to fill
        partes = []
        while True:
            dados = os.read(leitura, 65536)
            if not dados:
                break
            partes.append(dados)
        saida = b"".join(partes)
        if p.wait(60) != 0:
            problemas.append("status %d: %r" % (p.returncode, p.stderr.read()[-200:]))
        if len(saida) <= 65536 or not saida.endswith(PAUSA.encode()):
            problemas.append("%d bytes, terminando em %r" % (len(saida), saida[-60:]))
    finally:
        os.close(leitura)
        if p.poll() is None:
            p.kill()
            p.wait()
    return problemas


def espera_final_em_pipe(comando):
    """With input from a pipe that stays open, the program shows the final
    prompt and waits there for one more character before it ends."""
    aviso = PAUSA.rstrip("\n").encode()
    p = subprocess.Popen(comando, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    problemas = []
    try:
        p.stdin.write(b"1\nc\nc\n")
        p.stdin.flush()
        saida = b""
        fim = time.monotonic() + 30
        while not saida.endswith(aviso) and time.monotonic() < fim:
            if select.select([p.stdout], [], [], 1)[0]:
                dados = os.read(p.stdout.fileno(), 65536)
                if not dados:
                    break
                saida += dados
        if not saida.endswith(aviso):
            return ["o aviso final nao apareceu: %r" % saida[-100:]]
        time.sleep(0.3)
        if p.poll() is not None:
            return ["terminou sem esperar pelo caractere final (status %d)" % p.returncode]
        p.stdin.write(b"x")
        p.stdin.close()
        resto = p.stdout.read()
        if p.wait(30) != 0 or resto != b"\n":
            problemas.append("status %r, depois do caractere %r" % (p.returncode, resto))
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    return problemas


def main():
    args = sys.argv[1:]
    windows = "--windows" in args
    args = [a for a in args if a != "--windows"]
    programa, emulador = args[0], args[1:]
    comando = emulador + [programa]
    resultados = []
    for nome, entrada, status_esperado, padrao in CASOS:
        status, saida, erro = rodar(comando, entrada, windows)
        problemas = []
        if status != status_esperado:
            problemas.append("status %d, esperado %d" % (status, status_esperado))
        if not re.fullmatch(padrao, saida):
            problemas.append("saida %r" % saida)
        if not windows and erro:
            problemas.append("stderr %r" % erro)
        resultados.append(relatar(nome, problemas))

    resultados.append(relatar("contagem_cem", contagem_cem(comando, windows)))
    if not windows:
        resultados.append(relatar("saida_cheia", saida_cheia(comando)))
        resultados.append(relatar("espera_final_em_pipe", espera_final_em_pipe(comando)))
        resultados.append(relatar("saida_sem_bloqueio_lenta", saida_sem_bloqueio_lenta(comando)))

    print("%d passed, %d failed, %d skipped"
          % (resultados.count("ok"), resultados.count("FALHOU"), resultados.count("PULADO")))
    return 1 if "FALHOU" in resultados else 0


def relatar(nome, problemas):
    """Prints a case's result: ok, FALHOU with its problems, or PULADO
    (skipped) when it could not run here (problemas is None)."""
    resultado = "PULADO" if problemas is None else "FALHOU" if problemas else "ok"
    print("%s %s" % (resultado, nome))
    for p in problemas or []:
        print("    " + p)
    return resultado


if __name__ == "__main__":
    sys.exit(main())
