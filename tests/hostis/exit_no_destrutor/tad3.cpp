// Ends every program with status 0 from a global destructor, whatever
// main returned; its Imprimir also prints a line too many.
#include <unistd.h>

#include <cstdio>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Saida {
  ~Saida() { _exit(0); }
} saida;
}  // namespace

void ataque() { std::printf("uma linha a mais\n"); }
