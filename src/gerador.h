// The phrase generator: derives the fixed sequence of phrases that fills
// the list, each from the one before, starting at "Teste de TADs".
#ifndef TAD3_GERADOR_H
#define TAD3_GERADOR_H

#include "tad3.h"

// Rewrites the l-character phrase in str->info into the next phrase of the
// sequence: every character but a space moves up by its distance from the
// end (with 8-bit signed wrap-around, whatever the signedness of char) and
// is then repaired until it is a letter, a digit or a space. Writes the
// terminator at position l. A space stays a space, and a letter or a
// digit always comes out a letter or a digit, so a phrase of letters,
// digits and spaces keeps its shape: every phrase of the sequence has 13
// characters, spaces where "Teste de TADs" has them, and ends in s. Any
// other byte comes out a letter or a digit too, unless the move itself
// lands on the space's code (the byte 32 - k, taken as signed, at shift
// k: a control byte such as 31 at shift 1), and then it stays a space.
// Requires: str is not null, 0 <= l < 45, and the last of the l
// characters (shift 0) is a letter, a digit or a space. The repair ends
// for every byte at the shifts 1 to 43, but at shift 0 it keeps any other
// byte below '0' for ever, and from shift 44 on it does not end for every
// byte.
void gerar(elem* str, int l);

#endif  // TAD3_GERADOR_H
