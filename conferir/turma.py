"""A class at once: the submissions as a learning platform hands them
out, a grade for each from a file of weights, a line per folder, the
table, the spreadsheet and a report per student.

Student archives are hostile and the teacher may run as root: a zip is
read entry by entry, only regular files and folders are made, with
O_EXCL|O_NOFOLLOW, inside a fresh folder of `destino`, within bounds of
size and count; folders on disk are walked without following a link.
"""
import csv
import io
import os
import re
import stat
import tempfile
import threading
import unicodedata
import zipfile
import zlib
from decimal import ROUND_HALF_UP, Decimal

from relato import dizer, sem_controles

AQUI = os.path.dirname(os.path.abspath(__file__))
PESOS = os.path.join(AQUI, "pesos.txt")

LIMITE_BYTES = 20 << 20  # uncompressed, per archive
LIMITE_ENTRADAS = 2000  # per archive
NIVEIS = 1  # zips opened inside a zip (a zip per student in the class's zip)
PROFUNDIDADE = 8  # folders searched below a submission for tad3.h
LIMITE_COPIA = 20 << 20  # a platform's loose files, copied per student

# The files the checker copies from a folder (conferir.py's copiar).
def _usado(nome):
    return nome.endswith(".h") or nome in ("tad3.cpp", "main3.cpp")


# Moodle's "download all": NAME_ID_assignsubmission_PLUGIN_[file], or with
# blind marking "Participant ID_assignsubmission_...".
PLATAFORMA = [
    re.compile(r"^(?P<nome>.+?)_(?P<id>\d+)_assignsubmission_(?P<tipo>[a-z]+)_(?P<resto>.*)$",
               re.S),
    re.compile(r"^(?P<nome>.+? (?P<id>\d+))_assignsubmission_(?P<tipo>[a-z]+)_(?P<resto>.*)$",
               re.S),
]
LIXO = ("__MACOSX", "Thumbs.db", "desktop.ini")
OUTROS_PACOTES = (".rar", ".7z", ".tar", ".tar.gz", ".tgz", ".gz", ".bz2", ".xz")


class Entrega:
    """A student's submission: the name to show, the folder to check,
    and why it cannot be checked (None when it can); `origem` says where
    it came from, for the spreadsheet (an extracted folder is temporary)."""

    def __init__(self, nome, pasta, aviso=None, origem=None):
        self.nome = nome
        self.pasta = pasta
        self.aviso = aviso
        self.origem = origem or pasta

    def __repr__(self):
        return "Entrega(%r, %r, aviso=%r)" % (self.nome, self.pasta, self.aviso)


class Recusa(Exception):
    """A submission that cannot be used; the message is the teacher's."""


# ---- Submissions -------------------------------------------------------

def entregas(argumentos, destino):
    """One Entrega a student, from folders and .zip files. Archives are
    extracted into fresh folders of `destino`."""
    todas = []
    for argumento in argumentos:
        todas.extend(_do_argumento(argumento, destino))
    return todas


def _nome_limpo(nome):
    return unicodedata.normalize("NFC", nome).strip()


def _ordem(entrega):
    sem_acento = unicodedata.normalize("NFKD", entrega.nome)
    return "".join(c for c in sem_acento if not unicodedata.combining(c)).casefold()


def _do_argumento(argumento, destino):
    base = os.path.basename(os.path.normpath(argumento)) or argumento
    if os.path.islink(os.path.normpath(argumento)):
        # A shell's * names a student's link as readily as a folder.
        return [Entrega(_nome_limpo(base), argumento, "é um link simbólico: não foi seguido (dê "
                        "o caminho da pasta ou do .zip de verdade)", argumento)]
    if os.path.isdir(argumento):
        return _da_pasta(argumento, _nome_limpo(base), destino, 0, argumento)
    if not os.path.exists(argumento):
        return [Entrega(_nome_limpo(base), argumento, "não existe", argumento)]
    if not base.lower().endswith(".zip") or not os.path.isfile(argumento):
        return [Entrega(_nome_limpo(base), argumento, "não é uma pasta nem um .zip", argumento)]
    nome = _nome_limpo(base[:-4])
    try:
        pasta = _extrair(argumento, destino, False)
    except Recusa as erro:
        return [Entrega(nome, argumento, str(erro), argumento)]
    return _da_pasta(pasta, nome, destino, 0, argumento)


def _listar(pasta):
    """A folder's entries, links never followed: (folders as paths,
    regular files as names, links as names, anything else as names);
    the litter of archivers (__MACOSX, .DS_Store...) left out."""
    pastas, arquivos, links, outros = [], [], [], []
    with os.scandir(pasta) as entradas:
        for e in entradas:
            if e.name.startswith(".") or e.name in LIXO:
                continue
            if e.is_symlink():
                links.append(e.name)
            elif e.is_dir(follow_symlinks=False):
                pastas.append(e.path)
            elif e.is_file(follow_symlinks=False):
                arquivos.append(e.name)
            else:
                outros.append(e.name)
    return sorted(pastas), sorted(arquivos), sorted(links), sorted(outros)


def _da_pasta(pasta, nome, destino, nivel, origem):
    """A folder given or extracted: one student's, or a class of them."""
    while True:
        try:
            pastas, arquivos, links, _ = _listar(pasta)
        except OSError as erro:
            return [Entrega(nome, pasta, "não foi possível ler: %s" % erro.strerror, origem)]
        if "tad3.h" in arquivos:
            return [_submissao(pasta, nome, destino, nivel, origem)]
        nomes = [os.path.basename(p) for p in pastas] + arquivos
        if any(_plataforma(n) for n in nomes):
            return _da_plataforma(pasta, pastas, arquivos, links, destino, nivel, origem)
        if len(pastas) == 1 and not arquivos and not links:
            pasta = pastas[0]  # a folder within a folder
            continue
        zips = [a for a in arquivos if a.lower().endswith(".zip")]
        if not pastas and len(zips) <= 1:
            return [_submissao(pasta, nome, destino, nivel, origem)]
        lista = [_submissao(p, _nome_limpo(os.path.basename(p)), destino, nivel,
                            os.path.join(origem, os.path.basename(p))) for p in pastas]
        for z in zips:
            lista.append(_submissao_zip(os.path.join(pasta, z), _nome_limpo(z[:-4]), destino,
                                        nivel, os.path.join(origem, z)))
        lista += [Entrega(_nome_limpo(n), os.path.join(pasta, n),
                          "é um link simbólico: não foi seguido", os.path.join(origem, n))
                  for n in links]
        return sorted(lista, key=_ordem)


def _plataforma(nome):
    for padrao in PLATAFORMA:
        m = padrao.match(nome)
        if m:
            return m
    return None


def _da_plataforma(pasta, pastas, arquivos, links, destino, nivel, origem):
    """A platform's download: a folder per student and plugin, or files
    named after the student; other folders and zips as students of their
    own names, links reported."""
    alunos = {}  # id -> [name, {plugin: folder}, [(file, name in the submission)]]
    soltos = []
    for p in pastas:
        m = _plataforma(os.path.basename(p))
        if m:
            aluno = alunos.setdefault(m.group("id"), [_nome_limpo(m.group("nome")), {}, []])
            aluno[1].setdefault(m.group("tipo"), p)
        else:
            soltos.append(p)
    for a in arquivos:
        m = _plataforma(a)
        if m and m.group("resto"):
            aluno = alunos.setdefault(m.group("id"), [_nome_limpo(m.group("nome")), {}, []])
            aluno[2].append((a, m.group("resto")))
        elif a.lower().endswith(".zip"):
            soltos.append(os.path.join(pasta, a))
    lista = []
    for nome, plugins, arquivos_do_aluno in alunos.values():
        if plugins:
            p = plugins.get("file") or plugins[sorted(plugins)[0]]
            lista.append(_submissao(p, nome, destino, nivel,
                                    os.path.join(origem, os.path.basename(p))))
        else:
            lista.append(_soltos(pasta, nome, arquivos_do_aluno, destino, nivel, origem))
    for p in soltos:
        nome = _nome_limpo(os.path.basename(p))
        if os.path.isdir(p):
            lista.append(_submissao(p, nome, destino, nivel,
                                    os.path.join(origem, os.path.basename(p))))
        else:
            lista.append(_submissao_zip(p, nome[:-4], destino, nivel,
                                        os.path.join(origem, os.path.basename(p))))
    lista += [Entrega(_nome_limpo(n), os.path.join(pasta, n),
                      "é um link simbólico: não foi seguido", os.path.join(origem, n))
              for n in links]
    return sorted(lista, key=_ordem)


def _soltos(pasta, nome, arquivos, destino, nivel, origem):
    """A student's files as loose files of the platform's download
    (NAME_ID_assignsubmission_file_tad3.cpp): one zip is opened, else the
    files are copied under their own names into a folder of `destino`."""
    primeiro = os.path.join(origem, arquivos[0][0])
    if len(arquivos) == 1 and arquivos[0][1].lower().endswith(".zip"):
        return _submissao_zip(os.path.join(pasta, arquivos[0][0]), nome, destino, nivel, primeiro)
    novo = tempfile.mkdtemp(prefix="entrega-", dir=destino)
    total = 0
    try:
        for arquivo, proprio in arquivos:
            partes = _partes(proprio)
            if len(partes) != 1:
                raise Recusa("nome de arquivo inválido: %s" % proprio)
            entrada = os.open(os.path.join(pasta, arquivo), os.O_RDONLY | os.O_NOFOLLOW |
                              os.O_CLOEXEC | os.O_NONBLOCK)
            with open(entrada, "rb") as f:
                if not stat.S_ISREG(os.fstat(f.fileno()).st_mode):
                    raise Recusa("%s não é um arquivo comum" % proprio)
                saida = os.open(os.path.join(novo, partes[0]), os.O_WRONLY | os.O_CREAT |
                                os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600)
                with open(saida, "wb") as g:
                    while True:
                        bloco = f.read(1 << 16)
                        if not bloco:
                            break
                        total += len(bloco)
                        if total > LIMITE_COPIA:
                            raise Recusa("os arquivos passam de %d MiB" % (LIMITE_COPIA >> 20))
                        g.write(bloco)
    except Recusa as erro:
        return Entrega(nome, pasta, str(erro), primeiro)
    except OSError as erro:
        return Entrega(nome, pasta, "não foi possível copiar: %s" % erro.strerror, primeiro)
    return _submissao(novo, nome, destino, nivel, primeiro)


def _submissao_zip(caminho, nome, destino, nivel, origem):
    if nivel >= NIVEIS:
        return Entrega(nome, caminho, "um .zip dentro de um .zip dentro de outro: não é aberto",
                       origem)
    try:
        pasta = _extrair(caminho, destino, True)
    except Recusa as erro:
        return Entrega(nome, caminho, str(erro), origem)
    return _submissao(pasta, nome, destino, nivel + 1, origem)


def _submissao(pasta, nome, destino, nivel, origem):
    """One student's folder: where tad3.h is, below folders within
    folders, inside the zip they sent, or found further down; or why it
    cannot be used. A folder without tad3.h is returned as it is: the
    checker says what is missing."""
    while True:
        try:
            pastas, arquivos, links, _ = _listar(pasta)
            if "tad3.h" in arquivos:
                break
            if len(pastas) == 1 and not arquivos and not links:
                pasta = pastas[0]
                continue
            achadas = _procurar(pasta)
        except OSError as erro:
            return Entrega(nome, pasta, "não foi possível ler: %s" % erro.strerror, origem)
        if len(achadas) == 1:
            pasta = achadas[0]
            break
        if achadas:
            onde = [os.path.relpath(p, pasta) for p in achadas]
            return Entrega(nome, pasta, "há mais de uma tad3.h: em " + ", ".join(onde[:3]),
                           origem)
        zips = [a for a in arquivos if a.lower().endswith(".zip")]
        if len(zips) == 1:
            if nivel >= NIVEIS:
                return Entrega(nome, pasta, "um .zip dentro de um .zip dentro de outro: "
                               "não é aberto", origem)
            try:
                pasta = _extrair(os.path.join(pasta, zips[0]), destino, True)
            except Recusa as erro:
                return Entrega(nome, pasta, str(erro), origem)
            nivel += 1
            continue
        if zips:
            return Entrega(nome, pasta, "vários .zip e nenhuma tad3.h fora deles: " +
                           ", ".join(zips[:3]), origem)
        pacotes = [a for a in arquivos if a.lower().endswith(OUTROS_PACOTES)]
        if pacotes:
            return Entrega(nome, pasta, "%s não é aberto aqui: só .zip" % pacotes[0], origem)
        break
    try:
        _, _, links, outros = _listar(pasta)
    except OSError as erro:
        return Entrega(nome, pasta, "não foi possível ler: %s" % erro.strerror, origem)
    estranhos = [n for n in links + outros if _usado(n)]
    if estranhos:
        return Entrega(nome, pasta, "%s é um link simbólico ou não é um arquivo comum: "
                       "não foi seguido" % ", ".join(estranhos[:3]), origem)
    return Entrega(nome, pasta, None, origem)


def _procurar(pasta):
    """The folders below `pasta` that hold a tad3.h, links not followed,
    within PROFUNDIDADE levels and a bounded number of entries."""
    achadas, fila, vistas = [], [(pasta, 0)], 0
    while fila:
        atual, nivel = fila.pop(0)
        pastas, arquivos, _, _ = _listar(atual)
        vistas += len(pastas) + len(arquivos)
        if "tad3.h" in arquivos and atual != pasta:
            achadas.append(atual)
        if nivel < PROFUNDIDADE and vistas < 20 * LIMITE_ENTRADAS:
            fila.extend((p, nivel + 1) for p in pastas)
    return achadas


# ---- Zip files -----------------------------------------------------------

def _partes(nome):
    """A path inside an archive as its components, or Recusa: no control
    character, no absolute path, no '..'."""
    if any(ord(c) < 32 or ord(c) == 127 or 0x80 <= ord(c) < 0xA0 for c in nome):
        return _recusar("um nome com caractere de controle", nome)
    caminho = nome.replace("\\", "/")
    if caminho.startswith("/") or re.match(r"^[A-Za-z]:", caminho):
        return _recusar("um caminho absoluto", nome)
    partes = [p for p in caminho.split("/") if p not in ("", ".")]
    if ".." in partes:
        return _recusar("um caminho com '..'", nome)
    if len(partes) > 32 or any(len(p.encode("utf-8", "surrogateescape")) > 255 for p in partes):
        return _recusar("um caminho longo demais", nome)
    return partes


def _nome_no_zip(info):
    """An entry's name as its author wrote it: a zip without the flag for
    UTF-8 names holds them in code page 437, but most tools write UTF-8
    bytes there all the same."""
    if info.flag_bits & 0x800:
        return info.filename
    try:
        return info.filename.encode("cp437").decode("utf-8")
    except UnicodeError:
        return info.filename


def _recusar(o_que, nome):
    raise Recusa("o .zip tem %s (%s): não foi aberto" % (o_que, sem_controles(nome)[:40]))


def _tipo(info):
    """'pasta' or 'arquivo', or Recusa for a link or anything else."""
    modo = info.external_attr >> 16
    formato = stat.S_IFMT(modo)
    if formato == stat.S_IFLNK:
        _recusar("um link simbólico", info.filename)
    if info.filename.endswith(("/", "\\")) or formato == stat.S_IFDIR:
        return "pasta"
    if formato not in (0, stat.S_IFREG):
        _recusar("algo que não é arquivo nem pasta", info.filename)
    return "arquivo"


def _extrair(caminho, destino, de_aluno):
    """The zip at `caminho`, extracted into a new folder of `destino`;
    that folder, or Recusa. The zip is opened without following a link
    when it comes from a student's folder."""
    novo = tempfile.mkdtemp(prefix="zip-", dir=destino)
    rotulo = os.path.basename(caminho)
    raiz = None
    try:
        modo = os.O_RDONLY | os.O_CLOEXEC | (os.O_NOFOLLOW | os.O_NONBLOCK if de_aluno else 0)
        with open(os.open(caminho, modo), "rb") as f:
            if not stat.S_ISREG(os.fstat(f.fileno()).st_mode):
                raise Recusa("%s não é um arquivo comum" % rotulo)
            with zipfile.ZipFile(f) as z:
                infos = z.infolist()
                if len(infos) > LIMITE_ENTRADAS:
                    raise Recusa("o .zip tem %d entradas, mais que %d: não foi aberto"
                                 % (len(infos), LIMITE_ENTRADAS))
                if sum(i.file_size for i in infos) > LIMITE_BYTES:
                    raise Recusa("o .zip passa de %d MiB descompactado: não foi aberto"
                                 % (LIMITE_BYTES >> 20))
                plano = [(_partes(_nome_no_zip(i)), _tipo(i), i) for i in infos]
                raiz = os.open(novo, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
                total = 0
                for partes, tipo, info in plano:
                    if partes:
                        total = _escrever(z, raiz, partes, tipo, info, total)
    except Recusa:
        raise
    except zipfile.BadZipFile:
        raise Recusa("%s não é um .zip válido" % rotulo)
    except RuntimeError:  # zipfile's word for a password
        raise Recusa("%s está protegido por senha" % rotulo)
    except NotImplementedError:
        raise Recusa("%s usa uma compressão que não sei abrir; peça um .zip comum" % rotulo)
    except (zlib.error, EOFError, ValueError):
        raise Recusa("%s está corrompido" % rotulo)
    except FileExistsError:
        raise Recusa("o .zip tem um nome repetido: não foi aberto")
    except (NotADirectoryError, IsADirectoryError):
        raise Recusa("o .zip tem um arquivo e uma pasta de mesmo nome: não foi aberto")
    except OSError as erro:
        raise Recusa("não foi possível abrir %s: %s" % (rotulo, erro.strerror or erro))
    finally:
        if raiz is not None:
            os.close(raiz)
    return novo


def _escrever(z, raiz, partes, tipo, info, total):
    """One entry below the folder `raiz` (a descriptor), each folder
    opened without following a link; the bytes counted as they come, as
    a zip may lie about its sizes."""
    pasta = os.dup(raiz)
    try:
        for parte in partes if tipo == "pasta" else partes[:-1]:
            try:
                os.mkdir(parte, 0o700, dir_fd=pasta)
            except FileExistsError:
                pass
            seguinte = os.open(parte, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW |
                               os.O_CLOEXEC, dir_fd=pasta)
            os.close(pasta)
            pasta = seguinte
        if tipo == "pasta":
            return total
        saida = os.open(partes[-1], os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW |
                        os.O_CLOEXEC, 0o600, dir_fd=pasta)
        with open(saida, "wb") as g, z.open(info) as f:
            while True:
                bloco = f.read(1 << 16)
                if not bloco:
                    break
                total += len(bloco)
                if total > LIMITE_BYTES:
                    raise Recusa("o .zip passa de %d MiB descompactado: não foi aberto"
                                 % (LIMITE_BYTES >> 20))
                g.write(bloco)
        return total
    finally:
        os.close(pasta)


# ---- Weights and grades --------------------------------------------------

class Grupo:
    def __init__(self, nome, peso, prefixos, linha):
        self.nome = nome
        self.peso = peso
        self.prefixos = prefixos  # case ids that begin so; "*": any case no other group takes
        self.linha = linha


class Pesos:
    def __init__(self, grupos, caminho=None):
        self.grupos = grupos
        self.caminho = caminho

    def grupo_de(self, caso):
        """The group of a case id: the one with the longest prefix of it,
        else the group of "*", else None."""
        melhor, tamanho, resto = None, -1, None
        for g in self.grupos:
            for c in g.prefixos:
                if c == "*":
                    resto = g
                elif caso.startswith(c) and len(c) > tamanho:
                    melhor, tamanho = g, len(c)
        return melhor or resto


LINHA_DE_PESO = re.compile(
    r"^(?P<nome>[A-Za-z0-9_.-]+)\s*=\s*(?P<peso>\S+)\s*(?::(?P<prefixos>.*))?$")


def ler_pesos(caminho=None):
    """The weights a teacher edits: 'grupo = peso' or 'grupo = peso :
    prefixos...', one a line, '#' to the end of a line a comment. Without
    the prefixes, a group takes the cases whose id begins with the last
    part of its name (lista.inserir: inserir). ValueError, with the line,
    when something is wrong."""
    caminho = caminho or PESOS
    try:
        with open(caminho, encoding="utf-8-sig") as f:
            texto = f.read()
    except OSError as erro:
        raise ValueError("não foi possível ler o arquivo de pesos %s: %s"
                         % (caminho, erro.strerror or erro))
    except UnicodeDecodeError:
        raise ValueError("o arquivo de pesos %s não está em UTF-8" % caminho)
    grupos, donos = [], {}
    for numero, linha in enumerate(texto.splitlines(), 1):
        linha = linha.split("#", 1)[0].strip()
        if not linha:
            continue

        def erro(o_que):
            return ValueError("%s, linha %d: %s" % (caminho, numero, o_que))

        m = LINHA_DE_PESO.match(linha)
        if not m:
            raise erro("esperado 'grupo = peso' ou 'grupo = peso : prefixos'; encontrado: '%s'"
                       % sem_controles(linha)[:40])
        nome = m.group("nome")
        if not re.fullmatch(r"[0-9]+(?:[.,][0-9]+)?", m.group("peso")):
            raise erro("o peso de %s não é um número: '%s' (use 2 ou 1,5)"
                       % (nome, sem_controles(m.group("peso"))[:20]))
        peso = float(m.group("peso").replace(",", "."))
        if m.group("prefixos") is None:
            prefixos = [nome.rsplit(".", 1)[-1]]
        else:
            prefixos = m.group("prefixos").replace(",", " ").split()
            if not prefixos:
                raise erro("depois de ':' vêm os prefixos dos nomes dos casos do grupo %s" % nome)
        for c in prefixos:
            if c != "*" and not re.fullmatch(r"[A-Za-z0-9_]+", c):
                raise erro("'%s' não é um prefixo válido (use letras, números e _)"
                           % sem_controles(c)[:20])
        for g in grupos:
            if g.nome == nome:
                raise erro("o grupo %s já apareceu na linha %d" % (nome, g.linha))
        for c in prefixos:
            if c in donos:
                raise erro("'%s' já está no grupo %s (linha %d)" % (c, donos[c].nome,
                                                                     donos[c].linha))
        grupo = Grupo(nome, peso, prefixos, numero)
        for c in prefixos:
            donos[c] = grupo
        grupos.append(grupo)
    if not any(g.peso > 0 for g in grupos):
        raise ValueError("%s: nenhum grupo tem peso maior que zero" % caminho)
    return Pesos(grupos, caminho)


def avisos_de_pesos(pesos, casos):
    """What a teacher should know of the weights against the checker's
    cases (the full list of (id, descricao)): groups that take no case,
    cases that count in no group."""
    ids = [c[0] for c in casos]
    avisos = []
    for g in pesos.grupos:
        if g.peso > 0 and "*" not in g.prefixos and not any(pesos.grupo_de(i) is g for i in ids):
            avisos.append("o grupo %s (linha %d) não tem nenhum caso: fica fora da nota"
                          % (g.nome, g.linha))
    soltos = [i for i in ids if pesos.grupo_de(i) is None]
    if soltos:
        avisos.append("casos sem grupo, fora da nota: " + ", ".join(soltos))
    return avisos


def _grupos_da_nota(res, pesos, casos):
    """(group, ids of its cases) for each group in the grade."""
    ids = [c[0] for c in (casos if casos is not None else res.casos)]
    saida = []
    for g in pesos.grupos:
        do_grupo = [i for i in ids if pesos.grupo_de(i) is g]
        # Without the full list, a group absent from the result counts 0,
        # save the one of "*", which takes cases only when there are some.
        if g.peso > 0 and (do_grupo or (casos is None and "*" not in g.prefixos)):
            saida.append((g, do_grupo))
    return saida


def _da_entrega(res, atributo):
    """An attribute of the result, or else of the Entrega it keeps
    (results made before an attribute existed do without it)."""
    return (getattr(res, atributo, None)
            or getattr(getattr(res, "entrega", None), atributo, None))


def _aviso(res):
    """Why a result's submission could not be used."""
    return _da_entrega(res, "aviso")


def _motivo(res):
    """Why nothing of a usable submission was judged ("faltam arquivos:
    tad3.h", "não compilou"), as the checker says it; None when it
    was judged."""
    return getattr(res, "motivo", None)


def _origem(res):
    return _da_entrega(res, "origem") or res.pasta


def _numero(res):
    return _da_entrega(res, "numero") or ""


def _valido(res):
    return res.compilou and not _aviso(res) and not _motivo(res)


def nota(res, pesos, casos=None):
    """0 to 10: each group's share of passed cases, weighted. Not
    compiled (or not usable, or nothing judged): 0. Given the checker's
    full list of cases, a group's share is over all of its cases there (a
    case that did not run, as after a program that hung, counts as
    failed) and a group with none there is left out of the grade; a
    group with cases there but none in this result (no main3.cpp) counts
    0."""
    if not _valido(res):
        return 0.0
    feitos = {c[0]: c[2] for c in res.casos}
    soma = total = 0.0
    for g, ids in _grupos_da_nota(res, pesos, casos):
        total += g.peso
        if ids and any(i in feitos for i in ids):
            soma += g.peso * sum(bool(feitos.get(i)) for i in ids) / len(ids)
    return 10 * soma / total if total else 0.0


def detalhar_nota(res, pesos, casos=None):
    """Lines that show how the grade came: each group, its weight, its
    cases passed, and the grade."""
    linhas = ["nota %s de 10" % decimal(nota(res, pesos, casos), 1)]
    if not _valido(res):
        if _aviso(res):
            porque = "a entrega não pôde ser usada"
        else:
            porque = _motivo(res) or "o código não compilou"
        return linhas + ["  (zero: %s)" % porque]
    feitos = {c[0]: c[2] for c in res.casos}
    for g, ids in _grupos_da_nota(res, pesos, casos):
        if not any(i in feitos for i in ids):
            conta = "sem casos nesta entrega: conta 0"
        else:
            passaram = sum(bool(feitos.get(i)) for i in ids)
            conta = "%d de %d" % (passaram, len(ids))
        linhas.append("  %-20s peso %-5s %s" % (g.nome, decimal(g.peso, 1), conta))
    return linhas


def decimal(x, casas):
    """x with a decimal comma, rounded half up."""
    q = Decimal(1).scaleb(-casas)
    return str(Decimal(repr(float(x))).quantize(q, ROUND_HALF_UP)).replace(".", ",")


# ---- What is shown -------------------------------------------------------

def _largura(texto):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in texto)


def _cortar(texto, n):
    """`texto`, control characters made visible, cut to n columns (a
    cut shown by '~')."""
    texto = sem_controles(texto)
    if _largura(texto) <= n:
        return texto
    saida = ""
    for c in texto:
        if _largura(saida + c) > n - 1:
            break
        saida += c
    return saida + "~"


def _encher(texto, n):
    texto = _cortar(texto, n)
    return texto + " " * (n - _largura(texto))


def _contar(n, singular, plural):
    return "%d %s" % (n, singular if n == 1 else plural)


def _nome(res):
    return getattr(res, "nome", None) or os.path.basename(os.path.normpath(res.pasta))


def _primeira_falha(res):
    if _aviso(res):
        return "entrega: " + _aviso(res)
    if _motivo(res):
        return _motivo(res)
    if not res.compilou:
        return "não compilou"
    for c in res.casos:
        if not c[2]:
            return c[0]
    return ""


def _todos_os_casos(resultados):
    vistos, casos = set(), []
    for res in resultados:
        for c in res.casos:
            if c[0] not in vistos:
                vistos.add(c[0])
                casos.append((c[0], c[1]))
    return casos


def _conta(res, principal, casos):
    dos = [c for c in res.casos if c[0].startswith("dialogo_") == principal]
    if not _valido(res) or not dos:
        return "-"
    total = len([c for c in casos if c[0].startswith("dialogo_") == principal]) if casos else 0
    return "%d/%d" % (sum(bool(c[2]) for c in dos), max(total, len(dos)))


def _chave(nome, numero=""):
    """Where a student comes in the class's order: by name, accents, case
    and repeated spaces aside, then by the platform's number."""
    sem_acento = unicodedata.normalize("NFKD", nome)
    letras = " ".join("".join(c for c in sem_acento if not unicodedata.combining(c))
                      .casefold().split())
    return (letras, len(numero), numero, nome)


def _quebrar(texto, n):
    """`texto`, control characters made visible, as lines of at most n
    columns, broken at spaces where there are some."""
    linhas, atual = [], ""
    for palavra in sem_controles(texto).split(" "):
        junto = atual + " " + palavra if atual else palavra
        if _largura(junto) <= n:
            atual = junto
            continue
        if atual:
            linhas.append(atual)
        atual = ""
        for c in palavra:  # a word longer than a line, cut where it must
            if _largura(atual + c) > n:
                linhas.append(atual)
                atual = ""
            atual += c
    return linhas + [atual] if atual or not linhas else linhas


def _nome_na_tabela(res, repetidos):
    """The name as the table shows it: ' *' when something is flagged for
    review, and the platform's number when another student has the same
    name."""
    nome = _nome(res)
    # No-break spaces: a wrapped name keeps its number and '*' with its end.
    if _chave(nome)[0] in repetidos and _numero(res):
        nome += "\u00a0(%s)" % _numero(res)
    if getattr(res, "revisar", None):
        nome += "\u00a0*"
    return nome


def _nota_de_revisar(planilha, relatorios):
    """The table's footnote for a '*': where the flagged constructs are
    shown in this run."""
    if planilha and relatorios:
        onde = "veja o relatório do aluno e a planilha"
    elif planilha:
        onde = "veja a coluna Revisar da planilha"
    elif relatorios:
        onde = "veja o relatório do aluno"
    else:
        onde = "confira a pasta do aluno sozinha"
    return "* há construções marcadas para revisão: " + onde


# The table's columns: name, grade, the list's cases, the main program's,
# the first failure; 80 in all.
COLUNAS = (28, 4, 5, 9, 80 - 28 - 1 - 4 - 2 - 5 - 2 - 9 - 2)


def _linhas_da_tabela(nome, nota_, lista, principal, falha):
    """One row of the table: the name and the first failure wrapped within
    their columns, the rest on the first line."""
    largura_nome, _, _, _, largura_falha = COLUNAS
    nomes, falhas = _quebrar(nome, largura_nome), _quebrar(falha, largura_falha)
    linhas = []
    for i in range(max(len(nomes), len(falhas))):
        numeros = (nota_, lista, principal) if i == 0 else ("", "", "")
        linha = "%s %4s  %5s  %9s  %s" % ((_encher(nomes[i] if i < len(nomes) else "",
                                                   largura_nome),) + numeros
                                          + (falhas[i] if i < len(falhas) else "",))
        linhas.append(linha.rstrip())
    return linhas


def tabela(resultados, pesos=None, casos=None, planilha=False, relatorios=False):
    """The class's table, lines within 80 columns, a long name or failure
    wrapped: name, grade, the list's and the main program's cases passed,
    the first failure. `planilha` and `relatorios` say whether this run
    writes the spreadsheet and the reports, for the footnote of a '*'.
    Called without weights (as conferir.py did before grades), it prints
    the table with the default weights as well."""
    imprimir = pesos is None
    if pesos is None:
        pesos = ler_pesos()
    casos = casos if casos is not None else _todos_os_casos(resultados)
    linhas = _linhas_da_tabela("Aluno", "Nota", "Lista", "Principal", "Primeira falha")
    vistos, repetidos = set(), set()
    for res in resultados:
        chave = _chave(_nome(res))[0]
        (repetidos if chave in vistos else vistos).add(chave)
    marcados = False
    notas = []
    for res in resultados:
        marcados = marcados or bool(getattr(res, "revisar", None))
        notas.append(nota(res, pesos, casos))
        linhas += _linhas_da_tabela(_nome_na_tabela(res, repetidos), decimal(notas[-1], 1),
                                    _conta(res, False, casos), _conta(res, True, casos),
                                    _primeira_falha(res))
    if notas:
        linhas.append("média %s em %s" % (decimal(sum(notas) / len(notas), 1),
                                          _contar(len(notas), "entrega", "entregas")))
    if marcados:
        linhas.append(_nota_de_revisar(planilha, relatorios))
    if imprimir:
        dizer()
        for linha in linhas:
            dizer(linha)
    return linhas


def resumo(res, pesos=None, i=None, n=None, casos=None):
    """One line as a folder finishes: 'pasta 12 de 60: name  grade  what
    passed and failed: the first failure', within 80 columns. Called with the result
    alone (as conferir.py did before grades), the former line."""
    if i is None:
        return _resumo_sem_nota(res)
    pesos = pesos or ler_pesos()
    inicio = "pasta %d de %d: " % (i, n)
    if _aviso(res):
        fim = "(entrega: %s)" % _aviso(res)
    elif _motivo(res) or not res.compilou:
        fim = "(%s)" % (_motivo(res) or "não compilou")
    else:
        falhas = [c for c in res.casos if not c[2]]
        fim = "%s, %s" % (_contar(len(res.casos) - len(falhas), "passou", "passaram"),
                          _contar(len(falhas), "falhou", "falharam"))
        if falhas:
            fim += ": " + falhas[0][0]
    meio = "  %s  " % decimal(nota(res, pesos, casos), 1)
    sobra = 80 - len(inicio) - len(meio) - _largura(sem_controles(fim))
    nome = _cortar(_nome(res), max(sobra, 20))
    return _cortar(inicio + nome + meio + fim, 80)


def _resumo_sem_nota(res):
    if not res.compilou:
        return "%s: não compilou" % res.pasta
    falhas = [c for c in res.casos if not c[2]]
    texto = "%s: %s, %s" % (res.pasta, _contar(len(res.casos) - len(falhas), "passou", "passaram"),
                            _contar(len(falhas), "falhou", "falharam"))
    if falhas:
        texto += " (%s)" % ", ".join(c[0] for c in falhas)
    return texto


# ---- Files for the teacher ---------------------------------------------------

def _abrir_para_gravar(caminho):
    """A file descriptor to write `caminho` from its start, refusing a
    link at its last component and anything but a regular file."""
    try:
        fd = os.open(caminho, os.O_WRONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_NONBLOCK |
                     os.O_CLOEXEC, 0o644)
    except OSError as erro:
        if os.path.islink(caminho):
            raise ValueError("%s é um link simbólico: o conferidor não grava em links "
                             "simbólicos" % caminho)
        raise ValueError("não foi possível gravar %s: %s" % (caminho, erro.strerror or erro))
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        os.close(fd)
        raise ValueError("%s não é um arquivo comum: o conferidor só grava em arquivos comuns"
                         % caminho)
    os.ftruncate(fd, 0)
    return fd


def _celula(texto):
    """A cell a spreadsheet shows as text: control characters visible,
    and no formula (a cell beginning with = + - @ is one)."""
    texto = sem_controles(texto)
    return "'" + texto if texto[:1] in ("=", "+", "-", "@") else texto


def _em_csv(linhas):
    """Rows as the spreadsheet's bytes: every cell quoted, so that an
    import that takes ',' ';' and tab all as separators (LibreOffice's
    defaults the first time) still finds one cell where there is one,
    and a quoted '4,50' is still read as a number."""
    texto = io.StringIO()
    csv.writer(texto, delimiter=";", quoting=csv.QUOTE_ALL, lineterminator="\r\n").writerows(
        linhas)
    return texto.getvalue().encode("utf-8")


def _escrever_tudo(fd, dados):
    while dados:
        dados = dados[os.write(fd, dados):]


class Planilha:
    """The class's spreadsheet: UTF-8 with a BOM, ';' between cells, every
    cell quoted, a decimal comma. A row per student is written as each
    finishes, so that a class cut short keeps what was done; `fechar`
    writes them again by name (then by the platform's number)."""

    def __init__(self, caminho, casos, pesos):
        self.caminho = caminho
        self.casos = list(casos)
        self.pesos = pesos
        self.fd = _abrir_para_gravar(caminho)
        self.cabecalho = ["Aluno", "Número", "Pasta", "Nota", "Compilou", "Primeira falha",
                          "Revisar", "Observações"] + [
                              _celula("%s (%s)" % (descricao, id_)) for id_, descricao in self.casos]
        self.linhas = []  # (order, row)
        _escrever_tudo(self.fd, b"\xef\xbb\xbf" + _em_csv([self.cabecalho]))

    def gravar(self, res):
        feitos = {c[0]: "ok" if c[2] else "falhou" for c in res.casos}
        linha = ([_celula(_nome(res)), _celula(_numero(res)), _celula(_origem(res)),
                  decimal(nota(res, self.pesos, self.casos), 2), "sim" if _valido(res) else "não",
                  _celula(_primeira_falha(res)),
                  _celula("; ".join(getattr(res, "revisar", None) or [])),
                  _celula("; ".join(_da_entrega(res, "notas") or []))]
                 + [feitos.get(id_, "") if _valido(res) else "" for id_, _ in self.casos])
        self.linhas.append((_chave(_nome(res), _numero(res)) + (_origem(res),), linha))
        _escrever_tudo(self.fd, _em_csv([linha]))

    def fechar(self):
        """The rows again, by name: a new file put in place of the old one
        at once, so that an interruption leaves one or the other whole;
        where that is not possible, the same file rewritten."""
        if self.fd is None:
            return
        fd, self.fd = self.fd, None
        dados = b"\xef\xbb\xbf" + _em_csv([self.cabecalho] + [
            linha for _, linha in sorted(self.linhas, key=lambda x: x[0])])
        try:
            if not self._trocar(fd, dados):
                os.lseek(fd, 0, os.SEEK_SET)
                os.ftruncate(fd, 0)
                _escrever_tudo(fd, dados)
        finally:
            os.close(fd)

    def _trocar(self, fd, dados):
        """`dados` in a new file of the spreadsheet's folder, with its
        mode, renamed over it (a rename replaces a link, never follows
        it). False when the folder takes no new file."""
        try:
            novo, temporario = tempfile.mkstemp(
                prefix=".%s." % os.path.basename(self.caminho),
                dir=os.path.dirname(os.path.abspath(self.caminho)))
        except OSError:
            return False
        try:
            os.fchmod(novo, stat.S_IMODE(os.fstat(fd).st_mode))
            _escrever_tudo(novo, dados)
            os.replace(temporario, self.caminho)
            return True
        except BaseException as erro:
            try:
                os.unlink(temporario)
            except OSError:
                pass
            if isinstance(erro, OSError):
                return False
            raise
        finally:
            os.close(novo)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.fechar()


def gravar_csv(caminho, resultados, pesos=None, casos=None):
    """The whole spreadsheet at once (as conferir.py did before rows were
    written as folders finish)."""
    with Planilha(caminho, casos if casos is not None else _todos_os_casos(resultados),
                  pesos or ler_pesos()) as planilha:
        for res in resultados:
            planilha.gravar(res)


_GRAVADOS = {}  # (device, inode) of a reports folder -> the names written there by this run
_TRAVA = threading.Lock()


def _nome_seguro(nome):
    sem_acento = unicodedata.normalize("NFKD", nome)
    texto = "".join(c for c in sem_acento if not unicodedata.combining(c))
    texto = re.sub(r"[^A-Za-z0-9_-]+", "_", texto)
    texto = re.sub(r"_+", "_", texto).strip("_-")[:60].rstrip("_-")
    return texto or "aluno"


def _nome_do_relatorio(res):
    """A report's name without '.txt': the student's name in ASCII letters,
    digits, '-' and '_', then the platform's number, unless the name
    already ends with it (an anonymous 'Participante 123456')."""
    base = _nome_seguro(_nome(res))
    numero = _numero(res)
    if re.fullmatch(r"[0-9]{1,20}", numero) and not base.endswith("_" + numero) \
            and base != numero:
        base += "_" + numero
    return base


def gravar_relatorio(pasta, res, linhas):
    """`linhas` (one folder's report) in `pasta`/<name>_<number>.txt (see
    _nome_do_relatorio), unique in this run (a report of an earlier run
    under that name is replaced); the folder is created, and refused if
    it is a link. The path."""
    try:
        os.makedirs(pasta, exist_ok=True)
    except OSError as erro:
        raise ValueError("não foi possível criar a pasta %s: %s" % (pasta, erro.strerror or erro))
    try:
        dfd = os.open(pasta, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except OSError as erro:
        if os.path.islink(pasta):
            raise ValueError("%s é um link simbólico: o conferidor não grava em links "
                             "simbólicos" % pasta)
        raise ValueError("não foi possível abrir a pasta %s: %s" % (pasta, erro.strerror or erro))
    texto = "".join(sem_controles(linha) + "\n" for linha in linhas).encode("utf-8")
    base = _nome_do_relatorio(res)
    try:
        info = os.fstat(dfd)
        with _TRAVA:
            gravados = _GRAVADOS.setdefault((info.st_dev, info.st_ino), set())
            n = 1
            while True:
                nome = "%s.txt" % base if n == 1 else "%s_%d.txt" % (base, n)
                n += 1
                if nome in gravados:
                    continue
                try:
                    if stat.S_ISDIR(os.stat(nome, dir_fd=dfd, follow_symlinks=False).st_mode):
                        continue
                    os.unlink(nome, dir_fd=dfd)  # an earlier run's, or a link: never followed
                except FileNotFoundError:
                    pass
                try:
                    fd = os.open(nome, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW |
                                 os.O_CLOEXEC, 0o644, dir_fd=dfd)
                except FileExistsError:
                    continue
                gravados.add(nome)
                break
        with open(fd, "wb") as f:
            f.write(texto)
    finally:
        os.close(dfd)
    return os.path.join(pasta, nome)
