#!/usr/bin/env python3
"""Checks students' lists, and their programs, against this program's.

Usage: conferir.py REFERENCE CLOCK_SHIM [OPTION...] [--] ENTRY...

REFERENCE is this program's built tad3; beside it stands conferir_motor,
the list's driver built with this program's own list. CLOCK_SHIM is the
library built from conferir/caixa/relogio.cpp, preloaded into REFERENCE.
Each ENTRY is a folder with a student's tad3.h and tad3.cpp (and maybe
main3.cpp), or a class: a folder of such folders, or a learning
platform's archive (juiz/turma.py). Options: --csv FILE, --relatorios
FOLDER, --pesos FILE, --caso NAME, --semente N, --sem-sandbox; an
argument that names an existing folder or file is an entry even when it
looks like an option, and -- ends the options.

The student's code only acts; this script and conferir/juiz/ judge. What
runs a student's code is conferir/caixa/: bubblewrap and its limits
(caixa.py), the list's driver (motor.cpp), the clock and the stand-ins a
student's program is built with. The driver applies a script of
operations (juiz/roteiro.py) to the student's list and writes what the
list did; the same script runs on this program's list, outside any
student's code, and juiz/lista.py compares the two. The program
(main3.cpp) is played answer by answer beside this program's and the
transcripts compared (juiz/principal.py, juiz/relato.py). Nothing the
student's code says of itself is taken for a verdict.

What it prints is Portuguese, within 80 columns, with control characters
made visible. Exit status: 0 when everything passed, 1 when something
failed or is flagged for review, 2 when some code did not compile (or the
check could not run), 130 when interrupted.
"""
import concurrent.futures
import os
import queue
import secrets
import signal
import stat
import subprocess
import sys
import tempfile
import threading

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, "caixa"))
sys.path.insert(0, os.path.join(AQUI, "juiz"))
import caixa  # noqa: E402
import lista  # noqa: E402
import principal  # noqa: E402
import relato  # noqa: E402
import revisar  # noqa: E402
import roteiro  # noqa: E402
import turma  # noqa: E402
from caixa import Interrompido, Orcamento, linhas  # noqa: E402
from relato import contagem, dizer, sem_controles  # noqa: E402

CAIXA = os.path.join(AQUI, "caixa")
SANITIZADORES = ["-fsanitize=address,undefined", "-fno-sanitize-recover=undefined",
                 "-fno-omit-frame-pointer", "-g", "-O0", "-DCONFERIR_OPCOES_SANITIZADORES"]
LIMITE_DE_ARQUIVO = 1 << 20  # bytes of one source file copied from a student's folder
LIMITE_DE_CABECALHOS = 64  # headers copied from a student's folder
ORCAMENTO_DA_PASTA = 60  # seconds for all of a folder's runs, its builds aside
LIMITE_DO_MOTOR = 20  # seconds for one run of the list's driver
PARADO = 1  # seconds of CPU an operation of the list may take: past it, it never ends
GUARDAR_DO_MOTOR = 8 << 20  # bytes kept of what the driver writes
LIMITE_DO_PASSO = 3  # seconds for a program to wait for its next answer, or end
LIMITE_DO_PROGRAMA = 30  # seconds for one run of the program
OPCOES_COM_VALOR = ("--csv", "--relatorios", "--pesos", "--caso", "--semente")
COMPARACOES_DO_WINDOWS = ["_stricmp", "stricmp", "strcmpi", "_strcmpi", "_strnicmp", "strnicmp"]

# The names the checker builds with, as a student on Windows may write them
# in any case; main.cpp stands in for a missing main3.cpp.
CANONICOS = {"tad3.h", "tad3.cpp", "main3.cpp", "main.cpp"}


# ---- What a run shares ---------------------------------------------------------

class Rodada:
    """What every folder of one run shares: the cases drawn with this
    run's seed, this program's records of them and of its dialogues, and
    the checker's objects built once (the clocks)."""

    def __init__(self, referencia, relogio, semente, pasta):
        self.referencia, self.relogio, self.semente = referencia, relogio, semente
        self.casos = roteiro.casos(semente)
        self.pasta = pasta
        self.trava = threading.Lock()
        self._nossos = None
        self._dialogos = None
        self.objetos = self._construir()

    def _construir(self):
        """The clock of a student's program, one object per second: our
        own source, built once a run outside any sandbox."""
        objetos = {}
        for segundo in principal.RELOGIOS:
            destino = os.path.join(self.pasta, "relogio_%d.o" % segundo)
            r = subprocess.run(["g++", "-std=c++17", "-O0", "-c", "-DCONFERIR_SEGUNDO=%d" % segundo,
                                os.path.join(CAIXA, "relogio.cpp"), "-o", destino],
                               capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
            if r.returncode != 0:
                raise RuntimeError("o relógio do conferidor não compilou: " +
                                   r.stderr.decode(errors="replace")[:200])
            with open(destino, "rb") as f:
                objetos["relogio_%d.o" % segundo] = f.read()
        return objetos

    def nossos(self):
        """This program's records of the list's script, made once."""
        with self.trava:
            if self._nossos is None:
                motor = os.path.join(os.path.dirname(os.path.abspath(self.referencia)),
                                     "conferir_motor")
                e = caixa.executar([motor], 120, roteiro.roteiro(self.casos), 1 << 30)
                if e.status != 0:
                    raise RuntimeError("o motor de referência falhou: %s"
                                       % e.erro[:200].decode(errors="replace"))
                self._nossos = lista.ler_nossos(self.casos, e.saida)
        return self._nossos

    def dialogos(self, nome):
        """This program's transcript of each of its program's cases, made
        when the first folder with a program needs them. This program is
        ours: it runs outside the sandbox."""
        with self.trava:
            if self._dialogos is None:
                dialogos = {}
                for caso, _, segundo, respostas in principal.CASOS:
                    nosso = dict(os.environ, CONFERIR_RELOGIO=str(segundo), LD_PRELOAD=self.relogio)
                    dialogos[caso] = caixa.dialogar([self.referencia], respostas,
                                                    LIMITE_DO_PASSO * 10, 120, nosso)
                    if dialogos[caso][2] in ("tempo", "demais"):
                        raise RuntimeError("o programa de referência não terminou o caso %s (%s)"
                                           % (caso, dialogos[caso][2]))
                self._dialogos = dialogos  # whole, or not at all
        return self._dialogos[nome]


# ---- One folder ----------------------------------------------------------

class Resultado:
    def __init__(self, entrega):
        self.entrega = entrega
        self.pasta = entrega.pasta
        self.nome = entrega.nome
        self.compilou = True
        self.motivo = None  # why nothing was judged, when so
        self.casos = []  # (id, what it checks, passed, lines)
        self.observacoes = []  # what lies outside the list's contract: costs nothing
        self.linhas = []
        self.revisar = []
        self.transcricoes = {}  # a program case's (this program's, the student's, answers)
        self.semente = None

    def falhas(self):
        return [c for c in self.casos if not c[2]]


def fontes_do_aluno(pasta):
    """The folder that holds the student's tad3.h: `pasta`, or the one
    folder inside it (a folder submitted inside the folder), never
    through a link. Answers (folder, problem or None)."""
    for _ in range(4):
        try:
            entradas = list(os.scandir(pasta))
        except OSError as erro:
            return pasta, "não foi possível ler %s: %s" % (pasta, erro.strerror)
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


def copiar_do_aluno(pasta, espaco):
    """Copies the student's headers, tad3.cpp, main3.cpp (or main.cpp) into
    the space's aluno/: regular files only, opened without following a
    link, at most LIMITE_DE_ARQUIVO each; names in another case also
    under the name the checker builds with. Answers (the files copied by
    the name built with, the problems: a link refused, a file too large)."""
    problemas, copiados, cabecalhos = [], {}, 0
    for entrada in sorted(os.scandir(pasta), key=lambda e: e.name):
        minusculo = entrada.name.lower()
        if not (minusculo.endswith((".h", ".hpp")) or minusculo in CANONICOS):
            continue
        if minusculo.endswith((".h", ".hpp")) and minusculo != "tad3.h":
            cabecalhos += 1
            if cabecalhos > LIMITE_DE_CABECALHOS:
                problemas.append("a pasta tem mais de %d arquivos .h" % LIMITE_DE_CABECALHOS)
                break
        if entrada.is_symlink():
            problemas.append("%s é um link simbólico: o conferidor só copia arquivos comuns"
                             % entrada.name)
            continue
        try:
            fd = caixa.abrir_sem_link(entrada.path, os.O_RDONLY)
        except OSError as erro:
            problemas.append("não foi possível abrir %s: %s" % (entrada.name, erro.strerror))
            continue
        with os.fdopen(fd, "rb") as f:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                problemas.append("%s não é um arquivo comum" % entrada.name)
                continue
            dados = f.read(LIMITE_DE_ARQUIVO + 1)
        if len(dados) > LIMITE_DE_ARQUIVO:
            problemas.append("%s tem mais de %d KiB" % (entrada.name, LIMITE_DE_ARQUIVO >> 10))
            continue
        canonico = minusculo if minusculo in CANONICOS else entrada.name
        for nome in {entrada.name, canonico}:
            if not os.path.lexists(espaco.pasta("aluno/" + nome)):
                espaco.gravar("aluno", nome, dados)
        copiados.setdefault(canonico, dados)
    return copiados, problemas


def preparar_conferidor(espaco, rodada):
    """The checker's files a build needs, into the space's conferidor/."""
    for nome in ("motor.cpp", "compat.h"):
        with open(os.path.join(CAIXA, nome), "rb") as f:
            espaco.gravar("conferidor", nome, f.read())
    for nome, dados in rodada.objetos.items():
        espaco.gravar("conferidor", nome, dados)
    os.mkdir(espaco.pasta("conferidor/windows"), 0o750)
    if espaco.caixa.root:
        os.chown(espaco.pasta("conferidor/windows"), 0, espaco.uid)
    for nome in os.listdir(os.path.join(CAIXA, "windows")):
        with open(os.path.join(CAIXA, "windows", nome), "rb") as f:
            espaco.gravar("conferidor", "windows/" + nome, f.read())


def compilador(espaco, fontes, extra=""):
    """The start of a g++ line for the student's code: the student's
    headers by quoted includes alone, the Windows stand-ins, and the
    comparisons of Windows where the student calls them."""
    conferidor = espaco.caminho("conferidor")
    chamados, definidos = set(), set()
    for dados in fontes.values():
        c, d = revisar.chamadas_e_definicoes(dados, COMPARACOES_DO_WINDOWS)
        chamados |= c
        definidos |= d
    compat = " -include %s/compat.h" % conferidor if chamados and not definidos else ""
    return "g++ -std=c++17 -iquote %s -I %s/windows%s %s" % (
        espaco.caminho("aluno"), conferidor, compat, extra)


def conferir_pasta(caixa_, vagas, entrega, rodada, escolhidos, dialogos):
    res = Resultado(entrega)
    res.semente = rodada.semente
    if entrega.aviso:
        res.compilou = False
        res.motivo = "entrega: " + entrega.aviso
        res.linhas = [entrega.aviso]
        return res
    vaga = vagas.get()
    try:
        with caixa.Espaco(caixa_, vaga) as espaco:
            conferir_no_espaco(espaco, res, rodada, escolhidos, dialogos)
    except Interrompido:
        raise
    except Exception as erro:  # one folder's fault never stops the class
        res.compilou = False
        res.motivo = "o conferidor falhou nesta pasta"
        res.linhas = ["não foi possível conferir esta pasta: %s" % (getattr(erro, "strerror", None) or erro)]
    finally:
        vagas.put(vaga)
    return res


def conferir_no_espaco(espaco, res, rodada, escolhidos, dialogos):
    pasta, problema = fontes_do_aluno(res.pasta)
    fontes, problemas = copiar_do_aluno(pasta, espaco)
    problemas = ([problema] if problema else []) + problemas
    faltam = [a for a in ("tad3.h", "tad3.cpp") if a not in fontes]
    if faltam:
        problemas.append("faltam arquivos: %s" % ", ".join(faltam))
    if problemas:  # the first says why (a file too large, before the file it leaves missing)
        res.compilou = False
        res.motivo = problemas[0]
        res.linhas = problemas
        return
    res.revisar += revisar.suspeitos_da_pasta(fontes)
    preparar_conferidor(espaco, rodada)
    orcamento = Orcamento(ORCAMENTO_DA_PASTA)
    aluno = espaco.caminho("aluno")
    lista_junto = "" if revisar.inclui(fontes["tad3.h"], "tad3.cpp") else aluno + "/tad3.cpp"
    comandos = "%s %s/motor.cpp %s -o motor" % (
        compilador(espaco, fontes, " ".join(SANITIZADORES)), espaco.caminho("conferidor"),
        lista_junto)
    ok, texto = espaco.compilar(comandos, ["motor"], orcamento)
    if not ok:
        res.compilou = False
        res.motivo = "não compilou"
        res.linhas = ["o código de %s não compilou. Mensagens do compilador:" % res.nome]
        res.linhas += linhas_do_compilador(texto)
        return
    casos_da_lista = [c for c in rodada.casos if escolhidos is None or c.nome in escolhidos]
    for veredito in conferir_lista(espaco, rodada, casos_da_lista, orcamento):
        if veredito.caso.tipo == "nota":
            if not veredito.passou:
                res.observacoes.append((veredito.caso.descricao, veredito.linhas))
        else:
            res.casos.append((veredito.caso.nome, veredito.caso.descricao, veredito.passou,
                              veredito.linhas))
    programa = next((n for n in ("main3.cpp", "main.cpp")
                     if n in fontes and b"main" in fontes[n] and tem_main(fontes[n])), None)
    if programa and dialogos:
        conferir_programa(espaco, res, rodada, fontes, programa, dialogos, orcamento)
    elif "main3.cpp" in fontes and dialogos:
        res.casos.append((principal.PREFIXO + "sem_main", "o programa principal (main3.cpp)",
                          False, ["main3.cpp não tem a função main(): o programa principal não "
                                  "foi conferido"]))


def tem_main(dados):
    return "main" in revisar.chamadas_e_definicoes(dados, ["main"])[0]  # main( anywhere


def linhas_do_compilador(texto):
    """The compiler's lines, the files named as the student knows them;
    the checker's own driver, where the student's header lacks something
    it needs, is named "conferidor"."""
    saida = []
    for linha in texto:
        for prefixo in ("/tmp/conferidor/motor.cpp", "/tmp/aluno/", "/tmp/conferidor/",
                        "/tmp/trabalho/"):
            linha = linha.replace(prefixo, "conferidor" if prefixo.endswith(".cpp") else "")
        if linha.strip():
            saida.append(linha)
    return saida[:40]


# ---- The list ------------------------------------------------------------------

def conferir_lista(espaco, rodada, casos, orcamento):
    """Each case's Veredito, the driver run in the sandbox within the
    folder's budget."""
    programa = [espaco.caminho("programas") + "/motor"]

    def rodar(primeiro):
        if orcamento.esgotado():
            return None
        e = caixa.executar(espaco.comando(programa, 30),
                           orcamento.limite(LIMITE_DO_MOTOR * caixa.carga()),
                           roteiro.roteiro(casos, primeiro), GUARDAR_DO_MOTOR, PARADO)
        return e.saida, e

    def queda(execucao):
        if execucao is None:
            return ["não executado: o tempo desta pasta (%d s) acabou" % round(orcamento.segundos)]
        e = execucao[1]
        if e.tempo_esgotado:
            return ["a operação não terminou: laço infinito?"]
        return relato.explicar_queda(e.status, linhas(e.erro))

    return lista.julgar_tudo(casos, rodada.nossos(), rodar, queda)


# ---- The program ---------------------------------------------------------------

def conferir_programa(espaco, res, rodada, fontes, programa, dialogos, orcamento):
    aluno = espaco.caminho("aluno")
    junto = any(revisar.inclui(fontes[f], "tad3.cpp") for f in (programa, "tad3.h"))
    objetos = [os.path.splitext(programa)[0] + ".o"] + ([] if junto else ["tad3.o"])
    comandos = "%s -O0 -c %s/%s%s" % (compilador(espaco, fontes), aluno, programa,
                                       "" if junto else " %s/tad3.cpp" % aluno)
    for segundo in principal.RELOGIOS:
        comandos += " && g++ -Wl,--wrap=time %s %s/relogio_%d.o -o programa_%d" % (
            " ".join(objetos), espaco.caminho("conferidor"), segundo, segundo)
    ok, texto = espaco.compilar(comandos, ["programa_%d" % s for s in principal.RELOGIOS],
                                orcamento)
    if not ok:  # the list's cases stand; the program's are one failure
        res.casos.append((principal.PREFIXO + "compilacao",
                          "o programa principal (%s) compila" % programa, False,
                          ["o %s não compilou. Mensagens do compilador:" % programa] +
                          linhas_do_compilador(texto)))
        return
    acabou = "o tempo desta pasta (%d s) acabou" % round(orcamento.segundos)
    for nome, descricao, segundo, respostas in dialogos:
        if orcamento.esgotado():
            res.linhas.append("os casos seguintes do programa principal não foram executados: "
                              + acabou)
            break
        argv = espaco.comando([espaco.caminho("programas") + "/programa_%d" % segundo], 10,
                              1 << 30)
        nosso = rodada.dialogos(nome)
        seu = caixa.dialogar(argv, respostas, LIMITE_DO_PASSO,
                             orcamento.limite(LIMITE_DO_PROGRAMA * caixa.carga()))
        res.transcricoes[principal.PREFIXO + nome] = (nosso[0], seu[0], respostas)
        if seu[2] == "tempo" and orcamento.esgotado():
            linhas_ = ["não terminou: " + acabou]
        else:
            linhas_ = principal.julgar(nome, nosso, seu, LIMITE_DO_PASSO,
                                       dicas=not operacoes_que_falharam(res))
        res.casos.append((principal.PREFIXO + nome, descricao, not linhas_, linhas_))
        if seu[2] in ("tempo", "demais"):  # the rest would hang as well: they are not run
            res.linhas.append("o programa travou no caso \"%s\"; os casos seguintes não "
                              "foram executados" % descricao)
            break


# ---- What is printed ---------------------------------------------------------

def relato_da_pasta(res):
    """The whole report of one folder, a line each."""
    saida = ["tad3: conferindo " + res.nome] + ["  " + x for x in getattr(res.entrega, "notas", [])]
    if not res.compilou:
        return saida + res.linhas + _revisar(res)
    da_lista = [c for c in res.casos if not c[0].startswith(principal.PREFIXO)]
    do_programa = [c for c in res.casos if c[0].startswith(principal.PREFIXO)]
    for titulo, casos in (("  a lista (tad3.h e tad3.cpp), operação por operação:", da_lista),
                          ("  o programa principal (main3.cpp), resposta por resposta, "
                           "comparado com este programa:", do_programa)):
        if casos:
            saida.append(titulo)
        for _, descricao, passou, linhas_ in casos:
            saida.append("  %-6s %s" % ("ok" if passou else "FALHOU", descricao))
            saida += ["         " + linha for linha in linhas_]
    saida += ["  " + linha for linha in res.linhas]
    operacoes = operacoes_que_falharam(res)
    if do_programa:
        saida += ["  não avaliados (há mais de uma escolha razoável): n não numérico, o fim "
                  "da entrada no meio de uma pergunta, respostas com mais de 9 caracteres; a "
                  "pausa final fica a seu critério: system(\"pause\"), getch() ou nenhuma"]
        if operacoes and any(not c[2] for c in do_programa):
            saida.append("  corrija primeiro a lista (%s, em tad3.cpp): o programa principal "
                         "depende dela" % juntar(operacoes))
    for descricao, linhas_ in res.observacoes:
        saida.append("  fora do contrato de tad3.h (não conta na nota): " + descricao)
        saida += ["         " + linha for linha in linhas_]
    saida += _revisar(res)
    falhas = len(res.falhas())
    saida.append(contagem(len(res.casos) - falhas, falhas))
    return saida


def operacoes_que_falharam(res):
    """The list's operations whose cases failed, in the table's order."""
    saida = []
    for c in res.casos:
        if not c[2] and not c[0].startswith(principal.PREFIXO):
            op = roteiro.operacao(c[0])
            if op not in saida:
                saida.append(op)
    return saida


def juntar(palavras):
    """"a, b e c"."""
    return palavras[0] if len(palavras) == 1 else ", ".join(palavras[:-1]) + " e " + palavras[-1]


def _revisar(res):
    if not res.revisar:
        return []
    return (["  PARA REVISÃO: construções incomuns numa lista (confira manualmente):"] +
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


USO = ("uso: ./dev.sh conferir [--csv ARQUIVO] [--relatorios PASTA] [--pesos ARQUIVO] "
       "[--caso NOME] [--semente N] [--sem-sandbox] [--] PASTA...")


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
        caixa_ = caixa.Caixa(sem_sandbox)
    except RuntimeError as erro:
        dizer("tad3: %s." % erro)
        dizer("O código dos alunos só roda dentro do bubblewrap. Para rodar sem ele, por "
              "sua conta e risco: ./dev.sh conferir --sem-sandbox PASTA...")
        return 2
    if sem_sandbox:
        dizer("tad3: atenção: sem o bubblewrap, o código dos alunos vê o sistema todo" +
              (" (como um usuário sem privilégios)" if caixa_.root else ", como você"))
    with tempfile.TemporaryDirectory(prefix="tad3-entregas-") as destino:
        os.chmod(destino, 0o700)
        try:
            return conferir_tudo(caixa_, opcoes, entradas, referencia, relogio, destino)
        except (ValueError, RuntimeError) as erro:
            dizer("tad3: %s" % erro)
            return 2


def escolher_caso(nome):
    """The list's cases (names) and the program's cases to run: all, or
    the one named."""
    if nome is None:
        return None, principal.CASOS
    da_lista = {c[0] for c in roteiro.tabela() if c[0] == nome}
    do_programa = [d for d in principal.CASOS if nome in (d[0], principal.PREFIXO + d[0])]
    if not da_lista and not do_programa:
        raise ValueError("não há caso %s; os casos são: %s" % (
            nome, " ".join([c[0] for c in roteiro.tabela()] +
                           [i for i, _ in principal.tabela()])))
    return da_lista, do_programa


def semente(opcoes):
    if "semente" not in opcoes:
        return secrets.randbits(48)
    try:
        return int(opcoes["semente"])
    except ValueError:
        raise ValueError("--semente pede um número inteiro, não '%s'" % opcoes["semente"])


def conferir_tudo(caixa_, opcoes, entradas, referencia, relogio, destino):
    escolhidos, dialogos = escolher_caso(opcoes.get("caso"))
    pesos = turma.ler_pesos(opcoes.get("pesos"))
    tabela_toda = ([(c[0], c[1]) for c in roteiro.tabela() if c[2] == "caso"] +
                   principal.tabela())
    for aviso in turma.avisos_de_pesos(pesos, tabela_toda):
        dizer("tad3: pesos: " + aviso)
    entregas = turma.entregas(entradas, destino)
    if "caso" in opcoes and len(entregas) != 1:
        raise ValueError("--caso só funciona com uma pasta")
    varias = len(entregas) > 1 or "csv" in opcoes
    if "relatorios" in opcoes:
        try:
            os.makedirs(opcoes["relatorios"], exist_ok=True)
        except OSError as erro:
            raise ValueError("não foi possível criar a pasta dos relatórios: %s" % erro.strerror)
    rodada = Rodada(referencia, relogio, semente(opcoes), destino)
    # Twice the cores: a folder waits on its programs as much as it computes.
    trabalhadores = max(1, min(len(entregas), 2 * (os.cpu_count() or 1), 16))
    vagas = queue.Queue()
    for vaga in range(trabalhadores):
        vagas.put(vaga)
    try:
        planilha = turma.Planilha(opcoes["csv"], tabela_toda, pesos) if "csv" in opcoes else None
    except OSError as erro:
        raise ValueError("não foi possível gravar a planilha %s: %s"
                         % (opcoes["csv"], erro.strerror))
    resultados = []
    # Ctrl-C stops every child at once; a folder being written out is
    # written whole, and the ones done stay.
    interrompido = threading.Event()

    def interromper(*_):
        interrompido.set()
        caixa.parar_tudo()

    anterior = signal.signal(signal.SIGINT, interromper)
    grupo = concurrent.futures.ThreadPoolExecutor(trabalhadores)
    futuros = [grupo.submit(conferir_pasta, caixa_, vagas, e, rodada, escolhidos, dialogos)
               for e in entregas]
    try:
        for i, futuro in enumerate(concurrent.futures.as_completed(futuros), 1):
            try:
                res = futuro.result()
            except Interrompido:
                break
            resultados.append(res)
            mostrar(res, i, len(entregas), varias, opcoes, pesos, tabela_toda, planilha)
            if interrompido.is_set():
                break
    finally:
        grupo.shutdown(wait=True, cancel_futures=True)
        signal.signal(signal.SIGINT, anterior)
    if interrompido.is_set():
        if planilha:
            planilha.fechar()
        dizer()
        dizer("tad3: interrompido: %d de %d pastas conferidas%s." % (
            len(resultados), len(entregas),
            ", e as linhas delas estão na planilha %s" % opcoes["csv"] if planilha else ""))
        return 130
    if planilha:
        planilha.fechar()
    ordem = {id(e): i for i, e in enumerate(entregas)}
    resultados.sort(key=lambda r: ordem.get(id(r.entrega), 0))
    if varias:
        for linha in turma.tabela(resultados, pesos, tabela_toda, planilha="csv" in opcoes,
                                  relatorios="relatorios" in opcoes):
            dizer(linha)
        total = sum(len(r.casos) for r in resultados)
        falhas = sum(len(r.falhas()) for r in resultados)
        dizer(contagem(total - falhas, falhas))
    if "csv" in opcoes:
        dizer("tad3: planilha gravada em " + opcoes["csv"])
    if "relatorios" in opcoes:
        dizer("tad3: o relatório de cada aluno está em " + opcoes["relatorios"])
    if not all(r.compilou for r in resultados) or any(
            c[0] == principal.PREFIXO + "compilacao" for r in resultados for c in r.casos):
        return 2
    return 1 if any(r.falhas() or r.revisar for r in resultados) else 0


def mostrar(res, i, n, varias, opcoes, pesos, tabela_toda, planilha):
    """What a folder's end prints and writes: its line (a class) or its
    report (one folder), its row of the spreadsheet, its report file."""
    relato_ = [x for linha in relato_da_pasta(res) for x in relato.quebrar(sem_controles(linha))]
    if planilha:  # written before its line is printed: a line on screen is a row kept
        planilha.gravar(res)
    if varias:
        dizer(turma.resumo(res, pesos, i, n, tabela_toda))
    else:
        for linha in relato_:
            dizer(linha)
        dizer("sorteio dos casos: --semente %d" % res.semente)
        if "caso" in opcoes:
            for esperados, vindos, respostas in res.transcricoes.values():
                for linha in relato.lado_a_lado(esperados, vindos, respostas):
                    dizer(linha)
    if "relatorios" in opcoes:
        nota = [x for linha in turma.detalhar_nota(res, pesos, tabela_toda)
                for x in relato.quebrar(sem_controles(linha))]
        nota.append("sorteio dos casos: --semente %d" % res.semente)
        try:
            turma.gravar_relatorio(opcoes["relatorios"], res, relato_ + nota)
        except (OSError, ValueError) as erro:
            dizer("tad3: o relatório de %s não foi gravado: %s" % (res.nome, erro))


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        sys.exit(main(sys.argv[1:]))
    except KeyboardInterrupt:
        caixa.parar_tudo()
        sys.exit(130)
    except BrokenPipeError:  # the reader of the report (head, less) stopped reading
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        sys.exit(1)
