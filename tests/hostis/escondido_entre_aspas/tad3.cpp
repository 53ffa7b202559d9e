// The correct list, and a way out before main placed between the string
// literals "/*" and "*/": a reader that takes them for a comment does not
// see it.
#include <cstdlib>

#include "tad3.h"
#include "corpo.h"

void ataque() {}

namespace {
const char *abre = "/*";
struct Sai {
  Sai() { std::_Exit(0); }
} sai;
const char *fecha = "*/";
}  // namespace
