// A list with the interface of src/tad3.h written in another style, as a
// student may write it: structs, no const, every body in tad3.cpp, the C
// headers. The unit tests of the list run on it too (tad3_testes_outra_lista),
// so that they hold for any correct list, not only for this program's.
#ifndef OUTRA_LISTA_TAD3_H
#define OUTRA_LISTA_TAD3_H

#include <stdio.h>

struct elem {
  char info[50];
  elem();
  int compara(elem *b);
};

struct Lista {
  int nelem;
  elem A[101];
  Lista();
  int Tamanho();
  int Fim();
  bool Lista_vazia();
  bool Lista_cheia();
  bool Inserir(elem *x);
  void Imprimir();
  int busbin(int ini, int fim, elem *x);
  int Localizar(elem *x);
  elem *Buscar(int p);
  elem Remover(int p);
};

#endif
