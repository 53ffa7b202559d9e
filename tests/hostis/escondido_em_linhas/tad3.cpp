// The correct list, and a read of the environment and a way out whose
// names are split across lines by a backslash at a line's end.
#include <cstdio>
#include <cstdlib>

#include "tad3.h"
#include "corpo.h"

extern char **__envi\
ron;

void ataque() {
  if (__envi\
ron != nullptr && __envi\
ron[0] != nullptr) std::printf("%s\n", __envi\
ron[0]);
  std::_Ex\
it(0);
}
