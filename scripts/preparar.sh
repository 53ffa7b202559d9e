#!/usr/bin/env bash
# Installs what tad3 needs and this machine lacks, before a build.
#
#   scripts/preparar.sh programa   what building and running the program needs
#   scripts/preparar.sh testes     what every test needs as well
#   scripts/preparar.sh bench      what the benchmarks need as well
#   scripts/preparar.sh conferir   what checking a student's list needs
#
# The packages are Debian's (and Ubuntu's). When all are present it
# installs nothing, asks for nothing and touches no network. Otherwise it
# says which it will install (in two lines as root, four through sudo)
# and installs them with apt-get: directly as root, through sudo for
# another user, waiting for a while when another apt-get or dpkg holds the
# package lock (saying so in two more lines). apt-get's own
# output goes to a log, shown and named only when the installation fails.
# With neither root nor sudo, or without apt-get, it says what to install
# and how (for the tests too, so that the student installs once), and
# stops with status 1. It never reads the standard input, which belongs
# to the program that runs after it. What it says goes to standard error,
# in Portuguese like the README, so that standard output stays the
# program's. Written for any bash from 3.2 on (macOS has no other), so
# that it can say what is missing there too.
set -eo pipefail

# Each package with how to tell it is here: a command on the PATH, or
# else (no ":") the package itself, asked of dpkg.
PROGRAMA=(cmake:cmake ninja-build:ninja g++:g++)
TESTES=("${PROGRAMA[@]}" python3:python3 libgtest-dev valgrind:valgrind strace:strace bubblewrap:bwrap)
BENCH=("${PROGRAMA[@]}" python3:python3 libbenchmark-dev bubblewrap:bwrap)
CONFERIR=("${PROGRAMA[@]}" python3:python3 bubblewrap:bwrap)
CMAKE_MINIMO=(3 25)
# How long to wait for another apt-get or dpkg, and how often to look.
ESPERA_MAXIMA=300
PAUSA=${TAD3_PAUSA_DO_APT:-5}

o_que() {  # what a package is, for a system without apt-get
  case $1 in
    cmake) echo "CMake ${CMAKE_MINIMO[0]}.${CMAKE_MINIMO[1]} ou mais novo" ;;
    ninja-build) echo "Ninja" ;;
    g++) echo "um compilador de C++17 (g++ 8 ou mais novo, ou clang++)" ;;
    python3) echo "Python 3" ;;
    libgtest-dev) echo "GoogleTest" ;;
    libbenchmark-dev) echo "Google Benchmark" ;;
    bubblewrap) echo "bubblewrap (bwrap)" ;;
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
# output added to $registro; while another apt-get or dpkg holds the lock
# (unattended upgrades on a freshly booted machine), waits and tries again.
apt_get() {
  local espera=0 inicio
  # Input from nowhere: what is piped into the command is the program's.
  until inicio=$(wc -l <"$registro") &&
    "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null >>"$registro" 2>&1; do
    if ! tail -n "+$((inicio + 1))" "$registro" |
      grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock' ||
      ((espera >= ESPERA_MAXIMA)); then
      return 1
    fi
    if ((espera == 0)); then
      dizer "outro apt-get ou dpkg está usando o sistema de pacotes;"
      dizer "esperando até $((ESPERA_MAXIMA / 60)) minutos"
    fi
    sleep "$PAUSA"
    espera=$((espera + PAUSA))
  done
}

como_root() {  # says how to install what both everyday commands need, as root, and stops
  local tudo
  tudo=$(faltam "${TESTES[@]}" "${pacotes[@]}" | awk '!visto[$0]++' | tr '\n' ' ')
  dizer "instale-os como root e rode o comando de novo (o comando abaixo já"
  dizer "inclui o que os testes usam):"
  dizer "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${tudo% }'"
  dizer "(o su pede a senha do root; se você não a tiver, peça ao responsável"
  dizer "pela máquina)"
  exit 1
}

instalar() {  # instalar PACKAGE...: as root or through sudo
  como=()
  if [[ $(id -u) != 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      dizer "faltam estes pacotes, e não há sudo para instalá-los: $*"
      como_root
    fi
    como=(sudo)
    dizer "faltam estes pacotes: $*;"
    dizer "o sudo pode pedir a sua senha para instalá-los"
    if ! sudo -v </dev/null; then
      dizer "o sudo recusou (senha errada, nenhum terminal para pedir a senha,"
      dizer "ou sem permissão de sudo)"
      como_root
    fi
  fi
  dizer "instalando $* com ${como[*]:+sudo }apt-get;"
  dizer "costuma levar de meio minuto a uns poucos minutos, conforme a rede"
  registro=$(mktemp "${TMPDIR:-/tmp}/tad3-instalacao.XXXXXX")
  if ! apt_get update -q || ! apt_get install -y -q --no-install-recommends "$@"; then
    tail -n 15 "$registro" >&2
    dizer "a instalação falhou; o que o apt-get disse está em $registro"
    exit 1
  fi
  rm -f "$registro"
}

sem_apt() {  # names what is missing where apt-get is not
  local pacote
  dizer "este sistema não tem apt-get; instale os itens abaixo com o"
  dizer "gerenciador de pacotes do sistema e rode o comando de novo:"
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
    dizer "é preciso o CMake ${CMAKE_MINIMO[0]}.${CMAKE_MINIMO[1]} ou mais novo; este é o ${versao:-desconhecido}"
    dizer "(no Ubuntu 22.04, por exemplo, instale uma versão mais nova pelo"
    dizer "repositório apt da Kitware ou pelo pip)"
    exit 1
  fi
}

case "${1:-}" in
  programa) pacotes=("${PROGRAMA[@]}") ;;
  testes) pacotes=("${TESTES[@]}") ;;
  bench) pacotes=("${BENCH[@]}") ;;
  conferir) pacotes=("${CONFERIR[@]}") ;;
  *)
    echo "uso: $0 programa|testes|bench|conferir" >&2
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
      dizer "ainda faltam, depois da instalação: ${falta[*]}"
      exit 1
    fi
  fi
fi
conferir_cmake
