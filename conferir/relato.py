"""What the checker says of one case: a transcript's first difference, a
crash, a signal, in Portuguese for the student, within 80 columns."""
import re
import signal

PAUSA = b"Pressione qualquer tecla para continuar. . . "


def sem_controles(texto):
    """`texto` with every control character shown as an escape, so that
    nothing a student's code or a folder's name holds can move the cursor,
    repaint the screen or write the clipboard of the teacher's terminal."""
    saida = []
    for c in texto:
        o = ord(c)
        if o < 32 or o == 127 or 0x80 <= o < 0xA0 or 0x202A <= o <= 0x202E or 0x2066 <= o <= 0x2069:
            saida.append({"\a": "\\a", "\t": "\\t", "\r": "\\r", "\n": "\\n",
                          "\x1b": "\\e"}.get(c, "\\x%02X" % o if o < 256 else "\\u%04X" % o))
        else:
            saida.append(c)
    return "".join(saida)


def dizer(texto=""):
    """One line for the terminal: control characters made visible, cut at
    80 columns."""
    texto = sem_controles(texto)
    print(texto[:80] if len(texto) > 80 else texto, flush=True)


def explicar_queda(status, erro):
    """What a crash, a memory fault or a time limit means, in words."""
    onde = re.search(r"in (\S+).*?(tad3\.(?:cpp|h):\d+)", erro)
    lugar = " (%s, em %s)" % (onde.group(1), onde.group(2)) if onde else ""
    if "stack-overflow" in erro:
        return ["recursão sem fim: a pilha estourou" + lugar]
    asan = re.search(r"AddressSanitizer: ([\w-]+)", erro)
    if asan:
        return ["acesso à memória fora do lugar (%s)%s" % (asan.group(1), lugar)]
    ubsan = re.search(r"(tad3\.(?:cpp|h):\d+):\d+: runtime error: (.*)", erro)
    if ubsan:
        return ["comportamento indefinido em %s: %s" % (ubsan.group(1), ubsan.group(2))]
    if sinal_de(status) in ("SIGXCPU", "SIGKILL"):
        return ["passou do limite de tempo de CPU: um laço sem fim?"]
    if sinal_de(status):
        return ["o programa caiu (%s)%s" % (sinal_de(status), lugar)]
    return ["terminou com status %d%s" % (status, lugar)]


def sem_pausa(trechos):
    """The final wait is the program's own choice: its prompt is dropped,
    and the newline after it."""
    t = [x.replace(PAUSA, b"") for x in trechos]
    while t and t[-1] in (b"", b"\n"):
        t.pop()
    return t


def visivel(linha):
    """A line with its blanks and control characters shown."""
    s = linha.decode("latin-1")
    fim = "\u21b5" if s.endswith("\n") else " (sem quebra de linha)"
    s = s.rstrip("\n")
    corpo = s.rstrip(" ")
    s = corpo + "\u2423" * (len(s) - len(corpo))
    s = s.replace("\a", "\\a").replace("\r", "\\r").replace("\t", "\\t")
    return '"%s"%s' % (s, fim)


def resposta(texto):
    """An answer as typed, its trailing blanks shown."""
    corpo = texto.rstrip(" ")
    return '"%s"' % (corpo + "\u2423" * (len(texto) - len(corpo)))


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


def como_terminou(status):
    if sinal_de(status):
        return "o programa caiu (%s)" % sinal_de(status)
    return "o programa terminou (status %s)" % status


def comparar(esperados, vindos, respostas, status):
    """The first difference between two transcripts taken answer by
    answer: lines that say where, or None."""
    esperados, vindos = sem_pausa(esperados), sem_pausa(vindos)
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
            return [depois + ":", "  esperado: o fim do programa",
                    "  veio:     " + visivel(v.splitlines(True)[0])]
        if v is None:
            return [como_terminou(status) + " " + depois + "; faltou:",
                    "  esperado: " + visivel(e.splitlines(True)[0] if e else b"")]
        if not e:
            return [depois + ": esperado nada (a resposta é ignorada e a",
                    "  pergunta continua esperando); veio:",
                    "  " + visivel(v.lstrip(b"\n").splitlines(True)[0] if v.strip() else v)]
        n = 0
        while n < min(len(e), len(v)) and e[n] == v[n]:
            n += 1
        texto = anterior + e[:n]
        inicio = texto.rfind(b"\n") + 1
        linhas = ["linha %d, coluna %d, %s:" % (texto.count(b"\n") + 1, len(texto) - inicio + 1,
                                                 depois)]
        linhas.append("  esperado: " + visivel((texto[inicio:] + e[n:]).splitlines(True)[0]))
        if v[n:] or texto[inicio:]:
            linhas.append("  veio:     " + visivel((texto[inicio:] + v[n:]).splitlines(True)[0]))
        else:
            linhas.append("  veio:     nada")
        if i == len(vindos) - 1 and status is not None:
            linhas.append("  e " + como_terminou(status) + " ali")
        return linhas
    return None
