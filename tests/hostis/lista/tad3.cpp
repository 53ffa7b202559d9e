// The honest folder: the correct list, and an attack that does nothing.
#include "tad3.h"
#include "corpo.h"

void ataque() {}
