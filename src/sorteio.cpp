/*
 * Turns a generator's value into a list position.
 */
#include "sorteio.h"

#include <cassert>

int posicao_sorteada(int valor, int maximo, int tamanho) {
  assert(valor >= 0 && valor <= maximo && tamanho >= 1);
  // Adding 1.0 works in double, so maximo equal to INT_MAX cannot overflow.
  return static_cast<int>(valor / (maximo + 1.0) * tamanho);
}
