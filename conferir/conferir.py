#!/usr/bin/env python3
"""Checks a student's list, and dialogue, against this program's.

Usage: conferir.py [--csv FILE] [--sem-sandbox] REFERENCE CLOCK_SHIM FOLDER...

REFERENCE is this program's built tad3, CLOCK_SHIM the library built
from conferir/relogio.cpp (the options may come anywhere). Each FOLDER holds a student's
tad3.h and tad3.cpp, and maybe main3.cpp. The list is built with
conferir/lista.cpp under the sanitizers and each of its cases runs in a
process of its own; a main3.cpp that defines main is built with the list
and played, one answer at a time, beside REFERENCE on a table of inputs,
both seeded alike. A student's code is compiled and run only inside
bubblewrap (no writes outside a scratch folder, no network, no home,
limits on CPU time, memory, file size and processes), from a copy: the
folder itself is never touched. Without bubblewrap, or where it cannot
start, the check is refused unless --sem-sandbox is given.

What it prints is Portuguese, for the student, within 80 columns; one
folder gets every case, several get a line each and a table. Exit
status: 0 when everything passed, 1 when something failed, 2 when some
code did not compile (or the check could not run).
"""
import concurrent.futures
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relato import comparar, dizer, explicar_queda
from turma import gravar_csv, resumo, tabela

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)
ARQUIVOS_DO_ALUNO = ("tad3.h", "tad3.cpp", "main3.cpp")
DENTRO = "/tmp/trabalho"  # where the scratch folder is seen inside the sandbox
SANITIZADORES = ["-fsanitize=address,undefined", "-fno-sanitize-recover=undefined",
                 "-fno-omit-frame-pointer", "-g", "-O0"]
RELOGIO = "1000"  # the second both dialogues are seeded with
LIMITE_DO_PASSO = 3  # seconds for a program to wait for its next answer, or end

# The dialogue's table: a name, what it tries, and the answers, one a line.
C = ["c"] * 260
DIALOGOS = [
    ("contagem_0", "contagem 0", ["0", "c"]),
    ("contagem_negativa", "contagem -3", ["-3", "c"]),
    ("contagem_1", "contagem 1", ["1"] + C),
    ("contagem_2", "contagem 2", ["2"] + C),
    ("contagem_5", "contagem 5", ["5"] + C),
    ("respostas_erradas", "contagem 3, respostas erradas antes de cada c",
     ["3"] + ["x", "cc", "c ", "C"] * 8),
    ("contagem_e_resposta", "contagem 2 e c na mesma linha", ["2 c"] + C),
    ("contagem_100", "contagem 100", ["100"] + C),
    ("contagem_150", "contagem 150", ["150"] + C),
]
DIALOGO_PRIMEIRO = "dialogo_" + DIALOGOS[0][0]




# ---- The sandbox -------------------------------------------------------

class Caixa:
    """Runs commands in a scratch folder, inside bubblewrap unless told
    not to. As root, the commands run as nobody."""

    def __init__(self, sem_sandbox):
        self.sem_sandbox = sem_sandbox
        self.root = os.geteuid() == 0
        if sem_sandbox:
            return
        if shutil.which("bwrap") is None:
            raise RuntimeError("o bubblewrap (bwrap) não está instalado")
        with tempfile.TemporaryDirectory() as pasta:
            os.chmod(pasta, 0o777)
            r = subprocess.run(self.comando(pasta, ["true"]), capture_output=True)
            if r.returncode != 0:
                raise RuntimeError("o bubblewrap não consegue começar aqui: " +
                                   r.stderr.decode(errors="replace").strip()[:160])

    def comando(self, pasta, argv, cpu=60, memoria=None):
        """argv, run in `pasta` under limits that prlimit sets before anything
        else runs: CPU seconds per process, file size, no core files, 64
        processes beyond those its user has, and (given) address space."""
        uid = 65534 if self.root and not self.sem_sandbox else os.getuid()
        proprios = sum(1 for p in os.listdir("/proc") if p.isdigit() and _dono(p) == uid)
        limites = ["prlimit", "--cpu=%d" % cpu, "--fsize=%d" % (64 << 20), "--core=0",
                   "--nproc=%d" % (proprios + 64)]
        if memoria is not None:
            limites.append("--as=%d" % memoria)
        if self.sem_sandbox:
            return limites + ["--", "env", "-C", pasta] + argv
        caixa = ["bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
                 "--tmpfs", "/tmp", "--tmpfs", "/var/tmp", "--tmpfs", "/home", "--tmpfs", "/root",
                 "--tmpfs", "/run", "--bind", pasta, DENTRO, "--chdir", DENTRO,
                 "--setenv", "HOME", DENTRO, "--setenv", "TMPDIR", "/tmp",
                 "--unshare-all", "--die-with-parent", "--new-session", "--cap-drop", "ALL", "--"]
        if self.root:
            caixa = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + caixa
        return limites + ["--"] + caixa + argv

    def onde(self, pasta):
        """The scratch folder as the commands see it."""
        return pasta if self.sem_sandbox else DENTRO


def _dono(pid):
    try:
        return os.stat("/proc/" + pid).st_uid
    except OSError:
        return None


# ---- Building ----------------------------------------------------------

def copiar(pasta_do_aluno, rascunho):
    """The student's files, the checker's own and the Windows stand-ins,
    copied into the scratch folder."""
    for nome in os.listdir(pasta_do_aluno):
        origem = os.path.join(pasta_do_aluno, nome)
        if os.path.isfile(origem) and (nome.endswith(".h") or nome in ARQUIVOS_DO_ALUNO):
            shutil.copyfile(origem, os.path.join(rascunho, nome))
    for origem in ("conferir/lista.cpp", "conferir/conferir_lista.h",
                   "tests/casos_comparacao.h", "tests/apoio.h"):
        shutil.copyfile(os.path.join(RAIZ, origem),
                        os.path.join(rascunho, "conferidor_" + os.path.basename(origem)))
    shutil.copytree(os.path.join(AQUI, "windows"), os.path.join(rascunho, "windows"))
    with open(os.path.join(rascunho, "conferidor_lista.cpp")) as f:
        fonte = f.read()
    for nome in ("conferir_lista.h", "casos_comparacao.h", "apoio.h"):
        fonte = fonte.replace('"%s"' % nome, '"conferidor_%s"' % nome)
    with open(os.path.join(rascunho, "conferidor_lista.cpp"), "w") as f:
        f.write(fonte)


def compilar(caixa, rascunho, fontes, saida, extra):
    argv = (["g++", "-std=c++17", "-I", ".", "-I", "windows"] + extra + fontes +
            ["-o", saida])
    r = subprocess.run(caixa.comando(rascunho, argv, 60, 4 << 30), capture_output=True, text=True,
                       errors="replace", timeout=300)
    return r.returncode == 0, r.stdout + r.stderr


def linhas_do_compilador(texto):
    """The compiler's lines, the files named as the student knows them;
    the checker's own file, where the student's header lacks something
    it needs, is named "conferidor"."""
    saida = []
    for linha in texto.splitlines():
        linha = linha.replace(DENTRO + "/", "").replace("conferidor_lista.cpp", "conferidor")
        if linha.strip():
            saida.append(linha)
    return saida[:40]


# ---- The list's cases ----------------------------------------------------

def rodar_caso(caixa, rascunho, nome):
    """Runs one case: (passed, lines that say what went wrong)."""
    ambiente = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:hard_rss_limit_mb=512:"
                    "allocator_may_return_null=1", UBSAN_OPTIONS="print_stacktrace=0")
    argv = caixa.comando(rascunho, [caixa.onde(rascunho) + "/conferir_lista", nome], 3)
    try:
        r = subprocess.run(argv, capture_output=True, text=True, errors="replace", env=ambiente,
                           timeout=10)
    except subprocess.TimeoutExpired:
        return False, ["não terminou em 10 s: um laço sem fim?"]
    if r.returncode == 0:
        return True, []
    if r.returncode == 1 and r.stdout.strip():
        return False, r.stdout.strip().splitlines()
    return False, explicar_queda(r.returncode, r.stderr)




def casos_da_lista(caixa, rascunho):
    r = subprocess.run(caixa.comando(rascunho, [caixa.onde(rascunho) + "/conferir_lista"], 5),
                       capture_output=True, text=True, timeout=30,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return [linha.split(" ", 1) for linha in r.stdout.splitlines() if " " in linha]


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
    within LIMITE_DO_PASSO of an answer."""
    p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=ambiente)
    os.set_blocking(p.stdout.fileno(), False)
    trechos, atual = [], b""

    def drenar():
        nonlocal atual
        while True:
            try:
                bloco = os.read(p.stdout.fileno(), 65536)
            except BlockingIOError:
                return
            if not bloco:
                return
            atual += bloco

    pids = set()

    def esperar():
        nonlocal pids
        fim = time.monotonic() + LIMITE_DO_PASSO
        volta = 0
        while time.monotonic() < fim:
            drenar()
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
            trechos.append(atual)
            atual = b""
            p.stdin.write(resposta.encode() + b"\n")
            p.stdin.flush()
            estado = esperar()
        p.stdin.close()
    except BrokenPipeError:
        pass
    if estado != "tempo":
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            estado = "tempo"
    if p.poll() is None:
        p.kill()
        p.wait()
    drenar()
    trechos.append(atual)
    return trechos, p.returncode, estado














# ---- One folder ----------------------------------------------------------

class Resultado:
    def __init__(self, pasta):
        self.pasta = pasta
        self.compilou = True
        self.casos = []  # (name, what it checks, passed, lines)
        self.linhas = []

    def falhas(self):
        return [c for c in self.casos if not c[2]]


def conferir_pasta(caixa, pasta, referencias, relogio):
    res = Resultado(pasta)
    faltam = [a for a in ("tad3.h", "tad3.cpp") if not os.path.isfile(os.path.join(pasta, a))]
    if faltam:
        res.compilou = False
        res.linhas = ["faltam arquivos em %s: %s" % (pasta, ", ".join(faltam))]
        return res
    # Under /tmp, which nobody (the sandbox's user when run as root) can reach.
    rascunho = tempfile.mkdtemp(prefix="tad3-conferir-", dir="/tmp" if caixa.root else None)
    try:
        os.chmod(rascunho, 0o777)
        copiar(pasta, rascunho)
        ok, texto = compilar(caixa, rascunho, ["conferidor_lista.cpp", "tad3.cpp"],
                             "conferir_lista", SANITIZADORES)
        if not ok:
            res.compilou = False
            res.linhas = ["o código de %s não compilou; o compilador disse:" % pasta]
            res.linhas += linhas_do_compilador(texto)
            return res
        for nome, descricao in casos_da_lista(caixa, rascunho):
            passou, linhas = rodar_caso(caixa, rascunho, nome)
            res.casos.append((nome, descricao, passou, linhas))
        main3 = os.path.join(rascunho, "main3.cpp")
        if os.path.isfile(main3) and re.search(r"\bmain\s*\(", open(main3, errors="replace").read()):
            conferir_dialogo(caixa, rascunho, referencias, relogio, res)
    finally:
        shutil.rmtree(rascunho, ignore_errors=True)
    return res


def conferir_dialogo(caixa, rascunho, referencias, relogio, res):
    shutil.copyfile(relogio, os.path.join(rascunho, "librelogio.so"))
    ok, texto = compilar(caixa, rascunho, ["main3.cpp", "tad3.cpp"], "programa", ["-O1"])
    if not ok:
        res.compilou = False
        res.linhas = ["o main3.cpp de %s não compilou; o compilador disse:" % res.pasta]
        res.linhas += linhas_do_compilador(texto)
        return
    onde = caixa.onde(rascunho)
    for nome, descricao, respostas in DIALOGOS:
        programa = caixa.comando(rascunho, ["env", "CONFERIR_RELOGIO=" + RELOGIO,
                                            "LD_PRELOAD=%s/librelogio.so" % onde,
                                            onde + "/programa"], 10, 1 << 30)
        esperados, status_esperado, _ = referencias[nome]
        vindos, status, estado = dialogar(programa, respostas)
        linhas = comparar(esperados, vindos, respostas, None if estado == "tempo" else status) or []
        if not linhas and estado == "tempo":
            linhas = ["o programa não respondeu em %d s: um laço sem fim?" % LIMITE_DO_PASSO]
        if not linhas and status != status_esperado:
            linhas = ["status de saida: esperado %d, veio %d" % (status_esperado, status)]
        res.casos.append(("dialogo_" + nome, descricao, not linhas, linhas))
        if estado == "tempo":  # the rest would hang as well: they are not run
            res.linhas.append("o diálogo travou em %s; os seguintes não rodaram" % descricao)
            break


def dialogos_de_referencia(referencia, relogio):
    """This program's transcript of each dialogue, made once for every
    folder. This program is ours: it runs outside the sandbox."""
    nosso = dict(os.environ, CONFERIR_RELOGIO=RELOGIO, LD_PRELOAD=relogio)
    return {nome: dialogar([referencia], respostas, nosso) for nome, _, respostas in DIALOGOS}


# ---- What is printed ---------------------------------------------------------

def relatar_pasta(res):
    dizer("tad3: conferindo " + res.pasta)
    if not res.compilou:
        for linha in res.linhas:
            print(linha, flush=True)
        return
    for nome, descricao, passou, linhas in res.casos:
        if nome == res.casos[0][0]:
            dizer("  a lista (tad3.h e tad3.cpp), operação por operação:")
        elif nome.startswith("dialogo_") and nome == DIALOGO_PRIMEIRO:
            dizer("  o diálogo (main3.cpp), resposta por resposta, ao lado do deste programa:")
        dizer("  %-6s %s" % ("ok" if passou else "FALHOU", descricao))
        for linha in linhas:
            dizer("         " + linha)
    for linha in res.linhas:
        dizer("  " + linha)
    da_lista = [c for c in res.falhas() if not c[0].startswith("dialogo_")]
    if any(c[0].startswith("dialogo_") for c in res.casos):
        dizer("  não avaliados no diálogo (outra escolha razoável não é erro):")
        dizer("    contagem que não é número, fim da entrada numa pergunta,")
        dizer("    resposta de mais de 9 caracteres")
        dizer("  a espera final é livre: system(\"pause\"), getch() ou nenhuma")
        if da_lista:
            dizer("  as falhas da lista vêm primeiro: o diálogo usa a lista.")
    elif os.path.isfile(os.path.join(res.pasta, "main3.cpp")):
        dizer("  main3.cpp sem main(): o diálogo não foi conferido")
    if da_lista:
        dizer("  corrija primeiro tad3.cpp: %s" % ", ".join(c[0] for c in da_lista))
    falhas = len(res.falhas())
    dizer("%d passaram, %d falharam" % (len(res.casos) - falhas, falhas))








def main(argv):
    csv_destino, sem_sandbox, resto = None, False, []
    while argv:
        opcao = argv.pop(0)
        if opcao == "--csv" and argv:
            csv_destino = argv.pop(0)
        elif opcao == "--sem-sandbox":
            sem_sandbox = True
        elif opcao.startswith("--"):
            dizer("tad3: opção desconhecida: " + opcao)
            return 2
        else:
            resto.append(opcao)
    argv = resto
    if len(argv) < 2:
        dizer("uso: ./dev.sh conferir [--csv ARQUIVO] [--sem-sandbox] PASTA...")
        return 2
    referencia, relogio, pastas = argv[0], argv[1], argv[2:]
    if not pastas:
        dizer("uso: ./dev.sh conferir [--csv ARQUIVO] [--sem-sandbox] PASTA...")
        return 2
    try:
        caixa = Caixa(sem_sandbox)
    except RuntimeError as erro:
        dizer("tad3: %s." % erro)
        dizer("O código dos alunos só roda dentro do sandbox. Para rodar sem ele,")
        dizer("por sua conta e risco: ./dev.sh conferir --sem-sandbox PASTA...")
        return 2
    if sem_sandbox:
        dizer("tad3: atenção: sem sandbox, o código dos alunos roda como você")
    varias = len(pastas) > 1 or csv_destino
    com_dialogo = any(os.path.isfile(os.path.join(p, "main3.cpp")) for p in pastas)
    referencias = dialogos_de_referencia(referencia, relogio) if com_dialogo else {}
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as grupo:
        futuros = [grupo.submit(conferir_pasta, caixa, p, referencias, relogio) for p in pastas]
        resultados = []
        for futuro in futuros:
            res = futuro.result()
            resultados.append(res)
            if varias:
                dizer(resumo(res))
            else:
                relatar_pasta(res)
    if varias:
        tabela(resultados)
        total = sum(len(r.casos) for r in resultados)
        falhas = sum(len(r.falhas()) for r in resultados)
        dizer("%d passaram, %d falharam" % (total - falhas, falhas))
    if csv_destino:
        gravar_csv(csv_destino, resultados)
        dizer("tad3: tabela gravada em " + csv_destino)
    if not all(r.compilou for r in resultados):
        return 2
    return 1 if any(r.falhas() for r in resultados) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
