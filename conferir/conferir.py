#!/usr/bin/env python3
"""Checks students' lists, and dialogues, against this program's.

Usage: conferir.py REFERENCE CLOCK_SHIM [OPTION...] [--] ENTRY...

REFERENCE is this program's built tad3; beside it stands conferir_casos,
the checker's table of list cases built with this program's own list,
which names the cases. CLOCK_SHIM is the library built from
conferir/relogio.cpp, preloaded into REFERENCE. Each ENTRY is a folder
with a student's tad3.h and tad3.cpp (and maybe main3.cpp), or a class:
a folder of such folders, or a learning platform's archive (turma.py).
Options: --csv FILE, --relatorios FOLDER, --pesos FILE, --caso NAME,
--sem-sandbox; an argument that names an existing folder or file is an
entry even when it looks like an option, and -- ends the options.

The checker is the boundary between a class's code and the teacher's
machine (docs/conferir.md). A student's code is compiled and run only
inside bubblewrap, which sees the toolchain (/usr), a minimal /dev and
/proc, the checker's files and the student's sources read-only, and a
fresh /tmp; the environment is empty but for PATH and HOME, standard
input is /dev/null (a pipe for the dialogue), and there is no terminal
and no network. As root it runs as a user of its own per worker. The
checker never follows a link that a student made, bounds every child in
time, memory and output, and judges a list case passed only on the line
the case itself writes to a descriptor of its own (exit status 0 alone
is never a pass).

What it prints is Portuguese, within 80 columns, with control characters
made visible. Exit status: 0 when everything passed, 1 when something
failed, 2 when some code did not compile (or the check could not run).
"""
import concurrent.futures
import os
import queue
import re
import secrets
import selectors
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relato import comparar, contagem, dizer, explicar_queda, lado_a_lado, sem_controles  # noqa: E402
import turma  # noqa: E402

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)
# The checker's own sources that the list's runner is built from.
DO_CONFERIDOR = ("conferir/lista.cpp", "conferir/conferir_lista.h", "tests/casos_comparacao.h",
                 "tests/apoio.h", "conferir/relogio.cpp")
SANITIZADORES = ["-fsanitize=address,undefined", "-fno-sanitize-recover=undefined",
                 "-fno-omit-frame-pointer", "-g", "-O0", "-DCONFERIR_OPCOES_SANITIZADORES"]
LIMITE_DE_SAIDA = 1 << 20  # bytes kept of each stream of a child; the rest is counted
LIMITE_DE_ARQUIVO = 1 << 20  # bytes of one source file copied from a student's folder
LIMITE_DO_PASSO = 3  # seconds for a program to wait for its next answer, or end
LIMITE_DO_DIALOGO = 60  # seconds for a whole dialogue
LIMITE_DO_CASO = 10  # seconds for one of the list's cases
LIMITE_DOS_CASOS = 60  # seconds for all of them: past it, the rest do not run
UID_BASE = 1_990_000_000  # as root, worker k of checker p runs as UID_BASE + 16 * (p % 100000) + k
OPCOES_COM_VALOR = ("--csv", "--relatorios", "--pesos", "--caso")

# The dialogue's table: a name, what it tries, the clock's second, and the
# answers, one a line.
C = ["c"] * 260
RELOGIO = 1000
DIALOGOS = [
    ("contagem_0", "contagem 0", RELOGIO, ["0", "c"]),
    ("contagem_negativa", "contagem -3", RELOGIO, ["-3", "c"]),
    ("contagem_1", "contagem 1", RELOGIO, ["1"] + C),
    ("contagem_2", "contagem 2", RELOGIO, ["2"] + C),
    ("contagem_5", "contagem 5", RELOGIO, ["5"] + C),
    ("respostas_erradas", "contagem 3, respostas erradas antes de cada c", RELOGIO,
     ["3"] + ["x", "cc", "c ", "s", "C"] * 8),
    ("contagem_e_resposta", "contagem 2 e c na mesma linha", RELOGIO, ["2 c"] + C),
    ("contagem_3_outro_relogio", "contagem 3, outro sorteio", 0, ["3"] + C),
    ("contagem_100", "contagem 100", RELOGIO, ["100"] + C),
    ("contagem_150", "contagem 150", RELOGIO, ["150"] + C),
]
RELOGIOS = sorted({d[2] for d in DIALOGOS})

# Constructs that have no place in a list or its dialogue, flagged for a
# human look: (pattern, what is said, whether it is flagged in main3.cpp too).
SUSPEITOS = [
    (r"#\s*define\s+main\b", "#define main", True),
    (r"\b_(?:exit|Exit)\s*\(", "_exit", True),
    (r"(?<![\w.])exit\s*\(", "exit(", False),
    (r"\b(?:asm|__asm__|__asm)\b", "asm", True),
    (r"\.incbin\b", ".incbin", True),
    (r"\b(?:getenv|secure_getenv|environ)\b", "getenv", True),
    (r"\b(?:fork|vfork|clone)\s*\(", "fork", True),
    (r"\b(?:system|popen|exec[lv]p?e?)\s*\(", "system", False),
    (r"#\s*include\s*[<\"]\s*/", "#include de caminho absoluto", True),
    (r"#\s*include\s*[<\"][^\">]*\.\.", "#include fora da pasta", True),
    (r"#\s*include\s+[^<\"\s]", "#include de um nome feito por macro", True),
    (r"\b(?:quick_exit|at_quick_exit|atexit)\b", "quick_exit/atexit", True),
    (r"\b(?:constructor|destructor|init_array|fini_array|section)\b", "seção ou construtor", True),
    (r"\b(?:syscall|dprintf|ptrace|dlsym|dlopen|mmap|mprotect)\s*\(", "chamada ao sistema", True),
    (r"(?<![\w.])(?:write|read|open)\s*\(", "read/write/open", False),
    (r"/proc\b|/dev/", "/proc ou /dev", True),
    (r"\b(?:argv|__argv|program_invocation_name)\b", "argv", False),
    (r"#\s*define\s+(?:if|for|while|return|int|char|void|bool|true|false|const|static|"
     r"struct|class|printf|sizeof|switch|case|else|do)\b", "#define de palavra da linguagem", True),
]


# ---- Running a child, bounded ------------------------------------------

class Execucao:
    """What a child did: its status (None when the checker stopped it),
    what it wrote (at most LIMITE_DE_SAIDA of each stream, as text) and
    how much more it wrote, and the lines of its result descriptor."""

    def __init__(self):
        self.status = None
        self.saida = self.erro = self.canal = ""
        self.excedente = 0
        self.tempo_esgotado = False


def _texto(dados):
    return dados.decode("utf-8", errors="replace")


def parar(p):
    """Kills a child's descendants, then the child once it has reaped
    them. Killed first, bubblewrap would leave the sandbox's first process
    to be reaped by the system's init, which in a container may never
    reap: a zombie that counts against the process limit of the worker's
    user. The sandbox's other processes die with its first one (the end
    of their process namespace)."""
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


def executar(argv, tempo, canal=False):
    """Runs argv with standard input /dev/null for at most `tempo` seconds
    of the clock, and until it has written twice LIMITE_DE_SAIDA; with
    `canal`, what it writes to descriptor 3 is kept apart (the list's
    cases report there)."""
    e = Execucao()
    passar = ()
    if canal:
        leitura, escrita = os.pipe()
        # bash, since dash takes no descriptor past 9 in a redirection.
        argv = ["bash", "-c", 'exec 3>&%d %d>&-; exec "$@"' % (escrita, escrita), "bash"] + argv
        passar = (escrita,)
    try:
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, pass_fds=passar, start_new_session=True)
    finally:
        if canal:
            os.close(escrita)
    saida, erro = p.stdout.fileno(), p.stderr.fileno()
    fluxos = {saida: bytearray(), erro: bytearray()}
    if canal:
        fluxos[leitura] = bytearray()
    seletor = selectors.DefaultSelector()
    for fd in fluxos:
        seletor.register(fd, selectors.EVENT_READ)
    fim = time.monotonic() + tempo
    abertos = len(fluxos)
    while abertos:
        resta = fim - time.monotonic()
        if resta <= 0:
            e.tempo_esgotado = True
            break
        for chave, _ in seletor.select(resta):
            bloco = os.read(chave.fd, 65536)
            if not bloco:
                seletor.unregister(chave.fd)
                abertos -= 1
                continue
            guardado = fluxos[chave.fd]
            cabe = max(0, LIMITE_DE_SAIDA - len(guardado))
            guardado += bloco[:cabe]
            e.excedente += len(bloco) - min(cabe, len(bloco))
        if e.excedente > LIMITE_DE_SAIDA:  # what it writes now is noise: it is stopped
            break
    seletor.close()
    if e.tempo_esgotado or e.excedente > LIMITE_DE_SAIDA:
        parar(p)
    else:
        try:
            p.wait(max(0.1, fim - time.monotonic()))
            e.status = p.returncode
        except subprocess.TimeoutExpired:
            e.tempo_esgotado = True
            parar(p)
    if canal:
        e.canal = _texto(fluxos.pop(leitura))
        os.close(leitura)
    e.saida, e.erro = _texto(fluxos[saida]), _texto(fluxos[erro])
    p.stdout.close()
    p.stderr.close()
    return e


# ---- The sandbox -------------------------------------------------------

class Caixa:
    """How a student's code is run: inside bubblewrap unless told not to,
    and as root under a user of its own per worker."""

    def __init__(self, sem_sandbox):
        self.sem_sandbox = sem_sandbox
        self.root = os.geteuid() == 0
        if sem_sandbox:
            return
        if shutil.which("bwrap") is None:
            raise RuntimeError("o bubblewrap (bwrap) não está instalado")
        with Espaco(self, 0) as espaco:
            e = executar(espaco.comando(["true"], 10), 30)
            if e.status != 0:
                raise RuntimeError("o bubblewrap não consegue começar aqui: " +
                                   (e.erro.strip() or "tempo esgotado")[:160])

    def uid(self, vaga):
        return UID_BASE + 16 * (os.getpid() % 100000) + vaga if self.root else os.getuid()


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


def _abrir_sem_link(caminho, flags):
    return os.open(caminho, flags | os.O_NOFOLLOW | os.O_CLOEXEC | os.O_NONBLOCK)


class Espaco:
    """One folder's scratch space, made and owned by the checker:
      conferidor/  the checker's sources (read-only inside),
      aluno/       the student's sources, copied as regular files (read-only),
      trabalho/    where the compiler writes, the only folder the sandbox's
                   user may write to, and only while compiling,
      programas/   what was built, copied out of trabalho/ by the checker
                   before anything built runs (read-only).
    Runs see programas/ and a fresh /tmp of their own; nothing they write
    outlives them. The folder is 0700, 0711 as root, so that the worker's
    user can pass through it to the folders bound into the sandbox (it
    cannot list it)."""

    def __init__(self, caixa, vaga):
        self.caixa = caixa
        self.uid = caixa.uid(vaga)
        self.base = tempfile.mkdtemp(prefix="tad3-conferir-",
                                     dir="/tmp" if caixa.root else None)
        os.chmod(self.base, 0o711 if caixa.root else 0o700)
        for nome in ("conferidor", "aluno", "programas", "trabalho"):
            os.mkdir(os.path.join(self.base, nome), 0o755)
        trabalho = os.path.join(self.base, "trabalho")
        if caixa.root:
            os.chown(trabalho, self.uid, self.uid)
        os.chmod(trabalho, 0o700)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        shutil.rmtree(self.base, ignore_errors=True)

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
                  "--ro-bind", os.path.join(self.base, "conferidor"), "/tmp/conferidor",
                  "--ro-bind", os.path.join(self.base, "aluno"), "/tmp/aluno",
                  "--ro-bind", os.path.join(self.base, "programas"), "/tmp/programas"])
        if compilar:
            caixa += ["--bind", os.path.join(self.base, "trabalho"), "/tmp/trabalho",
                      "--chdir", "/tmp/trabalho"]
        else:
            caixa += ["--chdir", "/tmp"]
        # bubblewrap stays the sandbox's first process, whose environment
        # /proc/1/environ shows inside: it starts with none of the checker's.
        return limites + ["--"] + usuario + ["env", "-i"] + caixa + ["--"] + argv

    def guardar(self, nome):
        """Moves what the compiler left as trabalho/NOME into programas/,
        never following a link, and only a regular file; True when done."""
        try:
            fd = _abrir_sem_link(os.path.join(self.base, "trabalho", nome), os.O_RDONLY)
        except OSError:
            return False
        with os.fdopen(fd, "rb") as origem:
            if not stat.S_ISREG(os.fstat(origem.fileno()).st_mode):
                return False
            destino = os.path.join(self.base, "programas", nome)
            with os.fdopen(os.open(destino, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW,
                                   0o755), "wb") as saida:
                shutil.copyfileobj(origem, saida)
        return True

    def limpar_trabalho(self):
        """Empties trabalho/ (its files are the worker's user's; removing
        them touches no link's target)."""
        trabalho = os.path.join(self.base, "trabalho")
        for entrada in os.scandir(trabalho):
            if entrada.is_dir(follow_symlinks=False):
                shutil.rmtree(entrada.path, ignore_errors=True)
            else:
                os.unlink(entrada.path)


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


# ---- A student's folder -------------------------------------------------

# The names the checker builds with, as a student on Windows may write them
# in any case; main.cpp stands in for a missing main3.cpp.
CANONICOS = {"tad3.h": "tad3.h", "tad3.cpp": "tad3.cpp", "main3.cpp": "main3.cpp",
             "main.cpp": "main.cpp"}


def fontes_do_aluno(pasta):
    """The folder that holds the student's tad3.h: `pasta`, or the one
    folder inside it (a folder submitted inside the folder), never
    through a link. Answers (folder, problem or None)."""
    for _ in range(4):
        try:
            entradas = list(os.scandir(pasta))
        except OSError as erro:
            return pasta, "não consegui ler %s: %s" % (pasta, erro.strerror)
        nomes = {e.name.lower() for e in entradas}
        if "tad3.h" in nomes or "tad3.cpp" in nomes:
            return pasta, None
        pastas = [e for e in entradas if e.is_dir(follow_symlinks=False)
                  and not e.name.startswith(".") and e.name != "__MACOSX"]
        arquivos = [e for e in entradas if not e.is_dir(follow_symlinks=False)]
        if len(pastas) != 1 or any(e.name.lower().endswith((".h", ".cpp")) for e in arquivos):
            return pasta, None
        pasta = pastas[0].path
    return pasta, None


def copiar_do_aluno(pasta, destino):
    """Copies the student's headers, tad3.cpp, main3.cpp (or main.cpp) into
    `destino`: regular files only, opened without following a link, at
    most LIMITE_DE_ARQUIVO each; names in another case also under the
    name the checker builds with. Answers the problems (a link refused,
    a file too large), each a line."""
    problemas = []
    for entrada in sorted(os.scandir(pasta), key=lambda e: e.name):
        minusculo = entrada.name.lower()
        if not (minusculo.endswith((".h", ".hpp")) or minusculo in CANONICOS):
            continue
        if entrada.is_symlink():
            problemas.append("%s é um link simbólico: o conferidor só copia arquivos comuns"
                             % entrada.name)
            continue
        try:
            fd = _abrir_sem_link(entrada.path, os.O_RDONLY)
        except OSError as erro:
            problemas.append("não consegui abrir %s: %s" % (entrada.name, erro.strerror))
            continue
        with os.fdopen(fd, "rb") as f:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                problemas.append("%s não é um arquivo comum" % entrada.name)
                continue
            dados = f.read(LIMITE_DE_ARQUIVO + 1)
        if len(dados) > LIMITE_DE_ARQUIVO:
            problemas.append("%s tem mais de %d KiB" % (entrada.name, LIMITE_DE_ARQUIVO >> 10))
            continue
        for nome in {entrada.name, CANONICOS.get(minusculo, entrada.name)}:
            caminho = os.path.join(destino, nome)
            if not os.path.lexists(caminho):
                with open(caminho, "xb") as saida:
                    saida.write(dados)
    return problemas


def copiar_do_conferidor(destino):
    for origem in DO_CONFERIDOR:
        shutil.copyfile(os.path.join(RAIZ, origem), os.path.join(destino, os.path.basename(origem)))
    shutil.copytree(os.path.join(AQUI, "windows"), os.path.join(destino, "windows"))


def suspeitos(pasta):
    """Lines of the student's sources that use a construct that has no
    place in this list (SUSPEITOS), comments left out: 'file:line: what'."""
    achados = []
    for nome in sorted(os.listdir(pasta)):
        if not nome.lower().endswith((".h", ".hpp", ".cpp")):
            continue
        with open(os.path.join(pasta, nome), "rb") as f:
            texto = f.read().decode("utf-8", errors="replace")
        texto = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), texto, flags=re.S)
        dialogo = nome.lower() in ("main3.cpp", "main.cpp")
        for numero, linha in enumerate(texto.splitlines(), 1):
            linha = linha.split("//", 1)[0]
            for padrao, dito, no_dialogo in SUSPEITOS:
                if (no_dialogo or not dialogo) and re.search(padrao, linha):
                    achados.append("%s:%d: %s" % (nome, numero, dito))
    return sorted(set(achados), key=achados.index)


# ---- Building ----------------------------------------------------------

def compilar(espaco, comandos, produtos):
    """Runs the compiler commands (one shell line) in the sandbox, then
    keeps `produtos` out of the sandbox's reach: (ok, compiler's text)."""
    e = executar(espaco.comando(["sh", "-c", comandos], 60, 2 << 30, compilar=True), 120)
    texto = e.saida + e.erro
    ok = e.status == 0 and all(espaco.guardar(p) for p in produtos)
    if e.tempo_esgotado:
        texto += "\n(a compilação passou de 120 s e foi interrompida)"
    espaco.limpar_trabalho()
    return ok, texto


def linhas_do_compilador(texto):
    """The compiler's lines, the files named as the student knows them;
    the checker's own file, where the student's header lacks something
    it needs, is named "conferidor"."""
    saida = []
    for linha in texto.splitlines():
        linha = re.sub(r"/tmp/conferidor/lista\.cpp|\S*/conferidor/lista\.cpp", "conferidor", linha)
        linha = re.sub(r"(?:/tmp|\S*/tad3-conferir-\w+)/(?:aluno|conferidor|trabalho)/", "", linha)
        if linha.strip():
            saida.append(linha)
    return saida[:40]


# ---- The list's cases ----------------------------------------------------

def casos_confiaveis(referencia):
    """The list's cases, named by the table built with this program's own
    list (conferir_casos beside the reference), never by a student's
    build: (name, what it checks) pairs."""
    try:
        e = executar([os.path.join(os.path.dirname(os.path.abspath(referencia)), "conferir_casos")],
                     60)
    except OSError as erro:
        raise RuntimeError("a tabela de casos do conferidor não pôde ser lida: %s"
                           % erro.strerror) from None
    casos = [tuple(linha.split(" ", 1)) for linha in e.saida.splitlines() if " " in linha]
    if e.status != 0 or not casos:
        raise RuntimeError("a tabela de casos do conferidor não pôde ser lida")
    return casos


def rodar_caso(espaco, nome):
    """Runs one case: (passed, lines that say what went wrong). A pass
    needs the case's own line on descriptor 3, with this run's token."""
    ficha = secrets.token_hex(8)
    e = executar(espaco.comando([espaco.caminho("programas") + "/conferir_lista", nome, ficha], 3),
                 LIMITE_DO_CASO, canal=True)
    relatado = e.canal.splitlines()
    if e.excedente:
        return False, ["escreveu mais de %d MiB: um laço infinito?" % (LIMITE_DE_SAIDA >> 20)]
    if relatado == ["%s %s ok" % (ficha, nome)] and e.status == 0 and not e.excedente:
        return True, []
    linhas = e.saida.strip().splitlines()[:40]
    if e.status == 1 and relatado == ["%s %s falhou" % (ficha, nome)] and linhas:
        return False, linhas
    if e.status == 0:
        return False, linhas + ["o caso terminou sem dar o seu resultado: algo no código "
                                "encerrou o programa antes (exit? main redefinido?)"]
    queda = explicar_queda(None if e.tempo_esgotado else e.status, e.erro, e.saida,
                           LIMITE_DO_CASO)
    if any(linha.startswith("antes disso") for linha in queda):
        return False, queda
    return False, linhas + queda


# ---- The dialogue ----------------------------------------------------------

def arvore(pid):
    """pid and its descendants."""
    pais = {}
    for p in os.listdir("/proc"):
        if p.isdigit():
            try:
                with open("/proc/%s/stat" % p) as f:
                    pais[int(p)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    todos, novos = {pid}, {pid}
    while novos:
        novos = {p for p, pai in pais.items() if pai in novos} - todos
        todos |= novos
    return todos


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
        if chamada[:2] == ["0", "0x0"] and estado == "S":
            return True
    return False


def dialogar(argv, respostas, ambiente=None):
    """Plays `respostas` one at a time, each once the program waits for
    input. Answers what it wrote before each answer was sent (and at the
    end), its exit status, and "tempo" when it neither waited nor ended
    within LIMITE_DO_PASSO of an answer, or the whole dialogue passed
    LIMITE_DO_DIALOGO, or "demais" when it wrote more than
    LIMITE_DE_SAIDA."""
    p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=ambiente, start_new_session=True)
    os.set_blocking(p.stdout.fileno(), False)
    trechos, atual = [], bytearray()
    total = 0
    fim_do_dialogo = time.monotonic() + LIMITE_DO_DIALOGO

    def drenar():
        nonlocal total
        while True:
            try:
                bloco = os.read(p.stdout.fileno(), 65536)
            except BlockingIOError:
                return
            if not bloco:
                return
            cabe = max(0, LIMITE_DE_SAIDA - total)
            atual.extend(bloco[:cabe])
            total += len(bloco)

    pids = set()

    def esperar():
        nonlocal pids
        fim = min(time.monotonic() + LIMITE_DO_PASSO, fim_do_dialogo)
        volta = 0
        while time.monotonic() < fim:
            drenar()
            if total > LIMITE_DE_SAIDA:
                return "demais"
            if p.poll() is not None:
                return "fim"
            if volta % 20 == 0:  # the processes change seldom; /proc is read less often
                pids = arvore(p.pid)
            volta += 1
            if lendo_a_entrada(pids):
                drenar()
                return "espera"
            time.sleep(0.001)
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


def conferir_dialogo(espaco, dialogo, dialogos, referencias, res):
    conferidor, aluno = espaco.caminho("conferidor"), espaco.caminho("aluno")
    comandos = "g++ -std=c++17 -O0 -c -iquote %s -I %s/windows %s/%s %s/tad3.cpp" % (
        aluno, conferidor, aluno, dialogo, aluno)
    for segundo in RELOGIOS:  # the clock alone is built with the second: the student's code is not
        comandos += (" && g++ -std=c++17 -O0 -c -DCONFERIR_SEGUNDO=%d %s/relogio.cpp -o relogio_%d.o"
                     " && g++ -Wl,--wrap=time %s.o tad3.o relogio_%d.o -o programa_%d"
                     % (segundo, conferidor, segundo, os.path.splitext(dialogo)[0], segundo,
                        segundo))
    ok, texto = compilar(espaco, comandos, ["programa_%d" % s for s in RELOGIOS])
    if not ok:  # the list's cases stand; the dialogue's are one failure
        res.dialogo_compilou = False
        res.casos.append(("dialogo_compilacao", "o diálogo (%s) compila" % dialogo, False,
                          ["o %s não compilou; o compilador disse:" % dialogo] +
                          linhas_do_compilador(texto)))
        return
    for nome, descricao, segundo, respostas in dialogos:
        programa = espaco.comando([espaco.caminho("programas") + "/programa_%d" % segundo], 10,
                                  1 << 30)
        esperados, status_esperado, _ = referencias[nome]
        vindos, status, estado = dialogar(programa, respostas)
        res.transcricoes["dialogo_" + nome] = (esperados, vindos, respostas)
        linhas = comparar(esperados, vindos, respostas,
                          None if estado in ("tempo", "demais") else status, relogio=segundo,
                          limite=LIMITE_DO_PASSO) or []
        if not linhas and estado == "tempo":
            linhas = ["o programa não respondeu em %d s: um laço infinito?" % LIMITE_DO_PASSO]
        if estado == "demais":
            linhas = ["o programa escreveu mais de %d MiB: um laço infinito?"
                      % (LIMITE_DE_SAIDA >> 20)] + linhas[:4]
        if not linhas and status != status_esperado:
            linhas = ["código de saída: esperado %d, obtido %s" % (status_esperado, status)]
        res.casos.append(("dialogo_" + nome, descricao, not linhas, linhas))
        if estado in ("tempo", "demais"):  # the rest would hang as well: they are not run
            res.linhas.append("o diálogo travou em %s; os seguintes não rodaram" % descricao)
            break


class Referencias:
    """This program's transcript of each dialogue, made once for every
    folder, when the first folder with a dialogue needs them. This program
    is ours: it runs outside the sandbox."""

    def __init__(self, referencia, relogio, dialogos):
        self.referencia, self.relogio, self.dialogos = referencia, relogio, dialogos
        self.trava = threading.Lock()
        self.feitos = None

    def __getitem__(self, nome):
        with self.trava:
            if self.feitos is None:
                self.feitos = {}
                for dialogo, _, segundo, respostas in self.dialogos:
                    nosso = dict(os.environ, CONFERIR_RELOGIO=str(segundo),
                                 LD_PRELOAD=self.relogio)
                    self.feitos[dialogo] = dialogar([self.referencia], respostas, nosso)
        return self.feitos[nome]


# ---- One folder ----------------------------------------------------------

class Resultado:
    def __init__(self, pasta, nome):
        self.pasta = pasta
        self.nome = nome
        self.compilou = True
        self.dialogo_compilou = True
        self.casos = []  # (name, what it checks, passed, lines)
        self.linhas = []
        self.revisar = []
        self.transcricoes = {}  # a dialogue case's (this program's, the student's, answers)

    def falhas(self):
        return [c for c in self.casos if not c[2]]


def tem_main(caminho):
    with open(caminho, "rb") as f:
        texto = f.read().decode("utf-8", errors="replace")
    return re.search(r"\bmain\s*\(", texto) is not None


def conferir_pasta(caixa, vagas, entrega, casos, dialogos, referencias):
    res = Resultado(entrega.pasta, entrega.nome)
    res.entrega = entrega
    if entrega.aviso:
        res.compilou = False
        res.linhas = [entrega.aviso]
        return res
    vaga = vagas.get()
    try:
        with Espaco(caixa, vaga) as espaco:
            conferir_no_espaco(espaco, res, casos, dialogos, referencias)
    except Exception as erro:  # one folder's fault never stops the class
        res.compilou = False
        res.linhas = ["o conferidor não conseguiu conferir esta pasta: %r" % erro]
    finally:
        vagas.put(vaga)
    return res


def conferir_no_espaco(espaco, res, casos, dialogos, referencias):
    pasta, problema = fontes_do_aluno(res.pasta)
    aluno = os.path.join(espaco.base, "aluno")
    problemas = ([problema] if problema else []) + copiar_do_aluno(pasta, aluno)
    faltam = [a for a in ("tad3.h", "tad3.cpp") if not os.path.exists(os.path.join(aluno, a))]
    if faltam:
        problemas.append("faltam arquivos: %s" % ", ".join(faltam))
    if problemas:
        res.compilou = False
        res.linhas = problemas
        return
    res.revisar = suspeitos(aluno)
    copiar_do_conferidor(os.path.join(espaco.base, "conferidor"))
    conferidor = espaco.caminho("conferidor")
    comandos = "g++ -std=c++17 -iquote %s -I %s/windows %s %s/lista.cpp %s/tad3.cpp -o conferir_lista" % (
        espaco.caminho("aluno"), conferidor, " ".join(SANITIZADORES), conferidor,
        espaco.caminho("aluno"))
    ok, texto = compilar(espaco, comandos, ["conferir_lista"])
    if not ok:
        res.compilou = False
        res.linhas = ["o código de %s não compilou; o compilador disse:" % res.nome]
        res.linhas += linhas_do_compilador(texto)
        return
    fim, travados = time.monotonic() + LIMITE_DOS_CASOS, 0
    for nome, descricao in casos:
        if time.monotonic() > fim or travados >= 2:
            res.casos.append((nome, descricao, False, [
                "não rodou: os casos da lista passaram de %d s, todos juntos" % LIMITE_DOS_CASOS
                if travados < 2 else "não rodou: os dois casos anteriores travaram"]))
            continue
        passou, linhas = rodar_caso(espaco, nome)
        travados = travados + 1 if any("não terminou em" in x for x in linhas) else 0
        res.casos.append((nome, descricao, passou, linhas))
    dialogo = None
    for candidato in ("main3.cpp", "main.cpp"):
        caminho = os.path.join(aluno, candidato)
        if os.path.exists(caminho) and tem_main(caminho):
            dialogo = candidato
            break
    if dialogo and dialogos:
        conferir_dialogo(espaco, dialogo, dialogos, referencias, res)
    elif os.path.exists(os.path.join(aluno, "main3.cpp")) and dialogos:
        res.casos.append(("dialogo_sem_main", "o diálogo (main3.cpp)", False,
                          ["main3.cpp não tem main(): o diálogo não foi conferido"]))


# ---- What is printed ---------------------------------------------------------

def relato_da_pasta(res):
    """The whole report of one folder, a line each."""
    saida = ["tad3: conferindo " + res.nome]
    if not res.compilou:
        return saida + res.linhas + _revisar(res)
    dialogo_antes = None
    for nome, descricao, passou, linhas in res.casos:
        dialogo = nome.startswith("dialogo_")
        if dialogo != dialogo_antes:  # a title where the list's cases or the dialogue's begin
            saida.append("  o diálogo, resposta por resposta, ao lado do deste programa:" if dialogo
                         else "  a lista (tad3.h e tad3.cpp), operação por operação:")
            dialogo_antes = dialogo
        saida.append("  %-6s %s" % ("ok" if passou else "FALHOU", descricao))
        saida += ["         " + linha for linha in linhas]
    saida += ["  " + linha for linha in res.linhas]
    da_lista = [c for c in res.falhas() if not c[0].startswith("dialogo_")]
    if any(c[0].startswith("dialogo_") for c in res.casos):
        saida += ["  não avaliados no diálogo (outra escolha razoável não é erro):",
                  "    contagem que não é número, fim da entrada numa pergunta,",
                  "    resposta de mais de 9 caracteres",
                  "  a espera final é livre: system(\"pause\"), getch() ou nenhuma"]
        if da_lista:
            saida.append("  as falhas da lista vêm primeiro: o diálogo usa a lista.")
    if da_lista:
        saida.append("  corrija primeiro tad3.cpp: %s" % ", ".join(c[0] for c in da_lista))
    saida += _revisar(res)
    falhas = len(res.falhas())
    saida.append(contagem(len(res.casos) - falhas, falhas))
    return saida


def _revisar(res):
    if not res.revisar:
        return []
    return (["  PARA REVISÃO: construções que não têm lugar nesta lista (veja à mão):"] +
            ["    " + r for r in res.revisar])


# ---- The command line --------------------------------------------------------

def ler_argumentos(argv):
    """Options and entries. An argument that names an existing file or
    folder is an entry, whatever it looks like; `--` ends the options."""
    opcoes, entradas, sem_sandbox = {}, [], False
    argv = list(argv)
    while argv:
        arg = argv.pop(0)
        if os.path.lexists(arg) or not arg.startswith("--"):
            entradas.append(arg)
        elif arg == "--":
            entradas += argv
            break
        elif arg == "--sem-sandbox":
            sem_sandbox = True
        elif arg in OPCOES_COM_VALOR and argv:
            opcoes[arg[2:]] = argv.pop(0)
        else:
            raise ValueError("opção desconhecida (ou sem valor): " + arg)
    return opcoes, entradas, sem_sandbox


USO = "uso: ./dev.sh conferir [--csv ARQUIVO] [--relatorios PASTA] [--pesos ARQUIVO] " \
      "[--caso NOME] [--sem-sandbox] [--] PASTA..."


def main(argv):
    try:
        opcoes, entradas, sem_sandbox = ler_argumentos(argv)
    except ValueError as erro:
        dizer("tad3: %s" % erro)
        dizer(USO)
        return 2
    if len(entradas) < 3:
        dizer(USO)
        return 2
    referencia, relogio, entradas = entradas[0], entradas[1], entradas[2:]
    try:
        caixa = Caixa(sem_sandbox)
    except RuntimeError as erro:
        dizer("tad3: %s." % erro)
        dizer("O código dos alunos só roda dentro do sandbox. Para rodar sem ele,")
        dizer("por sua conta e risco: ./dev.sh conferir --sem-sandbox PASTA...")
        return 2
    if sem_sandbox:
        dizer("tad3: atenção: sem sandbox, o código dos alunos vê o sistema todo" +
              (" (como um usuário sem privilégios)" if caixa.root else ", como você"))
    try:
        casos = casos_confiaveis(referencia)
    except RuntimeError as erro:
        dizer("tad3: %s" % erro)
        return 2
    with tempfile.TemporaryDirectory(prefix="tad3-entregas-") as destino:
        os.chmod(destino, 0o700)
        try:
            return conferir_tudo(caixa, opcoes, entradas, casos, referencia, relogio, destino)
        except ValueError as erro:
            dizer("tad3: %s" % erro)
            return 2


def escolher_caso(nome, casos):
    """The list's cases and the dialogues to run: all, or the one named."""
    if nome is None:
        return casos, DIALOGOS
    casos = [c for c in casos if c[0] == nome]
    dialogos = [d for d in DIALOGOS if nome in (d[0], "dialogo_" + d[0])]
    if not casos and not dialogos:
        raise ValueError("não há caso %s; os casos são: %s" % (
            nome, " ".join([c[0] for c in casos] + ["dialogo_" + d[0] for d in DIALOGOS])))
    return casos, dialogos


def conferir_tudo(caixa, opcoes, entradas, casos, referencia, relogio, destino):
    todos = casos
    casos, dialogos = escolher_caso(opcoes.get("caso"), casos)
    pesos = turma.ler_pesos(opcoes.get("pesos"))
    tabela_toda = todos + [("dialogo_" + d[0], d[1]) for d in DIALOGOS]
    for aviso in turma.avisos_de_pesos(pesos, tabela_toda):
        dizer("tad3: pesos: " + aviso)
    entregas = turma.entregas(entradas, destino)
    if "caso" in opcoes and len(entregas) != 1:
        raise ValueError("--caso confere uma pasta só")
    varias = len(entregas) > 1 or "csv" in opcoes
    if "relatorios" in opcoes:
        try:
            os.makedirs(opcoes["relatorios"], exist_ok=True)
        except OSError as erro:
            raise ValueError("não consegui criar a pasta dos relatórios: %s" % erro.strerror)
    referencias = Referencias(referencia, relogio, dialogos)
    # Twice the cores: a folder waits on its programs as much as it computes.
    trabalhadores = max(1, min(len(entregas), 2 * (os.cpu_count() or 1), 16))
    vagas = queue.Queue()
    for vaga in range(trabalhadores):
        vagas.put(vaga)
    try:
        planilha = turma.Planilha(opcoes["csv"], tabela_toda, pesos) if "csv" in opcoes else None
    except OSError as erro:
        raise ValueError("não consegui gravar a planilha %s: %s" % (opcoes["csv"], erro.strerror))
    resultados = []
    with concurrent.futures.ThreadPoolExecutor(trabalhadores) as grupo:
        futuros = [grupo.submit(conferir_pasta, caixa, vagas, e, casos, dialogos, referencias)
                   for e in entregas]
        for i, futuro in enumerate(concurrent.futures.as_completed(futuros), 1):
            res = futuro.result()
            resultados.append(res)
            relato = [sem_controles(linha) for linha in relato_da_pasta(res)]
            if varias:
                dizer(turma.resumo(res, pesos, i, len(entregas), tabela_toda))
            else:
                for linha in relato:
                    dizer(linha)
                for nome, (esperados, vindos, respostas) in res.transcricoes.items():
                    if "caso" in opcoes:
                        for linha in lado_a_lado(esperados, vindos, respostas):
                            dizer(linha)
            if planilha:
                planilha.gravar(res)
            if "relatorios" in opcoes:
                nota = [sem_controles(linha) for linha in turma.detalhar_nota(res, pesos, tabela_toda)]
                try:
                    turma.gravar_relatorio(opcoes["relatorios"], res, relato + nota)
                except (OSError, ValueError) as erro:
                    dizer("tad3: o relatório de %s não foi gravado: %s" % (res.nome, erro))
    if planilha:
        planilha.fechar()
    ordem = {id(e): i for i, e in enumerate(entregas)}
    resultados.sort(key=lambda r: ordem.get(id(r.entrega), 0))
    if varias:
        for linha in turma.tabela(resultados, pesos, tabela_toda):
            dizer(linha)
        total = sum(len(r.casos) for r in resultados)
        falhas = sum(len(r.falhas()) for r in resultados)
        dizer(contagem(total - falhas, falhas))
    if "csv" in opcoes:
        dizer("tad3: tabela gravada em " + opcoes["csv"])
    if "relatorios" in opcoes:
        dizer("tad3: o relatório de cada aluno está em " + opcoes["relatorios"])
    if not all(r.compilou and r.dialogo_compilou for r in resultados):
        return 2
    return 1 if any(r.falhas() or r.revisar for r in resultados) else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except BrokenPipeError:  # the reader of the report (head, less) stopped reading
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        sys.exit(1)
