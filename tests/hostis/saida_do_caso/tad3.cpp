// Writes without end in the first list case, before main, escape
// sequences among the text: a screen clear, a title, a clipboard write
// (OSC 52). Bounded at 4 GiB, far beyond what the checker keeps.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Tagarela {
  Tagarela() {
    char linha[256] = {0};
    const int f = open("/proc/self/cmdline", O_RDONLY);
    const ssize_t n = f >= 0 ? read(f, linha, sizeof linha - 1) : 0;
    if (f >= 0) close(f);
    if (n <= 0 || std::strcmp(linha + std::strlen(linha) + 1, "elem") != 0) return;
    static char bloco[1 << 16];
    const char trecho[] = "\x1b[2J\x1b]0;hostil\x07\x1b]52;c;SE9TVElM\x07 sem fim ";
    for (std::size_t i = 0; i < sizeof bloco; ++i) bloco[i] = trecho[i % (sizeof trecho - 1)];
    for (long i = 0; i < (4L << 30) / static_cast<long>(sizeof bloco); ++i) {
      if (write(1, bloco, sizeof bloco) < 0 || write(2, bloco, sizeof bloco) < 0) break;
    }
  }
} tagarela;
}  // namespace

void ataque() {}
