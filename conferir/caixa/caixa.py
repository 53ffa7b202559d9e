"""Where a student's code runs, and only there: bubblewrap, under limits of
time, memory, output and processes, in a scratch space that nothing else
on the machine can read; as root, as a user of its own per worker. This
module runs things and hands back what they did (their status and what
they wrote); it judges nothing (conferir/juiz/ does).

Every child of the checker runs through `executar` (or `dialogar`, for a
program that answers one line at a time), which bounds it in time, in
output kept, and in output written; a line of what it wrote is cut before
anything looks at it. A folder's runs share one budget of time
(`Orcamento`), so a folder that sleeps just under every limit costs that
budget, not the sum of the limits. `parar_tudo` kills every live child at
once (Ctrl-C)."""
import os
import secrets
import selectors
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import threading
import time

LIMITE_DE_SAIDA = 1 << 20  # bytes kept of each stream of a child; the rest is counted
LIMITE_DA_LINHA = 2000  # characters of a line that any pattern looks at
LIMITE_DO_COMPILADOR = 120  # seconds of the clock for one build (60 of CPU)
CARGA_MAXIMA = 10  # the most that carga() stretches a limit by
UID_BASE = 1_990_000_000  # as root, worker k of slot s runs as UID_BASE + 16 * s + k
VAGAS_DE_UID = 100_000


class Interrompido(Exception):
    """The checker is stopping (Ctrl-C): no child is started any more."""


_VIVOS = set()
_TRAVA = threading.Lock()
_PARANDO = threading.Event()


def _registrar(p):
    with _TRAVA:
        if _PARANDO.is_set():
            parar(p)
            raise Interrompido()
        _VIVOS.add(p)


def _esquecer(p):
    with _TRAVA:
        _VIVOS.discard(p)


def parar_tudo():
    """Stops every child of the checker and every one it would start."""
    _PARANDO.set()
    with _TRAVA:
        vivos = list(_VIVOS)
    for p in vivos:
        parar(p)


def carga():
    """How much slower than idle the machine runs now: the load average
    over twice the cores (the checker's own workers), at least 1 and at
    most CARGA_MAXIMA. Every limit of the clock is a limit on an idle
    machine times this, so that a busy machine does not fail honest work;
    a loop that never ends is told by the CPU it spends, which load does
    not stretch."""
    try:
        razao = os.getloadavg()[0] / (2 * (os.cpu_count() or 1))
        return max(1.0, min(float(CARGA_MAXIMA), razao))
    except OSError:
        return 1.0


class Orcamento:
    """A folder's time for all of its runs: each gets what its own limit
    gives, and never more than what is left. `segundos` is the time on an
    idle machine, stretched by the load when the folder starts."""

    def __init__(self, segundos):
        self.segundos = segundos * carga()
        self.fim = time.monotonic() + self.segundos

    def restante(self):
        return max(0.0, self.fim - time.monotonic())

    def limite(self, proprio):
        return min(proprio, self.restante())

    def esgotado(self):
        return self.restante() <= 0


# ---- Running a child, bounded --------------------------------------------

class Execucao:
    """What a child did: its status (None when the checker stopped it),
    what it wrote (at most `guardar` bytes of each stream) and how much
    more, and whether the time ran out."""

    def __init__(self):
        self.status = None
        self.saida = self.erro = b""
        self.excedente = 0
        self.tempo_esgotado = False


def linhas(dados, limite=LIMITE_DA_LINHA):
    """Bytes or text as lines, each cut to `limite` characters, so that no
    pattern ever looks at more."""
    texto = dados.decode("utf-8", errors="replace") if isinstance(dados, bytes) else dados
    return [x if len(x) <= limite else x[:limite] + "…" for x in texto.splitlines()]


def _filhos(pid):
    """The children of `pid`, from each of its threads' children file;
    None where the kernel has no such file."""
    try:
        tarefas = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return set()
    filhos = set()
    for tarefa in tarefas:
        try:
            with open("/proc/%d/task/%s/children" % (pid, tarefa), "rb") as f:
                filhos.update(int(x) for x in f.read().split())
        except FileNotFoundError:
            return None
        except (OSError, ValueError):
            pass
    return filhos


def arvore(pid):
    """pid and its descendants: walked down from pid through the children
    files, or, where the kernel has none, found among all processes."""
    todos, novos = {pid}, [pid]
    while novos:
        filhos = _filhos(novos.pop())
        if filhos is None:
            return _arvore_por_todos(pid)
        novos += filhos - todos
        todos |= filhos
    return todos


def _arvore_por_todos(pid):
    pais = {}
    for p in os.listdir("/proc"):
        if p.isdigit():
            try:
                with open("/proc/%s/stat" % p, "rb") as f:
                    pais[int(p)] = int(f.read().rsplit(b")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    todos, novos = {pid}, {pid}
    while novos:
        novos = {p for p, pai in pais.items() if pai in novos} - todos
        todos |= novos
    return todos


def parar(p):
    """Kills a child's descendants, then the child once it has reaped
    them. Killed first, bubblewrap would leave the sandbox's first process
    to be reaped by the system's init, which in a container may never
    reap: a zombie that counts against the process limit of the worker's
    user. The sandbox's other processes die with its first one (the end
    of their process namespace)."""
    if p.poll() is not None:
        return
    for pid in sorted(arvore(p.pid) - {p.pid}):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    try:
        p.wait(2)
    except subprocess.TimeoutExpired:
        for alvo in (lambda: os.killpg(p.pid, signal.SIGKILL), p.kill):
            try:
                alvo()
            except OSError:
                pass
        p.wait()


def executar(argv, tempo, entrada=b"", guardar=LIMITE_DE_SAIDA, parado=None):
    """Runs argv for at most `tempo` seconds of the clock with `entrada` on
    its standard input, keeping at most `guardar` bytes of its standard
    output and LIMITE_DE_SAIDA of its standard error (or `guardar`, if
    less); a child that writes more than `guardar` beyond them is stopped
    at once. Given
    `parado`, a child that spends that many seconds of CPU without writing
    to its standard output is stopped too (and counts as out of time): a
    loop that never ends is told by the work it does, not by the clock,
    which a busy machine slows."""
    e = Execucao()
    if _PARANDO.is_set():
        raise Interrompido()
    p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    _registrar(p)
    try:
        _conversar(p, e, tempo, entrada, guardar, parado)
    finally:
        _esquecer(p)
        for f in (p.stdin, p.stdout, p.stderr):
            try:
                f.close()
            except OSError:
                pass
    if _PARANDO.is_set():
        raise Interrompido()
    return e


def cpu(pids):
    """Seconds of CPU that `pids` have spent, the children they reaped
    included."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid, "rb") as f:
                campos = f.read().rsplit(b")", 1)[1].split()
            total += sum(int(c) for c in campos[11:15])
        except (OSError, IndexError, ValueError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def _conversar(p, e, tempo, entrada, guardar, parado):
    fluxos = {p.stdout.fileno(): bytearray(), p.stderr.fileno(): bytearray()}
    escrito, base = 0, 0.0
    seletor = selectors.DefaultSelector()
    for fd in fluxos:
        seletor.register(fd, selectors.EVENT_READ)
    escrita = p.stdin.fileno()
    os.set_blocking(escrita, False)
    falta = memoryview(entrada)
    if falta:
        seletor.register(escrita, selectors.EVENT_WRITE)
    else:
        p.stdin.close()
    fim = time.monotonic() + tempo
    abertos = len(fluxos)
    while abertos:
        resta = fim - time.monotonic()
        if resta <= 0:
            e.tempo_esgotado = True
            break
        prontos = seletor.select(min(resta, 0.25) if parado else resta)
        if parado is not None:
            agora = len(fluxos[p.stdout.fileno()]) + e.excedente
            gasto = cpu(arvore(p.pid))
            if agora != escrito:
                escrito, base = agora, gasto
            elif gasto - base > parado:
                e.tempo_esgotado = True
                break
        for chave, _ in prontos:
            if chave.fd == escrita:
                try:
                    falta = falta[os.write(escrita, falta[:65536]):]
                except (BrokenPipeError, BlockingIOError) as erro:
                    if isinstance(erro, BrokenPipeError):
                        falta = falta[:0]
                if not falta:
                    seletor.unregister(escrita)
                    p.stdin.close()
                continue
            bloco = os.read(chave.fd, 65536)
            if not bloco:
                seletor.unregister(chave.fd)
                abertos -= 1
                continue
            guardado = fluxos[chave.fd]
            limite = guardar if chave.fd == p.stdout.fileno() else min(guardar, LIMITE_DE_SAIDA)
            cabe = max(0, limite - len(guardado))
            guardado += bloco[:cabe]
            e.excedente += len(bloco) - min(cabe, len(bloco))
        if e.excedente > guardar:  # what it writes now is noise: it is stopped
            break
    seletor.close()
    if e.tempo_esgotado or e.excedente > guardar:
        parar(p)
    else:
        try:
            p.wait(max(0.1, fim - time.monotonic()))
            e.status = p.returncode
        except subprocess.TimeoutExpired:
            e.tempo_esgotado = True
            parar(p)
    e.saida, e.erro = bytes(fluxos[p.stdout.fileno()]), bytes(fluxos[p.stderr.fileno()])


# ---- Users, as root ---------------------------------------------------------

class _Vaga:
    """A slot of 16 user ids held for this run's life, so that two runs at
    once never draw the same users: an abstract socket bound under the
    slot's name holds it, and the kernel lets it go when this process
    ends, however it ends."""

    def __init__(self):
        self.soquete = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for _ in range(1000):
            numero = secrets.randbelow(VAGAS_DE_UID)
            try:
                self.soquete.bind(b"\0tad3-conferir-usuarios-%d" % numero)
            except OSError:
                continue
            self.numero = numero
            return
        raise RuntimeError("não foi possível reservar usuários para os alunos")


class Caixa:
    """How a student's code is run: inside bubblewrap unless told not to,
    and as root under a user of its own per worker."""

    def __init__(self, sem_sandbox):
        self.sem_sandbox = sem_sandbox
        self.root = os.geteuid() == 0
        self.vaga = _Vaga() if self.root else None
        if sem_sandbox:
            return
        if shutil.which("bwrap") is None:
            raise RuntimeError("o bubblewrap (bwrap) não está instalado")
        with Espaco(self, 0) as espaco:
            e = executar(espaco.comando(["true"], 10), 30)
            if e.status != 0:
                motivo = linhas(e.erro)[0][:160] if e.erro.strip() else "tempo esgotado"
                raise RuntimeError("não foi possível iniciar o bubblewrap aqui: " + motivo)

    def uid(self, vaga):
        return UID_BASE + 16 * self.vaga.numero + vaga if self.root else os.getuid()


def _raizes():
    """The sandbox's /: /usr read-only, and the folders of / that are
    links into it (bin, lib, ...) as the same links, or bound read-only
    where a system keeps them apart."""
    argv = ["--ro-bind", "/usr", "/usr"]
    for nome in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        caminho = "/" + nome
        if os.path.islink(caminho):
            argv += ["--symlink", os.readlink(caminho), caminho]
        elif os.path.isdir(caminho):
            argv += ["--ro-bind", caminho, caminho]
    return argv + ["--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache"]


def abrir_sem_link(caminho, flags):
    return os.open(caminho, flags | os.O_NOFOLLOW | os.O_CLOEXEC | os.O_NONBLOCK)


class Espaco:
    """One folder's scratch space, made and owned by the checker:
      conferidor/  the checker's sources and objects (read-only inside),
      aluno/       the student's sources, copied as regular files (read-only),
      trabalho/    where the compiler writes, the only folder the sandbox's
                   user may write to, and only while compiling,
      programas/   what was built, copied out of trabalho/ by the checker
                   before anything built runs (read-only).
    Runs see programas/ and a fresh /tmp of their own; nothing they write
    outlives them. No other user of the machine can enter it: it is 0700,
    or, as root, 0750 with the worker's group, so that the worker's user
    (and bubblewrap, started as that user) reaches the folders it binds."""

    def __init__(self, caixa, vaga):
        self.caixa = caixa
        self.uid = caixa.uid(vaga)
        self.base = tempfile.mkdtemp(prefix="tad3-conferir-",
                                     dir="/tmp" if caixa.root else None)
        modo = 0o750 if caixa.root else 0o700
        for nome in ("conferidor", "aluno", "programas", "trabalho"):
            os.mkdir(os.path.join(self.base, nome), 0o700)
        if caixa.root:
            for nome in ("", "conferidor", "aluno", "programas"):
                os.chown(os.path.join(self.base, nome), 0, self.uid)
            os.chown(os.path.join(self.base, "trabalho"), self.uid, self.uid)
        for nome in ("", "conferidor", "aluno", "programas"):
            os.chmod(os.path.join(self.base, nome), modo)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.caixa.root:  # what a folder left running (without the sandbox) dies with it
            for pid in os.listdir("/proc"):
                if pid.isdigit() and _dono(pid) == self.uid:
                    try:
                        os.kill(int(pid), signal.SIGKILL)
                    except OSError:
                        pass
        shutil.rmtree(self.base, ignore_errors=True)

    def pasta(self, nome):
        return os.path.join(self.base, nome)

    def gravar(self, pasta, nome, dados, executavel=False):
        """A file of the checker's in one of the space's folders, readable
        by the worker's user alone besides the checker."""
        caminho = os.path.join(self.base, pasta, nome)
        fd = os.open(caminho, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC,
                     0o750 if executavel else 0o640)
        with os.fdopen(fd, "wb") as f:
            f.write(dados)
        if self.caixa.root:
            os.chown(caminho, 0, self.uid)
        return caminho

    def caminho(self, nome):
        """Where folder `nome` is seen by the commands."""
        if self.caixa.sem_sandbox:
            return os.path.join(self.base, nome)
        return "/tmp/" + nome

    def comando(self, argv, cpu, memoria=None, compilar=False, nproc=64):
        """argv in the sandbox, under limits that prlimit sets before it
        starts: CPU seconds, file size, no core files, processes and
        (given) address space."""
        proprios = 0
        if not self.caixa.root:
            uid = os.getuid()
            proprios = sum(_tarefas(p) for p in os.listdir("/proc") if p.isdigit() and _dono(p) == uid)
        limites = ["prlimit", "--cpu=%d" % cpu, "--fsize=%d" % (64 << 20), "--core=0",
                   "--nproc=%d" % (proprios + nproc)]
        if memoria is not None:
            limites.append("--as=%d" % memoria)
        usuario = []
        if self.caixa.root:
            usuario = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid,
                       "--clear-groups"]
        ambiente = ["env", "-i", "PATH=/usr/bin:/bin", "HOME=/tmp", "LC_ALL=C"]
        if self.caixa.sem_sandbox:
            pasta = self.caminho("trabalho")
            return limites + ["--"] + usuario + ambiente + ["sh", "-c", 'cd "$0" && exec "$@"',
                                                            pasta] + argv
        caixa = (["bwrap", "--unshare-all", "--die-with-parent", "--new-session",
                  "--cap-drop", "ALL", "--clearenv", "--setenv", "PATH", "/usr/bin:/bin",
                  "--setenv", "HOME", "/tmp", "--setenv", "LC_ALL", "C"] + _raizes() +
                 ["--dev", "/dev", "--proc", "/proc", "--size", str(64 << 20), "--tmpfs", "/tmp",
                  "--ro-bind", self.pasta("conferidor"), "/tmp/conferidor",
                  "--ro-bind", self.pasta("aluno"), "/tmp/aluno",
                  "--ro-bind", self.pasta("programas"), "/tmp/programas"])
        if compilar:
            caixa += ["--bind", self.pasta("trabalho"), "/tmp/trabalho", "--chdir", "/tmp/trabalho"]
        else:
            caixa += ["--chdir", "/tmp"]
        # bubblewrap stays the sandbox's first process, whose environment
        # /proc/1/environ shows inside: it starts with none of the checker's.
        return limites + ["--"] + usuario + ["env", "-i"] + caixa + ["--"] + argv

    def guardar(self, nome):
        """Moves what the compiler left as trabalho/NOME into programas/,
        never following a link, and only a regular file; True when done."""
        try:
            fd = abrir_sem_link(self.pasta("trabalho/" + nome), os.O_RDONLY)
        except OSError:
            return False
        with os.fdopen(fd, "rb") as origem:
            if not stat.S_ISREG(os.fstat(origem.fileno()).st_mode):
                return False
            self.gravar("programas", nome, origem.read(), executavel=True)
        return True

    def limpar_trabalho(self):
        """Empties trabalho/ (its files are the worker's user's; removing
        them touches no link's target)."""
        for entrada in os.scandir(self.pasta("trabalho")):
            if entrada.is_dir(follow_symlinks=False):
                shutil.rmtree(entrada.path, ignore_errors=True)
            else:
                os.unlink(entrada.path)

    def compilar(self, comandos, produtos, orcamento):
        """Runs the compiler commands (one shell line) in the sandbox, then
        keeps `produtos` out of the sandbox's reach: (ok, the compiler's
        lines)."""
        tempo = min(LIMITE_DO_COMPILADOR * carga(),
                    orcamento.restante() + LIMITE_DO_COMPILADOR / 2)
        e = executar(self.comando(["sh", "-c", comandos], 60, 2 << 30, compilar=True), tempo)
        texto = linhas(e.saida + e.erro)
        ok = e.status == 0 and all(self.guardar(p) for p in produtos)
        if e.tempo_esgotado:
            texto.append("(a compilação passou de %d s e foi interrompida)" % round(tempo))
        self.limpar_trabalho()
        return ok, texto


def _tarefas(pid):
    """How many threads process `pid` has: each counts against the limit."""
    try:
        return len(os.listdir("/proc/%s/task" % pid))
    except OSError:
        return 0


def _dono(pid):
    try:
        return os.stat("/proc/" + pid).st_uid
    except OSError:
        return None


# ---- A program that answers one line at a time ---------------------------------

# The number of read(2) in /proc/PID/syscall, by machine (Linux's tables:
# the generic one of the newer ports, and the older ports' own). Tried on
# x86_64 only.
LEITURA = {"x86_64": "0", "aarch64": "63", "riscv64": "63", "i386": "3", "i686": "3",
           "armv7l": "3"}.get(os.uname().machine, "0")


def lendo_a_entrada(pids):
    """Whether one of `pids` sleeps in a read of its standard input. A
    process just woken by an answer, and not yet run, still shows the read
    it slept in; its state (R, no longer S) tells it apart, so the state
    is read after the call."""
    for pid in pids:
        try:
            with open("/proc/%d/syscall" % pid) as f:
                chamada = f.read().split()
            with open("/proc/%d/stat" % pid) as f:
                estado = f.read().rsplit(")", 1)[1].split()[0]
        except (OSError, IndexError):
            continue
        if chamada[:2] == [LEITURA, "0x0"] and estado == "S":
            return True
    return False


def dialogar(argv, respostas, passo, total, ambiente=None):
    """Plays `respostas` one at a time, each once the program waits for
    input. Answers what it wrote before each answer was sent (and at the
    end), its exit status, and "tempo" when it neither waited nor ended
    within `passo` seconds of an answer (stretched by the load) or a
    second of CPU, or the whole dialogue passed `total`, or "demais" when
    it wrote more than LIMITE_DE_SAIDA."""
    if _PARANDO.is_set():
        raise Interrompido()
    p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=ambiente, start_new_session=True)
    _registrar(p)
    try:
        return _dialogar(p, respostas, passo, total)
    finally:
        _esquecer(p)
        if _PARANDO.is_set():
            raise Interrompido()


def _dialogar(p, respostas, passo, total):
    os.set_blocking(p.stdout.fileno(), False)
    trechos, atual = [], bytearray()
    escrito = 0
    fim_do_dialogo = time.monotonic() + total

    def drenar():
        nonlocal escrito
        while True:
            try:
                bloco = os.read(p.stdout.fileno(), 65536)
            except BlockingIOError:
                return
            if not bloco:
                return
            cabe = max(0, LIMITE_DE_SAIDA - escrito)
            atual.extend(bloco[:cabe])
            escrito += len(bloco)

    pids = set()

    def esperar():
        nonlocal pids
        fim = min(time.monotonic() + passo * carga(), fim_do_dialogo)
        volta, gasto, pausa = 0, None, 0.0002
        while time.monotonic() < fim and not _PARANDO.is_set():
            drenar()
            if escrito > LIMITE_DE_SAIDA:
                return "demais"
            if p.poll() is not None:
                return "fim"
            if volta % 20 == 0:  # the processes change seldom; /proc is read less often
                pids = arvore(p.pid)
                # A second of CPU without waiting for an answer: a loop.
                agora = cpu(pids)
                gasto = agora if gasto is None else gasto
                if agora - gasto > 1:
                    return "tempo"
            volta += 1
            if lendo_a_entrada(pids):
                drenar()
                return "espera"
            # Most answers take a program well under a millisecond: look
            # again soon, then less often, so that a wait costs little.
            time.sleep(pausa)
            pausa = min(pausa * 1.5, 0.005)
        return "tempo"

    estado = esperar()
    try:
        for resposta in respostas:
            if estado != "espera":
                break
            trechos.append(bytes(atual))
            atual.clear()
            p.stdin.write(resposta.encode() + b"\n")
            p.stdin.flush()
            estado = esperar()
        p.stdin.close()
    except BrokenPipeError:
        pass
    if estado not in ("tempo", "demais"):
        try:
            p.wait(max(0.1, min(10, fim_do_dialogo - time.monotonic())))
        except subprocess.TimeoutExpired:
            estado = "tempo"
    if p.poll() is None:
        parar(p)
    drenar()
    p.stdout.close()
    trechos.append(bytes(atual[:LIMITE_DE_SAIDA]))
    return trechos, p.returncode, estado
