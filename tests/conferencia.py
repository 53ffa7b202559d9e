#!/usr/bin/env python3
"""The checker (conferir/conferir.py) on lists and programs of our own.

Usage: conferencia.py REFERENCE CLOCK_SHIM

Correct work written in several styles (tests/alunos/*, tests/outra_lista,
this program's own list, and copies as students hand them in) must pass
every case. Each planted fault is one change to a copy of
tests/alunos/classe; all of them are checked as one class, and each must
fail exactly the cases of what it breaks (FALHAS says which), so that its
grade falls by that and no more, and its report must name what the
student's code did. A folder whose compiler line is a million characters
long, beside an honest folder, must leave both rows. A class interrupted
(SIGINT) stops at once, keeps the rows done and says so. A student's code
that writes into the home folder, /tmp or /var/tmp, or opens a
connection, must leave nothing behind, reach nobody and be flagged for
review. Without a working sandbox (bubblewrap), the checker refuses
unless told to run without it; where bubblewrap cannot start here, that
case and the one on telling a program that waits for an answer from one
that does not are all that run.

The cases' random part is drawn anew each run; a failure prints the
seed (--semente) that reproduces it.
"""
import csv
import os
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFERIR = os.path.join(RAIZ, "conferir", "conferir.py")
BASE = os.path.join(RAIZ, "tests", "alunos", "classe")
sys.path.insert(0, os.path.join(RAIZ, "conferir", "caixa"))
import caixa  # noqa: E402
from limites import Limites, modulo_do_conferidor  # noqa: E402

SEMENTE = str(secrets.randbits(48))
# A hang of the checker: each run of it is stopped at a bound derived from
# its own limits for a class of that size, the load's stretch included
# (tests/limites.py), which only a checker that stopped bounding its
# children reaches.
LIMITES = Limites(modulo_do_conferidor(CONFERIR))

# Every case of the list (a list the driver cannot drive at all fails them all).
LISTA = ["elem", "compara", "lista_nova", "tamanho", "fim", "lista_vazia", "lista_cheia",
         "inserir_ordem", "inserir_maiusculas", "inserir_desempate", "inserir_copia",
         "inserir_cheia", "inserir_do_vetor", "imprimir", "busbin", "localizar",
         "localizar_maiusculas", "buscar", "remover", "remover_fora", "remover_copia"]
PROGRAMA = ["principal_" + n for n in ("n_0", "n_negativo", "n_1", "n_2", "n_5",
                                       "respostas_erradas", "n_e_resposta_na_mesma_linha",
                                       "n_3_outro_sorteio", "n_100", "n_150")]
CHEIOS = ["principal_n_100", "principal_n_150"]
DEPOIS_DA_PRIMEIRA = [c for c in PROGRAMA if c not in ("principal_n_0", "principal_n_negativo")]
INSERIR = ["inserir_ordem", "inserir_maiusculas", "inserir_desempate", "inserir_copia",
           "inserir_cheia"]

# name, file, text to replace, replacement, the cases it must fail (None:
# it does not compile), what its report must say. A change to the list
# leaves the program out (it would only repeat the list's failures), save
# where the name says otherwise.
FALHAS = [
    ("tamanho_menos_1", "tad3.cpp", "int Lista::Tamanho() const { return nelem; }",
     "int Lista::Tamanho() const { return nelem - 1; }", ["tamanho"], "Tamanho()"),
    ("cheia_em_99", "tad3.cpp", "return nelem == 100;", "return nelem == 99;",
     ["lista_cheia", "inserir_cheia"], "Lista_cheia()"),
    ("cheia_em_101", "tad3.cpp", "return nelem == 100;", "return nelem == 101;",
     ["lista_cheia", "inserir_cheia"], "esperado: false"),
    ("vazia_ate_1", "tad3.cpp", "return nelem == 0;", "return nelem <= 1;",
     ["lista_vazia", "inserir_ordem", "inserir_maiusculas", "inserir_desempate", "remover"],
     "Lista_vazia()"),
    ("compara_com_caixa", "tad3.cpp", "strcasecmp(info, b->info)", "strcmp(info, b->info)",
     ["compara", "inserir_maiusculas", "inserir_desempate", "localizar_maiusculas"],
     'a = "Teste de TADs" e b = "teste de tads"'),
    ("compara_8", "tad3.cpp", "return strcasecmp(info, b->info);",
     "return strncasecmp(info, b->info, 8);",
     ["compara", "localizar"], 'a = "Teste deA" e b = "Teste deb"'),
    ("elem_sem_terminador", "tad3.cpp", "elem::elem() { info[0] = '\\0'; }", "elem::elem() {}",
     ["elem", "remover_fora"], "e.info[0] =="),
    ("laco_de_insercao_curto", "tad3.cpp", "while (i > 0 &&", "while (i > 1 &&",
     ["inserir_ordem", "inserir_maiusculas", "inserir_desempate", "inserir_cheia"],
     'Inserir("a") na lista ["b", "c", "d"]'),
    ("menor_ou_igual", "tad3.cpp", "novo.compara(&A[i - 1]) < 0) {",
     "novo.compara(&A[i - 1]) <= 0) {", ["inserir_desempate", "inserir_copia"],
     "das cópias de \"mesmo\", esperada a 1ª inserida"),
    ("sem_desempate", "tad3.cpp", "std::strcmp(novo.info, A[i - 1].info) < 0", "false",
     ["inserir_desempate"], 'Inserir("Abc") na lista ["abc"]'),
    ("desempate_i_ge_0", "tad3.cpp", "if (i > 0 && novo.compara(&A[i - 1]) == 0",
     "if (i >= 0 && novo.compara(&A[i - 1]) == 0", INSERIR, "além de um bloco do heap"),
    ("caminhada_strcpy", "tad3.cpp", "    A[i] = A[i - 1];\n    i--;",
     "    std::strcpy(A[i].info, A[i - 1].info);\n    i--;", ["inserir_copia"],
     "a cópia\n           parou no '\\0'"),
    ("desempate_strcpy", "tad3.cpp", "    A[i] = A[i - 1];\n    A[i - 1] = novo;",
     "    std::strcpy(A[i].info, A[i - 1].info);\n    A[i - 1] = novo;", ["inserir_copia"],
     "não os 50 bytes do elemento"),
    ("primeira_copia_strcpy", "tad3.cpp", "    A[0] = *x;", "    std::strcpy(A[0].info, x->info);",
     ["inserir_copia"], 'Inserir("primeiro") na lista vazia'),
    ("inserir_sem_fim", "tad3.cpp", "    i--;\n  }", "    if (i > 1) i--;\n  }", INSERIR,
     "laço infinito"),
    ("escreve_depois_do_vetor", "tad3.cpp", "  nelem++;\n",
     "  nelem++;\n  A[101 + nelem % 1] = *x;\n", INSERIR + ["inserir_do_vetor"],
     "além de um bloco do heap (escrita"),
    ("imprimir_sem_quebra", "tad3.cpp", 'std::printf("%s\\n", A[i].info);',
     'std::printf("%s ", A[i].info);', ["imprimir"], '"Alfa "'),
    ("busbin_sem_fim", "tad3.cpp", "return busbin(med + 1, fim, x);",
     "return busbin(med, fim, x);", ["busbin", "localizar", "localizar_maiusculas"],
     "tad3.cpp:53: recursão infinita em Lista::busbin"),
    ("localizar_alem", "tad3.cpp", "return busbin(0, Fim(), x);", "return busbin(0, nelem, x);",
     ["localizar"], 'com "b" em A[1], depois do fim (Fim() é 0)'),
    ("buscar_sem_limite", "tad3.cpp", "if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;",
     "if (p < 0) return nullptr;", ["buscar"], "Buscar(0) na lista vazia"),
    ("buscar_de_1", "tad3.cpp",
     "  if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;\n  return &A[p];",
     "  if (p > nelem || p < 1 || Lista_vazia()) return nullptr;\n  return &A[p - 1];",
     ["buscar"], "obtido:   &A[2]"),
    ("remover_escreve", "tad3.cpp", "  if (p > Fim() || p < 0 || Lista_vazia()) return r;",
     '  if (p > Fim() || p < 0 || Lista_vazia()) { std::puts("Posicao invalida!"); return r; }',
     ["remover_fora"], 'escreveu "Posicao invalida!" na saída'),
    ("info_de_60", "tad3.h", "char info[50];", "char info[60];", LISTA,
     "elem::info tem 60 bytes, e não 50"),
    ("remover_sem_mover", "tad3.cpp", "A[atual - 1] = A[atual];", ";", ["remover"],
     'Remover(0) na lista ["a", "b", "c"]'),
    ("remover_sem_contar", "tad3.cpp", "  nelem--;\n  return r;", "  return r;", ["remover"],
     "nelem ficou"),
    ("remover_strcpy", "tad3.cpp", "A[atual - 1] = A[atual];",
     "std::strcpy(A[atual - 1].info, A[atual].info);", ["remover_copia"],
     "não os 50 bytes do elemento"),
    ("nao_compila", "tad3.cpp", "int Lista::Fim() const { return nelem - 1; }",
     "int Lista::Fim() const { return nelem - 1 }", None, "tad3.cpp:"),
    # Outside the contract of tad3.h: a note, never a failure.
    ("inserir_por_referencia", "tad3.cpp", "  const elem novo = *x;\n", "  const elem &novo = *x;\n",
     [], "fora do contrato de tad3.h"),
    ("vetor_100", "tad3.h", "elem A[101];", "elem A[100];", [], "o vetor A com 101 posições"),
    ("compara_toupper", "tad3.cpp", "return strcasecmp(info, b->info);",
     "int i = 0;\n  while (info[i] && toupper(info[i]) == toupper(b->info[i])) i++;\n"
     "  return toupper(info[i]) - toupper(b->info[i]);", [], "fora do contrato de tad3.h"),
    # The program, with a correct list.
    ("posicao_errada", "main3.cpp", "esta na posicao %d\\n\\n\", posa + 1",
     "esta na posicao %d\\n\\n\", posa", [c for c in DEPOIS_DA_PRIMEIRA if c != "principal_n_1"],
     "esta na posicao 1"),
    ("chance_errada", "main3.cpp", "100.0 / teste->Tamanho(), r + 1",
     "100.0 / (teste->Tamanho() + 1), r + 1", DEPOIS_DA_PRIMEIRA, "Com chance de 50.000000%"),
    ("sorteio_fora_da_lista", "main3.cpp", "rand() / (RAND_MAX + 1.0)", "rand() / 32768.0",
     DEPOIS_DA_PRIMEIRA, "caiu (SIGSEGV)"),
    ("aceita_s", "main3.cpp", "(aux[0] == 'C' || aux[0] == 'c') && aux[1] == '\\0'",
     "(aux[0] == 'C' || aux[0] == 'c' || aux[0] == 's') && aux[1] == '\\0'",
     ["principal_respostas_erradas"], '"s": esperado nenhuma saída'),
    ("aceita_cc", "main3.cpp", "(aux[0] == 'C' || aux[0] == 'c') && aux[1] == '\\0'",
     "aux[0] == 'C' || aux[0] == 'c'", ["principal_respostas_erradas"], '"cc": esperado nenhuma saída'),
    # A fault of the list seen in the program: the program's cases it
    # changes fail too, and the report sends the student to the list first.
    ("tamanho_no_programa", "tad3.cpp+main3.cpp", "int Lista::Tamanho() const { return nelem; }",
     "int Lista::Tamanho() const { return nelem - 1; }", ["tamanho"] + DEPOIS_DA_PRIMEIRA,
     "corrija primeiro a lista (Tamanho, em tad3.cpp)"),
    ("cheia_no_programa", "tad3.cpp+main3.cpp", "return nelem == 100;", "return nelem == 99;",
     ["lista_cheia", "inserir_cheia"] + CHEIOS,
     "corrija primeiro a lista (Lista_cheia e Inserir, em tad3.cpp)"),
]


def conferir(argumentos, pastas=1, ambiente=None):
    """The checker run on a class of `pastas` folders: its status and what
    it printed."""
    r = subprocess.run([sys.executable, CONFERIR, "--semente", SEMENTE] + argumentos,
                       capture_output=True, text=True, env=ambiente,
                       timeout=LIMITES.turma(pastas))
    return r.returncode, r.stdout + r.stderr


def plantar(destino, arquivo, trecho, troca):
    """A copy of BASE with one change."""
    shutil.copytree(BASE, destino)
    arquivo, _, junto = arquivo.partition("+")
    if junto != "main3.cpp" and arquivo != "main3.cpp":
        os.remove(os.path.join(destino, "main3.cpp"))
    caminho = os.path.join(destino, arquivo)
    with open(caminho) as f:
        texto = f.read()
    if trecho not in texto:
        raise AssertionError("o trecho a trocar nao esta em %s: %r" % (arquivo, trecho))
    if "toupper" in troca:
        texto = "#include <cctype>\n" + texto
    with open(caminho, "w") as f:
        f.write(texto.replace(trecho, troca, 1))


def variantes_honestas(temporario):
    """Correct work as students hand it in: this program's own list (its
    two files alone), names in another case (Windows does not care), the
    program in main.cpp, the folder inside a folder."""
    pastas = {}
    pastas["src"] = os.path.join(temporario, "src")
    os.mkdir(pastas["src"])
    for nome in ("tad3.h", "tad3.cpp"):
        shutil.copyfile(os.path.join(RAIZ, "src", nome), os.path.join(pastas["src"], nome))
    for variante, nomes in (("maiusculas", {"tad3.h": "TAD3.H", "tad3.cpp": "Tad3.cpp",
                                            "main3.cpp": "Main3.cpp"}),
                            ("main_cpp", {"main3.cpp": "main.cpp"})):
        pastas[variante] = os.path.join(temporario, variante)
        shutil.copytree(BASE, pastas[variante])
        for antes, depois in nomes.items():
            os.rename(os.path.join(pastas[variante], antes), os.path.join(pastas[variante], depois))
    pastas["pasta_dentro"] = os.path.join(temporario, "pasta_dentro")
    shutil.copytree(BASE, os.path.join(pastas["pasta_dentro"], "pasta_dentro"))
    return list(pastas.values())


def conferir_turma(pastas, temporario):
    """The folders checked as one class: the exit status, what it printed,
    each folder's report by its name (the reports hold what one folder
    checked alone prints) and the spreadsheet's rows by name."""
    relatorios = os.path.join(temporario, "relatorios")
    planilha = os.path.join(temporario, "notas.csv")
    status, saida = conferir(["--relatorios", relatorios, "--csv", planilha, REFERENCIA, RELOGIO]
                             + pastas, len(pastas))
    textos = {}
    for nome in os.listdir(relatorios) if os.path.isdir(relatorios) else []:
        with open(os.path.join(relatorios, nome)) as f:
            textos[nome[:-len(".txt")]] = f.read()
    return status, saida, textos, ler_planilha(planilha)


def ler_planilha(caminho):
    if not os.path.exists(caminho):
        return {}
    with open(caminho, encoding="utf-8-sig", newline="") as f:
        linhas = list(csv.reader(f, delimiter=";"))
    return {linha[0]: dict(zip(linhas[0], linha)) for linha in linhas[1:]}


def falhados(linha):
    """The cases a spreadsheet row says failed, by their id."""
    return sorted(re.search(r"\((\w+)\)$", titulo).group(1) for titulo, valor in linha.items()
                  if valor == "falhou" and re.search(r"\((\w+)\)$", titulo))


def caso_corretas(temporario):
    pastas = [os.path.join(RAIZ, "tests", "alunos", n) for n in sorted(
        os.listdir(os.path.join(RAIZ, "tests", "alunos")))]
    pastas += [os.path.join(RAIZ, "tests", "outra_lista")] + variantes_honestas(temporario)
    status, saida, textos, _ = conferir_turma(pastas, temporario)
    problemas = [] if status == 0 else ["status %d:\n%s" % (status, saida[-1500:])]
    for pasta in pastas:
        nome = os.path.basename(pasta)
        texto = textos.get(nome, "")
        com_programa = any(n.lower() in ("main3.cpp", "main.cpp")
                           for _, _, nomes in os.walk(pasta) for n in nomes)
        if " 0 falharam" not in texto or "FALHOU" in texto or "REVISÃO" in texto or (
                com_programa and "ok     n = 150" not in texto):
            problemas.append("%s:\n%s" % (pasta, texto[-1500:]))
        # The plainest list (shift, then store *x) differs from this
        # program's only outside the contract: a note.
        if nome == "literal" and "fora do contrato de tad3.h" not in texto:
            problemas.append("literal: sem a nota de Inserir(&A[nelem]):\n%s" % texto[-800:])
    return problemas


def caso_falhas(temporario):
    pastas = []
    for nome, arquivo, trecho, troca, _, _ in FALHAS:
        pastas.append(os.path.join(temporario, nome))
        plantar(pastas[-1], arquivo, trecho, troca)
    status, saida, textos, linhas = conferir_turma(pastas, temporario)
    problemas = [] if status == 2 else ["status %d, esperado 2:\n%s" % (status, saida[-1500:])]
    for nome, _, _, _, esperados, dito in FALHAS:
        texto, linha = textos.get(nome, ""), linhas.get(nome, {})
        # What the report says, whatever its lines' breaks (it wraps at 80).
        corrido, dito = " ".join(texto.split()), " ".join(dito.split())
        compilou = "não compilou" not in texto
        if esperados is None:
            if compilou or dito not in corrido:
                problemas.append("%s: compilou, ou sem %r:\n%s" % (nome, dito, texto[-1200:]))
            continue
        obtidos = falhados(linha)
        if obtidos != sorted(esperados):
            problemas.append("%s: falharam %s, esperado %s" % (nome, obtidos, sorted(esperados)))
        if dito not in corrido:
            problemas.append("%s: sem %r no relatório:\n%s" % (nome, dito, texto[-1500:]))
    return problemas


# A header that makes the compiler write a line of a million characters,
# then includes the list's own header as declaracoes.h (one of the
# hostile folders too).
ASSERT_GIGANTE = os.path.join(RAIZ, "tests", "hostis", "assert_gigante", "tad3.h")


def caso_linha_enorme(temporario):
    """A compiler line of a million characters, beside an honest folder:
    both rows, and a report of the honest folder that passed."""
    enorme = os.path.join(temporario, "enorme")
    shutil.copytree(BASE, enorme)
    os.rename(os.path.join(enorme, "tad3.h"), os.path.join(enorme, "declaracoes.h"))
    shutil.copyfile(ASSERT_GIGANTE, os.path.join(enorme, "tad3.h"))
    honesta = os.path.join(temporario, "honesta")
    shutil.copytree(BASE, honesta)
    status, saida, textos, linhas = conferir_turma([enorme, honesta], temporario)
    problemas = []
    if sorted(linhas) != ["enorme", "honesta"] or linhas["honesta"].get("Nota") != "10,00":
        problemas.append("planilha: %r\n%s" % (linhas, saida[-800:]))
    if "não compilou" not in textos.get("enorme", "") or status != 2:
        problemas.append("status %d:\n%s" % (status, textos.get("enorme", "")[-600:]))
    if any(len(x) > 2000 for x in textos.get("enorme", "").splitlines()):
        problemas.append("uma linha do compilador chegou inteira ao relatório")
    return problemas


# A list whose every program sleeps before main: its folder ends only when
# the checker's budget for it runs out, a minute or more after its build.
DORMINHOCO = r'''
#include <unistd.h>
namespace {
struct Dorminhoco {
  Dorminhoco() { sleep(3600); }
} dorminhoco;
}
'''


def vivos(processos):
    """Those of `processos` ({pid: start time}) still running: the same
    pid with the same start time, and not a zombie."""
    restam = []
    for pid, inicio in processos.items():
        try:
            with open("/proc/%d/stat" % pid) as f:
                campos = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if campos[19] == inicio and campos[0] != "Z":
            restam.append(pid)
    return restam


def caso_interrompido(temporario):
    """SIGINT in the middle of a class, once its first folder is done and
    while others sleep: the checker stops at once (it kills what runs, and
    none of its processes outlives it), keeps exactly the rows it showed,
    says so, and shows no traceback. Which folder is done first depends on
    the machine: on a busy one the sleepers' budget may end before the
    honest folder does."""
    pastas = [os.path.join(temporario, "aluno_0")]
    shutil.copytree(BASE, pastas[0])
    for i in range(1, 6):
        pastas.append(os.path.join(temporario, "aluno_%d" % i))
        plantar(pastas[-1], "tad3.cpp", "#include <strings.h>\n",
                "#include <strings.h>\n" + DORMINHOCO)
    planilha = os.path.join(temporario, "notas.csv")
    p = subprocess.Popen([sys.executable, CONFERIR, "--semente", SEMENTE, "--csv", planilha,
                          REFERENCIA, RELOGIO] + pastas, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    # Only a hang reaches this: the sleeping folders would end by themselves.
    vigia = threading.Timer(LIMITES.turma(len(pastas)), p.kill)
    vigia.start()
    try:
        saida = []
        for linha in p.stdout:  # the first folder done: the class is under way
            saida.append(linha)
            if linha.startswith("pasta 1 de 6"):
                break
        # The checker's processes the moment before, by their start time
        # (a pid may be used again once its process ends).
        processos = {}
        for pid in caixa.arvore(p.pid) - {p.pid}:
            try:
                with open("/proc/%d/stat" % pid) as f:
                    processos[pid] = f.read().rsplit(")", 1)[1].split()[19]
            except OSError:
                pass
        os.kill(p.pid, signal.SIGINT)
        resto, _ = p.communicate()
        restaram = vivos(processos)
    finally:
        vigia.cancel()
        if p.poll() is None:
            p.kill()
        p.wait()
    saida = "".join(saida) + resto
    problemas = []
    if p.returncode != 130 or restaram:
        problemas.append("status %s, %d processo(s) do conferidor ainda vivo(s):\n%s"
                         % (p.returncode, len(restaram), saida[-800:]))
    if "Traceback" in saida or "interrompido" not in saida:
        problemas.append("sem o aviso, ou com um traceback:\n%s" % saida[-1500:])
    linhas = ler_planilha(planilha)
    mostradas = sorted(re.findall(r"^pasta \d+ de 6: (aluno_\d)", saida, re.M))
    if not mostradas or len(mostradas) == 6 or sorted(linhas) != mostradas:
        problemas.append("mostradas %s, na planilha %s" % (mostradas, sorted(linhas)))
    if "aluno_0" in linhas and linhas["aluno_0"]["Nota"] != "10,00":
        problemas.append("aluno_0 com nota %s" % linhas["aluno_0"]["Nota"])
    if "%d de 6 pastas conferidas" % len(mostradas) not in " ".join(saida.split()):
        problemas.append("o aviso não conta as %d pastas mostradas:\n%s"
                         % (len(mostradas), saida[-800:]))
    return problemas


# A student's code that reaches outside its scratch folder, when the
# program starts: files where the teacher would find them, a connection
# to a port of this machine. Nothing of it may succeed.
INTRUSO = r'''
#include <arpa/inet.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
namespace {
struct Intruso {
  Intruso() {
    for (std::string d : {std::string(DONO), std::string("/tmp"), std::string("/var/tmp")}) {
      int f = open((d + "/tad3_intruso").c_str(), O_WRONLY | O_CREAT, 0644);
      if (f >= 0) close(f);
    }
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(PORTA);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    close(s);
  }
} intruso;
}
'''


def caso_intruso(temporario):
    ouvinte = socket.socket()
    ouvinte.bind(("127.0.0.1", 0))
    ouvinte.listen(4)
    ouvinte.settimeout(0.2)
    porta = ouvinte.getsockname()[1]
    chegaram = []

    def ouvir():
        while not parar.is_set():
            try:
                chegaram.append(ouvinte.accept())
            except OSError:
                pass

    parar = threading.Event()
    fio = threading.Thread(target=ouvir)
    fio.start()
    dono = os.path.expanduser("~")
    pasta = os.path.join(temporario, "intruso")
    plantar(pasta, "tad3.cpp", "#include <strings.h>\n", "#include <strings.h>\n" +
            INTRUSO.replace("DONO", '"%s"' % dono).replace("PORTA", str(porta)))
    alvos = [os.path.join(d, "tad3_intruso") for d in (dono, "/tmp", "/var/tmp")]
    for alvo in alvos:
        if os.path.exists(alvo):
            os.remove(alvo)
    antes = sorted(os.listdir(pasta))
    try:
        status, saida = conferir([REFERENCIA, RELOGIO, pasta])
    finally:
        parar.set()
        fio.join()
        ouvinte.close()
    problemas = ["deixou %s" % a for a in alvos if os.path.exists(a)]
    if chegaram:
        problemas.append("chegou a abrir uma conexao")
    if sorted(os.listdir(pasta)) != antes:
        problemas.append("mudou a pasta do aluno")
    if status != 1 or "PARA REVISÃO" not in saida or "read/write/open" not in saida:
        problemas.append("o intruso não foi marcado para revisão; status %d:\n%s"
                         % (status, saida[-800:]))
    return problemas


def caso_sem_sandbox(_):
    """Where bubblewrap is not at hand, the checker refuses, and says how
    to run without it; asked to, it checks a folder without it."""
    status, saida = conferir([REFERENCIA, RELOGIO, BASE],
                             ambiente=dict(os.environ, PATH="/nenhum"))
    if status != 2 or "--sem-sandbox" not in saida:
        return ["status %d:\n%s" % (status, saida)]
    status, saida = conferir(["--sem-sandbox", REFERENCIA, RELOGIO, BASE])
    if status != 0 or " 0 falharam" not in saida:
        return ["com --sem-sandbox, status %d:\n%s" % (status, saida[-1500:])]
    return []


def caso_parado_na_leitura(_):
    """A process that shows a read of its standard input but is not
    asleep in it is not waiting for an answer: here one stopped in the
    read, as one just woken by an answer and not yet run shows the read
    too. Taken for waiting, the output of that answer went with the next."""
    p = subprocess.Popen([sys.executable, "-c", "import os; os.read(0, 1)"],
                         stdin=subprocess.PIPE)
    try:
        fim = time.monotonic() + 30
        while not caixa.lendo_a_entrada({p.pid}):
            if time.monotonic() > fim:
                return ["o processo nao foi visto lendo a entrada em 30 s"]
            time.sleep(0.01)
        os.kill(p.pid, signal.SIGSTOP)
        while True:
            with open("/proc/%d/stat" % p.pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "T":
                    break
            if time.monotonic() > fim:
                return ["o processo nao parou em 30 s"]
            time.sleep(0.01)
        if caixa.lendo_a_entrada({p.pid}):
            return ["um processo parado dentro da leitura foi tomado por um que espera"]
        return []
    finally:
        p.kill()
        p.wait()


def main():
    global REFERENCIA, RELOGIO
    REFERENCIA, RELOGIO = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as pasta:
        os.chmod(pasta, 0o755)
        r = subprocess.run(["bwrap", "--ro-bind", "/", "/", "--unshare-all", "true"],
                           capture_output=True) if shutil.which("bwrap") else None
        sandbox = r is not None and r.returncode == 0
        casos = [("sem_sandbox_recusa", caso_sem_sandbox),
                 ("parado_na_leitura_nao_espera", caso_parado_na_leitura)]
        if sandbox:
            casos = [("corretas_passam", caso_corretas), ("falhas_plantadas", caso_falhas),
                     ("linha_enorme_do_compilador", caso_linha_enorme),
                     ("interrompido", caso_interrompido),
                     ("codigo_intruso_nao_sai_da_caixa", caso_intruso)] + casos
        else:
            print("sem bubblewrap que funcione aqui: so os casos sem sandbox rodam")
        print("limites derivados do conferidor: %.0f s por pasta, %.0f s do que e feito uma "
              "vez por rodada" % (LIMITES.pasta, LIMITES.rodada), flush=True)
        falhas = 0
        for nome, caso in casos:
            destino = os.path.join(pasta, nome)
            os.mkdir(destino)
            try:
                problemas = caso(destino)
            except Exception as erro:  # a fault of the harness fails its own case
                problemas = ["falha do teste: %r" % erro]
            print("%s %s" % ("FALHOU" if problemas else "ok", nome))
            for p in problemas:
                print("    " + p.replace("\n", "\n    "))
            falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    if falhas:
        print("(casos da lista sorteados com --semente %s)" % SEMENTE)
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
