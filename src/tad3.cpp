#include "tad3.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "comparacao.h"

elem::elem() { info[0] = '\0'; }

int elem::compara(const elem* b) const {
  assert(b != nullptr);
  return comparar_sem_caixa(info, b->info);
}

Lista::Lista() : nelem(0) {}

// Insertion moves elements in one block with memmove: each is copied
// whole, all 50 characters, as an assignment would copy it.
static_assert(std::is_trivially_copyable_v<elem>, "elements are plain bytes");

bool Lista::Inserir(const elem* x) {
  assert(x != nullptr);
  if (Lista_cheia()) return false;
  // Work on a copy, so that x may even point into this list's own array.
  const elem novo = *x;
  int i = lugar(&novo);
  // One-step tie-break: a case-variant that is smaller under the exact
  // comparison goes in front of its left neighbour.
  if (i > 0 && novo.compara(&A[i - 1]) == 0 && std::strcmp(novo.info, A[i - 1].info) < 0) --i;
  // The elements from i on move up a slot, all in one block.
  std::memmove(&A[i + 1], &A[i], static_cast<std::size_t>(nelem - i) * sizeof(elem));
  A[i] = novo;
  ++nelem;
  return true;
}

void Lista::Imprimir() const {
  for (int i = 0; i <= Fim(); ++i) std::printf("%s\n", A[i].info);
}

int Lista::busbin(int ini, int fim, const elem* x) const {
  assert(x != nullptr);
  assert(ini > fim || (posicao_valida(ini) && posicao_valida(fim)));
  if (ini > fim) return -1;
  const int med = (ini + fim) / 2;
  const int ordem = x->compara(&A[med]);
  if (ordem == 0) return med;
  if (ini == fim) return -1;
  if (ordem < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

// Where a walk from the end, moving each element that sorts after *x,
// would stop. Throughout, the elements from fim on are known to sort after
// *x, and those before ini not to.
int Lista::lugar(const elem* x) const {
  assert(x != nullptr);
  int ini = 0;
  int fim = nelem;
  while (ini < fim) {
    const int med = ini + (fim - ini) / 2;
    if (x->compara(&A[med]) < 0) {
      fim = med;
    } else {
      ini = med + 1;
    }
  }
  return ini;
}

int Lista::Localizar(const elem* x) const { return busbin(0, Fim(), x); }

elem Lista::Remover(int p) {
  elem removido;
  if (!posicao_valida(p)) return removido;
  removido = A[p];
  // The elements behind p move down a slot, front to back; the old last
  // slot keeps a stale copy, outside the list. (A block move measured no
  // faster here.)
  for (int atual = p + 1; atual <= Fim(); ++atual) A[atual - 1] = A[atual];
  --nelem;
  return removido;
}
