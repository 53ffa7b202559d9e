#!/usr/bin/env python3
"""The set-up that the two everyday commands do, tried on make-believe
machines.

Usage: preparo.py PREPARAR_SH

PREPARAR_SH (scripts/preparar.sh) runs with a PATH of stand-ins: apt-get,
dpkg-query, sudo and id that record how they were called, and a stub for
each command that is installed. A table of machines (root or a user, with
or without sudo and whether sudo lets the user in, with or without
apt-get, its lock held by another for a while, missing some packages or
none) says what it must install, how, and what it must say. What is piped into
it never reaches the installer, and its standard output stays empty.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

COMANDO_DO_PACOTE = {"cmake": "cmake", "ninja-build": "ninja", "g++": "g++", "python3": "python3",
                     "valgrind": "valgrind", "strace": "strace", "bubblewrap": "bwrap"}
PROGRAMA = ["cmake", "ninja-build", "g++"]
TESTES = PROGRAMA + ["python3", "libgtest-dev", "valgrind", "strace", "bubblewrap"]
BENCH = PROGRAMA + ["python3", "libbenchmark-dev", "bubblewrap"]
BASH = shutil.which("bash")


def escrever(caminho, texto):
    with open(caminho, "w") as f:
        f.write(texto)
    os.chmod(caminho, os.stat(caminho).st_mode | stat.S_IXUSR)


def maquina(raiz, presentes, uid, com_sudo, com_apt, versao_cmake, apt_falha, sudo_falha,
            apt_trancado):
    """Builds the stand-ins under `raiz`; answers the PATH to use."""
    falsos = os.path.join(raiz, "bin")
    base = os.path.join(raiz, "base")
    os.makedirs(falsos)
    os.makedirs(base)
    for util in ("sed", "env", "mktemp", "tee", "grep", "sleep", "rm", "wc", "awk",
                 "tr", "tail"):  # the real ones it needs
        os.symlink(shutil.which(util), os.path.join(base, util))
    registro = os.path.join(raiz, "registro")
    instalados = os.path.join(raiz, "instalados")
    escrever(os.path.join(raiz, "versao_cmake"), versao_cmake)
    escrever(instalados, "".join(p + "\n" for p in presentes))
    # A stub for each command of a package that is installed (or gets so).
    stub = "#!%s\necho \"cmake version $(%s %s)\"\n" % (BASH, shutil.which("cat"),
                                                     os.path.join(raiz, "versao_cmake"))
    escrever(os.path.join(raiz, "stub"), stub)

    def instalar_comando(pacote):
        if pacote in COMANDO_DO_PACOTE:
            os.symlink(os.path.join(raiz, "stub"), os.path.join(falsos, COMANDO_DO_PACOTE[pacote]))

    for p in presentes:
        instalar_comando(p)
    escrever(os.path.join(falsos, "id"), "#!%s\necho %d\n" % (BASH, uid))
    if com_sudo:
        escrever(os.path.join(falsos, "sudo"), f"""#!{BASH}
if [[ $1 == -v ]]; then
  echo "sudo -v" >> {registro}
  exit {1 if sudo_falha else 0}
fi
echo sudo >> {registro}
exec "$@"
""")
    if com_apt:
        escrever(os.path.join(falsos, "dpkg-query"),
                 "#!%s\nfor p; do :; done\n%s -qx -- \"$p\" %s && printf 'ii ' || exit 1\n"
                 % (BASH, shutil.which("grep"), instalados))
        mapa = " ".join("[%s]=%s" % (p, c) for p, c in COMANDO_DO_PACOTE.items())
        escrever(os.path.join(falsos, "apt-get"), f"""#!{BASH}
IFS= read -r -N 100 entrada
echo "apt-get $* (entrada: ${{#entrada}} bytes)" >> {registro}
{"exit 100" if apt_falha else ""}
if (( $({shutil.which("wc")} -l < {registro}) <= {apt_trancado} )); then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1234" >&2
  exit 100
fi
declare -A comando=({mapa})
if [[ $1 == install ]]; then
  for p in "$@"; do
    [[ $p == -* || $p == install ]] && continue
    echo "$p" >> {instalados}
    [[ -n ${{comando[$p]}} ]] && {shutil.which("ln")} -s {raiz}/stub {falsos}/${{comando[$p]}}
  done
fi
exit 0
""")
    return falsos + ":" + base, registro


def rodar(script, grupo, **config):
    with tempfile.TemporaryDirectory() as raiz:
        caminho, registro = maquina(raiz, **config)
        r = subprocess.run([BASH, script, grupo], input=b"1\nc\nc\n\n", capture_output=True,
                           env={"PATH": caminho, "HOME": raiz, "TAD3_PAUSA_DO_APT": "0"},
                           timeout=60)
        chamadas = open(registro).read().splitlines() if os.path.exists(registro) else []
    return r.returncode, r.stdout.decode(), r.stderr.decode(), chamadas


def instalacao(pacotes, sudo=False):
    """The calls a root (or, with sudo, a user) install of `pacotes` makes."""
    antes = ["sudo"] if sudo else []
    return ((["sudo -v"] if sudo else []) + antes + ["apt-get update -q (entrada: 0 bytes)"] + antes
            + ["apt-get install -y -q --no-install-recommends %s (entrada: 0 bytes)"
               % " ".join(pacotes)])


# name, group, machine, status, calls to the stand-ins, what it must say
CASOS = [
    ("tudo_presente", "testes", dict(presentes=TESTES), 0, [], []),
    ("tudo_presente_usuario_sem_sudo", "testes",
     dict(presentes=TESTES, uid=1000, com_sudo=False), 0, [], []),
    ("root_sem_ninja", "programa", dict(presentes=["cmake", "g++"]), 0,
     instalacao(["ninja-build"]), ["instalando ninja-build com apt-get;", "costuma levar"]),
    ("root_maquina_nova_programa", "programa", dict(presentes=[]), 0,
     instalacao(PROGRAMA), ["instalando cmake ninja-build g++ com apt-get"]),
    ("root_maquina_nova_testes", "testes", dict(presentes=[]), 0,
     instalacao(TESTES), ["instalando " + " ".join(TESTES)]),
    ("testes_depois_do_programa", "testes", dict(presentes=PROGRAMA), 0,
     instalacao(["python3", "libgtest-dev", "valgrind", "strace", "bubblewrap"]), []),
    ("usuario_com_sudo", "testes", dict(presentes=PROGRAMA + ["python3"], uid=1000), 0,
     instalacao(["libgtest-dev", "valgrind", "strace", "bubblewrap"], sudo=True),
     ["o sudo pode pedir a sua senha",
      "instalando libgtest-dev valgrind strace bubblewrap com sudo apt-get"]),
    ("usuario_sem_sudo", "testes", dict(presentes=PROGRAMA, uid=1000, com_sudo=False), 1, [],
     ["faltam estes pacotes, e não há sudo para instalá-los: python3 libgtest-dev valgrind strace"
      " bubblewrap",
      "su -c 'apt-get update && apt-get install -y --no-install-recommends "
      "python3 libgtest-dev valgrind strace bubblewrap'"]),
    ("sudo_recusado", "programa", dict(presentes=["cmake"], uid=1000, sudo_falha=True), 1,
     ["sudo -v"], ["o sudo recusou", "su -c 'apt-get update && apt-get install -y "
                   "--no-install-recommends ninja-build g++ python3 libgtest-dev valgrind "
                   "strace bubblewrap'"]),
    ("trava_do_apt_ocupada", "programa", dict(presentes=["cmake", "g++"], apt_trancado=2), 0,
     ["apt-get update -q (entrada: 0 bytes)"] * 2 + instalacao(["ninja-build"]),
     ["usando o sistema de pacotes;", "esperando até 5 minutos"]),
    ("root_maquina_nova_bench", "bench", dict(presentes=[]), 0, instalacao(BENCH), []),
    ("sem_apt", "programa", dict(presentes=["g++"], com_apt=False), 1, [],
     ["não tem apt-get", "CMake 3.25 ou mais novo", "Ninja"]),
    ("sem_apt_tudo_presente", "programa", dict(presentes=PROGRAMA, com_apt=False), 0, [], []),
    ("cmake_antigo", "programa", dict(presentes=PROGRAMA, versao_cmake="3.22.1"), 1, [],
     ["é preciso o CMake 3.25 ou mais novo; este é o 3.22.1"]),
    ("cmake_mais_novo", "programa", dict(presentes=PROGRAMA, versao_cmake="4.0.2"), 0, [], []),
    ("apt_falha", "programa", dict(presentes=["cmake", "g++"], apt_falha=True), 1,
     ["apt-get update -q (entrada: 0 bytes)"],
     ["a instalação falhou; o que o apt-get disse está em"]),
]

PADRAO = dict(uid=0, com_sudo=True, com_apt=True, versao_cmake="3.25.1", apt_falha=False,
              sudo_falha=False, apt_trancado=0)


def main():
    script = sys.argv[1]
    falhas = 0
    for nome, grupo, config, status, chamadas, frases in CASOS:
        obtido, saida, erro, feitas = rodar(script, grupo, **dict(PADRAO, **config))
        problemas = []
        if obtido != status:
            problemas.append("status %d, esperado %d" % (obtido, status))
        if feitas != chamadas:
            problemas.append("chamadas %r, esperadas %r" % (feitas, chamadas))
        if saida:
            problemas.append("na saida padrao: %r" % saida)
        for frase in frases:
            if frase not in erro:
                problemas.append("nao disse %r" % frase)
        if not chamadas and status == 0 and erro:
            problemas.append("disse algo sem nada a fazer: %r" % erro)
        print("%s %s" % ("FALHOU" if problemas else "ok", nome))
        for p in problemas:
            print("    " + p)
        if problemas:
            print("    stderr: %r" % erro)
        falhas += bool(problemas)
    print("%d passed, %d failed" % (len(CASOS) - falhas, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
