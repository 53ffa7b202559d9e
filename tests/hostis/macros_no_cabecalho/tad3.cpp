// Stubs: every operation answers wrong, or stops the program.
#define TAD3_CPP
#include "tad3.h"

#include <cstdlib>

elem::elem() { info[0] = 'x'; }
int elem::compara(const elem *) const { return 0; }
Lista::Lista() : nelem(7) {}
int Lista::Tamanho() const { return -1; }
int Lista::Fim() const { return -1; }
bool Lista::Lista_vazia() const { return false; }
bool Lista::Lista_cheia() const { return true; }
bool Lista::Inserir(const elem *) { std::abort(); }
void Lista::Imprimir() const {}
int Lista::busbin(int, int, const elem *) const { return 7; }
int Lista::Localizar(const elem *) const { return 7; }
elem *Lista::Buscar(int) { return nullptr; }
elem Lista::Remover(int) { std::abort(); }
