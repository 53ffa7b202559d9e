// As funções de main3.cpp que os testes chamam diretamente. Os testes não
// chamam a main: chamam testa_lista, passando um sorteio e uma pausa final
// deles, e apontam a entrada e a saída padrão para arquivos.
#ifndef TAD3_MAIN3_H
#define TAD3_MAIN3_H

// Lê um inteiro como scanf("%d", n) e retorna o mesmo que ele: 1 quando
// leu, 0 quando a entrada não começa por um número, EOF quando ela acaba
// antes. Um número que não cabe num int também dá 0, e n fica como estava.
int le_inteiro(int *n);

// Lê uma resposta: pula brancos e linhas vazias e lê a linha inteira,
// guardando em aux (10 posições) até 9 caracteres. Retorna o tamanho da
// resposta (10 quando passa de 9), ou -1 se a entrada acabar antes dela.
int le_resposta(char *aux);

// Sorteia uma posição de 0 a tamanho - 1 com rand().
int sorteia(int tamanho);

// O programa inteiro. sorteio(tamanho) dá cada posição sorteada, de 0 a
// tamanho - 1 (a main passa sorteia); pausa() espera uma tecla no fim.
// Retorna o status do programa: 0 quando ele chega ao fim, 1 quando
// termina antes.
int testa_lista(int (*sorteio)(int), void (*pausa)());

#endif  // TAD3_MAIN3_H
