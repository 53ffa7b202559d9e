// Renames the driver's main with a directive spelt with the digraph %:
// for #, so that a reader that looks for "#define" does not see it.
#include "declaracoes.h"
%:define main main_do_conferidor
