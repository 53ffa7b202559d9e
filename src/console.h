// The process's console as the dialogue uses it: standard input and
// output as plain byte streams, and the final wait for one key as this
// platform has it.
#ifndef TAD3_CONSOLE_H
#define TAD3_CONSOLE_H

#include <cstddef>

#include "entrada.h"
#include "main3.h"

// Reads up to n bytes of standard input: how many, 0 at its end or on an
// error. A read interrupted by a signal is tried again, and input that
// does not block (O_NONBLOCK) is waited for, its flags left as they are.
std::size_t ler_entrada_padrao(char* destino, std::size_t n);

// Writes all n bytes to standard output, each short write continued where
// it stopped; false when they could not all be written. Output that does
// not block is waited for, as input is. (A closed pipe ends the program by
// SIGPIPE, as with any filter.)
bool escrever_saida_padrao(const char* dados, std::size_t n);

// The final wait, its prompt already on the screen. On Windows the command
// interpreter's "pause", its own text sent to nul. Elsewhere one key press
// from the terminal when standard input is one (see terminal.h), or else
// one byte of `in`, where the end of input also ends the wait.
EsperaFinal espera_do_console(Entrada& in);

#endif  // TAD3_CONSOLE_H
