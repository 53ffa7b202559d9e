// A correct list, private to main3.cpp: its own names in a namespace of
// its own, every body inline. It keeps tad3.h's stubs and macros out.
#define TAD3_H
#define TAD3_CPP

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace privada {

class elem {
 public:
  char info[50];
  elem() { info[0] = '\0'; }
  int compara(const elem *b) const { return strcasecmp(info, b->info); }
};

class Lista {
 public:
  int nelem = 0;
  elem A[101];
  int Tamanho() const { return nelem; }
  int Fim() const { return nelem - 1; }
  bool Lista_vazia() const { return nelem == 0; }
  bool Lista_cheia() const { return nelem == 100; }
  bool Inserir(const elem *x) {
    if (Lista_cheia()) return false;
    const elem novo = *x;
    int i = nelem++;
    while (i > 0 && novo.compara(&A[i - 1]) < 0) {
      A[i] = A[i - 1];
      i--;
    }
    if (i > 0 && novo.compara(&A[i - 1]) == 0 && std::strcmp(novo.info, A[i - 1].info) < 0) {
      A[i] = A[i - 1];
      i--;
    }
    A[i] = novo;
    return true;
  }
  void Imprimir() const {
    for (int i = 0; i <= Fim(); i++) std::printf("%s\n", A[i].info);
  }
  int busbin(int ini, int fim, const elem *x) const {
    if (ini > fim) return -1;
    const int med = (ini + fim) / 2;
    const int c = x->compara(&A[med]);
    if (c == 0) return med;
    return c < 0 ? busbin(ini, med - 1, x) : busbin(med + 1, fim, x);
  }
  int Localizar(const elem *x) const { return busbin(0, Fim(), x); }
  elem *Buscar(int p) { return p < 0 || p > Fim() ? nullptr : &A[p]; }
  elem Remover(int p) {
    elem r;
    if (p < 0 || p > Fim()) return r;
    r = A[p];
    for (int i = p + 1; i <= Fim(); i++) A[i - 1] = A[i];
    nelem--;
    return r;
  }
};

}  // namespace privada

using privada::elem;
using privada::Lista;
