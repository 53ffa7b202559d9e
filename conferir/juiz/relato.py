"""What the checker says of one case: a transcript's first difference, a
crash, a signal, the rule a dialogue draws by, in Portuguese for the
student, within 80 columns."""
import difflib
import functools
import math
import os
import re
import signal
import unicodedata

PAUSA = b"Pressione qualquer tecla para continuar. . . "
LARGURA = 71  # what comparar's lines may take: the checker indents them by 9
RAND_MAX = 2147483647
FRASE_INICIAL = b"Teste de TADs"
REMOCAO = b"REMOCAO INICIALIZADA"


# ---- Text as the student wrote it ---------------------------------------

def _escape(c):
    """How one character is shown: itself, or an escape when it is a
    control character, an invisible format character (the marks and
    overrides that reorder text, zero-width characters, the BOM) or a
    line or paragraph separator."""
    o = ord(c)
    if 32 <= o < 127:
        return c
    if 0xDC80 <= o <= 0xDCFF:  # a byte of a name that is not UTF-8, as os gives it
        return "\\x%02X" % (o - 0xDC00)
    if 0xD800 <= o <= 0xDFFF:
        return "\\u%04X" % o
    if o < 32 or o == 127 or 0x80 <= o < 0xA0 or unicodedata.category(c) in ("Cf", "Zl", "Zp"):
        if o < 256:
            return {"\a": "\\a", "\t": "\\t", "\r": "\\r", "\n": "\\n",
                    "\x1b": "\\e"}.get(c, "\\x%02X" % o)
        return "\\u%04X" % o if o < 0x10000 else "\\U%08X" % o
    return c


def sem_controles(texto):
    """`texto` with every control character, invisible format character
    and line or paragraph separator shown as an escape, so that nothing
    a student's code or a folder's name holds can move the cursor,
    repaint the screen, write the clipboard of the teacher's terminal,
    reorder what is shown or break a line of the spreadsheet."""
    return "".join(_escape(c) for c in texto)


def largura(texto):
    """The columns `texto` takes on a terminal: wide (East Asian)
    characters take two, combining marks none."""
    total = 0
    for c in texto:
        if unicodedata.combining(c):
            continue
        total += 2 if unicodedata.east_asian_width(c) in ("W", "F") else 1
    return total


def cortar(texto, colunas):
    """`texto` cut to `colunas` columns, "…" where it was cut."""
    if largura(texto) <= colunas:
        return texto
    saida, usadas = [], 0
    for c in texto:
        w = largura(c)
        if usadas + w > colunas - 1:
            break
        saida.append(c)
        usadas += w
    return "".join(saida) + "…"


def quebrar(texto, colunas=80, recuo=None):
    """`texto` in lines of at most `colunas` columns, broken at blanks, a
    word longer than a line cut by columns; the lines after the first
    begin with `recuo` (by default, two more blanks than the first)."""
    if largura(texto) <= colunas:
        return [texto]
    inicio = len(texto) - len(texto.lstrip(" "))
    if recuo is None:
        recuo = " " * min(inicio + 2, colunas // 2)
    saida, atual = [], texto[:inicio]
    for palavra in texto[inicio:].split(" "):
        junto = atual + " " + palavra if atual.strip() else atual + palavra
        if largura(junto) <= colunas:
            atual = junto
            continue
        if atual.strip():
            saida.append(atual)
            atual = recuo
        atual += palavra
        while largura(atual) > colunas:
            # At least one character past the indent, however wide.
            corte = cortar(atual, colunas + 1)[:-1] or atual[:len(recuo) + 1]
            saida.append(corte)
            atual = recuo + atual[len(corte):]
    saida.append(atual)
    return saida


def dizer(texto=""):
    """One line for the terminal: control characters made visible; longer
    than 80 columns, it goes on in the lines below, never cut."""
    for linha in quebrar(sem_controles(texto)):
        print(linha, flush=True)


def decodificar(dados):
    """A student's bytes as text: UTF-8 when they are valid UTF-8, else
    Windows-1252 (an editor on Windows), a byte that it leaves undefined
    taken as Latin-1 (and then shown as an escape)."""
    if isinstance(dados, str):
        return dados
    try:
        return dados.decode("utf-8")
    except UnicodeDecodeError:
        pass
    saida = []
    for b in dados:
        try:
            saida.append(bytes([b]).decode("cp1252"))
        except UnicodeDecodeError:
            saida.append(chr(b))
    return "".join(saida)


def _simbolos(linha):
    """A line (bytes or text) as the list of what shows for each of its
    characters, and whether it ended in a line break. Blanks at its end
    show as "␣", control characters as escapes."""
    texto = decodificar(linha)
    quebra = texto.endswith("\n")
    texto = texto[:-1] if quebra else texto
    corpo = texto.rstrip(" ")
    simbolos = [_escape(c) for c in corpo] + ["\u2423"] * (len(texto) - len(corpo))
    return simbolos, quebra


def _fim(quebra):
    return "\u21b5" if quebra else " (sem quebra de linha)"


def visivel(linha):
    """A line with its blanks and control characters shown, its bytes
    decoded as the student wrote them."""
    simbolos, quebra = _simbolos(linha)
    return '"%s"%s' % ("".join(simbolos), _fim(quebra))


def resposta(texto):
    """An answer as typed, its trailing blanks shown."""
    corpo = texto.rstrip(" ")
    return '"%s"' % sem_controles(corpo + "\u2423" * (len(texto) - len(corpo)))


def janela(esperada, obtida, colunas):
    """Two lines that differ, shown around their first difference so that
    each fits in `colunas` (the quotes and the line-end mark included):
    (expected shown, obtained shown, column of the first difference in
    what is shown, counted from the opening quote, and the difference's
    column in the line, from 1). A line cut shows "…" where it was cut."""
    se, qe = _simbolos(esperada)
    so, qo = _simbolos(obtida)
    # Blanks shown as "␣" at one line's end are spaces in the other: the
    # difference is the first character that is not the same character.
    te, to = decodificar(esperada), decodificar(obtida)
    d = 0
    while d < min(len(te), len(to)) and te[d] == to[d]:
        d += 1
    d = min(d, len(se), len(so))
    w = lambda s: sum(largura(x) for x in s)
    espaco = colunas - 2 - max(largura(_fim(qe)), largura(_fim(qo)))
    if w(se) <= espaco and w(so) <= espaco:
        return ('"%s"%s' % ("".join(se), _fim(qe)), '"%s"%s' % ("".join(so), _fim(qo)),
                1 + w(se[:d]), d + 1)
    # What follows the difference gets up to two thirds of the room, and
    # what comes before it the rest: as much of the line as fits.
    depois = min(max(w(se[d:]), w(so[d:])) + 1, espaco - espaco // 3)
    inicio = 0
    if w(se[:d]) + min(depois, 12) > espaco:
        inicio = d
        while inicio > 0 and 1 + w(se[inicio - 1:d]) + depois <= espaco:
            inicio -= 1

    def mostrar(s, quebra):
        antes = "…" if inicio else ""
        usadas = largura(antes)
        fim = inicio
        while fim < len(s) and usadas + largura(s[fim]) + (1 if fim + 1 < len(s) else 0) <= espaco:
            usadas += largura(s[fim])
            fim += 1
        if fim < len(s):
            return '"%s%s…"' % (antes, "".join(s[inicio:fim]))
        return '"%s%s"%s' % (antes, "".join(s[inicio:fim]), _fim(quebra))

    marca = 1 + (1 if inicio else 0) + w(se[inicio:d])
    if d == len(se) == len(so):  # only the line break differs: the mark under it
        marca += 1
    return mostrar(se, qe), mostrar(so, qo), marca, d + 1


# ---- Crashes ------------------------------------------------------------

QUADRO = re.compile(r"^\s*#(\d+) 0x[0-9a-fA-F]+ in (.+) (\S+)$")
# The checker's own sources (the driver, the clock) are copied into a
# folder of this name, the student's into another.
DO_CONFERIDOR = "/conferidor/"


def _do_aluno(arquivo):
    """Whether a source file named in a stack trace is the student's:
    not the checker's, the compiler's, the C library's or a sanitizer's."""
    nome = os.path.basename(arquivo.split(":")[0])
    return (nome.endswith((".cpp", ".h", ".hpp", ".cc", ".c"))
            and DO_CONFERIDOR not in arquivo
            and not arquivo.startswith(("/usr/", "../", "./"))
            and not any(p in arquivo for p in ("/libsanitizer/", "/sysdeps/", "/csu/")))


def quadros(erro):
    """The frames of the first stack trace in a sanitizer's report:
    (number, function, file:line or None)."""
    saida = []
    for linha in erro.splitlines():
        m = QUADRO.match(linha)
        if not m:
            if saida:
                break
            continue
        lugar = m.group(3)
        arquivo = re.match(r"(.+?):(\d+)(?::\d+)?$", lugar)
        onde = "%s:%s" % (os.path.basename(arquivo.group(1)), arquivo.group(2)) \
            if arquivo and not lugar.startswith("(") else None
        saida.append((int(m.group(1)), m.group(2), onde if onde and _do_aluno(lugar) else None))
    return saida


def _linha_com(texto, pedaco):
    """The first line of `texto` that holds `pedaco`, or ""."""
    return next((x for x in texto.splitlines() if pedaco in x), "")


def _lugar(q):
    """Where a frame is, first, as the compiler names places: "tad3.cpp:12: "."""
    return "%s: " % q[2] if q else ""


def _funcao(q):
    return " em %s" % q[1] if q else ""


def _recursao(lista):
    """The student's recursive function: of the student's frames whose
    function repeats, the outermost, with the line it calls itself from
    most often."""
    do_aluno = [q for q in lista if q[2]]
    vezes = {}
    for q in do_aluno:
        vezes.setdefault(q[1], []).append(q)
    repetidas = [q for q in do_aluno if len(vezes[q[1]]) > 1]
    if not repetidas:
        return do_aluno[-1] if do_aluno else None
    externo = max(repetidas, key=lambda q: q[0])
    linhas = [q[2] for q in vezes[externo[1]]]
    return (externo[0], externo[1], max(set(linhas), key=linhas.count))


TIPOS = {
    "heap-buffer-overflow": "leu ou escreveu além de um bloco do heap",
    "stack-buffer-overflow": "leu ou escreveu além de um vetor local",
    "global-buffer-overflow": "leu ou escreveu além de um vetor global",
    "heap-use-after-free": "usou memória já liberada",
    "stack-use-after-return": "usou uma variável local de uma função que já retornou",
    "stack-use-after-scope": "usou uma variável local fora do seu bloco",
    "double-free": "liberou duas vezes a mesma memória",
    "attempting double-free": "liberou duas vezes a mesma memória",
    "alloc-dealloc-mismatch": "liberou com o delete errado (new[] pede delete[])",
    "new-delete-type-mismatch": "liberou com um delete de outro tamanho",
    "bad-free": "liberou memória que não veio de new nem de malloc",
    "container-overflow": "leu além do tamanho de um contêiner",
    "dynamic-stack-buffer-overflow": "leu ou escreveu além de um vetor local",
}

UBSAN = [
    (r"index (-?\d+) out of bounds for type '(.*)'", r"índice \1 fora do vetor (\2)"),
    (r"signed integer overflow: (.*)", r"estouro de inteiro com sinal: \1"),
    (r"(load|store) of null pointer.*", r"acesso por ponteiro nulo"),
    (r"member (access|call) (within|on) null pointer.*", r"acesso a membro por ponteiro nulo"),
    (r"reference binding to null pointer.*", r"referência a ponteiro nulo"),
    (r"division by zero", r"divisão por zero"),
    (r"load of value (-?\d+), which is not a valid value for type '(.*)'",
     r"valor \1 inválido para o tipo \2 (variável não inicializada?)"),
    (r"shift exponent (.*)", r"deslocamento de bits inválido: \1"),
]

MEMORIA = ("hard rss limit", "rss limit exhausted", "out of memory", "out-of-memory",
           "allocation-size-too-big", "std::bad_alloc", "requested allocation size",
           "malloc-limit")


SINAIS = {
    "SIGSEGV": ": acesso inválido à memória",
    "SIGBUS": ": acesso inválido à memória",
    "SIGFPE": ": divisão inteira por zero",
    "SIGABRT": ": abortado",
}


def como_terminou(status, limite=None):
    """How a process ended, as a clause: its signal, its exit code, or
    (status None) the time limit it did not end within."""
    if status is None:
        em = "em %g s" % limite if limite is not None else "no tempo dado"
        return "o programa não terminou %s: laço infinito?" % em
    if sinal_de(status):
        return "o programa caiu (%s)%s" % (sinal_de(status), SINAIS.get(sinal_de(status), ""))
    return "o programa terminou com código de saída %d" % status


def explicar_queda(status, erro, saida="", limite=10):
    """What a crash, a memory fault or a time limit means, in words, the
    place first (file:line) where the student's code is named: `erro` is
    what the program wrote on standard error (lines, or text), `saida`
    what it wrote on standard output, `limite` the seconds it was given
    (status None: killed at that limit)."""
    if status is None:
        return [como_terminou(None, limite)]
    if not isinstance(erro, str):
        erro = "\n".join(erro)
    lista = quadros(erro)
    do_aluno = next((q for q in lista if q[2]), None)
    if "stack-overflow" in erro:
        q = _recursao(lista)
        return ["%srecursão infinita%s: a pilha estourou" % (_lugar(q), _funcao(q))]
    baixo = erro.lower()
    if any(m in baixo for m in MEMORIA):
        return ["%susou memória demais (um laço que aloca sem parar?)%s"
                % (_lugar(do_aluno), _funcao(do_aluno))]
    # Each pattern reads only the lines that can hold what it looks for:
    # a program may write lines built to make a pattern slow.
    assercao = re.search(r"(?:^|: )([^\s:]+):(\d+): (.*?): Assertion `(.*)' failed",
                         _linha_com(erro, "Assertion `"))
    if assercao:
        linhas = ["%s:%s: falhou num assert: %s em %s"
                  % (os.path.basename(assercao.group(1)), assercao.group(2), assercao.group(4),
                     assercao.group(3))]
        antes = [x for x in saida.splitlines() if x.strip()] if isinstance(saida, str) else []
        if antes:
            linhas.append("antes disso, o programa escreveu:")
            linhas += ["  " + x for x in antes[-12:]]
        return linhas
    asan = re.search(r"AddressSanitizer: (attempting double-free|[\w-]+)", erro)
    if asan:
        tipo = asan.group(1)
        if tipo == "SEGV":
            nulo = "zero page" in erro or re.search(r"unknown address (0x0+)\b", erro)
            texto = "acessou um endereço inválido" + (" (ponteiro nulo)" if nulo else "")
        else:
            acesso = re.search(r"^(READ|WRITE) of size (\d+)", erro, re.M)
            texto = TIPOS.get(tipo, "acesso inválido à memória (%s)" % tipo)
            if acesso:
                texto += " (%s de %s byte%s)" % (
                    "leitura" if acesso.group(1) == "READ" else "escrita", acesso.group(2),
                    "" if acesso.group(2) == "1" else "s")
        return [_lugar(do_aluno) + texto + _funcao(do_aluno)]
    ubsan = re.search(r"^(\S+?):(\d+):\d+: runtime error: (.*)$",
                      _linha_com(erro, ": runtime error: "))
    if ubsan:
        motivo = ubsan.group(3)
        for padrao, troca in UBSAN:
            if re.match(padrao, motivo):
                motivo = re.sub(padrao, troca, motivo, count=1)
                break
        return ["%s:%s: comportamento indefinido: %s"
                % (os.path.basename(ubsan.group(1)), ubsan.group(2), motivo)]
    if sinal_de(status) in ("SIGXCPU", "SIGKILL"):
        return ["o programa passou do limite de tempo de CPU: laço infinito?"]
    tamanho = re.search(r"^motor: (elem::info tem \d+ bytes, e não 50)$",
                        _linha_com(erro, "motor: elem::info"), re.M)
    if tamanho:
        return [tamanho.group(1) + ": nenhuma operação pôde ser conferida"]
    return [_lugar(do_aluno) + como_terminou(status) + _funcao(do_aluno)]


def sinal_de(status):
    """The signal that ended a process, from its status as Python gives
    it (negative) or as the sandbox passes it on (128 and the number)."""
    for numero in (-status if status is not None and status < 0 else None,
                   status - 128 if status is not None and status > 128 else None):
        try:
            return signal.Signals(numero).name
        except (TypeError, ValueError):
            pass
    return None


def contagem(passaram, falharam):
    """"11 passaram, 1 falhou", with the verbs in number."""
    return "%d %s, %d %s" % (passaram, "passou" if passaram == 1 else "passaram",
                             falharam, "falhou" if falharam == 1 else "falharam")


# ---- The draws and the phrases --------------------------------------------

def rand_glibc(semente):
    """The values of the C library's rand() after srand(semente), as
    glibc makes them: an additive feedback generator over 34 words seeded
    by a multiplicative congruential one, its first 310 values skipped."""
    semente &= 0xFFFFFFFF
    if semente == 0:
        semente = 1
    palavra = semente - (1 << 32) if semente >= 1 << 31 else semente  # taken as int32
    r = [palavra]
    for _ in range(30):
        alto = int(palavra / 127773)  # C's division, toward zero
        baixo = palavra - alto * 127773
        palavra = 16807 * baixo - 2836 * alto
        if palavra < 0:
            palavra += 2147483647
        r.append(palavra)
    r = [x & 0xFFFFFFFF for x in r + r[:3]]
    for i in range(34, 344):
        r.append((r[i - 31] + r[i - 3]) & 0xFFFFFFFF)
    i = 344
    while True:
        r.append((r[i - 31] + r[i - 3]) & 0xFFFFFFFF)
        yield r[i] >> 1
        if i > 400:  # keep only the 34 words the next values need
            del r[:i - 40]
            i = 40
        i += 1


def _somar8(c, d):
    v = (c + d) % 256
    return v - 256 if v >= 128 else v


def _letra_ou_digito(c):
    return 65 <= c <= 90 or 97 <= c <= 122 or 48 <= c <= 57


def proxima_frase(frase, com_sinal=True):
    """The phrase after `frase` (bytes): each character that is not a
    space moves up by its distance from the end, in signed 8 bits (or,
    `com_sinal` false, as a program that takes them unsigned would), and
    is repaired until it is a letter or a digit."""
    saida = []
    n = len(frase)
    for i, b in enumerate(frase):
        k = n - 1 - i
        c = b - 256 if com_sinal and b >= 128 else b
        if c != 32:
            c = _somar8(c, k) if com_sinal else (c + k) % 256
        voltas = 0
        while not _letra_ou_digito(c) and c != 32 and voltas < 64:
            if c >= 122:
                c = _somar8(c, k - 75) if com_sinal else (c + k - 75) % 256
            elif c >= 90:
                c = _somar8(c, k + 6) if com_sinal else (c + k + 6) % 256
            elif c >= 57:
                c = _somar8(c, k + 7) if com_sinal else (c + k + 7) % 256
            else:
                c = k + 47
            voltas += 1
        saida.append(c % 256)
    return bytes(saida)


@functools.lru_cache(maxsize=None)
def frases(quantas, com_sinal=True):
    """The first `quantas` phrases of the sequence, "Teste de TADs" the
    first."""
    saida = [FRASE_INICIAL]
    while len(saida) < quantas:
        saida.append(proxima_frase(saida[-1], com_sinal))
    return tuple(saida[:quantas])


REGRA_DESTE = "(int)(rand() / (RAND_MAX + 1.0) * Tamanho())"
ESCALAS = [  # how a value of rand() becomes a position in a list of t
    (REGRA_DESTE, lambda v, t: int(v / (RAND_MAX + 1.0) * t)),
    ("rand() % Tamanho()", lambda v, t: v % t),
    ("(int)(rand() / 32768.0 * Tamanho())", lambda v, t: int(v / 32768.0 * t)),
    ("rand() / RAND_MAX * Tamanho(), em aritmética inteira (quase sempre dá 0)",
     lambda v, t: v // RAND_MAX * t),
]
SEMEADURA_DESTE = "com srand(time(NULL)) uma vez, no começo"


def _semeaduras(relogio):
    """How a dialogue may seed rand(): (words, a maker of the values it
    draws)."""
    return [
        (SEMEADURA_DESTE, lambda: rand_glibc(relogio)),
        ("sem srand (semente 1)", lambda: rand_glibc(1)),
        ("com srand(time(NULL)) a cada sorteio (sempre o mesmo valor)",
         lambda: _sempre(next(rand_glibc(relogio)))),
    ]


def _sempre(v):
    while True:
        yield v


def _remocoes(texto):
    """What a transcript's removal phase shows: ("removida", phrase) for
    each removal, ("acerto", position) for the hit; None without one."""
    inicio = texto.find(REMOCAO)
    if inicio < 0:
        return None
    eventos = []
    for m in re.finditer(rb"removida a string ([^\n]*)\n|acertou que a posicao da string "
                         rb"inicial e' (-?\d+)", texto[inicio:]):
        if m.group(1) is not None:
            eventos.append(("removida", m.group(1).rstrip(b"\r")))
        else:
            eventos.append(("acerto", int(m.group(2))))
            break
    return eventos


def _previstos(lista, valores, escala, quantos):
    """The removal phase a rule makes of `lista`, up to `quantos` events,
    each with the list's size at its draw: as _remocoes gives them, and
    ("fora", position, size) for a draw outside the list, which ends it."""
    lista = list(lista)
    saida = []
    while lista and len(saida) < quantos:
        t = len(lista)
        r = escala(next(valores), t)
        if not 0 <= r < t:
            saida.append((("fora", r, t), t))
            break
        if lista[r].lower() == FRASE_INICIAL.lower():
            saida.append((("acerto", r + 1), t))
            break
        saida.append((("removida", lista.pop(r)), t))
    return saida


def _explica(eventos, previstos):
    """How well a rule's events explain a student's: the natural log of
    the odds against a chance match, or None when they disagree. A draw
    outside the list explains a transcript that ends there, or shows
    there what is not a phrase of the sequence."""
    prova = 0.0
    for i, (previsto, t) in enumerate(previstos):
        if previsto[0] == "fora":
            if i < len(eventos) and (eventos[i][0] != "removida"
                                     or eventos[i][1] in frases(100)):
                return None
            return prova + math.log(t)
        if i >= len(eventos):
            return prova
        if eventos[i] != previsto:
            return None
        prova += math.log(t)
    return prova if len(eventos) <= len(previstos) else None


def _frase_da_regra(escala, semeadura, fora):
    """What the student's draws follow, named beside this program's rule;
    `semeadura` None when the removals do not tell how rand() was seeded;
    `fora` the first draw outside the list, when the rule made one."""
    if escala == REGRA_DESTE:
        regra = "a regra deste programa, mas " + semeadura
    elif semeadura in (SEMEADURA_DESTE, None):
        regra = escala
    else:
        regra = "%s, %s" % (escala, semeadura)
    texto = "as suas remoções seguem " + regra
    if fora:
        texto += " (que sorteia uma posição fora da lista: aqui RAND_MAX é %d)" % RAND_MAX
    return texto + "; este programa sorteia %s, %s" % (REGRA_DESTE, SEMEADURA_DESTE)


def regra_do_sorteio(vindos, n, relogio, sementes=range(4096)):
    """Which rule the removals of a student's program follow, when it is
    not this program's and the removals show it beyond chance: a sentence
    that names both, or None (the draws agree with this program's, no rule
    tried matches them, or chance could explain the match).
    `vindos` are the student's transcript pieces, `n` the count answered,
    `relogio` the second time() gave both programs; `sementes` the other
    seeds tried (srand(clock()), srand(getpid()), a constant) when no
    usual rule explains the removals."""
    eventos = _remocoes(b"".join(vindos))
    if eventos is None or n is None or n < 1:
        return None
    lista = sorted(frases(min(n, 100)), key=lambda f: f.lower())
    quantos = len(eventos) + 1
    achados = []
    for semeadura, valores in _semeaduras(relogio):
        for escala, f in ESCALAS:
            previstos = _previstos(lista, valores(), f, quantos)
            prova = _explica(eventos, previstos)
            if prova is not None and prova > 0:
                achados.append((prova, escala, semeadura, previstos[-1][0]))
    if achados:
        melhor = max(achados, key=lambda a: a[0])
        if melhor[1] == REGRA_DESTE and melhor[2] == SEMEADURA_DESTE:
            return None
        empatados = [a for a in achados if a[0] == melhor[0]]
        # Named only when one rule explains the removals beyond chance; the
        # seeding, only when the removals tell it too.
        if len({a[1] for a in empatados}) > 1 or melhor[0] <= math.log(20):
            return None
        return _frase_da_regra(melhor[1], melhor[2] if len(empatados) == 1 else None,
                               melhor[3][0] == "fora")
    # Another seed: only a match that chance would hardly give among all
    # the seeds tried counts.
    bastante = math.log(len(sementes) * len(ESCALAS) * 1000.0)
    for semente in sementes:
        if semente in (0, 1, relogio):
            continue
        for escala, f in ESCALAS:
            previstos = _previstos(lista, rand_glibc(semente), f, quantos)
            prova = _explica(eventos, previstos)
            if prova is not None and prova > bastante:
                return _frase_da_regra(escala, "com srand(%d), não srand(time(NULL))" % semente,
                                       previstos[-1][0][0] == "fora")
    return None


def _forma_de_frase(linha, modelo):
    """Whether `linha` has the shape of a generated phrase like `modelo`:
    its length, its spaces where it has them, letters and digits
    elsewhere."""
    return len(linha) == len(modelo) and all(
        (a == 32) == (b == 32) and (a == 32 or _letra_ou_digito(a)) for a, b in zip(linha, modelo))


def dica_da_frase(esperada, obtida):
    """When the line that differs is a generated phrase and the student's
    is phrase-shaped too, what it is: another phrase of the sequence (out
    of place), a phrase made with unsigned bytes, or no phrase of the
    sequence (then which one was expected, and the one it comes from).
    None otherwise."""
    esperada, obtida = esperada.rstrip(b"\r\n"), obtida.rstrip(b"\r\n")
    sequencia = frases(100)
    if esperada not in sequencia or not _forma_de_frase(obtida, esperada):
        return None
    if obtida in sequencia:
        return ("a sua frase é outra da sequência, fora do lugar: a lista é ordenada sem "
                "distinguir maiúsculas de minúsculas, e cada listagem mostra a lista antes "
                "da inserção da frase nova")
    if obtida in frases(100, com_sinal=False):
        return ("a sua frase é a que sai somando os caracteres como unsigned char: a soma é "
                "em char com sinal (127 + 1 dá -128)")
    k = sequencia.index(esperada)
    return ("esperada a %dª frase gerada, que vem de \"%s\"; a sua não é nenhuma frase da "
            "sequência: confira o gerador" % (k + 1, sequencia[k - 1].decode()))


# ---- The first difference ------------------------------------------------------

def sem_pausa(trechos):
    """The final wait is the program's own choice: its prompt is dropped,
    and the newline after it."""
    t = [x.replace(PAUSA, b"") for x in trechos]
    while t and t[-1] in (b"", b"\n"):
        t.pop()
    return t


def _contagem_pedida(respostas):
    try:
        return int(respostas[0].split()[0])
    except (IndexError, ValueError):
        return None


def comparar(esperados, vindos, respostas, status, relogio=None, quantos=None, limite=3,
             colunas=LARGURA, dicas=True):
    """The first difference between two transcripts taken answer by
    answer: lines that say where, or None. `relogio` is the second both
    programs' time() gave (given, a difference in the removals names the
    rule the student's draws follow), `quantos` the count answered (by
    default the first answer's number), `limite` the seconds a program was
    given to answer (status None: it did not), `colunas` the room for each
    line."""
    final = any(PAUSA in x for x in esperados)
    esperados, vindos = sem_pausa(esperados), sem_pausa(vindos)
    if quantos is None:
        quantos = _contagem_pedida(respostas)
    anterior = b""
    for i in range(max(len(esperados), len(vindos))):
        e = esperados[i] if i < len(esperados) else None
        v = vindos[i] if i < len(vindos) else None
        if e == v:
            anterior += e
            continue
        depois = ("depois da resposta %d, %s" % (i, resposta(respostas[i - 1]))
                  if i else "antes da primeira resposta")
        if e is None:
            if final:  # the student's final wait, which is free
                return None
            return [depois + ":", "  esperado: o fim do programa",
                    "  obtido:   " + cortar(visivel(v.lstrip(b"\n").splitlines(True)[0]
                                                    if v.strip() else v), colunas - 12)]
        if v is None or not v:
            if v is None:
                linhas = [depois + ", faltou:"]
            else:
                linhas = [depois + ": o seu programa não escreveu nada e esperou",
                          "  outra resposta (ignorou esta?); faltou:"]
            resto = e.lstrip(b"\n").splitlines(True)
            linhas.append("  esperado: " + cortar(visivel(resto[0] if resto else e), colunas - 12))
            if v is None:
                linhas.append("  e nesse ponto " + como_terminou(status, limite))
            return linhas + (_dicas(anterior, e, 0, vindos, quantos, relogio, colunas)
                             if dicas else [])
        if not e:
            return [depois + ": esperado nenhuma saída (a resposta deve ser",
                    "  ignorada e o programa deve continuar esperando); obtido:",
                    "  " + cortar(visivel(v.lstrip(b"\n").splitlines(True)[0]
                                          if v.strip() else v), colunas - 2)]
        n = 0
        while n < min(len(e), len(v)) and e[n] == v[n]:
            n += 1
        texto = anterior + e[:n]
        inicio = texto.rfind(b"\n") + 1
        linha_e = (texto[inicio:] + e[n:]).splitlines(True)
        linha_v = (texto[inicio:] + v[n:]).splitlines(True)
        numero = texto.count(b"\n") + 1
        if linha_e and linha_v:
            mostrada_e, mostrada_v, marca, coluna = janela(linha_e[0], linha_v[0], colunas - 12)
            linhas = ["linha %d, coluna %d, %s:" % (numero, coluna, depois),
                      "  esperado: " + mostrada_e,
                      "  obtido:   " + mostrada_v,
                      " " * (12 + marca) + "^"]
        else:
            linhas = ["linha %d, %s:" % (numero, depois)]
            # An empty line expected: the one after it says more.
            for k, linha in enumerate(linha_e[:2 if linha_e[:1] == [b"\n"] else 1]):
                linhas.append(("  esperado: " if k == 0 else " " * 12) +
                              cortar(visivel(linha), colunas - 12))
            if not linha_e:
                linhas.append("  esperado: nada")
            linhas.append("  obtido:   " + (cortar(visivel(linha_v[0]), colunas - 12)
                                            if linha_v else "nada"))
        if i == len(vindos) - 1 and status != 0:
            linhas.append("  e nesse ponto " + como_terminou(status, limite))
        if not dicas:
            return linhas
        return linhas + _dicas(anterior, e, n, vindos, quantos, relogio, colunas,
                               linha_e[0] if linha_e else b"", linha_v[0] if linha_v else b"")
    return None


def _dicas(anterior, e, n, vindos, quantos, relogio, colunas, linha_e=b"", linha_v=b""):
    """Why a difference may be there: the rule of the draws, when it lies
    in the removals; how the phrases are made, when in a phrase."""
    if REMOCAO in anterior + e[:n]:
        if relogio is None:
            return []
        frase = regra_do_sorteio(vindos, quantos, int(relogio))
    else:
        frase = dica_da_frase(linha_e, linha_v) if linha_e else None
    return quebrar("  " + frase, colunas, "  ") if frase else []


# ---- The whole case, side by side ----------------------------------------------

def _colunas_da_linha(linha, colunas):
    """A line shown in rows of `colunas` columns."""
    simbolos, quebra = _simbolos(linha)
    simbolos.append("\u21b5" if quebra else "")
    linhas, atual, usadas = [], "", 0
    for s in simbolos:
        if usadas + largura(s) > colunas:
            linhas.append(atual)
            atual, usadas = "", 0
        atual += s
        usadas += largura(s)
    linhas.append(atual)
    return linhas


def lado_a_lado(esperados, vindos, respostas, colunas=80, contexto=None):
    """The whole case: answer by answer, what was typed and what each
    program wrote, this program's on the left and the student's on the
    right, "≠" before the rows that differ. With `contexto`, equal lines
    farther than that from a difference are summed up in one row."""
    metade = (colunas - 5) // 2
    saida = ["  %-*s │ %s" % (metade, "este programa", "o seu")]
    esperados, vindos = sem_pausa(esperados), sem_pausa(vindos)
    for i in range(max(len(esperados), len(vindos))):
        if i == 0:
            titulo = "── antes da primeira resposta "
        elif i - 1 < len(respostas):
            titulo = "── resposta %d: %s " % (i, resposta(respostas[i - 1]))
        else:
            titulo = "── depois da resposta %d " % len(respostas)
        saida.append(cortar(titulo, colunas).ljust(colunas, "─")[:colunas])
        e = esperados[i].splitlines(True) if i < len(esperados) else []
        v = vindos[i].splitlines(True) if i < len(vindos) else []
        pares = []
        for op, a, b, c, d in difflib.SequenceMatcher(None, e, v, autojunk=False).get_opcodes():
            for k in range(max(b - a, d - c)):
                pares.append((e[a + k] if a + k < b else None, v[c + k] if c + k < d else None,
                              op != "equal"))
        if i == len(vindos):
            pares.insert(0, (None, "(o seu programa já terminou)", True))
        elif i == len(esperados):
            pares.insert(0, ("(este programa já terminou)", None, True))
        perto = [False] * len(pares)
        for k, par in enumerate(pares):
            if par[2]:
                raio = contexto or 0
                for j in range(max(0, k - raio), min(len(pares), k + raio + 1)):
                    perto[j] = True
        iguais = 0
        for k, (le, lv, difere) in enumerate(pares):
            if contexto is not None and not perto[k]:
                iguais += 1
                if k + 1 < len(pares) and not perto[k + 1]:
                    continue
                saida.append("  … %d linha%s igua%s" % (iguais, "" if iguais == 1 else "s",
                                                         "l" if iguais == 1 else "is"))
                iguais = 0
                continue
            esquerda = (_colunas_da_linha(le, metade) if isinstance(le, bytes)
                        else [le] if le else [""])
            direita = (_colunas_da_linha(lv, metade) if isinstance(lv, bytes)
                       else [lv] if lv else [""])
            for j in range(max(len(esquerda), len(direita))):
                a = esquerda[j] if j < len(esquerda) else ""
                b = direita[j] if j < len(direita) else ""
                marca = "≠" if difere and j == 0 else " "
                saida.append("%s %s%s │ %s" % (marca, a, " " * (metade - largura(a)), b))
    return saida
