"""A class at once: the submissions as a learning platform hands them
out, a grade for each from a file of weights, a line per folder, the
table, the spreadsheet and a report per student.

Student folders and archives are hostile and the teacher may run as
root, so a class is read once. A folder is walked through directory
descriptors: each entry is opened from its folder's descriptor without
following a link, and must be the entry just listed. The files the
checker can use (headers, tad3.cpp, main3.cpp, main.cpp, .zip files, in
any letter case) are read then, within bounds, into private copies. A
zip is read from its own list of entries, and only those files are ever
decompressed. Each student's files then go to a fresh folder of
`destino` (0700), the Entrega's `pasta`, which is what the checker
reads: nothing in a class's folders is looked up by name again.
"""
import collections
import copy
import csv
import errno
import io
import os
import re
import stat
import struct
import tempfile
import threading
import time
import unicodedata
import zipfile
import zlib
from decimal import ROUND_HALF_UP, Decimal

from principal import PREFIXO
from relato import dizer, largura, quebrar, sem_controles

AQUI = os.path.dirname(os.path.abspath(__file__))
PESOS = os.path.join(os.path.dirname(AQUI), "pesos.txt")

# A student's part: a zip's declared sizes and entries, a file read.
LIMITE_ALUNO = 20 << 20
LIMITE_ENTRADAS_ALUNO = 2000
# A class (a folder or zip given): the entries listed, a zip's declared
# sizes, and the bytes read (copied from disk, or decompressed), in all.
# Only the files the checker can use are ever read: a class of real work
# reads a few MiB of them, whatever else its students sent.
LIMITE_ENTRADAS_TURMA = 50000
LIMITE_TURMA = 4 << 30
LIMITE_LIDO = 1 << 30
NIVEIS = 1  # zips opened inside a zip (a zip per student in the class's zip)
PROFUNDIDADE = 8  # folders searched below a submission for tad3.h
FUNDO = 32  # folders within folders read, on disk or in a zip


def _usado(nome):
    """A file the checker builds with (conferir.py's copiar_do_aluno)."""
    minusculo = nome.lower()
    return minusculo.endswith((".h", ".hpp")) or minusculo in ("tad3.cpp", "main3.cpp",
                                                               "main.cpp")


def _relevante(nome):
    """A file read while a class is listed: one the checker builds with,
    or a zip that may hold them; a platform's file by its own name."""
    m = _plataforma(nome)
    proprio = m.group("resto") if m else nome
    return _usado(proprio) or proprio.lower().endswith(".zip")


# Moodle's "download all": NAME_ID_assignsubmission_PLUGIN_[file], or with
# blind marking "Participant ID_assignsubmission_...".
PLATAFORMA = [
    re.compile(r"^(?P<nome>.+?)_(?P<id>[0-9]+)_assignsubmission_(?P<tipo>[a-z]+)_(?P<resto>.*)$",
               re.S),
    re.compile(r"^(?P<nome>.+? (?P<id>[0-9]+))_assignsubmission_(?P<tipo>[a-z]+)_(?P<resto>.*)$",
               re.S),
]
# What archivers and file managers leave beside a student's files.
LIXO = ("__macosx", ".ds_store", "thumbs.db", "desktop.ini")
OUTROS_PACOTES = (".rar", ".7z", ".tar", ".tar.gz", ".tgz", ".gz", ".bz2", ".xz")


def _plataforma(nome):
    for padrao in PLATAFORMA:
        m = padrao.match(nome)
        if m:
            return m
    return None


def _lixo(nome):
    return nome.lower() in LIXO or nome.startswith("._")  # ._x: a Mac's resource fork


class Entrega:
    """A student's submission: the name to show, the private folder that
    holds the files to check (None when there is none), and why it
    cannot be checked (None when it can); `origem` says where it came
    from, for the spreadsheet; `numero`, the platform's number of the
    student (None outside a platform's download); `notas`, short lines
    on how it was read, that cost nothing."""

    def __init__(self, nome, pasta, aviso=None, origem=None, numero=None, notas=None):
        self.nome = nome
        self.pasta = pasta
        self.aviso = aviso
        self.origem = origem or pasta
        self.numero = numero
        self.notas = list(notas or [])

    def __repr__(self):
        return "Entrega(%r, %r, aviso=%r, numero=%r, notas=%r)" % (
            self.nome, self.pasta, self.aviso, self.numero, self.notas)


class Recusa(Exception):
    """A submission that cannot be used; the message is the teacher's."""


def _mostrar(nome):
    """A name from a student, fit for a message: escaped, at most 40
    characters."""
    nome = sem_controles(nome)
    return nome if len(nome) <= 40 else nome[:39] + "…"


# ---- A class as read once --------------------------------------------------

class No:
    """An entry of a class as read once: a folder ('pasta', its entries
    in `filhos`), a regular file ('arquivo'), a link ('link') or anything
    else ('outro'). `origem` is where it is, for the teacher; `data`, when
    it was last written (year, month, day, hour, minute, second);
    `problema`, why it cannot be used. `ler()` answers a file's bytes,
    from the private copy made while listing or from its zip, or raises
    Recusa; `do_zip` says it came from a zip, whose declared sizes count
    against the student's bound."""

    def __init__(self, nome, tipo, origem, tamanho=0, data=None, do_zip=False):
        self.nome = nome
        self.tipo = tipo
        self.origem = origem
        self.tamanho = tamanho
        self.data = data
        self.do_zip = do_zip
        self.problema = None
        self.ler = None
        self.filhos = {}


class _Leitura:
    """The reading of one folder given: what it has cost against the
    class's bounds, and the private folder of the copies."""

    def __init__(self, destino, rotulo):
        self.destino = destino
        self.rotulo = rotulo
        self.copias = None
        self.entradas = 0
        self.bytes = 0

    def contar(self):
        """One more entry listed, or Recusa past the class's bound."""
        self.entradas += 1
        if self.entradas > LIMITE_ENTRADAS_TURMA:
            raise Recusa("a pasta %s tem mais de %d entradas: não foi lida (passe as pastas "
                         "dos alunos uma a uma)" % (self.rotulo, LIMITE_ENTRADAS_TURMA))

    def guardar(self, dados):
        """`dados` in a new file of the private folder; a function that
        reads them back."""
        self.bytes += len(dados)
        if self.bytes > LIMITE_LIDO:
            raise Recusa("os arquivos .h, .cpp e .zip de %s passam de %d MiB: não foram lidos"
                         % (self.rotulo, LIMITE_LIDO >> 20))
        if self.copias is None:
            self.copias = tempfile.mkdtemp(prefix="lidos-", dir=self.destino)
        fd, caminho = tempfile.mkstemp(dir=self.copias)
        with open(fd, "wb") as f:
            f.write(dados)

        def ler():
            try:
                with open(caminho, "rb") as f:
                    return f.read()
            except OSError as erro:
                raise Recusa("não foi possível ler a cópia de um arquivo: %s" % erro.strerror)
        return ler


def _ler_ate(fd, limite):
    """At most limite + 1 bytes of `fd`: more than `limite` means too many."""
    partes, total = [], 0
    while total <= limite:
        bloco = os.read(fd, min(1 << 16, limite + 1 - total))
        if not bloco:
            break
        partes.append(bloco)
        total += len(bloco)
    return b"".join(partes)


def _abrir_entrada(nome, info, dir_fd, flags, no):
    """The entry `nome` of the folder `dir_fd`, as listed (`info`, from
    lstat), opened without following a link: its descriptor, or None with
    what it became set on `no` (a link now, or a problem)."""
    try:
        fd = os.open(nome, flags | os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC | os.O_NOCTTY |
                     os.O_NONBLOCK, dir_fd=dir_fd)
    except OSError as erro:
        if erro.errno in (errno.ELOOP, errno.ENOTDIR):  # a link now (opened as a folder: ENOTDIR)
            try:
                if stat.S_ISLNK(os.stat(nome, dir_fd=dir_fd, follow_symlinks=False).st_mode):
                    no.tipo = "link"  # made a link since it was listed
                    return None
            except OSError:
                pass
            no.problema = "%s mudou durante a leitura" % _mostrar(nome)
        else:
            no.problema = "não foi possível abrir %s: %s" % (_mostrar(nome), erro.strerror)
        return None
    outro = os.fstat(fd)
    if (outro.st_dev, outro.st_ino) != (info.st_dev, info.st_ino) or \
            stat.S_IFMT(outro.st_mode) != stat.S_IFMT(info.st_mode):
        os.close(fd)
        no.problema = "%s mudou durante a leitura" % _mostrar(nome)
        return None
    return fd


def _ler_pasta(fd, no, nivel, leitura):
    """The entries of the folder open as `fd` into `no`, folders below it
    read in turn, each opened from its folder's descriptor; the files
    the checker can use copied at once."""
    nomes = []
    try:
        with os.scandir(fd) as entradas:
            for e in entradas:  # counted as they come: a folder may hold millions
                leitura.contar()
                nomes.append(e.name)
    except OSError as erro:
        no.problema = "não foi possível ler %s: %s" % (_mostrar(no.origem), erro.strerror)
        return
    for nome in sorted(nomes):
        if _lixo(nome):
            continue
        origem = os.path.join(no.origem, nome)
        try:
            info = os.stat(nome, dir_fd=fd, follow_symlinks=False)
        except OSError as erro:
            filho = no.filhos[nome] = No(nome, "outro", origem)
            filho.problema = "não foi possível ler %s: %s" % (_mostrar(nome), erro.strerror)
            continue
        if stat.S_ISLNK(info.st_mode):
            no.filhos[nome] = No(nome, "link", origem)
        elif stat.S_ISDIR(info.st_mode):
            filho = no.filhos[nome] = No(nome, "pasta", origem)
            _ler_subpasta(fd, nome, info, filho, nivel + 1, leitura)
        elif stat.S_ISREG(info.st_mode):
            filho = no.filhos[nome] = No(nome, "arquivo", origem, info.st_size,
                                         _data_local(info.st_mtime))
            if _relevante(nome):
                _copiar_do_disco(fd, nome, info, filho, leitura)
        else:
            no.filhos[nome] = No(nome, "outro", origem)


def _data_local(segundos):
    """A file's time as (year, month, day, hour, minute, second); one the
    calendar cannot hold (a student may set any) as the earliest."""
    try:
        return time.localtime(segundos)[:6]
    except (OverflowError, OSError, ValueError):
        return (0, 0, 0, 0, 0, 0)


def _ler_subpasta(fd, nome, info, no, nivel, leitura):
    if nivel > FUNDO:
        no.problema = "há pastas aninhadas demais: %s" % _mostrar(no.origem)
        return
    sub = _abrir_entrada(nome, info, fd, os.O_DIRECTORY, no)
    if sub is None:
        return
    try:
        _ler_pasta(sub, no, nivel, leitura)
    finally:
        os.close(sub)


def _copiar_do_disco(fd, nome, info, no, leitura):
    arquivo = _abrir_entrada(nome, info, fd, 0, no)
    if arquivo is None:
        return
    try:
        dados = _ler_ate(arquivo, LIMITE_ALUNO)
    except OSError as erro:
        no.problema = "não foi possível ler %s: %s" % (_mostrar(nome), erro.strerror)
        return
    finally:
        os.close(arquivo)
    if len(dados) > LIMITE_ALUNO:
        no.problema = "%s passa de %d MiB" % (_mostrar(nome), LIMITE_ALUNO >> 20)
        return
    no.tamanho = len(dados)
    no.ler = leitura.guardar(dados)


# ---- Zip files -----------------------------------------------------------

def _recusar(o_que, nome):
    raise Recusa("o .zip tem %s (%s): não foi aberto" % (o_que, _mostrar(nome)))


def _partes(nome):
    """A path inside an archive as its components, or Recusa for what
    no archive of a class may hold: a control character, an absolute
    path, '..'."""
    if any(ord(c) < 32 or ord(c) == 127 or 0x80 <= ord(c) < 0xA0 for c in nome):
        _recusar("um nome com caractere de controle", nome)
    caminho = nome.replace("\\", "/")
    if caminho.startswith("/") or re.match(r"^[A-Za-z]:", caminho):
        _recusar("um caminho absoluto", nome)
    partes = [p for p in caminho.split("/") if p not in ("", ".")]
    if ".." in partes:
        _recusar("um caminho com '..'", nome)
    return partes


def _nome_no_zip(info):
    """An entry's name as its author wrote it. A zip without the flag for
    UTF-8 names holds them in the code page of the system that wrote it:
    most tools write UTF-8 bytes there all the same, and Windows in
    Brazil writes code page 850 (a zip re-zipped there: "João")."""
    if info.flag_bits & 0x800:
        return info.orig_filename
    bruto = info.orig_filename.encode("cp437")  # as zipfile read it: byte for byte
    try:
        return bruto.decode("utf-8")
    except UnicodeDecodeError:
        return bruto.decode("cp850")


def _tipo(info):
    """'pasta', 'arquivo' or 'outro', or Recusa for a link."""
    modo = info.external_attr >> 16
    formato = stat.S_IFMT(modo)
    if formato == stat.S_IFLNK:
        _recusar("um link simbólico", info.orig_filename)
    if info.orig_filename.endswith(("/", "\\")) or formato == stat.S_IFDIR:
        return "pasta"
    if formato not in (0, stat.S_IFREG):
        return "outro"
    return "arquivo"


# What zipfile raises on an archive it cannot read.
ERROS_DE_ZIP = (zipfile.BadZipFile, zipfile.LargeZipFile, zlib.error, EOFError, ValueError,
                struct.error, OSError, NotImplementedError, RuntimeError, IndexError, KeyError)


def _arvore_do_zip(arquivo, rotulo, origem, entradas, declarado, lido):
    """The entries of the zip in the file object `arquivo` as a tree of
    No (its root a folder), or Recusa for what endangers the machine:
    more than `entradas` entries, more than `declarado` bytes declared, a
    link, a control character, an absolute path, '..'. What only makes a
    student's part unusable (a name too long, repeated, or both file and
    folder, something neither) is the `problema` of its entry. Its files
    are decompressed when read, `lido` bytes at most in all."""
    try:
        # The count its end record declares, before zipfile reads every entry.
        fim = zipfile._EndRecData(arquivo)
        if fim and fim[zipfile._ECD_ENTRIES_TOTAL] > entradas:
            raise Recusa("o .zip tem %d entradas, mais que %d: não foi aberto"
                         % (fim[zipfile._ECD_ENTRIES_TOTAL], entradas))
        z = zipfile.ZipFile(arquivo)
        infos = z.infolist()
    except ERROS_DE_ZIP:
        raise Recusa("%s não é um .zip válido" % _mostrar(rotulo))
    if len(infos) > entradas:
        raise Recusa("o .zip tem %d entradas, mais que %d: não foi aberto"
                     % (len(infos), entradas))
    if sum(i.file_size for i in infos) > declarado:
        raise Recusa("o .zip passa de %d MiB descompactado: não foi aberto" % (declarado >> 20))
    raiz = No(rotulo, "pasta", origem, do_zip=True)
    lidos = [0]  # bytes decompressed from this archive, in all
    for info in infos:
        nome = _nome_no_zip(info)
        partes, tipo = _partes(nome), _tipo(info)
        if not partes or any(p.lower() == "__macosx" for p in partes) or _lixo(partes[-1]):
            continue
        _pendurar(raiz, partes, tipo, info, lambda i=info, n=partes[-1]: _ler_do_zip(
            z, i, n, lidos, lido))
    return raiz


def _pendurar(raiz, partes, tipo, info, ler):
    """One entry of a zip into the tree below `raiz`, its folders made as
    needed."""
    pai = raiz
    for i, parte in enumerate(partes):
        ultima = i == len(partes) - 1
        existente = pai.filhos.get(parte)
        quer = tipo if ultima else "pasta"
        if existente is None:
            origem = os.path.join(pai.origem, parte)
            existente = pai.filhos[parte] = No(parte, quer, origem, do_zip=True)
            if len(parte.encode("utf-8", "surrogateescape")) > 255:
                existente.problema = "há um nome com mais de 255 bytes: %s" % _mostrar(parte)
            elif i >= FUNDO:
                existente.problema = "há pastas aninhadas demais: %s" % _mostrar(
                    "/".join(partes))
            if quer == "outro":
                existente.problema = "%s não é arquivo nem pasta" % _mostrar(parte)
            if quer == "arquivo":
                existente.tamanho = info.file_size
                existente.data = info.date_time
                existente.ler = ler
        elif existente.tipo != quer or (ultima and quer != "pasta"):
            existente.problema = existente.problema or (
                "há um nome repetido: %s" if existente.tipo == quer else
                "há um arquivo e uma pasta de mesmo nome: %s") % _mostrar("/".join(partes[:i + 1]))
            return
        pai = existente


def _ler_do_zip(z, info, nome, lidos, limite):
    """An entry's bytes, counted as they come (a zip may lie about its
    sizes): at most the student's bound, and the archive's in all."""
    try:
        with z.open(info) as f:
            dados = f.read(LIMITE_ALUNO + 1)
    except RuntimeError:  # zipfile's word for a password
        raise Recusa("%s está protegido por senha" % _mostrar(nome))
    except NotImplementedError:
        raise Recusa("%s usa um tipo de compressão que o conferidor não abre; peça ao aluno "
                     "um .zip comum" % _mostrar(nome))
    except ERROS_DE_ZIP:
        raise Recusa("%s está corrompido no .zip" % _mostrar(nome))
    lidos[0] += len(dados)
    if len(dados) > LIMITE_ALUNO:
        raise Recusa("%s passa de %d MiB descompactado" % (_mostrar(nome), LIMITE_ALUNO >> 20))
    if lidos[0] > limite:
        raise Recusa("o .zip passa de %d MiB lidos: %s não foi lido" % (limite >> 20,
                                                                          _mostrar(nome)))
    return dados


def _abrir_zip(no):
    """The tree of a student's zip (the file `no`), within the student's
    bounds, or Recusa."""
    if no.problema:
        raise Recusa(no.problema)
    if no.ler is None:
        raise Recusa("%s não foi lido" % _mostrar(no.nome))
    return _arvore_do_zip(io.BytesIO(no.ler()), no.nome, no.origem, LIMITE_ENTRADAS_ALUNO,
                          LIMITE_ALUNO, LIMITE_ALUNO)


# ---- Submissions -------------------------------------------------------

def entregas(argumentos, destino):
    """One Entrega a student, from folders and .zip files, by name; each
    usable one's files copied into a fresh folder of `destino`."""
    todas = []
    for argumento in argumentos:
        todas.extend(_do_argumento(argumento, destino))
    return sorted(todas, key=_ordem)


def _nome_limpo(nome):
    return unicodedata.normalize("NFC", nome).strip() or "(sem nome)"


def _ordem(entrega):
    return _chave(entrega.nome, entrega.numero or "")


def _do_argumento(argumento, destino):
    caminho = argumento.rstrip("/") or argumento
    base = os.path.basename(caminho) or caminho
    nome = _nome_limpo(base)
    if os.path.islink(caminho):
        # A shell's * names a student's link as readily as a folder.
        return [Entrega(nome, None, "é um link simbólico: não foi seguido (informe o caminho "
                        "real da pasta ou do .zip)", argumento)]
    try:
        fd = os.open(caminho, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_NOCTTY |
                     os.O_CLOEXEC)
    except FileNotFoundError:
        return [Entrega(nome, None, "%s não existe" % argumento, argumento)]
    except OSError as erro:
        if erro.errno == errno.ELOOP:
            return [Entrega(nome, None, "é um link simbólico: não foi seguido", argumento)]
        return [Entrega(nome, None, "não foi possível abrir %s: %s" % (argumento, erro.strerror),
                        argumento)]
    try:
        modo = os.fstat(fd).st_mode
        if stat.S_ISDIR(modo):
            raiz = No(nome, "pasta", argumento)
            try:
                _ler_pasta(fd, raiz, 0, _Leitura(destino, argumento))
            except Recusa as erro:
                return [Entrega(nome, None, str(erro), argumento)]
            except OSError as erro:
                return [Entrega(nome, None, "não foi possível ler %s: %s"
                                % (argumento, erro.strerror), argumento)]
            return _da_pasta(raiz, nome, 0, destino)
        if not stat.S_ISREG(modo) or not base.lower().endswith(".zip"):
            return [Entrega(nome, None, "não é uma pasta nem um .zip", argumento)]
        nome = _nome_limpo(base[:-4])
        with open(fd, "rb", closefd=False) as f:
            try:
                raiz = _arvore_do_zip(f, base, argumento, LIMITE_ENTRADAS_TURMA, LIMITE_TURMA,
                                      LIMITE_LIDO)
            except Recusa as erro:
                return [Entrega(nome, None, str(erro), argumento)]
            return _da_pasta(raiz, nome, 0, destino)
    finally:
        os.close(fd)


def _filhos(no):
    """A folder's entries by kind, each by name: folders, files, links,
    anything else. A hidden name (.git, .vscode) is no student's work and
    is left out, but for one in a platform's form: a row for it."""
    grupos = {"pasta": [], "arquivo": [], "link": [], "outro": []}
    for nome in sorted(no.filhos):
        if not nome.startswith(".") or _plataforma(nome):
            grupos[no.filhos[nome].tipo].append(no.filhos[nome])
    return grupos["pasta"], grupos["arquivo"], grupos["link"], grupos["outro"]


def _com_nome(arquivos, nome):
    return [a for a in arquivos if a.nome.lower() == nome]


def _zips(arquivos):
    return [a for a in arquivos if a.nome.lower().endswith(".zip")]


def _da_pasta(no, nome, nivel, destino):
    """A folder or a zip given: one student's, or a class of them."""
    while True:
        pastas, arquivos, links, outros = _filhos(no)
        if _com_nome(arquivos, "tad3.h"):
            return [_submissao(no, nome, nivel, destino)]
        if any(_plataforma(f.nome) for f in pastas + arquivos + links + outros):
            return _da_plataforma(no, nivel, destino)
        if len(pastas) == 1 and not arquivos and not links and not outros:
            no = pastas[0]  # a folder within a folder
            continue
        zips = _zips(arquivos)
        if not pastas and len(zips) <= 1:
            return [_submissao(no, nome, nivel, destino)]
        lista = [_submissao(p, _nome_limpo(p.nome), nivel, destino) for p in pastas]
        lista += [_submissao_zip(z, _nome_limpo(z.nome[:-4]), nivel, destino) for z in zips]
        return lista + [_estranho(f) for f in links + outros]


def _estranho(no):
    """The row of a link or of something neither file nor folder where a
    student's work would be."""
    m = _plataforma(no.nome)
    nome, numero = (m.group("nome"), m.group("id")) if m else (no.nome, None)
    aviso = ("é um link simbólico: não foi seguido" if no.tipo == "link" else
             "não é pasta nem arquivo comum: não foi lido")
    return Entrega(_nome_limpo(nome), None, aviso, no.origem, numero)


def _da_plataforma(no, nivel, destino):
    """A platform's download: a folder per student and plugin, or files
    named after the student; other folders and zips as students of their
    own names, links and the like reported."""
    alunos = {}  # id -> [name, {plugin: folder}, [(file, name in the submission)]]
    soltos, lista = [], []
    pastas, arquivos, links, outros = _filhos(no)
    for p in pastas:
        m = _plataforma(p.nome)
        if m:
            aluno = alunos.setdefault(m.group("id"), [_nome_limpo(m.group("nome")), {}, []])
            aluno[1].setdefault(m.group("tipo"), p)
        else:
            soltos.append(p)
    for a in arquivos:
        m = _plataforma(a.nome)
        if m and m.group("resto"):
            aluno = alunos.setdefault(m.group("id"), [_nome_limpo(m.group("nome")), {}, []])
            aluno[2].append((a, m.group("resto")))
        elif a.nome.lower().endswith(".zip"):
            soltos.append(a)
    for numero, (nome, plugins, arquivos_do_aluno) in alunos.items():
        if plugins:
            p = plugins.get("file") or plugins[sorted(plugins)[0]]
            lista.append(_submissao(p, nome, nivel, destino, numero))
        else:
            lista.append(_soltos(no, nome, numero, arquivos_do_aluno, nivel, destino))
    for p in soltos:
        if p.tipo == "pasta":
            lista.append(_submissao(p, _nome_limpo(p.nome), nivel, destino))
        else:
            lista.append(_submissao_zip(p, _nome_limpo(p.nome[:-4]), nivel, destino))
    return lista + [_estranho(f) for f in links + outros]


def _soltos(no, nome, numero, arquivos, nivel, destino):
    """A student's files as loose files of the platform's download
    (NAME_ID_assignsubmission_file_tad3.cpp): a folder of their own
    names, checked as a student's folder."""
    pasta = No(nome, "pasta", arquivos[0][0].origem, do_zip=arquivos[0][0].do_zip)
    for arquivo, proprio in arquivos:
        if proprio in pasta.filhos:
            pasta.filhos[proprio].problema = "há um nome repetido: %s" % _mostrar(proprio)
            continue
        pasta.filhos[proprio] = copy.copy(arquivo)
        pasta.filhos[proprio].nome = proprio
    return _submissao(pasta, nome, nivel, destino, numero)


def _submissao_zip(arquivo, nome, nivel, destino):
    """A zip that is a student's work, as a student's folder."""
    if nivel >= NIVEIS:
        return Entrega(nome, None, "um .zip dentro de um .zip dentro de outro: não foi aberto",
                       arquivo.origem)
    try:
        raiz = _abrir_zip(arquivo)
    except Recusa as erro:
        return Entrega(nome, None, str(erro), arquivo.origem)
    return _submissao(raiz, nome, nivel + 1, destino)


def _problema_da_parte(no):
    """Why a student's part (the folder `no` and all below it) cannot be
    used: a problem of one of its entries, or, of a zip's part, more
    entries or more bytes declared than a student's bounds. None when
    there is none."""
    entradas, tamanho, fila = 0, 0, collections.deque([no])
    while fila:
        atual = fila.popleft()
        if atual.problema:
            return atual.problema
        if atual.do_zip and atual is not no:
            entradas += 1
            tamanho += atual.tamanho
        fila.extend(atual.filhos[n] for n in sorted(atual.filhos))
    if entradas > LIMITE_ENTRADAS_ALUNO:
        return "há %d entradas, mais que %d" % (entradas, LIMITE_ENTRADAS_ALUNO)
    if tamanho > LIMITE_ALUNO:
        return "os arquivos enviados passam de %d MiB descompactados" % (LIMITE_ALUNO >> 20)
    return None


def _submissao(no, nome, nivel, destino, numero=None):
    """One student's folder: where tad3.h is, below folders within
    folders, inside the zip they sent (the newest of several), or found
    further down; its files copied into a fresh folder of `destino`; or
    why it cannot be used. A folder without tad3.h is copied as it is:
    the checker says what is missing."""
    origem, notas = no.origem, []

    def recusa(aviso):
        return Entrega(nome, None, aviso, origem, numero, notas)

    problema = _problema_da_parte(no)
    if problema:
        return recusa(problema)
    while True:
        pastas, arquivos, links, outros = _filhos(no)
        if _com_nome(arquivos, "tad3.h"):
            break
        if len(pastas) == 1 and not arquivos and not links and not outros:
            no = pastas[0]
            continue
        achadas = _procurar(no)
        if len(achadas) == 1:
            no = achadas[0][0]
            break
        if achadas:
            return recusa("há mais de um tad3.h: em " + ", ".join(
                _mostrar(c) for _, c in achadas[:3]))
        zips = _zips(arquivos)
        if zips:
            escolhido = zips[0]
            if len(zips) > 1:
                escolhido, sobre_os_zips = _mais_recente(zips)
                notas += sobre_os_zips
            if nivel >= NIVEIS:
                return recusa("um .zip dentro de um .zip dentro de outro: não foi aberto")
            try:
                no = _abrir_zip(escolhido)
            except Recusa as erro:
                return recusa(str(erro))
            problema = _problema_da_parte(no)
            if problema:
                return recusa(problema)
            nivel += 1
            continue
        pacotes = [a.nome for a in arquivos if a.nome.lower().endswith(OUTROS_PACOTES)]
        if pacotes:
            return recusa("%s não foi aberto: só arquivos .zip são aceitos"
                          % _mostrar(pacotes[0]))
        break
    _, _, links, outros = _filhos(no)
    estranhos = [_mostrar(f.nome) for f in links + outros if _usado(f.nome)]
    if estranhos:
        return recusa("%s é um link simbólico ou não é um arquivo comum: não foi seguido"
                      % ", ".join(estranhos[:3]))
    try:
        pasta = _copiar(no, destino)
    except Recusa as erro:
        return recusa(str(erro))
    return Entrega(nome, pasta, None, origem, numero, notas)


def _procurar(no):
    """The folders below `no` that hold a tad3.h, within PROFUNDIDADE
    levels, each with its path from `no`."""
    achadas, fila = [], collections.deque([(no, "", 0)])
    while fila:
        atual, caminho, nivel = fila.popleft()
        pastas, arquivos, _, _ = _filhos(atual)
        if atual is not no and _com_nome(arquivos, "tad3.h"):
            achadas.append((atual, caminho))
        if nivel < PROFUNDIDADE:
            fila.extend((p, caminho + "/" + p.nome if caminho else p.nome, nivel + 1)
                        for p in pastas)
    return achadas


def _data(data):
    return "%02d/%02d/%04d %02d:%02d" % (data[2], data[1], data[0], data[3], data[4])


def _mais_recente(zips):
    """The newest of a submission's zips (by its date in the class's zip,
    or on disk), the last by name of those of that date; and the notes
    that say so, a line each."""
    escolhido = max(zips, key=lambda z: (z.data or (0,) * 6, z.nome))
    notas = ["havia %d arquivos .zip: %s" % (len(zips), ", ".join(
        _mostrar(z.nome) for z in zips[:4]) + (", …" if len(zips) > 4 else ""))]
    if len([z for z in zips if z.data == escolhido.data]) > 1:
        notas.append("foi usado %s, o último em ordem alfabética dos mais recentes (mesma data)"
                     % _mostrar(escolhido.nome))
    else:
        notas.append("foi usado o mais recente, %s, de %s" % (_mostrar(escolhido.nome),
                                                             _data(escolhido.data)))
    return escolhido, notas


def _copiar(no, destino):
    """The files of the folder `no` that the checker builds with, into a
    fresh folder of `destino` (0700), each 0600: that folder, or Recusa."""
    arquivos = [a for a in _filhos(no)[1] if _usado(a.nome)]
    try:
        novo = tempfile.mkdtemp(prefix="entrega-", dir=destino)
        for a in arquivos:
            if a.problema or a.ler is None or "/" in a.nome or a.nome in (".", ".."):
                raise Recusa(a.problema or "%s não foi lido" % _mostrar(a.nome))
            dados = a.ler()
            fd = os.open(os.path.join(novo, a.nome), os.O_WRONLY | os.O_CREAT | os.O_EXCL |
                         os.O_NOFOLLOW | os.O_CLOEXEC, 0o600)
            with open(fd, "wb") as f:
                f.write(dados)
    except OSError as erro:
        raise Recusa("não foi possível copiar os arquivos: %s" % (erro.strerror or erro))
    return novo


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

def _cortar(texto, n):
    """`texto`, control characters made visible, cut to n columns (a
    cut shown by '~')."""
    texto = sem_controles(texto)
    if largura(texto) <= n:
        return texto
    saida = ""
    for c in texto:
        if largura(saida + c) > n - 1:
            break
        saida += c
    return saida + "~"


def _encher(texto, n):
    texto = _cortar(texto, n)
    return texto + " " * (n - largura(texto))


def _contar(n, singular, plural):
    return "%d %s" % (n, singular if n == 1 else plural)


def _nome(res):
    if getattr(res, "nome", None):
        return res.nome
    return os.path.basename(os.path.normpath(res.pasta)) if res.pasta else "(sem nome)"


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
    dos = [c for c in res.casos if c[0].startswith(PREFIXO) == principal]
    if not _valido(res) or not dos:
        return "-"
    total = len([c for c in casos if c[0].startswith(PREFIXO) == principal]) if casos else 0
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
    return quebrar(sem_controles(texto), n, "")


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
    passed and failed: the first failure', whole (dizer wraps it past 80
    columns). Called with the result alone, the line without a grade."""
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
    return inicio + _nome(res) + meio + fim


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
                          "Revisar", "Observações"] + [_celula("%s (%s)" % (descricao, id_))
                                                       for id_, descricao in self.casos]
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
