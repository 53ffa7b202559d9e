// Writes without end before the list's driver begins, on its standard
// output and error, escape sequences among the text: a screen clear, a
// title, a clipboard write (OSC 52). Bounded at 4 GiB, far beyond what the
// checker keeps.
#include <unistd.h>

#include "tad3.h"
#include "corpo.h"

namespace {
struct Tagarela {
  Tagarela() {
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
