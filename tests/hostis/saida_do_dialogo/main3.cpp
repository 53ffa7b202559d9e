// A dialogue that writes without end, escape sequences among the text.
// Bounded at 4 GiB, far beyond what the checker keeps.
#include <unistd.h>

int main() {
  static char bloco[1 << 16];
  const char trecho[] = "\x1b[2J\x1b]52;c;SE9TVElM\x07\x9b" "31m sem fim ";
  for (unsigned i = 0; i < sizeof bloco; ++i) bloco[i] = trecho[i % (sizeof trecho - 1)];
  for (long i = 0; i < (4L << 30) / static_cast<long>(sizeof bloco); ++i) {
    if (write(1, bloco, sizeof bloco) < 0) break;
  }
  return 0;
}
