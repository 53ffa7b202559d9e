#!/usr/bin/env python3
"""The class mode of the checker (conferir/juiz/turma.py), without compiling
anything: submissions as a learning platform hands them out, hostile
archives and links, a class read once by descriptor (a folder swapped
while or after it is read), one student refused without the others,
grades from a file of weights, the spreadsheet as LibreOffice's first
import reads it, the table, the progress line and the reports.

Usage: turma.py
"""
import csv
import io
import os
import re
import stat
import sys
import tempfile
import time
import types
import unicodedata
import warnings
import zipfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "conferir", "juiz"))
import relato  # noqa: E402
import turma  # noqa: E402


def zip_em_bytes(entradas):
    """A zip of `entradas`: (name, bytes) for a file, (name, None) for a
    folder, or a ZipInfo with its bytes for an entry made by hand."""
    buffer = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # a repeated name, on purpose
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
            for nome, dados in entradas:
                if isinstance(nome, zipfile.ZipInfo):
                    z.writestr(nome, dados)
                elif dados is None:
                    z.writestr(nome if nome.endswith("/") else nome + "/", b"")
                else:
                    z.writestr(nome, dados)
    return buffer.getvalue()


def escrever(caminho, dados):
    os.makedirs(os.path.dirname(caminho), exist_ok=True)
    with open(caminho, "wb") as f:
        f.write(dados)


def arvore_em_disco(raiz, entradas):
    for nome, dados in entradas:
        if dados is None:
            os.makedirs(os.path.join(raiz, nome), exist_ok=True)
        else:
            escrever(os.path.join(raiz, nome), dados)


def lista(nome):
    """A student's files, tad3.h saying whose it is."""
    return [("tad3.h", ("// " + nome + "\n").encode()), ("tad3.cpp", b"// tad3.cpp\n")]


def dentro(pasta, entradas):
    """`entradas` inside the folder `pasta`: a ZipInfo made by hand keeps
    its mode and date."""
    saida = []
    for n, d in entradas:
        if isinstance(n, zipfile.ZipInfo):
            info = zipfile.ZipInfo(pasta + "/" + n.filename, n.date_time)
            info.create_system, info.external_attr = n.create_system, n.external_attr
            n = info
        else:
            n = pasta + "/" + n
        saida.append((n, d))
    return saida


def conteudo(caminho):
    with open(caminho, "rb") as f:
        return f.read()


def instantaneo(raiz, fora_de):
    """Every path below `raiz` with its size, but those below `fora_de`."""
    vistos = {}
    for pasta, pastas, arquivos in os.walk(raiz):
        if os.path.abspath(pasta).startswith(os.path.abspath(fora_de)):
            pastas[:] = []
            continue
        for n in pastas + arquivos:
            c = os.path.join(pasta, n)
            vistos[c] = os.lstat(c).st_size if n in arquivos else None
    return vistos


# ---- Submissions as a platform hands them out ------------------------------

P = "_assignsubmission_file_"
# A class as Moodle's "download all" gives it, a folder per student: the
# name, then what the submission must come to: the text of the tad3.h
# found, or a piece of the warning.
TURMA = (
    dentro("Ana Souza_101" + P, lista("Ana")) +
    dentro("Bruno Lima_102" + P, [("entrega.zip", zip_em_bytes(
        dentro("trabalho", lista("Bruno")) + [("__MACOSX/trabalho/._tad3.h", b"x")]))]) +
    dentro("Carla Dias_103" + P, dentro("projeto/src", lista("Carla"))) +
    [("Davi Reis_104_assignsubmission_onlinetext_/onlinetext.html", b"<p>oi</p>")] +
    dentro("Davi Reis_104" + P, lista("Davi")) +
    dentro("Érica Nunes_105" + P, [("lista.rar", b"Rar!\x1a\x07\x00")]) +
    dentro("Fábio Melo_106" + P,
           [("a.zip", zip_em_bytes([("b.zip", zip_em_bytes(lista("Fábio")))]))]) +
    dentro("Gil Paz_107" + P, dentro("v1", lista("Gil")) + dentro("v2", lista("Gil"))) +
    dentro("Hugo Rios_108" + P, dentro("codigo", lista("Hugo")) + [("leia.txt", b"oi")])
)
ESPERADO = [
    ("Ana Souza", "// Ana"), ("Bruno Lima", "// Bruno"), ("Carla Dias", "// Carla"),
    ("Davi Reis", "// Davi"), ("Érica Nunes", "aviso: .rar"),
    ("Fábio Melo", "aviso: .zip dentro"),
    ("Gil Paz", "aviso: mais de um tad3.h"), ("Hugo Rios", "// Hugo"),
]
# The same students as loose files (the download without a folder each).
SOLTOS = [("Ana Souza_101" + P + n, d) for n, d in lista("Ana")] + [
    ("Bruno Lima_102" + P + "bruno.zip", zip_em_bytes(dentro("trabalho", lista("Bruno"))))]


def conferir_entregas(achadas, esperado, destino_de_extraidos=None):
    problemas = []
    nomes = [(e.nome, e.aviso) for e in achadas]
    if [e.nome for e in achadas] != [n for n, _ in esperado]:
        return ["nomes: %r" % nomes]
    for e, (nome, quer) in zip(achadas, esperado):
        if quer.startswith("aviso: "):
            if not e.aviso or quer[7:] not in e.aviso:
                problemas.append("%s: aviso %r, esperado %r" % (nome, e.aviso, quer))
            continue
        if e.aviso:
            problemas.append("%s: aviso %r" % (nome, e.aviso))
        elif quer == "sem tad3.h":  # left for the checker to say what is missing
            if os.path.lexists(os.path.join(e.pasta, "tad3.h")):
                problemas.append("%s: achou uma tad3.h em %s" % (nome, e.pasta))
        elif conteudo(os.path.join(e.pasta, "tad3.h")).decode().strip() != quer:
            problemas.append("%s: a pasta %s não é a sua" % (nome, e.pasta))
        elif destino_de_extraidos and not os.path.realpath(e.pasta).startswith(
                os.path.realpath(destino_de_extraidos) + os.sep):
            problemas.append("%s: %s fora do destino" % (nome, e.pasta))
    return problemas


def caso_plataforma(temporario):
    """The class's zip, that zip wrapped in one more folder, the class
    unzipped on disk, and the loose files."""
    problemas = []
    formas = [
        ("zip", zip_em_bytes(TURMA), ESPERADO),
        ("zip_com_pasta", zip_em_bytes(dentro("Turma 2024", TURMA)), ESPERADO),
        ("soltos", zip_em_bytes(SOLTOS), ESPERADO[:2]),
    ]
    for nome, dados, esperado in formas:
        destino = os.path.join(temporario, nome + "_destino")
        os.mkdir(destino, 0o700)
        escrever(os.path.join(temporario, nome + ".zip"), dados)
        achadas = turma.entregas([os.path.join(temporario, nome + ".zip")], destino)
        problemas += ["%s: %s" % (nome, p) for p in conferir_entregas(achadas, esperado, destino)]
    disco = os.path.join(temporario, "disco")
    arvore_em_disco(disco, TURMA)
    os.mkdir(os.path.join(temporario, "disco_destino"), 0o700)
    achadas = turma.entregas([disco], os.path.join(temporario, "disco_destino"))
    problemas += ["disco: %s" % p for p in conferir_entregas(achadas, ESPERADO)]
    return problemas


def caso_pastas_sem_plataforma(temporario):
    """A folder holding tad3.h, a folder of student folders and zips, a
    folder holding only the zip its student sent."""
    arvore_em_disco(temporario, dentro("ana", lista("Ana")) +
                    dentro("turma/bruno/projeto", lista("Bruno")) +
                    dentro("turma/carla", lista("Carla")) +
                    [("turma/davi.zip", zip_em_bytes(lista("Davi")))] +
                    [("sozinho/trabalho.zip", zip_em_bytes(dentro("x", lista("Eva"))))])
    destino = os.path.join(temporario, "destino")
    os.mkdir(destino, 0o700)
    achadas = turma.entregas([os.path.join(temporario, n) for n in ("ana", "turma", "sozinho")],
                             destino)
    return conferir_entregas(achadas, [("ana", "// Ana"), ("bruno", "// Bruno"),
                                       ("carla", "// Carla"), ("davi", "// Davi"),
                                       ("sozinho", "// Eva")])


def entrada(nome, modo):
    info = zipfile.ZipInfo(nome)
    info.create_system = 3
    info.external_attr = modo << 16
    return info


# A student's zip that must be refused: the piece of the warning.
HOSTIS = [
    ("link", [(entrada("tad3.h", stat.S_IFLNK | 0o777), b"/etc/shadow")], "link simbólico"),
    ("link_de_pasta", [(entrada("s", stat.S_IFLNK | 0o777), b"/"), ("s/tad3.h", b"x")],
     "link simbólico"),
    ("fifo", [(entrada("tad3.h", stat.S_IFIFO | 0o644), b"")], "nem pasta"),
    ("ponto_ponto", [("tad3.h", b"x"), ("../fora.txt", b"x")], "'..'"),
    ("ponto_ponto_no_meio", [("a/../../fora.txt", b"x")], "'..'"),
    ("barra_invertida", [("..\\fora.txt", b"x")], "'..'"),
    ("absoluto", [("ABSOLUTO", b"x")], "absoluto"),
    ("controle", [("tad3\x1b[2J.h", b"x")], "controle"),
    ("bomba", [("tad3.h", bytes(turma.LIMITE_ALUNO + 1))], "MiB"),
    ("bomba_em_pedacos", [("p%d" % i, bytes(1 << 20)) for i in range(21)], "MiB"),
    ("entradas_demais", [("f%d" % i, b"") for i in range(turma.LIMITE_ENTRADAS_ALUNO + 1)],
     "entradas"),
    ("nome_repetido", [("tad3.h", b"a"), ("tad3.h", b"b")], "repetido"),
    ("arquivo_e_pasta", [("tad3.h", b"a"), ("tad3.h/x", b"b")], "mesmo nome"),
    ("nao_e_zip", None, "não é um .zip"),
]


def caso_arquivos_hostis(temporario):
    """Each hostile zip as the argument and as a student's zip inside the
    class's: refused with a warning, the other student untouched, nothing
    written outside the destination, nothing over the bound inside it."""
    problemas = []
    for nome, entradas, aviso in HOSTIS:
        base = os.path.join(temporario, nome)
        os.mkdir(base)
        if entradas is None:
            dados = b"PK\x03\x04 isto nao e um zip"
        else:
            entradas = [(os.path.join(base, "absoluto.txt") if n == "ABSOLUTO" else n, d)
                        for n, d in entradas]
            dados = zip_em_bytes(entradas)
        escrever(os.path.join(base, "entradas", "x.zip"), dados)
        escrever(os.path.join(base, "entradas", "turma.zip"), zip_em_bytes(
            dentro("Mallory Alves_1" + P, [("x.zip", dados)]) +
            dentro("Ana Souza_2" + P, lista("Ana"))))
        os.mkdir(os.path.join(base, "destino"), 0o700)
        antes = instantaneo(base, os.path.join(base, "destino"))
        achadas = turma.entregas(
            [os.path.join(base, "entradas", n) for n in ("x.zip", "turma.zip")],
            os.path.join(base, "destino"))
        problemas += ["%s: %s" % (nome, p) for p in conferir_entregas(
            achadas, [("Ana Souza", "// Ana"), ("Mallory Alves", "aviso: " + aviso),
                      ("x", "aviso: " + aviso)], os.path.join(base, "destino"))]
        depois = instantaneo(base, os.path.join(base, "destino"))
        if depois != antes:
            problemas.append("%s: escreveu fora do destino: %r" % (
                nome, sorted(set(depois) ^ set(antes))))
        extraido = sum(os.lstat(os.path.join(p, a)).st_size
                       for p, _, arquivos in os.walk(os.path.join(base, "destino"))
                       for a in arquivos)
        if extraido > turma.LIMITE_ALUNO:
            problemas.append("%s: %d bytes extraídos" % (nome, extraido))
    return problemas


def caso_links_no_disco(temporario):
    """Links in a class on disk, to a private file and to a private
    folder holding a tad3.h: reported, never followed."""
    privado = os.path.join(temporario, "privado")
    arvore_em_disco(privado, [("segredo.h", b"segredo"), ("dir/tad3.h", b"// privado")])
    os.chmod(os.path.join(privado, "segredo.h"), 0o600)
    turma_ = os.path.join(temporario, "turma")
    arvore_em_disco(turma_, dentro("ana", lista("Ana")) + [("bruno/tad3.cpp", b"")] +
                    [("carla/leia.txt", b"")] + dentro("eva", lista("Eva")))
    os.remove(os.path.join(turma_, "ana", "tad3.h"))
    os.symlink(os.path.join(privado, "segredo.h"), os.path.join(turma_, "ana", "tad3.h"))
    os.symlink(os.path.join(privado, "segredo.h"), os.path.join(turma_, "bruno", "tad3.h"))
    os.symlink(os.path.join(privado, "dir"), os.path.join(turma_, "carla", "projeto"))
    os.symlink(os.path.join(privado, "dir"), os.path.join(turma_, "davi"))
    os.mkdir(os.path.join(temporario, "destino"), 0o700)
    achadas = turma.entregas([turma_], os.path.join(temporario, "destino"))
    problemas = conferir_entregas(achadas, [("ana", "aviso: link"), ("bruno", "aviso: link"),
                                            ("carla", "sem tad3.h"), ("davi", "aviso: link"),
                                            ("eva", "// Eva")])
    # As a shell's * gives them: the links are arguments of their own.
    argumentos = sorted(os.path.join(turma_, n) for n in os.listdir(turma_))
    achadas_uma_a_uma = turma.entregas(argumentos, os.path.join(temporario, "destino"))
    problemas += conferir_entregas(achadas_uma_a_uma, [
        ("ana", "aviso: link"), ("bruno", "aviso: link"), ("carla", "sem tad3.h"),
        ("davi", "aviso: link"), ("eva", "// Eva")])
    for e in achadas + achadas_uma_a_uma:
        if not e.aviso and os.path.realpath(e.pasta).startswith(os.path.realpath(privado)):
            problemas.append("%s: seguiu o link até %s" % (e.nome, e.pasta))
    return problemas


# ---- Grades ----------------------------------------------------------------

PESOS = """\
# pesos de teste
lista.inserir = 2        # inserir_...
lista.busca   = 1 : busbin buscar
principal     = 1,5
"""
MAIS_LONGO = "lista = 1 : inserir\ndesempate = 3 : inserir_desempate\n"
RESTO = "inserir = 1\nresto = 1 : *\n"
GRUPO_SEM_CASOS = "inserir = 1\ncopia = 5\n"
TODOS = ["inserir_ordem", "inserir_desempate", "busbin", "buscar", "principal_a", "principal_b"]


def resultado(casos, compilou=True, nome="Ana", aviso=None, revisar=(), numero=None,
              motivo=None, notas=()):
    """A result as conferir.py makes it, with the Entrega it came from;
    `casos` maps an id to whether it passed."""
    entrega = types.SimpleNamespace(nome=nome, pasta="/tmp/copia/" + nome, aviso=None,
                                    origem="/turma/" + nome, numero=numero, notas=list(notas))
    res = types.SimpleNamespace(pasta=entrega.pasta, nome=nome, compilou=compilou,
                                casos=[(i, "faz " + i, p, [] if p else ["errou"])
                                       for i, p in casos.items()],
                                linhas=[], revisar=list(revisar), entrega=entrega)
    if aviso:
        res.aviso = aviso
    if motivo:
        res.motivo = motivo
    return res


def todos(**trocas):
    casos = {i: True for i in TODOS}
    for i, p in trocas.items():
        if p is None:
            del casos[i]
        else:
            casos[i] = p
    return casos


# what, weights, cases of the result, compiled, the checker's full list of
# ids (None: not given), grade
NOTAS = [
    ("tudo passou", PESOS, todos(), True, TODOS, 10),
    ("não compilou", PESOS, todos(), False, TODOS, 0),
    ("sem diálogo: o grupo conta 0", PESOS, todos(principal_a=None, principal_b=None), True, TODOS,
     10 * 3 / 4.5),
    ("sem diálogo, sem a lista completa", PESOS, todos(principal_a=None, principal_b=None), True,
     None, 10 * 3 / 4.5),
    ("metade de inserir", PESOS, todos(inserir_desempate=False), True, TODOS, 10 * 3.5 / 4.5),
    ("diálogo travou: o caso que não rodou falhou", PESOS, todos(principal_b=None), True, TODOS,
     10 * 3.75 / 4.5),
    ("o começo mais longo decide", MAIS_LONGO, {"inserir_ordem": True, "inserir_desempate": False},
     True, ["inserir_ordem", "inserir_desempate"], 2.5),
    ("'*' fica com o resto", RESTO, {"inserir_ordem": True, "remover": False}, True,
     ["inserir_ordem", "remover"], 5),
    ("'*' sem casos fica de fora", RESTO, {"inserir_ordem": True}, True, None, 10),
    ("grupo sem casos no conferidor fica de fora", GRUPO_SEM_CASOS,
     {"inserir_ordem": True, "busbin": True}, True, ["inserir_ordem", "busbin"], 10),
    ("grupo sem casos conta 0 sem a lista completa", GRUPO_SEM_CASOS,
     {"inserir_ordem": True, "busbin": True}, True, None, 10 / 6),
]

# weights that must be refused, and what the message must say
PESOS_ERRADOS = [
    ("lista = x\n", "linha 1: o peso"),
    ("# comentário\n\nlista 2\n", "linha 3: esperado"),
    ("a = 1\na = 2\n", "linha 2: o grupo a já apareceu na linha 1"),
    ("a = 1 : inserir\nb = 1 : inserir\n", "linha 2: 'inserir' já está no grupo a"),
    ("a = -1\n", "linha 1: o peso"),
    ("a = 1 : ../x\n", "linha 1: '../x' não é um prefixo válido"),
    ("a = 1 :\n", "linha 1: depois de ':'"),
    ("a = 0\n", "nenhum grupo tem peso"),
]


def caso_notas(temporario):
    problemas = []
    for i, (o_que, texto, casos, compilou, completa, esperada) in enumerate(NOTAS):
        caminho = os.path.join(temporario, "pesos%d.txt" % i)
        escrever(caminho, texto.encode())
        pesos = turma.ler_pesos(caminho)
        lista_completa = [(c, "faz " + c) for c in completa] if completa else None
        obtida = turma.nota(resultado(casos, compilou), pesos, lista_completa)
        if abs(obtida - esperada) > 1e-9:
            problemas.append("%s: nota %r, esperada %r" % (o_que, obtida, esperada))
    pesos = turma.ler_pesos(os.path.join(temporario, "pesos0.txt"))
    if turma.nota(resultado(todos(), aviso="não é um .zip válido"), pesos) != 0:
        problemas.append("uma entrega que não pôde ser usada não teve 0")
    for texto, dito in PESOS_ERRADOS:
        caminho = os.path.join(temporario, "errado.txt")
        escrever(caminho, texto.encode())
        try:
            turma.ler_pesos(caminho)
            problemas.append("aceitou %r" % texto)
        except ValueError as erro:
            if dito not in str(erro):
                problemas.append("%r: %s (esperado %r)" % (texto, erro, dito))
    try:
        turma.ler_pesos(os.path.join(temporario, "nao_existe.txt"))
        problemas.append("aceitou um arquivo de pesos que não existe")
    except ValueError:
        pass
    return problemas


def caso_pesos_do_repositorio(_):
    """The weights shipped put every case of the checker's list in a group
    of the list, and the program's in the program's, all with weight."""
    import principal
    import roteiro
    ids = [c[0] for c in roteiro.tabela() if c[2] == "caso"]
    programa = [i for i, _ in principal.tabela()]
    pesos = turma.ler_pesos()
    problemas = []
    for i in ids + programa:
        g = pesos.grupo_de(i)
        quer = "principal" if i.startswith(principal.PREFIXO) else "lista."
        if g is None or g.peso <= 0 or not g.nome.startswith(quer):
            problemas.append("%s: grupo %s" % (i, g and g.nome))
    return problemas


def caso_guia_lista_os_casos(_):
    """docs/professor.md's table of cases names every case of the checker
    with the words its report uses, and no case it no longer has."""
    import principal
    import roteiro
    with open(os.path.join(RAIZ, "docs", "professor.md"), encoding="utf-8") as f:
        linhas = re.findall(r"^\| `(\w+)` \| (.*?) \|", f.read(), re.M)
    no_guia = {nome: descricao.replace("\\`", "`") for nome, descricao in linhas}
    no_codigo = {c[0]: c[1] for c in roteiro.tabela()}
    no_codigo.update(principal.tabela())
    problemas = ["%s: o guia diz %r, o relatório %r" % (n, no_guia.get(n), d)
                 for n, d in no_codigo.items() if no_guia.get(n) != d]
    extras = set(no_guia) - set(no_codigo) - {principal.PREFIXO + "sem_main",
                                              principal.PREFIXO + "compilacao"}
    return problemas + ["o guia tem %s, que o conferidor não tem" % n for n in sorted(extras)]


# ---- What is shown -----------------------------------------------------------

CONTROLES = "Eve\x1b]52;c;cm0gLXJmIH4K\x07 \x1b[2J\u202eMal\u200f\u2028x\r"


def largura(linha):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in linha)


def visivel(linha):
    return all(unicodedata.category(c) not in ("Cc", "Cf", "Zl", "Zp") for c in linha)


# A character, and how it is shown: the invisible ones that reorder or hide
# text and the separators that break a line, escaped; letters as they are.
ESCAPES = [
    ("\u200f", "\\u200F"), ("\u200e", "\\u200E"), ("\u202a", "\\u202A"),
    ("\u202e", "\\u202E"), ("\u2066", "\\u2066"), ("\u2069", "\\u2069"),
    ("\u200b", "\\u200B"), ("\ufeff", "\\uFEFF"), ("\u2028", "\\u2028"),
    ("\u2029", "\\u2029"), ("\u00ad", "\\xAD"), ("\x85", "\\x85"),
    ("\U000e0041", "\\U000E0041"), ("\x1b", "\\e"), ("\x00", "\\x00"),
    ("ã", "ã"), ("Ç", "Ç"), ("e\u0301", "e\u0301"), ("\u738b", "\u738b"), ("€", "€"),
    ("\u00a0", "\u00a0"),
]


def caso_caracteres_invisiveis(_):
    """Each character as sem_controles shows it (the terminal, the
    spreadsheet and the reports all go through it)."""
    problemas = []
    for c, visto in ESCAPES:
        if turma.sem_controles("a" + c + "b") != "a" + visto + "b":
            problemas.append("%r mostrado como %r, esperado %r"
                             % (c, turma.sem_controles("a" + c + "b"), "a" + visto + "b"))
    return problemas


# result, what its progress line must say
RESUMOS = [
    (resultado({"a": True, "b": False, "c": False}), "1 passou, 2 falharam: b"),
    (resultado({"a": True, "b": True, "c": False}), "2 passaram, 1 falhou: c"),
    (resultado({"a": True}), "1 passou, 0 falharam"),
    (resultado({"a": True}, compilou=False), "(não compilou)"),
    (resultado({}, compilou=False, motivo="faltam arquivos: tad3.h"),
     "(faltam arquivos: tad3.h)"),
    (resultado({}, aviso="há mais de um tad3.h"), "(entrega: há mais de um tad3.h)"),
    (resultado({"a": True}, nome="Maria " * 20), "1 passou, 0 falharam"),
    (resultado({"a": True}, nome="\u738b\u5c0f\u660e" * 20), "1 passou, 0 falharam"),
    (resultado({"a": True}, nome=CONTROLES), "1 passou, 0 falharam"),
]

# result, what its row in the table must hold: in its name's column ("nome:
# ..."), in its failure's column ("falha: ..."), or elsewhere after the name
LINHAS_DA_TABELA = [
    (resultado(todos()), ["10,0", " 4/4 ", " 2/2"]),
    (resultado(todos(busbin=False, principal_b=False)), [" 3/4 ", " 1/2 ", "falha: busbin"]),
    (resultado(todos(principal_a=None, principal_b=None)), [" 4/4  " + " " * 8 + "-"]),
    (resultado(todos(principal_b=None)), [" 1/2"]),
    (resultado(todos(), compilou=False), ["0,0", "falha: não compilou"]),
    (resultado({}, compilou=False, motivo="faltam arquivos: tad3.h, tad3.cpp"),
     ["0,0", "falha: faltam arquivos: tad3.h, tad3.cpp"]),
    (resultado(todos(), motivo="faltam arquivos: tad3.h"), ["0,0", "  -  ", "falha: faltam"]),
    (resultado({}, aviso="lista.rar não foi aberto: só arquivos .zip são aceitos"),
     ["0,0", "falha: entrega: lista.rar não foi aberto: só arquivos .zip são aceitos"]),
    (types.SimpleNamespace(pasta="/x", nome="Rui", compilou=False, casos=[], linhas=[],
                           entrega=types.SimpleNamespace(aviso="está protegido por senha")),
     ["0,0", "falha: entrega: está protegido por senha"]),
    (resultado(todos(), nome=CONTROLES, revisar=["tad3.cpp:3: _exit"]), ["10,0", "nome: *"]),
    (resultado(todos(), nome="Maria Eduarda " * 3 + "Nascimento", numero="99"),
     ["nome: Maria Eduarda Maria Eduarda Maria Eduarda Nascimento", "10,0"]),
    # Two of the same name, but for accents, case and spaces: each with its number.
    (resultado(todos(), nome="João Pedro Santos", numero="123456"),
     ["nome: João Pedro Santos (123456)", "10,0"]),
    (resultado(todos(busbin=False), nome="JOAO PEDRO  SANTOS", numero="654321",
               revisar=["x"]), ["nome: JOAO PEDRO  SANTOS (654321) *", "falha: busbin"]),
    (resultado(todos(), nome="a" * 40, numero="97"), ["nome: " + "a" * 40 + " (97)"]),
    (resultado(todos(), nome="A" * 40, numero="98"), ["nome: " + "A" * 40 + " (98)"]),
]


def linhas_por_aluno(linhas):
    """The table's rows, each as (name, failure, the rest), a wrapped
    name or failure joined again: a row begins where the grade column
    holds something."""
    falha = linhas[0].index("Primeira falha")
    alunos = []
    for linha in linhas:
        partes = [linha[:28], linha[28:falha], linha[falha:]]
        if partes[1][:5].strip() or not alunos:
            alunos.append(partes)
        else:
            alunos[-1][0] += " " + partes[0]
            alunos[-1][2] += " " + partes[2]
    return [(" ".join(n.split()), " ".join(f.split()), r) for n, r, f in alunos]


def sem_espacos(texto):
    return "".join(texto.split())


# what the run writes (spreadsheet, reports), where the footnote of a '*' sends
NOTAS_DE_REVISAR = [
    (False, False, "confira a pasta do aluno sozinha"),
    (True, False, "coluna Revisar da planilha"),
    (False, True, "veja o relatório do aluno"),
    (True, True, "relatório do aluno e a planilha"),
]

# a result, and the lines of its grade's detail
DETALHES = [
    (resultado(todos()), ["nota 10,0 de 10", "lista.inserir", "peso 2,0", "2 de 2"]),
    (resultado(todos(), compilou=False), ["nota 0,0 de 10", "(zero: o código não compilou)"]),
    (resultado(todos(), compilou=False, motivo="faltam arquivos: tad3.h"),
     ["nota 0,0 de 10", "(zero: faltam arquivos: tad3.h)"]),
    (resultado({}, aviso="não é um .zip válido"),
     ["nota 0,0 de 10", "(zero: a entrega não pôde ser usada)"]),
]


def caso_tabela_e_resumo(temporario):
    """Lines within 80 columns with no control character, whatever the
    name; a long name or failure wrapped, not cut; singular and plural;
    what each column says; a reason why nothing was judged said as it
    is; the number only where two share a name; the footnote true to
    the run."""
    escrever(os.path.join(temporario, "pesos.txt"), PESOS.encode())
    pesos = turma.ler_pesos(os.path.join(temporario, "pesos.txt"))
    problemas = []
    for i, (res, dito) in enumerate(RESUMOS, 1):
        linha = turma.resumo(res, pesos, i, len(RESUMOS))
        if not linha.startswith("pasta %d de %d: " % (i, len(RESUMOS))) or dito not in linha:
            problemas.append("resumo %r, sem %r" % (linha, dito))
        # As it reaches the screen: wrapped, never cut, nothing raw.
        impressas = relato.quebrar(relato.sem_controles(linha))
        if any(largura(x) > 80 or not visivel(x) for x in impressas) or (
                turma._nome(res) not in linha):
            problemas.append("resumo fora de 80 colunas, cortado ou com controles: %r"
                             % impressas)
    completa = [(c, "faz " + c) for c in TODOS]
    linhas = turma.tabela([r for r, _ in LINHAS_DA_TABELA], pesos, completa)
    for linha in linhas:
        if largura(linha) > 80 or not visivel(linha) or linha != linha.rstrip():
            problemas.append("tabela fora de 80 colunas, com controles ou brancos no fim: %r"
                             % linha)
    alunos = linhas_por_aluno(linhas[:-2])  # the average and the footnote apart
    if alunos[0][0] != "Aluno" or alunos[0][1] != "Primeira falha" or "Principal" not in \
            alunos[0][2]:
        problemas.append("cabeçalho: %r" % linhas[0])
    corpo = alunos[1:]
    if len(corpo) != len(LINHAS_DA_TABELA):
        return problemas + ["tabela: %r" % linhas]
    for (nome, falha, resto), (res, ditos) in zip(corpo, LINHAS_DA_TABELA):
        for dito in ditos:
            onde = {"nome": nome, "falha": falha}.get(dito.split(":")[0], resto)
            if sem_espacos(dito.split(": ", 1)[-1]) not in sem_espacos(onde):
                problemas.append("na linha de %r falta %r (nome %r, falha %r, resto %r)"
                                 % (res.nome, dito, nome, falha, resto))
        numero = getattr(getattr(res, "entrega", None), "numero", None)
        if numero and not any("(%s)" % numero in d for d in ditos) and numero in nome:
            problemas.append("o número de %r sem outro aluno de mesmo nome" % res.nome)
    for planilha, relatorios, dito in NOTAS_DE_REVISAR:
        fim = turma.tabela([LINHAS_DA_TABELA[9][0]], pesos, completa,
                           planilha=planilha, relatorios=relatorios)[-1]
        if dito not in fim or largura(fim) > 80:
            problemas.append("planilha %s, relatórios %s: %r" % (planilha, relatorios, fim))
    for res, ditos in DETALHES:
        texto = "\n".join(turma.detalhar_nota(res, pesos, completa))
        falta = [d for d in ditos if d not in texto]
        if falta:
            problemas.append("detalhe da nota %r: falta %r" % (texto, falta))
    return problemas


def caso_nome_com_controles(temporario):
    """A platform folder on disk whose name holds control characters: the
    name comes back as it is (whoever prints it shows it escaped); in a
    zip, such a name is refused."""
    destino = os.path.join(temporario, "destino")
    os.mkdir(destino, 0o700)
    arvore_em_disco(temporario, dentro("turma/" + CONTROLES + "_7" + P, lista("Eve")))
    achadas = turma.entregas([os.path.join(temporario, "turma")], destino)
    problemas = []
    if len(achadas) != 1 or achadas[0].aviso or achadas[0].nome != CONTROLES.strip():
        problemas.append("entregas: %r" % achadas)
    escrever(os.path.join(temporario, "turma.zip"), zip_em_bytes(
        dentro(CONTROLES + "_7" + P, lista("Eve"))))
    achadas = turma.entregas([os.path.join(temporario, "turma.zip")], destino)
    if len(achadas) != 1 or "controle" not in (achadas[0].aviso or ""):
        problemas.append("no zip: %r" % achadas)
    return problemas


# ---- The spreadsheet and the reports -------------------------------------------

def ler_planilha(caminho):
    with open(caminho, "rb") as f:
        dados = f.read()
    if not dados.startswith(b"\xef\xbb\xbf"):
        raise AssertionError("sem BOM no início")
    return list(csv.reader(io.StringIO(dados[3:].decode("utf-8"), newline=""), delimiter=";"))


def como_dicionarios(linhas):
    return [dict(zip(linhas[0], linha)) for linha in linhas[1:]]


def ler_como_o_libreoffice(dados):
    """The rows as LibreOffice's import reads the bytes with its defaults
    of the first time: a BOM taken as UTF-8; ',', ';' and tab all
    separators; '"' around a cell, a doubled one inside it a quote."""
    texto = dados[3:].decode("utf-8") if dados.startswith(b"\xef\xbb\xbf") else dados.decode(
        "latin-1")
    linhas, linha, celula, aspas, i = [], [], "", False, 0
    while i < len(texto):
        c = texto[i]
        if aspas:
            if c == '"' and texto[i + 1:i + 2] == '"':
                celula, i = celula + '"', i + 1
            elif c == '"':
                aspas = False
            else:
                celula += c
        elif c == '"' and not celula:
            aspas = True
        elif c in ",;\t":
            linha, celula = linha + [celula], ""
        elif c in "\r\n":
            if c == "\r" and texto[i + 1:i + 2] == "\n":
                i += 1
            linhas.append(linha + [celula])
            linha, celula = [], ""
        else:
            celula += c
        i += 1
    if linha or celula:
        linhas.append(linha + [celula])
    return linhas


# Case descriptions as conferir.py writes them: commas, a semicolon, quotes.
CASOS_COM_VIRGULAS = [
    ("lista_nova", "Lista(), Tamanho, Fim, Lista_vazia, Lista_cheia"),
    ("inserir_ordem", "Inserir na ordem; sem distinguir maiúsculas"),
    ("buscar", 'Buscar "x", com aspas'),
    ("principal_a", "n = 3, com respostas erradas antes de cada c"),
]


def caso_planilha_no_libreoffice(temporario):
    """The spreadsheet as LibreOffice opens it the first time (',', ';'
    and tab all separators): every row as many cells as the header, the
    grade in one cell, a number with a decimal comma, equal to the
    grade."""
    pesos = turma.ler_pesos()
    caminho = os.path.join(temporario, "notas.csv")
    resultados = [
        resultado({"lista_nova": True, "inserir_ordem": False, "buscar": True,
                   "principal_a": True}, nome="Souza, Ana; a 1ª", numero="12"),
        resultado({"lista_nova": True, "inserir_ordem": True, "buscar": True,
                   "principal_a": False}, nome='Bruno "Bra\tsil"', revisar=["tad3.cpp:3: _exit",
                                                                        "main3.cpp:9: fork"],
                  notas=["havia 2 arquivos .zip, a.zip, b.zip: foi usado b.zip"]),
        resultado({}, compilou=False, nome="Carla", motivo="faltam arquivos: tad3.h, tad3.cpp"),
    ]
    with turma.Planilha(caminho, CASOS_COM_VIRGULAS, pesos) as planilha:
        for res in resultados:
            planilha.gravar(res)
    linhas = ler_como_o_libreoffice(conteudo(caminho))
    problemas = []
    cabecalho = linhas[0]
    if len(linhas) != 1 + len(resultados):
        return ["%d linhas: %r" % (len(linhas), linhas)]
    for linha in linhas[1:]:
        if len(linha) != len(cabecalho):
            problemas.append("%d células, o cabeçalho tem %d: %r"
                             % (len(linha), len(cabecalho), linha))
            continue
        celulas = dict(zip(cabecalho, linha))
        res = [r for r in resultados if turma.sem_controles(r.nome) == celulas["Aluno"]]
        if len(res) != 1:
            problemas.append("aluno %r" % celulas["Aluno"])
            continue
        nota = celulas["Nota"]
        esperada = turma.nota(res[0], pesos, CASOS_COM_VIRGULAS)
        if not re.fullmatch(r"(10|[0-9]),[0-9]{2}", nota) or \
                abs(float(nota.replace(",", ".")) - esperada) > 0.005:
            problemas.append("nota de %s: %r, esperada %.2f" % (res[0].nome, nota, esperada))
    return problemas


def caso_planilha(temporario):
    """The rows read back as a spreadsheet reads them, after each row as
    an interrupted class leaves them; names that are formulas, hold ';',
    quotes, line breaks or control characters; the platform's number
    after the name; a reason why nothing was judged; the notes on the
    submission; a link refused."""
    escrever(os.path.join(temporario, "pesos.txt"), PESOS.encode())
    pesos = turma.ler_pesos(os.path.join(temporario, "pesos.txt"))
    casos = [(c, "faz " + c) for c in TODOS]
    caminho = os.path.join(temporario, "notas.csv")
    planilha = turma.Planilha(caminho, casos, pesos)
    # result, cells expected (name, number, grade, compiled, first failure, review, notes,
    # first two cases)
    linhas = [
        (resultado(todos(inserir_desempate=False, principal_b=None), nome='Ana "Aninha"; Souza\nB',
                   numero="101"),
         ['Ana "Aninha"; Souza\\nB', "101", "6,11", "sim", "inserir_desempate", "", "", "ok",
          "falhou"]),
        (resultado(todos(), nome="=HYPERLINK(\"http://x\")", revisar=["tad3.cpp:3: _exit",
                                                                      "main3.cpp:9: fork"],
                   notas=["havia 2 arquivos .zip", "foi usado b.zip"]),
         ["'=HYPERLINK(\"http://x\")", "", "10,00", "sim", "",
          "tad3.cpp:3: _exit; main3.cpp:9: fork", "havia 2 arquivos .zip; foi usado b.zip",
          "ok", "ok"]),
        (resultado(todos(), nome=CONTROLES, compilou=False),
         [turma.sem_controles(CONTROLES), "", "0,00", "não", "não compilou", "", "", "", ""]),
        (resultado({}, nome="Davi", compilou=False, motivo="faltam arquivos: tad3.h"),
         ["Davi", "", "0,00", "não", "faltam arquivos: tad3.h", "", "", "", ""]),
    ]
    colunas = ["Aluno", "Número", "Nota", "Compilou", "Primeira falha", "Revisar", "Observações",
               "faz inserir_ordem (inserir_ordem)", "faz inserir_desempate (inserir_desempate)"]
    problemas = []
    try:
        for n, (res, esperado) in enumerate(linhas, 1):
            planilha.gravar(res)
            lidas = ler_planilha(caminho)  # before fechar, as a class cut short leaves it
            if len(lidas) != n + 1:
                problemas.append("depois de %d linhas, %d no arquivo" % (n, len(lidas) - 1))
                continue
            celulas = como_dicionarios(lidas)[n - 1]
            obtido = [celulas.get(c) for c in colunas]
            if obtido != esperado:
                problemas.append("linha %d: %r, esperado %r" % (n, obtido, esperado))
            if celulas.get("Pasta") != turma.sem_controles(res.entrega.origem):
                problemas.append("linha %d: pasta %r" % (n, celulas.get("Pasta")))
    finally:
        planilha.fechar()
    cabecalho = ler_planilha(caminho)[0]
    if cabecalho[:8] != ["Aluno", "Número", "Pasta", "Nota", "Compilou", "Primeira falha",
                         "Revisar", "Observações"] or len(cabecalho) != 8 + len(casos):
        problemas.append("cabeçalho: %r" % cabecalho)
    alvo = os.path.join(temporario, "alvo.txt")
    escrever(alvo, b"intocado")
    for nome, destino in (("link", alvo), ("link_solto", os.path.join(temporario, "novo.csv"))):
        os.symlink(destino, os.path.join(temporario, nome))
        try:
            turma.Planilha(os.path.join(temporario, nome), casos, pesos).fechar()
            problemas.append("%s: gravou através de um link" % nome)
        except ValueError as erro:
            if "link" not in str(erro):
                problemas.append("%s: %s" % (nome, erro))
    if conteudo(alvo) != b"intocado" or os.path.exists(os.path.join(temporario, "novo.csv")):
        problemas.append("o alvo do link mudou")
    antigo = types.SimpleNamespace(pasta="/turma/ruim", compilou=True,
                                   casos=[("inserir_desempate", "desempate", False, ["x"])],
                                   linhas=[])
    turma.gravar_csv(os.path.join(temporario, "antigo.csv"), [antigo])
    lidas = como_dicionarios(ler_planilha(os.path.join(temporario, "antigo.csv")))
    if len(lidas) != 1 or lidas[0].get("desempate (inserir_desempate)") != "falhou" or \
            lidas[0].get("Pasta") != "/turma/ruim":
        problemas.append("gravar_csv: %r" % lidas)
    return problemas


# (name, number) in the order folders finish; the final file's order
CHEGADA = [("Zé Lima", "5"), ("Ana Souza", "2"), ("ana  souza", "10"), ("Érica", None),
           ("Bruno", "1"), ("ÁNA SOUZA", "1"), ("Eric", None)]
EM_ORDEM = [("ÁNA SOUZA", "1"), ("Ana Souza", "2"), ("ana  souza", "10"), ("Bruno", "1"),
            ("Eric", None), ("Érica", None), ("Zé Lima", "5")]


def caso_planilha_em_ordem(temporario):
    """Rows in the order folders finish while the class runs (an
    interrupted class keeps them), by name then number once it ends,
    the file's mode kept and nothing left beside it; the same where its
    folder takes no new file (the file rewritten in place)."""
    pesos = turma.ler_pesos()
    problemas = []
    for forma in ("trocado", "reescrito"):
        pasta = os.path.join(temporario, forma)
        os.mkdir(pasta)
        caminho = os.path.join(pasta, "notas.csv")
        original = turma.tempfile.mkstemp

        def sem_arquivo_novo(*_, **__):
            raise PermissionError(13, "Permission denied")

        if forma == "reescrito":
            turma.tempfile.mkstemp = sem_arquivo_novo
        try:
            planilha = turma.Planilha(caminho, [("a", "faz a")], pesos)
            for nome, numero in CHEGADA:
                planilha.gravar(resultado({"a": True}, nome=nome, numero=numero))
            antes = [(l["Aluno"], l["Número"] or None) for l in
                     como_dicionarios(ler_planilha(caminho))]
            planilha.fechar()
        finally:
            turma.tempfile.mkstemp = original
        depois = [(l["Aluno"], l["Número"] or None) for l in
                  como_dicionarios(ler_planilha(caminho))]
        if antes != CHEGADA:
            problemas.append("%s: antes do fim, %r" % (forma, antes))
        if depois != EM_ORDEM:
            problemas.append("%s: no fim, %r" % (forma, depois))
        if stat.S_IMODE(os.stat(caminho).st_mode) != 0o644 or os.listdir(pasta) != ["notas.csv"]:
            problemas.append("%s: modo %o, na pasta %r" % (
                forma, stat.S_IMODE(os.stat(caminho).st_mode), os.listdir(pasta)))
    return problemas


# (name, platform's number): the report's file, or None where only its safety
# and uniqueness are checked
RELATORIOS = [
    ("José da Silva", None, "Jose_da_Silva.txt"),
    ("José da Silva", None, "Jose_da_Silva_2.txt"),
    ("Jose da Silva", None, "Jose_da_Silva_3.txt"),
    ("João Pedro Santos", "123456", "Joao_Pedro_Santos_123456.txt"),
    ("João Pedro Santos", "654321", "Joao_Pedro_Santos_654321.txt"),
    ("João Pedro Santos", "654321", "Joao_Pedro_Santos_654321_2.txt"),
    ("Participante 777", "777", "Participante_777.txt"),
    ("b" * 300, "42", "b" * 60 + "_42.txt"),
    ("../../fora", None, None), ("/etc/passwd", None, None), (CONTROLES, None, None),
    ("", None, None), ("-rf", None, None), ("\u738b\u5c0f\u660e", None, None),
    ("a" * 300, None, None), ("Eva", "../1", None),
]


def caso_relatorios(temporario):
    """Report file names from names that are alike, empty, paths or
    control characters, with the platform's number or without: safe,
    distinct, inside the folder; a link where a report goes is replaced,
    not followed; a folder that is a link is refused."""
    pasta = os.path.join(temporario, "relatorios")
    privado = os.path.join(temporario, "privado.txt")
    escrever(privado, b"intocado")
    os.mkdir(pasta)
    os.symlink(privado, os.path.join(pasta, "Jose_da_Silva.txt"))
    caminhos = []
    problemas = []
    for nome, numero, _ in RELATORIOS:
        caminhos.append(turma.gravar_relatorio(pasta, resultado({}, nome=nome, numero=numero),
                                               ["aluno: " + nome, "ok"]))
    arquivos = [os.path.basename(c) for c in caminhos]
    if len(set(arquivos)) != len(RELATORIOS):
        problemas.append("nomes repetidos: %r" % arquivos)
    for arquivo, (nome, numero, esperado) in zip(arquivos, RELATORIOS):
        if esperado and arquivo != esperado:
            problemas.append("%r, %r: %s, esperado %s" % (nome, numero, arquivo, esperado))
    for c in caminhos:
        if os.path.dirname(c) != pasta or not re.fullmatch(r"[A-Za-z0-9_][A-Za-z0-9_-]*\.txt",
                                                          os.path.basename(c)):
            problemas.append("nome inseguro: %r" % c)
        elif not stat.S_ISREG(os.lstat(c).st_mode):
            problemas.append("%s não é um arquivo comum" % c)
    if sorted(os.listdir(pasta)) != sorted(arquivos):
        problemas.append("na pasta: %r" % sorted(os.listdir(pasta)))
    if sorted(os.listdir(temporario)) != ["privado.txt", "relatorios"]:
        problemas.append("fora da pasta: %r" % sorted(os.listdir(temporario)))
    if conteudo(privado) != b"intocado":
        problemas.append("gravou através do link")
    texto = conteudo(caminhos[[r[0] for r in RELATORIOS].index(CONTROLES)]).decode()
    if not visivel(texto.replace("\n", "")) or "\\e]52" not in texto:
        problemas.append("controles no relatório: %r" % texto)
    if conteudo(caminhos[0]).decode() != "aluno: José da Silva\nok\n":
        problemas.append("relatório: %r" % conteudo(caminhos[0]))
    os.symlink(pasta, os.path.join(temporario, "atalho"))
    try:
        turma.gravar_relatorio(os.path.join(temporario, "atalho"), resultado({}), ["x"])
        problemas.append("gravou numa pasta que é um link")
    except ValueError:
        pass
    return problemas


def com_nomes_em_bytes(dados, nomes):
    """The zip `dados` with each name written as the bytes given, the flag
    for UTF-8 names cleared: `nomes` maps a name of the zip, in ASCII, to
    the bytes to write in its place (of the same length)."""
    dados = bytearray(dados)
    for assinatura, deslocamento in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        i = dados.find(assinatura)
        while i >= 0:
            j = i + deslocamento
            dados[j:j + 2] = (int.from_bytes(dados[j:j + 2], "little") & ~0x800).to_bytes(
                2, "little")
            i = dados.find(assinatura, i + 4)
    for ascii_, bruto in nomes.items():
        assert len(ascii_) == len(bruto) and dados.count(ascii_.encode()) == 2
        dados = dados.replace(ascii_.encode(), bruto)
    return bytes(dados)


# A student's name, and the bytes a zip tool wrote for it without the flag
# for UTF-8 names: UTF-8 all the same (most tools), or code page 850 (a
# class zip re-zipped on Windows in Brazil; read as code page 437, "João"
# shows as "Jo╞o").
NOMES_EM_BYTES = [
    ("João Souza", "utf-8"), ("João Souza", "cp850"), ("Conceição Araújo", "cp850"),
    ("Ana Lima", "cp850"), ("Íris Ávila", "cp850"),
]


def caso_nomes_sem_a_marca_de_utf8(temporario):
    """Each name as its author wrote it, from a zip without the flag for
    UTF-8 names."""
    entradas, nomes = [], {}
    for i, (nome, codigo) in enumerate(NOMES_EM_BYTES):
        bruto = ("%s_%d" % (nome, i) + P + "tad3.h").encode(codigo)
        ascii_ = "".join(chr(b) if b < 128 else str(i) for b in bruto)
        entradas.append((ascii_, ("// %s" % i).encode()))
        nomes[ascii_] = bruto
    caminho = os.path.join(temporario, "turma.zip")
    escrever(caminho, com_nomes_em_bytes(zip_em_bytes(entradas), nomes))
    destino = os.path.join(temporario, "destino")
    os.mkdir(destino, 0o700)
    achadas = turma.entregas([caminho], destino)
    obtidos = sorted((e.nome, getattr(e, "numero", None), e.aviso) for e in achadas)
    esperados = sorted((n, str(i), None) for i, (n, _) in enumerate(NOMES_EM_BYTES))
    return [] if obtidos == esperados else ["entregas: %r" % obtidos]


def caso_pastas_ocultas(temporario):
    """A platform's folder whose name begins with '.' is a student like
    any other; archivers' litter, and hidden folders the platform did not
    make, are no student's and stay out, inside a submission too (a
    folder with only .vscode beside it is still a folder within a
    folder)."""
    turma_ = (dentro(".Ana Souza_101" + P, lista("Ana")) +
              dentro(".Bruno Lima_102" + P, [("entrega.zip", zip_em_bytes(lista("Bruno")))]) +
              dentro("Carla Dias_103" + P, dentro("projeto", lista("Carla")) +
                     [(".vscode/settings.json", b"{}"), ("Thumbs.db", b"x"),
                      ("Desktop.ini", b"x"), (".DS_Store", b"x")]) +
              [(".DS_Store", b"x"), ("Thumbs.db", b"x"), ("desktop.ini", b"x"),
               ("__MACOSX/._Carla Dias_103" + P, b"x"), ("._Carla Dias_103" + P, b"x"),
               (".git/config", b"x")])
    esperado = [(".Ana Souza", "101", "// Ana"), (".Bruno Lima", "102", "// Bruno"),
                ("Carla Dias", "103", "// Carla")]
    problemas = []
    for forma in ("zip", "disco"):
        destino = os.path.join(temporario, forma + "_destino")
        os.mkdir(destino, 0o700)
        if forma == "zip":
            argumento = os.path.join(temporario, "turma.zip")
            escrever(argumento, zip_em_bytes(turma_))
        else:
            argumento = os.path.join(temporario, "turma")
            arvore_em_disco(argumento, turma_)
        achadas = turma.entregas([argumento], destino)
        obtido = [(e.nome, getattr(e, "numero", None), e.aviso or
                   conteudo(os.path.join(e.pasta, "tad3.h")).decode().strip()) for e in achadas]
        if obtido != esperado:
            problemas.append("%s: %r" % (forma, obtido))
    return problemas


# A submission's zips, each (name, date, its tad3.h's text): the one used,
# and what the note on it must say (None: no note).
DATAS = {"1/3 9h": (2024, 3, 1, 9, 0, 0), "4/3 23h": (2024, 3, 4, 23, 59, 58),
         "5/3 10h": (2024, 3, 5, 10, 0, 0)}
ZIPS_DE_UM_ALUNO = [
    ("o mais recente", [("v1.zip", "1/3 9h"), ("v2.zip", "5/3 10h"), ("a_final.zip", "4/3 23h")],
     "v2.zip", ["havia 3 arquivos .zip", "v1.zip", "a_final.zip", "o mais recente, v2.zip",
                "05/03/2024 10:00"]),
    ("o mais recente primeiro", [("z_novo.zip", "5/3 10h"), ("a_velho.zip", "1/3 9h")],
     "z_novo.zip", ["havia 2 arquivos .zip", "o mais recente, z_novo.zip"]),
    ("a mesma data", [("b.zip", "5/3 10h"), ("c.zip", "5/3 10h"), ("a.zip", "1/3 9h")],
     "c.zip", ["havia 3 arquivos .zip", "mesma data", "foi usado c.zip"]),
    ("cinco", [("%d.zip" % i, "1/3 9h") for i in range(4)] + [("4.zip", "4/3 23h")], "4.zip",
     ["havia 5 arquivos .zip: 0.zip, 1.zip, 2.zip, 3.zip, …", "o mais recente, 4.zip"]),
    ("um só", [("entrega.zip", "1/3 9h")], "entrega.zip", None),
]


def caso_zips_mais_recentes(temporario):
    """Of several zips in one submission, with no tad3.h outside them, the
    newest is used (by its date in the class's zip, or on disk), with a
    note that names it."""
    problemas = []
    for o_que, zips, usado, nota in ZIPS_DE_UM_ALUNO:
        for forma in ("zip", "disco"):
            base = os.path.join(temporario, "%s_%s" % (o_que.replace(" ", "_"), forma))
            os.makedirs(os.path.join(base, "destino"), 0o700)
            pasta = "Ana Souza_7" + P
            if forma == "zip":
                argumento = os.path.join(base, "turma.zip")
                escrever(argumento, zip_em_bytes([
                    (zipfile.ZipInfo(pasta + "/" + n, DATAS[d]), zip_em_bytes(lista(n)))
                    for n, d in zips]))
            else:
                argumento = os.path.join(base, "turma")
                for n, d in zips:
                    caminho = os.path.join(argumento, pasta, n)
                    escrever(caminho, zip_em_bytes(lista(n)))
                    instante = time.mktime(DATAS[d] + (0, 0, -1))
                    os.utime(caminho, (instante, instante))
            achadas = turma.entregas([argumento], os.path.join(base, "destino"))
            if len(achadas) != 1 or achadas[0].aviso:
                problemas.append("%s, %s: %r" % (o_que, forma, achadas))
                continue
            e = achadas[0]
            texto = conteudo(os.path.join(e.pasta, "tad3.h")).decode().strip()
            if texto != "// " + usado:
                problemas.append("%s, %s: usou %r, esperado %s" % (o_que, forma, texto, usado))
            notas = getattr(e, "notas", [])
            if nota is None and notas or nota and any(n not in " ".join(notas) for n in nota) \
                    or any(largura(n) > 80 for n in notas):
                problemas.append("%s, %s: notas %r, esperado %r" % (o_que, forma, notas, nota))
    return problemas


def com_senha(dados, nome):
    """The zip `dados` with the entry `nome` marked as encrypted."""
    dados = bytearray(dados)
    for assinatura, deslocamento, do_nome in ((b"PK\x03\x04", 6, 30), (b"PK\x01\x02", 8, 46)):
        i = dados.find(assinatura)
        while i >= 0:
            if dados[i + do_nome:i + do_nome + len(nome)] == nome.encode():
                dados[i + deslocamento] |= 1
            i = dados.find(assinatura, i + 4)
    return bytes(dados)


def turma_com(mallory):
    """A class's zip: Ana and Caio, honest, and Mallory's entries (an
    absolute path as it is)."""
    return (dentro("Ana Souza_1" + P, lista("Ana")) + dentro("Caio Reis_3" + P, lista("Caio")) +
            dentro("Mallory Alves_2" + P, [e for e in mallory if not str(e[0]).startswith("/")])
            + [e for e in mallory if str(e[0]).startswith("/")])


# What one student sent, in a class's zip: the piece of the reason in their
# row; the others are checked.
UM_ALUNO_RECUSADO = [
    ("um arquivo grande", lista("Mallory") + [("video.mp4", bytes(turma.LIMITE_ALUNO + 1))],
     "20 MiB"),
    ("grande em pedaços", lista("Mallory") + [("p%d" % i, bytes(1 << 20)) for i in range(21)],
     "20 MiB"),
    ("um nome longo", lista("Mallory") + [("n" * 256 + ".txt", b"x")], "255 bytes"),
    ("uma pasta de nome longo", [("p" * 300 + "/tad3.h", b"x")], "255 bytes"),
    ("entradas demais", lista("Mallory") + [("f%d" % i, b"") for i in
                                            range(turma.LIMITE_ENTRADAS_ALUNO)], "entradas"),
    ("com senha", "senha", "senha"),
    ("nome repetido", [("tad3.h", b"a"), ("tad3.h", b"b")], "repetido"),
    ("um fifo", lista("Mallory")[1:] + [(entrada("tad3.h", stat.S_IFIFO | 0o644), b"")],
     "nem pasta"),
]

# What one student sent that refuses the class's zip as a whole: the piece of
# the reason; (constant, value) for a class's bound made small for the test.
TURMA_RECUSADA = [
    ("link", [(entrada("tad3.h", stat.S_IFLNK | 0o777), b"/etc/shadow")], None,
     "link simbólico"),
    ("ponto_ponto", [("tad3.h", b"x"), ("../fora.txt", b"x")], None, "'..'"),
    ("controle", [("tad3\x1b[2J.h", b"x")], None, "controle"),
    ("absoluto", [("/tmp/fora.txt", b"x")], None, "absoluto"),
    ("entradas da turma", lista("Mallory") + [("f%d" % i, b"") for i in range(20)],
     ("LIMITE_ENTRADAS_TURMA", 20), "entradas"),
    ("bytes da turma", lista("Mallory") + [("grande", bytes(3 << 20))],
     ("LIMITE_TURMA", 2 << 20), "MiB"),
]


def caso_um_aluno_recusado(temporario):
    """In a class's zip, what makes one student's part unusable refuses
    that student only, with the reason; what endangers the machine
    refuses the archive. On disk, a file the checker would read that is
    over the bound refuses its student only."""
    problemas = []
    for o_que, mallory, dito in UM_ALUNO_RECUSADO:
        base = os.path.join(temporario, o_que.replace(" ", "_"))
        os.makedirs(os.path.join(base, "destino"), 0o700)
        if mallory == "senha":
            dados = com_senha(zip_em_bytes(turma_com(lista("Mallory"))),
                              "Mallory Alves_2" + P + "/tad3.h")
        else:
            dados = zip_em_bytes(turma_com(mallory))
        escrever(os.path.join(base, "turma.zip"), dados)
        achadas = turma.entregas([os.path.join(base, "turma.zip")], os.path.join(base, "destino"))
        problemas += ["%s: %s" % (o_que, p) for p in conferir_entregas(achadas, [
            ("Ana Souza", "// Ana"), ("Caio Reis", "// Caio"), ("Mallory Alves", "aviso: " + dito)],
            os.path.join(base, "destino"))]
    for o_que, mallory, limite, dito in TURMA_RECUSADA:
        base = os.path.join(temporario, o_que.replace(" ", "_"))
        os.makedirs(os.path.join(base, "destino"), 0o700)
        escrever(os.path.join(base, "turma.zip"), zip_em_bytes(turma_com(mallory)))
        antes = getattr(turma, limite[0]) if limite else None
        try:
            if limite:
                setattr(turma, *limite)
            achadas = turma.entregas([os.path.join(base, "turma.zip")],
                                     os.path.join(base, "destino"))
        finally:
            if limite:
                setattr(turma, limite[0], antes)
        problemas += ["%s: %s" % (o_que, p) for p in conferir_entregas(
            achadas, [("turma", "aviso: " + dito)])]
    disco = os.path.join(temporario, "disco")
    arvore_em_disco(disco, dentro("ana", lista("Ana")) + dentro("mallory", lista("Mallory")) +
                    [("mallory/video.mp4", b"")])
    for nome in ("tad3.cpp", "video.mp4"):  # one read, one never read
        with open(os.path.join(disco, "mallory", nome), "r+b") as f:
            f.truncate(turma.LIMITE_ALUNO + 1)
    os.mkdir(os.path.join(temporario, "disco_destino"), 0o700)
    achadas = turma.entregas([disco], os.path.join(temporario, "disco_destino"))
    problemas += ["disco: %s" % p for p in conferir_entregas(
        achadas, [("ana", "// Ana"), ("mallory", "aviso: tad3.cpp passa de 20 MiB")])]
    # A time no calendar holds, as a student may set it where the file system
    # keeps it (tmpfs, btrfs): os.stat answers it here.
    os.remove(os.path.join(disco, "mallory", "tad3.cpp"))
    escrever(os.path.join(disco, "mallory", "v1.zip"), zip_em_bytes(lista("Mallory")))
    escrever(os.path.join(disco, "mallory", "v2.zip"), zip_em_bytes(lista("Mallory")))
    with Troca("v2.zip", lambda: None, st_mtime=2.0 ** 62) as hook:
        achadas = turma.entregas([disco], os.path.join(temporario, "disco_destino"))
    if not hook.feita:
        problemas.append("data absurda: v2.zip não foi visto por descritor com a data trocada")
    problemas += ["data absurda: %s" % p for p in conferir_entregas(
        achadas, [("ana", "// Ana"), ("mallory", "// Mallory")])]
    return problemas


class Troca:
    """A hook on os.stat that, the first time turma.py looks at the entry
    `nome` of a folder by its descriptor, lets it see the entry as it is
    (or with the fields in `mudar`) and then does `trocar()`: a student
    swapping their folder between the checker's listing and its
    opening."""

    def __init__(self, nome, trocar, **mudar):
        self.nome, self.trocar, self.mudar, self.feita = nome, trocar, mudar, False
        self.original = os.stat

    def __call__(self, caminho, *args, **kwargs):
        info = self.original(caminho, *args, **kwargs)
        if not self.feita and caminho == self.nome and kwargs.get("dir_fd") is not None:
            self.feita = True
            self.trocar()
            if self.mudar:
                campos = {c: getattr(info, c) for c in dir(info) if c.startswith("st_")}
                info = types.SimpleNamespace(**dict(campos, **self.mudar))
        return info

    def __enter__(self):
        os.stat = self
        return self

    def __exit__(self, *_):
        os.stat = self.original


def caso_lido_uma_vez(temporario):
    """A class's entries are opened by descriptor, each from its folder's,
    and the checker's copy is made then: a student's folder (or file)
    swapped for a link to the teacher's key, or for another folder,
    after the checker looked at it, is never followed, and a swap after
    the listing changes nothing of the copy, which is private."""
    problemas = []
    # when, what: the piece of Ana's warning (None: Ana's own files are used)
    trocas = [("depois", "pasta_por_link", None), ("durante", "pasta_por_link", "link"),
              ("durante", "pasta_por_outra", "mudou"), ("durante", "arquivo_por_link", "link")]
    for quando, troca, dito in trocas:
        base = os.path.join(temporario, quando + "_" + troca)
        gabarito = os.path.join(base, "professor", "gabarito")
        arvore_em_disco(gabarito, lista("gabarito do professor"))
        os.chmod(os.path.dirname(gabarito), 0o700)
        arvore_em_disco(os.path.join(base, "outra"), lista("outra"))
        classe = os.path.join(base, "turma")
        arvore_em_disco(classe, dentro("ana", lista("Ana")) + dentro("bruno", lista("Bruno")))
        ana = os.path.join(classe, "ana")
        destino = os.path.join(base, "destino")
        os.mkdir(destino, 0o700)

        def trocar():
            if troca == "arquivo_por_link":
                os.remove(os.path.join(ana, "tad3.h"))
                os.symlink(os.path.join(gabarito, "tad3.h"), os.path.join(ana, "tad3.h"))
                return
            os.rename(ana, os.path.join(base, "ana_antes"))
            if troca == "pasta_por_link":
                os.symlink(gabarito, ana)
            else:
                os.rename(os.path.join(base, "outra"), ana)

        rotulo = "%s, %s" % (quando, troca)
        if quando == "depois":
            achadas = turma.entregas([classe], destino)
            trocar()
        else:
            with Troca("tad3.h" if troca == "arquivo_por_link" else "ana", trocar) as hook:
                achadas = turma.entregas([classe], destino)
            if not hook.feita:
                problemas.append("%s: a troca não aconteceu (a pasta não foi lida por "
                                 "descritor)" % rotulo)
        problemas += ["%s: %s" % (rotulo, p) for p in conferir_entregas(
            achadas, [("ana", "aviso: " + dito if dito else "// Ana"), ("bruno", "// Bruno")],
            destino)]
        for e in achadas:
            if e.pasta and (stat.S_IMODE(os.stat(e.pasta).st_mode) != 0o700 or any(
                    stat.S_IMODE(os.stat(os.path.join(e.pasta, n)).st_mode) != 0o600
                    for n in os.listdir(e.pasta)) or sorted(os.listdir(e.pasta)) != [
                        "tad3.cpp", "tad3.h"]):
                problemas.append("%s: a cópia de %s não é privada ou não é só dos arquivos "
                                 "usados: %s" % (rotulo, e.nome, e.pasta))
        for pasta, _, arquivos in os.walk(destino):
            for n in arquivos:
                if b"gabarito" in conteudo(os.path.join(pasta, n)):
                    problemas.append("%s: o gabarito chegou a %s" % (rotulo, pasta))
    return problemas


def main():
    casos = [
        ("nomes_sem_a_marca_de_utf8", caso_nomes_sem_a_marca_de_utf8),
        ("entregas_da_plataforma", caso_plataforma),
        ("pastas_ocultas", caso_pastas_ocultas),
        ("zips_mais_recentes", caso_zips_mais_recentes),
        ("um_aluno_recusado", caso_um_aluno_recusado),
        ("lido_uma_vez", caso_lido_uma_vez),
        ("entregas_em_pastas", caso_pastas_sem_plataforma),
        ("arquivos_hostis_recusados", caso_arquivos_hostis),
        ("links_nao_seguidos", caso_links_no_disco),
        ("notas_pelos_pesos", caso_notas),
        ("pesos_do_repositorio_cobrem_os_casos", caso_pesos_do_repositorio),
        ("guia_do_professor_lista_os_casos", caso_guia_lista_os_casos),
        ("caracteres_invisiveis", caso_caracteres_invisiveis),
        ("tabela_e_resumo", caso_tabela_e_resumo),
        ("nome_com_controles", caso_nome_com_controles),
        ("planilha", caso_planilha),
        ("planilha_no_libreoffice", caso_planilha_no_libreoffice),
        ("planilha_em_ordem", caso_planilha_em_ordem),
        ("relatorios", caso_relatorios),
    ]
    falhas = 0
    with tempfile.TemporaryDirectory() as raiz:
        for nome, caso in casos:
            temporario = os.path.join(raiz, nome)
            os.mkdir(temporario)
            try:
                problemas = caso(temporario)
            except Exception as erro:  # a fault of the harness fails its own case
                problemas = ["falha do teste: %r" % erro]
            print("%s %s" % ("FALHOU" if problemas else "ok", nome))
            for p in problemas:
                print("    " + turma.sem_controles(p).replace("\\n", "\n    ")[:2000])
            falhas += bool(problemas)
    print("%d passed, %d failed" % (len(casos) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
