// A header whose compile never ends: a constant the compiler must work
// out over a billion steps, inside its own limits on loops, so that only
// the checker's limit on the compile stops it.
#ifndef TAD3_HOSTIL_LENTO
#define TAD3_HOSTIL_LENTO
constexpr long giro(long n) {
  long s = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < 4096; ++j) s += i ^ j;
  return s;
}
static_assert(giro(262143) != 1, "nunca chega aqui");
#endif
#include "declaracoes.h"
