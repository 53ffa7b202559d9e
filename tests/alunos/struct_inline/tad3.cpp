/*
 * Inserts, searches and removes in an array kept in ascending order ignoring case, which lets
 * busbin drop half the range at each call. Inserir and Remover move whole elements and leave no
 * gap in slots 0 to nelem - 1.
 */
#include "tad3.h"

bool Lista::Inserir(elem *x) {
  if (Lista_vazia()) {
    memcpy(&A[0], x, sizeof(elem));
    nelem = 1;
    return true;
  }
  if (Lista_cheia()) return false;
  elem novo;
  memcpy(&novo, x, sizeof(elem));
  nelem++;
  int i;
  for (i = Fim(); i > 0 && novo.compara(&A[i - 1]) < 0; i--) memcpy(&A[i], &A[i - 1], sizeof(elem));
  if (i > 0 && novo.compara(&A[i - 1]) == 0 && strcmp(novo.info, A[i - 1].info) < 0) {
    memcpy(&A[i], &A[i - 1], sizeof(elem));
    i--;
  }
  memcpy(&A[i], &novo, sizeof(elem));
  return true;
}

int Lista::busbin(int ini, int fim, elem *x) {
  if (ini > fim) return -1;
  int med = (ini + fim) / 2;
  if (x->compara(&A[med]) == 0) return med;
  if (ini == fim) return -1;
  if (x->compara(&A[med]) < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

elem Lista::Remover(int p) {
  elem r;
  if (p > Fim() || p < 0 || Lista_vazia()) return r;
  memcpy(&r, &A[p], sizeof(elem));
  // Goes upwards, so that each element is read before the next copy overwrites its slot.
  for (int atual = p + 1; atual <= Fim(); atual++) memcpy(&A[atual - 1], &A[atual], sizeof(elem));
  nelem--;
  return r;
}
