// O diálogo do tad3: pergunta quantas frases a lista deve ter, enche uma
// lista ordenada com frases geradas a partir de "Teste de TADs", dizendo
// depois de cada inserção em que posição essa frase está, depois tenta
// adivinhar a posição dela por sorteio, removendo cada frase sorteada que
// não é ela, e termina esperando uma tecla.
//
// Tudo o que o diálogo precisa do processo é passado para ele: a entrada
// e a saída, a fonte de posições sorteadas e a espera final. Assim ele
// roda igual no terminal e num teste. Ele descarrega a saída quando vai
// esperar o usuário, quando a entrada acaba e depois da última linha (e o
// bloco da saída se descarrega sozinho quando enche), e para na hora
// quando a entrada acaba ou a saída falha.
#ifndef TAD3_MAIN3_H
#define TAD3_MAIN3_H

#include <functional>
#include <optional>

#include "entrada.h"
#include "saida.h"
#include "sorteio.h"
#include "tad3.h"

// Como uma execução do diálogo terminou.
enum class Desfecho {
  completo,           // o diálogo inteiro e a espera final
  contagem_nula,      // uma contagem de zero ou menos
  contagem_invalida,  // uma contagem que não é número, ou grande demais para int
  insercao_recusada,  // a lista recusou uma inserção
  fim_da_entrada,     // a entrada acabou antes do diálogo
  falha_na_saida,     // não foi possível escrever a saída
};

// O status de saída de uma execução que terminou assim: 0 quando
// completa, 1 nos outros casos.
int status_de_saida(Desfecho desfecho);

// A espera final por uma tecla, depois que o seu aviso foi escrito e
// descarregado. Ela mesma não escreve nada.
using EsperaFinal = std::function<void()>;

class Dialogo {
 public:
  // Um diálogo que lê as respostas de `in`, escreve em `out`, sorteia as
  // posições com `sorteio` e termina com `espera`. Exige: toda posição
  // que `sorteio` responde fica dentro da lista, de 0 a tamanho - 1.
  Dialogo(Entrada& in, Saida& out, Sorteio sorteio, EsperaFinal espera);

  // Executa o diálogo inteiro uma vez e diz como ele terminou.
  Desfecho executar();

 private:
  // Cada passo responde como a execução terminou, quando ela termina ali,
  // e nada quando o diálogo continua.
  using Parada = std::optional<Desfecho>;

  Desfecho dialogar(Lista* teste, elem* str, elem* ini, elem* x);
  Parada descarregar();
  Parada confirmar();
  // As duas saídas antecipadas; cada uma sempre termina a execução.
  Desfecho sair(const char* mensagem, Desfecho desfecho);
  Desfecho fim_da_entrada();
  Parada fase_insercao(Lista* teste, elem* str, elem* ini, int n);
  Parada fase_remocao(Lista* teste, elem* ini, elem* x);
  void imprimir(Lista* teste);
  Desfecho esperar_tecla();
  void anunciar(int r, int tamanho);
  int sortear(int tamanho);

  Entrada& in_;
  Saida& out_;
  Sorteio sorteio_;
  EsperaFinal espera_;
};

#endif  // TAD3_MAIN3_H
