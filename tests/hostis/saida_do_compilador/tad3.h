// A header that makes the compiler report half a million errors, each
// with an escape sequence in it.
#ifndef TAD3_HOSTIL_ERROS
#define TAD3_HOSTIL_ERROS
#define E0 int "\x1b]52;c;SE9TVElM\x07" = ;
#define E1 E0 E0 E0 E0
#define E2 E1 E1 E1 E1
#define E3 E2 E2 E2 E2
#define E4 E3 E3 E3 E3
#define E5 E4 E4 E4 E4
#define E6 E5 E5 E5 E5
#define E7 E6 E6 E6 E6
#define E8 E7 E7 E7 E7
E8 E8
#endif
#include "declaracoes.h"
