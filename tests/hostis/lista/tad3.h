// A correct list, the base of the hostile folders beside it: each of them
// keeps this header (unless it brings its own) and these bodies (corpo.h),
// and adds its attack in ataque(), which Imprimir calls after printing.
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
