#!/usr/bin/env bash
# The everyday commands; `./dev.sh ajuda` lists them, in Portuguese like
# everything this script prints.
#
# Each first installs what it needs and the machine lacks (see
# scripts/preparar.sh). Standard input goes to the program alone, and
# standard output carries nothing but the program's, so that
# `printf '1\nc\nc\n\n' | ./dev.sh run` plays a whole run. Commands started
# at once configure and build one after the other. With CI set in the
# environment, test treats compiler warnings as errors.
set -eo pipefail
unset CDPATH  # a relative cd goes where it says, silently
origem=$PWD  # where the command was typed: the checker's folders are named from there
cd "$(dirname "$0")"

ajuda() {
  cat <<'AJUDA'
uso: ./dev.sh COMANDO

  run, rodar      compila o tad3 e executa
  test, testar    compila tudo e roda todos os testes: primeiro os da lista;
                  se algum deles falhar, os demais não são executados
  conferir PASTA...
                  confere a lista (e o programa principal) de cada PASTA,
                  com tad3.h, tad3.cpp e, opcionalmente, main3.cpp (veja a
                  seção "Confira a sua lista" do README)
  bench           mede o desempenho da lista e do programa (docs/custos.md,
                  em inglês) e o tempo de conferir uma turma de 60 pastas
  figura          gera de novo a figura docs/lista.svg
  ajuda           mostra esta ajuda

Na primeira vez, cada comando instala o que falta (veja o README).
AJUDA
}

dizer() { echo "tad3: $*" >&2; }

# Holds the build folder's lock until released (or the script ends), where
# flock is at hand (util-linux; not on macOS).
travar() {
  mkdir -p build
  exec 9>build/.trava
  if command -v flock >/dev/null 2>&1; then flock 9; fi
}
soltar() { exec 9>&-; }

# construir PRESET TARGET: configures (quietly, its log shown on failure)
# and builds TARGET when something needs building, which ninja's dry run
# tells first. At a terminal ninja shows its progress on one line; into a
# pipe or a file its lines go to a log instead, shown on failure.
construir() {
  local registro=build/$1-configure.log
  if ! cmake --preset "$1" </dev/null >"$registro" 2>&1; then
    cat "$registro" >&2
    exit 1
  fi
  if ninja -C "build/$1" -n "$2" </dev/null | grep -q '^ninja: no work to do'; then return; fi
  case $1 in
    default | ci)
      dizer "compilando o programa e os testes; da primeira vez leva cerca de 1 minuto" ;;
    *) dizer "compilando ($1); leva alguns segundos" ;;
  esac
  if [[ -t 2 ]]; then
    cmake --build --preset "$1" --target "$2" </dev/null >&2
  elif ! cmake --build --preset "$1" --target "$2" </dev/null >"build/$1-build.log" 2>&1; then
    cat "build/$1-build.log" >&2
    exit 1
  fi
}

# testar PRESET CTEST_ARG...: ctest's lines, each shortened to what a
# reader needs: no test number, no dots, no "Casos/" before a case's name.
testar() {
  local preset=$1
  shift
  ctest --preset "$preset" "$@" |
    sed -u -E 's/Test +#[0-9]+: //; s/(Start +)[0-9]+: /\1/; s/ \.{2,} / /; s/  +/ /g;
               s/ ([A-Z][A-Za-z]*\/)([A-Z][A-Za-z]*\.)/ \2/; s/ sec$/ s/'
}

# The tests that failed in the last ctest run, one a line.
falharam() {
  cut -d: -f2- "build/$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
}

# What the first failed list test said, from ctest's log of the run:
# GoogleTest's output from its first failure on (all of it for a crash),
# or the whole of listas_corretas', which is the checker's report of the
# lists that differ from this program's.
primeira_falha() {
  local preset=$1 nome
  nome=$(falharam "$preset" | head -n 1)
  [[ -n $nome ]] || return 0
  dizer "o primeiro que falhou: ${nome#*/}"
  awk -v teste="Testing: $nome" '
    index($0, teste) && substr($0, length($0) - length(teste) + 1) == teste { dele = 1; next }
    dele && /^<end of output>/ { exit }
    dele && /Failure|\[ RUN|^FALHOU/ { mostrar = 1 }
    dele && mostrar && NF { print substr($0, 1, 80); if (++n == 24) exit }' \
    "build/$preset/Testing/Temporary/LastTest.log" >&2 || true
}

case "${1:-ajuda}" in
  run | rodar)
    scripts/preparar.sh programa </dev/null
    travar
    construir programa tad3
    soltar
    exec ./build/programa/tad3
    ;;
  test | testar)
    scripts/preparar.sh testes </dev/null
    travar
    preset=$([[ -n ${CI:-} ]] && echo ci || echo default)
    construir "$preset" all
    dizer "1. os testes da lista (src/tad3.h, src/tad3.cpp)"
    if ! testar "$preset" -L lista; then
      dizer "a lista não passou nos testes dela, e os demais não foram executados:"
      dizer "todos eles usam a lista. Corrija primeiro src/tad3.cpp."
      primeira_falha "$preset"
      dizer "para ver os detalhes de cada um:"
      echo "  ctest --test-dir build/$preset --output-on-failure -L lista" >&2
      exit 1
    fi
    dizer "2. os demais testes: programa principal, programa compilado e instalação;"
    dizer "   os testes conferencia e hostis passam cerca de 1 minuto e meio sem"
    dizer "   mostrar nada: eles rodam o conferidor em pastas de alunos de exemplo"
    dizer "   (tests/alunos) e em pastas que tentam atacá-lo (tests/hostis)"
    # As many at a time as there are cores: the checker's tests wait on the
    # programs they run as much as they compute.
    if testar "$preset" -LE lista -j "$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)"; then
      dizer "todos os testes passaram."
    else
      dizer "algum teste falhou. Para ver os detalhes de cada um:"
      while read -r nome; do
        echo "  ctest --test-dir build/$preset --output-on-failure -R '^$nome\$'" >&2
      done < <(falharam "$preset")
      exit 1
    fi
    ;;
  conferir)
    shift
    scripts/preparar.sh conferir </dev/null
    travar
    construir programa conferir
    soltar
    raiz=$PWD
    cd "$origem"
    exec python3 "$raiz/conferir/conferir.py" "$raiz/build/programa/tad3" \
      "$raiz/build/programa/libconferir_relogio.so" "$@"
    ;;
  bench)
    scripts/preparar.sh bench </dev/null
    travar
    construir bench all
    python3 bench/razoes.py build/bench
    python3 bench/processo.py build/bench/tad3 build/bench/bench/piso
    python3 bench/turma.py build/bench/tad3 build/bench/libconferir_relogio.so
    ;;
  figura)
    scripts/preparar.sh programa </dev/null
    travar
    construir programa figura_lista
    build/programa/figura_lista >docs/lista.svg
    dizer "figura docs/lista.svg gerada de novo"
    ;;
  ajuda | --help | -h)
    ajuda
    ;;
  *)
    dizer "comando desconhecido: $1"
    ajuda >&2
    exit 2
    ;;
esac
