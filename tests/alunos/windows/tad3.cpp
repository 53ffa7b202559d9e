/*
 * Keeps up to 100 texts sorted ignoring case. Inserir and Remover shift elements so that slots 0
 * to nelem - 1 stay filled and in order, which busbin relies on when Localizar starts it over the
 * whole list.
 */
#include "tad3.h"

elem::elem() { info[0] = '\0'; }

int elem::compara(elem *b) { return _stricmp(info, b->info); }

Lista::Lista() { nelem = 0; }

int Lista::Tamanho() { return nelem; }

int Lista::Fim() { return nelem - 1; }

bool Lista::Lista_vazia() { return nelem == 0; }

bool Lista::Lista_cheia() { return nelem == 100; }

bool Lista::Inserir(elem *x) {
  if (Lista_vazia()) {
    A[0] = *x;
    nelem = 1;
    return true;
  }
  if (Lista_cheia()) return false;
  elem novo = *x;
  // From here x names the copy: the caller's element may lie in A, where the shift could overwrite
  // it.
  x = &novo;
  nelem++;
  int i = Fim();
  while (i > 0 && x->compara(&A[i - 1]) < 0) {
    A[i] = A[i - 1];
    i--;
  }
  // With "teste" held, inserting "Teste" gives compara 0 and a negative strcmp, so "teste" moves
  // up and "Teste" takes its slot.
  if (i > 0 && x->compara(&A[i - 1]) == 0 && strcmp(x->info, A[i - 1].info) < 0) {
    A[i] = A[i - 1];
    A[i - 1] = *x;
  } else {
    A[i] = *x;
  }
  return true;
}

void Lista::Imprimir() {
  for (int i = 0; i <= Fim(); i++) printf("%s\n", A[i].info);
}

int Lista::busbin(int ini, int fim, elem *x) {
  if (ini > fim) return -1;
  int med = (ini + fim) / 2;
  if (x->compara(&A[med]) == 0) return med;
  if (ini == fim) return -1;
  if (x->compara(&A[med]) < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

// On an empty list Fim() is -1, and busbin(0, -1) answers -1 at once.
int Lista::Localizar(elem *x) { return busbin(0, Fim(), x); }

elem *Lista::Buscar(int p) {
  if (p > Fim()) return NULL;
  if (p < 0) return NULL;
  if (Lista_vazia()) return NULL;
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
