// The order of the list's texts: a case-insensitive comparison.
#ifndef TAD3_COMPARACAO_H
#define TAD3_COMPARACAO_H

#include <cassert>

// Compares two NUL-terminated texts ignoring letter case: A-Z fold to a-z
// and the bytes are compared as unsigned values, so a byte of 128 or more
// sorts after 'z'. Returns a negative number, zero or a positive number;
// only the sign means anything. This is strcasecmp in the "C" locale,
// which the program never changes, written out: the same on every
// platform (the _stricmp of some Windows runtimes compares the bytes as
// signed), and short enough to be inlined where the list compares.
// Requires: a and b are not null.
inline int comparar_sem_caixa(const char* a, const char* b) {
  assert(a != nullptr && b != nullptr);
  auto minuscula = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return static_cast<unsigned>(v - 'A') < 26U ? v - 'A' + 'a' : v;  // only A-Z fold
  };
  int x = 0;
  int y = 0;
  do {
    x = minuscula(*a++);
    y = minuscula(*b++);
  } while (x != 0 && x == y);
  return x - y;
}

#endif  // TAD3_COMPARACAO_H
