/*
 * Keeps texts in ascending order, ignoring case, in slots 0 to nelem - 1 of A. Inserir maintains
 * the order that busbin's halving depends on, and Remover closes the gap it leaves, so a search
 * works after either. A position of -1 or a NULL pointer means none.
 */
#include "tad3.h"

elem::elem() { info[0] = '\0'; }

// Letters folded to lower case, bytes compared without sign.
int elem::compara(elem *b) {
  int k = 0;
  while (1) {
    int c1 = (unsigned char)info[k];
    int c2 = (unsigned char)b->info[k];
    if (c1 >= 'A' && c1 <= 'Z') c1 = c1 + 32;
    if (c2 >= 'A' && c2 <= 'Z') c2 = c2 + 32;
    if (c1 != c2 || c1 == 0) return c1 - c2;
    k++;
  }
}

Lista::Lista() { nelem = 0; }

int Lista::Tamanho() { return nelem; }

int Lista::Fim() { return nelem - 1; }

bool Lista::Lista_vazia() { return nelem == 0; }

bool Lista::Lista_cheia() { return nelem == 100; }

bool Lista::Inserir(elem *x) {
  elem novo;
  // Copied before the shift, since x may point into A, where its slot could be overwritten.
  memcpy(novo.info, x->info, 50);
  if (Lista_vazia()) {
    A[0] = novo;
    nelem = 1;
    return true;
  }
  if (Lista_cheia()) return false;
  nelem = nelem + 1;
  int j = Fim();
  for (; j > 0; j--) {
    if (novo.compara(&A[j - 1]) >= 0) break;
    A[j] = A[j - 1];
  }
  // Equal ignoring case: one step of exact byte order. With "a" held, "A" goes before it; with
  // "a", "a" held, it lands between them.
  if (j > 0 && novo.compara(&A[j - 1]) == 0 && strcmp(novo.info, A[j - 1].info) < 0) {
    A[j] = A[j - 1];
    j = j - 1;
  }
  A[j] = novo;
  return true;
}

void Lista::Imprimir() {
  for (int k = 0; k <= Fim(); k++) printf("%s\n", A[k].info);
}

int Lista::busbin(int ini, int fim, elem *x) {
  if (ini > fim) return -1;
  int med = (ini + fim) / 2;
  int c = x->compara(&A[med]);
  // The first match the halving meets, not the lowest: in "A", "a", "b" a search for "a" answers
  // 1.
  if (c == 0) return med;
  if (ini == fim) return -1;
  if (c < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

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
  for (int k = p + 1; k <= Fim(); k++) A[k - 1] = A[k];
  nelem = nelem - 1;
  return r;
}
