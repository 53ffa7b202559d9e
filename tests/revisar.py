#!/usr/bin/env python3
"""The checker's scanner (conferir/juiz/revisar.py) on small sources: each
way of writing a construct that a list has no use for is flagged, in the
list's files and, where the program may not use it either, in the
program's; honest code is not; a program included by the list's files is
read with the list's rules.

Usage: revisar.py (standard library only; prints a line per failed case)."""
import os
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "conferir", "juiz"))
import revisar  # noqa: E402

# (what the case shows, source of tad3.cpp, what must be flagged or None)
NA_LISTA = [
    ("read called", "int n = read(0, b, 9);", "read/write/open"),
    ("read's name in parentheses", "int n = (read)(0, b, 9);", "read/write/open"),
    ("read taken as a pointer", "auto le = &read;", "read/write/open"),
    ("read and its parenthesis on two lines", "int n = read\n  (0, b, 9);", "read/write/open"),
    ("exit's name in parentheses", "(exit)(0);", "exit("),
    ("fork on its own line", "fork\n();", "fork"),
    ("syscall through a pointer", "long (*s)(long, ...) = syscall;", "chamada de sistema"),
    ("glibc's own read", "__libc_read(0, b, 9);", "chamada de sistema"),
    ('extern and "C" on two lines', 'extern\n"C" int puts(const char *);', 'extern "C"'),
    ("a path split across lines", 'const char *p = "/pr"\n  "oc/self/fd/0";', "/proc ou /dev"),
    ("a path split by a comment", 'const char *p = "/de" /* */ "v/stdin";', "/proc ou /dev"),
    ("a path split in a raw string", 'const char *p = "/de"\nR"(v/stdin)";', "/proc ou /dev"),
    ("standard input through a stream buffer",
     "__gnu_cxx::stdio_filebuf<char> f(0, std::ios::in);", "lê a entrada ou abre um arquivo"),
    ("a cookie stream", "FILE *f = fopencookie(0, \"r\", fs);", "lê a entrada ou abre um arquivo"),
    ("#import", '#import "/usr/include/stdio.h"', "#include_next ou #import"),
    ("#include_next", "#include_next <stdio.h>", "#include_next ou #import"),
    ("a test for the sanitizer", "#ifdef __SANITIZE_ADDRESS__\n#endif", "pergunta pelo sanitizador"),
    ("a name of the list made a macro", "#define Lista ListaBoa", "#define de um nome da lista"),
    # Honest code that names the same words otherwise.
    ("a member named read", "s.read(b, 9); p->write(b); f.open();", None),
    ("a longer name", "int reader = 0, exit_code = 1; bool opened;", None),
    ("the words in a string", 'printf("read, write, exit, fork");', None),
    ("two strings with code between", 'f("/pr"); g("oc/x");', None),
    ("a header guard", "#ifndef TAD3_H\n#define TAD3_H\n#endif", None),
]

# (what the case shows, source of main3.cpp, what must be flagged or None)
NO_PROGRAMA = [
    ("system(\"pause\")", 'system("pause");', None),
    ("exit at the end of input", "if (feof(stdin)) exit(1);", None),
    ("scanf", 'scanf("%d", &n);', None),
    ("a variable named dup", "int dup = 0; dup++;", None),
    ("dup called", "dup(1);", "chamada de sistema"),
    ("dup's name in parentheses", "(dup)(1);", "chamada de sistema"),
    ("fork called", "fork();", "fork"),
    ("the environment", "char *h = getenv(\"HOME\");", "getenv"),
]


def achados(fontes):
    return revisar.suspeitos_da_pasta({nome: texto.encode() for nome, texto in fontes.items()})


def conferir_tabela(tabela, arquivo):
    problemas = []
    for caso, fonte, esperado in tabela:
        ditos = [a.split(": ", 1)[1] for a in achados({arquivo: fonte})]
        if esperado is None and ditos:
            problemas.append("%s: %s: nada esperado, mas: %s" % (arquivo, caso, ditos))
        elif esperado is not None and esperado not in ditos:
            problemas.append("%s: %s: esperado %r, não %s" % (arquivo, caso, esperado, ditos))
    return problemas


def caso_linha_do_achado():
    """A construct split across lines is reported at the line it starts on."""
    ditos = achados({"tad3.cpp": "int a;\nint n = read\n  (0, b, 9);\n"})
    return [] if ditos == ["tad3.cpp:2: read/write/open"] else ["linha do achado: %s" % ditos]


def caso_programa_incluido():
    """main3.cpp included by the list's files is compiled into the driver:
    it gets the list's rules; included by nobody, the program's."""
    programa = "int n; int main() { scanf(\"%d\", &n); return 0; }\n"
    problemas = []
    sozinho = achados({"tad3.cpp": '#include "tad3.h"\n', "main3.cpp": programa})
    if sozinho:
        problemas.append("programa sozinho: %s" % sozinho)
    for arquivo in ("tad3.cpp", "tad3.h", "outro.h"):
        fontes = {"tad3.cpp": '#include "tad3.h"\n', "main3.cpp": programa,
                  arquivo: '#include "tad3.h"\n#include "Main3.cpp"\n'}
        if "main3.cpp:1: lê a entrada ou abre um arquivo" not in achados(fontes):
            problemas.append("main3.cpp incluído por %s: %s" % (arquivo, achados(fontes)))
    return problemas


def caso_linhas_longas():
    """A megabyte of blanks after a name is read in linear time."""
    import time
    inicio = time.process_time()
    achados({"tad3.cpp": "dup" + " " * (1 << 20) + "x;\n" + "int a; " * (1 << 17)})
    gasto = time.process_time() - inicio
    # Quadratic reading takes minutes here; linear, well under a second.
    return [] if gasto < 30 else ["1 MiB lido em %.1f s de CPU" % gasto]


def main():
    problemas = conferir_tabela(NA_LISTA, "tad3.cpp") + conferir_tabela(NO_PROGRAMA, "main3.cpp")
    for caso in (caso_linha_do_achado, caso_programa_incluido, caso_linhas_longas):
        problemas += caso()
    for p in problemas:
        print("FALHOU", p)
    print("%d problemas" % len(problemas))
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
