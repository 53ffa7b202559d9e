// Reading what the user types: the count, as scanf("%d") reads it, and an
// answer to the confirm prompt, as scanf(" %[^\n]") reads it but without
// overrunning the answer's buffer.
#ifndef TAD3_LEITURA_H
#define TAD3_LEITURA_H

#include "entrada.h"

enum class Leitura { ok, invalida, fim_da_entrada };

// Reads a decimal integer as "%d" does: white space (newlines included),
// an optional sign, then digits; whatever follows the digits stays
// unread. invalida when no digit follows (the byte that is not one stays
// unread) or the number lies outside the range of int (all its digits are
// consumed); fim_da_entrada when input ends before a digit. *n is written
// only on ok. Requires: n is not null.
Leitura ler_numero(Entrada& in, int* n);

// The most characters of an answer that are kept; an answer longer than
// that is never a lone C.
constexpr int kResposta = 9;

// Reads one answer: skips white space, newlines included, then consumes
// the rest of the line whole, its newline too. A carriage return just
// before the newline (or the end of input) belongs to the line end. Keeps
// the first 9 characters in aux, NUL-terminated, and answers the answer's
// length (any length over 9 is answered as 10); -1 when input ends before
// an answer begins.
int ler_resposta(Entrada& in, char (&aux)[kResposta + 1]);

#endif  // TAD3_LEITURA_H
