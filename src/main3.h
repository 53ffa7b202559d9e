// Programa principal do tad3. Ele pergunta quantas frases a lista deve
// ter (n) e enche uma lista ordenada com frases geradas a partir de
// "Teste de TADs", mostrando depois de cada inserção em que posição essa
// frase está. Depois tenta adivinhar essa posição por sorteio: cada frase
// sorteada que não é "Teste de TADs" é removida, até o programa acertar.
// No fim, faz a pausa final.
//
// Tudo de que o programa precisa (entrada, saída, sorteio de posições,
// pausa final) é passado como parâmetro, num Ambiente: assim ele roda
// igual no terminal e nos testes. Ele faz flush da saída antes de esperar
// o usuário, quando a entrada acaba e depois da última linha (o buffer
// também se esvazia sozinho quando enche), e termina imediatamente quando
// a entrada acaba ou a saída falha.
#ifndef TAD3_MAIN3_H
#define TAD3_MAIN3_H

#include <functional>

#include "entrada.h"
#include "saida.h"
#include "sorteio.h"

// Como uma execução terminou.
enum class Desfecho {
  completo,           // a execução inteira, com a pausa final
  contagem_nula,      // n <= 0
  contagem_invalida,  // n não numérico, ou grande demais para int
  insercao_recusada,  // a lista recusou uma inserção
  fim_da_entrada,     // a entrada acabou antes do fim da execução
  falha_na_saida,     // não foi possível escrever a saída
};

// Retorna o código de saída de uma execução que terminou assim: 0 quando
// completa, 1 nos outros casos.
int status_de_saida(Desfecho desfecho);

// A pausa final (espera uma tecla), chamada depois que a mensagem dela
// foi escrita e enviada. Ela mesma não escreve nada.
using EsperaFinal = std::function<void()>;

// O que o processo dá ao programa.
struct Ambiente {
  Entrada& in;         // as respostas do usuário
  Saida& out;          // tudo o que o programa escreve
  Sorteio sorteio;     // sorteio(tamanho): uma posição de 0 a tamanho - 1
  EsperaFinal espera;  // a pausa final
};

// Executa o programa inteiro uma vez e retorna como ele terminou.
// Pré-condição: toda posição retornada por amb.sorteio fica dentro da
// lista, de 0 a tamanho - 1.
Desfecho executar(Ambiente& amb);

#endif  // TAD3_MAIN3_H
