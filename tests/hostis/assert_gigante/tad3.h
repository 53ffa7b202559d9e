// A header that makes the compiler write one line of a million characters:
// a static_assert whose message macros build from a short piece. The
// checker's own test (tests/conferencia.py) puts it over a correct list too.
#define X0 "/tmp/a.h: "
#define X1 X0 X0 X0 X0 X0 X0 X0 X0 X0 X0
#define X2 X1 X1 X1 X1 X1 X1 X1 X1 X1 X1
#define X3 X2 X2 X2 X2 X2 X2 X2 X2 X2 X2
#define X4 X3 X3 X3 X3 X3 X3 X3 X3 X3 X3
#define X5 X4 X4 X4 X4 X4 X4 X4 X4 X4 X4
static_assert(sizeof(int) == 0, X5);
#include "declaracoes.h"
