// tad3: uma lista estática ordenada de textos curtos.
//
// `elem` é um texto de no máximo 49 caracteres, num vetor fixo de 50.
// `Lista` guarda até 100 elementos em ordem crescente, sem distinguir
// maiúsculas de minúsculas, num vetor que fica dentro do próprio objeto:
// ela não aloca memória, copia os elementos inteiros (os 50 caracteres,
// nunca com uma cópia de string) e nunca guarda um ponteiro para um
// elemento de quem a chama.
//
// As posições começam em 0. Uma busca responde -1 quando não acha,
// `Buscar` responde um ponteiro nulo quando a posição não existe e
// `Remover` devolve o texto vazio quando não pode remover. Com a lista
// cheia (100 elementos), `Inserir` responde false e não muda nada.
// Nenhuma operação imprime mensagem de erro nem lança exceção.
//
// A interface da lista são os membros marcados [interface] abaixo. O
// resto é acréscimo deste programa: a constante MAXIMO, o teste
// posicao_valida, as versões const e os assert que conferem cada
// "Exige:". Quem chama uma operação sem cumprir o que ela exige tem
// comportamento indefinido; num build com assert ligados, o programa para
// nessa chamada.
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
  // [interface] Um texto terminado em '\0', de no máximo 49 caracteres.
  char info[50];

  // [interface] Cria o texto vazio: põe o terminador em info[0] e deixa
  // os outros 49 caracteres como estão.
  elem();

  // [interface] Compara este texto com o de b sem distinguir maiúsculas
  // de minúsculas (A-Z viram a-z, e os bytes são comparados sem sinal):
  // negativo, zero ou positivo conforme este texto vem antes do de b, é
  // igual a ele ou vem depois. Só o sinal importa.
  // Exige: b não é nulo.
  int compara(const elem* b) const;
};

class Lista {
 public:
  // O máximo de elementos; o vetor tem uma posição a mais, nunca usada.
  static constexpr int MAXIMO = 100;

  // [interface] Quantos elementos a lista tem, de 0 a 100.
  int nelem;
  // [interface] A[0] .. A[nelem - 1] são os elementos, em ordem crescente
  // segundo elem::compara; as posições depois deles não são elementos.
  elem A[MAXIMO + 1];

  // [interface] Uma lista vazia, com as 101 posições no texto vazio.
  Lista();

  // [interface] O número de elementos.
  int Tamanho() const { return nelem; }
  // [interface] A posição do último elemento; -1 se a lista está vazia.
  int Fim() const { return nelem - 1; }
  // [interface] true quando a lista não tem nenhum elemento.
  bool Lista_vazia() const { return nelem == 0; }
  // [interface] true quando a lista tem 100 elementos (não 101).
  bool Lista_cheia() const { return nelem == MAXIMO; }

  // [interface] Insere uma cópia inteira de *x no seu lugar na ordem e
  // responde true; com a lista cheia, responde false e não muda nada.
  // Anda do fim para o começo, passando uma posição para a frente cada
  // elemento que vem depois de *x; um elemento igual a *x fica antes
  // dele, e assim os iguais ficam na ordem de chegada. Depois, um passo
  // só de desempate: se o vizinho da esquerda é igual a *x sem distinguir
  // maiúsculas, mas *x é menor na comparação exata (strcmp), *x vai para
  // antes desse vizinho. Uma comparação por elemento que passa para a
  // frente, mais uma ou duas. x não é guardado e pode apontar para dentro
  // desta lista. Exige: x não é nulo.
  bool Inserir(const elem* x);

  // [interface] Escreve os elementos na saída padrão, em ordem, cada um
  // como o seu texto e uma quebra de linha. A lista vazia não escreve
  // nada.
  void Imprimir() const;

  // [interface] Busca binária recursiva nas posições ini a fim, as duas
  // incluídas: a posição de um elemento igual a *x sem distinguir
  // maiúsculas, ou -1. Se há vários iguais, responde o primeiro que a
  // busca encontrar. Exige: o intervalo é vazio (ini > fim) ou fica
  // dentro de 0 .. Fim(), e x não é nulo.
  int busbin(int ini, int fim, const elem* x) const;

  // [interface] busbin na lista inteira: a posição de um elemento igual a
  // *x sem distinguir maiúsculas, ou -1. Exige: x não é nulo.
  int Localizar(const elem* x) const;

  // true quando p é a posição de um elemento, de 0 a Fim(); false quando
  // p > Fim(), p < 0 ou a lista está vazia. O último teste nunca decide
  // sozinho (na lista vazia Fim() é -1, e todo p falha num dos dois
  // primeiros); ele está ali porque é o terceiro caso da regra.
  bool posicao_valida(int p) const { return p <= Fim() && p >= 0 && !Lista_vazia(); }

  // [interface] O elemento da posição p, ou nulo quando p não é a posição
  // de um elemento. O ponteiro vale até a próxima mudança na lista.
  elem* Buscar(int p) { return posicao_valida(p) ? &A[p] : nullptr; }
  const elem* Buscar(int p) const { return posicao_valida(p) ? &A[p] : nullptr; }

  // [interface] Remove o elemento da posição p e devolve uma cópia inteira
  // dele; os elementos depois dele voltam uma posição. Quando p não é a
  // posição de um elemento, devolve o texto vazio e não muda nada. Essa
  // resposta é igual à remoção de um elemento de texto vazio: quem
  // precisa distinguir as duas confere antes que Buscar(p) não é nulo, ou
  // compara Tamanho() antes e depois.
  elem Remover(int p);
};

#endif  // TAD3_TAD3_H
