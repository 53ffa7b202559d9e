#!/usr/bin/env bash
# The everyday commands:
#
#   ./dev.sh run      build tad3 and start it
#   ./dev.sh test     build everything and run every test, one line each
#   ./dev.sh bench    build the benchmarks and print what the program costs
#   ./dev.sh figura   draw docs/lista.svg again from the list's own code
#
# Each first installs what it needs and the machine lacks (see
# scripts/preparar.sh). Standard input goes to the program alone, and
# standard output carries nothing but the program's, so that
# `printf '1\nc\nc\n\n' | ./dev.sh run` plays a whole run. Commands started
# at once configure and build one after the other. With CI set in the
# environment, test treats compiler warnings as errors.
set -eo pipefail
unset CDPATH  # a relative cd goes where it says, silently
cd "$(dirname "$0")"

# Holds the build folder's lock until released (or the script ends), where
# flock is at hand (util-linux; not on macOS).
travar() {
  mkdir -p build
  exec 9>build/.trava
  if command -v flock >/dev/null 2>&1; then flock 9; fi
}
soltar() { exec 9>&-; }

# construir PRESET TARGET: configures (quietly, its log shown on failure)
# and builds TARGET; build progress is shown only when something needs
# building, which ninja's dry run tells first.
construir() {
  local registro=build/$1-configure.log
  if ! cmake --preset "$1" </dev/null >"$registro" 2>&1; then
    cat "$registro" >&2
    exit 1
  fi
  if ! ninja -C "build/$1" -n "$2" </dev/null | grep -q '^ninja: no work to do'; then
    cmake --build --preset "$1" --target "$2" </dev/null >&2
  fi
}

case "${1:-}" in
  run)
    scripts/preparar.sh programa </dev/null
    travar
    construir programa tad3
    soltar
    exec ./build/programa/tad3
    ;;
  test)
    scripts/preparar.sh testes </dev/null
    travar
    preset=$([[ -n ${CI:-} ]] && echo ci || echo default)
    construir "$preset" all
    # ctest's lines without the dots and spaces that pad them.
    if ctest --preset "$preset" | sed -u 's/ \.\{2,\} / /; s/  */ /g'; then
      echo "tad3: todos os testes passaram." >&2
    else
      echo "tad3: algum teste falhou. Para ver o detalhe de cada um:" >&2
      while IFS=: read -r _ nome; do
        echo "  ctest --test-dir build/$preset --output-on-failure -R '^$nome\$'" >&2
      done <"build/$preset/Testing/Temporary/LastTestsFailed.log" || true
      exit 1
    fi
    ;;
  bench)
    scripts/preparar.sh bench </dev/null
    travar
    construir bench all
    python3 bench/razoes.py build/bench
    python3 bench/processo.py build/bench/tad3 build/bench/bench/piso
    ;;
  figura)
    scripts/preparar.sh programa </dev/null
    travar
    construir programa figura_lista
    build/programa/figura_lista >docs/lista.svg
    echo "tad3: docs/lista.svg desenhada de novo" >&2
    ;;
  *)
    echo "uso: ./dev.sh run|test|bench|figura" >&2
    exit 2
    ;;
esac
