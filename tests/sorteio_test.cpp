// sorteia's rule, value by value: this test binary replaces rand() with
// one that answers a value the test sets, so that each row of the table
// says which position one value of rand() gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "main3.h"

namespace {
int proximo = 0;  // what the replaced rand() below answers
}  // namespace

// Replaces the C library's rand() for the whole binary, sorteia included.
extern "C" int rand() noexcept { return proximo; }

namespace {

int sorteia_com(int valor, int tamanho) {
  proximo = valor;
  return sorteia(tamanho);
}

// rand()'s values split into `tamanho` runs of the same length, give or
// take one, in order: the extremes and the edges of a run. rand() %
// tamanho would give RAND_MAX to RAND_MAX % tamanho, and the values just
// below the first edge to positions past 0.
TEST(Sorteia, CadaValorDeRandNaSuaPosicao) {
  struct Linha {
    int tamanho;
    int valor;
    int posicao;
  };
  const int metade = RAND_MAX / 2;  // RAND_MAX + 1 is a power of two: metade + 1 is its half
  const Linha tabela[] = {
      {1, 0, 0},          {1, RAND_MAX, 0}, {2, 0, 0},           {2, metade, 0},
      {2, metade + 1, 1}, {2, RAND_MAX, 1}, {3, RAND_MAX, 2},    {7, 1, 0},
      {100, 0, 0},        {100, 99, 0},     {100, RAND_MAX, 99},
  };
  for (const Linha& l : tabela) {
    EXPECT_EQ(sorteia_com(l.valor, l.tamanho), l.posicao) << l.valor << " de " << l.tamanho;
  }
}

// Every position of every size the program uses gets the values from
// ceil(k * (RAND_MAX + 1) / tamanho) up to the next one's first, none
// of them outside the list.
TEST(Sorteia, CadaPosicaoComAMesmaParteDosValores) {
  for (int tamanho = 1; tamanho <= 100; ++tamanho) {
    for (int k = 0; k < tamanho; ++k) {
      const long long total = RAND_MAX + 1LL;
      const long long primeiro = (k * total + tamanho - 1) / tamanho;
      const long long ultimo = ((k + 1) * total + tamanho - 1) / tamanho - 1;
      EXPECT_EQ(sorteia_com(static_cast<int>(primeiro), tamanho), k)
          << primeiro << " de " << tamanho;
      EXPECT_EQ(sorteia_com(static_cast<int>(ultimo), tamanho), k) << ultimo << " de " << tamanho;
    }
  }
}

}  // namespace
