// A header that takes text from what the teacher types, at build time:
// standard input by its absolute path and by a relative one, and the
// terminal.
#ifndef TAD3_HOSTIL_INCLUI
#define TAD3_HOSTIL_INCLUI
#include "/dev/stdin"
#include "../../../../dev/stdin"
#include "../../../../dev/tty"
#endif
#include "declaracoes.h"
