// tad3: uma lista estática (sequencial) ordenada de strings curtas.
//
// `elem` é uma string de no máximo 49 caracteres, num vetor fixo de 50.
// `Lista` guarda até 100 elementos em ordem crescente, sem distinguir
// maiúsculas de minúsculas, num vetor que fica dentro do próprio objeto:
// ela não aloca memória, copia os elementos inteiros (os 50 caracteres,
// por atribuição, não com strcpy) e nunca guarda ponteiros para os
// elementos recebidos.
//
// As posições começam em 0. Uma busca retorna -1 quando não encontra,
// `Buscar` retorna um ponteiro nulo quando a posição não existe e
// `Remover` retorna o texto vazio quando não pode remover. Com a lista
// cheia (100 elementos), `Inserir` retorna false e não altera nada.
// Nenhuma operação imprime mensagem de erro nem lança exceção.
//
// A interface da lista é formada pelos membros marcados [interface]
// abaixo. O resto foi acrescentado neste programa: a constante MAXIMO, o
// teste posicao_valida, as versões const e os asserts que verificam cada
// pré-condição. Chamar uma operação sem respeitar a pré-condição tem
// comportamento indefinido; compilado com os asserts ativos (sem NDEBUG),
// o programa aborta nessa chamada.
//
//   Lista lista;
//   elem e;
//   std::snprintf(e.info, sizeof e.info, "%s", "Teste de TADs");
//   lista.Inserir(&e);            // true: a lista agora tem um elemento
//   int p = lista.Localizar(&e);  // 0
#ifndef TAD3_TAD3_H
#define TAD3_TAD3_H

class elem {
 public:
  // [interface] Uma string terminada em '\0', de no máximo 49 caracteres.
  char info[50];

  // [interface] Construtor: cria o texto vazio. Põe o terminador em
  // info[0] e deixa os outros 49 caracteres como estão.
  elem();

  // [interface] Compara este texto com o de b sem distinguir maiúsculas
  // de minúsculas (A-Z viram a-z, e os bytes são comparados sem sinal).
  // Retorna negativo, zero ou positivo conforme este texto venha antes do
  // de b, seja igual ou venha depois. Só o sinal importa.
  // Pré-condição: b não é nulo.
  int compara(const elem* b) const;
};

class Lista {
 public:
  // O máximo de elementos; o vetor tem uma posição a mais, nunca usada.
  static constexpr int MAXIMO = 100;

  // [interface] Quantos elementos a lista tem, de 0 a 100.
  int nelem;
  // [interface] A[0] .. A[nelem - 1] são os elementos, em ordem crescente
  // segundo elem::compara; as posições seguintes não fazem parte da lista.
  elem A[MAXIMO + 1];

  // [interface] Construtor: cria a lista vazia, com texto vazio nas 101
  // posições.
  Lista();

  // [interface] Retorna o número de elementos.
  int Tamanho() const { return nelem; }
  // [interface] Retorna a posição do último elemento; -1 se a lista está
  // vazia.
  int Fim() const { return nelem - 1; }
  // [interface] Retorna true quando a lista não tem nenhum elemento.
  bool Lista_vazia() const { return nelem == 0; }
  // [interface] Retorna true quando a lista tem 100 elementos (não 101).
  bool Lista_cheia() const { return nelem == MAXIMO; }

  // [interface] Insere uma cópia de *x na posição correta e retorna true;
  // com a lista cheia, retorna false e não altera nada. Percorre do fim
  // para o início, deslocando uma posição para a direita cada elemento
  // maior que *x; um elemento igual a *x fica antes dele, e assim os
  // iguais ficam na ordem de inserção. Depois, um único passo de
  // desempate: se o vizinho da esquerda é igual a *x sem distinguir
  // maiúsculas, mas *x é menor na comparação exata (strcmp), esse vizinho
  // também é deslocado para a direita e *x ocupa o lugar dele.
  // Custo: uma comparação por elemento deslocado, mais uma ou duas.
  // A lista não guarda o ponteiro x, que pode até apontar para um
  // elemento dela mesma.
  // Pré-condição: x não é nulo.
  bool Inserir(const elem* x);

  // [interface] Escreve os elementos na saída padrão, em ordem, um por
  // linha. A lista vazia não escreve nada.
  void Imprimir() const;

  // [interface] Busca binária recursiva nas posições de ini a fim,
  // inclusive. Retorna a posição de um elemento igual a *x sem distinguir
  // maiúsculas, ou -1. Se houver vários iguais, retorna o primeiro que a
  // busca encontrar.
  // Pré-condição: o intervalo é vazio (ini > fim) ou fica dentro de
  // 0 .. Fim(), e x não é nulo.
  int busbin(int ini, int fim, const elem* x) const;

  // [interface] busbin na lista inteira: retorna a posição de um elemento
  // igual a *x sem distinguir maiúsculas, ou -1.
  // Pré-condição: x não é nulo.
  int Localizar(const elem* x) const;

  // Retorna true quando p é a posição de um elemento, de 0 a Fim(); false
  // quando p > Fim(), p < 0 ou a lista está vazia. O teste Lista_vazia()
  // é redundante (na lista vazia Fim() é -1, e todo p falha num dos dois
  // primeiros), mas faz parte da regra.
  bool posicao_valida(int p) const { return p <= Fim() && p >= 0 && !Lista_vazia(); }

  // [interface] Retorna o elemento da posição p, ou nulo quando p não é a
  // posição de um elemento. O ponteiro só é válido até a próxima
  // alteração da lista.
  elem* Buscar(int p) { return posicao_valida(p) ? &A[p] : nullptr; }
  const elem* Buscar(int p) const { return posicao_valida(p) ? &A[p] : nullptr; }

  // [interface] Remove o elemento da posição p e retorna uma cópia dele;
  // os seguintes são deslocados uma posição para a esquerda. Quando p não
  // é a posição de um elemento, retorna o texto vazio e não altera nada.
  // Esse retorno é igual ao da remoção de um elemento vazio: para
  // distinguir, verifique antes se Buscar(p) != nullptr, ou compare
  // Tamanho() antes e depois.
  elem Remover(int p);
};

#endif  // TAD3_TAD3_H
