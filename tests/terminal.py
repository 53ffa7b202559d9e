#!/usr/bin/env python3
"""tad3 under a pseudo-terminal, as a user at a console meets it.

Usage: terminal.py PROGRAM

Checks that every prompt is on the screen before the program waits for
the answer, that one key press without Enter (Ctrl-C included) ends the
final wait, that the key is not echoed, and that the terminal's settings
are the same afterwards as before.
"""
import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time

PEDE_N = b"Digite o numero de elementos desejado para a lista: "
CONFIRMA = b'Digite "C" para continuar: '
PAUSA = b"Pressione qualquer tecla para continuar. . . "


class Falha(Exception):
    pass


class Sessao:
    """The program on the slave side of a new pty, its controlling terminal."""

    def __init__(self, programa):
        self.mestre, self.escravo = pty.openpty()
        self.tela = b""
        self.desde = 0  # where the screen stood when the user last typed

        def controlar():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.processo = subprocess.Popen(
            [programa], stdin=self.escravo, stdout=self.escravo, stderr=self.escravo,
            preexec_fn=controlar, close_fds=True)

    def ler_ate(self, trecho, limite=10.0):
        """Reads the screen until it ends with `trecho`; the program is then
        waiting, since it wrote nothing after the prompt."""
        fim = time.monotonic() + limite
        while not (self.tela.endswith(trecho) and len(self.tela) - len(trecho) >= self.desde):
            resto = fim - time.monotonic()
            if resto <= 0:
                raise Falha("nao apareceu %r; tela termina em %r" % (trecho, self.tela[-200:]))
            prontos, _, _ = select.select([self.mestre], [], [], resto)
            if prontos:
                try:
                    self.tela += os.read(self.mestre, 65536)
                except OSError:
                    raise Falha("o programa fechou o terminal antes de %r" % trecho)

    def ainda_espera(self):
        time.sleep(0.3)
        return self.processo.poll() is None

    def digitar(self, texto):
        self.desde = len(self.tela)
        os.write(self.mestre, texto)

    def novo(self):
        """What the program wrote since the user last typed."""
        return self.tela[self.desde:]

    def esperar_fim(self, limite=10.0):
        try:
            return self.processo.wait(limite)
        except subprocess.TimeoutExpired:
            self.processo.kill()
            raise Falha("o programa nao terminou")

    def drenar(self):
        while select.select([self.mestre], [], [], 0.2)[0]:
            try:
                dados = os.read(self.mestre, 65536)
            except OSError:
                return
            if not dados:
                return
            self.tela += dados

    def fechar(self):
        if self.processo.poll() is None:
            self.processo.kill()
            self.processo.wait()
        os.close(self.mestre)
        os.close(self.escravo)


def ate_a_espera_final(s, contagem):
    """Answers the count and every confirm prompt, checking that the
    program waits at each, until it waits for the final key."""
    s.ler_ate(PEDE_N)
    if not s.ainda_espera():
        raise Falha("terminou sem esperar pela contagem")
    s.digitar(contagem + b"\n")
    confirmacoes = 0
    while True:
        s.ler_ate(CONFIRMA)
        confirmacoes += 1
        if not s.ainda_espera():
            raise Falha("terminou sem esperar pela confirmacao %d" % confirmacoes)
        # The confirmation after the announcement of the hit is the last
        # one before the final wait.
        ultima = b"elementos existentes!" in s.novo()
        s.digitar(b"c\n")
        if ultima:
            break
    s.ler_ate(PAUSA)
    if not s.ainda_espera():
        raise Falha("terminou sem esperar pela tecla final")


def sinal_na_espera(programa, contagem, sinal):
    """A signal that ends the program during the final wait leaves the
    terminal as it was before."""
    s = Sessao(programa)
    try:
        antes = termios.tcgetattr(s.escravo)
        ate_a_espera_final(s, contagem)
        s.processo.send_signal(sinal)
        status = s.esperar_fim()
        depois = termios.tcgetattr(s.escravo)
        problemas = []
        if status != -sinal:
            problemas.append("status %d, esperado %d" % (status, -sinal))
        if depois != antes:
            problemas.append("o terminal mudou: %r -> %r" % (antes, depois))
        return problemas
    finally:
        s.fechar()


def sessao_completa(programa, contagem, tecla):
    s = Sessao(programa)
    try:
        antes = termios.tcgetattr(s.escravo)
        ate_a_espera_final(s, contagem)
        marca = len(s.tela)
        s.digitar(tecla)  # one key, no Enter
        status = s.esperar_fim()
        s.drenar()
        depois = termios.tcgetattr(s.escravo)
        problemas = []
        if status != 0:
            problemas.append("status %d" % status)
        if s.tela[marca:] != b"\r\n":
            problemas.append("depois da tecla veio %r" % s.tela[marca:])
        if depois != antes:
            problemas.append("o terminal mudou: %r -> %r" % (antes, depois))
        return problemas
    finally:
        s.fechar()


def main():
    programa = sys.argv[1]
    try:
        m, e = pty.openpty()
        os.close(m)
        os.close(e)
    except OSError as erro:
        print("sem pseudo-terminal aqui (%s): nada a testar" % erro)
        return 77
    casos = [
        ("tecla_comum", sessao_completa, b"3", b"x"),
        ("ctrl_c_e_uma_tecla", sessao_completa, b"1", b"\x03"),
        ("espaco", sessao_completa, b"2", b" "),
        ("sigterm_na_espera", sinal_na_espera, b"1", signal.SIGTERM),
        ("sighup_na_espera", sinal_na_espera, b"1", signal.SIGHUP),
    ]
    falhas = 0
    for nome, caso, contagem, tecla in casos:
        try:
            problemas = caso(programa, contagem, tecla)
        except Falha as f:
            problemas = [str(f)]
        print("%s %s" % ("FALHOU" if problemas else "ok", nome))
        for p in problemas:
            print("    " + p)
        falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
