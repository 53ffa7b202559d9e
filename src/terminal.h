// The final wait at a terminal (POSIX): one key press, without Enter and
// without echo, with the terminal given back as the user had it however
// the wait ends: by the key, by a signal that ends the program, by a stop,
// or in the background of a job-control shell. On Windows, where the
// command interpreter's "pause" waits instead, this file declares nothing.
#ifndef TAD3_TERMINAL_H
#define TAD3_TERMINAL_H

#ifndef _WIN32

// Reads one key press from the terminal on standard input, in raw mode:
// no line editing, no echo, no signal keys and no flow control (Ctrl-C,
// Ctrl-Z and Ctrl-S are keys like any other). All the bytes that the key
// sends (an escape sequence, a UTF-8 character: what is queued or arrives
// within 50 ms of its first byte, in as many pieces as it comes) are
// consumed, so none is left for the shell. Input that does not block
// (O_NONBLOCK) is waited for; the file's flags are left as they are. The
// end of input, or an error other than EINTR and EAGAIN, ends the wait.
//
// The terminal's settings are saved when the wait begins and put back
// when it ends. The terminal is touched only while this process is in its
// foreground: a wait that begins, or is continued, in the background reads
// at once, and so stops as any background job that reads its terminal
// does (the kernel sends SIGTTIN to its process group) until a shell
// brings it to the foreground; where it cannot stop so (SIGTTIN ignored or
// blocked, or a process group that no shell watches), the read fails and
// the wait ends as at the end of input, the terminal untouched. Job control belongs to the
// controlling terminal: any other (a pty's master side, a terminal read
// under setsid) is taken, read and given back.
//
// Signals: one whose default action ends the process gives the terminal
// back, then ends the process by that very signal; TSTP, TTIN and TTOU give
// it back and stop the process; on continuing (after those or STOP) the
// wait takes the terminal again. A signal ignored or blocked when the
// wait began stays so (CONT excepted: its continuing happens anyway, and
// the wait answers it). SEGV, BUS, FPE and ILL are answered so too, sent
// by kill or raised by a fault. Each signal's handler does this itself
// (see the table at the top of terminal.cpp). Written to POSIX.1-2008
// (pselect, which macOS also has); tried on Linux only, built for macOS:
// untried (docs/terminal.md).
void esperar_tecla_no_terminal();

#endif  // _WIN32

#endif  // TAD3_TERMINAL_H
