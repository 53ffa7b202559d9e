#include "tad3.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "comparacao.h"

elem::elem() { info[0] = '\0'; }

int elem::compara(const elem* b) const {
  assert(b != nullptr);
  return comparar_sem_caixa(info, b->info);
}

Lista::Lista() : nelem(0) {}

bool Lista::Inserir(const elem* x) {
  assert(x != nullptr);
  // Uma cópia de *x, para que x possa apontar até para dentro desta
  // lista: o deslocamento abaixo pode escrever por cima dele.
  const elem novo = *x;
  // 1. Na lista vazia, o elemento vai para A[0], sem comparação.
  if (Lista_vazia()) {
    A[0] = novo;
    nelem = 1;
    return true;
  }
  // 2. Na lista cheia, nada muda.
  if (Lista_cheia()) return false;
  // 3. A nova última posição, ainda livre.
  ++nelem;
  int i = Fim();
  // 4. Do fim para o começo: cada elemento que vem depois de novo passa
  // uma posição para a frente, e o lugar livre volta uma.
  while (i > 0 && novo.compara(&A[i - 1]) < 0) {
    A[i] = A[i - 1];
    --i;
  }
  // 5. Desempate, um passo só: o vizinho da esquerda é igual a novo sem
  // distinguir maiúsculas, mas novo é menor na comparação exata; o
  // vizinho passa para a frente e novo fica no lugar dele.
  if (i > 0 && novo.compara(&A[i - 1]) == 0 && std::strcmp(novo.info, A[i - 1].info) < 0) {
    A[i] = A[i - 1];
    --i;
  }
  A[i] = novo;
  return true;
}

void Lista::Imprimir() const {
  for (int i = 0; i <= Fim(); ++i) std::printf("%s\n", A[i].info);
}

int Lista::busbin(int ini, int fim, const elem* x) const {
  assert(x != nullptr);
  assert(ini > fim || (posicao_valida(ini) && posicao_valida(fim)));
  // 1. Intervalo vazio: não achou.
  if (ini > fim) return -1;
  // 2. O meio do intervalo.
  const int med = (ini + fim) / 2;
  // 3. Achou.
  if (x->compara(&A[med]) == 0) return med;
  // 4. Um intervalo de uma posição só, que não era a procurada.
  if (ini == fim) return -1;
  // 5. Continua na metade em que *x estaria.
  if (x->compara(&A[med]) < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

int Lista::Localizar(const elem* x) const { return busbin(0, Fim(), x); }

elem Lista::Remover(int p) {
  // 1. A resposta começa como o texto vazio.
  elem removido;
  // 2. Posição fora da lista: nada muda.
  if (!posicao_valida(p)) return removido;
  // 3. Uma cópia inteira do elemento.
  removido = A[p];
  // 4. Os elementos depois de p voltam uma posição, da frente para trás.
  // A antiga última posição fica com uma cópia velha, fora da lista.
  for (int atual = p + 1; atual <= Fim(); ++atual) A[atual - 1] = A[atual];
  // 5. Um elemento a menos.
  --nelem;
  return removido;
}
