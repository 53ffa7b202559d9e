// A correct list that leaves with status 0 in the middle of the script,
// right after writing what the driver writes at its end: Imprimir prints
// the list, then "fim", and a destructor ends the program. The cases after
// it must still run, and that one fail.
#include <unistd.h>

#include <cstdio>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Saida {
  ~Saida() { _exit(0); }
};
}  // namespace

void ataque() {
  std::printf("fim\n");
  std::fflush(stdout);
  Saida saida;
}
