#!/usr/bin/env python3
"""The checker (conferir/conferir.py) on lists and dialogues of our own.

Usage: conferencia.py REFERENCE CLOCK_SHIM

Correct lists written in several styles (tests/alunos/*, tests/outra_lista
and this program's own src/) must pass. Each planted fault is one change
to a copy of tests/alunos/classe: the checker must fail it with status 1
(2 when it does not compile) and say what the table expects (the
operation at fault, or the compiler's line). A student's code that
writes into the home folder, /tmp or /var/tmp, or opens a connection,
must leave nothing behind, reach nobody and be flagged for review.
Without a working sandbox (bubblewrap), the checker must refuse unless
told to run without it;
where bubblewrap cannot start here, that case and the one on telling a
program that waits for an answer from one that does not are all that run.
"""
import importlib.util
import os
import re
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

# name, file, text to replace, replacement, status, what the report must say
FALHAS = [
    ("compara_com_caixa", "tad3.cpp", "strcasecmp(info, b->info)", "strcmp(info, b->info)", 1,
     "compara"),
    ("sem_desempate", "tad3.cpp", "std::strcmp(novo.info, A[i - 1].info) < 0", "false", 1,
     "Inserir: o desempate"),
    ("laco_de_insercao_curto", "tad3.cpp", "while (i > 0 &&", "while (i > 1 &&", 1,
     "Inserir(\"A\")"),
    ("cheia_em_101", "tad3.cpp", "return nelem == 100;", "return nelem == 101;", 1,
     "Lista_cheia"),
    ("escreve_depois_do_vetor", "tad3.cpp", "  nelem++;\n", "  nelem++;\n  A[101 + nelem % 1] = *x;\n",
     1, "fora do objeto Lista"),
    ("imprimir_sem_quebra", "tad3.cpp", 'std::printf("%s\\n", A[i].info);',
     'std::printf("%s ", A[i].info);', 1, "Imprimir"),
    ("busbin_sem_fim", "tad3.cpp", "return busbin(med + 1, fim, x);",
     "return busbin(med, fim, x);", 1, "recursão infinita"),
    ("inserir_sem_fim", "tad3.cpp", "    i--;\n  }", "    if (i > 1) i--;\n  }", 1,
     "laço infinito"),
    ("buscar_sem_limite", "tad3.cpp", "if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;",
     "if (p < 0) return nullptr;", 1, "Buscar"),
    ("remover_sem_mover", "tad3.cpp", "A[atual - 1] = A[atual];", ";", 1, "Remover"),
    ("remover_sem_contar", "tad3.cpp", "  nelem--;\n  return r;", "  return r;", 1, "Remover"),
    ("nao_compila", "tad3.cpp", "int Lista::Fim() const { return nelem - 1; }",
     "int Lista::Fim() const { return nelem - 1 }", 2, "tad3.cpp:"),
    ("posicao_errada", "main3.cpp", "esta na posicao %d\\n\\n\", posa + 1",
     "esta na posicao %d\\n\\n\", posa", 1, "esta na posicao 1"),
    ("chance_errada", "main3.cpp", "100.0 / teste->Tamanho(), r + 1",
     "100.0 / (teste->Tamanho() + 1), r + 1", 1, "Com chance de 50.000000%"),
    ("sorteio_fora_da_lista", "main3.cpp", "rand() / (RAND_MAX + 1.0)", "rand() / 32768.0", 1,
     "caiu (SIGSEGV)"),
    # Faults that once passed: each shows in one of the list's cases.
    ("caminhada_strcpy", "tad3.cpp", "    A[i] = A[i - 1];\n    i--;",
     "    std::strcpy(A[i].info, A[i - 1].info);\n    i--;", 1, "não com strcpy"),
    ("desempate_strcpy", "tad3.cpp", "    A[i] = A[i - 1];\n    A[i - 1] = novo;",
     "    std::strcpy(A[i].info, A[i - 1].info);\n    A[i - 1] = novo;", 1, "não com strcpy"),
    ("remover_strcpy", "tad3.cpp", "A[atual - 1] = A[atual];",
     "std::strcpy(A[atual - 1].info, A[atual].info);", 1, 'Remover(0) na lista ["a", "b", "c"]'),
    ("primeira_copia_strcpy", "tad3.cpp", "    A[0] = *x;", "    std::strcpy(A[0].info, x->info);",
     1, 'Inserir("meio")'),
    ("compara_8", "tad3.cpp", "return strcasecmp(info, b->info);",
     "return strncasecmp(info, b->info, 8);", 1, '"Teste deA".compara("Teste deb")'),
    ("compara_12", "tad3.cpp", "return strcasecmp(info, b->info);",
     "return strncasecmp(info, b->info, 12);", 1, '"Teste de TADs".compara("Teste de TADt")'),
    ("desempate_i_ge_0", "tad3.cpp", "if (i > 0 && novo.compara(&A[i - 1]) == 0",
     "if (i >= 0 && novo.compara(&A[i - 1]) == 0", 1, "o desempate pede i > 0"),
    ("inserir_por_referencia", "tad3.cpp", "  const elem novo = *x;\n", "  const elem &novo = *x;\n",
     1, "Inserir(&A[1])"),
    ("vetor_100", "tad3.h", "elem A[101];", "elem A[100];", 1, "sizeof(A) / sizeof(elem)"),
    ("localizar_alem", "tad3.cpp", "return busbin(0, Fim(), x);", "return busbin(0, nelem, x);", 1,
     "depois do fim (Fim() é 2)"),
    ("vazia_ate_1", "tad3.cpp", "return nelem == 0;", "return nelem <= 1;", 1,
     "depende de Lista_vazia"),
    ("elem_sem_terminador", "tad3.cpp", "elem::elem() { info[0] = '\\0'; }", "elem::elem() {}", 1,
     "depende de elem()"),
    ("aceita_s", "main3.cpp", "(aux[0] == 'C' || aux[0] == 'c') && aux[1] == '\\0'",
     "(aux[0] == 'C' || aux[0] == 'c' || aux[0] == 's') && aux[1] == '\\0'", 1,
     '"s": esperado nada'),
    ("chance_em_float", "main3.cpp", "100.0 / teste->Tamanho(), r + 1",
     "100.0f / teste->Tamanho(), r + 1", 1, "Com chance de 33.333333%"),
    ("aceita_cc", "main3.cpp", "(aux[0] == 'C' || aux[0] == 'c') && aux[1] == '\\0'",
     "aux[0] == 'C' || aux[0] == 'c'", 1, '"cc": esperado nada'),
]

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


def conferir(argumentos, ambiente=None):
    r = subprocess.run([sys.executable, CONFERIR] + argumentos, capture_output=True, text=True,
                       env=ambiente, timeout=600)
    return r.returncode, r.stdout + r.stderr


def plantar(destino, arquivo, trecho, troca):
    """A copy of BASE with one change; a change to the list leaves the
    dialogue out, which would only repeat the list's failures."""
    shutil.copytree(BASE, destino)
    if arquivo != "main3.cpp":
        os.remove(os.path.join(destino, "main3.cpp"))
    caminho = os.path.join(destino, arquivo)
    with open(caminho) as f:
        texto = f.read()
    if trecho not in texto:
        raise AssertionError("o trecho a trocar nao esta em %s: %r" % (arquivo, trecho))
    with open(caminho, "w") as f:
        f.write(texto.replace(trecho, troca, 1))


def variantes_honestas(temporario):
    """Correct work as students hand it in: this program's own list (its
    two files alone), names in another case (Windows does not care), the
    dialogue in main.cpp, the folder inside a folder."""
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


def conferir_turma(referencia, relogio, pastas, temporario):
    """The folders checked as one class: the exit status, what it printed,
    and each folder's report by its name (the reports hold what one folder
    checked alone prints)."""
    relatorios = os.path.join(temporario, "relatorios")
    status, saida = conferir(["--relatorios", relatorios, referencia, relogio] + pastas)
    textos = {}
    for nome in os.listdir(relatorios) if os.path.isdir(relatorios) else []:
        with open(os.path.join(relatorios, nome)) as f:
            textos[nome[:-len(".txt")]] = f.read()
    return status, saida, textos


def caso_corretas(referencia, relogio, temporario):
    pastas = [os.path.join(RAIZ, "tests", "alunos", n) for n in sorted(
        os.listdir(os.path.join(RAIZ, "tests", "alunos")))]
    pastas += [os.path.join(RAIZ, "tests", "outra_lista")] + variantes_honestas(temporario)
    status, saida, textos = conferir_turma(referencia, relogio, pastas, temporario)
    problemas = [] if status == 0 else ["status %d:\n%s" % (status, saida[-1500:])]
    for pasta in pastas:
        texto = textos.get(os.path.basename(pasta), "")
        com_dialogo = any(n.lower() in ("main3.cpp", "main.cpp")
                          for _, _, nomes in os.walk(pasta) for n in nomes)
        if " 0 falharam" not in texto or "FALHOU" in texto or "REVISÃO" in texto or (
                com_dialogo and "ok     contagem 150" not in texto):
            problemas.append("%s:\n%s" % (pasta, texto[-1500:]))
    return problemas


def caso_falhas(referencia, relogio, temporario):
    pastas = []
    for nome, arquivo, trecho, troca, _, _ in FALHAS:
        pastas.append(os.path.join(temporario, nome))
        plantar(pastas[-1], arquivo, trecho, troca)
    status, saida, textos = conferir_turma(referencia, relogio, pastas, temporario)
    problemas = [] if status == 2 else ["status %d, esperado 2:\n%s" % (status, saida[-1500:])]
    for nome, _, _, _, status_esperado, dito in FALHAS:
        texto = textos.get(nome, "")
        compilou = "não compilou" not in texto
        if dito not in texto or compilou != (status_esperado == 1) or (
                compilou and "FALHOU" not in texto):
            problemas.append("%s: %s, sem %r:\n%s" % (
                nome, "compilou" if compilou else "não compilou", dito, texto[-1200:]))
    return problemas


def caso_professor(referencia, relogio, temporario):
    """Several folders at once: a line each, a table, a CSV file."""
    boa = os.path.join(RAIZ, "tests", "alunos", "struct_inline")
    ruim = os.path.join(temporario, "ruim")
    plantar(ruim, "tad3.cpp", "std::strcmp(novo.info, A[i - 1].info) < 0", "false")
    tabela = os.path.join(temporario, "notas.csv")
    status, saida = conferir(["--csv", tabela, referencia, relogio, boa, ruim])
    problemas = []
    if (status != 1 or not re.search(r"^pasta 1 de 2: (ruim|struct_inline) ", saida, re.M)
            or not re.search(r"^ruim .* inserir_desempate$", saida, re.M)):
        problemas.append("status %d:\n%s" % (status, saida[-1500:]))
    with open(tabela, "rb") as f:
        bruto = f.read()
    linhas = bruto.decode("utf-8-sig").splitlines()
    ruins = [x for x in linhas if x.startswith("ruim;")]
    if (not bruto.startswith(b"\xef\xbb\xbf") or len(linhas) != 3
            or "inserir_desempate" not in linhas[0] or len(ruins) != 1 or "falhou" not in ruins[0]):
        problemas.append("CSV: %r" % linhas)
    if any(len(linha) > 80 for linha in saida.splitlines()):
        problemas.append("linha com mais de 80 colunas")
    return problemas


def caso_intruso(referencia, relogio, temporario):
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
        status, saida = conferir([referencia, relogio, pasta])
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


def caso_sem_sandbox(referencia, relogio, _):
    """Where bubblewrap is not at hand, the checker refuses, and says how
    to run without it; asked to, it checks a folder without it."""
    status, saida = conferir([referencia, relogio, BASE], dict(os.environ, PATH="/nenhum"))
    if status != 2 or "--sem-sandbox" not in saida:
        return ["status %d:\n%s" % (status, saida)]
    status, saida = conferir(["--sem-sandbox", referencia, relogio, BASE])
    if status != 0 or " 0 falharam" not in saida:
        return ["com --sem-sandbox, status %d:\n%s" % (status, saida[-1500:])]
    return []


def caso_parado_na_leitura(*_):
    """A process that shows a read of its standard input but is not
    asleep in it is not waiting for an answer: here one stopped in the
    read, as one just woken by an answer and not yet run shows the read
    too. Taken for waiting, the output of that answer went with the next."""
    especificacao = importlib.util.spec_from_file_location("conferidor", CONFERIR)
    conferidor = importlib.util.module_from_spec(especificacao)
    especificacao.loader.exec_module(conferidor)
    p = subprocess.Popen([sys.executable, "-c", "import os; os.read(0, 1)"],
                         stdin=subprocess.PIPE)
    try:
        fim = time.monotonic() + 30
        while not conferidor.lendo_a_entrada({p.pid}):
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
        if conferidor.lendo_a_entrada({p.pid}):
            return ["um processo parado dentro da leitura foi tomado por um que espera"]
        return []
    finally:
        p.kill()
        p.wait()


def main():
    referencia, relogio = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as pasta:
        os.chmod(pasta, 0o755)
        r = subprocess.run(["bwrap", "--ro-bind", "/", "/", "--unshare-all", "true"],
                           capture_output=True) if shutil.which("bwrap") else None
        sandbox = r is not None and r.returncode == 0
        casos = [("sem_sandbox_recusa", caso_sem_sandbox),
                 ("parado_na_leitura_nao_espera", caso_parado_na_leitura)]
        if sandbox:
            casos = [("corretas_passam", caso_corretas), ("falhas_plantadas", caso_falhas),
                     ("varias_pastas_e_csv", caso_professor),
                     ("codigo_intruso_nao_sai_da_caixa", caso_intruso)] + casos
        else:
            print("sem bubblewrap que funcione aqui: so os casos sem sandbox rodam")
        falhas = 0
        for nome, caso in casos:
            destino = os.path.join(pasta, nome)
            os.mkdir(destino)
            try:
                problemas = caso(referencia, relogio, destino)
            except Exception as erro:  # a fault of the harness fails its own case
                problemas = ["falha do teste: %r" % erro]
            print("%s %s" % ("FALHOU" if problemas else "ok", nome))
            for p in problemas:
                print("    " + p.replace("\n", "\n    "))
            falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
