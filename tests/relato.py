#!/usr/bin/env python3
"""What the checker says of a case (conferir/juiz/relato.py): the first
difference shown where it is, within 80 columns; the student's accents as
written; crashes in the right words at the right frame; the draw rule a
dialogue's removals follow; the whole case side by side.

Usage: relato.py (standard library only; prints a line per case)."""
import importlib.machinery
import os
import sys
import types

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Loaded from its file: this test has the same name.
relato = types.ModuleType("relato")
relato.__file__ = os.path.join(RAIZ, "conferir", "juiz", "relato.py")
importlib.machinery.SourceFileLoader("relato", relato.__file__).exec_module(relato)

RELOGIO = 1000
RECUO = 9  # the checker indents a case's lines by this much


# ---- The C library's rand() and the phrases ------------------------------------

# The first values of rand() after srand(seed), printed by a C program
# linked with glibc: seeds 0 and 1 alike, the seed taken as a 32-bit int.
RAND_DO_C = [
    (0, [1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335]),
    (1, [1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335]),
    (2, [1505335290, 1738766719, 190686788, 260874575, 747983061, 906156498]),
    (1000, [766020790, 1182770779, 1333893513, 173226398, 1071903604, 1702255141]),
    (123456789, [1965102536, 1639725855, 706684578, 1926601937, 71238646, 1147998030]),
    (2147483648, [1336741213, 1210407648, 1447044896, 337392383, 82502902, 538660432]),
    (4294967295, [254925627, 1205188300, 366127624, 1401405153, 76053476, 1604170158]),
]


def caso_rand_como_o_c():
    problemas = []
    for semente, valores in RAND_DO_C:
        gerador = relato.rand_glibc(semente)
        obtidos = [next(gerador) for _ in valores]
        if obtidos != valores:
            problemas.append("srand(%d): %r, o C dá %r" % (semente, obtidos, valores))
    # Far along, where the model trims the words it keeps.
    gerador = relato.rand_glibc(1)
    for _ in range(999):
        next(gerador)
    if next(gerador) != 1143565421:  # the 1000th value after srand(1), from C
        problemas.append("o milésimo valor de srand(1) difere do C")
    return problemas


FRASES = [(2, b"rpMKm jj WCEs"), (3, b"RMWTu po ZEFs"), (4, b"pXalI vt fGGs"),
          (5, b"PckuQ 7y iIHs"), (6, b"nnuLY J8 lKIs"), (8, b"NLYmi VN rOKs"),
          (100, b"fbaM9 V8 5gss")]


def caso_frases():
    sequencia = relato.frases(100)
    problemas = ["a frase %d é %r, não %r" % (n, sequencia[n - 1], f)
                 for n, f in FRASES if sequencia[n - 1] != f]
    if len({f.lower() for f in sequencia}) != 100:
        problemas.append("as 100 frases não são distintas sem caixa")
    # Taken unsigned, the eighth phrase is the first to come out otherwise.
    sem_sinal = relato.frases(8, com_sinal=False)
    if sem_sinal[:7] != sequencia[:7] or sem_sinal[7] == sequencia[7]:
        problemas.append("a soma sem sinal devia mudar a oitava frase, e só ela: %r" % (sem_sinal,))
    return problemas


# ---- The first difference ----------------------------------------------------------

def _chance(valor):
    return (b"Com chance de 100.000000% o programa acertou que a posicao da string inicial "
            b"e' " + valor + b"\n")


# name, expected line, obtained line, column of the first difference
DIFERENCAS = [
    ("coluna_85", b"x" * 84 + b"abcdef" + b"y" * 30 + b"\n",
     b"x" * 84 + b"aXcdef" + b"y" * 30 + b"\n", 86),
    ("coluna_3_linha_longa", b"ab" + b"c" * 118 + b"\n", b"aB" + b"c" * 118 + b"\n", 2),
    ("linha_da_chance", _chance(b"1"), _chance(b"2"), 81),
    ("linha_curta", b"Depois da insercao numero 2,\n", b"Depois da insercao numero 3,\n", 27),
    ("brancos_no_fim", b"Teste de TADs\n", b"Teste de TADs  \n", 14),
    ("sem_quebra_longa", b"z" * 100 + b"\n", b"z" * 100, 101),
    ("acento_utf8", b"Digite o numero de elementos\n", "Digite o número de elementos\n".encode(),
     11),
    ("controle_antes", b"\aFim da execucao!" + b"." * 70 + b"\n",
     b"\aFim da execucao!" + b"." * 69 + b"!\n", 87),
]


def caso_diferenca_visivel():
    """Each line fits in 80 columns once indented; the caret stands under
    a character where the two lines shown differ; the column is said."""
    problemas = []
    for nome, esperada, obtida, coluna in DIFERENCAS:
        linhas = relato.comparar([b"antes\n" + esperada], [b"antes\n" + obtida], [], 0)
        if not linhas:
            problemas.append("%s: nenhuma diferença" % nome)
            continue
        largas = [x for x in linhas if relato.largura(x) + RECUO > 80]
        if largas:
            problemas.append("%s: linha larga demais: %r" % (nome, largas[0]))
        if "coluna %d," % coluna not in linhas[0]:
            problemas.append("%s: sem 'coluna %d': %r" % (nome, coluna, linhas[0]))
        e = next((x for x in linhas if x.startswith("  esperado: ")), "")
        o = next((x for x in linhas if x.startswith("  obtido:   ")), "")
        marca = next((x for x in linhas if x.strip() == "^"), None)
        if marca is None:
            problemas.append("%s: sem marca: %r" % (nome, linhas))
            continue
        k = marca.index("^")
        if e[k:k + 1] == o[k:k + 1]:
            problemas.append("%s: sob a marca, %r e %r são iguais:\n%s"
                             % (nome, e[k:k + 1], o[k:k + 1], "\n".join(linhas)))
        if any("veio" in x for x in linhas):
            problemas.append("%s: ainda diz 'veio'" % nome)
    return problemas


# name, bytes, what must show, what must not
ACENTOS = [
    ("utf8", "Número de inserção".encode("utf-8"), "Número de inserção", "Ã"),
    ("latin1", "Número de inserção".encode("latin-1"), "Número de inserção", "\ufffd"),
    ("windows_1252", b"\x93aspas\x94 \x85", "\u201caspas\u201d \u2026", "\\x93"),
    ("byte_sem_letra", b"a\x81b", "a\\x81b", "\x81"),
    ("controles", b"\x1b[2J\a\t", "\\e[2J\\a\\t", "\x1b"),
]


def caso_acentos():
    problemas = []
    for nome, dados, mostra, nunca in ACENTOS:
        texto = relato.visivel(dados + b"\n")
        if mostra not in texto or nunca in texto:
            problemas.append("%s: %r" % (nome, texto))
    # In a report, both the expected and the obtained line.
    linhas = relato.comparar([b"o numero 1\n"], ["o número 1\n".encode("latin-1")], [], 0)
    if not linhas or not any("número" in x for x in linhas) or any("Ã" in x for x in linhas):
        problemas.append("comparar com Latin-1: %r" % linhas)
    return problemas


def _pausa(trechos):
    return trechos[:-1] + [trechos[-1], relato.PAUSA, b"\n"]


FINAL = b'\nDigite "C" para continuar: '
# name, this program's pieces, the student's, answers, status, what the
# report must say (None: no difference), what it must never say
DIALOGOS = [
    ("espera_final_livre", _pausa([b"a", b"b" + FINAL]),
     [b"a", b"b" + FINAL, b"Press any key to continue . . . ", b"\n"], ["1", "c"], 0, None,
     None),
    ("fim_esperado_sem_espera", [b"a", b"\n\aFim da execucao!" + FINAL],
     [b"a", b"\n\aFim da execucao!" + FINAL, b"de novo?\n"], ["0", "c"], 1,
     "o fim do programa", None),
    ("linha_vazia_esperada_no_fim", [b"a\n\n", b"x"], [b"a\n\nz\n", b"x"], ["1"], 0, "nada",
     None),
    ("resposta_ignorada", [b"a" + FINAL, b"\nDepois\n", b"fim\n"], [b"a" + FINAL, b"", b"\nDepois\n"],
     ["2", "C", "c"], 0, "ignorou", "status None"),
    ("travou", [b"a" + FINAL, b"\nDepois\n"], [b"a" + FINAL], ["2", "c"], None,
     "não terminou em 3 s", "status None"),
    ("caiu_no_meio", [b"a\nb\nc\n"], [b"a\nb\nx"], [], -11, "caiu (SIGSEGV): acesso inválido", "veio"),
]


def caso_dialogos():
    problemas = []
    for nome, esperados, vindos, respostas, status, diz, nunca in DIALOGOS:
        try:
            linhas = relato.comparar(esperados, vindos, respostas, status)
        except Exception as erro:
            problemas.append("%s: %r" % (nome, erro))
            continue
        texto = "\n".join(linhas or [])
        if diz is None and linhas is not None:
            problemas.append("%s: devia passar:\n%s" % (nome, texto))
        if diz is not None and diz not in texto:
            problemas.append("%s: sem %r:\n%s" % (nome, diz, texto))
        if nunca and nunca in texto:
            problemas.append("%s: diz %r:\n%s" % (nome, nunca, texto))
    return problemas


# ---- Crashes ------------------------------------------------------------------

def _pilha(*quadros):
    return "\n".join("    #%d 0x55d0c2a1%04x in %s %s" % (i, i, f, lugar)
                     for i, (f, lugar) in enumerate(quadros))


PILHA_INFINITA = (
    "AddressSanitizer:DEADLYSIGNAL\n"
    "=================================================================\n"
    "==17638==ERROR: AddressSanitizer: stack-overflow on address 0x7ffc0564aff8 (pc "
    "0x7f47080a8391 bp 0x7ffc0564b870 sp 0x7ffc0564b000 T0)\n" +
    _pilha(("__interceptor_strcmp", "../../../../src/libsanitizer/sanitizer_common/"
            "sanitizer_common_interceptors.inc:466"),
           ("elem::compara(elem*)", "/tmp/trabalho/tad3.cpp:6"),
           ("Lista::busbin(int, int, elem*)", "/tmp/trabalho/tad3.cpp:10"),
           *[("Lista::busbin(int, int, elem*)", "/tmp/trabalho/tad3.cpp:11")] * 6) +
    "\n\nSUMMARY: AddressSanitizer: stack-overflow ../../../../src/libsanitizer/"
    "sanitizer_common/sanitizer_common_interceptors.inc:466 in __interceptor_strcmp\n"
    "==17638==ABORTING\n")

# Two functions that call each other: the outer one is named.
PILHA_MUTUA = (
    "==9==ERROR: AddressSanitizer: stack-overflow on address 0x7ffc0564aff8\n" +
    _pilha(("elem::compara(elem*)", "/tmp/trabalho/tad3.cpp:6"),
           *[("Lista::desce(int)", "/tmp/trabalho/tad3.cpp:40"),
             ("Lista::sobe(int)", "/tmp/trabalho/tad3.cpp:50")] * 4) + "\n")

MEMORIA = ("==17642==AddressSanitizer: hard rss limit exhausted (512Mb vs 529Mb)\n"
           "==17642==Process memory map follows:\n"
           "\t0x00007fff7000-0x00008fff7000\t\n"
           "\t0x5631fbdd6000-0x5631fbddd000\t/tmp/trabalho/motor\n"
           "==17642==End of process memory map.\n")

HEAP = (
    "=================================================================\n"
    "==17647==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x60e0000000d6 at pc "
    "0x5640baed0794 bp 0x7ffe23a0e380 sp 0x7ffe23a0e378\n"
    "WRITE of size 50 at 0x60e0000000d6 thread T0\n" +
    _pilha(("__asan_memcpy", "../../../../src/libsanitizer/asan/asan_interceptors_memintrinsics"
            ".cpp:22"),
           ("Lista::Inserir(elem*)", "/tmp/trabalho/tad3.cpp:31:12"),
           ("Motor::aplicar(std::string const&)", "/tmp/conferidor/motor.cpp:268:5"),
           ("main", "/tmp/conferidor/motor.cpp:340:3")) +
    "\n\n0x60e0000000d6 is located 0 bytes to the right of 5054-byte region\n"
    "allocated by thread T0 here:\n" +
    _pilha(("operator new(unsigned long)", "../../../../src/libsanitizer/asan/"
            "asan_new_delete.cpp:95"),
           ("Motor::nova()", "/tmp/conferidor/motor.cpp:118:20")) +
    "\n\nSUMMARY: AddressSanitizer: heap-buffer-overflow /tmp/trabalho/tad3.cpp:31 in "
    "Lista::Inserir(elem*)\n")

NULO = ("==5==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000 (pc 0x55 bp 0x7f "
        "sp 0x7f T0)\n==5==The signal is caused by a READ memory access.\n"
        "==5==Hint: address points to the zero page.\n" +
        _pilha(("elem::compara(elem*)", "/tmp/trabalho/tad3.cpp:6:20"),
               ("Lista::Localizar(elem*)", "/tmp/trabalho/tad3.cpp:60:10")) + "\n")

# A null pointer from Buscar read by the driver: no frame is the student's,
# so no file is named (the driver's own is no place to look).
NULO_NO_MOTOR = ("==6==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000 (pc 0x55 "
                 "bp 0x7f sp 0x7f T0)\n==6==Hint: address points to the zero page.\n" +
                 _pilha(("Motor::aplicar(std::string const&)", "/tmp/conferidor/motor.cpp:251:9"),
                        ("main", "/tmp/conferidor/motor.cpp:340:3")) + "\n")

UBSAN = "tad3.cpp:22:50: runtime error: index 101 out of bounds for type 'elem [101]'\n"

ASSERT = "motor: tad3.cpp:13: int Lista::Fim() const: Assertion `nelem >= 0' failed.\n"

# name, status, stderr, stdout, words that must be said, words that must not
QUEDAS = [
    ("recursao_no_busbin", 1, PILHA_INFINITA, "",
     ["recursão infinita", "Lista::busbin(int, int, elem*)", "tad3.cpp:11"], ["compara"]),
    ("recursao_mutua", 1, PILHA_MUTUA, "", ["recursão infinita", "Lista::sobe(int)"],
     ["compara", "desce"]),
    ("limite_de_memoria", 1, MEMORIA, "", ["memória demais"], ["acess", "fora"]),
    ("sem_memoria_bad_alloc", -6,
     "terminate called after throwing an instance of 'std::bad_alloc'\n  what():  "
     "std::bad_alloc\n", "", ["memória demais"], ["SIGABRT"]),
    ("alem_do_bloco", 1, HEAP,
     "", ["além de um bloco do heap", "escrita de 50 bytes", "Lista::Inserir(elem*)",
          "tad3.cpp:31"], ["motor", "Motor", "memcpy"]),
    ("ponteiro_nulo", 1, NULO, "", ["ponteiro nulo", "elem::compara(elem*)"], []),
    ("nulo_no_motor", 1, NULO_NO_MOTOR, "", ["ponteiro nulo"], ["motor", "Motor"]),
    ("info_de_outro_tamanho", 2, "motor: elem::info tem 60 bytes, e não 50\n", "",
     ["elem::info tem 60 bytes, e não 50"], ["código de saída"]),
    ("indefinido", 1, UBSAN, "", ["índice 101 fora do vetor", "tad3.cpp:22"], []),
    ("assert_com_o_que_escreveu", 134, ASSERT,
     "Fim: lista nova\n  esperado: -1\n", ["nelem >= 0", "int Lista::Fim() const", "tad3.cpp:13",
                                          "Fim: lista nova", "esperado: -1"], ["SIGABRT"]),
    ("travado", None, "", "", ["não terminou em 15 s", "laço infinito"], ["status", "None"]),
    ("tempo_de_cpu", -24, "", "", ["limite de tempo de CPU"], []),
    ("sinal", 139, "", "", ["SIGSEGV", "acesso inválido"], []),
    ("codigo_de_saida", 3, "", "", ["código de saída 3"], ["status"]),
]


def caso_quedas():
    problemas = []
    for nome, status, erro, saida, diz, nunca in QUEDAS:
        texto = "\n".join(relato.explicar_queda(status, erro, saida, limite=15))
        for palavra in diz:
            if palavra not in texto:
                problemas.append("%s: sem %r: %r" % (nome, palavra, texto))
        for palavra in nunca:
            if palavra in texto:
                problemas.append("%s: diz %r: %r" % (nome, palavra, texto))
    return problemas


def caso_contagem():
    tabela = [((11, 1), "11 passaram, 1 falhou"), ((1, 2), "1 passou, 2 falharam"),
              ((0, 0), "0 passaram, 0 falharam")]
    return ["%r: %r" % (a, relato.contagem(*a)) for a, dito in tabela
            if relato.contagem(*a) != dito]


# ---- The draw rule -------------------------------------------------------------

def _sempre(v):
    while True:
        yield v


# name, how rand() is seeded (values), how a value becomes a position, the
# count, what the sentence must name (None: it agrees with this program)
REGRAS = [
    ("este_programa", lambda: relato.rand_glibc(RELOGIO),
     lambda v, t: int(v / 2147483648.0 * t), 100, None),
    ("resto", lambda: relato.rand_glibc(RELOGIO), lambda v, t: v % t, 100, "rand() % Tamanho()"),
    ("sem_srand", lambda: relato.rand_glibc(1), lambda v, t: int(v / 2147483648.0 * t), 100,
     "sem srand"),
    ("srand_a_cada_sorteio", lambda: _sempre(next(relato.rand_glibc(RELOGIO))),
     lambda v, t: int(v / 2147483648.0 * t), 100, "a cada sorteio"),
    ("outra_semente", lambda: relato.rand_glibc(37), lambda v, t: int(v / 2147483648.0 * t), 100,
     "srand(37)"),
    ("resto_sem_srand", lambda: relato.rand_glibc(1), lambda v, t: v % t, 150,
     "rand() % Tamanho(), sem srand"),
    ("divide_por_32768", lambda: relato.rand_glibc(RELOGIO), lambda v, t: int(v / 32768.0 * t),
     100, "32768.0"),
    ("divisao_inteira", lambda: relato.rand_glibc(RELOGIO), lambda v, t: v // 2147483647 * t,
     100, "em aritmética inteira"),
    # Two draws that a dozen rules could have matched by chance: nothing is said.
    ("resto_lista_curta", lambda: relato.rand_glibc(RELOGIO), lambda v, t: v % t, 5, None),
]


def remocoes(valores, escala, n):
    """The removal phase of a dialogue that draws by `escala` from
    `valores`, as its transcript shows it (a draw outside the list ends
    it, as a crash would)."""
    lista = sorted(relato.frases(min(n, 100)), key=lambda f: f.lower())
    texto = b"\nREMOCAO INICIALIZADA:\n"
    while True:
        t = len(lista)
        r = escala(next(valores), t)
        if not 0 <= r < t:
            return texto
        if lista[r] == b"Teste de TADs":
            return texto + (b"\nCom chance de %.6f%% o programa acertou que a posicao da string "
                            b"inicial e' %d\ndentre os %d elementos existentes!\n"
                            % (100.0 / t, r + 1, t))
        texto += b"\nFoi removida a string " + lista.pop(r) + b"\n\nLISTA DE FRASES:\n"
        texto += b"".join(f + b"\n" for f in lista) + b'\nDigite "C" para continuar: '


def caso_regra_do_sorteio():
    problemas = []
    deste = remocoes(relato.rand_glibc(RELOGIO), lambda v, t: int(v / 2147483648.0 * t), 100)
    for nome, valores, escala, n, diz in REGRAS:
        texto = remocoes(valores(), escala, n)
        frase = relato.regra_do_sorteio([texto], n, RELOGIO)
        if diz is None:
            if frase is not None:
                problemas.append("%s: %r" % (nome, frase))
            continue
        if frase is None or diz not in frase or "(RAND_MAX + 1.0)" not in frase:
            problemas.append("%s: %r" % (nome, frase))
        # The same, found by comparar, each line within the room it has.
        if n == 100:
            linhas = relato.comparar([deste], [texto], [str(n)], 0, relogio=str(RELOGIO))
            junto = " ".join(" ".join(linhas or []).split())
            if diz.split(",")[0] not in junto or any(len(x) + RECUO > 80 for x in linhas):
                problemas.append("%s: comparar disse %r" % (nome, linhas))
    if relato.comparar([deste], [deste.replace(b"Foi", b"Foy")], ["100"], 0,
                       relogio=str(RELOGIO)) is None:
        problemas.append("a palavra trocada passou")
    return problemas


# name, expected phrase, obtained line, words of the hint
FRASES_ERRADAS = [
    ("sem_sinal", relato.frases(8)[7], relato.frases(8, com_sinal=False)[7], "unsigned char"),
    ("outra_da_sequencia", relato.frases(8)[7], relato.frases(8)[5], "ordenada"),
    ("gerador_errado", relato.frases(8)[7], b"NLYmi VN rOKt", 'vem de "zyOUa PI oMJs"'),
]


def caso_dica_da_frase():
    problemas = []
    for nome, esperada, obtida, diz in FRASES_ERRADAS:
        linhas = relato.comparar([b"LISTA DE FRASES:\n" + esperada + b"\n"],
                                 [b"LISTA DE FRASES:\n" + obtida + b"\n"], [], 0)
        junto = " ".join(" ".join(linhas or []).split())
        if diz not in junto or any(len(x) + RECUO > 80 for x in linhas):
            problemas.append("%s: %r" % (nome, linhas))
    # No hint where the student's line is not a phrase at all: a blank
    # after it (Imprimir's fault), or another line.
    for esperada, obtida in ((b"LISTA DE FRASES:\n", b"LISTA DAS FRASES:\n"),
                             (relato.frases(8)[7], relato.frases(8)[7] + b" "),
                             (relato.frases(8)[7], b"INSERCAO FINALIZADA:")):
        if relato.dica_da_frase(esperada, obtida) is not None:
            problemas.append("dica numa linha que não é frase: %r" % obtida)
    return problemas


# ---- Side by side --------------------------------------------------------------

def caso_lado_a_lado():
    esperados = [b"Digite: ", b"\n" + _chance(b"1") + b"igual\n" + "largo 漢字漢字 ".encode() * 8
                 + b"\n" + b"igual\n" * 10, b"fim\n"]
    vindos = [b"Digite: ", b"\n" + _chance(b"2") + b"igual\n" + "largo 漢字漢字 ".encode() * 8
              + b"\n" + b"igual\n" * 10]
    problemas = []
    for contexto in (None, 1):
        linhas = relato.lado_a_lado(esperados, vindos, ["1", "c"], contexto=contexto)
        largas = [x for x in linhas if relato.largura(x) > 80]
        if largas:
            problemas.append("contexto %r: larga demais: %r" % (contexto, largas[0]))
        if "este programa" not in linhas[0] or "o seu" not in linhas[0]:
            problemas.append("sem os títulos: %r" % linhas[0])
        marcadas = [x for x in linhas if x.startswith("≠")]
        if not any("Com chance" in x for x in marcadas) or any("igual" in x for x in marcadas):
            problemas.append("contexto %r: marcas erradas: %r" % (contexto, marcadas))
        if not any('resposta 1: "1"' in x for x in linhas):
            problemas.append("sem a resposta dada")
        if not any("já terminou" in x for x in linhas):
            problemas.append("sem o fim do programa do aluno")
    resumidas = relato.lado_a_lado(esperados, vindos, ["1", "c"], contexto=1)
    if not any("linhas iguais" in x for x in resumidas):
        problemas.append("contexto 1 não resumiu as linhas iguais")
    return problemas


def caso_cortar():
    tabela = [("a" * 80, "a" * 80), ("a" * 81, "a" * 79 + "…"), ("漢" * 41, "漢" * 39 + "…")]
    return ["%r: %r" % (t, relato.cortar(t, 80)) for t, dito in tabela
            if relato.cortar(t, 80) != dito]


CASOS = [caso_rand_como_o_c, caso_frases, caso_diferenca_visivel, caso_acentos, caso_dialogos,
         caso_quedas, caso_contagem, caso_regra_do_sorteio, caso_dica_da_frase, caso_lado_a_lado,
         caso_cortar]


def main():
    sys.stdout.reconfigure(errors="backslashreplace")  # a console that lacks "≠" or "…"
    falhas = 0
    for caso in CASOS:
        try:
            problemas = caso()
        except Exception as erro:  # a crash of the report fails its case
            problemas = ["exceção: %r" % erro]
        print("%s %s" % ("FALHOU" if problemas else "ok", caso.__name__[5:]))
        for p in problemas:
            print("    " + p.replace("\n", "\n    "))
        falhas += bool(problemas)
    print("%d passed, %d failed" % (len(CASOS) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
