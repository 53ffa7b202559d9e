// The console as main3.cpp's main uses it beyond standard C: standard
// input and output that block, and the final wait for one key as this
// platform has it.
#ifndef TAD3_CONSOLE_H
#define TAD3_CONSOLE_H

// Standard input and output that block, as stdio needs them. A parent may
// leave either on an open file set to O_NONBLOCK, which it shares, so its
// flags are not the program's to change; stdio would take a read that
// finds nothing yet for the end of input, and a write into a full pipe
// for a failed write. Such a terminal, or such a pipe where /proc reopens
// it (Linux), is opened again as an open file of the program's own that
// blocks, put in the place of the parent's, whose flags stay as they are.
// Anything else is left as it is. Does nothing on Windows.
void preparar_console();

// The final wait, its prompt already on the screen. On Windows the command
// interpreter's "pause", its own text sent to nul. Elsewhere one key press
// from the terminal when standard input is one (see terminal.h), or else
// one more character of standard input, where its end also ends the wait.
void esperar_tecla();

#endif  // TAD3_CONSOLE_H
