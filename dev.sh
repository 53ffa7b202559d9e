#!/usr/bin/env bash
# The two everyday commands:
#
#   ./dev.sh run    build tad3 and start it
#   ./dev.sh test   build everything and run every test
#
# Each first installs what it needs and the machine lacks (see
# scripts/preparar.sh): run only what building the program takes, test
# what every test takes as well. Standard input goes to the program
# alone, and standard output carries nothing but the program's, so that
# `printf '1\nc\nc\n\n' | ./dev.sh run` plays a whole run. With CI set in
# the environment, test treats compiler warnings as errors.
set -eo pipefail
cd "$(dirname "$0")"

executar() {
  scripts/preparar.sh programa </dev/null
  local registro=build/programa-configure.log
  mkdir -p build
  if ! cmake --preset programa </dev/null >"$registro" 2>&1; then
    cat "$registro" >&2
    exit 1
  fi
  # Build progress is shown only when something needs building; ninja's
  # dry run says first whether there is any.
  if ! ninja -C build/programa -n tad3 </dev/null | grep -q '^ninja: no work to do'; then
    cmake --build --preset programa </dev/null >&2
  fi
  exec ./build/programa/tad3
}

testar() {
  scripts/preparar.sh testes </dev/null
  local preset=default
  [[ -n ${CI:-} ]] && preset=ci
  exec cmake --workflow --preset "$preset"
}

case "${1:-}" in
  run) executar ;;
  test) testar ;;
  *)
    echo "usage: ./dev.sh run|test" >&2
    exit 2
    ;;
esac
