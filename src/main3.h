// The dialogue of tad3: it asks how many phrases the list should hold,
// fills a sorted list with phrases derived from "Teste de TADs", reporting
// after each insertion where that phrase stands, then guesses its position
// by random draws, removing each phrase it misses, and ends with a wait
// for one key.
//
// Everything the dialogue needs from the process is given to it: the
// input and output, the source of random positions and the final wait.
// So it runs the same at a console and in a test. It flushes its output
// when it is about to wait for the user, when input ends and after the
// last line (and its output block flushes itself when full), and stops at
// once when input ends or output fails.
#ifndef TAD3_MAIN3_H
#define TAD3_MAIN3_H

#include <functional>
#include <optional>

#include "entrada.h"
#include "saida.h"
#include "sorteio.h"
#include "tad3.h"

// How a run of the dialogue ended.
enum class Desfecho {
  completo,           // the whole dialogue and the final wait
  contagem_nula,      // a count of zero or less
  contagem_invalida,  // a count that is no number, or too large for int
  insercao_recusada,  // the list refused an insertion
  fim_da_entrada,     // input ended before the dialogue did
  falha_na_saida,     // output could not be written
};

// The exit status of a run that ended so: 0 when complete, 1 otherwise.
int status_de_saida(Desfecho desfecho);

// The final wait for one key press, after its prompt has been written
// and flushed. It writes nothing itself.
using EsperaFinal = std::function<void()>;

class Dialogo {
 public:
  // A dialogue that reads answers from `in`, writes to `out`, draws
  // positions from `sorteio` and ends with `espera`. Requires: every
  // position that `sorteio` answers lies inside the list, 0 to size - 1.
  Dialogo(Entrada& in, Saida& out, Sorteio sorteio, EsperaFinal espera);

  // Runs the whole dialogue once and says how it ended.
  Desfecho executar();

 private:
  // Each step answers how the run ended when it must end there, and
  // nothing when the dialogue goes on.
  using Parada = std::optional<Desfecho>;

  Desfecho dialogar(Lista* teste, elem* str, elem* ini, elem* x);
  Parada descarregar();
  Parada confirmar();
  // The two ways to end early; each always ends the run.
  Desfecho sair(const char* mensagem, Desfecho desfecho);
  Desfecho fim_da_entrada();
  Parada fase_insercao(Lista* teste, elem* str, const elem* ini, int n);
  Parada fase_remocao(Lista* teste, const elem* ini, elem* x);
  Desfecho esperar_tecla();
  void anunciar(int r, int tamanho);
  int sortear(int tamanho);

  Entrada& in_;
  Saida& out_;
  Sorteio sorteio_;
  EsperaFinal espera_;
};

#endif  // TAD3_MAIN3_H
