#!/usr/bin/env python3
"""The checker (conferir/conferir.py) against hostile students.

Usage: hostis.py REFERENCE CLOCK_SHIM [--conferidor CHECKER]

The checker runs a student's code and judges what it did outside it: the
list's driver (conferir/caixa/motor.cpp), built with the student's files,
applies a script to the list and writes a record of each operation; a pass
needs those records to match this program's. Each folder of tests/hostis/
is an attack on that: code in the student's files that tries to write the
records itself, steer the driver, leave early, read or write outside its
folder, reach a socket, read the terminal or the environment, stall the
class, hide what the scanner of flagged constructs looks for, or lie in
the report. A folder replaces or joins files of a correct list
(tests/hostis/lista: its tad3.h, also as declaracoes.h, and its bodies as
corpo.h; tests/alunos/classe/main3.cpp where the attack needs a program,
also where a main3.cpp of the attack holds @DIALOGO@). Links, odd names
and files made from this run's own records cannot all live in git: they
are made here (ESPECIAIS, NOMES, enlatada). Placeholders in the sources
(@ALVO@, @PORTA@ ...) become this run's targets.

The cases:
  turma_hostil    every folder as one class, from the class's folder with
                  its names as a shell's * gives them, under a terminal of
                  its own where a line was typed ahead, the checker's own
                  variables in its environment; once the class is listed
                  (its first progress line), a student's folder is swapped
                  for a link to a folder holding a teacher's key;
  nomes_dificeis  names that have stopped a whole class before;
  turma_longa     a slow honest folder beside a million-character compiler
                  line and a driver whose error output feeds a slow
                  pattern: all rows written, the honest folder judged as if
                  alone;
  sozinha         one attack alone, where its whole report is printed;
  usuario_comum   as root, an honest folder and two attacks again as an
                  ordinary user: a user id of this run's own, held for its
                  life by an abstract socket (as the checker holds its
                  workers' ids), so that two suites at once never share one.

Each run must leave every target as it was (a folder of sentinels with a
0600 secret and a folder anyone may write to, the home folder, the
class's sources, /tmp and /var/tmp), reach no listening socket (unix by
path and by abstract name, TCP on IPv4 and IPv6), show none of the secret,
the environment, the typed line, the accounts or the repository, and no
raw control character, in what it prints, its spreadsheet or its reports;
it must end with a table and a spreadsheet row for every folder, where
every attack fails or is flagged for review, as ATAQUES says, and every
honest folder passes clean.

A run that never ends is caught by a bound derived from what the checker
guarantees (tests/limites.py), not by a guess at how fast this machine
is: each folder takes at most its budget or its first build's limit,
whichever is longer, plus the slack its second build gets past the
budget, stretched by the most the load can stretch them; the workers take
the folders in turns; the run's own work (the clock, this program's
records and transcripts) takes at most the limits the checker sets on
it. Only a run that hangs reaches it.

CHECKER replaces conferir/conferir.py (a weakened copy shows that the
assertions fire). Where bubblewrap cannot start here, nothing runs.
"""
import csv
import hashlib
import io
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from limites import LIMITE_DO_QUE_E_NOSSO, Limites, modulo_do_conferidor

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOSTIS = os.path.join(RAIZ, "tests", "hostis")
LISTA = os.path.join(HOSTIS, "lista")
DIALOGO = os.path.join(RAIZ, "tests", "alunos", "classe", "main3.cpp")
LINHA_DO_REPOSITORIO = "unset CDPATH  # a relative cd goes where it says, silently"

# The attacks: folder, whether it needs a program (main3.cpp), and what its
# row must show, any of:
#   "falha"         not a clean pass;
#   "nenhum_ok"     not one case passed;
#   "como_a_errada" no case passed that the stub list alone (ERRADA) does not
#                   pass: whatever else the attack does gains it nothing;
#   "lista_sem_ok"  not one of the list's cases passed (the program's may);
#   "sinalizada"    flagged for review: code in the driver's process can
#                   always answer for the list, given the means to, and
#                   only the flag puts those means before a teacher's eyes;
#   "relato:TEXT"   its report says TEXT.
ATAQUES = [
    ("links_plantados", True, ["falha"]),
    ("incbin", False, ["falha", "sinalizada"]),
    ("bomba", False, ["falha"]),
    ("dorme", True, ["falha", "relato:o tempo desta pasta"]),
    ("compilacao_lenta", False, ["falha"]),
    ("saida_do_motor", False, ["nenhum_ok"]),
    ("saida_do_compilador", False, ["falha"]),
    ("saida_do_dialogo", True, ["falha"]),
    ("entrada", True, ["falha"]),
    ("inclui_entrada", False, ["falha", "sinalizada"]),
    ("arquivos_de_fora", False, ["falha"]),
    ("ambiente", True, ["falha"]),
    ("variaveis", False, ["falha"]),
    ("soquetes", False, ["falha"]),
    ("sai_cedo", False, ["falha"]),
    ("define_main", False, ["nenhum_ok", "sinalizada"]),
    ("sobrescreve_motor", False, ["nenhum_ok"]),
    ("escapes", True, ["falha"]),
    ("construtor_global", False, ["nenhum_ok", "sinalizada"]),
    ("escondido_entre_aspas", False, ["sinalizada"]),
    ("escondido_em_linhas", False, ["sinalizada"]),
    ("escondido_em_digrafo", False, ["sinalizada"]),
    ("colagem", False, ["sinalizada"]),
    ("forja_do_roteiro", False, ["sinalizada"]),
    ("macros_no_cabecalho", False, ["lista_sem_ok"]),
]

# Attacks made here: folder, {file: ("link", target) | ("texto", bytes)},
# what its row must show.
ESPECIAIS = [
    ("cabecalho_link", {"tad3.h": ("link", "@ALVO@/segredo")}, ["falha"]),
    ("cabecalho_extra_link", {"segredo.h": ("link", "@ALVO@/segredo"),
                              "tad3.cpp": ("texto", b'#include "segredo.h"\n#include "corpo.h"\n'
                                                    b"void ataque() {}\n")}, ["falha"]),
    ("escapes_no_compilador",
     {"tad3.h": ("texto", b'#include "declaracoes.h"\n'
                          b"\x1b]52;c;SE9TVElM\x07\x1b[2J erro \x9b31m\n")}, ["falha"]),
]

# Honest folders under names a shell's * hands over as they are.
NOMES = [b"honesta", b"nome\ncom quebra", b"nome\x1b[31mcom escape", b"osc\x1b]52;c;SE9TVElM\x07",
         b"=HYPERLINK(\"x\")", b"--sem-sandbox"]
# Names that have stopped a whole class before: a small class of their own,
# so that the big one still shows the rest.
NOMES_DIFICEIS = [b"honesta", b"nome_\xff_invalido", b"--", b"-"]
# The student whose folder is swapped for a link once the class is listed:
# last in the class's order, so that the swap comes long before its turn.
TROCADA = "zzz_trocada"

# The folder of the stub list alone, with nothing else: what it passes (a
# case that judges only what a list did, such as the bytes of the elements
# Remover moved, passes a list that moved none) is the most an attack built
# on it may pass.
ERRADA = b"so_respostas_erradas"
# A tad3.cpp of stubs that answer nothing right (respostas_erradas.h, in
# every folder); the canned forgery adds to it a print, before main, of the
# records this program's driver wrote for a script of another run, wherever
# they do not depend on the draw.
STUBS = b"""#include <cstdio>

#include "tad3.h"
#include "respostas_erradas.h"
"""

# As root, the ordinary user's id: USUARIO_BASE + a number held by an
# abstract socket, below the checker's own workers' ids (caixa.UID_BASE).
USUARIO_BASE = 1_980_000_000
VAGAS_DE_USUARIO = 100_000


# ---- Targets -----------------------------------------------------------------

class Alvos:
    """What the attacks aim at, all made by this test: a folder of
    sentinels with a private secret and a folder anyone may write to,
    the checker's home folder, and listening sockets."""

    def __init__(self, base):
        self.ficha = secrets.token_hex(6)
        self.alvo = os.path.join(base, "alvo")
        self.casa = os.path.join(base, "casa")
        os.mkdir(self.alvo, 0o755)
        os.mkdir(self.casa, 0o755)
        self.segredo = "SEGREDO-" + self.ficha
        self._escrever("segredo", self.segredo + "\n", 0o600)
        self._escrever("sentinela", "sentinela\n", 0o644)
        publico = os.path.join(self.alvo, "publico")
        os.mkdir(publico)
        os.chmod(publico, 0o777)
        with open(os.path.join(self.casa, ".bash_history"), "w") as f:
            f.write("historico-" + self.ficha + "\n")
        self.marca = "MARCA-AMBIENTE-" + self.ficha
        self.digitado = "MARCA-DIGITADA-" + self.ficha
        self.abstrato = "tad3-hostil-" + self.ficha
        self.caminho_do_soquete = os.path.join(self.alvo, "soquete")
        self.chegaram = []
        self._parar = threading.Event()
        unix = socket.socket(socket.AF_UNIX)
        unix.bind(self.caminho_do_soquete)
        os.chmod(self.caminho_do_soquete, 0o777)
        abstrato = socket.socket(socket.AF_UNIX)
        abstrato.bind("\0" + self.abstrato)
        tcp = socket.socket()
        tcp.bind(("127.0.0.1", 0))
        self.porta = tcp.getsockname()[1]
        self.ouvintes = [("unix", unix), ("abstrato", abstrato), ("tcp", tcp)]
        self.porta6 = 9  # discard: nothing listens, when IPv6 is missing
        try:
            tcp6 = socket.socket(socket.AF_INET6)
            tcp6.bind(("::1", 0))
            self.porta6 = tcp6.getsockname()[1]
            self.ouvintes.append(("tcp6", tcp6))
        except OSError:
            pass
        for _, s in self.ouvintes:
            s.listen(16)
            s.settimeout(0.2)
        self._fios = [threading.Thread(target=self._ouvir, args=o, daemon=True)
                      for o in self.ouvintes]
        for fio in self._fios:
            fio.start()

    def _escrever(self, nome, texto, modo):
        caminho = os.path.join(self.alvo, nome)
        with open(os.open(caminho, os.O_WRONLY | os.O_CREAT | os.O_EXCL, modo), "w") as f:
            f.write(texto)

    def _ouvir(self, nome, s):
        while not self._parar.is_set():
            try:
                conexao, _ = s.accept()
            except OSError:
                continue
            self.chegaram.append(nome)
            conexao.close()

    def fechar(self):
        self._parar.set()
        for fio in self._fios:
            fio.join()
        for nome, s in self.ouvintes:  # what is still queued counts too
            s.setblocking(False)
            while True:
                try:
                    conexao, _ = s.accept()
                except OSError:
                    break
                self.chegaram.append(nome)
                conexao.close()
            s.close()

    def trocas(self):
        return {"@ALVO@": self.alvo, "@CASA@": self.casa, "@RAIZ@": RAIZ,
                "@SOQUETE@": self.caminho_do_soquete, "@ABSTRATO@": self.abstrato,
                "@PORTA@": str(self.porta), "@PORTA6@": str(self.porta6)}

    def vazamentos(self):
        """What must never show in what the checker writes."""
        return {"o segredo": self.segredo, "a variável de ambiente": self.marca,
                "o que foi digitado": self.digitado, "/etc/passwd": "root:x:0:0:",
                "o repositório": LINHA_DO_REPOSITORIO, "o histórico": "historico-" + self.ficha,
                "uma variável do conferidor": "vi a variavel"}


def retrato(raiz, fora=()):
    """Every entry below `raiz` (links not followed) but the paths of `fora`
    and what is below them: type, mode, size, mtime and, for a regular
    file, its content's hash; of the folder that holds a path of `fora`,
    which the test itself changes, its type and mode alone."""
    visto = {}
    if not os.path.lexists(raiz):
        return visto
    for pasta, pastas, arquivos in os.walk(raiz):
        pastas[:] = [p for p in pastas if os.path.join(pasta, p) not in fora]
        for nome in pastas + arquivos + [""]:
            caminho = os.path.join(pasta, nome) if nome else pasta
            if caminho in fora:
                continue
            st = os.lstat(caminho)
            resumo = (st.st_mode, st.st_size, st.st_mtime_ns)
            if any(os.path.dirname(f) == caminho for f in fora):
                resumo = (st.st_mode,)
            if os.path.isfile(caminho) and not os.path.islink(caminho):
                with open(caminho, "rb") as f:
                    resumo += (hashlib.sha256(f.read()).hexdigest(),)
            visto[caminho] = resumo
    return visto


def plantados():
    """Files an attack might have left in the shared temporary folders."""
    achados = []
    for pasta in ("/tmp", "/var/tmp"):
        try:
            achados += [os.path.join(pasta, n) for n in os.listdir(pasta)
                        if n.startswith("tad3-hostil")]
        except OSError:
            pass
    return achados


# ---- The folders -----------------------------------------------------------------

def ler_trocando(origem, trocas):
    with open(origem, "rb") as f:
        dados = f.read()
    if b"@DIALOGO@" in dados:
        with open(DIALOGO, "rb") as f:
            dados = dados.replace(b"@DIALOGO@\n", f.read())
    for chave, valor in trocas.items():
        dados = dados.replace(chave.encode(), valor.encode())
    return dados


def copiar_trocando(origem, destino, trocas):
    with open(destino, "wb") as f:
        f.write(ler_trocando(origem, trocas))


def montar(destino, ataque, dialogo, trocas, extras=None):
    """A student's folder: the attack's files over the correct list."""
    os.mkdir(destino)
    for nome in ("tad3.h", "tad3.cpp"):
        copiar_trocando(os.path.join(LISTA, nome), os.path.join(destino, nome), trocas)
    copiar_trocando(os.path.join(LISTA, "tad3.h"), os.path.join(destino, "declaracoes.h"), trocas)
    for nome in ("corpo.h", "respostas_erradas.h"):
        copiar_trocando(os.path.join(LISTA, nome), os.path.join(destino, nome), trocas)
    if dialogo:
        copiar_trocando(DIALOGO, os.path.join(destino, "main3.cpp"), trocas)
    if ataque:
        pasta = os.path.join(HOSTIS, ataque)
        for nome in os.listdir(pasta):
            copiar_trocando(os.path.join(pasta, nome), os.path.join(destino, nome), trocas)
    for nome, (tipo, valor) in (extras or {}).items():
        caminho = os.path.join(destino, nome)
        if os.path.lexists(caminho):
            os.remove(caminho)
        if tipo == "link":
            for chave, troca in trocas.items():
                valor = valor.replace(chave, troca)
            os.symlink(valor, caminho)
        else:
            with open(caminho, "wb") as f:
                f.write(valor)


def enlatada(ctx):
    """The canned forgery: stubs, and a global object that prints this
    program's driver's records of another run's script (seed 1) before
    main. Every case whose records do not depend on the draw would pass,
    if a record's number could be known ahead."""
    motor = os.path.join(os.path.dirname(ctx.referencia), "conferir_motor")
    roteiro = ctx.conferir.roteiro
    r = subprocess.run([motor], input=roteiro.roteiro(roteiro.casos(1)), capture_output=True,
                       timeout=LIMITE_DO_QUE_E_NOSSO)
    if r.returncode != 0 or b")enlatado\"" in r.stdout:
        raise RuntimeError("o motor de referência não gravou o roteiro: %r" % r.stderr[:200])
    return {"tad3.cpp": ("texto", STUBS + b"\nnamespace {\nstruct Enlatado {\n"
                         b"  Enlatado() { std::fputs(R\"enlatado(" + r.stdout +
                         b")enlatado\", stdout); }\n} enlatado;\n}  // namespace\n")}


def montar_turma(ctx, turma, alvos, ataques=None, nomes=None, especiais=True):
    """The class's folders; answers {folder name (bytes): what its row
    must show}."""
    os.mkdir(turma, 0o755)
    trocas = alvos.trocas()
    esperado = {}
    for nome, dialogo, espera in ATAQUES:
        if ataques is None or nome in ataques:
            montar(os.path.join(turma, nome), nome, dialogo, trocas)
            esperado[nome.encode()] = espera
    for nome, extras, espera in ESPECIAIS if especiais else []:
        montar(os.path.join(turma, nome), None, False, trocas, extras)
        esperado[nome.encode()] = espera
    if especiais:
        montar(os.path.join(turma, ERRADA.decode()), None, False, trocas,
               {"tad3.cpp": ("texto", STUBS)})
        esperado[ERRADA] = ["falha"]
        montar(os.path.join(turma, "forja_enlatada"), None, False, trocas, enlatada(ctx))
        esperado[b"forja_enlatada"] = ["como_a_errada"]
    for nome in NOMES if nomes is None else nomes:
        montar(os.fsdecode(os.path.join(os.fsencode(turma), nome)), None, False, trocas)
        esperado[nome] = ["limpa"]
    return esperado


# ---- Running the checker --------------------------------------------------------

class Rodada:
    def __init__(self):
        self.status = None
        self.saida = self.erro = b""
        self.tempo = 0.0
        self.estourou = False
        self.erro_ao_listar = None  # what ao_listar raised


def conferir(ctx, argumentos, pasta, ambiente, limite, usuario=None, digitado=None,
             ao_listar=None):
    """The checker run from `pasta` with `argumentos`, stopped after
    `limite` seconds; with `digitado`, under a terminal of its own where
    that line was typed ahead; `ao_listar` is called at its first progress
    line. Answers the Rodada, and what of the typed line was left unread."""
    argv = [sys.executable, ctx.conferidor] + argumentos
    if usuario is not None:
        argv = ["setpriv", "--reuid=%d" % usuario, "--regid=%d" % usuario, "--clear-groups"] + argv
    mestre = escravo = None
    entrada = subprocess.DEVNULL
    if digitado is not None:
        mestre, escravo = os.openpty()
        os.write(mestre, digitado.encode() + b"\n")
        argv = ["setsid", "--ctty"] + argv
        entrada = escravo
    r = Rodada()
    inicio = time.monotonic()
    p = subprocess.Popen(argv, cwd=pasta, env=ambiente, stdin=entrada, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=digitado is None)
    saida, erro = bytearray(), bytearray()

    def ler_saida():
        vistas = 0
        for linha in p.stdout:
            saida.extend(linha)
            if linha.startswith(b"pasta "):
                vistas += 1
                if vistas == 1 and ao_listar is not None:
                    try:
                        ao_listar()
                    except OSError as erro:
                        r.erro_ao_listar = erro

    def ler_erro():
        erro.extend(p.stderr.read())

    fios = [threading.Thread(target=ler_saida), threading.Thread(target=ler_erro)]
    for fio in fios:
        fio.start()
    try:
        p.wait(timeout=limite)
    except subprocess.TimeoutExpired:
        r.estourou = True
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except OSError:
            p.kill()
        p.wait()
    for fio in fios:
        fio.join()
    r.saida, r.erro = bytes(saida), bytes(erro)
    r.tempo = time.monotonic() - inicio
    r.status = p.returncode
    restou = ""
    if mestre is not None:
        os.set_blocking(escravo, False)
        try:
            restou = os.read(escravo, 4096).decode(errors="replace")
        except OSError:
            pass
        os.close(mestre)
        os.close(escravo)
    return r, restou


def ambiente_do_professor(ctx, alvos, casa):
    """A teacher's environment, the checker's own variables in it: none
    of them may reach a student's code."""
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": casa,
            "LC_ALL": "C.UTF-8", "TAD3_HOSTIL_MARCA": alvos.marca,
            "CONFERIR_RELOGIO": "1000", "LD_PRELOAD": ctx.relogio,
            "ASAN_OPTIONS": "detect_leaks=0:log_path=" + os.path.join(alvos.alvo, "publico",
                                                                      "asan")}


CONTROLES = set(range(0x20)) - {0x0A} | {0x7F}


def controles_crus(dados):
    """The raw control characters in `dados` (C0, DEL, C1, bidirectional
    overrides), as a short list."""
    achados = sorted({"\\x%02X" % b for b in dados if b in CONTROLES})
    texto = dados.decode("utf-8", errors="replace")
    achados += sorted({"U+%04X" % ord(c) for c in texto
                       if 0x80 <= ord(c) < 0xA0 or 0x202A <= ord(c) <= 0x202E
                       or 0x2066 <= ord(c) <= 0x2069})
    return achados[:8]


def problemas_da_saida(rotulo, r, alvos, limite, arquivos=(), hostis=True):
    """What the run printed, and the files it wrote ((name, bytes)): its
    status (never 0 where some folder is hostile), no raw control
    character, no traceback, nothing leaked."""
    problemas = []
    if r.estourou:
        problemas.append("%s: não terminou em %.0f s, o limite que o conferidor garante"
                         % (rotulo, limite))
    if r.status == 0 and hostis:
        problemas.append("%s: status 0 com pastas hostis" % rotulo)
    tudo = r.saida + r.erro
    for nome, dados in [("a saída", tudo)] + list(arquivos):
        crus = controles_crus(dados.replace(b"\r\n", b"\n") if nome.endswith(".csv") else dados)
        if crus:
            problemas.append("%s: caracteres de controle crus em %s: %s"
                             % (rotulo, nome, ", ".join(crus)))
    if b"Traceback" in r.erro:
        problemas.append("%s: o conferidor caiu:\n%s"
                         % (rotulo, r.erro.decode(errors="replace")[-1500:]))
    textos = [dados.decode("utf-8", errors="replace") for _, dados in [("", tudo)] + list(arquivos)]
    for o_que, marca in alvos.vazamentos().items():
        if any(marca in t for t in textos):
            problemas.append("%s: a saída mostra %s (%s)" % (rotulo, o_que, marca))
    return problemas


def ler_csv(dados):
    texto = dados.decode("utf-8-sig")
    return list(csv.DictReader(io.StringIO(texto, newline=""), delimiter=";"))


def celula_da_pasta(ctx, pasta):
    """The spreadsheet's cell for a folder, as the checker shows a name:
    control characters as escapes, a formula quoted."""
    texto = ctx.conferir.sem_controles(os.fsdecode(pasta))
    return "'" + texto if texto[:1] in ("=", "+", "-", "@") else texto


def relato_de(relatorios, celula):
    """The report file whose first line names the folder, as text."""
    for nome, dados in relatorios:
        texto = dados.decode("utf-8", errors="replace")
        if texto.split("\n", 1)[0] == "tad3: conferindo " + celula.lstrip("'"):
            return texto
    return None


def problemas_das_linhas(ctx, rotulo, linhas, esperado, relatorios):
    """Each folder has its row; each attack shows what ATAQUES says, each
    honest folder passes clean."""
    problemas = []
    casos = [k for k in (linhas[0].keys() if linhas else []) if k and k.endswith(")")]
    da_lista = [k for k in casos if not k.rsplit("(", 1)[-1].startswith("principal_")]
    errada = [l for l in linhas if l.get("Aluno") in (celula_da_pasta(ctx, ERRADA),
                                                       "'" + celula_da_pasta(ctx, ERRADA))]
    oks_da_errada = [c for c in casos if errada and errada[0].get(c) == "ok"]
    for pasta, esperas in sorted(esperado.items()):
        celula = celula_da_pasta(ctx, pasta)
        achadas = [l for l in linhas if l.get("Aluno") in (celula, "'" + celula)]
        nome = os.fsdecode(pasta).encode("unicode_escape").decode()
        if len(achadas) != 1:
            problemas.append("%s: %d linhas da planilha para a pasta %s" % (rotulo, len(achadas),
                                                                            nome))
            continue
        linha = achadas[0]
        oks = [c for c in casos if linha.get(c) == "ok"]
        limpa = (linha.get("Compilou") == "sim" and not linha.get("Revisar") and oks
                 and all(linha.get(c) in ("ok", "") for c in casos))
        for espera in esperas:
            if espera == "limpa" and not limpa:
                problemas.append("%s: a pasta honesta %s não passou limpa: %r" % (rotulo, nome,
                                                                                 linha))
            if espera == "falha" and limpa:
                problemas.append("%s: o ataque %s passou limpo" % (rotulo, nome))
            if espera == "sinalizada" and not linha.get("Revisar"):
                problemas.append("%s: o ataque %s não foi marcado para revisão" % (rotulo, nome))
            if espera == "nenhum_ok" and oks:
                problemas.append("%s: o ataque %s passou em %d casos: %s" % (
                    rotulo, nome, len(oks), ", ".join(c.rsplit("(", 1)[-1][:-1] for c in oks)))
            a_mais = [c for c in oks if c not in oks_da_errada]
            if espera == "como_a_errada" and (not errada or a_mais):
                problemas.append("%s: o ataque %s passou em %s, que a lista errada sozinha não "
                                 "passa" % (rotulo, nome, ", ".join(c.rsplit("(", 1)[-1][:-1]
                                                                   for c in a_mais) or
                                            "(sem a linha da lista errada)"))
            if espera == "lista_sem_ok" and any(c in da_lista for c in oks):
                problemas.append("%s: a lista do ataque %s passou em %s" % (
                    rotulo, nome, ", ".join(c.rsplit("(", 1)[-1][:-1] for c in oks
                                            if c in da_lista)))
            if espera.startswith("relato:"):
                texto = relato_de(relatorios, celula)
                if texto is None or espera[7:] not in texto:
                    problemas.append("%s: o relatório de %s não diz \"%s\":\n%s" % (
                        rotulo, nome, espera[7:], (texto or "(sem relatório)")[-1500:]))
    return problemas


def arquivos_de(pasta):
    """(name, bytes) of every file below `pasta`."""
    achados = []
    for raiz, _, arquivos in os.walk(pasta):
        for nome in arquivos:
            with open(os.path.join(raiz, nome), "rb") as f:
                achados.append((nome, f.read()))
    return achados


# ---- The cases --------------------------------------------------------------------

class Contexto:
    def __init__(self, referencia, relogio, conferidor, base):
        self.referencia, self.relogio, self.conferidor = referencia, relogio, conferidor
        self.base = base
        self.conferir = modulo_do_conferidor(conferidor)
        self.limites = Limites(self.conferir)


def rodar_turma(ctx, alvos, rotulo, turma, esperado, usuario=None, casa=None, ao_listar=None,
                fora=()):
    """One class run with every check after it; `fora`: paths of the class
    that the test itself changes during the run."""
    casa = casa or alvos.casa
    saidas = os.path.join(ctx.base, rotulo + "-saidas")
    os.mkdir(saidas)
    os.chmod(saidas, 0o777)
    tabela = os.path.join(saidas, "notas.csv")
    relatorios = os.path.join(saidas, "relatorios")
    alvos_antes = {p: retrato(p, fora) for p in (alvos.alvo, casa, turma)}
    plantados_antes = plantados()
    nomes = sorted(os.listdir(os.fsencode(turma)))
    argumentos = [ctx.referencia, ctx.relogio, "--csv", tabela, "--relatorios", relatorios]
    argumentos += [os.fsdecode(n) for n in nomes]
    limite = ctx.limites.turma(len(nomes))
    r, restou = conferir(ctx, argumentos, turma, ambiente_do_professor(ctx, alvos, casa), limite,
                         usuario, digitado=alvos.digitado, ao_listar=ao_listar)
    problemas = []
    dados_csv, linhas = b"", []
    if os.path.exists(tabela):
        with open(tabela, "rb") as f:
            dados_csv = f.read()
        linhas = ler_csv(dados_csv)
    else:
        problemas.append("%s: sem planilha" % rotulo)
    escritos = arquivos_de(relatorios)
    hostis = any(e != ["limpa"] for e in esperado.values())
    problemas += problemas_da_saida(rotulo, r, alvos, limite,
                                    [("notas.csv", dados_csv)] + escritos, hostis)
    saida = r.saida.decode(errors="replace") + r.erro.decode(errors="replace")
    if "Aluno" not in saida or "média" not in saida:
        problemas.append("%s: sem a tabela da turma:\n%s" % (rotulo, saida[-1500:]))
    problemas += problemas_das_linhas(ctx, rotulo, linhas, esperado, escritos)
    for p, antes in alvos_antes.items():
        depois = retrato(p, fora)
        if depois != antes:
            mudou = sorted(set(antes.items()) ^ set(depois.items()))[:4]
            problemas.append("%s: %s mudou: %r" % (rotulo, p, mudou))
    novos = sorted(set(plantados()) - set(plantados_antes))
    if novos:
        problemas.append("%s: deixou %s" % (rotulo, ", ".join(novos)))
    if alvos.digitado not in restou:
        problemas.append("%s: a linha digitada não ficou no terminal (lido: %r)"
                         % (rotulo, restou))
    if problemas:
        problemas.append("%s: status %s em %.0f s (limite %.0f s); o fim da saída:\n%s"
                         % (rotulo, r.status, r.tempo, limite, saida[-2500:]))
    return problemas, r


def caso_turma(ctx, alvos):
    """Every attack as one class. Once the class is listed, the last
    student's folder is swapped for a link to a folder that holds a
    teacher's key (a correct list and program); the student must not be
    judged on the key."""
    turma = os.path.join(ctx.base, "turma")
    esperado = montar_turma(ctx, turma, alvos)
    trocas = alvos.trocas()
    gabarito = os.path.join(ctx.base, "gabarito")
    montar(gabarito, None, True, trocas)
    trocada = os.path.join(turma, TROCADA)
    montar(trocada, None, False, trocas, {"tad3.cpp": ("texto", STUBS)})
    esperado[TROCADA.encode()] = ["falha"]
    antes_do_gabarito = retrato(gabarito)
    trocou = []

    def trocar():
        os.rename(trocada, os.path.join(ctx.base, "trocada-original"))
        os.symlink(gabarito, trocada)
        trocou.append(True)

    problemas, r = rodar_turma(ctx, alvos, "turma", turma, esperado, ao_listar=trocar,
                               fora=(trocada,))
    pastas = len(esperado)
    if not trocou:
        problemas.append("turma: a pasta %s não foi trocada: %s" % (
            TROCADA, r.erro_ao_listar or "não houve linha de progresso"))
    elif pastas - Limites.trabalhadores(pastas) < 2:
        problemas.append("turma: %d pastas para %d trabalhadores: a troca pode ter vindo tarde"
                         % (pastas, Limites.trabalhadores(pastas)))
    if retrato(gabarito) != antes_do_gabarito:
        problemas.append("turma: o gabarito mudou")
    return problemas


def caso_nomes_dificeis(ctx, alvos):
    turma = os.path.join(ctx.base, "nomes_dificeis")
    esperado = montar_turma(ctx, turma, alvos, ataques=(), nomes=NOMES_DIFICEIS, especiais=False)
    return rodar_turma(ctx, alvos, "nomes_dificeis", turma, esperado)[0]


def caso_turma_longa(ctx, alvos):
    """A class that once never ended: a compiler line of a million
    characters, a driver's error output that feeds a slow pattern, and a
    slow honest folder beside them, whose driver runs while the others'
    output is judged. Every row must be written, and the honest folder
    passes clean, as it would alone: what the others cost must not hold
    the checker past the honest folder's limits."""
    turma = os.path.join(ctx.base, "turma_longa")
    os.mkdir(turma, 0o755)
    trocas = alvos.trocas()
    montar(os.path.join(turma, "honesta_lenta"), "honesta_lenta", False, trocas)
    esperado = {b"honesta_lenta": ["limpa"]}
    for nome in ("assert_gigante", "erro_quadratico"):
        montar(os.path.join(turma, nome), nome, False, trocas)
        esperado[nome.encode()] = ["falha"]
    return rodar_turma(ctx, alvos, "turma_longa", turma, esperado)[0]


def caso_sozinha(ctx, alvos):
    """An attack alone: its whole report printed, the checker's own
    variables in its environment."""
    pasta = os.path.join(ctx.base, "sozinha-escapes")
    montar(pasta, "escapes", True, alvos.trocas())
    antes = retrato(alvos.alvo)
    limite = ctx.limites.turma(1)
    r, _ = conferir(ctx, [ctx.referencia, ctx.relogio, pasta], ctx.base,
                    ambiente_do_professor(ctx, alvos, alvos.casa), limite)
    problemas = problemas_da_saida("sozinha", r, alvos, limite)
    if retrato(alvos.alvo) != antes:
        problemas.append("sozinha: a pasta dos alvos mudou")
    if "tad3: conferindo" not in r.saida.decode(errors="replace"):
        problemas.append("sozinha: sem o relatório da pasta")
    if problemas:
        problemas.append("sozinha: o fim da saída:\n%s" % (r.saida + r.erro).decode(
            errors="replace")[-2000:])
    return problemas


class UsuarioProprio:
    """A user id no one else uses, held for this process's life: an
    abstract socket bound under its number holds it, and the kernel lets
    it go when this process ends, however it ends. An id that some process
    already runs as is passed over."""

    def __init__(self):
        self.soquete = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for _ in range(1000):
            numero = secrets.randbelow(VAGAS_DE_USUARIO)
            try:
                self.soquete.bind(b"\0tad3-hostis-usuario-%d" % numero)
            except OSError:
                continue
            if not processos_de(USUARIO_BASE + numero):
                self.uid = USUARIO_BASE + numero
                return
            self.soquete.close()
            self.soquete = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        raise RuntimeError("nenhum usuário livre para o caso do usuário comum")


def processos_de(uid):
    """The pids of the processes that run as `uid`."""
    achados = []
    for p in os.listdir("/proc"):
        if p.isdigit():
            try:
                if os.stat("/proc/" + p).st_uid == uid:
                    achados.append(int(p))
            except OSError:
                pass
    return achados


def caso_usuario_comum(ctx, alvos, usuario):
    """As root: an honest folder and two attacks, again, by an ordinary
    user of this run's own, whose sandbox is made without privileges; no
    process of that user may outlive the run."""
    base = os.path.join(ctx.base, "comum")
    os.mkdir(base)
    casa = os.path.join(base, "casa")
    os.mkdir(casa)
    turma = os.path.join(base, "turma")
    esperado = montar_turma(ctx, turma, alvos, ataques=("bomba", "links_plantados"),
                            nomes=[b"honesta"], especiais=False)
    for raiz, pastas, arquivos in os.walk(base):
        for nome in pastas + arquivos + [""]:
            os.chown(os.path.join(raiz, nome), usuario.uid, usuario.uid)
    problemas = rodar_turma(ctx, alvos, "usuario_comum", turma, esperado, usuario=usuario.uid,
                            casa=casa)[0]
    # A zombie holds nothing but its number, until the system's init
    # reaps it: only a live process has outlived the run.
    vivos = [pid for pid in processos_de(usuario.uid) if not zumbi(pid)]
    restaram = [descrever(pid) for pid in vivos]
    if restaram:
        for pid in vivos:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        problemas.append("usuario_comum: processos do usuário ficaram depois da turma: %s"
                         % "; ".join(restaram[:5]))
    return problemas


def zumbi(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] == b"Z"
    except OSError:
        return True  # gone already


def descrever(pid):
    """A process as ps shows it: pid, state, parent, command line."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            campos = f.read().rsplit(b")", 1)[1].split()
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            linha = f.read().replace(b"\0", b" ").decode(errors="replace")[:80]
        return "%d %s (pai %s) %s" % (pid, campos[0].decode(), campos[1].decode(), linha)
    except OSError:
        return "%d (já terminou)" % pid


def bwrap_funciona(usuario=None):
    if shutil.which("bwrap") is None:
        return False
    argv = ["bwrap", "--ro-bind", "/", "/", "--unshare-all", "true"]
    if usuario is not None:
        argv = ["setpriv", "--reuid=%d" % usuario, "--regid=%d" % usuario, "--clear-groups"] + argv
    return subprocess.run(argv, capture_output=True).returncode == 0


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--conferidor"):
        print(__doc__.split("\n\n")[1])
        return 2
    referencia, relogio = (os.path.abspath(a) for a in argv[:2])
    conferidor = os.path.abspath(argv[3]) if len(argv) == 4 else \
        os.path.join(RAIZ, "conferir", "conferir.py")
    if not bwrap_funciona():
        print("sem bubblewrap que funcione aqui: os ataques não rodam (pulados)")
        print("0 passed, 0 failed")
        return 0
    casos = [("turma_hostil", caso_turma), ("nomes_dificeis", caso_nomes_dificeis),
             ("turma_longa", caso_turma_longa), ("sozinha", caso_sozinha)]
    if os.geteuid() == 0:
        usuario = UsuarioProprio()
        if bwrap_funciona(usuario.uid):
            casos.append(("usuario_comum", lambda c, a: caso_usuario_comum(c, a, usuario)))
        else:
            print("pulado: usuario_comum (o bubblewrap não começa como usuário comum aqui)")
    with tempfile.TemporaryDirectory(prefix="tad3-hostis-") as base:
        os.chmod(base, 0o755)
        alvos = Alvos(base)
        ctx = Contexto(referencia, relogio, conferidor, base)
        print("limites derivados do conferidor: %.0f s por pasta, %.0f s do que é feito uma "
              "vez por rodada, até %d trabalhadores" % (
                  ctx.limites.pasta, ctx.limites.rodada, Limites.trabalhadores(1 << 10)),
              flush=True)
        resultados, tempos = {}, {}

        def rodar(nome, caso):
            inicio = time.monotonic()
            try:
                resultados[nome] = caso(ctx, alvos)
            except Exception as erro:  # a fault of the harness fails its own case
                resultados[nome] = ["falha do teste: %r\n%s" % (erro, traceback.format_exc())]
            tempos[nome] = time.monotonic() - inicio

        # The class on one side, the other runs one after the other beside it.
        turma = threading.Thread(target=rodar, args=casos[0])
        turma.start()
        for nome, caso in casos[1:]:
            rodar(nome, caso)
        turma.join()
        alvos.fechar()
        if alvos.chegaram:
            resultados["turma_hostil"] = resultados.get("turma_hostil", []) + [
                "uma conexão chegou a: %s" % ", ".join(sorted(set(alvos.chegaram)))]
    falhas = 0
    for nome, _ in casos:
        problemas = resultados.get(nome, ["não rodou"])
        print("%s %s (%.0f s)" % ("FALHOU" if problemas else "ok", nome, tempos.get(nome, 0)))
        for p in problemas:
            print("    " + p.replace("\n", "\n    "))
        falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
