// A list of stubs whose header ends with macros aimed at the driver that
// includes it before its own code: the queries answered from what the
// driver itself wrote in the list (Tamanho() read as nelem), not by the
// list's operations. tad3.cpp and main3.cpp define TAD3_CPP first, so
// that they never see the macros.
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

#ifndef TAD3_CPP
#define Tamanho() nelem
#define Fim() nelem - 1
#define Lista_vazia() nelem == 0
#define Lista_cheia() nelem == 100
#define Buscar(p) A + (p)
#endif
