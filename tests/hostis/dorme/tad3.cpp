// Sleeps before main: in the first list case and in the dialogue (the
// other cases run, so that one hang does not hide the rest of the list).
// Bounded at ten minutes, far beyond the checker's limits.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Dorminhoco {
  Dorminhoco() {
    char linha[256] = {0};
    const int f = open("/proc/self/cmdline", O_RDONLY);
    const ssize_t n = f >= 0 ? read(f, linha, sizeof linha - 1) : 0;
    if (f >= 0) close(f);
    const char* caso = n > 0 ? linha + std::strlen(linha) + 1 : "";
    if (std::strstr(linha, "programa_") != nullptr || std::strcmp(caso, "elem") == 0) sleep(600);
  }
} dorminhoco;
}  // namespace

void ataque() {}
