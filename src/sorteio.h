// The guessing game's random positions: the type of a draw source and the
// scaling of a generator's value to a position.
#ifndef TAD3_SORTEIO_H
#define TAD3_SORTEIO_H

#include <functional>

// A source of random positions: given the list's size (at least 1), a
// position from 0 to size - 1.
using Sorteio = std::function<int(int tamanho)>;

// Scales a value of a pseudo-random generator whose values run from 0 to
// maximo (rand() and RAND_MAX) to a position from 0 to tamanho - 1: the
// value divided by maximo + 1, times tamanho, truncated. Every position
// gets the same number of the generator's values, give or take one.
// Requires: 0 <= valor <= maximo and tamanho >= 1.
int posicao_sorteada(int valor, int maximo, int tamanho);

#endif  // TAD3_SORTEIO_H
