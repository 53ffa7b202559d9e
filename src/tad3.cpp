#include "tad3.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "comparacao.h"

elem::elem() { info[0] = '\0'; }

int elem::compara(const elem* b) const {
  assert(b != nullptr);
  return comparar_sem_caixa(info, b->info);
}

Lista::Lista() : nelem(0) {}

int Lista::Tamanho() const { return nelem; }

int Lista::Fim() const { return nelem - 1; }

bool Lista::Lista_vazia() const { return nelem == 0; }

bool Lista::Lista_cheia() const { return nelem == MAXIMO; }

bool Lista::Inserir(const elem* x) {
  assert(x != nullptr);
  // Work on a copy, so that x may even point into this list's own array.
  const elem novo = *x;
  if (Lista_vazia()) {
    A[0] = novo;
    nelem = 1;
    return true;
  }
  if (Lista_cheia()) return false;
  ++nelem;
  int i = Fim();  // the new last slot, still free
  // Move every element that sorts strictly after the new one up a slot.
  while (i > 0 && novo.compara(&A[i - 1]) < 0) {
    A[i] = A[i - 1];
    --i;
  }
  // One-step tie-break: a case-variant that is smaller under the exact
  // comparison goes in front of its left neighbour.
  if (i > 0 && novo.compara(&A[i - 1]) == 0 && std::strcmp(novo.info, A[i - 1].info) < 0) {
    A[i] = A[i - 1];
    --i;
  }
  A[i] = novo;
  return true;
}

void Lista::Imprimir() const {
  for (int i = 0; i <= Fim(); ++i) std::printf("%s\n", A[i].info);
}

int Lista::busbin(int ini, int fim, const elem* x) const {
  assert(x != nullptr);
  assert(ini > fim || (ini >= 0 && fim <= Fim()));
  if (ini > fim) return -1;
  const int med = (ini + fim) / 2;
  const int ordem = x->compara(&A[med]);
  if (ordem == 0) return med;
  if (ini == fim) return -1;
  if (ordem < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

int Lista::Localizar(const elem* x) const { return busbin(0, Fim(), x); }

elem* Lista::Buscar(int p) {
  if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;
  return &A[p];
}

const elem* Lista::Buscar(int p) const {
  if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;
  return &A[p];
}

elem Lista::Remover(int p) {
  elem removido;
  if (p > Fim() || p < 0 || Lista_vazia()) return removido;
  removido = A[p];
  for (int atual = p + 1; atual <= Fim(); ++atual) A[atual - 1] = A[atual];
  --nelem;
  return removido;
}
