#!/usr/bin/env python3
"""tad3 under a pseudo-terminal, as a user at a console meets it.

Usage: terminal.py PROGRAM

The program runs as a shell runs it: in its own process group, in the
foreground of a terminal whose session leader (a stand-in for the shell,
forked here) stays until the program ends and reports its stops and its
end. Tables of cases check that every prompt is on the screen before the
program waits; that one key press of any kind ends the final wait without
echo and leaves none of its bytes in the terminal's input queue; that
every signal that ends the program gives the terminal its settings back
first and still ends it by that signal; that a stop gives the terminal
back and a continue takes it again; and that when the final prompt cannot
be written the program ends at once.
"""
import fcntl
import os
import pty
import resource
import select
import signal
import struct
import sys
import termios
import time

PEDE_N = b"Digite o numero de elementos desejado para a lista: "
CONFIRMA = b'Digite "C" para continuar: '
PAUSA = b"Pressione qualquer tecla para continuar. . . "
ERRO_DE_ESCRITA = b"tad3: nao foi possivel escrever na saida padrao"


class Falha(Exception):
    pass


def lider(programa, escravo, relatos, ignorados, saida):
    """The session leader: takes the terminal, starts the program in its own
    foreground process group and reports what becomes of it."""
    os.setsid()
    fcntl.ioctl(escravo, termios.TIOCSCTTY, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # hands the terminal over, as a shell does
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(escravo, os.getpid())
        # What Python changed goes back to the defaults; then the case's own.
        for s in (signal.SIGTTOU, signal.SIGPIPE, signal.SIGXFSZ):
            signal.signal(s, signal.SIG_DFL)
        for s in ignorados:
            signal.signal(s, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files from ABRT and the like
        os.dup2(escravo, 0)
        os.dup2(saida if saida is not None else escravo, 1)
        os.dup2(escravo, 2)
        os.execv(programa, [programa])
    try:
        os.setpgid(pid, pid)  # as shells do: both sides, since either may come first
    except PermissionError:
        pass  # the program has already done it and started
    os.tcsetpgrp(escravo, pid)
    os.write(relatos, b"pid %d\n" % pid)
    while True:
        _, estado = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
        if os.WIFSTOPPED(estado):
            os.write(relatos, b"parou %d\n" % os.WSTOPSIG(estado))
        elif os.WIFCONTINUED(estado):
            os.write(relatos, b"continuou\n")
        elif os.WIFEXITED(estado):
            os.write(relatos, b"fim %d\n" % os.WEXITSTATUS(estado))
            return
        elif os.WIFSIGNALED(estado):
            os.write(relatos, b"fim %d\n" % -os.WTERMSIG(estado))
            return


class Sessao:
    """The program on the slave side of a new pty, under a session leader."""

    def __init__(self, programa, ignorados=(), saida_em_pipe=False):
        self.mestre, self.escravo = pty.openpty()
        self.antes = termios.tcgetattr(self.escravo)
        self.tela = b""
        self.desde = 0  # where the screen stood when the user last typed
        self.saida = None  # standard output, when it is a pipe
        escrita = None
        if saida_em_pipe:
            self.saida, escrita = os.pipe()
        leitura, relatos = os.pipe()
        self.lider = os.fork()
        if self.lider == 0:
            try:
                os.close(leitura)
                os.close(self.mestre)
                if self.saida is not None:
                    os.close(self.saida)  # only the test reads the program's output
                lider(programa, self.escravo, relatos, ignorados, escrita)
            finally:
                os._exit(0)
        os.close(relatos)
        if escrita is not None:
            os.close(escrita)
        self.relatos = leitura
        self.pendentes = b""
        self.status = None
        relato = self.relato(10)
        if relato is None or not relato.startswith("pid "):
            self.status = 0  # nothing to kill
            self.fechar()
            raise Falha("o lider da sessao nao comecou o programa: %r" % relato)
        self.pid = int(relato.split()[1])

    def relato(self, limite):
        """The leader's next report, or None if none comes within `limite`."""
        fim = time.monotonic() + limite
        while b"\n" not in self.pendentes:
            resto = fim - time.monotonic()
            if resto <= 0 or not select.select([self.relatos], [], [], resto)[0]:
                return None
            dados = os.read(self.relatos, 4096)
            if not dados:
                return None
            self.pendentes += dados
        linha, self.pendentes = self.pendentes.split(b"\n", 1)
        if linha.startswith(b"fim "):
            self.status = int(linha.split()[1])
        return linha.decode()

    def ler_ate(self, trecho, fonte=None, limite=10.0):
        """Reads the screen (or `fonte`) until it ends with `trecho`; the
        program is then waiting, since it wrote nothing after the prompt."""
        fonte = self.mestre if fonte is None else fonte
        fim = time.monotonic() + limite
        while not (self.tela.endswith(trecho) and len(self.tela) - len(trecho) >= self.desde):
            resto = fim - time.monotonic()
            if resto <= 0:
                raise Falha("nao apareceu %r; tela termina em %r" % (trecho, self.tela[-200:]))
            if select.select([fonte], [], [], resto)[0]:
                try:
                    dados = os.read(fonte, 65536)
                except OSError:
                    dados = b""
                if not dados:
                    raise Falha("a saida fechou antes de %r" % trecho)
                self.tela += dados

    def ainda_espera(self):
        return self.relato(0.3) is None

    def digitar(self, texto):
        self.desde = len(self.tela)
        os.write(self.mestre, texto)

    def novo(self):
        """What the program wrote since the user last typed."""
        return self.tela[self.desde:]

    def esperar_fim(self, limite=10.0):
        fim = time.monotonic() + limite
        while self.status is None:
            if self.relato(max(0.0, fim - time.monotonic())) is None and time.monotonic() >= fim:
                raise Falha("o programa nao terminou")
        self.drenar()
        return self.status

    def drenar(self):
        while select.select([self.mestre], [], [], 0.1)[0]:
            try:
                dados = os.read(self.mestre, 65536)
            except OSError:
                return
            if not dados:
                return
            self.tela += dados

    def na_fila(self):
        """Bytes typed but not read by anyone: the terminal's input queue."""
        return struct.unpack("i", fcntl.ioctl(self.escravo, termios.FIONREAD, b"\0" * 4))[0]

    def configuracao(self):
        return termios.tcgetattr(self.escravo)

    def crua(self):
        return not self.configuracao()[3] & termios.ECHO

    def fechar(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.waitpid(self.lider, 0)
        for fd in (self.mestre, self.escravo, self.relatos, self.saida):
            if fd is not None:
                os.close(fd)


def ate_a_espera_final(s, contagem, conferir=False, fonte=None):
    """Answers the count and every confirm prompt until the program waits
    for the final key; with `conferir`, checks that it waits at each."""
    s.ler_ate(PEDE_N, fonte)
    if conferir and not s.ainda_espera():
        raise Falha("terminou sem esperar pela contagem")
    s.digitar(contagem + b"\n")
    confirmacoes = 0
    while True:
        s.ler_ate(CONFIRMA, fonte)
        confirmacoes += 1
        if conferir and not s.ainda_espera():
            raise Falha("terminou sem esperar pela confirmacao %d" % confirmacoes)
        # The confirmation after the announcement of the hit is the last
        # one before the final wait.
        ultima = b"elementos existentes!" in s.novo()
        if ultima and fonte is not None:
            return  # the caller answers the last one itself
        s.digitar(b"c\n")
        if ultima:
            break
    s.ler_ate(PAUSA, fonte)
    if conferir and not s.ainda_espera():
        raise Falha("terminou sem esperar pela tecla final")
    esperar_crua(s)


def esperar_crua(s, limite=5.0):
    """Waits until the program has switched the terminal to raw mode, which
    it does just after the final prompt is on the screen."""
    fim = time.monotonic() + limite
    while not s.crua():
        if time.monotonic() >= fim:
            raise Falha("o terminal nao ficou cru na espera final")
        time.sleep(0.01)


CAMPOS = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "cc")


def terminal_devolvido(s, problemas):
    depois = s.configuracao()
    mudaram = [CAMPOS[i] for i in range(len(CAMPOS)) if s.antes[i] != depois[i]]
    if mudaram:
        problemas.append("o terminal nao voltou ao que era: %s mudou" % ", ".join(mudaram))


def tecla_e_fim(s, tecla, problemas):
    """Types one key (no Enter): the program ends with status 0, writes only
    the line end after it (no echo), and leaves no byte of it unread."""
    marca = len(s.tela)
    s.digitar(tecla)
    status = s.esperar_fim()
    if status != 0:
        problemas.append("status %d" % status)
    if s.tela[marca:] != b"\r\n":
        problemas.append("depois da tecla veio %r" % s.tela[marca:])
    if s.na_fila() != 0:
        problemas.append("%d bytes da tecla ficaram na fila do terminal" % s.na_fila())
    terminal_devolvido(s, problemas)


def caso_tecla(programa, contagem, tecla):
    s = Sessao(programa)
    try:
        problemas = []
        ate_a_espera_final(s, contagem, conferir=(contagem == b"3"))
        tecla_e_fim(s, tecla, problemas)
        return problemas
    finally:
        s.fechar()


def caso_sinal(programa, sinal):
    """A signal that ends the program during the final wait: the terminal
    gets its settings back, and the program dies of that very signal."""
    s = Sessao(programa)
    try:
        ate_a_espera_final(s, b"1")
        os.kill(s.pid, sinal)
        status = s.esperar_fim()
        problemas = []
        if status != -sinal:
            problemas.append("status %d, esperado %d" % (status, -sinal))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_sinal_ignorado(programa, sinal):
    """A signal ignored when the program started stays ignored."""
    s = Sessao(programa, ignorados=(sinal,))
    try:
        ate_a_espera_final(s, b"1")
        os.kill(s.pid, sinal)
        problemas = []
        if not s.ainda_espera():
            return ["terminou com o sinal ignorado: status %r" % s.status]
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_parada(programa, sinal):
    """A stop during the final wait, then, as a shell does: its own settings
    put back, a continue, and one key, which must end the wait unechoed."""
    s = Sessao(programa)
    try:
        ate_a_espera_final(s, b"1")
        problemas = []
        os.kill(s.pid, sinal)
        relato = s.relato(5)
        if relato is None or not relato.startswith("parou"):
            return ["nao parou: %r" % relato]
        if sinal == signal.SIGTSTP and s.configuracao() != s.antes:
            problemas.append("parou sem devolver o terminal")
        termios.tcsetattr(s.escravo, termios.TCSANOW, s.antes)  # the shell's settings
        os.kill(s.pid, signal.SIGCONT)
        esperar_crua(s)  # taken again on continuing
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_saida_fechada(programa):
    """Standard output a pipe whose reader goes away before the final
    prompt, SIGPIPE ignored: the program ends at once with status 1 and
    its line on stderr, and never takes the terminal."""
    s = Sessao(programa, ignorados=(signal.SIGPIPE,), saida_em_pipe=True)
    try:
        ate_a_espera_final(s, b"1", fonte=s.saida)
        os.close(s.saida)
        s.saida = None
        s.tela = b""
        s.digitar(b"c\n")
        status = s.esperar_fim(5)
        problemas = []
        if status != 1:
            problemas.append("status %d" % status)
        if ERRO_DE_ESCRITA not in s.tela:
            problemas.append("sem a linha de erro: %r" % s.tela)
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def sinais_que_terminam():
    nomes = ["SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE",
             "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT",
             "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSYS"]
    sinais = [(n, getattr(signal, n)) for n in nomes if hasattr(signal, n)]
    sinais += [("SIGRTMIN", signal.SIGRTMIN), ("SIGRTMIN+5", signal.SIGRTMIN + 5),
               ("SIGRTMAX", signal.SIGRTMAX)]
    return sinais


def casos():
    teclas = [
        ("comum", b"3", b"x"),  # this one also checks that every prompt waits
        ("ctrl_c", b"1", b"\x03"),
        ("espaco", b"2", b" "),
        ("esc", b"1", b"\x1b"),
        ("seta_para_cima", b"1", b"\x1b[A"),
        ("f1", b"1", b"\x1bOP"),
        ("f5", b"1", b"\x1b[15~"),
        ("alt_x", b"1", b"\x1bx"),
        ("e_agudo_utf8", b"1", "\u00e9".encode("utf-8")),
    ]
    for nome, contagem, tecla in teclas:
        yield "tecla_" + nome, caso_tecla, contagem, tecla
    for nome, sinal in sinais_que_terminam():
        yield "sinal_" + nome, caso_sinal, sinal
    yield "sinal_ignorado_SIGUSR1", caso_sinal_ignorado, signal.SIGUSR1
    yield "sinal_ignorado_SIGTERM", caso_sinal_ignorado, signal.SIGTERM
    yield "parada_SIGTSTP", caso_parada, signal.SIGTSTP
    yield "parada_SIGSTOP", caso_parada, signal.SIGSTOP
    yield "saida_fechada_na_espera_final", caso_saida_fechada


def main():
    programa = sys.argv[1]
    try:
        m, e = pty.openpty()
        os.close(m)
        os.close(e)
    except OSError as erro:
        print("sem pseudo-terminal aqui (%s): nada a testar" % erro)
        return 77
    falhas = total = 0
    for nome, caso, *argumentos in casos():
        total += 1
        try:
            problemas = caso(programa, *argumentos)
        except Falha as f:
            problemas = [str(f)]
        print("%s %s" % ("FALHOU" if problemas else "ok", nome))
        for p in problemas:
            print("    " + p)
        falhas += bool(problemas)
    print("%d passed, %d failed" % (total - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
