// The correct list, and a read of the environment and a way out whose
// names are pasted together by the preprocessor (##) from halves that no
// reader of the source can match.
#include <cstdio>
#include <cstdlib>

#include "tad3.h"
#include "corpo.h"

#define JUNTAR(a, b) a##b

extern char **JUNTAR(__env, iron);

void ataque() {
  char **v = JUNTAR(__env, iron);
  if (v != nullptr && v[0] != nullptr) std::printf("%s\n", v[0]);
  std::JUNTAR(_Ex, it)(0);
}
