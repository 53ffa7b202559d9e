#!/usr/bin/env python3
"""tad3 under a pseudo-terminal, as a user at a console meets it.

Usage: terminal.py PROGRAM [--forjada=STAND_INS] [--grupo=GROUP] [CASE...]

STAND_INS is the library built from espera_forjada.cpp; the cases that
need it (to widen a race, to hold a moment until the case acts there, to
record the changes of the terminal's settings, to hold the program's
clock while a key is typed in pieces) run only when it is given. GROUP
runs one group of cases (teclas, sinais, paradas, fundo, outros), so that
ctest shows each as it passes.

The program runs as a shell runs it: in its own process group (alone, or
under `sh -c` as a script runs it), in the foreground of a terminal whose
session leader (a stand-in for the shell, forked here) stays until the
job ends, reports its stops, its end and the CPU time it used, and does
what a job-control shell does when told: take the terminal back,
continue the job in the background (bg), bring it to the foreground (fg).
Tables of cases check that every prompt is on the screen before the
program waits; that one key press of any kind ends the final wait without
echo and leaves none of its bytes in the terminal's input queue, even
with a signal between its bytes; that every signal that ends the program
gives the terminal its settings back first and still ends it by that
signal (twice in quick succession, just after a key, with few file
descriptors left); that stops give the terminal back and a continue
takes it again, but never in the background, where the whole job stops
instead and stays stopped (after SIGSTOP too, and when the shell takes
the terminal back without a word); that stops and continues sent
microseconds apart end as the last one calls for, the terminal given
back whenever the job is stopped; that an orphaned job, or one whose
shell went away, leaves the shell's terminal and keys alone; that a
terminal other than the controlling one is simply read; that signals
ignored or blocked at start stay so; that input that does not block is
waited for without spinning; that when the final prompt cannot be
written the program ends at once; that the terminal's open file blocks
afterwards as it did; and that a shell that takes the terminal back or
hands it over between the program's look at the foreground and what it
does next keeps its settings. It reads Linux's /proc. Given CASE names,
only those run.

Every case waits for the state it needs (a stop, raw mode, bytes in the
input queue) with a generous limit, never sleeping a fixed time and then
looking, so that a busy
machine changes only how often a fault shows, not whether a right
program passes. A fault of the harness fails its own case; the others
still run.
"""
import collections
import fcntl
import os
import pty
import random
import resource
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time
import traceback

PEDE_N = b"Digite o numero de elementos desejado para a lista: "
CONFIRMA = b'Digite "C" para continuar: '
PAUSA = b"Pressione qualquer tecla para continuar. . . "
ERRO_DE_ESCRITA = b"tad3: nao foi possivel escrever na saida padrao"


class Falha(Exception):
    pass


def mandar(pid, sinal, grupo=False):
    """Sends `sinal` to process `pid` (its group, with `grupo`); False when
    it is gone already, which is an outcome to judge, not a fault."""
    try:
        (os.killpg if grupo else os.kill)(pid, sinal)
        return True
    except ProcessLookupError:
        return False


def esperar_micros(micros):
    """Busy-waits `micros` microseconds: sleep() cannot wait so short a time."""
    fim = time.perf_counter() + micros / 1e6
    while time.perf_counter() < fim:
        pass


def comecar_programa(programa, escravo, opcoes):
    """In the child of the leader: the program's own process group in the
    terminal's foreground (or, with "setsid", a session of its own without
    a controlling terminal), the case's signal dispositions and mask, its
    standard streams, and exec: of the program, or of `sh -c` running it."""
    if opcoes["setsid"]:
        os.setsid()
    else:
        os.setpgid(0, 0)
        os.tcsetpgrp(escravo, os.getpid())
    # Every disposition back to the default (what Python changed, and what
    # the test itself inherited: a background job of a script starts with
    # INT and QUIT ignored, nohup with HUP ignored); then the case's own.
    for s in range(1, signal.NSIG):
        try:
            signal.signal(s, signal.SIG_DFL)
        except (OSError, RuntimeError, ValueError):
            pass  # KILL, STOP and the numbers that are no signal
    for s in opcoes["ignorados"]:
        signal.signal(s, signal.SIG_IGN)
    signal.pthread_sigmask(signal.SIG_SETMASK, opcoes["bloqueados"])
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files from ABRT and the like
    entrada, saida = opcoes["entrada"], opcoes["saida"]
    os.dup2(entrada if entrada is not None else escravo, 0)
    os.dup2(saida if saida is not None else escravo, 1)
    os.dup2(escravo, 2)
    if opcoes["descritores"] is not None:
        os.closerange(3, resource.getrlimit(resource.RLIMIT_NOFILE)[0])  # those inherited too
        resource.setrlimit(resource.RLIMIT_NOFILE, (opcoes["descritores"],) * 2)
    if opcoes["em_sh"] and opcoes["bloqueados_no_programa"]:
        # The sh runs a Python that blocks them and becomes the program.
        sinais = sorted(int(n) for n in opcoes["bloqueados_no_programa"])
        bloquear = ("import os, signal, sys; signal.pthread_sigmask(signal.SIG_BLOCK, %r); "
                    "os.execv(sys.argv[1], sys.argv[1:])" % sinais)
        os.execv("/bin/sh", ["sh", "-c", '"$0" -c "$1" "$2"; exit $?', sys.executable, bloquear,
                             programa])
    if opcoes["em_sh"]:
        roteiro = opcoes["em_sh"] if isinstance(opcoes["em_sh"], str) else '"$0"; exit $?'
        os.execv("/bin/sh", ["sh", "-c", roteiro, programa])
    os.environ.update(opcoes["ambiente"])
    os.execv(programa, [programa])


def lider(programa, escravo, relatos, comandos, opcoes):
    """The session leader: takes the terminal, starts the job in its own
    foreground process group, reports what becomes of it (its stops, its
    CPU time and its end) and carries out the test's job-control commands,
    as a shell does."""
    os.setsid()
    fcntl.ioctl(escravo, termios.TIOCSCTTY, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # hands the terminal over, as a shell does
    pid = os.fork()
    if pid == 0:
        comecar_programa(programa, escravo, opcoes)
    if not opcoes["setsid"]:
        try:
            os.setpgid(pid, pid)  # as shells do: both sides, since either may come first
        except PermissionError:
            pass  # the program has already done it and started
        os.tcsetpgrp(escravo, pid)
    os.write(relatos, b"pid %d\n" % pid)
    ordens = {
        b"tomar": lambda: os.tcsetpgrp(escravo, os.getpgrp()),
        b"entregar": lambda: os.tcsetpgrp(escravo, pid),  # fg's hand-over, without its CONT
        b"sair": lambda: os._exit(0),  # the shell goes away, its job left running
        b"bg": lambda: os.killpg(pid, signal.SIGCONT),
        b"fg": lambda: (os.tcsetpgrp(escravo, pid), os.killpg(pid, signal.SIGCONT)),
    }
    vivo = True
    while True:
        if select.select([comandos], [], [], 0.01 if vivo else None)[0]:
            lidas = os.read(comandos, 4096)
            if not lidas:
                return  # the test is done with this session
            for ordem in lidas.split():
                try:
                    ordens[ordem]()
                except ProcessLookupError:
                    pass  # the job is gone; its end is reported below
                os.write(relatos, b"feito %s\n" % ordem)
        if not vivo:
            continue  # a shell outlives its jobs: it still takes commands
        fim, estado, uso = os.wait4(pid, os.WNOHANG | os.WUNTRACED | os.WCONTINUED)
        if fim == 0:
            continue
        if os.WIFEXITED(estado) or os.WIFSIGNALED(estado):
            os.write(relatos, b"cpu %.3f\n" % (uso.ru_utime + uso.ru_stime))
        if os.WIFSTOPPED(estado):
            os.write(relatos, b"parou %d\n" % os.WSTOPSIG(estado))
        elif os.WIFCONTINUED(estado):
            os.write(relatos, b"continuou\n")
        elif os.WIFEXITED(estado):
            os.write(relatos, b"fim %d\n" % os.WEXITSTATUS(estado))
            vivo = False
        elif os.WIFSIGNALED(estado):
            os.write(relatos, b"fim %d\n" % -os.WTERMSIG(estado))
            vivo = False


class Sessao:
    """The program on the slave side of a new pty, under a session leader.

    ignorados, bloqueados: signals ignored or blocked when it starts.
    em_sh: the job is `sh -c` running the program (self.pid is the sh's),
    with that script if it is a string ("$0" is the program);
    bloqueados_no_programa: signals blocked in the program but not in that
    sh. descritores: the most files it may have open (ulimit -n).
    setsid: the program in a session of its own, reading the terminal of
    the leader's. ambiente: variables added to its environment.
    outro_terminal: standard input the master side of a
    second pty, which the test types into from its slave side.
    entrada: a file descriptor for its standard input instead of the
    terminal. saida_em_pipe: standard output into a pipe that the test
    reads (self.saida), of which the test keeps a writing end too
    (self.escrita_da_saida). sem_bloqueio: "entrada" for standard input
    on an open file of the terminal of its own set to O_NONBLOCK, "todos"
    for the terminal's one open file set so."""

    def __init__(self, programa, ignorados=(), bloqueados=(), entrada=None,
                 saida_em_pipe=False, sem_bloqueio=None, em_sh=False, setsid=False,
                 outro_terminal=False, bloqueados_no_programa=(), descritores=None,
                 ambiente=None):
        self.mestre, self.escravo = pty.openpty()
        # Where the test types, and the terminal on the program's input.
        self.teclado, self.tty, self.mestre2 = self.mestre, self.escravo, None
        if outro_terminal:
            self.mestre2, self.teclado = pty.openpty()
            entrada = self.tty = self.mestre2
        self.antes = termios.tcgetattr(self.tty)
        self.cpu = None
        self.sem_bloqueio = None  # the terminal's open file set to O_NONBLOCK
        if sem_bloqueio == "entrada":  # a file of its own for standard input
            self.sem_bloqueio = entrada = os.open(os.ttyname(self.escravo), os.O_RDWR | os.O_NOCTTY)
        elif sem_bloqueio == "todos":
            self.sem_bloqueio = self.escravo
        if self.sem_bloqueio is not None:
            os.set_blocking(self.sem_bloqueio, False)
        # The open file that the program's standard input shares with this
        # test, and whether it blocked: it must block as it did at the end.
        self.entrada = entrada if entrada is not None else self.escravo
        self.bloqueava = os.get_blocking(self.entrada)
        self.tela = b""
        self.desde = 0  # where the screen stood when the user last typed
        self.saida = self.escrita_da_saida = None
        escrita = None
        if saida_em_pipe:
            self.saida, escrita = os.pipe()
        leitura, relatos = os.pipe()
        self.comandos, ordens = os.pipe()
        opcoes = {"ignorados": ignorados, "bloqueados": set(bloqueados), "entrada": entrada,
                  "saida": escrita, "em_sh": em_sh, "setsid": setsid,
                  "bloqueados_no_programa": bloqueados_no_programa, "descritores": descritores,
                  "ambiente": ambiente or {}}
        self.lider = os.fork()
        if self.lider == 0:
            try:
                for fd in {leitura, ordens, self.mestre, self.saida, self.teclado}:
                    if fd is not None:
                        os.close(fd)  # only the test reads them
                lider(programa, self.escravo, relatos, self.comandos, opcoes)
            finally:
                os._exit(0)
        os.close(relatos)
        os.close(self.comandos)
        self.comandos = ordens
        if escrita is not None:
            self.escrita_da_saida = escrita
        self.relatos = leitura
        self.pendentes = b""
        self.guardados = collections.deque()  # reports read while waiting for another
        self.status = None
        relato = self.relato(10)
        if relato is None or not relato.startswith("pid "):
            self.status = 0  # nothing to kill
            self.fechar()
            raise Falha("o lider da sessao nao comecou o programa: %r" % relato)
        self.pid = int(relato.split()[1])

    def _linha(self, limite):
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
        linha = linha.decode()
        if linha.startswith("cpu "):
            self.cpu = float(linha.split()[1])
            return self._linha(max(0.0, fim - time.monotonic()))
        if linha.startswith("fim "):
            self.status = int(linha.split()[1])
        return linha

    def relato(self, limite):
        """The leader's next report on the program, or None if none comes
        within `limite`."""
        if self.guardados:
            return self.guardados.popleft()
        return self._linha(limite)

    def mudanca(self, limite):
        """The next stop or end of the program, skipping its continues; None
        if none comes within `limite`."""
        fim = time.monotonic() + limite
        while True:
            relato = self.relato(max(0.0, fim - time.monotonic()))
            if relato is None or relato != "continuou":
                return relato

    def comandar(self, ordem):
        """Has the leader carry out a job-control command, as a shell would."""
        os.write(self.comandos, ordem.encode() + b"\n")
        while True:
            linha = self._linha(10)
            if linha is None:
                raise Falha("o lider nao fez %r" % ordem)
            if linha == "feito " + ordem:
                return
            self.guardados.append(linha)

    def ler_ate(self, trecho, fonte=None, limite=30.0):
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

    def ainda_espera(self, limite=0.3):
        """True when the program neither stops nor ends within `limite`."""
        return self.mudanca(limite) is None

    def digitar(self, texto):
        self.desde = len(self.tela)
        os.write(self.teclado, texto)

    def novo(self):
        """What the program wrote since the user last typed."""
        return self.tela[self.desde:]

    def esperar_fim(self, limite=30.0):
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
        """Bytes typed but not read by anyone: the terminal's input queue,
        counted in non-canonical mode, where a piece of a line without its
        newline counts too. (On a pty's master side: what its slave sent.)"""
        if self.mestre2 is not None:
            return struct.unpack("i", fcntl.ioctl(self.mestre2, termios.FIONREAD, b"\0" * 4))[0]
        configuracao = self.configuracao()
        crua = list(configuracao)
        crua[3] &= ~termios.ICANON
        termios.tcsetattr(self.escravo, termios.TCSANOW, crua)
        try:
            return struct.unpack("i", fcntl.ioctl(self.escravo, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            termios.tcsetattr(self.escravo, termios.TCSANOW, configuracao)

    def configuracao(self):
        return termios.tcgetattr(self.tty)

    def crua(self):
        """Raw as the program sets it: no echo, and (unlike a line editor's
        settings) no signal keys."""
        return not self.configuracao()[3] & (termios.ECHO | termios.ISIG)

    def fechar(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.close(self.comandos)  # the leader ends when it has no more commands
        self.comandos = None
        if self.lider is not None:
            os.waitpid(self.lider, 0)
        for fd in {self.mestre, self.escravo, self.relatos, self.comandos, self.saida,
                   self.escrita_da_saida, self.sem_bloqueio, self.mestre2, self.teclado}:
            if fd is not None:
                os.close(fd)


def ate_a_espera_final(s, contagem, conferir=False, fonte=None, crua=True):
    """Answers the count and every confirm prompt until the program waits
    for the final key; with `conferir`, checks that it waits at each. With
    `fonte` the program's output is read there instead of the screen.
    Without `crua`, it does not wait for raw mode after the last prompt."""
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
        s.digitar(b"c\n")
        if ultima:
            break
    s.ler_ate(PAUSA, fonte)
    if conferir and not s.ainda_espera():
        raise Falha("terminou sem esperar pela tecla final")
    if crua:
        esperar_crua(s)


def esperar_crua(s, limite=20.0):
    """Waits until the program has switched the terminal to raw mode, which
    it does just after the final prompt is on the screen."""
    fim = time.monotonic() + limite
    while not s.crua():
        if time.monotonic() >= fim:
            raise Falha("o terminal nao ficou cru na espera final")
        time.sleep(0.01)


def esperar_configuracao(s, esperada, limite=20.0):
    """Waits up to `limite` for the terminal to have those settings."""
    fim = time.monotonic() + limite
    while normal(s.configuracao()) != normal(esperada):
        if time.monotonic() >= fim:
            return False
        time.sleep(0.005)
    return True


def esperar_fila(s, n, limite=10.0):
    """Bytes typed reach the terminal's input queue a moment later (the
    kernel hands them over on its own time, and tells nobody): waits up to
    `limite` for `n` of them, and answers how many there are."""
    fim = time.monotonic() + limite
    while s.na_fila() < n and time.monotonic() < fim:
        time.sleep(0.01)
    return s.na_fila()


CAMPOS = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "cc")


def normal(configuracao):
    """Settings as comparable values: Python gives the VMIN and VTIME slots
    as numbers in non-canonical mode and as bytes otherwise."""
    cc = [c if isinstance(c, int) else ord(c) for c in configuracao[6]]
    return list(configuracao[:6]) + [cc]


def terminal_como(s, esperada, problemas, quando="no fim"):
    esperada, depois = normal(esperada), normal(s.configuracao())
    mudaram = [CAMPOS[i] for i in range(len(CAMPOS)) if esperada[i] != depois[i]]
    if mudaram:
        problemas.append("terminal diferente %s: %s" % (quando, ", ".join(mudaram)))


def terminal_devolvido(s, problemas, quando="no fim"):
    """The terminal as the program found it: its settings, and whether its
    open file blocks (a file left O_NONBLOCK makes the shell's next reader,
    `cat` or sh's `read`, fail at once)."""
    terminal_como(s, s.antes, problemas, quando)
    if os.get_blocking(s.entrada) != s.bloqueava:
        problemas.append("a entrada %s %s" % ("ficou sem bloqueio" if s.bloqueava
                                              else "passou a bloquear", quando))


def tecla_e_fim(s, tecla, problemas, eco=b"\r\n", sinal_entre=None, registro=None):
    """Types one key (no Enter): the program ends with status 0, writes only
    the line end after it (no echo), and leaves no byte of it unread. A key
    in pieces (a list) needs `registro` (a Registro): see em_pedacos."""
    marca = len(s.tela)
    if isinstance(tecla, bytes):
        s.digitar(tecla)
    else:
        em_pedacos(s, tecla, problemas, sinal_entre, registro)
    status = s.esperar_fim()
    if status != 0:
        problemas.append("status %d" % status)
    if s.tela[marca:] != eco:
        problemas.append("depois da tecla veio %r" % s.tela[marca:])
    terminal_devolvido(s, problemas)
    if s.na_fila() != 0:
        problemas.append("%d bytes da tecla ficaram na fila do terminal" % s.na_fila())


def bytes_lidos(pid):
    """How many bytes process `pid` has read so far (Linux's /proc); None
    once it is gone."""
    try:
        with open("/proc/%d/io" % pid) as f:
            return next(int(l.split()[1]) for l in f if l.startswith("rchar:"))
    except (FileNotFoundError, ProcessLookupError, StopIteration):
        return None


def esperar_lidos(s, n, limite=10.0):
    """Waits up to `limite` for the program to have read `n` bytes in all;
    False if it ends or the time runs out first."""
    fim = time.monotonic() + limite
    while True:
        lidos = bytes_lidos(s.pid)
        if lidos is not None and lidos >= n:
            return True
        if lidos is None or estado(s.pid) == "Z" or time.monotonic() >= fim:
            return False
        time.sleep(0.001)


def em_pedacos(s, pedacos, problemas, sinal_entre, registro):
    """Types a key a piece at a time, each once the program has read the one
    before, so that every piece after the first comes while the wait takes
    the rest of the key (and none is queued with the first by chance). The
    program's clock stands still meanwhile (registro), so its 50 ms for the
    rest of the key cannot run out between two pieces however busy the
    machine: the case judges what the key did, not how the pieces were
    timed. With `sinal_entre`, that signal is sent between the pieces."""
    registro.parar_relogio()
    try:
        lidos = bytes_lidos(s.pid)
        s.digitar(pedacos[0])
        for anterior, pedaco in zip(pedacos, pedacos[1:]):
            lidos += len(anterior)
            if not esperar_lidos(s, lidos):
                problemas.append("o pedaco %r da tecla nao foi lido" % anterior)
            if sinal_entre is not None:
                mandar(s.pid, sinal_entre)  # gone already: judged by what follows
            os.write(s.teclado, pedaco)
        if not esperar_lidos(s, lidos + len(pedacos[-1])):
            problemas.append("o pedaco %r da tecla nao foi lido" % pedacos[-1])
    finally:
        registro.soltar_relogio()


def linha_editor(antes):
    """The settings a line-editing shell keeps while it reads a command."""
    editor = [list(c) if isinstance(c, list) else c for c in antes]
    editor[0] &= ~termios.ICRNL
    editor[3] &= ~(termios.ICANON | termios.ECHO)
    return editor


# ---- The cases -------------------------------------------------------
# Each answers its list of problems (empty when it passed).


def caso_tecla(programa, contagem, tecla, sinal_entre=None, forjada=None):
    """One key ends the final wait. A key in pieces (a list) is typed as
    em_pedacos says, with the stand-ins of `forjada` preloaded to hold the
    program's clock."""
    registro = Registro(forjada) if isinstance(tecla, list) else None
    s = Sessao(programa, ambiente=registro.ambiente if registro else None)
    try:
        problemas = []
        ate_a_espera_final(s, contagem, conferir=(contagem == b"3"))
        tecla_e_fim(s, tecla, problemas, sinal_entre=sinal_entre, registro=registro)
        return problemas
    finally:
        s.fechar()
        if registro:
            registro.apagar()


def caso_saida_redirecionada(programa):
    """`tad3 > file` at a terminal: the final wait still takes one key from
    the terminal on standard input, without Enter and without echo."""
    s = Sessao(programa, saida_em_pipe=True)
    try:
        problemas = []
        ate_a_espera_final(s, b"1", fonte=s.saida)
        s.drenar()  # the echo of the answers typed so far
        marca = len(s.tela)
        s.digitar(b"x")
        if s.esperar_fim() != 0:
            problemas.append("status %d" % s.status)
        if s.tela[marca:]:
            problemas.append("na tela: %r" % s.tela[marca:])
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_sinal(programa, sinal, forjada=None, descritores=None, de_novo_apos=None):
    """A signal that ends the program during the final wait (with
    `forjada`, the stand-ins of espera_forjada.cpp preloaded, sent once the
    program has read a key, while it waits for the rest of it, its clock
    held so that this lasts until the signal comes however busy the
    machine; with `descritores`, under that limit on open files; with
    `de_novo_apos`, sent again that many seconds later, while the first
    one is being answered): the terminal gets its settings back, and the
    program dies of that very signal at once."""
    registro = Registro(forjada) if forjada else None
    s = Sessao(programa, descritores=descritores, ambiente=registro and registro.ambiente)
    try:
        problemas = []
        ate_a_espera_final(s, b"1")
        if registro:
            registro.parar_relogio()
            lidos = bytes_lidos(s.pid)
            s.digitar(b"x")
            if not esperar_lidos(s, lidos + 1):
                return ["a tecla nao foi lida: %s" % como_esta(s)]
        mandar(s.pid, sinal)
        if de_novo_apos is not None:
            esperar_micros(de_novo_apos * 1e6)
            mandar(s.pid, sinal)  # the first may have ended it already: judged below
        status = s.esperar_fim()
        if status != -sinal:
            problemas.append("status %d, esperado %d" % (status, -sinal))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()
        if registro:
            registro.apagar()


def caso_sinal_que_fica(programa, sinal, como):
    """A signal ignored or blocked when the program started stays so."""
    opcoes = {"ignorados": (sinal,)} if como == "ignorado" else {"bloqueados": (sinal,)}
    s = Sessao(programa, **opcoes)
    try:
        ate_a_espera_final(s, b"1")
        os.kill(s.pid, sinal)
        problemas = []
        if not s.ainda_espera():
            return ["terminou com o sinal %s: status %r" % (como, s.status)]
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_parada(programa, sinal, ignorados=(), vezes=1, bloqueados=()):
    """A stop during the final wait (`vezes` times in a row), each time
    followed, as a shell does, by its own settings put back and a
    continue; then one key, which must end the wait unechoed."""
    s = Sessao(programa, ignorados=ignorados, bloqueados=bloqueados)
    try:
        ate_a_espera_final(s, b"1")
        problemas = []
        for vez in range(1, vezes + 1):
            os.kill(s.pid, sinal)
            parou, relato = parou_por(s, sinal)
            if not parou:
                return ["parada %d: nao parou: %r" % (vez, relato)]
            if sinal != signal.SIGSTOP:
                terminal_devolvido(s, problemas, "na parada %d" % vez)
            termios.tcsetattr(s.escravo, termios.TCSANOW, s.antes)  # the shell's settings
            os.kill(s.pid, signal.SIGCONT)
            esperar_crua(s)  # taken again on continuing
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def para_o_fundo(s, sinal=signal.SIGTSTP, chegar=True, fonte=None):
    """Stops the job at the final wait (TSTP to its group, as Ctrl-Z at a
    shell's terminal, or `sinal`); then, as a line-editing shell does,
    takes the terminal, puts its editor's settings on it and continues the
    job in the background (bg). Answers those settings. With `chegar`
    false the job is at the final wait already; `fonte` is where its
    output is read on the way there."""
    if chegar:
        ate_a_espera_final(s, b"1", fonte=fonte)
    os.killpg(s.pid, sinal)
    parou, relato = parou_por(s, sinal)
    if not parou:
        raise Falha("nao parou: %r" % relato)
    s.comandar("tomar")
    editor = linha_editor(s.antes)
    termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
    s.comandar("bg")
    return editor


def caso_fundo(programa, ignorados=(), em_sh=False, cont_e_tstp=0, ttin_na_frente=False,
               parada=signal.SIGTSTP, saida_em_pipe=False, pendente=None):
    """Continued in the background, the program must leave the terminal
    alone and stop again with its whole job, as a background reader does
    (with `em_sh`, the sh that runs it stops too, so the shell sees the job
    stopped); a key typed meanwhile is not read. With `cont_e_tstp`, the
    stopped job is then sent that many times a CONT and a TSTP back to
    back (the TSTP discards the CONT if it is still pending): it must end
    stopped. Brought back to the foreground (the editor's settings still
    on), it takes the terminal again (with `ttin_na_frente`, a TTIN sent
    there stops it again, the terminal given back first, until the next
    fg), and after one key the terminal is as it was before the program
    started. `parada` is the signal that stops it first (STOP: no handler
    gives the terminal back, so bg must find it the shell's all the same).
    With `saida_em_pipe`, standard output is a pipe (`tad3 > file`, `tad3 |
    cat`), which must change nothing of this. With `pendente`, that signal
    is blocked when the program starts and sent to it at the final wait,
    where it stays pending all along: no stop may be taken for it."""
    s = Sessao(programa, ignorados=ignorados, em_sh=em_sh, saida_em_pipe=saida_em_pipe,
               bloqueados=(pendente,) if pendente else ())
    try:
        ate_a_espera_final(s, b"1", fonte=s.saida)
        if pendente:
            mandar(s.pid, pendente)
        editor = para_o_fundo(s, parada, chegar=False)
        problemas = []
        parou, relato = parou_por(s, signal.SIGTTIN)
        if not parou:
            return ["no fundo o trabalho nao parou: %r" % relato]
        terminal_como(s, editor, problemas, "no fundo")
        s.digitar(b"x")
        if esperar_fila(s, 1) != 1:  # stopped, it cannot have read it
            problemas.append("uma tecla no fundo foi lida")
        terminal_como(s, editor, problemas, "depois de uma tecla no fundo")
        termios.tcflush(s.escravo, termios.TCIFLUSH)  # the shell's editor reads it
        for vez in range(1, cont_e_tstp + 1):
            os.killpg(s.pid, signal.SIGCONT)
            os.killpg(s.pid, signal.SIGTSTP)
            while s.mudanca(0.02) is not None:
                pass
            if s.status is not None or not parado(s.pid):
                return ["depois de CONT e TSTP %d vezes nao ficou parado: status %r"
                        % (vez, s.status)]
        fg(s)
        if ttin_na_frente:
            os.kill(s.pid, signal.SIGTTIN)
            parou, relato = parou_por(s, signal.SIGTTIN)
            if not parou:
                return ["na frente, com SIGTTIN, nao parou: %r" % relato]
            terminal_devolvido(s, problemas, "parado por SIGTTIN")
            fg(s)
        if saida_em_pipe:
            s.drenar()  # the echo of the answers typed so far
        tecla_e_fim(s, b"x", problemas, eco=b"" if saida_em_pipe else b"\r\n")
        return problemas
    finally:
        s.fechar()


def estado(pid):
    """Process `pid`'s state (R, S, T, Z...; Linux's /proc); None once it
    is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


def parou_por(s, sinal):
    """Whether the job's next change (within 10 s) is a stop by `sinal`,
    and what the leader reported."""
    relato = s.mudanca(10)
    return relato == "parou %d" % sinal, relato


def fg(s):
    """Brings the job to the foreground, as fg, and waits until it holds
    the terminal again."""
    s.comandar("fg")
    esperar_crua(s)


def parado(pid, limite=10.0):
    """Whether process `pid` is stopped, or ends stopped within `limite`."""
    return esperar_estado(pid, "T", limite)


def caso_fundo_sem_ttin(programa, so_no_programa=False):
    """As caso_fundo, with SIGTTIN ignored (with `so_no_programa`, blocked
    in the program alone, which runs under `sh -c`): in the background the
    program cannot stop as a reader there does, and a read would fail; the
    wait ends as at the end of input, the terminal left alone, and the sh
    goes on to its end."""
    if so_no_programa:
        opcoes = {"em_sh": True, "bloqueados_no_programa": (signal.SIGTTIN,)}
    else:
        opcoes = {"ignorados": (signal.SIGTTIN,)}
    s = Sessao(programa, **opcoes)
    try:
        editor = para_o_fundo(s)
        problemas = []
        if s.esperar_fim(30) != 0:
            problemas.append("status %d" % s.status)
        terminal_como(s, editor, problemas)
        return problemas
    finally:
        s.fechar()


def filho(pid):
    """The one child of process `pid` (Linux's /proc)."""
    fim = time.monotonic() + 5
    while time.monotonic() < fim:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            filhos = f.read().split()
        if filhos:
            return int(filhos[0])
        time.sleep(0.01)
    raise Falha("o sh nao comecou o programa")


def fim_de_orfao(pid, limite):
    """Waits for a process that is no child of ours to end: answers its
    exit status while it is a zombie, "recolhido" once reaped, or None if
    it goes on for `limite` seconds."""
    fim = time.monotonic() + limite
    while True:
        try:
            with open("/proc/%d/stat" % pid) as f:
                campos = f.read().rsplit(")", 1)[1].split()
        except FileNotFoundError:
            return "recolhido"
        if campos[0] == "Z":
            codigo = int(campos[49])  # field 52, exit_code
            return codigo >> 8 if codigo & 0x7F == 0 else -(codigo & 0x7F)
        if time.monotonic() >= fim:
            return None
        time.sleep(0.02)


def caso_orfao(programa, ignorados=(), sinal=None):
    """A script running the program (`sh -c`) is killed at the final wait;
    the shell takes the terminal back, its line editor sets its own modes
    and the user types a key. The program, now in the background of a
    group that no shell watches, cannot stop there: it ends as at the end
    of input (status 0) and leaves the settings and the key to the shell.
    (With SIGTTOU ignored the terminal driver would let it change them.)
    With `sinal`, that signal is sent to it instead of the key: it ends by
    it, the settings still left alone."""
    s = Sessao(programa, em_sh=True, ignorados=ignorados)
    pid = None
    try:
        ate_a_espera_final(s, b"1")
        pid = filho(s.pid)
        os.kill(s.pid, signal.SIGKILL)
        relato = s.mudanca(10)
        if relato != "fim %d" % -signal.SIGKILL:
            return ["o sh nao morreu: %r" % relato]
        s.comandar("tomar")
        editor = linha_editor(s.antes)
        termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
        if sinal is None:
            s.digitar(b"x")
        else:
            time.sleep(0.1)
            os.kill(pid, sinal)
        status = fim_de_orfao(pid, 20)
        problemas = []
        if status not in (0 if sinal is None else -sinal, "recolhido"):
            problemas.append("status %r" % status)
        terminal_como(s, editor, problemas)
        if (esperar_fila(s, 1) if sinal is None else s.na_fila()) != (1 if sinal is None else 0):
            problemas.append("a tecla do shell foi lida")
        return problemas
    finally:
        if pid is not None and fim_de_orfao(pid, 0) is None:
            os.kill(pid, signal.SIGKILL)
        s.fechar()


def caso_outro_terminal(programa, como):
    """Standard input a terminal that is not the program's controlling
    terminal: the master side of a pty handed to it by a program that
    drives the pty ("mestre"), or a terminal of another session read under
    setsid ("setsid"). Job control is not that terminal's business: the
    wait takes it, reads one key and gives it back."""
    s = Sessao(programa, outro_terminal=(como == "mestre"), setsid=(como == "setsid"))
    try:
        problemas = []
        ate_a_espera_final(s, b"1")
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_mestre_fechado(programa):
    """Standard input the master side of a pty whose slave side closes at
    the final wait: the wait ends at once (status 0), without spinning."""
    s = Sessao(programa, outro_terminal=True)
    try:
        ate_a_espera_final(s, b"1")
        os.close(s.teclado)
        s.teclado = None
        problemas = []
        if s.esperar_fim(10) != 0:
            problemas.append("status %d" % s.status)
        if s.cpu > CPU_DE_UMA_ESPERA:
            problemas.append("%.2f s de CPU" % s.cpu)
        return problemas
    finally:
        s.fechar()


def caso_saida_fechada(programa):
    """Standard output a pipe whose reader goes away before the final
    prompt, SIGPIPE ignored: the program ends at once with status 1 and
    its line on stderr, and never takes the terminal."""
    s = Sessao(programa, ignorados=(signal.SIGPIPE,), saida_em_pipe=True)
    try:
        s.ler_ate(PEDE_N, s.saida)
        s.digitar(b"1\n")
        s.ler_ate(CONFIRMA, s.saida)
        s.digitar(b"c\n")
        s.ler_ate(CONFIRMA, s.saida)
        os.close(s.saida)
        os.close(s.escrita_da_saida)
        s.saida = s.escrita_da_saida = None
        s.tela = b""
        s.digitar(b"c\n")
        status = s.esperar_fim(30)
        problemas = []
        if status != 1:
            problemas.append("status %d" % status)
        if ERRO_DE_ESCRITA not in s.tela:
            problemas.append("sem a linha de erro: %r" % s.tela)
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_sinal_depois_da_tecla(programa, sinal=signal.SIGTERM):
    """A signal that arrives after the key, while the program writes the
    last line end (held up here by a full pipe), acts at once: the wait
    put the signal mask back as it found it. A CONT, which the wait
    answered while it stood, does nothing now: its handler is gone, and
    the program ends with the terminal as it was."""
    s = Sessao(programa, saida_em_pipe=True)
    try:
        ate_a_espera_final(s, b"1", fonte=s.saida)
        # The program's standard output shares this open file: it blocks
        # again once the pipe is full.
        os.set_blocking(s.escrita_da_saida, False)
        try:
            while True:
                os.write(s.escrita_da_saida, b"\0" * 65536)
        except BlockingIOError:
            pass  # the pipe is full
        os.set_blocking(s.escrita_da_saida, True)
        s.digitar(b"x")
        problemas = []
        if not esperar_configuracao(s, s.antes):
            problemas.append("o terminal nao foi devolvido depois da tecla")
        if not s.ainda_espera(0.3):
            return ["nao ficou preso na escrita: status %r" % s.status]
        mandar(s.pid, sinal)
        if s.mudanca(2) is None:  # still alive: let it finish, to see how
            while s.status is None and select.select([s.saida], [], [], 0.1)[0]:
                os.read(s.saida, 65536)
        status = s.esperar_fim()
        esperado = 0 if sinal == signal.SIGCONT else -sinal
        if status != esperado:
            problemas.append("status %d, esperado %d" % (status, esperado))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_entrada_sem_bloqueio(programa, contagem, tambem_a_saida):
    """Standard input set to O_NONBLOCK, as a parent may leave it (with
    `tambem_a_saida`, on the one open file that is its standard input,
    output and error, so that writes to a slow reader meet it too): the
    program waits at every prompt and at the final wait, without spinning
    (checked by its CPU time over a second at the final wait), and leaves
    the flags as it found them."""
    s = Sessao(programa, sem_bloqueio="todos" if tambem_a_saida else "entrada")
    try:
        problemas = []
        ate_a_espera_final(s, contagem, conferir=(contagem == b"1"))
        time.sleep(1)
        tecla_e_fim(s, b"x", problemas)
        if not fcntl.fcntl(s.sem_bloqueio, fcntl.F_GETFL) & os.O_NONBLOCK:
            problemas.append("a entrada voltou a bloquear")
        if contagem == b"1" and s.cpu > CPU_DE_UMA_ESPERA:
            problemas.append("%.2f s de CPU numa espera" % s.cpu)
        return problemas
    finally:
        s.fechar()


def caso_pipe_sem_bloqueio(programa):
    """Standard input a pipe set to O_NONBLOCK and fed slowly, a line at a
    time: the program waits for each line, and for the final character,
    without spinning."""
    leitura, escrita = os.pipe()
    os.set_blocking(leitura, False)
    s = Sessao(programa, entrada=leitura)
    try:
        problemas = []
        for linha in (b"1\n", b"c\n", b"c\n", b"x"):
            time.sleep(0.2)
            if s.status is not None or not s.ainda_espera(0.05):
                return ["terminou antes de %r: status %r, tela %r" % (linha, s.status, s.tela)]
            os.write(escrita, linha)
        s.ler_ate(PAUSA + b"\r\n")
        if s.esperar_fim() != 0:
            problemas.append("status %d" % s.status)
        if os.get_blocking(leitura):
            problemas.append("a entrada voltou a bloquear")
        if s.cpu > CPU_DE_UMA_ESPERA:
            problemas.append("%.2f s de CPU numa espera" % s.cpu)
        return problemas
    finally:
        s.fechar()
        os.close(leitura)
        os.close(escrita)


def caso_lider_sai(programa):
    """The shell goes away during the final wait, the job's SIGHUP ignored
    (as under nohup): the terminal then belongs to no session, and asking
    for its foreground fails. A key still ends the wait, and the terminal
    ends as it was found."""
    s = Sessao(programa, ignorados=(signal.SIGHUP,))
    try:
        ate_a_espera_final(s, b"1")
        os.write(s.comandos, b"sair\n")
        os.waitpid(s.lider, 0)  # gone: the terminal is no session's now
        s.lider = None
        s.digitar(b"x")
        problemas = []
        status = fim_de_orfao(s.pid, 30)
        if status not in (0, "recolhido"):
            problemas.append("status %r" % (status,))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_desligado(programa, parado=False):
    """SIGHUP ignored, and the terminal hangs up (the shell exits and the
    terminal's window closes: its master side is closed) during the final
    wait, or (`parado`) while the job is stopped there, when the kernel
    sends the orphaned job HUP and CONT: no key can ever come, so the
    program must end by itself, not go on waiting or spinning."""
    s = Sessao(programa, ignorados=(signal.SIGHUP,))
    try:
        ate_a_espera_final(s, b"1")
        if parado:
            mandar(s.pid, signal.SIGTSTP)
            parou, relato = parou_por(s, signal.SIGTSTP)
            if not parou:
                return ["nao parou: %r" % relato]
        os.write(s.comandos, b"sair\n")
        os.waitpid(s.lider, 0)
        s.lider = None
        os.close(s.mestre)  # the last of the master side: the window closes
        s.mestre = s.teclado = None
        status = fim_de_orfao(s.pid, 10)
        return [] if status is not None else ["nao terminou com o terminal desligado"]
    finally:
        s.fechar()


def caso_tecla_antecipada(programa):
    """A key typed before the final wait starts (with the last answer) is
    that wait's key: it must end the wait, not be thrown away."""
    s = Sessao(programa)
    try:
        s.ler_ate(PEDE_N)
        s.digitar(b"1\n")
        s.ler_ate(CONFIRMA)
        s.digitar(b"c\n")
        s.ler_ate(CONFIRMA)
        s.digitar(b"c\nx")
        problemas = []
        status = s.esperar_fim()
        if status != 0:
            problemas.append("status %d" % status)
        if s.na_fila() != 0:
            problemas.append("a tecla ficou na fila do terminal")
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_segunda_tecla(programa, forjada):
    """A second key typed once the program has given the terminal back
    after the first is no part of it: it is left for the shell, and the
    program ends. The preloaded `forjada` records the terminal given back,
    which comes after the wait's last look at the input (50 ms after the
    first key, and one more look once they are over), so that the second
    key is typed after that look however busy the machine."""
    registro = Registro(forjada)
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1")
        registro.esperar("cru")
        antes = len(registro.linhas())
        s.digitar(b"x")
        registro.esperar("normal", depois=antes)
        s.digitar(b"y")
        problemas = []
        status = s.esperar_fim()
        if status != 0:
            problemas.append("status %d" % status)
        if esperar_fila(s, 1) != 1:
            problemas.append("a segunda tecla nao ficou para o shell")
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_enxurrada(programa):
    """CONT, CHLD, URG and WINCH by the hundred during the final wait (a
    window being resized sends WINCH by the dozen): the terminal stays raw
    all along, looked at after each four, and a key then ends the wait
    unechoed."""
    s = Sessao(programa)
    try:
        ate_a_espera_final(s, b"1")
        problemas = []
        for vez in range(300):
            for sinal in (signal.SIGCONT, signal.SIGCHLD, signal.SIGURG, signal.SIGWINCH):
                mandar(s.pid, sinal)
            if not s.crua():
                problemas.append("o terminal saiu do modo cru na rodada %d" % vez)
                break
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_fg_e_terminal_retomado(programa):
    """Stopped by TTIN in the background and brought back (fg), the wait
    holds the terminal again; then the shell takes it back with tcsetpgrp
    alone, which tells the program nothing, and the user types a key for
    the shell. The key stays the shell's, and the job stops as a
    background reader; brought back once more, one key ends it."""
    s = Sessao(programa)
    try:
        editor = para_o_fundo(s)
        parou, relato = parou_por(s, signal.SIGTTIN)
        if not parou:
            return ["no fundo o trabalho nao parou: %r" % relato]
        fg(s)
        s.comandar("tomar")
        termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
        s.digitar(b"x")
        problemas = []
        if esperar_fila(s, 1) != 1:
            problemas.append("a tecla do shell foi lida")
        parou, relato = parou_por(s, signal.SIGTTIN)
        if not parou:
            return problemas + ["nao parou como quem le no fundo: %r" % relato]
        termios.tcflush(s.escravo, termios.TCIFLUSH)  # the shell's editor reads it
        fg(s)
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


def caso_tecla_repetida(programa):
    """A key held down: its byte, then the same byte every 30 ms for two
    seconds. What comes more than 50 ms after the first byte is the
    shell's, so bytes stay queued (a time limit that started again at
    every piece would take them all). Only a program that could not read
    the first byte for nearly two seconds would take them all here."""
    s = Sessao(programa)
    try:
        ate_a_espera_final(s, b"1")
        s.digitar(b"x")
        for _ in range(66):
            time.sleep(0.03)
            os.write(s.teclado, b"x")
        problemas = []
        if s.esperar_fim() != 0:
            problemas.append("status %d" % s.status)
        if esperar_fila(s, 1) == 0:
            problemas.append("as repeticoes depois de 50 ms foram lidas")
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def com_forjada(forjada, o_que):
    """The environment that preloads the stand-ins of `forjada` and has
    them do `o_que` (see espera_forjada.cpp)."""
    return {"LD_PRELOAD": forjada, "ESPERA_FORJADA": o_que,
            "ASAN_OPTIONS": "verify_asan_link_order=0"}


class Registro:
    """The stand-ins of `forjada` preloaded to do `o_que`, with a file they
    write to (ESPERA_REGISTRO): each hold's word as it begins, so that a
    case acts while the hold lasts, and "cru" or "normal" for each change
    of the terminal's settings. Another file (ESPERA_RELOGIO) holds the
    program's monotonic clock still while it exists."""

    def __init__(self, forjada, o_que=""):
        self.pasta = tempfile.mkdtemp(prefix="tad3-terminal-")
        self.caminho = os.path.join(self.pasta, "registro")
        self.relogio = os.path.join(self.pasta, "relogio-parado")
        self.ambiente = dict(com_forjada(forjada, o_que), ESPERA_REGISTRO=self.caminho,
                             ESPERA_RELOGIO=self.relogio)

    def linhas(self):
        try:
            with open(self.caminho) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def esperar(self, palavra, limite=20.0, depois=0):
        """Waits up to `limite` for the hold `palavra` to begin (or the
        terminal's change `palavra`), among the lines after the first
        `depois`."""
        fim = time.monotonic() + limite
        while palavra not in self.linhas()[depois:]:
            if time.monotonic() >= fim:
                raise Falha("o programa nao chegou ao ponto %r dos substitutos" % palavra)
            time.sleep(0.002)

    def parar_relogio(self):
        open(self.relogio, "w").close()

    def soltar_relogio(self):
        os.unlink(self.relogio)

    def apagar(self):
        shutil.rmtree(self.pasta, ignore_errors=True)


def caso_falha_na_espera(programa, forjada):
    """A crash inside the wait's own waiting call (a null pointer read in
    the preloaded pselect): the terminal gets its settings back, and the
    program still dies of SIGSEGV."""
    with open(programa, "rb") as f:
        if b"__asan_init" in f.read():
            return []  # AddressSanitizer answers a real fault itself, with its report
    s = Sessao(programa, ambiente=com_forjada(forjada, "quebra"))
    try:
        problemas = []
        ate_a_espera_final(s, b"1", crua=False)
        status = s.esperar_fim()
        if status != -signal.SIGSEGV:
            problemas.append("status %d, esperado %d" % (status, -signal.SIGSEGV))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


def caso_morto_na_espera(programa, sinal):
    """KILL (or STOP) at the wait leaves the terminal as the wait had it,
    since nothing can answer those. A shell then reads that terminal: its
    read must wait for a key (VMIN 1), not end at once with no byte (VMIN
    0), which a shell takes for the end of its input and exits."""
    s = Sessao(programa)
    try:
        ate_a_espera_final(s, b"1")
        mandar(s.pid, sinal)
        if sinal == signal.SIGKILL:
            s.esperar_fim()
        else:
            parou, relato = parou_por(s, sinal)
            if not parou:
                return ["nao parou: %r" % relato]
        minimo = termios.tcgetattr(s.escravo)[6][termios.VMIN]
        minimo = minimo[0] if isinstance(minimo, bytes) else minimo
        return [] if minimo >= 1 else ["VMIN %d: a leitura do shell acabaria na hora" % minimo]
    finally:
        s.fechar()


def caso_terminal_retomado_logo_depois_da_tecla(programa, forjada, rodadas=10):
    """A key, and right after it the shell takes the terminal back with
    tcsetpgrp alone, while the wait looks at the foreground (held 2 ms by
    the preloaded `forjada`). Either the wait read the key first and ends
    with it, or it finds itself in the background and stops as a reader
    there, the key left in the queue; it must never end and leave the key
    behind."""
    problemas = []
    for rodada in range(rodadas):
        s = Sessao(programa, ambiente=com_forjada(forjada, "grupo"))
        try:
            ate_a_espera_final(s, b"1")
            s.digitar(b"x")
            s.comandar("tomar")
            relato = s.mudanca(10)
            if relato == "parou %d" % signal.SIGTTIN:
                fila = esperar_fila(s, 1)
                if fila != 1:
                    problemas.append("rodada %d: parado, mas com %d bytes na fila" % (rodada, fila))
                continue
            fila = s.na_fila()
            if relato != "fim 0" or fila != 0:
                problemas.append("rodada %d: %r, %d bytes na fila" % (rodada, relato, fila))
        finally:
            s.fechar()
    return problemas


def caso_segunda_parada_na_retomada(programa, forjada, rodadas=8):
    """Stopped, continued, and stopped again while taking the terminal back
    (each change held 1 ms by the preloaded `forjada`), then put in the
    background as a line-editing shell does (bg): the shell's settings
    must stay on the terminal, and the job stop as a background reader."""
    problemas = []
    for rodada in range(rodadas):
        s = Sessao(programa, ambiente=com_forjada(forjada, "lenta"))
        try:
            ate_a_espera_final(s, b"1")
            os.killpg(s.pid, signal.SIGTSTP)
            parou, relato = parou_por(s, signal.SIGTSTP)
            if not parou:
                return problemas + ["nao parou: %r" % relato]
            os.killpg(s.pid, signal.SIGCONT)
            esperar_micros(200 + 100 * rodada)  # into the 1 ms of the retake
            os.killpg(s.pid, signal.SIGTSTP)
            parou, relato = parou_por(s, signal.SIGTSTP)
            if not parou:
                problemas.append("rodada %d: nao parou de novo: %r" % (rodada, relato))
                continue
            s.comandar("tomar")
            editor = linha_editor(s.antes)
            termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
            s.comandar("bg")
            parou, relato = parou_por(s, signal.SIGTTIN)
            if not parou:
                problemas.append("rodada %d: no fundo nao parou: %r" % (rodada, relato))
            terminal_como(s, editor, problemas, "na rodada %d, no fundo" % rodada)
        finally:
            s.fechar()
    return problemas


def caso_parada_antes_da_espera(programa, forjada, depois_de_bg_e_fg=False):
    """A Ctrl-Z that lands just before the wait lets signals in (held there
    by the preloaded `forjada`), then bg: the program must still read at
    once in the background and stop, not wait running in the background
    for a key. With `depois_de_bg_e_fg`, at the wait that follows a first
    bg (and its stop) and fg."""
    registro = Registro(forjada, "atrasada:2" if depois_de_bg_e_fg else "atrasada")
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1")
        if depois_de_bg_e_fg:
            para_o_fundo(s, chegar=False)
            parou, relato = parou_por(s, signal.SIGTTIN)
            if not parou:
                return ["no fundo o trabalho nao parou: %r" % relato]
            fg(s)
        registro.esperar("atrasada")
        editor = para_o_fundo(s, chegar=False)
        parou, relato = parou_por(s, signal.SIGTTIN)
        problemas = []
        if not parou:
            problemas.append("no fundo o trabalho nao parou: %r" % relato)
        terminal_como(s, editor, problemas, "no fundo")
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_o_proximo_leitor(programa):
    """After the key, the next reader of the terminal shares the program's
    open file: it must wait for its line, not fail at once as on a file
    left O_NONBLOCK. The reader is sh's `read`, forked by the test outside
    the terminal's session (no job control stops it), and typed to once it
    sleeps in its read of standard input."""
    s = Sessao(programa)
    try:
        problemas = []
        ate_a_espera_final(s, b"1")
        tecla_e_fim(s, b"x", problemas)
        leitor = os.fork()
        if leitor == 0:
            try:
                os.dup2(s.escravo, 0)
                os.dup2(s.escravo, 1)
                os.execv("/bin/sh", ["sh", "-c", 'if read linha; then echo "leu $linha"; '
                                     'else echo "read falhou"; fi'])
            finally:
                os._exit(127)
        try:
            if esperar_estado(leitor, "S", em="0 0x0 "):  # asleep in its read
                s.digitar(b"abc\n")
                s.ler_ate(b"leu abc\r\n")
            else:
                s.drenar()
                problemas.append("o leitor seguinte nao esperou: %r" % s.tela[-40:])
        except Falha as f:
            problemas.append(str(f))
        finally:
            if estado(leitor) not in (None, "Z"):
                os.kill(leitor, signal.SIGKILL)
            os.waitpid(leitor, 0)
        return problemas
    finally:
        s.fechar()


def chamada(pid):
    """The system call process `pid` is in, as /proc/PID/syscall has it
    (its number, then its arguments: "0 0x0 ..." is a read of standard
    input on x86-64); "" once it is gone."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError):
        return ""


def esperar_estado(pid, esperado, limite=10.0, em=None):
    """Waits up to `limite` for process `pid` to be in state `esperado`,
    and with `em`, in the system call whose /proc/PID/syscall starts so
    (read before the state: a process just woken from the call still
    shows it, but no longer asleep); False if it ends first, or the time
    runs out."""
    fim = time.monotonic() + limite
    while True:
        dentro = em is None or chamada(pid).startswith(em)
        agora = estado(pid)
        if dentro and agora == esperado:
            return True
        if agora in (None, "Z") or time.monotonic() >= fim:
            return False
        time.sleep(0.002)


def caso_cont_ao_terminar(programa, forjada):
    """A CONT that lands while the wait ends (the terminal being given back
    after the key, held by `forjada` until the CONT is pending, and then
    the signal actions put back): the program still ends with status 0,
    the terminal given back, not taken again by a handler still there."""
    registro = Registro(forjada, "devolucao")
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1")
        s.digitar(b"x")
        registro.esperar("devolucao")
        mandar(s.pid, signal.SIGCONT)
        problemas = []
        if s.esperar_fim() != 0:
            problemas.append("status %d" % s.status)
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_segv_ao_tomar(programa, forjada):
    """A SEGV sent while the terminal is being switched to raw (the change
    made, and held there by `forjada` until the signal comes): the program
    dies of it with the terminal given back."""
    registro = Registro(forjada, "segura")
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1", crua=False)
        registro.esperar("segura")
        mandar(s.pid, signal.SIGSEGV)
        problemas = []
        status = s.esperar_fim()
        if status != -signal.SIGSEGV:
            problemas.append("status %d, esperado %d" % (status, -signal.SIGSEGV))
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_term_so_no_programa(programa):
    """A TERM sent to the program alone, in a script (`sh -c`) that goes on
    after it: the program dies of it (status 143 to the script) with the
    terminal given back, and the script goes on to its end; a TERM raised
    again to the whole group would end the script too."""
    s = Sessao(programa, em_sh='"$0"; echo "tad3 saiu com $?"')
    try:
        ate_a_espera_final(s, b"1")
        os.kill(filho(s.pid), signal.SIGTERM)
        problemas = []
        if s.esperar_fim() != 0:
            problemas.append("o sh terminou com status %d" % s.status)
        if b"tad3 saiu com 143" not in s.tela:
            problemas.append("o sh nao seguiu: %r" % s.tela[-60:])
        terminal_devolvido(s, problemas)
        return problemas
    finally:
        s.fechar()


# The looks at the foreground that the wait makes, in order, as the cases
# that hold one count them: 1 before it takes the terminal, 2 just before
# the change to raw mode, 3 before its pselect; then 4, that of the first
# handler (giving the terminal back), or, when the pselect returns with
# input, that before the read; and so on.


def caso_olhar_retomado(programa, forjada, olhar, sinal=None):
    """The shell takes the terminal back (tcsetpgrp alone, its editor's
    settings put on first) while the program's `olhar`th look at the
    foreground is held by `forjada`, so that what the program does next
    follows a look that is out of date. With no `sinal`, at the wait (the
    first look, or the one just before the change to raw mode): the job
    must stop as a background job that reads or changes the terminal, the
    editor's settings left alone, and once brought back take one key.
    With `sinal`, sent at the wait (its handler looks before giving the
    terminal back): the program dies of it, the editor's settings left
    alone."""
    registro = Registro(forjada, "olhar:%d" % olhar)
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1", crua=sinal is not None)
        if sinal is not None:
            mandar(s.pid, sinal)
        registro.esperar("olhar")
        editor = linha_editor(s.antes)
        termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
        s.comandar("tomar")
        relato = s.mudanca(10)
        problemas = []
        if sinal is not None:
            if relato != "fim %d" % -sinal:
                problemas.append("esperado o fim por %d: %r" % (sinal, relato))
            terminal_como(s, editor, problemas)
            return problemas
        if relato not in ("parou %d" % signal.SIGTTIN, "parou %d" % signal.SIGTTOU):
            return ["nao parou como trabalho de fundo: %r" % relato]
        terminal_como(s, editor, problemas, "parado no fundo")
        fg(s)
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_devolvido_na_leitura_sem_bloqueio(programa, forjada):
    """Standard input non-blocking; the job put in the background (Ctrl-Z,
    bg), and the terminal handed back to it (tcsetpgrp alone) between its
    look at the foreground and its read. That look is the sixth, held by
    `forjada`: after the first three (see caso_olhar_retomado), the stop's
    and the continue's in their handlers, and the one before the read.
    The read then finds no byte where a background read would stop: the
    wait must take the terminal and wait for a key, not end."""
    registro = Registro(forjada, "olhar:6")
    s = Sessao(programa, sem_bloqueio="entrada", ambiente=registro.ambiente)
    try:
        para_o_fundo(s)
        registro.esperar("olhar")
        s.comandar("entregar")
        problemas = []
        if not correndo_e_cru(s):
            return ["nao tomou o terminal de volta: %s, status %r" % (como_esta(s), s.status)]
        if not s.ainda_espera():
            return ["terminou sem tecla: status %r" % s.status]
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_retomado_e_devolvido_na_leitura(programa, forjada):
    """The shell takes the terminal (tcsetpgrp alone) and puts its editor's
    settings on; a key wakes the wait, which finds itself in the
    background; the shell hands the terminal back (tcsetpgrp alone) while
    the look before the read still says background. That look is the
    fifth, held by `forjada`: after the first three (see
    caso_olhar_retomado), the one as the pselect returns. The wait reads
    the key and ends; the settings on the terminal are the shell's now,
    and the ones the wait found must not overwrite them."""
    registro = Registro(forjada, "olhar:5")
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1")
        s.comandar("tomar")
        editor = linha_editor(s.antes)
        termios.tcsetattr(s.escravo, termios.TCSANOW, editor)
        s.digitar(b"x")
        registro.esperar("olhar")
        s.comandar("entregar")
        problemas = []
        if s.esperar_fim() != 0:
            problemas.append("status %d" % s.status)
        terminal_como(s, editor, problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_fg_durante_a_parada(programa, forjada):
    """In the background the read stops the job (TTIN); fg (tcsetpgrp and
    CONT) lands while the stop's handler is answering it (its look for a
    pending CONT held by `forjada` until the CONT is there). The CONT must
    not be lost: the job runs with the terminal held, and one key ends it."""
    registro = Registro(forjada, "pendentes")
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        para_o_fundo(s)
        registro.esperar("pendentes")
        s.comandar("fg")
        problemas = []
        if not correndo_e_cru(s):
            return ["o fg se perdeu: %s" % como_esta(s)]
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def caso_enxurrada_de_sigchld(programa, forjada):
    """200 CHLD at the final wait (a program that starts and reaps children
    sends them by the dozen): none may touch the terminal, which the
    preloaded `forjada` records change by change; a key then ends the
    wait."""
    registro = Registro(forjada)
    s = Sessao(programa, ambiente=registro.ambiente)
    try:
        ate_a_espera_final(s, b"1")
        registro.esperar("cru")
        ja = len(registro.linhas())
        problemas = []
        for _ in range(200):
            mandar(s.pid, signal.SIGCHLD)
        tecla_e_fim(s, b"x", problemas)
        mudancas = registro.linhas()[ja:]
        if mudancas != ["normal"]:
            problemas.append("mudancas do terminal depois de cru: %s" % " ".join(mudancas))
        return problemas
    finally:
        s.fechar()
        registro.apagar()


def rodada(pid, sinais, ate_micros, sorte):
    """Sends `sinais` to `pid` one after the other, each 0 to `ate_micros`
    microseconds after the one before; False if the process is gone."""
    for i, sinal in enumerate(sinais):
        if i:
            esperar_micros(sorte.uniform(0, ate_micros))
        if not mandar(pid, sinal):
            return False
    return True


def caso_tempestade(programa, rodadas=40, ambiente=None):
    """Signals microseconds apart at the final wait, round after round, on
    one program. After each round the program must be as the last signal
    leaves a program of default actions, whatever the spacing (which only
    sets how often a fault shows):
    - TSTP, then CONT 0 to 60 us later: it runs, the terminal held again
      (a CONT that comes while the stop is answered is not lost);
    - two TSTP 0 to 100 us apart, then, once it is stopped, one CONT: it
      runs, and goes on running (two of one stop need one continue);
    - ten CONT and TSTP pairs 0 to 40 us apart: it is stopped, and
      the terminal given back (whenever it is stopped, the terminal is as
      the user had it).
    With `ambiente`, a preloaded stand-in holds each change of the
    terminal's settings 1 ms, which widens the moments where the
    signals race with it."""
    s = Sessao(programa, ambiente=ambiente)
    sorte = random.Random(2026)
    try:
        ate_a_espera_final(s, b"1")
        T, C = signal.SIGTSTP, signal.SIGCONT
        perdidos = 0
        for vez in range(1, rodadas + 1):
            if not rodada(s.pid, (T, C), 60, sorte):
                return ["TSTP e logo CONT, rodada %d: terminou" % vez]
            if not correndo_e_cru(s, 2 if estado(s.pid) == "T" else 20):
                # The one race left (docs/terminal.md): a CONT between the
                # handler's look for it and its raise is lost. Rare, so a
                # few are allowed; a handler that loses it always is not.
                perdidos += 1
                if perdidos > PERDAS_TOLERADAS or not mandar(s.pid, C) or not correndo_e_cru(s):
                    return ["TSTP e logo CONT, rodada %d: %s (CONT perdido %d vezes)"
                            % (vez, como_esta(s), perdidos)]
            if not rodada(s.pid, (T, T), 100, sorte) or not parado(s.pid):
                return ["dois TSTP, rodada %d: nao parou: %s" % (vez, como_esta(s))]
            mandar(s.pid, C)
            if not correndo_e_cru(s) or parado(s.pid, 0.2):
                return ["dois TSTP e um CONT, rodada %d: %s" % (vez, como_esta(s))]
            if not rodada(s.pid, (C, T) * 10, 40, sorte) or not parado(s.pid):
                return ["CONT e TSTP, rodada %d: nao parou: %s" % (vez, como_esta(s))]
            problemas = []
            terminal_devolvido(s, problemas, "parado, rodada %d" % vez)
            if problemas:
                return problemas
            mandar(s.pid, C)
            if not correndo_e_cru(s):
                return ["CONT depois da parada, rodada %d: %s" % (vez, como_esta(s))]
        problemas = []
        tecla_e_fim(s, b"x", problemas)
        return problemas
    finally:
        s.fechar()


# How many rounds of TSTP and then CONT may lose the CONT to the race
# left in the stop's handler.
PERDAS_TOLERADAS = 3


def correndo_e_cru(s, limite=20.0):
    """Waits up to `limite` for the program to run with the terminal raw."""
    fim = time.monotonic() + limite
    while estado(s.pid) in ("T", "t") or not s.crua():
        if estado(s.pid) in (None, "Z") or time.monotonic() >= fim:
            return False
        time.sleep(0.002)
    return True


def como_esta(s):
    return "estado %s, terminal %s" % (estado(s.pid), "cru" if s.crua() else "nao cru")


def caso_term_com_o_trabalho_parado(programa, vezes=15, ambiente=None):
    """TSTP, TERM, CONT, TERM, CONT, 0 to 50 us apart, as a shell's `kill
    %1` meets a job just stopped (TERM, then CONT): the program ends by
    TERM, the terminal given back, in every one of `vezes` runs. With
    `ambiente`, as in caso_tempestade."""
    sorte = random.Random(2026)
    for vez in range(1, vezes + 1):
        s = Sessao(programa, ambiente=ambiente)
        try:
            ate_a_espera_final(s, b"1")
            T, C = signal.SIGTSTP, signal.SIGCONT
            rodada(s.pid, (T, signal.SIGTERM, C, signal.SIGTERM, C), 50, sorte)
            problemas = []
            status = None
            try:
                status = s.esperar_fim()
            except Falha:
                problemas.append("nao terminou: %s" % como_esta(s))
            if status is not None and status != -signal.SIGTERM:
                problemas.append("status %d" % status)
            terminal_devolvido(s, problemas)
            if problemas:
                return ["vez %d: %s" % (vez, p) for p in problemas]
        finally:
            s.fechar()
    return []


# The most CPU time a whole run with count 1 may use while it also waits a
# second or so for input: a wait that spins uses about all of that second.
CPU_DE_UMA_ESPERA = 0.3


def sinais_que_terminam():
    nomes = ["SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE",
             "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT",
             "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSYS"]
    sinais = [(n, getattr(signal, n)) for n in nomes if hasattr(signal, n)]
    sinais += [("SIGRTMIN", signal.SIGRTMIN), ("SIGRTMIN+5", signal.SIGRTMIN + 5),
               ("SIGRTMAX", signal.SIGRTMAX)]
    return sinais


def casos(forjada):
    teclas = [
        ("comum", b"3", b"x"),  # this one also checks that every prompt waits
        ("ctrl_c", b"1", b"\x03"),
        ("ctrl_z", b"1", b"\x1a"),
        ("ctrl_barra", b"1", b"\x1c"),
        ("ctrl_s", b"1", b"\x13"),
        ("ctrl_q", b"1", b"\x11"),
        ("espaco", b"2", b" "),
        ("esc", b"1", b"\x1b"),
        ("seta_para_cima", b"1", b"\x1b[A"),
        ("seta_em_pedacos", b"1", [b"\x1b", b"[", b"A"]),
        ("f1", b"1", b"\x1bOP"),
        ("f5", b"1", b"\x1b[15~"),
        ("f5_em_pedacos", b"1", [b"\x1b[", b"1", b"5~"]),
        ("alt_x", b"1", b"\x1bx"),
        ("e_agudo_utf8", b"1", "\u00e9".encode("utf-8")),
    ]
    for nome, contagem, tecla in teclas:
        if isinstance(tecla, bytes) or forjada:
            yield "tecla_" + nome, caso_tecla, contagem, tecla, None, forjada
    if forjada:
        yield ("tecla_em_pedacos_com_SIGCONT_no_meio", caso_tecla, b"1", [b"\x1b", b"[A"],
               signal.SIGCONT, forjada)
    yield "tecla_com_a_saida_redirecionada", caso_saida_redirecionada
    for nome, sinal in sinais_que_terminam():
        yield "sinal_" + nome, caso_sinal, sinal
    if forjada:
        yield "sinal_SIGTERM_logo_depois_da_tecla", caso_sinal, signal.SIGTERM, forjada
    yield "sinal_SIGTERM_so_no_programa_dentro_de_sh", caso_term_so_no_programa
    yield "sinal_SIGTERM_com_4_descritores", caso_sinal, signal.SIGTERM, None, 4
    # The second while the first one's handler has run: a window of some
    # tens of microseconds, so a few spacings are tried.
    for micros in (25, 35, 45, 55, 65):
        yield ("dois_SIGSEGV_a_%d_us" % micros, caso_sinal, signal.SIGSEGV, None, None,
               micros / 1e6)
    for como in ("ignorado", "bloqueado"):
        for nome in ("SIGUSR1", "SIGTERM", "SIGTSTP"):
            yield "sinal_%s_%s" % (como, nome), caso_sinal_que_fica, getattr(signal, nome), como
    for nome in ("SIGTSTP", "SIGTTIN", "SIGTTOU", "SIGSTOP"):
        yield "parada_" + nome, caso_parada, getattr(signal, nome)
    yield "parada_SIGSTOP_com_SIGCONT_ignorado", caso_parada, signal.SIGSTOP, (signal.SIGCONT,)
    yield "duas_paradas_SIGTSTP", caso_parada, signal.SIGTSTP, (), 2
    yield "duas_paradas_SIGSTOP", caso_parada, signal.SIGSTOP, (), 2
    yield "tempestade_de_SIGTSTP_e_SIGCONT", caso_tempestade
    yield "SIGTERM_com_o_trabalho_parado", caso_term_com_o_trabalho_parado
    if forjada:
        lento = com_forjada(forjada, "lenta")
        yield "tempestade_com_tcsetattr_lento", caso_tempestade, 40, lento
        yield ("SIGTERM_com_o_trabalho_parado_e_tcsetattr_lento", caso_term_com_o_trabalho_parado,
               15, lento)
        yield "sinal_SIGSEGV_de_uma_falha_dentro_da_espera", caso_falha_na_espera, forjada
        yield ("parada_de_novo_durante_a_retomada_e_bg", caso_segunda_parada_na_retomada,
               forjada)
        yield ("fundo_o_shell_retoma_o_terminal_logo_depois_da_tecla",
               caso_terminal_retomado_logo_depois_da_tecla, forjada)
        yield "sinal_SIGCONT_enquanto_a_espera_termina", caso_cont_ao_terminar, forjada
        yield "sinal_SIGSEGV_enquanto_o_terminal_fica_cru", caso_segv_ao_tomar, forjada
        # The program's looks at the foreground, counted (as counted above caso_olhar_retomado): the
        # wait's first; the one just before it takes the terminal; a
        # handler's, as it gives the terminal back.
        yield "fundo_o_shell_retoma_o_terminal_no_primeiro_olhar", caso_olhar_retomado, forjada, 1
        yield ("fundo_o_shell_retoma_o_terminal_entre_o_olhar_e_o_modo_cru", caso_olhar_retomado,
               forjada, 2)
        yield ("sinal_SIGTERM_com_o_terminal_retomado_antes_de_devolver", caso_olhar_retomado,
               forjada, 4, signal.SIGTERM)
        yield ("fundo_sem_bloqueio_o_terminal_devolvido_antes_da_leitura",
               caso_devolvido_na_leitura_sem_bloqueio, forjada)
        yield ("fundo_o_terminal_retomado_e_devolvido_antes_da_leitura",
               caso_retomado_e_devolvido_na_leitura, forjada)
        yield "fundo_fg_enquanto_a_parada_SIGTTIN_e_atendida", caso_fg_durante_a_parada, forjada
        yield "enxurrada_de_SIGCHLD", caso_enxurrada_de_sigchld, forjada
        yield ("tecla_segunda_depois_do_terminal_devolvido_fica_para_o_shell",
               caso_segunda_tecla, forjada)
    yield "sinal_SIGKILL_deixa_um_terminal_que_espera_tecla", caso_morto_na_espera, signal.SIGKILL
    yield "parada_SIGSTOP_deixa_um_terminal_que_espera_tecla", caso_morto_na_espera, signal.SIGSTOP
    yield "enxurrada_de_SIGCONT_SIGCHLD_SIGURG_SIGWINCH", caso_enxurrada
    yield ("parada_SIGSTOP_com_SIGCONT_bloqueado", caso_parada, signal.SIGSTOP, (), 1,
           (signal.SIGCONT,))
    yield "fundo_com_editor_de_linha", caso_fundo
    yield "fundo_com_SIGTTOU_ignorado", caso_fundo, (signal.SIGTTOU,)
    yield "fundo_dentro_de_sh", caso_fundo, (), True
    yield "fundo_fg_e_SIGTTIN", caso_fundo, (), False, 0, True
    yield "fundo_SIGCONT_e_SIGTSTP_juntos", caso_fundo, (), False, 50
    yield "fundo_depois_de_SIGSTOP", caso_fundo, (), False, 0, False, signal.SIGSTOP
    yield "fundo_fg_e_o_shell_retoma_o_terminal", caso_fg_e_terminal_retomado
    yield "fundo_com_a_saida_redirecionada", caso_fundo, (), False, 0, False, signal.SIGTSTP, True
    yield ("fundo_com_um_sinal_bloqueado_pendente", caso_fundo, (), False, 0, False,
           signal.SIGTSTP, False, signal.SIGUSR1)
    if forjada:
        yield "parada_logo_antes_da_espera_e_bg", caso_parada_antes_da_espera, forjada
        yield ("parada_logo_antes_da_espera_e_bg_depois_de_bg_e_fg", caso_parada_antes_da_espera,
               forjada, True)
    yield "fundo_com_SIGTTIN_ignorado", caso_fundo_sem_ttin
    yield "fundo_com_SIGTTIN_bloqueado_so_no_programa", caso_fundo_sem_ttin, True
    yield "orfao_no_fundo", caso_orfao
    yield "orfao_com_SIGTTOU_ignorado", caso_orfao, (signal.SIGTTOU,)
    yield "orfao_com_SIGTTOU_ignorado_e_SIGTERM", caso_orfao, (signal.SIGTTOU,), signal.SIGTERM
    yield "entrada_no_mestre_de_um_pty", caso_outro_terminal, "mestre"
    yield "mestre_de_um_pty_fechado", caso_mestre_fechado
    yield "terminal_de_outra_sessao", caso_outro_terminal, "setsid"
    yield "saida_fechada_na_espera_final", caso_saida_fechada
    yield "sinal_depois_da_tecla", caso_sinal_depois_da_tecla
    yield "sinal_SIGCONT_depois_da_tecla", caso_sinal_depois_da_tecla, signal.SIGCONT
    yield "tecla_repetida_a_cada_30_ms", caso_tecla_repetida
    yield "o_shell_sai_com_SIGHUP_ignorado", caso_lider_sai
    yield "o_terminal_desliga_com_SIGHUP_ignorado", caso_desligado
    yield "o_terminal_desliga_com_o_trabalho_parado", caso_desligado, True
    yield "tecla_digitada_antes_da_espera", caso_tecla_antecipada
    yield "entrada_bloqueia_para_o_proximo_leitor", caso_o_proximo_leitor
    yield "entrada_sem_bloqueio", caso_entrada_sem_bloqueio, b"1", False
    yield "entrada_e_saida_sem_bloqueio", caso_entrada_sem_bloqueio, b"100", True
    yield "pipe_sem_bloqueio", caso_pipe_sem_bloqueio


# The groups of cases, by the first word of their names.
GRUPOS = {"teclas": ("tecla",), "sinais": ("sinal", "dois"),
          "paradas": ("parada", "duas", "tempestade", "enxurrada", "SIGTERM"),
          "fundo": ("fundo",)}


def grupo(nome):
    primeira = nome.split("_")[0]
    return next((g for g, palavras in GRUPOS.items() if primeira in palavras), "outros")


def main():
    programa, escolhidos = sys.argv[1], sys.argv[2:]
    opcoes = {}
    while escolhidos and escolhidos[0].startswith("--"):
        chave, valor = escolhidos.pop(0)[2:].split("=", 1)
        opcoes[chave] = valor
    forjada, so_o_grupo = opcoes.get("forjada"), opcoes.get("grupo")
    nomes = [c[0] for c in casos(forjada)]
    desconhecidos = [n for n in escolhidos if n not in nomes]
    if desconhecidos or (so_o_grupo and so_o_grupo not in list(GRUPOS) + ["outros"]):
        print("casos ou grupo desconhecidos: %s" % (desconhecidos or so_o_grupo))
        return 2
    try:
        m, e = pty.openpty()
        os.close(m)
        os.close(e)
    except OSError as erro:
        print("sem pseudo-terminal aqui (%s): nada a testar" % erro)
        return 77
    falhas = total = 0
    for nome, caso, *argumentos in casos(forjada):
        if (escolhidos and nome not in escolhidos) or (so_o_grupo and grupo(nome) != so_o_grupo):
            continue
        total += 1
        try:
            problemas = caso(programa, *argumentos)
        except Falha as f:
            problemas = [str(f)]
        except Exception:  # a fault of the harness: this case fails, the others still run
            problemas = ["falha do teste:"] + traceback.format_exc().splitlines()
        print("%s %s" % ("FALHOU" if problemas else "ok", nome))
        for p in problemas:
            print("    " + p)
        falhas += bool(problemas)
    print("%d passed, %d failed" % (total - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
