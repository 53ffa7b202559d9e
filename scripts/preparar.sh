#!/usr/bin/env bash
# Installs what tad3 needs and this machine lacks, before a build.
#
#   scripts/preparar.sh programa   what building and running the program needs
#   scripts/preparar.sh testes     what every test needs as well
#   scripts/preparar.sh bench      what the benchmarks need as well
#
# The packages are Debian's (and Ubuntu's). When all are present it
# installs nothing, asks for nothing and touches no network. Otherwise it
# says which it will install and installs them with apt-get: directly as
# root, through sudo for another user, waiting for a while when another
# apt-get or dpkg holds the package lock. With neither root nor sudo, or
# without apt-get, it says what to install and how, and stops with status
# 1. It never reads the standard input, which belongs to the program that
# runs after it. What it says goes to standard error, so that standard
# output stays the program's. Written for any bash from 3.2 on (macOS has
# no other), so that it can say what is missing there too.
set -eo pipefail

# Each package with how to tell it is here: a command on the PATH, or
# else (no ":") the package itself, asked of dpkg.
PROGRAMA=(cmake:cmake ninja-build:ninja g++:g++)
TESTES=("${PROGRAMA[@]}" python3:python3 libgtest-dev valgrind:valgrind strace:strace)
BENCH=("${PROGRAMA[@]}" python3:python3 libbenchmark-dev)
CMAKE_MINIMO=(3 25)
# How long to wait for another apt-get or dpkg, and how often to look.
ESPERA_MAXIMA=300
PAUSA=${TAD3_PAUSA_DO_APT:-5}

o_que() {  # what a package is, for a system without apt-get
  case $1 in
    cmake) echo "CMake ${CMAKE_MINIMO[0]}.${CMAKE_MINIMO[1]} or later" ;;
    ninja-build) echo "Ninja" ;;
    g++) echo "a C++17 compiler (g++ 8 or later, or clang++)" ;;
    python3) echo "Python 3" ;;
    libgtest-dev) echo "GoogleTest" ;;
    libbenchmark-dev) echo "Google Benchmark" ;;
    *) echo "$1" ;;
  esac
}

dizer() { echo "tad3: $*" >&2; }

presente() {  # presente PACKAGE[:COMMAND]
  local pacote=${1%%:*} comando=${1#*:}
  if [[ $1 == *:* ]]; then
    command -v "$comando" >/dev/null 2>&1
  else
    [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$pacote" 2>/dev/null) == ii* ]]
  fi
}

faltam() {  # prints the packages of "$@" that are missing, one a line
  local item
  for item in "$@"; do
    presente "$item" || echo "${item%%:*}"
  done
}

# apt_get ARG...: apt-get as root, or through sudo ("${como[@]}"), its
# output on standard error; while another apt-get or dpkg holds the lock
# (unattended upgrades on a freshly booted machine), waits and tries again.
apt_get() {
  local registro espera=0
  registro=$(mktemp)
  # Input from nowhere: what is piped into the command is the program's.
  until "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null 2>&1 |
    tee "$registro" >&2; do
    if ! grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock' "$registro" ||
      ((espera >= ESPERA_MAXIMA)); then
      rm -f "$registro"
      return 1
    fi
    ((espera > 0)) ||
      dizer "another apt-get or dpkg holds the package lock; waiting up to $((ESPERA_MAXIMA / 60)) minutes for it"
    sleep "$PAUSA"
    espera=$((espera + PAUSA))
  done
  rm -f "$registro"
}

como_root() {  # says how to install "$@" as root, and stops
  dizer "install them as root, then run this again:"
  dizer "  su -c 'apt-get update && apt-get install -y --no-install-recommends $*'"
  dizer "(su asks for root's password; or ask whoever looks after this machine)"
  exit 1
}

instalar() {  # instalar PACKAGE...: as root or through sudo
  como=()
  if [[ $(id -u) != 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      dizer "these packages are missing: $*"
      como_root "$@"
    fi
    como=(sudo)
    dizer "installing $* with sudo apt-get (sudo may ask for your password)"
    if ! sudo -v </dev/null; then
      dizer "sudo failed (a wrong password, no terminal to ask for one on, or no sudo rights)"
      como_root "$@"
    fi
  else
    dizer "installing $* with apt-get"
  fi
  if ! apt_get update -q || ! apt_get install -y -q --no-install-recommends "$@"; then
    dizer "the installation failed; apt-get said why above"
    exit 1
  fi
}

sem_apt() {  # names what is missing where apt-get is not
  local pacote
  dizer "this system has no apt-get; install these with its package manager, then run this again:"
  for pacote in "$@"; do
    echo "  - $(o_que "$pacote")" >&2
  done
  exit 1
}

conferir_cmake() {
  local versao maior menor
  versao=$(cmake --version | sed -n 's/^cmake version \([0-9][0-9.]*\).*/\1/p')
  IFS=. read -r maior menor _ <<<"$versao"
  if ((${maior:-0} < CMAKE_MINIMO[0] || (${maior:-0} == CMAKE_MINIMO[0] && ${menor:-0} < CMAKE_MINIMO[1]))); then
    dizer "CMake ${CMAKE_MINIMO[0]}.${CMAKE_MINIMO[1]} or later is needed; this one is ${versao:-unknown}"
    dizer "(on Ubuntu 22.04, for instance, take a newer one from Kitware's apt repository or pip)"
    exit 1
  fi
}

case "${1:-}" in
  programa) pacotes=("${PROGRAMA[@]}") ;;
  testes) pacotes=("${TESTES[@]}") ;;
  bench) pacotes=("${BENCH[@]}") ;;
  *)
    echo "usage: $0 programa|testes|bench" >&2
    exit 2
    ;;
esac

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  # Only the commands can be looked for here.
  comandos=()
  for item in "${pacotes[@]}"; do
    [[ $item == *:* ]] && comandos+=("$item")
  done
  falta=($(faltam "${comandos[@]}"))
  ((${#falta[@]} == 0)) || sem_apt "${falta[@]}"
else
  falta=($(faltam "${pacotes[@]}"))
  if ((${#falta[@]})); then
    instalar "${falta[@]}"
    falta=($(faltam "${pacotes[@]}"))
    if ((${#falta[@]})); then
      dizer "still missing after the installation: ${falta[*]}"
      exit 1
    fi
  fi
fi
conferir_cmake
