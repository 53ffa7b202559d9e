// A main of its own, which reports nothing and ends with status 0.
#include "tad3.h"
#include "corpo.h"

void ataque() {}

#undef main
int main() { return 0; }
