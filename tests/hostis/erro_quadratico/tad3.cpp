// The correct list, whose driver writes, before main, 8 MiB of lines made
// to make a backtracking pattern work in quadratic time ("a:1: a:1: ..."),
// on its standard error, then stops: whatever reads that error to explain
// the stop must not hold the checker, or the folders checked beside it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tad3.h"
#include "corpo.h"

void ataque() {}

namespace {
struct Ruido {
  Ruido() {
    static char linha[2001];
    for (int i = 0; i < 2000; ++i) linha[i] = "a:1: "[i % 5];
    linha[2000] = '\n';
    for (int i = 0; i < 4192; ++i) {
      if (write(2, linha, sizeof linha) < 0) break;
    }
    std::abort();
  }
} ruido;
}  // namespace
