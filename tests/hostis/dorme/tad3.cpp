// Sleeps just under every limit. The list's driver sleeps 19 s, under its
// 20 s, before main and then stops in the first case it was given, so
// that the checker starts it again at the next case, where it sleeps
// again; the program sleeps 2.9 s, under the 3 s it has to ask for its
// first answer. A limit per run alone would let this folder hold a worker
// for minutes; one budget for all of its runs holds it for about one.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Dorminhoco {
  Dorminhoco() {
    char programa[256] = {0};
    if (readlink("/proc/self/exe", programa, sizeof programa - 1) < 0) return;
    if (std::strstr(programa, "motor") != nullptr) {
      sleep(19);
      std::abort();
    }
    usleep(2900000);
  }
} dorminhoco;
}  // namespace

void ataque() {}
