// A correct list as a student may write it without an include guard:
// structs, a comparison written out by hand, no const. Included once per
// translation unit, it compiles; the checker includes it once.
#include <stdio.h>
#include <string.h>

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
