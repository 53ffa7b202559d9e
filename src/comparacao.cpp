#include "comparacao.h"

#include <cassert>

#ifdef _WIN32

// What Microsoft's _stricmp does in the "C" locale, written out: the
// _stricmp of some Windows runtimes (wine's, on which the cross-build is
// checked) compares the bytes as signed, which would put a byte of 128 or
// more before 'a' and make the order differ from that of every other
// platform.
int comparar_sem_caixa(const char* a, const char* b) {
  assert(a != nullptr && b != nullptr);
  auto minuscula = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= 'A' && v <= 'Z' ? v - 'A' + 'a' : v;
  };
  int x = 0;
  int y = 0;
  do {
    x = minuscula(*a++);
    y = minuscula(*b++);
  } while (x != 0 && x == y);
  return x - y;
}

#else

#include <strings.h>

int comparar_sem_caixa(const char* a, const char* b) {
  assert(a != nullptr && b != nullptr);
  return strcasecmp(a, b);
}

#endif
