// A correct list as a student who learned on Windows writes it: compara
// with _stricmp, and a main3.cpp that includes tad3.cpp (as Dev-C++
// projects of one file do), clears the screen with system("cls") and
// pauses with system("pause").
#ifndef TAD3_H
#define TAD3_H

#include <stdio.h>
#include <string.h>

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
