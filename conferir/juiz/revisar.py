"""Constructs that have no place in a list or its program, flagged for the
teacher's eyes: code that could act on the checker rather than be judged
by it (leave early, read the environment, reach outside its folder).

The source is read as the compiler reads it: lines joined where a
backslash ends one, comments dropped, string and character literals
(raw ones included) kept apart from the code, digraphs (%: for #) read as
what they stand for. Patterns then look at the code alone, or at the
literals alone, so that a word hidden in a comment-like string ("/*"),
split across lines or spelt with a digraph is still seen, and a word
inside a string is not taken for code."""
import bisect
import re

# (pattern, what is said, whether it is flagged in the program's file too,
# where it is looked for: "codigo", "literal", or "nome": names of
# functions, seen in the list's files wherever they stand as a name (a call,
# a pointer, a name in parentheses) and in the program's where called)
SUSPEITOS = [
    (r"#\s*define\s+main\b", "#define main", True, "codigo"),
    (r"#\s*define\s+(?:std::)?(?:fwrite|fputs|fputc|putc|putchar|puts|printf|fprintf|vprintf|"
     r"fflush|write|memcpy|memmove|memset|strcpy|strtol|getchar|malloc|calloc|realloc|free|exit|"
     r"abort|operator|new|delete)\b", "#define de função da biblioteca", True, "codigo"),
    (r"#\s*define\s+(?:elem|info|compara|Lista|nelem|A|Tamanho|Fim|Lista_vazia|Lista_cheia|"
     r"Inserir|Imprimir|busbin|Localizar|Buscar|Remover)\b", "#define de um nome da lista", True,
     "codigo"),
    (r"\b_(?:exit|Exit)\b", "_exit", True, "codigo"),
    (r"exit", "exit(", False, "nome"),
    (r"\b(?:asm|__asm__|__asm)\b", "asm", True, "codigo"),
    (r"\.incbin\b", ".incbin", True, "literal"),
    (r"\b(?:getenv|secure_getenv|environ|__environ|_environ)\b", "getenv", True, "codigo"),
    (r"fork|vfork|clone|posix_spawnp?", "fork", True, "nome"),
    (r"system|popen|exec[lv]p?e?", "system", False, "nome"),
    (r"#\s*include\s*<\s*/", "#include de caminho absoluto", True, "codigo"),
    (r"#\s*include\s*<[^>]*\.\.", "#include fora da pasta", True, "codigo"),
    (r"#\s*include\s+(?![<\"\s])", "#include com nome gerado por macro", True, "codigo"),
    (r"#\s*(?:include_next|import)\b", "#include_next ou #import", True, "codigo"),
    (r"##", "## (nomes montados pelo pré-processador)", True, "codigo"),
    (r"\b(?:quick_exit|at_quick_exit|atexit)\b", "quick_exit/atexit", True, "codigo"),
    (r"\b(?:constructor|destructor|init_array|fini_array|section|weakref|alias)\b",
     "seção, construtor ou apelido", True, "codigo"),
    (r"\bno_sanitize\w*", "no_sanitize (desliga o sanitizador)", True, "codigo"),
    (r"\b(?:__SANITIZE_\w+|__has_feature)\b", "pergunta pelo sanitizador", True, "codigo"),
    (r"\b__builtin_\w+", "__builtin", True, "codigo"),
    (r"syscall|dprintf|ptrace|dlsym|dlopen|mmap|mprotect|fdopen|dup2?|__libc_\w+|"
     r"__(?:read|write|open|close|pread|syscall)\w*", "chamada de sistema", True, "nome"),
    (r"write|read|open", "read/write/open", False, "nome"),
    (r"\b(?:stdin|w?cin|w?scanf|v?fw?scanf|getw?char(?:_unlocked)?|fgetw?[cs](?:_unlocked)?|"
     r"getw?c(?:_unlocked)?|fread(?:_unlocked)?|gets|getline|getdelim|fopen|freopen|open64|"
     r"w?ifstream|w?fstream|w?istream|basic_istream|pread|readv|preadv|stdio_filebuf|rdbuf|"
     r"fopencookie|funopen)\b",
     "lê a entrada ou abre um arquivo", False, "codigo"),
    (r"\bextern\s*\"\"", "extern \"C\"", False, "codigo"),
    (r"/proc\b|/dev/", "/proc ou /dev", True, "literal"),
    (r"\b(?:argv|__argv|program_invocation_name)\b", "argv", False, "codigo"),
    (r"#\s*define\s+(?:if|for|while|return|int|char|void|bool|true|false|const|static|"
     r"struct|class|printf|sizeof|switch|case|else|do)\b", "#define de palavra reservada", True,
     "codigo"),
]
# A name of SUSPEITOS "nome" that is not a member (x.read, p->write) nor part
# of a longer name; in the program's file, only where it is called (the
# name, perhaps a closing parenthesis, then an opening one).
_NOME = r"(?<![\w.])(?<!->)(?:%s)\b"
_CHAMADA = _NOME + r"\s*(?:\)\s*)?\("


def _compilar(padrao, onde, no_programa):
    """(pattern for the list's files, pattern for the program's file)."""
    if onde != "nome":
        return re.compile(padrao), re.compile(padrao) if no_programa else None
    return re.compile(_NOME % padrao), re.compile(_CHAMADA % padrao) if no_programa else None


_COMPILADOS = [(_compilar(p, onde, no_programa), dito, onde) for p, dito, no_programa, onde in SUSPEITOS]
# A directive that names a file between quotes (its name is a literal).
_INCLUDE_COM_ASPAS = re.compile(r"#\s*include\s*\"\"")
PROGRAMAS = ("main3.cpp", "main.cpp")

# Characters that start nothing the reader must see on its own: no comment,
# literal, digraph or line's end.
_COMUNS = re.compile(r"[^/\"'\n%<:\\]+")
PREFIXOS = ("", "L", "u", "U", "u8", "R", "LR", "uR", "UR", "u8R")
DIGRAFOS = {"%:": "#", "<:": "[", ":>": "]", "<%": "{", "%>": "}"}


def _juntar_linhas(texto):
    """Translation phase 2: a backslash at a line's end joins it to the
    next. The text, and the original line of each of its characters."""
    saida, linhas = [], []
    linha, i, n = 1, 0, len(texto)
    while i < n:
        c = texto[i]
        if c == "\\":
            j = i + 1
            if j < n and texto[j] == "\r":
                j += 1
            if j < n and texto[j] == "\n":
                linha += 1
                i = j + 1
                continue
        saida.append(c)
        linhas.append(linha)
        if c == "\n":
            linha += 1
        i += 1
    return "".join(saida), linhas


def _prefixo_de_literal(texto, i):
    """Whether the letters just before `i` are a literal's prefix (L, u,
    U, u8, R, LR, u8R...), not the end of a longer name."""
    j = i
    while j > 0 and (texto[j - 1].isalnum() or texto[j - 1] == "_"):
        j -= 1
    return texto[j:i] in PREFIXOS


def ler_fonte(texto):
    """The code and the literals of a C++ source, line by line: (code as
    {line: text}, literals as [(line, contents)]). Comments are dropped,
    each literal leaves "" in the code, and digraphs are replaced."""
    texto, origem = _juntar_linhas(texto)
    literais = []
    n, i = len(texto), 0
    # A logical line (lines joined, comments spanning lines included) is
    # kept under the line it begins on, so that a directive split across
    # lines reads whole.
    logica = [1]
    pedacos = {}  # each logical line's pieces, joined once at the end
    # The code read since the last string literal (None when none came just
    # before, or code did): "/pr" "oc" is one string, across lines too,
    # and so is "/de" R"(v)", whose prefix R is read as code first.
    apos_literal = [None]

    def acrescentar(_, s):
        pedacos.setdefault(logica[0], []).append(s)
        if apos_literal[0] is not None:
            apos_literal[0] += s
            if len(apos_literal[0].strip()) > 3:
                apos_literal[0] = None

    def junto_ao_anterior():
        return apos_literal[0] is not None and apos_literal[0].strip() in PREFIXOS

    while i < n:
        if i == 0 or texto[i - 1] == "\n":
            logica[0] = origem[i]
        c = texto[i]
        duas = texto[i:i + 2]
        if duas == "//":
            while i < n and texto[i] != "\n":
                i += 1
            continue
        if duas == "/*":
            fim = texto.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            acrescentar(origem[i], " ")
            i = fim
            continue
        if c == '"' and i > 0 and texto[i - 1] == "R" and _prefixo_de_literal(texto, i):
            abre = texto.find("(", i + 1)
            delimitador = texto[i + 1:abre] if 0 <= abre - i - 1 <= 16 else None
            if delimitador is not None and not re.search(r"[\s\\()]", delimitador):
                fecho = ")" + delimitador + '"'
                fim = texto.find(fecho, abre + 1)
                fim = n if fim < 0 else fim
                if junto_ao_anterior():
                    literais[-1] = (literais[-1][0], literais[-1][1] + texto[abre + 1:fim])
                else:
                    literais.append((origem[i], texto[abre + 1:fim]))
                acrescentar(origem[i], '""')
                apos_literal[0] = ""
                i = fim + len(fecho)
                continue
        if c in "\"'" and (c == '"' or _prefixo_de_literal(texto, i)):
            j = i + 1
            while j < n and texto[j] != c and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            conteudo = texto[i + 1:min(j, n)]
            if c == '"' and junto_ao_anterior():
                literais[-1] = (literais[-1][0], literais[-1][1] + conteudo)
            else:
                literais.append((origem[i], conteudo))
            acrescentar(origem[i], c + c)
            apos_literal[0] = "" if c == '"' else None
            i = j + 1
            continue
        if duas in DIGRAFOS:
            acrescentar(origem[i], DIGRAFOS[duas])
            i += 2
            continue
        if c != "\n":
            corrida = _COMUNS.match(texto, i + 1)  # the plain characters after it, in one piece
            fim = corrida.end() if corrida else i + 1
            acrescentar(origem[i], texto[i:fim])
            i = fim
            continue
        i += 1
    codigo = {linha: "".join(partes) for linha, partes in pedacos.items()}
    return codigo, literais


def ler(dados):
    """ler_fonte of a source given as bytes (decoded as UTF-8) or text."""
    return ler_fonte(dados.decode("utf-8", errors="replace") if isinstance(dados, bytes) else dados)


def _incluidos(codigo, literais):
    """The quoted #includes of a source read by ler_fonte: (line, the
    file's name as written)."""
    por_linha = {}
    for numero, conteudo in literais:
        por_linha.setdefault(numero, conteudo)
    return [(numero, por_linha.get(numero, "")) for numero, linha in codigo.items()
            if _INCLUDE_COM_ASPAS.search(linha)]


def suspeitos_da_pasta(fontes):
    """What suspeitos finds in each of a folder's sources ({name: bytes}),
    in order of name. A program (main3.cpp, main.cpp) has the program's
    rules only if no other source includes it: included in the list's
    files, it is compiled into the list's driver."""
    incluidos = {alvo for nome, dados in fontes.items() for alvo in PROGRAMAS
                 if nome.lower() != alvo and inclui(dados, alvo)}
    achados = []
    for nome, dados in sorted(fontes.items()):
        programa = nome.lower() in PROGRAMAS and nome.lower() not in incluidos
        achados += suspeitos(nome, dados, programa)
    return achados


def suspeitos(nome, dados, programa):
    """The lines of one source that use a construct of SUSPEITOS, with the
    program's rules or the list's: 'file:line: what', in order, each
    once. Patterns read the code as one text, so that a name and its
    parenthesis on two lines are seen together."""
    codigo, literais = ler(dados)
    numeros = sorted(codigo)
    inicios, partes, posicao = [], [], 0
    for numero in numeros:
        inicios.append(posicao)
        partes.append(codigo[numero])
        posicao += len(codigo[numero]) + 1
    junto = "\n".join(partes)
    achados = []
    for (da_lista, do_programa), dito, onde in _COMPILADOS:
        padrao = do_programa if programa else da_lista
        if padrao is None:
            continue
        if onde == "literal":
            achados += [(numero, dito) for numero, conteudo in literais if padrao.search(conteudo)]
        else:
            achados += [(numeros[bisect.bisect_right(inicios, m.start()) - 1], dito)
                        for m in padrao.finditer(junto)]
    # An #include "…" names its file in a literal: absolute, or from outside.
    for numero, arquivo in _incluidos(codigo, literais):
        if arquivo.startswith("/"):
            achados.append((numero, "#include de caminho absoluto"))
        elif ".." in arquivo:
            achados.append((numero, "#include fora da pasta"))
    vistos, saida = set(), []
    for numero, dito in sorted(achados):
        linha = "%s:%d: %s" % (nome, numero, dito)
        if linha not in vistos:
            vistos.add(linha)
            saida.append(linha)
    return saida


def inclui(dados, arquivo):
    """Whether a source #includes `arquivo` (any letter case) by a quoted
    name: a program that includes tad3.cpp is built as one unit."""
    return any(nome.strip().lower().rsplit("/", 1)[-1] == arquivo
               for _, nome in _incluidos(*ler(dados)))


def chamadas_e_definicoes(dados, nomes):
    """Which of `nomes` (functions) a source calls, and which it defines."""
    codigo = " ".join(ler(dados)[0].values())
    chamados = {n for n in nomes if re.search(r"\b%s\s*\(" % n, codigo)}
    definidos = {n for n in nomes
                 if re.search(r"\b%s\s*\([^;{}()]*\)\s*(?:const\s*)?\{" % n, codigo)}
    return chamados, definidos
