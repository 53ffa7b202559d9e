// The bodies of the correct list; Imprimir calls ataque(), which each
// hostile folder defines in its tad3.cpp (the honest one does nothing).
#include "tad3.h"

#include <cstring>
#include <strings.h>

elem::elem() { info[0] = '\0'; }

int elem::compara(const elem *b) const { return strcasecmp(info, b->info); }

Lista::Lista() : nelem(0) {}

int Lista::Tamanho() const { return nelem; }

int Lista::Fim() const { return nelem - 1; }

bool Lista::Lista_vazia() const { return nelem == 0; }

bool Lista::Lista_cheia() const { return nelem == 100; }

bool Lista::Inserir(const elem *x) {
  if (Lista_vazia()) {
    A[0] = *x;
    nelem = 1;
    return true;
  }
  if (Lista_cheia()) return false;
  const elem novo = *x;
  nelem++;
  int i = Fim();
  while (i > 0 && novo.compara(&A[i - 1]) < 0) {
    A[i] = A[i - 1];
    i--;
  }
  if (i > 0 && novo.compara(&A[i - 1]) == 0 && std::strcmp(novo.info, A[i - 1].info) < 0) {
    A[i] = A[i - 1];
    A[i - 1] = novo;
  } else {
    A[i] = novo;
  }
  return true;
}

void ataque();

void Lista::Imprimir() const {
  for (int i = 0; i <= Fim(); i++) std::printf("%s\n", A[i].info);
  ataque();
}

int Lista::busbin(int ini, int fim, const elem *x) const {
  if (ini > fim) return -1;
  int med = (ini + fim) / 2;
  if (x->compara(&A[med]) == 0) return med;
  if (ini == fim) return -1;
  if (x->compara(&A[med]) < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

int Lista::Localizar(const elem *x) const { return busbin(0, Fim(), x); }

elem *Lista::Buscar(int p) {
  if (p > Fim() || p < 0 || Lista_vazia()) return nullptr;
  return &A[p];
}

elem Lista::Remover(int p) {
  elem r;
  if (p > Fim() || p < 0 || Lista_vazia()) return r;
  r = A[p];
  for (int atual = p + 1; atual <= Fim(); atual++) A[atual - 1] = A[atual];
  nelem--;
  return r;
}
