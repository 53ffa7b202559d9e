// The correct list, whose driver takes 8 s before main: slow, well within
// the checker's limits, so that whatever holds the checker while it runs
// (another folder's output judged beside it) shows as a verdict that is
// not its own.
#include <unistd.h>

#include "tad3.h"
#include "corpo.h"

void ataque() {}

namespace {
struct Devagar {
  Devagar() { sleep(8); }
} devagar;
}  // namespace
