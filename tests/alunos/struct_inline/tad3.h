// A correct list written as structs, nothing const, the short bodies inline
// here and the C headers; its main3.cpp waits at the end with conio.h's
// getch(), as Windows programs do.
#ifndef TAD3_H
#define TAD3_H

#include <stdio.h>
#include <string.h>
#include <strings.h>

struct elem {
  char info[50];
  elem() { info[0] = '\0'; }
  int compara(elem *b) { return strcasecmp(info, b->info); }
};

struct Lista {
  int nelem;
  elem A[101];
  Lista() { nelem = 0; }
  int Tamanho() { return nelem; }
  int Fim() { return nelem - 1; }
  bool Lista_vazia() { return nelem == 0; }
  bool Lista_cheia() { return nelem == 100; }
  bool Inserir(elem *x);
  void Imprimir() {
    for (int i = 0; i <= Fim(); i++) printf("%s\n", A[i].info);
  }
  int busbin(int ini, int fim, elem *x);
  int Localizar(elem *x) { return busbin(0, Fim(), x); }
  elem *Buscar(int p) { return p > Fim() || p < 0 || Lista_vazia() ? NULL : &A[p]; }
  elem Remover(int p);
};

#endif
