"""Judges a student's list from what its driver wrote: each operation's
record against this program's record of the same script (both written by
conferir/caixa/motor.cpp), by the rule the case gives it (roteiro.py).
Nothing here runs the student's code, and nothing the student's code
printed about itself is taken for a verdict: only the records of what the
list did, compared outside its process.

The words are the student's: each failure names the call, the list it
started from, what was expected and what was obtained, and, where the
records show it, what the list did instead (a copy that stopped at the
terminator, identical strings in another order)."""
import roteiro
from roteiro import BYTES, aspas, minusculo, texto_de

LARGURA_DA_LISTA = 60  # columns a list takes in a report line


# ---- Records ------------------------------------------------------------

class Registro:
    """One operation's record: its fields after the number and the
    operation, or the bytes Imprimir wrote."""

    def __init__(self, bruto, campos, impresso=None):
        self.bruto = bruto
        self.campos = campos
        self.impresso = impresso


def ler_registro(fluxo, pos, passo):
    """The record of `passo` at `pos` of `fluxo`: (Registro, where the
    next one begins), or (None, pos) when what is there is not that
    operation's record (the stream ended, or holds something else)."""
    numero, op = passo.numero, passo.linha.split(" ", 1)[0]
    cabeca = b"%d %s" % (numero, op.encode())
    if not fluxo.startswith(cabeca, pos):
        return None, pos
    if op == "imprimir":
        inicio = pos + len(cabeca) + 1
        if fluxo[pos + len(cabeca):inicio] != b"\n":
            return None, pos
        marca = b"%d fim_imprimir\n" % numero
        fim = fluxo.find(marca, inicio)
        if fim < 0:
            return None, pos
        return Registro(fluxo[pos:fim + len(marca)], [], fluxo[inicio:fim]), fim + len(marca)
    fim = fluxo.find(b"\n", pos)
    if fim < 0:
        return None, pos
    linha = fluxo[pos + len(cabeca):fim]
    return Registro(fluxo[pos:fim + 1], linha.split()), fim + 1


def elemento(campo):
    """50 bytes from a record's hexadecimal, or None."""
    try:
        bruto = bytes.fromhex(campo.decode("ascii"))
    except (UnicodeDecodeError, ValueError):
        return None
    return bruto if len(bruto) == BYTES else None


def estado(registro):
    """(nelem, [the 50 bytes of each element]) of an estado record, or
    None when it does not read as one."""
    try:
        n = int(registro.campos[0])
    except (IndexError, ValueError):
        return None
    elementos = [elemento(c) for c in registro.campos[1:]]
    if any(e is None for e in elementos):
        return None
    return n, elementos


# ---- How a record is judged -----------------------------------------------

def aceita(passo, nosso, seu, lista):
    """Whether the student's record `seu` answers as this program's
    `nosso` does, by the step's rule. `lista` is what the list holds
    before the step (the elements the script wrote)."""
    if nosso.bruto == seu.bruto or passo.regra == "ignorar":
        return True
    if passo.regra == "copia":
        if passo.linha == "estado":
            a, b = estado(nosso), estado(seu)
            return b is not None and all(x == y for x, y in zip(a[1], b[1])
                                         if texto_de(x) == texto_de(y))
        a, b = elemento(nosso.campos[0]), elemento(seu.campos[0]) if seu.campos else None
        return b is not None and (a == b or texto_de(a) != texto_de(b))
    if passo.regra == "textos":
        if passo.linha == "estado":
            a, b = estado(nosso), estado(seu)
            return (b is not None and a[0] == b[0]
                    and [texto_de(x) for x in a[1]] == [texto_de(x) for x in b[1]])
        a, b = elemento(nosso.campos[0]), elemento(seu.campos[0]) if seu.campos else None
        return b is not None and texto_de(a) == texto_de(b)
    if passo.regra == "igual":
        try:
            p = int(seu.campos[0])
        except (IndexError, ValueError):
            return False
        if int(nosso.campos[0]) == -1:
            return p == -1
        x = passo.extra
        return (x["ini"] <= p <= x["fim"] and p < len(lista)
                and minusculo(lista[p].texto) == minusculo(x["alvo"]))
    return False


# ---- What a report says ------------------------------------------------------

def lista_de(textos, colunas=LARGURA_DA_LISTA):
    """A whole list as ["a", "b"], cut with "..." to fit."""
    s = ", ".join(aspas(t) for t in textos)
    if len(s) + 2 > colunas:
        s = s[:colunas - 5] + "..."
    return "[" + s + "]"


def _janela(t, s, d, colunas):
    """The list from t[s] on, as much as fits; whether t[d] (or the end,
    when d is past it) is in it."""
    if s >= len(t):
        return ("[...]" if s > 0 else "[]"), True
    r = "[..., " if s > 0 else "["
    i = s
    while i < len(t):
        item = (", " if i > s else "") + aspas(t[i])
        fecho = 1 if i + 1 == len(t) else 6
        if len(r) + len(item) + fecho > colunas:
            break
        r += item
        i += 1
    mostra = i > d or i == len(t)
    if i == len(t):
        return r + "]", mostra
    return r + (", ...]" if i > s else "...]"), mostra


def diferenca(esperado, obtido, colunas=LARGURA_DA_LISTA):
    """Two lists of texts shown around their first difference, each within
    `colunas`, and that index."""
    d = 0
    while d < len(esperado) and d < len(obtido) and esperado[d] == obtido[d]:
        d += 1
    for antes in (2, 1, 0):
        s = d - min(d, antes)
        je, e = _janela(esperado, s, d, colunas)
        jo, o = _janela(obtido, s, d, colunas)
        if e and o:
            return je, jo, d

    def sozinho(t):
        if d < len(t):
            return ("A[%d]: " % d + aspas(t[d]))[:colunas]
        return "A[%d]: nada, a lista tem %s" % (d, roteiro.n_elementos(len(t)))
    return sozinho(esperado), sozinho(obtido), d


def _booleano(campo):
    return {b"1": "true", b"0": "false"}.get(campo, campo.decode("utf-8", "replace"))


def _sinal(campo):
    return {b"-1": "negativo", b"0": "zero", b"1": "positivo"}.get(campo, "?")


def _valor(registro):
    return registro.campos[0].decode("utf-8", "replace") if registro.campos else "nada"


def chamada(passo):
    """The call and the list it started from, as lines."""
    if passo.antes is None or passo.linha.startswith(("caso", "elem", "compara", "vagas", "nova")):
        return [passo.chamada]
    n = len(passo.antes)
    if n >= 20 and passo.antes == roteiro.numerados(n):
        linhas = ["%s na lista \"e000\" ... \"e%03d\" (%s)" % (passo.chamada, n - 1,
                                                              roteiro.n_elementos(n))]
    elif not passo.antes:
        linhas = [passo.chamada + " na lista vazia"]
    else:
        linhas = ["%s na lista %s" % (passo.chamada, lista_de(passo.antes))]
    if passo.alem is not None:
        linhas.append("com %s em A[%d], depois do fim (Fim() é %d)"
                      % (aspas(passo.alem[1]), passo.alem[0], n - 1))
    return linhas


def _par(esperado, obtido):
    return ["  esperado: " + esperado, "  obtido:   " + obtido]


def _imprimir(nosso, seu):
    def mostrar(b):
        s = aspas(b).replace("\\x0A", "\\n")
        return s if len(s) <= LARGURA_DA_LISTA else s[:LARGURA_DA_LISTA - 4] + '..."'
    e, o = nosso.impresso, seu.impresso
    d = 0
    while d < min(len(e), len(o)) and e[d] == o[d]:
        d += 1
    de = max(0, d - 20)
    linhas = _par(mostrar(e[de:]) if e else "nada", mostrar(o[de:]) if o else "nada")
    if de:
        linhas.append("  (a partir do caractere %d do que Imprimir escreveu)" % de)
    return linhas


def _bytes_do_elemento(posicao, esperado, obtido, antes, fontes):
    """What a whole-element comparison found at A[posicao] (or in the
    element returned), in the student's terms."""
    texto = aspas(texto_de(esperado))
    rotulo = "A[%d]" % posicao if posicao is not None else "o elemento retornado"
    linhas = ["  %s tem a string certa, %s, mas não os 50 bytes do elemento:" % (rotulo, texto)]
    iguais = [e for e in fontes if e.bytes == obtido]
    if iguais and iguais[0].bytes != esperado:
        ordem = [e for e in fontes if e.texto == iguais[0].texto]
        linhas.append("  das cópias de %s, esperada a %dª inserida, obtida a %dª" % (
            texto, next((i + 1 for i, e in enumerate(ordem) if e.bytes == esperado), 0),
            ordem.index(iguais[0]) + 1))
        linhas.append("  (strings iguais ficam na ordem de inserção)")
    elif antes is not None and obtido[len(texto_de(obtido)) + 1:] == antes[len(texto_de(obtido)) + 1:]:
        linhas.append("  depois do '\\0', ficaram os bytes que %s já tinha: a cópia" % rotulo)
        linhas.append("  parou no '\\0' (copie o elemento inteiro: A[i] = A[j])")
    else:
        linhas.append("  depois do '\\0' vieram outros bytes: a cópia não foi do elemento")
        linhas.append("  inteiro (copie o elemento inteiro: A[i] = A[j])")
    return linhas


def _estado(passo, nosso, seu, lista_antes, fontes):
    a, b = estado(nosso), estado(seu)
    if b is None:
        return _par("a lista", "algo que não é o estado da lista: " +
                    seu.bruto[:40].decode("utf-8", "replace"))
    textos_a = [texto_de(x) for x in a[1]]
    textos_b = [texto_de(x) for x in b[1]]
    if textos_a != textos_b and passo.regra != "copia":
        je, jo, d = diferenca(textos_a, textos_b)
        linhas = _par(je, jo) + ["  a primeira diferença está em A[%d]" % d]
        if a[0] != b[0]:
            linhas.append("  e nelem ficou %d, não %d" % (b[0], a[0]))
        return linhas
    if a[0] != b[0]:
        return _par("nelem %d" % a[0], "nelem %d" % b[0])
    for p, (x, y) in enumerate(zip(a[1], b[1])):
        if x != y and texto_de(x) == texto_de(y):
            antes = lista_antes[p].bytes if p < len(lista_antes) else None
            return _bytes_do_elemento(p, x, y, antes, fontes)
    return _par("a lista", "outra")


def explicar(passo, nosso, seu, lista, fontes):
    """Lines that say how `seu` differs from `nosso`, below the call."""
    op = passo.linha.split(" ", 1)[0]
    if op == "estado":
        return _estado(passo, nosso, seu, lista, fontes)
    if op == "imprimir":
        return _imprimir(nosso, seu)
    if op in ("inserir", "inserir_vetor", "vazia", "cheia"):
        return _par(_booleano(nosso.campos[0]), _booleano(seu.campos[0]) if seu.campos else "nada")
    if op == "compara":
        if seu.campos[:1] != nosso.campos[:1]:
            return _par(_sinal(nosso.campos[0]), _sinal(seu.campos[0]) if seu.campos else "nada")
        return ["  compara alterou a string de a ou de b: as duas devem ficar inalteradas"]
    if op == "elem":
        return _par("e.info[0] == '\\0', a string vazia",
                    "e.info[0] == %s" % aspas(bytes.fromhex(seu.campos[0].decode())) if seu.campos
                    else "nada")
    if op == "buscar":
        palavra = {b"nulo": "NULL", b"fora": "um ponteiro fora do vetor A"}
        def nome(c):
            return palavra.get(c, "&" + c.decode("utf-8", "replace"))
        return _par(nome(nosso.campos[0]), nome(seu.campos[0]) if seu.campos else "nada")
    if op == "remover":
        x = elemento(nosso.campos[0])
        y = elemento(seu.campos[0]) if seu.campos else None
        if y is None or texto_de(x) != texto_de(y):
            return _par(aspas(texto_de(x)), aspas(texto_de(y)) if y is not None else "nada")
        return _bytes_do_elemento(None, x, y, None, fontes)
    if op in ("busbin", "localizar"):
        esperado = _valor(nosso)
        if esperado != "-1":
            esperado += " (ou outra posição com a mesma string)"
        return _par(esperado, _valor(seu))
    return _par(_valor(nosso), _valor(seu))


# ---- A whole case ------------------------------------------------------------

class Veredito:
    """What became of one case: passed, and the lines that say why not."""

    def __init__(self, caso, passou, linhas):
        self.caso = caso
        self.passou = passou
        self.linhas = linhas


def julgar_caso(caso, nossos, fluxo, pos):
    """Judges `caso` in the student's `fluxo` from `pos`: (Veredito or
    None when the stream ended before the case did, where it ended, the
    step it ended in, where the next case begins)."""
    for i, passo in enumerate(caso.passos):
        nosso = nossos[passo.numero]
        if fluxo.startswith(nosso.bruto, pos):
            pos += len(nosso.bruto)
            continue
        seu, depois = ler_registro(fluxo, pos, passo)
        if seu is not None and aceita(passo, nosso, seu, passo.lista):
            pos = depois
            continue
        if seu is None:
            avulso = escrito_a_mais(fluxo, pos, passo)
            if avulso is None:
                return None, pos, i
            return Veredito(caso, False, chamada(passo) + avulso), pos, i
        linhas = chamada(passo) + explicar(passo, nosso, seu, passo.lista, caso.elementos)
        return Veredito(caso, False, linhas), depois, i
    return Veredito(caso, True, []), pos, None


def escrito_a_mais(fluxo, pos, passo):
    """Where `fluxo` at `pos` holds neither `passo`'s record nor the start
    of one the driver was cut off in, the student's code wrote there
    itself: the lines that say so. None where the driver stopped."""
    resto = fluxo[pos:pos + 200]
    cabeca = b"%d %s" % (passo.numero, passo.linha.split(" ", 1)[0].encode())
    if resto.startswith(cabeca) or cabeca.startswith(resto):
        return None
    linha = resto.split(b"\n", 1)[0][:60]
    return ["escreveu %s%s na saída, onde só Imprimir escreve"
            % (aspas(linha), "..." if len(linha) == 60 else "")]


def ler_nossos(casos, fluxo):
    """This program's records of the whole script, by step number."""
    nossos, pos = {}, 0
    for caso in casos:
        for passo in caso.passos:
            registro, pos = ler_registro(fluxo, pos, passo)
            if registro is None:
                raise RuntimeError("o registro de referência do passo %d (%s) não pôde ser lido"
                                   % (passo.numero, passo.linha[:30]))
            nossos[passo.numero] = registro
    return nossos


def julgar_tudo(casos, nossos, rodar, queda):
    """Each case's Veredito. `rodar(primeiro)` runs the driver on the
    script from case `primeiro` on and answers (what it wrote, and what
    else it did, for `queda`); where the driver stops inside a case (a
    crash, a hang, an exit), that case fails with the lines
    `queda(what it did)` gives and the driver starts again at the next.
    `rodar` answers None when no more runs may start (time is up): the
    rest fail with the line that says so, `queda(None)`."""
    vereditos, primeiro = [], 0
    while primeiro < len(casos):
        execucao = rodar(primeiro)
        if execucao is None:
            vereditos += [Veredito(c, False, queda(None)) for c in casos[primeiro:]]
            break
        fluxo, pos = execucao[0], 0
        for k in range(primeiro, len(casos)):
            veredito, pos, passo = julgar_caso(casos[k], nossos, fluxo, pos)
            if veredito is None:  # the driver stopped inside this case
                vereditos.append(Veredito(casos[k], False, chamada(casos[k].passos[passo]) +
                                          queda(execucao)))
                primeiro = k + 1
                break
            vereditos.append(veredito)
            if not veredito.passou and k + 1 < len(casos):
                pos = fluxo.find(nossos[casos[k + 1].passos[0].numero].bruto, pos)
                if pos < 0:
                    primeiro = k + 1
                    break
        else:
            primeiro = len(casos)
    return vereditos
