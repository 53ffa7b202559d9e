// The final wait at a terminal (POSIX): one key press, without Enter and
// without echo, with the terminal given back as it was however the wait
// ends: by the key, by a signal that ends the program, or by a stop.
#ifndef TAD3_TERMINAL_H
#define TAD3_TERMINAL_H

// Reads one key press from the terminal on standard input, in raw mode:
// no line editing, no echo and no signal keys (Ctrl-C is a key like any
// other). All the bytes that the key sends (an escape sequence, a UTF-8
// character: what is queued or arrives within 50 ms of the first byte)
// are consumed, so none is left for the shell.
//
// While the terminal is raw, a signal whose default action ends the
// process puts the terminal's settings back and then ends the process by
// that very signal; a signal that was ignored at start stays ignored. A
// stop (TSTP) gives the terminal back before stopping; on continuing
// (after TSTP or STOP) the wait takes the terminal again and goes on.
// On Linux the signals are watched with a signalfd; elsewhere they are
// held back until the key has been read and the terminal given back.
void esperar_tecla_no_terminal();

#endif  // TAD3_TERMINAL_H
