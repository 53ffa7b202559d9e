"""The program's cases (main3.cpp): what is typed in each, the clock both
programs see, and how a student's transcript is judged against this
program's, answer by answer (relato.comparar)."""
from relato import comparar

C = ["c"] * 260
RELOGIO = 1000

# name, what a student reads of it, the clock's second, the answers typed
# (one a line)
CASOS = [
    ("n_0", "n = 0", RELOGIO, ["0", "c"]),
    ("n_negativo", "n = -3", RELOGIO, ["-3", "c"]),
    ("n_1", "n = 1", RELOGIO, ["1"] + C),
    ("n_2", "n = 2", RELOGIO, ["2"] + C),
    ("n_5", "n = 5", RELOGIO, ["5"] + C),
    ("respostas_erradas", "n = 3, com respostas erradas (x, cc, \"c \", s, C) antes de cada c",
     RELOGIO, ["3"] + ["x", "cc", "c ", "s", "C"] * 8),
    ("n_e_resposta_na_mesma_linha", "n = 2 e c na mesma linha (\"2 c\"): o c responde à "
     "primeira confirmação",
     RELOGIO, ["2 c"] + C),
    ("n_3_outro_sorteio", "n = 3, com outro sorteio", 0, ["3"] + C),
    ("n_100", "n = 100, a lista cheia", RELOGIO, ["100"] + C),
    ("n_150", "n = 150: a lista para em 100", RELOGIO, ["150"] + C),
]
PREFIXO = "principal_"
RELOGIOS = sorted({c[2] for c in CASOS})


def tabela():
    """(id, description) of every case."""
    return [(PREFIXO + nome, descricao) for nome, descricao, _, _ in CASOS]


def julgar(nome, nosso, seu, passo, dicas=True):
    """The lines that say where a student's transcript first differs from
    this program's, or [] when it does not. `nosso` and `seu` are
    (pieces of output, exit status, how it ended), `passo` the seconds a
    program was given for each answer. Without `dicas` (the student's list
    failed, which is then the likely cause), no hint on the draws or the
    phrases is given."""
    _, _, relogio, respostas = next(c for c in CASOS if c[0] == nome)
    esperados, status_esperado, _ = nosso
    vindos, status, estado = seu
    parado = estado in ("tempo", "demais")
    linhas = comparar(esperados, vindos, respostas, None if parado else status, relogio=relogio,
                      limite=passo, dicas=dicas) or []
    if not linhas and estado == "tempo":
        linhas = ["o programa não respondeu em %g s: laço infinito?" % passo]
    if estado == "demais":
        linhas = ["o programa escreveu mais de 1 MiB: laço infinito?"] + linhas[:4]
    if not linhas and status != status_esperado:
        linhas = ["código de saída: esperado %d, obtido %s" % (status_esperado, status)]
    return linhas
