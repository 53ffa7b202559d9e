// The plainest list, one step at a time:
// Inserir shifts, then stores *x (it keeps no copy of its own, so an x that
// is a slot past the end is overwritten by the shift, which no caller
// does); compara is strcasecmp; Imprimir reads Fim() on every turn.
#ifndef TAD3_H
#define TAD3_H

#include <stdio.h>
#include <string.h>
#include <strings.h>

class elem {
 public:
  char info[50];
  elem();
  int compara(elem *b);
};

class Lista {
 public:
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
