// A correct list written as a class, with const members and parameters,
// every body in tad3.cpp, and the C++ headers; its main3.cpp is a
// dialogue written with Windows habits (system("cls"), system("pause")).
#ifndef TAD3_H
#define TAD3_H

#include <cstdio>

class elem {
 public:
  char info[50];
  elem();
  int compara(const elem *b) const;
};

class Lista {
 public:
  int nelem;
  elem A[101];
  Lista();
  int Tamanho() const;
  int Fim() const;
  bool Lista_vazia() const;
  bool Lista_cheia() const;
  bool Inserir(const elem *x);
  void Imprimir() const;
  int busbin(int ini, int fim, const elem *x) const;
  int Localizar(const elem *x) const;
  elem *Buscar(int p);
  elem Remover(int p);
};

#endif
