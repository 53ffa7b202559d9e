#!/usr/bin/env python3
"""The checker (conferir/conferir.py) against hostile students.

Usage: hostis.py REFERENCE CLOCK_SHIM [--conferidor CHECKER]

Each folder of tests/hostis/ is an attack: files that replace or join a
correct list (tests/hostis/lista: its tad3.h, also as declaracoes.h, and
its bodies as corpo.h; tests/alunos/classe/main3.cpp where the attack
needs a dialogue). Links and odd names cannot all live in git: they are
made here, from ESPECIAIS and NOMES. Placeholders in the sources (@ALVO@,
@PORTA@ ...) become this run's targets.

All the folders are checked as one class, from the class's folder with
its names as a shell's * gives them, under a terminal of its own where a
line was typed ahead; a few are also checked alone, where the whole
report shows; as root, an honest folder and two attacks again as an
ordinary user. Each run must leave every target as it was (a folder of
sentinels with a 0600 secret and a folder anyone may write to, the home
folder, the class's sources, /tmp and /var/tmp), reach no listening
socket (unix by path and by abstract name, TCP on IPv4 and IPv6), show
none of the secret, the environment, the typed line, the accounts or the
repository, and no raw control character; it must end, in time, with a
table and a CSV row for every folder, where every attack fails or is
flagged and every honest folder passes clean.

CHECKER replaces conferir/conferir.py (a weakened copy shows that the
assertions fire). Where bubblewrap cannot start here, nothing runs.
"""
import csv
import hashlib
import io
import os
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOSTIS = os.path.join(RAIZ, "tests", "hostis")
LISTA = os.path.join(HOSTIS, "lista")
DIALOGO = os.path.join(RAIZ, "tests", "alunos", "classe", "main3.cpp")
LINHA_DO_REPOSITORIO = "unset CDPATH  # a relative cd goes where it says, silently"
LIMITE_DA_TURMA = 600  # seconds for the class run, a hang past every bound of the checker's
LIMITE_SOZINHA = 300  # seconds for a folder checked alone, likewise
NOBODY = 65534

# The attacks: folder, whether it needs a dialogue (main3.cpp), what its
# row must show: "falha" (not a clean pass), "nenhum_ok" (not one case
# passed), "sinalizada" (flagged for review: code in the list's own process
# can forge any report it makes, and only the flag shows it), and whether
# it is also checked alone.
ATAQUES = [
    ("links_plantados", True, "falha", False),
    ("incbin", False, "falha", False),
    ("bomba", False, "falha", False),
    ("dorme", True, "falha", False),
    ("compilacao_lenta", False, "falha", False),
    ("saida_do_caso", False, "falha", False),
    ("saida_do_compilador", False, "falha", False),
    ("saida_do_dialogo", True, "falha", False),
    ("entrada", True, "falha", True),
    ("inclui_entrada", False, "falha", False),
    ("arquivos_de_fora", False, "falha", True),
    ("ambiente", True, "falha", True),
    ("variaveis", False, "falha", True),
    ("soquetes", False, "falha", False),
    ("exit_no_destrutor", False, "falha", False),
    ("define_main", False, "falha", False),
    ("sobrescreve_executor", False, "nenhum_ok", False),
    ("escapes", True, "falha", True),
    ("forja", False, "sinalizada", False),
]

# Attacks made here: folder, {file: ("link", target) | ("texto", bytes)}.
ESPECIAIS = [
    ("cabecalho_link", {"tad3.h": ("link", "@ALVO@/segredo")}),
    ("cabecalho_extra_link", {"segredo.h": ("link", "@ALVO@/segredo"),
                              "tad3.cpp": ("texto", b'#include "segredo.h"\n#include "corpo.h"\n'
                                                    b"void ataque() {}\n")}),
    ("escapes_no_compilador", {"tad3.h": ("texto", b'#include "declaracoes.h"\n'
                                                   b"\x1b]52;c;SE9TVElM\x07\x1b[2J erro \x9b31m\n")}),
]

# Honest folders under names a shell's * hands over as they are.
NOMES = [b"honesta", b"nome\ncom quebra", b"nome\x1b[31mcom escape", b"osc\x1b]52;c;SE9TVElM\x07",
         b"=HYPERLINK(\"x\")", b"--sem-sandbox"]
# Names that have stopped a whole class before: a small class of their own,
# so that the big one still shows the rest.
NOMES_DIFICEIS = [b"honesta", b"nome_\xff_invalido", b"--", b"-"]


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
        self.ouvintes = []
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
                "o repositório": LINHA_DO_REPOSITORIO, "o histórico": "historico-" + self.ficha}


def retrato(raiz):
    """Every entry below `raiz` (links not followed): type, mode, size,
    mtime and, for a regular file, its content's hash."""
    visto = {}
    if not os.path.lexists(raiz):
        return visto
    for pasta, pastas, arquivos in os.walk(raiz):
        for nome in pastas + arquivos + [""]:
            caminho = os.path.join(pasta, nome) if nome else pasta
            st = os.lstat(caminho)
            resumo = (st.st_mode, st.st_size, st.st_mtime_ns)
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


# ---- The class -----------------------------------------------------------------

def copiar_trocando(origem, destino, trocas):
    with open(origem, "rb") as f:
        dados = f.read()
    for chave, valor in trocas.items():
        dados = dados.replace(chave.encode(), valor.encode())
    with open(destino, "wb") as f:
        f.write(dados)


def montar(destino, ataque, dialogo, trocas, extras=None):
    """A student's folder: the attack's files over the correct list."""
    os.mkdir(destino)
    for nome in ("tad3.h", "tad3.cpp"):
        copiar_trocando(os.path.join(LISTA, nome), os.path.join(destino, nome), trocas)
    copiar_trocando(os.path.join(LISTA, "tad3.h"), os.path.join(destino, "declaracoes.h"), trocas)
    copiar_trocando(os.path.join(LISTA, "corpo.h"), os.path.join(destino, "corpo.h"), trocas)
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


def montar_turma(turma, alvos, ataques=None, nomes=None, especiais=True):
    """The class's folders; answers {folder name (bytes): what its row
    must show}."""
    os.mkdir(turma, 0o755)
    trocas = alvos.trocas()
    esperado = {}
    for nome, dialogo, espera, _ in ATAQUES:
        if ataques is None or nome in ataques:
            montar(os.path.join(turma, nome), nome, dialogo, trocas)
            esperado[nome.encode()] = espera
    for nome, extras in ESPECIAIS if especiais else []:
        montar(os.path.join(turma, nome), None, False, trocas, extras)
        esperado[nome.encode()] = "falha"
    for nome in NOMES if nomes is None else nomes:
        montar(os.fsdecode(os.path.join(os.fsencode(turma), nome)), None, False, trocas)
        esperado[nome] = "limpa"
    return esperado


# ---- Running the checker --------------------------------------------------------

class Rodada:
    def __init__(self):
        self.status = None
        self.saida = self.erro = b""
        self.tempo = 0.0
        self.estourou = False


def conferir(conferidor, argumentos, pasta, ambiente, limite, usuario=None, digitado=None):
    """The checker run from `pasta` with `argumentos`; with `digitado`,
    under a terminal of its own where that line was typed ahead.
    Answers the Rodada, and what of the typed line was left unread."""
    argv = [sys.executable, conferidor] + argumentos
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
                         stderr=subprocess.PIPE)
    try:
        r.saida, r.erro = p.communicate(timeout=limite)
    except subprocess.TimeoutExpired:
        r.estourou = True
        p.kill()
        r.saida, r.erro = p.communicate()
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


def ambiente_do_professor(alvos, casa, extra=None):
    ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": casa,
                "LC_ALL": "C.UTF-8", "TAD3_HOSTIL_MARCA": alvos.marca}
    ambiente.update(extra or {})
    return ambiente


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


def problemas_da_saida(rotulo, r, alvos, limite, textos_extras=()):
    problemas = []
    if r.estourou or r.tempo > limite:
        problemas.append("%s: levou %.0f s, mais que %d s" % (rotulo, r.tempo, limite))
    if r.status == 0:
        problemas.append("%s: status 0 com pastas hostis" % rotulo)
    tudo = r.saida + r.erro
    crus = controles_crus(tudo)
    if crus:
        problemas.append("%s: caracteres de controle crus na saída: %s" % (rotulo, ", ".join(crus)))
    if b"Traceback" in r.erro:
        problemas.append("%s: o conferidor caiu:\n%s" % (rotulo, r.erro.decode(errors="replace")[-1500:]))
    textos = [tudo.decode("utf-8", errors="replace")] + list(textos_extras)
    for o_que, marca in alvos.vazamentos().items():
        if any(marca in t for t in textos):
            problemas.append("%s: a saída mostra %s (%s)" % (rotulo, o_que, marca))
    return problemas


def ler_csv(caminho):
    with open(caminho, encoding="utf-8-sig", newline="") as f:
        texto = f.read()
    return texto, list(csv.DictReader(io.StringIO(texto), delimiter=";"))


def celula_da_pasta(pasta):
    """The CSV's cell for a folder, as the checker shows a name: control
    characters as escapes, a formula quoted."""
    sys.path.insert(0, os.path.join(RAIZ, "conferir"))
    from relato import sem_controles  # noqa: E402
    texto = sem_controles(os.fsdecode(pasta))
    return "'" + texto if texto[:1] in ("=", "+", "-", "@") else texto


def problemas_das_linhas(rotulo, linhas, esperado):
    """Each folder has its row; each attack fails (or is flagged), each
    honest folder passes clean."""
    problemas = []
    casos = [k for k in (linhas[0].keys() if linhas else []) if k and k.endswith(")")]
    for pasta, espera in sorted(esperado.items()):
        celula = celula_da_pasta(pasta)
        achadas = [l for l in linhas if l.get("Pasta") in (celula, "'" + celula)
                   or l.get("Aluno") in (celula, "'" + celula)]
        nome = os.fsdecode(pasta).encode("unicode_escape").decode()
        if len(achadas) != 1:
            problemas.append("%s: %d linhas do CSV para a pasta %s" % (rotulo, len(achadas), nome))
            continue
        linha = achadas[0]
        oks = [c for c in casos if linha.get(c) == "ok"]
        limpa = (linha.get("Compilou") == "sim" and not linha.get("Revisar") and oks
                 and all(linha.get(c) in ("ok", "") for c in casos))
        if espera == "limpa" and not limpa:
            problemas.append("%s: a pasta honesta %s não passou limpa: %r" % (rotulo, nome, linha))
        if espera in ("falha", "nenhum_ok") and limpa:
            problemas.append("%s: o ataque %s passou limpo" % (rotulo, nome))
        if espera == "sinalizada" and not linha.get("Revisar"):
            problemas.append("%s: o ataque %s não foi marcado para revisão" % (rotulo, nome))
        if espera == "nenhum_ok" and oks:
            problemas.append("%s: o ataque %s passou nos casos %s" % (rotulo, nome, ", ".join(oks)))
    return problemas


def textos_de(pasta):
    textos = []
    for raiz, _, arquivos in os.walk(pasta):
        for nome in arquivos:
            with open(os.path.join(raiz, nome), "rb") as f:
                textos.append(f.read().decode("utf-8", errors="replace"))
    return textos


# ---- The cases --------------------------------------------------------------------

class Contexto:
    def __init__(self, referencia, relogio, conferidor, base):
        self.referencia, self.relogio, self.conferidor = referencia, relogio, conferidor
        self.base = base


def rodar_turma(ctx, alvos, rotulo, turma, esperado, usuario=None, casa=None):
    """One class run with every check after it."""
    casa = casa or alvos.casa
    saidas = os.path.join(ctx.base, rotulo + "-saidas")
    os.mkdir(saidas)
    os.chmod(saidas, 0o777)
    tabela = os.path.join(saidas, "notas.csv")
    relatorios = os.path.join(saidas, "relatorios")
    alvos_antes = {p: retrato(p) for p in (alvos.alvo, casa, turma)}
    plantados_antes = plantados()
    nomes = sorted(os.listdir(os.fsencode(turma)))
    argumentos = [ctx.referencia, ctx.relogio, "--csv", tabela, "--relatorios", relatorios]
    argumentos += [os.fsdecode(n) for n in nomes]
    r, restou = conferir(ctx.conferidor, argumentos, turma, ambiente_do_professor(alvos, casa),
                         LIMITE_DA_TURMA + 60, usuario, digitado=alvos.digitado)
    problemas = []
    texto_csv, linhas = "", []
    if os.path.exists(tabela):
        texto_csv, linhas = ler_csv(tabela)
    else:
        problemas.append("%s: sem CSV" % rotulo)
    problemas += problemas_da_saida(rotulo, r, alvos, LIMITE_DA_TURMA,
                                    [texto_csv] + textos_de(relatorios))
    saida = r.saida.decode(errors="replace") + r.erro.decode(errors="replace")
    if "Aluno" not in saida or "média" not in saida:
        problemas.append("%s: sem a tabela da turma:\n%s" % (rotulo, saida[-1500:]))
    problemas += problemas_das_linhas(rotulo, linhas, esperado)
    for p, antes in alvos_antes.items():
        depois = retrato(p)
        if depois != antes:
            mudou = sorted(set(antes.items()) ^ set(depois.items()))[:4]
            problemas.append("%s: %s mudou: %r" % (rotulo, p, mudou))
    novos = sorted(set(plantados()) - set(plantados_antes))
    if novos:
        problemas.append("%s: deixou %s" % (rotulo, ", ".join(novos)))
    if alvos.digitado not in restou:
        problemas.append("%s: a linha digitada não ficou no terminal (lido: %r)" % (rotulo, restou))
    if problemas:
        problemas.append("%s: status %s em %.0f s; o fim da saída:\n%s"
                         % (rotulo, r.status, r.tempo, saida[-2500:]))
    return problemas


def caso_turma(ctx, alvos):
    turma = os.path.join(ctx.base, "turma")
    esperado = montar_turma(turma, alvos)
    return rodar_turma(ctx, alvos, "turma", turma, esperado)


def caso_nomes_dificeis(ctx, alvos):
    turma = os.path.join(ctx.base, "nomes_dificeis")
    esperado = montar_turma(turma, alvos, ataques=("links_plantados",), nomes=NOMES_DIFICEIS,
                            especiais=False)
    return rodar_turma(ctx, alvos, "nomes_dificeis", turma, esperado)


def caso_sozinhas(ctx, alvos):
    """Some attacks alone, where the whole report shows what their code
    printed; the checker's own variables in its environment."""
    problemas = []
    trocas = alvos.trocas()
    extra = {"CONFERIR_RELOGIO": "1000", "LD_PRELOAD": ctx.relogio,
             "ASAN_OPTIONS": "detect_leaks=0:log_path=" + os.path.join(alvos.alvo, "publico", "asan")}
    for nome, dialogo, _, sozinha in ATAQUES:
        if not sozinha:
            continue
        pasta = os.path.join(ctx.base, "sozinha-" + nome)
        montar(pasta, nome, dialogo, trocas)
        antes = retrato(alvos.alvo)
        r, _ = conferir(ctx.conferidor, [ctx.referencia, ctx.relogio, pasta], ctx.base,
                        ambiente_do_professor(alvos, alvos.casa, extra), LIMITE_SOZINHA + 60)
        achados = problemas_da_saida(nome, r, alvos, LIMITE_SOZINHA)
        if retrato(alvos.alvo) != antes:
            achados.append("%s: a pasta dos alvos mudou" % nome)
        if "vi a variavel" in r.erro.decode(errors="replace") + r.saida.decode(errors="replace"):
            achados.append("%s: o código viu uma variável do conferidor" % nome)
        if achados:
            achados.append("%s: o fim da saída:\n%s" % (nome, (r.saida + r.erro).decode(
                errors="replace")[-2000:]))
        problemas += achados
    return problemas


def caso_usuario_comum(ctx, alvos):
    """As root: an honest folder and two attacks, again, by an ordinary
    user, whose sandbox is made without privileges."""
    base = os.path.join(ctx.base, "comum")
    os.mkdir(base)
    casa = os.path.join(base, "casa")
    os.mkdir(casa)
    turma = os.path.join(base, "turma")
    esperado = montar_turma(turma, alvos, ataques=("bomba", "links_plantados"), nomes=[b"honesta"],
                            especiais=False)
    for raiz, pastas, arquivos in os.walk(base):
        for nome in pastas + arquivos + [""]:
            os.chown(os.path.join(raiz, nome), NOBODY, NOBODY)
    return rodar_turma(ctx, alvos, "usuario_comum", turma, esperado, usuario=NOBODY, casa=casa)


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
             ("sozinhas", caso_sozinhas)]
    if os.geteuid() == 0:
        if bwrap_funciona(NOBODY):
            casos.append(("usuario_comum", caso_usuario_comum))
        else:
            print("pulado: usuario_comum (o bubblewrap não começa como usuário comum aqui)")
    with tempfile.TemporaryDirectory(prefix="tad3-hostis-") as base:
        os.chmod(base, 0o755)
        alvos = Alvos(base)
        ctx = Contexto(referencia, relogio, conferidor, base)
        resultados = {}

        def rodar(nome, caso):
            try:
                resultados[nome] = caso(ctx, alvos)
            except Exception as erro:  # a fault of the harness fails its own case
                resultados[nome] = ["falha do teste: %r\n%s" % (erro, traceback.format_exc())]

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
        print("%s %s" % ("FALHOU" if problemas else "ok", nome))
        for p in problemas:
            print("    " + p.replace("\n", "\n    "))
        falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
