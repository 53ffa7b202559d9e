#!/usr/bin/env python3
"""The class mode of the checker (conferir/turma.py), without compiling
anything: submissions as a learning platform hands them out, hostile
archives and links, grades from a file of weights, the spreadsheet as a
spreadsheet reads it, the table, the progress line and the reports.

Usage: turma.py
"""
import csv
import io
import os
import re
import stat
import sys
import tempfile
import types
import unicodedata
import warnings
import zipfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "conferir"))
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
    return [(pasta + "/" + n, d) for n, d in entradas]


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
    ("Gil Paz", "aviso: mais de uma tad3.h"), ("Hugo Rios", "// Hugo"),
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
    ("bomba", [("tad3.h", bytes(turma.LIMITE_BYTES + 1))], "MiB"),
    ("bomba_em_pedacos", [("p%d" % i, bytes(1 << 20)) for i in range(21)], "MiB"),
    ("entradas_demais", [("f%d" % i, b"") for i in range(turma.LIMITE_ENTRADAS + 1)],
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
            achadas, [("x", "aviso: " + aviso), ("Ana Souza", "// Ana"),
                      ("Mallory Alves", "aviso: " + aviso)], os.path.join(base, "destino"))]
        depois = instantaneo(base, os.path.join(base, "destino"))
        if depois != antes:
            problemas.append("%s: escreveu fora do destino: %r" % (
                nome, sorted(set(depois) ^ set(antes))))
        extraido = sum(os.lstat(os.path.join(p, a)).st_size
                       for p, _, arquivos in os.walk(os.path.join(base, "destino"))
                       for a in arquivos)
        if extraido > turma.LIMITE_BYTES:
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
dialogo       = 1,5
"""
MAIS_LONGO = "lista = 1 : inserir\ndesempate = 3 : inserir_desempate\n"
RESTO = "inserir = 1\nresto = 1 : *\n"
GRUPO_SEM_CASOS = "inserir = 1\ncopia = 5\n"
TODOS = ["inserir_ordem", "inserir_desempate", "busbin", "buscar", "dialogo_a", "dialogo_b"]


def resultado(casos, compilou=True, nome="Ana", aviso=None, revisar=()):
    """A result as conferir.py makes it; `casos` maps an id to whether it
    passed."""
    res = types.SimpleNamespace(pasta="/turma/" + nome, nome=nome, compilou=compilou,
                                casos=[(i, "faz " + i, p, [] if p else ["errou"])
                                       for i, p in casos.items()],
                                linhas=[], revisar=list(revisar))
    if aviso:
        res.aviso = aviso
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
    ("sem diálogo: o grupo conta 0", PESOS, todos(dialogo_a=None, dialogo_b=None), True, TODOS,
     10 * 3 / 4.5),
    ("sem diálogo, sem a lista completa", PESOS, todos(dialogo_a=None, dialogo_b=None), True,
     None, 10 * 3 / 4.5),
    ("metade de inserir", PESOS, todos(inserir_desempate=False), True, TODOS, 10 * 3.5 / 4.5),
    ("diálogo travou: o caso que não rodou falhou", PESOS, todos(dialogo_b=None), True, TODOS,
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
    ("a = 1 : ../x\n", "linha 1: '../x' não serve"),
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
    of the list, and the dialogue's in the dialogue's, all with weight."""
    with open(os.path.join(RAIZ, "conferir", "lista.cpp"), encoding="utf-8") as f:
        fonte = f.read()
    # {"name", "what it checks", function...}: a description follows the name
    ids = re.findall(r'\{"(\w+)",\s*"(?:[^"\\]|\\.)*",\s*\w+\s*[,}]',
                     fonte.split("casos_da_lista()", 1)[1])
    with open(os.path.join(RAIZ, "conferir", "conferir.py"), encoding="utf-8") as f:
        dialogos = ["dialogo_" + n for n in re.findall(r'^\s*\("(\w+)", "', f.read(), re.M)]
    if len(ids) < 10 or not dialogos:
        return ["os casos não foram achados em lista.cpp e conferir.py"]
    pesos = turma.ler_pesos()
    problemas = []
    for i in ids + dialogos:
        g = pesos.grupo_de(i)
        quer = "dialogo" if i.startswith("dialogo_") else "lista."
        if g is None or g.peso <= 0 or not g.nome.startswith(quer):
            problemas.append("%s: grupo %s" % (i, g and g.nome))
    return problemas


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
    (resultado({}, aviso="há mais de uma tad3.h"), "(entrega: há mais de uma tad3.h)"),
    (resultado({"a": True}, nome="Maria " * 20), "1 passou, 0 falharam"),
    (resultado({"a": True}, nome="\u738b\u5c0f\u660e" * 20), "1 passou, 0 falharam"),
    (resultado({"a": True}, nome=CONTROLES), "1 passou, 0 falharam"),
]

# result, what its row in the table must hold (after the name)
LINHAS_DA_TABELA = [
    (resultado(todos()), ["10,0", " 4/4 ", " 2/2"]),
    (resultado(todos(busbin=False, dialogo_b=False)), [" 3/4 ", " 1/2 ", "busbin"]),
    (resultado(todos(dialogo_a=None, dialogo_b=None)), [" 4/4  " + " " * 6 + "-"]),
    (resultado(todos(dialogo_b=None)), [" 1/2"]),
    (resultado(todos(), compilou=False), ["0,0", "não compilou"]),
    (resultado({}, aviso="não é um .zip válido"), ["0,0", "entrega: não é um .zip"]),
    (types.SimpleNamespace(pasta="/x", nome="Rui", compilou=False, casos=[], linhas=[],
                           entrega=types.SimpleNamespace(aviso="está protegido por senha")),
     ["0,0", "entrega: está protegid"]),
    (resultado(todos(), nome=CONTROLES, revisar=["tad3.cpp:3: _exit"]), ["10,0", "*"]),
]


def caso_tabela_e_resumo(temporario):
    """Lines within 80 columns with no control character, whatever the
    name; singular and plural; what each column says."""
    escrever(os.path.join(temporario, "pesos.txt"), PESOS.encode())
    pesos = turma.ler_pesos(os.path.join(temporario, "pesos.txt"))
    problemas = []
    for i, (res, dito) in enumerate(RESUMOS, 1):
        linha = turma.resumo(res, pesos, i, len(RESUMOS))
        if not linha.startswith("pasta %d de %d: " % (i, len(RESUMOS))) or dito not in linha:
            problemas.append("resumo %r, sem %r" % (linha, dito))
        if largura(linha) > 80 or not visivel(linha):
            problemas.append("resumo fora de 80 colunas ou com controles: %r" % linha)
    completa = [(c, "faz " + c) for c in TODOS]
    linhas = turma.tabela([r for r, _ in LINHAS_DA_TABELA], pesos, completa)
    for linha in linhas:
        if largura(linha) > 80 or not visivel(linha) or linha != linha.rstrip():
            problemas.append("tabela fora de 80 colunas, com controles ou brancos no fim: %r"
                             % linha)
    corpo = linhas[1:1 + len(LINHAS_DA_TABELA)]
    for linha, (res, ditos) in zip(corpo, LINHAS_DA_TABELA):
        depois_do_nome = linha[28:]
        for dito in ditos:
            if dito not in (linha if dito == "*" else depois_do_nome):
                problemas.append("na linha %r falta %r" % (linha, dito))
    if len(corpo) != len(LINHAS_DA_TABELA):
        problemas.append("tabela: %r" % linhas)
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


def caso_planilha(temporario):
    """The rows read back as a spreadsheet reads them, after each row as
    an interrupted class leaves them; names that are formulas, hold ';',
    quotes, line breaks or control characters; a link refused."""
    escrever(os.path.join(temporario, "pesos.txt"), PESOS.encode())
    pesos = turma.ler_pesos(os.path.join(temporario, "pesos.txt"))
    casos = [(c, "faz " + c) for c in TODOS]
    caminho = os.path.join(temporario, "notas.csv")
    planilha = turma.Planilha(caminho, casos, pesos)
    # result, cells expected (name, grade, compiled, first failure, review, first two cases)
    linhas = [
        (resultado(todos(inserir_desempate=False, dialogo_b=None), nome='Ana "Aninha"; Souza\nB'),
         ['Ana "Aninha"; Souza\\nB', "6,11", "sim", "inserir_desempate", "", "ok", "falhou"]),
        (resultado(todos(), nome="=HYPERLINK(\"http://x\")", revisar=["tad3.cpp:3: _exit",
                                                                      "main3.cpp:9: fork"]),
         ["'=HYPERLINK(\"http://x\")", "10,00", "sim", "", "tad3.cpp:3: _exit; main3.cpp:9: fork",
          "ok", "ok"]),
        (resultado(todos(), nome=CONTROLES, compilou=False),
         [turma.sem_controles(CONTROLES), "0,00", "não", "não compilou", "", "", ""]),
    ]
    problemas = []
    try:
        for n, (res, esperado) in enumerate(linhas, 1):
            planilha.gravar(res)
            lidas = ler_planilha(caminho)  # before fechar, as a class cut short leaves it
            if len(lidas) != n + 1:
                problemas.append("depois de %d linhas, %d no arquivo" % (n, len(lidas) - 1))
                continue
            celulas = lidas[n]
            obtido = [celulas[0], celulas[2], celulas[3], celulas[4], celulas[5], celulas[6],
                      celulas[7]]
            if obtido != esperado:
                problemas.append("linha %d: %r, esperado %r" % (n, obtido, esperado))
            if celulas[1] != turma.sem_controles(res.pasta):
                problemas.append("linha %d: pasta %r" % (n, celulas[1]))
    finally:
        planilha.fechar()
    cabecalho = ler_planilha(caminho)[0]
    if cabecalho[:6] != ["Aluno", "Pasta", "Nota", "Compilou", "Primeira falha", "Revisar"] or \
            len(cabecalho) != 6 + len(casos) or "faz busbin" not in cabecalho[8]:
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
    lidas = ler_planilha(os.path.join(temporario, "antigo.csv"))
    if len(lidas) != 2 or "inserir_desempate" not in lidas[0][6] or lidas[1][6] != "falhou":
        problemas.append("gravar_csv: %r" % lidas)
    return problemas


def caso_relatorios(temporario):
    """Report file names from names that are alike, empty, paths or
    control characters: safe, distinct, inside the folder; a link where a
    report goes is replaced, not followed; a folder that is a link is
    refused."""
    pasta = os.path.join(temporario, "relatorios")
    privado = os.path.join(temporario, "privado.txt")
    escrever(privado, b"intocado")
    os.mkdir(pasta)
    os.symlink(privado, os.path.join(pasta, "Jose_da_Silva.txt"))
    nomes = ["José da Silva", "José da Silva", "Jose da Silva", "../../fora", "/etc/passwd",
             CONTROLES, "", "-rf", "\u738b\u5c0f\u660e", "a" * 300]
    caminhos = []
    problemas = []
    for nome in nomes:
        caminhos.append(turma.gravar_relatorio(pasta, resultado({}, nome=nome),
                                               ["aluno: " + nome, "ok"]))
    arquivos = [os.path.basename(c) for c in caminhos]
    if len(set(arquivos)) != len(nomes):
        problemas.append("nomes repetidos: %r" % arquivos)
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
    texto = conteudo(caminhos[nomes.index(CONTROLES)]).decode()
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


def caso_nomes_sem_a_marca_de_utf8(temporario):
    """Many zip tools write a name's UTF-8 bytes without the flag that says
    so; read as code page 437, "João" would show as "Jo├úo"."""
    dados = bytearray(zip_em_bytes([("João Souza_1" + P + "tad3.h", b"// J")]))
    for assinatura, deslocamento in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        i = dados.index(assinatura) + deslocamento
        dados[i:i + 2] = (int.from_bytes(dados[i:i + 2], "little") & ~0x800).to_bytes(2, "little")
    caminho = os.path.join(temporario, "turma.zip")
    escrever(caminho, bytes(dados))
    destino = os.path.join(temporario, "destino")
    os.mkdir(destino, 0o700)
    nomes = [e.nome for e in turma.entregas([caminho], destino)]
    return [] if nomes == ["João Souza"] else ["nomes: %r" % nomes]


def main():
    casos = [
        ("nomes_sem_a_marca_de_utf8", caso_nomes_sem_a_marca_de_utf8),
        ("entregas_da_plataforma", caso_plataforma),
        ("entregas_em_pastas", caso_pastas_sem_plataforma),
        ("arquivos_hostis_recusados", caso_arquivos_hostis),
        ("links_nao_seguidos", caso_links_no_disco),
        ("notas_pelos_pesos", caso_notas),
        ("pesos_do_repositorio_cobrem_os_casos", caso_pesos_do_repositorio),
        ("caracteres_invisiveis", caso_caracteres_invisiveis),
        ("tabela_e_resumo", caso_tabela_e_resumo),
        ("nome_com_controles", caso_nome_com_controles),
        ("planilha", caso_planilha),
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
