// The final wait at a terminal (POSIX): one key press, without Enter and
// without echo, with the terminal given back as it was however the wait
// ends.
#ifndef TAD3_TERMINAL_H
#define TAD3_TERMINAL_H

// Reads one key press from the terminal on standard input: no line mode,
// no echo and no signal keys (Ctrl-C is a key like any other). The
// terminal's settings are put back before returning, and a signal sent
// meanwhile to end the process is held back until they are.
void esperar_tecla_no_terminal();

#endif  // TAD3_TERMINAL_H
