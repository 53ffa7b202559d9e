"""A class at once: the submissions as a learning platform hands them
out, a grade for each from a file of weights, a line per folder, the
table, the spreadsheet and a report per student.

Student archives are hostile and the teacher may run as root: a zip is
read entry by entry, only regular files and folders are made, with
O_EXCL|O_NOFOLLOW, inside a fresh folder of `destino`, within bounds of
size and count; folders on disk are walked without following a link.
"""
import csv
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
    def __init__(self, nome, peso, comecos, linha):
        self.nome = nome
        self.peso = peso
        self.comecos = comecos  # case ids that begin so; "*": any case no other group takes
        self.linha = linha


class Pesos:
    def __init__(self, grupos, caminho=None):
        self.grupos = grupos
        self.caminho = caminho

    def grupo_de(self, caso):
        """The group of a case id: the one with the longest beginning of
        it, else the group of "*", else None."""
        melhor, tamanho, resto = None, -1, None
        for g in self.grupos:
            for c in g.comecos:
                if c == "*":
                    resto = g
                elif caso.startswith(c) and len(c) > tamanho:
                    melhor, tamanho = g, len(c)
        return melhor or resto


LINHA_DE_PESO = re.compile(
    r"^(?P<nome>[A-Za-z0-9_.-]+)\s*=\s*(?P<peso>\S+)\s*(?::(?P<comecos>.*))?$")


def ler_pesos(caminho=None):
    """The weights a teacher edits: 'grupo = peso' or 'grupo = peso :
    começos...', one a line, '#' to the end of a line a comment. Without
    the list of beginnings, a group takes the cases whose id begins with
    the last part of its name (lista.inserir: inserir). ValueError, with
    the line, when something is wrong."""
    caminho = caminho or PESOS
    try:
        with open(caminho, encoding="utf-8-sig") as f:
            texto = f.read()
    except OSError as erro:
        raise ValueError("não consegui ler o arquivo de pesos %s: %s"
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
            raise erro("esperado 'grupo = peso' ou 'grupo = peso : começos', veio '%s'"
                       % sem_controles(linha)[:40])
        nome = m.group("nome")
        if not re.fullmatch(r"\d+(?:[.,]\d+)?", m.group("peso")):
            raise erro("o peso de %s não é um número: '%s' (use 2 ou 1,5)"
                       % (nome, sem_controles(m.group("peso"))[:20]))
        peso = float(m.group("peso").replace(",", "."))
        if m.group("comecos") is None:
            comecos = [nome.rsplit(".", 1)[-1]]
        else:
            comecos = m.group("comecos").replace(",", " ").split()
            if not comecos:
                raise erro("depois de ':' vêm os começos dos nomes dos casos de %s" % nome)
        for c in comecos:
            if c != "*" and not re.fullmatch(r"[A-Za-z0-9_]+", c):
                raise erro("'%s' não serve como começo de nome de caso (letras, números e _)"
                           % sem_controles(c)[:20])
        for g in grupos:
            if g.nome == nome:
                raise erro("o grupo %s já apareceu na linha %d" % (nome, g.linha))
        for c in comecos:
            if c in donos:
                raise erro("'%s' já está no grupo %s (linha %d)" % (c, donos[c].nome,
                                                                     donos[c].linha))
        grupo = Grupo(nome, peso, comecos, numero)
        for c in comecos:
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
        if g.peso > 0 and "*" not in g.comecos and not any(pesos.grupo_de(i) is g for i in ids):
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
        if g.peso > 0 and (do_grupo or (casos is None and "*" not in g.comecos)):
            saida.append((g, do_grupo))
    return saida


def _aviso(res):
    """Why a result's submission could not be used: its own `aviso`, or
    that of the Entrega it keeps."""
    return getattr(res, "aviso", None) or getattr(getattr(res, "entrega", None), "aviso", None)


def _origem(res):
    return (getattr(res, "origem", None) or getattr(getattr(res, "entrega", None), "origem", None)
            or res.pasta)


def _valido(res):
    return res.compilou and not _aviso(res)


def nota(res, pesos, casos=None):
    """0 to 10: each group's share of passed cases, weighted. Not
    compiled (or not usable): 0. Given the checker's full list of cases,
    a group's share is over all of its cases there (a case that did not
    run, as after a dialogue that hung, counts as failed) and a group
    with none there is left out of the grade; a group with cases there
    but none in this result (no main3.cpp) counts 0."""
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
        return linhas + ["  (zero: " + ("a entrega não pôde ser usada)" if _aviso(res)
                                       else "o código não compilou)")]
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


def _conta(res, dialogo, casos):
    dos = [c for c in res.casos if c[0].startswith("dialogo_") == dialogo]
    if not _valido(res) or not dos:
        return "-"
    total = len([c for c in casos if c[0].startswith("dialogo_") == dialogo]) if casos else 0
    return "%d/%d" % (sum(bool(c[2]) for c in dos), max(total, len(dos)))


def tabela(resultados, pesos=None, casos=None):
    """The class's table, lines within 80 columns: name, grade, list and
    dialogue cases passed, the first failure. Called without weights (as
    conferir.py did before grades), it prints the table with the default
    weights as well."""
    imprimir = pesos is None
    if pesos is None:
        pesos = ler_pesos()
    casos = casos if casos is not None else _todos_os_casos(resultados)
    # name 28, grade 4, list 6, dialogue 7, spaces between: 57 columns before the failure
    linhas = ["%s %4s  %6s  %7s  %s" % (_encher("Aluno", 28), "Nota", "Lista", "Diálogo",
                                          "Primeira falha")]
    marcados = False
    notas = []
    for res in resultados:
        nome = _nome(res)
        if getattr(res, "revisar", None):
            nome, marcados = _cortar(nome, 26) + " *", True
        notas.append(nota(res, pesos, casos))
        linha = "%s %4s  %6s  %7s  %s" % (
            _encher(nome, 28), decimal(notas[-1], 1), _conta(res, False, casos),
            _conta(res, True, casos), _cortar(_primeira_falha(res), 80 - 57))
        linhas.append(linha.rstrip())
    if notas:
        linhas.append("média %s em %s" % (decimal(sum(notas) / len(notas), 1),
                                          _contar(len(notas), "entrega", "entregas")))
    if marcados:
        linhas.append("* algo no código pede a leitura do professor: veja a coluna Revisar")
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
    elif not res.compilou:
        fim = "(não compilou)"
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
            raise ValueError("%s é um link simbólico: não gravo nele" % caminho)
        raise ValueError("não consegui gravar %s: %s" % (caminho, erro.strerror or erro))
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        os.close(fd)
        raise ValueError("%s não é um arquivo comum: não gravo nele" % caminho)
    os.ftruncate(fd, 0)
    return fd


def _celula(texto):
    """A cell a spreadsheet shows as text: control characters visible,
    and no formula (a cell beginning with = + - @ is one)."""
    texto = sem_controles(texto)
    return "'" + texto if texto[:1] in ("=", "+", "-", "@") else texto


class Planilha:
    """The class's spreadsheet: UTF-8 with a BOM, ';' between cells, a
    decimal comma, a row per student written as each finishes."""

    def __init__(self, caminho, casos, pesos):
        self.caminho = caminho
        self.casos = list(casos)
        self.pesos = pesos
        self.arquivo = open(_abrir_para_gravar(caminho), "w", encoding="utf-8-sig", newline="")
        self.escritor = csv.writer(self.arquivo, delimiter=";")
        titulos = [_celula("%s (%s)" % (descricao, id_)) for id_, descricao in self.casos]
        self.escritor.writerow(["Aluno", "Pasta", "Nota", "Compilou", "Primeira falha",
                                "Revisar"] + titulos)
        self.arquivo.flush()

    def gravar(self, res):
        feitos = {c[0]: "ok" if c[2] else "falhou" for c in res.casos}
        self.escritor.writerow(
            [_celula(_nome(res)), _celula(_origem(res)),
             decimal(nota(res, self.pesos, self.casos), 2), "sim" if _valido(res) else "não",
             _celula(_primeira_falha(res)),
             _celula("; ".join(getattr(res, "revisar", None) or []))]
            + [feitos.get(id_, "") if _valido(res) else "" for id_, _ in self.casos])
        self.arquivo.flush()

    def fechar(self):
        self.arquivo.close()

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


def gravar_relatorio(pasta, res, linhas):
    """`linhas` (one folder's report) in `pasta`/<name>.txt, the name made
    of ASCII letters, digits, '-' and '_' from the student's, unique in
    this run (a report of an earlier run under that name is replaced);
    the folder is created, and refused if it is a link. The path."""
    try:
        os.makedirs(pasta, exist_ok=True)
    except OSError as erro:
        raise ValueError("não consegui criar a pasta %s: %s" % (pasta, erro.strerror or erro))
    try:
        dfd = os.open(pasta, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except OSError as erro:
        if os.path.islink(pasta):
            raise ValueError("%s é um link simbólico: não gravo nele" % pasta)
        raise ValueError("não consegui abrir a pasta %s: %s" % (pasta, erro.strerror or erro))
    texto = "".join(sem_controles(linha) + "\n" for linha in linhas).encode("utf-8")
    base = _nome_seguro(_nome(res))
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
