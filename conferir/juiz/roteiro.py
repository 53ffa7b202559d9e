"""The list's cases as data: a script of operations for the driver
(conferir/caixa/motor.cpp) and, for each operation, what it says to a
student and how its record is judged.

Each case checks one operation on its own. It builds the lists it needs by
writing A and nelem directly (`montar`), never through the student's
Inserir, so that a fault in one operation costs that operation's cases
only. Cases judge what the list's contract in src/tad3.h asks, on the
texts it speaks of: letters, digits and spaces, case variants, identical
texts, the empty text and texts of 49 characters. A case of kind "nota"
tries what lies outside that contract (bytes from 128 on, an x that is a
slot past the end, the slots of A): a difference there is a note that
costs nothing.

Each case has a fixed part, the edges worth trying, and a random part
drawn from a seed that the checker picks for each run, which the
student's code cannot know ahead.
"""
import random

BYTES = 50  # an element's info
LETRAS = b"abcdefghijklmnopqrstuvwxyz"
MAIUSCULAS = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITOS = b"0123456789"
INT_MIN, INT_MAX = -2147483648, 2147483647


def minusculo(texto):
    """A text as compara sees it: A-Z folded to a-z, bytes unsigned."""
    return texto.lower()  # bytes.lower() folds ASCII letters alone


class Elem:
    """An element as the script writes it: its text, its 50 bytes (what
    follows the terminator is a mark of this element, so that a copy that
    stops at the terminator shows) and a name for reports."""

    def __init__(self, texto, marca):
        self.texto = texto
        cauda = bytes([marca]) * BYTES
        self.bytes = (texto + b"\0" + cauda)[:BYTES]

    def hex(self):
        return self.bytes.hex()


def texto_de(bruto):
    """The text of 50 bytes: up to the terminator, or all of them."""
    fim = bruto.find(b"\0")
    return bruto if fim < 0 else bruto[:fim]


class Passo:
    """One operation: its script line, how a report names the call, the
    list it started from (texts, or None where it does not matter), and
    how its record is judged."""

    def __init__(self, linha, chamada, lista=None, regra="exata", extra=None, alem=None):
        self.linha = linha
        self.chamada = chamada
        self.alem = alem  # what the slot past the end holds, when the script put it there
        self.lista = lista  # the elements the list held before, as the script wrote them
        self.antes = None if lista is None else [e.texto for e in lista]
        self.regra = regra
        self.extra = extra or {}
        self.numero = None


class Caso:
    def __init__(self, nome, descricao, tipo="caso"):
        self.nome = nome
        self.descricao = descricao
        self.tipo = tipo  # "caso", judged; "nota", outside the contract: a note
        self.passos = []
        self.elementos = []  # every element the script wrote, in the order it made them


class Construtor:
    """Writes one case's steps, keeping what the list holds as the script
    set it (`lista`: the elements), so that each call can be described and
    each search judged against what the list holds."""

    def __init__(self, caso, sorte):
        self.caso = caso
        self.lista = []
        self.alem_do_fim = None
        self.marcas = sorte.randrange(128)  # where this run's marks begin

    def _marca(self):
        """The byte behind the terminator of the next element: 128 to 255,
        so never a letter, a digit or a space."""
        self.marcas += 1
        return 0x80 + self.marcas % 128

    def elem(self, texto):
        novo = Elem(texto, self._marca())
        self.caso.elementos.append(novo)
        return novo

    def _passo(self, linha, chamada, regra="exata", **extra):
        self.caso.passos.append(Passo(linha, chamada, list(self.lista), regra, extra,
                                      self.alem_do_fim))

    # ---- Setting the list ------------------------------------------------

    def nova(self, regra="ignorar"):
        self._passo("nova", "Lista()", regra)
        self.lista = []

    def montar(self, textos):
        """The list holds `textos`, in that order, written directly."""
        self.lista = [t if isinstance(t, Elem) else self.elem(t) for t in textos]
        self.alem_do_fim = None
        self._passo("montar %d%s" % (len(self.lista),
                                     "".join(" " + e.hex() for e in self.lista)),
                    "a lista", "ignorar")

    def alem(self, posicao, elemento):
        """Writes `elemento` into A[posicao], a slot past the end."""
        self._passo("alem %d %s" % (posicao, elemento.hex()), "A[%d]" % posicao, "ignorar")
        self.alem_do_fim = (posicao, elemento.texto)

    # ---- The operations ----------------------------------------------------

    def estado(self, regra, chamada):
        """The list after `chamada` (the step before), judged by `regra`:
        "textos" (nelem and each text), "bytes" (all 50 bytes of each
        element), or "copia" (all 50 bytes of each element whose text
        stands where it should, and nothing else)."""
        self._passo("estado", chamada, regra)

    def inserir(self, novo, regra="textos", vetor=None):
        novo = novo if isinstance(novo, Elem) else self.elem(novo)
        if vetor is None:
            chamada = "Inserir(%s)" % aspas(novo.texto)
            self._passo("inserir " + novo.hex(), chamada, "exata")
        else:
            chamada = "Inserir(&A[%d])" % vetor
            self._passo("inserir_vetor %d" % vetor, chamada, "exata")
        self.estado(regra, chamada)
        self.lista = inserido(self.lista, novo)

    def remover(self, posicao, regra="textos"):
        chamada = "Remover(%d)" % posicao
        self._passo("remover %d" % posicao, chamada, regra)
        self.estado(regra, chamada)
        if 0 <= posicao < len(self.lista):
            self.lista = self.lista[:posicao] + self.lista[posicao + 1:]

    def consulta(self, op, chamada):
        self._passo(op, chamada)

    def busca(self, linha, chamada, ini, fim, alvo):
        self._passo(linha, chamada, "igual", ini=ini, fim=fim, alvo=alvo)

    def localizar(self, texto):
        alvo = self.elem(texto)
        self.busca("localizar " + alvo.hex(), "Localizar(%s)" % aspas(texto), 0,
                   len(self.lista) - 1, texto)

    def busbin(self, ini, fim, texto):
        alvo = self.elem(texto)
        self.busca("busbin %d %d %s" % (ini, fim, alvo.hex()),
                   "busbin(%d, %d, %s)" % (ini, fim, aspas(texto)), ini, fim, texto)


def inserido(lista, novo):
    """The list after inserting `novo` as Inserir's steps do it: walk from
    the end past every element greater than it ignoring case, then one
    exact tie-break step with the neighbour."""
    i = len(lista)
    while i > 0 and minusculo(novo.texto) < minusculo(lista[i - 1].texto):
        i -= 1
    if (i > 0 and minusculo(novo.texto) == minusculo(lista[i - 1].texto)
            and novo.texto < lista[i - 1].texto):
        i -= 1
    return lista[:i] + [novo] + lista[i:]


def aspas(texto):
    """A text as a C literal: printable ASCII as it is, the rest as \\xNN."""
    corpo = "".join(chr(b) if 32 <= b < 127 and b not in (34, 92) else
                    "\\" + chr(b) if b in (34, 92) else "\\x%02X" % b for b in texto)
    return '"%s"' % corpo


def ordenada(textos):
    """`textos` in the list's order (case ignored; the order among case
    variants, which the list leaves to their arrival, kept)."""
    return sorted(textos, key=minusculo)


def numerados(n):
    return [b"e%03d" % i for i in range(n)]


# ---- Random texts ------------------------------------------------------------

def texto_aleatorio(sorte, alfabeto, maximo=12):
    """A text of `alfabeto`, short most times, sometimes up to 49
    characters, so that shared beginnings and long texts both come."""
    tamanho = sorte.choice([0, 1, 1, 2, 2, 3, 3, 4, 5, 8, maximo, 49])
    return bytes(sorte.choice(alfabeto) for _ in range(tamanho))


def textos_distintos(sorte, alfabeto, n, maximo=12):
    """n texts, distinct even ignoring case."""
    vistos, saida = set(), []
    while len(saida) < n:
        t = texto_aleatorio(sorte, alfabeto, maximo)
        if minusculo(t) not in vistos:
            vistos.add(minusculo(t))
            saida.append(t)
    return saida


def variante(sorte, texto):
    """`texto` with the case of some of its letters changed."""
    return bytes(c ^ 0x20 if chr(c).isalpha() and sorte.random() < 0.5 else c for c in texto)


MINUSCULO = LETRAS + DIGITOS + b" "
MISTO = LETRAS + MAIUSCULAS + DIGITOS + b" "


# ---- The cases -------------------------------------------------------------

COMPARACOES = [
    # Case variants are equal.
    (b"Teste de TADs", b"Teste de TADs"), (b"Teste de TADs", b"teste de tads"),
    (b"Teste de TADs", b"TESTE DE TADS"), (b"rpMKm jj WCEs", b"RPmkM JJ wceS"),
    # The empty text first, a prefix first.
    (b"", b""), (b"", b"a"), (b"", b" "), (b"abc", b"abcd"), (b"ABC", b"abcd"),
    # Letters by the alphabet, whatever their case.
    (b"a", b"B"), (b"A", b"b"), (b"a", b"Z"), (b"Y", b"z"), (b"abZ", b"ABa"),
    # Every character counts: texts equal in their first 8, 12 or 48.
    (b"Teste deA", b"Teste deb"), (b"Teste de TADs", b"Teste de TADt"),
    (b"Teste de", b"Teste de TADs"), (b"Teste de TAD", b"Teste de TADs"),
    (b"m" * 48 + b"a", b"m" * 48 + b"B"), (b"m" * 48 + b"z", b"m" * 48 + b"Z"),
    # Space, then digits, then letters.
    (b" ", b"0"), (b"9", b"A"), (b"9", b"a"), (b"Teste de", b"Teste0de"),
]

# Outside the contract: bytes from 128 on (a Latin-1 or UTF-8 accent), and
# the six characters between Z and a, which sort before every letter.
COMPARACOES_FORA = [
    (b"\xe9", b"z"), (b"\xc3\xa1", b"b"), (b"a\xff", b"a\x7f"),
    (b"[", b"a"), (b"_", b"A"), (b"`", b"z"), (b"^", b"Z"), (b"\\", b"b"), (b"]", b"B"),
]


def _caso_elem(c, sorte):
    for fundo in (0xA5, ord("x"), 0xFF, sorte.randrange(1, 256)):
        c.consulta("elem %d" % fundo, "elem e; (em memória não zerada)")


def _comparar(c, pares):
    for a, b in pares:
        for x, y in ((a, b), (b, a)):
            ea, eb = c.elem(x), c.elem(y)
            c.consulta("compara %s %s" % (ea.hex(), eb.hex()),
                       "a.compara(&b), com a = %s e b = %s" % (aspas(x), aspas(y)))


def _caso_compara(c, sorte):
    _comparar(c, COMPARACOES)
    pares = []
    for _ in range(60):
        a = texto_aleatorio(sorte, MISTO)
        b = sorte.choice([variante(sorte, a), a[:sorte.randrange(len(a) + 1)],
                          texto_aleatorio(sorte, MISTO),
                          a[:len(a) // 2] + texto_aleatorio(sorte, MISTO, 4)])[:49]
        pares.append((a, b))
    _comparar(c, pares)


def _caso_compara_fora(c, _):
    _comparar(c, COMPARACOES_FORA)


TAMANHOS = (0, 1, 2, 50, 99, 100)


def _consultas(op, chamada):
    def caso(c, _):
        for n in TAMANHOS:
            c.montar(numerados(n))
            c.consulta(op, chamada)
    return caso


def n_elementos(n):
    return "a lista vazia" if n == 0 else "1 elemento" if n == 1 else "%d elementos" % n


def _caso_lista_nova(c, _):
    c.nova(regra="exata")


def _inserir_tabela(c, tabela, regra="textos"):
    for antes, novo in tabela:
        c.montar(antes)
        c.inserir(novo, regra)


def _inserir_ao_acaso(c, sorte, alfabeto, vezes, regra="textos", variantes=False):
    """`vezes` insertions, each into a list of its own, of 0 to 98 elements
    (99 and 100 are the business of inserir_cheia alone)."""
    for _ in range(vezes):
        n = sorte.choice([0, 1, 2, 3, 5, 8, 13, 20, 98])
        if variantes:
            base = textos_distintos(sorte, alfabeto, max(1, n // 3), 6)
            textos = [variante(sorte, sorte.choice(base)) for _ in range(n)]
            novo = variante(sorte, sorte.choice(base))
        else:
            textos = textos_distintos(sorte, alfabeto, n + 1)
            novo = textos.pop(sorte.randrange(len(textos)))
        c.montar(ordenada(textos) if not variantes else _com_desempate(textos))
        c.inserir(novo, regra)


def _com_desempate(textos):
    """A list of case variants as Inserir would have built it, one by one."""
    lista = []
    for i, t in enumerate(textos):
        lista = inserido(lista, Elem(t, i))
    return [e.texto for e in lista]


def _caso_inserir_ordem(c, sorte):
    m = b"m" * 48
    _inserir_tabela(c, [
        ([], b"meio"), ([b"b", b"c", b"d"], b"a"), ([b"b", b"c", b"d"], b"e"),
        ([b"b", b"d", b"f"], b"c"), ([b"a", b"b"], b""), ([b"abc", b"abd"], b"ab"),
        ([b"d"], b"a"), ([b"a", b"d"], b"c"), ([b"a", b"c", b"d"], b"b"),
        ([b"a", b"b", b"c", b"d"], b"b0"), ([b"a b", b"ab"], b"a a"),
        ([b"teste de tads", b"teste de tadz"], b"teste de tadt"),
        ([b"teste dea", b"teste dec"], b"teste deb"),
        ([m + b"a", m + b"c"], m + b"b"),
        (numerados(99)[1:], b"e000"), (numerados(99)[:-1], b"e098"),
    ])
    _inserir_ao_acaso(c, sorte, MINUSCULO, 80)


def _caso_inserir_maiusculas(c, sorte):
    _inserir_tabela(c, [
        ([b"b", b"c", b"d"], b"A"), ([b"b", b"c", b"d"], b"E"), ([b"b", b"d", b"f"], b"C"),
        ([b"a", b"b", b"c", b"d"], b"B0"), ([b"ABC", b"abd"], b"abcd"),
        ([b"Teste de TADs"], b"rpMKm jj WCEs"),
        ([b"rpMKm jj WCEs", b"Teste de TADs"], b"RMWTu po ZEFs"),
        ([b"RMWTu po ZEFs", b"rpMKm jj WCEs", b"Teste de TADs"], b"pXalI vt fGGs"),
        ([b"Teste de TADs", b"Teste de TADz"], b"Teste de TADt"),
    ])
    _inserir_ao_acaso(c, sorte, MISTO, 80)


def _caso_inserir_desempate(c, sorte):
    _inserir_tabela(c, [
        ([b"abc"], b"Abc"), ([b"ABC"], b"Abc"), ([b"a", b"abc", b"z"], b"Abc"),
        ([b"a", b"ABC", b"z"], b"abc"), ([b"Abc", b"abc"], b"ABC"), ([b"ABC", b"Abc"], b"abc"),
        ([b"Teste de TADs"], b"TESTE DE TADS"), ([b"c"], b"B"), ([b"B", b"c"], b"b"),
    ])
    _inserir_ao_acaso(c, sorte, LETRAS + MAIUSCULAS, 60, variantes=True)


def _caso_inserir_copia(c, sorte):
    """Whole copies, judged where the strings stand where they should
    (their order is the other cases' business): the first copy, the walk's
    and the tie-break's; identical strings keep the order they arrived in,
    which only their bytes after the terminator tell."""
    c.montar([])
    c.inserir(b"primeiro", "copia")
    for antes, novo in [([b"b", b"c", b"d"], b"a"), ([b"abc"], b"Abc"),
                        ([b"a", b"z"], b"m" * 49)]:
        c.montar(antes)
        c.inserir(novo, "copia")
    c.montar([b"a", b"z"])
    for _ in range(3):
        c.inserir(b"mesmo", "copia")
    for _ in range(30):
        texto = texto_aleatorio(sorte, MINUSCULO, 6)
        textos = ordenada([texto] * sorte.randrange(1, 4) + textos_distintos(sorte, MINUSCULO, 6))
        c.montar(textos)
        c.inserir(sorte.choice([texto, texto_aleatorio(sorte, MINUSCULO)]), "copia")


def _caso_inserir_cheia(c, _):
    c.montar(numerados(99)[1:])
    c.inserir(b"e000")
    c.montar(numerados(99)[:-1])
    c.inserir(b"e098")
    for novo in (b"", b"e050", b"zzz"):
        c.montar(numerados(100))
        c.inserir(novo, "bytes")


def _caso_inserir_do_vetor(c, _):
    for antes, k in [([b"a", b"b", b"c"], 0), ([b"a", b"b", b"c"], 2), ([b"a", b"b", b"c"], 1),
                     ([b"abc", b"d"], 0)]:
        c.montar(antes)
        c.inserir(c.lista[k], vetor=k)


def _caso_inserir_alem(c, _):
    for antes, alem in [([b"b"], b"a"), ([b"b", b"c"], b"a"), ([b"abc"], b"ABC")]:
        c.montar(antes)
        extra = c.elem(alem)
        c.alem(len(antes), extra)
        c.inserir(extra, vetor=len(antes))


def _caso_imprimir(c, sorte):
    for textos in ([], [b"Alfa"], [b"Alfa", b"beta", b"gama"], numerados(100),
                   ordenada(textos_distintos(sorte, MISTO, 7))):
        c.montar(textos)
        c.consulta("imprimir", "Imprimir()")


def _caso_busbin(c, sorte):
    c.montar(numerados(100))
    for ini, fim, i in [(0, 99, 0), (0, 99, 99), (0, 99, 50), (10, 20, 15), (10, 20, 5),
                        (10, 20, 25), (30, 30, 30), (31, 30, 30), (0, 0, 1), (0, 0, 0),
                        (99, 99, 99), (98, 99, 98), (0, 1, 1)]:
        c.busbin(ini, fim, b"e%03d" % i)
    for _ in range(60):
        textos = ordenada(textos_distintos(sorte, MINUSCULO, sorte.choice([1, 2, 5, 17, 64])))
        c.montar(textos)
        ini = sorte.randrange(len(textos))
        fim = sorte.randrange(ini, len(textos))
        alvo = sorte.choice([sorte.choice(textos[ini:fim + 1]), sorte.choice(textos),
                             texto_aleatorio(sorte, MINUSCULO)])
        c.busbin(ini, fim, alvo)


def _caso_localizar(c, sorte):
    c.montar([])
    c.localizar(b"teste de tads")
    c.montar([b"teste de tads"])
    for texto in (b"teste de tads", b"teste", b"a", b"z"):
        c.localizar(texto)
    c.montar(numerados(100))
    for texto in numerados(100) + [b"", b"a", b"e", b"e0", b"e100", b"f", b"e0505"]:
        c.localizar(texto)
    # Every character counts: strings equal in their first 8, 12 or 48.
    m = b"m" * 48
    for antes, texto in [([b"teste dea", b"teste dec"], b"teste deb"),
                         ([b"teste de tads", b"teste de tadz"], b"teste de tadt"),
                         ([m + b"a", m + b"c"], m + b"b")]:
        c.montar(antes)
        c.localizar(texto)
    # The slot just past the end holds the text searched for, as a removal
    # leaves it: it is not in the list.
    for antes, alem in [([b"a"], b"b"), ([b"a", b"b", b"c"], b"d"), (numerados(99), b"f")]:
        c.montar(antes)
        c.alem(len(antes), c.elem(alem))
        c.localizar(alem)
    for _ in range(60):
        textos = ordenada(textos_distintos(sorte, MINUSCULO, sorte.choice([0, 1, 2, 3, 8, 30, 100])))
        c.montar(textos)
        c.localizar(sorte.choice(textos + [texto_aleatorio(sorte, MINUSCULO)]) if textos
                    else texto_aleatorio(sorte, MINUSCULO))


def _caso_localizar_maiusculas(c, sorte):
    c.montar([b"Teste de TADs"])
    for texto in (b"Teste de TADs", b"TESTE DE TADS", b"teste de tads"):
        c.localizar(texto)
    c.montar([b"a", b"b", b"c", b"MESMO", b"mesmo", b"x", b"y"])
    c.localizar(b"Mesmo")
    for _ in range(40):
        textos = ordenada(textos_distintos(sorte, MISTO, sorte.choice([1, 2, 5, 20])))
        c.montar(textos)
        c.localizar(variante(sorte, sorte.choice(textos)))


def _caso_buscar(c, _):
    c.montar([])
    c.consulta("buscar 0", "Buscar(0)")
    c.montar([b"a", b"b", b"c"])
    for p in (-1, 3, 4, INT_MIN, INT_MAX, 0, 1, 2):
        c.consulta("buscar %d" % p, "Buscar(%d)" % p)


def _caso_remover(c, sorte):
    for textos, p in [([b"so"], 0), ([b"a", b"b", b"c"], 0), ([b"a", b"b", b"c"], 1),
                      ([b"a", b"b", b"c"], 2), (numerados(100), 0), (numerados(100), 50),
                      (numerados(100), 99)]:
        c.montar(textos)
        c.remover(p)
    for _ in range(60):
        textos = ordenada(textos_distintos(sorte, MISTO, sorte.choice([1, 2, 3, 8, 30, 100])))
        c.montar(textos)
        c.remover(sorte.randrange(len(textos)))


def _caso_remover_fora(c, sorte):
    c.montar([])
    c.remover(0)
    for p in (-1, 3, 4, INT_MIN, INT_MAX, -sorte.randrange(2, 1000), sorte.randrange(5, 1000)):
        c.montar([b"a", b"b", b"c"])
        c.remover(p)


def _caso_remover_copia(c, sorte):
    for textos, p in [([b"so"], 0), ([b"a", b"b", b"c"], 0), ([b"a", b"m" * 49, b"z"], 0),
                      (numerados(100), 0)]:
        c.montar(textos)
        c.remover(p, "copia")
    for _ in range(20):
        textos = ordenada(textos_distintos(sorte, MISTO, sorte.choice([2, 5, 12])))
        c.montar(textos)
        c.remover(sorte.randrange(len(textos)), "copia")


def _caso_vagas(c, _):
    c.consulta("vagas", "sizeof(A) / sizeof(A[0])")


# name, what a student reads of it, how it is built, kind
CASOS = [
    ("elem", "elem(): a string vazia", _caso_elem, "caso"),
    ("compara", "compara, sem distinguir maiúsculas de minúsculas", _caso_compara, "caso"),
    ("lista_nova", "Lista(): a lista vazia", _caso_lista_nova, "caso"),
    ("tamanho", "Tamanho", _consultas("tamanho", "Tamanho()"), "caso"),
    ("fim", "Fim", _consultas("fim", "Fim()"), "caso"),
    ("lista_vazia", "Lista_vazia", _consultas("vazia", "Lista_vazia()"), "caso"),
    ("lista_cheia", "Lista_cheia", _consultas("cheia", "Lista_cheia()"), "caso"),
    ("inserir_ordem", "Inserir: cada string no seu lugar", _caso_inserir_ordem, "caso"),
    ("inserir_maiusculas", "Inserir: a ordem não distingue maiúsculas de minúsculas",
     _caso_inserir_maiusculas, "caso"),
    ("inserir_desempate", "Inserir: o desempate entre strings que só diferem nas maiúsculas",
     _caso_inserir_desempate, "caso"),
    ("inserir_copia", "Inserir copia os 50 bytes e mantém a ordem de inserção",
     _caso_inserir_copia, "caso"),
    ("inserir_cheia", "Inserir até encher (100); com a lista cheia, retorna false",
     _caso_inserir_cheia, "caso"),
    ("inserir_do_vetor", "Inserir(&A[k]), um elemento da própria lista", _caso_inserir_do_vetor,
     "caso"),
    ("imprimir", "Imprimir", _caso_imprimir, "caso"),
    ("busbin", "busbin em intervalos da lista", _caso_busbin, "caso"),
    ("localizar", "Localizar", _caso_localizar, "caso"),
    ("localizar_maiusculas", "Localizar sem distinguir maiúsculas de minúsculas",
     _caso_localizar_maiusculas, "caso"),
    ("buscar", "Buscar", _caso_buscar, "caso"),
    ("remover", "Remover", _caso_remover, "caso"),
    ("remover_fora", "Remover numa posição fora da lista: retorna a string vazia e não "
     "altera nada", _caso_remover_fora, "caso"),
    ("remover_copia", "Remover copia os 50 bytes", _caso_remover_copia, "caso"),
    ("nota_compara_fora", "compara com bytes a partir de 128 e com [ \\ ] ^ _ `",
     _caso_compara_fora, "nota"),
    ("nota_inserir_alem", "Inserir(&A[nelem]), a posição logo depois do fim", _caso_inserir_alem,
     "nota"),
    ("nota_vagas", "o vetor A com 101 posições", _caso_vagas, "nota"),
]


def casos(semente):
    """Every case, its steps drawn with `semente`; each step numbered in
    the order of the script, from a number drawn too."""
    sorte = random.Random(semente)
    saida = []
    # Nothing of a record is known before the script is read: the steps'
    # numbers begin anywhere, and each case's marks too.
    numero = sorte.randrange(1 << 40)
    for nome, descricao, fazer, tipo in CASOS:
        caso = Caso(nome, descricao, tipo)
        sorte_do_caso = random.Random(sorte.getrandbits(64))
        construtor = Construtor(caso, sorte_do_caso)
        caso.passos.append(Passo("caso " + nome, nome, regra="exata"))
        fazer(construtor, sorte_do_caso)
        for passo in caso.passos:
            passo.numero = numero
            numero += 1
        saida.append(caso)
    return saida


def roteiro(casos_, primeiro=0):
    """The script of `casos_` from the case numbered `primeiro` on."""
    passos = [p for c in casos_[primeiro:] for p in c.passos]
    inicio = passos[0].numero if passos else 0
    return ("motor %d\n" % inicio + "".join(p.linha + "\n" for p in passos)).encode()


def tabela():
    """(name, description, kind) of every case, without drawing them."""
    return [(nome, descricao, tipo) for nome, descricao, _, tipo in CASOS]


OPERACOES = [("elem", "elem()"), ("compara", "compara"), ("lista_nova", "Lista()"),
             ("tamanho", "Tamanho"), ("fim", "Fim"), ("lista_vazia", "Lista_vazia"),
             ("lista_cheia", "Lista_cheia"), ("inserir", "Inserir"), ("imprimir", "Imprimir"),
             ("busbin", "busbin"), ("localizar", "Localizar"), ("buscar", "Buscar"),
             ("remover", "Remover")]


def operacao(caso):
    """The list's operation a case judges, as the code names it."""
    return next((op for prefixo, op in OPERACOES if caso.startswith(prefixo)), caso)
