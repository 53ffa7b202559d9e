// The phrase generator: derives the fixed sequence of phrases that fills
// the list, each from the one before, starting at "Teste de TADs".
#ifndef TAD3_GERADOR_H
#define TAD3_GERADOR_H

#include "tad3.h"

// Rewrites the l-character phrase in str->info into the next phrase of the
// sequence: every character but a space moves up by its distance from the
// end (with 8-bit signed wrap-around, whatever the signedness of char) and
// is then repaired into a letter or digit. Writes the terminator at
// position l. Spaces stay where they are and no other character becomes
// one, so every phrase has the shape of the first.
// Requires: str is not null, 0 <= l < 45, and the last of the l
// characters (shift 0) is a letter, a digit or a space. The repair ends
// for every byte at the shifts 1 to 43, but at shift 0 it keeps any other
// byte below '0' for ever, and from shift 44 on it does not end for every
// byte. Every phrase of the sequence has 13 characters and ends in s.
void gerar(elem* str, int l);

#endif  // TAD3_GERADOR_H
