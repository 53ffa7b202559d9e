// The dialogue of tad3: it asks how many phrases the list should hold,
// fills a sorted list with phrases derived from "Teste de TADs", reporting
// after each insertion where that phrase stands, then guesses its position
// by random draws, removing each phrase it misses, and ends.
//
// The dialogue talks over the streams it is given and takes its random
// positions from the draw source it is given, so that it runs the same
// from the console and from a test. It flushes `out` only when it is about
// to wait for an answer, and stops at once when input ends or output fails.
#ifndef TAD3_MAIN3_H
#define TAD3_MAIN3_H

#include <functional>
#include <iosfwd>

#include "tad3.h"

// A source of random positions: given the list's size (at least 1), a
// position from 0 to size - 1. A value outside that range is wrapped into
// it.
using Sorteio = std::function<int(int tamanho)>;

// Rewrites the l-character phrase in str->info into the next phrase of the
// fixed sequence that starts at "Teste de TADs": every character but a
// space moves up by its distance from the end (with 8-bit signed
// wrap-around) and is then repaired into a letter or digit. Writes the
// terminator at position l. Requires: 0 <= l < 45 and the first l
// characters letters, digits or spaces, as in every phrase of the sequence;
// the repair does not end for every other byte (shift 0 keeps a
// character below '0' there for ever) nor for longer phrases.
void gerar(elem* str, int l);

// Scales a value of a pseudo-random generator whose values run from 0 to
// maximo (rand() and RAND_MAX) to a position from 0 to tamanho - 1: the
// value divided by maximo + 1, times tamanho, truncated. Every position
// gets the same number of the generator's values, give or take one.
// Requires: 0 <= valor <= maximo and tamanho >= 1.
int posicao_sorteada(int valor, int maximo, int tamanho);

class Dialogo {
 public:
  // A dialogue that reads answers from `in`, writes to `out` and draws
  // positions from `sorteio`. When `terminal` is true the final wait reads
  // one key press from the terminal on standard input instead of `in`.
  Dialogo(std::istream& in, std::ostream& out, Sorteio sorteio, bool terminal);

  // Runs the whole dialogue once and returns the exit status: 0 after a
  // complete run; 1 after a count of zero or less, an invalid count, a
  // refused insertion, the end of input before the dialogue finished or a
  // failure to write `out`.
  int executar();

 private:
  // Flushes `out`; false when it could not be written.
  bool descarregar();
  // The confirm prompt: writes it once, then reads answers until a lone C
  // or c. False when input ends (after saying so) or output fails.
  bool confirmar();
  // An early end: writes `mensagem`, runs the confirm prompt, answers 1.
  int sair(const char* mensagem);
  // Says that input ended and answers 1.
  int fim_da_entrada();
  // The two phases; false when the run must end with status 1, the reason
  // having been written already.
  bool fase_insercao(Lista* teste, elem* str, const elem* ini, int n);
  bool fase_remocao(Lista* teste, const elem* ini, elem* x);
  void anunciar(int r, int tamanho);
  int sortear(int tamanho);

  std::istream& in_;
  std::ostream& out_;
  Sorteio sorteio_;
  bool terminal_;
};

#endif  // TAD3_MAIN3_H
