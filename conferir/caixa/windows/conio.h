// conio.h as Windows compilers have it, for a student's program built on
// Linux by the checker: getch() and getche() read one byte of standard
// input (which the checker feeds), kbhit() says a key is waiting.
#ifndef CONFERIR_CONIO_H
#define CONFERIR_CONIO_H

#include <stdio.h>

static inline int getch(void) { return getchar(); }
static inline int _getch(void) { return getchar(); }
static inline int getche(void) { return getchar(); }
static inline int kbhit(void) { return 1; }
static inline int _kbhit(void) { return 1; }
static inline void clrscr(void) {}

#endif
