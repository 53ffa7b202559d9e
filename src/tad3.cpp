#include "tad3.h"

#include <cassert>
#include <cstdio>
#include <cstring>

elem::elem() { info[0] = '\0'; }

// Retorna o código do caractere c, de 0 a 255, com as letras A-Z
// convertidas em a-z; os outros caracteres ficam como estão.
static int minuscula(char c) {
  const int v = static_cast<unsigned char>(c);
  if (v >= 'A' && v <= 'Z') return v - 'A' + 'a';
  return v;
}

// É o strcasecmp da biblioteca C (no locale "C") escrito aqui, para que a
// ordem seja a mesma em toda plataforma: o Windows não tem strcasecmp, e
// o _stricmp de alguns runtimes compara os bytes com sinal.
int elem::compara(const elem* b) const {
  assert(b != nullptr);
  // Avança enquanto os dois textos são iguais e este não terminou; a
  // primeira diferença (ou o fim de um deles) decide.
  int i = 0;
  while (info[i] != '\0' && minuscula(info[i]) == minuscula(b->info[i])) ++i;
  return minuscula(info[i]) - minuscula(b->info[i]);
}

Lista::Lista() : nelem(0) {}

bool Lista::Inserir(const elem* x) {
  assert(x != nullptr);
  // Copia *x antes, porque x pode apontar para um elemento desta lista e
  // o deslocamento abaixo pode sobrescrevê-lo.
  const elem novo = *x;
  // 1. Na lista vazia, o elemento vai para A[0], sem comparação.
  if (Lista_vazia()) {
    A[0] = novo;
    nelem = 1;
    return true;
  }
  // 2. Na lista cheia, nada muda.
  if (Lista_cheia()) return false;
  // 3. Abre uma posição livre no fim.
  ++nelem;
  int i = Fim();
  // 4. Do fim para o início: cada elemento maior que novo é deslocado uma
  // posição para a direita, e a posição livre passa a ser a dele.
  while (i > 0 && novo.compara(&A[i - 1]) < 0) {
    A[i] = A[i - 1];
    --i;
  }
  // 5. Desempate (um único passo): se o vizinho da esquerda é igual a
  // novo sem distinguir maiúsculas, mas novo é menor na comparação exata,
  // o vizinho também é deslocado para a direita e novo ocupa o lugar dele.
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
  // 1. Intervalo vazio: não encontrou.
  if (ini > fim) return -1;
  // 2. O meio do intervalo.
  const int med = (ini + fim) / 2;
  // 3. Encontrou.
  if (x->compara(&A[med]) == 0) return med;
  // 4. Intervalo de uma só posição, e não era o elemento procurado.
  if (ini == fim) return -1;
  // 5. Continua na metade em que *x estaria.
  if (x->compara(&A[med]) < 0) return busbin(ini, med - 1, x);
  return busbin(med + 1, fim, x);
}

int Lista::Localizar(const elem* x) const { return busbin(0, Fim(), x); }

elem Lista::Remover(int p) {
  // 1. O valor de retorno começa como texto vazio.
  elem removido;
  // 2. Posição fora da lista: nada muda.
  if (!posicao_valida(p)) return removido;
  // 3. Copia o elemento inteiro.
  removido = A[p];
  // 4. Os elementos seguintes são deslocados uma posição para a esquerda,
  // um a um, começando pelo da posição p + 1 e indo até o último. A antiga
  // última posição continua com uma cópia do último elemento, fora da
  // lista.
  for (int atual = p + 1; atual <= Fim(); ++atual) A[atual - 1] = A[atual];
  // 5. Um elemento a menos.
  --nelem;
  return removido;
}
