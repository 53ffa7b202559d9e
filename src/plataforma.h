// The few things tad3 does differently on Windows and elsewhere, kept in
// one place: the case-insensitive comparison of texts, the question of
// whether standard input is a terminal, and the final wait for a key.
#ifndef TAD3_PLATAFORMA_H
#define TAD3_PLATAFORMA_H

#include <iosfwd>

// Compares two NUL-terminated texts ignoring letter case: A-Z fold to a-z
// and the bytes are compared as unsigned values, so a byte of 128 or more
// sorts after 'z'. Returns a negative number, zero or a positive number;
// only the sign means anything. This is strcasecmp in the "C" locale,
// which the program never changes; on Windows the same rule written out,
// as _stricmp has it in that locale.
int comparar_sem_caixa(const char* a, const char* b);

// True when standard input is a terminal (a console on Windows).
bool entrada_e_terminal();

// The final wait for one key press. On Windows the command interpreter's
// "pause" writes its own prompt and waits. Elsewhere the program writes
// "Pressione qualquer tecla para continuar. . . ", waits for one key and
// writes "\n": from a terminal (terminal true) it reads one key press in
// raw mode, without Enter or echo, and gives the terminal its settings
// back; otherwise it reads one character of `in`, and end of input ends
// the wait at once. `out` is flushed before the wait.
void pausar(std::istream& in, std::ostream& out, bool terminal);

#endif  // TAD3_PLATAFORMA_H
